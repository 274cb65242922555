/*
 * Moves the APRS beacon settings between a binary settings record and the controls of one dialog
 * page. OnInitDialog fills the lists, sets up the grid and hooks up the checks; it has to run
 * before LoadSettings, which picks list entries by index. LoadSettings decodes the record into the
 * controls and ends by remembering what they show, and StoreSettings writes back the touched ones
 * only. One limits table serves both the check on leaving a SmartBeaconing field and the check on
 * storing. The status grid keeps at most one ticked row through m_selectedStatusRow, which loading
 * and clicking both update.
 */
#include "RadioModules/Yaesu/Tunerdeck/AprsBeaconSetting.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"
#include "Sheetbase/ComboControls.h"
#include "Sheetbase/TemplateText.h"

using namespace tunerdeck;
using plat::CSpreadSheet;

namespace {

// Call sign bytes at the start of an 8-byte call ringer record; the SSID code sits right behind
// them, at this same offset.
constexpr int kCallsignWidth = 6;
constexpr int kStatusRows = 5;
constexpr int kStatusRecordSize = 64;
// The text fills bytes 0 to 59 of its 64-byte record and the "Additional" choice is byte 60, so a
// full-length text cannot overwrite the choice.
constexpr int kStatusTextSize = 60;
constexpr int kStatusAdditional = 60;
// Tab-separated combo entries. Their order is the stored value: 0, 1 or 2.
const wxString kAdditionalList = "None\tFrequency\tFreq&SQL&SFT";
constexpr UINT kRangeMessage = 212;
constexpr UINT kModuleTitle = 57344;

// The limits of each SmartBeaconing parameter, its edit's character limit and the string naming it.
struct SmartParameter {
    // Both limits are inclusive. No high limit exceeds 255, because each value is stored in one
    // byte.
    int low, high, characters;
    UINT name;
};
// Indexed by parameter, in the same order as the columns of kSmartEdits and the seven bytes of
// each type in the record; reordering one means reordering all three.
constexpr SmartParameter kSmartParameters[7] = {
    {2, 30, 2, 201}, {3, 70, 2, 202},  {1, 100, 3, 203}, {10, 180, 3, 204},
    {5, 90, 2, 205}, {1, 255, 3, 206}, {5, 180, 3, 207},
};

// Labels that repeat the unit chosen in the "Speed" list; ShowSpeedUnits rewrites them.
constexpr std::array<int, 6> kSpeedLabels{1323, 1324, 1325, 1326, 1327, 1328};

// Index and check fields, in the order they are stored.
constexpr PageField kFields[] = {
    {1167, 1122, kIndexByte, 1}, // "Position" units
    {1150, 1123, kIndexByte, 1}, // "Distance"
    {1255, 1124, kIndexByte, 2}, // "Speed"
    {1120, 1125, kIndexByte, 1}, // "Altimeter"
    {1281, 1126, kIndexByte, 3}, // "Barometer"
    {1169, 1127, kIndexByte, 1}, // "Temp"
    {1170, 1128, kIndexByte, 1}, // "Rain"
    {1171, 1129, kIndexByte, 2}, // "Wind"
    {1123, 1168, kIndexByte, 9}, // "Beacon Interval"
    {1290, 1171, kIndexByte, 4}, // "Ambiguity"
    {1016, 1173, 2, 1},          // "Tx Altitude"
    {1291, 1173, 3, 1},          // "Tx Speed/Course"
    {1294, 1173, 4, 1},          // "Decay"
    {1122, 1173, 5, 2, 2},       // "Beacon TX"
    {1293, 1173, 7, 1},          // pathing
    {1292, 1177, kIndexByte, 8}, // "Status Text Tx Rate"
    {1111, 1178, 0, 1},          // beacon filter "Mic E"
    {1155, 1178, 1, 1},          // "Position"
    {1156, 1178, 2, 1},          // "Weather"
    {1157, 1178, 3, 1},          // "Object"
    {1158, 1178, 4, 1},          // "Item"
    {1159, 1178, 5, 1},          // "Status"
    {1160, 1178, 6, 1},          // "Other"
    {1288, 1179, kIndexByte, 1}, // "Tx Beacon Ringer"
    {1013, 1181, kIndexByte, 1}, // "Rx Beacon Ringer"
    {1010, 1183, kIndexByte, 1}, // "My Packet Ringer"
    {1161, 1184, kIndexByte, 1}, // "Call Ringer"
    {1065, 1186, kIndexByte, 1}, // "Message Voice Ringer"
    {1287, 1191, kIndexByte, 4}, // "Beacon Popup"
    {1213, 1196, kIndexByte, 3}, // "Smart Beacon Type"
    {1356, 1219, 5, 1},          // "ALTNet"
    {1333, 1219, 6, 1},          // "My Packet Popup"
};

// A decimal number as the edit holds it; empty or non-numeric text is 0.
long EditNumber(const wxString& text) {
    // The 0 for unusable text is below every low limit in kSmartParameters, so an empty
    // SmartBeaconing field counts as out of range.
    long value = 0;
    return text.ToLong(&value) ? value : 0;
}

} // namespace

