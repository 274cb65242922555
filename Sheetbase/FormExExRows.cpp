// The grid view's rows: the codec's values put into a row's cells and read back from them, with the
// module's own columns left to its hooks, and the record each row was filled from kept for its read-back.
#include <cstdint>
#include <stdexcept>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/RowCodec.h"

using sheetbase::CellFill;
using sheetbase::CellRead;
using sheetbase::RowCodec;
using sheetbase::RowColumn;

// The view's answers for one row, as the codec asks them.
class CFormExEx::RowRadio : public RowCodec::Radio {
public:
    // Lives on the stack for one codec call: it keeps a reference to the view and the row number,
    // so it must not outlive either the call or the view.
    RowRadio(CFormExEx& view, LONG row) : m_view(view), m_row(row) {}

    LONG Frequency(const wxString& text) override { return m_view.CellFrequency(text); }
    // Formats the frequency as cell text and parses it back, giving the value the cell would read
    // as, with whatever the text form drops already lost.
    LONG ShownFrequency(LONG hz) override { return m_view.CellFrequency(m_view.FrequencyCellText(hz)); }
    int ModuleOffsetDirection() override {
        return static_cast<int>(SendMessage(m_view.GetSafeHwnd(), UM_GET_ROW_OFFSET_DIRECTION, 0, m_row));
    }
    int OperatingModeCode(int position) override {
        // The view's reading takes the row from the grid's addressed cell.
        m_view.m_Spread->SetRow(m_row);
        return m_view.GetOperatingMode(position);
    }
    bool IsColumnForRadio(int colId) override { return m_view.IsColumnForRadio(colId); }
    int SkipValue(int value, bool toIndex) override { return m_view.GetSkipValue(value, toIndex); }
    bool ToggledSteps(DWORD rxHz, int value, BYTE* out, bool toCode) override {
        return m_view.HandleToggledSteps(rxHz, value, m_row, out, toCode);
    }
    bool ToggledOperatingMode(DWORD rxHz, int value, BYTE* out, bool toCode) override {
        return m_view.HandleToggledOperatingMode(rxHz, value, out, toCode);
    }
    wxString ShownName(const wxString& name) override { return m_view.ValidateName(name); }
    LONG StandardOffset(LONG rxHz) override {
        return m_view.m_pBandPlan ? m_view.m_pBandPlan->GetStandardOffset(rxHz) : 0;
    }
    int BankCounter(int bank) override { return m_view.GetBankCounter(bank); }

private:
    CFormExEx& m_view;
    LONG m_row;
};

// Fills one row in two stages: the codec works out every cell from the record, then PutCell writes
// them. A null record fills the row from the document's channel defaults. On success the caller's
// record is replaced by the codec's version of it; after an exception it keeps its values and the
// row is cleared.
void CFormExEx::FillRow(LONG row, StdMemory* record, bool writeTexts) {
    if (!m_Spread)
        return;
    StdMemory defaults{};
    const StdMemory* source = record;
    if (!source) {
        // Set before the document is asked, so SetChannelDefaults has the last word on it.
        defaults.inUse = 1;
        if (CBaseDocument* doc = GetDocument())
            doc->SetChannelDefaults(&defaults);
        source = &defaults;
    }
    // The record as given: the fields of columns the sheet lacks are kept for the document there.
    const StdMemory given = *source;
    RowCodec::Fill fill;
    try {
        const int sheet = GetCurrentSheet();
        std::vector<std::pair<int, RowColumn>> shown;
        const int lastCol = m_Spread->GetMaxCols() - 1;
        for (int col = 1; col <= lastCol; ++col) {
            m_Spread->SetCol(col);
            const int colId = static_cast<int>(m_Spread->GetColItemData());
            if (colId == COL_NONE)
                continue;
            // Raised at the first column with an id and left up while the cells are written; both
            // the catch branch and the normal path lower it again.
            m_bInitialisingGrid = true;
            int infoSheet = 0, infoId = 0, lastRow = 0, cellType = 0, size = 0, textStyle = 0, width = 0;
            bool visible = false;
            // Sheet columns count from 1 here, the column information from 0: sheet column 3 is
            // looked up as 2.
            GetColumnInformation(sheet, col - 1, &infoSheet, &infoId, &lastRow, &cellType, &size, &textStyle,
                                 &width, &visible);
            if (!visible)
                continue;
            m_Spread->SetCol(col);
            m_Spread->SetRow(row);
            shown.push_back({col, {colId, m_Spread->GetCellType()}});
        }
        RowRadio radio(*this, row);
        // Nothing is written to the cells yet, so GetLong still gives the receive frequency the
        // row held before this fill.
        fill = RowCodec(m_ValueLists, radio)
                   .FillRow(given, shown, writeTexts, writeTexts || m_bProgrammaticChange,
                            GetLong(COL_RX_FREQUENCY, row), m_bShowSimplexOffset);
        for (const CellFill& cell : fill.cells)
            PutCell(cell, row, writeTexts);
    } catch (const std::exception&) {
        // A half-written row would read back as a channel nobody entered.
        m_bInitialisingGrid = false;
        ClearRow(row);
        return;
    }
    m_bInitialisingGrid = false;

    if (record)
        *record = fill.record;
    // The module's hook runs after the codec's cells are in place. With no caller's record it gets
    // the codec's own copy, so it is never handed null.
    SpecialColumnsFillRow(row, record ? record : &fill.record, writeTexts);
    // Comes last because KeepFilledRow reads the whole row back, module columns included, and must
    // see the finished cells.
    if (writeTexts)
        KeepFilledRow(row, given);
}

