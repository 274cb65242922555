/*
 * Shows the APRS values of the settings record in the page's controls and writes back what the
 * user changed. OnInitDialog fills the lists and sets masks and limits, which LoadSettings relies
 * on when it selects rows and sets texts. LoadSettings ends by remembering what the controls show;
 * StoreSettings compares against that and leaves the bytes of untouched controls alone. Two
 * handlers bypass this path and work on the record at once: the tick of the message text in use
 * and the full digipeater paths.
 */
#include "RadioModules/Yaesu/Tunerdeck/AprsSettings1.h"

#include <array>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "Platform/Ansi.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"
#include "RadioModules/Yaesu/Tunerdeck/FullDigiPath.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"
#include "Sheetbase/ComboControls.h"
#include "Sheetbase/MaskedEdit.h"

using namespace tunerdeck;
using plat::CSpreadSheet;

namespace {

// A call sign is directly followed by its SSID code: the station's takes bytes 1130-1135 and its
// SSID is at 1136.
constexpr int kCallsignWidth = 6;
// One less than the 68-byte field, so a reply of 67 single-byte characters still ends in a filler
// byte.
constexpr int kReplyTextLimit = 67;
constexpr int kMessageTextRows = 8;
constexpr int kMessageTextSize = 16;
constexpr int kMessageGroupRows = 9;
constexpr int kMessageGroupSize = 10;
// One less than kMessageGroupSize, for the same reason as the reply text limit.
constexpr int kMessageGroupLimit = 9;

// Two positions: an upper-case letter, digit, backslash or slash, then any printable ASCII
// character except the blank.
const wxString kUserSymbolMask = "[A-Z0-9\\\\/][!-~]";
// The degree sign takes more than one byte in UTF-8, hence the explicit conversion.
const wxString kLatitudeMask = wxString::FromUTF8("[NS] [0-9][0-9]°[0-9][0-9].[0-9][0-9]'");
const wxString kLongitudeMask = wxString::FromUTF8("[EW] [0-9][0-9][0-9]°[0-9][0-9].[0-9][0-9]'");

// The order matters: entry k shows the two-byte code at kSymbols + 2 * k, so 1189 belongs to bytes
// 1160-1161.
constexpr std::array<int, 3> kSymbolLists{1162, 1188, 1189};
constexpr std::array<int, 13> kSsidLists{1149, 1150, 1142, 1143, 1148, 1144, 1145,
                                         1146, 1147, 1182, 1183, 1184, 1185};
// The reply call sign 1178 is not among these: it gets the length limit but no character filter.
constexpr std::array<int, 13> kFilteredEdits{1174, 1133, 1134, 1135, 1136, 1137, 1138,
                                             1139, 1140, 1155, 1172, 1173, 1179};
// Path rows 1-4, two addresses each, in the order of the address records.
constexpr std::array<std::pair<int, int>, 8> kPathRows{{{1136, 1144},
                                                        {1155, 1182},
                                                        {1137, 1145},
                                                        {1172, 1183},
                                                        {1138, 1146},
                                                        {1173, 1184},
                                                        {1139, 1147},
                                                        {1179, 1185}}};

// Index, radio and check fields, in the order they are stored.
constexpr PageField kFields[] = {
    {1124, 1167, kIndexByte, 8, 1, 9}, // "Digi Path", radios 1124-1132
    {1229, 1166, kIndexByte, 3, 1, 4}, // symbol in use, radios 1229-1232
    {1177, 1172, kIndexByte, 14},      // "Position Comment"
    {1175, 1187, kIndexByte, 17},      // "My Position"
    {1013, 1174, 0, 1},                // "APRS Modem On"
    {1121, 1174, 6, 1},                // "APRS Speed"
    {1122, 1174, 5, 1},                // "Data Speed"
    {1194, 1188, kIndexByte, 1},       // "APRS Compass"
    {1286, 1174, 1, 1},                // "APRS Mute"
    {1111, 1180, kIndexByte, 1},       // "Tx Message Ringer"
    {1355, 1182, kIndexByte, 1},       // "Rx Message Ringer"
    {1161, 1193, kIndexByte, 8},       // "Tx Delay"
    {1297, 1195, kIndexByte, 4},       // "Com Port Speed": every speed the list offers
    {1298, 1194, kIndexByte, 3},       // "Com Port Output": every output the list offers
    {1330, 1220, kIndexByte, 3},       // "Waypoint Format"
    {1299, 1189, kIndexByte, 5},       // "APRS Band"
    {1300, 1190, kIndexByte, 5},       // "Data Band"
    {1301, 1175, 7, 1},                // "APRS Squelch"
    {1302, 1175, 6, 1},                // "Data Squelch"
    {1158, 1175, 5, 1},                // "Tx Squelch"
    {1305, 1173, 0, 1},                // message reply "Enable"
    {1287, 1192, kIndexByte, 4},       // "Message Popup"
};

// "Waypoint Filter" entries 0-7 are the values 0-7, entries 8 and 9 the values 9 and 10; no entry has the
// value 8.
int WaypointEntryOfValue(int value) {
    // The value 10 gives entry 9; the value 8 and values above 10 give -1, no entry.
    if (value <= 7)
        return value;
    return value == 9 || value == 10 ? value - 1 : -1;
}

// Steps over the unused value 8, so entry 8 becomes 9 and entry 9 becomes 10. The caller must pass
// an entry from 0 to 9.
int WaypointValueOfEntry(int entry) {
    return entry <= 7 ? entry : entry + 1;
}

} // namespace

