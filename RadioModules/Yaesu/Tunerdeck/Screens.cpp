#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>

#include "Platform/MessageBox.h"
#include "Platform/Window.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "Sheetbase/TemplateText.h"

namespace {

// "The radio has no character %s. ..." with the characters and the text refused.
constexpr UINT kLackingCharactersText = 216;

} // namespace

CScreens::CScreens(UINT templateId) : m_nTemplateId(templateId) {}

CScreens::~CScreens() = default;

bool CScreens::CreatePage(wxWindow* parent) {
    const plat::ResourceModule& module = tunerdeck::Ftm300ModuleResources();
    plat::ResourceModuleGuard resources(&module);
    if (!module.HasDialog(m_nTemplateId))
        return false;
    // Made hidden: the settings window shows the page of the selected tab only.
    Hide();
    // The template fills a panel inside the page: a panel the template makes itself has no scroll bars.
    if (!Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxVSCROLL | wxHSCROLL))
        return false;
    auto* body = new wxPanel;
    if (!module.LoadPanel(body, this, m_nTemplateId)) {
        delete body;
        return false;
    }
    // The panel keeps no name of the template's, which would answer for a control of the same id.
    body->SetName(wxPanelNameStr);
    m_pBody = body;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND);
    SetSizer(sizer);
    SetScrollRate(GetCharWidth(), GetCharHeight());
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        event.Skip();
        // Only where the focus arrives: a panel on the way tells of it as well.
        if (event.GetWindow() == FindFocus())
            ScrollIntoView(event.GetWindow());
    });
    OnInitDialog();
    KeepWheelForThePage(body);
    return true;
}

void CScreens::KeepWheelForThePage(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (dynamic_cast<wxChoice*>(child) || dynamic_cast<wxSpinCtrl*>(child) ||
            dynamic_cast<wxSpinCtrlDouble*>(child) || dynamic_cast<wxOwnerDrawnComboBox*>(child) ||
            dynamic_cast<wxSlider*>(child))
            child->Bind(wxEVT_MOUSEWHEEL, &CScreens::OnListWheel, this);
        else
            KeepWheelForThePage(child);
    }
}

void CScreens::OnListWheel(wxMouseEvent& event) {
    auto* list = static_cast<wxWindow*>(event.GetEventObject());
    for (wxWindow* w = FindFocus(); w; w = w->GetParent()) {
        if (w == list) {
            event.Skip();
            return;
        }
    }
    // A list the user has not gone into keeps its value: the wheel scrolls the page under the pointer, as
    // it does between the controls.
    const int delta = std::max(event.GetWheelDelta(), 1);
    const int lines = -event.GetWheelRotation() * event.GetLinesPerAction() / delta;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
        Scroll(x, y + lines);
    else
        Scroll(x + lines, y);
}

void CScreens::ScrollIntoView(wxWindow* focused) {
    wxWindow* control = focused;
    while (control && control != this && control->GetParent() != m_pBody &&
           !dynamic_cast<wxStaticBox*>(control->GetParent()))
        control = control->GetParent();
    if (!control || control == this)
        return;
    const wxRect at(ScreenToClient(control->GetParent()->ClientToScreen(control->GetPosition())),
                    control->GetSize());
    const wxSize room = GetClientSize();
    // The new start of the view along one direction, in scroll steps: the far edge in view, then the near
    // one, which wins where the control is larger than the room.
    auto start = [](int current, int step, int nearEdge, int farEdge, int roomSize) {
        if (step <= 0)
            return current;
        int shift = farEdge > roomSize ? farEdge - roomSize : 0;
        if (nearEdge - shift < 0)
            shift = nearEdge;
        return current + (shift >= 0 ? (shift + step - 1) / step : -((step - 1 - shift) / step));
    };
    int stepX = 0, stepY = 0, x = 0, y = 0;
    GetScrollPixelsPerUnit(&stepX, &stepY);
    GetViewStart(&x, &y);
    Scroll(start(x, stepX, at.GetLeft(), at.GetRight() + 1, room.x),
           start(y, stepY, at.GetTop(), at.GetBottom() + 1, room.y));
}

wxSize CScreens::DoGetBestSize() const {
    return GetSizer() ? GetSizer()->GetMinSize() : wxScrolledWindow::DoGetBestSize();
}

DWORD CScreens::BcdToInt(const BYTE* bytes, int n) {
    DWORD value = 0;
    for (int i = 0; i < n; ++i) {
        value = value * 10 + (bytes[i] >> 4);
        value = value * 10 + (bytes[i] & 0x0F);
    }
    return value;
}

void CScreens::IntToBcd(BYTE* bytes, DWORD value, int n) {
    for (int i = n - 1; i >= 0; --i) {
        bytes[i] = static_cast<BYTE>(value % 10);
        value /= 10;
        // The first byte's high nibble takes the whole quotient left, cut to the byte.
        const DWORD high = i == 0 ? value : value % 10;
        bytes[i] = static_cast<BYTE>(bytes[i] | (high << 4));
        value /= 10;
    }
}

bool CScreens::StoreCodeCell(plat::CSpreadSheet& grid, int col, int row, BYTE* field, int width, BYTE end) {
    const wxString text = tunerdeck::GetCellText(grid, col, row);
    wxString lacking;
    if (tunerdeck::WriteCodeText(field, width, text, end, &lacking))
        return true;
    wxString named;
    for (const wxUniChar c : lacking)
        named += (named.empty() ? "\"" : " \"") + wxString(c) + "\"";
    const wxString message = sheetbase::FillFields(
        tunerdeck::Ftm300ModuleResources().GetString(kLackingCharactersText), {named, text});
    ResourceMessageBoxLocal(plat::HandleFromWindow(wxGetTopLevelParent(this)), message, IDS_MODULE_TITLE,
                            MB_OK | MB_ICONEXCLAMATION);
    tunerdeck::SetCellText(grid, col, row, tunerdeck::ReadCodeText(field, width, end));
    return false;
}

bool CScreens::ColumnTouched(plat::CSpreadSheet& grid, int col, int rows) const {
    for (int row = 1; row <= rows; ++row)
        if (CellTouched(grid, col, row))
            return true;
    return false;
}

CScreens::StoreScope::StoreScope(CScreens& page) : m_page(page) {
    if (page.m_pRecord)
        m_before.assign(page.m_pRecord, page.m_pRecord + tunerdeck::kRadioSettingsSize);
}

CScreens::StoreScope::~StoreScope() {
    if (m_before.empty())
        return;
    if (!std::equal(m_before.begin(), m_before.end(), m_page.m_pRecord))
        m_page.SetModified(true);
    m_page.RememberShownValues();
}