// Writes one codec result to the grid. Only the cases that write to the grid directly call
// address(); the others pass the column, or the column id, to a helper.
void CFormExEx::PutCell(const CellFill& cell, LONG row, bool writeTexts) {
    auto address = [this, &cell, row] {
        m_Spread->SetCol(cell.column);
        m_Spread->SetRow(row);
    };
    switch (cell.how) {
    case CellFill::How::Text:
        address();
        m_Spread->SetText(cell.text);
        break;
    case CellFill::How::ButtonText:
        address();
        m_Spread->SetTypeButtonText(cell.text);
        break;
    case CellFill::How::Check:
        SetCheck(cell.colId, row, static_cast<BYTE>(cell.value));
        break;
    case CellFill::How::CheckWhenOtherwise:
        // A check that already has the wanted value is left alone, so SetCheck runs only for a
        // real change.
        if (GetCheck(cell.colId, row) != cell.value)
            SetCheck(cell.colId, row, static_cast<BYTE>(cell.value));
        break;
    case CellFill::How::Selection:
        SetComboCurSelSpecialCell(cell.column, row, static_cast<short>(cell.value));
        break;
    case CellFill::How::SelectionOrClear:
        SetComboCurSel(cell.colId, row, static_cast<short>(cell.value));
        break;
    case CellFill::How::RawSelection:
        address();
        m_Spread->SetTypeComboBoxCurSel(static_cast<short>(cell.value));
        break;
    case CellFill::How::ReceiveFrequency:
        SetFrequencyText(cell.column, row, cell.value);
        ToggleComboList(static_cast<DWORD>(cell.value), row);
        break;
    case CellFill::How::Frequency:
        SetFrequencyText(cell.column, row, cell.value);
        break;
    case CellFill::How::Offset:
        SetOffsetFrequency(row, cell.value);
        break;
    case CellFill::How::Direction:
        SetOffsetDirection(cell.value, row);
        break;
    case CellFill::How::OperatingMode:
        SetOperatingMode(cell.value, row);
        break;
    case CellFill::How::ToneMode:
        SetComboCurSelSpecialCell(cell.column, row, static_cast<short>(cell.value));
        ToggleToneModes(row, static_cast<BYTE>(cell.code));
        break;
    case CellFill::How::Bank:
        FillBankCell(cell.column, row, static_cast<short>(cell.value), writeTexts);
        break;
    }
}

// Links the row to the record it was filled from. The receive frequency cell's item data holds a
// key counted from 1 into the sheet's list, and 0 means no kept record. The first row kept on an
// empty list gets key 1 and entry 0; filling it again reuses both.
void CFormExEx::KeepFilledRow(LONG row, const StdMemory& record) {
    const LONG rxCol = FindColumn(COL_RX_FREQUENCY);
    const int sheet = GetCurrentSheet();
    if (rxCol == 0 || sheet < 1)
        return;
    auto keyCell = [this, rxCol, row] {
        m_Spread->SetCol(rxCol);
        m_Spread->SetRow(row);
    };
    keyCell();
    // Fetched before ReadRow, which moves the grid's addressed cell; the cell is addressed again
    // below before the key is written.
    size_t key = m_Spread->GetCellItemData();
    StdMemory shown{};
    const bool holdsChannel = ReadRow(row, &shown);
    if (m_FilledRows.size() < static_cast<size_t>(sheet))
        m_FilledRows.resize(sheet);
    std::vector<FilledRow>& rows = m_FilledRows[sheet - 1];
    if (!holdsChannel) {
        // A row that does not read as a channel loses its link, so no old record is merged into it
        // later.
        key = 0;
    } else if (key == 0 || key > rows.size()) {
        // Past the keys a cell can hold the row goes without: it reads as its cells show it.
        key = rows.size() < UINT16_MAX ? rows.size() + 1 : 0;
        if (key != 0)
            rows.emplace_back();
    }
    // Both halves are needed: the record as given, and what its cells read as straight after the
    // fill, which is the baseline for finding later edits.
    if (key != 0)
        rows[key - 1] = {record, shown};
    keyCell();
    m_Spread->SetCellItemData(static_cast<uint16_t>(key));
}