CAPRSSettings1::CAPRSSettings1() : CScreens(kAprsSettings1Template) {}

CAPRSSettings1::~CAPRSSettings1() = default;

CAutoComboBox* CAPRSSettings1::List(int id) const {
    return Control<CAutoComboBox>(id);
}

wxTextCtrl* CAPRSSettings1::Edit(int id) const {
    return Control<wxTextCtrl>(id);
}

bool CAPRSSettings1::OnInitDialog() {
    // Rows are added in table order because LoadSettings selects them by FindSymbolIndex and
    // StoreSettings uses the selected row as an index into kAprsSymbols.
    for (const int id : kSymbolLists) {
        if (CAutoComboBox* list = List(id))
            for (const AprsSymbol& symbol : kAprsSymbols)
                list->AddRow(wxString::FromUTF8(symbol.code), {symbol.name});
    }
    // The reply's list 1150 alone gets the "Any" row, so '*' can be chosen there and nowhere else
    // on the page.
    for (const int id : kSsidLists)
        if (CAutoComboBox* list = List(id))
            FillSsidList(*list, id == 1150);

    m_userSymbol = Control<CmEdit>(1228);
    m_latitude = Control<CmEdit>(1282);
    m_longitude = Control<CmEdit>(1283);
    if (m_userSymbol) {
        m_userSymbol->SetPromptChar(" ");
        m_userSymbol->Init(kUserSymbolMask, wxString());
    }
    if (m_latitude)
        m_latitude->Init(kLatitudeMask, wxString());
    if (m_longitude)
        m_longitude->Init(kLongitudeMask, wxString());

    for (const int id : kFilteredEdits)
        if (wxTextCtrl* edit = Edit(id)) {
            InstallCallsignFilter(*edit);
            edit->SetMaxLength(kCallsignWidth);
        }
    if (wxTextCtrl* reply = Edit(1178))
        reply->SetMaxLength(kCallsignWidth);
    if (wxTextCtrl* text = Edit(1306))
        text->SetMaxLength(kReplyTextLimit);

    m_messageTexts = Control<CSpreadSheet>(1000);
    m_messageGroups = Control<CSpreadSheet>(1002);
    if (m_messageTexts) {
        // Message texts are not limited while typed: the field's width cuts them when stored.
        SetUpTextGrid(*m_messageTexts, kMessageTextRows, {{"Sel", 0}, {"Message Text", 0}});
        m_messageTexts->SetColWidth(2, kMessageTextSize + 2);
        // With block mode on, the cell type applies to the whole block from column 1, row 1 to
        // column 1, row 8, turning the "Sel" column into check boxes in one call. It is switched
        // off again so that later settings address single cells.
        m_messageTexts->SetBlockMode(true);
        m_messageTexts->SetCol(1);
        m_messageTexts->SetRow(1);
        m_messageTexts->SetCol2(1);
        m_messageTexts->SetRow2(kMessageTextRows);
        m_messageTexts->SetCellType(plat::SS_CELL_TYPE_CHECKBOX);
        m_messageTexts->SetBlockMode(false);
    }
    if (m_messageGroups)
        SetUpTextGrid(*m_messageGroups, kMessageGroupRows, {{"Message Group", kMessageGroupLimit}});
    Bind(plat::EVT_SPREAD_BUTTON_CLICKED, &CAPRSSettings1::OnGridClick, this);
    // Typing in either grid marks the page as modified; Skip lets the grid still handle the key.
    Bind(plat::EVT_SPREAD_KEY_PRESS, [this](plat::SpreadEvent& event) {
        SetModified(true);
        event.Skip();
    });
    // Each button passes its path's offset in the record and the text control that displays this
    // path.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditFullPath(kFullPath1, 1309); }, 1311);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditFullPath(kFullPath2, 1310); }, 1058);
    return true;
}

