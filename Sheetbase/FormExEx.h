// The channel grid view: the form view over the spreadsheet grid that shows a radio document's channel
// records and from which every radio module derives its view. Its window is a form holding the grid as
// control 1000. The view is a message target standing for that form: its window procedure sees every message
// sent to its handle (a module's view first, then this one, then the form's default handling).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include <wx/docview.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "Platform/Exception.h"
#include "Platform/Grid/SpreadEvents.h"
#include "Platform/Resources.h"
#include "Platform/Types.h"
#include "Platform/Window.h"
#include "Services/IBandPlan.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/BaseDocument.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/ValueListRules.h"

class CAccProxyObject;
class CClipBoard;
class CFileDialogEx;
class wxMenu;
struct ImportDataStruct;

namespace plat {
class CSpreadSheet;
}

namespace sheetbase {
class FormWindow;
struct CellFill;
// The path of a library loaded into the process by its file name; empty when none is.
wxString LoadedLibraryPath(const wxString& fileName);
} // namespace sheetbase

// Ends a read of the grid whose reason the user has already been shown.
class CUserException : public plat::Exception {};

// Commands of the grid view.
inline constexpr UINT ID_RADIO_GETDATAFROM = 32771;
inline constexpr UINT ID_RADIO_SENDDATATO = 32772;
inline constexpr UINT ID_RADIO_COMPORTSETUP = 32773;
inline constexpr UINT ID_GET_DATA_FROM_RADIO = 32834;
inline constexpr UINT ID_FIND_NEXT = 32790;
inline constexpr UINT ID_FIND_NEXT_KEY = 32793;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_IMPORT = 32779;
inline constexpr UINT ID_FILE_EXPORT = 32780;

// Sets the orientation (1 portrait, 2 landscape) of the default printer the suite prints on; returns the
// orientation it had (1 or 2), or 0 when nothing was changed.
extern "C" int SetDefaultPrinterOrientation(short orientation);

// The grid control's id in the form.
inline constexpr int IDC_SPREAD = 1000;

// The per-record callback of the import wizard.
using ImportCallback = void (*)(void* record, int channel, int mode);
extern "C" void ImportFuncProcEx(void* record, int channel, int mode);

// A thin form view with four hooks; kept for radio modules that want no grid.
class CFormEx : public CViewEx, public plat::MessageTarget {
public:
    ~CFormEx() override;

    // Makes the form from the view's template in the frame the template gave the view.
    bool OnCreate(wxDocument* doc, long flags) override;
    wxWindow* GetTargetWindow() const override { return m_pForm.get(); }

    void OnAbout(const wxString& text) override;
    void OnClosing() override;
    virtual UINT GetMenuFileCloseID();
    bool CanClose() override;

protected:
    explicit CFormEx(UINT templateId) : m_nTemplateId(templateId) {}
    explicit CFormEx(const wxString& templateName) : m_strTemplateName(templateName) {}

    UINT m_nTemplateId = 0;
    wxString m_strTemplateName;
    wxWeakRef<wxWindow> m_pForm;

    wxDECLARE_ABSTRACT_CLASS(CFormEx);
};

class CFormExEx : public CViewEx, public sheetbase::DocumentGridView, public plat::MessageTarget {
public:
    ~CFormExEx() override;

    // The view's document as the radio document base; null while it has none of that kind.
    CBaseDocument* GetDocument() const;
    // The form window (the grid's parent); null while it does not exist.
    wxWindow* GetFormWindow() const;
    wxWindow* GetTargetWindow() const override { return GetFormWindow(); }

    // Makes the form from the view's template in the frame the template gave the view.
    bool OnCreate(wxDocument* doc, long flags) override;

    // The window procedure: a module answers its own messages and hands the rest to its base.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Import (32779) and export (32780): the current sheet's channels from and to text files.
    void OnFileImport();
    void OnFileExport();
    // Print (57607): the current sheet on the printer the user picks.
    void OnFilePrint();

