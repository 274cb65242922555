// The row codec: every column's conversion between a channel record and its cell, with the value lists and
// the module's answers; the cells themselves are the view's.
#include "Sheetbase/RowCodec.h"

#include <cstring>

#include "Platform/Grid/SpreadSheet.h"
#include "Sheetbase/LongLat.h"

namespace sheetbase {

namespace {

// The cell kinds that change how a value is shown or read; the same column may be a check box in
// one module and a combo box in another.
constexpr short kKindButton = plat::SS_CELL_TYPE_BUTTON;
constexpr short kKindCombo = plat::SS_CELL_TYPE_COMBOBOX;
constexpr short kKindCheck = plat::SS_CELL_TYPE_CHECKBOX;
constexpr short kKindNumber = plat::SS_CELL_TYPE_NUMBER;

// The name's second part lies apart from the name field, in record bytes 86 to 107 (86 + 22 = 108,
// the first byte after it).
constexpr size_t kNameExtensionOffset = 86;
constexpr size_t kNameExtensionBytes = 22;

// Byte ranges of the record that the grid carries over as they are.
struct ByteRange {
    // Counted in bytes from the start of the record.
    size_t first;
    size_t count;
};
// Covers bytes 60-61, 76-85 and 120-132. The second range stops right before the name extension at
// 86, so the extension is copied only with the name column.
constexpr ByteRange kCarriedBytes[] = {{60, 2}, {76, 10}, {120, 13}};

// Copies the bits a column shows from one record into another; the areas that hold the digital and extra
// columns travel whole with the carried bytes.
void CopyColumnBits(int colId, const StdMemory& from, StdMemory& to) {
    // A column id with no case and outside the bank columns copies nothing, so the target keeps
    // what it had there.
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
        // The fixed field, its extension and the longName flag move together; copying only some of
        // them would leave a name made from two records.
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
    // Goes through the accessors, as do the receive code and the bank memberships, so this
    // function does not depend on how the record stores them.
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
        // The two stored bytes are copied one by one in their stored order, without converting the
        // value.
        to.utcOffsetBE[0] = from.utcOffsetBE[0];
        to.utcOffsetBE[1] = from.utcOffsetBE[1];
        break;
    default:
        // The bank columns are consecutive and banks count from 1: COL_BANK_1 gives bank 1, and
        // the column two places after it gives bank 3.
        if (colId >= COL_BANK_1 && colId <= COL_BANK_24) {
            const int bank = colId - COL_BANK_1 + 1;
            to.SetInBank(bank, from.IsInBank(bank));
        }
        break;
    }
}

} // namespace

