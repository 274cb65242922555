// Channel records turned into a sheet row's cell values and read back from them, with no window: a column
// for every field, the radio's own value lists and a module that answers as the view would.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/Grid/SpreadSheet.h"
#include "Sheetbase/RowCodec.h"
#include "Sheetbase/tests/RowRecords.h"

namespace {

using namespace sheetbase::test;
using sheetbase::CellFill;
using sheetbase::CellRead;
using sheetbase::RowCodec;
using sheetbase::RowColumn;
using How = CellFill::How;

constexpr short kEdit = plat::SS_CELL_TYPE_EDIT;
constexpr short kCombo = plat::SS_CELL_TYPE_COMBOBOX;
constexpr short kCheck = plat::SS_CELL_TYPE_CHECKBOX;
constexpr short kNumber = plat::SS_CELL_TYPE_NUMBER;
constexpr short kButton = plat::SS_CELL_TYPE_BUTTON;

// Every column the codec converts, in a sheet's order, and one it does not know.
std::vector<RowColumn> FullLayout() {
    // The order matters beyond the sheet's look: tests reach the receive frequency as cell 0 and
    // the name as cell 6, and the reader gives up on a row at an empty receive frequency.
    // Inserting a column among the first seven means changing those indexes.
    std::vector<RowColumn> layout = {
        {COL_RX_FREQUENCY, kEdit},
        {COL_TX_FREQUENCY, kEdit},
        {COL_OFFSET_FREQUENCY, kCombo},
        {COL_OFFSET_DIRECTION, kCombo},
        {COL_OFFSET_REVERSE, kCheck},
        {COL_OPERATING_MODE, kCombo},
        {COL_NAME, kEdit},
        {COL_SHOW_NAME, kCheck},
        {COL_TONE_MODE, kCombo},
        {COL_CTCSS, kCombo},
        {COL_RX_CTCSS, kCombo},
        {COL_DCS, kCombo},
        {COL_RX_DCS, kCombo},
        {COL_DCS_POLARITY, kCombo},
        {COL_TX_POWER, kCombo},
        {COL_SKIP, kCombo},
        {COL_STEP, kCombo},
        {COL_TX_STEP, kCombo},
        {COL_MASK, kCheck},
        {COL_ATTENUATOR, kCheck},
        {COL_TX_INHIBIT, kCheck},
        {COL_ANI_CODE, kCombo},
        {COL_PAGER, kCombo},
        {COL_PAGER_CHANNEL, kCombo},
        {COL_PAGER_CODE, kCombo},
        {COL_FLAG_25, kCheck},
        {COL_FLAG_26, kCheck},
    };
    for (int bank = 1; bank <= 24; ++bank)
        layout.push_back({BankColumn(bank), kCheck});
    // Id 60 is the column the codec does not know, and a fill must leave it out. The cell type
    // counts as well: the bank channel is a number cell here, and as a button it would be filled
    // differently.
    const std::vector<RowColumn> rest = {
        {COL_BANK, kCombo},           {COL_BANK_CHANNEL, kNumber},
        {COL_COMMENT, kEdit},         {COL_CLOCK_SHIFT, kCheck},
        {COL_HALF_DEVIATION, kCheck}, {COL_FIELD_56, kCombo},
        {COL_FIELD_57, kCombo},       {COL_FIELD_58, kCombo},
        {COL_FIELD_59, kCombo},       {60, kEdit},
        {COL_FIELD_70, kCombo},       {COL_LATITUDE, kEdit},
        {COL_LONGITUDE, kEdit},       {COL_TX_OPERATING_MODE, kCombo},
        {COL_UTC_OFFSET, kEdit},      {COL_FIELD_86, kCombo},
        {COL_FIELD_88, kCombo},       {COL_FIELD_90, kCombo},
        {COL_FIELD_91, kCombo},       {COL_FIELD_92, kCheck},
        {COL_FIELD_93, kCheck},       {COL_FIELD_94, kCheck},
        {COL_COLOR_CODE, kCombo},     {COL_FIELD_98, kCombo},
        {COL_FIELD_99, kCombo},       {COL_FIELD_101, kCombo},
        {COL_FIELD_102, kCombo},      {COL_FIELD_103, kCheck},
    };
    layout.insert(layout.end(), rest.begin(), rest.end());
    return layout;
}

// CTCSS tones, in combo order.
int32_t kTones[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1};

// The tones replace the radio's own CTCSS list; the other lists stay. The size passed is 22, the
// 21 tones and the closing -1.
std::array<ValueList, VL_COUNT> ListsWithTones() {
    std::array<ValueList, VL_COUNT> lists = RadioLists();
    lists[VL_CTCSS] = {kTones, static_cast<int32_t>(std::size(kTones))};
    return lists;
}

// A module that leaves everything to the lists unless a test says otherwise; frequencies are written in Hz.
class TestRadio : public RowCodec::Radio {
public:
    // -1 means that the module has no direction of its own, and the reader then uses the cell.
    // Another value, such as 4, wins over the cell.
    int direction = -1;
    std::map<int, int> bankCounts;
    // One answer for every column; false makes the reader copy the transmit tone and DCS code to
    // the receive side.
    bool forRadio = true;
    bool ownSteps = false;            // steps through a list of its own: code = position + 20
    std::vector<DWORD> modeQuestions; // the receive frequencies the transmit mode was translated at
    // Counts the calls of Frequency and ModuleOffsetDirection, which shows how far a read went.
    int asked = 0;

