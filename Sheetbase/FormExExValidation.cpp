// The editing rules of the grid view: the check of an edited frequency, offset or direction cell, the
// frequency texts, offset, direction and transmit frequency following each other, the offset lists, the
// locks of the tone and digital columns a mode does not use, and the CTCSS list of the radio.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Sheetbase/AutoModeInfo.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"
#include "Sheetbase/ValueListRules.h"

using sheetbase::ListEntry;
using sheetbase::ListHolds;

namespace {

constexpr UINT IDS_NO_2500HZ_STEPS = 4058;
constexpr UINT IDS_DIVISIBLE_BY_6250 = 4059;
constexpr UINT IDS_DIVISIBLE_BY_12500 = 4060;
constexpr UINT IDS_ENTER_VALID_RX = 4061;
constexpr UINT IDS_CELLULAR = 4062;
constexpr UINT IDS_NO_DIRECTION_FOR_PAIR = 4063;
constexpr UINT IDS_OFFSET_50KHZ = 4064;
constexpr UINT IDS_OFFSET = 4065;
constexpr UINT IDS_NO_ZERO_OFFSET = 4072;
// This text and the next take three fields in the same order: the lowest frequency, the highest,
// and the list of steps.
constexpr UINT IDS_BAND_TAKES = 4233;
constexpr UINT IDS_CHANNEL_TAKES = 4236;
const wxString kDataError = "Data Error";

constexpr int kOperatingModeAuto = 32;
// This limit does not fit a signed 32-bit number, so a LONG is cast to DWORD before it is
// compared. A negative value then turns into a very large one and falls outside.
constexpr DWORD kHighestFrequency = 3600000000u;

// The %s field of a message from the string table (which may come from a language pack) filled with text.
wxString FillTextField(const wxString& format, const wxString& text) {
    // Only the first %s gets the text; a further one, or a field without a specification, receives
    // no value from here.
    bool used = false;
    return sheetbase::ExpandTemplate(
        format, "s", [&](wxUniChar, const wxString&, const std::optional<sheetbase::FieldSpec>& spec) {
            if (!spec || used)
                return std::optional<wxString>();
            used = true;
            return std::optional<wxString>(text);
        });
}

bool IsCellular(DWORD hz) {
    return (hz >= 824000000 && hz <= 848999999) || (hz >= 869000000 && hz <= 893999999);
}

// A band-plan direction code as this radio names it: minus and plus as duplex codes on 'I' radios.
int RadioDirection(LONG code, wxChar model) {
    // Odd codes up to 3 mean minus and even ones up to 4 plus, so code 2 stays 2 on most radios
    // but becomes 4 on an 'I' radio. Code 5 is kept, and whatever is not listed becomes 0.
    switch (code) {
    case 1:
    case 3:
        return model == 'I' ? 3 : 1;
    case 2:
    case 4:
        return model == 'I' ? 4 : 2;
    case 5:
        return 5;
    default:
        return 0;
    }
}

using Columns = std::initializer_list<int>;

} // namespace

// ---- Frequencies as text

LONG CFormExEx::FrequencyStrToLong(const wxString& text) {
    // Without a band plan the result is 0, which the callers treat as no frequency.
    return m_pBandPlan ? m_pBandPlan->ParseFrequency(text) : 0;
}

// Moves the grid's current cell to the one written, so a caller working on another cell has to
// select it again.
void CFormExEx::SetFrequencyText(LONG col, LONG row, LONG hz) {
    if (!m_Spread)
        return;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    m_Spread->SetText(FrequencyCellText(hz));
}

wxString CFormExEx::FrequencyCellText(LONG hz) {
    // Passing -1 blanks a cell: as a DWORD it is 4294967295, which is above the limit.
    // ValidateCell uses this to empty the transmit cell of a row that does not transmit.
    const auto value = static_cast<DWORD>(hz);
    return value != 0 && value < kHighestFrequency ? FrequencyText(hz) : wxString();
}

wxString CFormExEx::FrequencyText(LONG hz) {
    if (!m_pBandPlan)
        return wxString();
    // A setting of 0 or above 6 falls back to five decimals; 3, for example, is used as it stands.
    const LONG decimals = m_nFrequencyDecimals == 0 || m_nFrequencyDecimals > 6 ? 5 : m_nFrequencyDecimals;
    return m_pBandPlan->FormatFrequency(hz, decimals, m_chDecimal);
}

// ---- Offset, direction and transmit frequency

LONG CFormExEx::CalcTxFrequency(LONG rxHz, LONG offsetHz, int direction) {
    // Without a band plan the transmit frequency equals the receive frequency.
    return m_pBandPlan ? m_pBandPlan->CalcTxFrequency(rxHz, offsetHz, direction) : rxHz;
}

int CFormExEx::GetStandardOffsetDirection(int rxHz) {
    return m_pBandPlan ? RadioDirection(m_pBandPlan->GetStandardOffsetDirection(rxHz), m_chModel) : 0;
}

