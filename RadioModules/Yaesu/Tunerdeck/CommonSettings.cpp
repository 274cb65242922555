/*
 * Moves the radio's general settings between the raw record and the controls of two settings tabs.
 * Plain settings go through tables that tie a control to a record byte or bit; settings with their
 * own encoding, such as beep, time zone, microphone keys and Bluetooth devices, are converted by
 * hand beside them. Loading fills the controls and then remembers what they show; storing rewrites
 * the hand-converted settings only where the user touched the control. Both tabs work on the same
 * record and do nothing without one, and several bytes are shared between settings, so writes must
 * keep the neighbouring bits.
 */
#include "RadioModules/Yaesu/Tunerdeck/CommonSettings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/CallsignPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/RadioSettingsWindow.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

using namespace tunerdeck;

namespace {

// ---- First tab

constexpr PageField kCommon1Fields[] = {
    {1011, 0xF140, 2, 1},           // Band A Auto Repeater Shift
    {1012, 0xF150, 2, 1},           // Band B Auto Repeater Shift
    {1040, 0xF13F, 5, 1},           // Band A Rx Coverage
    {1043, 0xF14F, 5, 1},           // Band B Rx Coverage
    {1070, 0xF141, 1, 1},           // Band A BandScope
    {1072, 0xF151, 1, 1},           // Band B BandScope
    {1023, 0xF100, kIndexByte, 24}, // Auto Power Off
    {1033, 0xF155, 4, 1},           // Time Format
    {1071, 0xF106, kIndexByte, 8},  // Time Out Timer
    {1044, 0xF0FD, kIndexByte, 1},  // Unit
    {1045, 0xF148, 7, 1},           // GPS Device (hidden, kept all the same)
    {1181, 0xF111, kIndexByte, 6},  // GPS Log
    {1192, 0x378, kIndexByte, 1},   // Compass
    {1190, 0xF109, kIndexByte, 3},  // Display Mode
    {1028, 0xF125, kIndexByte, 4},  // Band A Scan Resume
    {1032, 0xF135, kIndexByte, 4},  // Band B Scan Resume
    {1082, 0xF146, 0, 1},           // Bluetooth Save
};

// These two bytes also carry settings of the second tab: Location Service and Language in 0xF147,
// Voice Memory in 0xF156. Only the beep bits may be changed here.
constexpr int kBeepOn = 0xF147;     // bit 3
constexpr int kBeepHigh = 0xF156;   // bit 4
constexpr int kDateFormat = 0xF155; // bits 0-2
constexpr int kTimeZone = 0xF104;
constexpr int kGpsDatum = 0xF10B;
constexpr int kLcdBrightness = 0x331;
constexpr int kCallsign = 0x36A;
constexpr int kCallsignSize = 10;
constexpr int kDevices = 0x2BBC;
constexpr int kDeviceCount = kBluetoothDeviceCount;
constexpr int kDeviceNameSize = 16;
constexpr int kDeviceIdSize = 12;
// An entry is 16 + 12 = 28 bytes with no gap, so the third one (index 2) starts at 0x2BBC + 56 =
// 0x2BF4.
constexpr int kDeviceSize = kDeviceNameSize + kDeviceIdSize;
constexpr int kIdentityByte = 0x26C; // image 0x0A, the last byte of the radio's identity block

struct KeyField {
    int controlId;
    int offset;
};
constexpr KeyField kMicKeys[] = {{1037, 0x382}, {1038, 0x383}, {1039, 0x384}};
// A key's byte is 220 plus its position in the function list, so valid bytes run from 220 to 237.
constexpr int kKeyFunctionBase = 220;
constexpr int kKeyFunctionLast = 17;

constexpr BYTE kDatumWgs84 = 0x15;
constexpr BYTE kDatumTokyo = 0xB2;
// The list position is the index into this table: position 1 stands for byte 5.
constexpr BYTE kBrightness[] = {3, 5, 6};
// List position 28 is UTC and each step is half an hour, so positions 0 to 56 cover 14 hours west
// to 14 hours east.
constexpr int kTimeZoneZero = 28;
constexpr int kTimeZoneLast = 56;

// The lookup is within the given page, which matters because the tabs reuse numbers: 1046 is the
// GPS datum on the first and a pager code on the second.
int Value(const wxWindow* page, int id) {
    return GetControlValue(plat::GetDlgItem(page, id));
}

void ShowValue(wxWindow* page, int id, int value) {
    SetControlValue(plat::GetDlgItem(page, id), value);
}

// ---- Second tab

constexpr PageField kCommon2Fields[] = {
    {1007, 0xF124, kIndexByte, 8},                                // Band A Squelch
    {1008, 0xF134, kIndexByte, 8},                                // Band B Squelch
    {1064, 0xF13F, 0, 1},                                         // Band A Sql Expansion
    {1065, 0xF14F, 0, 1},                                         // Band B Sql Expansion
    {1030, 0x330, kIndexByte, 5},                                 // Band A Bell Ringer
    {1031, 0x340, kIndexByte, 5},                                 // Band B Bell Ringer
    {1072, 0xF13E, 6, 1},                                         // Band A Weather Alert
    {1073, 0xF14E, 6, 1},                                         // Band B Weather Alert
    {1210, 0xF121, kIndexByte, 9},                                // Band A Active Channel
    {1211, 0xF131, kIndexByte, 9},                                // Band B Active Channel
    {1046, 0x374, kIndexByte, 49},                                // Pager receive codes
    {1048, 0x375, kIndexByte, 49}, {1050, 0x376, kIndexByte, 49}, // Pager transmit codes
    {1052, 0x377, kIndexByte, 49}, {1010, 0xF147, 7, 1},          // Location Service
    {1074, 0xF144, 4, 1},                                         // Standby Beep
    {1076, 0xF144, 1, 1},                                         // Digital VW
    {1005, 0xF14A, kIndexByte, 4},                                // AMS Tx Mode
    {1004, 0x37D, kIndexByte, 9},                                 // Popup Time
    {1039, 0x37F, kIndexByte, 8},  // Mic Gain: five entries, values up to 8 kept
    {1079, 0xF146, 3, 1},          // Recording Mic (set = Off)
    {1080, 0xF112, kIndexByte, 2}, // VOX Enable
    {1081, 0xF113, kIndexByte, 8}, // VOX Delay: five entries, values up to 8 kept
    {1197, 0xF156, 0, 1},          // Voice Memory Play/Rec
    {1198, 0xF10A, kIndexByte, 2}, // Announce
    {1199, 0xF147, 6, 1},          // Language
    {1200, 0xF105, kIndexByte, 2}, // Volume
};

constexpr int kRecordingBand = 0xF114;

} // namespace

