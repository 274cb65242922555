// The radio view's answers to the grid's events: edits, combo changes, clicks, keys, column moves, sheet
// changes and leaving a cell. They keep the document's modified flag, the framework's row state, the linked
// columns of a row and the column layout in step with what the user does.
#include <wx/menu.h>

#include "Platform/Accessibility.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioView.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

constexpr UINT IDS_RX_FREQUENCY_FIRST = 4218;
constexpr COLORREF kWhite = 0xFFFFFF;
// While this bit is set in m_dwViewFlags, OnGridSheetChanging lets the switch through without
// checking the cell being left.
constexpr DWORD kViewFlagSwitchingSheets = 0x40;
constexpr int kCtrlHeld = 2;

// These are the Windows virtual key codes. OnGridKeyDown tests two of their runs as ranges: 37 to
// 40 takes in the four arrows, and 96 to 105 the ten digits of the numeric pad.
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_LEFT = 37;
constexpr int VK_DOWN = 40;
constexpr int VK_DELETE = 46;
constexpr int VK_NUMPAD0 = 96;
constexpr int VK_NUMPAD9 = 105;

} // namespace

// ---- Wiring

void CBaseRadioView::BindGridEvents() {
    // Bind adds a handler rather than replacing one, so a second pass would run the handlers that
    // skip, such as the width and focus ones, twice. The flag is set only once a grid exists, so a
    // call that comes too early can be repeated.
    if (!m_Spread || m_bGridEventsBound)
        return;
    m_bGridEventsBound = true;
    using plat::SpreadEvent;
    m_Spread->Bind(plat::EVT_SPREAD_BEFORE_COL_MOVE, &CFormExEx::OnBeforeColMove,
                   static_cast<CFormExEx*>(this));
    m_Spread->Bind(plat::EVT_SPREAD_BEFORE_EDIT_MODE, &CBaseRadioView::OnGridBeforeEditMode, this);
    m_Spread->Bind(plat::EVT_SPREAD_BUTTON_CLICKED, &CBaseRadioView::OnGridButtonClicked, this);
    m_Spread->Bind(plat::EVT_SPREAD_CHANGE, &CBaseRadioView::OnGridChange, this);
    // Only the fact that a width changed is noted here, as slot 0 notes a column move in
    // OnGridMouseUp. Skip lets other handlers of the event run too.
    m_Spread->Bind(plat::EVT_SPREAD_COL_WIDTH_CHANGE, [this](SpreadEvent& event) {
        m_nModuleValue[2] = 1;
        event.Skip();
    });
    m_Spread->Bind(plat::EVT_SPREAD_COMBO_SEL_CHANGE, &CBaseRadioView::OnGridComboChange, this);
    m_Spread->Bind(plat::EVT_SPREAD_DBL_CLICK, &CBaseRadioView::OnGridDblClick, this);
    m_Spread->Bind(plat::EVT_SPREAD_EDIT_CHANGE, &CBaseRadioView::OnGridEditChange, this);
    m_Spread->Bind(plat::EVT_SPREAD_EDIT_ERROR,
                   [this](SpreadEvent& event) { HandleEditError(event.col, event.row, event.error); });
    m_Spread->Bind(plat::EVT_SPREAD_EDIT_MODE, &CBaseRadioView::OnGridEditMode, this);
    m_Spread->Bind(plat::EVT_SPREAD_KEY_DOWN, &CBaseRadioView::OnGridKeyDown, this);
    m_Spread->Bind(plat::EVT_SPREAD_KEY_PRESS, &CBaseRadioView::OnGridKeyPress, this);
    m_Spread->Bind(plat::EVT_SPREAD_LEAVE_CELL, &CBaseRadioView::OnGridLeaveCell, this);
    m_Spread->Bind(plat::EVT_SPREAD_MOUSE_DOWN, &CBaseRadioView::OnGridMouseDown, this);
    m_Spread->Bind(plat::EVT_SPREAD_MOUSE_UP, &CBaseRadioView::OnGridMouseUp, this);
    m_Spread->Bind(plat::EVT_SPREAD_SHEET_CHANGING, &CBaseRadioView::OnGridSheetChanging, this);
    m_Spread->Bind(plat::EVT_SPREAD_SHEET_CHANGED, &CBaseRadioView::OnGridSheetChanged, this);
    m_Spread->Bind(plat::EVT_SPREAD_TEXT_TIP_FETCH, &CBaseRadioView::OnGridTextTipFetch, this);
    m_Spread->SetTextTip(1);
    // Focus events have to be skipped, or the toolkit's own focus handling for the window would
    // not run.
    if (wxWindow* form = GetFormWindow())
        form->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            SetParentTitle();
            AnnounceActiveColumn(EVENT_OBJECT_FOCUS);
        });
}

