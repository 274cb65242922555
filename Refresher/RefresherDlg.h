// The updater's window "Refresher V5": the files that need updating with their versions and states, a file
// and a total progress bar, Update and Close. It checks the installation while it opens, runs the update on
// the engine's worker thread and, when it must replace itself, hands over to the relaunch program.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "Platform/NamedWindow.h"
#include "Platform/Window.h"
#include "Refresher/AutoUpdater.h"
#include "Refresher/UpdaterTexts.h"

class wxButton;
class wxGauge;
class wxListCtrl;
class wxStaticText;

// Controls of the window.
enum : int {
    IDC_UPDATE = 1000,
    IDC_STATUS = 1001,
    IDC_FILE_PROGRESS = 1003,
    IDC_TOTAL_PROGRESS = 1004,
    IDC_FILE_LIST = 1008,
    IDC_SPINNER = 1009,
    IDC_FILE_LABEL = 1010,
    IDC_TOTAL_LABEL = 1011,
};

// The window other programs look for while the updater runs.
inline constexpr const char* kRefresherWindowClass = "#32770";
inline constexpr const char* kRefresherWindowTitle = "Refresher V5";

// Whether a process runs whose program name equals name (without regard to case); with a folder, only one
// whose program lies in that folder.
bool IsProcessRunning(const wxString& name, const wxString& folder = wxString());
// Whether the host program of that installation runs.
bool IsProgrammerRunning(const wxString& installation);
// Points the Wayfarer program's own "AppPath" setting at its usual folder when it names no usable program.
void RepairWayfarerPath();

class CRefresherDlg : public wxDialog, public plat::MessageTarget {
public:
    static constexpr UINT_PTR kSpinTimer = 199;
    static constexpr UINT kSpinMs = 100;
    // Posted to itself when the worker has ended.
    static constexpr UINT kUpdateEnded = 0x0400 + 199;

    // ownFolder: the updater's folder; logFolder: where "UpdateLog.Txt" is written (the suite's data folder
    // when empty).
    explicit CRefresherDlg(const wxString& ownFolder, const wxString& logFolder = wxString());
    ~CRefresherDlg() override;

    // The window's life as the program runs it: the opening steps and the check, then the window, shown,
    // until it closes. Its result: IDOK or IDCANCEL.
    int Run();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsFinished() const { return m_finished; }
    int Result() const { return m_result; }
    CAutoUpdater& Updater() { return m_updater; }
    wxListCtrl* FileList() const { return m_list; }
    wxGauge* FileBar() const { return m_fileBar; }
    wxGauge* TotalBar() const { return m_totalBar; }
    wxButton* UpdateButton() const { return m_updateButton; }
    wxButton* CloseButton() const { return m_closeButton; }
    wxStaticText* StatusText() const { return m_status; }
    wxStaticText* Spinner() const { return m_spinner; }
    const wxString& InstallationFolder() const { return m_installationFolder; }

    // How the log is shown to the user after an unfinished update (the desktop's opener by default).
    std::function<void(const wxString& path)> openLog;
    // Whether the host of the installation runs (IsProgrammerRunning by default).
    std::function<bool(const wxString& installation)> programmerRunning;

private:
    // The opening steps and the check. False when the window closed itself (Result() tells how).
    bool Initialize();
    // Chooses the installation and checks it; true when the list was read.
    bool SelectProgrammerAndCheck();
    void OnUpdateButton();
    void OnCloseButton();
    void LaunchRelaunch(const wxString& folder);
    wxString Text(UpdaterText text) const { return UpdaterString(m_groupBase, text); }
    void Finish(int result);
    void OnRow(const char16_t* text);
    void OnSpinTimer();
    void OnUpdateEnded();
    void OnClose(wxCloseEvent& event);

    CAutoUpdater m_updater;
    wxString m_ownFolder;
    wxString m_installationFolder;
    wxString m_location;
    int m_groupBase = 0;
    bool m_updating = false;
    int m_rowCounter = 0;
    int m_spinner_position = 0;
    bool m_finished = false;
    int m_result = 0;

    wxStaticText* m_status = nullptr;
    wxListCtrl* m_list = nullptr;
    wxStaticText* m_fileLabel = nullptr;
    wxGauge* m_fileBar = nullptr;
    wxStaticText* m_spinner = nullptr;
    wxStaticText* m_totalLabel = nullptr;
    wxGauge* m_totalBar = nullptr;
    wxButton* m_updateButton = nullptr;
    wxButton* m_closeButton = nullptr;

    plat::NamedWindowServer m_namedWindow;
};
