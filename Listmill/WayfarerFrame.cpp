#include "Listmill/WayfarerFrame.h"

#include <map>

#include <wx/utils.h>

#include "Listmill/BaseView.h"
#include "Respack/Respack.h"

namespace {

// The library's menu resource sent with WM_MDISETMENU.
constexpr WPARAM kListMenu = 1000;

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
    wxBusyCursor busy;
    m_view->OnInitialUpdate();
    m_view->SetFocus();
    Show();
    return 0;
}

LRESULT CWayfarerFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDIACTIVATE && lParam == reinterpret_cast<LPARAM>(GetSafeHwnd()))
        ::SendMessage(m_hostWnd, WM_MDISETMENU, kListMenu, 0);
    return plat::MessageTarget::WindowProc(message, wParam, lParam);
}
