// The spreadsheet grid control: several sheets of cells, one wxGrid per sheet with a tab strip below,
// driven the Spread way: address a sheet, a cell (col, row) or a block (col, row to col2, row2) first, then
// set or get a property of what is addressed. Rows and columns count from 1; row 0 holds the column headers
// and column 0 the row headers, both readable and writable like any cell. Column widths are in the control's
// character units (the average character width of the sheet's font), row heights in points.
#pragma once

#include <memory>
#include <vector>

#include <wx/panel.h>

#include "Platform/Grid/SpreadEvents.h"
#include "Platform/Types.h"
#include "Platform/Window.h"

class wxGrid;
class wxGridEvent;
class wxGridEditorCreatedEvent;
class wxGridSizeEvent;
class wxScrollBar;
class wxPrintout;
class wxPrintDialogData;

namespace plat {
namespace grid {
struct PrintSettings;
class SheetPrintout;
struct Sheet;
class TabStrip;
struct Behaviour;
struct WidthCache;
} // namespace grid

// Cell types.
enum SpreadCellType : short {
    SS_CELL_TYPE_EDIT = 1,
    SS_CELL_TYPE_PIC = 4,
    SS_CELL_TYPE_STATIC_TEXT = 5,
    SS_CELL_TYPE_BUTTON = 7,
    SS_CELL_TYPE_COMBOBOX = 8,
    SS_CELL_TYPE_CHECKBOX = 10,
    SS_CELL_TYPE_NUMBER = 13,
};

// TypeHAlign: 0 left, 1 right, 2 centre. TypeVAlign: 0 top, 1 bottom, 2 centre.
// TypeEditCharSet: 0 any, 1 letters, 2 letters and digits, 3 numeric. TypeEditCharCase: 0 lower, 1 as typed,
// 2 upper. TypeComboBoxAutoSearch: 0 off, 1 first letter, 2 incremental.
// Picture masks: 9 digit, A letter, N letter or digit, X any, U upper-case letter, L lower-case letter,
// H hex digit; any other character stands for itself.

// The control is a message target: its handle is what other windows are given as "the grid's window", and
// it takes WM_SETREDRAW like a window.
class CSpreadSheet : public wxPanel, public MessageTarget {
public:
    CSpreadSheet();
    CSpreadSheet(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS | wxBORDER_THEME,
                 const wxString& name = "CSpreadSheet");
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS | wxBORDER_THEME,
                const wxString& name = "CSpreadSheet");
    ~CSpreadSheet() override;

    // --- sheets (1-based) ---
    void SetSheetCount(int count);
    int GetSheetCount() const;
    void SetSheet(int sheet); // the sheet that later calls address
    int GetSheet() const;
    void SetActiveSheet(int sheet); // the sheet shown
    int GetActiveSheet() const;
    void SetSheetName(const wxString& name); // of the addressed sheet
    wxString GetSheetName() const;
    void SetSheetVisible(bool visible); // the addressed sheet's tab
    bool GetSheetVisible() const;
    void
    SetTabStripRatio(double ratio); // share of the bottom edge given to the tabs, the rest to the scroll bar
    double GetTabStripRatio() const;
    void SetTabStripFont(const wxString& faceName, double pointSize);
    wxFont GetTabStripFont() const;
    // Item data of the addressed sheet.
    void SetItemData(LONG data);
    LONG GetItemData() const;

    // --- addressing ---
    void SetCol(int col);
    int GetCol() const;
    void SetRow(int row);
    int GetRow() const;
    void SetCol2(int col);
    int GetCol2() const;
    void SetRow2(int row);
    int GetRow2() const;
    // While on, property writes go to every cell from (col, row) to (col2, row2); -1 as col or row means all.
    void SetBlockMode(bool on);
    bool GetBlockMode() const;
    int GetActiveRow() const; // of the addressed sheet
    int GetActiveCol() const;
    void SetActiveCell(int col, int row);
    void SetTopRow(int row);
    int GetTopRow() const;
    bool IsVisible(int col, int row, bool partial) const;
    void SetMaxRows(int rows);
    int GetMaxRows() const;
    void SetMaxCols(int cols);
    int GetMaxCols() const;

