// Channel records put into grid rows by the view and read back from them (the conversion itself is the row
// codec's, tested without a window in tests/RowCodecTests.cpp), and the rules that keep a row consistent
// while the user edits it, through a small radio view with a column for every field, its own value lists
// and the real band plan.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/frame.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Services/ISettingsStore.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/AutoModeInfo.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/tests/RowRecords.h"
#include "testing/TestEnv.h"

namespace {

using namespace sheetbase::test;
using plat::CSpreadSheet;

// These are the cell types FullLayout assigns. They are declared short because LayoutColumn keeps
// a short and BuildLayout hands it straight to SetCellType.
constexpr short kEdit = plat::SS_CELL_TYPE_EDIT;
constexpr short kCombo = plat::SS_CELL_TYPE_COMBOBOX;
constexpr short kCheck = plat::SS_CELL_TYPE_CHECKBOX;
constexpr short kNumber = plat::SS_CELL_TYPE_NUMBER;

// The radio module's own column in the layout; its hooks keep it in byte 82 of the record.
constexpr int kModuleColumn = 60;
// Byte 82 is also digitalArea[6], so that area starts at byte 76. SpecialColumnsFillRow and
// SpecialColumnsReadRow move it between record and cell.
constexpr size_t kModuleByte = 82;

// One grid column of the test layout. Its index in the vector fixes its place: BuildLayout makes
// entry i grid column i + 1, and GetColumnInformation answers for the same zero-based i.
struct LayoutColumn {
    // This is the column's identity, not its position. FindColumn turns it into the grid column
    // number, so tests keep working when the layout is reordered.
    int colId;
    short cellType;
    int entries; // combo entries "v0", "v1"...; 0 for the offset list or a cell without a list
};

// Every framework column, one module column, and the channel-number column the codec never converts.
std::vector<LayoutColumn> FullLayout() {
    // A combo selection is a position in the list, not the value in the record, so the entry count
    // has to cover the highest position a test selects. Transmit power 0, for instance, sits at
    // position 2 and needs three entries.
    std::vector<LayoutColumn> layout = {
        {COL_RX_FREQUENCY, kEdit, 0},
        {COL_TX_FREQUENCY, kEdit, 0},
        {COL_OFFSET_FREQUENCY, kCombo, 0},
        {COL_OFFSET_DIRECTION, kCombo, 5},
        {COL_OFFSET_REVERSE, kCheck, 0},
        {COL_OPERATING_MODE, kCombo, 4},
        {COL_NAME, kEdit, 0},
        {COL_SHOW_NAME, kCheck, 0},
        {COL_TONE_MODE, kCombo, 6},
        {COL_CTCSS, kCombo, 50},
        {COL_RX_CTCSS, kCombo, 50},
        {COL_DCS, kCombo, 104},
        {COL_RX_DCS, kCombo, 104},
        {COL_DCS_POLARITY, kCombo, 4},
        {COL_TX_POWER, kCombo, 3},
        {COL_SKIP, kCombo, 3},
        {COL_STEP, kCombo, 5},
        {COL_TX_STEP, kCombo, 5},
        {COL_MASK, kCheck, 0},
        {COL_ATTENUATOR, kCheck, 0},
        {COL_TX_INHIBIT, kCheck, 0},
        {COL_ANI_CODE, kCombo, 8},
        {COL_PAGER, kCombo, 4},
        {COL_PAGER_CHANNEL, kCombo, 4},
        {COL_PAGER_CODE, kCombo, 4},
        {COL_FLAG_25, kCheck, 0},
        {COL_FLAG_26, kCheck, 0},
    };
    // The 24 bank checkboxes take their ids from BankColumn, so they are added by a loop between
    // the two literal tables.
    for (int bank = 1; bank <= 24; ++bank)
        layout.push_back({BankColumn(bank), kCheck, 0});
    // Column 104 at the end is the channel number. It is laid out like the others but belongs to
    // no record field.
    const std::vector<LayoutColumn> rest = {
        {COL_BANK, kCombo, 5},
        {COL_BANK_CHANNEL, kNumber, 0},
        {COL_COMMENT, kEdit, 0},
        {COL_CLOCK_SHIFT, kCheck, 0},
        {COL_HALF_DEVIATION, kCheck, 0},
        {COL_FIELD_56, kCombo, 64},
        {COL_FIELD_57, kCombo, 64},
        {COL_FIELD_58, kCombo, 16},
        {COL_FIELD_59, kCombo, 16},
        {kModuleColumn, kEdit, 0},
        {COL_FIELD_70, kCombo, 8},
        {COL_LATITUDE, kEdit, 0},
        {COL_LONGITUDE, kEdit, 0},
        {COL_TX_OPERATING_MODE, kCombo, 3},
        {COL_UTC_OFFSET, kEdit, 0},
        {COL_FIELD_86, kCombo, 4},
        {COL_FIELD_88, kCombo, 256},
        {COL_FIELD_90, kCombo, 16},
        {COL_FIELD_91, kCombo, 4},
        {COL_FIELD_92, kCheck, 0},
        {COL_FIELD_93, kCheck, 0},
        {COL_FIELD_94, kCheck, 0},
        {COL_COLOR_CODE, kCombo, 16},
        {COL_FIELD_98, kCombo, 4},
        {COL_FIELD_99, kCombo, 4},
        {COL_FIELD_101, kCombo, 64},
        {COL_FIELD_102, kCombo, 256},
        {COL_FIELD_103, kCheck, 0},
        {104, kNumber, 0},
    };
    // Appended behind the banks, so the vector order, and with it the grid order, is first table,
    // banks 1 to 24, then this one.
    layout.insert(layout.end(), rest.begin(), rest.end());
    return layout;
}

// A band's own step list, in combo order.
int32_t kStepsWith6250[] = {0, 1, 2, 4, 7, 9, -1};

// A document whose answers the test sets: which frequencies and offsets it refuses, what rule it
// reports for a band, and which channels it holds. It also counts or logs what the view asks of
// it. Apart from its settable limits it leaves validation to CBaseDocument, so the real band plan
// still applies.
class TestDoc : public CBaseDocument {
public:
    // Both the grid's row count and GetNumberOfMemoryChannels come from this number. It matches
    // the size of records; a larger value would give rows for which GetMemoryChannel returns null.
    LONG channels = 12;
    // Exact values in Hz that are refused on top of whatever the base class refuses. A neighbour
    // 100 Hz away is not affected.
    std::set<DWORD> refusedFrequencies;
    // The limit in Hz is inclusive: 20000000 passes this test and goes on to the base check, while
    // 45000000 is refused here.
    DWORD largestOffset = 20000000;

    // The first sheet's channels, and the sends asked for.
    std::vector<StdMemory> records = std::vector<StdMemory>(12);
    // Counts the calls to TransferToRadio. A value still at 0 after a send was asked for shows
    // that the view stopped before the transfer.
    int toRadio = 0;

