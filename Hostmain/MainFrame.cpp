#include "Hostmain/MainFrame.h"

#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "Caretaker/Caretaker.h"
#include "Hostmain/UpdatePrompt.h"
#include "Listmill/FrequencyLists.h"
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WayfarerView.h"
#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Respack/Respack.h"
#include "Services/IBandPlan.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

constexpr const char* kPlacementValue = "MainWindow";
constexpr const char* kAlwaysNewFileValue = "AlwaysNewFileWhenReading";
// Status-bar panes: the prompt, then Caps Lock, Num Lock and Scroll Lock.
constexpr int kIndicatorWidth = 48;
const char* const kIndicators[] = {"CAP", "NUM", "SCRL"};
const wxKeyCode kIndicatorKeys[] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};

int Id(UINT command) {
    return plat::CommandToId(command);
}

// The toolbar's commands that act on the window in front (Save, Cut, Copy, Paste, Print, Move Up, Move Down,
// Find, Sort): without a document or list window they have nothing to act on.
constexpr UINT kWindowCommands[] = {57603, 57635, 57634, 57637, 57607, 32794, 32795, 57636, 32783};

} // namespace

// Get Data, from the menu, its keys or the overview, reaches the frame before any view, as the frame may
// open a fresh document for it; the frame's own hand-over to the view passes.
class CMainFrame::GetDataFilter : public wxEventFilter {
public:
    explicit GetDataFilter(CMainFrame* frame) : m_frame(frame) { wxEvtHandler::AddFilter(this); }
    ~GetDataFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_MENU || m_frame->m_handingOverGetData ||
            (event.GetId() != Id(ID_GET_DATA_FROM_RADIO) && event.GetId() != Id(ID_RADIO_GETDATA)))
            return Event_Skip;
        m_frame->OnGetDataFromRadio();
        return Event_Processed;
    }

private:
    CMainFrame* m_frame;
};

