// The grid view's sheets: each sheet built from the module's column descriptions, loaded from the document
// and read back into it; the combo lists and titles; sizing; the about box and help file; closing; and the
// two radio commands, Get Data From Radio and Send Data To Radio.
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/utils.h>

#include "Platform/Accessibility.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Sheetbase/AccProxy.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

// ReadGrid fills the two %s fields from left to right, first the row heading and then the sheet
// name, so any other wording of this text has to keep that order.
constexpr UINT IDS_CHANNEL_NEEDS_FREQUENCY = 4057; // "Channel %s on the %s channels must be programed ..."
constexpr UINT IDS_OVERWRITE_FROM_RADIO = 4066;    // "The data from the radio will overwrite this file..."
constexpr UINT IDS_GET_DATA_FROM_RADIO = 4067;     // "Get Data From Radio"
constexpr UINT IDS_UNTITLED = 4242;                // "Untitled"

// A grid position: the last column, which InitSpreadSheet turns into the hidden row-number column.
// The next constant has the same value but is that column's item data id, which is what FindColumn
// looks for; the two kinds of number must not be mixed.
constexpr int kGridColumns = 104;
constexpr int kChannelNumberColumnId = 104;
constexpr COLORREF kUnusedCellColour = 0xE0E0E0;
// Raised just before the program activates the sheet of a refused cell and lowered right after, so
// code that runs on the sheet change can tell this switch from the user's own.
constexpr DWORD kViewFlagSwitchingToBadRow = 0x40;

// Combo list id -> value list; -1 for lists that are not value lists.
constexpr int kValueListOfCombo[] = {
    VL_MODULE,
    VL_DCS_POLARITY,
    VL_OFFSET_DIRECTION,
    VL_OFFSET,
    VL_OPERATING_MODE,
    VL_PAGER_CHANNEL,
    VL_PAGER_CODE,
    VL_PAGER,
    VL_SKIP,
    VL_STEP,
    VL_TONE_MODE,
    VL_TX_POWER,
    -1,
    VL_CTCSS,
    VL_COLUMN70,
};

// The 104 standard DCS codes, in ascending order.
constexpr int kStandardDcsCodes[] = {
    023,  025,  026,  031,  032,  036,  043,  047,  051,  053,  054,  065,  071,  072,  073,
    074,  0114, 0115, 0116, 0122, 0125, 0131, 0132, 0134, 0143, 0145, 0152, 0155, 0156, 0162,
    0165, 0172, 0174, 0205, 0212, 0223, 0225, 0226, 0243, 0244, 0245, 0246, 0251, 0252, 0255,
    0261, 0263, 0265, 0266, 0271, 0274, 0306, 0311, 0315, 0325, 0331, 0332, 0343, 0346, 0351,
    0356, 0364, 0365, 0371, 0411, 0412, 0413, 0423, 0431, 0432, 0445, 0446, 0452, 0454, 0455,
    0462, 0464, 0465, 0466, 0503, 0506, 0516, 0523, 0526, 0532, 0546, 0565, 0606, 0612, 0624,
    0627, 0631, 0632, 0654, 0662, 0664, 0703, 0712, 0723, 0731, 0732, 0734, 0743, 0754,
};
// The leading zeros make the entries octal literals, so 023 is held as 19. An entry dropped or
// added by accident changes the count and stops the build.
static_assert(std::size(kStandardDcsCodes) == 104);

// Builds the tab-separated text a combo cell takes. The octal format gives each code back as
// written in the table, 19 becoming "023", and an entry's position in the combo equals its index
// in the table.
wxString StandardDcsList() {
    wxString list;
    for (int code : kStandardDcsCodes) {
        if (!list.empty())
            list += '\t';
        list += wxString::Format("%03o", code);
    }
    return list;
}

// The module type as it names the module's library: at most a given length, a final 'U' dropped, "_V5".
wxString ModuleLibraryName(const wxString& moduleType, size_t longest) {
    // The cut comes before the test for 'U', so the letter dropped is the last one of the
    // shortened name. "ABCU" gives "ABC_V5"; an empty type gives just "_V5".
    wxString name = moduleType.Left(longest);
    if (name.EndsWith("U"))
        name.RemoveLast();
    return name + "_V5";
}

// Without a settings store the caller's default is the answer, so callers need no null check of
// their own.
LONG SettingInt(svc::ISettingsStore* settings, const char* key, LONG def) {
    return settings ? settings->GetInt("Wavesmith", key, def) : def;
}

} // namespace

// ---- Building a sheet