    explicit TestDoc(wxChar model) { m_chModel = model; }
    LONG GetNumberOfMemoryChannels(int) override { return channels; }
    // Channels count from 0 while grid rows count from 1, so row 1 belongs to records[0]. Sheet 2
    // and channels out of range get null. The pointer leads into the vector, so records must not
    // be resized while a caller still holds one.
    StdMemory* GetMemoryChannel(int channel, int sheet) override {
        return sheet == 1 && channel >= 0 && channel < static_cast<int>(records.size()) ? &records[channel]
                                                                                        : nullptr;
    }
    void TransferToRadio() override { ++toRadio; }
    // The refused set is looked up first and ends the check at once; a frequency outside it must
    // still satisfy the base class.
    bool ValidateFrequency(DWORD frequency, int band) override {
        return !refusedFrequencies.count(frequency) && CBaseDocument::ValidateFrequency(frequency, band);
    }
    bool ValidateOffsetFrequency(DWORD offset) override {
        return offset <= largestOffset && CBaseDocument::ValidateOffsetFrequency(offset);
    }
    // These values are recognisable on purpose in the null-record test: 146520000 shows as
    // "146.52000", and power 1 and step 4 come back from the row.
    void SetChannelDefaults(StdMemory* record) override {
        record->rxFrequency = 146520000;
        record->txFrequency = 146520000;
        record->txPower = 1;
        record->step = 4;
    }
    // What the radio says a band takes; none by default. The questions asked, as (frequency, band).
    std::optional<FrequencyRule> rule;
    // Kept in the order asked, so a test can check both what was asked and that it was asked once.
    std::vector<std::pair<DWORD, int>> ruleAsked;
    // The question is logged even when there is no rule to give. Without a rule the function
    // returns false and leaves out untouched.
    bool GetFrequencyRule(DWORD frequency, int band, FrequencyRule& out) override {
        ruleAsked.emplace_back(frequency, band);
        if (rule)
            out = *rule;
        return rule.has_value();
    }
};

// A radio view with a column table, value lists and the module hooks the rules call.
class CodecView : public CFormExEx {
public:
    using CFormExEx::m_bCellChanged;
    using CFormExEx::m_bOperatingModeColumns;
    using CFormExEx::m_bProgrammaticChange;
    using CFormExEx::m_bShowSimplexOffset;
    using CFormExEx::m_bToneColumns;
    using CFormExEx::m_chDecimal;
    using CFormExEx::m_chModel;
    using CFormExEx::m_nMaxOffset;
    using CFormExEx::m_nRadioType;
    using CFormExEx::m_nSheetCount;
    using CFormExEx::m_nToneSet;
    using CFormExEx::m_pSettings;
    using CFormExEx::m_Spread;
    using CFormExEx::m_strWork;
    using CFormExEx::m_ValueLists;

    // The order matters: SetCTCSSToneArray puts its own CTCSS list into m_ValueLists, and
    // assigning RadioLists() afterwards would replace it.
    explicit CodecView(std::vector<LayoutColumn> columns) : CFormExEx(102), layout(std::move(columns)) {
        m_ValueLists = RadioLists();
        m_chModel = 'Y';
        m_bToneColumns = true;
        m_bOperatingModeColumns = true;
        SetCTCSSToneArray();
    }

    // Shared by the view and the fixture: GetColumnInformation answers from it, and BuildLayout
    // shapes the grid by it. Changing it after BuildLayout would make the two disagree.
    std::vector<LayoutColumn> layout;
    std::set<int> hiddenForRadio; // columns the table marks as not shown
    bool rxColumnsForRadio = true;
    int pairDirection = 0; // -1: no direction fits a transmit frequency
    // The hooks append here in the order they run. Tests compare the last entry or the whole list,
    // so a new hook that logs can change what they expect.
    std::vector<std::string> calls;

    // An index outside the layout leaves the outputs as the caller set them, colId included. For a
    // valid index just the id and the visibility are written; the other outputs keep the caller's
    // values.
    void GetColumnInformation(int, int index, int*, int* colId, int*, int*, int*, int*, int*,
                              bool* visible) override {
        if (index < 0 || index >= static_cast<int>(layout.size()))
            return;
        *colId = layout[index].colId;
        *visible = !hiddenForRadio.count(layout[index].colId);
    }
    bool IsColumnForRadio(int) override { return rxColumnsForRadio; }
    int rowBand = -1; // the band every row is kept to
    int GetBandForChannelAndSheet(int, int) override { return rowBand; }
    // Logs without calling the base class or touching a cell, so a row the view initialises keeps
    // exactly what the test typed into it.
    void InitRow(LONG row) override { calls.push_back("InitRow " + std::to_string(row)); }
    // The log entry holds the frequency in Hz and then the row, such as "ToggleStepList 146940000
    // 1". The row's step list itself is not changed.
    void ToggleStepList(DWORD rxHz, LONG row) override {
        calls.push_back("ToggleStepList " + std::to_string(rxHz) + " " + std::to_string(row));
    }
    // The base class calculates as usual; with pairDirection at -1 the direction alone is
    // overwritten, and the offset is still the base's. That reaches the case of a pair no
    // direction fits without needing a special band plan.
    LONG CalcOffsetFrequency(LONG rxHz, LONG txHz, int* direction) override {
        const LONG offset = CFormExEx::CalcOffsetFrequency(rxHz, txHz, direction);
        if (pairDirection == -1)
            *direction = -1;
        return offset;
    }
    // The exception comes up in the middle of a row fill, after work on the row may have begun.
    // That is what the failed-fill test needs to see how FillRow cleans up.
    void ToggleComboForOperatingMode(int mode, LONG) override {
        if (mode == failingMode)
            throw std::runtime_error("mode table missing");
    }
    // With -1 the hook throws for no mode the records hold. A test sets the mode that is to fail.
    int failingMode = -1;
    // The byte is shown in decimal, so 77 appears as "77". SpecialColumnsReadRow reverses this
    // with wxAtoi, and the two must agree on the format or the round trip breaks.
    void SpecialColumnsFillRow(LONG row, StdMemory* record, bool) override {
        SetCellText(kModuleColumn, row, wxString::Format("%u", record->Bytes()[kModuleByte]));
    }
    void SpecialColumnsReadRow(LONG row, StdMemory* record) override {
        // Logged before the byte is read, so a test can tell that the hook was skipped for a row
        // not in use.
        calls.emplace_back("SpecialColumnsReadRow");
        record->Bytes()[kModuleByte] = static_cast<uint8_t>(wxAtoi(GetCellText(kModuleColumn, row)));
    }
};

// Gives each test a fresh document and a live view in a window, with FullLayout on two sheets of
// 12 rows. The cells start empty and sheet 1 is current; tests fill rows through the view and read
// them back with Read.
class GridRowTest : public testing::Test {
protected:
    // The manager and the main frame must exist before MakeView, which registers the document with
    // the one and parents the child frame to the other.
    void SetUp() override {
        m_manager = std::make_unique<wxDocManager>();
        m_main = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(900, 600));
        m_main->Show();
        MakeView(FullLayout());
    }
    void TearDown() override {
        // What a test changed is not to be saved.
        doc->Modify(false);
        // In wxWidgets a document whose last view goes away deletes itself once it has no changes
        // to ask about. Deleting the view therefore takes the document with it, and doc must not
        // be used from here on.
        delete view;
        m_main->Destroy();
        // Destroy() on a top-level window merely queues it. Idle processing deletes what is
        // queued, so the frame is gone before the manager is released and before the next test
        // builds its own.
        wxTheApp->ProcessIdle();
        m_manager.reset();
    }

    // The document is registered first, then the view gets its frame and its document, and
    // OnCreate runs after that. If OnCreate fails, the ASSERT leaves before BuildLayout uses
    // m_Spread, but it ends this function alone and not its caller.
    void MakeView(std::vector<LayoutColumn> layout, wxChar model = 'Y') {
        doc = new TestDoc(model);
        m_manager->AddDocument(doc);
        view = new CodecView(std::move(layout));
        auto* frame =
            new wxDocChildFrame(doc, view, m_main, wxID_ANY, "Radio", wxDefaultPosition, wxSize(800, 500));
        view->SetDocument(doc);
        ASSERT_TRUE(view->OnCreate(doc, 0));
        BuildLayout();
        frame->Show();
        view->Activate(true);
    }

