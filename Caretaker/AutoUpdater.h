// The update check: compares the suite's files with the update server's list, and can download and put in
// place what is newer.
//
// File names follow the suite's naming on this platform: programs have no extension, libraries end in ".so",
// help books in ".htb" and language packs are "Lang/<name><code>.res". Only files whose SHA-256 the list
// gives, and whose size and content match it, are put in place; list names holding a path separator or ".."
// are refused.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/ffile.h>
#include <wx/string.h>

#include "Caretaker/Caretaker.h"
#include "Platform/Types.h"

// The update list's file names on the server: the normal list and the one of the test folder.
inline constexpr const char* kUpdateListName = "WavesmithUpdates.xml";
inline constexpr const char* kTestUpdateListName = "WavesmithUpdatesTest.xml";
// A location holding this text takes the test list.
inline constexpr const char* kTestLocationMark = "Version45Test";

// Children of a list's "Module" element that give SHA-256 sums (64 hex digits) of the file, its help book
// and its language packs ("GermanLangSHA256" and so on, after the language size elements). For an entry
// with a special update, "SHA256" is the sum of that one-off program, which is what is downloaded.
inline constexpr const char* kSha256Element = "SHA256";
inline constexpr const char* kHelpSha256Element = "HelpSHA256";
inline constexpr const char* kLangSha256Suffix = "SHA256";

// Languages of the language packs, in the list's order.
enum class UpdateLanguage { German, French, Italian, Spanish, Japanese, Portuguese, Count };

// One file: as the update list names it, or as found on this machine.
class CVntModuleInfo {
public:
    CVntModuleInfo() = default;
    // The full name is folder and name joined with one separator; the size text is decimal (0 when not).
    CVntModuleInfo(const wxString& name, const wxString& folder, const wxString& fileSize, BYTE checksum);
    virtual ~CVntModuleInfo() = default;

    void SetPath(const wxString& folder);
    wxString GetName() const { return m_name; }
    // The name up to its first "."; the whole name when it has none (programs have no extension here).
    wxString GetModule() const { return m_module; }
    wxString GetFullName() const { return m_fullName; }
    wxString GetPath() const { return m_folder; }
    wxString GetVersion() const { return m_version; }
    void SetVersion(const wxString& version) { m_version = version; }
    wxString GetSpecialUpdate() const { return m_specialUpdate; }
    void SetSpecialUpdate(const wxString& path) { m_specialUpdate = path; }
    // The module's help book: its module name followed by ".htb".
    wxString GetHelpFileName() const;

    // These only ever set their flag: false leaves it as it is.
    void SetUpdateNeeded(bool needed) { m_updateNeeded = m_updateNeeded || needed; }
    void SetHelpUpdateNeeded(bool needed) { m_helpUpdateNeeded = m_helpUpdateNeeded || needed; }
    bool GetUpdateNeeded() const { return m_updateNeeded; }
    bool GetHelpUpdateNeeded() const { return m_helpUpdateNeeded; }

    DWORD SetFileSize(DWORD size) { return m_fileSize = size; }
    DWORD GetFileSize() const { return m_fileSize; }
    DWORD SetHelpFileSize(DWORD size) { return m_helpFileSize = size; }
    DWORD GetHelpFileSize() const { return m_helpFileSize; }

    // A library in the folder of an installed radio programming module.
    void SetSecureFile(bool on) { m_moduleLibrary = on; }
    bool IsSecureFile() const { return m_moduleLibrary; }
    void SetFileMissing(bool on) { m_missing = on; }
    bool IsFileMissing() const { return m_missing; }
    void SetRequired(bool on) { m_required = on; }
    bool IsRequired() const { return m_required; }

    void SetHelpCksum(WORD sum) { m_helpChecksum = sum; }
    WORD GetHelpCksum() const { return m_helpChecksum; }
    void SetDStarDB(bool on) { m_dstar = on; }
    bool GetDStarDB() const { return m_dstar; }
    BYTE GetCksum() const { return m_checksum; }

