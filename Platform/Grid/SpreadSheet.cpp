/*
 * Runs the control as a set of wxGrid windows, one per sheet, above a tab strip and a horizontal
 * scroll bar laid out by LayOut. Two sheet numbers are kept apart: m_sheet is the one the cell
 * properties address, m_activeSheet the one on screen. A cell property turns the stored column and
 * row numbers into a range with Addressed, changes those cells in the Sheet, then lets
 * AfterCellsChanged renew the grid's attributes and repaint. Widths and heights are stored in
 * characters and points; ApplyColumn and ApplyRow hand them to the grid as pixels. Create must run
 * first, since it makes the width cache and the first sheet.
 */
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Grid/GridPrint.h"

#include "Platform/Resources.h"

#include <array>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/hashmap.h>
#include <wx/renderer.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include "Platform/Grid/SheetModel.h"
#include "Platform/Grid/TabStrip.h"

wxDEFINE_EVENT(plat::EVT_SPREAD_SHEET_CHANGING, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_SHEET_CHANGED, plat::SpreadEvent);

namespace plat {

namespace grid {

inline constexpr double kDefaultColWidth = 9.0; // character units of a column nobody sized
// Data rows and columns of a new sheet; the header row and column come on top of these.
inline constexpr int kDefaultRows = 100;
inline constexpr int kDefaultCols = 26;

// Text widths in pixels in one font. A text laid out whole costs tens of microseconds and a list's column may
// hold a hundred thousand texts, so the widest of many is found from estimates: each character's advance and
// each pair's kerning are laid out once, and only the texts whose estimate comes near the widest are laid out
// whole.
struct WidthCache {
    // Must stay declared before dc: members are built in order and destroyed in reverse, so the
    // bitmap exists for as long as the device context draws on it.
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    wxFont font;
    // Whole texts already laid out. Each distinct text measured adds an entry, and a change to
    // another font empties the map.
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> widths;
    // Advances and pair kernings; the ASCII ones in tables (kUnknown until measured), the rest in maps.
    static constexpr int kUnknown = INT_MIN;
    std::array<int, 128> asciiAdvances;
    // One table for all pairs, indexed a * 128 + b: the pair A (65), V (86) is at 65 * 128 + 86 =
    // 8406.
    std::vector<int> asciiKernings;
    std::unordered_map<wchar_t, int> advances;
    std::unordered_map<uint64_t, int> kernings;

    WidthCache() { Forget(); }

    // Measures in f from now on; what was measured in another font is forgotten.
    void Use(const wxFont& f) {
        // Comparing two fonts by their looks is slow; the same font object is told apart at once.
        if (font.IsOk() && f.IsSameAs(font))
            return;
        // A different font object that looks the same keeps all measurements.
        if (!font.IsOk() || f != font) {
            dc.SetFont(f);
            Forget();
        }
        // Stored even when just the object differs, so that the next call with it is settled by
        // the quick test above.
        font = f;
    }

    // The font is switched before the lookup, because the cached widths hold for one font at a
    // time.
    int Width(const wxFont& f, const wxString& text) {
        Use(f);
        return Width(text);
    }

    // The widest of the texts (none may be empty).
    int Widest(const wxFont& f, const std::vector<const wxString*>& texts) {
        Use(f);
        std::vector<int> estimates(texts.size());
        // With an empty list the loops below do not run, so INT_MIN is never reduced by the slack,
        // and the result is 0.
        int top = INT_MIN;
        for (size_t i = 0; i < texts.size(); ++i)
            top = std::max(top, estimates[i] = Estimate(*texts[i]));
        // Where the font's metrics are not whole pixels an estimate misses by a pixel or two either way: any
        // text within twice that of the top estimate may be the widest.
        constexpr int kSlack = 6;
        constexpr size_t kMostLayouts = 32;
        // The texts worth laying out. With estimates 100, 97 and 93 the limit is 100 - 6 = 94, so
        // the first two are laid out and the third is dropped.
        std::vector<size_t> near;
        for (size_t i = 0; i < texts.size(); ++i)
            if (estimates[i] >= top - kSlack)
                near.push_back(i);
        // Highest estimate first. The cut-off below depends on it: when the loop stops at text k,
        // no later text has a higher estimate, so that one can stand for all the rest.
        std::stable_sort(near.begin(), near.end(),
                         [&estimates](size_t a, size_t b) { return estimates[a] > estimates[b]; });
        int widest = 0;
        // Starts at 0, so estimates that came out too wide do not pull the result down. If the 32
        // texts laid out were at most 2 pixels wider than estimated and the next estimate is 98,
        // the rest count as 100.
        int under = 0; // the most an estimate fell short of its text laid out
        for (size_t k = 0; k < near.size(); ++k) {
            if (k == kMostLayouts) {
                // Many texts alike (frequencies): the rest by their estimates, as short as the worst seen.
                widest = std::max(widest, estimates[near[k]] + under);
                break;
            }
            const int exact = Width(*texts[near[k]]);
            widest = std::max(widest, exact);
            under = std::max(under, exact - estimates[near[k]]);
        }
        return widest;
    }

private:
    // Returns the tables to the unmeasured state. The constructor relies on it too, since this is
    // where the kerning table gets its size.
    void Forget() {
        widths.clear();
        asciiAdvances.fill(kUnknown);
        asciiKernings.assign(128 * 128, kUnknown);
        advances.clear();
        kernings.clear();
    }

    // Measures in the font set last, so Use must have run before. An empty text is 0 wide and
    // takes no place in the map.
    int Width(const wxString& text) {
        if (text.empty())
            return 0;
        auto it = widths.find(text);
        if (it != widths.end())
            return it->second;
        const int w = LaidOut(text);
        widths.emplace(text, w);
        return w;
    }

    // A text with line breaks needs the multi-line call, whose width is that of its widest line;
    // the plain call is meant for a single line.
    int LaidOut(const wxString& text) {
        wxCoord w = 0, h = 0;
        if (text.find('\n') == wxString::npos)
            dc.GetTextExtent(text, &w, &h);
        else
            dc.GetMultiLineTextExtent(text, &w, &h);
        return w;
    }

    // Looks in the table for codes below 128 and in the map for others, and lays the character out
    // on its first use in this font.
    int Advance(wchar_t c) {
        int* known = c < 128 ? &asciiAdvances[c] : nullptr;
        if (known && *known != kUnknown)
            return *known;
        if (!known) {
            const auto it = advances.find(c);
            if (it != advances.end())
                return it->second;
        }
        // Goes to LaidOut directly rather than through Width, so that single characters do not
        // also fill the map of whole texts.
        const int w = LaidOut(wxString(c));
        if (known)
            *known = w;
        else
            advances.emplace(c, w);
        return w;
    }

    // What a pair's width differs by from its two advances. If the advances are 9 and 8 and the
    // pair is laid out 16 wide, the result is -1. Zero and negative results are ordinary values,
    // which is why the mark for unmeasured is INT_MIN.
    int Kerning(wchar_t a, wchar_t b) {
        int* known = a < 128 && b < 128 ? &asciiKernings[a * 128 + b] : nullptr;
        if (known && *known != kUnknown)
            return *known;
        // The first character goes into the upper 32 bits, so that a pair and its reverse have
        // different keys.
        const uint64_t key = (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
        if (!known) {
            const auto it = kernings.find(key);
            if (it != kernings.end())
                return it->second;
        }
        wxString pair(a);
        pair += b;
        const int k = LaidOut(pair) - Advance(a) - Advance(b);
        if (known)
            *known = k;
        else
            kernings.emplace(key, k);
        return k;
    }

    // The advances and kernings of each line added up; the widest line's.
    int Estimate(const wxString& text) {
        int widest = 0, line = 0;
        // 0 means that no character precedes on this line. It is set back at each line break, so
        // no kerning is counted across two lines.
        wchar_t before = 0;
        for (const wxUniChar u : text) {
            const auto c = static_cast<wchar_t>(u.GetValue());
            if (c == '\n') {
                widest = std::max(widest, line);
                line = 0;
                before = 0;
                continue;
            }
            line += Advance(c);
            if (before != 0)
                line += Kerning(before, c);
            before = c;
        }
        // The last line has no line break behind it and is compared here.
        return std::max(widest, line);
    }
};

} // namespace grid

using grid::Sheet;

namespace {

// Asked of the screen once and kept for the rest of the run. 96 stands in when there is no screen
// context or it reports nothing usable, so the conversions below never divide by zero.
int ScreenDpiY() {
    static const int dpi = [] {
        wxScreenDC dc;
        const int y = dc.IsOk() ? dc.GetPPI().y : 96;
        return y > 0 ? y : 96;
    }();
    return dpi;
}

// Rounds to the nearest pixel: at 96 dots per inch 12.75 points are 12.75 * 96 / 72 = 17 pixels.
int PointsToPixels(double points) {
    return static_cast<int>(std::lround(points * ScreenDpiY() / 72.0));
}
// The way back, not rounded: 17 pixels at 96 dots per inch give 12.75 points.
double PixelsToPoints(int pixels) {
    return pixels * 72.0 / ScreenDpiY();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

CSpreadSheet::CSpreadSheet() : m_behaviour(std::make_shared<grid::Behaviour>()) {}

// The delegated constructor makes the shared Behaviour before Create runs, and Create needs it:
// MakeSheet passes it to the table of the first sheet.
CSpreadSheet::CSpreadSheet(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style, const wxString& name)
    : CSpreadSheet() {
    Create(parent, id, pos, size, style, name);
}

bool CSpreadSheet::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name) {
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    // The cache, the tab strip and the scroll bar have to exist before SetSheetCount below: making
    // a sheet measures a character's width through the cache, and LayOut places the other two.
    m_widthCache = std::make_unique<grid::WidthCache>();
    m_tabs = new grid::TabStrip(this);
    m_hScroll = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    // The bar counts in the grid's own scroll units, so its position is passed on as it is; -1
    // leaves the vertical position alone. The opposite direction, grid to bar, is SyncScrollBar.
    m_hScroll->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& e) {
        if (Sheet* s = SheetAt(m_activeSheet))
            s->grid->Scroll(e.GetPosition(), -1);
    });
    m_hScroll->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& e) {
        if (Sheet* s = SheetAt(m_activeSheet))
            s->grid->Scroll(e.GetPosition(), -1);
    });
    for (auto type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                      wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM}) {
        m_hScroll->Bind(type, [this](wxScrollEvent& e) {
            if (Sheet* s = SheetAt(m_activeSheet))
                s->grid->Scroll(e.GetPosition(), -1);
        });
    }
    Bind(wxEVT_SIZE, &CSpreadSheet::OnSize, this);
    // Makes the first sheet, shows it and lays the control out. A control has at least one sheet
    // from here on.
    SetSheetCount(1);
    return true;
}