// The direction goes in as a hint and comes back as the radio names it. Duplex codes 3 and 4 are
// folded into 1 and 2 for the band plan, and RadioDirection unfolds them for 'I' radios. The
// pointer may be null, which counts as 0.
LONG CFormExEx::CalcOffsetFrequency(LONG rxHz, LONG txHz, int* direction) {
    LONG code = direction ? *direction : 0;
    switch (code) {
    case 0:
        break;
    case 1:
    case 3:
        code = 1;
        break;
    case 2:
    case 4:
        code = 2;
        break;
    case 7:
        // No transmit: there is no pair to measure.
        return 0;
    default:
        break;
    }
    if (!m_pBandPlan)
        return 0;
    const LONG offset = m_pBandPlan->CalcOffsetFrequency(m_nRadioType, rxHz, code, txHz);
    if (direction)
        *direction = RadioDirection(code, m_chModel);
    return offset;
}

int CFormExEx::RowOffsetDirection(LONG row) {
    // A module may know the row's direction better than its combo does.
    const LRESULT answer = SendMessage(GetSafeHwnd(), UM_GET_ROW_OFFSET_DIRECTION, 0, row);
    // A negative answer means that the module has no opinion; the combo's position is then looked
    // up in the direction list.
    if (answer >= 0)
        return static_cast<int>(answer);
    return ListEntry(m_ValueLists[VL_OFFSET_DIRECTION], GetComboCurSel(COL_OFFSET_DIRECTION, row));
}

// Shows an offset in the row's combo: a known value is selected, a new one is appended and then
// selected. Without an offset column or band plan nothing happens.
void CFormExEx::SetOffsetFrequency(LONG row, LONG hz) {
    const LONG col = FindColumn(COL_OFFSET_FREQUENCY);
    if (col == 0 || !m_pBandPlan)
        return;
    // As a DWORD a negative offset becomes very large and is caught by the limit below, which
    // selects the first entry.
    const auto value = static_cast<DWORD>(hz);
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    if (value >= static_cast<DWORD>(m_nMaxOffset)) {
        m_Spread->SetTypeComboBoxCurSel(0);
        return;
    }
    const LONG index = m_pBandPlan->FindListIndex(m_Spread->GetTypeComboBoxList(), hz);
    if (index >= 0) {
        m_Spread->SetTypeComboBoxCurSel(static_cast<short>(index));
        return;
    }

    // A new offset joins the cell's list, with as many decimals as it needs.
    const LONG variant = m_nRadioType;
    auto variantIs = [variant](std::initializer_list<LONG> variants) {
        return std::find(variants.begin(), variants.end(), variant) != variants.end();
    };
    // Tests for a multiple of 8.33 kHz cut to whole hertz. For 16666, n is 2 and m is 16666, so
    // both give 1666 after the division by ten, which lets the last digit differ.
    auto on8333Raster = [value] {
        const auto n = static_cast<int64_t>(value / 8333.33333 + 1.0);
        const auto m = static_cast<int64_t>(8333.33333 * n);
        return value / 10 == m / 10;
    };
    LONG decimals = 2;
    // The order of these tests matters, as the first match decides. 600000 is a multiple of 10000
    // and gets two decimals, 25000 gets three, and 12500 gets five on the listed variants but four
    // on others.
    if (value % 10000 == 0)
        decimals = 2;
    else if (value % 1000 == 0 && variant == 13)
        decimals = 3;
    else if (value % 5000 == 0)
        decimals = 3;
    else if (value % 6250 == 0 && variantIs({1, 2, 5, 8, 12, 13}))
        decimals = 5;
    else if (variant == 5 && on8333Raster())
        decimals = 5;
    else if (variantIs({1, 11, 12, 13}) || value % 2500 == 0)
        decimals = 4;
    const wxString text = m_pBandPlan->FormatListValue(hz, decimals);
    // Index -1 makes the text a new last entry, which is why its position is the count less one.
    m_Spread->SetTypeComboBoxIndex(-1);
    m_Spread->SetTypeComboBoxString(text);
    const short added = static_cast<short>(m_Spread->GetTypeComboBoxCount() - 1);
    m_Spread->SetTypeComboBoxCurSel(added);
    // Any other offset stays in the list of this one cell.
    if (value % 50000 != 0)
        return;

    // A whole 50 kHz offset is worth offering on every sheet and keeping for the next session.
    const wxString list = m_Spread->GetTypeComboBoxList();
    const int current = m_Spread->GetSheet();
    const int sheets = m_Spread->GetSheetCount();
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        m_Spread->SetSheet(sheet);
        // Looked up again for each sheet, because the column may sit elsewhere there or be absent;
        // such a sheet is skipped.
        const LONG sheetCol = FindColumn(COL_OFFSET_FREQUENCY);
        const LONG rows = GetMaxChannels(sheet);
        if (sheetCol == 0 || rows < 1)
            continue;
        // Entries are only ever appended, so every cell keeps the entry it showed.
        m_Spread->SetCol(sheetCol);
        m_Spread->SetCol2(sheetCol);
        m_Spread->SetRow(1);
        m_Spread->SetRow2(rows);
        m_Spread->SetBlockMode(true);
        m_Spread->SetTypeComboBoxList(list);
        m_Spread->SetBlockMode(false);
    }
    // The loop has moved the grid's sheet, column and row. They are put back before the new entry
    // is selected, and callers carry on with the sheet they had.
    m_Spread->SetSheet(current);
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    m_Spread->SetTypeComboBoxCurSel(added);

    std::vector<LONG> values;
    // A blank entry counts as 0 so that it sorts to the front. Values rather than texts are
    // compared, since "1.60" and "1.600" are the same offset.
    for (const wxString& entry : wxSplit(list, '\t', 0))
        values.push_back(entry.Strip(wxString::both).empty() ? 0 : FrequencyStrToLong(entry));
    if (std::is_sorted(values.begin(), values.end()))
        return;
    std::sort(values.begin(), values.end());
    // Removing repeats works on neighbours only and so needs the sorting before it.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    wxString stored;
    for (LONG v : values)
        stored << (v == 0 ? wxString() : m_pBandPlan->FormatListValue(v, decimals)) << '\t';
    if (m_pSettings)
        m_pSettings->WriteString("Wavesmith", "OffsetFrequency", stored);
}

