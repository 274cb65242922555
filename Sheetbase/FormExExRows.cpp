// The row codec of the grid view: a channel record written into one grid row and a row read back into a
// record, column by column, with the module's own columns left to its hooks.
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/LongLat.h"
#include "Sheetbase/ValueListRules.h"

using sheetbase::ListEntry;
using sheetbase::ListIsEmpty;

namespace {

constexpr short kKindButton = plat::SS_CELL_TYPE_BUTTON;
constexpr short kKindCombo = plat::SS_CELL_TYPE_COMBOBOX;
constexpr short kKindCheck = plat::SS_CELL_TYPE_CHECKBOX;
constexpr short kKindNumber = plat::SS_CELL_TYPE_NUMBER;

constexpr size_t kNameExtensionOffset = 86;
constexpr size_t kNameExtensionBytes = 22;

// Byte ranges of the record that the grid carries over as they are.
struct ByteRange {
    size_t first;
    size_t count;
};
constexpr ByteRange kCarriedBytes[] = {{60, 2}, {76, 10}, {120, 13}};

// Copies the bits a column shows from one record into another; the areas that hold the digital and extra
// columns travel whole with the carried bytes.
void CopyColumnBits(int colId, const StdMemory& from, StdMemory& to) {
    switch (colId) {
    case COL_RX_FREQUENCY:
        to.rxFrequency = from.rxFrequency;
        break;
    case COL_TX_FREQUENCY:
        to.txFrequency = from.txFrequency;
        break;
    case COL_OFFSET_FREQUENCY:
        to.offsetFrequency = from.offsetFrequency;
        break;
    case COL_OFFSET_DIRECTION:
        to.offsetDirection = from.offsetDirection;
        break;
    case COL_OFFSET_REVERSE:
        to.offsetReverse = from.offsetReverse;
        break;
    case COL_OPERATING_MODE:
        to.operatingMode = from.operatingMode;
        break;
    case COL_NAME:
        std::memcpy(to.name, from.name, sizeof to.name);
        std::memcpy(to.Bytes() + kNameExtensionOffset, from.Bytes() + kNameExtensionOffset,
                    kNameExtensionBytes);
        to.longName = from.longName;
        break;
    case COL_SHOW_NAME:
        to.showName = from.showName;
        break;
    case COL_TONE_MODE:
        to.toneMode = from.toneMode;
        break;
    case COL_CTCSS:
        to.ctcssTone = from.ctcssTone;
        break;
    case COL_RX_CTCSS:
        to.rxCtcssTone = from.rxCtcssTone;
        break;
    case COL_DCS:
        to.SetDcsCode(from.GetDcsCode());
        break;
    case COL_RX_DCS:
        to.SetRxDcsCode(from.GetRxDcsCode());
        break;
    case COL_DCS_POLARITY:
        to.dcsPolarity = from.dcsPolarity;
        break;
    case COL_TX_POWER:
        to.txPower = from.txPower;
        break;
    case COL_SKIP:
        to.skip = from.skip;
        break;
    case COL_STEP:
        to.step = from.step;
        break;
    case COL_TX_STEP:
        to.txStep = from.txStep;
        break;
    case COL_MASK:
        to.mask = from.mask;
        break;
    case COL_ATTENUATOR:
        to.attenuator = from.attenuator;
        break;
    case COL_TX_INHIBIT:
        to.txInhibit = from.txInhibit;
        break;
    case COL_ANI_CODE:
        to.aniCode = from.aniCode;
        break;
    case COL_PAGER:
        to.pager = from.pager;
        break;
    case COL_PAGER_CHANNEL:
        to.pagerChannel = from.pagerChannel;
        break;
    case COL_PAGER_CODE:
        to.pagerCode = from.pagerCode;
        break;
    case COL_FLAG_25:
        to.column25Flag = from.column25Flag;
        break;
    case COL_FLAG_26:
        to.column26Flag = from.column26Flag;
        break;
    case COL_BANK:
        to.bank = from.bank;
        break;
    case COL_BANK_CHANNEL:
        to.bankChannel = from.bankChannel;
        break;
    case COL_COMMENT:
        std::memcpy(to.comment, from.comment, sizeof to.comment);
        break;
    case COL_CLOCK_SHIFT:
        to.clockShift = from.clockShift;
        break;
    case COL_HALF_DEVIATION:
        to.halfDeviation = from.halfDeviation;
        break;
    case COL_FIELD_56:
        to.column56Value = from.column56Value;
        break;
    case COL_FIELD_57:
        to.column57Value = from.column57Value;
        break;
    case COL_FIELD_58:
        to.column58Value = from.column58Value;
        break;
    case COL_FIELD_59:
        to.column59Value = from.column59Value;
        break;
    case COL_FIELD_70:
        to.column70Value = from.column70Value;
        break;
    case COL_FIELD_86:
        to.column86Value = from.column86Value;
        break;
    case COL_LATITUDE:
        to.latitude = from.latitude;
        break;
    case COL_LONGITUDE:
        to.longitude = from.longitude;
        break;
    case COL_TX_OPERATING_MODE:
        to.txOperatingMode = from.txOperatingMode;
        break;
    case COL_UTC_OFFSET:
        to.utcOffsetBE[0] = from.utcOffsetBE[0];
        to.utcOffsetBE[1] = from.utcOffsetBE[1];
        break;
    default:
        if (colId >= COL_BANK_1 && colId <= COL_BANK_24) {
            const int bank = colId - COL_BANK_1 + 1;
            to.SetInBank(bank, from.IsInBank(bank));
        }
        break;
    }
}

// The selection of the addressed cell, 0 when it has none.
short SelectionOrZero(const plat::CSpreadSheet& grid) {
    const short selection = grid.GetTypeComboBoxCurSel();
    return selection < 0 ? 0 : selection;
}

} // namespace

