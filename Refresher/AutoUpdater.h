// The updater's engine: the check of the installation against the server's update list, and the update on a
// worker thread that downloads what is out of date, checks it against the list and puts it in place, with
// rows and progress posted to the updater window and every step written to "UpdateLog.Txt".
#pragma once

#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Refresher/HttpClient.h"
#include "Refresher/UpdateList.h"

// Settings of the suite that the updater reads and writes.
inline constexpr const char* kSuiteSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
inline constexpr const char* kDStarCalcKey = "Software\\Vantrel V5\\Wavesmith\\DStarCalc";
inline constexpr const char* kInstalledKey = "SOFTWARE\\Vantrel V5\\Wavesmith\\Installed";
// The setting naming the server folder of the updates, and the list's name there (on the test server when
// the location contains "Version5Test").
inline constexpr const char* kUpdateLocationValue = "UpdateLocation";
inline constexpr const char* kUpdateListName = "WavesmithUpdates.xml";
inline constexpr const char* kUpdateTestListName = "WavesmithUpdatesTest.xml";

// The update location from the settings.
wxString ReadUpdateLocation();

class CAutoUpdater {
public:
    // Results of CheckForUpdates.
    static constexpr int kCheckRead = 0;
    static constexpr int kCheckListFailed = 3;

    // Starts a fresh "UpdateLog.Txt" in logFolder (the current folder by default). ownFolder is the folder
    // of the updater's own file.
    explicit CAutoUpdater(const wxString& ownFolder, const wxString& logFolder = ".");
    ~CAutoUpdater();
    CAutoUpdater(const CAutoUpdater&) = delete;
    CAutoUpdater& operator=(const CAutoUpdater&) = delete;

    // The check: reads the list at location, finds the installed files in folder and lists (rows to window)
    // what is out of date. kCheckRead or kCheckListFailed.
    int CheckForUpdates(HWND window, const wxString& folder, const wxString& location);
    // True when the updater or the relaunch program is out of date (missing ones are listed, but false).
    bool CheckSelfUpdate(const ListedModule& listed);
    bool IsUpdateNeeded(const CVntModuleInfo& listed, CVntModuleInfo& installed);

    // Starts the worker thread over the installed list; true.
    bool StartUpdate(const wxString& location);
    // The loop of the worker; false when cancelled.
    bool UpdateFiles();
    void Cancel();
    bool IsCancelled();
    bool IsBusy() const { return m_busy; }
    // Waits for the worker to end.
    void Join();

    // Downloads url into localPath and checks its size and SHA-256 against the list; two attempts.
    bool DownloadFile(const wxString& url, const wxString& localPath, int expectedSize,
                      const std::string& expectedSha256);
    // Runs a program and waits at most seconds for it; 0, or the error number when it could not start.
    int RunAndWait(const wxString& program, const wxString& arguments, int seconds);

    void WriteLog(const wxString& text);
    // Logs the row and posts it to the window.
    void ReportRow(const wxString& text);

    // Drivers and COM registration belong to another platform: each is logged and reports success.
    void RefreshFtdiDriver();
    void RegisterComhub();
    void RegisterSpreadControl();

    const std::vector<ListedModule>& Listed() const { return m_listed; }
    const std::vector<CVntModuleInfo>& Installed() const { return m_installed; }
    bool RowsListed() const { return m_rowsListed; }
    bool UpdaterUpdate() const { return m_updaterUpdate; }
    int UpdateCount() const { return m_updateCount; }
    const wxString& LogPath() const { return m_logPath; }
    const wxString& InstallationFolder() const { return m_installationFolder; }

private:
    void SendRow(HWND window, const wxString& text);
    const wchar_t* KeepRowText(const wxString& text);
    void PostProgress(UINT message, int percent);
    void AddUpdate(int bytes);
    void ListMissing(const ListedModule& listed, const wxString& versionPart);
    void FindInstalledFiles();
    void CompareFiles(HWND window);
    void CheckDatabases(HWND window);
    bool InstallFile(const wxString& temp, const wxString& target, const CVntModuleInfo& record, int step);
    void UpdateLanguagePacks(const CVntModuleInfo& record);
    void UpdateHelpFile(const CVntModuleInfo& record);
    void FileDone(const CVntModuleInfo& record, int size);

    wxString m_ownFolder;
    wxString m_logPath;
    FILE* m_log = nullptr;
    std::mutex m_logLock;

    HttpClient m_http;
    HWND m_window = nullptr;
    wxString m_location;
    wxString m_installationFolder;

    std::vector<ListedModule> m_listed;
    std::vector<CVntModuleInfo> m_installed;
    std::array<ListedModule, 2> m_databases; // "DStar" and "DStar2.db" as listed (no name: not listed)
    bool m_runsFromInstallation = false;
    bool m_rowsListed = false;
    bool m_updaterUpdate = false;
    bool m_databasesInUse = false;
    int m_updateCount = 0;
    // The total progress counts bytes, so that files under a kilobyte count too.
    long long m_totalBytes = 0;
    long long m_bytesDone = 0;
    int m_updatesDone = 0;

    std::mutex m_cancelLock;
    bool m_cancel = false;
    std::atomic<bool> m_busy{false};
    std::thread m_worker;

    std::mutex m_rowLock;
    std::deque<std::wstring> m_rowTexts; // every row posted stays alive as long as the engine
};
