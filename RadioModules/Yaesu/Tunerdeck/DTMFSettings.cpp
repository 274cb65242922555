/*
 * Moves the DTMF and Wires settings of one tab between the raw radio record at m_pRecord and the
 * dialog's controls, among them two grids and two masked frequency edits. OnInitDialog shapes the
 * grids and hooks up the key filters, LoadSettings fills the controls from fixed record offsets,
 * and StoreSettings writes back to the same offsets. A load ends with RememberShownValues. The
 * store then passes over preset edits and grid cells that do not count as touched, so their bytes
 * keep the form they had. Without a record, loading and storing do nothing.
 */
#include "RadioModules/Yaesu/Tunerdeck/DTMFSettings.h"

#include <cstring>

#include <wx/textctrl.h>

#include "Platform/Ansi.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

using namespace tunerdeck;

namespace {

// Each row ties a control to an offset in the record. Controls 1025 and 1024 share the byte at
// 0xF148 and differ in the third value, so storing one must leave the rest of that byte alone.
constexpr PageField kFields[] = {
    {1096, 0xF123, kIndexByte, 8}, // Band A Channel
    {1097, 0xF133, kIndexByte, 8}, // Band B Channel
    {1095, 0xF154, 2, 1},          // Auto Dialer
    {1025, 0xF148, 4, 1},          // Rpt/Wires Freq
    {1024, 0xF148, 3, 1},          // Search Setup
    {1003, 0x341, kIndexByte, 99}, // DG-ID
};

constexpr int kDtmfGrid = 1000;
constexpr int kDtmfMemories = 0x52;
constexpr int kDtmfFieldSize = 33;
constexpr int kDtmfShown = 9;
constexpr int kDtmfCellLength = 16;

constexpr int kVhfEdit = 1031;
constexpr int kUhfEdit = 1032;
constexpr int kVhfPreset = 0x35A;
constexpr int kUhfPreset = 0x35E;
constexpr int kPresetSize = 3;
// The edits' form: three digits, a point, five digits, "_" where nothing is typed yet.
constexpr const char* kPresetTemplate = "___._____";
constexpr wxChar kPrompt = '_';
constexpr size_t kPresetPoint = 3;

constexpr int kRoomsGrid = 1026;
constexpr int kCategories = 5;
constexpr int kTags = 0x219C;
constexpr int kTagSize = 16;
constexpr int kRooms = 0xE2DC;
// The distance between two categories, not the size of one: 20 rooms of 21 bytes fill 420 of the
// 512 bytes. Room 3 of category 2 (i = 2, k = 1) starts at 0xE2DC + 0x200 + 42 = 0xE506.
constexpr int kRoomStride = 0x200;
constexpr int kRoomCount = 20;
constexpr int kRoomSize = 21;
constexpr int kRoomIdSize = 5;
constexpr int kRoomNameSize = 16;
constexpr int kFirstRoomRow = 3;
constexpr int kRoomRows = kFirstRoomRow + kRoomCount - 1;

// The edit behaves like a masked edit of digits: typing overwrites the position at the caret and skips the
// point, Backspace and Delete put the prompt back.
void MakeFrequencyEdit(wxTextCtrl& edit) {
    edit.SetMaxLength(static_cast<unsigned long>(std::strlen(kPresetTemplate)));
    edit.ChangeValue(kPresetTemplate);
    // The handler is bound to the edit it refers to, so the reference lives as long as the
    // handler. Only keys passed to Skip reach the native control; digits and deletions are applied
    // to the text here, which keeps its length at nine.
    edit.Bind(wxEVT_CHAR, [&edit](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        wxString text = edit.GetValue();
        if (text.length() != std::strlen(kPresetTemplate))
            text = kPresetTemplate;
        long at = edit.GetInsertionPoint();
        if (key >= '0' && key <= '9') {
            if (static_cast<size_t>(at) == kPresetPoint)
                ++at;
            if (static_cast<size_t>(at) >= text.length())
                return;
            text[at] = static_cast<wxChar>(key);
            ++at;
            // Moves the caret past the point at once: after "145" it stands at 4, ready for the
            // first decimal.
            if (static_cast<size_t>(at) == kPresetPoint)
                ++at;
        } else if (key == WXK_BACK || key == WXK_DELETE) {
            // Backspace clears the position before the caret, Delete the one at it, and the point
            // is stepped over in the same direction. With the caret at 4, Backspace aims at 3, the
            // point, and so clears 2. At caret 0 it gives -1, which the range check drops.
            long clear = key == WXK_BACK ? at - 1 : at;
            if (static_cast<size_t>(clear) == kPresetPoint)
                clear += key == WXK_BACK ? -1 : 1;
            if (clear < 0 || static_cast<size_t>(clear) >= text.length())
                return;
            text[clear] = kPrompt;
            at = key == WXK_BACK ? clear : clear + 1;
        } else if (key == WXK_LEFT || key == WXK_RIGHT || key == WXK_HOME || key == WXK_END ||
                   key == WXK_TAB || event.ControlDown()) {
            event.Skip();
            return;
        } else {
            return;
        }
        edit.ChangeValue(text);
        edit.SetInsertionPoint(at);
    });
}

// The edit's eight input digits, unfilled ones as 0, in 10 Hz units.
DWORD ReadFrequencyEdit(const wxTextCtrl& edit) {
    DWORD value = 0;
    int digits = 0;
    for (wxUniChar c : edit.GetValue()) {
        if (c == '.')
            continue;
        // A prompt counts as 0 so that later digits keep their place: "145.5____" becomes
        // 14550000, which is 145.5 MHz. Stopping at eight digits caps the value at 99999999, so
        // the caller's multiplication by 10 still fits a DWORD.
        value = value * 10 + (c >= '0' && c <= '9' ? static_cast<DWORD>(c.GetValue() - '0') : 0);
        if (++digits == 8)
            break;
    }
    return value;
}

wxString ReadDtmfText(const BYTE* field) {
    return ReadAnsiField(field, kDtmfFieldSize, 0);
}

} // namespace