CAPRSBeaconSetting::CAPRSBeaconSetting() : CScreens(kAprsBeaconTemplate) {}

CAPRSBeaconSetting::~CAPRSBeaconSetting() = default;

wxChoice* CAPRSBeaconSetting::Choice(int id) const {
    return Control<wxChoice>(id);
}

wxTextCtrl* CAPRSBeaconSetting::Edit(int id) const {
    return Control<wxTextCtrl>(id);
}

// The position of an entry in these lists is what loading and storing translate to a record value,
// so a changed start or step here needs the matching change in LoadSettings and StoreSettings.
bool CAPRSBeaconSetting::OnInitDialog() {
    // m_rangeLimitValues runs parallel to the entries of list 1285: each Append below has its
    // push_back, so one index serves both.
    m_rangeLimitValues.clear();
    if (wxChoice* limit = Choice(1285)) {
        limit->Append("Off");
        m_rangeLimitValues.push_back(0);
        // 1 to 10 in steps of 1, then in steps of 10.
        for (int value = 1; value <= 3000; value += value < 10 ? 1 : 10) {
            limit->Append(wxString::Format("%d km(mi)", value));
            m_rangeLimitValues.push_back(value);
        }
    }
    // "Off" is entry 0 and the distances follow from 1, so the index is the stored value itself.
    if (wxChoice* ringer = Choice(1289)) {
        ringer->Append("Off");
        for (int value = 1; value <= 100; ++value)
            ringer->Append(wxString::Format("%d km(mi)", value));
    }
    // The list starts at 1 without an "Off", so the index is the value less 1: 99 is entry 98.
    if (wxChoice* lowSpeed = Choice(1295))
        for (int value = 1; value <= 99; ++value)
            lowSpeed->Append(wxString::Format("%d km/h(mi/h)", value));
    // The list starts at 5, so the index is the value less 5: 5 seconds is entry 0 and 180 seconds
    // is entry 175.
    if (wxChoice* rate = Choice(1296))
        for (int value = 5; value <= 180; ++value)
            rate->Append(wxString::Format("%d seconds", value));

    m_statusTexts = Control<CSpreadSheet>(1001);
    if (m_statusTexts) {
        SetUpTextGrid(*m_statusTexts, kStatusRows,
                      {{"Sel", 0}, {"Beacon Status Text", kStatusTextSize}, {"Additional", 0}});
        m_statusTexts->SetColWidth(2, 30);
        // In block mode a cell type goes to the whole range from Row/Col to Row2/Col2: first
        // column 1 of all five rows, then column 3. It is switched off again afterwards because
        // later code addresses single cells.
        m_statusTexts->SetBlockMode(true);
        m_statusTexts->SetRow(1);
        m_statusTexts->SetRow2(kStatusRows);
        m_statusTexts->SetCol(1);
        m_statusTexts->SetCol2(1);
        m_statusTexts->SetCellType(plat::SS_CELL_TYPE_CHECKBOX);
        m_statusTexts->SetCol(3);
        m_statusTexts->SetCol2(3);
        m_statusTexts->SetCellType(plat::SS_CELL_TYPE_COMBOBOX);
        m_statusTexts->SetTypeComboBoxList(kAdditionalList);
        m_statusTexts->SetBlockMode(false);
    }

    // Passing true adds the "any" entry behind the 16 SSIDs, giving it the index 16 that
    // SsidCodeToIndex returns for it.
    for (size_t i = 0; i < kCallRingerLists.size(); ++i) {
        if (auto* list = Control<CAutoComboBox>(kCallRingerLists[i]))
            FillSsidList(*list, true);
        if (wxTextCtrl* edit = Edit(kCallRingerEdits[i])) {
            InstallCallsignFilter(*edit);
            edit->SetMaxLength(kCallsignWidth);
        }
    }
    // All three types share one set of limits, so the column k alone selects the parameter.
    for (const auto& type : kSmartEdits) {
        for (int k = 0; k < 7; ++k) {
            wxTextCtrl* edit = Edit(type[k]);
            if (!edit)
                continue;
            edit->SetMaxLength(kSmartParameters[k].characters);
            edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
            // The handler captures k by value, since it runs long after the loop has ended. Skip
            // lets the control do its own focus handling as well.
            edit->Bind(wxEVT_KILL_FOCUS, [this, edit, k](wxFocusEvent& event) {
                event.Skip();
                // The window's own menus take the focus from the window while they are open, not from the
                // field: only leaving the field for another control (or program) checks it.
                if (event.GetWindow() && event.GetWindow()->IsTopLevel())
                    return;
                CheckSmartValue(edit, k);
            });
        }
    }
    // Choice events travel up from the list to this page, so they can be caught here by control
    // id; Skip leaves them to other handlers too.
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& event) {
            event.Skip();
            ShowSpeedUnits();
        },
        1255);
    Bind(plat::EVT_SPREAD_BUTTON_CLICKED, &CAPRSBeaconSetting::OnGridClick, this, 1001);
    Bind(
        plat::EVT_SPREAD_KEY_PRESS,
        [this](plat::SpreadEvent& event) {
            SetModified(true);
            event.Skip();
        },
        1001);
    return true;
}

