/*
 * Drives the updater's window from the opening check to the end of an update. Run lets Initialize
 * set the texts and check an installation, then shows the window unless that already finished it.
 * The engine works on its own thread and reports by window messages, which WindowProc turns into
 * rows and bar values. A timer watches for the worker's end, joins it and posts kUpdateEnded, on
 * which OnUpdateEnded relaunches, reports success or shows what failed. m_updating decides whether
 * rows are appended or matched, and whether Close leaves or only cancels.
 */
#include "Refresher/RefresherDlg.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/mimetype.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Refresher/ModuleScan.h"
#include "Sheetbase/SuiteHelpers.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxProcesses = 1024;
constexpr size_t kMaxRowText = 99;
// The support address that text 12 names.
constexpr const char* kSupportAddressValue = "UpdateSupportAddress";
constexpr const char* kWayfarerInstallKey = "Software\\VB and VBA Program Settings\\Wayfarer\\Install";
constexpr const char* kWayfarerProgram = "Wayfarer For Repeaters.exe";

// A Wayfarer program of version 10 or later in that folder.
bool HoldsWayfarer(wxString folder) {
    wxString path = folder + "/" + kWayfarerProgram;
    // One pass is not enough: it turns "///" into "//", so the replacing repeats until no pair is
    // left.
    while (path.Replace("//", "/") > 0) {
    }
    WORD major = 0, minor = 0, build = 0, revision = 0, sum = 0;
    DWORD size = 0;
    return GetFileVersionSizeChecksum(path, major, minor, build, revision, size, sum) && major > 9;
}

} // namespace

// Compares each process's comm name first and, when a folder is given, where its exe link points.
// The kernel cuts comm to 15 characters, so name must not be longer; "Hostmain" fits.
bool IsProcessRunning(const wxString& name, const wxString& folder) {
    // Failures go into ec instead of being thrown: a process may end during the scan or its exe
    // link may be unreadable, and it is then passed over. For the wanted folder, "/opt/v5" and
    // "/opt/v5/" both come out as "/opt/v5", since appending an empty part ensures one closing
    // slash and parent_path drops it.
    std::error_code ec;
    // Compared as the kernel names a program's folder: resolved, without a closing slash.
    const fs::path wanted =
        folder.empty() ? fs::path() : (fs::weakly_canonical(folder.utf8_string(), ec) / "").parent_path();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    int looked = 0;
    while (const dirent* e = ::readdir(proc)) {
        // Processes appear in /proc under their numbers; entries such as "self" or "meminfo" are
        // skipped and do not count towards the limit.
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        if (++looked > kMaxProcesses)
            break;
        std::ifstream comm(std::string("/proc/") + e->d_name + "/comm");
        std::string program;
        if (!std::getline(comm, program) || !wxString::FromUTF8(program).IsSameAs(name, false))
            continue;
        // A host of another installation holds none of this one's files.
        if (!wanted.empty() &&
            fs::read_symlink(std::string("/proc/") + e->d_name + "/exe", ec).parent_path() != wanted)
            continue;
        found = true;
        break;
    }
    ::closedir(proc);
    return found;
}

bool IsProgrammerRunning(const wxString& installation) {
    return IsProcessRunning("Hostmain", installation);
}

void RepairWayfarerPath() {
    plat::Registry& registry = plat::Registry::User();
    // A setting that already names a usable program is left alone. A missing key, a missing value
    // or a program that fails the version test all lead on to the usual place.
    if (registry.KeyExists(kWayfarerInstallKey)) {
        const auto appPath = registry.ReadString(kWayfarerInstallKey, "AppPath");
        if (appPath && HoldsWayfarer(appPath->Left(260)))
            return;
    }
    // Its usual place: beside our own installation folder, as program files folders are.
    const wxString programFiles = wxFileName(plat::GetProgramFolder()).GetPath();
    wxString folder = AppendPath(programFiles, "Wayfarer for Repeaters");
    // Nothing is written unless a usable program was found there, so an unusable setting otherwise
    // stays as it was.
    if (programFiles.empty() || !HoldsWayfarer(folder))
        return;
    if (!folder.EndsWith("/"))
        folder += "/";
    registry.WriteString(kWayfarerInstallKey, "AppPath", folder);
}