// The grid reads and writes through a current sheet, column and row, which need not be where the
// user is. This points the sheet part at the one on screen before a handler touches cells.
void CBaseRadioView::SelectEventSheet() {
    if (m_Spread)
        m_Spread->SetSheet(m_Spread->GetActiveSheet());
}

// The child id sent to the screen reader is the active column's number. Sheets are announced with
// 200 added, so sheet 3 goes out as 203 and stays apart from column 3.
void CBaseRadioView::AnnounceActiveColumn(DWORD event) {
    if (m_Spread)
        NotifyWinEvent(event, GetSafeHwnd(), OBJID_CLIENT, m_Spread->GetActiveCol());
}

void CBaseRadioView::AnnounceSheetThenColumn(int sheet) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, 200 + sheet);
    // The column follows on a timer, so the reader has said the sheet first without the window waiting.
    SetTimer(tunerdeck::kAnnounceColumnTimer, 100);
}

// Users can move columns, so code asks for the id stored with a column instead of relying on its
// position. The call also moves the grid's current column to col: a caller that reads a cell
// afterwards has to set column and row again. Without a grid the answer is 0.
int CBaseRadioView::ColumnIdOf(LONG col) {
    if (!m_Spread)
        return 0;
    m_Spread->SetCol(col);
    return static_cast<int>(m_Spread->GetColItemData());
}

void CBaseRadioView::MarkModified() {
    if (CBaseDocument* doc = GetDocument())
        doc->SetModifiedFlag(true);
}

// ---- Hooks with their base answers

bool CBaseRadioView::PrepareChannelForPaste(StdMemory*) {
    return true;
}
// AcceptCellEdit calls this for the CTCSS and DCS columns, after the new value has passed
// ValidateCell.
void CBaseRadioView::HandleSpecialColumnChange(int, LONG) {}
// True means the override has dealt with the key, and OnGridKeyPress then passes on whatever it
// left in the short. False sends the key through the checks for its column.
bool CBaseRadioView::HandleKeyPress(short*) {
    return false;
}
// True makes OnGridBeforeEditMode take the override's cancel value and skip its own test for a
// receive frequency.
bool CBaseRadioView::HandleEditModeEvent(LONG, LONG, short, LONG, bool*) {
    return false;
}
// OnGridEditMode asks this first, both when an editor opens and when it closes. True skips the
// rest of that handler, including its noting of a changed cell and row.
bool CBaseRadioView::HandleLeaveRow(LONG, LONG, short, bool) {
    return false;
}
// True ends OnGridLeaveCell at once with the override's cancel value, so the cell is neither
// checked nor committed there and the move is not announced.
bool CBaseRadioView::HandleCellEvent17(LONG, LONG, LONG, LONG, bool*) {
    return false;
}
void CBaseRadioView::HandleCellChange(LONG, LONG) {}

// The value comes from the tone mode column: the combo's selected index is looked up in the tone
// mode value list. With no list, no selection or an index past the end, the result is 0.
int CBaseRadioView::GetRowOperatingMode(LONG row) {
    const short index = GetComboCurSel(COL_TONE_MODE, row);
    const ValueList& list = m_ValueLists[VL_TONE_MODE];
    return list.values && index >= 0 && index < list.count ? list.values[index] : 0;
}

// ---- Button clicked, change, double click

void CBaseRadioView::OnGridButtonClicked(plat::SpreadEvent& event) {
    OnButtonClicked(event.col, event.row, event.buttonDown);
}