CDTMFSettings::CDTMFSettings() : CScreens(kDTMFSettingsTemplate) {}

// The low nibble of the first byte is the leading digit and the next two bytes hold four more.
// Bytes whose digits read 1 45 00 give 14500 units, or 145 MHz, to which the sub-step from the
// high nibble is added.
DWORD CDTMFSettings::DecodePresetFrequency(const BYTE* field) {
    const DWORD units = (field[0] & 0x0F) * 10000u + BcdToInt(field + 1, 2);
    return units * 10000u + SubStepHz(field[0] >> 4);
}

void CDTMFSettings::EncodePresetFrequency(BYTE* field, DWORD hz) {
    // The BCD write must come first, because it fills all three bytes, including the high nibble
    // that the next line replaces with the sub-step code. 145006250 Hz gives the digits 014500 and
    // a remainder of 6250 for SubStepCode. Up to 999.99 MHz the sixth digit is 0, so nothing is
    // lost.
    IntToBcd(field, hz / 10000, kPresetSize);
    field[0] = static_cast<BYTE>((field[0] & 0x0F) | (SubStepCode(hz % 10000) << 4));
}

// Letters a to d become capitals, while E and F in either case stand for * and #. Digits, A to D,
// the hyphen, Backspace and Tab pass unchanged.
int CDTMFSettings::FilterDtmfKey(int key) {
    if (key >= 'a' && key <= 'd')
        return key - 'a' + 'A';
    if (key == '*' || key == 'E' || key == 'e')
        return '*';
    if (key == '#' || key == 'F' || key == 'f')
        return '#';
    if (key == WXK_BACK || key == WXK_TAB || key == '-' || (key >= '0' && key <= '9') ||
        (key >= 'A' && key <= 'D'))
        return key;
    return 0;
}

