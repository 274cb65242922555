// The radio view's channel edit commands (copy, cut, delete, insert, paste, move up and down) and both
// sides of its clipboard: the desktop clipboard for other windows and programs, and the process's grid
// clipboard for other grids.
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <optional>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "Platform/Clipboard.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioView.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/ClipBoard.h"
#include "Sheetbase/RowClipboard.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

namespace {

constexpr UINT IDS_UPPER_MEMORIES_LOST = 4220;
constexpr UINT IDS_COPY_COMPLETE_ROWS = 4222;
constexpr UINT IDS_PASTE_AREA_TOO_SMALL = 4223;
constexpr UINT IDS_PASTE_PAST_LAST_CHANNEL = 4232;
constexpr UINT IDS_PASTE_LEFT_OUT = 4301;
// Bytes per record in the older clipboard format. PasteRows steps through that block with it and
// converts each record to a StdMemory.
constexpr size_t kOldRecordSize = 188;
// Right edge of the cells that moving a channel up or down swaps between two rows.
constexpr int kGridRecordColumns = 103;

// A record's receive frequency as the row codec writes it into the first grid column: above 1.0 means a
// channel is there.
bool RowHoldsFrequency(plat::CSpreadSheet& grid, LONG row) {
    // Moves the grid's current cell, so callers must set column and row again before they use it.
    // Text that is not a number, such as an empty cell, counts as no channel; "146.52000" counts
    // as one.
    grid.SetCol(1);
    grid.SetRow(row);
    double value = 0.0;
    return grid.GetText().ToCDouble(&value) && value > 1.0;
}

// The data of one registered format on the clipboard; empty when it is not there.
std::vector<BYTE> ClipboardBlock(const char* format) {
    // The caller must have the clipboard open. The bytes are copied out, so the result outlives
    // both the data object and the open clipboard.
    const wxDataFormat id(format);
    if (!wxTheClipboard->IsSupported(id))
        return {};
    wxCustomDataObject block(id);
    if (!wxTheClipboard->GetData(block))
        return {};
    const auto* data = static_cast<const BYTE*>(block.GetData());
    return std::vector<BYTE>(data, data + block.GetSize());
}

} // namespace

// ---- Hooks with their base answers

bool CBaseRadioView::IsColumnPasteAllowed(LONG colId, LONG) {
    // The base answer looks only at the first column and ignores the second; a concrete view can
    // allow or refuse particular pairs.
    return m_pClipBoard && m_pClipBoard->IsColumnDataAvailable(static_cast<int>(colId));
}
void CBaseRadioView::AfterPasteClipData(LONG, LONG, LONG, LONG) {}
void CBaseRadioView::AfterSaveClipData(LONG, LONG, LONG, LONG) {}
// The first argument is 1 after a delete and 0 after an insert; the rows are those that were
// selected.
void CBaseRadioView::AfterRowsShifted(int, LONG, LONG) {}
// Called by OnClearBank with the column id and the rows, before anything is cleared.
void CBaseRadioView::BeforeClearRows(int, LONG, LONG) {}
// Answering true makes PasteRows leave that row untouched. The record meant for it is passed over
// and does not slide to the next row.
bool CBaseRadioView::IsPasteRowSkipped(int, LONG) {
    return false;
}
// The last two arguments tell the callers apart: delete passes 0, 1 and insert 1, 1, while move up
// passes 0, 0 and move down 1, 0. So the first of them is 1 for downwards, and the second is 1
// when a block was copied and not swapped.
void CBaseRadioView::AfterRowsMoved(LONG, LONG, LONG, int, int) {}

// ---- Enable state

bool CBaseRadioView::SelectedRowsWithin(LONG max) {
    // Besides answering, it stores the selected rows in m_nEditFirstRow and m_nEditLastRow, even
    // when the answer is no. Delete, insert and paste read them from there, so they call this
    // first.
    if (!m_Spread)
        return false;
    m_nEditFirstRow = m_Spread->GetSelBlockRow();
    m_nEditLastRow = m_Spread->GetSelBlockRow2();
    return m_nEditFirstRow <= max && m_nEditLastRow <= max;
}