// For parameter 0 the limits are 2 and 30: 30 passes silently, while 31 brings up a message with
// the parameter's name and both limits. The text stays as typed.
void CAPRSBeaconSetting::CheckSmartValue(wxTextCtrl* edit, int parameter) {
    const SmartParameter& limits = kSmartParameters[parameter];
    const long value = EditNumber(edit->GetValue().Left(19));
    if (value >= limits.low && value <= limits.high)
        return;
    const plat::ResourceModule& module = Ftm300ModuleResources();
    const wxString text = sheetbase::FillFields(module.GetString(kRangeMessage),
                                                {module.GetString(limits.name), limits.low, limits.high});
    ResourceMessageBoxLocal(plat::HandleFromWindow(wxGetTopLevelParent(this)), text, kModuleTitle, MB_OK);
    // The focus is still changing hands while the kill-focus handler runs, so the return to the
    // field is put off until that event has been dealt with.
    edit->CallAfter([edit] { edit->SetFocus(); });
}

// Without the list or a selection in it the unit is empty and the labels go blank.
void CAPRSBeaconSetting::ShowSpeedUnits() {
    wxChoice* speed = Choice(1255);
    const wxString unit = speed ? speed->GetStringSelection() : wxString();
    for (const int id : kSpeedLabels)
        if (auto* label = Control<wxStaticText>(id))
            label->SetLabel(unit);
}

