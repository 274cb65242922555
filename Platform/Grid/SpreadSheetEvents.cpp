// The control's events: what the user does on a sheet's grid, turned from wx's notifications into the
// control's own, in the order the owner expects them (the edit of a cell ends before the cursor leaves it).
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "Platform/Grid/SheetModel.h"
#include "Platform/Grid/SpreadSheet.h"

wxDEFINE_EVENT(plat::EVT_SPREAD_BUTTON_CLICKED, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_CHANGE, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_CLICK, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_COL_WIDTH_CHANGE, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_DBL_CLICK, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_EDIT_ERROR, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_EDIT_MODE, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_LEAVE_CELL, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_LEAVE_ROW, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_COMBO_SEL_CHANGE, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_EDIT_CHANGE, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_BEFORE_EDIT_MODE, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_BEFORE_COL_MOVE, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_TEXT_TIP_FETCH, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_KEY_DOWN, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_KEY_PRESS, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_KEY_UP, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_MOUSE_DOWN, plat::SpreadEvent);
wxDEFINE_EVENT(plat::EVT_SPREAD_MOUSE_UP, plat::SpreadEvent);

namespace plat {

using grid::GridWindowOf;
using grid::Sheet;

namespace {

struct KeyPair {
    int wx;
    int vk;
};

// wx key codes and the Windows virtual-key codes they stand for; letters, digits and blank are the same in
// both and are not listed.
constexpr KeyPair kKeys[] = {
    {WXK_BACK, 0x08},
    {WXK_TAB, 0x09},
    {WXK_RETURN, 0x0D},
    {WXK_SHIFT, 0x10},
    {WXK_CONTROL, 0x11},
    {WXK_ALT, 0x12},
    {WXK_PAUSE, 0x13},
    {WXK_CAPITAL, 0x14},
    {WXK_ESCAPE, 0x1B},
    {WXK_PAGEUP, 0x21},
    {WXK_PAGEDOWN, 0x22},
    {WXK_END, 0x23},
    {WXK_HOME, 0x24},
    {WXK_LEFT, 0x25},
    {WXK_UP, 0x26},
    {WXK_RIGHT, 0x27},
    {WXK_DOWN, 0x28},
    {WXK_PRINT, 0x2A},
    {WXK_SNAPSHOT, 0x2C},
    {WXK_INSERT, 0x2D},
    {WXK_DELETE, 0x2E},
    {WXK_HELP, 0x2F},
    {WXK_WINDOWS_LEFT, 0x5B},
    {WXK_WINDOWS_RIGHT, 0x5C},
    {WXK_WINDOWS_MENU, 0x5D},
    {WXK_NUMPAD0, 0x60},
    {WXK_NUMPAD1, 0x61},
    {WXK_NUMPAD2, 0x62},
    {WXK_NUMPAD3, 0x63},
    {WXK_NUMPAD4, 0x64},
    {WXK_NUMPAD5, 0x65},
    {WXK_NUMPAD6, 0x66},
    {WXK_NUMPAD7, 0x67},
    {WXK_NUMPAD8, 0x68},
    {WXK_NUMPAD9, 0x69},
    {WXK_NUMPAD_MULTIPLY, 0x6A},
    {WXK_NUMPAD_ADD, 0x6B},
    {WXK_NUMPAD_SEPARATOR, 0x6C},
    {WXK_NUMPAD_SUBTRACT, 0x6D},
    {WXK_NUMPAD_DECIMAL, 0x6E},
    {WXK_NUMPAD_DIVIDE, 0x6F},
    {WXK_NUMLOCK, 0x90},
    {WXK_SCROLL, 0x91},
    {';', 0xBA},
    {'=', 0xBB},
    {',', 0xBC},
    {'-', 0xBD},
    {'.', 0xBE},
    {'/', 0xBF},
    {'`', 0xC0},
    {'[', 0xDB},
    {'\\', 0xDC},
    {']', 0xDD},
    {'\'', 0xDE},
    // The keypad with Num Lock off: the keys it stands for.
    {WXK_NUMPAD_ENTER, 0x0D},
    {WXK_NUMPAD_HOME, 0x24},
    {WXK_NUMPAD_END, 0x23},
    {WXK_NUMPAD_LEFT, 0x25},
    {WXK_NUMPAD_UP, 0x26},
    {WXK_NUMPAD_RIGHT, 0x27},
    {WXK_NUMPAD_DOWN, 0x28},
    {WXK_NUMPAD_PAGEUP, 0x21},
    {WXK_NUMPAD_PAGEDOWN, 0x22},
    {WXK_NUMPAD_INSERT, 0x2D},
    {WXK_NUMPAD_DELETE, 0x2E},
    {WXK_NUMPAD_BEGIN, 0x0C},
};

short ShiftState(const wxKeyboardState& state) {
    return static_cast<short>((state.ShiftDown() ? 1 : 0) | (state.ControlDown() ? 2 : 0) |
                              (state.AltDown() ? 4 : 0));
}

bool IsKeyEvent(wxEventType t) {
    return t == wxEVT_KEY_DOWN || t == wxEVT_KEY_UP || t == wxEVT_CHAR;
}

bool IsMouseButtonEvent(wxEventType t) {
    return t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN || t == wxEVT_LEFT_UP ||
           t == wxEVT_RIGHT_UP || t == wxEVT_MIDDLE_UP || t == wxEVT_LEFT_DCLICK || t == wxEVT_RIGHT_DCLICK ||
           t == wxEVT_MIDDLE_DCLICK;
}

} // namespace

wxGridWindow* grid::GridWindowOf(const wxGrid* g, const wxWindow* window) {
    // The cell windows of a grid (the main one and those of frozen rows and columns) are known to the grid
    // only by the cells they show.
    const int rows[] = {0, g->GetNumberFrozenRows()};
    const int cols[] = {0, g->GetNumberFrozenCols()};
    for (int r : rows)
        for (int c : cols) {
            wxGridWindow* gw = g->CellToGridWindow(r, c);
            if (gw && static_cast<const void*>(gw) == static_cast<const void*>(window))
                return gw;
        }
    return nullptr;
}

int VirtualKeyFromWx(int wxKey) {
    if ((wxKey >= 'A' && wxKey <= 'Z') || (wxKey >= '0' && wxKey <= '9') || wxKey == ' ')
        return wxKey;
    if (wxKey >= 'a' && wxKey <= 'z')
        return wxKey - 'a' + 'A';
    if (wxKey >= WXK_F1 && wxKey <= WXK_F24)
        return 0x70 + (wxKey - WXK_F1);
    for (const auto& k : kKeys)
        if (k.wx == wxKey)
            return k.vk;
    return 0;
}

int WxKeyFromVirtualKey(int vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == ' ')
        return vk;
    if (vk >= 0x70 && vk <= 0x87)
        return WXK_F1 + (vk - 0x70);
    for (const auto& k : kKeys)
        if (k.vk == vk)
            return k.wx;
    return 0;
}