// Builds a fresh record and the list of cell writes for one row, without touching the grid. Only
// the shown columns and the carried bytes come from src; other fields keep the defaults of a new
// record. writeTexts governs the frequency, offset and direction cells, nameTexts the two name
// cells. The caller applies fill.cells, whose How tells what kind of write each value needs.
RowCodec::Fill RowCodec::FillRow(const StdMemory& src, const std::vector<std::pair<int, RowColumn>>& shown,
                                 bool writeTexts, bool nameTexts, LONG shownRxHz, bool showSimplexOffset) {
    Fill fill;
    StdMemory& local = fill.record;
    local.inUse = 1;
    // What the row's receive cell reads as the fill goes: the module's lists follow it.
    LONG rowRxHz = shownRxHz;
    for (const auto& [col, column] : shown) {
        const int colId = column.colId;
        const short kind = column.cellType;
        // Runs before the flags are looked at, so the record receives the column's value even when
        // its cell is not written.
        CopyColumnBits(colId, src, local);
        // The fifth member, set to 0 here, is used only by the tone mode column, which therefore
        // builds its entry itself.
        auto put = [&fill, col, colId](CellFill::How how, int value, const wxString& text = wxString()) {
            fill.cells.push_back({col, colId, how, value, 0, text});
        };
        // Turns a stored value into its position in the module's list; ReadRow goes the other way
        // with ListEntry.
        auto listValue = [this, &put](int list, int value) {
            put(CellFill::How::Selection, ListPosition(m_lists[list], value));
        };
        switch (colId) {
        case COL_RX_FREQUENCY:
            if (writeTexts) {
                put(CellFill::How::ReceiveFrequency, static_cast<LONG>(src.rxFrequency));
                // Only columns after this one in the shown order see the new frequency; those
                // before it, and all of them when writeTexts is off, work with the shownRxHz
                // passed in.
                rowRxHz = m_radio.ShownFrequency(static_cast<LONG>(src.rxFrequency));
            }
            break;
        case COL_TX_FREQUENCY:
            if (writeTexts)
                put(CellFill::How::Frequency, static_cast<LONG>(src.txFrequency));
            break;
        case COL_OFFSET_FREQUENCY:
            if (writeTexts) {
                // The offset shown follows the two frequencies; the record keeps its stored one.
                LONG offset = 0;
                // The direction decides which frequency is subtracted, so that a normal shift
                // shows as a positive number. With receive 146940000 and transmit 146340000,
                // direction 1 gives 600000; with the two exchanged, direction 2 gives the same.
                // Direction 7 leaves 0, and directions 0 and 5 do so too unless showSimplexOffset
                // asks for the module's standard offset. Codes not listed get the standard offset.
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
                    if (showSimplexOffset)
                        offset = m_radio.StandardOffset(static_cast<LONG>(src.rxFrequency));
                    break;
                default:
                    offset = m_radio.StandardOffset(static_cast<LONG>(src.rxFrequency));
                    break;
                }
                // Written for a zero offset as well, so an old value in the cell does not stay.
                put(CellFill::How::Offset, offset);
            }
            break;
        case COL_OFFSET_DIRECTION:
            // Passes the stored direction code itself, not a list position; the How::Direction
            // write has to translate it.
            if (writeTexts)
                put(CellFill::How::Direction, src.offsetDirection);
            break;
        case COL_OFFSET_REVERSE:
            put(CellFill::How::Check, src.offsetReverse);
            break;
        case COL_OPERATING_MODE:
            // Also the stored code rather than a position. ReadRow gets the code back from the
            // module through OperatingModeCode.
            put(CellFill::How::OperatingMode, src.operatingMode);
            break;
        case COL_NAME:
            if (nameTexts)
                put(CellFill::How::Text, 0, m_radio.ShownName(src.GetName()));
            break;
        case COL_SHOW_NAME:
            if (nameTexts) {
                // A check box is set here through its text, \"1\" or \"0\", and a combo box
                // through position 1 or 0. For other cell kinds no write is queued.
                if (kind == kKindCheck)
                    put(CellFill::How::Text, 0, src.showName ? "1" : "0");
                else if (kind == kKindCombo)
                    put(CellFill::How::RawSelection, src.showName ? 1 : 0);
            }
            break;
        case COL_TONE_MODE:
            // Carries both the list position and the stored tone mode, so whoever applies the cell
            // has the code at hand without looking it up again.
            fill.cells.push_back({col, colId, CellFill::How::ToneMode,
                                  ListPosition(m_lists[VL_TONE_MODE], src.toneMode), src.toneMode,
                                  wxString()});
            break;
        case COL_CTCSS:
            listValue(VL_CTCSS, src.ctcssTone);
            break;
        case COL_RX_CTCSS:
            // The receive tone has no list of its own; both tone columns use VL_CTCSS.
            listValue(VL_CTCSS, src.rxCtcssTone);
            break;
        case COL_DCS:
        case COL_RX_DCS: {
            const int value = colId == COL_DCS ? src.GetDcsCode() : src.GetRxDcsCode();
            // Without a code list the stored number itself serves as the position, and ReadRow
            // stores the position back unchanged. Both sides must test the same list pointer, or a
            // code would come back as a different one.
            if (m_lists[VL_DCS_CODE].values)
                listValue(VL_DCS_CODE, value);
            else
                put(CellFill::How::SelectionOrClear, static_cast<short>(value));
            break;
        }
        case COL_DCS_POLARITY:
            listValue(VL_DCS_POLARITY, src.dcsPolarity);
            break;
        case COL_TX_POWER:
            // A module may offer power as a list of levels or as one box; a cell of another kind
            // gets no write.
            if (kind == kKindCombo)
                listValue(VL_TX_POWER, src.txPower);
            else if (kind == kKindCheck)
                put(CellFill::How::Check, src.txPower);
            break;
        case COL_SKIP:
            // For a combo box the module translates between code and position. The last argument
            // gives the direction: true here from record to cell, false in ReadRow from cell to
            // record.
            if (kind == kKindCheck)
                put(CellFill::How::Check, src.skip);
            else if (kind == kKindCombo)
                put(CellFill::How::Selection, static_cast<short>(m_radio.SkipValue(src.skip, true)));
            break;
        case COL_STEP:
        case COL_TX_STEP: {
            const int step = colId == COL_STEP ? src.step : src.txStep;
            BYTE position = 0;
            // The module is asked first, since its step list can depend on the frequency. With
            // false as the last argument it turns a step into a position; ReadRow passes true for
            // the reverse. If it declines, the fixed list is used. The frequency here is the
            // stored one, not the one the cell shows.
            if (m_radio.ToggledSteps(src.rxFrequency, step, &position, false))
                put(CellFill::How::Selection, position);
            else
                listValue(colId == COL_STEP ? VL_STEP : VL_TX_STEP, step);
            break;
        }
        case COL_MASK:
            put(CellFill::How::Check, src.mask);
            break;
        case COL_TX_INHIBIT:
            put(CellFill::How::Check, src.txInhibit);
            break;
        case COL_FLAG_25:
            put(CellFill::How::Check, src.column25Flag);
            break;
        case COL_FLAG_26:
            put(CellFill::How::Check, src.column26Flag);
            break;
        case COL_CLOCK_SHIFT:
            put(CellFill::How::Check, src.clockShift);
            break;
        case COL_HALF_DEVIATION:
            put(CellFill::How::Check, src.halfDeviation);
            break;
        case COL_ATTENUATOR:
            put(kind == kKindCheck ? CellFill::How::Check : CellFill::How::SelectionOrClear, src.attenuator);
            break;
        case COL_ANI_CODE:
            // The code is its own position when the cell is not a check box; ReadRow likewise
            // stores the selection without a list.
            put(kind == kKindCheck ? CellFill::How::Check : CellFill::How::SelectionOrClear, src.aniCode);
            break;
        case COL_PAGER:
        case COL_PAGER_CHANNEL:
        case COL_PAGER_CODE: {
            // The three pager columns differ only in field and list, so both are picked by column
            // id first and the cell kind is handled once below.
            const int value = colId == COL_PAGER           ? src.pager
                              : colId == COL_PAGER_CHANNEL ? src.pagerChannel
                                                           : src.pagerCode;
            const int list = colId == COL_PAGER           ? VL_PAGER
                             : colId == COL_PAGER_CHANNEL ? VL_PAGER_CHANNEL
                                                          : VL_PAGER_CODE;
            if (kind == kKindCheck)
                put(CellFill::How::Check, static_cast<BYTE>(value));
            else if (kind == kKindCombo)
                listValue(list, value);
            break;
        }
        case COL_BANK: {
            // A bank the module counts as full shows none.
            const short selection =
                m_radio.BankCounter(src.bank) >= 101 ? 0 : ListPosition(m_lists[VL_BANK], src.bank);
            // Only the cell falls back to position 0. The bank in fill.record was copied earlier
            // and keeps its stored number even when the counter has reached 101.
            put(CellFill::How::Bank, selection);
            break;
        }
        case COL_BANK_CHANNEL: {
            // Either marker, bank 0xFF or channel -1, leaves the cell empty. Otherwise channel 7
            // reads \"7\" in a number cell and \"07\" on a button.
            const bool none = src.bank == 0xFF || src.bankChannel == -1;
            if (kind == kKindNumber)
                put(CellFill::How::Text, 0, none ? wxString() : wxString::Format("%d", src.bankChannel));
            else if (kind == kKindButton)
                put(CellFill::How::ButtonText, 0,
                    none ? wxString() : wxString::Format("%02d", src.bankChannel));
            break;
        }
        case COL_COMMENT:
            put(CellFill::How::Text, 0, src.GetComment());
            break;
        case COL_FIELD_56:
            if (kind == kKindCheck)
                put(CellFill::How::Check, src.column56Value);
            else if (kind == kKindCombo)
                put(CellFill::How::SelectionOrClear, src.column56Value);
            break;
        case COL_FIELD_57:
            put(CellFill::How::Selection, src.column57Value);
            break;
        case COL_FIELD_59:
            put(CellFill::How::Selection, src.column59Value);
            break;
        case COL_FIELD_58:
            put(CellFill::How::Selection, src.column58Value);
            break;
        case COL_FIELD_86:
            put(CellFill::How::Selection, src.column86Value);
            break;
        case COL_FIELD_70:
            if (kind == kKindCheck)
                put(CellFill::How::Check, src.column70Value);
            else if (kind == kKindCombo)
                listValue(VL_COLUMN70, src.column70Value);
            break;
        case COL_LATITUDE:
        case COL_LONGITUDE: {
            const double value = colId == COL_LATITUDE ? src.latitude : src.longitude;
            wxString text;
            // Exactly 0 stands for no position and shows as empty text; ReadRow turns empty text
            // back into 0.
            if (value != 0.0) {
                CLongLatString coordinate(value, colId == COL_LATITUDE ? eLongLatLatitude : eLongLatLongitude,
                                          wxString());
                text =
                    colId == COL_LATITUDE ? coordinate.GetLatitudeString() : coordinate.GetLongitudeString();
            }
            put(CellFill::How::Text, 0, text);
            break;
        }
        case COL_TX_OPERATING_MODE: {
            BYTE position = 0;
            // Uses the receive frequency as the row shows it at this point, not src.rxFrequency,
            // because the module's mode list follows it. As with the steps, a refusal falls back
            // to the fixed list.
            if (m_radio.ToggledOperatingMode(static_cast<DWORD>(rowRxHz), src.txOperatingMode, &position,
                                             false))
                put(CellFill::How::Selection, position);
            else
                listValue(VL_TX_OPERATING_MODE, src.txOperatingMode);
            break;
        }
        case COL_UTC_OFFSET: {
            // Zero minutes shows as an empty cell, which ReadRow reads as zero again.
            const int minutes = src.GetUtcOffset();
            put(CellFill::How::Text, 0,
                minutes == 0 ? wxString() : CUTCOffset(minutes).Format(kDefaultUTCOffsetFormat));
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
            // The eight list fields share one accessor and go in as positions; ReadRow writes the
            // same ids back with SetAreaFieldValue.
            put(CellFill::How::SelectionOrClear, static_cast<short>(GetAreaFieldValue(src, colId)));
            break;
        case COL_FIELD_92:
        case COL_FIELD_93:
        case COL_FIELD_94:
        case COL_FIELD_103:
            // Column 94's field is stored inverted; the area field gives the box state.
            put(CellFill::How::Check, static_cast<BYTE>(GetAreaFieldValue(src, colId)));
            break;
        // Bank columns are found by range rather than by case; any other id that reaches this
        // point queues no cell.
        default:
            if (colId >= COL_BANK_1 && colId <= COL_BANK_24)
                put(CellFill::How::CheckWhenOtherwise, src.IsInBank(colId - COL_BANK_1 + 1) ? 1 : 0);
            break;
        }
    }
    // Done for every row whichever columns are shown, so data in these areas survives even when no
    // column displays it.
    for (const ByteRange& range : kCarriedBytes)
        std::memcpy(local.Bytes() + range.first, src.Bytes() + range.first, range.count);
    return fill;
}

