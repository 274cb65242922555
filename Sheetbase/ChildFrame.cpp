#include "Sheetbase/ChildFrame.h"

#include "Platform/CommandIds.h"
#include "Platform/Registry.h"
#include "Sheetbase/DocManager.h"

wxIMPLEMENT_DYNAMIC_CLASS(CViewEx, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(CChildFrame, wxDocMDIChildFrame);

namespace {

// The window menu's arrangements.
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;

// No radio window has been shown yet in this process.
bool g_firstChildShow = true;

void PutDword(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD GetDword(const BYTE* at) {
    return DWORD(at[0]) | DWORD(at[1]) << 8 | DWORD(at[2]) << 16 | DWORD(at[3]) << 24;
}

} // namespace

void CViewEx::OnChangeFilename() {
    // The toolkit's own handler would add a second mark.
    wxWindow* frame = GetFrame();
    if (frame && GetDocument())
        frame->SetLabel(GetDocument()->GetUserReadableName());
}

bool CViewEx::OnClose(bool deleteWindow) {
    // While another window shows the document, only this window goes; the document stays as it is.
    const bool lastWindow = !GetDocument() || GetDocument()->GetViewsVector().size() <= 1;
    if (lastWindow && !wxView::OnClose(deleteWindow))
        return false;
    // The document deletes its views when it closes; the frame's own close calls the hook itself.
    if (deleteWindow)
        RunOnClosing();
    return true;
}

void CViewEx::RunOnClosing() {
    if (m_closingDone)
        return;
    m_closingDone = true;
    OnClosing();
}

std::array<BYTE, CChildFrame::kPlacementSize> CChildFrame::EncodePlacement(const Placement& p) {
    std::array<BYTE, kPlacementSize> out{};
    const DWORD fields[11] = {p.length,
                              p.flags,
                              p.showCmd,
                              DWORD(p.minPosition[0]),
                              DWORD(p.minPosition[1]),
                              DWORD(p.maxPosition[0]),
                              DWORD(p.maxPosition[1]),
                              DWORD(p.normalPosition[0]),
                              DWORD(p.normalPosition[1]),
                              DWORD(p.normalPosition[2]),
                              DWORD(p.normalPosition[3])};
    for (size_t i = 0; i < 11; ++i)
        PutDword(out.data() + 4 * i, fields[i]);
    return out;
}

std::optional<CChildFrame::Placement> CChildFrame::DecodePlacement(const std::vector<BYTE>& bytes) {
    if (bytes.size() != kPlacementSize)
        return std::nullopt;
    DWORD f[11];
    for (size_t i = 0; i < 11; ++i)
        f[i] = GetDword(bytes.data() + 4 * i);
    Placement p;
    p.length = f[0];
    p.flags = f[1];
    p.showCmd = f[2];
    p.minPosition = {LONG(f[3]), LONG(f[4])};
    p.maxPosition = {LONG(f[5]), LONG(f[6])};
    p.normalPosition = {LONG(f[7]), LONG(f[8]), LONG(f[9]), LONG(f[10])};
    return p;
}

CChildFrame::~CChildFrame() {
    if (wxDocManager* manager = wxDocManager::GetDocumentManager(); manager && m_recentFiles)
        manager->FileHistoryRemoveMenu(m_recentFiles);
}

void CChildFrame::UseMenuBar(wxMenuBar* bar) {
    // The toolkit's document windows are tabs: they cannot be cascaded or tiled.
    for (UINT command : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ})
        if (wxMenuItem* item = bar ? bar->FindItem(plat::CommandToId(command)) : nullptr)
            item->GetMenu()->Destroy(item);
    SetMenuBar(bar);
    m_recentFiles =
        PlaceRecentFiles(bar, GetDocument() ? GetDocument()->GetDocumentManager() : nullptr, this);
}

bool CChildFrame::Create(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, const wxString& title) {
    if (!wxDocMDIChildFrame::Create(doc, view, parent, wxID_ANY, title))
        return false;
    // Bound after the base's own close handler, so it runs first and can keep the window open.
    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnCloseWindow, this);
    // The menu's prompts show in the main window's status bar, which finds each one; this window has none.
    Bind(wxEVT_MENU_HIGHLIGHT, [this](wxMenuEvent& event) {
        if (wxMDIParentFrame* main = GetMDIParent())
            main->ProcessWindowEvent(event);
        else
            event.Skip();
    });
    Bind(wxEVT_MENU, &CChildFrame::OnSwitchToScreenReader, this,
         plat::CommandToId(ID_SWITCH_TO_SCREEN_READER));
    return true;
}

