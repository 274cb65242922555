/*
 * Fits the shared radio grid to the FTM-300 by overriding what the base view asks of it. The
 * constructor fills value tables, ended by -1, that turn a combo box index into a framework code.
 * Where the receive frequency changes the choice, the Toggle methods put another list in the cell
 * and the HandleToggled methods translate through the same codes, so both have to pick the list by
 * the same range test. ValidateCell settles the step after an edit, and the SpecialColumns methods
 * move four cells between a row and the record's digitalArea.
 */
#include "RadioModules/Yaesu/Tunerdeck/FTM300View.h"

#include <algorithm>
#include <initializer_list>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "Sheetbase/ImportData.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/SuiteHelpers.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFTM300View, CBaseRadioView);

namespace {

constexpr UINT IDS_CABLE_NOT_FOUND = 27;
constexpr UINT IDS_STEP_5K_ABOVE_580 = 214;
constexpr UINT IDS_STEP_15K_ABOVE_580 = 215;
constexpr UINT IDS_SKIP_LIST = 226;
constexpr UINT IDS_SIZE_LIST = 227;

// Bytes of StdMemory's digital area the FTM-300 uses.
constexpr int kAmsByte = 76 - 76;
// These offsets repeat the ones in the codec's record conversion. Both sets index the same
// digitalArea, so a change here has to be made there too.
constexpr int kMemoryGroupByte = 78 - 76;
constexpr int kTxDgIdByte = 84 - 76;
constexpr int kRxDgIdByte = 85 - 76;

const wxString kHomeRows[] = {"AIR", "VHF HAM", "VHF BAND", "UHF HAM", "UHF BAND"};
const wxString kVfoRows[] = {"A: AIR", "A: 144", "A: 222", "A: 430", "A: 850",
                             "B: AIR", "B: 144", "B: 222", "B: 430", "B: 850"};

// Writes the codes and then the -1, so the table needs one slot more than the list has codes: {0,
// 1, 2} fills four.
void FillTable(int32_t* table, std::initializer_list<int32_t> codes) {
    std::copy(codes.begin(), codes.end(), table);
    table[codes.size()] = -1;
}

// A list's codes up to its end, as the view's own tables take them.
void FillTable(int32_t* table, tunerdeck::CodeList list) {
    // Copying stops at the list's own -1 or at its capacity, whichever comes first. The standard
    // step list has ten codes in 15 slots, so the end mark lands at index 10.
    int i = 0;
    for (; i < list.capacity && list.codes[i] != -1; ++i)
        table[i] = list.codes[i];
    table[i] = -1;
}

// Entry index <-> code through a table ended by -1.
void MapThroughTable(const int32_t* table, int capacity, int value, BYTE* out, bool toCode) {
    // Index to code. A negative index and one at or past the capacity both give code 0. In the air
    // step list, index 3 gives code 12.
    if (toCode) {
        *out = value < 0 ? 0 : static_cast<BYTE>(value < capacity ? table[value] : 0);
        return;
    }
    // Code to index, by a search in which the first match wins. A code the table lacks runs into
    // the -1 and shows as entry 0, so a table needs its -1 for an unknown code to get an answer.
    for (int i = 0; i < capacity; ++i) {
        if (table[i] == -1) {
            *out = 0;
            return;
        }
        if (table[i] == value) {
            *out = static_cast<BYTE>(i);
            return;
        }
    }
}

} // namespace

CFTM300View::CFTM300View() {
    for (int sheet : {1, 2})
        m_SheetCommands[sheet] = {true, true, true, true, true, true, true, true, true, true, true, true};
    // The rows of these sheets are fixed, and CanChannelBeBlank refuses a blank one there. Cut
    // would empty a row, so it stays off while copy and paste work.
    for (int sheet : {3, 4, 5}) {
        SheetCommandFlags& flags = m_SheetCommands[sheet];
        flags.cut = false;
        flags.copy = true;
        flags.paste = true;
    }
    // The order of the codes here is the order of the entries in the cell's list. In VL_TONE_MODE
    // index 4 stands for code 8, so moving a code changes what a selection means, and the list
    // text has to move with it.
    FillTable(ValueTable(VL_DCS_POLARITY), {6, 7, 8, 9, 10, 11});
    FillTable(ValueTable(VL_OFFSET_DIRECTION), {0, 1, 2, 5});
    FillTable(ValueTable(VL_OFFSET), {255, 0, 1, 2, 3, 4, 5, 6, 7});
    // Taken from the codec, so the cell offers the same codes that ConformChannelData later
    // accepts for a record.
    FillTable(ValueTable(VL_OPERATING_MODE), tunerdeck::StandardModeList());
    FillTable(ValueTable(VL_SKIP), {0, 1, 2});
    FillTable(ValueTable(VL_STEP), tunerdeck::StandardStepList());
    FillTable(ValueTable(VL_TONE_MODE), {0, 1, 2, 3, 8, 15, 14, 9, 10, 11});
    FillTable(ValueTable(VL_TX_POWER), {0, 1, 2});

    m_bUseUsbCable = true;
    m_nModelCode = 28;
    // Rows the base view starts get the Auto step.
    m_dwViewFlags |= 0x3;
    m_strLabel1 = ModuleString(2);
    m_strLabel2 = ModuleString(3);
    m_strRegistrySection = ModuleString(IDS_MODULE_SECTION);
}