CMainFrame::CMainFrame(Hooks hooks) : m_hooks(std::move(hooks)) {
    DetectWayfarer();
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create(wxDocManager* manager) {
    HINSTANCE resources = GetLangResInst();
    if (!wxDocMDIParentFrame::Create(manager, nullptr, wxID_ANY, kAppTitle, wxDefaultPosition,
                                     wxSize(1000, 700), wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU))
        return false;

    std::unique_ptr<wxMenuBar> menuBar = resources->LoadMenuBar(IDR_MAINFRAME);
    if (!menuBar)
        return false;
    // The recent files go where the menu keeps their place, in a submenu of their own.
    PlaceRecentFiles(menuBar.get(), manager, this);
    SetMenuBar(menuBar.release());

    wxToolBar* toolBar = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL);
    if (!toolBar || !resources->LoadToolBar(toolBar, IDR_MAINFRAME))
        return false;

    wxStatusBar* statusBar = CreateStatusBar(4);
    if (!statusBar)
        return false;
    const int widths[] = {-1, kIndicatorWidth, kIndicatorWidth, kIndicatorWidth};
    statusBar->SetStatusWidths(4, widths);

    const wxAcceleratorTable keys = resources->LoadAccelerators(IDR_MAINFRAME);
    if (keys.IsOk())
        SetAcceleratorTable(keys);

    m_filter = std::make_unique<GetDataFilter>(this);
    Bind(wxEVT_MENU_HIGHLIGHT, &CMainFrame::OnMenuHighlight, this);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        UpdateIndicators();
        e.Skip();
    });
    GetClientWindow()->Bind(wxEVT_CONTEXT_MENU, &CMainFrame::OnTabContextMenu, this);

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { InvokeHubCommand(); }, Id(ID_HUB_COMMAND));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, Id(ID_APP_EXIT));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            GetToolBar()->Show(!GetToolBar()->IsShown());
            SendSizeEvent();
        },
        Id(ID_VIEW_TOOLBAR));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            GetStatusBar()->Show(!GetStatusBar()->IsShown());
            SendSizeEvent();
        },
        Id(ID_VIEW_STATUS_BAR));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(GetToolBar()->IsShown()); },
        Id(ID_VIEW_TOOLBAR));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(GetStatusBar()->IsShown()); },
        Id(ID_VIEW_STATUS_BAR));
    // Reached only when the window in front did not answer for the command itself.
    for (UINT command : kWindowCommands)
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(GetActiveChild() != nullptr); },
            Id(command));
    // The toolkit's tabbed documents cannot be split into groups, so the tab-group commands never apply.
    for (UINT command :
         {ID_NEW_HORZ_TAB_GROUP, ID_NEW_VERT_TAB_GROUP, ID_MOVE_TO_NEXT_GROUP, ID_MOVE_TO_PREV_GROUP})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, Id(command));

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenNewWindow(); }, Id(ID_WINDOW_NEW));
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
            e.Enable(child && child->GetView() && child->GetView()->GetDocument());
        },
        Id(ID_WINDOW_NEW));

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnCheckForUpdates(); }, Id(ID_CHECK_FOR_UPDATES));
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) { e.Enable(wxFileName::FileExists(UpdaterPath(GetHostFolder()))); },
        Id(ID_CHECK_FOR_UPDATES));

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenWayfarerList(); }, Id(ID_OPEN_WAYFARER_LIST));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanOpenWayfarerList()); },
        Id(ID_OPEN_WAYFARER_LIST));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenRFinderSearch(); }, Id(ID_RFINDER_SEARCH));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenRadioReferenceSearch(); }, Id(ID_RADIOREFERENCE_SEARCH));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenRepeaterBookSearch(); }, Id(ID_REPEATERBOOK_SEARCH));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenFrequencyLists(); }, Id(ID_FREQUENCY_LISTS));

    SetTimer(kUpdateTimer, kUpdateDelayMs);
    m_updateTimerPending = true;
    return true;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = Id(LOWORD(wParam));
        if (id == Id(ID_GET_DATA_FROM_RADIO)) {
            OnGetDataFromRadio();
            return 1;
        }
        if (id == Id(ID_RADIO_GETDATA)) {
            // Get Data sent here goes to the active view as it is (the frame's own hand-over among them).
            const bool outer = std::exchange(m_handingOverGetData, true);
            const bool routed = RouteCommand(id);
            m_handingOverGetData = outer;
            return routed ? 1 : 0;
        }
        return RouteCommand(id) ? 1 : 0;
    }
    case UM_WRITE_CHANNEL:
        return 1;
    case UM_GET_MENU_BAR: {
        // The bar the user sees: the active window's own when it brings one.
        wxMDIChildFrame* child = GetActiveChild();
        wxMenuBar* shown = child ? child->GetMenuBar() : nullptr;
        return reinterpret_cast<LRESULT>(shown ? shown : GetMenuBar());
    }
    case UM_TRANSFER_ACTIVE:
        // A transfer started: the update check must not interrupt it, now or later.
        KillTimer(kUpdateTimer);
        m_updateTimerPending = false;
        return 0;
    case UM_GET_LANGUAGE_MODULE:
        return reinterpret_cast<LRESULT>(GetLangResInst());
    case UM_SHOW_MESSAGE: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        const wxString shown = text ? plat::ReadUtf16(text, std::char_traits<char16_t>::length(text)) : "";
        MessageBox(GetSafeHwnd(), shown, GetTitle(), MB_OK);
        return 1;
    }
    case UM_RESTART_HOST:
        // The sender's window may go with the close, so the close waits until the sender is done.
        CallAfter([this] { RestartHost(); });
        return 1;
    case UM_LIST_FRAME_CLOSED:
        m_wayfarerOpen = false;
        return 1;
    case UM_RFINDER_FRAME_CLOSED:
        m_rfinderOpen = false;
        return 1;
    case UM_RADIOREFERENCE_FRAME_CLOSED:
        m_radioReferenceOpen = false;
        return 1;
    case UM_REPEATERBOOK_FRAME_CLOSED:
        m_repeaterBookOpen = false;
        return 1;
    case UM_FREQUENCY_LISTS_CLOSED:
        return 1;
    case WM_TIMER:
        if (m_updateTimerPending) {
            KillTimer(kUpdateTimer);
            m_updateTimerPending = false;
            if (m_hooks.updateCheck)
                m_hooks.updateCheck(*this);
        }
        break;
    default:
        break;
    }
    return MessageTarget::WindowProc(message, wParam, lParam);
}