void CFormExEx::MarkCell(LONG colId, LONG row) {
    // A column the grid does not have gives 0 and is skipped, so callers may mark a cell without
    // checking first.
    const LONG col = FindColumn(colId);
    if (col != 0)
        SetCellTextColor(col, row, m_crMarkText);
}

// Brings the rest of a row into line after a change. An argument other than -1 says that this cell
// has been set; the values themselves are mostly read from the row, so the new ones must be in
// their cells before the call.
void CFormExEx::AdjustFrequencies(LONG row, LONG txIn, LONG offsetIn, int directionIn) {
    const bool haveTx = txIn != -1;
    const bool haveOffset = offsetIn != -1;
    const bool haveDirection = directionIn != -1;
    // With nothing set there is no cause to act, and with all three set there is nothing left to
    // derive.
    if (!haveTx && !haveOffset && !haveDirection)
        return;
    if (haveTx && haveOffset && haveDirection)
        return;
    const LONG rx = GetLong(COL_RX_FREQUENCY, row);
    const LONG tx = GetLong(COL_TX_FREQUENCY, row);
    LONG offset = GetLong(COL_OFFSET_FREQUENCY, row);
    int direction = RowOffsetDirection(row);
    const LONG txCol = FindColumn(COL_TX_FREQUENCY);
    const bool yk = m_chModel == 'Y' || m_chModel == 'K';

    // The transmit frequency alone fixes both others. Receiving on 146940000 and sending on
    // 146340000 gives an offset of 600000 with direction 1, or 3 on an 'I' radio. On a 'Y' radio a
    // distance that is no multiple of 50000 gives direction 5.
    if (haveTx && !haveOffset && !haveDirection) {
        if (tx == rx) {
            offset = 0;
            direction = 0;
        } else {
            const bool plus = tx > rx;
            offset = plus ? tx - rx : rx - tx;
            direction = plus ? (m_chModel == 'I' ? 4 : 2) : (m_chModel == 'I' ? 3 : 1);
            if (m_chModel == 'Y' && offset % 50000 != 0)
                direction = 5;
        }
        SetOffsetFrequency(row, offset);
        SetOffsetDirection(direction, row);
    } else if (haveTx && haveDirection) {
        const LONG distance = tx > rx ? tx - rx : rx - tx;
        // Direction 5 goes with no offset. Under any other, the offset is corrected to the real
        // distance and marked, so the user can see that it changed.
        if (directionIn == 5) {
            SetOffsetFrequency(row, 0);
        } else if (offset != distance) {
            SetOffsetFrequency(row, distance);
            MarkCell(COL_OFFSET_FREQUENCY, row);
        }
    } else if (haveTx && haveOffset) {
        // Picks the code for a shift up or down. On 'Y' and 'K' radios this needs a multiple of
        // 50000: 600000 gives 1 or 2, while 612500 gives 5.
        auto code = [&](bool plus, LONG measure) {
            if (yk)
                return measure % 50000 == 0 ? (plus ? 2 : 1) : 5;
            if (m_chModel == 'I')
                return plus ? 4 : 3;
            return plus ? 2 : 1;
        };
        // The offset is first tried upwards and then downwards from the receive frequency. If
        // neither meets the transmit frequency, the direction follows from the actual distance.
        if (rx == tx)
            direction = 0;
        else if (rx + offset == tx)
            direction = code(true, offset);
        else if (rx - offset == tx)
            direction = code(false, offset);
        else
            direction = code(tx > rx, tx > rx ? tx - rx : rx - tx);
        SetOffsetDirection(direction, row);
    } else if (haveOffset) {
        if (!haveDirection) {
            // An offset other than the document's one for this frequency gives no hint of
            // direction, so the row goes back to simplex. The direction cell is marked in both
            // cases.
            if (CBaseDocument* doc = GetDocument();
                doc && doc->GetOffsetForFrequency(static_cast<DWORD>(rx)) != static_cast<DWORD>(offsetIn)) {
                SetOffsetDirection(0, row);
                SetFrequencyText(txCol, row, rx);
            }
            MarkCell(COL_OFFSET_DIRECTION, row);
        } else {
            SetFrequencyText(txCol, row, CalcTxFrequency(rx, offset, direction));
            if (direction == 5)
                MarkCell(COL_TX_FREQUENCY, row);
        }
    } else {
        // The direction alone.
        CBaseDocument* doc = GetDocument();
        // Direction 0 means simplex: no offset, and the transmit frequency follows the receive
        // frequency.
        if (direction == 0) {
            SetOffsetFrequency(row, 0);
            if (tx != rx)
                SetFrequencyText(txCol, row, rx);
        } else if (direction == 5) {
            // Direction 5 needs a transmit frequency of its own and none was given, so the row is
            // set to simplex and its direction marked.
            SetOffsetDirection(0, row);
            SetFrequencyText(txCol, row, rx);
            SetOffsetFrequency(row, 0);
            MarkCell(COL_OFFSET_DIRECTION, row);
        } else {
            // A shift without an offset would leave both frequencies equal, so the document's
            // offset for this frequency steps in. An offset already present is kept.
            if (offset == 0 && doc)
                offset = static_cast<LONG>(doc->GetOffsetForFrequency(static_cast<DWORD>(rx)));
            SetOffsetFrequency(row, offset);
            SetFrequencyText(txCol, row, CalcTxFrequency(rx, offset, direction));
            // Outside the amateur bands both derived cells are marked for the user's attention.
            if (doc && !doc->IsHamFrequency(rx)) {
                MarkCell(COL_OFFSET_FREQUENCY, row);
                MarkCell(COL_TX_FREQUENCY, row);
            }
        }
    }
}

