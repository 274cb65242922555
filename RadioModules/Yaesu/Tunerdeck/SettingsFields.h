// What the settings pages share: list and check-box fields bound to bytes and bits of the radio settings
// record, texts kept in fixed fields, and the pages' grids.
#pragma once

#include <span>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

class wxWindow;
namespace plat {
class CSpreadSheet;
}

namespace tunerdeck {

// A drop-down list or check box of a page and the record field it shows. A bit from 0 to 7 makes it a flag
// bit of the byte at offset; -1 makes the byte an index byte whose largest valid index is max.
struct PageField {
    int controlId;
    int offset;
    int bit;
    int max;
};

inline constexpr int kIndexByte = -1;

// The index an index byte shows: a byte above max shows the first entry.
int LoadIndexByte(BYTE value, int max);
// Writes the index (an index outside 0..max writes 0) when the byte differs; true when it was written.
bool StoreIndexByte(BYTE& field, int index, int max);
// Sets (index 1) or clears (anything else) the bit when it differs; true when it was written.
bool StoreFlagBit(BYTE& field, int bit, int index);

// The value a list (selected index, -1 for none) or check box (0 or 1) holds.
int GetControlValue(const wxWindow* control);
// Shows a value: a list index past the list's end selects nothing.
void SetControlValue(wxWindow* control, int value);

// Loads every field into its control of page.
void LoadFields(std::span<const PageField> fields, const BYTE* record, wxWindow* page);
// Stores every control whose field's value differs; true when anything was written.
bool StoreFields(std::span<const PageField> fields, BYTE* record, wxWindow* page);

// A text field of 8-bit characters read up to the first end byte (or its width).
wxString ReadAnsiField(const BYTE* field, int width, BYTE end);
// Fills the field with fill, then writes the text in the ANSI code page from the first byte, at most width.
void WriteAnsiField(BYTE* field, int width, const wxString& text, BYTE fill);
// The same with each character written as its low 8 bits and read back as that code.
wxString ReadByteField(const BYTE* field, int width, BYTE end);
void WriteByteField(BYTE* field, int width, const wxString& text, BYTE fill);

// Texts in the radio's character codes. A code shows as the low 8 bits of its table character read as a
// signed value (the character itself up to 0x7F); the text ends at the end code, a code past the table or
// the width.
wxString ReadCodeText(const BYTE* field, int width, BYTE end);
// Writes the code of each character (at most width), after filling the field with fill; a character
// the table lacks leaves fill in its place.
void WriteCodeText(BYTE* field, int width, const wxString& text, BYTE fill);

// A grid of plain text cells: rows, and for each column its title and longest text.
struct GridColumn {
    wxString title;
    int maxLength;
};
void SetUpTextGrid(plat::CSpreadSheet& grid, int rows, const std::vector<GridColumn>& columns);
wxString GetCellText(plat::CSpreadSheet& grid, int col, int row);
void SetCellText(plat::CSpreadSheet& grid, int col, int row, const wxString& text);

} // namespace tunerdeck