double CFormExEx::ScaleGrid(plat::CSpreadSheet* grid) {
    double scale = 1.0;
    wxScreenDC screen;
    // The scale is relative to 96 dots per inch: a screen of 144 gives 1.5, and a font size of 10
    // then becomes 15. If the screen cannot be asked, the scale stays 1 and the font is left
    // alone.
    if (screen.IsOk() && screen.GetPPI().x > 0)
        scale = screen.GetPPI().x / 96.0;
    if (grid && scale != 1.0) {
        grid->SetFontName(grid->GetFontName());
        grid->SetFontSize(grid->GetFontSize() * scale);
    }
    return scale;
}

// Builds one sheet in a single pass: general settings, then each described column with its title,
// width and cell type, then the row numbers and headings. It needs the document for the row count
// and leaves sheet 1 selected, whichever sheet was built.
void CFormExEx::InitSpreadSheet(int sheet) {
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc)
        return;
    CPerformanceTimer timer("InitSpreadSheet");
    timer.Start();
    plat::CSpreadSheet& grid = *m_Spread;

    m_bSheetActivatedByMessage = false;
    const int rows = doc->GetNumberOfMemoryChannels(sheet);
    // One row more than there are channels. Titles and sample names are written there to be
    // measured, and the row is cut off again at the end.
    const int measuringRow = rows + 1;
    if (grid.GetSheetCount() < sheet)
        grid.SetSheetCount(sheet);
    grid.SetSheet(sheet);
    grid.SetMaxRows(measuringRow);
    grid.SetMaxCols(kGridColumns);

    // The font has to be scaled before anything is measured, because the column widths below come
    // from text measured in that font.
    const double scale = ScaleGrid(&grid);
    wxClientDC dc(&grid);
    if (wxGrid* sheetGrid = grid.GetSheetGrid(sheet))
        dc.SetFont(sheetGrid->GetDefaultCellFont());

    m_chModel = doc->GetChModel();
    grid.SetTabStripRatio(m_dTabStripRatio);
    doc->SetRadioType(static_cast<int>(m_nRadioType));
    // The CTCSS list must exist before the column loop, since GetComboList draws on m_ValueLists.
    // Only the first call builds it; later ones return at once.
    SetCTCSSToneArray();

    grid.SetEditModeReplace(true);
    grid.SetEditEnterAction(4);
    grid.SetAutoClipboard(false);
    grid.SetAllowDragDrop(false);
    grid.SetMoveActiveOnFocus(false);
    grid.SetRetainSelBlock(true);
    grid.SetSelectBlockOptions(6);
    grid.SetAllowColMove(true);
    // Titles may run over two lines, so the heading row gets twice the height of a normal one. The
    // comparison keeps a heading that already differs in height from being doubled again.
    if (grid.GetRowHeight(0) == grid.GetRowHeight(1))
        grid.SetRowHeight(0, grid.GetRowHeight(1) * 2);
    grid.SetStartingRowNumber(1);
    grid.SetProcessTab(true);

    const bool japanese = SettingInt(m_pSettings.get(), "Language", 0) == 6;
    // Selects a stretch of one column and leaves block mode on. The caller has to switch it off
    // when done, or its next setting would go to the whole block instead of one cell.
    auto addressColumn = [&grid](int col, int row, int row2) {
        grid.SetCol(col);
        grid.SetCol2(col);
        grid.SetRow(row);
        grid.SetRow2(row2);
        grid.SetBlockMode(true);
    };
    // Row -1 addresses whole columns. An empty range is ignored, which happens when the
    // descriptions already reach the last column, and block mode is off again on return.
    auto hideColumns = [&grid](int col, int col2) {
        if (col > col2)
            return;
        grid.SetCol(col);
        grid.SetCol2(col2);
        grid.SetRow(-1);
        grid.SetRow2(-1);
        grid.SetBlockMode(true);
        grid.SetColHidden(true);
        grid.SetBlockMode(false);
    };

    m_bInitialisingGrid = true;
    int taken = 0;
    for (int index = 0; index < m_nColumnEntries; ++index) {
        const int col = index + 1;
        // These defaults hold where a description says nothing: -1 for the sheet means every
        // sheet, -1 for the last row means down to the last channel, and column id 0 ends the
        // descriptions.
        int forSheet = -1, colId = 0, lastRow = -1, cellType = 0, size = 0, textStyle = 0, width = 0;
        bool visible = false;
        GetColumnInformation(sheet, index, &forSheet, &colId, &lastRow, &cellType, &size, &textStyle, &width,
                             &visible);
        // The end mark itself is not counted in the columns taken. The positions from here on are
        // hidden, as nothing describes them.
        if (colId == 0) {
            hideColumns(col, m_nLastColumnId);
            break;
        }
        ++taken;
        // The sheet is noted as having a bank column before ShouldColumnBeHidden is asked; if that
        // hides the column, the note is taken back below.
        const bool bankColumn = colId == COL_BANK_1 || colId == COL_BANK;
        if (bankColumn && visible && (forSheet == -1 || forSheet == sheet))
            SetBankColumn(sheet, true);
        // A column meant for another sheet keeps its position here and is merely hidden, so that
        // index + 1 is the built position of a description on every sheet.
        if (forSheet != -1 && forSheet != sheet) {
            hideColumns(col, col);
            continue;
        }

        // Title.
        wxString title = GetHeader(colId);
        grid.SetCol(col);
        grid.SetRow(0);
        // Both lines of a Japanese title are padded with blanks: "A\nB" becomes "  A  \n  B". This
        // precedes the measuring, so the padding counts towards the width.
        if (japanese) {
            grid.SetTypeHAlign(0);
            title.Replace("\n", "  \n  ");
            title = "  " + title;
        }
        grid.SetText(title);

        // The width the title needs, measured in the spare row.
        wxString measured = title;
        // Of a two-line title only the wider line decides the width. "Receive\nFrequency" is
        // measured as whichever word takes more pixels, not as both together.
        const int lineBreak = title.Find('\n');
        if (lineBreak > 0) {
            const wxString before = title.Left(lineBreak), after = title.Mid(lineBreak + 1);
            measured = dc.GetTextExtent(before).x > dc.GetTextExtent(after).x ? before : after;
        }
        grid.SetCol(col);
        grid.SetRow(measuringRow);
        grid.SetText(measured);
        const double measuredWidth = grid.GetMaxTextCellWidth(col, measuringRow);

        grid.SetCol(col);
        // A column without a title is hidden even if the module calls it visible; the last grid
        // column is exempt from this test and is hidden separately further down.
        bool hidden = !visible || (title.empty() && col != kGridColumns);
        if (ShouldColumnBeHidden(colId, sheet)) {
            hidden = true;
            if (bankColumn && visible)
                SetBankColumn(sheet, false);
        }
        grid.SetColHidden(hidden);

        // The id ties the column to its meaning. FillGrid and ValidateCell identify a column by
        // this value and not by its position, which matters because the user may move columns.
        grid.SetColItemData(colId);
        SetColumnArray(sheet - 1, index, colId);

        // A kept width wins. Otherwise the title's measured width plus 2 is used, except for the
        // comment column, and for edit and combo cells the module's own width then replaces it
        // through defaultWidth.
        const double w = GetColumnWidths(sheet - 1, colId);
        if (w != 0)
            grid.SetColWidth(col, w);
        else if ((scale > 1.0 || measuredWidth != 0) && colId != COL_COMMENT)
            grid.SetColWidth(col, measuredWidth + 2.0);
        auto defaultWidth = [&] {
            if (width > 0 && w == 0)
                grid.SetColWidth(col, width);
        };

        // The block ends at the module's last row for this column, or at the last channel if there
        // is none. The measuring row stays outside and keeps its plain cell type.
        addressColumn(col, 1, lastRow == -1 ? rows : lastRow);
        switch (cellType) {
        case 1: {
            grid.SetCellType(plat::SS_CELL_TYPE_EDIT);
            if (textStyle == 4) {
                grid.SetTypeEditCharSet(3);
            } else {
                grid.SetTypeEditCharSet(0);
                grid.SetTypeEditCharCase(static_cast<short>(textStyle));
            }
            // A special length for this column and sheet takes precedence over the described size.
            // For the name column the result is also recorded, because the width step after the
            // switch reads it back.
            const int special = GetSpecialEditFieldLength(col, sheet);
            const int length = special > 0 ? special : size;
            grid.SetTypeMaxEditLen(length);
            if (colId == COL_NAME)
                SetNameFieldSize(sheet - 1, length);
            defaultWidth();
            break;
        }
        case 2:
        case 13:
            grid.SetCellType(plat::SS_CELL_TYPE_NUMBER);
            grid.SetTypeNumberDecPlaces(static_cast<short>(size));
            grid.SetTypeNumberMax(1999);
            break;
        case 3:
            grid.SetCellType(plat::SS_CELL_TYPE_NUMBER);
            grid.SetTypeNumberMin(0);
            // The size is the highest value itself, except that 2 stands for two digits: size 2
            // allows 0 to 99, while size 15 allows 0 to 15.
            grid.SetTypeNumberMax(size == 2 ? 99 : size);
            grid.SetTypeNumberDecPlaces(0);
            break;
        case 4: {
            grid.SetCellType(plat::SS_CELL_TYPE_PIC);
            // Latitude has two digits of degrees and longitude three, as they reach 90 and 180.
            // Block mode is ended here before the fixed width is set; ending it again after the
            // switch changes nothing.
            if (colId == COL_LATITUDE || colId == COL_LONGITUDE) {
                grid.SetTypePicMask(colId == COL_LATITUDE ? wxString("99\u00B099'99\"U")
                                                          : wxString("999\u00B099'99\"U"));
                grid.SetBlockMode(false);
                grid.SetColWidth(col, 15);
            } else if (title.Contains("UTC")) {
                grid.SetTypePicMask("X99:99");
            } else if (title.Contains("IP") && title.Contains("Address")) {
                grid.SetTypePicMask("999.999.999.999");
            }
            break;
        }
        case 7:
            grid.SetCellType(plat::SS_CELL_TYPE_BUTTON);
            break;
        case 8:
            grid.SetCellType(plat::SS_CELL_TYPE_COMBOBOX);
            // For a combo the described size is not a length but the id of the list to show, and a
            // nonzero text style makes the cell editable.
            grid.SetTypeComboBoxList(GetComboList(size));
            grid.SetTypeComboBoxEditable(textStyle != 0);
            if (textStyle != 0)
                grid.SetTypeMaxEditLen(15);
            else
                grid.SetTypeComboBoxAutoSearch(2);
            defaultWidth();
            break;
        case 10:
            // As a combo, the cell offers an empty first entry and an X as the second, so position
            // 0 means off and 1 means on, like the two states of the check box.
            if (m_bCheckAsCombo) {
                grid.SetCellType(plat::SS_CELL_TYPE_COMBOBOX);
                grid.SetTypeComboBoxList("\t  X");
            } else {
                grid.SetCellType(plat::SS_CELL_TYPE_CHECKBOX);
                grid.SetTypeCheckCenter(true);
            }
            break;
        case 101: {
            const wxString local = GetLocalComboList(101);
            grid.SetCellType(plat::SS_CELL_TYPE_COMBOBOX);
            // A module's own DCS list replaces the standard one completely; the two are not
            // merged.
            grid.SetTypeComboBoxList(local.empty() ? StandardDcsList() : local);
            grid.SetTypeComboBoxAutoSearch(2);
            grid.SetTypeComboBoxEditable(false);
            break;
        }
        case 102:
            grid.SetCellType(plat::SS_CELL_TYPE_NUMBER);
            grid.SetTypeNumberDecPlaces(static_cast<short>(size));
            grid.SetTypeNumberMax(3305);
            break;
        default:
            break;
        }
        // Ends the block opened before the switch. The code that follows writes to single cells
        // and would otherwise change the whole column.
        grid.SetBlockMode(false);

        // The name column holds a whole name of the longest the radio takes, in capitals, before any is typed
        // or read; a width the user's layout keeps stands.
        const int nameSize = colId == COL_NAME && w == 0 ? GetNameFieldSize(sheet - 1) : 0;
        // W serves as the widest capital: a size of 8 measures "WWWWWWWW". The column is only ever
        // widened here, so a title or module width that is already larger stays.
        if (nameSize > 0) {
            grid.SetCol(col);
            grid.SetRow(measuringRow);
            grid.SetText(wxString('W', nameSize));
            const double nameWidth = grid.GetMaxTextCellWidth(col, measuringRow);
            if (grid.GetColWidth(col) < nameWidth)
                grid.SetColWidth(col, nameWidth);
        }

        // Rows past the module's last row for this column are not used.
        if (lastRow != -1 && lastRow < rows) {
            // With 900 channels and a last row of 100, rows 101 to 900 of this column are greyed
            // and locked.
            addressColumn(col, lastRow + 1, rows);
            grid.SetBackColor(kUnusedCellColour);
            grid.SetLock(true);
            grid.SetBlockMode(false);
        }
    }
    m_nColumnsRead = static_cast<WORD>(taken);
    m_bInitialisingGrid = false;

    // The hidden channel-number column keeps each row's number as built.
    addressColumn(kGridColumns, 1, rows);
    grid.SetCellType(plat::SS_CELL_TYPE_NUMBER);
    grid.SetTypeNumberDecPlaces(0);
    grid.SetColItemData(kChannelNumberColumnId);
    grid.SetBlockMode(false);
    grid.SetColHidden(true);
    // Each row gets its own number as a value, so the row a record was built on can still be read
    // from the cell.
    for (int row = 1; row <= rows; ++row) {
        grid.SetCol(kGridColumns);
        grid.SetRow(row);
        grid.SetInteger(row);
    }
    addressColumn(0, 0, rows);
    grid.SetTypeTextWordWrap(false);
    grid.SetBlockMode(false);
    for (int row = 1; row <= rows; ++row) {
        grid.SetCol(0);
        grid.SetRow(row);
        grid.SetText(GetChannelName(row, sheet));
    }
    // Comes after the loop above because the width is taken from the longest channel name just
    // written.
    grid.SetColWidth(0, grid.GetMaxTextColWidth(0));

    grid.SetColsFrozen(static_cast<int>(m_nFrozenColumns));
    grid.SetBackColorStyle(1);
    if (CanUseAlternateRowColor(sheet)) {
        COLORREF oddBack = 0, oddFore = 0, evenBack = 0, evenFore = 0;
        // The current pairs are read first so that the odd rows keep theirs; only the even rows
        // take the view's alternate colours.
        grid.GetOddEvenRowColor(&oddBack, &oddFore, &evenBack, &evenFore);
        grid.SetOddEvenRowColor(oddBack, oddFore, m_crAltRowBack, m_crAltRowFore);
    }

    grid.SetProcessTab(true);
    grid.SetScrollBarTrack(3);
    grid.SetButtonDrawMode(12);
    grid.SetRetainSelBlock(false);
    grid.SetAllowDragDrop(false);
    grid.SetUserResize(1);

    // The number column is looked up by its id and hidden once more after this call, so it ends up
    // hidden whatever HideColumns has done.
    HideColumns();
    if (const LONG numberCol = FindColumn(kChannelNumberColumnId)) {
        grid.SetCol(numberCol);
        grid.SetColHidden(true);
    }
    grid.SetSheet(sheet);
    if (GetSheetModes(sheet) == 2)
        grid.SetSheetVisible(false);

    // Cuts off the measuring row together with the sample text left in it. Nothing may be measured
    // there after this point.
    grid.SetMaxRows(rows);
    grid.SetProtect(true);
    grid.SetSheet(1);
    timer.Stop();
}

