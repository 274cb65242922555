/*
 * Moves values between the bytes of a settings record and the controls and grid cells of a page.
 * After a page is filled, ShownValues notes what every value-holding control and cell shows; a
 * later store compares against those notes and writes just the fields that differ. That order
 * matters: notes taken before the fill would make untouched fields look edited. The rest turns
 * fixed-width text fields into strings and back, rebuilds lists without gaps and prepares text
 * grids.
 */
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "Platform/Ansi.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"

namespace tunerdeck {

// A byte beyond max becomes -1, which SetControlValue shows as no selection or a cleared check
// box: 7 with max 4 gives -1, 4 stays 4.
int LoadIndexByte(BYTE value, int max) {
    return value > max ? -1 : value;
}

// An index outside 0 to max, including the -1 of a list without a selection, is stored as 0. The
// result tells whether the byte changed.
bool StoreIndexByte(BYTE& field, int index, int max) {
    const BYTE value = static_cast<BYTE>(index < 0 || index > max ? 0 : index);
    if (field == value)
        return false;
    field = value;
    return true;
}

// Replaces a group of bits and keeps the others. With field 0xB5, bit 4, bits 2 and index 1, the
// mask is 0x30, clearing leaves 0x85 and the result is 0x95.
bool StoreBitField(BYTE& field, int bit, int bits, int index, int max) {
    const unsigned mask = ((1u << bits) - 1) << bit;
    const unsigned written = static_cast<unsigned>(index < 0 || index > max ? 0 : index) << bit;
    // Masking the new value as well keeps an index too wide for the group from spilling into
    // neighbouring bits.
    const BYTE value = static_cast<BYTE>((field & ~mask) | (written & mask));
    if (field == value)
        return false;
    field = value;
    return true;
}

// Gives -1 for a null pointer or another kind of control; the store functions turn that into 0.
int GetControlValue(const wxWindow* control) {
    // Lists of either kind: drop-down lists and the framework's combo boxes.
    if (auto* list = dynamic_cast<const wxItemContainerImmutable*>(control))
        return list->GetSelection();
    if (auto* check = dynamic_cast<const wxCheckBox*>(control))
        return check->GetValue() ? 1 : 0;
    return -1;
}

// A check box is ticked by exactly 1; -1 clears it just as 0 does.
void SetControlValue(wxWindow* control, int value) {
    if (auto* list = dynamic_cast<wxItemContainerImmutable*>(control))
        list->SetSelection(value >= 0 && value < static_cast<int>(list->GetCount()) ? value : wxNOT_FOUND);
    else if (auto* check = dynamic_cast<wxCheckBox*>(control))
        check->SetValue(value == 1);
}

namespace {

// The chosen radio of a group, -1 when none is.
int RadioGroupValue(const wxWindow* page, const PageField& f) {
    // The buttons of a group have consecutive control ids, and a button's distance from the first
    // is its value.
    for (int i = 0; i < f.radios; ++i)
        if (auto* radio = dynamic_cast<const wxRadioButton*>(plat::GetDlgItem(page, f.controlId + i));
            radio && radio->GetValue())
            return i;
    return -1;
}

void SetRadioGroupValue(wxWindow* page, const PageField& f, int value) {
    for (int i = 0; i < f.radios; ++i)
        if (auto* radio = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(page, f.controlId + i)))
            radio->SetValue(i == value);
}

// What a control shows, as text; nothing for a window that holds no value.
std::optional<wxString> ShownValue(const wxWindow* control) {
    // A list is noted by the index of its selection, not by the text of the entry.
    if (auto* list = dynamic_cast<const wxItemContainerImmutable*>(control))
        return wxString::Format("%d", list->GetSelection());
    if (auto* check = dynamic_cast<const wxCheckBox*>(control))
        return wxString(check->GetValue() ? "1" : "0");
    if (auto* radio = dynamic_cast<const wxRadioButton*>(control))
        return wxString(radio->GetValue() ? "1" : "0");
    if (auto* edit = dynamic_cast<const wxTextCtrl*>(control))
        return edit->GetValue();
    return std::nullopt;
}

} // namespace

void ShownValues::Remember(wxWindow& top) {
    m_controls.clear();
    m_cells.clear();
    RememberUnder(top);
}

void ShownValues::RememberUnder(wxWindow& parent) {
    for (wxWindow* child : parent.GetChildren()) {
        // A dialog or other top-level child is a window of its own, not part of the page's values.
        if (child->IsTopLevel())
            continue;
        if (auto* grid = dynamic_cast<plat::CSpreadSheet*>(child)) {
            // Cells count from 1 here; row 0 holds the column titles and is not noted.
            for (int row = 1; row <= grid->GetMaxRows(); ++row)
                for (int col = 1; col <= grid->GetMaxCols(); ++col)
                    m_cells[{grid, col, row}] = GetCellText(*grid, col, row);
        } else if (std::optional<wxString> value = ShownValue(child)) {
            m_controls[child] = *value;
        } else {
            // A child without a value may be a panel or box holding controls, so the search goes
            // down into it.
            RememberUnder(*child);
        }
    }
}