// Does nothing without a record. Everything shown comes from the record, so calling it again
// discards unsaved input on the page.
void CAPRSBeaconSetting::LoadSettings() {
    if (!m_pRecord)
        return;
    const BYTE* record = m_pRecord;
    // Filling the grid may raise click events; the flag makes OnGridClick ignore them, so loading
    // neither marks the page modified nor moves the selected row.
    m_bLoading = true;

    LoadFields(kFields, record, this);

    if (wxChoice* limit = Choice(1285)) {
        // A value between two entries or past the last shows none: no entry stands for it.
        const int value = static_cast<int16_t>(record[kRangeLimit] << 8 | record[kRangeLimit + 1]);
        // The index found is also the list entry. Bytes 0x00 0x14 give 20, which is entry 11,
        // after "Off", 1 to 9 and 10; 15 is not in the list and shows nothing.
        const auto found = std::find(m_rangeLimitValues.begin(), m_rangeLimitValues.end(), value);
        limit->SetSelection(found != m_rangeLimitValues.end()
                                ? static_cast<int>(found - m_rangeLimitValues.begin())
                                : wxNOT_FOUND);
    }
    SetControlValue(Choice(1289), record[kRangeRinger]);
    SetControlValue(Choice(1296), record[kRateLimit] - 5);
    SetControlValue(Choice(1295), record[kLowSpeed] - 1);

    // Seven consecutive bytes per type: type 1, parameter 2 is byte 1197 + 7 + 2 = 1206 and goes
    // to edit 1223.
    for (size_t t = 0; t < kSmartEdits.size(); ++t)
        for (size_t k = 0; k < 7; ++k)
            if (wxTextCtrl* edit = Edit(kSmartEdits[t][k]))
                edit->ChangeValue(wxString::Format("%d", record[kSmartBeaconing + 7 * t + k]));

    for (size_t i = 0; i < kCallRingerEdits.size(); ++i) {
        // Record i starts at 1698 + 8 * i, so the third one is at 1714.
        const BYTE* entry = record + kCallRinger + 8 * i;
        if (wxTextCtrl* edit = Edit(kCallRingerEdits[i]))
            edit->ChangeValue(ReadPaddedText(entry, kCallsignWidth));
        SetControlValue(Control<CAutoComboBox>(kCallRingerLists[i]), SsidCodeToIndex(entry[kCallsignWidth]));
    }

    // Stays 0 if the byte in the record names none of the rows 1 to 5; then no box is ticked.
    m_selectedStatusRow = 0;
    if (m_statusTexts) {
        for (int row = 1; row <= kStatusRows; ++row) {
            const BYTE* status = record + kStatusTexts + kStatusRecordSize * (row - 1);
            const bool selected = record[kStatusTextInUse] == row;
            SetCellText(*m_statusTexts, 1, row, selected ? "1" : "0");
            if (selected)
                m_selectedStatusRow = row;
            SetCellText(*m_statusTexts, 2, row, ReadPaddedText(status, kStatusTextSize));
            m_statusTexts->SetCol(3);
            // Only 0 to 2 have an entry; for other bytes -1 is passed as the selection.
            m_statusTexts->SetTypeComboBoxCurSel(status[kStatusAdditional] <= 2 ? status[kStatusAdditional]
                                                                                : -1);
        }
    }
    m_bLoading = false;
    // Selecting an entry from code sends no wxEVT_CHOICE, so the labels have to be updated here
    // explicitly.
    ShowSpeedUnits();
    // Comes last, when every control has its loaded value: StoreSettings relies on the touched
    // tests to tell the user's changes from what was loaded.
    RememberShownValues();
}

