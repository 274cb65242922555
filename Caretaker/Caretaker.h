// The suite's data folders, the system's special folders and the installed-module list.
//
// Folder mapping on this platform: the user's and the all-users application data folders are both the user's
// data home ($XDG_DATA_HOME, the folder that holds plat::GetUserDataFolder()), so the suite folder of both is
// "Vantrel V5/Wavesmiths" there. The program files and common files folders are the folder that holds the
// suite's program folder. There is no system folder and no VirtualStore: those paths are empty.
//
// Every path operation returns a reference to a text held inside the object; it stays valid, and keeps its
// value, until the next call that fills the same text, or until the object is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

// One record of the installed-module file: 551 bytes, texts in UTF-16LE. Byte arrays, so that records in a
// list are never read at misaligned addresses.
#pragma pack(push, 1)
struct MODULEDATA {
    static constexpr size_t kNameUnits = 11;
    static constexpr size_t kFolderUnits = 260;
    BYTE name[kNameUnits * 2];     // upper case, zero-terminated, at most 10 characters
    BYTE folder[kFolderUnits * 2]; // zero-terminated
    BYTE installed;                // non-zero: the module is installed
    BYTE removal;                  // set on a record RemoveModule drops
    BYTE updateNeeded;             // update the module even when its files look current
    BYTE excluded;                 // the update check passes the module's folder over
    BYTE reserved[5];

    wxString GetName() const;
    wxString GetFolder() const;
    void SetName(const wxString& text);
    void SetFolder(const wxString& text);
};
#pragma pack(pop)
static_assert(sizeof(MODULEDATA) == 551);

// One record of the older module file "WavesmithsV4.dat": 280 bytes of 8-bit text and flags.
#pragma pack(push, 1)
struct MODULEDATA_A {
    char name[11];
    char folder[260];
    BYTE installed;
    BYTE unused[8];
};
#pragma pack(pop)
static_assert(sizeof(MODULEDATA_A) == 280);

class CCaretaker {
public:
    // Sizes of the module file.
    static constexpr size_t kHeaderSize = 280;
    static constexpr uint32_t kFileVersion = 4;
    static constexpr int kMaxNewName = 10; // characters of a record's name
    static constexpr int kMaxFolder = 259; // characters of a record's folder

    CCaretaker();
    ~CCaretaker();
    // Copies everything, the module list included (each object owns its own list).
    CCaretaker(const CCaretaker&) = default;
    CCaretaker& operator=(const CCaretaker&) = default;

    // ---- folders
    // The user's application data folder; after Init the user suite folder in it.
    const wxString& GetUserCaretakerPath();
    // The all-users application data folder; after Init the all-users suite folder in it.
    const wxString& GetAllUserCaretakerPath();
    // VirtualStore counterparts: none on this platform, so always empty.
    const wxString& GetVirtualStoreProgamDataPath();
    const wxString& GetVirtualStoreProgamFilePath();
    // The program files folder; with a sub-path, the two joined.
    const wxString& GetProgramFileDirectory(const wxString& sub = wxString());
    // The common program files folder; with a sub-path, the two joined.
    const wxString& GetCommonFilesDirectory(const wxString& sub = wxString());
    // The system folder: none here, so empty, with or without a sub-path.
    const wxString& GetWindowSystem32Directory(const wxString& sub = wxString());

    // Folder and name with one separator between them ("/name" for an empty folder).
    const wxString& AppendPath(const wxString& folder, const wxString& name);
    const wxString& AppendPathToUserCaretakerPath(const wxString& name);
    const wxString& AppendPathToAllUserCaretakerPath(const wxString& name);

    // True when the path names anything that exists, folders included.
    bool FileExists(const wxString& path) const;
    // The same test (the kind of entry is not looked at).
    bool FolderExists(const wxString& path) const;
    // Creates one folder level; true on success or when it exists already. A failure's errno is kept.
    bool CreateDirectoryW(const wxString& path);
    // The errno the last CreateDirectoryW recorded (EEXIST for a folder that was there); 0 at first.
    int GetLastError() const { return m_lastError; }

    // The updater's file name in the suite's settings ("UpdaterV5").
    void SetUpdater(const wxString& name);
    const wxString& GetUpdater();

    // Makes the suite folders and reads (or creates) the installed-module file.
    void Init();
    // Kept for callers of the library's interface: there is nothing to build.
    void BuildCaretakerModule() {}
    // Empties the module list.
    void DeInitModulePointer();