    // --- cell types and their properties (block writes) ---
    void SetCellType(short type);
    short GetCellType() const;
    void SetTypeEditCharSet(short charSet);
    void SetTypeEditCharCase(short charCase);
    short GetTypeEditCharCase() const;
    void SetTypeMaxEditLen(int length);
    int GetTypeMaxEditLen() const; // 0: no limit
    void SetTypePicMask(const wxString& mask);
    void SetTypeNumberMin(double value);
    void SetTypeNumberMax(double value);
    void SetTypeNumberDecPlaces(short places);
    void SetTypeComboBoxList(const wxString& tabSeparated);
    wxString GetTypeComboBoxList() const;
    void SetTypeComboBoxIndex(short index); // the entry SetTypeComboBoxString writes; -1 or the count appends
    short GetTypeComboBoxIndex() const;
    void SetTypeComboBoxString(const wxString& entry);
    void SetTypeComboBoxEditable(bool editable);
    void SetTypeComboBoxAutoSearch(short mode);
    void SetTypeComboBoxCurSel(short index); // -1 clears the selection
    short GetTypeComboBoxCurSel() const;
    short GetTypeComboBoxCount() const;
    void SetTypeCheckCenter(bool center);
    void SetTypeHAlign(short align);
    void SetTypeVAlign(short align);
    void SetTypeTextShadow(bool shadow);
    void SetTypeTextWordWrap(bool wrap);
    void SetTypeButtonText(const wxString& text);
    wxString GetTypeButtonText() const;

    // --- texts and values ---
    // Check cells read "1" or "0"; combo cells their shown text; number cells their value with its decimals.
    void SetText(const wxString& text);
    wxString GetText() const;
    void SetInteger(long value);
    long GetInteger() const;
    // Clears the data (or, with dataOnly false, data and formatting) of a block of the addressed sheet.
    void ClearRange(int col, int row, int col2, int row2, bool dataOnly);
    // The first row after row1 up to row2 (-1: the last row) whose text in col matches; -1 when none.
    // Flags: 2 part of the text (case ignored), 8 case-sensitive; without 2 the whole text must match.
    int SearchCol(int col, int row1, int row2, const wxString& text, short flags) const;

    // --- columns and rows ---
    void SetColItemData(LONG data); // the addressed column (col, or the block's columns)
    LONG GetColItemData() const;
    void SetRowItemData(intptr_t data);
    intptr_t GetRowItemData() const;
    // A number the owner keeps in a cell (the addressed one, or the block's): it goes wherever the cell's
    // data goes (copies, swaps, sorts) and is cleared with it.
    void SetCellItemData(uint16_t data);
    uint16_t GetCellItemData() const;
    void SetColHidden(bool hidden);
    bool GetColHidden() const;
    void SetRowHidden(bool hidden);
    bool GetRowHidden() const;
    void SetColWidth(int col, double width);
    double GetColWidth(int col) const;
    double GetMaxTextColWidth(int col) const;
    double GetMaxTextCellWidth(int col, int row) const;
    void SetRowHeight(int row, double height);
    double GetRowHeight(int row) const;
    void SetColsFrozen(int cols);
    int GetColsFrozen() const;

    // --- colours and protection (COLORREF, 0x00BBGGRR) ---
    void SetBackColor(COLORREF colour);
    COLORREF GetBackColor() const;
    void SetForeColor(COLORREF colour);
    COLORREF GetForeColor() const;
    void SetShadowColor(COLORREF colour);
    COLORREF GetShadowColor() const;
    void SetBackColorStyle(short style);
    short GetBackColorStyle() const;
    // Colours of odd and even rows under cells without their own colour. In block mode the block's own text
    // colours are dropped so that these show again.
    void SetOddEvenRowColor(COLORREF oddBack, COLORREF oddFore, COLORREF evenBack, COLORREF evenFore);
    void GetOddEvenRowColor(COLORREF* oddBack, COLORREF* oddFore, COLORREF* evenBack,
                            COLORREF* evenFore) const;
    void SetLock(bool lock);
    bool GetLock() const;
    void SetLockForeColor(COLORREF colour); // text of locked cells while the sheet is protected
    COLORREF GetLockForeColor() const;
    void SetProtect(bool protect); // the addressed sheet's locked cells refuse edits
    bool GetProtect() const;