// Sees keys and mouse buttons before any window does, so that the owner can change or swallow them whether
// they go to the grid or to the editor of a cell.
class CSpreadSheet::InputFilter : public wxEventFilter {
public:
    explicit InputFilter(CSpreadSheet* owner) : m_owner(owner) { wxEvtHandler::AddFilter(this); }
    ~InputFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType t = event.GetEventType();
        if (!IsKeyEvent(t) && !IsMouseButtonEvent(t) && !(t == wxEVT_MOTION && m_owner->m_textTip != 0))
            return Event_Skip;
        return m_owner->FilterInput(event) ? Event_Processed : Event_Skip;
    }

private:
    CSpreadSheet* m_owner;
};

void CSpreadSheet::FilterDeleter::operator()(InputFilter* filter) const {
    delete filter;
}

bool CSpreadSheet::Raise(SpreadEvent& event) {
    if (!m_eventsEnabled)
        return true;
    event.SetEventObject(this);
    event.SetId(GetId());
    ProcessWindowEvent(event);
    return !event.cancel;
}

void CSpreadSheet::RaiseCell(wxEventType type, int col, int row) {
    SpreadEvent e(type);
    e.col = col;
    e.row = row;
    Raise(e);
}

void CSpreadSheet::SetEventsEnabled(bool on) {
    m_eventsEnabled = on;
}