CSpreadSheet::~CSpreadSheet() {
    m_inputFilter.reset();
    // The grids draw from the sheets; they go first.
    DestroyChildren();
}

// The number is not checked here. SetSheet refuses numbers without a sheet, and SetSheetCount
// lowers m_sheet when sheets go. Before Create there is no sheet to return.
Sheet& CSpreadSheet::Cur() const {
    return *m_sheets[m_sheet - 1];
}

// Takes numbers from 1 and gives nullptr outside the range. Callers rely on that for
// m_activeSheet, which is 0 while SetSheetCount chooses a new active sheet.
Sheet* CSpreadSheet::SheetAt(int sheet) const {
    if (sheet < 1 || sheet > static_cast<int>(m_sheets.size()))
        return nullptr;
    return m_sheets[sheet - 1].get();
}

wxGrid* CSpreadSheet::GetSheetGrid(int sheet) const {
    Sheet* s = SheetAt(sheet);
    return s ? s->grid : nullptr;
}

// --- sheets ---------------------------------------------------------------------------------------------

std::unique_ptr<Sheet> CSpreadSheet::MakeSheet(int number) {
    auto s = std::make_unique<Sheet>();
    s->number = number;
    s->shadowColour = grid::FromColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The cells must exist before the grid gets its table, because SetTable asks the table for its
    // numbers of rows and columns.
    s->Resize(grid::kDefaultRows, grid::kDefaultCols);
    auto* g = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE);
    s->grid = g;
    // The table keeps a reference to the sheet. The sheet lives on the heap, so it stays at its
    // address when its pointer moves into m_sheets or that vector grows.
    s->table = new grid::SheetTable(*s, m_behaviour);
    // With true the grid owns the table and deletes it; the Sheet's pointer to it is for use, not
    // for release.
    g->SetTable(s->table, true, wxGrid::wxGridSelectCells);
    // The horizontal bar is the control's own, beside the sheet tabs.
    g->ShowScrollbars(wxSHOW_SB_NEVER, (m_scrollBars & 2) ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER);
    g->SetUseNativeColLabels(true);
    g->SetColLabelSize(g->GetDefaultRowSize());
    g->SetRowLabelSize(g->GetCharWidth() * 5);
    // One vertical scroll step is one default row. ApplyFont sets it again when a font changes the
    // row height.
    g->SetScrollLineY(g->GetDefaultRowSize());
    // CharWidth measures the grid's own cell font, so this has to come after s->grid is set.
    g->SetDefaultColSize(static_cast<int>(std::lround(grid::kDefaultColWidth * CharWidth(*s))), true);
    g->SetCellHighlightPenWidth(2);
    // The grid paints its default cell colour beyond the last row and column; cells have colours of their
    // own.
    g->SetDefaultCellBackgroundColour(grid::GrayArea());
    g->SetLabelFont(g->GetDefaultCellFont());
    // A sheet made while redrawing is off must open a batch of its own, as SetReDraw later closes
    // one on each sheet.
    if (!m_redraw)
        g->BeginBatch();
    // Stays hidden until SetActiveSheet shows it, so that sheets do not cover each other.
    g->Hide();

    Sheet* raw = s.get();
    // Takes over the plain Enter key and moves the cursor by m_enterAction. Other keys, Enter with
    // a modifier, and action 2 are skipped on to the grid, which handles them in its usual way.
    g->Bind(wxEVT_KEY_DOWN, [this, g](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || e.HasAnyModifiers() || m_enterAction == 2) {
            e.Skip();
            return;
        }
        // Closing the editor first stores its value in the cell it belongs to, before the cursor
        // moves on.
        if (g->IsCellEditControlEnabled())
            g->DisableCellEditControl();
        switch (m_enterAction) {
        case 1:
            g->MoveCursorUp(false);
            break;
        case 3:
            g->MoveCursorLeft(false);
            break;
        case 4:
            g->MoveCursorRight(false);
            break;
        case 5:
            // Right, and from the last column to the start of the next row: with 26 columns, grid
            // cell (3, 25) leads to (4, 0). In the last cell of the last row the cursor stays.
            if (!g->MoveCursorRight(false) && g->GetGridCursorRow() + 1 < g->GetNumberRows())
                g->GoToCell(g->GetGridCursorRow() + 1, 0);
            break;
        case 6:
            // The mirror image: left, and from the first column to the last cell of the row above;
            // in the very first cell the cursor stays.
            if (!g->MoveCursorLeft(false) && g->GetGridCursorRow() > 0)
                g->GoToCell(g->GetGridCursorRow() - 1, g->GetNumberCols() - 1);
            break;
        case 8:
            // Goes to the start of the next row from whatever column the cursor is in.
            if (g->GetGridCursorRow() + 1 < g->GetNumberRows())
                g->GoToCell(g->GetGridCursorRow() + 1, 0);
            break;
        default: // 0 and 7: stay
            break;
        }
    });
    // Buttons that show only in the active row, column or cell follow the cursor.
    g->Bind(wxEVT_GRID_SELECT_CELL, [g](wxGridEvent& e) {
        e.Skip();
        g->GetGridWindow()->Refresh();
    });
    // Scrolling and changes of size repaint the cell window, so its paint event serves as the
    // signal to bring the control's own bar up to date. Skip leaves the painting itself to the
    // grid.
    g->GetGridWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        e.Skip();
        SyncScrollBar();
    });
    // Gives the new grid the settings that were made on the control before this sheet existed.
    ApplyBehaviour(*s);
    BindEvents(*raw);
    return s;
}

void CSpreadSheet::SetSheetCount(int count) {
    // At least one sheet is kept, because Cur has to find one.
    count = std::max(count, 1);
    const int old = static_cast<int>(m_sheets.size());
    for (int n = old + 1; n <= count; ++n)
        m_sheets.push_back(MakeSheet(n));
    while (static_cast<int>(m_sheets.size()) > count) {
        // The grid goes before its sheet, since its table reads the sheet's cells.
        m_sheets.back()->grid->Destroy();
        m_sheets.pop_back();
    }
    m_sheet = std::min(m_sheet, count);
    // The shown sheet is gone, or there was none. With 3 sheets and sheet 2 active, a count of 1
    // removes both upper sheets and comes here. Setting the number to 0 keeps SetActiveSheet from
    // looking for the destroyed grid or taking the request for no change.
    if (m_activeSheet > count || old == 0) {
        m_activeSheet = 0;
        SetActiveSheet(1);
    }
    LayOut();
}

int CSpreadSheet::GetSheetCount() const {
    return static_cast<int>(m_sheets.size());
}

// Changes which sheet the properties address, not which one is shown. A number without a sheet is
// ignored.
void CSpreadSheet::SetSheet(int sheet) {
    if (SheetAt(sheet))
        m_sheet = sheet;
}

int CSpreadSheet::GetSheet() const {
    return m_sheet;
}

// The program's way to show a sheet: it raises no sheet event. An unknown number or the sheet
// already shown changes nothing.
void CSpreadSheet::SetActiveSheet(int sheet) {
    Sheet* next = SheetAt(sheet);
    if (!next || sheet == m_activeSheet)
        return;
    if (Sheet* old = SheetAt(m_activeSheet))
        old->grid->Hide();
    // Set before LayOut, which gives its size to the grid of the active sheet alone; the new grid
    // may still have the size of an earlier layout.
    m_activeSheet = sheet;
    next->grid->Show();
    LayOut();
    m_tabs->Refresh();
}