// ---- Cell validation

wxString CFormExEx::FrequencyRuleText(DWORD hz, LONG row) {
    CBaseDocument* doc = GetDocument();
    const int band = GetBandForChannelAndSheet(row, GetCurrentSheet());
    CBaseDocument::FrequencyRule rule;
    // Without a rule the text is empty, so callers can append the result to their message
    // unconditionally. When there is one, it starts with a line break for the same reason.
    if (!doc || !m_pBandPlan || !doc->GetFrequencyRule(hz, band, rule))
        return wxString();
    wxString steps;
    for (DWORD step : rule.steps) {
        // kHz with the decimals it needs: 5, 6.25, 8.33.
        wxString kHz = wxString::FromCDouble(step / 1000.0, 2);
        // Zeros go first and the point after them: 6250 stays "6.25", while 5000 goes from "5.00"
        // through "5." to "5". The loop halts at the point, so "10.00" keeps the zero of its 10.
        while (kHz.EndsWith("0"))
            kHz.RemoveLast();
        if (kHz.EndsWith("."))
            kHz.RemoveLast();
        // Has to follow the stripping, which looks for a plain point.
        kHz.Replace(".", wxString(m_chDecimal));
        steps << (steps.empty() ? "" : " / ") << kHz;
    }
    // A row kept to one band is told what it takes; any other about the band of what was typed.
    return "\n" + sheetbase::FillFields(DocGetResString(band != -1 ? IDS_CHANNEL_TAKES : IDS_BAND_TAKES),
                                        {FrequencyText(static_cast<LONG>(rule.low)),
                                         FrequencyText(static_cast<LONG>(rule.high)), steps});
}

void CFormExEx::ReportDataError(const wxString& text) {
    // While the message is open, other code may run. ReadGrid takes this flag as a sign that the
    // active row is under check and leaves that row's stored record alone.
    m_bEventsEnabled = false;
    MessageBox(GetSafeHwnd(), text, kDataError, MB_OK);
    m_bEventsEnabled = true;
}