void CFormExEx::FillRow(LONG row, StdMemory* record, bool writeTexts) {
    if (!m_Spread)
        return;
    StdMemory local{};
    local.inUse = 1;
    StdMemory defaults{};
    const StdMemory* source = record;
    if (!source) {
        defaults.inUse = 1;
        if (CBaseDocument* doc = GetDocument())
            doc->SetChannelDefaults(&defaults);
        source = &defaults;
    }
    const StdMemory& src = *source;
    // The record as given: the fields of columns the sheet lacks are kept for the document there.
    const StdMemory given = src;
    const bool texts = writeTexts;
    const bool nameTexts = writeTexts || m_bProgrammaticChange;
    const int sheet = GetCurrentSheet();

    try {
        const int lastCol = m_Spread->GetMaxCols() - 1;
        for (int col = 1; col <= lastCol; ++col) {
            m_Spread->SetCol(col);
            const int colId = static_cast<int>(m_Spread->GetColItemData());
            if (colId == COL_NONE)
                continue;
            m_bInitialisingGrid = true;
            int infoSheet = 0, infoId = 0, lastRow = 0, cellType = 0, size = 0, textStyle = 0, width = 0;
            bool visible = false;
            GetColumnInformation(sheet, col - 1, &infoSheet, &infoId, &lastRow, &cellType, &size, &textStyle,
                                 &width, &visible);
            if (!visible)
                continue;
            CopyColumnBits(colId, src, local);
            auto address = [this, col, row] {
                m_Spread->SetCol(col);
                m_Spread->SetRow(row);
                return m_Spread->GetCellType();
            };
            const short kind = address();
            auto comboValue = [this, col, row](int list, int value) {
                SetComboCurSelSpecialCell(col, row, ValuePosition(m_ValueLists[list], value));
            };
            switch (colId) {
            case COL_RX_FREQUENCY:
                if (texts) {
                    SetFrequencyText(col, row, static_cast<LONG>(src.rxFrequency));
                    ToggleComboList(src.rxFrequency, row);
                }
                break;
            case COL_TX_FREQUENCY:
                if (texts)
                    SetFrequencyText(col, row, static_cast<LONG>(src.txFrequency));
                break;
            case COL_OFFSET_FREQUENCY:
                if (texts) {
                    // The offset shown follows the two frequencies; the record keeps its stored one.
                    LONG offset = 0;
                    switch (src.offsetDirection) {
                    case 7:
                        break;
                    case 1:
                    case 3:
                        offset = static_cast<LONG>(src.rxFrequency - src.txFrequency);
                        break;
                    case 2:
                    case 4:
                        offset = static_cast<LONG>(src.txFrequency - src.rxFrequency);
                        break;
                    case 0:
                    case 5:
                        if (m_bShowSimplexOffset && m_pBandPlan)
                            offset = m_pBandPlan->GetStandardOffset(static_cast<LONG>(src.rxFrequency));
                        break;
                    default:
                        if (m_pBandPlan)
                            offset = m_pBandPlan->GetStandardOffset(static_cast<LONG>(src.rxFrequency));
                        break;
                    }
                    SetOffsetFrequency(row, offset);
                }
                break;
            case COL_OFFSET_DIRECTION:
                if (texts)
                    SetOffsetDirection(src.offsetDirection, row);
                break;
            case COL_OFFSET_REVERSE:
                SetCheck(colId, row, src.offsetReverse);
                break;
            case COL_OPERATING_MODE:
                SetOperatingMode(src.operatingMode, row);
                break;
            case COL_NAME:
                if (nameTexts) {
                    const wxString name = ValidateName(src.GetName());
                    address();
                    m_Spread->SetText(name);
                }
                break;
            case COL_SHOW_NAME:
                if (nameTexts) {
                    if (kind == kKindCheck)
                        m_Spread->SetText(src.showName ? "1" : "0");
                    else if (kind == kKindCombo)
                        m_Spread->SetTypeComboBoxCurSel(src.showName ? 1 : 0);
                }
                break;
            case COL_TONE_MODE:
                comboValue(VL_TONE_MODE, src.toneMode);
                ToggleToneModes(row, src.toneMode);
                break;
            case COL_CTCSS:
                comboValue(VL_CTCSS, src.ctcssTone);
                break;
            case COL_RX_CTCSS:
                comboValue(VL_CTCSS, src.rxCtcssTone);
                break;
            case COL_DCS:
            case COL_RX_DCS: {
                const int value = colId == COL_DCS ? src.GetDcsCode() : src.GetRxDcsCode();
                if (m_ValueLists[VL_DCS_CODE].values)
                    comboValue(VL_DCS_CODE, value);
                else
                    SetComboCurSel(colId, row, static_cast<short>(value));
                break;
            }
            case COL_DCS_POLARITY:
                comboValue(VL_DCS_POLARITY, src.dcsPolarity);
                break;
            case COL_TX_POWER:
                if (kind == kKindCombo)
                    comboValue(VL_TX_POWER, src.txPower);
                else if (kind == kKindCheck)
                    SetCheck(colId, row, src.txPower);
                break;
            case COL_SKIP:
                if (kind == kKindCheck) {
                    SetCheck(colId, row, src.skip);
                } else if (kind == kKindCombo) {
                    const int position = GetSkipValue(src.skip, true);
                    SetComboCurSelSpecialCell(col, row, static_cast<short>(position));
                }
                break;
            case COL_STEP:
            case COL_TX_STEP: {
                const int step = colId == COL_STEP ? src.step : src.txStep;
                BYTE position = 0;
                if (HandleToggledSteps(src.rxFrequency, step, row, &position, false))
                    SetComboCurSelSpecialCell(col, row, position);
                else
                    comboValue(colId == COL_STEP ? VL_STEP : VL_TX_STEP, step);
                break;
            }
            case COL_MASK:
                SetCheck(colId, row, src.mask);
                break;
            case COL_TX_INHIBIT:
                SetCheck(colId, row, src.txInhibit);
                break;
            case COL_FLAG_25:
                SetCheck(colId, row, src.column25Flag);
                break;
            case COL_FLAG_26:
                SetCheck(colId, row, src.column26Flag);
                break;
            case COL_CLOCK_SHIFT:
                SetCheck(colId, row, src.clockShift);
                break;
            case COL_HALF_DEVIATION:
                SetCheck(colId, row, src.halfDeviation);
                break;
            case COL_ATTENUATOR:
                if (kind == kKindCheck)
                    SetCheck(colId, row, src.attenuator);
                else
                    SetComboCurSel(colId, row, src.attenuator);
                break;
            case COL_ANI_CODE:
                if (kind == kKindCheck)
                    SetCheck(colId, row, src.aniCode);
                else
                    SetComboCurSel(colId, row, src.aniCode);
                break;
            case COL_PAGER:
            case COL_PAGER_CHANNEL:
            case COL_PAGER_CODE: {
                const int value = colId == COL_PAGER           ? src.pager
                                  : colId == COL_PAGER_CHANNEL ? src.pagerChannel
                                                               : src.pagerCode;
                const int list = colId == COL_PAGER           ? VL_PAGER
                                 : colId == COL_PAGER_CHANNEL ? VL_PAGER_CHANNEL
                                                              : VL_PAGER_CODE;
                if (kind == kKindCheck)
                    SetCheck(colId, row, static_cast<BYTE>(value));
                else if (kind == kKindCombo)
                    comboValue(list, value);
                break;
            }
            case COL_BANK:
                FillBankCell(col, row, src.bank, writeTexts);
                break;
            case COL_BANK_CHANNEL: {
                const bool none = src.bank == 0xFF || src.bankChannel == -1;
                if (kind == kKindNumber)
                    m_Spread->SetText(none ? wxString() : wxString::Format("%d", src.bankChannel));
                else if (kind == kKindButton)
                    m_Spread->SetTypeButtonText(none ? wxString()
                                                     : wxString::Format("%02d", src.bankChannel));
                break;
            }
            case COL_COMMENT:
                m_Spread->SetText(src.GetComment());
                break;
            case COL_FIELD_56:
                if (kind == kKindCheck)
                    SetCheck(colId, row, src.column56Value);
                else if (kind == kKindCombo)
                    SetComboCurSel(colId, row, src.column56Value);
                break;
            case COL_FIELD_57:
                SetComboCurSelSpecialCell(col, row, src.column57Value);
                break;
            case COL_FIELD_59:
                SetComboCurSelSpecialCell(col, row, src.column59Value);
                break;
            case COL_FIELD_58:
                SetComboCurSelSpecialCell(col, row, src.column58Value);
                break;
            case COL_FIELD_86:
                SetComboCurSelSpecialCell(col, row, src.column86Value);
                break;
            case COL_FIELD_70:
                if (kind == kKindCheck)
                    SetCheck(colId, row, src.column70Value);
                else if (kind == kKindCombo)
                    comboValue(VL_COLUMN70, src.column70Value);
                break;
            case COL_LATITUDE:
            case COL_LONGITUDE: {
                const double value = colId == COL_LATITUDE ? src.latitude : src.longitude;
                wxString text;
                if (value != 0.0) {
                    CLongLatString coordinate(
                        value, colId == COL_LATITUDE ? eLongLatLatitude : eLongLatLongitude, wxString());
                    text = colId == COL_LATITUDE ? coordinate.GetLatitudeString()
                                                 : coordinate.GetLongitudeString();
                }
                address();
                m_Spread->SetText(text);
                break;
            }
            case COL_TX_OPERATING_MODE: {
                const LONG rx = GetLong(COL_RX_FREQUENCY, row);
                address();
                BYTE position = 0;
                if (HandleToggledOperatingMode(static_cast<DWORD>(rx), src.txOperatingMode, &position, false))
                    SetComboCurSelSpecialCell(col, row, position);
                else
                    comboValue(VL_TX_OPERATING_MODE, src.txOperatingMode);
                break;
            }
            case COL_UTC_OFFSET: {
                const int minutes = src.GetUtcOffset();
                m_Spread->SetText(minutes == 0 ? wxString()
                                               : CUTCOffset(minutes).Format(kDefaultUTCOffsetFormat));
                break;
            }
            case COL_FIELD_88:
            case COL_FIELD_90:
            case COL_FIELD_91:
            case COL_COLOR_CODE:
            case COL_FIELD_98:
            case COL_FIELD_99:
            case COL_FIELD_101:
            case COL_FIELD_102:
                SetComboCurSel(colId, row, static_cast<short>(GetAreaFieldValue(src, colId)));
                break;
            case COL_FIELD_92:
            case COL_FIELD_93:
            case COL_FIELD_94:
            case COL_FIELD_103:
                // Column 94's field is stored inverted; the area field gives the box state.
                SetCheck(colId, row, static_cast<BYTE>(GetAreaFieldValue(src, colId)));
                break;
            default:
                if (colId >= COL_BANK_1 && colId <= COL_BANK_24) {
                    const int member = src.IsInBank(colId - COL_BANK_1 + 1) ? 1 : 0;
                    if (GetCheck(colId, row) != member)
                        SetCheck(colId, row, static_cast<BYTE>(member));
                }
                break;
            }
        }
    } catch (const std::exception&) {
        // A half-written row would read back as a channel nobody entered.
        m_bInitialisingGrid = false;
        ClearRow(row);
        return;
    }
    m_bInitialisingGrid = false;

    for (const ByteRange& range : kCarriedBytes)
        std::memcpy(local.Bytes() + range.first, src.Bytes() + range.first, range.count);
    if (record)
        *record = local;
    SpecialColumnsFillRow(row, record ? record : &local, writeTexts);
    if (writeTexts)
        KeepFilledRow(row, given);
}