// ---- CCommonSettings

CCommonSettings::CCommonSettings() : CScreens(kCommonSettingsTemplate) {}

// Delegates to the prompt's filter so that both places accept the same characters.
wxChar CCommonSettings::FilterCallsignCharacter(wxChar typed) {
    return CCallsignPrompt::FilterCharacter(typed);
}

plat::CSpreadSheet* CCommonSettings::Devices() const {
    return Control<plat::CSpreadSheet>(1000);
}

bool CCommonSettings::OnInitDialog() {
    // The radio's last identity byte travels with the settings; it is not a change of the user's.
    plat::Registry& registry = plat::Registry::User();
    const wxString key = CSettings::ModuleSettingsKey();
    if (m_pRecord && registry.CreateKey(key)) {
        // 1 is the default identity; it stays when the registry value is absent or its length is
        // not 11 to 13 bytes. At least 11 are needed because the byte at index 10 is read.
        m_pRecord[kIdentityByte] = 1;
        const auto configuration = registry.ReadBinary(key, "Configuration");
        if (configuration && configuration->size() > 10 && configuration->size() <= 13)
            m_pRecord[kIdentityByte] = (*configuration)[10];
    }

    if (auto* callsign = Control<wxTextCtrl>(1086)) {
        callsign->SetMaxLength(kCallsignSize);
        callsign->Bind(wxEVT_SET_FOCUS, [callsign](wxFocusEvent& event) {
            event.Skip();
            // Deferred until the focus event is over, so that the control's own handling does not
            // drop the selection.
            callsign->CallAfter([callsign] { callsign->SelectAll(); });
        });
        callsign->Bind(wxEVT_CHAR, [callsign](wxKeyEvent& event) {
            const wxChar typed = static_cast<wxChar>(event.GetUnicodeKey());
            // Control combinations are passed on along with the editing keys, so shortcuts such as
            // copy and paste still reach the control.
            if (typed == WXK_NONE || typed == WXK_BACK || event.GetKeyCode() < WXK_SPACE ||
                event.ControlDown()) {
                event.Skip();
                return;
            }
            const wxChar taken = FilterCallsignCharacter(typed);
            // Only what stays after the selection is replaced counts against the limit: 10
            // characters with 4 selected leave 6, so another one fits.
            const size_t kept = callsign->GetValue().length() - callsign->GetStringSelection().length();
            if (taken && kept < static_cast<size_t>(kCallsignSize))
                callsign->WriteText(wxString(taken));
        });
    }
    if (plat::CSpreadSheet* grid = Devices()) {
        SetUpTextGrid(*grid, kDeviceCount, {{"Name", kDeviceNameSize}, {"ID", kDeviceIdSize}});
        // A key press in the grid marks the page as modified at once; skipping the event lets the
        // grid go on to handle the key.
        grid->Bind(plat::EVT_SPREAD_KEY_PRESS, [this](plat::SpreadEvent& event) {
            SetModified(true);
            event.Skip();
        });
    }
    return true;
}