// Checks an entry and, if it is good, rewrites the cells that depend on it, so a call can change
// the row. With report false, a bad receive or transmit frequency is answered without a message.
bool CFormExEx::ValidateCell(LONG col, LONG row, bool report) {
    if (!m_Spread)
        return true;
    m_Spread->SetCol(col);
    const int colId = static_cast<int>(m_Spread->GetColItemData());
    // The columns with rules have neighbouring ids from the receive frequency to the offset
    // direction; a cell outside that range passes unchecked.
    if (IsSpecialRow(GetCurrentSheet(), row) || colId < COL_RX_FREQUENCY || colId > COL_OFFSET_DIRECTION)
        return true;
    CBaseDocument* doc = GetDocument();
    const LONG txCol = FindColumn(COL_TX_FREQUENCY);

    switch (colId) {
    case COL_RX_FREQUENCY: {
        const LONG hz = GetLong(COL_RX_FREQUENCY, row);
        if (hz == 0) {
            // An emptied frequency empties the channel.
            ClearRow(row);
            return true;
        }
        const auto value = static_cast<DWORD>(hz);
        if (doc && !doc->ValidateFrequency(value, GetBandForChannelAndSheet(row, GetCurrentSheet()))) {
            if (!report)
                return false;
            wxString text;
            // Catches values on the 2.5 kHz raster but not on the 5 kHz one. 146942500 leaves 2500
            // when divided by 5000, and the message shows the user the uneven result, 29388.5.
            // Whether the step list holds 1 decides which raster it advises.
            if (value % 5000 != 0 && value % 2500 == 0 && value > 137000000) {
                text = DocGetResString(IDS_NO_2500HZ_STEPS) +
                       DocGetResString(ListHolds(m_ValueLists[VL_STEP], 1) ? IDS_DIVISIBLE_BY_6250
                                                                           : IDS_DIVISIBLE_BY_12500) +
                       "\nExample:\n" +
                       wxString::Format("%d / 5000 = %f", static_cast<int>(hz),
                                        static_cast<double>(static_cast<float>(hz) / 5000.0f));
            } else if (IsCellular(value)) {
                text = DocGetResString(IDS_CELLULAR);
            } else {
                text = DocGetResString(IDS_ENTER_VALID_RX) + FrequencyRuleText(value, row);
            }
            ReportDataError(text);
            // Opens the editor again so that the user can correct the entry where it stands.
            m_Spread->SetEditMode(true);
            return false;
        }
        // Writes the accepted value back, so that different ways of typing one frequency end up
        // looking the same.
        SetFrequencyText(col, row, hz);
        if (GetLong(COL_TX_FREQUENCY, row) == 0) {
            // A new channel starts from the radio's defaults.
            InitRow(row);
            return true;
        }
        // The other cells follow only a real edit; checking an unchanged row leaves a transmit
        // frequency set by hand alone.
        if (m_bCellChanged) {
            const LONG offset = m_pBandPlan ? m_pBandPlan->GetStandardOffset(hz) : 0;
            const int direction = GetStandardOffsetDirection(hz);
            SetFrequencyText(txCol, row, CalcTxFrequency(hz, offset, direction));
            SetOffsetDirection(direction, row);
            // Under simplex the offset is shown as 0, unless the view is set to show the offset
            // that would apply.
            SetOffsetFrequency(row, direction == 0 && !m_bShowSimplexOffset ? 0 : offset);
            ToggleComboList(static_cast<DWORD>(hz), row);
        }
        return true;
    }
    case COL_TX_FREQUENCY: {
        const LONG tx = GetLong(COL_TX_FREQUENCY, row);
        if (doc && !doc->ValidateFrequency(static_cast<DWORD>(tx),
                                           GetBandForChannelAndSheet(row, GetCurrentSheet()))) {
            if (!report)
                return false;
            wxString text = DocGetResString(IDS_ENTER_VALID_RX);
            // The text for the receive frequency is reused with one word exchanged; a text without
            // the word "Receive" stays as it is.
            text.Replace("Receive", "Transmit");
            ReportDataError(text + FrequencyRuleText(static_cast<DWORD>(tx), row));
            m_Spread->SetEditMode(false);
            return false;
        }
        SetFrequencyText(col, row, tx);
        const LONG rx = GetLong(COL_RX_FREQUENCY, row);
        int direction =
            ListEntry(m_ValueLists[VL_OFFSET_DIRECTION], GetComboCurSel(COL_OFFSET_DIRECTION, row));
        // Under direction 5 the transmit frequency is independent, so neither offset nor direction
        // is derived from it.
        if (direction == 5)
            return true;
        const LONG offset = CalcOffsetFrequency(rx, tx, &direction);
        if (direction == -1) {
            ReportDataError(DocGetResString(IDS_NO_DIRECTION_FOR_PAIR));
            m_Spread->SetEditMode(true);
            return false;
        }
        // A radio whose direction list has no 5 cannot show it, so the row falls back to 0.
        if (direction == 5 && !ListHolds(m_ValueLists[VL_OFFSET_DIRECTION], 5))
            direction = 0;
        SetOffsetDirection(direction, row);
        SetOffsetFrequency(row, direction == 5 && !m_bShowSimplexOffset ? 0 : offset);
        return true;
    }
    default: {
        LONG offset = GetLong(COL_OFFSET_FREQUENCY, row);
        const LONG rx = GetLong(COL_RX_FREQUENCY, row);
        // Offset and direction share this branch, as a change to either one means working out the
        // transmit frequency again.
        const int direction = RowOffsetDirection(row);
        switch (direction) {
        case 0:
            SetOffsetFrequency(row, 0);
            SetFrequencyText(txCol, row, rx);
            return true;
        case 5:
            // The transmit frequency stays as it is, being independent under this direction.
            SetOffsetFrequency(row, 0);
            return true;
        case 7:
            SetOffsetFrequency(row, 0);
            // Without transmission the frequency cell is blanked, and the call below locks it
            // together with the offset cell.
            SetFrequencyText(txCol, row, -1);
            ToggleOffsetDirection(row, 7);
            return true;
        default:
            break;
        }
        if (offset == 0 && colId == COL_OFFSET_FREQUENCY && direction >= 1 && direction <= 4) {
            // No offset would transmit on the receive frequency under a direction that says otherwise; the
            // cell gets back the offset its frequencies still hold.
            ReportDataError(DocGetResString(IDS_NO_ZERO_OFFSET));
            const LONG tx = GetLong(COL_TX_FREQUENCY, row);
            // The distance between the two frequencies is the offset from before the edit, because
            // the transmit cell has not been recalculated yet: 146340000 against 146940000 gives
            // 600000 back.
            SetOffsetFrequency(row, tx > rx ? tx - rx : rx - tx);
            m_Spread->SetEditMode(true);
            return false;
        }
        if (doc && !doc->ValidateOffsetFrequency(static_cast<DWORD>(offset))) {
            const UINT id = (m_chModel == 'Y' || m_chModel == 'K') ? IDS_OFFSET_50KHZ : IDS_OFFSET;
            const wxString limit = m_pBandPlan ? m_pBandPlan->FormatFrequency(m_nMaxOffset, 3, m_chDecimal)
                                               : wxString::Format("%d", m_nMaxOffset);
            ReportDataError(FillTextField(DocGetResString(id), limit));
            m_Spread->SetEditMode(true);
            return false;
        }
        // The user has just chosen a direction for a row without an offset, so the standard one
        // for the receive frequency is filled in before the transmit frequency is worked out.
        if (offset == 0 && colId == COL_OFFSET_DIRECTION) {
            offset = m_pBandPlan ? m_pBandPlan->GetStandardOffset(rx) : 0;
            SetOffsetFrequency(row, offset);
        }
        SetFrequencyText(txCol, row, CalcTxFrequency(rx, offset, direction));
        return true;
    }
    }
}