bool CMainFrame::TryBefore(wxEvent& event) {
    // A window in front that shows no document (a list window) keeps its commands from the documents behind
    // it: a radio window's keys (Paste, Cut, Delete Channel) must not change a document the user cannot see.
    const wxEventType type = event.GetEventType();
    wxMDIChildFrame* child = GetActiveChild();
    if ((type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && child && !dynamic_cast<wxDocMDIChildFrame*>(child))
        return wxMDIParentFrame::TryBefore(event);
    return wxDocMDIParentFrame::TryBefore(event);
}

bool CMainFrame::RouteCommand(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    if (wxMDIChildFrame* child = GetActiveChild()) {
        // The document window passes it to its view and document, then up to this frame.
        event.SetEventObject(child);
        return child->ProcessWindowEvent(event);
    }
    event.SetEventObject(this);
    return ProcessWindowEvent(event);
}

void CMainFrame::OnGetDataFromRadio() {
    const DWORD alwaysNew =
        plat::Registry::User().ReadDword(kHostSettingsKey, kAlwaysNewFileValue).value_or(1);
    if (alwaysNew) {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
        wxView* view = child ? child->GetView() : nullptr;
        wxDocument* doc = view ? view->GetDocument() : nullptr;
        // A named or changed document keeps its contents: the radio's data goes to a new one.
        if (!doc || !doc->GetTitle().Contains(GetResString(IDS_UNTITLED)) || doc->IsModified()) {
            if (auto* manager = dynamic_cast<CMyDocManager*>(GetDocumentManager()))
                manager->OnFileNewSameType();
        }
    }
    PostMessage(GetSafeHwnd(), WM_COMMAND, ID_RADIO_GETDATA, 0);
}

void CMainFrame::CloseAllButThis() {
    wxMDIChildFrame* active = GetActiveChild();
    std::vector<wxWeakRef<wxWindow>> others;
    for (wxWindow* w : GetClientWindow()->GetChildren())
        if (dynamic_cast<wxMDIChildFrame*>(w) && w != active)
            others.emplace_back(w);
    for (auto& w : others)
        if (w)
            w->Close();
}

void CMainFrame::OpenNewWindow() {
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
    wxDocument* doc = child && child->GetView() ? child->GetView()->GetDocument() : nullptr;
    wxDocTemplate* type = doc ? doc->GetDocumentTemplate() : nullptr;
    wxView* view = type ? type->CreateView(doc) : nullptr;
    if (!view)
        return;
    if (auto* ex = dynamic_cast<CViewEx*>(view))
        ex->OnInitialUpdate();
    else
        view->OnUpdate(nullptr, nullptr);
    view->OnChangeFilename();
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetFrame())) {
        frame->Show(true);
        frame->Activate();
    }
}

void CMainFrame::DetectWayfarer() {
    // No user account control here: the database is never redirected, and the location found is stored.
    auto& registry = plat::Registry::User();
    CCaretaker caretaker;
    for (int version = 19; version >= 15; --version) {
        const wxString folder =
            caretaker.AppendPathToAllUserCaretakerPath(wxString::Format("Wayfarer Version %d", version));
        if (!caretaker.FileExists(caretaker.AppendPath(folder, "Wayfarer.ini")))
            continue;
        m_wayfarerFound = true;
        m_wayfarerDatabase = caretaker.AppendPath(folder, "~result.mdb");
        registry.WriteString(kHostSettingsKey, kWayfarerLocationValue, m_wayfarerDatabase);
        wxLogDebug("Wayfarer Version %d found", version);
        return;
    }
    if (!registry.KeyExists(kWayfarerInstallKey))
        return;
    const auto appPath = registry.ReadString(kWayfarerInstallKey, "AppPath");
    if (!appPath)
        return;
    const auto single = [](wxString path) {
        while (path.Replace("//", "/") > 0) {
        }
        return path;
    };
    const wxString folder = appPath->Left(260);
    WORD major = 0, minor = 0, build = 0, revision = 0, sum = 0;
    DWORD size = 0;
    GetFileVersionSizeChecksum(single(folder + "/Wayfarer For Repeaters.exe"), major, minor, build, revision,
                               size, sum);
    if (major <= 9)
        return;
    m_wayfarerFound = true;
    m_wayfarerDatabase = single(folder + "/~result.mdb");
    registry.WriteString(kHostSettingsKey, kWayfarerLocationValue, m_wayfarerDatabase);
}

bool CMainFrame::CanOpenWayfarerList() const {
    const wxString& database = m_wayfarerVirtualStore.empty() ? m_wayfarerDatabase : m_wayfarerVirtualStore;
    return m_wayfarerFound && !m_wayfarerOpen && wxFileName::FileExists(database);
}