bool CDTMFSettings::OnInitDialog() {
    for (int id : {kVhfEdit, kUhfEdit})
        if (auto* edit = Control<wxTextCtrl>(id))
            MakeFrequencyEdit(*edit);
    if (auto* grid = Control<plat::CSpreadSheet>(kDtmfGrid)) {
        SetUpTextGrid(*grid, kDtmfShown, {{"Code", kDtmfCellLength}});
        for (int row = 1; row <= kDtmfShown; ++row)
            SetCellText(*grid, 0, row, wxString::Format("%d", row));
        grid->Bind(plat::EVT_SPREAD_KEY_PRESS, [](plat::SpreadEvent& event) {
            event.key = FilterDtmfKey(event.key);
            event.Skip();
        });
    }
    if (auto* grid = Control<plat::CSpreadSheet>(kRoomsGrid)) {
        std::vector<GridColumn> columns;
        for (int k = 0; k < kCategories; ++k) {
            columns.push_back({wxString::Format("Category Tag %d", k + 1), kTagSize});
            columns.push_back({" ", kRoomNameSize});
        }
        SetUpTextGrid(*grid, kRoomRows, columns);
        for (int k = 0; k < kCategories; ++k) {
            // Each category takes two neighbouring columns, ID then name: k = 0 uses columns 1 and
            // 2, k = 4 uses 9 and 10. LoadSettings and StoreSettings repeat this arithmetic, so
            // the three must change together.
            const int idCol = 2 * k + 1;
            grid->SetCol(idCol);
            grid->SetRow(kFirstRoomRow);
            grid->SetCol2(idCol);
            grid->SetRow2(kRoomRows);
            grid->SetBlockMode(true);
            // The column was set up for a 16-character tag, which sits in row 1. The block from
            // row 3 to row 22 holds room IDs instead and is cut to their five characters.
            grid->SetTypeMaxEditLen(kRoomIdSize);
            grid->SetBlockMode(false);
            // Row 2 labels the pairs; row 1 holds a tag in the first column of each pair only.
            SetCellText(*grid, idCol, 2, "ID");
            SetCellText(*grid, idCol + 1, 2, "Name");
            for (auto [col, row] : {std::pair{idCol, 2}, std::pair{idCol + 1, 2}, std::pair{idCol + 1, 1}}) {
                grid->SetCol(col);
                grid->SetRow(row);
                grid->SetLock(true);
            }
        }
        grid->SetProtect(true);
        // The tags take only the radio's characters.
        grid->Bind(plat::EVT_SPREAD_KEY_PRESS, [grid](plat::SpreadEvent& event) {
            if (grid->GetActiveRow() == 1 && !IsCodeTextKey(event.key))
                event.key = 0;
            event.Skip();
        });
    }
    return true;
}

void CDTMFSettings::LoadSettings() {
    if (!m_pRecord)
        return;
    const BYTE* r = m_pRecord;
    LoadFields(kFields, r, this);
    if (auto* grid = Control<plat::CSpreadSheet>(kDtmfGrid))
        for (int k = 0; k < kDtmfShown; ++k)
            SetCellText(*grid, 1, k + 1, ReadDtmfText(r + kDtmfMemories + k * kDtmfFieldSize));
    for (auto [id, offset] : {std::pair{kVhfEdit, kVhfPreset}, std::pair{kUhfEdit, kUhfPreset}}) {
        if (auto* edit = Control<wxTextCtrl>(id)) {
            const DWORD hz = DecodePresetFrequency(r + offset);
            // 145006250 Hz is shown as "145.00625": whole MHz, then the rest in 10 Hz units. The
            // zero padding keeps the nine characters that the key handler expects.
            edit->ChangeValue(wxString::Format("%03u.%05u", hz / 1000000, (hz % 1000000) / 10));
        }
    }
    if (auto* grid = Control<plat::CSpreadSheet>(kRoomsGrid)) {
        for (int k = 0; k < kCategories; ++k) {
            SetCellText(*grid, 2 * k + 1, 1,
                        ReadCodeText(r + kTags + k * kTagSize, kTagSize, tunerdeck::kNoCharacterCode));
            for (int i = 0; i < kRoomCount; ++i) {
                const BYTE* entry = r + kRooms + k * kRoomStride + i * kRoomSize;
                SetCellText(*grid, 2 * k + 1, kFirstRoomRow + i, ReadByteField(entry, kRoomIdSize, 0xFF));
                SetCellText(*grid, 2 * k + 2, kFirstRoomRow + i,
                            ReadByteField(entry + kRoomIdSize, kRoomNameSize, 0xFF));
            }
        }
    }
    // Has to stay last, after the controls and cells are filled, because StoreSettings decides by
    // what was touched since.
    RememberShownValues();
}