// ---- Combo lists and titles

wxString CFormExEx::GetComboList(int listId) {
    // The sources are asked in turn: the module's own list, then for list 3 the offsets kept in
    // the settings, then the value list belonging to the id. An id without any of these gives an
    // empty text.
    const wxString local = GetLocalComboList(listId);
    if (!local.empty())
        return local;

    if (listId == 3 && m_pSettings) {
        wxString offsets = m_pSettings->GetString("Wavesmith", "OffsetFrequency", wxString());
        if (!offsets.empty()) {
            // Everything is lowered first and the units are then put right: "600 KHZ" becomes "600
            // khz" and then "600 kHz". The last unit step no longer matches that, because its H is
            // already a capital, and so reaches plain hertz only.
            offsets.MakeLower();
            offsets.Replace("khz", "kHz");
            offsets.Replace("mhz", "MHz");
            offsets.Replace("hz", "Hz");
            offsets.Replace("\t ", "\t");
            offsets.Replace(".", wxString(m_chDecimal));
            // One pass turns three or four tabs in a row into two, so a second pass is needed to
            // leave a single one.
            offsets.Replace("\t\t", "\t");
            offsets.Replace("\t\t", "\t");
            // The list has to open with a blank entry for no offset. "600 kHz" becomes " \t600
            // kHz\t "; a text starting with a tab gets just the blank in front, and one already
            // starting with blank and tab is returned as it is.
            if (offsets.StartsWith(" \t"))
                return offsets;
            return (offsets.StartsWith("\t") ? " " : " \t") + offsets + "\t ";
        }
    }

    const ValueList* list = nullptr;
    if (listId >= 0 && listId < static_cast<int>(std::size(kValueListOfCombo)) &&
        kValueListOfCombo[listId] >= 0)
        list = &m_ValueLists[kValueListOfCombo[listId]];
    // The first bank value is skipped and "None" takes its place; the others become letters, 0
    // being A. A list of 9, 0, 1 gives "None", "A", "B". Reading stops at the count or at -1,
    // whichever comes first.
    if (listId == 12) {
        const ValueList& banks = m_ValueLists[VL_BANK];
        wxString text = "None";
        for (int i = 1; banks.values && i < banks.count && banks.values[i] != -1; ++i)
            text << '\t' << wxUniChar('A' + banks.values[i]);
        return text;
    }
    if (!list)
        return wxString();
    std::vector<LONG> values;
    // A value list may end early with -1, so the count is only an upper bound.
    for (int i = 0; list->values && i < list->count && list->values[i] != -1; ++i)
        values.push_back(list->values[i]);
    if (values.empty() || !m_pBandPlan)
        return wxString();
    wxString text = m_pBandPlan->GetComboList(values, listId);
    if (listId == 3)
        text.Replace(".", wxString(m_chDecimal));
    return text;
}

