// The sheet tabs of the spreadsheet control: one per visible sheet, the shown one raised and bold, like the
// tabs of a workbook. A click asks the control for that sheet.
#pragma once

#include <utility>
#include <vector>

#include <wx/window.h>

namespace plat {
class CSpreadSheet;
}

namespace plat::grid {

class TabStrip : public wxWindow {
public:
    explicit TabStrip(CSpreadSheet* owner);

    int BestHeight() const;
    // Where the tab of a sheet lies; empty when the sheet has no visible tab.
    wxRect TabRect(int sheet) const;

private:
    wxFont TabFont(bool bold) const;
    wxString TabName(int sheet) const;
    std::vector<std::pair<int, wxRect>> Tabs(wxDC& dc) const;
    void OnPaint(wxPaintEvent& event);
    void DrawTab(wxDC& dc, int number, const wxRect& r, bool active);
    void OnClick(wxMouseEvent& event);

    CSpreadSheet* m_owner;
};

} // namespace plat::grid