int CSpreadSheet::GetActiveSheet() const {
    return m_activeSheet;
}

// The user's way to another sheet: the owner is asked before and told after the change. When Raise
// returns false the old sheet stays.
void CSpreadSheet::ChangeSheetByUser(int sheet) {
    if (sheet == m_activeSheet)
        return;
    SpreadEvent changing(EVT_SPREAD_SHEET_CHANGING);
    changing.oldSheet = m_activeSheet;
    changing.newSheet = sheet;
    if (!Raise(changing))
        return;
    // Read after the owner was asked, so that if its handler switched sheets itself, the event
    // below names the sheet that was really left.
    const int old = m_activeSheet;
    SetActiveSheet(sheet);
    SheetAt(sheet)->grid->SetFocus();
    SpreadEvent changed(EVT_SPREAD_SHEET_CHANGED);
    changed.oldSheet = old;
    changed.newSheet = sheet;
    Raise(changed);
}

void CSpreadSheet::SetSheetName(const wxString& name) {
    Cur().name = name;
    LayOut();
    m_tabs->Refresh();
}

// A sheet without a name is called by its number, such as Sheet2. The made-up name is not stored,
// so the sheet still counts as unnamed.
wxString CSpreadSheet::GetSheetName() const {
    return Cur().name.empty() ? wxString::Format("Sheet%d", m_sheet) : Cur().name;
}

// Visibility counts in LayOut towards whether the tab strip is shown. The grid of the active sheet
// stays on screen even when the sheet is marked invisible.
void CSpreadSheet::SetSheetVisible(bool visible) {
    Cur().visible = visible;
    LayOut();
    m_tabs->Refresh();
}

bool CSpreadSheet::GetSheetVisible() const {
    return Cur().visible;
}

// The tabs' share of the control's width; the horizontal bar gets the rest. Values outside 0 to 1
// are brought to the nearer end.
void CSpreadSheet::SetTabStripRatio(double ratio) {
    m_tabRatio = std::clamp(ratio, 0.0, 1.0);
    LayOut();
}

double CSpreadSheet::GetTabStripRatio() const {
    return m_tabRatio;
}

// Starts from the control's font each time, so an empty name or a size of 0 means the control's
// own face or size, not the one set by an earlier call.
void CSpreadSheet::SetTabStripFont(const wxString& faceName, double pointSize) {
    wxFont f = GetFont();
    if (!faceName.empty())
        f.SetFaceName(faceName);
    if (pointSize > 0)
        f.SetFractionalPointSize(pointSize);
    m_tabFont = f;
    LayOut();
    m_tabs->Refresh();
}

wxFont CSpreadSheet::GetTabStripFont() const {
    return m_tabFont.IsOk() ? m_tabFont : GetFont();
}

void CSpreadSheet::SetItemData(LONG data) {
    Cur().itemData = data;
}
LONG CSpreadSheet::GetItemData() const {
    return Cur().itemData;
}

// --- layout ---------------------------------------------------------------------------------------------

void CSpreadSheet::OnSize(wxSizeEvent& event) {
    LayOut();
    event.Skip();
}

void CSpreadSheet::LayOut() {
    // Size events and property calls can come before Create has made the children.
    if (!m_tabs)
        return;
    const wxSize size = GetClientSize();
    int visibleSheets = 0;
    for (const auto& s : m_sheets)
        visibleSheets += s->visible ? 1 : 0;
    // A single sheet needs no tabs.
    const bool tabs = m_sheets.size() > 1 && visibleSheets > 0;
    const bool bar = (m_scrollBars & 1) != 0;
    const int sbHeight = bar ? wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this) : 0;
    // The strip below the grid is as high as the taller of bar and tabs. With a bar of 17 and tabs
    // of 22 pixels it is 22, and the bar is set 5 pixels lower, so that it ends at the control's
    // lower edge.
    const int bottom = std::max(sbHeight, tabs ? m_tabs->BestHeight() : 0);
    // At a width of 500 and a ratio of 0.4 the tabs take 200 pixels and leave 300 to the bar.
    // Without tabs the bar has the full width.
    const int tabWidth = tabs ? static_cast<int>(size.x * m_tabRatio) : 0;
    if (Sheet* s = SheetAt(m_activeSheet))
        s->grid->SetSize(0, 0, size.x, std::max(size.y - bottom, 0));
    m_tabs->Show(tabs);
    if (tabs)
        m_tabs->SetSize(0, size.y - bottom, tabWidth, bottom);
    // The toolkit cannot draw a bar with less room than its least size (a control not laid out yet).
    const int barWidth = size.x - tabWidth;
    const bool room = barWidth >= m_hScroll->GetBestSize().x;
    m_hScroll->Show(bar && room);
    if (bar && room)
        m_hScroll->SetSize(tabWidth, size.y - bottom + (bottom - sbHeight), barWidth, sbHeight);
    SyncScrollBar();
}

void CSpreadSheet::SetScrollBars(short bars) {
    // Bit 1 is the horizontal bar, bit 2 the vertical one; other bits are dropped. The vertical
    // bar belongs to each grid, the horizontal one to the control, so LayOut has to place it anew.
    m_scrollBars = static_cast<short>(bars & 3);
    for (auto& s : m_sheets)
        s->grid->ShowScrollbars(wxSHOW_SB_NEVER, (m_scrollBars & 2) ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER);
    LayOut();
}

short CSpreadSheet::GetScrollBars() const {
    return m_scrollBars;
}

// Copies the shown grid's horizontal scroll state to the control's bar. It runs on each paint of a
// cell window as well as after layout, so it has to be cheap when nothing changed.
void CSpreadSheet::SyncScrollBar() {
    Sheet* s = SheetAt(m_activeSheet);
    if (!s || !m_hScroll)
        return;
    int xUnit = 0, yUnit = 0;
    s->grid->GetScrollPixelsPerUnit(&xUnit, &yUnit);
    // Without a horizontal scroll unit there is nothing to count in, and the divisions below would
    // fail.
    if (xUnit <= 0)
        return;
    const int total = s->grid->GetGridWindow()->GetVirtualSize().x;
    const int visible = s->grid->GetGridWindow()->GetClientSize().x;
    // Rounded up, so that a last partial unit can be reached: 1003 pixels in units of 15 make a
    // range of 67. The thumb is rounded down and is at least 1.
    const int range = (total + xUnit - 1) / xUnit;
    const int thumb = std::max(visible / xUnit, 1);
    const int pos = s->grid->GetViewStart().x;
    // The bar is written to when one of its values differs, which spares it a redraw on each paint
    // of the grid.
    if (m_hScroll->GetRange() != range || m_hScroll->GetThumbSize() != thumb ||
        m_hScroll->GetThumbPosition() != pos)
        m_hScroll->SetScrollbar(pos, thumb, range, std::max(thumb - 1, 1));
}

// --- addressing -----------------------------------------------------------------------------------------

void CSpreadSheet::SetCol(int col) {
    // Stored as given. Addressed gives the number its meaning on use, so one beyond the sheet is
    // accepted here and -1 stands for all columns.
    m_col = col;
}
int CSpreadSheet::GetCol() const {
    return m_col;
}
void CSpreadSheet::SetRow(int row) {
    m_row = row;
}
int CSpreadSheet::GetRow() const {
    return m_row;
}
void CSpreadSheet::SetCol2(int col) {
    // The second corner counts in block mode alone; without it Addressed uses m_col and m_row.
    m_col2 = col;
}
int CSpreadSheet::GetCol2() const {
    return m_col2;
}
void CSpreadSheet::SetRow2(int row) {
    m_row2 = row;
}
int CSpreadSheet::GetRow2() const {
    return m_row2;
}
void CSpreadSheet::SetBlockMode(bool on) {
    m_blockMode = on;
}
bool CSpreadSheet::GetBlockMode() const {
    return m_blockMode;
}

// The cells that the properties act on, cut to the sheet as it is now. With 26 columns, -1 gives 1
// to 26 without the header; a block from 5 to 2 gives 2 to 5; column 30 gives 30 to 26, which is
// empty and makes the callers' loops do nothing. Headers are reached by naming 0.
CSpreadSheet::Range CSpreadSheet::Addressed() const {
    const Sheet& s = Cur();
    auto span = [](int a, int b, bool block, int max, int* lo, int* hi) {
        if (a == -1 || (block && b == -1)) {
            *lo = 1;
            *hi = max;
            return;
        }
        if (!block)
            b = a;
        *lo = std::max(std::min(a, b), 0);
        *hi = std::min(std::max(a, b), max);
    };
    Range r{};
    span(m_col, m_col2, m_blockMode, s.maxCols, &r.col1, &r.col2);
    span(m_row, m_row2, m_blockMode, s.maxRows, &r.row1, &r.row2);
    return r;
}