    // Sets m_bColumnMoved; the module connects it to the grid's column-move event.
    void OnBeforeColMove(plat::SpreadEvent& event);

    // The channel a row holds for the document: the record the row was last filled from, with every field
    // whose cells now read otherwise than they did then taken from the cells, so that what a row does not
    // show, or shows rounded, keeps its stored value. False when the row has no receive frequency.
    bool ReadRowOverStored(LONG row, StdMemory* record);

    // Before the grid is read into the document for what the user asked (save, send, copy, export...): what
    // is being typed goes into its cell, and an edit not accepted yet (changed and not checked, or refused)
    // is checked as leaving its cell checks it, the user being taken back to a refused cell first. False
    // when the check refuses it: the user has been told why and is in the cell, and nothing is to be read.
    bool AcceptActiveCell() override;

    // ---- Virtual operations, in the order of their slots ----
    virtual void AdjustFrequencies(LONG row, LONG txHz, LONG offsetHz, int direction);
    bool CanClose() override;
    void ClearAllErrors() override;
    virtual bool GetAutoShowName();
    virtual wxString GetCellText(LONG colId, LONG row);
    virtual int GetCheck(LONG colId, LONG row);
    virtual int GetCurrentSheet();
    virtual LONG GetLong(LONG colId, LONG row);
    virtual UINT GetMenuFileCloseID();
    virtual wxChar GetModel();
    virtual int GetNameFieldSize(int sheet);
    virtual int GetNameFieldSize();
    virtual wxString GetVersionString();
    virtual LONG FindColumn(int colId);
    virtual LONG FrequencyStrToLong(const wxString& text);
    // Writes an imported value into a module column (ids 60-69, 72-81); false when the row does not take the
    // text as it stands, which the import then names.
    virtual bool HandleImportRadioSpecificColumn(LONG colId, LONG row, const wxString& text);
    virtual void InitRow(LONG row);
    virtual bool IsSimpleMode();
    void OnAbout(const wxString& text) override;
    virtual void OnFilePrintPreview();
    void OnClosing() override;
    void ReadSheets() override;
    virtual void SetCellText(LONG colId, LONG row, const wxString& text);
    virtual void SetCheck(LONG colId, LONG row, BYTE value);
    virtual void SetCTCSS(int toneIndex, int row, int colId);
    virtual void SetFrequencyText(LONG col, LONG row, LONG hz);
    // A frequency as the grid shows it (MHz with the view's decimals and separator).
    wxString FrequencyText(LONG hz);
    virtual void SetImportBankLetter(const wxString& text);
    virtual void SetOffsetDirection(int direction, int row);
    virtual void SetOffsetFrequency(LONG row, LONG hz);
    virtual void SetOperatingMode(int mode, int row);
    virtual void SetSkip(int skip, int row);
    virtual void SetStep(int step, int row);
    virtual void SetToneMode(int toneMode, int row);
    virtual void SetTxPower(int power, int row);
    virtual wxString ValidateName(const wxString& name);
    virtual void ActivateWindow(wxView* activated, wxView* deactivated);
    virtual void AdjustBankData(int row);
    virtual bool AllowSimpleMode(int sheet);
    virtual void BuildHeaderTable();
    virtual bool ButtonClick(LONG col, LONG row);
    virtual LONG CalcOffsetFrequency(LONG rxHz, LONG txHz, int* direction);
    virtual LONG CalcTxFrequency(LONG rxHz, LONG offsetHz, int direction);
    virtual bool CanCopy(int sheet, int first, int last);
    virtual bool CanChannelBeBlank(int row, int sheet);
    virtual bool CanEditCell(LONG col, LONG row);
    virtual bool CanPaste(int sheet, int first, int last);
    virtual bool CanUseAlternateRowColor(int sheet);
    virtual bool CheckRow(LONG row);
    virtual void ClearingChannels(int first, int last);
    virtual void ClearRow(LONG row);
    virtual void DeactivateWindow(wxView* activated, wxView* deactivated);
    virtual void DisplayWriteRadioComplete();
    virtual void EnableEvents(bool on);
    virtual void FillGrid();
    virtual void FillRow(LONG row, StdMemory* record, bool all);
    virtual int FindMenuItem(wxMenu* menu, const wxString& text);
    virtual void SetAppHelpFilePath();
    virtual void SetBankColumn(int sheet, bool shown);
    virtual int GetBankCounter(int bank);
    virtual int GetBandForChannelAndSheet(int row, int sheet);
    virtual wxString GetChannelName(int row, int sheet);
    virtual void SetColumnArray(int sheetIndex, int entry, int colId);
    // One column description by table index, or by column id while m_bInitialisingGrid is set.
    virtual void GetColumnInformation(int index, int* sheet, int* colId, int* lastRow, int* cellType,
                                      int* size, int* textStyle, int* width, bool* visible);
    // One column description of a sheet's table; the table ends with column id 0.
    virtual void GetColumnInformation(int sheet, int index, int* sheetOut, int* colId, int* lastRow,
                                      int* cellType, int* size, int* textStyle, int* width, bool* visible);
    virtual double GetColumnWidths(int sheetIndex, int colId);
    virtual short GetComboCurSel(LONG colId, LONG row);
    virtual wxString GetComboList(int listId);
    virtual wxString GetDatFileLocation();
    virtual int GetFreeMemories();
    virtual wxString GetHeader(int colId);
    virtual LONG GetHeaderNumber(int colId);
    // The view's help book (".htb"), chosen on first use and kept.
    virtual wxString GetHelpFile();
    virtual wxString GetLocalComboList(int listId);
    virtual wxString GetLocalHeader(int colId);
    virtual int GetOperatingMode(int row);
    virtual LONG GetMaxChannels(int sheet);
    virtual int GetSheetCount();
    virtual int GetSheetModes(int sheet);
    virtual wxString GetSheetName(int sheet);
    virtual int GetSkipValue(int value, bool toIndex);
    virtual int GetSpecialEditFieldLength(int col, int sheet);
    virtual plat::CSpreadSheet* GetSpreadSheetPointer();
    virtual int GetStandardOffsetDirection(int rxHz);
    virtual wxString GetVersion();
    virtual bool HandleBeginEditing(LONG col, LONG row, bool* cancel);
    virtual bool HandleComboSelChange(int sheet, LONG colId, LONG row);
    virtual void HandleDblClickInCell(LONG col, LONG row);
    virtual void HandleEditError(LONG col, LONG row, short error);
    virtual void HandleLeaveRadioSpecificCell(LONG col, LONG row, int* cancel);
    virtual bool HandleOnEditInsert();
    virtual bool HandleOnEditDelete();
    virtual bool HandleOnEditSort();
    virtual bool HandleToggledOperatingMode(DWORD rxHz, int value, BYTE* out, bool toMode);
    virtual bool HandleToggledSteps(DWORD rxHz, int value, LONG row, BYTE* out, bool toStep);
    virtual short HandleRadioSpecificColKeyPress(short key);
    virtual void HandleRadioSpecificColOperatingModeToggle(LONG row, int mode);
    virtual void HideEmptyColumnsForPrinting();
    virtual void HideRowsForPrinting(bool hide);
    virtual void IncrementBankCounter(int bank);
    virtual void InitSpreadSheet(int sheet);
    virtual bool IsColumnForRadio(int colId);
    virtual bool IsSpecialRow(int sheet, LONG row);
    virtual bool LeavingRow(LONG row);
    virtual void LoadSheets();
    virtual bool LocalImportData(ImportDataStruct& data, wchar_t** names, int* widths, const wchar_t* file,
                                 ImportCallback callback);
    virtual void LocalSheetChanged(short oldSheet, short newSheet);
    virtual void LocalSheetChanging(short oldSheet, short newSheet, bool* cancel);
    virtual void LockCells(LONG col, LONG col2, LONG row, LONG row2, bool lock);
    virtual void OnRadioGetDataFrom();
    virtual void OnRadioSendDataTo();
    virtual void PasteClipData(LONG col, LONG row, LONG col2, LONG row2);
    virtual void PrintOutSetup();
    virtual void ReadGrid();
    virtual bool ReadRow(LONG row, StdMemory* record);
    virtual void ResetGrid();
    virtual void SaveClipData(LONG col, LONG row, LONG col2, LONG row2);
    virtual void Set3DStaticCell(LONG col, LONG row, LONG hAlign, LONG vAlign, const wxString& text);
    virtual void SetCellBlockTextColor(LONG col, LONG col2, LONG row, LONG row2, DWORD colour);
    virtual void SetCellTextColor(LONG col, LONG row, DWORD colour);
    virtual void SetChannelData(StdMemory* record, int row);
    virtual void SetComboCurSel(LONG colId, LONG row, short index);
    virtual void SetComboCurSelSpecialCell(LONG col, LONG row, short index);
    virtual void SetCTCSSToneArray();
    virtual void SetNameFieldSize(int sheetIndex, int length);
    virtual void SetParentTitle();
    virtual void SetSheetModes(int sheet, bool on);
    virtual bool ShouldColumnBeHidden(int colId, int sheet);
    virtual void ShowCell(LONG colId, LONG row);
    virtual void SpecialColumnsInitRow(int row);
    virtual void SpecialColumnsFillRow(LONG row, StdMemory* record, bool all);
    virtual void SpecialColumnsReadRow(LONG row, StdMemory* record);
    virtual void SpecialColumnsPasteClipData(LONG col, LONG row, LONG col2, LONG row2, StdMemory* record);
    virtual void SpecialColumnsSaveClipData(LONG col, LONG row, LONG col2, LONG row2, StdMemory* record);
    virtual void StartDrawing();
    virtual void StopDrawing();
    virtual void ToggleComboList(DWORD rxHz, LONG row);
    virtual void ToggleComboForOperatingMode(int mode, LONG row);
    virtual void ToggleOperatingModes(LONG row, BYTE mode);
    virtual void ToggleOperatingModeList(DWORD rxHz, LONG row);
    virtual void ToggleStepList(DWORD rxHz, LONG row);
    virtual void ToggleToneModes(LONG row, BYTE toneMode);
    virtual void ToggleOffsetDirection(LONG row, BYTE direction);
    virtual bool ValidateCell(LONG col, LONG row, bool report);
    virtual short ValidateKeyPress(short key);
    virtual void HideColumns();
    virtual void LoadHeaders(HINSTANCE module, int first, int last, int count);
    virtual void OnRadioSetSendSpeed(UINT command);
    virtual void ReadDatFile();
    virtual void OnSize(UINT type, int cx, int cy);