    // Sets up both sheets alike, so that tests can check what reaches the sheet that is not
    // current. Column by column it stores the id, then gives rows 1 to the last their cell type
    // and list in a single block.
    void BuildLayout() {
        CSpreadSheet* grid = view->m_Spread;
        const int rows = doc->channels;
        const int cols = static_cast<int>(view->layout.size());
        // Position 0 is the blank entry for no offset, 1 is 600 kHz and 2 is 5.00 MHz. The offset
        // tests rely on these positions.
        const wxString offsets = " \t600 kHz\t5.00 MHz";
        grid->SetSheetCount(2);
        for (int sheet = 1; sheet <= 2; ++sheet) {
            grid->SetSheet(sheet);
            grid->SetMaxRows(rows);
            grid->SetMaxCols(cols);
            for (int i = 0; i < cols; ++i) {
                const LayoutColumn& c = view->layout[i];
                grid->SetCol(i + 1);
                // The id travels with the column as item data, separate from the column number i +
                // 1 used to address it.
                grid->SetColItemData(c.colId);
                grid->SetCol2(i + 1);
                grid->SetRow(1);
                grid->SetRow2(rows);
                // From here the setters act on the block from the current column and row 1 to
                // column and row set by SetCol2 and SetRow2. Without it just the cell in row 1
                // would get its type and list.
                grid->SetBlockMode(true);
                grid->SetCellType(c.cellType);
                // Keeps decimals out of number cells, so bank channel 17 is shown as "17".
                if (c.cellType == kNumber)
                    grid->SetTypeNumberDecPlaces(0);
                if (c.colId == COL_OFFSET_FREQUENCY) {
                    grid->SetTypeComboBoxList(offsets);
                    // The list must accept text it does not hold, because tests type offsets such
                    // as "45.00 MHz" into this column.
                    grid->SetTypeComboBoxEditable(true);
                } else if (c.entries > 0) {
                    // Tabs separate the entries, with none before the first: three entries give
                    // "v0", "v1" and "v2". The digit equals the position, so typing "v1" into a
                    // combo cell picks position 1.
                    wxString list;
                    for (int e = 0; e < c.entries; ++e)
                        list << (e ? "\t" : "") << "v" << e;
                    grid->SetTypeComboBoxList(list);
                }
                // Switched off before the next column is addressed, and so that later reads and
                // writes act on a single cell.
                grid->SetBlockMode(false);
            }
        }
        // Tests work on the current sheet without naming it, so the loop's last sheet must not
        // stay selected.
        grid->SetSheet(1);
    }

    int Col(int colId) { return view->FindColumn(colId); }
    // Moves the grid's current column and row to the cell it asks about. Code that set them
    // earlier has to set them again afterwards.
    bool Locked(int colId, int row) {
        view->m_Spread->SetCol(Col(colId));
        view->m_Spread->SetRow(row);
        return view->m_Spread->GetLock();
    }
    // Starts from a zeroed record, so a byte no column supplies reads as 0. The row must hold a
    // receive frequency, or the expectation fails. It is an EXPECT because GoogleTest's ASSERT
    // macros cannot be used in a function that returns a value.
    StdMemory Read(int row) {
        StdMemory record{};
        EXPECT_TRUE(view->ReadRow(row, &record));
        return record;
    }

    // Plain pointers: the wxWidgets document framework controls these lifetimes, and TearDown ends
    // them by deleting the view.
    TestDoc* doc = nullptr;
    CodecView* view = nullptr;
    wxFrame* m_main = nullptr;

private:
    std::unique_ptr<wxDocManager> m_manager;
};

// The full record, with the module's own byte set too.
StdMemory ModuleRecord() {
    StdMemory r = FullRecord();
    r.Bytes()[kModuleByte] = 77;
    return r;
}

// ---- Round trip

TEST_F(GridRowTest, RecordsWithEveryFieldSetReadBackUnchanged) {
    // Each case gets a row of its own, so nothing left by an earlier case can make a later one
    // pass.
    int row = 1;
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.what);
        StdMemory record = ModuleRecord();
        c.change(record);
        // A marker that must survive the fill but must not come back from the grid, since no
        // column carries these two bytes.
        record.reserved60 = 0xBEEF;
        // FillRow may write into the record it is given, so it gets a copy and record stays as the
        // reference.
        StdMemory filled = record;
        view->FillRow(row, &filled, true);
        EXPECT_EQ(Differences(filled, record), "") << "the fill rewrote a field the sheet shows";

        StdMemory read;
        // With a pattern instead of zeros, a field the reader forgets to write shows up as a
        // difference rather than passing as an honest 0.
        std::memset(&read, 0x5A, sizeof read);
        ASSERT_TRUE(view->ReadRow(row, &read));
        StdMemory expected = record;
        expected.reserved60 = 0x5A5A; // the reader keeps what its caller's record held there
        EXPECT_EQ(Differences(read, expected), "");
        ++row;
    }
}

TEST_F(GridRowTest, TheGridCarriesNoReservedBitsButKeepsTheAreasAndBytes60To61OnFill) {
    // Bits and bytes that lack a column are set to non-zero values here, so the checks below can
    // tell what the fill clears from what it leaves alone.
    StdMemory record = ModuleRecord();
    record.reserved0Bit5 = 1;
    record.reserved50Bit7 = 1;
    record.reserved53High = 0xA;
    record.reserved70Bits1to3 = 5;
    record.toneSet = 3;
    record.latitudeFlag = 1;
    record.reserved60 = 0x1234;
    record.digitalArea[6] = 0x5C; // byte 82: the module's; 83: no column at all
    record.digitalArea[7] = 0x77;
    record.extraArea[0] = 0x99;
    record.inUse = 0;
    StdMemory filled = record;
    view->FillRow(2, &filled, true);

    // The record came in marked as not in use; filling a row from it marks it as used.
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

    // Read back, the tone table is the view's and the module's own bytes are the module's to fill.
    view->m_nToneSet = 0x86;
    // The view's 0x86 is the mark 0x80 for a built list plus tone set 6. The record gets 6 without
    // the mark, and not the 3 it held before the fill.
    const StdMemory read = Read(2);
    EXPECT_EQ(read.toneSet, 6);
    EXPECT_EQ(read.digitalArea[6], 0x5C);
    // Byte 83 has no column, so it keeps the 0 from the zeroed record Read starts with, although
    // the filled record held 0x77.
    EXPECT_EQ(read.digitalArea[7], 0);
    EXPECT_EQ(read.extraArea[0], 0);
}

TEST_F(GridRowTest, CellsShowTheRecordsTextsAndSelections) {
    StdMemory record = ModuleRecord();
    // The stored offset disagrees with the frequencies on purpose: 146.94 less 146.34 MHz is 600
    // kHz, and that is what the cell must show.
    record.offsetFrequency = 1234; // the shown offset follows the two frequencies
    // The offset is in minutes: 330 is five and a half hours, shown as "+05:30".
    record.SetUtcOffset(330);
    view->FillRow(3, &record, true);
    EXPECT_EQ(view->GetCellText(COL_RX_FREQUENCY, 3), "146.94000");
    EXPECT_EQ(view->GetCellText(COL_TX_FREQUENCY, 3), "146.34000");
    EXPECT_EQ(view->GetCellText(COL_OFFSET_FREQUENCY, 3), "600 kHz");
    EXPECT_EQ(view->GetComboCurSel(COL_OFFSET_DIRECTION, 3), 1);
    EXPECT_EQ(view->GetComboCurSel(COL_TX_POWER, 3), 2); // power 0 is the list's third entry
    EXPECT_EQ(view->GetComboCurSel(COL_BANK, 3), 3);
    EXPECT_EQ(view->GetCellText(COL_BANK_CHANNEL, 3), "17");
    EXPECT_EQ(view->GetCellText(COL_UTC_OFFSET, 3), "+05:30");
    EXPECT_EQ(view->GetCellText(kModuleColumn, 3), "77");
    EXPECT_EQ(view->GetCheck(COL_FIELD_94, 3), 1);
    // The unary plus makes a copy of the value, so the comparison does not take a reference to a
    // member inside the record.
    EXPECT_EQ(+record.offsetFrequency, 1234u) << "the record keeps its stored offset";

    // The latitude and longitude of 0.0 show empty cells, and empty cells read back as 0.0.
    record.latitude = 0.0f;
    record.longitude = 0.0f;
    view->FillRow(3, &record, true);
    EXPECT_EQ(view->GetCellText(COL_LATITUDE, 3), "");
    EXPECT_EQ(view->GetCellText(COL_LONGITUDE, 3), "");
    view->SetCellText(COL_UTC_OFFSET, 3, "-08:00");
    const StdMemory read = Read(3);
    EXPECT_EQ(+read.latitude, 0.0f);
    EXPECT_EQ(+read.longitude, 0.0f);
    // Eight hours west is -480 minutes, which is 0xFE20 as a 16-bit two's complement number. The
    // high byte is stored first.
    EXPECT_EQ(read.utcOffsetBE[0], 0xFE);
    EXPECT_EQ(read.utcOffsetBE[1], 0x20);
}