// A sheet without the flag is turned down before the selection is read, so the stored edit rows
// are then not refreshed.
bool CBaseRadioView::RowCommandEnabled(bool SheetCommandFlags::*flag) {
    const int sheet = GetCurrentSheet();
    if (sheet < 0 || sheet >= static_cast<int>(m_SheetCommands.size()) || !(m_SheetCommands[sheet].*flag))
        return false;
    return SelectedRowsWithin(GetMaxChannels(sheet));
}

bool CBaseRadioView::OnUpdateEditMoveUp() {
    // Move up and move down share one flag. The fixed channels at the top and bottom are not
    // looked at here but in the handlers.
    return RowCommandEnabled(&SheetCommandFlags::move);
}

bool CBaseRadioView::OnUpdateEditMoveDown() {
    return RowCommandEnabled(&SheetCommandFlags::move);
}

bool CBaseRadioView::CanPasteNow() {
    // Must come first: it also stores the edit rows that CanPaste is given at the end.
    if (!RowCommandEnabled(&SheetCommandFlags::paste))
        return false;
    // Asked on every update of the menus and toolbar: the answer is kept until the clipboard changes.
    static plat::ClipboardOffer pasteable(
        {wxDataFormat(sheetbase::kStdMemoryUFormat), wxDataFormat(sheetbase::kStdMemoryFormat),
         wxDataFormat(tunerdeck::kDmrContactsFormat), wxDataFormat(tunerdeck::kDmrRepeatersFormat),
         wxDataFormat(wxDF_UNICODETEXT), wxDataFormat(wxDF_TEXT)});
    bool offered = pasteable.Offered();
    // A copied column lives only in the process's grid clipboard, so it is asked when the desktop
    // clipboard offers nothing. A source column of -1 means no column is held there.
    if (!offered && m_pClipBoard && m_Spread) {
        const LONG source = m_pClipBoard->GetSourceColumnID();
        offered = source != -1 && IsColumnPasteAllowed(ColumnIdOf(m_Spread->GetActiveCol()), source);
    }
    return offered && CanPaste(GetCurrentSheet(), m_nEditFirstRow, m_nEditLastRow);
}

// ---- Copy and cut

void CBaseRadioView::OnEditCopy() {
    if (!m_Spread)
        return;
    const LONG col = m_Spread->GetSelBlockCol(), col2 = m_Spread->GetSelBlockCol2();
    const LONG row = m_Spread->GetSelBlockRow(), row2 = m_Spread->GetSelBlockRow2();
    // A row that does not pass its check is not copied; LeavingRow has said why.
    if (!LeavingRow(row))
        return;
    SaveClipData(col, row, col2, row2);
}

void CBaseRadioView::OnEditCut() {
    if (!m_Spread)
        return;
    const LONG col = m_Spread->GetSelBlockCol(), col2 = m_Spread->GetSelBlockCol2();
    const LONG row = m_Spread->GetSelBlockRow(), row2 = m_Spread->GetSelBlockRow2();
    // The copy is taken before anything is cleared.
    SaveClipData(col, row, col2, row2);
    const LONG max = GetMaxChannels(m_Spread->GetActiveSheet());
    // Only whole rows within the channels are cleared. A column or a block of cells ends here, so
    // cutting it amounts to copying it.
    if (row > max || row2 > max || col != -1 || col2 != -1)
        return;
    ClearingChannels(row, row2);
    m_Spread->ClearRange(1, row, m_Spread->GetMaxCols() - 1, row2, true);
    MarkModified();
}