    LONG Frequency(const wxString& text) override {
        ++asked;
        long hz = 0;
        // Text that is no number, an empty cell included, gives 0, and a receive frequency of 0
        // marks the row as not in use.
        return text.ToLong(&hz) ? static_cast<LONG>(hz) : 0;
    }
    LONG ShownFrequency(LONG hz) override { return hz; }
    int ModuleOffsetDirection() override {
        ++asked;
        return direction;
    }
    int OperatingModeCode(int position) override { return sheetbase::ListEntry({kModes, 5}, position); }
    bool IsColumnForRadio(int) override { return forRadio; }
    // Both directions use the same list, so a listed code survives the way to its position and
    // back.
    int SkipValue(int value, bool toIndex) override {
        return toIndex ? sheetbase::ListPosition({kSkips, 4}, value)
                       : sheetbase::ListEntry({kSkips, 4}, value);
    }
    // Returning false leaves the translation to the radio's list. With its own steps, position 4
    // becomes code 24 and code 24 becomes position 4 again.
    bool ToggledSteps(DWORD, int value, BYTE* out, bool toCode) override {
        if (!ownSteps)
            return false;
        *out = static_cast<BYTE>(toCode ? value + 20 : value - 20);
        return true;
    }
    // Records the frequency it was asked at and declines, so the mode still comes from the list.
    bool ToggledOperatingMode(DWORD rxHz, int, BYTE*, bool) override {
        modeQuestions.push_back(rxHz);
        return false;
    }
    wxString ShownName(const wxString& name) override { return name; }
    LONG StandardOffset(LONG) override { return 600000; }
    // A bank without an entry counts as 0, since the map adds the missing key with that value.
    int BankCounter(int bank) override { return bankCounts[bank]; }
};

// The fixture stands in for the view. Fill turns a record into cell values, CellsAfter turns these
// into what the cells would read, and the tests hand that to ReadRow.
class RowCodecTest : public testing::Test {
protected:
    // The layout with its grid columns, every column shown.
    static std::vector<std::pair<int, RowColumn>> Shown(const std::vector<RowColumn>& layout) {
        std::vector<std::pair<int, RowColumn>> shown;
        // Grid columns count from 1 while the layout counts from 0; CellsAfter subtracts the 1
        // again.
        for (size_t i = 0; i < layout.size(); ++i)
            shown.push_back({static_cast<int>(i) + 1, layout[i]});
        return shown;
    }

    // One flag serves both the texts and the name. The 0 is the receive frequency the row shows
    // already, and false leaves the offset of a simplex channel blank.
    RowCodec::Fill Fill(const StdMemory& record, bool texts = true) {
        return codec.FillRow(record, Shown(layout), texts, texts, 0, false);
    }