// The first test stops the handler from answering changes the view makes itself, which are
// bracketed by m_bProgrammaticChange.
void CBaseRadioView::OnButtonClicked(LONG col, LONG row, short) {
    if (m_bProgrammaticChange || !m_Spread)
        return;
    const bool allowed = ButtonClick(col, row);
    // The cell is selected again because ButtonClick may have left the grid pointing at another
    // one, and the type read next must be that of the clicked cell.
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    const short type = m_Spread->GetCellType();
    // A refused check box has already changed on screen, so it is put back to unchecked. The flag
    // keeps that write from being taken for another click.
    if (!allowed && type == plat::SS_CELL_TYPE_CHECKBOX) {
        m_bProgrammaticChange = true;
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        m_Spread->SetText("0");
        m_bProgrammaticChange = false;
    }
    // A push button holds no data, so clicking one does not by itself mark the document as
    // changed.
    if (type != plat::SS_CELL_TYPE_BUTTON) {
        MarkModified();
        if (type == plat::SS_CELL_TYPE_CHECKBOX)
            m_Spread->SetEditMode(false);
    }
}

void CBaseRadioView::OnGridChange(plat::SpreadEvent& event) {
    if (!m_Spread)
        return;
    const LONG col = event.col, row = event.row;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    // A combo change goes through the same ButtonClick as a click does, but its answer is not used
    // here.
    if (m_Spread->GetCellType() == plat::SS_CELL_TYPE_COMBOBOX)
        ButtonClick(col, row);
    HandleCellChange(col, row);
    MarkModified();
    // This is what later makes LeaveChannelCell call LeavingRow when the user moves to another
    // row.
    m_bRowModified = true;
}

void CBaseRadioView::OnGridDblClick(plat::SpreadEvent& event) {
    if (!m_Spread)
        return;
    m_Spread->SetCol(event.col);
    m_Spread->SetRow(event.row);
    if (m_Spread->GetLock())
        return;
    HandleDblClickInCell(event.col, event.row);
}

// ---- Typing into a cell

void CBaseRadioView::OnGridEditChange(plat::SpreadEvent& event) {
    if (!m_Spread || IsSpecialRow(GetCurrentSheet(), event.row))
        return;
    const LONG row = event.row;
    // Outside simple mode the show-name column follows the name at each keystroke: the first
    // letter typed sets it to 1 and clearing the cell sets it to 0. In simple mode AcceptCellEdit
    // does the same once the name has been accepted.
    if (ColumnIdOf(event.col) == COL_NAME && m_bShowNameAuto && !IsSimpleMode()) {
        m_Spread->SetCol(event.col);
        m_Spread->SetRow(row);
        const BYTE value = m_Spread->GetText().empty() ? 0 : 1;
        if (const LONG showCol = FindColumn(COL_SHOW_NAME); showCol != 0) {
            m_Spread->SetCol(showCol);
            m_Spread->SetRow(row);
            const short type = m_Spread->GetCellType();
            // The flag keeps OnButtonClicked from treating this write as the user's own click.
            m_bProgrammaticChange = true;
            if (type == plat::SS_CELL_TYPE_COMBOBOX)
                SetComboCurSel(COL_SHOW_NAME, row, value);
            else if (type == plat::SS_CELL_TYPE_CHECKBOX)
                SetCheck(COL_SHOW_NAME, row, value);
            m_bProgrammaticChange = false;
        }
    }
    MarkModified();
}

void CBaseRadioView::OnGridEditMode(plat::SpreadEvent& event) {
    if (!m_Spread || HandleLeaveRow(event.col, event.row, event.mode, event.changeMade))
        return;
    SelectEventSheet();
    const LONG col = event.col, row = event.row;
    // Mode 1 is the editor opening: a cell that may not be edited is closed again, and the text
    // before the edit is kept in m_strWork. Otherwise the editor is closing, and a change sets two
    // flags: one makes AcceptCellEdit check the cell, the other makes LeaveChannelCell check the
    // row.
    if (event.mode == 1) {
        if (!CanEditCell(col, row))
            m_Spread->SetEditMode(false);
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        m_strWork = m_Spread->GetText();
    } else if (event.changeMade) {
        m_bCellChanged = true;
        m_bRowModified = true;
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        // A check box changes without an editor: the reader hears its new state where the user is.
        if (m_Spread->GetCellType() == plat::SS_CELL_TYPE_CHECKBOX) {
            AnnounceActiveColumn(EVENT_OBJECT_STATECHANGE);
            AnnounceActiveColumn(EVENT_OBJECT_FOCUS);
        }
    }
}