TEST_F(GridRowTest, ALongNameIsSplitOnReadAndJoinedOnFill) {
    // The defaults give the row a receive frequency; without one the read below would report the
    // row as not in use.
    view->FillRow(1, nullptr, true);
    view->SetCellText(COL_NAME, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    StdMemory read = Read(1);
    // Of the 26 letters typed, the first 24 fit the record, so the name ends at X. The longName
    // flag tells that it took the split form.
    EXPECT_EQ(read.GetName(), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(read.longName, 1);
    view->FillRow(1, &read, true);
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "ABCDEFGHIJKLMNOPQRSTUVWX");

    // Without texts to write the name stays, unless the sheets are loading.
    StdMemory renamed = read;
    renamed.SetName("OTHER");
    view->FillRow(1, &renamed, false);
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "ABCDEFGHIJKLMNOPQRSTUVWX");
    // This flag stands for sheets being loaded. It is cleared right after the fill, so the check
    // that follows sees the view in its normal state.
    view->m_bProgrammaticChange = true;
    view->FillRow(1, &renamed, false);
    view->m_bProgrammaticChange = false;
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "OTHER");
}

TEST_F(GridRowTest, ARowWithoutAReceiveFrequencyReadsAsNotInUse) {
    // Row 4 was not filled before, so its receive cell is empty. The other cells get text so that
    // a reader going past the receive frequency would be noticed.
    view->SetCellText(COL_TX_FREQUENCY, 4, "146.34");
    view->SetCellText(COL_COMMENT, 4, "note");
    StdMemory read{};
    EXPECT_FALSE(view->ReadRow(4, &read));
    EXPECT_EQ(read.inUse, 0);
    EXPECT_EQ(+read.txFrequency, 0u) << "columns after the receive frequency are not read";
    EXPECT_EQ(read.GetComment(), "");
    EXPECT_TRUE(view->calls.empty()) << "the module's read hook is not called";
}

TEST_F(GridRowTest, ColumnsTheRadioDoesNotShowAreNeitherFilledNorKept) {
    // The cells exist in the grid, but the column table reports them as not shown. FillRow must
    // then clear the matching fields in the caller's record as well as skip the cells.
    view->hiddenForRadio = {COL_BANK, COL_BANK_CHANNEL, COL_COMMENT, COL_TX_POWER};
    StdMemory record = ModuleRecord();
    record.bank = 0xFF;
    record.bankChannel = -1;
    record.txPower = 1;
    view->FillRow(5, &record, true);
    EXPECT_EQ(+record.bank, 0);
    EXPECT_EQ(+record.bankChannel, 0);
    EXPECT_EQ(record.GetComment(), "");
    // This is the stored field, cleared from 1 to 0, not a combo position; in the list, power 0 is
    // the third entry.
    EXPECT_EQ(record.txPower, 0);
    EXPECT_EQ(view->GetCellText(COL_COMMENT, 5), "");
}

TEST_F(GridRowTest, ANullRecordFillsTheDocumentsDefaults) {
    // Null makes FillRow take its channel from the document, here TestDoc::SetChannelDefaults.
    // Reading the row back shows that the defaults reached the cells.
    view->FillRow(6, nullptr, true);
    EXPECT_EQ(view->GetCellText(COL_RX_FREQUENCY, 6), "146.52000");
    const StdMemory read = Read(6);
    EXPECT_EQ(read.txPower, 1);
    EXPECT_EQ(read.step, 4);
}

TEST_F(GridRowTest, ABankChangeTheModuleRefusesKeepsTheCellsBank) {
    StdMemory record = ModuleRecord();
    view->FillRow(7, &record, true);
    ASSERT_EQ(view->GetComboCurSel(COL_BANK, 7), 3);
    // Re-showing a checked row is not a load: the base refuses the change and the old bank stays.
    record.bank = 0;
    view->FillRow(7, &record, false);
    EXPECT_EQ(view->GetComboCurSel(COL_BANK, 7), 3);
    EXPECT_EQ(view->m_strWork, "2");
    // The same record filled as a load is accepted, so the refusal above came from the third
    // argument and not from the bank itself.
    view->FillRow(7, &record, true);
    EXPECT_EQ(view->GetComboCurSel(COL_BANK, 7), 1);
}

TEST_F(GridRowTest, AFillThatFailsLeavesAnEmptyRowAndTheRecordAsItWas) {
    StdMemory record = ModuleRecord();
    // The row first holds a complete channel. The empty cells checked later were therefore emptied
    // by the failed fill, not left over from a row never used.
    view->FillRow(1, &record, true);
    view->failingMode = kOperatingModeDV;
    StdMemory other = ModuleRecord();
    // This mode makes ToggleComboForOperatingMode throw inside FillRow. The exception must stay in
    // there, since one escaping would fail the test.
    other.operatingMode = kOperatingModeDV;
    other.bank = 0xFF;
    const StdMemory before = other;
    view->FillRow(1, &other, true);
    // Compared with the copy taken before the call, this shows that nothing the fill changed
    // before the failure stays in the caller's record.
    EXPECT_EQ(Differences(other, before), "");
    EXPECT_EQ(view->GetCellText(COL_RX_FREQUENCY, 1), "");
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "");
    StdMemory read{};
    EXPECT_FALSE(view->ReadRow(1, &read));
}

// ---- Edits and what follows them

struct RowState {
    // The three frequencies are in Hz. The direction is the code stored in the record, not the
    // combo position: code 7 sits at position 4.
    uint32_t rx, tx, offset;
    int direction;
};

// Fields not in RowState stay 0, so a row filled from this depends on the frequencies and
// direction alone.
StdMemory Channel(const RowState& s) {
    StdMemory r{};
    r.inUse = 1;
    r.rxFrequency = s.rx;
    r.txFrequency = s.tx;
    r.offsetFrequency = s.offset;
    r.offsetDirection = static_cast<uint8_t>(s.direction);
    return r;
}