    // ---- the installed-module file
    // The module file's path: "Wavesmithsv4u.dat" in the all-users suite folder (meaningful after Init).
    wxString GetModuleFilePath();
    // Loads the file into the list; false (and an empty list) when it cannot be read.
    bool ReadInstalledModuleFile();
    // Creates the file anew with the placeholder record; false (and an empty list) when it cannot.
    bool WriteInstalledModuleFile();
    // Writes the whole list; clears the list-changed flag. Nothing happens when the file cannot be written.
    void SaveModuleDataToFile();
    // Sorts the list by name; true when a record moved.
    bool SortModules();
    // The record of that name (any case), nullptr when none. Valid until the list changes.
    MODULEDATA* FindModule(const wxString& name);
    // The folder of an installed record of that name, else empty.
    wxString FindModulePath(const wxString& name);
    int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
    MODULEDATA* GetModuleAt(int i);
    // Installed records in list order; nullptr at the end.
    MODULEDATA* GetFirstModule();
    MODULEDATA* GetNextModule();
    // Names of installed records in list order; empty at the end. A list of the placeholder alone is empty.
    wxString GetFirstModuleName();
    wxString GetNextModuleName();
    // Adds a record or updates the existing one of that name, then saves.
    void AddNewModule(const wxString& name, const wxString& folder, bool installed, bool second,
                      bool third = false);
    // Drops the record of that name and saves.
    void RemoveModule(const wxString& name);
    void SetInstalled(const wxString& name, bool installed);
    void SetUpdateNeeded(const wxString& name, bool needed);
    // Sets the folder (unless empty) and the four flags, then saves.
    void UpdateModule(const wxString& name, const wxString& folder, bool installed, bool removal, bool update,
                      bool excluded = false);
    // Deletes the module file; 0 on success, else the errno.
    int DeleteModuleFile();
    // True when the last read widened older records (the file is then due to be saved in the current form).
    bool IsListChanged() const { return m_listChanged; }

private:
    const wxString& JoinInto(wxString& buffer, const wxString& folder, const wxString& sub);
    // The suite folder inside base, created level by level.
    wxString MakeSuiteFolder(const wxString& base);

    wxString m_commonFiles;
    wxString m_commonFilesJoined;
    wxString m_system;
    wxString m_systemJoined;
    wxString m_programFiles;
    wxString m_programFilesJoined;
    int m_recordCursor = 0;
    int m_nameCursor = 0;
    wxString m_moduleFileName;
    bool m_listChanged = false;
    int m_lastError = 0;
    wxString m_userData;
    wxString m_allUsersData;
    wxString m_virtualStoreData;
    wxString m_virtualStoreProgramFiles;
    wxString m_joined;
    std::vector<MODULEDATA> m_modules;
    wxString m_updater;
};

// The 8-bit twin for the suite's older folders and the older module file (read only). Its texts are in the
// suite's 8-bit code page (Windows-1252).
class CCaretaker_A {
public:
    CCaretaker_A() = default;

    const std::string& GetUserCaretakerPath();
    const std::string& GetAllUserCaretakerPath();
    // None on this platform: always empty.
    const std::string& GetVirtualStoreProgamDataPath() { return m_virtualStoreData; }
    const std::string& AppendPath(const std::string& folder, const std::string& name);
    const std::string& AppendPathToUserCaretakerPath(const std::string& name);
    const std::string& AppendPathToAllUserCaretakerPath(const std::string& name);
    bool FileExists(const std::string& path) const;
    int GetLastError() const { return m_lastError; }

    // Points the folders at the older suite folders ("Vantrel/Wavesmiths") and reads "WavesmithsV4.dat".
    void Init();
    // Loads "WavesmithsV4.dat"; false (and an empty list) when it cannot be read.
    bool ReadInstalledModuleFile();
    int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
    // Installed records in list order; nullptr at the end.
    MODULEDATA_A* GetFirstModule();
    MODULEDATA_A* GetNextModule();

private:
    int m_recordCursor = 0;
    std::string m_moduleFileName;
    int m_lastError = 0;
    std::string m_userData;
    std::string m_allUsersData;
    std::string m_virtualStoreData;
    std::string m_joined;
    std::vector<MODULEDATA_A> m_modules;
};