    void SetLangSize(UpdateLanguage language, DWORD size);
    DWORD GetLangSize(UpdateLanguage language) const;
    void SetGermanLang(DWORD size) { SetLangSize(UpdateLanguage::German, size); }
    void SetFrenchLang(DWORD size) { SetLangSize(UpdateLanguage::French, size); }
    void SetItalianLang(DWORD size) { SetLangSize(UpdateLanguage::Italian, size); }
    void SetSpanishLang(DWORD size) { SetLangSize(UpdateLanguage::Spanish, size); }
    void SetJapaneseLang(DWORD size) { SetLangSize(UpdateLanguage::Japanese, size); }
    void SetPortugueseLang(DWORD size) { SetLangSize(UpdateLanguage::Portuguese, size); }
    DWORD GetGermanLang() const { return GetLangSize(UpdateLanguage::German); }
    DWORD GetFrenchLang() const { return GetLangSize(UpdateLanguage::French); }
    DWORD GetItalianLang() const { return GetLangSize(UpdateLanguage::Italian); }
    DWORD GetSpanishLang() const { return GetLangSize(UpdateLanguage::Spanish); }
    DWORD GetJapaneseLang() const { return GetLangSize(UpdateLanguage::Japanese); }
    DWORD GetPortugueseLang() const { return GetLangSize(UpdateLanguage::Portuguese); }

    // SHA-256 sums from the list (lower-case hex; empty when the list gives none).
    void SetSha256(const wxString& hex) { m_sha256 = hex.Lower(); }
    wxString GetSha256() const { return m_sha256; }
    void SetHelpSha256(const wxString& hex) { m_helpSha256 = hex.Lower(); }
    wxString GetHelpSha256() const { return m_helpSha256; }
    void SetLangSha256(UpdateLanguage language, const wxString& hex);
    wxString GetLangSha256(UpdateLanguage language) const;

private:
    wxString m_name;
    wxString m_module;
    wxString m_version;
    BYTE m_checksum = 0;
    DWORD m_fileSize = 0;
    bool m_updateNeeded = false;
    bool m_helpUpdateNeeded = false;
    wxString m_fullName;
    wxString m_folder;
    bool m_moduleLibrary = false;
    bool m_missing = false;
    bool m_required = false;
    WORD m_helpChecksum = 0;
    DWORD m_helpFileSize = 0;
    bool m_dstar = false;
    wxString m_specialUpdate;
    DWORD m_langSizes[static_cast<int>(UpdateLanguage::Count)] = {};
    wxString m_sha256;
    wxString m_helpSha256;
    wxString m_langSha256[static_cast<int>(UpdateLanguage::Count)];
};

// A name and a path.
class CVntModules {
public:
    CVntModules() = default;
    // 8-bit texts in the suite's 8-bit code page.
    CVntModules(const char* name, const char* path);
    virtual ~CVntModules() = default;
    wxString GetName() const { return m_name; }
    wxString GetPath() const { return m_path; }

private:
    wxString m_name;
    wxString m_path;
};

class CAutoUpdater {
public:
    enum ErrorType { NoError = 0, NoInternet = 1, ListNotOpened = 2, ListNotRead = 3, NoModuleLibraries = 8 };
    using FileList = std::vector<std::unique_ptr<CVntModuleInfo>>;

    // Initialises the caretaker (folders and module file) and starts a new "UpdateLog.Txt" in the all-users
    // suite folder. The suite folder, which holds the suite's programs and libraries, is the running
    // program's folder unless one is given.
    explicit CAutoUpdater(const wxString& suiteFolder = wxString());
    // Stops a running download and waits for it.
    virtual ~CAutoUpdater();
    CAutoUpdater(const CAutoUpdater&) = delete;
    CAutoUpdater& operator=(const CAutoUpdater&) = delete;

    // Fetches the list from the location and compares it with the files here; rows go to window as
    // UM_UPDATE_LIST_ROW (lParam: zero-terminated UTF-16 text, valid during the call).
    ErrorType CheckForUpdate(HWND window, const wxString& location);
    bool IsUpgradeNeeded() const { return m_upgradeNeeded; }
    bool IsExeUpdate() const { return m_exeUpdate; }
    // False when the HTTP client could not be prepared (there is no connection state to ask here).
    bool InternetOkay();

    bool CheckFileVersion(CVntModuleInfo* listed, CVntModuleInfo* file);
    // For the updater and the relaunch program when this program runs from the suite folder; true when the
    // listed one is newer (then only it is downloaded first). sha256 is the list's sum of the file.
    bool CheckUpdaterExe(const wxString& name, const wxString& version, const wxString& size,
                         const wxString& sha256 = wxString());

    // Writes the text to the log as it stands (UTF-16LE).
    void LogMessage(const wxString& text);
    wxString GetLogFile() const { return m_logPath; }
    const wxString& AppendPath(const wxString& folder, const wxString& name);
    const wxString& GetCommonFileFolder();
    const wxString& GetWindowsSystem32Folder(const wxString& sub);
    const wxString& GetSuiteFolder() const { return m_suiteFolder; }
    void BuildCaretakerModule() {}