void CFormExEx::KeepFilledRow(LONG row, const StdMemory& record) {
    const LONG rxCol = FindColumn(COL_RX_FREQUENCY);
    const int sheet = GetCurrentSheet();
    if (rxCol == 0 || sheet < 1)
        return;
    auto keyCell = [this, rxCol, row] {
        m_Spread->SetCol(rxCol);
        m_Spread->SetRow(row);
    };
    keyCell();
    size_t key = m_Spread->GetCellItemData();
    StdMemory shown{};
    const bool holdsChannel = ReadRow(row, &shown);
    if (m_FilledRows.size() < static_cast<size_t>(sheet))
        m_FilledRows.resize(sheet);
    std::vector<FilledRow>& rows = m_FilledRows[sheet - 1];
    if (!holdsChannel) {
        key = 0;
    } else if (key == 0 || key > rows.size()) {
        // Past the keys a cell can hold the row goes without: it reads as its cells show it.
        key = rows.size() < UINT16_MAX ? rows.size() + 1 : 0;
        if (key != 0)
            rows.emplace_back();
    }
    if (key != 0)
        rows[key - 1] = {record, shown};
    keyCell();
    m_Spread->SetCellItemData(static_cast<uint16_t>(key));
}

bool CFormExEx::ReadRowOverStored(LONG row, StdMemory* record) {
    if (!ReadRow(row, record))
        return false;
    const LONG rxCol = FindColumn(COL_RX_FREQUENCY);
    const int sheet = GetCurrentSheet();
    if (rxCol == 0 || sheet < 1 || m_FilledRows.size() < static_cast<size_t>(sheet))
        return true;
    m_Spread->SetCol(rxCol);
    m_Spread->SetRow(row);
    const size_t key = m_Spread->GetCellItemData();
    const std::vector<FilledRow>& rows = m_FilledRows[sheet - 1];
    if (key == 0 || key > rows.size())
        return true;
    StdMemory stored = rows[key - 1].record;
    TakeChangedFields(stored, rows[key - 1].shown, *record);
    *record = stored;
    return true;
}