void CMainFrame::OpenList(const wxString& title, bool& open) {
    // An open window is left as it is, not brought forward.
    if (open)
        return;
    wxMDIChildFrame* active = GetActiveChild();
    const bool maximized = active && active->IsMaximized();
    // Open from the start: the menus work while the search asks its directory, and a second command then
    // must not start a second window.
    open = true;
    auto* frame = new CWayfarerFrame();
    bool created = false;
    try {
        created = frame->Create1(wxString(), title, 0x50CF0000, wxRect(), this);
    } catch (...) {
        open = false;
        throw;
    }
    if (!created) {
        open = false;
        return;
    }
    if (maximized)
        frame->Maximize();
}

void CMainFrame::OpenWayfarerList() {
    OpenList("Wayfarer List", m_wayfarerOpen);
}

void CMainFrame::OpenRFinderSearch() {
    OpenList(GetResString(32852), m_rfinderOpen);
}

void CMainFrame::OpenRepeaterBookSearch() {
    OpenList(GetResString(32868), m_repeaterBookOpen);
}

void CMainFrame::OpenRadioReferenceSearch() {
    OpenList(GetResString(32869), m_radioReferenceOpen);
}

void CMainFrame::OpenFrequencyLists() {
    RunFrequencyLists(this, wxString());
}

wxString CMainFrame::HostVersionText() {
    WORD major = 0, minor = 0, build = 0, revision = 0, sum = 0;
    DWORD size = 0;
    GetFileVersionSizeChecksum(wxStandardPaths::Get().GetExecutablePath(), major, minor, build, revision,
                               size, sum);
    return wxString::Format("%d.%02d.%02d", major, minor, build);
}

void CMainFrame::ShowAbout() {
    if (auto* child = dynamic_cast<CChildFrame*>(GetActiveChild()); child && child->GetView()) {
        child->OnAbout(wxString());
        return;
    }
    auto bandPlan = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    if (!bandPlan) {
        const wxString text = bandPlan.description.empty()
                                  ? wxString::Format("Error 0x%08X", static_cast<unsigned>(bandPlan.code))
                                  : bandPlan.description;
        MessageBox(GetSafeHwnd(), text, GetTitle(), MB_OK);
        return;
    }
    bandPlan->ShowAboutBox("Wavesmith Engine|" + HostVersionText(),
                           GetLegalNotice(wxStandardPaths::Get().GetExecutablePath()));
}

void CMainFrame::InvokeHubCommand() {
    auto bandPlan = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    if (!bandPlan) {
        const wxString text = bandPlan.description.empty()
                                  ? wxString::Format("Error 0x%08X", static_cast<unsigned>(bandPlan.code))
                                  : bandPlan.description;
        MessageBox(GetSafeHwnd(), text, GetTitle(), MB_OK);
        return;
    }
    bandPlan->RunCommand(0);
}

std::unique_ptr<wxMenu> CMainFrame::MakeTabMenu() const {
    std::unique_ptr<wxMenu> menu = GetLangResInst()->LoadPopupMenu(IDR_TAB_MENU, 0);
    if (!menu)
        return nullptr;
    // No tab groups here (see the update handlers), and no second New and Open.
    for (UINT command : {ID_NEW_SAME_TYPE, ID_OPEN_SAME_TYPE, ID_NEW_HORZ_TAB_GROUP, ID_NEW_VERT_TAB_GROUP,
                         ID_MOVE_TO_NEXT_GROUP, ID_MOVE_TO_PREV_GROUP})
        if (wxMenuItem* item = menu->FindItem(Id(command)))
            menu->Destroy(item);
    while (menu->GetMenuItemCount() && menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->IsSeparator())
        menu->Destroy(menu->FindItemByPosition(menu->GetMenuItemCount() - 1));
    return menu;
}

void CMainFrame::OnTabContextMenu(wxContextMenuEvent& event) {
    // Only a click on the tabs themselves; the documents' own windows have menus of their own.
    wxMDIChildFrame* child = GetActiveChild();
    if (event.GetEventObject() != GetClientWindow() || !child) {
        event.Skip();
        return;
    }
    std::unique_ptr<wxMenu> menu = MakeTabMenu();
    if (!menu)
        return;
    // Shown by the document's window, so that its commands reach its view and document first.
    const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxDefaultPosition
                                                                : child->ScreenToClient(event.GetPosition());
    child->PopupMenu(menu.get(), at);
}

