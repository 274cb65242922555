#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

#include <algorithm>
#include <cstring>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "Platform/Ansi.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"

namespace tunerdeck {

int LoadIndexByte(BYTE value, int max) {
    return value > max ? 0 : value;
}

bool StoreIndexByte(BYTE& field, int index, int max) {
    const BYTE value = static_cast<BYTE>(index < 0 || index > max ? 0 : index);
    if (field == value)
        return false;
    field = value;
    return true;
}

bool StoreFlagBit(BYTE& field, int bit, int index) {
    const BYTE mask = static_cast<BYTE>(1u << bit);
    const BYTE value = static_cast<BYTE>(index == 1 ? field | mask : field & ~mask);
    if (field == value)
        return false;
    field = value;
    return true;
}

int GetControlValue(const wxWindow* control) {
    if (auto* choice = dynamic_cast<const wxChoice*>(control))
        return choice->GetSelection();
    if (auto* check = dynamic_cast<const wxCheckBox*>(control))
        return check->GetValue() ? 1 : 0;
    return -1;
}

void SetControlValue(wxWindow* control, int value) {
    if (auto* choice = dynamic_cast<wxChoice*>(control))
        choice->SetSelection(value >= 0 && value < static_cast<int>(choice->GetCount()) ? value
                                                                                        : wxNOT_FOUND);
    else if (auto* check = dynamic_cast<wxCheckBox*>(control))
        check->SetValue(value == 1);
}

void LoadFields(std::span<const PageField> fields, const BYTE* record, wxWindow* page) {
    for (const PageField& f : fields) {
        const BYTE value = record[f.offset];
        SetControlValue(plat::GetDlgItem(page, f.controlId),
                        f.bit == kIndexByte ? LoadIndexByte(value, f.max) : (value >> f.bit) & 1);
    }
}

bool StoreFields(std::span<const PageField> fields, BYTE* record, wxWindow* page) {
    bool changed = false;
    for (const PageField& f : fields) {
        const int value = GetControlValue(plat::GetDlgItem(page, f.controlId));
        BYTE& field = record[f.offset];
        changed |=
            f.bit == kIndexByte ? StoreIndexByte(field, value, f.max) : StoreFlagBit(field, f.bit, value);
    }
    return changed;
}

namespace {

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
    std::memcpy(field, bytes.data(), std::min<size_t>(bytes.size(), width));
}

wxString ReadByteField(const BYTE* field, int width, BYTE end) {
    wxString text;
    for (int i = 0; i < width && field[i] != end; ++i)
        text += wxUniChar(static_cast<int>(field[i]));
    return text;
}

void WriteByteField(BYTE* field, int width, const wxString& text, BYTE fill) {
    std::memset(field, fill, width);
    int i = 0;
    for (auto it = text.begin(); it != text.end() && i < width; ++it, ++i)
        field[i] = static_cast<BYTE>(static_cast<wxUint32>(*it) & 0xFF);
}

wxString ReadCodeText(const BYTE* field, int width, BYTE end) {
    const auto& table = NameCharacterTable();
    wxString text;
    for (int i = 0; i < width && field[i] != end && field[i] < kNameTableSize; ++i) {
        const auto low = static_cast<signed char>(table[field[i]] & 0xFF);
        text += wxUniChar(static_cast<int>(static_cast<char16_t>(static_cast<int16_t>(low))));
    }
    return text;
}

void WriteCodeText(BYTE* field, int width, const wxString& text, BYTE fill) {
    const auto& table = NameCharacterTable();
    std::memset(field, fill, width);
    int i = 0;
    for (auto it = text.begin(); it != text.end() && i < width; ++it, ++i) {
        const wxUint32 c = static_cast<wxUint32>(*it);
        // U+00FF marks the table's empty places, so it is no character of the radio's.
        if (c == 0xFF || c > 0xFFFF)
            continue;
        const auto* found = std::find(table.begin(), table.end(), static_cast<char16_t>(c));
        if (found != table.end())
            field[i] = static_cast<BYTE>(found - table.begin());
    }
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
        grid.SetBlockMode(true);
        grid.SetCellType(plat::SS_CELL_TYPE_EDIT);
        grid.SetTypeMaxEditLen(columns[c].maxLength);
        grid.SetBlockMode(false);
        grid.SetColWidth(c + 1, std::max(9, columns[c].maxLength + 2));
    }
}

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