// Takes one of two ways. A single column goes as text to the grid clipboard alone; rows go as
// records to both clipboards, after a question when the selection does not cover complete rows.
void CBaseRadioView::SaveClipData(LONG col, LONG row, LONG col2, LONG row2) {
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc || row < 1 || row2 < row)
        return;
    m_Spread->SetSelection(col, row, col2, row2);

    if (col != -1 && col == col2) {
        // GetClip returns the block between Col, Row and Col2, Row2, so all four must be set
        // first.
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        m_Spread->SetCol2(col2);
        m_Spread->SetRow2(row2);
        const wxString text = m_Spread->GetClip();
        if (m_pClipBoard)
            m_pClipBoard->SaveColumnClipData(ColumnIdOf(col), static_cast<int>(row2 - row + 1),
                                             text.wc_str());
        return;
    }
    const LONG lastCol = m_Spread->GetMaxCols() - 1;
    // Three shapes count as complete rows: a row selection (both columns -1), column 1 to the last
    // column read, and any block reaching the last column but one.
    const bool wholeRows =
        (col == -1 && col2 == -1) || (col == 1 && col2 == m_nColumnsRead) || col2 == lastCol;
    if (!wholeRows) {
        if (ResourceMessageBoxLocal(GetSafeHwnd(), DocGetResString(IDS_COPY_COMPLETE_ROWS), IDS_MODULE_TITLE,
                                    MB_YESNO) != IDYES)
            return;
        // Shows the user what is really copied. SaveRowClipData takes only the rows, so the
        // columns no longer matter after this.
        m_Spread->SetSelection(col, row, m_nColumnsRead, row2);
    }
    SaveRowClipData(row, row2);
    AfterSaveClipData(col, row, col2, row2);
}

void CBaseRadioView::SaveRowClipData(LONG row, LONG row2) {
    CBaseDocument* doc = GetDocument();
    const int sheet = GetCurrentSheet();
    // The document's records are made to match the grid first.
    for (LONG r = row; r <= row2; ++r) {
        // A hidden row is not read back from the grid; its record is copied further down as the
        // document has it.
        m_Spread->SetRow(r);
        if (m_Spread->GetRowHidden())
            continue;
        StdMemory record{};
        // The grid's values are laid over the stored record, so fields without a column are not
        // lost. Row r is channel r - 1.
        ReadRowOverStored(r, &record);
        doc->SaveChannelData(&record, static_cast<short>(sheet), r - 1);
    }
    std::vector<StdMemory> records;
    for (LONG r = row; r <= row2; ++r) {
        // Stops at the first missing record, so the records are a gapless run starting at the
        // first row.
        const StdMemory* record = doc->GetMemoryChannel(r - 1, sheet);
        if (!record)
            break;
        records.push_back(*record);
    }
    if (records.empty())
        return;

    // Before any column count is known, the grid's own count less one is used.
    const int columns = m_nColumnsRead > 0 ? m_nColumnsRead : m_Spread->GetMaxCols() - 1;
    m_Spread->SetCol(1);
    m_Spread->SetCol2(columns);
    // Row 0 holds the column titles, which go ahead of the channels in the text.
    m_Spread->SetRow(0);
    m_Spread->SetRow2(0);
    wxString text = m_Spread->GetClip();
    // "Receive\nFrequency\r\n" first becomes "Receive Frequency\r " and then gets its line ending
    // back in the next step. The two replacements only work in this order.
    text.Replace("\n", " ");
    // Only the titles' own line feeds go; the row's CR LF ending stays.
    text.Replace("\r ", "\r\n");
    m_Spread->SetRow(row);
    // The text covers just the rows that gave a record: three records from row 5 end at row 7.
    m_Spread->SetRow2(static_cast<int>(row + records.size() - 1));
    text += m_Spread->GetClip();

    {
        wxClipboardLocker lock;
        // If the desktop clipboard cannot be opened, only that half is skipped; the grid clipboard
        // below is still filled.
        if (!!lock) {
            wxTheClipboard->Clear();
            auto data = sheetbase::MakeRowDataObject(records, {});
            // Records and text go into one composite object, so the receiver picks the form it
            // knows. The composite owns the text object, and release() hands the whole to the
            // clipboard.
            data->Add(new wxTextDataObject(text));
            wxTheClipboard->SetData(data.release());
            plat::ClipboardWritten();
        }
    }
    if (m_pClipBoard)
        m_pClipBoard->SaveRowClipData(static_cast<int>(records.size()), records.data(), doc->GetModuleType());
}

// ---- Delete and insert