void CBaseRadioView::OnGridBeforeEditMode(plat::SpreadEvent& event) {
    bool cancel = event.cancel;
    if (HandleEditModeEvent(event.col, event.row, event.mode, 0, &cancel)) {
        event.cancel = cancel;
        return;
    }
    if (!m_Spread)
        return;
    SelectEventSheet();
    const LONG row = event.row;
    const LONG rxCol = FindColumn(COL_RX_FREQUENCY);
    if (rxCol == 0)
        return;
    m_Spread->SetCol(rxCol);
    m_Spread->SetRow(row);
    // The receive frequency cell's background decides whether the row takes part: if it is not
    // white, or the row is special, the event keeps the cancel value it came with.
    if (m_Spread->GetBackColor() != kWhite || IsSpecialRow(GetCurrentSheet(), row))
        return;
    event.cancel = false;
    // The other cells of a row stay closed until it has a receive frequency; that column itself
    // can be opened, or an empty row could not be started. The text read is that of the receive
    // cell selected above.
    if (event.col != rxCol && m_Spread->GetText().empty()) {
        event.cancel = true;
        // Showing the message can take the focus from the grid. With events off, OnGridLeaveCell
        // returns at once and does not check the cell while the box is open.
        m_bEventsEnabled = false;
        ResourceMessageBoxLocal(GetSafeHwnd(), DocGetResString(IDS_RX_FREQUENCY_FIRST), IDS_MODULE_TITLE,
                                MB_OK);
        m_bEventsEnabled = true;
    }
    // These two numbers are compared with the grid position, not with a column id. If the row's
    // bank combo stands at its first entry, the text in column 52 is cleared.
    if (event.col == 51 || event.col == 52) {
        if (const LONG bankCol = FindColumn(COL_BANK); bankCol != 0) {
            m_Spread->SetCol(bankCol);
            m_Spread->SetRow(row);
            if (m_Spread->GetTypeComboBoxCurSel() == 0) {
                m_Spread->SetCol(52);
                m_Spread->SetText(wxString());
            }
        }
    }
}

// ---- Keys

void CBaseRadioView::OnGridKeyDown(plat::SpreadEvent& event) {
    if (!m_Spread || event.key == VK_TAB)
        return;
    // The refused text is put back before the grid acts on the key, so the editor closes over the
    // restored value.
    if (event.key == VK_ESCAPE) {
        UndoRefusedEdit();
        return;
    }
    const LONG col = m_Spread->GetActiveCol();
    if (ColumnIdOf(col) != COL_BANK_CHANNEL)
        return;
    const int key = event.key;
    // From here on the column is the bank channel. Arrows and numeric pad digits pass unchanged,
    // Backspace and Delete empty the whole cell, and other keys are zeroed.
    if ((key >= VK_LEFT && key <= VK_DOWN) || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9))
        return;
    if (key == VK_BACK || key == VK_DELETE) {
        m_Spread->SetCol(col);
        m_Spread->SetRow(m_Spread->GetActiveRow());
        m_strWork = m_Spread->GetText() + "D";
        m_Spread->SetText(wxString());
        // The text was cleared by code, so the flag is set by hand to have AcceptCellEdit check
        // the cell when the user leaves it.
        m_bCellChanged = true;
        return;
    }
    event.key = 0;
}

void CBaseRadioView::OnGridKeyPress(plat::SpreadEvent& event) {
    short key = static_cast<short>(event.key);
    if (HandleKeyPress(&key)) {
        event.key = key;
        return;
    }
    // Codes below 14 are control characters such as Backspace (8), Tab (9) and Enter (13). They
    // pass unfiltered, so editing and moving still work in the restricted columns.
    if (!m_Spread || key < 14)
        return;
    const LONG col = m_Spread->GetActiveCol();
    const LONG row = m_Spread->GetActiveRow();
    const int colId = ColumnIdOf(col);
    if (colId == COL_NAME) {
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        // The key is raised to upper case before ValidateKeyPress, so the check sees the character
        // that will be stored.
        if (m_Spread->GetTypeEditCharCase() == 2)
            key = static_cast<short>(wxToupper(key));
        key = ValidateKeyPress(key);
    } else if (colId >= 60 && colId <= 69) {
        key = HandleRadioSpecificColKeyPress(key);
    } else if (colId == COL_OFFSET_FREQUENCY) {
        // An offset may be typed with a unit, so digits, spaces and the letters of MHz and kHz
        // pass in either case, as does the decimal sign in m_chDecimal. Thus "600 kHz" can be
        // typed, while an "x" becomes 0.
        static const wxString kOffsetCharacters = "0123456789 mMkKhHzZ";
        if (kOffsetCharacters.Find(static_cast<wxChar>(key)) == wxNOT_FOUND && key != m_chDecimal)
            key = 0;
    } else if (colId == COL_BANK_CHANNEL) {
        // A bank channel has no meaning without a bank, so nothing can be typed until the row's
        // bank cell is filled.
        if (GetCellText(COL_BANK, row).empty())
            key = 0;
    }
    event.key = key;
}