void CAPRSSettings1::LoadSettings() {
    if (!m_pRecord)
        return;
    const BYTE* record = m_pRecord;
    // Keeps OnGridClick from treating the filling of the cells as a click, which would change the
    // record.
    m_bLoading = true;

    // The fixed first two paths are shown, not stored.
    const std::pair<int, const char*> fixedTexts[] = {
        {1133, "Off"}, {1134, "Wide1"}, {1135, "Wide1"}, {1140, "Wide2"}};
    // ChangeValue sends no text event, unlike SetValue, so filling an edit does not look like
    // typing.
    for (const auto& [id, text] : fixedTexts)
        if (wxTextCtrl* edit = Edit(id))
            edit->ChangeValue(text);
    for (const int id : {1142, 1143, 1148})
        SetControlValue(List(id), 1);

    for (size_t i = 0; i < kPathRows.size(); ++i) {
        // Each address record is 8 bytes: the call sign in bytes 0-5 and the SSID code in byte 6.
        // For i = 3, the second address of path 2, it starts at 1530 and the code is at 1536.
        const BYTE* address = record + kPathAddresses + 8 * i;
        if (wxTextCtrl* edit = Edit(kPathRows[i].first))
            edit->ChangeValue(ReadPaddedText(address, kCallsignWidth));
        SetControlValue(List(kPathRows[i].second), SsidCodeToIndex(address[kCallsignWidth]));
    }
    // Serves here as a formatter for the two path texts.
    CFullDigiPath path(this);
    if (wxTextCtrl* text = Edit(1309))
        text->ChangeValue(path.FormatPath(record + kFullPath1));
    if (wxTextCtrl* text = Edit(1310))
        text->ChangeValue(path.FormatPath(record + kFullPath2));

    if (wxTextCtrl* edit = Edit(1174))
        edit->ChangeValue(ReadPaddedText(record + kMyCallsign, kCallsignWidth));
    // A filler byte is shown as row 0. It stays in the record unless the user picks another row,
    // since an untouched list is not stored.
    SetControlValue(List(1149), record[kMySsid] == kPadByte ? 0 : record[kMySsid]);
    // A code missing from the table gives -1; it too survives storing as long as the list is not
    // touched.
    for (size_t k = 0; k < kSymbolLists.size(); ++k)
        SetControlValue(List(kSymbolLists[k]), FindSymbolIndex(record + kSymbols + 2 * k));
    if (m_userSymbol)
        m_userSymbol->SetText(
            plat::AnsiToString(std::string_view(reinterpret_cast<const char*>(record + kUserSymbol), 2)));
    if (m_latitude)
        m_latitude->SetText(FormatPosition(record + kLatitude, true, false));
    if (m_longitude)
        m_longitude->SetText(FormatPosition(record + kLongitude, false, false));

    LoadFields(kFields, record, this);
    // Handled apart from kFields because its entries and values differ from 8 upwards.
    SetControlValue(Control<wxChoice>(1331), WaypointEntryOfValue(record[kWaypointFilter]));

    if (wxTextCtrl* edit = Edit(1178))
        edit->ChangeValue(ReadPaddedText(record + kReplyCallsign, kCallsignWidth));
    SetControlValue(List(1150), SsidCodeToIndex(record[kReplySsid]));
    if (wxTextCtrl* edit = Edit(1306))
        edit->ChangeValue(ReadPaddedText(record + kReplyText, kReplyTextSize));

    if (m_messageTexts)
        for (int row = 1; row <= kMessageTextRows; ++row) {
            // The record counts message texts from 0 and the grid from 1: a stored 3 ticks row 4.
            SetCellText(*m_messageTexts, 1, row, record[kMessageTextInUse] == row - 1 ? "1" : "0");
            SetCellText(
                *m_messageTexts, 2, row,
                ReadPaddedText(record + kMessageTexts + kMessageTextSize * (row - 1), kMessageTextSize));
        }
    if (m_messageGroups)
        for (int row = 1; row <= kMessageGroupRows; ++row)
            SetCellText(
                *m_messageGroups, 1, row,
                ReadPaddedText(record + kMessageGroups + kMessageGroupSize * (row - 1), kMessageGroupSize));
    // Has to come after the last control is filled: a control filled later would differ from its
    // remembered value and be stored as if the user had changed it.
    RememberShownValues();
    m_bLoading = false;
}