bool CSpreadSheet::GetEventsEnabled() const {
    return m_eventsEnabled;
}

LRESULT CSpreadSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETREDRAW) {
        SetReDraw(wParam != 0);
        return 0;
    }
    return MessageTarget::WindowProc(message, wParam, lParam);
}

void CSpreadSheet::BindEvents(Sheet& s) {
    wxGrid* g = s.grid;
    Sheet* sheet = &s;
    if (!m_inputFilter)
        m_inputFilter.reset(new InputFilter(this));
    if (!m_behaviour->endEdit)
        m_behaviour->endEdit = [this](const wxGrid* grid, int row, int col, bool changed, short error) {
            OnEndEdit(grid, row, col, changed, error);
        };
    g->Bind(wxEVT_GRID_SELECT_CELL, [this, sheet](wxGridEvent& e) { OnSelectCell(*sheet, e); });
    g->Bind(wxEVT_GRID_EDITOR_SHOWN, [this, sheet](wxGridEvent& e) { OnEditorShown(*sheet, e); });
    g->Bind(wxEVT_GRID_EDITOR_CREATED,
            [this, sheet](wxGridEditorCreatedEvent& e) { OnEditorCreated(*sheet, e); });
    g->Bind(wxEVT_GRID_CELL_CHANGED, [this, sheet](wxGridEvent& e) { OnCellChanged(*sheet, e); });
    g->Bind(wxEVT_GRID_COL_MOVE, [this, sheet](wxGridEvent& e) { OnColMove(*sheet, e); });
    g->Bind(wxEVT_GRID_COL_SIZE, [this, sheet](wxGridSizeEvent& e) { OnColSize(*sheet, e); });
    g->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
        e.Skip();
        RaiseCell(EVT_SPREAD_CLICK, e.GetCol() + 1, e.GetRow() + 1);
    });
    g->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [this, sheet](wxGridEvent& e) {
        RaiseCell(EVT_SPREAD_CLICK, e.GetCol() + 1, e.GetRow() + 1);
        if (m_userColAction == 1 && e.GetRow() < 0 && e.GetCol() >= 0)
            SortByHeaderClick(*sheet, e.GetCol() + 1);
        else
            e.Skip();
    });
    g->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
        e.Skip();
        RaiseCell(EVT_SPREAD_DBL_CLICK, e.GetCol() + 1, e.GetRow() + 1);
    });
}

Sheet* CSpreadSheet::SheetOfWindow(wxWindow* window) const {
    for (wxWindow* w = window; w; w = w->GetParent()) {
        if (w == this)
            return nullptr;
        for (const auto& s : m_sheets)
            if (s->grid == w)
                return s.get();
        if (w->IsTopLevel())
            return nullptr;
    }
    return nullptr;
}

bool CSpreadSheet::FilterInput(wxEvent& event) {
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    Sheet* s = window ? SheetOfWindow(window) : nullptr;
    if (!s || window == s->grid)
        return false; // the grid passes on what its windows got; each is seen once, at its window
    if (auto* key = dynamic_cast<wxKeyEvent*>(&event))
        return KeyEvent(*s, *key, window);
    if (auto* mouse = dynamic_cast<wxMouseEvent*>(&event)) {
        if (event.GetEventType() == wxEVT_MOTION) {
            PointerMoved(*s, *mouse, window);
            return false;
        }
        return MouseEvent(*s, *mouse, window);
    }
    return false;
}

