#include "Platform/Registry.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {
namespace {

// A prepared statement that finalises itself; parameters are always bound, never spliced into the text.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    explicit operator bool() const { return m_stmt != nullptr; }
    Stmt& Bind(int i, const wxString& s) {
        const wxScopedCharBuffer utf8 = s.utf8_str();
        sqlite3_bind_text(m_stmt, i, utf8.data(), static_cast<int>(utf8.length()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Bind(int i, int64_t v) {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Stmt& BindBlob(int i, const void* data, size_t size) {
        // A zero-length blob must still be a blob, not NULL.
        sqlite3_bind_blob64(m_stmt, i, size ? data : "", size, SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    bool Run() { return Step() == SQLITE_DONE; }
    wxString Text(int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        return p ? wxString::FromUTF8(p, sqlite3_column_bytes(m_stmt, col)) : wxString();
    }
    int64_t Int(int col) { return sqlite3_column_int64(m_stmt, col); }
    std::vector<BYTE> Blob(int col) {
        const auto* p = static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, col));
        const int n = sqlite3_column_bytes(m_stmt, col);
        return p ? std::vector<BYTE>(p, p + n) : std::vector<BYTE>();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

using Clock = std::chrono::steady_clock;

// The step between two tries at a busy store. A peer that writes in quick succession leaves only short gaps
// between its transactions, which SQLite's own busy timeout, backing off to 100 ms, keeps missing.
constexpr auto kBusyPoll = std::chrono::milliseconds(1);

// The statement's SQLite result code.
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool IsBusy(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool IsFailure(int code) {
    return code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
}

// The code of a step that failed on the connection (SQLITE_ERROR when SQLite noted none).
int FailureOf(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    return IsFailure(code) ? code : SQLITE_ERROR;
}

// Why a statement failed, in the words a user can act on: the system's for a file that could not be opened
// or read, SQLite's for the rest.
std::string Describe(sqlite3* db, int code) {
    const int error = db ? sqlite3_system_errno(db) : 0;
    if (error != 0 && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL))
        return std::system_category().message(error);
    return sqlite3_errstr(code);
}

// A file that cannot serve as the store however long one waits: damaged, of another kind or format, or one
// this user may not open or write. A full or failing disk or a lack of memory says nothing about the file.
bool CannotServe(int code) {
    switch (code) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR: // "unsupported file format", among others
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// SQLITE_OK when the file is a sound database (an empty file is one), else the code that says why:
// SQLITE_NOTADB or SQLITE_CORRUPT for a damaged file, SQLITE_BUSY when another process keeps it locked.
int CheckFile(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            rc = verdict && std::strcmp(verdict, "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// The name a damaged file is kept under: its own with the date and time it was found, made unique.
std::string SetAsideName(const std::string& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string base = file + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Names compare as Windows compares them: without regard to case.
wxString Fold(const wxString& s) {
    return s.Lower();
}

const char* const kSchema = "CREATE TABLE IF NOT EXISTS keys(fold TEXT PRIMARY KEY, path TEXT NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS vals(seq INTEGER PRIMARY KEY, keyfold TEXT NOT NULL,"
                            " namefold TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL, data,"
                            " UNIQUE(keyfold, namefold));";

} // namespace

wxString NormalizeKeyPath(const wxString& key) {
    wxString k = key;
    while (k.StartsWith("\\"))
        k.erase(0, 1);
    while (k.EndsWith("\\"))
        k.RemoveLast();
    if (k.empty() || k.Contains("\\\\"))
        return wxString();
    return k;
}

std::string Registry::DefaultFile() {
    if (const char* f = std::getenv(kFileEnv); f && *f)
        return f;
    fs::path base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".config";
    else
        base = fs::temp_directory_path();
    return (base / "Vantrel V5" / "registry.sqlite").string();
}

Registry& Registry::User() {
    static std::mutex lock;
    static std::unique_ptr<Registry> user;
    std::lock_guard guard(lock);
    const std::string file = DefaultFile();
    if (!user || user->File() != file)
        user = std::make_unique<Registry>(file);
    return *user;
}

Registry::Registry(std::string file) : m_file(std::move(file)) {}

Registry::~Registry() {
    if (m_db && m_owner == ::getpid())
        sqlite3_close_v2(m_db);
}

void Registry::SetOutOfUseNotice(std::function<void()> notice) {
    std::lock_guard guard(m_lock);
    m_notice = std::move(notice);
}

sqlite3* Registry::Db() {
    // A connection must not cross fork(): a child opens its own and leaves the parent's alone.
    if (m_owner != ::getpid()) {
        m_owner = ::getpid();
        m_db = nullptr;
        m_state.reset();
        m_setAside.clear();
        m_problem.clear();
    }
    if (!m_state)
        OpenStore();
    return m_state == State::Ready ? m_db : nullptr;
}

void Registry::OpenStore() {
    std::error_code ec;
    const fs::path folder = fs::path(m_file).parent_path();
    if (!folder.empty() && !fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        ::chmod(folder.c_str(), 0700);
    }
    int rc = OpenFile();
    if (CannotServe(rc) && fs::exists(fs::symlink_status(m_file, ec))) {
        // Settings are not worth a program that cannot start: the file is kept for whoever wants to look
        // into it, its journal with it (a fresh store would replay that), and a fresh store takes over.
        const std::string aside = SetAsideName(m_file);
        fs::rename(m_file, aside, ec);
        if (!ec) {
            m_setAside = aside;
            std::error_code none;
            if (fs::exists(m_file + "-wal", none))
                fs::rename(m_file + "-wal", aside + "-wal", none);
            fs::remove(m_file + "-shm", none);
            rc = OpenFile();
        }
    }
    if (rc == SQLITE_OK)
        m_state = State::Ready;
    else
        PutOutOfUse(IsBusy(rc) ? State::Locked : State::Unusable, m_problem);
}

int Registry::OpenFile() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_handler(db, WaitWhileBusy, this);
        rc = Retry([&] {
            int step = CheckFile(db);
            if (step != SQLITE_OK)
                return step;
            // WAL lets readers go on while another process writes. The switch needs the file to itself, so
            // it is tried without waiting; until it succeeds the default journal keeps the processes safe.
            sqlite3_busy_handler(db, nullptr, nullptr);
            Exec(db, "PRAGMA journal_mode=WAL");
            sqlite3_busy_handler(db, WaitWhileBusy, this);
            // The schema once per process; this is also where a store that another process keeps locked
            // for writing shows, once, instead of at every later write.
            step = Exec(db, "BEGIN IMMEDIATE");
            if (step != SQLITE_OK)
                return step;
            step = Exec(db, kSchema);
            if (step == SQLITE_OK)
                step = Exec(db, "COMMIT");
            if (step != SQLITE_OK)
                Exec(db, "ROLLBACK");
            return step;
        });
    }
    if (rc != SQLITE_OK) {
        m_problem = Describe(db, rc);
        sqlite3_close_v2(db);
        return rc;
    }
    m_db = db;
    return SQLITE_OK;
}

int Registry::WaitWhileBusy(void* registry, int) {
    if (Clock::now() >= static_cast<Registry*>(registry)->m_deadline)
        return 0;
    std::this_thread::sleep_for(kBusyPoll);
    return 1;
}

template <class Attempt> int Registry::Retry(Attempt&& attempt) {
    // One wait for the whole statement or transaction, however often it meets the store busy.
    m_deadline = Clock::now() + kBusyWait;
    int rc;
    while (IsBusy(rc = attempt()) && Clock::now() < m_deadline)
        std::this_thread::sleep_for(kBusyPoll);
    return rc;
}

void Registry::NoteFailure(int code) {
    // Every later statement would wait as long again, or fail as this one did: the rest of the process runs
    // without the store, and the user is told so once.
    if (IsFailure(code) && m_state == State::Ready)
        PutOutOfUse(IsBusy(code) ? State::Locked : State::Unusable, Describe(m_db, code));
}

void Registry::PutOutOfUse(State state, std::string problem) {
    m_state = state;
    m_problem = std::move(problem);
    if (m_notice)
        m_notice();
}

bool Registry::Open() {
    return GetState() == State::Ready;
}

Registry::State Registry::GetState() {
    std::lock_guard guard(m_lock);
    Db();
    return *m_state;
}

template <class Fn> bool Registry::Transaction(Fn&& fn) {
    sqlite3* db = Db();
    if (!db)
        return false;
    const int rc = Retry([&] {
        int step = Exec(db, "BEGIN IMMEDIATE");
        if (step != SQLITE_OK)
            return step;
        step = fn(db) ? Exec(db, "COMMIT") : FailureOf(db);
        if (step != SQLITE_OK)
            Exec(db, "ROLLBACK");
        return step;
    });
    NoteFailure(rc);
    return rc == SQLITE_OK;
}

template <class Reader> void Registry::Query(const char* sql, Reader&& read) {
    sqlite3* db = Db();
    if (!db)
        return;
    NoteFailure(Retry([&] {
        Stmt st(db, sql);
        return st ? read(st) : FailureOf(db);
    }));
}

bool Registry::EnsureKey(const wxString& path) {
    // The key and every key above it, as creating a key on Windows does.
    size_t pos = 0;
    for (;;) {
        pos = path.find('\\', pos);
        const wxString part = pos == wxString::npos ? path : path.substr(0, pos);
        Stmt st(m_db, "INSERT OR IGNORE INTO keys(fold, path) VALUES(?1, ?2)");
        if (!st || !st.Bind(1, Fold(part)).Bind(2, part).Run())
            return false;
        if (pos == wxString::npos)
            return true;
        ++pos;
    }
}

bool Registry::CreateKey(const wxString& key) {
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return false;
    std::lock_guard guard(m_lock);
    // A key that is there needs no write, so opening it does not wait for another process's writes.
    if (KeyExists(k))
        return true;
    return Transaction([&](sqlite3*) { return EnsureKey(k); });
}

bool Registry::KeyExists(const wxString& key) {
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return false;
    std::lock_guard guard(m_lock);
    bool found = false;
    Query("SELECT 1 FROM keys WHERE fold = ?1", [&](Stmt& st) {
        const int rc = st.Bind(1, Fold(k)).Step();
        found = rc == SQLITE_ROW;
        return rc;
    });
    return found;
}

std::optional<RegValue> Registry::Read(const wxString& key, const wxString& name) {
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return std::nullopt;
    std::lock_guard guard(m_lock);
    std::optional<RegValue> value;
    Query("SELECT type, data FROM vals WHERE keyfold = ?1 AND namefold = ?2", [&](Stmt& st) {
        const int rc = st.Bind(1, Fold(k)).Bind(2, Fold(name)).Step();
        if (rc != SQLITE_ROW)
            return rc;
        RegValue v;
        switch (st.Int(0)) {
        case static_cast<int>(RegType::Dword):
            v.type = RegType::Dword;
            v.dword = static_cast<DWORD>(st.Int(1));
            break;
        case static_cast<int>(RegType::String):
            v.type = RegType::String;
            v.text = st.Text(1);
            break;
        case static_cast<int>(RegType::Binary):
            v.type = RegType::Binary;
            v.bytes = st.Blob(1);
            break;
        default:
            return rc;
        }
        value = std::move(v);
        return rc;
    });
    return value;
}

std::optional<DWORD> Registry::ReadDword(const wxString& key, const wxString& name) {
    auto v = Read(key, name);
    if (!v || v->type != RegType::Dword)
        return std::nullopt;
    return v->dword;
}

std::optional<wxString> Registry::ReadString(const wxString& key, const wxString& name) {
    auto v = Read(key, name);
    if (!v || v->type != RegType::String)
        return std::nullopt;
    return v->text;
}

std::optional<std::vector<BYTE>> Registry::ReadBinary(const wxString& key, const wxString& name) {
    auto v = Read(key, name);
    if (!v || v->type != RegType::Binary)
        return std::nullopt;
    return std::move(v->bytes);
}

bool Registry::Write(const wxString& key, const wxString& name, const RegValue& value) {
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return false;
    std::lock_guard guard(m_lock);
    return Transaction([&](sqlite3* db) {
        if (!EnsureKey(k))
            return false;
        Stmt st(db,
                "INSERT INTO vals(keyfold, namefold, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
                " ON CONFLICT(keyfold, namefold) DO UPDATE SET type = excluded.type, data = excluded.data");
        if (!st)
            return false;
        st.Bind(1, Fold(k)).Bind(2, Fold(name)).Bind(3, name).Bind(4, static_cast<int64_t>(value.type));
        switch (value.type) {
        case RegType::Dword:
            st.Bind(5, static_cast<int64_t>(value.dword));
            break;
        case RegType::String:
            st.Bind(5, value.text);
            break;
        case RegType::Binary:
            st.BindBlob(5, value.bytes.data(), value.bytes.size());
            break;
        }
        return st.Run();
    });
}

bool Registry::WriteDword(const wxString& key, const wxString& name, DWORD value) {
    RegValue v;
    v.type = RegType::Dword;
    v.dword = value;
    return Write(key, name, v);
}

bool Registry::WriteString(const wxString& key, const wxString& name, const wxString& value) {
    RegValue v;
    v.type = RegType::String;
    v.text = value;
    return Write(key, name, v);
}

bool Registry::WriteBinary(const wxString& key, const wxString& name, const void* data, size_t size) {
    RegValue v;
    v.type = RegType::Binary;
    const auto* p = static_cast<const BYTE*>(data);
    v.bytes.assign(p, p + size);
    return Write(key, name, v);
}

bool Registry::DeleteValue(const wxString& key, const wxString& name) {
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return false;
    std::lock_guard guard(m_lock);
    bool found = false;
    const bool ok = Transaction([&](sqlite3* db) {
        Stmt st(db, "DELETE FROM vals WHERE keyfold = ?1 AND namefold = ?2");
        if (!st || !st.Bind(1, Fold(k)).Bind(2, Fold(name)).Run())
            return false;
        found = sqlite3_changes(db) > 0;
        return true;
    });
    return ok && found;
}

bool Registry::DeleteKey(const wxString& key) {
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return false;
    const wxString fold = Fold(k);
    const wxString below = fold + "\\";
    const int64_t belowLen = static_cast<int64_t>(below.length());
    std::lock_guard guard(m_lock);
    bool found = false;
    const bool ok = Transaction([&](sqlite3* db) {
        Stmt keys(db, "DELETE FROM keys WHERE fold = ?1 OR substr(fold, 1, ?3) = ?2");
        if (!keys || !keys.Bind(1, fold).Bind(2, below).Bind(3, belowLen).Run())
            return false;
        found = sqlite3_changes(db) > 0;
        Stmt vals(db, "DELETE FROM vals WHERE keyfold = ?1 OR substr(keyfold, 1, ?3) = ?2");
        return vals && vals.Bind(1, fold).Bind(2, below).Bind(3, belowLen).Run();
    });
    return ok && found;
}

std::vector<wxString> Registry::EnumValues(const wxString& key) {
    std::vector<wxString> names;
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return names;
    std::lock_guard guard(m_lock);
    Query("SELECT name FROM vals WHERE keyfold = ?1 ORDER BY seq", [&](Stmt& st) {
        names.clear(); // a try that met the store busy starts over
        st.Bind(1, Fold(k));
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW)
            names.push_back(st.Text(0));
        return rc;
    });
    return names;
}

std::vector<wxString> Registry::EnumSubkeys(const wxString& key) {
    std::vector<wxString> names;
    const wxString k = NormalizeKeyPath(key);
    if (k.empty())
        return names;
    const wxString below = Fold(k) + "\\";
    std::lock_guard guard(m_lock);
    Query("SELECT path FROM keys WHERE substr(fold, 1, ?2) = ?1 AND instr(substr(fold, ?2 + 1), '\\') = 0"
          " ORDER BY fold",
          [&](Stmt& st) {
              names.clear(); // a try that met the store busy starts over
              st.Bind(1, below).Bind(2, static_cast<int64_t>(below.length()));
              int rc;
              while ((rc = st.Step()) == SQLITE_ROW)
                  names.push_back(st.Text(0).AfterLast('\\'));
              return rc;
          });
    return names;
}

} // namespace plat