    // What the row's cells read once the view has put the fill's values there: the direction and the mode
    // through their lists, as the view's setters select them.
    std::vector<CellRead> CellsAfter(const RowCodec::Fill& fill) {
        std::vector<CellRead> cells;
        // Every layout column gets a cell, blank and with nothing selected, so a column that the
        // fill leaves out still reaches the reader.
        for (const RowColumn& column : layout)
            cells.push_back({column, wxString(), wxString(), -1, false});
        for (const CellFill& cell : fill.cells) {
            CellRead& read = cells[cell.column - 1];
            switch (cell.how) {
            case How::Text:
                read.text = cell.text;
                read.checked = !cell.text.empty() && cell.text != "0"; // a box written as text
                break;
            case How::ButtonText:
                read.buttonText = cell.text;
                break;
            case How::Check:
            // This kind too carries the state of the box in its value, so here it reads like a
            // plain check.
            case How::CheckWhenOtherwise:
                read.checked = cell.value != 0;
                break;
            case How::ReceiveFrequency:
            case How::Frequency:
            case How::Offset:
                // A frequency of 0 becomes an empty cell. Other values are written as plain Hz
                // digits, which TestRadio::Frequency reads back.
                read.text = cell.value ? wxString::Format("%d", cell.value) : wxString();
                break;
            case How::Direction:
                // The fill gives the direction as a code, whereas the reader expects a list
                // position, so it is looked up here. The mode below works the same way.
                read.selection = sheetbase::ListPosition(lists[VL_OFFSET_DIRECTION], cell.value);
                break;
            case How::OperatingMode:
                read.selection = sheetbase::ListPosition(lists[VL_OPERATING_MODE], cell.value);
                break;
            default:
                // The remaining kinds already carry a list position.
                read.selection = static_cast<short>(cell.value);
                break;
            }
        }
        return cells;
    }

    // Finds the first cell of that id, or null if the fill left the column out. The pointer leads
    // into the fill, so it must not be kept longer than the fill itself.
    const CellFill* Cell(const RowCodec::Fill& fill, int colId) {
        for (const CellFill& cell : fill.cells)
            if (cell.colId == colId)
                return &cell;
        return nullptr;
    }

    std::vector<RowColumn> layout = FullLayout();
    std::array<ValueList, VL_COUNT> lists = ListsWithTones();
    TestRadio radio;
    // Declared last because it is built from the lists and the radio. Tests change both after
    // construction and expect the codec to follow, so it has to work on these very members and not
    // on copies.
    RowCodec codec{lists, radio};
};

// Each case goes from record to cells and back. The fill may not change a shown field, and the
// reader has to rebuild the record from the cells alone, apart from bytes 60 and 61 and the
// offset.
TEST_F(RowCodecTest, RecordsWithEveryFieldSetReadBackUnchanged) {
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.what);
        StdMemory record = FullRecord();
        c.change(record);
        record.reserved60 = 0xBEEF;
        const RowCodec::Fill fill = Fill(record);
        EXPECT_EQ(Differences(fill.record, record), "") << "the fill rewrote a field the sheet shows";

        StdMemory base;
        // The base is filled with a pattern so that a field wrongly taken from it, and not from
        // its cell, shows up as a difference.
        std::memset(&base, 0x5A, sizeof base);
        StdMemory read;
        ASSERT_TRUE(codec.ReadRow(CellsAfter(fill), base, 0, read));
        StdMemory expected = record;
        expected.reserved60 = 0x5A5A; // the reader keeps what its base record held there
        // The offset cell shows the offset the two frequencies make, which is what reads back.
        expected.offsetFrequency = static_cast<uint32_t>(Cell(fill, COL_OFFSET_FREQUENCY)->value);
        EXPECT_EQ(Differences(read, expected), "");
    }
}

// The fill returns a cleaned copy of the record: reserved bits, tone table and latitude flag are
// zero, and the row counts as in use even if the record did not. Bytes 60 and 61 and the two areas
// pass through.
TEST_F(RowCodecTest, TheRowCarriesNoReservedBitsButKeepsTheAreasAndBytes60To61) {
    StdMemory record = FullRecord();
    record.reserved0Bit5 = 1;
    record.reserved50Bit7 = 1;
    record.reserved53High = 0xA;
    record.reserved70Bits1to3 = 5;
    record.toneSet = 3;
    record.latitudeFlag = 1;
    record.reserved60 = 0x1234;
    record.digitalArea[6] = 0x5C;
    record.extraArea[0] = 0x99;
    record.inUse = 0;
    const StdMemory filled = Fill(record).record;

    EXPECT_EQ(filled.inUse, 1);
    EXPECT_EQ(filled.reserved0Bit5, 0);
    EXPECT_EQ(filled.reserved50Bit7, 0);
    EXPECT_EQ(filled.reserved53High, 0);
    EXPECT_EQ(filled.reserved70Bits1to3, 0);
    EXPECT_EQ(filled.toneSet, 0);
    EXPECT_EQ(filled.latitudeFlag, 0);
    EXPECT_EQ(std::memcmp(filled.Bytes() + 60, record.Bytes() + 60, 2), 0);
    EXPECT_EQ(std::memcmp(filled.digitalArea, record.digitalArea, sizeof record.digitalArea), 0);
    EXPECT_EQ(std::memcmp(filled.extraArea, record.extraArea, sizeof record.extraArea), 0);

    // Read back, the tone table is the view's and the areas are the module's to fill.
    StdMemory read;
    // The record itself is the base here, so the zero areas below show that the reader does not
    // copy them from the base, though it does copy bytes 60 and 61. Of the tone table argument
    // 0x86 only the low bits are kept, which gives 6.
    ASSERT_TRUE(codec.ReadRow(CellsAfter(Fill(record)), record, 0x86, read));
    EXPECT_EQ(read.toneSet, 6);
    EXPECT_EQ(read.reserved60, 0x1234);
    EXPECT_EQ(read.digitalArea[6], 0);
    EXPECT_EQ(read.extraArea[0], 0);
}