    // What the last check found.
    const FileList& GetListedFiles() const { return m_listed; }
    const FileList& GetMachineFiles() const { return m_machine; }
    int GetFilesToDownload() const { return m_filesToDownload; }
    // Kilobytes to download (each size divided by 1000, summed).
    DWORD GetTotalSize() const { return m_totalSize; }

    // ---- download (after a check that returned NoError)
    // Starts the worker thread that downloads every file due; rows and progress are posted to the window
    // (UM_UPDATE_LIST_ROW's text stays valid as long as this object). False when a download runs already.
    bool UpdateFiles(const wxString& location);
    bool IsRunning() const { return m_running.load(); }
    // A download gives up (and starts the file again) when no data came for this long; 30 s at first.
    void SetReceiveTimeout(long ms);
    void StopDownload();
    bool IsStopped();
    // Moves current to "OldExecutable.bak" beside it, then replacement to current. This platform renames
    // over files in use, so nothing waits for a restart and atReboot changes nothing.
    bool Switch(const wxString& current, const wxString& replacement, bool atReboot);
    // Stops a running download, waits for it, and frees the lists and the log.
    void Destory();

    // ---- helpers
    // 1: first is newer, -1 older (or second's major part below 4), 0 equal; -21/-22: first/second unusable.
    static int CompareVersions(const wxString& first, const wxString& second);
    // The version of one of the suite's programs or libraries: "a.b.c.d", or "a.b" when c and d are 0;
    // empty for other files and missing ones.
    static wxString GetFileVersion(const wxString& path);
    // The version text of the four version words, as GetFileVersion gives it.
    static wxString FormatFileVersion(WORD major, WORD minor, WORD build, WORD revision);
    static bool IsDigits(const wxString& text);
    static wxString GetExtension(const wxString& path);
    static wxString GetExecutable();
    // The lines of an 8-bit text one by one (a non-null text starts over); nullptr at the end. Line ends
    // are overwritten with zeros in place.
    char* GetLine(char* text);
    // Starts program with the arguments and waits at most seconds for it; 0 when it started, else errno.
    static DWORD RunAndWait(const wxString& program, const wxString& arguments, int seconds);

private:
    struct ListEntry;
    void SendRow(const wxString& row);
    void Log(const wxString& text) { LogMessage(text); }
    bool FetchList(const wxString& url, std::string& text, ErrorType& error);
    // A D-STAR database to fetch into the folder of path: moved into the files on the machine.
    void QueueDatabase(std::unique_ptr<CVntModuleInfo> entry, const wxString& path);
    // Queues a D-STAR database whose installed version (in the settings) is missing or older than listed.
    void CheckDatabase(std::unique_ptr<CVntModuleInfo> entry, const wxString& pathValue,
                       const wxString& versionValue, const wxString& fileName, bool emptyMeansZero);
    void GatherSuiteFiles();
    bool GatherModuleLibraries();

    // Download worker and its steps.
    bool Worker();
    bool DownloadFile(const wxString& url, const wxString& local, DWORD size);
    // Checks the temporary file against the list's size and SHA-256; a file that fails is deleted.
    bool Verify(const wxString& temp, DWORD size, const wxString& sha256);
    // Renames the temporary file over the target (keeping the target's permissions); logs failures.
    bool PutInPlace(const wxString& temp, const wxString& target, const char* failureTag);
    void FetchLanguagePacks(CVntModuleInfo& file);
    void FetchHelpBook(CVntModuleInfo& file, DWORD& done);
    void Finished(const wxString& target, DWORD& done, DWORD size);
    void UpdateListCtrl(const wxString& text);
    void UpdateFileProgressBar(long percent);
    void UpdateTotalProgressBar(long percent);

    HWND m_window = nullptr;
    std::atomic<bool> m_running{false};
    bool m_sessionOk = false;
    char* m_lineText = nullptr;
    size_t m_linePos = 0;
    wxString m_logPath;
    std::mutex m_logLock;
    wxFFile m_log;
    bool m_stopRequested = false;
    int m_filesToDownload = 0;
    wxString m_rowText;
    std::deque<std::u16string> m_postedRows; // every posted row lives until the object goes
    wxString m_joined;
    wxString m_commonFiles;
    bool m_upgradeNeeded = false;
    FileList m_listed;
    FileList m_machine;
    wxString m_location;
    bool m_exeUpdate = false;
    CCaretaker m_caretaker;
    std::unique_ptr<CVntModuleInfo> m_dstar;
    std::unique_ptr<CVntModuleInfo> m_dstar2;
    bool m_dstarInUse = false;
    DWORD m_totalSize = 0;
    wxString m_suiteFolder;
    bool m_runsFromSuite = false;
    long m_receiveTimeoutMs = 30000;
    std::thread m_worker;
};