// The grid counts from 0 and reports -1 without a cursor, so 0 here means no active cell.
int CSpreadSheet::GetActiveRow() const {
    const int r = Cur().grid->GetGridCursorRow();
    return r < 0 ? 0 : r + 1;
}

int CSpreadSheet::GetActiveCol() const {
    const int c = Cur().grid->GetGridCursorCol();
    return c < 0 ? 0 : c + 1;
}

void CSpreadSheet::SetActiveCell(int col, int row) {
    Sheet& s = Cur();
    // Headers and cells beyond the sheet cannot be active; such a call is ignored.
    if (col < 1 || row < 1 || col > s.maxCols || row > s.maxRows)
        return;
    // The program's own move: the owner is not asked.
    const bool was = m_programMove;
    m_programMove = true;
    s.grid->SetGridCursor(row - 1, col - 1);
    // The earlier value is put back rather than false, so that a call made during another of the
    // program's moves does not end that one early.
    m_programMove = was;
}

void CSpreadSheet::SetTopRow(int row) {
    Sheet& s = Cur();
    if (row < 1 || row > s.maxRows)
        return;
    int xUnit = 0, yUnit = 0;
    s.grid->GetScrollPixelsPerUnit(&xUnit, &yUnit);
    if (yUnit <= 0)
        return;
    // Turns the row's position in pixels into scroll units. With rows of 20 pixels row 5 starts at
    // 80, which is unit 4, and comes to the top.
    const int y = s.grid->CellToRect(row - 1, 0).y;
    s.grid->Scroll(-1, (y + yUnit - 1) / yUnit);
}

int CSpreadSheet::GetTopRow() const {
    const int r = Cur().grid->GetFirstFullyVisibleRow();
    return r < 0 ? 0 : r + 1;
}

bool CSpreadSheet::IsVisible(int col, int row, bool partial) const {
    const Sheet& s = Cur();
    if (col < 1 || row < 1 || col > s.maxCols || row > s.maxRows)
        return false;
    // The grid asks whether the whole cell has to be visible, the opposite of partial.
    return s.grid->IsVisible(row - 1, col - 1, !partial);
}

void CSpreadSheet::SetMaxRows(int rows) {
    Sheet& s = Cur();
    rows = std::max(rows, 0);
    const int old = s.maxRows;
    if (rows == old)
        return;
    // The cells change before the grid is told, so that whatever the grid asks of the table while
    // it handles the message already has the new size.
    s.Resize(rows, s.maxCols);
    if (rows > old) {
        wxGridTableMessage msg(s.table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - old);
        s.grid->ProcessTableMessage(msg);
    } else {
        // The rows go from the end: from 100 to 60 rows the message names position 60, counted
        // from 0, and 40 rows.
        wxGridTableMessage msg(s.table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, old - rows);
        s.grid->ProcessTableMessage(msg);
    }
}

int CSpreadSheet::GetMaxRows() const {
    return Cur().maxRows;
}

void CSpreadSheet::SetMaxCols(int cols) {
    Sheet& s = Cur();
    cols = std::max(cols, 0);
    const int old = s.maxCols;
    if (cols == old)
        return;
    s.Resize(s.maxRows, cols);
    if (cols > old) {
        wxGridTableMessage msg(s.table, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols - old);
        s.grid->ProcessTableMessage(msg);
    } else {
        wxGridTableMessage msg(s.table, wxGRIDTABLE_NOTIFY_COLS_DELETED, cols, old - cols);
        s.grid->ProcessTableMessage(msg);
    }
    // Comes after the message, when the grid knows its new number of columns.
    if (s.frozenCols > cols)
        SetColsFrozen(cols);
}

int CSpreadSheet::GetMaxCols() const {
    return Cur().maxCols;
}

// --- formats --------------------------------------------------------------------------------------------

void CSpreadSheet::AfterCellsChanged(Sheet& s, const Range& r) {
    // To be called after any change to cells of the range. The grid's part is to forget attributes
    // it has kept and to repaint what is affected.
    if (r.Empty())
        return;
    wxGrid* g = s.grid;
    // Done even while redrawing is off, since a kept attribute would otherwise show the old format
    // later. Headers are drawn without cell attributes, so the loops begin at 1.
    for (int row = std::max(r.row1, 1); row <= r.row2; ++row)
        for (int col = std::max(r.col1, 1); col <= r.col2; ++col)
            g->RefreshAttr(row - 1, col - 1);
    // Nothing is repainted now; SetReDraw repaints all sheets when it is switched on again.
    if (!m_redraw)
        return;
    if (r.row1 == 0)
        g->GetGridColLabelWindow()->Refresh();
    if (r.col1 == 0)
        g->GetGridRowLabelWindow()->Refresh();
    // Skipped for ranges made up of headers alone, whose last row or column is 0.
    if (r.row2 >= 1 && r.col2 >= 1)
        g->RefreshBlock(std::max(r.row1, 1) - 1, std::max(r.col1, 1) - 1, r.row2 - 1, r.col2 - 1);
}

void CSpreadSheet::AfterSheetLookChanged(Sheet& s) {
    // The shared attributes are renewed whether or not redrawing is on, and before the repaint,
    // which draws from them.
    s.table->UpdateLook();
    if (m_redraw)
        s.grid->ForceRefresh();
}

// The common path of the setters for cell properties. Formats are shared by cells, so none is
// edited in place: change works on a copy, Intern gives the index for the result, and the cell
// gets that index. For 2600 cells in two formats, change runs twice and the rest is copying of
// integers.
template <class F> void CSpreadSheet::ChangeFormat(F&& change) {
    Sheet& s = Cur();
    const Range r = Addressed();
    if (r.Empty())
        return;
    // One write gives every cell of a format the same new format: work it out once per old format.
    std::vector<int64_t> memo(s.formats.size(), -1);
    for (int row = r.row1; row <= r.row2; ++row) {
        auto& line = s.cells[row];
        for (int col = r.col1; col <= r.col2; ++col) {
            const uint32_t old = line[col].format;
            // Keeps the lookup within bounds for a format that was added to the table after memo
            // was sized.
            if (old >= memo.size())
                memo.resize(old + 1, -1);
            // -1 marks a format not worked out yet. The 64-bit type leaves room for it beside all
            // 32-bit indexes.
            if (memo[old] < 0) {
                // A copy, not a reference: interning may add to formats, and a vector that grows
                // moves its elements.
                grid::Format f = s.formats[old];
                change(f, s);
                memo[old] = s.Intern(f);
            }
            line[col].format = static_cast<uint32_t>(memo[old]);
        }
    }
    AfterCellsChanged(s, r);
}

// Changes settings one level deeper: a copy of the type settings is changed and interned, then the
// format that now points to it is interned by ChangeFormat. Cells with other formats keep the old
// settings, even where they shared them before.
template <class F> void CSpreadSheet::ChangeSpec(F&& change) {
    ChangeFormat([&](grid::Format& f, Sheet& s) {
        grid::TypeSpec spec = s.specs[f.spec];
        change(spec);
        f.spec = s.Intern(spec);
    });
}

void CSpreadSheet::SetCellType(short type) {
    ChangeFormat([type](grid::Format& f, Sheet&) { f.type = static_cast<uint8_t>(type); });
}

// As in the other getters of cell properties, the first cell of the range answers for all of it.
// With column and row at -1 that is cell (1, 1); an empty range gives a fixed default.
short CSpreadSheet::GetCellType() const {
    const Range r = Addressed();
    return r.Empty() ? 0 : Cur().FormatOf(r.col1, r.row1).type;
}

void CSpreadSheet::SetTypeEditCharSet(short charSet) {
    ChangeSpec([charSet](grid::TypeSpec& t) { t.editCharSet = charSet; });
}

void CSpreadSheet::SetTypeEditCharCase(short charCase) {
    ChangeSpec([charCase](grid::TypeSpec& t) { t.editCharCase = charCase; });
}

short CSpreadSheet::GetTypeEditCharCase() const {
    const Range r = Addressed();
    return r.Empty() ? 1 : Cur().SpecOf(r.col1, r.row1).editCharCase;
}

void CSpreadSheet::SetTypeMaxEditLen(int length) {
    // A negative length becomes 0, which means no limit.
    ChangeSpec([length](grid::TypeSpec& t) { t.maxEditLen = std::max(length, 0); });
}

int CSpreadSheet::GetTypeMaxEditLen() const {
    const Range r = Addressed();
    return r.Empty() ? 0 : Cur().SpecOf(r.col1, r.row1).maxEditLen;
}

void CSpreadSheet::SetTypePicMask(const wxString& mask) {
    ChangeSpec([&mask](grid::TypeSpec& t) { t.picMask = mask; });
}

void CSpreadSheet::SetTypeNumberMin(double value) {
    ChangeSpec([value](grid::TypeSpec& t) { t.numberMin = value; });
}

void CSpreadSheet::SetTypeNumberMax(double value) {
    ChangeSpec([value](grid::TypeSpec& t) { t.numberMax = value; });
}

void CSpreadSheet::SetTypeNumberDecPlaces(short places) {
    // Kept within 0 to 15 decimals.
    ChangeSpec([places](grid::TypeSpec& t) { t.numberDecimals = std::clamp<short>(places, 0, 15); });
}