TEST_F(RowCodecTest, CellsGetTheRecordsValues) {
    StdMemory record = FullRecord();
    // The stored offset is made to disagree with the frequencies on purpose: 146940000 - 146340000
    // = 600000 is what the cell has to show.
    record.offsetFrequency = 1234; // the shown offset follows the two frequencies
    record.SetUtcOffset(330);
    // A latitude of 0 means that no position is set, and its cell stays empty.
    record.latitude = 0.0f;
    // The bank channel appears a second time, now as a button. It has to be added before the fill,
    // and as the last column it is found at the end of the cells.
    layout.push_back({COL_BANK_CHANNEL, kButton});
    const RowCodec::Fill fill = Fill(record);
    struct Expected {
        int colId;
        How how;
        int value;
        const char* text;
    };
    const Expected expected[] = {
        {COL_RX_FREQUENCY, How::ReceiveFrequency, 146940000, ""},
        {COL_TX_FREQUENCY, How::Frequency, 146340000, ""},
        {COL_OFFSET_FREQUENCY, How::Offset, 600000, ""},
        {COL_OFFSET_DIRECTION, How::Direction, 1, ""},
        {COL_OPERATING_MODE, How::OperatingMode, 3, ""},
        {COL_NAME, How::Text, 0, "REPEATER"},
        {COL_SHOW_NAME, How::Text, 0, "1"},
        {COL_TONE_MODE, How::ToneMode, 2, ""},
        {COL_TX_POWER, How::Selection, 2, ""}, // power 0 is the list's third entry
        {COL_SKIP, How::Selection, 2, ""},
        {COL_ATTENUATOR, How::Check, 1, ""},
        {COL_ANI_CODE, How::SelectionOrClear, 3, ""},
        {BankColumn(9), How::CheckWhenOtherwise, 1, ""},
        {BankColumn(2), How::CheckWhenOtherwise, 0, ""},
        {COL_BANK, How::Bank, 3, ""},
        {COL_BANK_CHANNEL, How::Text, 0, "17"},
        {COL_FIELD_57, How::Selection, 33, ""},
        {COL_LATITUDE, How::Text, 0, ""},
        {COL_UTC_OFFSET, How::Text, 0, "+05:30"},
        {COL_FIELD_88, How::SelectionOrClear, 200, ""},
        {COL_FIELD_94, How::Check, 1, ""},
    };
    // Cell returns the first match, so the bank channel in this table is the number cell and not
    // the button added above.
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.colId);
        const CellFill* cell = Cell(fill, e.colId);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->how, e.how);
        EXPECT_EQ(cell->value, e.value);
        EXPECT_EQ(cell->text, e.text);
    }
    EXPECT_EQ(Cell(fill, COL_TONE_MODE)->code, 2);
    EXPECT_EQ(fill.cells.back().how, How::ButtonText);
    EXPECT_EQ(fill.cells.back().text, "17");
    EXPECT_EQ(Cell(fill, 60), nullptr) << "the module's column is the module's";
    EXPECT_EQ(+fill.record.offsetFrequency, 1234u) << "the record keeps its stored offset";
}