TEST_F(GridRowTest, FrequencyOffsetAndDirectionFollowEachEdit) {
    struct Case {
        const char* what;
        RowState before;
        int editedColumn;
        wxString text;     // typed text, or
        int directionCode; // a direction chosen in the combo
        // Goes into m_bCellChanged before the check. When false, the typed receive frequency is
        // taken but transmit, offset and direction stay.
        bool cellChanged;
        RowState after;
    };
    // On the first row, 146.94 typed over simplex 146.52 selects minus, code 1, with the standard
    // 600 kHz, so transmit becomes 146.94 - 0.6 = 146.34. A new offset of 5 MHz on a plus channel
    // gives 146.4 + 5 = 151.4. Split, code 5, keeps its transmit frequency and has offset 0; code
    // 7 clears transmit.
    const Case cases[] = {
        {"receive into a minus sub-band",
         {146520000, 146520000, 0, 0},
         COL_RX_FREQUENCY,
         "146.94",
         -1,
         true,
         {146940000, 146340000, 600000, 1}},
        {"receive into a plus sub-band",
         {146940000, 146340000, 600000, 1},
         COL_RX_FREQUENCY,
         "147.3",
         -1,
         true,
         {147300000, 147900000, 600000, 2}},
        {"receive onto simplex",
         {146940000, 146340000, 600000, 1},
         COL_RX_FREQUENCY,
         "146.52",
         -1,
         true,
         {146520000, 146520000, 0, 0}},
        {"receive rewritten only when the cell was not changed",
         {146940000, 146340000, 600000, 1},
         COL_RX_FREQUENCY,
         "147.3",
         -1,
         false,
         {147300000, 146340000, 600000, 1}},
        {"transmit above receive",
         {146400000, 146400000, 0, 2},
         COL_TX_FREQUENCY,
         "147.0",
         -1,
         true,
         {146400000, 147000000, 600000, 2}},
        {"transmit below receive turns the direction",
         {146400000, 147000000, 600000, 2},
         COL_TX_FREQUENCY,
         "146.0",
         -1,
         true,
         {146400000, 146000000, 400000, 1}},
        {"transmit of a split channel",
         {146400000, 446000000, 0, 5},
         COL_TX_FREQUENCY,
         "147.0",
         -1,
         true,
         {146400000, 147000000, 0, 5}},
        {"offset of a plus channel",
         {146400000, 147000000, 600000, 2},
         COL_OFFSET_FREQUENCY,
         "5.00 MHz",
         -1,
         true,
         {146400000, 151400000, 5000000, 2}},
        {"minus chosen without an offset takes the standard one",
         {146940000, 146940000, 0, 0},
         COL_OFFSET_DIRECTION,
         "",
         1,
         true,
         {146940000, 146340000, 600000, 1}},
        {"simplex chosen",
         {146940000, 146340000, 600000, 1},
         COL_OFFSET_DIRECTION,
         "",
         0,
         true,
         {146940000, 146940000, 0, 0}},
        {"split chosen",
         {146940000, 146340000, 600000, 1},
         COL_OFFSET_DIRECTION,
         "",
         5,
         true,
         {146940000, 146340000, 0, 5}},
        {"no transmit chosen",
         {146940000, 146340000, 600000, 1},
         COL_OFFSET_DIRECTION,
         "",
         7,
         true,
         {146940000, 0, 0, 7}},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StdMemory record = Channel(c.before);
        view->FillRow(row, &record, true);
        if (c.directionCode >= 0) {
            // Turns the code into its combo position by searching kDirections. There is no end
            // check, so a case may use just the codes that table holds.
            short position = 0;
            while (kDirections[position] != c.directionCode)
                ++position;
            view->SetComboCurSel(COL_OFFSET_DIRECTION, row, position);
        } else {
            view->SetCellText(c.editedColumn, row, c.text);
        }
        // Text set by the test does not come through keyboard editing, so the flag is set by hand.
        view->m_bCellChanged = c.cellChanged;
        // No answers are prepared, because a valid edit must not ask or report anything; the empty
        // call list below checks that.
        plat::ScriptedMessageBoxes boxes;
        EXPECT_TRUE(view->ValidateCell(Col(c.editedColumn), row, true));
        EXPECT_TRUE(boxes.Calls().empty());
        const StdMemory read = Read(row);
        EXPECT_EQ(+read.rxFrequency, c.after.rx);
        EXPECT_EQ(+read.txFrequency, c.after.tx);
        EXPECT_EQ(+read.offsetFrequency, c.after.offset);
        EXPECT_EQ(read.offsetDirection, c.after.direction);
        ++row;
    }
}

TEST_F(GridRowTest, ReceiveEditsRewriteTheTextAndAdaptTheRowsLists) {
    StdMemory record = Channel({146520000, 146520000, 0, 0});
    view->FillRow(1, &record, true);
    view->SetCellText(COL_RX_FREQUENCY, 1, "146.94");
    view->m_bCellChanged = true;
    ASSERT_TRUE(view->ValidateCell(Col(COL_RX_FREQUENCY), 1, true));
    // The accepted entry is rewritten with five decimals, and the hook receives the new frequency
    // in Hz together with the row.
    EXPECT_EQ(view->GetCellText(COL_RX_FREQUENCY, 1), "146.94000");
    EXPECT_EQ(view->calls.back(), "ToggleStepList 146940000 1");
}

TEST_F(GridRowTest, ANewChannelGetsTheModulesDefaultsInsteadOfTheAutomaticOffset) {
    view->SetCellText(COL_RX_FREQUENCY, 2, "146.94");
    view->m_bCellChanged = true;
    ASSERT_TRUE(view->ValidateCell(Col(COL_RX_FREQUENCY), 2, true));
    // Comparing the whole list shows that a row which had no channel goes to InitRow and gets no
    // step-list call. Since the test's InitRow writes nothing, an automatic offset would show up
    // as 146.34 in the transmit cell.
    EXPECT_EQ(view->calls, std::vector<std::string>{"InitRow 2"});
    EXPECT_EQ(view->GetCellText(COL_TX_FREQUENCY, 2), "");
}

TEST_F(GridRowTest, ClearingTheReceiveFrequencyEmptiesTheRow) {
    StdMemory record = ModuleRecord();
    view->FillRow(3, &record, true);
    view->SetCellText(COL_RX_FREQUENCY, 3, "");
    EXPECT_TRUE(view->ValidateCell(Col(COL_RX_FREQUENCY), 3, true));
    EXPECT_EQ(view->GetCellText(COL_TX_FREQUENCY, 3), "");
    EXPECT_EQ(view->GetCellText(COL_NAME, 3), "");
    EXPECT_EQ(view->GetCellText(COL_COMMENT, 3), "");
}

TEST_F(GridRowTest, NoTransmitLocksTransmitAndOffsetUntilAnotherDirection) {
    StdMemory record = Channel({146940000, 146340000, 600000, 1});
    view->FillRow(1, &record, true);
    // Position 4 is the code for no transmit. Choosing it empties the transmit cell and locks both
    // cells that depend on it.
    view->SetComboCurSel(COL_OFFSET_DIRECTION, 1, 4);
    ASSERT_TRUE(view->ValidateCell(Col(COL_OFFSET_DIRECTION), 1, true));
    EXPECT_EQ(view->GetCellText(COL_TX_FREQUENCY, 1), "");
    EXPECT_TRUE(Locked(COL_TX_FREQUENCY, 1));
    EXPECT_TRUE(Locked(COL_OFFSET_FREQUENCY, 1));
    // Here the direction code comes first and the row second, while SetOffsetFrequency takes the
    // row first. Plus, code 2, on row 1 frees the two cells again.
    view->SetOffsetDirection(2, 1);
    EXPECT_FALSE(Locked(COL_TX_FREQUENCY, 1));
    EXPECT_FALSE(Locked(COL_OFFSET_FREQUENCY, 1));
}

TEST_F(GridRowTest, NameEditsAreKeptAsTyped) {
    StdMemory record = ModuleRecord();
    view->FillRow(1, &record, true);
    view->SetCellText(COL_NAME, 1, "W1AW Net");
    EXPECT_TRUE(view->ValidateCell(Col(COL_NAME), 1, true));
    const StdMemory read = Read(1);
    EXPECT_EQ(read.GetName(), "W1AW Net");
    // Eight characters do not need the long form, so the flag is 0, unlike for the 24 characters
    // in the long-name test.
    EXPECT_EQ(read.longName, 0);
    EXPECT_EQ(+read.txFrequency, +record.txFrequency);
}

// ---- Modes and the columns they lock