// Fills the table-driven controls first, then those whose bytes need decoding. A byte with no
// matching list entry is mostly shown as -1, no selection, rather than as a wrong choice.
void CCommonSettings::LoadSettings() {
    if (!m_pRecord)
        return;
    const BYTE* r = m_pRecord;
    LoadFields(kCommon1Fields, r, this);

    // Position 0 is off, 1 is low and 2 is high. The high bit is looked at only when the beep is
    // on.
    ShowValue(this, 1035, !(r[kBeepOn] & 0x08) ? 0 : (r[kBeepHigh] & 0x10) ? 2 : 1);
    ShowValue(this, 1083, LoadIndexByte(r[kDateFormat] & 0x07, 3));
    // The low seven bits are the distance from UTC and bit 7 the direction: 0x8A is 10 half hours
    // west, position 28 - 10 = 18, and 0x12 is 18 east, position 46.
    const int units = r[kTimeZone] & 0x7F;
    ShowValue(this, 1064, (r[kTimeZone] & 0x80) ? kTimeZoneZero - units : kTimeZoneZero + units);
    ShowValue(this, 1046, r[kGpsDatum] == kDatumWgs84 ? 0 : r[kGpsDatum] == kDatumTokyo ? 1 : -1);
    for (const KeyField& key : kMicKeys)
        ShowValue(this, key.controlId, r[key.offset] - kKeyFunctionBase);
    const auto* bright = std::find(std::begin(kBrightness), std::end(kBrightness), r[kLcdBrightness]);
    ShowValue(this, 1188,
              bright != std::end(kBrightness) ? static_cast<int>(bright - std::begin(kBrightness)) : -1);
    if (auto* callsign = Control<wxTextCtrl>(1086))
        callsign->ChangeValue(ReadAnsiField(r + kCallsign, kCallsignSize, 0xFF));

    if (plat::CSpreadSheet* grid = Devices()) {
        // Grid rows and columns count from 1, the record's entries from 0, hence the k + 1.
        for (int k = 0; k < kDeviceCount; ++k) {
            const BYTE* entry = r + kDevices + k * kDeviceSize;
            SetCellText(*grid, 1, k + 1, ReadAnsiField(entry, kDeviceNameSize, 0xFF));
            SetCellText(*grid, 2, k + 1, ReadAnsiField(entry + kDeviceNameSize, kDeviceIdSize, 0xFF));
            // An entry counts as unused only when all 28 bytes are 0xFF. The row-to-entry map made
            // here is what StoreDevices later hands on to find each row's old entry.
            const bool used = std::any_of(entry, entry + kDeviceSize, [](BYTE b) { return b != 0xFF; });
            m_deviceEntries[k] = used ? k : -1;
        }
    }
    // This has to come after the last control is filled, because storing decides by comparison
    // with what was shown here.
    RememberShownValues();
}

