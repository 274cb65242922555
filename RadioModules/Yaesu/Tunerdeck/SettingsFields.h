// What the settings pages share: list and check-box fields bound to bytes and bits of the radio settings
// record, texts kept in fixed fields, and the pages' grids.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

class wxWindow;
namespace plat {
class CSpreadSheet;
}

namespace tunerdeck {

// A drop-down list, check box or radio group of a page and the record field it shows. A bit from 0 to 7
// makes it a field of `bits` bits from that bit of the byte at offset (by default a flag bit); -1 makes the
// whole byte an index byte. max is the largest valid value. A radio group has `radios` radios with
// consecutive ids from controlId, its value being the chosen radio.
struct PageField {
    int controlId;
    int offset;
    int bit;
    int max;
    int bits = 1;
    int radios = 0;
};

inline constexpr int kIndexByte = -1;

// The index an index byte shows: a byte above max shows no entry (-1).
int LoadIndexByte(BYTE value, int max);
// Writes the index (an index outside 0..max writes 0) when the byte differs; true when it was written.
bool StoreIndexByte(BYTE& field, int index, int max);
// Writes the index into the bits bits from bit (an index outside 0..max writes 0), leaving the byte's other
// bits alone, when they differ; true when they were written. A flag bit (bits 1, max 1) is set by index 1.
bool StoreBitField(BYTE& field, int bit, int bits, int index, int max);

// The value a list or combo box (selected index, -1 for none) or check box (0 or 1) holds.
int GetControlValue(const wxWindow* control);
// Shows a value: a list index past the list's end selects nothing.
void SetControlValue(wxWindow* control, int value);

// What the controls of a page or dialog showed when it was last filled from the record. A control that still
// shows the same was not touched, and the bytes behind it stay as they are, whatever its list or edit could
// show of them.
class ShownValues {
public:
    // Notes what every list, check box, radio button, edit and grid cell under top shows now.
    void Remember(wxWindow& top);
    // Whether the control shows something other than what was noted: true for a control never noted, false
    // for none.
    bool Changed(const wxWindow* control) const;
    // The same for a cell (from 1) of a grid.
    bool CellChanged(plat::CSpreadSheet& grid, int col, int row) const;

private:
    void RememberUnder(wxWindow& parent);

    std::map<const wxWindow*, wxString> m_controls;
    std::map<std::tuple<const wxWindow*, int, int>, wxString> m_cells;
};

// Loads every field into its control of page.
void LoadFields(std::span<const PageField> fields, const BYTE* record, wxWindow* page);
// Stores every field whose control the user changed (as shown tells).
void StoreFields(std::span<const PageField> fields, BYTE* record, wxWindow* page, const ShownValues& shown);

// A list of count entries of size bytes that a grid shows one entry a row and that closes up when stored.
// entries[row] is the entry a row (from 0) shows, -1 for none; there are count rows. Rows the user left
// alone keep their entry's bytes; a changed row is encoded into the next entry (encode answers false, and
// writes nothing, when the row gives no entry); the entries left over are filled with fill. entries then
// names where each row's entry is.
void CloseUpList(BYTE* list, int count, int size, BYTE fill, std::span<int> entries,
                 const std::function<bool(int row)>& touched,
                 const std::function<bool(int row, BYTE* entry)>& encode);

// A text field of 8-bit characters read up to the first end byte (or its width).
wxString ReadAnsiField(const BYTE* field, int width, BYTE end);
// Fills the field with fill, then writes the text in the ANSI code page from the first byte, at most width.
void WriteAnsiField(BYTE* field, int width, const wxString& text, BYTE fill);
// The same with each character written as its low 8 bits and read back as that code.
wxString ReadByteField(const BYTE* field, int width, BYTE end);
void WriteByteField(BYTE* field, int width, const wxString& text, BYTE fill);

// Texts in the radio's character codes. A code shows as its character in the radio's table, a code the table
// holds no character for as U+FFFD; the text ends at the end code, a code past the table or the width.
wxString ReadCodeText(const BYTE* field, int width, BYTE end);
// Writes text (at most width characters) over the field's text as ReadCodeText shows it: the characters the
// user left as they were keep their bytes, the others are written as their codes, and the rest of the field
// is filled with end. A text holding a character the table lacks is refused: false, the field left as it
// was, and lacking (when given) names each such character once.
bool WriteCodeText(BYTE* field, int width, const wxString& text, BYTE end, wxString* lacking = nullptr);
// Whether a key typed into a text of the radio's codes is taken: a control key or a character of the table.
bool IsCodeTextKey(int key);

// A grid of plain text cells: rows, and for each column its title and longest text.
struct GridColumn {
    wxString title;
    int maxLength;
};
void SetUpTextGrid(plat::CSpreadSheet& grid, int rows, const std::vector<GridColumn>& columns);
wxString GetCellText(plat::CSpreadSheet& grid, int col, int row);
void SetCellText(plat::CSpreadSheet& grid, int col, int row, const wxString& text);

} // namespace tunerdeck