    // --- behaviour ---
    void SetEditModeReplace(bool replace);
    bool GetEditModeReplace() const;
    void
    SetEditEnterAction(short action); // 0 none, 1 up, 2 down, 3 left, 4 right, 5 next, 6 previous, 7 same
    short GetEditEnterAction() const;
    void SetAutoClipboard(bool on);
    bool GetAutoClipboard() const;
    void SetAllowDragDrop(bool on);
    bool GetAllowDragDrop() const;
    void SetMoveActiveOnFocus(bool on);
    bool GetMoveActiveOnFocus() const;
    void SetRetainSelBlock(bool on);
    bool GetRetainSelBlock() const;
    void SetSelectBlockOptions(short options); // 1 columns, 2 rows, 4 blocks, 8 all
    short GetSelectBlockOptions() const;
    void SetAllowColMove(bool on);
    bool GetAllowColMove() const;
    void SetStartingRowNumber(int number);
    int GetStartingRowNumber() const;
    void SetProcessTab(bool on);
    bool GetProcessTab() const;
    void SetScrollBarTrack(short mode);
    short GetScrollBarTrack() const;
    // Which cell buttons show: 0 all, else 1 the active cell, 2 its column, 4 its row, plus 8 push buttons
    // and 16 combo buttons everywhere.
    void SetButtonDrawMode(short mode);
    short GetButtonDrawMode() const;
    void SetUserResize(short mode); // 1 columns, 2 rows
    short GetUserResize() const;
    void SetAppearanceStyle(short style);
    short GetAppearanceStyle() const;

    // --- display ---
    void SetReDraw(bool redraw);
    bool GetReDraw() const;
    bool GetEditMode() const;
    void SetEditMode(bool on);
    // The whole addressed sheet: cells and headers.
    void SetFontName(const wxString& faceName);
    wxString GetFontName() const;
    void SetFontSize(double pointSize);
    double GetFontSize() const;
    // Whether the addressed sheet shows its column headers (row 0) and its row headers (column 0).
    void SetDisplayColHeaders(bool show);
    bool GetDisplayColHeaders() const;
    void SetDisplayRowHeaders(bool show);
    bool GetDisplayRowHeaders() const;
    // The scroll bars the control shows: 0 none, 1 horizontal, 2 vertical, 3 both.
    void SetScrollBars(short bars);
    short GetScrollBars() const;

    // --- events ---
    // While off the control raises none of its events; what the user does still takes effect.
    void SetEventsEnabled(bool on);
    bool GetEventsEnabled() const;

    // --- blocks of the addressed sheet (-1 as a column or row means all) ---
    // The texts of the block (col, row to col2, row2, whatever the block mode): a tab between the cells of a
    // row, CR LF after every row.
    wxString GetClip() const;
    // Copies the cells of a block, texts and formats, so that its top left cell lands on (colDest,
    // rowDest); the parts that fall outside the sheet are dropped. Source and destination may overlap.
    void CopyRange(int col, int row, int col2, int row2, int colDest, int rowDest);
    // Exchanges the cells of a block with the block of the same size at (colDest, rowDest).
    void SwapRange(int col, int row, int col2, int row2, int colDest, int rowDest);
    // Sort keys 1 to 3: a column and its order (1 ascending, 2 descending, 0 the key is not used).
    void SetSortKey(short index, int col);
    int GetSortKey(short index) const;
    void SetSortKeyOrder(short index, short order);
    short GetSortKeyOrder(short index) const;
    // Sorts rows row to row2 of the block by the keys (sortBy 0: rows are sorted). Cells are compared as
    // numbers when both are, else as texts ignoring case; empty cells come last in either order, and rows
    // that compare equal keep their order. A block that spans every column takes the rows' item data along.
    // False when no key is set or the block is empty.
    bool Sort(int col, int row, int col2, int row2, short sortBy);