// A title from the module wins over the band plan's default. With neither, the result is empty,
// and InitSpreadSheet then hides the column.
wxString CFormExEx::GetHeader(int colId) {
    const wxString local = GetLocalHeader(colId);
    if (!local.empty() || !m_pBandPlan)
        return local;
    return m_pBandPlan->GetDefaultHeader(colId);
}

// ---- Loading the sheets and reading them back

void CFormExEx::FillGrid() {
    // Works on whichever sheet is selected in the grid, so LoadSheets selects each one before
    // calling. It also writes to the document, since shown records are saved back.
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc)
        return;
    CPerformanceTimer timer("FillGrid");
    timer.Start();
    m_Spread->SetReDraw(false);
    const int sheet = m_Spread->GetSheet();
    for (LONG row = 1; row - 1 < doc->GetNumberOfMemoryChannels(sheet); ++row) {
        StdMemory* record = doc->GetMemoryChannel(row - 1, sheet);
        // A channel without a record cannot be edited: its whole row is locked and shaded, and
        // ReadGrid later passes over it.
        if (!record) {
            m_Spread->SetCol(1);
            m_Spread->SetCol2(m_nLastColumnId);
            m_Spread->SetRow(row);
            m_Spread->SetRow2(row);
            m_Spread->SetBlockMode(true);
            m_Spread->SetLock(true);
            m_Spread->SetBackColor(m_Spread->GetShadowColor());
            m_Spread->SetBlockMode(false);
        } else if (record->inUse && record->rxFrequency != 0) {
            FillRow(row, record, true);
            // The codec may have normalised the record.
            doc->SaveChannelData(record, static_cast<short>(sheet), row - 1);
        } else {
            // A record marked in use but without a receive frequency counts as empty. Clearing the
            // mark makes the record agree with the blank row.
            record->inUse = 0;
            ClearRow(row);
        }
    }
    // Columns narrower than their widest text are widened; the comment column keeps its width.
    const int lastButOne = m_Spread->GetMaxCols() - 1;
    // The last column is left out because it is the hidden row-number column.
    for (int col = 1; col <= lastButOne; ++col) {
        m_Spread->SetCol(col);
        if (m_Spread->GetColItemData() == COL_COMMENT)
            continue;
        const double widest = m_Spread->GetMaxTextColWidth(col);
        if (m_Spread->GetColWidth(col) < widest)
            m_Spread->SetColWidth(col, widest);
    }
    m_Spread->SetReDraw(true);
    timer.Stop();
}