// Builds the controls with provisional texts, which Initialize replaces once the language is
// known. No check and no worker starts here; that is left to Run and the Update button.
CRefresherDlg::CRefresherDlg(const wxString& ownFolder, const wxString& logFolder)
    : wxDialog(nullptr, wxID_ANY, kRefresherWindowTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX),
      m_updater(logFolder), m_ownFolder(ownFolder), m_installationFolder(ownFolder) {
    // Both hooks are public and may be replaced before the window runs. They are tested before
    // use, so an empty one just skips its step.
    openLog = [](const wxString& path) { wxLaunchDefaultApplication(path); };
    programmerRunning = IsProgrammerRunning;

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_status = new wxStaticText(this, IDC_STATUS, "Files needing to be updated.");
    top->Add(m_status, 0, wxALL, 8);
    m_list = new wxListCtrl(this, IDC_FILE_LIST, wxDefaultPosition, wxSize(380, 180),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_fileLabel = new wxStaticText(this, IDC_FILE_LABEL, "File Progress");
    top->Add(m_fileLabel, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_fileBar = new wxGauge(this, IDC_FILE_PROGRESS, 100);
    fileRow->Add(m_fileBar, 1, wxALIGN_CENTER_VERTICAL);
    m_spinner = new wxStaticText(this, IDC_SPINNER, " ", wxDefaultPosition, wxSize(16, -1));
    fileRow->Add(m_spinner, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    top->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_totalLabel = new wxStaticText(this, IDC_TOTAL_LABEL, "Total Progress");
    top->Add(m_totalLabel, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    m_totalBar = new wxGauge(this, IDC_TOTAL_PROGRESS, 100);
    top->Add(m_totalBar, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_updateButton = new wxButton(this, IDC_UPDATE, "Update");
    m_closeButton = new wxButton(this, wxID_CANCEL, "Close");
    buttons->AddStretchSpacer();
    buttons->Add(m_updateButton, 0, wxRIGHT, 8);
    buttons->Add(m_closeButton);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // Escape presses Close, which while updating only stops the update.
    SetEscapeId(wxID_CANCEL);

    m_updateButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUpdateButton(); });
    m_closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseButton(); });
    Bind(wxEVT_CLOSE_WINDOW, &CRefresherDlg::OnClose, this);

    // While this window exists the host does not start; Relaunch may ask it to close.
    const HWND self = GetSafeHwnd();
    // The callback holds the window handle and only posts WM_CLOSE. The closing is then done by
    // WindowProc in the same way as the Close button, so during an update such a request cancels
    // it and does not end the window.
    m_namedWindow.Open(kRefresherWindowClass, kRefresherWindowTitle, [self](const plat::CrossMessage& m) {
        if (m.message == WM_CLOSE)
            ::PostMessage(self, WM_CLOSE, 0, 0);
        return LRESULT(0);
    });
}

// The order matters. The named window and the timer go first, so that neither brings in new work
// during the teardown. Cancel comes before Join because Join would otherwise wait for the whole
// update, and the worker must have ended before the members are destroyed.
CRefresherDlg::~CRefresherDlg() {
    m_namedWindow.Close();
    KillTimer(kSpinTimer);
    m_updater.Cancel();
    m_updater.Join();
}

// When Initialize returns false the window is never shown modally, and m_result already holds the
// value given to Finish.
int CRefresherDlg::Run() {
    if (Initialize())
        ShowModal();
    return m_result;
}

// m_groupBase has to be set before the first call of Text, which picks the language by it. The
// columns are inserted before the check, because the check's outcome is shown as rows of the list.
bool CRefresherDlg::Initialize() {
    const DWORD language = plat::Registry::User().ReadDword(kSuiteSettingsKey, "Language").value_or(0);
    m_groupBase = TextGroupBase(static_cast<long>(language));
    m_status->SetLabel(Text(kTextFilesToUpdate));
    m_fileLabel->SetLabel(Text(kTextFileProgress));
    m_totalLabel->SetLabel(Text(kTextTotalProgress));
    m_updateButton->SetLabel(Text(kTextUpdate));
    m_closeButton->SetLabel(Text(kTextClose));
    SetTitle(kRefresherWindowTitle);
    SetIcon(wxArtProvider::GetIcon(wxART_GO_DOWN, wxART_FRAME_ICON));
    m_list->InsertColumn(0, Text(kTextModule), wxLIST_FORMAT_LEFT, 150);
    m_list->InsertColumn(1, Text(kTextVersion), wxLIST_FORMAT_LEFT, 100);
    m_list->InsertColumn(2, Text(kTextStatus), wxLIST_FORMAT_LEFT, 100);
    // Update stays disabled until a check has listed something to update.
    m_updateButton->Disable();

    RepairWayfarerPath();
    if (SelectProgrammerAndCheck()) {
        m_fileBar->SetValue(0);
        m_totalBar->SetValue(0);
    }
    // An unreadable list makes the check return false but leaves m_finished unset, so the window
    // still opens and shows the row that says so.
    return !m_finished;
}

// Uses the updater's own folder when it holds a radio module, and otherwise offers the registered
// installations. If the key of installations does not exist, the own folder is checked all the
// same. True means only that the list was read: when nothing is out of date, Finish has already
// run, and m_finished tells the two cases apart.
bool CRefresherDlg::SelectProgrammerAndCheck() {
    m_location = ReadUpdateLocation();
    m_installationFolder = m_ownFolder;
    if (!FolderHoldsRadioModule(m_ownFolder)) {
        plat::Registry& registry = plat::Registry::User();
        if (registry.KeyExists(kInstalledKey)) {
            wxArrayString names;
            std::vector<wxString> folders;
            std::vector<std::pair<wxString, wxString>> programmers;
            for (const wxString& name : registry.EnumValues(kInstalledKey)) {
                const wxString folder = registry.ReadString(kInstalledKey, name).value_or(wxString());
                // Registered entries with an empty folder, or one that no longer holds a radio
                // module, are not offered.
                if (!folder.empty() && FolderHoldsRadioModule(folder))
                    programmers.emplace_back(name, folder);
            }
            // Name and folder are sorted as a pair, so an index in the dialog is also an index
            // into programmers. "beta" and "Alpha" are offered as "Alpha", "beta", and choosing
            // index 1 leads to the folder of "beta".
            std::sort(programmers.begin(), programmers.end(),
                      [](const auto& a, const auto& b) { return a.first.CmpNoCase(b.first) < 0; });
            for (const auto& p : programmers)
                names.Add(p.first);
            // Stays -1 both when there is nothing to offer and when the dialog is cancelled;
            // either way the window finishes with IDCANCEL. After OK, a missing selection (-1) is
            // raised to 0, the first entry.
            int chosen = -1;
            if (!names.empty()) {
                wxSingleChoiceDialog choice(this, "Select a programmer below and click OK to update.",
                                            "Installed Programmers", names);
                if (choice.ShowModal() == wxID_OK)
                    chosen = std::max(choice.GetSelection(), 0);
            }
            if (chosen < 0) {
                ::MessageBox(GetSafeHwnd(), "No radio modules were found.", Text(kTextCaption), MB_OK);
                Finish(IDCANCEL);
                return false;
            }
            m_installationFolder = programmers[static_cast<size_t>(chosen)].second;
        }
    }
    const int result =
        CheckForUpdates(m_updater, GetSafeHwnd(), m_installationFolder, m_ownFolder, m_location);
    if (result == kCheckRead) {
        RefreshFtdiDriver(m_updater);
        if (m_updater.RowsListed()) {
            m_status->SetLabel(Text(kTextUpdateNeeded));
            m_updateButton->Enable();
            m_closeButton->SetLabel(Text(kTextCancel));
            RegisterSpreadControl(m_updater);
        } else {
            RegisterComhub(m_updater);
            m_status->SetLabel(Text(kTextUpdateNotNeeded));
            m_updateButton->Disable();
            m_closeButton->SetLabel(Text(kTextClose));
            RegisterSpreadControl(m_updater);
            ::MessageBox(GetSafeHwnd(), Text(kTextUpToDate), Text(kTextCaption), MB_OK);
            // During the opening steps the window is not modal yet, so this marks it finished and
            // Run returns IDOK without showing it.
            Finish(IDOK);
        }
        return true;
    }
    // CheckForUpdates has already given the reason in a message box. The window stays usable with
    // this one row, and Close is the only button left enabled.
    const long row = m_list->InsertItem(m_list->GetItemCount(), Text(kTextNoUpdateFile));
    // The message is longer than a module's name: its column widens to show it whole.
    const int width = m_list->GetColumnWidth(0);
    m_list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    // Automatic sizing can also narrow the column, so the earlier width is the least allowed: at
    // 150, a text needing 120 leaves it at 150.
    if (m_list->GetColumnWidth(0) < width)
        m_list->SetColumnWidth(0, width);
    m_list->EnsureVisible(row);
    m_updateButton->Disable();
    m_closeButton->SetLabel(Text(kTextClose));
    return false;
}

LRESULT CRefresherDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UM_UPDATE_LIST_ROW:
        // OnRow copies the text into strings of its own before it returns, so the pointer is not
        // kept past this message.
        OnRow(reinterpret_cast<const char16_t*>(lParam));
        return 1;
    case 0x8034:
        return 1;
    case UM_UPDATE_FILE_PROGRESS:
        // File progress that arrives outside an update is ignored. The clamp keeps the value
        // within the gauge's range of 0 to 100.
        if (m_updating)
            m_fileBar->SetValue(std::clamp(static_cast<int>(lParam), 0, 100));
        return 1;
    case UM_UPDATE_TOTAL_PROGRESS:
        m_totalBar->SetValue(std::clamp(static_cast<int>(lParam), 0, 100));
        // Only the label changes here. m_updating is still set, so until kUpdateEnded has been
        // handled a press of the button goes on to Cancel and does not close the window.
        if (lParam >= 99)
            m_closeButton->SetLabel(Text(kTextClose));
        return 1;
    case WM_TIMER:
        if (wParam == kSpinTimer)
            OnSpinTimer();
        return 0;
    case WM_CLOSE:
        OnCloseButton();
        return 0;
    case kUpdateEnded:
        OnUpdateEnded();
        return 1;
    default:
        return plat::MessageTarget::WindowProc(message, wParam, lParam);
    }
}