TEST_F(GridRowTest, OperatingAndToneModesLockTheColumnsTheyDoNotUse) {
    const std::vector<int> toneColumns = {COL_TONE_MODE, COL_CTCSS,        COL_RX_CTCSS, COL_DCS,
                                          COL_RX_DCS,    COL_DCS_POLARITY, COL_FIELD_57};
    // Collects the locked columns of a row as a set, so a comparison finds a missing lock as well
    // as one too many.
    auto lockedOf = [&](int row) {
        std::set<int> locked;
        for (int colId : toneColumns)
            if (Locked(colId, row))
                locked.insert(colId);
        return locked;
    };
    StdMemory record = ModuleRecord();
    record.toneMode = 1; // tone: the CTCSS column alone
    view->FillRow(1, &record, true);
    EXPECT_EQ(lockedOf(1),
              (std::set<int>{COL_RX_CTCSS, COL_DCS, COL_RX_DCS, COL_DCS_POLARITY, COL_FIELD_57}));

    // DV locks all seven tone columns, the tone mode included. Its combo position is 2.
    view->SetOperatingMode(kOperatingModeDV, 1);
    EXPECT_EQ(lockedOf(1), std::set<int>(toneColumns.begin(), toneColumns.end()));
    EXPECT_EQ(view->GetComboCurSel(COL_OPERATING_MODE, 1), 2);

    // Leaving DV must not free everything: the row's tone mode is still 1, so the locks are those
    // seen before the switch.
    view->SetOperatingMode(0, 1);
    EXPECT_EQ(lockedOf(1),
              (std::set<int>{COL_RX_CTCSS, COL_DCS, COL_RX_DCS, COL_DCS_POLARITY, COL_FIELD_57}));

    // DCS with the receive DCS column shown and the row not a split-tone row.
    view->ToggleToneModes(1, 3);
    EXPECT_EQ(lockedOf(1), (std::set<int>{COL_CTCSS, COL_RX_CTCSS, COL_RX_DCS, COL_FIELD_57}));

    // Without the tone-column option a mode locks nothing more.
    view->m_bToneColumns = false;
    view->ToggleToneModes(1, 0);
    EXPECT_EQ(lockedOf(1), (std::set<int>{COL_CTCSS, COL_RX_CTCSS, COL_RX_DCS, COL_FIELD_57}));
    view->m_bToneColumns = true;
    view->ToggleToneModes(1, 0);
    EXPECT_EQ(lockedOf(1),
              (std::set<int>{COL_CTCSS, COL_RX_CTCSS, COL_DCS, COL_RX_DCS, COL_DCS_POLARITY, COL_FIELD_57}));
}

TEST_F(GridRowTest, AutomaticModeLocksAsTheBandEdgeModeOfTheFrequency) {
    StdMemory record = ModuleRecord();
    record.rxFrequency = 146520000;
    record.toneMode = 1;
    view->FillRow(1, &record, true);
    BYTE mode = 0, step = 0;
    // The expectations below rest on the table giving mode 0 here, so this is an ASSERT: a changed
    // table ends the test at its cause instead of in confusing lock failures.
    CAutoModeInfo::GetAutoModes(146520000, 0, mode, step);
    ASSERT_EQ(mode, 0) << "146.52 MHz is FM in the automatic-mode table";
    // Code 32 is the automatic mode. The locks must follow the mode found for 146.52 MHz: with
    // tone mode 1 the CTCSS column stays free and DCS is locked.
    view->ToggleOperatingModes(1, 32);
    EXPECT_FALSE(Locked(COL_TONE_MODE, 1));
    EXPECT_FALSE(Locked(COL_CTCSS, 1));
    EXPECT_TRUE(Locked(COL_DCS, 1));
}

// ---- Refused entries

// Row 1 holds a channel of the document and the user has typed text into its cell of colId; the cell
// check's answer. shown, when given, gets what the cell showed before.
bool CheckTypedCell(CodecView& view, int colId, const wxString& text, wxString* shown = nullptr,
                    const RowState& channel = {146400000, 147000000, 600000, 2}) {
    StdMemory record = Channel(channel);
    // Goes through SetChannelData rather than FillRow so that the document holds the channel too;
    // the refusal test later checks that doc->records[0] is untouched.
    view.SetChannelData(&record, 1);
    // Has to be read before the typed text replaces it, because the caller uses it to put the cell
    // right again.
    if (shown)
        *shown = view.GetCellText(colId, 1);
    // The cell is made the active one, as it would be while the user types in it. Saving and
    // sending come back to this cell later.
    view.m_Spread->SetActiveCell(view.FindColumn(colId), 1);
    view.SetCellText(colId, 1, text);
    view.m_bCellChanged = true;
    return view.ValidateCell(view.FindColumn(colId), 1, true);
}

TEST_F(GridRowTest, InvalidEntriesAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        int colId;
        wxString text;
        wxChar model;
        bool stepsWith6250;
        wxString message;
        RowState channel = {146400000, 147000000, 600000, 2};
        const char* putRight = nullptr; // what puts the cell right; else what it held
    };
    const wxString notOn2500 = "The radio does not allow frequencies on 2.5 kHz steps.";
    // The frequency cases are refused through refusedFrequencies; frequency and step list then
    // decide the text. 145012500 Hz is an odd multiple of 2500, and 145012500 / 5000 = 29002.5
    // gives the example. 136.0025 lies on that raster too but gets the plain text, as does 850,
    // which falls between the two cellular ranges, while 870 falls inside the second one.
    const Case cases[] = {
        {"2.5 kHz raster, no 6.25 kHz step", COL_RX_FREQUENCY, "145.0125", 'Y', false,
         notOn2500 + "\nFrequencies must be evenly divisible by 5000 or 12500.\nExample:\n145012500 / 5000 = "
                     "29002.500000"},
        {"2.5 kHz raster with a 6.25 kHz step", COL_RX_FREQUENCY, "145.0125", 'Y', true,
         notOn2500 + "\nFrequencies must be evenly divisible by 5000 or 6250.\nExample:\n145012500 / 5000 = "
                     "29002.500000"},
        {"2.5 kHz raster below 137 MHz", COL_RX_FREQUENCY, "136.0025", 'Y', false,
         "Enter a valid Receive Frequency"},
        {"between the cellular bands", COL_RX_FREQUENCY, "850", 'Y', false,
         "Enter a valid Receive Frequency"},
        {"cellular", COL_RX_FREQUENCY, "870", 'Y', false,
         "US Cellular frequencies between\n824 - 849 MHz and 869 - 894 MHz\nare not allowed."},
        {"transmit", COL_TX_FREQUENCY, "870", 'Y', false, "Enter a valid Transmit Frequency"},
        {"offset on a 50 kHz radio", COL_OFFSET_FREQUENCY, "45.00 MHz", 'Y', false,
         "Enter a valid Offset Frequency between 0 MHz and 20.000 MHz and on a 50 kHz step."},
        {"offset", COL_OFFSET_FREQUENCY, "45.00 MHz", 'I', false,
         "Enter a valid Offset Frequency between 0 MHz and 20.000 MHz."},
        // Plus stored 12 kHz above: Minus uses that offset too, Split does not.
        {"minus over an offset off the 50 kHz steps",
         COL_OFFSET_DIRECTION,
         "v1",
         'Y',
         false,
         "Enter a valid Offset Frequency between 0 MHz and 20.000 MHz and on a 50 kHz step.",
         {146400000, 146412000, 12000, 2},
         "v3"},
    };
    // The typed frequencies of the cases in Hz. The offset cases need no entry, as they fail on
    // the offset itself.
    doc->refusedFrequencies = {145012500, 136002500, 850000000, 870000000};
    // TestDoc holds channels for sheet 1 alone, so the view is set to a single sheet before saving
    // and sending.
    view->m_nSheetCount = 1;
    const wxString file = suitetest::MakeTempDir("save") + "/Row.radio";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->m_chModel = c.model;
        // Set anew for each case, so the step list of the case before does not carry over. It
        // decides whether the message names 12500 or 6250.
        view->m_ValueLists[VL_STEP] =
            c.stepsWith6250 ? ValueList{kStepsWith6250, static_cast<int32_t>(std::size(kStepsWith6250))}
                            : ValueList{kSteps, static_cast<int32_t>(std::size(kSteps))};
        plat::ScriptedMessageBoxes boxes;
        // One answer for each expected box: the cell check, the save and the send.
        boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
        wxString before;
        EXPECT_FALSE(CheckTypedCell(*view, c.colId, c.text, &before, c.channel));
        // Back in the cell to correct it, except for the transmit frequency.
        EXPECT_EQ(view->m_Spread->GetEditMode(), c.colId != COL_TX_FREQUENCY);
        // Leaves the editor, so the save below starts from the same state whichever column was
        // refused.
        view->m_Spread->SetEditMode(false);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.message);
        EXPECT_EQ(boxes.Calls()[0].caption, "Data Error");
        EXPECT_EQ(boxes.Calls()[0].style, MB_OK);
        // The user stays in the cell with what was typed; nothing else in the row moved.
        EXPECT_EQ(view->GetCellText(c.colId, 1), c.text);
        const int other = c.colId == COL_RX_FREQUENCY ? COL_TX_FREQUENCY : COL_RX_FREQUENCY;
        // The cell on the other side of the pair must keep its frequency: transmit 147.0 MHz after
        // a receive edit, otherwise receive 146.4 MHz.
        EXPECT_EQ(view->GetLong(other, 1), c.colId == COL_RX_FREQUENCY ? 147000000 : 146400000);

        // Saving and sending come next: each shows the message again and writes nothing; the document keeps
        // the channel as it was, neither the typed text nor an emptied channel.
        const StdMemory stored = doc->records[0];
        ASSERT_EQ(+stored.rxFrequency, 146400000u);
        EXPECT_FALSE(doc->OnSaveDocument(file));
        view->OnRadioSendDataTo();
        ASSERT_EQ(boxes.Calls().size(), 3u);
        EXPECT_EQ(boxes.Calls()[1].text, c.message);
        EXPECT_EQ(boxes.Calls()[2].text, c.message);
        EXPECT_EQ(doc->toRadio, 0);
        EXPECT_FALSE(wxFileExists(file));
        EXPECT_EQ(std::memcmp(&doc->records[0], &stored, sizeof stored), 0);
        view->m_Spread->SetEditMode(false);
        EXPECT_EQ(view->GetCellText(c.colId, 1), c.text);

        // Put right, the entry is taken and the channel saved as the row shows it.
        view->SetCellText(c.colId, 1, c.putRight ? wxString(c.putRight) : before);
        // The test does not call ValidateCell again; saving checks the corrected cell on its own.
        // The box count staying at 3 shows that it was accepted without a message.
        EXPECT_TRUE(doc->OnSaveDocument(file));
        EXPECT_EQ(boxes.Calls().size(), 3u);
        const StdMemory shown = Read(1);
        EXPECT_EQ(+doc->records[0].rxFrequency, 146400000u);
        EXPECT_EQ(+doc->records[0].txFrequency, +shown.txFrequency);
        EXPECT_EQ(+doc->records[0].offsetDirection, +shown.offsetDirection);
        // The path is shared by the cases, and the next one checks that a refused save creates no
        // file there.
        wxRemoveFile(file);
    }
}