// Each control is written only if touched. A record value that its control could not show, such as
// a range limit of 15, therefore survives a store that leaves the control alone.
void CAPRSBeaconSetting::StoreSettings() {
    if (!m_pRecord)
        return;
    const StoreScope scope(*this);
    BYTE* record = m_pRecord;

    StoreFields(kFields, record, this, Shown());

    if (wxChoice* limit = Choice(1285); limit && Touched(limit)) {
        const int selected = limit->GetSelection();
        if (selected >= 0 && selected < static_cast<int>(m_rangeLimitValues.size())) {
            // Stored high byte first: 1500 becomes 5 and 220, as 5 * 256 + 220 = 1500.
            const int value = m_rangeLimitValues[selected];
            record[kRangeLimit] = static_cast<BYTE>(value >> 8);
            record[kRangeLimit + 1] = static_cast<BYTE>(value & 0xFF);
        }
    }
    if (wxChoice* ringer = Choice(1289); ringer && Touched(ringer)) {
        const int selected = ringer->GetSelection();
        record[kRangeRinger] = static_cast<BYTE>(selected < 0 || selected > 101 ? 0 : selected);
    }
    if (wxChoice* rate = Choice(1296); rate && Touched(rate)) {
        const int selected = rate->GetSelection();
        // Reverses the shift made on loading: entry 10 is stored as 15. With no selection the
        // lowest value, 5, is stored.
        record[kRateLimit] = static_cast<BYTE>(selected < 0 || selected > 175 ? 5 : selected + 5);
    }
    if (wxChoice* lowSpeed = Choice(1295); lowSpeed && Touched(lowSpeed)) {
        const int selected = lowSpeed->GetSelection();
        // Entry 0 is stored as 1, which is also the value used when nothing is selected.
        record[kLowSpeed] = static_cast<BYTE>(selected < 0 || selected > 98 ? 1 : selected + 1);
    }

    // A value outside its limits has been reported as it was typed and is never stored: the byte keeps
    // what it held.
    for (size_t t = 0; t < kSmartEdits.size(); ++t)
        for (size_t k = 0; k < 7; ++k)
            if (wxTextCtrl* edit = Edit(kSmartEdits[t][k]); edit && Touched(edit)) {
                const long value = EditNumber(edit->GetValue());
                if (value >= kSmartParameters[k].low && value <= kSmartParameters[k].high)
                    record[kSmartBeaconing + 7 * t + k] = static_cast<BYTE>(value);
            }

    for (size_t i = 0; i < kCallRingerEdits.size(); ++i) {
        BYTE* entry = record + kCallRinger + 8 * i;
        // Call sign and SSID are tested separately, so changing one leaves the other's bytes as
        // they were.
        if (wxTextCtrl* edit = Edit(kCallRingerEdits[i]); edit && Touched(edit))
            WritePaddedText(entry, edit->GetValue(), kCallsignWidth);
        if (auto* list = Control<CAutoComboBox>(kCallRingerLists[i]); list && Touched(list))
            entry[kCallsignWidth] = SsidIndexToCode(list->GetSelection());
    }

    if (m_statusTexts) {
        // One byte stands for the whole column, so it is rebuilt from all rows as soon as one box
        // has changed. With no box ticked it ends as 0.
        if (ColumnTouched(*m_statusTexts, 1, kStatusRows)) {
            record[kStatusTextInUse] = 0;
            for (int row = 1; row <= kStatusRows; ++row)
                if (GetCellText(*m_statusTexts, 1, row) == "1")
                    record[kStatusTextInUse] = static_cast<BYTE>(row);
        }
        for (int row = 1; row <= kStatusRows; ++row) {
            BYTE* status = record + kStatusTexts + kStatusRecordSize * (row - 1);
            if (CellTouched(*m_statusTexts, 2, row))
                WritePaddedText(status, GetCellText(*m_statusTexts, 2, row), kStatusTextSize);
            if (CellTouched(*m_statusTexts, 3, row)) {
                // The combo selection is read from the current cell, so column and row must be set
                // first.
                m_statusTexts->SetCol(3);
                m_statusTexts->SetRow(row);
                const int additional = m_statusTexts->GetTypeComboBoxCurSel();
                status[kStatusAdditional] =
                    static_cast<BYTE>(additional >= 0 && additional <= 2 ? additional : 0);
            }
        }
    }
}

// Handles the tick boxes in column 1 only; clicks that arrive while loading are ignored.
void CAPRSBeaconSetting::OnGridClick(plat::SpreadEvent& event) {
    event.Skip();
    if (m_bLoading || event.col != 1 || !m_statusTexts)
        return;
    SetModified(true);
    // The box was cleared, so no row is selected any more.
    if (!event.buttonDown) {
        m_selectedStatusRow = 0;
        return;
    }
    // At most one status text is sent.
    if (m_selectedStatusRow >= 1 && m_selectedStatusRow != event.row) {
        SetCellText(*m_statusTexts, 1, m_selectedStatusRow, "0");
    }
    // Set after the old box is cleared. With row 2 ticked, a click on row 4 first writes "0" to
    // row 2, then remembers 4.
    m_selectedStatusRow = event.row;
}