// Splits "name|version|status" at the bars. "Radio_V5.so|5.2|Updating" fills all three columns,
// while "Radio_V5.so|5.2" has no status and leaves the third column as it was. Text without a bar
// is dropped.
void CRefresherDlg::OnRow(const char16_t* raw) {
    if (!raw)
        return;
    const wxString text = plat::FromUtf16(raw).Left(kMaxRowText);
    if (text.empty() || !text.Contains("|"))
        return;
    const wxString name = text.BeforeFirst('|');
    const wxString rest = text.AfterFirst('|');
    const bool hasStatus = rest.Contains("|");
    const wxString version = hasStatus ? rest.BeforeFirst('|') : rest;
    wxString status = hasStatus ? rest.AfterFirst('|').BeforeFirst('|') : wxString();

    long row = -1;
    // Rows from the check are appended. During an update the same modules are reported again with
    // a new status, so their rows are looked up by name, without regard to case.
    if (!m_updating) {
        row = m_list->InsertItem(m_rowCounter, name);
    } else {
        for (long i = 0; i < m_list->GetItemCount() && row < 0; ++i)
            if (m_list->GetItemText(i, 0).IsSameAs(name, false))
                row = i;
        if (row < 0)
            row = 0;
        // SetItem needs an existing row, so an empty list first gets one with this name.
        if (m_list->GetItemCount() == 0)
            row = m_list->InsertItem(0, name);
    }
    m_list->SetItem(row, 1, version);
    if (hasStatus) {
        // The engine reports its states as fixed English words, which are exchanged here for the
        // window's language; any other status is shown as it came.
        if (status == "Updating")
            status = Text(kTextUpdating);
        else if (status == "Updated")
            status = Text(kTextUpdated);
        else if (status == "Canceled")
            status = Text(kTextCanceled);
        m_list->SetItem(row, 2, status);
    }
    m_list->EnsureVisible(row);
    ++m_rowCounter;
}