    // --- selection ---
    // The selected block; whole rows give -1 as the columns, whole columns -1 as the rows (everything
    // selected reads as whole rows 1 to the last). Without a selection, the active cell.
    int GetSelBlockCol() const;
    int GetSelBlockRow() const;
    int GetSelBlockCol2() const;
    int GetSelBlockRow2() const;
    // Selects a block of the shown sheet; -1 as col selects whole rows, -1 as row whole columns.
    void SetSelection(int col, int row, int col2, int row2);
    void ClearSelection();
    // The selected blocks of the shown sheet, and block index (from 0) in the control's numbering.
    int GetSelectionCount() const;
    bool GetSelection(int index, int* col, int* row, int* col2, int* row2) const;
    // Whether more than the active cell is selected.
    bool IsBlockSelected() const;
    // 0 normal; 1 read only; 2 to 5 (row, single, multiple and extended selection): the user selects whole
    // rows.
    void SetOperationMode(short mode);
    short GetOperationMode() const;
    // Whether the addressed row (row) of the shown sheet is selected as a whole; setting adds it to the
    // selection or takes it out.
    void SetSelModeSelected(bool selected);
    bool GetSelModeSelected() const;
    // The first whole selected row after row after (0: the first), -1 when there is none.
    int GetMultiSelItem(int after) const;
    // 1: a click on a column header sorts the rows by that column, ascending and then descending; 0 the
    // click selects as usual.
    void SetUserColAction(short action);
    short GetUserColAction() const;

    // --- text tips ---
    // 0 off; 1 and 2 a tip over the cell under the pointer, 3 and 4 only while the control has the focus.
    // The owner gives each tip's text in the text-tip-fetch event.
    void SetTextTip(short mode);
    short GetTextTip() const;
    // Milliseconds the pointer rests before a tip shows.
    void SetTextTipDelay(long ms);
    long GetTextTipDelay() const;
    // Font and colours of the tips; the toolkit draws its tips in the desktop's own look, so they are
    // kept for the caller only.
    void SetTextTipAppearance(const wxString& fontName, double fontSize, bool bold, bool italic,
                              COLORREF back, COLORREF fore);
    void GetTextTipAppearance(wxString* fontName, double* fontSize, bool* bold, bool* italic, COLORREF* back,
                              COLORREF* fore) const;

    // --- geometry ---
    // Position and size of a cell of the addressed sheet in twips, relative to the control's client area;
    // false for a cell that is not on the sheet or not shown.
    bool GetCellPos(int col, int row, long* x, long* y, long* width, long* height) const;

    // The grid window of a sheet (1-based); what the user sees.
    wxGrid* GetSheetGrid(int sheet) const;

    // --- printing (SpreadSheetPrint.cpp; header codes and the desktop side in GridPrint.h) ---
    void SetPrintJobName(const wxString& name);
    wxString GetPrintJobName() const;
    void SetPrintHeader(const wxString& codes);
    wxString GetPrintHeader() const;
    void SetPrintFooter(const wxString& codes);
    wxString GetPrintFooter() const;
    // Margins in twips.
    void SetPrintMarginLeft(long twips);
    void SetPrintMarginRight(long twips);
    void SetPrintMarginTop(long twips);
    void SetPrintMarginBottom(long twips);
    long GetPrintMarginLeft() const;
    long GetPrintMarginRight() const;
    long GetPrintMarginTop() const;
    long GetPrintMarginBottom() const;
    // 1 portrait, 2 landscape.
    void SetPrintOrientation(short orientation);
    short GetPrintOrientation() const;
    // 0 all pages, 1 the cell range of PrintColStart..End and PrintRowStart..End, 3 the page range.
    void SetPrintType(short type);
    short GetPrintType() const;
    // Only up to the last row and column that hold data.
    void SetPrintUseDataMax(bool on);
    bool GetPrintUseDataMax() const;
    // 0 none, 1 the sheet is scaled down until its width fits the page.
    void SetPrintScalingMethod(short method);
    short GetPrintScalingMethod() const;
    void SetPrintColStart(int col);
    void SetPrintColEnd(int col);
    void SetPrintRowStart(int row);
    void SetPrintRowEnd(int row);
    void SetPrintPageStart(int page);
    void SetPrintPageEnd(int page);
    void SetPrintAbortMsg(const wxString& text);
    wxString GetPrintAbortMsg() const;
    int GetPrintFirstPageNumber() const { return 1; }
    // Pages of the addressed sheet on the default printer's paper, as the settings lay it out.
    int GetPrintPageCount();
    // The addressed sheet's pages for print and preview; the printout reads the control while it lives.
    std::unique_ptr<wxPrintout> CreatePrintout();
    // Prints the addressed sheet on the printer data names (the default printer's when null); false when
    // the job failed or was cancelled.
    bool PrintSheet(const wxPrintDialogData* data = nullptr);