void CSpreadSheet::SetTypeComboBoxList(const wxString& tabSeparated) {
    std::vector<wxString> list;
    // An empty text is an empty list; the loop would make one empty entry of it. Empty parts
    // within a text do count: a, tab, b, tab gives three entries, the last one empty.
    if (!tabSeparated.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t tab = tabSeparated.find('\t', start);
            list.push_back(tabSeparated.substr(start, tab == wxString::npos ? wxString::npos : tab - start));
            if (tab == wxString::npos)
                break;
            start = tab + 1;
        }
    }
    ChangeSpec([&list](grid::TypeSpec& t) { t.comboList = list; });
}

wxString CSpreadSheet::GetTypeComboBoxList() const {
    const Range r = Addressed();
    if (r.Empty())
        return wxString();
    wxString out;
    const auto& list = Cur().SpecOf(r.col1, r.row1).comboList;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += '\t';
        out += list[i];
    }
    return out;
}

// One index for the whole control, not a property of the cells. SetTypeComboBoxString is what uses
// it.
void CSpreadSheet::SetTypeComboBoxIndex(short index) {
    m_comboIndex = index;
}
short CSpreadSheet::GetTypeComboBoxIndex() const {
    return m_comboIndex;
}

void CSpreadSheet::SetTypeComboBoxString(const wxString& entry) {
    const short index = m_comboIndex;
    ChangeSpec([index, &entry](grid::TypeSpec& t) {
        // An index within the list replaces that entry, any other, such as -1, appends. The test
        // is made for each format's own list, so in a mixed block one cell's entry may be replaced
        // while another's list grows.
        if (index >= 0 && index < static_cast<int>(t.comboList.size()))
            t.comboList[index] = entry;
        else
            t.comboList.push_back(entry);
    });
}

void CSpreadSheet::SetTypeComboBoxEditable(bool editable) {
    ChangeSpec([editable](grid::TypeSpec& t) { t.comboEditable = editable; });
}

void CSpreadSheet::SetTypeComboBoxAutoSearch(short mode) {
    ChangeSpec([mode](grid::TypeSpec& t) { t.comboAutoSearch = mode; });
}

void CSpreadSheet::SetTypeComboBoxCurSel(short index) {
    Sheet& s = Cur();
    const Range r = Addressed();
    // A selection belongs to the cell and not to its format, so it is written cell by cell.
    // Headers and cells of other types are passed over.
    for (int row = std::max(r.row1, 1); row <= r.row2; ++row)
        for (int col = std::max(r.col1, 1); col <= r.col2; ++col)
            if (s.FormatOf(col, row).type == SS_CELL_TYPE_COMBOBOX)
                s.SetCurSel(col, row, index);
    AfterCellsChanged(s, r);
}

short CSpreadSheet::GetTypeComboBoxCurSel() const {
    const Range r = Addressed();
    return r.Empty() ? -1 : Cur().GetCurSel(r.col1, r.row1);
}

short CSpreadSheet::GetTypeComboBoxCount() const {
    const Range r = Addressed();
    return r.Empty() ? 0 : static_cast<short>(Cur().SpecOf(r.col1, r.row1).comboList.size());
}

void CSpreadSheet::SetTypeCheckCenter(bool center) {
    ChangeSpec([center](grid::TypeSpec& t) { t.checkCenter = center; });
}

void CSpreadSheet::SetTypeHAlign(short align) {
    // The value for the cell type's own alignment lies outside 0 to 2 and cannot be set here.
    // Clearing the cells with their formats in ClearRange brings it back.
    ChangeFormat([align](grid::Format& f, Sheet&) {
        f.hAlign = static_cast<uint8_t>(std::clamp<short>(align, 0, 2));
    });
}

void CSpreadSheet::SetTypeVAlign(short align) {
    ChangeFormat([align](grid::Format& f, Sheet&) {
        f.vAlign = static_cast<uint8_t>(std::clamp<short>(align, 0, 2));
    });
}

void CSpreadSheet::SetTypeTextShadow(bool shadow) {
    ChangeFormat([shadow](grid::Format& f, Sheet&) { f.shadow = shadow; });
}

void CSpreadSheet::SetTypeTextWordWrap(bool wrap) {
    ChangeFormat([wrap](grid::Format& f, Sheet&) { f.wrap = wrap; });
}

void CSpreadSheet::SetTypeButtonText(const wxString& text) {
    Sheet& s = Cur();
    const Range r = Addressed();
    // The text is written straight into the cells, without the rules that Sheet::SetText applies
    // for each cell type. Headers are left out, while the type of the cells is not asked.
    for (int row = std::max(r.row1, 1); row <= r.row2; ++row)
        for (int col = std::max(r.col1, 1); col <= r.col2; ++col)
            s.cells[row][col].text = text;
    AfterCellsChanged(s, r);
}

wxString CSpreadSheet::GetTypeButtonText() const {
    const Range r = Addressed();
    if (r.Empty() || Cur().FormatOf(r.col1, r.row1).type != SS_CELL_TYPE_BUTTON)
        return wxString();
    return Cur().cells[r.row1][r.col1].text;
}

// --- texts and values -----------------------------------------------------------------------------------

void CSpreadSheet::SetText(const wxString& text) {
    Sheet& s = Cur();
    const Range r = Addressed();
    // Starts at the range's first row and column, so a range with 0 in it writes headers too. The
    // repaint waits until the whole block is written.
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            s.SetText(col, row, text, false);
    AfterCellsChanged(s, r);
}

wxString CSpreadSheet::GetText() const {
    const Range r = Addressed();
    if (r.Empty())
        return wxString();
    const Sheet& s = Cur();
    // While the user types into the cell, its text is what the editor holds.
    wxGrid* g = s.grid;
    // m_editText is one for the whole control, so it answers only when the addressed sheet is the
    // shown one and the range begins at the cell being edited. Combo cells are read from the sheet
    // even then.
    if (m_sheet == m_activeSheet && g->IsCellEditControlEnabled() && g->GetGridCursorRow() == r.row1 - 1 &&
        g->GetGridCursorCol() == r.col1 - 1 && s.FormatOf(r.col1, r.row1).type != SS_CELL_TYPE_COMBOBOX)
        return m_editText;
    // A header nobody wrote to is reported with the text it shows, numbered from the starting row
    // number.
    if ((r.row1 == 0 || r.col1 == 0) && s.cells[r.row1][r.col1].text.empty())
        return s.DefaultHeader(r.col1, r.row1, m_behaviour->startingRowNumber);
    return s.GetText(r.col1, r.row1);
}

void CSpreadSheet::SetInteger(long value) {
    SetText(wxString::Format("%ld", value));
}

long CSpreadSheet::GetInteger() const {
    double v = 0;
    wxString t = GetText();
    // Takes a comma for a decimal point and cuts the decimals off: 12,7 gives 12 and -3.9 gives
    // -3. Text that is not a number gives 0, and so does one with both separators, such as
    // 1,234.5.
    t.Replace(",", ".");
    if (!t.Trim().ToCDouble(&v) || !std::isfinite(v))
        return 0;
    return static_cast<long>(v);
}

// Takes its range from the arguments and leaves the addressed cell alone. A -1 at either end of a
// direction means all of it without the header, block mode or not.
void CSpreadSheet::ClearRange(int col, int row, int col2, int row2, bool dataOnly) {
    Sheet& s = Cur();
    auto span = [](int a, int b, int max, int* lo, int* hi) {
        if (a == -1 || b == -1) {
            *lo = 1;
            *hi = max;
            return;
        }
        *lo = std::max(std::min(a, b), 0);
        *hi = std::min(std::max(a, b), max);
    };
    Range r{};
    span(col, col2, s.maxCols, &r.col1, &r.col2);
    span(row, row2, s.maxRows, &r.row1, &r.row2);
    for (int rw = r.row1; rw <= r.row2; ++rw) {
        for (int c = r.col1; c <= r.col2; ++c) {
            grid::Cell& cell = s.cells[rw][c];
            cell.text.clear();
            cell.sel = -1;
            cell.itemData = 0;
            if (!dataOnly)
                cell.format = 0;
        }
    }
    AfterCellsChanged(s, r);
}

// Flag 2 finds the text anywhere in a cell, flag 8 respects case; without them the whole text must
// match in any case. The result is the first matching row or -1.
int CSpreadSheet::SearchCol(int col, int row1, int row2, const wxString& text, short flags) const {
    const Sheet& s = Cur();
    if (col < 0 || col > s.maxCols)
        return -1;
    const int last = (row2 < 0 || row2 > s.maxRows) ? s.maxRows : row2;
    const bool partial = flags & 2;
    const bool matchCase = flags & 8;
    const wxString wanted = matchCase ? text : text.Lower();
    // Begins below row1, so that a caller can pass the last hit to find the next: 5 starts at row
    // 6. Both -1 and 0 start at row 1, as the header is not searched.
    for (int row = std::max(row1 + 1, 1); row <= last; ++row) {
        wxString t = s.GetText(col, row);
        if (!matchCase)
            t.MakeLower();
        if (partial ? t.Find(wanted) != wxNOT_FOUND : t == wanted)
            return row;
    }
    return -1;
}