// Both tests come before anything is changed, so after a refusal the Update button is still
// enabled and the user can try again. AT_EACCESS asks for the effective user, the one whose rights
// apply when the files are written.
void CRefresherDlg::OnUpdateButton() {
    // "Administrator" here: the one who may write the installation's files, as the user is now.
    if (::faccessat(AT_FDCWD, m_installationFolder.utf8_str(), W_OK, AT_EACCESS) != 0) {
        wxString text = Text(kTextFolderNotWritable);
        text.Replace("%s", m_installationFolder);
        ::MessageBox(GetSafeHwnd(), text, Text(kTextCaption), MB_OK);
        return;
    }
    if (programmerRunning && programmerRunning(m_installationFolder)) {
        ::MessageBox(GetSafeHwnd(), Text(kTextCloseWavesmiths), Text(kTextErrorCaption), MB_OK);
        return;
    }
    m_updateButton->Disable();
    // Set before the worker starts, because its rows must be matched with the listed ones and its
    // file progress would otherwise be ignored.
    m_updating = true;
    m_spinner_position = 0;
    SetTimer(kSpinTimer, kSpinMs);
    m_updater.StartUpdate(m_location);
}

// Each tick both turns the spinner and asks whether the worker is still busy. The position wraps
// from 3 to 0, since (3 + 1) % 4 is 0.
void CRefresherDlg::OnSpinTimer() {
    static const char* kSpin[4] = {"|", "/", "-", "\\"};
    if (m_updater.IsBusy()) {
        m_spinner->SetLabel(kSpin[m_spinner_position]);
        m_spinner_position = (m_spinner_position + 1) % 4;
        return;
    }
    // The timer is stopped first, so that no later tick can post the end a second time.
    KillTimer(kSpinTimer);
    m_updater.Join();
    // The worker's last rows and progress are still queued; the end is taken once they are in.
    ::PostMessage(GetSafeHwnd(), kUpdateEnded, 0, 0);
}