void CMainFrame::OnMenuHighlight(wxMenuEvent& event) {
    const int id = event.GetMenuId();
    // The strings numbered as these commands are captions of the list form, not their prompts: their menu
    // items carry their prompts themselves.
    const bool sharedNumber = id == Id(ID_RFINDER_SEARCH) || id == Id(ID_RADIOREFERENCE_SEARCH) ||
                              id == Id(ID_REPEATERBOOK_SEARCH) || id == Id(ID_FREQUENCY_LISTS);
    if (id >= 0) {
        wxString prompt;
        if (sharedNumber) {
            prompt = ItemHelp(event.GetMenu(), id);
        } else {
            // The recent files carry the toolkit's ids; their prompt is the first one's.
            const UINT command = id >= wxID_FILE1 && id <= wxID_FILE9 ? ID_FILE_MRU_FILE1 + (id - wxID_FILE1)
                                                                      : plat::IdToCommand(id);
            const plat::ResourceModule* current = plat::CurrentResourceModule();
            prompt = GetResStringEx(command, current ? current : GetLangResInst());
        }
        if (!prompt.empty()) {
            DoGiveHelp(prompt.BeforeFirst('\n'), true);
            return;
        }
    }
    event.Skip();
}

wxString CMainFrame::ItemHelp(wxMenu* menu, int id) const {
    wxMenuItem* item = menu ? menu->FindItem(id) : nullptr;
    // The menu bar shown: the active document window's, else the frame's own.
    for (const wxFrame* owner :
         {static_cast<const wxFrame*>(GetActiveChild()), static_cast<const wxFrame*>(this)})
        if (!item && owner && owner->GetMenuBar())
            item = owner->GetMenuBar()->FindItem(id);
    return item ? item->GetHelp() : wxString();
}

void CMainFrame::UpdateIndicators() {
    wxStatusBar* bar = GetStatusBar();
    if (!bar || bar->GetFieldsCount() < 4)
        return;
    for (int i = 0; i < 3; ++i) {
        const wxString text = wxGetKeyState(kIndicatorKeys[i]) ? kIndicators[i] : "";
        if (bar->GetStatusText(i + 1) != text)
            bar->SetStatusText(text, i + 1);
    }
}

wxString CMainFrame::GetHostFolder() const {
    return plat::GetProgramFolder();
}

void CMainFrame::OnCheckForUpdates() {
    CheckForUpdatesCommand(GetSafeHwnd(), GetHostFolder(), GetTitle());
}

void CMainFrame::RestartHost() {
    const wxString folder = GetHostFolder();
    // A user who keeps a document open keeps this host; no second one is started beside it.
    if (!Close())
        return;
    StartRestart(folder);
}

void CMainFrame::StorePlacement() {
    if (m_placementStored)
        return;
    m_placementStored = true;
    CChildFrame::Placement p;
    p.showCmd = IsMaximized() ? 3 : (IsIconized() ? 2 : 1);
    const wxRect r = GetRect();
    p.normalPosition = {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
    const auto bytes = CChildFrame::EncodePlacement(p);
    plat::Registry::User().WriteBinary(kHostSettingsKey, kPlacementValue, bytes.data(), bytes.size());
}

void CMainFrame::ApplyStoredPlacement() {
    const auto bytes = plat::Registry::User().ReadBinary(kHostSettingsKey, kPlacementValue);
    const auto p = bytes ? CChildFrame::DecodePlacement(*bytes) : std::nullopt;
    if (!p)
        return;
    const auto& n = p->normalPosition;
    if (n[2] > n[0] && n[3] > n[1])
        SetSize(n[0], n[1], n[2] - n[0], n[3] - n[1]);
    if (p->showCmd == 3)
        Maximize();
}

bool CMainFrame::Show(bool show) {
    if (show && !m_placementApplied && !IsShown()) {
        m_placementApplied = true;
        ApplyStoredPlacement();
    }
    return wxDocMDIParentFrame::Show(show);
}

bool CMainFrame::Destroy() {
    StorePlacement();
    KillTimer(kUpdateTimer);
    m_filter.reset();
    return wxDocMDIParentFrame::Destroy();
}