LRESULT CFTM300View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Returning 1 here ends the handling of this message; the base view sees the others.
    if (message == UM_CABLE_NOT_FOUND) {
        ResourceMessageBoxLocal(GetSafeHwnd(), IDS_CABLE_NOT_FOUND, IDS_MODULE_TITLE, MB_OK);
        return 1;
    }
    return CBaseRadioView::WindowProc(message, wParam, lParam);
}

wxString CFTM300View::GetVersionString() {
    return wxString::Format("FTM-300 Wavesmith|Version %s", GetVersion());
}

bool CFTM300View::ButtonClick(LONG, LONG) {
    return true;
}

// Rows of the Home and VFO sheets cannot be blank, and neither can the first row of sheet 1. Other
// rows may be.
bool CFTM300View::CanChannelBeBlank(int channel, int sheet) {
    if (sheet >= 3 && sheet <= 5)
        return false;
    return !(sheet == 1 && channel == 1);
}

void CFTM300View::ClearingChannels(int, int) {}

// Bands are numbered as in the codec's GetBand, from 0 at 108 MHz to 4 at 480 MHz and up. The VFO
// sheet has five rows for A and then five for B, so row 8 (B: 222) gives 8 - 6 = 2, the band from
// 174 to 400 MHz. Other sheets give -1, which ValidateFrequency takes as no band limit.
int CFTM300View::GetBandForChannelAndSheet(int channel, int sheet) {
    switch (sheet) {
    case 3:
    case 4:
        return channel - 1;
    case 5:
        return channel <= 5 ? channel - 1 : channel - 6;
    default:
        return -1;
    }
}

wxString CFTM300View::GetChannelName(int channel, int sheet) {
    switch (sheet) {
    case 1:
        return channel >= 1 && channel <= 999 ? wxString::Format("%d", channel) : wxString();
    case 2:
        // Two rows share a number: row 1 gives (1 + 1) / 2 = 1 with L, row 2 gives 3 / 2 = 1 with
        // U, and row 100 gives 50U.
        return channel >= 1 && channel <= 100
                   ? wxString::Format("%d%c", (channel + 1) / 2, channel % 2 == 1 ? 'L' : 'U')
                   : wxString();
    case 3:
    case 4:
        return channel >= 1 && channel <= 5 ? kHomeRows[channel - 1] : wxString();
    case 5:
        return channel >= 1 && channel <= 10 ? kVfoRows[channel - 1] : wxString();
    default:
        return wxString();
    }
}

wxString CFTM300View::GetLocalComboList(int listId) {
    wxString list;
    switch (listId) {
    case 8:
        return ModuleString(IDS_SKIP_LIST);
    case 17:
        return ModuleString(IDS_SIZE_LIST);
    case 68:
    case 69:
        // Entry i shows the number i, so a DG-ID can be used directly as the selected index,
        // without a table of codes.
        for (int i = 0; i <= 99; ++i)
            list += wxString::Format(i ? "\t%02d" : "%02d", i);
        return list;
    case 157:
        // Makes 28 entries: index 0 is 300 Hz, index i is 300 + 100 * i, and index 27 is 3000 Hz.
        for (int hz = 300; hz <= 3000; hz += 100)
            list += wxString::Format(hz > 300 ? "\t%d Hz" : "%d Hz", hz);
        return list;
    default:
        return list;
    }
}