// ---- Leaving a cell

void CBaseRadioView::UndoRefusedEdit() {
    // Escape gives text back only when the active cell is the one refused, on the same sheet.
    // Elsewhere it does its ordinary work and the refusal stays on record. The caller has already
    // made sure that there is a grid.
    if (!m_RefusedEdit || m_Spread->GetActiveSheet() != m_RefusedEdit->sheet)
        return;
    m_Spread->SetSheet(m_RefusedEdit->sheet);
    if (m_Spread->GetActiveCol() != m_RefusedEdit->col || m_Spread->GetActiveRow() != m_RefusedEdit->row)
        return;
    // The open editor is left to close as Escape closes it: unchanged, so the cell keeps this text.
    m_Spread->SetCol(m_RefusedEdit->col);
    m_Spread->SetRow(m_RefusedEdit->row);
    m_Spread->SetText(m_RefusedEdit->before);
    // Flag and record go together: a record left behind would make AcceptCellEdit treat the
    // restored cell as changed again.
    m_bCellChanged = false;
    m_RefusedEdit.reset();
}

void CBaseRadioView::OnGridLeaveCell(plat::SpreadEvent& event) {
    if (!m_bEventsEnabled || !m_Spread)
        return;
    bool cancel = false;
    if (HandleCellEvent17(event.col, event.row, event.newCol, event.newRow, &cancel)) {
        event.cancel = cancel;
        return;
    }
    // While the hold is on, the move is cancelled and the editor reopened, before any check of the
    // cell.
    if (m_bHoldInCell) {
        event.cancel = true;
        m_Spread->SetEditMode(true);
        return;
    }
    const LONG col = event.col, row = event.row;
    const int sheet = m_Spread->GetActiveSheet();
    // A special row is neither checked nor committed, but the reader follows the move as on any row.
    if (!IsSpecialRow(sheet, row) && !LeaveChannelCell(event, sheet))
        return;
    // A move within a column is told as a new value, a move to another column as a new name, even
    // if the row changes too. From column 3, row 5, going to row 6 gives a value change; going to
    // column 4, row 6 gives a name change.
    DWORD change = 0;
    if (event.newCol == col && event.newRow != row)
        change = EVENT_OBJECT_VALUECHANGE;
    else if (event.newCol != col)
        change = EVENT_OBJECT_NAMECHANGE;
    // The reader asks about the active cell: told once the move is done, it hears the cell the user went to.
    CallAfter([this, change] {
        if (change != 0)
            AnnounceActiveColumn(change);
        AnnounceActiveColumn(EVENT_OBJECT_FOCUS);
    });
}

bool CBaseRadioView::LeaveChannelCell(plat::SpreadEvent& event, int sheet) {
    const LONG col = event.col, row = event.row;
    // There are two gates: the cell is checked on each move, the row only when it was modified and
    // the user goes to a different one. Either can cancel the move.
    m_Spread->SetSheet(sheet);
    if (!AcceptCellEdit(sheet, col, row)) {
        // The check showed why; the user stays in the cell, or gives it back what it held with Escape.
        event.cancel = true;
        return false;
    }
    m_Spread->SetSheet(sheet);
    if (m_bRowModified && event.newRow != row) {
        if (!LeavingRow(row)) {
            event.cancel = true;
            return false;
        }
        // The flag is cleared only after LeavingRow agrees, so a row that was refused is checked
        // again at the next attempt to leave it.
        m_bRowModified = false;
    }
    return true;
}