bool ShownValues::Changed(const wxWindow* control) const {
    if (!control)
        return false;
    const auto noted = m_controls.find(control);
    // A control that was never noted counts as changed, so its value is stored rather than lost.
    return noted == m_controls.end() || ShownValue(control) != noted->second;
}

bool ShownValues::CellChanged(plat::CSpreadSheet& grid, int col, int row) const {
    const auto noted = m_cells.find({&grid, col, row});
    return noted == m_cells.end() || GetCellText(grid, col, row) != noted->second;
}

void LoadFields(std::span<const PageField> fields, const BYTE* record, wxWindow* page) {
    for (const PageField& f : fields) {
        const BYTE byte = record[f.offset];
        // For a bit group, 0xB5 with bit 4 and bits 2 gives 3; with max 2 that is out of range and
        // loads as -1.
        const int value =
            LoadIndexByte(f.bit == kIndexByte ? byte : (byte >> f.bit) & ((1 << f.bits) - 1), f.max);
        if (f.radios > 0)
            SetRadioGroupValue(page, f, value);
        else
            SetControlValue(plat::GetDlgItem(page, f.controlId), value);
    }
}

void StoreFields(std::span<const PageField> fields, BYTE* record, wxWindow* page, const ShownValues& shown) {
    for (const PageField& f : fields) {
        // Skipping untouched fields also preserves a byte that was out of range on loading: it
        // shows as no selection, and storing that would overwrite it with 0.
        bool touched = f.radios == 0 && shown.Changed(plat::GetDlgItem(page, f.controlId));
        for (int i = 0; i < f.radios; ++i)
            touched = touched || shown.Changed(plat::GetDlgItem(page, f.controlId + i));
        if (!touched)
            continue;
        const int value =
            f.radios > 0 ? RadioGroupValue(page, f) : GetControlValue(plat::GetDlgItem(page, f.controlId));
        BYTE& field = record[f.offset];
        if (f.bit == kIndexByte)
            StoreIndexByte(field, value, f.max);
        else
            StoreBitField(field, f.bit, f.bits, value, f.max);
    }
}

// Each element of entries holds the list index its row shows, or -1. Rows are packed to the front
// in row order and entries is updated to the new places. With entries {0, 1, 2} and row 1 emptied
// by the user, so that encode returns false, old entry 2 moves to place 1 and entries becomes {0,
// -1, 1}. Old entries that no row shows are dropped, and the list needs room for every row kept.
void CloseUpList(BYTE* list, int count, int size, BYTE fill, std::span<int> entries,
                 const std::function<bool(int row)>& touched,
                 const std::function<bool(int row, BYTE* entry)>& encode) {
    // Entries are copied from this snapshot, because the list itself is wiped before the first row
    // is placed.
    const std::vector<BYTE> was(list, list + count * size);
    std::memset(list, fill, was.size());
    int next = 0;
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        BYTE* entry = list + next * size;
        int& shown = entries[row];
        if (!touched(row)) {
            if (shown >= 0) {
                std::memcpy(entry, was.data() + shown * size, size);
                shown = next++;
            }
        } else {
            // After a false result the next row gets the same place without a new fill, so encode
            // must leave it unwritten in that case.
            shown = encode(row, entry) ? next++ : -1;
        }
    }
}

namespace {

// Gives the full width when no end byte is found; a text may fill its field completely.
int FieldLength(const BYTE* field, int width, BYTE end) {
    const BYTE* stop = std::find(field, field + width, end);
    return static_cast<int>(stop - field);
}

} // namespace

wxString ReadAnsiField(const BYTE* field, int width, BYTE end) {
    return plat::AnsiToString(
        std::string_view(reinterpret_cast<const char*>(field), FieldLength(field, width, end)));
}

void WriteAnsiField(BYTE* field, int width, const wxString& text, BYTE fill) {
    std::memset(field, fill, width);
    const std::string bytes = plat::StringToAnsi(text);
    // Text longer than the field is cut at width bytes; shorter text leaves the fill bytes behind
    // it.
    std::memcpy(field, bytes.data(), std::min<size_t>(bytes.size(), width));
}

// Each byte becomes the character of the same number, with no code page involved, so 0x80 to 0xFF
// also survive a read and a write.
wxString ReadByteField(const BYTE* field, int width, BYTE end) {
    wxString text;
    for (int i = 0; i < width && field[i] != end; ++i)
        text += wxUniChar(static_cast<int>(field[i]));
    return text;
}

void WriteByteField(BYTE* field, int width, const wxString& text, BYTE fill) {
    std::memset(field, fill, width);
    int i = 0;
    // Just the low eight bits of a character are kept: U+0141 is stored as 0x41.
    for (auto it = text.begin(); it != text.end() && i < width; ++it, ++i)
        field[i] = static_cast<BYTE>(static_cast<wxUint32>(*it) & 0xFF);
}

