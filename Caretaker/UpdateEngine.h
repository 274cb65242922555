// The one update engine of the host's check and of the updater: it reads the server's list, compares it with
// the installed files, and, on a worker thread, downloads what is out of date into a temporary file created
// for it, checks its size and SHA-256 against the list and renames it over the old file. Rows and progress go
// to a window (UM_UPDATE_LIST_ROW, UM_UPDATE_FILE_PROGRESS, UM_UPDATE_TOTAL_PROGRESS) and every step to
// "UpdateLog.Txt". Compiled into Caretaker and into the updater.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/ffile.h>
#include <wx/string.h>

#include "Caretaker/UpdateList.h"
#include "Platform/Types.h"

namespace update {

// Settings the update reads and writes.
inline constexpr const char* kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
inline constexpr const char* kDStarKey = "Software\\Vantrel V5\\Wavesmith\\DStarCalc";
// The folder on the update server (empty until set, and then nothing is fetched).
inline constexpr const char* kLocationValue = "UpdateLocation";
inline constexpr const char* kTempName = "Temp.vnx";
inline constexpr const char* kLogName = "UpdateLog.Txt";

// The folder of the log and of the D-STAR databases: "Wavesmiths" in the suite's data folder, created.
wxString DataFolder();

// Starts program with the arguments (split at blanks) and waits at most seconds for it; 0 when it started,
// else the errno.
DWORD RunAndWait(const wxString& program, const wxString& arguments, int seconds);

// A piece of the update that was not put in place, and why.
struct Failure {
    wxString name;
    wxString reason;
};

class Engine {
public:
    using FileList = std::vector<std::unique_ptr<CVntModuleInfo>>;
    enum class ListResult { Read, NotOpened, NotRead };

    // Starts a fresh log in logFolder (DataFolder() when empty). A log that cannot be created is no error.
    explicit Engine(const wxString& logFolder = wxString());
    // Stops a running update and waits for it.
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Writes the text to the log as it stands (UTF-16LE after a byte-order mark).
    void Log(const wxString& text);
    const wxString& LogPath() const { return m_logPath; }

    // ---- the check, on the window's thread; rows are sent to window (lParam: zero-terminated UTF-16)
    // Starts a check of installation (the folder of the programs; the updater and the relaunch program are
    // checked first when this program runs from it).
    void BeginCheck(HWND window, const wxString& installation, bool runsFromInstallation);
    // Fetches the list at location into the listed files; why tells a failure (also logged).
    ListResult ReadList(const wxString& location, wxString& why);
    // Adds the programs and libraries of folder to the installed files (once each); returns the records of
    // the folder's files, those there already too.
    std::vector<CVntModuleInfo*> AddFolder(const wxString& folder, bool librariesOnly = false);
    // The installed record of that path, added when it is not there yet.
    CVntModuleInfo& AddInstalled(const wxString& folder, const wxString& name);
    // Required listed files that are not installed are added as missing, in the installation.
    void AddMissingRequired();
    // Compares every installed file with its listed entry, then the D-STAR databases.
    void Compare();
    // Whether the installed file is older than listed (or missing, forced, or without a version); the
    // installed record takes the version its file carries.
    bool IsUpdateNeeded(const CVntModuleInfo& listed, CVntModuleInfo& installed);
    // For the updater and the relaunch program: one whose installed version is unusable is listed as
    // missing (false); one older than listed is listed and true: it must be replaced before anything else.
    bool CheckSelfUpdate(const CVntModuleInfo& listed);

    const FileList& Listed() const { return m_listed; }
    const FileList& Installed() const { return m_installed; }
    // Whether a listed file is newer than the installed one (a one-off installer alone does not count).
    bool IsUpgradeNeeded() const { return m_upgradeNeeded; }
    // Whether any row was listed.
    bool RowsListed() const { return m_rowsListed; }
    // Whether the updater must be replaced first (the check stopped there).
    bool UpdaterUpdate() const { return m_updaterUpdate; }
    int UpdateCount() const { return m_updateCount; }
    // Kilobytes to download (each size divided by 1000, summed).
    DWORD TotalKilobytes() const { return m_totalKilobytes; }

    // ---- the update, on a worker thread; rows and progress are posted to the window
    // Starts the worker over the installed files; false when one runs already.
    bool StartUpdate(const wxString& location);
    bool IsBusy() const { return m_busy.load(); }
    void Cancel();
    bool IsCancelled();
    // Waits for the worker.
    void Join();
    // Stops a running update, waits for it, and frees the lists and the log.
    void End();
    // A download gives up when no data came for this long (30 s at first).
    void SetStallTimeout(long ms) { m_stallMs = ms; }
    // After the worker: what was not put in place, and whether the new updater waits under the temporary
    // name for the relaunch program.
    const std::vector<Failure>& Failures() const { return m_failures; }
    bool UpdaterReady() const { return m_updaterReady; }
    // Called on the worker for each file put in place.
    std::function<void(const CVntModuleInfo&)> onPlaced;

private:
    void SendRow(const wxString& text);
    void PostRow(const wxString& text);
    const char16_t* KeepRow(const wxString& text);
    void PostProgress(UINT message, long percent);
    void Count(DWORD bytes);
    void ListSelf(const CVntModuleInfo& listed, const wxString& versionPart);
    void CheckHelpBook(CVntModuleInfo& installed, const CVntModuleInfo& listed);
    void CheckDatabases();

    void Worker();
    // Downloads url into a temporary file created for it at temp (never through a link, never over anything
    // but an earlier temporary file) and checks it against the list's size and SHA-256; a file that fails is
    // removed. False with why.
    bool DownloadFile(const wxString& url, const wxString& temp, DWORD size, const wxString& sha256,
                      wxString& why);
    bool FetchOnce(const wxString& url, const wxString& temp, DWORD size, wxString& why, bool& again);
    bool PutInPlace(const wxString& temp, const wxString& target, int step, wxString& why);
    void UpdateFile(CVntModuleInfo& file);
    void UpdateLanguagePacks(const CVntModuleInfo& file);
    void UpdateHelpBook(const CVntModuleInfo& file);
    void Fail(const wxString& name, const wxString& why);
    void Done(const wxString& target, DWORD size);

    wxString m_logPath;
    std::mutex m_logLock;
    wxFFile m_log;

    HWND m_window = nullptr;
    wxString m_installation;
    wxString m_location;
    bool m_runsFromInstallation = false;
    FileList m_listed;
    FileList m_installed;
    size_t m_selfListed = 0; // installed records the updater's own check queued, first in the list
    std::unique_ptr<CVntModuleInfo> m_databases[2];
    bool m_databasesInUse = false;
    bool m_upgradeNeeded = false;
    bool m_rowsListed = false;
    bool m_updaterUpdate = false;
    int m_updateCount = 0;
    DWORD m_totalKilobytes = 0;
    // The total progress counts bytes, so that files under a kilobyte count too.
    uint64_t m_totalBytes = 0;
    uint64_t m_bytesDone = 0;
    int m_updatesDone = 0;

    std::mutex m_cancelLock;
    bool m_cancel = false;
    std::atomic<bool> m_busy{false};
    long m_stallMs = 30000;
    std::vector<Failure> m_failures;
    bool m_updaterReady = false;
    std::thread m_worker;

    std::mutex m_rowLock;
    std::deque<std::u16string> m_rows; // every row sent or posted lives as long as the engine
};

} // namespace update