// ---- Accepting an edit

bool CFormExEx::AcceptCellEdit(int sheet, LONG col, LONG row) {
    // A refused cell's edit waits for its check until it is put right or given back.
    if (IsRefusedCell(sheet, col, row))
        m_bCellChanged = true;
    // Without a pending change the cell is accepted unchecked. The flag has to stay set during the
    // check, because ValidateCell reads it to decide whether the other cells follow.
    if (m_bCellChanged && !ValidateCell(col, row, true)) {
        KeepRefusal(sheet, col, row);
        return false;
    }
    CellEditAccepted(sheet, col, row);
    return true;
}

void CFormExEx::KeepRefusal(int sheet, LONG col, LONG row) {
    // Once the editor is open again, m_strWork holds the refused text; what Escape gives back is older.
    if (!IsRefusedCell(sheet, col, row))
        m_RefusedEdit = RefusedEdit{sheet, col, row, m_strWork};
    // The refusal keeps the edit waiting, also should the program move the user on to another cell, whose
    // own edit is then its own.
    m_bCellChanged = false;
}

bool CFormExEx::IsRefusedCell(int sheet, LONG col, LONG row) const {
    // Unlike HoldsRefusedEdit this also compares the column, so another cell of the same row is
    // judged on its own.
    return m_RefusedEdit && m_RefusedEdit->sheet == sheet && m_RefusedEdit->col == col &&
           m_RefusedEdit->row == row;
}

void CFormExEx::CellEditAccepted(int sheet, LONG col, LONG row) {
    m_bCellChanged = false;
    // Accepting one cell leaves the refusal of another standing.
    if (IsRefusedCell(sheet, col, row))
        m_RefusedEdit.reset();
}

// ---- Operating modes

int CFormExEx::GetOperatingMode(int position) {
    // Takes the grid's current row, so that row has to be selected before the call.
    const LONG row = m_Spread ? m_Spread->GetRow() : 0;
    const LONG rx = GetLong(COL_RX_FREQUENCY, row);
    BYTE mode = 0;
    // A translation specific to the radio comes first, here from position to mode;
    // SetOperatingMode passes false to go the other way. Only without one does the plain list
    // decide.
    if (HandleToggledOperatingMode(static_cast<DWORD>(rx), position, &mode, true))
        return mode;
    return ListEntry(m_ValueLists[VL_OPERATING_MODE], position);
}