void CBaseRadioView::OnEditDeleteChannel() {
    // A concrete view that deletes in its own way answers true, and the rows here stay as they
    // are.
    if (HandleOnEditDelete() || !m_Spread)
        return;
    const LONG max = GetMaxChannels(m_Spread->GetActiveSheet());
    if (!SelectedRowsWithin(max))
        return;
    const LONG first = m_nEditFirstRow, last = m_nEditLastRow;
    const int lastCol = m_Spread->GetMaxCols() - 1;
    // Announced while the rows still hold their channels, before the copy below overwrites them.
    ClearingChannels(first, last);
    // With 100 channels and rows 3 to 4 deleted, rows 5 to 100 are copied to row 3 onwards. When
    // the selection reaches the last channel nothing lies below it and only the clearing is left.
    if (last < max) {
        m_Spread->CopyRange(1, last + 1, lastCol, max, 1, first);
        AfterRowsMoved(first, max - last + first, last - first + 1, 0, 1);
    }
    // The copy leaves the old contents at the bottom. In the same example 100 - 4 + 3 is 99, so
    // rows 99 and 100 are cleared.
    m_Spread->ClearRange(1, max - last + first, lastCol, max, true);
    ClearingChannels(max - last + first, max);
    MarkModified();
    AfterRowsShifted(1, first, last);
}

void CBaseRadioView::OnEditInsertChannel() {
    if (HandleOnEditInsert() || !m_Spread)
        return;
    const LONG max = GetMaxChannels(m_Spread->GetActiveSheet());
    if (!SelectedRowsWithin(max))
        return;
    const LONG first = m_nEditFirstRow, last = m_nEditLastRow;
    const LONG count = last - first + 1;
    const int lastCol = m_Spread->GetMaxCols() - 1;
    // As many rows as are inserted fall off the bottom. Inserting at rows 3 to 4 of 100 checks
    // rows 100 and 99, and the first channel found there brings the question, once.
    for (LONG r = max; r > max - count && r >= 1; --r) {
        if (!RowHoldsFrequency(*m_Spread, r))
            continue;
        // The box runs the event loop, so the view's grid events are held off until it is
        // answered.
        m_bEventsEnabled = false;
        const int answer = ResourceMessageBoxLocal(GetSafeHwnd(), DocGetResString(IDS_UPPER_MEMORIES_LOST),
                                                   IDS_MODULE_TITLE, MB_YESNO);
        m_bEventsEnabled = true;
        if (answer != IDYES)
            return;
        break;
    }
    // In that example rows 3 to 98 are copied to 5 to 100. If the selection ends at the last
    // channel, max - count is below first and there is nothing to move.
    if (max - count >= first) {
        m_Spread->CopyRange(1, first, lastCol, max - count, 1, last + 1);
        AfterRowsMoved(last + 1, max - count, count, 1, 1);
    }
    // The copy leaves the originals standing in the inserted rows, so these are emptied last.
    m_Spread->ClearRange(1, first, lastCol, last, true);
    AfterRowsShifted(0, first, last);
    MarkModified();
}

// ---- Paste

void CBaseRadioView::OnEditPaste() {
    if (!m_Spread)
        return;
    // PasteRows counts the channels it changes here, and PasteClipData reads the count to decide
    // whether the document was modified.
    m_nEditCount = 0;
    m_nEditMaxRow = GetMaxChannels(GetCurrentSheet());
    if (!SelectedRowsWithin(m_nEditMaxRow))
        return;
    PasteClipData(m_Spread->GetSelBlockCol(), m_nEditFirstRow, m_Spread->GetSelBlockCol2(), m_nEditLastRow);
}

void CBaseRadioView::PasteClipData(LONG col, LONG row, LONG col2, LONG row2) {
    if (!m_Spread || row < 1 || row2 < row)
        return;
    m_Spread->SetSelection(col, row, col2, row2);
    StopDrawing();
    const int sheet = GetCurrentSheet();
    LONG shownColId = COL_RX_FREQUENCY;

    // A held column is pasted only into a single selected column. With any other selection the
    // paste falls through to the row shapes.
    if (m_pClipBoard && m_pClipBoard->GetSourceColumnID() != -1 && col != -1 && col == col2) {
        shownColId = ColumnIdOf(col);
        PasteColumnClip(col, row, row2);
    } else {
        const int lastCol = m_Spread->GetMaxCols() - 1;
        // Selecting just the first column also counts as rows, so putting the cursor on a
        // frequency is enough to paste complete channels.
        const bool rowShape = (col == -1 && col2 == -1) ||
                              (col == 1 && (col2 == 1 || col2 == m_nColumnsRead)) || col2 == lastCol;
        if (rowShape) {
            m_Spread->SetSheet(sheet);
            PasteRows(row);
            StartDrawing();
            // Rows mark the document only when a channel was written or emptied, so a paste that
            // was declined leaves it unmodified.
            if (m_nEditCount > 0)
                MarkModified();
            return;
        }
    }
    StartDrawing();
    ShowCell(col < 1 ? COL_RX_FREQUENCY : shownColId, row);
    MarkModified();
}

