// The radio module's grid view: what every radio view of this module family adds to the framework's grid
// view. The column table, the column-layout file and the hidden columns, the answers to the radio link's and
// the settings window's questions, the cable list, the grid font and simple mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Platform/Grid/SpreadEvents.h"
#include "Platform/Types.h"
#include "Sheetbase/FormExEx.h"

class CBaseRadioDoc;

// Which commands a sheet allows.
struct SheetCommandFlags {
    bool cut = false;
    bool copy = true;
    bool paste = false;
    bool insert = false;
    bool remove = false;
    bool clear = false;
    bool addRange = false;
    bool sort = false;
    bool import = false;
    bool exportRows = true;
    bool gotoChannel = false;
    bool move = false;
};

// A sheet's hidden columns: its setting name and one bit per column id, most significant bit first.
struct HiddenColumnsEntry {
    char name[25] = {};
    BYTE bits[20] = {};
};

namespace tunerdeck {

inline constexpr int kLayoutColumns = 104;
inline constexpr int kLayoutSheets = 5;
// The view's timer that announces the active column after a sheet.
inline constexpr UINT_PTR kAnnounceColumnTimer = 1;
inline constexpr size_t kLayoutNamesSize = 5200;
// The column-layout file: arrangement, names and widths, each followed by its 17-byte marker.
inline constexpr size_t kLayoutFileSize = 11491;

// One row of the module's column table.
struct ColumnTableRow {
    int sheet;
    int colId;
    int lastRow;
    int cellType;
    int size;
    int textStyle;
    int width;
    int visible;
};

// Clipboard formats of other radios' list windows; the paste command offers itself for them too.
inline constexpr char kDmrContactsFormat[] = "DMRContacts";
inline constexpr char kDmrRepeatersFormat[] = "DMRRepeaters";

// The module's column table: 104 rows, the unused ones zero.
const std::array<ColumnTableRow, kLayoutColumns>& ModuleColumnTable();

} // namespace tunerdeck

class CBaseRadioView : public CFormExEx {
public:
    ~CBaseRadioView() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInitialUpdate() override;
    void OnClosing() override;

    // ---- Framework operations the module answers
    int GetNameFieldSize(int sheetIndex) override;
    int GetNameFieldSize() override;
    wxString GetVersionString() override;
    // Fills a row whose receive frequency was just typed with the defaults for that frequency.
    void InitRow(LONG row) override;
    void SetBankColumn(int sheet, bool shown) override;
    void SetColumnArray(int sheetIndex, int entry, int colId) override;
    void GetColumnInformation(int index, int* sheet, int* colId, int* lastRow, int* cellType, int* size,
                              int* textStyle, int* width, bool* visible) override;
    void GetColumnInformation(int sheet, int index, int* sheetOut, int* colId, int* lastRow, int* cellType,
                              int* size, int* textStyle, int* width, bool* visible) override;
    double GetColumnWidths(int sheetIndex, int colId) override;
    int GetSheetModes(int sheet) override;
    void SetSheetModes(int sheet, bool on) override;
    void SetNameFieldSize(int sheetIndex, int length) override;
    bool IsColumnForRadio(int colId) override;
    short ValidateKeyPress(short key) override;
    void LoadHeaders(HINSTANCE module, int stringId, int row, int col) override;
    void OnRadioSetSendSpeed(UINT command) override;
    void ReadDatFile() override;
    void HideColumns() override;
    void OnRadioGetDataFrom() override;
    void OnRadioSendDataTo() override;
    // The import wizard of Portwiz, with everything passed through.
    bool LocalImportData(ImportDataStruct& data, wchar_t** names, int* widths, const wchar_t* file,
                         ImportCallback callback) override;

    // ---- The module family's own operations
    virtual void SetSaveUSBDeviceAfterTransfer(bool save);
    // The radio link's cable entry number index: fields ended by '|'; an empty entry ends the list.
    virtual wxString GetCableDeviceList(int index);
    virtual bool HandleToneModeMessage(LPARAM row);
    virtual void SetGridFont(const wxString& faceName, int pointSize);
    virtual LRESULT HandleMessage80FC(LPARAM value);
    virtual void InitRowRecord(StdMemory* record);
    virtual void AfterInitRow(LONG row, StdMemory* record);
    virtual void SetUSBDevicePath(const wxString& path);
    virtual void SaveUSBDeviceID();
    virtual wxString GetUSBDeviceID();
    virtual void BuildColumnIndexTables(int mode);
    virtual void OnToggleSimpleMode();
    virtual void OnChooseFont();
    // "Radio Menu Settings...": the settings window over the document's settings.
    virtual void OnRadioMenuSettings();
    // The tip shown over a column's title: what the column means; empty for none.
    virtual wxString GetColumnTip(int colId);