// Untouched controls leave their bytes alone. That keeps values the lists cannot show: a
// brightness byte of 4 appears as no selection and is still 4 after a save, unless the user picks
// another.
void CCommonSettings::StoreSettings() {
    if (!m_pRecord)
        return;
    const StoreScope scope(*this);
    BYTE* r = m_pRecord;
    StoreFields(kCommon1Fields, r, this, Shown());

    // Beep: bit 3 on, bit 4 high.
    if (Touched(1035)) {
        const int beep = Value(this, 1035);
        // Both bits are set from one choice: low gives bit 3 on and bit 4 off, high gives both on,
        // and off or no selection clears both.
        r[kBeepOn] = static_cast<BYTE>((r[kBeepOn] & ~0x08) | (beep == 1 || beep == 2 ? 0x08 : 0));
        r[kBeepHigh] = static_cast<BYTE>((r[kBeepHigh] & ~0x10) | (beep == 2 ? 0x10 : 0));
    }
    if (Touched(1083)) {
        const int date = Value(this, 1083);
        // Only the low three bits are replaced, since bit 4 of the same byte is the Time Format
        // that the table has just stored.
        r[kDateFormat] = static_cast<BYTE>((r[kDateFormat] & ~0x07) | (date >= 0 && date <= 3 ? date : 0));
    }
    // Time zone: bit 7 west of UTC, bits 0-6 half hours.
    if (Touched(1064)) {
        int zone = Value(this, 1064);
        if (zone < 0 || zone > kTimeZoneLast)
            zone = 0;
        // The reverse of loading: position 18 gives -10 and is stored as 0x80 | 10 = 0x8A, while
        // position 46 gives 18 and is stored as 0x12.
        const int d = zone - kTimeZoneZero;
        r[kTimeZone] = static_cast<BYTE>(d < 0 ? 0x80 | -d : d);
    }
    if (Touched(1046))
        r[kGpsDatum] = Value(this, 1046) == 1 ? kDatumTokyo : kDatumWgs84;
    for (const KeyField& key : kMicKeys) {
        if (!Touched(key.controlId))
            continue;
        const int index = Value(this, key.controlId);
        // Position 5 is stored as 225. A position outside 0 to 17, such as -1 for no selection,
        // falls back to 220, the first function.
        r[key.offset] =
            static_cast<BYTE>(kKeyFunctionBase + (index >= 0 && index <= kKeyFunctionLast ? index : 0));
    }
    if (Touched(1188)) {
        const int bright = Value(this, 1188);
        // The range check also guards the array index, as no selection would otherwise read before
        // the table.
        r[kLcdBrightness] = kBrightness[bright >= 0 && bright <= 2 ? bright : 0];
    }
    if (auto* callsign = Control<wxTextCtrl>(1086); callsign && Touched(callsign))
        WriteAnsiField(r + kCallsign, kCallsignSize, callsign->GetValue().Left(kCallsignSize), 0xFF);

    if (plat::CSpreadSheet* grid = Devices())
        StoreDevices(*grid);
}

// One touched cell in either column has the whole list rebuilt; with none touched the device area
// is not written at all. The first callback tells which rows were edited, the second builds an
// entry from a row's text.
void CCommonSettings::StoreDevices(plat::CSpreadSheet& grid) {
    if (!ColumnTouched(grid, 1, kDeviceCount) && !ColumnTouched(grid, 2, kDeviceCount))
        return;
    CloseUpList(
        m_pRecord + kDevices, kDeviceCount, kDeviceSize, 0xFF, m_deviceEntries,
        [&](int row) { return CellTouched(grid, 1, row + 1) || CellTouched(grid, 2, row + 1); },
        [&](int row, BYTE* entry) {
            const wxString name = GetCellText(grid, 1, row + 1);
            const wxString id = GetCellText(grid, 2, row + 1);
            // A device needs both a name and an ID. A row lacking either is turned down before a
            // byte of the entry is written, so clearing one cell is enough to give up the device.
            if (name.empty() || id.empty())
                return false;
            WriteAnsiField(entry, kDeviceNameSize, name, 0xFF);
            WriteAnsiField(entry + kDeviceNameSize, kDeviceIdSize, id, 0xFF);
            return true;
        });
}

// ---- CCommonSettings2

CCommonSettings2::CCommonSettings2() : CScreens(kCommonSettings2Template) {}

// Everything but the recording band comes from the table. That one is stored from 1 while its list
// counts from 0, so byte 2 shows position 1 and byte 0 shows no selection.
void CCommonSettings2::LoadSettings() {
    if (!m_pRecord)
        return;
    LoadFields(kCommon2Fields, m_pRecord, this);
    ShowValue(this, 1078, m_pRecord[kRecordingBand] - 1);
    RememberShownValues();
}

void CCommonSettings2::StoreSettings() {
    if (!m_pRecord)
        return;
    const StoreScope scope(*this);
    StoreFields(kCommon2Fields, m_pRecord, this, Shown());
    if (Touched(1078)) {
        const int band = Value(this, 1078);
        // Positions 0 to 2 become bytes 1 to 3; no selection is stored as 1, the first entry.
        m_pRecord[kRecordingBand] = static_cast<BYTE>(band >= 0 && band <= 2 ? band + 1 : 1);
    }
}