void CFormExEx::FillBankCell(LONG col, LONG row, int bank, bool writeTexts) {
    short selection = ValuePosition(m_ValueLists[VL_BANK], bank);
    if (GetBankCounter(bank) >= 101)
        selection = 0;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    const short previous = m_Spread->GetTypeComboBoxCurSel();
    const int before = previous < 0 ? -1 : previous - 1;
    SetComboCurSelSpecialCell(col, row, selection);
    if (before == selection || (before == -1 && selection == 0))
        return;
    m_strWork = wxString::Format("%d", before);
    // The module sees the change as the view's own only when the row's texts are being written.
    struct LoadingFlag {
        bool& flag;
        bool saved;
        ~LoadingFlag() { flag = saved; }
    } loading{m_bProgrammaticChange, m_bProgrammaticChange};
    m_bProgrammaticChange = writeTexts;
    if (!HandleComboSelChange(GetCurrentSheet(), COL_BANK, row)) {
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        m_Spread->SetTypeComboBoxCurSel(previous);
    }
}

bool CFormExEx::ReadRow(LONG row, StdMemory* record) {
    if (!m_Spread || !record)
        return false;
    const uint16_t kept = record->reserved60;
    *record = StdMemory{};
    record->reserved60 = kept;
    record->inUse = 1;
    record->txPower = 2;
    record->bank = 0xFF;
    record->bankChannel = -1;
    record->toneSet = m_nToneSet & 7;
    bool rxToneSeen = false;

    const int lastCol = m_Spread->GetMaxCols() - 1;
    for (int col = 1; col <= lastCol; ++col) {
        m_Spread->SetCol(col);
        const int colId = static_cast<int>(m_Spread->GetColItemData());
        if (colId == COL_NONE)
            continue;
        auto address = [this, col, row] {
            m_Spread->SetCol(col);
            m_Spread->SetRow(row);
            return m_Spread->GetCellType();
        };
        const short kind = address();
        auto selection = [this] { return m_Spread->GetTypeComboBoxCurSel(); };
        auto comboValue = [this](int list) {
            return ListEntry(m_ValueLists[list], SelectionOrZero(*m_Spread));
        };
        auto check = [this, colId, row] { return GetCheck(colId, row) != 0; };
        auto number = [](const wxString& text) {
            // A number cell may show decimals ("17.00"); the channel number is the whole part.
            const wxString trimmed = wxString(text).Trim(true).Trim(false);
            long value = -1;
            double real = 0.0;
            if (trimmed.empty())
                return -1L;
            if (trimmed.ToLong(&value))
                return value;
            if (trimmed.ToCDouble(&real) || trimmed.ToDouble(&real))
                return static_cast<long>(real);
            return -1L;
        };
        switch (colId) {
        case COL_RX_FREQUENCY:
            record->rxFrequency = static_cast<uint32_t>(GetLong(colId, row));
            if (record->rxFrequency == 0) {
                record->inUse = 0;
                return false;
            }
            break;
        case COL_TX_FREQUENCY:
            record->txFrequency = static_cast<uint32_t>(GetLong(colId, row));
            break;
        case COL_OFFSET_FREQUENCY:
            record->offsetFrequency = static_cast<uint32_t>(GetLong(colId, row));
            break;
        case COL_OFFSET_DIRECTION: {
            const LRESULT answer = SendMessage(GetSafeHwnd(), UM_GET_ROW_OFFSET_DIRECTION, 0, row);
            address();
            record->offsetDirection = answer >= 0 ? answer : comboValue(VL_OFFSET_DIRECTION);
            break;
        }
        case COL_OFFSET_REVERSE:
            record->offsetReverse = check();
            break;
        case COL_OPERATING_MODE:
            record->operatingMode = GetOperatingMode(SelectionOrZero(*m_Spread));
            break;
        case COL_NAME:
            record->SetName(m_Spread->GetText());
            break;
        case COL_SHOW_NAME:
            record->showName = kind == kKindCheck ? check() : (SelectionOrZero(*m_Spread) & 1);
            break;
        case COL_TONE_MODE:
            record->toneMode = comboValue(VL_TONE_MODE) & 0x1F;
            break;
        case COL_CTCSS:
            record->ctcssTone = static_cast<uint8_t>(comboValue(VL_CTCSS));
            if (!rxToneSeen)
                record->rxCtcssTone = record->ctcssTone;
            break;
        case COL_RX_CTCSS:
            if (IsColumnForRadio(COL_RX_CTCSS)) {
                address();
                record->rxCtcssTone = static_cast<uint8_t>(comboValue(VL_CTCSS));
                rxToneSeen = true;
            }
            break;
        case COL_DCS:
        case COL_RX_DCS: {
            if (colId == COL_RX_DCS && !IsColumnForRadio(COL_RX_DCS))
                break;
            address();
            const int value =
                m_ValueLists[VL_DCS_CODE].values ? comboValue(VL_DCS_CODE) : SelectionOrZero(*m_Spread);
            if (colId == COL_DCS)
                record->SetDcsCode(static_cast<uint16_t>(value));
            record->SetRxDcsCode(static_cast<uint16_t>(value));
            break;
        }
        case COL_DCS_POLARITY:
            record->dcsPolarity = comboValue(VL_DCS_POLARITY) & 0xF;
            break;
        case COL_TX_POWER:
            record->txPower = (kind != kKindCheck && !ListIsEmpty(m_ValueLists[VL_TX_POWER]))
                                  ? comboValue(VL_TX_POWER) & 0xF
                                  : check();
            break;
        case COL_SKIP:
            record->skip = static_cast<uint8_t>(
                kind == kKindCheck ? check() : GetSkipValue(SelectionOrZero(*m_Spread), false));
            break;
        case COL_STEP:
        case COL_TX_STEP: {
            if (colId == COL_TX_STEP && !IsColumnForRadio(COL_TX_STEP))
                break;
            const LONG rx = GetLong(COL_RX_FREQUENCY, row);
            address();
            const short position = SelectionOrZero(*m_Spread);
            BYTE value = 0;
            if (!HandleToggledSteps(static_cast<DWORD>(rx), position, row, &value, true))
                value = static_cast<BYTE>(
                    ListEntry(m_ValueLists[colId == COL_STEP ? VL_STEP : VL_TX_STEP], position));
            if (colId == COL_STEP)
                record->step = value & 0x7F;
            record->txStep = value & 0x3F;
            break;
        }
        case COL_MASK:
            record->mask = check();
            break;
        case COL_TX_INHIBIT:
            record->txInhibit = check();
            break;
        case COL_FLAG_25:
            record->column25Flag = check();
            break;
        case COL_FLAG_26:
            record->column26Flag = check();
            break;
        case COL_CLOCK_SHIFT:
            record->clockShift = check();
            break;
        case COL_HALF_DEVIATION:
            record->halfDeviation = check();
            break;
        case COL_ATTENUATOR:
            record->attenuator = check();
            break;
        case COL_ANI_CODE:
            record->aniCode = kind == kKindCheck ? check() : static_cast<uint8_t>(selection());
            break;
        case COL_PAGER:
        case COL_PAGER_CHANNEL:
        case COL_PAGER_CODE: {
            const int list = colId == COL_PAGER           ? VL_PAGER
                             : colId == COL_PAGER_CHANNEL ? VL_PAGER_CHANNEL
                                                          : VL_PAGER_CODE;
            const uint8_t value = (kind != kKindCheck && !ListIsEmpty(m_ValueLists[list]))
                                      ? static_cast<uint8_t>(comboValue(list))
                                      : static_cast<uint8_t>(check());
            (colId == COL_PAGER           ? record->pager
             : colId == COL_PAGER_CHANNEL ? record->pagerChannel
                                          : record->pagerCode) = value;
            break;
        }
        case COL_BANK:
            record->bank = comboValue(VL_BANK);
            break;
        case COL_BANK_CHANNEL:
            if (kind == kKindCombo)
                record->bankChannel = selection() - 1;
            else if (kind == kKindButton)
                record->bankChannel = static_cast<int32_t>(number(m_Spread->GetTypeButtonText()));
            else
                record->bankChannel = static_cast<int32_t>(number(m_Spread->GetText()));
            break;
        case COL_COMMENT:
            record->SetComment(m_Spread->GetText());
            break;
        case COL_FIELD_56:
            if (kind == kKindCheck)
                record->column56Value = check();
            else if (kind == kKindCombo)
                record->column56Value = selection() & 0x3F;
            break;
        case COL_FIELD_57:
            record->column57Value = static_cast<uint8_t>(selection());
            break;
        case COL_FIELD_59:
            record->column59Value = static_cast<uint8_t>(selection());
            break;
        case COL_FIELD_58:
            record->column58Value = SelectionOrZero(*m_Spread) & 0xF;
            break;
        case COL_FIELD_86:
            record->column86Value = SelectionOrZero(*m_Spread) & 0x3;
            break;
        case COL_FIELD_70:
            record->column70Value =
                ((kind != kKindCheck && !ListIsEmpty(m_ValueLists[VL_COLUMN70])) ? comboValue(VL_COLUMN70)
                                                                                 : check()) &
                0x7;
            break;
        case COL_LATITUDE:
        case COL_LONGITUDE: {
            const wxString text = m_Spread->GetText();
            float value = 0.0f;
            if (!text.empty()) {
                CLongLatString coordinate;
                value = colId == COL_LATITUDE ? coordinate.GetLatitudeValue(text)
                                              : coordinate.GetLongitudeValue(text);
            }
            (colId == COL_LATITUDE ? record->latitude : record->longitude) = value;
            break;
        }
        case COL_TX_OPERATING_MODE: {
            const LONG rx = GetLong(COL_RX_FREQUENCY, row);
            address();
            const short position = SelectionOrZero(*m_Spread);
            BYTE value = 0;
            if (!HandleToggledOperatingMode(static_cast<DWORD>(rx), position, &value, true))
                value = static_cast<BYTE>(ListEntry(m_ValueLists[VL_TX_OPERATING_MODE], position));
            record->txOperatingMode = value;
            break;
        }
        case COL_UTC_OFFSET: {
            const wxString text = m_Spread->GetText();
            record->SetUtcOffset(text.empty() ? 0 : static_cast<int16_t>(CUTCOffset(text).GetUTCOffset()));
            break;
        }
        case COL_FIELD_88:
        case COL_FIELD_90:
        case COL_FIELD_91:
        case COL_COLOR_CODE:
        case COL_FIELD_98:
        case COL_FIELD_99:
        case COL_FIELD_101:
        case COL_FIELD_102:
            SetAreaFieldValue(*record, colId, SelectionOrZero(*m_Spread));
            break;
        case COL_FIELD_92:
        case COL_FIELD_93:
        case COL_FIELD_94:
        case COL_FIELD_103:
            SetAreaFieldValue(*record, colId, check());
            break;
        default:
            if (colId >= COL_BANK_1 && colId <= COL_BANK_24)
                record->SetInBank(colId - COL_BANK_1 + 1, check());
            break;
        }
    }
    SpecialColumnsReadRow(row, record);
    return true;
}