    // WM_SETREDRAW turns drawing off (wParam 0) and on again; the rest goes to the base.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Hands an event to the owner; false when the owner cancelled it.
    bool Raise(SpreadEvent& event);

private:
    friend class grid::TabStrip;
    friend class grid::SheetPrintout;
    class InputFilter;

    // Events of a sheet's grid: wx's own notifications turned into the control's.
    void BindEvents(grid::Sheet& sheet);
    void OnSelectCell(grid::Sheet& sheet, wxGridEvent& event);
    // Ends the active cell's edit and asks the owner whether the cursor may leave for (newCol, newRow).
    bool AskLeave(grid::Sheet& sheet, int newCol, int newRow);
    void OnEditorShown(grid::Sheet& sheet, wxGridEvent& event);
    void OnEditorCreated(grid::Sheet& sheet, wxGridEditorCreatedEvent& event);
    void OnCellChanged(grid::Sheet& sheet, wxGridEvent& event);
    void OnEndEdit(const wxGrid* grid, int row, int col, bool changed, short error);
    void OnColMove(grid::Sheet& sheet, wxGridEvent& event);
    void OnColSize(grid::Sheet& sheet, wxGridSizeEvent& event);
    // Keys and mouse buttons anywhere on a sheet's grid, its headers and its cell editors; true when the
    // event is used up.
    bool FilterInput(wxEvent& event);
    grid::Sheet* SheetOfWindow(wxWindow* window) const;
    bool KeyEvent(grid::Sheet& sheet, wxKeyEvent& event, wxWindow* window);
    bool MouseEvent(grid::Sheet& sheet, wxMouseEvent& event, wxWindow* window);
    void PointerMoved(grid::Sheet& sheet, wxMouseEvent& event, wxWindow* window);
    // A click or the space bar on a check or button cell.
    void ClickButtonCell(grid::Sheet& sheet, int col, int row);
    // A click on a row of a sheet whose rows are selected (operation modes 2-5) selects as the control
    // always did: the row alone, with Ctrl added or taken away, with Shift the rows from the last one
    // clicked; the cursor goes to the cell clicked.
    void ClickSelectRow(grid::Sheet& sheet, int col, int row, bool control, bool shift);
    void RaiseCell(wxEventType type, int col, int row);
    void SortByHeaderClick(grid::Sheet& sheet, int col);
    void EndCheckEdit();
    // Whether row a of the sheet sorts before row b by the sort keys.
    bool SortLess(const grid::Sheet& sheet, int rowA, int rowB) const;

    grid::Sheet& Cur() const;
    grid::PrintSettings& Printing() const;
    grid::Sheet* SheetAt(int sheet) const;
    bool InBlock() const { return m_blockMode; }
    // The addressed cells of the current sheet, clipped to it.
    struct Range {
        int col1, row1, col2, row2;
        bool Empty() const { return col1 > col2 || row1 > row2; }
    };
    Range Addressed() const;
    // A block of the current sheet given by its corners (-1 for all), clipped to it.
    Range BlockOf(int col, int row, int col2, int row2) const;
    template <class F> void ChangeFormat(F&& change);
    template <class F> void ChangeSpec(F&& change);
    void AfterCellsChanged(grid::Sheet& sheet, const Range& range);
    void AfterSheetLookChanged(grid::Sheet& sheet);
    void ApplyColumn(grid::Sheet& sheet, int col);
    void ApplyRow(grid::Sheet& sheet, int row);
    void ApplyFont(grid::Sheet& sheet);
    void ApplyBehaviour(grid::Sheet& sheet);
    void MoveColumn(grid::Sheet& sheet, int from, int to);
    int CharWidth(const grid::Sheet& sheet) const;
    int TextWidth(const grid::Sheet& sheet, const wxString& text) const;
    double CellTextUnits(const grid::Sheet& sheet, int col, int row) const;
    std::unique_ptr<grid::Sheet> MakeSheet(int number);
    void ChangeSheetByUser(int sheet);
    void LayOut();
    void SyncScrollBar();
    void OnSize(wxSizeEvent& event);