    // The text of GetVersion for a module library's version words.
    static wxString FormatModuleVersion(WORD major, WORD minor, WORD build);

protected:
    // Reads every sheet back strictly before the document is written somewhere (radio, SD card), accepting
    // the cell the user is in and leaving the active row first; false when that cell or a channel was
    // refused (the user has been shown it).
    bool ReadSheetsForWriting();
    // Checks the changed cell the user leaves and carries its value into the row's other cells; false, with
    // the check's message shown and the refusal kept, when the check refuses it. A module adds what its
    // columns need.
    virtual bool AcceptCellEdit(int sheet, LONG col, LONG row);
    // Keeps the cell as the one whose edit was refused; the text from before the edit (m_strWork) is kept
    // from the first refusal of the cell.
    void KeepRefusal(int sheet, LONG col, LONG row);
    // Whether the cell is the one whose edit was refused.
    bool IsRefusedCell(int sheet, LONG col, LONG row) const;
    // The cell's edit has passed its check: nothing of it waits any more.
    void CellEditAccepted(int sheet, LONG col, LONG row);
    // For the radio module's view, with its form template.
    explicit CFormExEx(UINT templateId);
    explicit CFormExEx(const wxString& templateName);

    // Find Next (commands 32790 and 32793): the next row of the last search's column holding its text.
    void OnFindNext();
    // The port service's set-up for this radio: the port chosen is remembered under the view's section.
    void OnRadioComportsetup();