void CSpreadSheet::PointerMoved(Sheet& s, wxMouseEvent& event, wxWindow* window) {
    wxGrid* g = s.grid;
    int row = 0, col = 0;
    if (wxGridWindow* gridWindow = GridWindowOf(g, window)) {
        const wxPoint logical = g->CalcGridWindowUnscrolledPosition(event.GetPosition(), gridWindow);
        row = g->YToRow(logical.y) + 1;
        col = g->XToCol(logical.x) + 1;
    } else if (window == g->GetGridColLabelWindow()) {
        // Over a column's title: row 0, placed as the cells below it. Frozen columns have a title window of
        // their own, which asks for no tips.
        const wxGridWindow* cells = g->CellToGridWindow(g->GetNumberFrozenRows(), g->GetNumberFrozenCols());
        col = g->XToCol(g->CalcGridWindowUnscrolledPosition(event.GetPosition(), cells).x) + 1;
    } else {
        return;
    }
    if (window == m_tipWindow && col == m_tipCol && row == m_tipRow)
        return;
    m_tipWindow = window;
    m_tipCol = col;
    m_tipRow = row;
    SpreadEvent fetch(EVT_SPREAD_TEXT_TIP_FETCH);
    fetch.col = col;
    fetch.row = row;
    const bool focusOnly = m_textTip == 3 || m_textTip == 4;
    const bool focused = FindFocus() && SheetOfWindow(FindFocus()) == &s;
    if (row >= 0 && col >= 1 && (!focusOnly || focused))
        Raise(fetch);
    if (fetch.showTip && !fetch.tipText.empty()) {
        wxToolTip::SetDelay(m_textTipDelay);
        auto* tip = new wxToolTip(fetch.tipText);
        window->SetToolTip(tip);
    } else {
        window->UnsetToolTip();
    }
}

void CSpreadSheet::SetTextTip(short mode) {
    m_textTip = mode;
    if (mode == 0 && m_tipWindow) {
        for (const auto& s : m_sheets)
            if (GridWindowOf(s->grid, m_tipWindow))
                m_tipWindow->UnsetToolTip();
        m_tipWindow = nullptr;
    }
}

short CSpreadSheet::GetTextTip() const {
    return m_textTip;
}

void CSpreadSheet::SetTextTipDelay(long ms) {
    m_textTipDelay = std::max(ms, 0L);
}

long CSpreadSheet::GetTextTipDelay() const {
    return m_textTipDelay;
}

void CSpreadSheet::SetTextTipAppearance(const wxString& fontName, double fontSize, bool bold, bool italic,
                                        COLORREF back, COLORREF fore) {
    m_tipLook = TipLook{fontName, fontSize, bold, italic, back & 0xFFFFFF, fore & 0xFFFFFF};
}

void CSpreadSheet::GetTextTipAppearance(wxString* fontName, double* fontSize, bool* bold, bool* italic,
                                        COLORREF* back, COLORREF* fore) const {
    if (fontName)
        *fontName = m_tipLook.fontName;
    if (fontSize)
        *fontSize = m_tipLook.fontSize;
    if (bold)
        *bold = m_tipLook.bold;
    if (italic)
        *italic = m_tipLook.italic;
    if (back)
        *back = m_tipLook.back;
    if (fore)
        *fore = m_tipLook.fore;
}

