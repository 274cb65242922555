/*
 * Draws the row of sheet tabs of a spreadsheet control and switches sheets when a tab is clicked.
 * The strip keeps no tab positions: Tabs works them out afresh from the control's sheets, and
 * painting, clicking and TabRect all go through it, so they agree on where a tab is. Names, font
 * and the active sheet are read from the control.
 */
#include "Platform/Grid/TabStrip.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "Platform/Grid/SheetModel.h"
#include "Platform/Grid/SpreadSheet.h"

namespace plat::grid {

TabStrip::TabStrip(CSpreadSheet* owner)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_owner(owner) {
    // The buffered paint DC in OnPaint requires this style: the background is drawn there, not
    // erased beforehand.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TabStrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &TabStrip::OnClick, this);
}

int TabStrip::BestHeight() const {
    wxClientDC dc(const_cast<TabStrip*>(this));
    dc.SetFont(TabFont(false));
    return dc.GetCharHeight() + 8;
}

wxFont TabStrip::TabFont(bool bold) const {
    // Without a tab font set on the control, the strip's own window font is used.
    wxFont f = m_owner->m_tabFont.IsOk() ? m_owner->m_tabFont : GetFont();
    if (bold)
        f.MakeBold();
    return f;
}

wxString TabStrip::TabName(int sheet) const {
    const Sheet* s = m_owner->SheetAt(sheet);
    // An unnamed sheet 3 shows as "Sheet3".
    return s->name.empty() ? wxString::Format("Sheet%d", sheet) : s->name;
}

std::vector<std::pair<int, wxRect>> TabStrip::Tabs(wxDC& dc) const {
    std::vector<std::pair<int, wxRect>> tabs;
    int x = 4;
    const int h = GetClientSize().y;
    for (const auto& s : m_owner->m_sheets) {
        if (!s->visible)
            continue;
        // Measured bold, so that a tab keeps its width when it becomes the shown one.
        dc.SetFont(TabFont(true));
        const int w = dc.GetTextExtent(TabName(s->number)).x + 20;
        tabs.emplace_back(s->number, wxRect(x, 0, w, h - 2));
        // Neighbours share one pixel of border: a tab 60 wide at 4 puts the next one at 63.
        x += w - 1;
    }
    return tabs;
}

wxRect TabStrip::TabRect(int sheet) const {
    wxClientDC dc(const_cast<TabStrip*>(this));
    for (const auto& [number, rect] : Tabs(dc))
        if (number == sheet)
            return rect;
    // A hidden or unknown sheet has no tab and gives an empty rectangle.
    return wxRect();
}

void TabStrip::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 0, GetClientSize().x, 0);
    const auto tabs = Tabs(dc);
    const std::pair<int, wxRect>* active = nullptr;
    // The shown tab is drawn last so that it overlaps its neighbours.
    for (const auto& tab : tabs) {
        if (tab.first == m_owner->m_activeSheet)
            active = &tab;
        else
            DrawTab(dc, tab.first, tab.second, false);
    }
    if (active)
        DrawTab(dc, active->first, active->second, true);
}

void TabStrip::DrawTab(wxDC& dc, int number, const wxRect& r, bool active) {
    // Wide at the top and 5 pixels narrower on both sides at the bottom, so the tab hangs from the
    // strip's upper edge.
    const wxPoint pts[] = {
        {r.x, r.y}, {r.x + 5, r.GetBottom()}, {r.GetRight() - 5, r.GetBottom()}, {r.GetRight(), r.y}};
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(active ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE)));
    dc.DrawPolygon(4, pts);
    // Paints over the upper border in the window colour, so that the shown tab looks open at the
    // top.
    if (active) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.DrawLine(r.x + 1, r.y, r.GetRight(), r.y);
    }
    dc.SetFont(TabFont(active));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawLabel(TabName(number), r, wxALIGN_CENTRE);
}

void TabStrip::OnClick(wxMouseEvent& event) {
    wxClientDC dc(this);
    for (const auto& [number, rect] : Tabs(dc)) {
        // On the pixel that two tabs share, the left one wins. A click beside the tabs does
        // nothing.
        if (rect.Contains(event.GetPosition())) {
            m_owner->ChangeSheetByUser(number);
            return;
        }
    }
}

} // namespace plat::grid
