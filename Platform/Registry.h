// The per-user registry: one typed store of keys and values in an SQLite file, shared by every process of
// the suite. Keys are paths with backslashes ("Software\\Vantrel V5\\Wavesmith\\Settings"); key and value
// names compare without regard to case, as on Windows, and keep the case they were first written with.
#pragma once

#include <cstdint>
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
    // What opening the store found. Ready: in use (possibly a fresh file that replaced a damaged one, see
    // SetAsideFile). Locked: another process held it past the wait; Unusable: the file cannot be opened or
    // created. In both the store is left alone for the rest of the process: reads find nothing, so callers
    // run on their defaults, and writes fail at once.
    enum class State { Ready, Locked, Unusable };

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
    // Where a damaged file found at opening was moved before a fresh store took its place; empty when none.
    const std::string& SetAsideFile() const { return m_setAside; }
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
    // Opens the file, moves a damaged one aside, applies the schema; sets m_db and m_state.
    void OpenStore();
    // One attempt at opening the file as a store: an SQLite result code (SQLITE_NOTADB or SQLITE_CORRUPT for
    // a damaged file, SQLITE_BUSY for a locked one).
    int OpenFile();
    // A failed statement that waited for a lock: the store counts as locked from now on.
    void NoteFailure(int code);
    // Runs fn inside one write transaction that waits for other processes; false on any failure.
    template <class Fn> bool Transaction(Fn&& fn);
    // Inserts the key and the keys above it; inside a transaction.
    bool EnsureKey(const wxString& path);

    std::string m_file;
    sqlite3* m_db = nullptr;
    int m_owner = 0; // the process that opened the store; a forked child opens its own
    std::optional<State> m_state;
    std::string m_setAside;
    std::recursive_mutex m_lock;
};

// The canonical form of a key path: leading and trailing backslashes dropped; empty when the path is empty
// or holds an empty part ("a\\\\b").
wxString NormalizeKeyPath(const wxString& key);

} // namespace plat