namespace {

// What a code of the table without a character shows as.
constexpr wxUint32 kNoTableCharacter = 0xFFFD;

// The code of a character of the radio's table, -1 for a character it lacks.
int CodeOf(wxUniChar c) {
    // The range test has to come before the narrowing cast, which would turn U+10041 into U+0041.
    const wxUint32 value = c.GetValue();
    // U+00FF marks the table's places without a character.
    if (value > 0xFFFF || !IsInNameCharacterTable(static_cast<char16_t>(value)))
        return -1;
    const auto& table = NameCharacterTable();
    return static_cast<int>(std::find(table.begin(), table.end(), static_cast<char16_t>(value)) -
                            table.begin());
}

} // namespace

wxString ReadCodeText(const BYTE* field, int width, BYTE end) {
    const auto& table = NameCharacterTable();
    wxString text;
    // Every byte read yields exactly one character, a placeholder if need be. WriteCodeText relies
    // on this to pair the shown character i with field[i].
    for (int i = 0; i < width && field[i] != end && field[i] < kNameTableSize; ++i) {
        const char16_t c = table[field[i]];
        text += wxUniChar(IsInNameCharacterTable(c) ? static_cast<wxUint32>(c) : kNoTableCharacter);
    }
    return text;
}

// Compares the new text with what the field shows, by longest common subsequence, and encodes just
// the characters that are new. If the field shows "AXB" and the text is "AXCB", then A, X and B
// keep their bytes and C gets its code from the table.
bool WriteCodeText(BYTE* field, int width, const wxString& text, BYTE end, wxString* lacking) {
    const wxString shown = ReadCodeText(field, width, end);
    const std::vector<wxUniChar> was(shown.begin(), shown.end());
    std::vector<wxUniChar> now(text.begin(), text.end());
    // Cutting comes first, so characters beyond the width are neither stored nor reported as
    // lacking.
    now.resize(std::min<size_t>(now.size(), static_cast<size_t>(width)));
    // The characters the user left as they were: the most of the shown ones, in their order, that the new
    // text still holds (kept[i][j] counts them for was from i and now from j). They keep their bytes, so a
    // code that shows as no character of the table survives an edit around it.
    const size_t m = was.size(), n = now.size();
    // The extra row and column of zeros stand for an exhausted text, so the backward fill can read
    // i + 1 and j + 1 without a check.
    std::vector<std::vector<int>> kept(m + 1, std::vector<int>(n + 1, 0));
    for (size_t i = m; i-- > 0;)
        for (size_t j = n; j-- > 0;)
            kept[i][j] = was[i] == now[j] ? kept[i + 1][j + 1] + 1 : std::max(kept[i + 1][j], kept[i][j + 1]);
    std::vector<BYTE> bytes;
    wxString missing;
    size_t i = 0, j = 0;
    while (j < n) {
        // On a mismatch the shown character is dropped if that costs no later match; otherwise the
        // new one is encoded.
        if (i < m && was[i] == now[j]) {
            bytes.push_back(field[i]);
            ++i;
            ++j;
        } else if (i < m && kept[i + 1][j] >= kept[i][j + 1]) {
            ++i;
        } else {
            const int code = CodeOf(now[j]);
            if (code >= 0)
                bytes.push_back(static_cast<BYTE>(code));
            else if (missing.Find(now[j]) == wxNOT_FOUND)
                missing += now[j];
            ++j;
        }
    }
    if (lacking)
        *lacking = missing;
    // A refusal returns before the field is touched, so the caller can read the stored text back.
    if (!missing.empty())
        return false;
    std::memset(field, end, width);
    std::copy(bytes.begin(), bytes.end(), field);
    return true;
}

// A negative key becomes a huge number in the cast, and CodeOf refuses it.
bool IsCodeTextKey(int key) {
    // Backspace, Tab, Enter, Esc and Delete work on the text rather than go into it.
    return (key >= 0 && key < 0x20) || key == 0x7F || CodeOf(wxUniChar(static_cast<wxUint32>(key))) >= 0;
}

void SetUpTextGrid(plat::CSpreadSheet& grid, int rows, const std::vector<GridColumn>& columns) {
    grid.SetMaxCols(static_cast<int>(columns.size()));
    grid.SetMaxRows(rows);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        grid.SetCol(c + 1);
        grid.SetRow(0);
        grid.SetText(columns[c].title);
        grid.SetCol(c + 1);
        grid.SetRow(1);
        grid.SetCol2(c + 1);
        grid.SetRow2(rows);
        // Block mode covers the column's data cells, row 1 to rows, so type and length are set
        // once per column.
        grid.SetBlockMode(true);
        grid.SetCellType(plat::SS_CELL_TYPE_EDIT);
        grid.SetTypeMaxEditLen(columns[c].maxLength);
        grid.SetBlockMode(false);
        // Wide enough for the longest text and for the title.
        grid.SetColWidth(
            c + 1, std::max({9, columns[c].maxLength + 2, static_cast<int>(columns[c].title.length()) + 2}));
    }
}

// Reading a cell moves the grid's current column and row, which stay there afterwards.
wxString GetCellText(plat::CSpreadSheet& grid, int col, int row) {
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
}

void SetCellText(plat::CSpreadSheet& grid, int col, int row, const wxString& text) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
}

} // namespace tunerdeck