void CRefresherDlg::OnUpdateEnded() {
    // From here on Close leaves the window again instead of cancelling.
    m_updating = false;
    m_spinner->SetLabel(" ");
    // A fetched updater is handled before the other outcomes, because the running program has to
    // end before it can be replaced. Relaunch is therefore started first and the window finished
    // right after.
    if (m_updater.UpdaterReady()) {
        ::MessageBox(GetSafeHwnd(), Text(kTextRestart), Text(kTextCaption), MB_OK);
        m_updater.Log(m_installationFolder + "\r\n");
        LaunchRelaunch(m_ownFolder);
        Finish(IDOK);
        return;
    }
    m_closeButton->SetLabel(Text(kTextClose));
    // Complete only when every file, help book and language pack is in place; an updater that could not
    // fetch itself has updated nothing.
    if (!m_updater.UpdaterUpdate() && !m_updater.IsCancelled() && m_updater.Failures().empty()) {
        RegisterComhub(m_updater);
        ::MessageBox(GetSafeHwnd(), Text(kTextCompleted), Text(kTextCaption), MB_OK);
        Finish(IDOK);
        return;
    }
    const wxString address =
        plat::Registry::User().ReadString(kSuiteSettingsKey, kSupportAddressValue).value_or(wxString());
    wxString text = Text(kTextSendLog);
    // With an address set, "%s" becomes the address in parentheses after a space; with none it
    // vanishes together with that space.
    text.Replace("%s", address.empty() ? wxString() : " (" + address + ")");
    // A cancelled update may have no failures, and the list of names and reasons is then left out.
    if (!m_updater.Failures().empty()) {
        text += "\n\n" + Text(kTextNotUpdated);
        for (const update::Failure& failure : m_updater.Failures())
            text += "\n" + failure.name + ": " + failure.reason;
    }
    ::MessageBox(GetSafeHwnd(), text, Text(kTextErrorCaption), MB_OK);
    // Finish is not called on this path: the window stays open with its rows for the user to read,
    // with Update still disabled, until Close is pressed.
    if (openLog)
        openLog(m_updater.LogPath());
}

// During an update this only asks the worker to stop. m_updating remains set until OnUpdateEnded,
// so further presses repeat the request and the window cannot vanish under a running worker.
void CRefresherDlg::OnCloseButton() {
    if (!m_updating) {
        Finish(IDCANCEL);
        return;
    }
    m_updater.Cancel();
    m_closeButton->SetLabel(Text(kTextClose));
}

// A close that cannot be vetoed finishes at once, even during an update; the destructor then
// cancels the worker and waits for it.
void CRefresherDlg::OnClose(wxCloseEvent& event) {
    if (m_updating && event.CanVeto()) {
        OnCloseButton();
        event.Veto();
        return;
    }
    Finish(IDCANCEL);
}

void CRefresherDlg::LaunchRelaunch(const wxString& folder) {
    // Relaunch waits for this window to be gone, then renames "Temp.vnx" over the updater and starts it.
    plat::StartProgram(AppendPath(folder, "Relaunch"), {kRefresherWindowTitle, "Refresher", "Temp.vnx"},
                       false, folder);
}

// Runs both before the window is modal, from the opening check, and while it is. EndModal is valid
// only for a modal dialog, so otherwise the window is just hidden. The flag and the result are set
// in both cases, since Initialize and Run read them.
void CRefresherDlg::Finish(int result) {
    m_finished = true;
    m_result = result;
    if (IsModal())
        EndModal(result);
    else
        Hide();
}