// Both leaving a cell and changing sheets commit an edit through here. False means the edit was
// refused and remembered with KeepRefusal, and the caller must cancel the move. An unchanged cell
// skips the checks and is accepted.
bool CBaseRadioView::AcceptCellEdit(int sheet, LONG col, LONG row) {
    m_Spread->SetSheet(sheet);
    const int colId = ColumnIdOf(col);
    // A refused cell's edit waits for its check until it is put right or given back.
    if (IsRefusedCell(sheet, col, row))
        m_bCellChanged = true;
    if (m_bCellChanged) {
        if (!ValidateCell(col, row, true)) {
            KeepRefusal(sheet, col, row);
            return false;
        }
        switch (colId) {
        case COL_TX_FREQUENCY: {
            // The three cells get back their row's ordinary text colour: row 4 takes
            // m_crAltRowFore, row 5 takes m_crNormalText.
            const COLORREF colour = row % 2 == 0 ? m_crAltRowFore : m_crNormalText;
            for (int id : {COL_OFFSET_FREQUENCY, COL_TX_FREQUENCY, COL_OFFSET_DIRECTION})
                if (const LONG c = FindColumn(id); c != 0)
                    SetCellTextColor(c, row, colour);
            break;
        }
        case COL_OFFSET_FREQUENCY:
            // The typed text is read as a number and written back through SetOffsetFrequency, so
            // the cell ends up holding the value as the view writes it.
            SetOffsetFrequency(row, GetLong(COL_OFFSET_FREQUENCY, row));
            break;
        case COL_OPERATING_MODE:
        case COL_TX_OPERATING_MODE: {
            // Both mode columns share this path. colId picks the combo that was changed, and its
            // index is turned into a mode before the dependent cells are adjusted.
            const short index = GetComboCurSel(colId, row);
            m_Spread->SetRow(row);
            const int mode = GetOperatingMode(index);
            ToggleOperatingModes(row, static_cast<BYTE>(mode));
            ToggleComboForOperatingMode(mode, row);
            break;
        }
        case COL_TONE_MODE:
            ToggleToneModes(row, static_cast<BYTE>(GetRowOperatingMode(row)));
            break;
        case COL_CTCSS:
        case COL_DCS:
            HandleSpecialColumnChange(colId, row);
            break;
        case COL_NAME:
            if (IsSimpleMode()) {
                const BYTE value = GetCellText(COL_NAME, row).empty() ? 0 : 1;
                if (const LONG showCol = FindColumn(COL_SHOW_NAME); showCol != 0) {
                    m_Spread->SetCol(showCol);
                    m_Spread->SetRow(row);
                    if (m_Spread->GetCellType() == plat::SS_CELL_TYPE_COMBOBOX)
                        SetComboCurSel(COL_SHOW_NAME, row, value);
                    else
                        SetCheck(COL_SHOW_NAME, row, value);
                }
            }
            break;
        default:
            if (colId >= 60 && colId <= 69) {
                // A radio's own check can still refuse a value that ValidateCell passed. The
                // result starts at 0, so a handler that writes nothing accepts the cell.
                int refused = 0;
                HandleLeaveRadioSpecificCell(colId, row, &refused);
                if (refused) {
                    KeepRefusal(sheet, col, row);
                    return false;
                }
            }
            break;
        }
    }
    CellEditAccepted(sheet, col, row);
    return true;
}

// ---- Mouse

void CBaseRadioView::OnGridMouseDown(plat::SpreadEvent& event) {
    CBaseRadioDoc* doc = GetRadioDocument();
    // Only button 1 with Ctrl held goes on.
    if (!m_Spread || !doc || event.button != 1 || (event.shift & kCtrlHeld) == 0)
        return;
    const int sheet = m_Spread->GetActiveSheet();
    m_Spread->SetSheet(sheet);
    const LONG row = m_Spread->GetActiveRow();
    StdMemory record{};
    // A row without a receive frequency is an empty channel: it is not read, and the document gets
    // a zeroed record with inUse at 0.
    if (GetLong(COL_RX_FREQUENCY, row) != 0)
        ReadRow(row, &record);
    else
        record.inUse = 0;
    wxBusyCursor wait;
    doc->OnChannelCtrlClick(static_cast<WORD>(sheet), row, &record);
}