// --- columns and rows -----------------------------------------------------------------------------------

void CSpreadSheet::SetColItemData(LONG data) {
    // Columns have data of their own, apart from the cells', so only the column part of the
    // address counts; the rows do not matter.
    const Range r = Addressed();
    for (int col = r.col1; col <= r.col2; ++col)
        Cur().cols[col].itemData = data;
}

LONG CSpreadSheet::GetColItemData() const {
    const Range r = Addressed();
    return r.col1 > r.col2 ? 0 : Cur().cols[r.col1].itemData;
}

void CSpreadSheet::SetRowItemData(intptr_t data) {
    const Range r = Addressed();
    for (int row = r.row1; row <= r.row2; ++row)
        Cur().rows[row].itemData = data;
}

intptr_t CSpreadSheet::GetRowItemData() const {
    const Range r = Addressed();
    return r.row1 > r.row2 ? 0 : Cur().rows[r.row1].itemData;
}

void CSpreadSheet::SetCellItemData(uint16_t data) {
    const Range r = Addressed();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            Cur().cells[row][col].itemData = data;
}

uint16_t CSpreadSheet::GetCellItemData() const {
    const Range r = Addressed();
    return r.Empty() ? 0 : Cur().cells[r.row1][r.col1].itemData;
}

int CSpreadSheet::CharWidth(const Sheet& s) const {
    if (s.charWidth <= 0) {
        wxFont f = s.grid ? s.grid->GetDefaultCellFont() : GetFont();
        if (!f.IsOk())
            f = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        // The average width of the ten digits: 70 pixels for all of them make a character 7 wide.
        // It is at least 1 because widths are divided by it. The result stays with the sheet until
        // ApplyFont sets it back to 0.
        s.charWidth = std::max(m_widthCache->Width(f, "0123456789") / 10, 1);
    }
    return s.charWidth;
}

int CSpreadSheet::TextWidth(const Sheet& s, const wxString& text) const {
    return m_widthCache->Width(s.grid->GetDefaultCellFont(), text);
}

// Brings the grid in line with what the sheet stores for a column. At 7 pixels a character an
// unset width becomes 9 * 7 = 63. Column 0 is not a column of the grid but its row label window.
void CSpreadSheet::ApplyColumn(Sheet& s, int col) {
    const grid::ColInfo& info = s.cols[col];
    const double units = info.width > 0 ? info.width : grid::kDefaultColWidth;
    const int px = static_cast<int>(std::lround(units * CharWidth(s)));
    if (col == 0) {
        s.grid->SetRowLabelSize(info.hidden ? 0 : px);
        return;
    }
    // The grid ignores widths below its least acceptable one; a narrow spacer column is the program's wish.
    if (px > 0 && px < s.grid->GetColMinimalAcceptableWidth())
        s.grid->SetColMinimalAcceptableWidth(px);
    s.grid->SetColSize(col - 1, px);
    // Comes after the sizing, because SetColSize with a width above 0 shows a hidden column again.
    // That is also how a column comes back once its flag is cleared.
    if (info.hidden)
        s.grid->HideCol(col - 1);
}

// The counterpart for rows, from points to pixels. A height of 0 takes the grid's default row
// size, and row 0 is the column label window.
void CSpreadSheet::ApplyRow(Sheet& s, int row) {
    const grid::RowInfo& info = s.rows[row];
    const int px = info.height > 0 ? PointsToPixels(info.height) : s.grid->GetDefaultRowSize();
    if (row == 0) {
        s.grid->SetColLabelSize(info.hidden ? 0 : px);
        return;
    }
    if (px > 0 && px < s.grid->GetRowMinimalAcceptableHeight())
        s.grid->SetRowMinimalAcceptableHeight(px);
    s.grid->SetRowSize(row - 1, px);
    if (info.hidden)
        s.grid->HideRow(row - 1);
}

void CSpreadSheet::SetColHidden(bool hidden) {
    Sheet& s = Cur();
    const Range r = Addressed();
    for (int col = r.col1; col <= r.col2; ++col) {
        // The flag is kept apart from the width, so a column shown again has the width it had
        // before.
        s.cols[col].hidden = hidden;
        ApplyColumn(s, col);
    }
}

bool CSpreadSheet::GetColHidden() const {
    const Range r = Addressed();
    return r.col1 <= r.col2 && Cur().cols[r.col1].hidden;
}

void CSpreadSheet::SetRowHidden(bool hidden) {
    Sheet& s = Cur();
    const Range r = Addressed();
    for (int row = r.row1; row <= r.row2; ++row) {
        s.rows[row].hidden = hidden;
        ApplyRow(s, row);
    }
}

bool CSpreadSheet::GetRowHidden() const {
    const Range r = Addressed();
    return r.row1 <= r.row2 && Cur().rows[r.row1].hidden;
}

void CSpreadSheet::SetColWidth(int col, double width) {
    Sheet& s = Cur();
    // -1 means all columns and, unlike in Addressed, includes the header column.
    const int first = col == -1 ? 0 : col;
    const int last = col == -1 ? s.maxCols : col;
    for (int c = std::max(first, 0); c <= std::min(last, s.maxCols); ++c) {
        // 0 or less sets the column back to the default width.
        s.cols[c].width = std::max(width, 0.0);
        ApplyColumn(s, c);
    }
}

double CSpreadSheet::GetColWidth(int col) const {
    const Sheet& s = Cur();
    if (col < 0 || col > s.maxCols)
        return 0;
    if (s.cols[col].width > 0)
        return s.cols[col].width;
    // An unset header column has no default in characters; the grid's own size for it is
    // converted, so 35 pixels at 7 a character read as 5.
    if (col == 0)
        return static_cast<double>(s.grid->GetRowLabelSize()) / CharWidth(s);
    return grid::kDefaultColWidth;
}

double CSpreadSheet::CellTextUnits(const Sheet& s, int col, int row) const {
    const grid::Format& f = s.FormatOf(col, row);
    if (row != 0 && col != 0 && f.type == SS_CELL_TYPE_CHECKBOX) {
        // The size of the box is the same for all check cells, so it is asked of the system once.
        if (m_checkBoxWidth == 0)
            m_checkBoxWidth = wxRendererNative::Get().GetCheckBoxSize(s.grid).x;
        return static_cast<double>(m_checkBoxWidth + 6) / CharWidth(s);
    }
    const wxString& text = s.GetText(col, row);
    if (text.empty())
        return 0;
    // The cell's margins belong to what the text needs; a row header's border as well.
    const int margins = col == 0 && row != 0 ? 2 * grid::RowHeaderRenderer::kTextInset : 6;
    return static_cast<double>(TextWidth(s, text) + margins) / CharWidth(s);
}

double CSpreadSheet::GetMaxTextColWidth(int col) const {
    const Sheet& s = Cur();
    if (col < 0 || col > s.maxCols)
        return 0;
    // The column's texts are measured together, in the one font they share.
    std::vector<const wxString*> texts;
    texts.reserve(s.maxRows);
    double widest = 0;
    // Rows from 1 are looked at, so the column's title does not count towards the width.
    for (int row = 1; row <= s.maxRows; ++row) {
        if (col != 0 && s.FormatOf(col, row).type == SS_CELL_TYPE_CHECKBOX) {
            widest = std::max(widest, CellTextUnits(s, col, row));
            continue;
        }
        const wxString& text = s.GetText(col, row);
        // Pointers to the cells' own texts, which hold as long as no cell changes; nothing does
        // until Widest is done. Empty texts are left out, as Widest demands.
        if (!text.empty())
            texts.push_back(&text);
    }
    if (texts.empty())
        return widest;
    // Must agree with the margins in CellTextUnits, or a column fitted to its texts would differ
    // from what GetMaxTextCellWidth tells for its widest cell.
    const int margins = col == 0 ? 2 * grid::RowHeaderRenderer::kTextInset : 6;
    const int px = m_widthCache->Widest(s.grid->GetDefaultCellFont(), texts);
    return std::max(widest, static_cast<double>(px + margins) / CharWidth(s));
}

double CSpreadSheet::GetMaxTextCellWidth(int col, int row) const {
    const Sheet& s = Cur();
    if (col < 0 || col > s.maxCols || row < 0 || row > s.maxRows)
        return 0;
    return CellTextUnits(s, col, row);
}

void CSpreadSheet::SetRowHeight(int row, double height) {
    Sheet& s = Cur();
    // As for columns, -1 includes the header, and a height of 0 or less goes back to the default.
    const int first = row == -1 ? 0 : row;
    const int last = row == -1 ? s.maxRows : row;
    for (int r = std::max(first, 0); r <= std::min(last, s.maxRows); ++r) {
        s.rows[r].height = std::max(height, 0.0);
        ApplyRow(s, r);
    }
}