wxString CFTM300View::GetLocalHeader(int colId) {
    switch (colId) {
    case COL_FLAG_25:
        // This radio's bit 7 of record byte 10 moves the receiver's clock off the channel.
        return "Clock\nShift";
    case COL_AMS:
        return "AMS";
    case COL_MEMORY_GROUP:
        return "Memory\nGroup";
    case COL_RX_DGID:
        return "RX\nDGID";
    case COL_TX_DGID:
        return "TX\nDGID";
    default:
        return wxString();
    }
}

wxString CFTM300View::GetColumnTip(int colId) {
    // The common strings of the column tips, by the column they explain.
    static const struct {
        int colId;
        UINT tip;
    } kTips[] = {
        {COL_RX_FREQUENCY, 4146},
        {COL_TX_FREQUENCY, 4147},
        {COL_OFFSET_FREQUENCY, 4200},
        {COL_OFFSET_DIRECTION, 4201},
        {COL_OPERATING_MODE, 4202},
        {COL_NAME, 4203},
        {COL_TONE_MODE, 4204},
        {COL_CTCSS, 4205},
        {COL_DCS, 4206},
        {COL_TX_POWER, 4207},
        {COL_SKIP, 4208},
        {COL_STEP, 4209},
        {COL_FLAG_25, 4210},
        {COL_COMMENT, 4211},
        {COL_FIELD_57, 4212},
        {COL_AMS, 4213},
        {COL_MEMORY_GROUP, 4214},
        {COL_RX_DGID, 4215},
        {COL_TX_DGID, 4216},
    };
    // A column without an entry in the table gets an empty tip.
    for (const auto& t : kTips)
        if (t.colId == colId)
            return DocGetResString(t.tip);
    return wxString();
}

wxString CFTM300View::GetSheetName(int sheet) {
    switch (sheet) {
    case 1:
        return DocGetResString(5000);
    case 2:
        return DocGetResString(5001);
    case 3:
        return "Home A";
    case 4:
        return "Home B";
    case 5:
        return "VFOs";
    default:
        return wxString();
    }
}

// Returns false, with the cell left as it was, when the text does not fit one of this radio's own
// columns. Other columns go to the base view.
bool CFTM300View::HandleImportRadioSpecificColumn(LONG colId, LONG row, const wxString& text) {
    const wxString value = wxString(text).Strip(wxString::both);
    switch (colId) {
    case COL_AMS:
    case COL_MEMORY_GROUP: {
        const int on = CImportData().GetCheckBox(value);
        if (on < 0)
            return false;
        SetCheck(colId, row, static_cast<BYTE>(on));
        return true;
    }
    case COL_RX_DGID:
    case COL_TX_DGID: {
        // A DG-ID as the list shows it ("07") or as a number ("7").
        long id = -1;
        // The test of the first character refuses a sign, so id cannot be negative, and ToLong
        // fails when anything follows the digits. It reads base 10, so "08" gives 8, while "100"
        // is refused because the list ends at 99.
        if (value.empty() || !wxIsdigit(value[0]) || !value.ToLong(&id) || id > 99)
            return false;
        SetComboCurSel(colId, row, static_cast<short>(id));
        return true;
    }
    default:
        return CBaseRadioView::HandleImportRadioSpecificColumn(colId, row, text);
    }
}

// Translates a mode cell in either direction through the list that ToggleOperatingModeList shows
// for the same frequency. Both lists begin with codes 0, 3 and 1, so the first three entries keep
// their meaning when a row moves in or out of the air range; 28 and 29 exist only in the standard
// list.
bool CFTM300View::HandleToggledOperatingMode(DWORD rxHz, int value, BYTE* out, bool toCode) {
    if (tunerdeck::InAirModeRange(rxHz)) {
        const tunerdeck::CodeList air = tunerdeck::ModeListAt(rxHz);
        MapThroughTable(air.codes, air.capacity, value, out, toCode);
    } else {
        MapThroughTable(ValueTable(VL_OPERATING_MODE), 15, value, out, toCode);
    }
    return true;
}

// False tells the caller that the row uses the standard list and that out was not written;
// ValidateCell then looks the code up itself. The difference matters: index 3 is code 12 in the
// air list but code 3 in the standard one.
bool CFTM300View::HandleToggledSteps(DWORD rxHz, int value, LONG, BYTE* out, bool toCode) {
    if (!tunerdeck::InAirStepRange(rxHz) && !tunerdeck::InNarrowStepRange(rxHz))
        return false;
    const tunerdeck::CodeList list = tunerdeck::StepListAt(rxHz);
    MapThroughTable(list.codes, list.capacity, value, out, toCode);
    return true;
}

