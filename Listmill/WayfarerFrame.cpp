#include "Listmill/WayfarerFrame.h"

#include <map>

#include <wx/menu.h>

#include "Listmill/BaseView.h"
#include "Platform/CommandIds.h"
#include "Platform/Resources.h"
#include "Respack/Respack.h"

namespace {

// The list window's menu, also sent to the host with WM_MDISETMENU.
constexpr UINT kListMenu = 1000;
constexpr UINT ID_FILE_CLOSE = 57602;

std::map<ListKind, CWayfarerFrame::ViewMaker>& ViewMakers() {
    static std::map<ListKind, CWayfarerFrame::ViewMaker> makers;
    return makers;
}

} // namespace

void CWayfarerFrame::RegisterView(ListKind kind, ViewMaker maker) {
    ViewMakers()[kind] = std::move(maker);
}

CWayfarerFrame::CWayfarerFrame() = default;

CWayfarerFrame::~CWayfarerFrame() = default;

BOOL CWayfarerFrame::Create1(const wxString&, const wxString& title, DWORD, const wxRect& rect,
                             wxMDIParentFrame* mainFrame) {
    if (auto* host = dynamic_cast<plat::MessageTarget*>(mainFrame))
        m_hostWnd = host->GetSafeHwnd();
    const wxPoint pos = rect.IsEmpty() ? wxDefaultPosition : rect.GetPosition();
    const wxSize size = rect.IsEmpty() ? wxDefaultSize : rect.GetSize();
    if (!wxMDIChildFrame::Create(mainFrame, wxID_ANY, title, pos, size))
        return FALSE;
#ifdef __WXGTK__
    // The toolkit would bring its newest tab to the front at its next idle time, which comes while the search
    // dialog runs and this window is still hidden; it would then attach the menu bar of the window in front
    // a second time. This window comes to the front itself once it is shown.
    mainFrame->m_justInserted = false;
#endif
    int created = -1;
    try {
        created = OnCreate(title);
    } catch (...) {
        Destroy();
        throw;
    }
    if (created == -1) {
        Destroy();
        return FALSE;
    }
    if (HINSTANCE resources = GetLangResInst())
        if (std::unique_ptr<wxMenuBar> menu = resources->LoadMenuBar(kListMenu))
            SetMenuBar(menu.release());
    Activate();
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, plat::CommandToId(ID_FILE_CLOSE));
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (m_view)
            ::SendMessage(m_hostWnd, m_view->GetCloseNotification(), 0, 0);
        event.Skip();
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive())
            ::SendMessage(m_hostWnd, WM_MDISETMENU, kListMenu, 0);
        event.Skip();
    });
    return TRUE;
}

int CWayfarerFrame::OnCreate(const wxString& title) {
    const std::pair<wxString, ListKind> titles[] = {{"Wayfarer List", ListKind::Wayfarer},
                                                    {GetResString(32852), ListKind::RFinder},
                                                    {GetResString(32868), ListKind::RepeaterBook},
                                                    {GetResString(32869), ListKind::RadioReference}};
    const ViewMaker* maker = nullptr;
    for (const auto& [text, kind] : titles) {
        if (text.empty() || text != title)
            continue;
        const auto found = ViewMakers().find(kind);
        if (found != ViewMakers().end())
            maker = &found->second;
        break;
    }
    if (!maker)
        return -1;
    CBaseView* view = (*maker)();
    if (!view)
        return -1;
    if (!view->Create(this)) {
        delete view;
        return -1;
    }
    view->SetSize(0, 0, 700, 800);
    m_view = view;
    if (!m_view->RunSearchDialog())
        return -1;
    m_view->OnInitialUpdate();
    if (m_view->SearchCancelled())
        return -1;
    m_view->SetFocus();
    Show();
    return 0;
}

bool CWayfarerFrame::TryBefore(wxEvent& event) {
    // Commands and their enabling are the view's first, as a document window's are its view's; one that
    // comes up from the view has been offered to it already.
    const wxEventType type = event.GetEventType();
    if (m_view && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI)) {
        const auto* from = dynamic_cast<wxWindow*>(event.GetPropagatedFrom());
        if ((!from || !from->IsDescendant(m_view)) && m_view->ProcessWindowEventLocally(event))
            return true;
    }
    return wxMDIChildFrame::TryBefore(event);
}

LRESULT CWayfarerFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDIACTIVATE && lParam == reinterpret_cast<LPARAM>(GetSafeHwnd()))
        ::SendMessage(m_hostWnd, WM_MDISETMENU, kListMenu, 0);
    return plat::MessageTarget::WindowProc(message, wParam, lParam);
}