void CBaseRadioView::PasteColumnClip(LONG col, LONG row, LONG row2) {
    const LONG target = ColumnIdOf(col);
    const LONG source = m_pClipBoard->GetSourceColumnID();
    // The held data is looked up under the source column when the pair is allowed, otherwise under
    // the target column.
    const LONG dataColumn = IsColumnPasteAllowed(source, target) ? source : target;
    int count = 0;
    const wchar_t* raw = m_pClipBoard->GetColumnClipData(static_cast<int>(dataColumn), &count);
    // Without data the clip is empty and count stays 0, so neither the single value branch nor the
    // loop below writes anything.
    const wxString clip = raw ? wxString(raw) : wxString();

    // A new mode changes which choices other cells in the row offer, so the lists that depend on
    // it are set again after the value is in.
    auto afterMode = [this](LONG id, LONG r) {
        if (id == COL_TONE_MODE) {
            ToggleToneModes(r, static_cast<BYTE>(GetRowOperatingMode(r)));
        } else if (id == COL_OPERATING_MODE) {
            ToggleStepList(static_cast<DWORD>(GetLong(COL_RX_FREQUENCY, r)), r);
            const short index = GetComboCurSel(COL_OPERATING_MODE, r);
            // The row is set again before the lists are switched, since the calls above may have
            // moved the grid's current cell.
            m_Spread->SetRow(r);
            ToggleOperatingModes(r, static_cast<BYTE>(GetOperatingMode(index)));
        }
    };
    auto put = [this, col](LONG r, const wxString& value) {
        m_Spread->SetCol(col);
        m_Spread->SetRow(r);
        m_Spread->SetText(value);
        m_bCellChanged = true;
    };

    if (count == 1 && row2 > row) {
        // One value fills every selected row.
        wxString value = clip;
        value.Replace("\r\n", "");
        for (LONG r = row; r <= row2; ++r) {
            // A frequency can start a channel, so empty rows are accepted here and initialized.
            // Every other column needs a row that already has a frequency, as the test below
            // requires.
            if (dataColumn == COL_RX_FREQUENCY) {
                if (value.empty())
                    continue;
                put(r, value);
                InitRow(r);
                LeavingRow(r);
                continue;
            }
            if (GetLong(COL_RX_FREQUENCY, r) <= 0 || value.empty())
                continue;
            m_Spread->SetCol(col);
            m_Spread->SetRow(r);
            // Keeps the cell's earlier text for the check, so it has to be read before put
            // overwrites it.
            m_strWork = m_Spread->GetText();
            put(r, value);
            ValidateCell(col, r, false);
            afterMode(dataColumn, r);
            LeavingRow(r);
        }
        return;
    }
    // More values than selected rows are refused as a whole: five values do not go into three
    // rows, while three values into five rows fill the first three.
    if (row2 - row + 1 < count) {
        // Drawing is switched on behind the box and off again afterwards, because PasteClipData
        // ends the paste with its own StartDrawing.
        StartDrawing();
        ResourceMessageBoxLocal(GetSafeHwnd(), DocGetResString(IDS_PASTE_AREA_TOO_SMALL), IDS_MODULE_TITLE,
                                MB_OK);
        StopDrawing();
        return;
    }
    wxArrayString values = wxSplit(clip, '\n', '\0');
    // Bounded by both counts, since text ending in a line feed yields one more, empty piece than
    // there are values.
    for (int k = 0; k < count && k < static_cast<int>(values.size()); ++k) {
        wxString value = values[k];
        value.Replace("\r", "");
        const LONG r = row + k;
        // A row without a channel uses up its value, so the values after it stay level with their
        // rows.
        if (target != COL_RX_FREQUENCY && GetLong(COL_RX_FREQUENCY, r) == 0)
            continue;
        if (value.empty())
            continue;
        put(r, value);
        // A refused value does not stop the paste. An edit cell is emptied, a cell of another type
        // keeps what it holds, and the next value follows.
        if (!ValidateCell(col, r, true)) {
            m_Spread->SetCol(col);
            m_Spread->SetRow(r);
            if (m_Spread->GetCellType() == plat::SS_CELL_TYPE_EDIT)
                m_Spread->SetText(wxString());
            continue;
        }
        if (target == COL_RX_FREQUENCY)
            InitRow(r);
        afterMode(target, r);
        LeavingRow(r);
    }
}