TEST_F(GridRowTest, ARefusedFrequencyIsToldWhatTheRadioTakesThereWhenTheRadioSays) {
    // Lower limit, upper limit and steps, in Hz. They appear in the message as MHz with five
    // decimals and as kHz with at most two, so 8333 becomes 8.33.
    doc->rule = CBaseDocument::FrequencyRule{144000000, 147995000, {5000, 6250, 8333, 12500}};
    doc->refusedFrequencies = {145012300, 136002500};
    struct Case {
        const char* what;
        int colId;
        wxString text;
        int rowBand;
        wxChar decimal;
        DWORD asked;
        wxString message;
    };
    const wxString anyBand =
        "\nBetween 144.00000 and 147.99500 MHz the radio tunes in steps of 5 / 6.25 / 8.33 / 12.5 kHz.";
    // A row band of -1 gives the wording for a range around the frequency, while band 3 gives the
    // wording for the channel. With a rule at hand, 136.0025 gets the rule's text too. The decimal
    // sign applies to the typed text as well as to the numbers in the message.
    const Case cases[] = {
        {"off the raster", COL_RX_FREQUENCY, "145.0123", -1, '.', 145012300,
         "Enter a valid Receive Frequency" + anyBand},
        {"on the 2.5 kHz raster below 137 MHz", COL_RX_FREQUENCY, "136.0025", -1, '.', 136002500,
         "Enter a valid Receive Frequency" + anyBand},
        {"a row kept to one band, decimal comma", COL_RX_FREQUENCY, "145,0123", 3, ',', 145012300,
         "Enter a valid Receive Frequency\nThis channel takes 144,00000 to 147,99500 MHz in steps of "
         "5 / 6,25 / 8,33 / 12,5 kHz."},
        {"transmit", COL_TX_FREQUENCY, "145.0123", -1, '.', 145012300,
         "Enter a valid Transmit Frequency" + anyBand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->rowBand = c.rowBand;
        view->m_chDecimal = c.decimal;
        // Emptied for each case, so the check at the end proves a single question with the typed
        // frequency and the row's band.
        doc->ruleAsked.clear();
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_FALSE(CheckTypedCell(*view, c.colId, c.text));
        view->m_Spread->SetEditMode(false);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.message);
        EXPECT_EQ(doc->ruleAsked, (std::vector<std::pair<DWORD, int>>{{c.asked, c.rowBand}}));
    }
    view->m_chDecimal = '.';
}

TEST_F(GridRowTest, WithoutReportAFrequencyIsRefusedSilentlyButAnOffsetIsNot) {
    doc->refusedFrequencies = {870000000};
    StdMemory record = Channel({146400000, 147000000, 600000, 2});
    view->FillRow(1, &record, true);
    plat::ScriptedMessageBoxes boxes;
    view->SetCellText(COL_RX_FREQUENCY, 1, "870");
    EXPECT_FALSE(view->ValidateCell(Col(COL_RX_FREQUENCY), 1, false));
    // The receive cell is put right first; otherwise a refusal of the transmit cell could not be
    // told from one caused by the receive frequency.
    view->SetCellText(COL_RX_FREQUENCY, 1, "146.4");
    view->SetCellText(COL_TX_FREQUENCY, 1, "870");
    EXPECT_FALSE(view->ValidateCell(Col(COL_TX_FREQUENCY), 1, false));
    EXPECT_TRUE(boxes.Calls().empty());

    view->SetCellText(COL_TX_FREQUENCY, 1, "147.0");
    view->SetCellText(COL_OFFSET_FREQUENCY, 1, "45.00 MHz");
    // Queued just before the offset check: the offset message appears even though the last
    // argument asks for no report.
    boxes.Answer(IDOK);
    EXPECT_FALSE(view->ValidateCell(Col(COL_OFFSET_FREQUENCY), 1, false));
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(GridRowTest, ATransmitFrequencyNoDirectionFitsIsRefused) {
    // Forces the direction result to -1. The pair itself is ordinary, 147.1 over 146.4 MHz, a
    // difference of 700 kHz.
    view->pairDirection = -1;
    StdMemory record = Channel({146400000, 147000000, 600000, 2});
    view->FillRow(1, &record, true);
    view->SetCellText(COL_TX_FREQUENCY, 1, "147.1");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // No report is asked for, yet the message must appear: a missing direction is told to the user
    // either way.
    EXPECT_FALSE(view->ValidateCell(Col(COL_TX_FREQUENCY), 1, false));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "A valid Offset Direction is not available for the Recieve/Transmit Frequeny pair.");
    EXPECT_EQ(view->GetComboCurSel(COL_OFFSET_DIRECTION, 1), 2) << "the direction stays";
}

// ---- Offsets, directions and tone lists