TEST_F(RowCodecTest, TextsAndTheNameOnlyWhenAsked) {
    const StdMemory record = FullRecord();
    // The texts and the name are off, and 28000000 stands for the frequency the row shows at the
    // moment. It differs from the record's so that the mode question tells which one was used.
    const RowCodec::Fill fill = codec.FillRow(record, Shown(layout), false, false, 28000000, false);
    for (int colId : {COL_RX_FREQUENCY, COL_TX_FREQUENCY, COL_OFFSET_FREQUENCY, COL_OFFSET_DIRECTION,
                      COL_NAME, COL_SHOW_NAME})
        EXPECT_EQ(Cell(fill, colId), nullptr) << colId;
    EXPECT_EQ(Differences(fill.record, record), "") << "what is not written is still the record's";
    // The transmit mode follows the receive frequency the row shows, rewritten or not.
    EXPECT_EQ(radio.modeQuestions, std::vector<DWORD>{28000000});
    // The list of questions keeps growing, so it is emptied before the next fill.
    radio.modeQuestions.clear();
    codec.FillRow(record, Shown(layout), true, false, 28000000, false);
    // Once the frequencies are rewritten, the row shows the record's own, and the frequency passed
    // in no longer counts.
    EXPECT_EQ(radio.modeQuestions, std::vector<DWORD>{146940000});
}