void CBaseRadioView::PasteRows(LONG row) {
    CBaseRadioDoc* doc = GetRadioDocument();
    if (!doc)
        return;
    const int sheet = GetCurrentSheet();
    bool rowsOffered = false, textOffered = false;
    {
        // Opened only to see what is offered and closed at the end of this block, so that the text
        // paste below can open the clipboard itself.
        wxClipboardLocker probe;
        if (!probe)
            return;
        rowsOffered = wxTheClipboard->IsSupported(wxDataFormat(sheetbase::kRowCountFormat));
        textOffered = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    }
    if (!rowsOffered) {
        // Plain text is the framework's text paste, which reads the clipboard itself.
        if (textOffered)
            CFormExEx::PasteClipData(m_Spread->GetSelBlockCol(), row, m_Spread->GetSelBlockCol2(),
                                     m_Spread->GetSelBlockRow2());
        return;
    }
    // Open only while the rows are read: a question about them runs the event loop.
    std::optional<wxClipboardLocker> lock(std::in_place);
    if (!*lock)
        return;
    const std::vector<BYTE> countBlock = ClipboardBlock(sheetbase::kRowCountFormat);
    // A count block shorter than four bytes gives 0, so no record is taken.
    const uint32_t stated = countBlock.size() >= 4 ? plat::GetLE32(countBlock.data()) : 0;

    // The records, bounded by what the clipboard really holds.
    std::vector<StdMemory> records;
    if (std::vector<BYTE> rows = ClipboardBlock(sheetbase::kStdMemoryUFormat); !rows.empty()) {
        // The smaller of the stated count and the whole records present wins: a count of 10 with
        // bytes for only 3 gives 3. The older format is read only when this one is absent or
        // empty.
        const size_t n = std::min<size_t>(stated, rows.size() / sizeof(StdMemory));
        records.resize(n);
        if (n > 0)
            std::memcpy(records.data(), rows.data(), n * sizeof(StdMemory));
    } else if (std::vector<BYTE> old = ClipboardBlock(sheetbase::kStdMemoryFormat); !old.empty()) {
        const size_t n = std::min<size_t>(stated, old.size() / kOldRecordSize);
        records.resize(n);
        for (size_t k = 0; k < n; ++k)
            doc->ConvertStdMemory(&records[k], &old[k * kOldRecordSize]);
    }
    if (records.empty())
        return;

    bool upperNames = false;
    if (const LONG nameCol = FindColumn(COL_NAME); nameCol != 0) {
        m_Spread->SetCol(nameCol);
        m_Spread->SetRow(row);
        // Where the name column of the first target row forces capitals, pasted names are put in
        // capitals too, since writing the record does not pass through the editor.
        upperNames = m_Spread->GetTypeEditCharCase() == 2;
    }
    bool showNames = false;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject text;
        // Text without a "Show Name" title comes from a source lacking that column. The setting, 1
        // when it is not stored or there is no settings store, then turns the name display on for
        // channels with a name.
        if (wxTheClipboard->GetData(text) && !text.GetText().Contains("Show Name"))
            showNames = (m_pSettings ? m_pSettings->GetInt("Wavesmith", "ShowNameAuto", 1) : 1) == 1;
    }

    lock.reset();

    const int lastCol = m_Spread->GetMaxCols() - 1;
    // A channel that the paste empties is changed as much as one it writes.
    const auto clearRow = [&](LONG r) {
        // Counted before the clearing, since afterwards the row no longer tells whether it held a
        // channel.
        if (RowHoldsFrequency(*m_Spread, r))
            ++m_nEditCount;
        m_Spread->ClearRange(1, r, lastCol, r, true);
    };
    const auto n = static_cast<LONG>(records.size());
    // Channels that would fall off the sheet's end are not dropped unasked; No pastes nothing.
    const LONG fitting = std::clamp<LONG>(m_Spread->GetMaxRows() - row + 1, 0, n);
    // Only records beyond that which hold a channel are counted, so empty rows falling off the end
    // raise no question.
    const auto lost = std::count_if(records.begin() + fitting, records.end(), [](const StdMemory& record) {
        return record.inUse && record.rxFrequency != 0;
    });
    // A box in the middle of the paste: the grid is drawn behind it and its events wait.
    const auto message = [this](const wxString& text, UINT style) {
        StartDrawing();
        m_bEventsEnabled = false;
        const int answer = ResourceMessageBoxLocal(GetSafeHwnd(), text, IDS_MODULE_TITLE, style);
        m_bEventsEnabled = true;
        StopDrawing();
        return answer;
    };
    if (lost > 0 && message(sheetbase::FormatOneNumber(DocGetResString(IDS_PASTE_PAST_LAST_CHANNEL), lost),
                            MB_YESNO) != IDYES)
        return;
    m_nEditCount = 0;
    ClearingChannels(row, row + n);
    // Receive frequencies of the channels that no row could take; their rows keep what they had.
    std::vector<DWORD> leftOut;
    for (LONG k = 0; k < fitting; ++k) {
        const LONG r = row + k;
        // A reference, because the steps below change the record before it is stored and shown.
        StdMemory& record = records[k];
        if (IsPasteRowSkipped(sheet, r))
            continue;
        if (!doc->ValidateFrequency(record.rxFrequency, GetBandForChannelAndSheet(r, sheet))) {
            // A copied empty row empties its row; a channel the row cannot hold must not.
            if (record.inUse && record.rxFrequency != 0)
                leftOut.push_back(DWORD{record.rxFrequency}); // a copy: the packed field is unaligned
            else
                clearRow(r);
            continue;
        }
        if (record.name[0] != 0) {
            // Stops at the terminating zero or after 14 characters, whichever comes first.
            if (upperNames)
                for (size_t i = 0; i < 14 && record.name[i] != 0; ++i)
                    record.name[i] = static_cast<char16_t>(std::towupper(record.name[i]));
            if (showNames)
                record.showName = 1;
        }
        // The order matters: the record is prepared, adjusted to its place on this sheet and
        // conformed to the radio before it is saved, and the grid row is filled from the same
        // record afterwards.
        PrepareChannelForPaste(&record);
        doc->AdjustPastedChannel(&record, 0, static_cast<int>(k), sheet);
        doc->ConformChannelData(&record);
        doc->SaveChannelData(&record, static_cast<short>(sheet), r - 1);
        if (record.inUse) {
            // Set after the save and before FillRow, so it is the row, filled from this record,
            // that starts with a bank channel of -1.
            record.bankChannel = -1;
            FillRow(r, &record, true);
            ++m_nEditCount;
            ToggleToneModes(r, record.toneMode);
            CheckRow(r);
        } else {
            clearRow(r);
        }
    }
    // The last row handed over counts all records, including those skipped, left out or past the
    // sheet's end.
    AfterPasteClipData(m_Spread->GetSelBlockCol(), row, m_Spread->GetSelBlockCol2(), row + n - 1);
    if (!leftOut.empty()) {
        // The most channels the message names; the count says how many there are.
        constexpr size_t kNamed = 10;
        wxString list;
        for (size_t k = 0; k < leftOut.size() && k < kNamed; ++k)
            list << "\n" << FrequencyText(static_cast<LONG>(leftOut[k]));
        // With 12 channels left out the list shows ten frequencies and an ellipsis, while the
        // count in the message says 12.
        if (leftOut.size() > kNamed)
            list << "\n...";
        message(sheetbase::FillFields(DocGetResString(IDS_PASTE_LEFT_OUT), {leftOut.size(), list}),
                MB_OK | MB_ICONEXCLAMATION);
    }
}