void CFormExEx::LoadSheets() {
    if (!m_Spread)
        return;
    // The rows show the document anew: no cell holds an edit of the user's any more.
    m_bCellChanged = false;
    m_RefusedEdit.reset();
    // Marks the writes that follow as the program's own. It has to be lowered again afterwards, or
    // the user's next edits would carry the same mark.
    m_bProgrammaticChange = true;
    {
        wxBusyCursor wait;
        for (int sheet = 1; sheet <= m_nSheetCount; ++sheet) {
            m_Spread->SetSheet(sheet);
            FillGrid();
        }
        m_Spread->SetSheet(1);
    }
    m_bProgrammaticChange = false;
}

// Stores the selected sheet's rows in the document. Rows that fail are blanked in a lenient read;
// in a strict one, a channel that may not be blank raises CUserException after the user has been
// told.
void CFormExEx::ReadGrid() {
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc)
        return;
    const int sheet = m_Spread->GetSheet();
    auto refuse = [&](LONG row) {
        // Lowered before the sheet is switched and the message appears, so a read started
        // meanwhile is lenient. ReadSheetsForWriting counts on this, as its catch branch does not
        // reset the flag.
        m_bStrictRead = false;
        m_dwViewFlags |= kViewFlagSwitchingToBadRow;
        m_Spread->SetActiveSheet(sheet);
        ShowCell(COL_RX_FREQUENCY, row);
        m_dwViewFlags &= ~kViewFlagSwitchingToBadRow;
        m_Spread->SetSheet(sheet);
        m_Spread->SetCol(0);
        m_Spread->SetRow(row);
        const wxString header = m_Spread->GetText();
        const wxString sheetName = m_Spread->GetSheetName();
        wxString text = DocGetResString(IDS_CHANNEL_NEEDS_FREQUENCY);
        text.Replace("%s", header, false);
        text.Replace("%s", sheetName, false);
        MessageBox(GetSafeHwnd(), text, "Data Error", MB_OK | MB_ICONERROR);
        // Ends the whole read. Rows before this one have already been stored; later rows and
        // sheets have not been looked at.
        throw CUserException();
    };
    // An entry not accepted yet is never read. Another window on the document may read the grid while the
    // user is at it: the active row is passed over while its cell is being typed into or a check's message
    // about it is on screen, and the refused cell's row until the entry is put right. They keep their stored
    // records.
    const bool userAtIt =
        sheet == m_Spread->GetActiveSheet() && (!m_bEventsEnabled || m_Spread->GetEditMode());
    // Rows count from 1, so 0 holds back none.
    const LONG heldRow = userAtIt ? m_Spread->GetActiveRow() : 0;
    for (int index = 0; index < doc->GetNumberOfMemoryChannels(sheet); ++index) {
        const LONG row = index + 1;
        // Neither taken for the channel nor for an emptied one.
        if (!doc->GetMemoryChannel(index, sheet) || HoldsRefusedEdit(sheet, row) || row == heldRow)
            continue;
        if (GetLong(COL_RX_FREQUENCY, row) != 0) {
            StdMemory record{};
            ReadRowOverStored(row, &record);
            const int band = GetBandForChannelAndSheet(row, sheet);
            // Three outcomes: a valid row is stored, an invalid one is blanked if the read is
            // lenient or the channel may be blank, and any other is refused. A blanked record is
            // stored with inUse 0, which is enough for FillGrid to show it empty.
            if (doc->ValidateFrequency(record.rxFrequency, band)) {
                doc->SaveChannelData(&record, static_cast<short>(sheet), index);
            } else if (!m_bStrictRead || CanChannelBeBlank(row, sheet)) {
                ClearRow(row);
                record.inUse = 0;
                doc->SaveChannelData(&record, static_cast<short>(sheet), index);
            } else {
                refuse(row);
            }
        } else if (m_bStrictRead && !CanChannelBeBlank(row, sheet)) {
            refuse(row);
        } else {
            ClearRow(row);
            StdMemory empty{};
            doc->SaveChannelData(&empty, static_cast<short>(sheet), index);
        }
    }
}

