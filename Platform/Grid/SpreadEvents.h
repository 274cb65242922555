// Notifications the spreadsheet control raises to its owner. They are command events, so they travel from
// the control to its parent window (the view or dialog that hosts it) like a control notification. Each
// comment gives the control's own event number where it has one and the fields the event fills; an owner
// answers through the fields marked as out.
#pragma once

#include <wx/event.h>

namespace plat {

class SpreadEvent : public wxCommandEvent {
public:
    explicit SpreadEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}

    wxEvent* Clone() const override { return new SpreadEvent(*this); }

    // Cell coordinates in the control's numbering (row 0 / column 0 are the headers).
    int col = 0;
    int row = 0;
    int col2 = 0;
    int row2 = 0;
    // Where the cursor goes (leave cell, leave row); where a moved column goes (before column move).
    int newCol = 0;
    int newRow = 0;
    // Sheets (1-based) of a sheet change.
    int oldSheet = 0;
    int newSheet = 0;
    // Edit mode: 1 entering, 0 leaving; before edit mode: 1 mouse, 2 key, 0 the program.
    short mode = 0;
    // Edit mode leaving, leave row: the user changed the cell (the row).
    bool changeMade = false;
    // Button clicked: the check cell's new state (1 ticked, 0 clear); 0 for a push button.
    short buttonDown = 0;
    // Edit error: 1 a value outside the cell's range, 2 a text the cell type does not take.
    short error = 0;
    // Key down and key up: the Windows virtual-key code; key press: the character. In and out: the owner
    // may put another key in its place or 0 to swallow it.
    int key = 0;
    // Key and mouse events: 1 Shift, 2 Ctrl, 4 Alt held.
    short shift = 0;
    // Mouse events: 1 left, 2 right, 4 middle button; position in pixels in the control's client area.
    short button = 0;
    int x = 0;
    int y = 0;
    // Text tip fetch, out: whether a tip shows over the cell, and its text. The toolkit sizes and wraps
    // its tips itself.
    bool showTip = false;
    wxString tipText;
    // Out: an owner that refuses what the event announces sets this; the control then leaves things as
    // they were.
    bool cancel = false;
};

// 3: a button or check cell was clicked (col, row, buttonDown).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_BUTTON_CLICKED, SpreadEvent);
// 4: the user changed a cell's value and left its editor (col, row).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_CHANGE, SpreadEvent);
// 5: a click on a cell or header (col, row).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_CLICK, SpreadEvent);
// 6: the user resized columns col to col2.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_COL_WIDTH_CHANGE, SpreadEvent);
// 11: a double click on a cell (col, row).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_DBL_CLICK, SpreadEvent);
// 14: the editor refused what the user entered (col, row, error); the cell keeps its value.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_EDIT_ERROR, SpreadEvent);
// 15: a cell enters (mode 1) or leaves (mode 0, changeMade) edit mode.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_EDIT_MODE, SpreadEvent);
// 17: the user moves the active cell (col, row to newCol, newRow); cancel keeps it where it is.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_LEAVE_CELL, SpreadEvent);
// 18: after a leave cell into another row (row, newRow, changeMade); cancel keeps the cell where it is.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_LEAVE_ROW, SpreadEvent);
// 31: the user picked another entry of a combo cell (col, row); the cell already holds it.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_COMBO_SEL_CHANGE, SpreadEvent);
// 33: the text in a cell's editor changed while the user types (col, row); GetText reads the editor's text.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_EDIT_CHANGE, SpreadEvent);
// 121: the user asks for another sheet (oldSheet, newSheet); cancel keeps the old one.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_SHEET_CHANGING, SpreadEvent);
// 122: the sheet the user asked for is shown (oldSheet, newSheet).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_SHEET_CHANGED, SpreadEvent);
// 125: a cell is about to enter edit mode (col, row, mode); cancel keeps it out.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_BEFORE_EDIT_MODE, SpreadEvent);
// 128: the user drops column col (to col2) at position newCol; cancel leaves the columns where they are.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_BEFORE_COL_MOVE, SpreadEvent);
// The pointer comes to a cell or a column's title (row 0) while text tips are on (col, row; showTip and
// tipText out).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_TEXT_TIP_FETCH, SpreadEvent);
// Key down, key press, key up (key in and out, shift).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_KEY_DOWN, SpreadEvent);
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_KEY_PRESS, SpreadEvent);
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_KEY_UP, SpreadEvent);
// Mouse down and up anywhere on the grid (button, shift, x, y).
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_MOUSE_DOWN, SpreadEvent);
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_MOUSE_UP, SpreadEvent);

// The Windows virtual-key code of a wx key code (keypad keys keep their own codes), 0 for none.
int VirtualKeyFromWx(int wxKey);
// The wx key code of a Windows virtual-key code, 0 for none.
int WxKeyFromVirtualKey(int vk);

} // namespace plat