bool CSpreadSheet::KeyEvent(Sheet& s, wxKeyEvent& event, wxWindow* window) {
    m_lastInput = 2;
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_CHAR) {
        const int ch = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey())
                                                         : (event.GetKeyCode() < 32 ? event.GetKeyCode() : 0);
        if (ch == 0 || event.ControlDown() || event.AltDown())
            return false;
        SpreadEvent press(EVT_SPREAD_KEY_PRESS);
        press.key = ch;
        Raise(press);
        if (press.key == 0)
            return true;
        if (press.key == ch)
            return false;
        // Another character in its place: typed into the editor, or the one that opens it.
        if (auto* text = dynamic_cast<wxTextCtrl*>(window)) {
            text->WriteText(wxString(wxUniChar(press.key)));
            return true;
        }
        event.m_uniChar = static_cast<wxChar>(press.key);
        event.m_keyCode = press.key < 128 ? press.key : WXK_NONE;
        return false;
    }
    const int vk = VirtualKeyFromWx(event.GetKeyCode());
    if (vk == 0)
        return false;
    SpreadEvent e(t == wxEVT_KEY_DOWN ? EVT_SPREAD_KEY_DOWN : EVT_SPREAD_KEY_UP);
    e.key = vk;
    e.shift = ShiftState(event);
    Raise(e);
    if (e.key == 0)
        return true;
    if (e.key != vk) {
        const int wxKey = WxKeyFromVirtualKey(e.key);
        if (wxKey == 0)
            return true;
        event.m_keyCode = wxKey;
        event.m_uniChar = static_cast<wxChar>(wxKey < 128 ? wxKey : int(WXK_NONE));
    }
    wxGrid* g = s.grid;
    // Up and down in a cell's text field end the edit and move on, as in any spreadsheet.
    const int code = event.GetKeyCode();
    if (t == wxEVT_KEY_DOWN && !event.HasAnyModifiers() && dynamic_cast<wxTextCtrl*>(window) &&
        window->GetParent() == g->GetGridWindow() && g->IsCellEditControlEnabled()) {
        if (code == WXK_UP || code == WXK_NUMPAD_UP) {
            g->MoveCursorUp(false);
            return true;
        }
        if (code == WXK_DOWN || code == WXK_NUMPAD_DOWN) {
            g->MoveCursorDown(false);
            return true;
        }
    }
    // The space bar ticks a check cell as a click does.
    if (t == wxEVT_KEY_DOWN && event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers() &&
        window == g->GetGridWindow() && !g->IsCellEditControlEnabled()) {
        const int col = g->GetGridCursorCol() + 1, row = g->GetGridCursorRow() + 1;
        if (row >= 1 && col >= 1 && s.FormatOf(col, row).type == SS_CELL_TYPE_CHECKBOX) {
            ClickButtonCell(s, col, row);
            return true;
        }
    }
    return false;
}

bool CSpreadSheet::MouseEvent(Sheet& s, wxMouseEvent& event, wxWindow* window) {
    m_lastInput = 1;
    const wxEventType t = event.GetEventType();
    // The second press of a double click is a press too.
    const bool left = t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK;
    const bool down = left || t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN || t == wxEVT_RIGHT_DCLICK ||
                      t == wxEVT_MIDDLE_DCLICK;
    SpreadEvent e(down ? EVT_SPREAD_MOUSE_DOWN : EVT_SPREAD_MOUSE_UP);
    if (left || t == wxEVT_LEFT_UP)
        e.button = 1;
    else if (t == wxEVT_RIGHT_DOWN || t == wxEVT_RIGHT_UP || t == wxEVT_RIGHT_DCLICK)
        e.button = 2;
    else
        e.button = 4;
    e.shift = ShiftState(event);
    const wxPoint p = ScreenToClient(window->ClientToScreen(event.GetPosition()));
    e.x = p.x;
    e.y = p.y;
    Raise(e);

    // A left click on a check or button cell clicks it, as it does in a dialog; the grid does not see it.
    wxGrid* g = s.grid;
    wxGridWindow* gridWindow = GridWindowOf(g, window);
    // A double click whose first click opened the cell's editor lands in the editor: still the cell's.
    if (t == wxEVT_LEFT_DCLICK && !gridWindow && g->IsCellEditControlEnabled() &&
        window->GetParent() == g->GetGridWindow())
        RaiseCell(EVT_SPREAD_DBL_CLICK, g->GetGridCursorCol() + 1, g->GetGridCursorRow() + 1);
    if (t == wxEVT_LEFT_UP) {
        m_approvedCol = m_approvedRow = 0;
        // The release of a press the grid did not see is not the grid's either.
        const bool swallow = m_pressRefused;
        m_pressRefused = false;
        return swallow;
    }
    if (!left || !gridWindow)
        return false;
    const wxPoint logical = g->CalcGridWindowUnscrolledPosition(event.GetPosition(), gridWindow);
    const int row = g->YToRow(logical.y) + 1;
    const int col = g->XToCol(logical.x) + 1;
    if (row < 1 || col < 1 || row > s.maxRows || col > s.maxCols)
        return false;
    // The owner is asked before the click takes the focus from a cell it may want to keep the user in.
    if (!AskLeave(s, col, row)) {
        m_pressRefused = true;
        return true;
    }
    m_approvedCol = col;
    m_approvedRow = row;
    const uint8_t type = s.FormatOf(col, row).type;
    const bool buttonCell = type == SS_CELL_TYPE_CHECKBOX || type == SS_CELL_TYPE_BUTTON;
    // The grid's own row selection would take a second click on a selected row away again.
    if (t == wxEVT_LEFT_DOWN && m_operationMode >= 2 && m_operationMode <= 5 &&
        (event.HasAnyModifiers() || !buttonCell)) {
        g->SetFocus();
        ClickSelectRow(s, col, row, event.ControlDown(), event.ShiftDown());
        m_pressRefused = true; // its release is not the grid's either
        return true;
    }
    if (event.HasAnyModifiers() || !buttonCell)
        return false;
    g->SetFocus();
    ClickButtonCell(s, col, row);
    return true;
}