// ---- Move up and down

void CBaseRadioView::OnEditMoveUp() {
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc)
        return;
    const LONG first = m_Spread->GetSelBlockRow(), last = m_Spread->GetSelBlockRow2();
    const int sheet = m_Spread->GetActiveSheet();
    m_bEventsEnabled = false;
    // Turns events on again on each way out, including the early returns below. It sets true and
    // does not bring back an earlier value.
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{m_bEventsEnabled};
    const LONG fixed = doc->GetNumberOfFixedMemoryChannelsAtTop(sheet);
    StdMemory above{};
    if (first > 1) {
        // Channels count from 0, so the row above the block is first - 2. Its record is copied
        // now, because the shift below overwrites it.
        const StdMemory* record = doc->GetMemoryChannel(first - 2, sheet);
        if (IsSpecialRow(GetCurrentSheet(), first - 2) || !record)
            return;
        above = *record;
    }
    // With 2 fixed channels at the top, a block must start at row 4 or lower to move, so it never
    // enters rows 1 and 2.
    if (first > fixed + 1) {
        m_Spread->SetRow(first - 1);
        // The hidden row is shown first, or the channel moving into it would vanish from view.
        if (m_Spread->GetRowHidden())
            m_Spread->SetRowHidden(false);
        // Runs from the top down so that the row above ripples through the block: for rows 5 to 7
        // the swaps are 5 with 4, 6 with 5 and 7 with 6, and old row 4 ends in row 7.
        for (LONG r = first; r <= last; ++r)
            m_Spread->SwapRange(1, r, kGridRecordColumns, r, 1, r - 1);
        // The selection follows the channels, so repeating the command moves the same block on.
        m_Spread->SetSelection(-1, first - 1, -1, last - 1);
        // The document's records follow the grid, lowest first, so each is copied before its own
        // place is overwritten. For rows 5 to 7, channels 4 to 6 go to 3 to 5 and the saved one to
        // 6.
        for (LONG c = first - 1; c <= last - 1; ++c)
            if (StdMemory* from = doc->GetMemoryChannel(c, sheet); from)
                if (StdMemory* to = doc->GetMemoryChannel(c - 1, sheet); to)
                    *to = *from;
        if (StdMemory* kept = doc->GetMemoryChannel(last - 1, sheet); kept)
            *kept = above;
        AfterRowsMoved(first, last, last - first + 1, 0, 0);
    }
    MarkModified();
}

