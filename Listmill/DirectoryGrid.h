// Grid set-up that the directory views share.
#pragma once

#include <wx/app.h>
#include <wx/choice.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Sheetbase/StdMemory.h"

namespace listmill {

// Number cells with 5 decimal places, or static text aligned right, in rows 1..rows of a column.
enum class CellKind { Number5, StaticRight };

inline void FormatDataCells(plat::CSpreadSheet& grid, int col, int rows, CellKind kind) {
    if (rows < 1)
        return;
    grid.SetCol(col);
    grid.SetRow(1);
    grid.SetCol2(col);
    grid.SetRow2(rows);
    grid.SetBlockMode(true);
    if (kind == CellKind::Number5) {
        grid.SetCellType(plat::SS_CELL_TYPE_NUMBER);
        grid.SetTypeNumberDecPlaces(5);
    } else {
        grid.SetCellType(plat::SS_CELL_TYPE_STATIC_TEXT);
        grid.SetTypeHAlign(1);
    }
    grid.SetBlockMode(false);
}

inline void SetCellText(plat::CSpreadSheet& grid, int col, int row, const wxString& text) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
}

// Selects the first entry that begins with text (without regard to case), or none.
inline void SelectEntryStartingWith(wxChoice* list, const wxString& text) {
    const wxString lower = text.Lower();
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (list->GetString(i).Lower().StartsWith(lower)) {
            list->SetSelection(static_cast<int>(i));
            return;
        }
    }
    list->SetSelection(wxNOT_FOUND);
}

// Header row 0 twice as high as a data row, unless it already is.
inline void DoubleHeaderRow(plat::CSpreadSheet& grid) {
    const double row1 = grid.GetRowHeight(1);
    if (grid.GetRowHeight(0) != 2 * row1)
        grid.SetRowHeight(0, 2 * row1);
}

// A record made from a directory row, before its fields: in use, FM, power 2, no tone, in no bank.
inline void StartDirectoryRecord(StdMemory& rec) {
    rec.inUse = 1;
    rec.operatingMode = 0;
    rec.txPower = 2;
    rec.ctcssTone = rec.rxCtcssTone = 8;
    rec.bank = 0xFF;
    rec.bankChannel = -1;
}

// The Duplex column's text for a record's offset direction.
inline const char* OffsetDirectionName(int direction) {
    return direction == 2 ? "Plus" : direction == 1 ? "Minus" : direction == 5 ? "Split" : "Simplex";
}

// The record's name (bytes 15-44, at an odd offset): the text, at most 14 characters, as it is.
inline void SetRecordName(StdMemory& rec, const wxString& name) {
    plat::WriteUtf16LE(rec.Bytes() + 15, 15, name.Left(14));
}

// The message of a list without rows; the program's name is its caption.
inline void ShowNoFrequencyInformation(HWND owner) {
    ::MessageBox(owner, "There is no frequency information available in the list",
                 wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), MB_OK);
}

} // namespace listmill