// Rebuilds a record from the row's cells, starting from an empty one; of base only reserved60 is
// kept. Returns false as soon as the receive frequency reads 0, with inUse cleared. The record is
// then only partly filled from the cells before it, so the caller must check the result before
// using it.
bool RowCodec::ReadRow(const std::vector<CellRead>& cells, const StdMemory& base, BYTE toneSet,
                       StdMemory& record) {
    // Taken before the record is cleared, so the value survives even if base and record are the
    // same object.
    const uint16_t kept = base.reserved60;
    record = StdMemory{};
    record.reserved60 = kept;
    record.inUse = 1;
    // The values a row keeps when it has no such column. Bank 0xFF and channel -1 are the markers
    // FillRow shows as an empty bank channel.
    record.txPower = 2;
    record.bank = 0xFF;
    record.bankChannel = -1;
    // Only the low three bits are kept, so the result is 0 to 7; a tone set of 9 would be stored
    // as 1.
    record.toneSet = toneSet & 7;
    // Set once a receive tone cell has been taken, so that a transmit tone cell coming later does
    // not overwrite it.
    bool rxToneSeen = false;
    // The receive frequency as its cell reads, for the module's lists that depend on it.
    LONG rowRxHz = 0;
    // A pass of its own, because step and mode columns may stand before the receive column and
    // still need its frequency. It stays 0 if the row has no such cell.
    for (const CellRead& cell : cells)
        if (cell.column.colId == COL_RX_FREQUENCY) {
            rowRxHz = m_radio.Frequency(cell.text);
            break;
        }

    for (const CellRead& cell : cells) {
        const int colId = cell.column.colId;
        const short kind = cell.column.cellType;
        const short selection = cell.selection;
        // A negative selection means nothing is chosen and counts as the first entry here. Columns
        // that use the raw selection instead must deal with the negative value themselves.
        const short position = selection < 0 ? 0 : selection;
        auto listValue = [this, position](int list) { return ListEntry(m_lists[list], position); };
        const bool check = cell.checked;
        auto number = [](const wxString& text) {
            // A number cell may show decimals ("17.00"); the channel number is the whole part.
            const wxString trimmed = wxString(text).Trim(true).Trim(false);
            long value = -1;
            double real = 0.0;
            if (trimmed.empty())
                return -1L;
            // Succeeds only if the whole text is an integer, so \"17\" ends here and \"17.00\"
            // goes on to the next test.
            if (trimmed.ToLong(&value))
                return value;
            // Tries the decimal point first and then the user's locale, so \"17.00\" and, where
            // the comma is the decimal sign, \"17,00\" both give 17. The cast cuts the fraction
            // off: 17.9 also gives 17. Empty or unreadable text gives -1, the value for no
            // channel.
            if (trimmed.ToCDouble(&real) || trimmed.ToDouble(&real))
                return static_cast<long>(real);
            return -1L;
        };
        switch (colId) {
        case COL_RX_FREQUENCY:
            record.rxFrequency = static_cast<uint32_t>(m_radio.Frequency(cell.text));
            // A row without a receive frequency is not a channel, so the remaining cells are not
            // read.
            if (record.rxFrequency == 0) {
                record.inUse = 0;
                return false;
            }
            break;
        case COL_TX_FREQUENCY:
            record.txFrequency = static_cast<uint32_t>(m_radio.Frequency(cell.text));
            break;
        case COL_OFFSET_FREQUENCY:
            record.offsetFrequency = static_cast<uint32_t>(m_radio.Frequency(cell.text));
            break;
        case COL_OFFSET_DIRECTION: {
            // The module may settle the direction itself; 0 is a valid answer, and only a negative
            // one leaves the choice to the cell's list.
            const int answer = m_radio.ModuleOffsetDirection();
            record.offsetDirection = answer >= 0 ? answer : listValue(VL_OFFSET_DIRECTION);
            break;
        }
        case COL_OFFSET_REVERSE:
            record.offsetReverse = check;
            break;
        case COL_OPERATING_MODE:
            record.operatingMode = m_radio.OperatingModeCode(position);
            break;
        case COL_NAME:
            record.SetName(cell.text);
            break;
        case COL_SHOW_NAME:
            // For a combo box the lowest bit of the position is taken: entry 0 hides the name and
            // entry 1 shows it, matching what FillRow selects.
            record.showName = kind == kKindCheck ? check : (position & 1);
            break;
        case COL_TONE_MODE:
            // Keeps five bits, so the stored mode lies between 0 and 31.
            record.toneMode = listValue(VL_TONE_MODE) & 0x1F;
            break;
        case COL_CTCSS:
            record.ctcssTone = static_cast<uint8_t>(listValue(VL_CTCSS));
            // A row with only a transmit tone uses it for receiving too. The flag makes this work
            // in either column order: a receive tone read earlier stays, and one read later
            // replaces the copy.
            if (!rxToneSeen)
                record.rxCtcssTone = record.ctcssTone;
            break;
        case COL_RX_CTCSS:
            // A receive tone cell of a radio that does not have the column is ignored, which
            // leaves the receive tone equal to the transmit tone.
            if (m_radio.IsColumnForRadio(COL_RX_CTCSS)) {
                record.rxCtcssTone = static_cast<uint8_t>(listValue(VL_CTCSS));
                rxToneSeen = true;
            }
            break;
        case COL_DCS:
        case COL_RX_DCS: {
            // Skipped for radios without a separate receive code, so the copy made by the transmit
            // column stays in place.
            if (colId == COL_RX_DCS && !m_radio.IsColumnForRadio(COL_RX_DCS))
                break;
            const int value = m_lists[VL_DCS_CODE].values ? listValue(VL_DCS_CODE) : position;
            if (colId == COL_DCS)
                record.SetDcsCode(static_cast<uint16_t>(value));
            // Runs for both columns: the transmit code is also the receive code until a receive
            // cell replaces it. There is no flag as for the tones, so the receive column has to
            // come after the transmit column to keep its own value.
            record.SetRxDcsCode(static_cast<uint16_t>(value));
            break;
        }
        case COL_DCS_POLARITY:
            record.dcsPolarity = listValue(VL_DCS_POLARITY) & 0xF;
            break;
        case COL_TX_POWER:
            // A list level is cut to four bits. A check box, or a module with an empty power list,
            // gives 0 or 1 from the box state.
            record.txPower = (kind != kKindCheck && !ListIsEmpty(m_lists[VL_TX_POWER]))
                                 ? listValue(VL_TX_POWER) & 0xF
                                 : check;
            break;
        case COL_SKIP:
            record.skip =
                static_cast<uint8_t>(kind == kKindCheck ? check : m_radio.SkipValue(position, false));
            break;
        case COL_STEP:
        case COL_TX_STEP: {
            if (colId == COL_TX_STEP && !m_radio.IsColumnForRadio(COL_TX_STEP))
                break;
            BYTE value = 0;
            // The reverse of the lookup in FillRow: position in, step value out. It goes by the
            // receive frequency read from the cell in the first pass, so an edited frequency picks
            // the matching step list.
            if (!m_radio.ToggledSteps(static_cast<DWORD>(rowRxHz), position, &value, true))
                value = static_cast<BYTE>(listValue(colId == COL_STEP ? VL_STEP : VL_TX_STEP));
            if (colId == COL_STEP)
                record.step = value & 0x7F;
            // Runs for both columns, so the receive step is also the transmit step until a
            // transmit step cell after it sets its own. The masks differ: a value of 69 is stored
            // as step 69 (seven bits) but as transmit step 5 (six bits).
            record.txStep = value & 0x3F;
            break;
        }
        case COL_MASK:
            record.mask = check;
            break;
        case COL_TX_INHIBIT:
            record.txInhibit = check;
            break;
        case COL_FLAG_25:
            record.column25Flag = check;
            break;
        case COL_FLAG_26:
            record.column26Flag = check;
            break;
        case COL_CLOCK_SHIFT:
            record.clockShift = check;
            break;
        case COL_HALF_DEVIATION:
            record.halfDeviation = check;
            break;
        case COL_ATTENUATOR:
            record.attenuator = check;
            break;
        case COL_ANI_CODE:
            // Takes the raw selection, so a combo box with nothing chosen (-1) is stored as 255
            // and not as the first entry.
            record.aniCode = kind == kKindCheck ? check : static_cast<uint8_t>(selection);
            break;
        case COL_PAGER:
        case COL_PAGER_CHANNEL:
        case COL_PAGER_CODE: {
            const int list = colId == COL_PAGER           ? VL_PAGER
                             : colId == COL_PAGER_CHANNEL ? VL_PAGER_CHANNEL
                                                          : VL_PAGER_CODE;
            // The box state also serves when the module gives no list for the column, so such a
            // cell yields 0 or 1. The conditional expression below then selects the record field
            // to assign.
            const uint8_t value = (kind != kKindCheck && !ListIsEmpty(m_lists[list]))
                                      ? static_cast<uint8_t>(listValue(list))
                                      : static_cast<uint8_t>(check);
            (colId == COL_PAGER           ? record.pager
             : colId == COL_PAGER_CHANNEL ? record.pagerChannel
                                          : record.pagerCode) = value;
            break;
        }
        case COL_BANK:
            record.bank = listValue(VL_BANK);
            break;
        case COL_BANK_CHANNEL:
            // The combo box has an entry for no channel in front, so positions run one ahead of
            // channels: entry 0 gives -1 and entry 5 gives channel 4.
            if (kind == kKindCombo)
                record.bankChannel = selection - 1;
            else
                record.bankChannel =
                    static_cast<int32_t>(number(kind == kKindButton ? cell.buttonText : cell.text));
            break;
        case COL_COMMENT:
            record.SetComment(cell.text);
            break;
        case COL_FIELD_56:
            // From a combo box six bits of the raw selection are kept, 0 to 63; an empty selection
            // of -1 becomes 63. Other cell kinds leave the field at its default.
            if (kind == kKindCheck)
                record.column56Value = check;
            else if (kind == kKindCombo)
                record.column56Value = selection & 0x3F;
            break;
        case COL_FIELD_57:
            // Stored from the raw selection, as is column 59: nothing chosen (-1) becomes 255 in
            // the cast.
            record.column57Value = static_cast<uint8_t>(selection);
            break;
        case COL_FIELD_59:
            record.column59Value = static_cast<uint8_t>(selection);
            break;
        case COL_FIELD_58:
            // Unlike columns 57 and 59 this takes the corrected position, so nothing chosen is
            // stored as 0. Four bits are kept here and two for column 86.
            record.column58Value = position & 0xF;
            break;
        case COL_FIELD_86:
            record.column86Value = position & 0x3;
            break;
        case COL_FIELD_70:
            // The mask applies to both outcomes, the list value and the box state, and limits the
            // field to 0 to 7.
            record.column70Value =
                ((kind != kKindCheck && !ListIsEmpty(m_lists[VL_COLUMN70])) ? listValue(VL_COLUMN70)
                                                                            : check) &
                0x7;
            break;
        case COL_LATITUDE:
        case COL_LONGITUDE: {
            float value = 0.0f;
            // Empty text is not parsed and leaves 0, the value FillRow shows as an empty cell. The
            // record holds the coordinate as a float.
            if (!cell.text.empty()) {
                CLongLatString coordinate;
                value = colId == COL_LATITUDE ? coordinate.GetLatitudeValue(cell.text)
                                              : coordinate.GetLongitudeValue(cell.text);
            }
            (colId == COL_LATITUDE ? record.latitude : record.longitude) = value;
            break;
        }
        case COL_TX_OPERATING_MODE: {
            BYTE value = 0;
            // With true the module turns the position into a mode code for the receive frequency
            // read in the first pass; the fixed list is used only if it declines.
            if (!m_radio.ToggledOperatingMode(static_cast<DWORD>(rowRxHz), position, &value, true))
                value = static_cast<BYTE>(listValue(VL_TX_OPERATING_MODE));
            record.txOperatingMode = value;
            break;
        }
        case COL_UTC_OFFSET:
            record.SetUtcOffset(
                cell.text.empty() ? 0 : static_cast<int16_t>(CUTCOffset(cell.text).GetUTCOffset()));
            break;
        case COL_FIELD_88:
        case COL_FIELD_90:
        case COL_FIELD_91:
        case COL_COLOR_CODE:
        case COL_FIELD_98:
        case COL_FIELD_99:
        case COL_FIELD_101:
        case COL_FIELD_102:
            // These fields have no value list: the position is the stored value, and nothing
            // chosen is stored as 0.
            SetAreaFieldValue(record, colId, position);
            break;
        case COL_FIELD_92:
        case COL_FIELD_93:
        case COL_FIELD_94:
        case COL_FIELD_103:
            // Passes the box state as the user sees it; no inversion is done here for column 94,
            // just as FillRow does none when it reads the field.
            SetAreaFieldValue(record, colId, check);
            break;
        default:
            // The same range test and numbering from 1 as in FillRow; other unknown ids are passed
            // over and leave the record as it is.
            if (colId >= COL_BANK_1 && colId <= COL_BANK_24)
                record.SetInBank(colId - COL_BANK_1 + 1, check);
            break;
        }
    }
    // Also reached when the row has no receive frequency cell at all, since only a cell that reads
    // 0 makes the function return false.
    return true;
}

} // namespace sheetbase