    // ---- Hooks of the grid events and edit commands; the base leaves the work to the common rules
    virtual bool PrepareChannelForPaste(StdMemory* record);
    virtual void HandleSpecialColumnChange(int colId, LONG row);
    virtual bool HandleKeyPress(short* key);
    virtual bool HandleEditModeEvent(LONG col, LONG row, short action, LONG cursor, bool* cancel);
    virtual bool HandleLeaveRow(LONG col, LONG row, short mode, bool changed);
    virtual bool HandleCellEvent17(LONG col, LONG row, LONG newCol, LONG newRow, bool* cancel);
    // Whether the grid clipboard's column clip may go into the column colId.
    virtual bool IsColumnPasteAllowed(LONG colId, LONG sourceColId);
    virtual void AfterPasteClipData(LONG col, LONG row, LONG col2, LONG row2);
    virtual void AfterSaveClipData(LONG col, LONG row, LONG col2, LONG row2);
    // The tone-mode code of the row's tone-mode selection.
    virtual int GetRowOperatingMode(LONG row);
    virtual void AfterRowsShifted(int inserted, LONG first, LONG last);
    virtual void BeforeClearRows(int colId, LONG first, LONG last);
    virtual bool IsPasteRowSkipped(int sheet, LONG row);
    virtual void HandleCellChange(LONG col, LONG row);
    virtual void OnButtonClicked(LONG col, LONG row, short down);
    virtual void AfterRowsMoved(LONG first, LONG last, LONG count, int down, int shifted);

    // ---- Channel edit commands
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditDeleteChannel();
    virtual void OnEditInsertChannel();
    virtual void OnEditPaste();
    virtual void OnEditMoveUp();
    virtual void OnEditMoveDown();
    virtual bool OnUpdateEditMoveUp();
    virtual bool OnUpdateEditMoveDown();

    void SaveClipData(LONG col, LONG row, LONG col2, LONG row2) override;
    void PasteClipData(LONG col, LONG row, LONG col2, LONG row2) override;

    // ---- Menu commands
    void OnFilePrintPreview() override;
    void OnFind();
    void OnGotoChannel();
    void OnAddFrequencyRange();
    void OnClearChannel();
    void OnUndoSort();
    void OnBankView();
    void OnClearBank();
    void OnPreferences();
    void OnReadSDCard();
    void OnWriteSDCard();
    void OnNextSheet();
    void OnPreviousSheet();
    void OnSelectAll();
    void OnEditSort();
    void OnManual();
    // The Help menu's topics, commands 32812-32815.
    void OnHelpTopic(UINT command);
    // The help index of the module application's help book.
    void OnHelpIndex();
    // Makes the view's help book the application's help file.
    void SetAppHelpFilePath() override;
    // The getting-started topic of a help book: "::/" and the first page whose name holds "getting_started"
    // (after its first character), in lower case; the default topic when the book has none or cannot be read.
    static wxString FindGettingStartedTopic(const wxString& helpFile);

    // The module's document; null while the view has none of that kind.
    CBaseRadioDoc* GetRadioDocument() const;
    // Where the column-layout file lies: the module's data folder.
    wxString GetLayoutFilePath();
    // Writes the column-layout file now; false (after saying why) when it cannot be written.
    bool WriteDatFile();

    // The value lists' tables, for the concrete view to fill: list index -> its table.
    int32_t* ValueTable(int listIndex) { return m_ValueLists[listIndex].values; }

protected:
    CBaseRadioView();

    // A text of the module's string table, from its language library when one is loaded.
    static wxString ModuleString(UINT id);