void CFTM300View::LoadSheets() {
    if (m_Spread)
        m_Spread->SetTabStripRatio(0.7);
    CFormExEx::LoadSheets();
}

void CFTM300View::OnRadioGetDataFrom() {
    // The first sheet is brought to the front before the read starts. The title is set again
    // afterwards whether or not the read brought data.
    if (m_Spread)
        m_Spread->SetSheet(1);
    // A read that took the radio's data has marked the document modified; a failed one leaves it as it was.
    CBaseRadioView::OnRadioGetDataFrom();
    m_strTitle = ModuleString(IDS_MODULE_TITLE);
    SetParentTitle();
}

bool CFTM300View::ShouldColumnBeHidden(int colId, int sheet) {
    return sheet == 5 && (colId == COL_NAME || colId == COL_SHOW_NAME || colId == COL_SKIP);
}

void CFTM300View::SpecialColumnsInitRow(int) {}

// A step that the frequency's list holds is kept. At 145,000,000 Hz, "Auto" becomes code 0, the 5
// kHz step.
void CFTM300View::InitRowRecord(StdMemory* record) {
    // A new channel starts with "Auto", which the radio has no code for: it shows the step the radio takes.
    record->step = static_cast<uint8_t>(tunerdeck::StepAt(record->rxFrequency, record->step) & 0x7F);
}

// Any nonzero byte shows as a checked box, while SpecialColumnsReadRow writes back exactly 0 or 1.
void CFTM300View::SpecialColumnsFillRow(LONG row, StdMemory* record, bool) {
    if (!record)
        return;
    SetCheck(COL_AMS, row, record->digitalArea[kAmsByte] ? 1 : 0);
    SetCheck(COL_MEMORY_GROUP, row, record->digitalArea[kMemoryGroupByte] ? 1 : 0);
    SetComboCurSel(COL_RX_DGID, row, record->digitalArea[kRxDgIdByte]);
    SetComboCurSel(COL_TX_DGID, row, record->digitalArea[kTxDgIdByte]);
}

void CFTM300View::SpecialColumnsReadRow(LONG row, StdMemory* record) {
    if (!record)
        return;
    auto selection = [this, row](int colId) {
        // A cell without a selection, or with one outside the 00 to 99 list, is stored as DG-ID 0.
        const short index = GetComboCurSel(colId, row);
        return static_cast<BYTE>(index >= 0 && index <= 99 ? index : 0);
    };
    record->digitalArea[kAmsByte] = GetCheck(COL_AMS, row) ? 1 : 0;
    record->digitalArea[kMemoryGroupByte] = GetCheck(COL_MEMORY_GROUP, row) ? 1 : 0;
    record->digitalArea[kRxDgIdByte] = selection(COL_RX_DGID);
    record->digitalArea[kTxDgIdByte] = selection(COL_TX_DGID);
}

// Gives an empty text when the table has no codes or there is no band plan. The callers keep their
// caches by testing for empty, so such a result is not held on to and the next call builds the
// list again.
wxString CFTM300View::BuildList(const int32_t* codes, int capacity, int listId) {
    std::vector<LONG> entries;
    for (int i = 0; i < capacity && codes[i] != -1; ++i)
        entries.push_back(codes[i]);
    if (entries.empty() || !m_pBandPlan)
        return wxString();
    return m_pBandPlan->GetComboList(entries, listId);
}

void CFTM300View::ToggleOperatingModeList(DWORD rxHz, LONG row) {
    // A column number of 0 stands for a column that is not there, so nothing is changed.
    const LONG col = FindColumn(COL_OPERATING_MODE);
    if (!m_Spread || col == 0)
        return;
    const bool air = tunerdeck::InAirModeRange(rxHz);
    wxString& cache = air ? m_strAirModeList : m_strModeList;
    // The text is built once for each of the two lists and then reused for every row in that
    // range.
    if (cache.empty()) {
        const tunerdeck::CodeList list = tunerdeck::ModeListAt(rxHz);
        cache =
            air ? BuildList(list.codes, list.capacity, 4) : BuildList(ValueTable(VL_OPERATING_MODE), 15, 4);
    }
    if (cache.empty())
        return;
    // The cell is chosen through the spread's current column and row, so both are set before the
    // list is replaced.
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    m_Spread->SetTypeComboBoxList(cache);
}

