// The per-user registry: one typed store of keys and values in an SQLite file, shared by every process of
// the suite. Keys are paths with backslashes ("Software\\Vantrel V5\\Wavesmith\\Settings"); key and value
// names compare without regard to case, as on Windows, and keep the case they were first written with.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

struct sqlite3;

namespace plat {

// The value types, numbered as the Windows registry numbers them.
enum class RegType : DWORD { String = 1, Binary = 3, Dword = 4 };

// One stored value with its type; only the member of its type is meaningful.
struct RegValue {
    RegType type = RegType::String;
    wxString text;
    DWORD dword = 0;
    std::vector<BYTE> bytes;
};

class Registry {
public:
    // How the store serves. Ready: in use (possibly a fresh file that took the place of one that could not
    // be used, see SetAsideFile). Locked: another process held it past the wait, at opening or later;
    // Unusable: it could not be opened, created or written (see Problem). Once Locked or Unusable the store
    // is left alone for the rest of the process: reads find nothing, so callers run on their defaults, and
    // writes fail at once.
    enum class State { Ready, Locked, Unusable };

    // How long a statement waits for another process's transaction before the store counts as locked.
    static constexpr std::chrono::milliseconds kBusyWait{5000};

    // The environment variable that moves the store to another file (every test sets it).
    static constexpr const char* kFileEnv = "VANTREL_REGISTRY_FILE";

    // The store of this user: the file the environment names, else $XDG_CONFIG_HOME/Vantrel
    // V5/registry.sqlite.
    static Registry& User();
    // Where User() keeps its file right now.
    static std::string DefaultFile();

    // A store in the given file; the file and its folder are created on first use.
    explicit Registry(std::string file);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens (and if need be creates) the file now; false when it cannot be used.
    bool Open();
    // Opens the store when not done yet and tells how that went.
    State GetState();
    // Where a file that could not be used was moved at opening before a fresh store took its place; empty
    // when none.
    const std::string& SetAsideFile() const { return m_setAside; }
    // Why the store is Locked or Unusable, in the system's or SQLite's words; empty while it is Ready.
    const std::string& Problem() const { return m_problem; }
    // notice is called once, when the store stops keeping settings for the rest of the process (it turns
    // Locked or Unusable, at opening or later), on the thread that found it and while the store is still
    // busy with that call: it may post a message, but not use the store.
    void SetOutOfUseNotice(std::function<void()> notice);
    // The file this store lives in.
    const std::string& File() const { return m_file; }

    // The value with its type; nothing when the key or value is missing or the store cannot be read.
    std::optional<RegValue> Read(const wxString& key, const wxString& name);
    // A DWORD value; nothing when missing or of another type.
    std::optional<DWORD> ReadDword(const wxString& key, const wxString& name);
    // A string value; nothing when missing or of another type.
    std::optional<wxString> ReadString(const wxString& key, const wxString& name);
    // A binary value; nothing when missing or of another type.
    std::optional<std::vector<BYTE>> ReadBinary(const wxString& key, const wxString& name);

    // Writes a DWORD value, creating its key and the keys above it; false when it could not be stored.
    bool WriteDword(const wxString& key, const wxString& name, DWORD value);
    // Writes a string value, as WriteDword.
    bool WriteString(const wxString& key, const wxString& name, const wxString& value);
    // Writes a binary value of size bytes, as WriteDword.
    bool WriteBinary(const wxString& key, const wxString& name, const void* data, size_t size);
    // Writes a value of any type.
    bool Write(const wxString& key, const wxString& name, const RegValue& value);

    // Creates a key and the keys above it; false when the name is not a valid key path.
    bool CreateKey(const wxString& key);
    // True when the key exists.
    bool KeyExists(const wxString& key);
    // Removes one value; false when it did not exist or could not be removed.
    bool DeleteValue(const wxString& key, const wxString& name);
    // Removes a key with its values and all keys below it; false when it did not exist.
    bool DeleteKey(const wxString& key);

    // The names of the key's values, in the order they were first written.
    std::vector<wxString> EnumValues(const wxString& key);
    // The names (last path part) of the key's direct subkeys, sorted without regard to case.
    std::vector<wxString> EnumSubkeys(const wxString& key);

private:
    // The open connection; nullptr when the store is not Ready. The file is opened once per process.
    sqlite3* Db();
    // Opens the file, moves one that cannot be used aside, applies the schema; sets m_db and m_state.
    void OpenStore();
    // Opening the file as a store, waiting while another process holds it: an SQLite result code; m_problem
    // says why it failed.
    int OpenFile();
    // Runs attempt (which returns an SQLite result code) again while the store is busy, until the wait has
    // run out; the last result.
    template <class Attempt> int Retry(Attempt&& attempt);
    // A statement's result: a failure that remains after the wait puts the store out of use.
    void NoteFailure(int code);
    // The store stops keeping settings for the rest of the process.
    void PutOutOfUse(State state, std::string problem);
    // Runs fn inside one write transaction, again while another process holds the store; false on failure.
    template <class Fn> bool Transaction(Fn&& fn);
    // Runs read over the prepared statement (it binds, steps and returns the last step's result), again from
    // the start while another process holds the store.
    template <class Reader> void Query(const char* sql, Reader&& read);
    // SQLite's busy handler: waits a moment and tries again until the statement's wait has run out.
    static int WaitWhileBusy(void* registry, int tries);
    // Inserts the key and the keys above it; inside a transaction.
    bool EnsureKey(const wxString& path);

    std::string m_file;
    sqlite3* m_db = nullptr;
    int m_owner = 0; // the process that opened the store; a forked child opens its own
    std::optional<State> m_state;
    std::string m_setAside;
    std::string m_problem;
    std::function<void()> m_notice;
    std::chrono::steady_clock::time_point m_deadline; // of the statement that runs now
    std::recursive_mutex m_lock;
};

// The canonical form of a key path: leading and trailing backslashes dropped; empty when the path is empty
// or holds an empty part ("a\\\\b").
wxString NormalizeKeyPath(const wxString& key);

} // namespace plat