void CBaseRadioView::OnGridMouseUp(plat::SpreadEvent& event) {
    // The layout is read when the button is released, once the drag is over, as the before-move
    // event comes too early to show the new order.
    if (m_bColumnMoved && m_Spread) {
        m_nModuleValue[0] = 1;
        SelectEventSheet();
        m_bColumnMoved = false;
        const int sheet = m_Spread->GetSheet();
        // Both limits keep the writes inside the layout arrays: columns are capped at
        // kLayoutColumns, and a sheet outside 1 to kLayoutSheets stores nothing.
        const int last = std::min(m_Spread->GetMaxCols() - 1, tunerdeck::kLayoutColumns);
        for (int c = 1; sheet >= 1 && sheet <= tunerdeck::kLayoutSheets && c <= last; ++c) {
            const int id = ColumnIdOf(c);
            // Order is stored by position and width by id, so a width stays with its column
            // wherever it is moved. If column 3 of sheet 1 has id 7, then m_ColumnArray[0][2]
            // becomes 7 and the width goes to m_ColumnWidths[0][7].
            m_ColumnArray[sheet - 1][c - 1] = id;
            if (id >= 0 && id < tunerdeck::kLayoutColumns)
                m_ColumnWidths[sheet - 1][id] = m_Spread->GetColWidth(c);
        }
    }
    if (event.button == 2)
        ShowContextMenu(wxPoint(event.x, event.y));
}

void CBaseRadioView::ShowContextMenu(const wxPoint& where) {
    if (!m_Spread)
        return;
    plat::ResourceModuleGuard resources(TheModuleApp().GetResourceModule());
    // The frame's menu bar says where its Edit menu stands; a menu attached to a bar cannot pop up, so the
    // same menu is loaded afresh from the module's resources.
    int position = -1;
    if (auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr)) {
        if (auto* bar = reinterpret_cast<wxMenuBar*>(SendMessage(main->GetSafeHwnd(), UM_GET_MENU_BAR, 0, 0)))
            for (size_t i = 0; i < bar->GetMenuCount(); ++i)
                if (bar->GetMenuLabel(i) == "&Edit")
                    position = static_cast<int>(i);
    }
    // If no title matches "&Edit" exactly, the second menu, position 1, is used.
    if (position < 0)
        position = 1;
    std::unique_ptr<wxMenu> menu = TheModuleApp().GetResourceModule()->LoadPopupMenu(130, position);
    if (!menu)
        return;
    wxWindow* form = GetFormWindow();
    // The point arrives relative to the grid, but PopupMenu wants it relative to the form, so it
    // goes by way of screen coordinates. PopupMenu returns only when the menu has closed, so the
    // menu can be freed on leaving.
    if (form)
        form->PopupMenu(menu.get(), form->ScreenToClient(m_Spread->ClientToScreen(where)));
}

// ---- Combo selection