TEST_F(GridRowTest, OffsetsAreSelectedOrAddedToTheList) {
    // Removes a list that may already be stored, so the default "none" below proves that nothing
    // was written.
    view->m_pSettings->DeleteValue("Wavesmith", "OffsetFrequency");
    StdMemory record = Channel({146400000, 147000000, 600000, 2});
    view->FillRow(1, &record, true);
    // Row 2 gets its offset before the lists change, to show later that replacing a list does not
    // move another row's selection.
    view->SetOffsetFrequency(2, 5000000);
    view->SetOffsetFrequency(1, 45000000);
    EXPECT_EQ(view->GetComboCurSel(COL_OFFSET_FREQUENCY, 1), 0)
        << "beyond the largest offset: the blank entry";
    view->SetOffsetFrequency(1, 5000000);
    EXPECT_EQ(view->GetComboCurSel(COL_OFFSET_FREQUENCY, 1), 2);

    // Not on 50 kHz: this cell's list only, nothing stored.
    view->SetOffsetFrequency(1, 1234567);
    EXPECT_EQ(view->GetCellText(COL_OFFSET_FREQUENCY, 1), "1.234567 MHz");
    EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, 1), 1234567);
    view->m_Spread->SetCol(Col(COL_OFFSET_FREQUENCY));
    view->m_Spread->SetRow(2);
    EXPECT_EQ(view->m_Spread->GetTypeComboBoxCount(), 3);
    EXPECT_EQ(view->m_pSettings->GetString("Wavesmith", "OffsetFrequency", "none"), "none");

    // On 50 kHz: every sheet's offset column gets the list, stored sorted because it is out of order.
    view->SetOffsetFrequency(1, 7550000);
    EXPECT_EQ(view->GetCellText(COL_OFFSET_FREQUENCY, 1), "7.55 MHz");
    view->m_Spread->SetSheet(2);
    view->m_Spread->SetCol(Col(COL_OFFSET_FREQUENCY));
    // The last row of the other sheet shows that the list reached the full column there. Cells
    // keep the order in which entries were added; the stored text is sorted, without the blank
    // entry and with a tab at each end.
    view->m_Spread->SetRow(doc->channels);
    EXPECT_EQ(view->m_Spread->GetTypeComboBoxList(), " \t600 kHz\t5.00 MHz\t1.234567 MHz\t7.55 MHz");
    view->m_Spread->SetSheet(1);
    EXPECT_EQ(view->m_Spread->GetSheet(), 1);
    EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, 2), 5000000) << "other rows keep their offsets";
    EXPECT_EQ(view->m_pSettings->GetString("Wavesmith", "OffsetFrequency", "none"),
              "\t600 kHz\t1.234567 MHz\t5.00 MHz\t7.55 MHz\t");
}

TEST_F(GridRowTest, DirectionCodesFollowTheModel) {
    // No transmit, code 7, wins over the frequencies: the offset is 0 and the code stays, although
    // the pair lies 600 kHz apart.
    int direction = 7;
    EXPECT_EQ(view->CalcOffsetFrequency(146940000, 146340000, &direction), 0);
    EXPECT_EQ(direction, 7);

    view->m_chModel = 'I';
    // On model 'I' code 3 already fits a transmit frequency below receive, so it is kept and the
    // 600 kHz are returned.
    direction = 3;
    EXPECT_EQ(view->CalcOffsetFrequency(146940000, 146340000, &direction), 600000);
    EXPECT_EQ(direction, 3);
    // The plus direction for 147.3 MHz is code 4 on model 'I' and code 2 on 'Y'. Codes must not be
    // carried from one model to the other.
    EXPECT_EQ(view->GetStandardOffsetDirection(147300000), 4);
    view->m_chModel = 'Y';
    EXPECT_EQ(view->GetStandardOffsetDirection(147300000), 2);
    EXPECT_EQ(view->GetStandardOffsetDirection(146520000), 0);
}

TEST_F(GridRowTest, CtcssListsByToneSet) {
    struct Case {
        BYTE toneSet;
        int count;
        std::vector<int32_t> head;
        int32_t last;
    };
    // The low bits choose the table; 0x40 puts 128 in front and 0x20 puts 127 there, which makes
    // 50 entries 51. With both set, 0x60, just 127 is added.
    const Case cases[] = {
        {0x00, 50, {0, 1, 2}, 49}, {0x40, 51, {128, 0, 1}, 49}, {0x20, 51, {127, 0, 1}, 49},
        {0x60, 51, {127, 0}, 49},  {0x01, 39, {0, 1, 2}, 48},   {0x02, 47, {0, 1, 2}, 49},
        {0x03, 42, {0, 1, 2}, 49}, {0x04, 38, {0, 2, 3}, 48},   {0x05, 51, {50, 0, 1}, 49},
        {0x06, 58, {51, 52}, 49},  {0x07, 51, {0, 1}, 49},      {0x08, 39, {0, 2, 3}, 60},
        {0x09, 50, {0, 1}, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.toneSet));
        view->m_nToneSet = c.toneSet;
        view->SetCTCSSToneArray();
        const ValueList& list = view->m_ValueLists[VL_CTCSS];
        ASSERT_EQ(list.count, c.count);
        for (size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(list.values[i], c.head[i]);
        EXPECT_EQ(list.values[c.count - 1], c.last);
        // The terminator stands right behind the last counted entry and is not part of count.
        EXPECT_EQ(list.values[c.count], -1);
        // The builder marks the set with 0x80, which tells a later call that the list is ready.
        EXPECT_EQ(view->m_nToneSet, c.toneSet | 0x80);
    }
    // A built list stays as it is.
    view->m_nToneSet = 0x86;
    view->SetCTCSSToneArray();
    EXPECT_EQ(view->m_ValueLists[VL_CTCSS].count, 50);
}

TEST_F(GridRowTest, ImportedRowsAreCompletedFromTheFieldsGiven) {
    struct Case {
        const char* what;
        RowState row; // as the import wrote it
        // These are the arguments for AdjustFrequencies, where -1 means the import had no such
        // field.
        LONG tx, offset;
        int direction;
        RowState after;
    };
    // 147.0 over 146.4 gives plus 600 kHz. 146.4125 is 12.5 kHz away, off the 50 kHz raster, so it
    // becomes split with offset 0. A direction alone takes the standard offset, and split without
    // a transmit frequency falls back to simplex on the receive frequency.
    const Case cases[] = {
        {"transmit alone above",
         {146400000, 147000000, 0, 0},
         147000000,
         -1,
         -1,
         {146400000, 147000000, 600000, 2}},
        {"transmit alone off the 50 kHz raster",
         {146400000, 146412500, 0, 0},
         146412500,
         -1,
         -1,
         {146400000, 146412500, 0, 5}},
        {"transmit and offset",
         {146940000, 146340000, 600000, 0},
         146340000,
         600000,
         -1,
         {146940000, 146340000, 600000, 1}},
        {"direction alone", {146940000, 146940000, 0, 1}, -1, -1, 1, {146940000, 146340000, 600000, 1}},
        {"split alone becomes simplex",
         {146940000, 146340000, 0, 5},
         -1,
         -1,
         5,
         {146940000, 146940000, 0, 0}},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StdMemory record = Channel(c.row);
        view->FillRow(row, &record, true);
        // The import wrote the offset cell as it found it.
        view->SetOffsetFrequency(row, static_cast<LONG>(c.row.offset));
        view->AdjustFrequencies(row, c.tx, c.offset, c.direction);
        const StdMemory read = Read(row);
        EXPECT_EQ(+read.rxFrequency, c.after.rx);
        EXPECT_EQ(+read.txFrequency, c.after.tx);
        EXPECT_EQ(+read.offsetFrequency, c.after.offset);
        EXPECT_EQ(read.offsetDirection, c.after.direction);
        ++row;
    }
}

} // namespace
