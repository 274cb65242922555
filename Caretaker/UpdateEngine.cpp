/*
 * Finds out which files of an installation are older than those in a server's update list, then
 * downloads, checks and replaces them. A check runs BeginCheck, ReadList, the Add methods and
 * Compare, which mark records in m_installed and add up files and bytes; StartUpdate then starts a
 * thread that works through the marked records. Downloads go to a temporary file and are checked
 * by size and SHA-256 before they are used. The window gets rows and progress as messages; the
 * cancel flag, the log and the row texts are shared between threads under locks of their own.
 */
#include "Caretaker/UpdateEngine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Caretaker/ZipEntry.h"
#include "Platform/Http.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Platform/Window.h"
#include "Sheetbase/SuiteHelpers.h"

extern char** environ;

namespace update {

namespace {

constexpr size_t kMaxListBytes = 16 << 20;
constexpr int kSpecialUpdateSeconds = 240;
constexpr int kAttempts = 2;
constexpr const char* kUserAgent = "VantrelAutoUpdateAgent";
constexpr const char* kComServer = "Comhub.so";
// Listings of the updaters of earlier versions, which this suite never installs.
constexpr const char* kOldUpdaters[] = {"VntUpdate_V5.exe", "VntUpdateV4u"};

bool SameName(const wxString& a, const wxString& b) {
    return a.IsSameAs(b, false);
}

wxString ErrnoText(int code) {
    return wxString::FromUTF8(std::strerror(code));
}

bool RemoveFile(const wxString& path) {
    return ::unlink(path.utf8_str()) == 0;
}

// Lower-case hex SHA-256 of a file; empty when it cannot be read or hashed.
wxString FileSha256(const wxString& path) {
    FILE* f = std::fopen(path.utf8_str(), "rb");
    if (!f)
        return wxString();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    unsigned char buffer[1 << 16];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        ok = EVP_DigestUpdate(ctx, buffer, n) == 1;
    // fread gives 0 both at the end and on an error; without this test the digest of a partly read
    // file would pass for that of the whole.
    ok = ok && !std::ferror(f);
    std::fclose(f);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
        return wxString();
    wxString hex;
    // Two digits a byte, with a leading zero: 32 bytes give 64 characters. DownloadFile compares
    // the text as it is, case included.
    for (unsigned int i = 0; i < length; ++i)
        hex += wxString::Format("%02x", digest[i]);
    return hex;
}

// The 16-bit byte sum the list gives for help books, of any file (the temporary one too).
WORD FileByteSum(const wxString& path) {
    FILE* f = std::fopen(path.utf8_str(), "rb");
    // The sum wraps at 65536: 300 bytes of 255 add up to 76500 and give 10964. A file that cannot
    // be opened gives 0, like an empty one.
    WORD sum = 0;
    unsigned char buffer[1 << 16];
    size_t n;
    while (f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        for (size_t i = 0; i < n; ++i)
            sum = static_cast<WORD>(sum + buffer[i]);
    if (f)
        std::fclose(f);
    return sum;
}

// The mode a new file takes: the old file's, else executable for programs and libraries.
mode_t ModeFor(const wxString& target) {
    struct stat st;
    if (::stat(target.utf8_str(), &st) == 0)
        return st.st_mode & 07777;
    const wxString name = wxFileName(target).GetFullName();
    return name.EndsWith(".so") || !name.Contains(".") ? 0755 : 0644;
}

// A program or library of the suite: "*.so", or an executable file without an extension.
bool IsSuiteBinary(const wxString& folder, const wxString& name, bool librariesOnly) {
    if (name.EndsWith(".so"))
        return true;
    return !librariesOnly && !name.Contains(".") && ::access(AppendPath(folder, name).utf8_str(), X_OK) == 0;
}

long Percent(uint64_t done, uint64_t total) {
    return total ? static_cast<long>(done * 100 / total) : 100;
}

} // namespace

wxString DataFolder() {
    const wxString folder = AppendPath(plat::GetUserDataFolder(), "Wavesmiths");
    wxLogNull quiet;
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    return folder;
}

// Starts the program directly, without a shell, and polls until it ends or the time is up. Returns
// the error number when it cannot be started, otherwise 0, also for a program that failed or is
// still running.
DWORD RunAndWait(const wxString& program, const wxString& arguments, int seconds) {
    std::vector<std::string> parts{wxFileName(program).GetFullName().utf8_string()};
    for (const wxString& a : wxSplit(arguments, ' ', '\0'))
        if (!a.empty())
            parts.push_back(a.utf8_string());
    // The pointers are taken once parts is complete, since growing it could move the strings. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& p : parts)
        argv.push_back(p.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const std::string path = program.utf8_string();
    const int error = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return static_cast<DWORD>(error);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= end)
            return 0; // one left running is collected by no one, which does no harm once we end
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// ---- set-up, log and rows

Engine::Engine(const wxString& logFolder) {
    m_logPath = AppendPath(logFolder.empty() ? DataFolder() : logFolder, kLogName);
    // The log is for support, never a reason to bother the user: a folder that cannot take it leaves the
    // update without one, and the toolkit is not to report that in a box of its own.
    wxLogNull quiet;
    if (m_log.Open(m_logPath, "wb")) {
        // FF FE marks the file as little-endian UTF-16, the form in which Log writes the text
        // after it.
        const unsigned char bom[2] = {0xFF, 0xFE};
        m_log.Write(bom, 2);
        m_log.Flush();
    }
}

Engine::~Engine() {
    // Cancel comes first, or Join would wait for all remaining downloads. A std::thread destroyed
    // while still joinable would end the program.
    Cancel();
    Join();
}

void Engine::Log(const wxString& text) {
    // Both the caller's thread and the worker write here; the lock keeps lines whole and stops End
    // from closing the file in mid-write. It is not recursive, so Log must not be called with it
    // held.
    std::lock_guard<std::mutex> guard(m_logLock);
    if (!m_log.IsOpened())
        return;
    const std::u16string units = plat::ToUtf16(text);
    std::vector<uint8_t> bytes(units.size() * 2);
    plat::WriteUtf16LE(bytes.data(), units.size(), text);
    m_log.Write(bytes.data(), bytes.size());
    m_log.Flush();
}

const char16_t* Engine::KeepRow(const wxString& text) {
    // The message carries just a pointer, and a posted one may be read after PostRow has returned,
    // so the text has to stay in m_rows. Its container must not move elements when it grows, as
    // short strings can keep their characters inside the object.
    std::lock_guard<std::mutex> guard(m_rowLock);
    m_rows.push_back(plat::ToUtf16(text));
    return m_rows.back().c_str();
}

void Engine::SendRow(const wxString& text) {
    m_rowsListed = true;
    if (m_window)
        ::SendMessage(m_window, UM_UPDATE_LIST_ROW, 0, reinterpret_cast<LPARAM>(KeepRow(text)));
}

void Engine::PostRow(const wxString& text) {
    Log(text + "\r\n");
    // Posted, as the worker calls this: a send would wait for the window's thread, which could
    // itself be waiting in Join, and neither would go on.
    if (m_window)
        ::PostMessage(m_window, UM_UPDATE_LIST_ROW, 0, reinterpret_cast<LPARAM>(KeepRow(text)));
}

void Engine::PostProgress(UINT message, long percent) {
    if (m_window)
        ::PostMessage(m_window, message, 0, percent);
}

// Adds one file to the totals that Done measures progress against. Kilobytes are rounded down per
// file, so two files of 1500 bytes add 2 there but 3000 to the bytes.
void Engine::Count(DWORD bytes) {
    ++m_updateCount;
    m_totalBytes += bytes;
    m_totalKilobytes += bytes / 1000;
}

// ---- the check

void Engine::BeginCheck(HWND window, const wxString& installation, bool runsFromInstallation) {
    // Must not run while the worker does, as that walks m_installed. Clearing the lists also ends
    // the life of records handed out by AddInstalled and AddFolder.
    m_window = window;
    m_installation = installation;
    m_runsFromInstallation = runsFromInstallation;
    m_listed.clear();
    m_installed.clear();
    m_selfListed = 0;
    m_databases[0].reset();
    m_databases[1].reset();
    m_databasesInUse = m_upgradeNeeded = m_rowsListed = m_updaterUpdate = false;
    m_updateCount = m_updatesDone = 0;
    m_totalKilobytes = 0;
    m_totalBytes = m_bytesDone = 0;
    if (runsFromInstallation)
        Log("Running update from location.\r\n");
}

Engine::ListResult Engine::ReadList(const wxString& location, wxString& why) {
    if (location.empty()) {
        why = "No update location is set.";
        Log(why + "\r\n");
        return ListResult::NotOpened;
    }
    Log("Connected to the Internet\r\n");
    const bool test = std::any_of(std::begin(kTestMarks), std::end(kTestMarks),
                                  [&location](const char* mark) { return location.Contains(mark); });
    // A changing number, so that no cache answers with an old list.
    const wxString url = JoinUrl(location, test ? kTestListName : kListName) +
                         wxString::Format("?tmp=%u", static_cast<unsigned>(std::time(nullptr) & 0xFFFFFFFFu));
    std::string text;
    plat::HttpRequest request;
    request.url = url.utf8_string();
    request.userAgent = kUserAgent;
    request.stallTimeoutMs = m_stallMs;
    request.onData = [&text](const char* data, size_t size) {
        if (text.size() + size > kMaxListBytes)
            return false;
        text.append(data, size);
        return true;
    };
    const plat::HttpResult result = plat::HttpGet(request);
    if (result.error == plat::HttpError::Setup || result.error == plat::HttpError::Connect) {
        why = result.message;
        Log(wxString::Format("Failed to GetSession for %s (%s)\r\n", url, why));
        return ListResult::NotOpened;
    }
    const bool notFound = (result.error == plat::HttpError::Status && result.status == 404) ||
                          (result.Ok() && text.find("Error 404") != std::string::npos);
    bool complete = false;
    std::vector<CVntModuleInfo> entries;
    if (result.Ok() && !notFound)
        entries = ParseList(text, &complete);
    if (!result.Ok() || notFound || (!complete && entries.empty())) {
        why = !result.Ok() ? result.message
              : notFound   ? wxString("The server has no update list there.")
                           : wxString("The update list is no XML.");
        Log(notFound ? wxString("DownloadConfig Failed (File not found)\r\n")
                     : wxString::Format("DownloadConfig Failed\r\n%s\r\n", why));
        return ListResult::NotRead;
    }

    // True until an entry with "Refresher" in its name has been looked at; later entries are no
    // longer tested as parts of the updater.
    bool selfPending = true;
    for (const CVntModuleInfo& entry : entries) {
        const wxString name = entry.GetName();
        if (std::any_of(std::begin(kOldUpdaters), std::end(kOldUpdaters),
                        [&name](const char* old) { return name == old; }))
            continue;
        // Both names become parts of local paths and addresses, so an entry that fails the test is
        // dropped whole; an empty special update just means there is none.
        if (!IsSafeName(name) ||
            (!entry.GetSpecialUpdate().empty() && !IsSafeName(entry.GetSpecialUpdate()))) {
            Log(wxString::Format("Refused list entry %s  SpecialUpdate=|%s|\r\n", name,
                                 entry.GetSpecialUpdate()));
            continue;
        }
        bool queued = false;
        if (m_runsFromInstallation && selfPending) {
            const size_t before = m_listed.size();
            // A newer updater goes first: reading stops here, and the entries after this one are
            // left for a later check.
            if (CheckSelfUpdate(entry)) {
                Log("Check UpdateExe set ExeUpdate = true.\r\n");
                m_updaterUpdate = true;
                return ListResult::Read;
            }
            // A missing updater is listed by ListSelf although CheckSelfUpdate returns false; the
            // grown list shows that, and the entry is not added a second time below.
            queued = m_listed.size() != before;
            if (name.Contains("Refresher"))
                selfPending = false;
        }
        // Databases stay out of m_listed, as whether they are wanted is known only after Compare
        // has seen the modules. Slot 0 is DStar, slot 1 DStar2.db, in the order of kDatabases; a
        // repeated entry replaces the earlier one.
        if (SameName(name, "DStar2.db") || SameName(name, "DStar")) {
            m_databases[SameName(name, "DStar") ? 0 : 1] = std::make_unique<CVntModuleInfo>(entry);
            continue;
        }
        if (queued)
            continue;
        Log(wxString::Format("Module=%s  SpecialUpdate=|%s|\n", entry.GetModule(), entry.GetSpecialUpdate()));
        m_listed.push_back(std::make_unique<CVntModuleInfo>(entry));
    }
    return ListResult::Read;
}

// Enters an updater file in both lists, already marked, since its comparison has been made.
// versionPart is the installed version or the word Missing, which is shown in the row but stored
// as an empty version.
void Engine::ListSelf(const CVntModuleInfo& listed, const wxString& versionPart) {
    auto installed = std::make_unique<CVntModuleInfo>(listed.GetName(), m_installation, "0", 0);
    installed->TakeDownload(listed);
    installed->SetVersion(versionPart == "Missing" ? wxString() : versionPart);
    installed->SetUpdateNeeded(true);
    installed->SetRequired(true);
    installed->SetFileMissing(versionPart == "Missing");
    m_listed.push_back(std::make_unique<CVntModuleInfo>(listed));
    m_installed.push_back(std::move(installed));
    // Compare starts at this index, so the records up to here are not compared and counted twice.
    // That works only while nothing but ListSelf has filled m_installed, so ReadList must come
    // before the Add methods.
    m_selfListed = m_installed.size();
    m_upgradeNeeded = true;
    Count(listed.GetFileSize());
    SendRow(listed.GetName() + "|" + versionPart);
}

bool Engine::CheckSelfUpdate(const CVntModuleInfo& listed) {
    const wxString name = listed.GetName();
    if (!name.Lower().StartsWith("refresher") && !SameName(name, "Relaunch"))
        return false;
    const wxString installed = FileVersionText(AppendPath(m_installation, name));
    const int compared = CompareVersions(listed.GetVersion(), installed);
    // -22 is the result taken here for a file that is not installed. It is queued like an outdated
    // one, yet the method returns false, so ReadList goes on with the other entries.
    if (compared == -22)
        ListSelf(listed, "Missing");
    else if (compared == 1)
        ListSelf(listed, installed);
    return compared == 1;
}

CVntModuleInfo& Engine::AddInstalled(const wxString& folder, const wxString& name) {
    const wxString path = AppendPath(folder, name);
    // One record for each full path, so a file met twice is not downloaded twice. The reference is
    // to an object of its own on the heap and stays good when m_installed grows, until BeginCheck
    // or End clears the list.
    for (const auto& file : m_installed)
        if (file->GetFullName() == path)
            return *file;
    m_installed.push_back(std::make_unique<CVntModuleInfo>(name, folder, "0", 0));
    return *m_installed.back();
}

std::vector<CVntModuleInfo*> Engine::AddFolder(const wxString& folder, bool librariesOnly) {
    wxLogNull quiet;
    wxDir dir(folder);
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name))
        if (IsSuiteBinary(folder, name, librariesOnly))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    std::vector<CVntModuleInfo*> files;
    for (const wxString& file : names)
        files.push_back(&AddInstalled(folder, file));
    return files;
}

void Engine::AddMissingRequired() {
    for (const auto& listed : m_listed) {
        if (!listed->IsRequired() || SameName(listed->GetName(), kComServer))
            continue;
        // Looks for the name in whatever folders were added so far, so they must be added before
        // this call. Flagged as missing, the new record then makes IsUpdateNeeded answer yes in
        // Compare.
        const bool present = std::any_of(m_installed.begin(), m_installed.end(), [&listed](const auto& file) {
            return SameName(file->GetName(), listed->GetName());
        });
        if (present)
            continue;
        Log(wxString::Format("Missing required file %s\r\n", listed->GetName()));
        auto missing = std::make_unique<CVntModuleInfo>(listed->GetName(), m_installation, "0", 0);
        missing->SetFileMissing(true);
        m_installed.push_back(std::move(missing));
    }
}

bool Engine::IsUpdateNeeded(const CVntModuleInfo& listed, CVntModuleInfo& installed) {
    Log(wxString::Format("Check file version for %s  and  %s\r\n", listed.GetName(), installed.GetName()));
    if (!SameName(listed.GetName(), installed.GetName()))
        return false;
    // Read afresh from disk, as new records start with version "0". An empty version, from a file
    // that gives none, counts as a need to update.
    installed.SetVersion(FileVersionText(installed.GetFullName()));
    Log(wxString::Format("Compare version %s  and  %s\r\n", listed.GetVersion(), installed.GetVersion()));
    // A module library may be forced by its module's record.
    bool needed = installed.GetVersion().empty() || installed.IsFileMissing() || installed.GetUpdateNeeded();
    if (!needed && CompareVersions(listed.GetVersion(), installed.GetVersion()) == 1) {
        Log("Update needed\r\n");
        needed = true;
    }
    m_upgradeNeeded = m_upgradeNeeded || needed;
    return needed;
}

void Engine::CheckHelpBook(CVntModuleInfo& installed, const CVntModuleInfo& listed) {
    const wxString help = HelpBookPath(installed.GetFullName());
    Log(wxString::Format("Check Help File: %s\r\n", help));
    if (wxFileName::FileExists(help)) {
        // A sum of 0, which FileByteSum gives for a book it cannot open, does not match: Compare
        // calls this only for listed sums other than 0.
        const WORD sum = FileByteSum(help);
        Log(wxString::Format("Help File %s\r\ncksums: %d %d\r\n", help, sum, listed.GetHelpCksum()));
        if (sum == listed.GetHelpCksum())
            return;
    } else {
        Log("No Help File\r\n");
    }
    installed.SetHelpUpdateNeeded(true);
    installed.TakeHelpBook(listed);
    Count(listed.GetHelpFileSize());
    m_upgradeNeeded = true;
    SendRow(installed.GetHelpFileName() + "|Help File");
}

void Engine::Compare() {
    const size_t count = m_installed.size();
    for (size_t i = m_selfListed; i < count; ++i) {
        CVntModuleInfo& installed = *m_installed[i];
        auto match = std::find_if(m_listed.begin(), m_listed.end(), [&installed](const auto& listed) {
            return SameName(listed->GetName(), installed.GetName());
        });
        if (match == m_listed.end())
            continue;
        const CVntModuleInfo& listed = **match;
        if (listed.GetDStarDB()) {
            Log(wxString::Format("File: %s  DStar:%d\r\n", installed.GetName(), 1));
            m_databasesInUse = true;
        }
        // IsUpdateNeeded must stand first: it reads the version that the row below shows. A
        // special update is taken whenever the list has one, whatever the versions.
        if (IsUpdateNeeded(listed, installed) || !listed.GetSpecialUpdate().empty()) {
            installed.TakeDownload(listed);
            Log(wxString::Format("File: %s  Version:%s dl_size=%d \r\n", installed.GetName(),
                                 installed.GetVersion(), static_cast<int>(listed.GetFileSize())));
            SendRow(installed.GetName() + "|" + installed.GetVersion());
            installed.SetUpdateNeeded(true);
            Count(listed.GetFileSize());
        }
        if (listed.GetHelpCksum() != 0)
            CheckHelpBook(installed, listed);
    }
    // Has to follow the loop, as the last module compared may be the one that needs the databases.
    CheckDatabases();
}

void Engine::CheckDatabases() {
    struct Database {
        const char* name;
        const char* logFormat;
        const char* pathValue;
        const char* versionValue;
    };
    static const Database kDatabases[2] = {
        {"DStar", "DStar in XML=%d DStarDB=%d\r\n", "DBPath", "DSTAR Version"},
        {"DStar2.db", "DStar2 in XML=%d DStarDB=%d\r\n", "DBPath2", "DSTAR2 Version"},
    };
    const wxString folder = DataFolder();
    plat::Registry& registry = plat::Registry::User();
    for (int d = 0; d < 2; ++d) {
        std::unique_ptr<CVntModuleInfo>& listed = m_databases[d];
        Log(wxString::Format(kDatabases[d].logFormat, listed ? 1 : 0, m_databasesInUse ? 1 : 0));
        if (!listed || !m_databasesInUse)
            continue;
        const wxString standard = AppendPath(folder, kDatabases[d].name);
        if (!registry.CreateKey(kDStarKey))
            return;
        bool fetch = false;
        const std::optional<wxString> path = registry.ReadString(kDStarKey, kDatabases[d].pathValue);
        if (path && *path != standard) {
            registry.WriteString(kDStarKey, kDatabases[d].pathValue, standard);
            fetch = true;
        }
        wxString installed =
            registry.ReadString(kDStarKey, kDatabases[d].versionValue).value_or(wxString()).Left(4);
        // A version in the registry says nothing if the file is gone; emptied, it leads to a
        // download below.
        if (!wxFileName::FileExists(standard))
            installed.clear();
        long listedNumber = 0;
        long installedNumber = 0;
        listed->GetVersion().ToLong(&listedNumber);
        installed.ToLong(&installedNumber);
        Log(wxString::Format("Installed DStar Versionx='%s'  Web Version=%s   RegVersion=%s  QueryCount=%d   "
                             "Vxml=%d  Vreg=%d\r\n",
                             installed, listed->GetVersion(), installed, 1, static_cast<int>(listedNumber),
                             static_cast<int>(installedNumber)));
        // Compared as whole numbers: 1203 installed and 1210 listed means a fetch, equal numbers
        // do not. The path is written here only if there was none, as a differing one was
        // corrected above.
        if (installed.empty() || installedNumber < listedNumber) {
            if (!path)
                registry.WriteString(kDStarKey, kDatabases[d].pathValue, standard);
            fetch = true;
        }
        if (!fetch)
            continue;
        listed->SetPath(folder);
        listed->SetUpdateNeeded(true);
        listed->SetDatabase(true);
        Count(listed->GetFileSize());
        m_upgradeNeeded = true;
        SendRow(listed->GetName() + "|Database");
        // Moving the record empties its slot in m_databases and puts it at the end of m_installed,
        // where the worker meets it like the other files. Another Compare without a new ReadList
        // would not find it.
        m_installed.push_back(std::move(listed));
    }
}

// ---- the update

bool Engine::StartUpdate(const wxString& location) {
    if (m_busy)
        return false;
    // A worker that has finished still has to be joined: assigning a new thread to a joinable one
    // ends the program.
    Join();
    m_location = location;
    {
        std::lock_guard<std::mutex> guard(m_cancelLock);
        m_cancel = false;
    }
    m_failures.clear();
    m_updaterReady = false;
    m_bytesDone = 0;
    m_updatesDone = 0;
    // Set before the thread starts; set afterwards, it could overwrite the false that a quick
    // worker has already stored, and StartUpdate would go on refusing.
    m_busy = true;
    Log("Start thread to download files.\r\n");
    m_worker = std::thread([this] { Worker(); });
    return true;
}

void Engine::Join() {
    // Does nothing when no thread was started or it was joined already. The worker must not get
    // here itself, so onPlaced, which runs on it, may not call End or Join.
    if (m_worker.joinable())
        m_worker.join();
}

void Engine::End() {
    // The worker reads m_installed, so it is stopped and joined before the lists are cleared. Once
    // the log is closed, Log drops what it is given.
    Cancel();
    Join();
    m_listed.clear();
    m_installed.clear();
    std::lock_guard<std::mutex> guard(m_logLock);
    if (m_log.IsOpened())
        m_log.Close();
}

void Engine::Cancel() {
    std::lock_guard<std::mutex> guard(m_cancelLock);
    m_cancel = true;
}

bool Engine::IsCancelled() {
    std::lock_guard<std::mutex> guard(m_cancelLock);
    return m_cancel;
}

void Engine::Fail(const wxString& name, const wxString& why) {
    // Added to by the worker without a lock, so the list is to be read once that has ended.
    m_failures.push_back({name, why});
}

bool Engine::FetchOnce(const wxString& url, const wxString& temp, DWORD size, wxString& why, bool& again) {
    again = false;
    // Created here, for this download only: an earlier temporary file is removed, anything else in its place
    // (a link, a folder) is left alone and the file is not fetched.
    struct stat st;
    if (::lstat(temp.utf8_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            why = wxString::Format("%s is in the way: a link or folder, not a file of the updater's.", temp);
            Log(why + "\r\n");
            return false;
        }
        RemoveFile(temp);
    }
    // O_EXCL makes this fail if something has appeared at the path since the lstat above. Mode
    // 0600 keeps other users out until the final mode is set.
    const int fd = ::open(temp.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = wxString::Format("%s cannot be created: %s", temp, ErrnoText(errno));
        Log(wxString::Format("CreateFile failed for %s  Error=%d\r\n", temp, errno));
        return false;
    }
    uint64_t written = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    long lastPercent = -1;
    plat::HttpRequest request;
    request.url = url.utf8_string();
    request.userAgent = kUserAgent;
    request.stallTimeoutMs = m_stallMs;
    request.cancelled = [this] { return IsCancelled(); };
    request.onData = [&](const char* data, size_t n) {
        // Tested before writing: with size 1000 and 900 written, a chunk of 200 is refused whole.
        // Too few bytes are not noticed here but by DownloadFile.
        if (written + n > size) {
            tooLarge = true;
            return false;
        }
        while (n > 0) {
            const ssize_t w = ::write(fd, data, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                writeFailed = true;
                return false;
            }
            data += w;
            n -= static_cast<size_t>(w);
            written += static_cast<uint64_t>(w);
        }
        const long percent = Percent(written, size);
        if (percent != lastPercent) {
            lastPercent = percent;
            PostProgress(UM_UPDATE_FILE_PROGRESS, percent);
        }
        return true;
    };
    const plat::HttpResult result = plat::HttpGet(request);
    // The data is to be on disk before a rename gives it the target's name. Both calls are made
    // whatever the transfer's result, so the descriptor is closed on failure too.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (result.Ok() && synced && closed)
        return true;
    if (tooLarge)
        why = wxString::Format("The server sent more than the %u bytes the update list gives.", size);
    else if (writeFailed || !synced || !closed)
        why = wxString::Format("%s could not be written.", temp);
    else
        why = result.message;
    Log(why + "\r\n");
    if (result.error == plat::HttpError::Cancelled)
        Log("Download stopped by user.\r\n");
    // Stopped by the user, or a server that stopped sending: another try would only wait again.
    again = result.error != plat::HttpError::Cancelled && result.error != plat::HttpError::Timeout;
    return false;
}

// Leaves a file at temp that has the listed size and SHA-256, or returns false with the last
// reason in why. The caller then renames or unpacks the file and need not repeat these checks.
bool Engine::DownloadFile(const wxString& url, const wxString& temp, DWORD size, const wxString& sha256,
                          wxString& why) {
    PostProgress(UM_UPDATE_FILE_PROGRESS, 0);
    if (sha256.empty()) {
        // Nothing is put in place that the list does not vouch for.
        why = "The update list gives no SHA-256 for it.";
        Log(wxString::Format("%s  no SHA-256 in the update list\r\n", url));
        return false;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool again = false;
        if (FetchOnce(url, temp, size, why, again)) {
            const wxULongLong got = wxFileName::GetSize(temp);
            if (got == wxInvalidSize || got.GetValue() != size) {
                why = wxString::Format("%s bytes came, the update list gives %u.",
                                       got == wxInvalidSize ? wxString("No") : got.ToString(), size);
                Log(wxString::Format("%s  FileSize=%d  dl_size=%d\r\n", url,
                                     got == wxInvalidSize ? -1 : static_cast<int>(got.GetValue()),
                                     static_cast<int>(size)));
                again = true;
            } else if (FileSha256(temp) != sha256) {
                why = "Its SHA-256 differs from the update list.";
                Log(wxString::Format("%s  SHA-256 differs from the update list\r\n", url));
                again = true;
            } else {
                return true;
            }
        }
        struct stat st;
        if (::lstat(temp.utf8_str(), &st) == 0 && S_ISREG(st.st_mode))
            RemoveFile(temp);
        PostProgress(UM_UPDATE_FILE_PROGRESS, 0);
        if (!again || IsCancelled())
            break;
    }
    return false;
}

// Moves a checked download to its target. temp must be on the target's file system, as rename does
// not cross from one to another. step only goes into the log.
bool Engine::PutInPlace(const wxString& temp, const wxString& target, int step, wxString& why) {
    // The old file stays until the new one is renamed over it in one step.
    Log(wxString::Format("Rename file %s to %s\r\n", temp, target));
    // Mode before rename: FetchOnce made the file with 0600, and a program must not appear under
    // its name without the right to run.
    if (::chmod(temp.utf8_str(), ModeFor(target)) == 0 &&
        std::rename(temp.utf8_str(), target.utf8_str()) == 0)
        return true;
    // Taken at once, since Log and RemoveFile may change errno.
    const wxString error = ErrnoText(errno);
    why = wxString::Format("%s cannot be replaced: %s", target, error);
    Log(wxString::Format("FileException%d\r\n%s\r\n", step, error));
    RemoveFile(temp);
    return false;
}

void Engine::Done(const wxString& target, DWORD size) {
    Log(wxString::Format("Finished Downloading File to  %s\r\n", target));
    // Only finished files get here, so after a failure the total can stay below 100. With 3000
    // bytes to fetch, a first file of 1500 brings it to 50.
    m_bytesDone += size;
    ++m_updatesDone;
    Log(wxString::Format("total bytes = %d, m_dwTotalBytes = %d, filesize = %d\r\n",
                         static_cast<int>(m_bytesDone / 1000), static_cast<int>(m_totalKilobytes),
                         static_cast<int>(size)));
    // Only empty files: then the count of files tells the progress.
    const long percent =
        m_totalBytes ? Percent(m_bytesDone, m_totalBytes) : Percent(m_updatesDone, m_updateCount);
    Log(wxString::Format("Total Progress  %d\r\n", static_cast<int>(percent)));
    PostProgress(UM_UPDATE_TOTAL_PROGRESS, percent);
}

void Engine::UpdateLanguagePacks(const CVntModuleInfo& file) {
    const wxString folder = AppendPath(file.GetPath(), "Lang");
    // The index doubles as the UpdateLanguage value, so kLanguagePacks must keep the order of that
    // enum.
    for (size_t i = 0; i < kLanguagePacks.size(); ++i) {
        const auto language = static_cast<UpdateLanguage>(i);
        const wxString name = LanguagePackName(file.GetName(), kLanguagePacks[i].code);
        const DWORD size = file.GetLangSize(language);
        if (size == 0 || name.empty())
            continue;
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        const wxString url = JoinUrl(JoinUrl(m_location, "Lang"), name);
        const wxString temp = AppendPath(folder, kTempName);
        Log(wxString::Format("Start Downloading %s to %s\r\n   IsFileMissing=%d  dl_size=%d\r\n", url, temp,
                             file.IsFileMissing() ? 1 : 0, static_cast<int>(size)));
        wxString why;
        // A pack that fails is noted and the next one tried; the program it belongs to still
        // counts as updated. Packs are not part of the totals from Count, so they move only the
        // file progress.
        if (!DownloadFile(url, temp, size, file.GetLangSha256(language), why) ||
            !PutInPlace(temp, AppendPath(folder, name), 1, why))
            Fail("Lang/" + name, why);
    }
}

void Engine::UpdateHelpBook(const CVntModuleInfo& file) {
    const wxString book = file.GetHelpFileName();
    const wxString url = JoinUrl(JoinUrl(m_location, "Help"), ServerHelpName(file.GetName()));
    const wxString target = HelpBookPath(file.GetFullName());
    const wxString temp = AppendPath(file.GetPath(), kTempName);
    PostRow(book + "||Updating");
    Log(wxString::Format("Start Downloading File to  %s\r\n", temp));
    wxString why;
    bool ok = DownloadFile(url, temp, file.GetHelpFileSize(), file.GetHelpSha256(), why);
    // The book must also have the byte sum the list gives, or the next check would fetch it again.
    const WORD sum = ok ? FileByteSum(temp) : 0;
    // The SHA-256 has passed by now, so a differing sum means that the list's two values do not
    // belong to the same book. The download is dropped and the old book stays.
    if (ok && sum != file.GetHelpCksum()) {
        why = wxString::Format("Its byte sum is %d, not the %d the update list gives.", sum,
                               file.GetHelpCksum());
        Log(why + "\r\n");
        RemoveFile(temp);
        ok = false;
    }
    if (ok && PutInPlace(temp, target, 2, why)) {
        PostRow(book + "||Updated");
        Done(target, file.GetHelpFileSize());
        return;
    }
    PostRow(book + "||Canceled");
    Fail(book, why);
}

void Engine::UpdateFile(CVntModuleInfo& file) {
    const wxString special = file.GetSpecialUpdate();
    wxString url = JoinUrl(m_location, special.empty() ? file.GetName() : special);
    const wxString target = special.empty() ? file.GetFullName() : AppendPath(m_installation, special);
    const wxString temp = AppendPath(special.empty() ? file.GetPath() : m_installation, kTempName);
    // DStar is fetched as DStar.zip, and DStar2.db, less its last three characters, as DStar2.zip.
    if (file.IsDatabase()) {
        // The databases come zipped; what is fetched is stored under the database's own name.
        if (SameName(file.GetName(), "DStar"))
            url += ".zip";
        else if (url.EndsWith(".db"))
            url = url.Left(url.length() - 3) + ".zip";
    }
    PostRow(file.GetName() + "||Updating");
    Log(wxString::Format("Start Downloading %s to %s\r\n   IsFileMissing=%d  dl_size=%d\r\n", url, temp,
                         file.IsFileMissing() ? 1 : 0, static_cast<int>(file.GetFileSize())));
    const wxString canceled =
        file.GetName() + "|" + (file.IsDatabase() ? wxString() : file.GetVersion()) + "|Canceled";
    wxString why;
    if (!DownloadFile(url, temp, file.GetFileSize(), file.GetSha256(), why)) {
        PostRow(canceled);
        Fail(file.GetName(), why);
        return;
    }
    bool placed = false;
    if (target.Contains("Refresher") && special.empty()) {
        plat::Registry::User().WriteString(kSettingsKey, "UpdaterV5", file.GetName());
        // The checked download stays under its temporary name; m_updaterReady makes Worker stop at
        // once, without an Updated row or a call of Done.
        if (m_updaterUpdate) {
            // The relaunch program puts the new updater in place once this one has ended.
            ::chmod(temp.utf8_str(), ModeFor(target));
            m_updaterReady = true;
            return;
        }
        placed = PutInPlace(temp, target, 1, why);
    } else if (!special.empty()) {
        // A one-off installer, checked against the list by the download: run, then removed.
        placed = PutInPlace(temp, target, 1, why);
        // ModeFor gives a new name with a dot 0644, so the right to run is set here. The wait is
        // limited to 240 seconds; a program still running then goes on although its name is
        // removed.
        if (placed) {
            ::chmod(target.utf8_str(), 0700);
            RunAndWait(target, wxString(), kSpecialUpdateSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            Log(wxString::Format("Remove file %s\r\n", target));
            RemoveFile(target);
        }
    } else if (file.IsDatabase()) {
        Log(wxString::Format("Rename file %s to %s\r\n", temp, target));
        placed = ExtractFirstZipEntry(temp, target);
        if (!placed) {
            why = "The database archive is damaged.";
            Log("FileException1\r\n" + why + "\r\n");
        }
        RemoveFile(temp);
    } else {
        placed = PutInPlace(temp, target, 1, why);
    }
    if (!placed) {
        PostRow(canceled);
        Fail(file.GetName(), why);
        return;
    }
    if (target.Contains("Comhub"))
        Log(wxString::Format("%s needs no registration here.\r\n", target));
    // Stored after the database is in place, so that a failed download does not pass for the new
    // version at the next check.
    if (file.IsDatabase()) {
        const char* value = SameName(file.GetName(), "DStar") ? "DSTAR Version" : "DSTAR2 Version";
        plat::Registry::User().WriteString(kDStarKey, value, file.GetVersion().Left(9));
    }
    // Runs on the worker's thread, with the file in place but its language packs still to come.
    if (onPlaced)
        onPlaced(file);
    UpdateLanguagePacks(file);
    // The version is read again from disk. After a special update, target has been removed, so the
    // module file itself is asked.
    PostRow(file.GetName() + "|" + FileVersionText(special.empty() ? target : file.GetFullName()) +
            "|Updated");
    Done(target, file.GetFileSize());
}

// Body of the thread. Goes through m_installed in order and at each exit clears m_busy last, so
// that StartUpdate accepts a new run.
void Engine::Worker() {
    for (const auto& record : m_installed) {
        CVntModuleInfo& file = *record;
        if (IsCancelled())
            break;
        Log(wxString::Format("\r\nNext File to download: %s  IsUpdateNeed = %d\r\n", file.GetName(),
                             file.GetUpdateNeeded() ? 1 : 0));
        if (file.GetUpdateNeeded()) {
            UpdateFile(file);
            if (m_updaterReady) {
                m_busy = false;
                return;
            }
        }
        if (file.GetHelpUpdateNeeded())
            UpdateHelpBook(file);
    }
    // Tested again after the loop, as a cancel during the last file ends it without passing the
    // test at its top.
    if (IsCancelled()) {
        // Stopped before the last file was done: the update is not finished.
        Log("Download stopped by user. (in UpdateFiles)\r\n");
        m_busy = false;
        return;
    }
    Log("Update Finished");
    // Cleared on this path alone: after a cancel or a handover to the relaunch program the update
    // is still to be completed.
    plat::Registry::User().WriteDword(kSettingsKey, "UpdateAvailable", 0);
    m_busy = false;
}

} // namespace update