    // The file dialog the import and export commands show.
    virtual std::unique_ptr<CFileDialogEx> OnCreateFileDialog(bool open, const wxString& defExt, DWORD flags,
                                                              const wxString& filter);

    // The screen's scale against 96 pixels per inch; a grid on a scaled screen gets its font scaled.
    double ScaleGrid(plat::CSpreadSheet* grid);

    // The entry of the step list a row shows (its band's own list, or the standard one) that stands for the
    // step code; false, with position 0, when that list has no such step.
    bool StepPosition(int step, LONG row, short& position);

    CClipBoard* m_pClipBoard = nullptr;
    std::unique_ptr<svc::ISettingsStore> m_pSettings;
    std::unique_ptr<svc::IBandPlan> m_pBandPlan;
    plat::CSpreadSheet* m_Spread = nullptr; // lives in the form; null while the form does not exist
    CAccProxyObject* m_pAccProxy = nullptr;
    std::array<ValueList, VL_COUNT> m_ValueLists{};
    BYTE m_nFrequencyDecimals = 5;
    bool m_bSheetActivatedByMessage = false;
    bool m_bCheckAsCombo = false;
    DWORD m_dwViewFlags = 0;
    bool m_bLoadingAfterRead = false;
    bool m_bUseUsbCable = true;
    wxString m_strTitle;
    wxString m_strWork;
    LONG m_nFirstColumnId = 1;
    LONG m_nLastColumnId = 103;
    LONG m_nSheetCount = 0;
    COLORREF m_crNormalText = 0;
    COLORREF m_crMarkText = 0x0000FF;
    LONG m_nMaxOffset = 20000000;
    bool m_bModuleFlag1 = true;
    wxString m_strFindText;
    LONG m_nFindRow = -2;
    LONG m_nFindColumn = -2;
    BYTE m_nToneSet = 0;
    bool m_bTonesInDigitalModes = false;
    bool m_bEventsEnabled = true;
    bool m_bOperatingModeColumns = false;
    LONG m_nRadioType = 0;
    wxString m_strLabel1;
    wxString m_strLabel2;
    wxString m_strRegistrySection;
    wxString m_strDatFileName;
    bool m_bModuleFlag2 = false;
    double m_dTabStripRatio = 0.6;
    wxChar m_chModel = 0;
    WORD m_nColumnEntries = 0;
    WORD m_nColumnsRead = 0;
    std::array<LONG, 4> m_SortState{};
    bool m_bCellChanged = false;
    LONG m_nPrintJob = 0;
    bool m_bModuleFlag4 = true;
    wxString m_strDatFilePath;
    bool m_bInitialisingGrid = false;
    wxString m_strHelpFile;
    std::unique_ptr<wxMenu> m_ContextMenu;
    bool m_bSimpleMode = false;
    bool m_bModuleFlag5 = false;
    bool m_bModuleFlag6 = false;
    bool m_bShowSimplexOffset = false;
    bool m_bShowNameAuto = false;
    bool m_bToneColumns = false;
    std::array<LONG, 4> m_nPrintMargin{720, 720, 720, 720};
    LONG m_nPrintOrientation = 2;
    LONG m_nPrintScaling = 0;
    bool m_bStrictRead = false;
    bool m_bWriting = false;
    LONG m_nInstructionLine = 0;
    LONG m_nFrozenColumns = 1;
    std::array<BYTE, 3> m_nModuleValue{};
    bool m_bProgrammaticChange = false;
    bool m_bRowModified = false;
    bool m_bColumnMoved = false;
    COLORREF m_crAltRowFore = 0;
    COLORREF m_crAltRowBack = 0;
    wxChar m_chDecimal = '.';
    bool m_bModuleFlag7 = false;
    // The cell whose edit the check refused and what it held before that edit, which Escape puts back. While
    // it stands, its row is not read into the document: the channel keeps its stored record.
    struct RefusedEdit {
        int sheet;
        LONG col;
        LONG row;
        wxString before;
    };
    std::optional<RefusedEdit> m_RefusedEdit;

private:
    friend class sheetbase::FormWindow;
    friend void ::ImportFuncProcEx(void* record, int channel, int mode);