void CFormExEx::SetOperatingMode(int mode, int row) {
    if (sheetbase::ListIsEmpty(m_ValueLists[VL_OPERATING_MODE]))
        return;
    const LONG rx = GetLong(COL_RX_FREQUENCY, row);
    BYTE translated = 0;
    const short position = HandleToggledOperatingMode(static_cast<DWORD>(rx), mode, &translated, false)
                               ? static_cast<short>(translated)
                               : sheetbase::ListPosition(m_ValueLists[VL_OPERATING_MODE], mode);
    SetComboCurSel(COL_OPERATING_MODE, row, position);
    // The mode is read back from the chosen position, so the locks follow what the combo now
    // stands for.
    ToggleOperatingModes(row, static_cast<BYTE>(GetOperatingMode(position)));
    ToggleComboForOperatingMode(mode, row);
}

// ---- Column locks

void CFormExEx::LockColumns(LONG row, std::initializer_list<int> unlock, std::initializer_list<int> lock,
                            bool applyLocks) {
    auto apply = [this, row](std::initializer_list<int> ids, bool locked) {
        for (int colId : ids)
            if (const LONG col = FindColumn(colId); col != 0)
                LockCells(col, col, row, row, locked);
    };
    // Unlocking takes place in any case, locking only if the caller's setting allows it. As locks
    // come second, a column named in both lists ends up locked.
    apply(unlock, false);
    if (applyLocks)
        apply(lock, true);
}

void CFormExEx::ToggleOperatingModes(LONG row, BYTE mode) {
    int effective = mode;
    // Auto is replaced by the mode that belongs to the row's receive frequency, for the locks
    // only; the combo goes on showing Auto.
    if (effective == kOperatingModeAuto) {
        BYTE autoMode = 0, step = 0;
        CAutoModeInfo::GetAutoModes(static_cast<DWORD>(GetLong(COL_RX_FREQUENCY, row)), 0, autoMode, step);
        effective = autoMode;
    }
    const Columns digital = {94, 95, 96, 97, 98, 99};
    const Columns tones = {9, 10, 11, 12, 13, 14, 57};
    auto rowToneMode = [this, row] {
        return static_cast<BYTE>(ListEntry(m_ValueLists[VL_TONE_MODE], GetComboCurSel(COL_TONE_MODE, row)));
    };
    switch (effective) {
    case 0:
    case 3:
    case 11:
        // Column 9 is opened and the digital columns are locked; the row's tone mode then settles
        // columns 10 to 14 and 57 in the next call.
        LockColumns(row, {9}, digital, m_bOperatingModeColumns);
        ToggleToneModes(row, rowToneMode());
        break;
    case 13:
    case 27:
    case 28:
    case 29:
        // These modes work with tones only if the view says so. If it does, the digital columns
        // are left as they are; if not, all tone columns are locked.
        if (m_bTonesInDigitalModes) {
            LockColumns(row, {9}, {}, m_bOperatingModeColumns);
            ToggleToneModes(row, rowToneMode());
        } else {
            LockColumns(row, {}, tones, m_bOperatingModeColumns);
        }
        break;
    case 31:
        LockColumns(row, digital, tones, m_bOperatingModeColumns);
        break;
    default:
        LockColumns(row, {}, tones, m_bOperatingModeColumns);
        break;
    }
    // Comes last and gets the resolved mode, so a radio's own rule can override the general locks
    // set above.
    HandleRadioSpecificColOperatingModeToggle(row, effective);
}