// Compares the sheet and row but not the column: one refused cell holds back its whole row,
// because a record is read from all of the row's cells together.
bool CFormExEx::HoldsRefusedEdit(int sheet, LONG row) const {
    return m_RefusedEdit && m_RefusedEdit->sheet == sheet && m_RefusedEdit->row == row;
}

// Settles what the user is doing in the grid before its data is used. True means nothing stands in
// the way; false leaves the user at the cell that has to be put right.
bool CFormExEx::AcceptActiveCell() {
    if (!m_Spread)
        return true;
    // The program may have moved the user on (a search, a go-to); the check is the refused cell's.
    if (m_RefusedEdit) {
        if (m_Spread->GetActiveSheet() != m_RefusedEdit->sheet) {
            m_dwViewFlags |= kViewFlagSwitchingToBadRow;
            m_Spread->SetActiveSheet(m_RefusedEdit->sheet);
            m_dwViewFlags &= ~kViewFlagSwitchingToBadRow;
        }
        m_Spread->SetSheet(m_RefusedEdit->sheet);
        m_Spread->SetActiveCell(m_RefusedEdit->col, m_RefusedEdit->row);
    }
    const int sheet = m_Spread->GetActiveSheet();
    m_Spread->SetSheet(sheet);
    // What is being typed goes into its cell first; a cell that does not take it keeps the user typing.
    if (m_Spread->GetEditMode()) {
        m_Spread->SetEditMode(false);
        if (m_Spread->GetEditMode())
            return false;
    }
    const LONG col = m_Spread->GetActiveCol(), row = m_Spread->GetActiveRow();
    // Headings have column or row 0, and special rows hold no channel, so there is nothing to
    // check in either.
    if (col < 1 || row < 1 || IsSpecialRow(sheet, row))
        return true;
    return AcceptCellEdit(sheet, col, row);
}