    // Construction steps both constructors share.
    void Construct();
    void BindCommands();
    // The combo selection of the addressed cell by the rule of SetComboCurSel (-2 clears it when allowed).
    void SelectComboEntry(short index, bool allowClear);
    // The view's answers to the row codec for one row.
    class RowRadio;
    // WindowProc's table of handlers (FormExExMessages.cpp).
    struct Messages;
    // Puts one of the row codec's values into a row's cell, through the rules that follow each kind.
    void PutCell(const sheetbase::CellFill& cell, LONG row, bool writeTexts);
    // The row codec's bank cell: the bank's entry, with the module asked before the selection changes.
    void FillBankCell(LONG col, LONG row, short selection, bool writeTexts);
    // A frequency cell's text in Hz, 0 when it is empty.
    LONG CellFrequency(wxString text);
    // The text a frequency cell shows for hz; empty for none or one past the grid's range.
    wxString FrequencyCellText(LONG hz);
    // The state of the addressed check cell (a combo's selection where checks are combos).
    int CheckState();
    // The row's offset direction: the module's answer, else the code selected in the direction column.
    int RowOffsetDirection(LONG row);
    // Gives a cell the colour of values the view changed on its own.
    void MarkCell(LONG colId, LONG row);
    // A refused edit's message, with the grid's events held while it shows.
    void ReportDataError(const wxString& text);
    // The line of a refused frequency's message that tells which frequencies the row's channel takes, with
    // a line break before it; empty when the document does not say.
    wxString FrequencyRuleText(DWORD hz, LONG row);
    // Unlocks and locks columns of a row by column id; the locks only when applyLocks is set.
    void LockColumns(LONG row, std::initializer_list<int> unlock, std::initializer_list<int> lock,
                     bool applyLocks);
    // UM_RELOAD_OFFSET_LISTS: the offset combo lists from the setting "OffsetFrequency".
    void ReloadOffsetLists();
    // 1 when the sheet numbers its channels from 1, from the row headers of rows 3, 2 and 1 (read with every
    // "-" removed when asked), else 0.
    int NumbersFromOne(bool removeDashes);
    // Writes the import record copy into a grid row (mode 0: next empty channel, else overwrite).
    void ImportRecord(int mode);
    // Whether the row of the sheet holds the refused cell.
    bool HoldsRefusedEdit(int sheet, LONG row) const;
    // The channel an import wrote into a row, made to agree with itself by the document and shown again as
    // it holds it; the imported offset (-1: none) stays with a row whose offset no cell shows.
    void ConformImportedRow(LONG row, LONG importedOffset);
    // Keeps the record a row was filled from with what its cells read as then; the key to them is the
    // item data of the row's receive-frequency cell, which goes wherever the row's cells go.
    void KeepFilledRow(LONG row, const StdMemory& record);

    struct FilledRow {
        StdMemory record;
        StdMemory shown;
    };
    std::vector<std::vector<FilledRow>> m_FilledRows; // by sheet less 1, then key less 1

    UINT m_nTemplateId = 0;
    wxString m_strTemplateName;
    wxWeakRef<wxWindow> m_pForm; // a sheetbase::FormWindow
    // The CTCSS list's codes that SetCTCSSToneArray builds, ended by -1.
    std::array<int32_t, 64> m_CTCSSTones{};

    wxDECLARE_ABSTRACT_CLASS(CFormExEx);
};