    std::array<SheetCommandFlags, 6> m_SheetCommands{};
    std::array<HiddenColumnsEntry, 6> m_HiddenColumns{};
    std::array<std::array<int32_t, tunerdeck::kLayoutColumns>, tunerdeck::kLayoutSheets> m_ColumnArray{};
    std::vector<BYTE> m_ColumnNames = std::vector<BYTE>(tunerdeck::kLayoutNamesSize);
    std::array<std::array<double, tunerdeck::kLayoutColumns>, tunerdeck::kLayoutSheets> m_ColumnWidths{};
    std::array<bool, 6> m_SheetModes{true, true, true, true, true, true};
    BYTE m_nDcsPrefix = 0;
    int32_t m_nModelCode = 0;
    wxString m_strUSBDevicePath;
    wxString m_strCableText;
    wxString m_strUSBDeviceID;
    bool m_bSaveUSBDeviceAfterTransfer = false;
    std::array<std::array<WORD, tunerdeck::kLayoutColumns>, tunerdeck::kLayoutSheets> m_SimpleModeHidden{};
    std::array<bool, 6> m_BankColumn{};
    std::array<int32_t, tunerdeck::kLayoutSheets> m_NameFieldSize{};
    // 1 = ordinary channel sheet; bit 2 = a sheet simple mode hides.
    std::array<BYTE, tunerdeck::kLayoutSheets> m_SheetKind{1, 1, 1, 1, 1};
    // Read- and write-instruction string ids; a first entry -1 numbers them from a fixed base.
    std::array<int32_t, 10> m_ReadInstructions;
    std::array<int32_t, 10> m_WriteInstructions;
    bool m_bSettingUp = false;
    // Columns the bank view hid, by column id.
    std::array<WORD, tunerdeck::kLayoutColumns> m_BankViewHidden{};
    // Working values of one channel edit command.
    LONG m_nEditFirstRow = 0;
    LONG m_nEditLastRow = 0;
    LONG m_nEditCount = 0;
    LONG m_nEditMaxRow = 0;
    // The last sort: scope (1 all rows), grid columns of its keys, whether one row was selected.
    LONG m_nSortScope = 1;
    LONG m_nSortKey1 = 1;
    LONG m_nSortKey2 = 0;
    bool m_bSortSingleRow = false;
    // The module version the help commands choose by, taken on the first help command (-1: not yet).
    int m_nHelpMajorVersion = -1;
    int m_nHelpMinorVersion = -1;
    // A radio view sets it to keep the user in the active cell: leaving the cell is refused while it is set.
    bool m_bHoldInCell = false;

private:
    // Every sheet shows the table's columns in table order, no widths stored.
    void SetDefaultLayout();
    // Applies the layout file's bytes; false when the file is to be deleted.
    bool ApplyLayoutFile(const std::vector<BYTE>& data);
    LRESULT OnSetColumnHidden(WPARAM wParam, LPARAM lParam);
    LRESULT CopyInstruction(bool writing, WPARAM size, LPARAM buffer);
    void BindGridEvents();
    void BindViewCommands();

    // ---- Grid events
    void OnGridBeforeEditMode(plat::SpreadEvent& event);
    void OnGridButtonClicked(plat::SpreadEvent& event);
    void OnGridChange(plat::SpreadEvent& event);
    void OnGridComboChange(plat::SpreadEvent& event);
    void OnGridDblClick(plat::SpreadEvent& event);
    void OnGridEditChange(plat::SpreadEvent& event);
    void OnGridEditMode(plat::SpreadEvent& event);
    void OnGridKeyDown(plat::SpreadEvent& event);
    void OnGridKeyPress(plat::SpreadEvent& event);
    void OnGridLeaveCell(plat::SpreadEvent& event);
    // Checks and follows up the left cell of a channel row and commits the row when the user leaves it;
    // false when the user has to stay (event.cancel set).
    bool LeaveChannelCell(plat::SpreadEvent& event, int sheet);
    // The check of a changed cell, then what its column changes in the row (locks, linked cells, the module's
    // own columns).
    bool AcceptCellEdit(int sheet, LONG col, LONG row) override;
    // Escape in the cell whose edit the check refused: the cell gets back what it held before the edit, and
    // the user may leave it.
    void UndoRefusedEdit();
    void OnGridMouseDown(plat::SpreadEvent& event);
    void OnGridMouseUp(plat::SpreadEvent& event);
    void OnGridSheetChanging(plat::SpreadEvent& event);
    void OnGridSheetChanged(plat::SpreadEvent& event);
    void OnGridTextTipFetch(plat::SpreadEvent& event);
    // Shows the grid's context menu (the frame's Edit menu) at a point of the grid's client area.
    void ShowContextMenu(const wxPoint& where);
    // Makes the sheet the user is looking at the addressed one.
    void SelectEventSheet();
    // Tells screen readers about the active column (child = its number).
    void AnnounceActiveColumn(DWORD event);
    // Tells screen readers about a sheet (child 200 + sheet) and 100 ms later about the active column.
    void AnnounceSheetThenColumn(int sheet);
    // The column id shown in a grid column of the addressed sheet.
    int ColumnIdOf(LONG col);

    // ---- Edit command helpers
    // The selected rows into m_nEditFirstRow/m_nEditLastRow; false when either lies beyond max.
    bool SelectedRowsWithin(LONG max);
    // Whether the current sheet's flag is set and the selected rows lie within its channels.
    bool RowCommandEnabled(bool SheetCommandFlags::*flag);
    bool CanPasteNow();
    void MarkModified();
    // Puts whole channel rows into both clipboards; see SaveClipData.
    void SaveRowClipData(LONG row, LONG row2);
    void PasteColumnClip(LONG col, LONG row, LONG row2);
    void PasteRows(LONG row);

    // Storage the framework's value lists point at.
    std::vector<int32_t> m_ValueTables;
    bool m_bGridEventsBound = false;

    wxDECLARE_ABSTRACT_CLASS(CBaseRadioView);
};