void CDTMFSettings::StorePreset(int controlId, int offset, const wxString& message) {
    auto* edit = Control<wxTextCtrl>(controlId);
    if (!edit || !Touched(edit))
        return;
    // The edit counts in 10 Hz units. A frequency passes if it lies on a 5 kHz or a 6.25 kHz
    // raster: 145.01250 MHz is a multiple of 6250 Hz, while 145.01300 MHz fits neither and is
    // refused.
    const DWORD hz = ReadFrequencyEdit(*edit) * 10;
    if (hz % 5000 != 0 && hz % 6250 != 0) {
        // The stored frequency stays; the rest of the page is still stored.
        MessageBox(message, "Wires", MB_OK);
        return;
    }
    EncodePresetFrequency(m_pRecord + offset, hz);
}

void CDTMFSettings::StoreSettings() {
    if (!m_pRecord)
        return;
    // Lives until the function returns, so it spans the stores below, the early return for an
    // absent rooms grid included.
    const StoreScope scope(*this);
    BYTE* r = m_pRecord;
    StoreFields(kFields, r, this, Shown());

    if (auto* grid = Control<plat::CSpreadSheet>(kDtmfGrid)) {
        for (int k = 0; k < kDtmfShown; ++k) {
            if (!CellTouched(*grid, 1, k + 1))
                continue;
            // The text and its terminating zero; the rest of the field stays as it is.
            const std::string bytes =
                plat::StringToAnsi(GetCellText(*grid, 1, k + 1)).substr(0, kDtmfFieldSize - 1);
            // At most 32 characters are left after the cut, so with the zero the copy never runs
            // past the 33-byte field into the next memory.
            std::memcpy(r + kDtmfMemories + k * kDtmfFieldSize, bytes.c_str(), bytes.size() + 1);
        }
    }

    StorePreset(kVhfEdit, kVhfPreset, "Enter a valid VHF frequency for the Wires Preset Frequency");
    StorePreset(kUhfEdit, kUhfPreset, "Enter a valid UHF frequency for the Wires Preset Frequency");

    auto* grid = Control<plat::CSpreadSheet>(kRoomsGrid);
    if (!grid)
        return;
    for (int k = 0; k < kCategories; ++k)
        if (CellTouched(*grid, 2 * k + 1, 1))
            StoreCodeCell(*grid, 2 * k + 1, 1, r + kTags + k * kTagSize, kTagSize,
                          tunerdeck::kNoCharacterCode);
    for (int k = 0; k < kCategories; ++k) {
        for (int i = 0; i < kRoomCount; ++i) {
            const int idCol = 2 * k + 1, nameCol = 2 * k + 2, row = kFirstRoomRow + i;
            const bool idTouched = CellTouched(*grid, idCol, row),
                       nameTouched = CellTouched(*grid, nameCol, row);
            if (!idTouched && !nameTouched)
                continue;
            BYTE* entry = r + kRooms + k * kRoomStride + i * kRoomSize;
            const wxString id = GetCellText(*grid, idCol, row);
            // The ID decides whether a room exists. Emptying it fills all 21 bytes with 0xFF, name
            // included, even if the name cell still has text.
            if (id.empty()) {
                std::memset(entry, 0xFF, kRoomSize);
                continue;
            }
            // ID and name are written separately, so a change to one leaves the stored bytes of
            // the other as they were.
            if (idTouched)
                WriteByteField(entry, kRoomIdSize, id, ' ');
            if (nameTouched)
                WriteByteField(entry + kRoomIdSize, kRoomNameSize, GetCellText(*grid, nameCol, row), ' ');
        }
    }
}