void CBaseRadioView::OnGridComboChange(plat::SpreadEvent& event) {
    if (!m_Spread)
        return;
    SelectEventSheet();
    const LONG row = event.row;
    const int colId = ColumnIdOf(event.col);
    // True from the hook means the change has been fully dealt with. Then, as for a special row,
    // neither the linked columns nor the modified flag are touched here.
    if (HandleComboSelChange(GetCurrentSheet(), colId, row) || IsSpecialRow(GetCurrentSheet(), row))
        return;

    auto direction = [this, row] {
        const short index = GetComboCurSel(COL_OFFSET_DIRECTION, row);
        const ValueList& list = m_ValueLists[VL_OFFSET_DIRECTION];
        return list.values && index >= 0 && index < list.count ? list.values[index] : 0;
    };
    // Brings the transmit frequency into line with the receive frequency, the offset and its
    // direction. The argument tells whether the direction or the offset was picked, which matters
    // only when the offset is 0.
    auto followOffset = [&](bool directionChanged) {
        const LONG rx = GetLong(COL_RX_FREQUENCY, row);
        const int dir = direction();
        const LONG txCol = FindColumn(COL_TX_FREQUENCY);
        // With direction 0 the transmit frequency equals the receive frequency. The offset cell is
        // then just for show: the band plan's standard offset if m_bShowSimplexOffset is set,
        // otherwise 0.
        if (dir == 0) {
            const LONG standard = m_pBandPlan ? m_pBandPlan->GetStandardOffset(rx) : 0;
            SetOffsetFrequency(row, m_bShowSimplexOffset ? standard : 0);
            SetFrequencyText(txCol, row, rx);
            return;
        }
        // Direction 5 clears the offset and leaves the transmit frequency as it stands.
        if (dir == 5) {
            SetOffsetFrequency(row, 0);
            return;
        }
        LONG offset = GetLong(COL_OFFSET_FREQUENCY, row);
        // An offset of 0 picked by the user is respected, and transmit follows receive. After a
        // change of direction, a 0 is filled in with the standard offset first, and the transmit
        // frequency is worked out from that.
        if (offset == 0) {
            if (!directionChanged) {
                SetFrequencyText(txCol, row, rx);
                return;
            }
            offset = m_pBandPlan ? m_pBandPlan->GetStandardOffset(rx) : 0;
            SetOffsetFrequency(row, offset);
        }
        SetFrequencyText(txCol, row, CalcTxFrequency(rx, offset, dir));
    };

    switch (colId) {
    case COL_OFFSET_DIRECTION:
        ToggleToneModes(row, static_cast<BYTE>(GetRowOperatingMode(row)));
        ToggleOffsetDirection(row, static_cast<BYTE>(direction()));
        followOffset(true);
        break;
    case COL_OFFSET_FREQUENCY:
        followOffset(false);
        break;
    case COL_OPERATING_MODE: {
        const short index = GetComboCurSel(COL_OPERATING_MODE, row);
        m_Spread->SetRow(row);
        ToggleComboForOperatingMode(GetOperatingMode(index), row);
        // The transmit mode follows by list position, so both combos must list their modes in the
        // same order.
        if (FindColumn(COL_TX_OPERATING_MODE) != 0)
            SetComboCurSel(COL_TX_OPERATING_MODE, row, index);
        break;
    }
    case COL_CTCSS:
        if (FindColumn(COL_RX_CTCSS) != 0)
            SetComboCurSel(COL_RX_CTCSS, row, GetComboCurSel(COL_CTCSS, row));
        break;
    default:
        break;
    }
    MarkModified();
    const COLORREF colour = row % 2 == 0 ? m_crAltRowFore : m_crNormalText;
    for (int id : {COL_TX_FREQUENCY, COL_OFFSET_DIRECTION})
        if (const LONG c = FindColumn(id); c != 0)
            SetCellTextColor(c, row, colour);
}

// ---- Sheets

void CBaseRadioView::OnGridSheetChanging(plat::SpreadEvent& event) {
    if ((m_dwViewFlags & kViewFlagSwitchingSheets) != 0 || !m_Spread)
        return;
    // The old sheet is selected first, so that the checks read the cell being left and not one on
    // the sheet to come.
    m_Spread->SetSheet(event.oldSheet);
    const LONG col = m_Spread->GetActiveCol(), row = m_Spread->GetActiveRow();
    // A changed or refused cell is accepted as leaving it accepts it, so that its edit does not stay pending
    // for the cell the user meets on the other sheet; any other is checked as it stands.
    const bool pending = m_bCellChanged || IsRefusedCell(event.oldSheet, col, row);
    const bool accepted = pending && !IsSpecialRow(event.oldSheet, row)
                              ? AcceptCellEdit(event.oldSheet, col, row)
                              : ValidateCell(col, row, true);
    if (!accepted) {
        event.cancel = true;
        return;
    }
    if (m_bModuleFlag5)
        OnBankView();
    bool cancel = false;
    // The hook can only add a refusal: its false does not lift a cancel already set on the event.
    LocalSheetChanging(static_cast<short>(event.oldSheet), static_cast<short>(event.newSheet), &cancel);
    if (cancel)
        event.cancel = true;
}

void CBaseRadioView::OnGridSheetChanged(plat::SpreadEvent& event) {
    if (!m_Spread)
        return;
    // The new sheet is made current before the hook runs, so cells it reads without choosing a
    // sheet are those of the new one.
    m_Spread->SetSheet(event.newSheet);
    LocalSheetChanged(static_cast<short>(event.oldSheet), static_cast<short>(event.newSheet));
    AnnounceSheetThenColumn(event.newSheet);
}

void CBaseRadioView::OnGridTextTipFetch(plat::SpreadEvent& event) {
    // Tips explain the column titles only; the cells speak for themselves.
    if (event.row != 0 || !m_Spread)
        return;
    SelectEventSheet();
    m_Spread->SetCol(event.col);
    event.tipText = GetColumnTip(static_cast<int>(m_Spread->GetColItemData()));
    // An empty text suppresses the tip, so a view that keeps the base GetColumnTip shows none.
    event.showTip = !event.tipText.empty();
}

wxString CBaseRadioView::GetColumnTip(int) {
    return wxString();
}