void CBaseRadioView::OnEditMoveDown() {
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc)
        return;
    const LONG first = m_Spread->GetSelBlockRow(), last = m_Spread->GetSelBlockRow2();
    const int sheet = m_Spread->GetActiveSheet();
    m_bEventsEnabled = false;
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{m_bEventsEnabled};
    const LONG total = doc->GetNumberOfMemoryChannels(sheet);
    const LONG fixed = doc->GetNumberOfFixedMemoryChannelsAtBottom(sheet);
    StdMemory below{};
    if (last < total) {
        // Index last is the channel just below the block, since row last is channel last - 1. It
        // is kept for the place the block leaves free.
        const StdMemory* record = doc->GetMemoryChannel(last, sheet);
        if (IsSpecialRow(GetCurrentSheet(), last) || !record)
            return;
        below = *record;
    }
    // With 100 channels and 2 fixed at the bottom, a block ending at row 97 can still move to 98,
    // and one ending at 98 stays.
    if (last < total - fixed) {
        m_Spread->SetRow(last + 1);
        if (m_Spread->GetRowHidden())
            m_Spread->SetRowHidden(false);
        // Runs from the bottom up, the mirror of moving up: for rows 5 to 7 the swaps are 7 with
        // 8, 6 with 7 and 5 with 6, which brings old row 8 to row 5.
        for (LONG r = last; r >= first; --r)
            m_Spread->SwapRange(1, r, kGridRecordColumns, r, 1, r + 1);
        m_Spread->SetSelection(-1, first + 1, -1, last + 1);
        // Highest first, since going the other way would copy the first channel over all the rest.
        // For rows 5 to 7, channels 6, 5 and 4 go to 7, 6 and 5, and the saved one goes to 4.
        for (LONG c = last - 1; c >= first - 1; --c)
            if (StdMemory* from = doc->GetMemoryChannel(c, sheet); from)
                if (StdMemory* to = doc->GetMemoryChannel(c + 1, sheet); to)
                    *to = *from;
        if (StdMemory* kept = doc->GetMemoryChannel(first - 1, sheet); kept)
            *kept = below;
        AfterRowsMoved(first, last, last - first + 1, 1, 0);
    }
    MarkModified();
}