// Reads the row, then carries it over the kept record, so that values the cells cannot show
// survive. Without a usable key the plain reading stands and the result is still true; false means
// only that ReadRow failed.
bool CFormExEx::ReadRowOverStored(LONG row, StdMemory* record) {
    if (!ReadRow(row, record))
        return false;
    const LONG rxCol = FindColumn(COL_RX_FREQUENCY);
    const int sheet = GetCurrentSheet();
    if (rxCol == 0 || sheet < 1 || m_FilledRows.size() < static_cast<size_t>(sheet))
        return true;
    m_Spread->SetCol(rxCol);
    m_Spread->SetRow(row);
    const size_t key = m_Spread->GetCellItemData();
    const std::vector<FilledRow>& rows = m_FilledRows[sheet - 1];
    if (key == 0 || key > rows.size())
        return true;
    // Works on a copy: the kept entry stays the baseline until the row is filled again.
    StdMemory stored = rows[key - 1].record;
    TakeChangedFields(stored, rows[key - 1].shown, *record);
    *record = stored;
    return true;
}

void CFormExEx::ConformImportedRow(LONG row, LONG importedOffset) {
    CBaseDocument* doc = GetDocument();
    StdMemory record{};
    if (!doc || !ReadRow(row, &record))
        return;
    // With direction 0 or 5 the imported offset is used, if positive and accepted by the document;
    // with any other direction, say 1, the offset read from the row stands.
    const bool offsetShown = record.offsetDirection != 0 && record.offsetDirection != 5;
    if (!offsetShown && importedOffset > 0 &&
        doc->ValidateOffsetFrequency(static_cast<DWORD>(importedOffset)))
        record.offsetFrequency = static_cast<uint32_t>(importedOffset);
    doc->ConformChannelData(&record);
    // Tested after ConformChannelData, which receives the record by pointer and can change this
    // flag.
    if (record.inUse)
        FillRow(row, &record, true);
    else
        ClearRow(row);
}

void CFormExEx::FillBankCell(LONG col, LONG row, short selection, bool writeTexts) {
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    const short previous = m_Spread->GetTypeComboBoxCurSel();
    // One less than the raw list position: position 3 gives 2, so selection 2 counts as no change.
    // Positions 0 and -1 both give -1, which also matches selection 0.
    const int before = previous < 0 ? -1 : previous - 1;
    SetComboCurSelSpecialCell(col, row, selection);
    if (before == selection || (before == -1 && selection == 0))
        return;
    m_strWork = wxString::Format("%d", before);
    // The module sees the change as the view's own only when the row's texts are being written.
    struct LoadingFlag {
        bool& flag;
        bool saved;
        // Restores the flag on every way out, including an exception that FillRow catches.
        ~LoadingFlag() { flag = saved; }
    } loading{m_bProgrammaticChange, m_bProgrammaticChange};
    m_bProgrammaticChange = writeTexts;
    // When the change is refused, the raw position read at the start goes back, not the lowered
    // number.
    if (!HandleComboSelChange(GetCurrentSheet(), COL_BANK, row)) {
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        m_Spread->SetTypeComboBoxCurSel(previous);
    }
}

// Gathers every column that has an id, hidden ones included, and lets the codec turn them into a
// record. Callers here pass a zeroed record, since the codec is handed its contents too.
bool CFormExEx::ReadRow(LONG row, StdMemory* record) {
    if (!m_Spread || !record)
        return false;
    std::vector<CellRead> cells;
    const int lastCol = m_Spread->GetMaxCols() - 1;
    for (int col = 1; col <= lastCol; ++col) {
        m_Spread->SetCol(col);
        const int colId = static_cast<int>(m_Spread->GetColItemData());
        if (colId == COL_NONE)
            continue;
        m_Spread->SetRow(row);
        CellRead cell;
        cell.column = {colId, m_Spread->GetCellType()};
        cell.text = m_Spread->GetText();
        if (cell.column.cellType == plat::SS_CELL_TYPE_BUTTON)
            cell.buttonText = m_Spread->GetTypeButtonText();
        cell.selection = m_Spread->GetTypeComboBoxCurSel();
        cell.checked = CheckState() != 0;
        cells.push_back(std::move(cell));
    }
    RowRadio radio(*this, row);
    if (!RowCodec(m_ValueLists, radio).ReadRow(cells, *record, m_nToneSet, *record))
        return false;
    // Reached only once the codec has accepted the row, so the module's hook adds to a record
    // already filled.
    SpecialColumnsReadRow(row, record);
    return true;
}