void CFTM300View::ToggleStepList(DWORD rxHz, LONG row) {
    const LONG col = FindColumn(COL_STEP);
    if (!m_Spread || col == 0)
        return;
    // Starts from the standard table and swaps in the codec's list where the range asks for it.
    // The range tests have to agree with StepListAt, or the cell would show one list while
    // HandleToggledSteps translates through another.
    wxString* cache = &m_strStepList;
    const int32_t* codes = ValueTable(VL_STEP);
    int capacity = 15;
    if (rxHz < 1800000) {
        cache = &m_strLowStepList;
    } else if (tunerdeck::InAirStepRange(rxHz) || tunerdeck::InNarrowStepRange(rxHz)) {
        const tunerdeck::CodeList list = tunerdeck::StepListAt(rxHz);
        cache = tunerdeck::InAirStepRange(rxHz) ? &m_strAirStepList : &m_strNarrowStepList;
        codes = list.codes;
        capacity = list.capacity;
    }
    if (cache->empty())
        *cache = BuildList(codes, capacity, 9);
    if (cache->empty())
        return;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    m_Spread->SetTypeComboBoxList(*cache);
}

bool CFTM300View::ValidateCell(LONG col, LONG row, bool report) {
    if (m_Spread) {
        m_Spread->SetCol(col);
        // The column is recognised by its item data rather than its position, so the check works
        // wherever the step column stands.
        if (m_Spread->GetColItemData() == COL_STEP) {
            const DWORD rxHz = static_cast<DWORD>(GetLong(COL_RX_FREQUENCY, row));
            const short index = GetComboCurSel(COL_STEP, row);
            // A row above 580 MHz shows the narrow list, whose entries never stand for 5 or 15 kHz; only
            // the standard list can hold them.
            if (rxHz >= 580000000 && !tunerdeck::InNarrowStepRange(rxHz) && index >= 0 && index < 15) {
                // The standard table is used here: index 1 is code 0 (5 kHz) and index 5 is code 5
                // (15 kHz). Each has its own message.
                const int32_t code = ValueTable(VL_STEP)[index];
                if (code == 0 || code == 5) {
                    // Events stay off from the message until the new selection is in place, and
                    // are turned on again before the return.
                    EnableEvents(false);
                    ResourceMessageBoxLocal(GetSafeHwnd(),
                                            code == 0 ? IDS_STEP_5K_ABOVE_580 : IDS_STEP_15K_ABOVE_580,
                                            IDS_MODULE_TITLE, MB_OK);
                    // Index 6 of the standard table is code 6, the 20 kHz step. Returning false
                    // then skips the base check for this cell.
                    SetComboCurSel(COL_STEP, row, 6);
                    EnableEvents(true);
                    return false;
                }
            }
            // "Auto" is shown as the step the radio takes for it, which is what it receives.
            BYTE code = 0;
            // The air and narrow lists answer here; for other frequencies the index is looked up
            // in the standard value list.
            if (!HandleToggledSteps(rxHz, index, row, &code, true))
                code = static_cast<BYTE>(sheetbase::ListEntry(m_ValueLists[VL_STEP], index));
            // At 850,010,000 Hz, for example, "Auto" turns into code 3 (10 kHz), because the
            // narrow list has no 5 kHz step and 12.5 kHz does not divide that frequency.
            if (code == tunerdeck::kAutoStep)
                SetStep(tunerdeck::AutoStepAt(rxHz), row);
        }
    }
    return CFormExEx::ValidateCell(col, row, report);
}

// Returns the key unchanged if the document accepts it in a name and 0 if not. Without a document
// every key gives 0.
short CFTM300View::ValidateKeyPress(short key) {
    CBaseRadioDoc* doc = GetRadioDocument();
    return doc && doc->IsValidNameCharacter(static_cast<char16_t>(key)) ? key : 0;
}

wxString CFTM300View::ValidateName(const wxString& name) {
    // The radio keeps the first 16 characters of a name, without the blanks that end them: the row shows
    // those, and the rest stays in the file.
    wxString kept = name.Left(tunerdeck::kChannelNameSize);
    // The blanks go after the cut, so those that become last only because of the cut are removed
    // too. A name of blanks alone ends up empty.
    while (!kept.empty() && kept.Last() == ' ')
        kept.RemoveLast();
    return kept;
}

wxString CFTM300View::GetCableDeviceList(int index) {
    return CBaseRadioView::GetCableDeviceList(index);
}