void CSpreadSheet::ClickSelectRow(Sheet& s, int col, int row, bool control, bool shift) {
    wxGrid* g = s.grid;
    if (g->GetGridCursorRow() != row - 1 || g->GetGridCursorCol() != col - 1) {
        g->SetGridCursor(row - 1, col - 1);
        if (g->GetGridCursorRow() != row - 1 || g->GetGridCursorCol() != col - 1)
            return; // the owner kept the cursor where it was
    }
    const bool extended = m_operationMode == 5;
    if (extended && shift && m_selectAnchorRow >= 1 && m_selectAnchorRow <= s.maxRows) {
        if (!control)
            g->ClearSelection();
        g->SelectBlock(std::min(m_selectAnchorRow, row) - 1, 0, std::max(m_selectAnchorRow, row) - 1,
                       s.maxCols - 1, true);
    } else if ((extended && control) || m_operationMode == 4) {
        if (g->IsInSelection(row - 1, col - 1))
            g->DeselectRow(row - 1);
        else
            g->SelectRow(row - 1, true);
        m_selectAnchorRow = row;
    } else {
        g->SelectRow(row - 1, false);
        m_selectAnchorRow = row;
    }
    RaiseCell(EVT_SPREAD_CLICK, col, row);
}

void CSpreadSheet::ClickButtonCell(Sheet& s, int col, int row) {
    wxGrid* g = s.grid;
    if (g->GetGridCursorRow() != row - 1 || g->GetGridCursorCol() != col - 1) {
        g->SetGridCursor(row - 1, col - 1);
        if (g->GetGridCursorRow() != row - 1 || g->GetGridCursorCol() != col - 1)
            return; // the owner kept the cursor where it was
    }
    RaiseCell(EVT_SPREAD_CLICK, col, row);
    const grid::Format& f = s.FormatOf(col, row);
    if (f.lock && s.protect)
        return;
    if (f.type == SS_CELL_TYPE_BUTTON) {
        SpreadEvent e(EVT_SPREAD_BUTTON_CLICKED);
        e.col = col;
        e.row = row;
        Raise(e);
        return;
    }
    // A check cell is in edit mode for the time of its click, and leaves it changed.
    SpreadEvent enter(EVT_SPREAD_EDIT_MODE);
    enter.col = col;
    enter.row = row;
    enter.mode = 1;
    m_checkEditCol = col;
    m_checkEditRow = row;
    Raise(enter);
    grid::Cell& cell = s.cells[row][col];
    const bool ticked = cell.text != "1";
    cell.text = ticked ? "1" : "0";
    m_rowChanged = true;
    g->RefreshBlock(row - 1, col - 1, row - 1, col - 1);
    SpreadEvent click(EVT_SPREAD_BUTTON_CLICKED);
    click.col = col;
    click.row = row;
    click.buttonDown = ticked ? 1 : 0;
    Raise(click);
    EndCheckEdit();
}