// The selected sheet is put back at the end. When ReadGrid throws, that step is skipped and the
// sheet with the refused channel stays selected.
void CFormExEx::ReadSheets() {
    if (!m_Spread)
        return;
    wxBusyCursor wait;
    const int remembered = m_Spread->GetSheet();
    for (int sheet = 1; sheet <= m_nSheetCount; ++sheet) {
        m_Spread->SetSheet(sheet);
        ReadGrid();
    }
    m_Spread->SetSheet(remembered);
}

// ---- The radio commands

void CFormExEx::OnRadioGetDataFrom() {
    CBaseDocument* doc = GetDocument();
    if (!doc)
        return;
    // A document still called Untitled and not modified has nothing to lose, so the question about
    // overwriting is left out for it.
    const bool untouched = doc->GetTitle().Contains(DocGetResString(IDS_UNTITLED)) && !doc->IsModified();
    if (!untouched && MessageBox(GetSafeHwnd(), DocGetResString(IDS_OVERWRITE_FROM_RADIO),
                                 DocGetResString(IDS_GET_DATA_FROM_RADIO), MB_YESNO) == IDNO)
        return;
    SetAppHelpFilePath();
    m_nInstructionLine = 0;
    m_bWriting = false;
    // The sheets are reloaded and the document marked as modified only after a successful
    // transfer; otherwise the grid keeps what it showed.
    if (doc->TransferFromRadio()) {
        doc->SetModifiedFlag(true);
        m_bLoadingAfterRead = true;
        LoadSheets();
        m_bLoadingAfterRead = false;
    }
}