TEST_F(RowCodecTest, TheOffsetShownFollowsTheDirection) {
    struct Case {
        int direction;
        bool showSimplex;
        int offset;
    };
    // The frequencies differ by 600000 in each case. Direction 2 shows the difference negated and
    // 7 shows none; 0, simplex, shows it only when the last argument of FillRow asks for it.
    const Case cases[] = {{1, false, 600000}, {2, false, -600000}, {7, false, 0},
                          {0, false, 0},      {0, true, 600000},   {6, false, 600000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        StdMemory record = FullRecord();
        record.offsetDirection = static_cast<uint8_t>(c.direction);
        const RowCodec::Fill fill = codec.FillRow(record, Shown(layout), true, true, 0, c.showSimplex);
        EXPECT_EQ(Cell(fill, COL_OFFSET_FREQUENCY)->value, c.offset);
    }
}

TEST_F(RowCodecTest, ALongNameIsSplitOnRead) {
    std::vector<CellRead> cells = CellsAfter(Fill(FullRecord()));
    // Cell 6 is the name. Of the 26 letters 24 fit into the record, which is then marked as
    // holding a long name, and filling from it gives the same 24 again.
    cells[6].text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    StdMemory read;
    ASSERT_TRUE(codec.ReadRow(cells, StdMemory{}, 0, read));
    EXPECT_EQ(read.GetName(), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(read.longName, 1);
    EXPECT_EQ(Cell(Fill(read), COL_NAME)->text, "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(RowCodecTest, ARowWithoutAReceiveFrequencyReadsAsNotInUse) {
    std::vector<CellRead> cells = CellsAfter(Fill(FullRecord()));
    // Cell 0 is the receive frequency; the other cells keep their values, so the empty fields
    // below show that they were not read.
    cells[0].text = "";
    StdMemory read;
    // Reset just before the read, so that the count below covers this call alone.
    radio.asked = 0;
    EXPECT_FALSE(codec.ReadRow(cells, StdMemory{}, 0, read));
    EXPECT_EQ(read.inUse, 0);
    EXPECT_EQ(+read.txFrequency, 0u) << "columns after the receive frequency are not read";
    EXPECT_EQ(read.GetComment(), "");
    EXPECT_EQ(radio.asked, 2) << "only the receive cell is read";
}

TEST_F(RowCodecTest, ColumnsNotShownAreNeitherFilledNorKept) {
    // The remaining columns keep their grid numbers, so the list has gaps as in a sheet with
    // hidden columns.
    std::vector<std::pair<int, RowColumn>> shown;
    for (const auto& entry : Shown(layout))
        if (entry.second.colId != COL_BANK && entry.second.colId != COL_BANK_CHANNEL &&
            entry.second.colId != COL_COMMENT && entry.second.colId != COL_TX_POWER)
            shown.push_back(entry);
    StdMemory record = FullRecord();
    // The record gets the "no bank" values and a power other than 0, so that the zeros expected
    // below cannot come from the record.
    record.bank = 0xFF;
    record.bankChannel = -1;
    record.txPower = 1;
    const RowCodec::Fill fill = codec.FillRow(record, shown, true, true, 0, false);
    EXPECT_EQ(+fill.record.bank, 0);
    EXPECT_EQ(+fill.record.bankChannel, 0);
    EXPECT_EQ(fill.record.GetComment(), "");
    EXPECT_EQ(fill.record.txPower, 0);
    EXPECT_EQ(Cell(fill, COL_COMMENT), nullptr);
}

TEST_F(RowCodecTest, ReadDefaultsOfASheetWithoutPowerBankOrSecondToneColumns) {
    std::vector<RowColumn> reduced;
    for (const RowColumn& c : layout)
        if (c.colId != COL_TX_POWER && c.colId != COL_BANK && c.colId != COL_BANK_CHANNEL &&
            c.colId != COL_TX_STEP)
            reduced.push_back(c);
    // The layout itself is replaced because Shown and CellsAfter both number their cells from it;
    // changing just one side would put values into the wrong cells.
    layout = reduced;
    const std::vector<CellRead> cells = CellsAfter(Fill(FullRecord()));
    StdMemory read;
    ASSERT_TRUE(codec.ReadRow(cells, StdMemory{}, 0, read));
    // A missing column reads as a default: power 2, bank 0xFF and bank channel -1, the last two
    // meaning no bank. The fill is different and writes zeros for columns that are not shown.
    EXPECT_EQ(read.txPower, 2);
    EXPECT_EQ(+read.bank, 0xFF);
    EXPECT_EQ(+read.bankChannel, -1);
    EXPECT_EQ(read.txStep, read.step) << "without a transmit-step column the step sets both";

    // A radio without its own receive tone columns: the tone and DCS columns set both.
    radio.forRadio = false;
    ASSERT_TRUE(codec.ReadRow(cells, StdMemory{}, 0, read));
    EXPECT_EQ(read.rxCtcssTone, read.ctcssTone);
    EXPECT_EQ(read.GetRxDcsCode(), read.GetDcsCode());
}

// The cells hold positions in the radio's list, not codes: 0x3A5 is the third entry, so its cell
// gets 2.
TEST_F(RowCodecTest, DcsCodesGoThroughTheRadiosDcsList) {
    int32_t codes[] = {0x13, 0x15, 0x3A5, 0x16, -1};
    lists[VL_DCS_CODE] = {codes, static_cast<int32_t>(std::size(codes))};
    StdMemory record = FullRecord();
    record.SetDcsCode(0x3A5);
    record.SetRxDcsCode(0x16);
    const RowCodec::Fill fill = Fill(record);
    EXPECT_EQ(Cell(fill, COL_DCS)->value, 2);
    EXPECT_EQ(Cell(fill, COL_DCS)->how, How::Selection);
    EXPECT_EQ(Cell(fill, COL_RX_DCS)->value, 3);
    StdMemory read;
    ASSERT_TRUE(codec.ReadRow(CellsAfter(fill), StdMemory{}, 0, read));
    // A DCS code can exceed one byte, so the record splits it: 0x3A5 is stored as 0xA5 and 3.
    EXPECT_EQ(read.dcsCodeLow, 0xA5);
    EXPECT_EQ(read.dcsCodeHigh, 3);
    EXPECT_EQ(read.GetRxDcsCode(), 0x16);
}

TEST_F(RowCodecTest, TheModulesAnswersComeFirst) {
    StdMemory record = FullRecord();
    // A bank the module counts as full shows none.
    radio.bankCounts[2] = 101;
    // The module is asked about bank 2, which the combo shows at position 3, as position 0 stands
    // for no bank. A count of 100 still shows the bank, 101 does not.
    EXPECT_EQ(Cell(Fill(record), COL_BANK)->value, 0);
    radio.bankCounts[2] = 100;
    EXPECT_EQ(Cell(Fill(record), COL_BANK)->value, 3);

    // Steps through the module's own list, both ways.
    radio.ownSteps = true;
    // With the module's list a position is the code less 20, so 24 and 23 appear at 4 and 3 and
    // are read back by adding 20.
    record.step = 24;
    record.txStep = 23;
    const RowCodec::Fill fill = Fill(record);
    EXPECT_EQ(Cell(fill, COL_STEP)->value, 4);
    EXPECT_EQ(Cell(fill, COL_TX_STEP)->value, 3);

    // The module's direction wins over the cell's.
    radio.direction = 4;
    // The cells still hold the direction of the record; the 4 can only come from the module.
    StdMemory read;
    ASSERT_TRUE(codec.ReadRow(CellsAfter(fill), StdMemory{}, 0, read));
    EXPECT_EQ(read.offsetDirection, 4);
    EXPECT_EQ(read.step, 24);
    EXPECT_EQ(read.txStep, 23);
}

} // namespace