double CSpreadSheet::GetRowHeight(int row) const {
    const Sheet& s = Cur();
    if (row < 0 || row > s.maxRows)
        return 0;
    if (s.rows[row].height > 0)
        return s.rows[row].height;
    // Heights nobody set are read from the grid and converted to points.
    return PixelsToPoints(row == 0 ? s.grid->GetColLabelSize() : s.grid->GetDefaultRowSize());
}

void CSpreadSheet::SetColsFrozen(int cols) {
    Sheet& s = Cur();
    // Kept in the sheet as well, so that SetMaxCols can tell when fewer columns are left than are
    // frozen.
    s.frozenCols = std::clamp(cols, 0, s.maxCols);
    s.grid->FreezeTo(0, s.frozenCols);
}

int CSpreadSheet::GetColsFrozen() const {
    return Cur().frozenCols;
}

void CSpreadSheet::MoveColumn(Sheet& s, int from, int to) {
    if (from < 1 || to < 1 || from > s.maxCols || to > s.maxCols || from == to)
        return;
    // Takes one element out and shifts those between. For columns A B C D, moving 2 to 4 gives A C
    // D B, and moving 4 to 2 gives A D B C. The three iterators differ because rotate names the
    // element that comes first afterwards.
    auto move = [from, to](auto& v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    // Row 0 is among the lines, so the titles move with their columns. Column 0 stays, since both
    // positions are at least 1.
    for (auto& line : s.cells)
        move(line);
    move(s.cols);
    s.grid->BeginBatch();
    for (int c = std::min(from, to); c <= std::max(from, to); ++c) {
        // The grid still has the widths and hidden columns by their old places. Each place between
        // the two is shown first and then given what the sheet now stores for it.
        s.grid->ShowCol(c - 1);
        ApplyColumn(s, c);
        for (int row = 1; row <= s.maxRows; ++row)
            s.grid->RefreshAttr(row - 1, c - 1);
    }
    s.grid->EndBatch();
    s.grid->ForceRefresh();
}

// --- colours and protection -----------------------------------------------------------------------------

void CSpreadSheet::SetBackColor(COLORREF colour) {
    // The mask keeps the three colour bytes, so a colour set here cannot equal kNoColour: passing
    // that value gives 0xFFFFFF, a white of the cell's own.
    ChangeFormat([colour](grid::Format& f, Sheet&) { f.back = colour & 0xFFFFFF; });
}

COLORREF CSpreadSheet::GetBackColor() const {
    const Range r = Addressed();
    if (r.Empty())
        return 0;
    const Sheet& s = Cur();
    const grid::Format& f = s.FormatOf(r.col1, r.row1);
    if (f.back != grid::kNoColour)
        return f.back;
    // The cell's own colour comes first, then that of odd or even rows, then the default. Row 0
    // would count as even, so headers are excluded from the row colours below.
    const COLORREF parity = r.row1 % 2 == 0 ? s.evenBack : s.oddBack;
    if (parity != grid::kNoColour && r.row1 > 0)
        return parity;
    return grid::FromColour(grid::CellBackground());
}

void CSpreadSheet::SetForeColor(COLORREF colour) {
    ChangeFormat([colour](grid::Format& f, Sheet&) { f.fore = colour & 0xFFFFFF; });
}

COLORREF CSpreadSheet::GetForeColor() const {
    const Range r = Addressed();
    if (r.Empty())
        return 0;
    const Sheet& s = Cur();
    const grid::Format& f = s.FormatOf(r.col1, r.row1);
    if (f.fore != grid::kNoColour)
        return f.fore;
    // The same order as for the back colour, ending at the grid's default text colour.
    const COLORREF parity = r.row1 % 2 == 0 ? s.evenFore : s.oddFore;
    if (parity != grid::kNoColour && r.row1 > 0)
        return parity;
    return grid::FromColour(s.grid->GetDefaultCellTextColour());
}

void CSpreadSheet::SetShadowColor(COLORREF colour) {
    Cur().shadowColour = colour & 0xFFFFFF;
    AfterSheetLookChanged(Cur());
}

COLORREF CSpreadSheet::GetShadowColor() const {
    return Cur().shadowColour;
}

void CSpreadSheet::SetBackColorStyle(short style) {
    Cur().backColorStyle = style;
}
short CSpreadSheet::GetBackColorStyle() const {
    return Cur().backColorStyle;
}

void CSpreadSheet::SetOddEvenRowColor(COLORREF oddBack, COLORREF oddFore, COLORREF evenBack,
                                      COLORREF evenFore) {
    Sheet& s = Cur();
    s.oddBack = oddBack & 0xFFFFFF;
    s.oddFore = oddFore & 0xFFFFFF;
    s.evenBack = evenBack & 0xFFFFFF;
    s.evenFore = evenFore & 0xFFFFFF;
    // Text colours are how cells get marked; back colours (greyed rows) are the layout's and stay.
    if (m_blockMode)
        ChangeFormat([](grid::Format& f, Sheet&) { f.fore = grid::kNoColour; });
    AfterSheetLookChanged(s);
}

void CSpreadSheet::GetOddEvenRowColor(COLORREF* oddBack, COLORREF* oddFore, COLORREF* evenBack,
                                      COLORREF* evenFore) const {
    const Sheet& s = Cur();
    const COLORREF back = grid::FromColour(grid::CellBackground());
    const COLORREF fore = grid::FromColour(s.grid->GetDefaultCellTextColour());
    // Colours nobody set are reported as what the cells show in their place. Each pointer may be
    // null when the caller does not want that colour.
    auto pick = [](COLORREF c, COLORREF dflt) { return c == grid::kNoColour ? dflt : c; };
    if (oddBack)
        *oddBack = pick(s.oddBack, back);
    if (oddFore)
        *oddFore = pick(s.oddFore, fore);
    if (evenBack)
        *evenBack = pick(s.evenBack, back);
    if (evenFore)
        *evenFore = pick(s.evenFore, fore);
}

void CSpreadSheet::SetLock(bool lock) {
    ChangeFormat([lock](grid::Format& f, Sheet&) { f.lock = lock; });
}

bool CSpreadSheet::GetLock() const {
    const Range r = Addressed();
    return !r.Empty() && Cur().FormatOf(r.col1, r.row1).lock;
}

void CSpreadSheet::SetLockForeColor(COLORREF colour) {
    Cur().lockFore = colour & 0xFFFFFF;
    AfterSheetLookChanged(Cur());
}

COLORREF CSpreadSheet::GetLockForeColor() const {
    const Sheet& s = Cur();
    // An unset lock colour reads as the grid's default text colour.
    return s.lockFore == grid::kNoColour ? grid::FromColour(s.grid->GetDefaultCellTextColour()) : s.lockFore;
}

void CSpreadSheet::SetProtect(bool protect) {
    Cur().protect = protect;
    AfterSheetLookChanged(Cur());
}

bool CSpreadSheet::GetProtect() const {
    return Cur().protect;
}

// --- behaviour ------------------------------------------------------------------------------------------

void CSpreadSheet::ApplyBehaviour(Sheet& s) {
    // Sets all of the grid's switches from the control's members, so it can run any number of
    // times: once for a new sheet, and again on all sheets after one of the setters below.
    wxGrid* g = s.grid;
    g->EnableDragColMove(m_allowColMove);
    g->EnableDragCell(m_allowDragDrop);
    // Bit 1 of the resize setting lets the user size columns, bit 2 rows.
    g->EnableDragColSize((m_userResize & 1) != 0);
    g->EnableDragRowSize((m_userResize & 2) != 0);
    g->SetTabBehaviour(m_processTab ? wxGrid::Tab_Wrap : wxGrid::Tab_Leave);
    g->EnableEditing(m_operationMode != 1);
    wxGrid::wxGridSelectionModes mode = wxGrid::wxGridSelectNone;
    // The first match wins. Operation modes 2 to 5 select whole rows whatever the block options
    // say. Otherwise the options 4 and 8 allow any cells, so 7 gives cells, 3 gives rows or
    // columns, 2 rows, 1 columns and 0 no selection.
    if (m_operationMode >= 2 && m_operationMode <= 5)
        mode = wxGrid::wxGridSelectRows;
    else if (m_selectBlockOptions & (4 | 8))
        mode = wxGrid::wxGridSelectCells;
    else if ((m_selectBlockOptions & 3) == 3)
        mode = wxGrid::wxGridSelectRowsOrColumns;
    else if (m_selectBlockOptions & 2)
        mode = wxGrid::wxGridSelectRows;
    else if (m_selectBlockOptions & 1)
        mode = wxGrid::wxGridSelectColumns;
    // An unchanged mode is left alone, because setters that have nothing to do with selection come
    // through here too.
    if (g->GetSelectionMode() != mode)
        g->SetSelectionMode(mode);
}

// A setter that stores the value and applies it to the sheets there are, and its getter. Sheets
// made later get the value when MakeSheet calls ApplyBehaviour.
#define SPREAD_BEHAVIOUR(Name, Type, member)                                                                 \
    void CSpreadSheet::Set##Name(Type value) {                                                               \
        member = value;                                                                                      \
        for (auto& s : m_sheets)                                                                             \
            ApplyBehaviour(*s);                                                                              \
    }                                                                                                        \
    Type CSpreadSheet::Get##Name() const {                                                                   \
        return member;                                                                                       \
    }