void CSpreadSheet::EndCheckEdit() {
    if (m_checkEditCol == 0)
        return;
    SpreadEvent leave(EVT_SPREAD_EDIT_MODE);
    leave.col = m_checkEditCol;
    leave.row = m_checkEditRow;
    leave.mode = 0;
    leave.changeMade = true;
    m_checkEditCol = m_checkEditRow = 0;
    Raise(leave);
}

void CSpreadSheet::OnSelectCell(Sheet& s, wxGridEvent& event) {
    wxGrid* g = s.grid;
    const int col = event.GetCol() + 1, row = event.GetRow() + 1;
    const bool approved = col == m_approvedCol && row == m_approvedRow;
    m_approvedCol = m_approvedRow = 0;
    if (m_programMove || approved || g->GetGridCursorRow() < 0 || AskLeave(s, col, row))
        event.Skip();
    else
        event.Veto();
}

bool CSpreadSheet::AskLeave(Sheet& s, int newCol, int newRow) {
    wxGrid* g = s.grid;
    const int oldRow = g->GetGridCursorRow() + 1, oldCol = g->GetGridCursorCol() + 1;
    if (oldRow < 1 || oldCol < 1 || (newCol == oldCol && newRow == oldRow))
        return true;
    // The cell's edit ends before the cursor leaves it, so that the owner sees its new value.
    if (g->IsCellEditControlEnabled())
        g->DisableCellEditControl();
    SpreadEvent leave(EVT_SPREAD_LEAVE_CELL);
    leave.col = oldCol;
    leave.row = oldRow;
    leave.newCol = newCol;
    leave.newRow = newRow;
    // An owner that puts the cell back into edit mode keeps the user in it. The editor opens again once
    // the closing of the old one has gone through.
    m_inLeave = true;
    m_reopenEdit = false;
    bool stay = !Raise(leave) || m_reopenEdit;
    if (!stay && newRow != oldRow) {
        SpreadEvent rowEvent(EVT_SPREAD_LEAVE_ROW);
        rowEvent.row = oldRow;
        rowEvent.newRow = newRow;
        rowEvent.changeMade = m_rowChanged;
        stay = !Raise(rowEvent) || m_reopenEdit;
        if (!stay)
            m_rowChanged = false;
    }
    m_inLeave = false;
    if (m_reopenEdit) {
        m_reopenEdit = false;
        CallAfter([this] { SetEditMode(true); });
    }
    return !stay;
}

void CSpreadSheet::OnEditorShown(Sheet& s, wxGridEvent& event) {
    const int col = event.GetCol() + 1, row = event.GetRow() + 1;
    const short source = m_lastInput;
    m_lastInput = 0;
    // Check cells change by a click or the space bar, never in an editor.
    if (s.FormatOf(col, row).type == SS_CELL_TYPE_CHECKBOX) {
        event.Veto();
        return;
    }
    SpreadEvent before(EVT_SPREAD_BEFORE_EDIT_MODE);
    before.col = col;
    before.row = row;
    before.mode = source;
    if (!Raise(before)) {
        event.Veto();
        return;
    }
    SpreadEvent enter(EVT_SPREAD_EDIT_MODE);
    enter.col = col;
    enter.row = row;
    enter.mode = 1;
    m_leaveEditAtOnce = false;
    m_inEditEntry = true;
    Raise(enter);
    m_inEditEntry = false;
    if (m_leaveEditAtOnce) {
        m_leaveEditAtOnce = false;
        event.Veto();
        return;
    }
    m_editText = s.GetText(col, row);
    event.Skip();
}