    std::vector<std::unique_ptr<grid::Sheet>> m_sheets;
    std::shared_ptr<grid::Behaviour> m_behaviour;
    int m_sheet = 1;
    int m_activeSheet = 1;
    int m_col = 1, m_row = 1, m_col2 = 1, m_row2 = 1;
    bool m_blockMode = false;
    short m_comboIndex = -1;
    double m_tabRatio = 0.5;
    bool m_redraw = true;
    short m_enterAction = 2;
    bool m_autoClipboard = true;
    bool m_allowDragDrop = false;
    bool m_moveActiveOnFocus = true;
    bool m_retainSelBlock = true;
    short m_selectBlockOptions = 15;
    bool m_allowColMove = false;
    bool m_processTab = false;
    short m_scrollBarTrack = 0;
    short m_userResize = 3;
    short m_appearanceStyle = 0;
    short m_scrollBars = 3;
    grid::TabStrip* m_tabs = nullptr;
    wxScrollBar* m_hScroll = nullptr;
    wxFont m_tabFont;
    mutable std::unique_ptr<grid::WidthCache> m_widthCache;
    mutable int m_checkBoxWidth = 0;
    struct FilterDeleter {
        void operator()(InputFilter* filter) const;
    };
    std::unique_ptr<InputFilter, FilterDeleter> m_inputFilter;
    bool m_eventsEnabled = true;
    mutable std::unique_ptr<grid::PrintSettings> m_print; // made on first use
    bool m_programMove = false; // the program moves the active cell: no leave-cell event
    bool m_rowChanged = false;  // the user changed the active row since entering it
    bool m_inLeave = false;     // leave cell or leave row is being raised
    bool m_reopenEdit = false;  // the owner wants the cell it kept the cursor in back in edit mode
    bool m_inEditEntry = false; // the edit-mode event of a cell entering edit mode is being raised
    bool m_leaveEditAtOnce = false;
    short m_lastInput = 0;                      // 1 mouse, 2 key: what may open the next editor
    wxString m_editText;                        // the editor's text as last reported
    int m_checkEditCol = 0, m_checkEditRow = 0; // a check cell in edit mode for its click
    int m_approvedCol = 0, m_approvedRow = 0;   // a click's cell the owner already let the cursor go to
    bool m_pressRefused = false;                // the owner kept the cursor from a mouse press
    int m_selectAnchorRow = 0;                  // the row a Shift click selects from
    struct TipLook {
        wxString fontName;
        double fontSize = 0;
        bool bold = false, italic = false;
        COLORREF back = 0xFFFFFF, fore = 0;
    };
    short m_textTip = 0;
    long m_textTipDelay = 500;
    TipLook m_tipLook;
    wxWindow* m_tipWindow = nullptr; // where the last tip was asked for, and for which cell
    int m_tipCol = 0, m_tipRow = 0;
    short m_operationMode = 0;
    short m_userColAction = 0;
    int m_userSortCol = 0; // the column the user last sorted by a header click, and which way
    bool m_userSortAscending = true;
    int m_sortKey[3] = {0, 0, 0};
    short m_sortOrder[3] = {0, 0, 0};
};

// Lets the toolkit's global dialog resources (XRC) carry the control as <object class="CSpreadSheet"
// name="1000">; the templates of resource modules carry it without this.
void AddSpreadSheetXrcHandler();

} // namespace plat