void CFormExEx::ToggleToneModes(LONG row, BYTE toneMode) {
    // 255 stands for no usable tone mode, and the row keeps the locks it has.
    if (toneMode == 255)
        return;
    const bool q = SendMessage(GetSafeHwnd(), UM_QUERY_TONE_ROW, 0, row) != 0;
    // Selects the column in order to ask about it, and so moves the grid's current column. A
    // missing column counts as not shown.
    auto shown = [this](int colId) {
        const LONG col = FindColumn(colId);
        if (col == 0)
            return false;
        m_Spread->SetCol(col);
        return !m_Spread->GetColHidden();
    };
    const bool locks = m_bToneColumns;
    const LONG variant = m_nRadioType;
    switch (toneMode) {
    case 1:
    case 8:
        LockColumns(row, {10}, {11, 12, 13, 14, 57}, locks);
        break;
    case 2:
    case 4:
    case 7:
    case 17:
        // Four variants open column 11 and the rest column 10, but a yes from the module for this
        // row opens both.
        if ((variant == 1 || variant == 4 || variant == 11 || variant == 13) && !q)
            LockColumns(row, {11}, {10, 12, 13, 14, 57}, locks);
        else if (q)
            LockColumns(row, {10, 11}, {12, 13, 14, 57}, locks);
        else
            LockColumns(row, {10}, {12, 13, 14, 57, 11}, locks);
        break;
    case 3:
    case 5:
    case 6:
    case 21:
    case 24:
        // Column 13 is opened only if it is shown and the module says yes for this row.
        if (!shown(13))
            LockColumns(row, {12, 14}, {10, 11, 13, 57}, locks);
        else if (q)
            LockColumns(row, {12, 14, 13}, {10, 11, 57}, locks);
        else
            LockColumns(row, {12, 14}, {10, 11, 57, 13}, locks);
        break;
    case 9:
        LockColumns(row, {12, 14}, {10, 11, 13, 57}, locks);
        break;
    case 10:
        // One of two columns is used with this mode: 13 where the grid shows it, otherwise 12. The
        // mode below chooses between 11 and 10 in the same way.
        if (shown(13))
            LockColumns(row, {10, 13, 14}, {11, 12, 57}, locks);
        else
            LockColumns(row, {10, 12, 14}, {11, 13, 57}, locks);
        break;
    case 11:
    case 25:
        if (shown(11))
            LockColumns(row, {11, 12, 14}, {10, 13, 57}, locks);
        else
            LockColumns(row, {10, 12, 14}, {11, 13, 57}, locks);
        break;
    case 12:
        LockColumns(row, {}, {10, 12, 14, 11, 13, 57}, locks);
        break;
    // This mode leaves every lock as the previous one set it.
    case 13:
        break;
    case 15:
        LockColumns(row, {57}, {10, 11, 12, 13, 14}, locks);
        break;
    default:
        // 0 and the modes that carry no tone.
        LockColumns(row, {}, {10, 11, 12, 13, 14, 57}, locks);
        break;
    }
}

void CFormExEx::ToggleOffsetDirection(LONG row, BYTE direction) {
    // Any direction other than 7 opens both cells again, so the call is also the way back from a
    // row without transmission.
    const bool noTransmit = direction == 7;
    for (int colId : {COL_TX_FREQUENCY, COL_OFFSET_FREQUENCY})
        if (const LONG col = FindColumn(colId); col != 0)
            LockCells(col, col, row, row, noTransmit);
}

void CFormExEx::ToggleComboList(DWORD rxHz, LONG row) {
    ToggleStepList(rxHz, row);
    ToggleOperatingModeList(rxHz, row);
}

// ---- CTCSS tones

void CFormExEx::SetCTCSSToneArray() {
    // Bit 0x80 says that the list has been built. The lower five bits pick the set and 0x60 an
    // extra entry, so the value has to be masked before it is compared.
    if (m_nToneSet & 0x80)
        return;
    std::vector<int32_t> tones;
    auto range = [&tones](int first, int last) {
        for (int i = first; i <= last; ++i)
            tones.push_back(i);
    };
    auto some = [&tones](std::initializer_list<int> entries) { tones.insert(tones.end(), entries); };
    const int variant = m_nToneSet & 0x1F;
    // The order of the entries is the order in the combo. Set 5 puts 50 in front, for example,
    // which moves each tone from 0 to 49 down by one position.
    switch (variant) {
    case 1:
        range(0, 25);
        some({27, 29, 31, 33, 35, 37, 40, 42, 43, 44, 46, 47, 48});
        break;
    case 2:
        range(0, 27);
        some({29, 31});
        range(33, 49);
        break;
    case 3:
        range(0, 25);
        some({27, 29, 31, 33, 35, 37});
        range(40, 49);
        break;
    case 4:
    case 8:
        some({0});
        range(2, 25);
        some({27, 29, 31, 33, 35, 37, 40, 42, 43, 44, 46, 47, 48});
        if (variant == 8)
            some({60});
        break;
    case 5:
        some({50});
        range(0, 49);
        break;
    case 6:
        range(51, 58);
        range(0, 49);
        break;
    case 7:
        range(0, 24);
        some({59});
        range(25, 49);
        break;
    default:
        // An extra entry goes in front if either bit is set: 0x40 alone gives 128, and 0x20 or
        // both together give 127.
        if (m_nToneSet & 0x60)
            some({(m_nToneSet & 0x60) == 0x40 ? 128 : 127});
        range(0, 49);
        break;
    }
    std::copy(tones.begin(), tones.end(), m_CTCSSTones.begin());
    // The end mark needs a place of its own. The longest set is number 6 with 8 + 50 = 58 tones,
    // so the array must hold at least 59.
    m_CTCSSTones[tones.size()] = -1;
    // The list points into m_CTCSSTones instead of holding a copy, so that array must stay in
    // place as long as the list is used. The count leaves out the end mark.
    m_ValueLists[VL_CTCSS] = {m_CTCSSTones.data(), static_cast<int32_t>(tones.size())};
    m_nToneSet |= 0x80;
}