void CAPRSSettings1::StoreSettings() {
    if (!m_pRecord)
        return;
    const StoreScope scope(*this);
    BYTE* record = m_pRecord;

    for (size_t i = 0; i < kPathRows.size(); ++i) {
        BYTE* address = record + kPathAddresses + 8 * i;
        StoreText(kPathRows[i].first, address, kCallsignWidth);
        StoreSsid(kPathRows[i].second, address + kCallsignWidth);
    }
    StoreText(1174, record + kMyCallsign, kCallsignWidth);
    StoreSsid(1149, record + kMySsid);
    for (size_t k = 0; k < kSymbolLists.size(); ++k) {
        CAutoComboBox* list = List(kSymbolLists[k]);
        // An untouched list yields wxNOT_FOUND, which the range check below rejects together with
        // a missing selection.
        const int row = list && Touched(list) ? list->GetSelection() : wxNOT_FOUND;
        if (row >= 0 && row < static_cast<int>(kAprsSymbols.size()))
            WritePaddedText(record + kSymbols + 2 * k, wxString::FromUTF8(kAprsSymbols[row].code), 2);
    }
    // Blanks are the prompt of empty positions: an empty symbol stays empty rather than becoming two blanks.
    if (m_userSymbol && Touched(m_userSymbol))
        WritePaddedText(record + kUserSymbol, wxString(m_userSymbol->GetText()).Trim(true), 2);
    if (m_latitude && Touched(m_latitude))
        ParsePosition(record + kLatitude, m_latitude->GetText(), true, false);
    if (m_longitude && Touched(m_longitude))
        ParsePosition(record + kLongitude, m_longitude->GetText(), false, false);

    StoreFields(kFields, record, this, Shown());

    if (auto* filter = Control<wxChoice>(1331); filter && Touched(filter)) {
        // No selection is stored as the value 0.
        const int entry = filter->GetSelection();
        record[kWaypointFilter] =
            static_cast<BYTE>(WaypointValueOfEntry(entry >= 0 && entry <= 9 ? entry : 0));
    }

    StoreText(1178, record + kReplyCallsign, kCallsignWidth);
    StoreSsid(1150, record + kReplySsid);
    StoreText(1306, record + kReplyText, kReplyTextSize);

    if (m_messageTexts) {
        if (ColumnTouched(*m_messageTexts, 1, kMessageTextRows)) {
            // Row 1 is the fallback when no box is ticked; if several are, the last one wins.
            record[kMessageTextInUse] = 0;
            for (int row = 1; row <= kMessageTextRows; ++row)
                if (GetCellText(*m_messageTexts, 1, row) == "1")
                    record[kMessageTextInUse] = static_cast<BYTE>(row - 1);
        }
        // Each text is judged by its own cell, so editing row 3 rewrites just the 16 bytes from
        // 1794.
        for (int row = 1; row <= kMessageTextRows; ++row)
            if (CellTouched(*m_messageTexts, 2, row))
                WritePaddedText(record + kMessageTexts + kMessageTextSize * (row - 1),
                                GetCellText(*m_messageTexts, 2, row), kMessageTextSize);
    }
    if (m_messageGroups)
        for (int row = 1; row <= kMessageGroupRows; ++row)
            if (CellTouched(*m_messageGroups, 1, row))
                WritePaddedText(record + kMessageGroups + kMessageGroupSize * (row - 1),
                                GetCellText(*m_messageGroups, 1, row), kMessageGroupSize);
}

// Clearing an edit leaves its field full of fillers, which ReadPaddedText reads as empty.
void CAPRSSettings1::StoreText(int editId, BYTE* field, int width) {
    if (wxTextCtrl* edit = Edit(editId); edit && Touched(edit))
        WritePaddedText(field, edit->GetValue(), width);
}

void CAPRSSettings1::StoreSsid(int listId, BYTE* code) {
    if (CAutoComboBox* list = List(listId); list && Touched(list))
        *code = SsidIndexToCode(list->GetSelection());
}

// Serves both grids. A click in column 1 of either marks the page as modified, but only grid 1000
// goes on to move the tick.
void CAPRSSettings1::OnGridClick(plat::SpreadEvent& event) {
    event.Skip();
    if (m_bLoading || event.col != 1)
        return;
    SetModified(true);
    if (event.GetId() != 1000 || !m_messageTexts || !m_pRecord)
        return;
    // Exactly one message text is in use: the clicked one.
    const int previous = m_pRecord[kMessageTextInUse] + 1;
    // A byte that names no row, such as the filler, leaves nothing to clear. The old tick goes
    // before the new one is set, so clicking the row already in use leaves it ticked. With 2
    // stored, a click on row 5 clears row 3, ticks row 5 and stores 4.
    if (previous >= 1 && previous <= kMessageTextRows)
        SetCellText(*m_messageTexts, 1, previous, "0");
    SetCellText(*m_messageTexts, 1, event.row, "1");
    m_pRecord[kMessageTextInUse] = static_cast<BYTE>(event.row - 1);
}

// The dialog gets a pointer into the record, so the path is changed in place without waiting for
// StoreSettings. The text is then formatted afresh from the record, and the page counts as
// modified however the dialog ended.
void CAPRSSettings1::OnEditFullPath(int offset, int textId) {
    if (!m_pRecord)
        return;
    CFullDigiPath dialog(this);
    dialog.EditPath(m_pRecord + offset);
    if (wxTextCtrl* text = Edit(textId))
        text->ChangeValue(CFullDigiPath(this).FormatPath(m_pRecord + offset));
    SetModified(true);
}
