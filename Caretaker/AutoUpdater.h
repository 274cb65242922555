// The host's update check: compares the suite's files, and the libraries of the installed radio modules,
// with the update server's list; it can also download and put in place what is newer. The work is the
// update engine's, which the updater program runs too.
#pragma once

#include <string>

#include <wx/string.h>

#include "Caretaker/Caretaker.h"
#include "Caretaker/UpdateEngine.h"
#include "Platform/Types.h"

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

class CAutoUpdater : public update::Engine {
public:
    enum ErrorType { NoError = 0, NoInternet = 1, ListNotOpened = 2, ListNotRead = 3, NoModuleLibraries = 8 };

    // Initialises the caretaker (folders and module file) and starts a new "UpdateLog.Txt" in the all-users
    // suite folder. The suite folder, which holds the suite's programs and libraries, is the running
    // program's folder unless one is given.
    explicit CAutoUpdater(const wxString& suiteFolder = wxString());
    // The worker uses the caretaker: it ends first.
    ~CAutoUpdater() override { End(); }
    CAutoUpdater(const CAutoUpdater&) = delete;
    CAutoUpdater& operator=(const CAutoUpdater&) = delete;

    // Fetches the list from the location and compares it with the files here; rows go to window as
    // UM_UPDATE_LIST_ROW (lParam: zero-terminated UTF-16 text, valid during the call).
    ErrorType CheckForUpdate(HWND window, const wxString& location);
    bool IsExeUpdate() const { return UpdaterUpdate(); }
    // False when the HTTP client could not be prepared (there is no connection state to ask here).
    bool InternetOkay();

    bool CheckFileVersion(CVntModuleInfo* listed, CVntModuleInfo* file) {
        return IsUpdateNeeded(*listed, *file);
    }
    // For the updater and the relaunch program when this program runs from the suite folder; true when the
    // listed one is newer (then only it is downloaded first). sha256 is the list's sum of the file.
    bool CheckUpdaterExe(const wxString& name, const wxString& version, const wxString& size,
                         const wxString& sha256 = wxString());

    void LogMessage(const wxString& text) { Log(text); }
    wxString GetLogFile() const { return LogPath(); }
    const wxString& AppendPath(const wxString& folder, const wxString& name);
    const wxString& GetCommonFileFolder();
    const wxString& GetWindowsSystem32Folder(const wxString& sub);
    const wxString& GetSuiteFolder() const { return m_suiteFolder; }
    void BuildCaretakerModule() {}

    // What the last check found.
    const FileList& GetListedFiles() const { return Listed(); }
    const FileList& GetMachineFiles() const { return Installed(); }
    int GetFilesToDownload() const { return UpdateCount(); }
    DWORD GetTotalSize() const { return TotalKilobytes(); }

    // ---- download (after a check that returned NoError)
    // Starts the worker thread that downloads every file due; false when a download runs already.
    bool UpdateFiles(const wxString& location) { return StartUpdate(location); }
    bool IsRunning() const { return IsBusy(); }
    void SetReceiveTimeout(long ms) { SetStallTimeout(ms); }
    void StopDownload() { Cancel(); }
    bool IsStopped() { return IsCancelled(); }
    // Moves current to "OldExecutable.bak" beside it, then replacement to current. This platform renames
    // over files in use, so nothing waits for a restart and atReboot changes nothing.
    bool Switch(const wxString& current, const wxString& replacement, bool atReboot);
    void Destory() { End(); }

    // ---- helpers
    static int CompareVersions(const wxString& first, const wxString& second) {
        return update::CompareVersions(first, second);
    }
    static wxString GetFileVersion(const wxString& path) { return update::FileVersionText(path); }
    static wxString FormatFileVersion(WORD major, WORD minor, WORD build, WORD revision) {
        return update::FormatVersion(major, minor, build, revision);
    }
    static bool IsDigits(const wxString& text);
    static wxString GetExtension(const wxString& path);
    static wxString GetExecutable();
    // The lines of an 8-bit text one by one (a non-null text starts over); nullptr at the end. Line ends
    // are overwritten with zeros in place.
    char* GetLine(char* text);
    static DWORD RunAndWait(const wxString& program, const wxString& arguments, int seconds) {
        return update::RunAndWait(program, arguments, seconds);
    }

private:
    // The libraries in the folders of the installed radio modules; false when there are none.
    bool AddModuleLibraries();

    CCaretaker m_caretaker;
    wxString m_suiteFolder;
    wxString m_joined;
    wxString m_commonFiles;
    char* m_lineText = nullptr;
    size_t m_linePos = 0;
};