SPREAD_BEHAVIOUR(AutoClipboard, bool, m_autoClipboard)
SPREAD_BEHAVIOUR(AllowDragDrop, bool, m_allowDragDrop)
SPREAD_BEHAVIOUR(MoveActiveOnFocus, bool, m_moveActiveOnFocus)
SPREAD_BEHAVIOUR(RetainSelBlock, bool, m_retainSelBlock)
SPREAD_BEHAVIOUR(SelectBlockOptions, short, m_selectBlockOptions)
SPREAD_BEHAVIOUR(AllowColMove, bool, m_allowColMove)
SPREAD_BEHAVIOUR(ProcessTab, bool, m_processTab)
SPREAD_BEHAVIOUR(ScrollBarTrack, short, m_scrollBarTrack)
SPREAD_BEHAVIOUR(UserResize, short, m_userResize)
SPREAD_BEHAVIOUR(AppearanceStyle, short, m_appearanceStyle)
SPREAD_BEHAVIOUR(EditEnterAction, short, m_enterAction)
SPREAD_BEHAVIOUR(OperationMode, short, m_operationMode)
#undef SPREAD_BEHAVIOUR

void CSpreadSheet::SetEditModeReplace(bool replace) {
    // The tables of all sheets hold this same object, so one write reaches them all.
    m_behaviour->editModeReplace = replace;
}
bool CSpreadSheet::GetEditModeReplace() const {
    return m_behaviour->editModeReplace;
}

void CSpreadSheet::SetStartingRowNumber(int number) {
    m_behaviour->startingRowNumber = number;
    // Row titles are worked out from the starting number when they are drawn, so a repaint of the
    // row labels is all that is needed.
    for (auto& s : m_sheets)
        if (m_redraw)
            s->grid->GetGridRowLabelWindow()->Refresh();
}

int CSpreadSheet::GetStartingRowNumber() const {
    return m_behaviour->startingRowNumber;
}

void CSpreadSheet::SetButtonDrawMode(short mode) {
    m_behaviour->buttonDrawMode = mode;
    for (auto& s : m_sheets)
        if (m_redraw)
            s->grid->GetGridWindow()->Refresh();
}

short CSpreadSheet::GetButtonDrawMode() const {
    return m_behaviour->buttonDrawMode;
}

// --- display --------------------------------------------------------------------------------------------

void CSpreadSheet::SetReDraw(bool redraw) {
    // Batches are counted by the grid. A second call with the same value would open or close one
    // too many, and the grid would stay frozen or lose its balance.
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    // Hidden sheets are included, so that the batches match whichever sheet is shown in the
    // meantime.
    for (auto& s : m_sheets) {
        if (redraw) {
            s->grid->EndBatch();
            s->grid->ForceRefresh();
        } else {
            s->grid->BeginBatch();
        }
    }
    if (redraw)
        SyncScrollBar();
}

bool CSpreadSheet::GetReDraw() const {
    return m_redraw;
}

bool CSpreadSheet::GetEditMode() const {
    const Sheet* s = SheetAt(m_activeSheet);
    // A check cell can be in edit mode without an editor of the grid; m_checkEditCol then holds a
    // value other than 0, and both cases count as editing.
    return m_checkEditCol != 0 || (s && s->grid->IsCellEditControlEnabled());
}

// Acts on the sheet shown, not on the addressed one. The order of the tests matters: a check
// cell's edit mode ends on its own path, and requests that arrive while the grid is entering or
// leaving a cell are noted in a flag instead of being carried out in the middle of it.
void CSpreadSheet::SetEditMode(bool on) {
    Sheet* s = SheetAt(m_activeSheet);
    if (!s)
        return;
    if (!on && m_checkEditCol != 0) {
        EndCheckEdit();
        return;
    }
    // Asked to leave while the cell is only entering edit mode: it does not open.
    if (!on && m_inEditEntry) {
        m_leaveEditAtOnce = true;
        return;
    }
    // Asked back into edit mode while the cursor is leaving the cell: once its editor has closed.
    if (on && m_inLeave) {
        m_reopenEdit = true;
        return;
    }
    // The grid is asked first, since it opens no editor on a cell that is read-only or while
    // editing is switched off.
    if (on && s->grid->CanEnableCellControl())
        s->grid->EnableCellEditControl(true);
    else if (!on && s->grid->IsCellEditControlEnabled())
        s->grid->DisableCellEditControl();
}

void CSpreadSheet::ApplyFont(Sheet& s) {
    // Builds on the present font, so a face or size that was not set stays as it is.
    wxFont f = s.grid->GetDefaultCellFont();
    if (!s.fontName.empty())
        f.SetFaceName(s.fontName);
    if (s.fontSize > 0)
        f.SetFractionalPointSize(s.fontSize);
    s.grid->BeginBatch();
    s.grid->SetDefaultCellFont(f);
    s.grid->SetLabelFont(f);
    // Must be cleared after the grid has the new font and before CharWidth is called below, or the
    // columns would be sized by the old font.
    s.charWidth = 0;
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    // Called for its effect, not its result: it puts the font into the cache's device context, so
    // that the next line measures in it.
    m_widthCache->Width(f, "0");
    m_widthCache->dc.GetTextExtent("Ag", &w, &h, &descent, &leading);
    // The height of a line and 8 pixels of room: 16 pixels of text make rows of 24.
    const int rowPx = h + 8;
    // With true this also resizes the rows there are, which undoes heights set one by one and
    // shows hidden rows. The loop below therefore applies those rows again, and row 0, which is
    // not among the grid's rows.
    s.grid->SetDefaultRowSize(rowPx, true);
    s.grid->SetScrollLineY(rowPx);
    s.grid->SetDefaultColSize(static_cast<int>(std::lround(grid::kDefaultColWidth * CharWidth(s))), false);
    for (int row = 0; row <= s.maxRows; ++row)
        if (s.rows[row].height > 0 || s.rows[row].hidden || row == 0)
            ApplyRow(s, row);
    // All columns are applied again, because their widths count characters and a character has a
    // new width.
    for (int col = 0; col <= s.maxCols; ++col)
        ApplyColumn(s, col);
    s.grid->EndBatch();
}

void CSpreadSheet::SetFontName(const wxString& faceName) {
    Cur().fontName = faceName;
    ApplyFont(Cur());
}

wxString CSpreadSheet::GetFontName() const {
    // Asked of the grid, so there is an answer even when no face was ever set.
    return Cur().grid->GetDefaultCellFont().GetFaceName();
}

void CSpreadSheet::SetFontSize(double pointSize) {
    // A size of 0 or less is ignored; the font stays as it is.
    if (pointSize <= 0)
        return;
    Cur().fontSize = pointSize;
    ApplyFont(Cur());
}

double CSpreadSheet::GetFontSize() const {
    return Cur().grid->GetDefaultCellFont().GetFractionalPointSize();
}

void CSpreadSheet::SetDisplayColHeaders(bool show) {
    // The column titles are row 0, and this is the same flag that SetRowHidden sets for that row.
    Cur().rows[0].hidden = !show;
    ApplyRow(Cur(), 0);
}

bool CSpreadSheet::GetDisplayColHeaders() const {
    return !Cur().rows[0].hidden;
}

void CSpreadSheet::SetDisplayRowHeaders(bool show) {
    Cur().cols[0].hidden = !show;
    ApplyColumn(Cur(), 0);
}

bool CSpreadSheet::GetDisplayRowHeaders() const {
    return !Cur().cols[0].hidden;
}

// --- dialog resources -----------------------------------------------------------------------------------

namespace {

// Lets dialog resources create the control by its class name, with position, size, style and name
// taken from the resource.
class SpreadSheetXmlHandler : public wxXmlResourceHandler {
public:
    SpreadSheetXmlHandler() { AddWindowStyles(); }

    wxObject* DoCreateResource() override {
        // Uses an object the caller already has when the resource is loaded into one, and makes a
        // new one otherwise. That is why the control is built in two steps, with Create
        // afterwards.
        XRC_MAKE_INSTANCE(control, CSpreadSheet)
        control->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(),
                        GetStyle("style", wxWANTS_CHARS | wxBORDER_THEME), GetName());
        // Applies what the resource sets for windows in general, such as colours, fonts and tool
        // tips, so it has to follow Create.
        SetupWindow(control);
        return control;
    }

    bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, "CSpreadSheet"); }
};

// Every resource module's templates may carry the control.
const bool g_moduleHandlerAdded = (AddControlResourceHandler([] { return new SpreadSheetXmlHandler; }), true);

} // namespace

// Later calls do nothing, so it may be called from several places. The resource system takes over
// the handler and deletes it.
void AddSpreadSheetXrcHandler() {
    static bool added = false;
    if (added)
        return;
    wxXmlResource::Get()->AddHandler(new SpreadSheetXmlHandler);
    added = true;
}

} // namespace plat