void CSpreadSheet::OnEditorCreated(Sheet& s, wxGridEditorCreatedEvent& event) {
    event.Skip();
    wxGrid* g = s.grid;
    wxControl* control = event.GetControl();
    // The editor is made once per kind of cell and serves every cell of that kind: the cell is the cursor's.
    if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
        combo->Bind(wxEVT_COMBOBOX, [this, &s, g, combo](wxCommandEvent& e) {
            e.Skip();
            const int col = g->GetGridCursorCol() + 1, row = g->GetGridCursorRow() + 1;
            if (col < 1 || row < 1)
                return;
            s.SetCurSel(col, row, static_cast<short>(combo->GetSelection()));
            m_editText = s.GetText(col, row);
            RaiseCell(EVT_SPREAD_COMBO_SEL_CHANGE, col, row);
        });
    }
    if (auto* entry = dynamic_cast<wxTextEntry*>(control)) {
        control->Bind(wxEVT_TEXT, [this, g, entry](wxCommandEvent& e) {
            e.Skip();
            const wxString text = entry->GetValue();
            if (!g->IsCellEditControlEnabled() || text == m_editText)
                return;
            m_editText = text;
            RaiseCell(EVT_SPREAD_EDIT_CHANGE, g->GetGridCursorCol() + 1, g->GetGridCursorRow() + 1);
        });
    }
}

void CSpreadSheet::OnEndEdit(const wxGrid*, int row, int col, bool changed, short error) {
    if (error != 0) {
        SpreadEvent e(EVT_SPREAD_EDIT_ERROR);
        e.col = col + 1;
        e.row = row + 1;
        e.error = error;
        Raise(e);
    }
    // A changed cell leaves edit mode once its value is stored.
    if (changed)
        return;
    SpreadEvent leave(EVT_SPREAD_EDIT_MODE);
    leave.col = col + 1;
    leave.row = row + 1;
    leave.mode = 0;
    Raise(leave);
}

void CSpreadSheet::OnCellChanged(Sheet&, wxGridEvent& event) {
    event.Skip();
    const int col = event.GetCol() + 1, row = event.GetRow() + 1;
    m_rowChanged = true;
    SpreadEvent leave(EVT_SPREAD_EDIT_MODE);
    leave.col = col;
    leave.row = row;
    leave.mode = 0;
    leave.changeMade = true;
    Raise(leave);
    RaiseCell(EVT_SPREAD_CHANGE, col, row);
}

void CSpreadSheet::OnColMove(Sheet& s, wxGridEvent& event) {
    wxGrid* g = s.grid;
    const int moved = event.GetCol();
    SpreadEvent before(EVT_SPREAD_BEFORE_COL_MOVE);
    before.col = before.col2 = moved + 1;
    // Where the column is dropped: the column under the pointer.
    wxWindow* labels = g->GetGridColLabelWindow();
    const wxPoint p = labels->ScreenToClient(wxGetMousePosition());
    const int under = g->XToCol(g->CalcUnscrolledPosition(p).x, true);
    before.newCol = under >= 0 ? g->GetColPos(under) + 1 : s.maxCols;
    if (!Raise(before)) {
        event.Veto();
        return;
    }
    event.Skip();
    // A moved column takes its cells, item data and width along, so that column numbers stay what the
    // user sees; wx's own display reordering is undone once the move is through.
    Sheet* raw = &s;
    CallAfter([this, raw, moved] {
        for (const auto& sh : m_sheets) {
            if (sh.get() != raw)
                continue;
            const int to = raw->grid->GetColPos(moved);
            raw->grid->ResetColPos();
            if (to != moved)
                MoveColumn(*raw, moved + 1, to + 1);
        }
    });
}

void CSpreadSheet::OnColSize(Sheet& s, wxGridSizeEvent& event) {
    event.Skip();
    const int col = event.GetRowOrCol() + 1;
    if (col < 1 || col > s.maxCols)
        return;
    // The width the user gave is the column's width from now on.
    s.cols[col].width = static_cast<double>(s.grid->GetColSize(col - 1)) / CharWidth(s);
    SpreadEvent e(EVT_SPREAD_COL_WIDTH_CHANGE);
    e.col = e.col2 = col;
    Raise(e);
}

} // namespace plat