CViewEx* CChildFrame::GetViewEx() const {
    return dynamic_cast<CViewEx*>(GetView());
}

void CChildFrame::OnCloseWindow(wxCloseEvent& event) {
    CViewEx* view = GetViewEx();
    if (view && !view->CanClose() && event.CanVeto()) {
        event.Veto();
        return;
    }
    if (wxView* any = GetView()) {
        // The document may still refuse (its save prompt); only then is the view told it goes.
        if (!any->Close(false) && event.CanVeto()) {
            event.Veto();
            return;
        }
        if (view)
            view->RunOnClosing();
        any->Activate(false);
        any->SetDocChildFrame(nullptr);
        SetView(nullptr);
        delete any;
    }
    SetDocument(nullptr);
    Destroy();
}

void CChildFrame::StorePlacement() {
    if (m_placementStored)
        return;
    m_placementStored = true;
    Placement p;
    p.showCmd = IsMaximized() ? 3 : 1;
    const wxRect r = GetRect();
    p.normalPosition = {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
    const auto bytes = EncodePlacement(p);
    plat::Registry::User().WriteBinary(kChildWindowKey, kChildWindowValue, bytes.data(), bytes.size());
}

bool CChildFrame::Destroy() {
    StorePlacement();
    return wxDocMDIChildFrame::Destroy();
}

void CChildFrame::ApplyStoredPlacement() {
    const auto bytes = plat::Registry::User().ReadBinary(kChildWindowKey, kChildWindowValue);
    if (!bytes)
        return;
    const auto p = DecodePlacement(*bytes);
    if (!p)
        return;
    if (p->showCmd == 3) {
        Maximize();
        return;
    }
    const auto& n = p->normalPosition;
    if (n[2] > n[0] && n[3] > n[1])
        SetSize(n[0], n[1], n[2] - n[0], n[3] - n[1]);
}

bool CChildFrame::Show(bool show) {
    const bool wasShown = IsShown();
    const bool changed = wxDocMDIChildFrame::Show(show);
    if (show && g_firstChildShow) {
        g_firstChildShow = false;
        if (!wasShown)
            ApplyStoredPlacement();
    }
    return changed;
}

void CChildFrame::ResetFirstShow() {
    g_firstChildShow = true;
}

void CChildFrame::OnAbout(const wxString& text) {
    if (CViewEx* view = GetViewEx())
        view->OnAbout(text);
}

bool CChildFrame::SwitchViews(wxClassInfo* viewClass) {
    wxView* old = GetView();
    if (old && viewClass && old->IsKindOf(viewClass))
        return true;
    wxDocument* doc = GetDocument();
    auto* made = viewClass ? dynamic_cast<wxView*>(viewClass->CreateObject()) : nullptr;
    if (!made || !doc) {
        delete made;
        return false;
    }
    // The new view joins the document before the old one leaves, so the document never sees itself
    // without views and does not delete itself.
    made->SetDocument(doc);
    made->SetDocChildFrame(this);
    if (!made->OnCreate(doc, 0)) {
        made->SetDocChildFrame(nullptr);
        doc->RemoveView(made);
        made->SetDocument(nullptr);
        delete made;
        return false;
    }
    if (old) {
        old->Activate(false);
        old->SetDocChildFrame(nullptr);
        delete old;
    }
    SetView(made);
    made->OnUpdate(nullptr, nullptr);
    Layout();
    SendSizeEvent();
    made->Activate(true);
    if (wxWindow* focus = FindFocus(); !focus || !IsDescendant(focus))
        SetFocus();
    return true;
}