void CFormExEx::OnRadioSendDataTo() {
    CBaseDocument* doc = GetDocument();
    if (!doc)
        return;
    SetAppHelpFilePath();
    if (ReadSheetsForWriting())
        doc->TransferToRadio();
}

bool CFormExEx::ReadSheetsForWriting() {
    // Has to come first: ReadGrid passes over a row that is being typed into or holds a refused
    // entry, and the radio would then get the stored record instead of what the user sees.
    if (!AcceptActiveCell())
        return false;
    m_nInstructionLine = 0;
    m_bWriting = true;
    if (m_Spread)
        LeavingRow(m_Spread->GetActiveRow());
    // Strict for this one read. It is lowered below on success, and by ReadGrid itself when a
    // channel is refused.
    m_bStrictRead = true;
    try {
        ReadSheets();
    } catch (const CUserException&) {
        // The refused channel has been shown to the user; nothing is written.
        return false;
    }
    m_bStrictRead = false;
    return true;
}

// ---- Window, about box, help, closing

void CFormExEx::OnSize(UINT, int cx, int cy) {
    if (m_Spread) {
        m_Spread->SetSize(0, 0, cx, cy);
        m_Spread->Refresh();
    }
}

void CFormExEx::OnAbout(const wxString&) {
    CBaseDocument* doc = GetDocument();
    if (!m_pBandPlan)
        return;
    const wxString library =
        sheetbase::LoadedLibraryPath(ModuleLibraryName(doc ? doc->GetModuleType() : wxString(), 24) + ".so");
    m_pBandPlan->ShowAboutBox(GetVersionString(), GetLegalNotice(library));
}

wxString CFormExEx::GetHelpFile() {
    // The first answer is kept and returned from then on, so a later change of language or module
    // type does not alter it.
    if (!m_strHelpFile.empty())
        return m_strHelpFile;
    static const char* const suffixes[] = {"DEU", "FRA", "ITA", "ESN", "PTB", "JPN"};
    const LONG language = SettingInt(m_pSettings.get(), "Language", 0);
    const wxString programFolder = plat::GetProgramFolder();
    if (language != 0) {
        // Languages 1 to 6 pick a suffix, 1 giving "GeneralHelpDEU.htb". Any other nonzero number
        // gives "GeneralHelp.htb".
        const wxString suffix = language >= 1 && language <= 6 ? suffixes[language - 1] : "";
        m_strHelpFile = AppendPath(programFolder, "Lang/GeneralHelp" + suffix + ".htb");
        return m_strHelpFile;
    }
    CBaseDocument* doc = GetDocument();
    const wxString library =
        sheetbase::LoadedLibraryPath(ModuleLibraryName(doc ? doc->GetModuleType() : wxString(), 49) + ".so");
    if (!library.empty()) {
        wxString help = library;
        // The module's help book is expected beside its library under the same name: "ABC_V5.so"
        // leads to "ABC.htb". If it is not there, the suite's general book is used.
        help.Replace("_V5.so", ".htb");
        if (wxFileName::FileExists(help)) {
            m_strHelpFile = help;
            return m_strHelpFile;
        }
    }
    m_strHelpFile = AppendPath(programFolder, kSuiteHelpBook);
    return m_strHelpFile;
}

void CFormExEx::OnClosing() {
    if (!m_pAccProxy)
        return;
    // Screen readers may still hold the proxy; from now on it answers that the view is gone.
    m_pAccProxy->Disconnect();
    m_pAccProxy->Release();
    m_pAccProxy = nullptr;
    NotifyWinEvent(EVENT_OBJECT_DESTROY, GetSafeHwnd(), OBJID_CLIENT, CHILDID_SELF);
}

bool CFormExEx::CanClose() {
    // An open cell editor holds text that has not reached its cell yet, so closing waits until
    // editing has ended.
    return !(m_Spread && m_Spread->GetEditMode());
}
