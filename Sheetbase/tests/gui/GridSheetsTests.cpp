// The grid view's sheets through a small radio view with a column table: each sheet built from the table,
// loaded from the document, edited and read back; the combo lists and titles; and the get and send commands.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/docview.h>
#include <wx/frame.h>

#include "Platform/Accessibility.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Process.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"

namespace {

using plat::CSpreadSheet;

// One entry of the column table, in the field order that GetColumnInformation hands out. The
// meaning of size depends on cellType: for an edit cell it is the longest text allowed, for a
// combo cell it is the number of the list to show.
struct Column {
    int sheet; // -1: every sheet
    int colId;
    // The last row that uses the column, counted from 1 and inclusive; -1 sets no limit. With 10,
    // row 10 stays editable and row 11 is the first one locked.
    int lastRow;
    // The tests below see 1 as an edit cell, 8 as a combo box, 10 as a check box and 101 as a
    // combo box of DCS codes.
    int cellType;
    int size;
    int textStyle;
    int width;
    bool visible;
};

// Grid columns 1-8 of the table; the table ends at grid column 9.
const Column kTable[] = {
    {-1, COL_RX_FREQUENCY, -1, 1, 10, 1, 0, true},
    {-1, COL_NAME, -1, 1, 8, 2, 0, true},
    {-1, COL_TX_POWER, -1, 8, 11, 0, 0, true},
    {2, COL_COMMENT, -1, 1, 16, 1, 0, true}, // the second sheet's only
    {-1, COL_SKIP, 10, 8, 8, 0, 0, true},    // rows past 10 are not used
    {-1, COL_SHOW_NAME, -1, 10, 0, 0, 0, true},
    {-1, COL_DCS, -1, 101, 0, 0, 0, true},
    {-1, COL_MASK, -1, 1, 4, 1, 0, false},
    {-1, 0, 0, 0, 0, 0, 0, false},
};

// A document kept wholly in memory. Sheets count from 1 but channels from 0, while grid rows count
// from 1, so records[0][2] is what sheet 1 shows in row 3. The counters let a test tell whether a
// transfer was started at all.
class SheetDoc : public CBaseDocument {
public:
    std::array<std::vector<StdMemory>, 2> records{std::vector<StdMemory>(30), std::vector<StdMemory>(20)};
    // Zero-based like every channel here, so 4 takes away the record behind row 5. The default of
    // -1 matches nothing, because GetMemoryChannel turns negative channels away before it
    // compares.
    int missingChannel = -1; // a channel of sheet 2 that has no record
    int fromRadio = 0;
    int toRadio = 0;
    bool readSucceeds = true;

    LONG GetNumberOfMemoryChannels(int sheet) override {
        return sheet >= 1 && sheet <= 2 ? static_cast<LONG>(records[sheet - 1].size()) : 0;
    }
    StdMemory* GetMemoryChannel(int channel, int sheet) override {
        if (sheet < 1 || sheet > 2 || channel < 0 || channel >= GetNumberOfMemoryChannels(sheet))
            return nullptr;
        if (sheet == 2 && channel == missingChannel)
            return nullptr;
        return &records[sheet - 1][channel];
    }
    // Copies the whole record into place, so the caller keeps its own. The indexes are used
    // directly: sheet must be 1 or 2 and channel must lie within that sheet.
    void SaveChannelData(StdMemory* record, short sheet, int channel) override {
        records[sheet - 1][channel] = *record;
    }
    // Both bands include their lower edge and leave out the upper one: 144000000 passes and
    // 148000000 does not. The tests rely on 147.0 and 146.1 MHz being inside, and on 999.0 and
    // 1000.0 MHz being outside.
    bool ValidateFrequency(DWORD frequency, int) override {
        return (frequency >= 144000000 && frequency < 148000000) ||
               (frequency >= 430000000 && frequency < 440000000);
    }
    bool TransferFromRadio() override {
        // Counted before the outcome is known, so a failed read counts too. On success only
        // channel 0 of each sheet is replaced; the other records stay as they were.
        ++fromRadio;
        if (readSucceeds) {
            records[0][0] = Channel(146520000, "CALL");
            records[1][0] = Channel(433500000, "UHF");
        }
        return readSucceeds;
    }
    void TransferToRadio() override { ++toRadio; }

    // Starts from a zeroed record, so every field not set here compares equal to an empty one. The
    // channel is marked in use whatever the frequency, which is how SetUp makes one that is in use
    // with a frequency of 0.
    static StdMemory Channel(uint32_t hz, const char* name) {
        StdMemory record{};
        record.inUse = 1;
        record.rxFrequency = hz;
        record.SetName(name);
        return record;
    }
};

// Supplies the table, names and row codec that the base view asks for, and makes some of the
// base's members public so that tests can set and check them.
class SheetView : public CFormExEx {
public:
    SheetView() : CFormExEx(0u) {
        m_nSheetCount = 2;
        // More entries than the table has, so the build meets the end entry before this limit. The
        // columns from there up to 20 are then hidden.
        m_nColumnEntries = 20;
        m_nLastColumnId = 20;
        // The counts include the closing -1, which never appears as an item: four powers give the
        // three items L11:0 to L11:2.
        m_ValueLists[VL_TX_POWER] = {powers, 4};
        m_ValueLists[VL_SKIP] = {skips, 3};
        m_ValueLists[VL_BANK] = {banks, 5};
        // Read back through GetOddEvenRowColor, where the background is the third value and the
        // text colour the fourth.
        m_crAltRowBack = 0x00EEEEEE;
        m_crAltRowFore = 0x00101010;
    }
    using CFormExEx::m_bCheckAsCombo;
    using CFormExEx::m_bInitialisingGrid;
    using CFormExEx::m_bLoadingAfterRead;
    using CFormExEx::m_bWriting;
    using CFormExEx::m_chDecimal;
    using CFormExEx::m_nColumnEntries;
    using CFormExEx::m_nColumnsRead;
    using CFormExEx::m_pSettings;
    using CFormExEx::m_Spread;
    using CFormExEx::m_strHelpFile;

    int32_t powers[4] = {0, 1, 2, -1};
    int32_t skips[3] = {0, 1, -1};
    // Zero comes twice on purpose: the expected list is None, A, B, C, so the first 0 becomes None
    // and the second becomes A.
    int32_t banks[5] = {0, 0, 1, 2, -1};
    wxString emptyTitleOf = "x"; // column ids whose title is empty, as text
    int emptyTitleColId = -1;
    // The one channel that may not be left blank (sheet, row); none by default.
    std::pair<int, int> mustHaveFrequency{0, 0};
    // Records the two overrides below in call order, so one comparison checks the arguments, the
    // order and that nothing else was called.
    std::vector<std::string> calls;

    void GetColumnInformation(int sheet, int index, int* sheetOut, int* colId, int* lastRow, int* cellType,
                              int* size, int* textStyle, int* width, bool* visible) override {
        (void)sheet;
        // The index counts from 0, so index 0 describes grid column 1. An index past the table is
        // held at the last entry, whose column id of 0 marks the end; asking for index 15 is
        // therefore harmless and gives the same answer as index 8.
        const Column& c = kTable[std::min<size_t>(index, std::size(kTable) - 1)];
        *sheetOut = c.sheet;
        *colId = c.colId;
        *lastRow = c.lastRow;
        *cellType = c.cellType;
        *size = c.size;
        *textStyle = c.textStyle;
        *width = c.width;
        *visible = c.visible;
    }
    double GetColumnWidths(int, int colId) override { return colId == COL_NAME ? 12.0 : 0.0; }
    wxString GetHeader(int colId) override {
        return colId == emptyTitleColId ? wxString() : CFormExEx::GetHeader(colId);
    }
    void SetBankColumn(int sheet, bool shown) override {
        calls.push_back(wxString::Format("SetBankColumn(%d,%d)", sheet, shown).utf8_string());
    }
    void SetNameFieldSize(int sheetIndex, int length) override {
        calls.push_back(wxString::Format("SetNameFieldSize(%d,%d)", sheetIndex, length).utf8_string());
    }
    // Sheet 2 gets names unlike the plain row numbers of sheet 1, so a test can see which sheet a
    // row heading or an error message was made for.
    wxString GetChannelName(int row, int sheet) override {
        return sheet == 2 ? wxString::Format("H%d", row) : CFormExEx::GetChannelName(row, sheet);
    }
    // The parameters come as row then sheet, but the pair holds sheet then row. The default of {0,
    // 0} matches no channel, because both count from 1.
    bool CanChannelBeBlank(int row, int sheet) override { return std::pair{sheet, row} != mustHaveFrequency; }
    wxString GetSheetName(int sheet) override { return sheet == 1 ? "Memories" : "Home"; }

    // The row codec of this radio: receive frequency and name.
    void FillRow(LONG row, StdMemory* record, bool) override {
        // Five decimals with a point: 145500000 Hz is shown as 145.50000.
        SetCellText(COL_RX_FREQUENCY, row, m_pBandPlan->FormatFrequency(record->rxFrequency, 5, '.'));
        SetCellText(COL_NAME, row, record->GetName());
    }
    bool ReadRow(LONG row, StdMemory* record) override {
        // The cell holds megahertz as text and GetLong gives hertz: 147.0 is read as 147000000. A
        // blank cell gives 0, which takes the channel out of use on the next line.
        record->rxFrequency = static_cast<uint32_t>(GetLong(COL_RX_FREQUENCY, row));
        record->inUse = record->rxFrequency != 0;
        record->SetName(GetCellText(COL_NAME, row));
        // The codec accepts every row. Checking the bands and refusing a blank channel are left to
        // the code that calls it, through ValidateFrequency and CanChannelBeBlank.
        return true;
    }
};

class GridSheetsTest : public testing::Test {
protected:
    void SetUp() override {
        // Must be in place before the view is created, since the view gets its band plan from this
        // service. The override is a member so that it outlasts the view.
        m_bandPlan = std::make_unique<svc::ScopedServiceOverride>(svc::BandPlanService, [this] {
            auto plan = std::make_unique<suitetest::FakeBandPlan>();
            // Only a borrowed pointer: ownership moves out with the Creation. It stays null until
            // the service is first asked for, which is why the about box test checks it before
            // use.
            m_bandPlanObject = plan.get();
            return svc::Creation(std::move(plan));
        });
        m_manager = std::make_unique<wxDocManager>();
        m_main = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(900, 600));
        m_main->Show();
        doc = new SheetDoc;
        doc->records[0][0] = SheetDoc::Channel(145500000, "RPT1");
        doc->records[0][2] = SheetDoc::Channel(438000000, "UHF2");
        doc->records[0][4] = SheetDoc::Channel(0, "NOFREQ"); // in use without a frequency
        doc->records[1][1] = SheetDoc::Channel(146000000, "HOME");
        m_manager->AddDocument(doc);
        view = new SheetView;
        auto* frame =
            new wxDocChildFrame(doc, view, m_main, wxID_ANY, "Radio", wxDefaultPosition, wxSize(800, 500));
        // The view needs its document before OnCreate runs. If OnCreate fails, the ASSERT leaves
        // SetUp early and googletest skips the test body, so no test runs with a null grid.
        view->SetDocument(doc);
        ASSERT_TRUE(view->OnCreate(doc, 0));
        frame->Show();
        grid = view->m_Spread;
    }
    void TearDown() override {
        // wxWidgets asks about saving a changed document when its last view goes, and several
        // tests leave the document changed. Clearing the flag keeps that question from stopping
        // the run.
        doc->Modify(false);
        delete view;
        m_main->Destroy();
        // Destroy only queues a top-level window for deletion; the idle pass carries it out,
        // before the document manager goes.
        wxTheApp->ProcessIdle();
        m_manager.reset();
    }

    // Sets up columns and names but puts no records in the cells; tests that need them call
    // LoadSheets afterwards. It ends on sheet 1, and some tests count on that without selecting a
    // sheet themselves.
    void Build() {
        for (int sheet = 1; sheet <= 2; ++sheet) {
            view->InitSpreadSheet(sheet);
            grid->SetSheet(sheet);
            grid->SetSheetName(view->GetSheetName(sheet));
        }
        grid->SetSheet(1);
    }
    // Reads through the grid's current cell, so the current sheet, column and row stay moved
    // afterwards. Select the sheet again before calling SetCellText, which writes to the current
    // one. Row 0 holds the column titles and column 0 the channel names.
    wxString Cell(int sheet, int col, int row) {
        grid->SetSheet(sheet);
        grid->SetCol(col);
        grid->SetRow(row);
        return grid->GetText();
    }
    bool Hidden(int sheet, int col) {
        grid->SetSheet(sheet);
        grid->SetCol(col);
        return grid->GetColHidden();
    }

    SheetDoc* doc = nullptr;
    SheetView* view = nullptr;
    CSpreadSheet* grid = nullptr;
    wxFrame* m_main = nullptr;
    suitetest::FakeBandPlan* m_bandPlanObject = nullptr; // the view's band plan

private:
    std::unique_ptr<svc::ScopedServiceOverride> m_bandPlan;
    std::unique_ptr<wxDocManager> m_manager;
};

TEST_F(GridSheetsTest, EachSheetIsBuiltFromTheModulesColumnTable) {
    // Column 6 is marked visible in the table, so only its empty title can be the reason it is
    // hidden.
    view->emptyTitleColId = COL_SHOW_NAME;
    Build();
    // The eight entries before the end entry; the end entry itself is not counted.
    EXPECT_EQ(view->m_nColumnsRead, 8);
    EXPECT_FALSE(view->m_bInitialisingGrid);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        SCOPED_TRACE(sheet);
        grid->SetSheet(sheet);
        EXPECT_EQ(grid->GetMaxRows(), sheet == 1 ? 30 : 20); // the measuring row is gone
        EXPECT_EQ(grid->GetMaxCols(), 104);
        EXPECT_TRUE(grid->GetProtect());
        for (int col = 1; col <= 8; ++col) {
            if (sheet == 1 && col == 4)
                continue; // another sheet's column is only hidden
            grid->SetCol(col);
            EXPECT_EQ(grid->GetColItemData(), kTable[col - 1].colId) << col;
        }
        EXPECT_EQ(Cell(sheet, 1, 0), "Column 1");
        // The title follows the column id, not the place in the grid, so the second column does
        // not read "Column 2".
        EXPECT_EQ(Cell(sheet, 2, 0), "Column 7");
        EXPECT_FALSE(Hidden(sheet, 1));
        EXPECT_EQ(Hidden(sheet, 4), sheet == 1); // another sheet's column
        EXPECT_TRUE(Hidden(sheet, 6));           // empty title
        EXPECT_TRUE(Hidden(sheet, 8));           // not visible
        for (int col = 9; col <= 20; ++col)
            EXPECT_TRUE(Hidden(sheet, col)) << col; // past the table's end
        // The last column is always hidden and holds each row's own number as text, with 104 as
        // its column id.
        EXPECT_TRUE(Hidden(sheet, 104));
        grid->SetCol(104);
        EXPECT_EQ(grid->GetColItemData(), 104);
        EXPECT_EQ(Cell(sheet, 104, 7), "7");
        EXPECT_EQ(Cell(sheet, 0, 3), sheet == 1 ? "3" : "H3");
        EXPECT_DOUBLE_EQ(grid->GetColWidth(2), 12.0);
    }
    // The sheet index passed here counts from 0, unlike the sheet numbers elsewhere, and 8 is the
    // size of the name column in the table.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"SetNameFieldSize(0,8)", "SetNameFieldSize(1,8)"}));

    // Cell types and their settings.
    grid->SetSheet(1);
    grid->SetCol(2);
    grid->SetRow(5);
    EXPECT_EQ(grid->GetCellType(), plat::SS_CELL_TYPE_EDIT);
    EXPECT_EQ(grid->GetTypeMaxEditLen(), 8);
    EXPECT_EQ(grid->GetTypeEditCharCase(), 2);
    grid->SetCol(3);
    EXPECT_EQ(grid->GetCellType(), plat::SS_CELL_TYPE_COMBOBOX);
    EXPECT_EQ(grid->GetTypeComboBoxList(), "L11:0\tL11:1\tL11:2");
    grid->SetCol(6);
    EXPECT_EQ(grid->GetCellType(), plat::SS_CELL_TYPE_CHECKBOX);
    grid->SetCol(7);
    const wxString dcs = grid->GetTypeComboBoxList();
    EXPECT_TRUE(dcs.StartsWith("023\t025\t026\t")) << dcs;
    EXPECT_TRUE(dcs.EndsWith("\t743\t754")) << dcs;
    // The standard DCS set has 104 codes, so a dropped or doubled code between the two ends would
    // show here.
    EXPECT_EQ(wxSplit(dcs, '\t').size(), 104u);

    // A column used to row 10 greys and locks the rest.
    grid->SetCol(5);
    // Rows 10 and 11 test both sides of the limit, and row 30 shows that the lock reaches the last
    // row.
    grid->SetRow(10);
    EXPECT_FALSE(grid->GetLock());
    grid->SetRow(11);
    EXPECT_TRUE(grid->GetLock());
    EXPECT_EQ(grid->GetBackColor(), 0xE0E0E0u);
    grid->SetRow(30);
    EXPECT_TRUE(grid->GetLock());

    COLORREF c[4] = {};
    grid->GetOddEvenRowColor(&c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(c[2], 0xEEEEEEu);
    EXPECT_EQ(c[3], 0x101010u);
}

TEST_F(GridSheetsTest, CheckColumnsBecomeCombosWhenCheckAsComboIsSet) {
    // Set before Build, because the cell types are chosen while the sheets are built.
    view->m_bCheckAsCombo = true;
    Build();
    grid->SetCol(6);
    grid->SetRow(1);
    EXPECT_EQ(grid->GetCellType(), plat::SS_CELL_TYPE_COMBOBOX);
    // Two items: an empty one for unchecked, and an X after two spaces for checked.
    EXPECT_EQ(grid->GetTypeComboBoxList(), "\t  X");
}

TEST_F(GridSheetsTest, SheetsAreFilledFromTheDocumentEditedAndReadBack) {
    // Channel 4 of sheet 2 is row 5 in the grid, the row whose lock is checked below.
    doc->missingChannel = 4;
    Build();
    view->LoadSheets();
    EXPECT_EQ(Cell(1, 1, 1), "145.50000");
    EXPECT_EQ(Cell(1, 2, 1), "RPT1");
    EXPECT_EQ(Cell(1, 1, 3), "438.00000");
    EXPECT_EQ(Cell(1, 2, 5), ""); // in use without a frequency: cleared and taken out of use
    EXPECT_EQ(doc->records[0][4].inUse, 0);
    EXPECT_EQ(Cell(2, 2, 2), "HOME");
    grid->SetSheet(2);
    grid->SetCol(3);
    grid->SetRow(5);
    EXPECT_TRUE(grid->GetLock()); // no record behind the row
    EXPECT_EQ(grid->GetSheet(), 2);

    // Edits: a new channel, a renamed one, a deleted one, an out-of-band one.
    grid->SetSheet(1);
    // SetCellText takes a column id, where Cell takes a grid column, and it writes to the current
    // sheet.
    view->SetCellText(COL_RX_FREQUENCY, 2, "147.0");
    view->SetCellText(COL_NAME, 2, "NEW");
    view->SetCellText(COL_NAME, 1, "RENAMED");
    view->SetCellText(COL_RX_FREQUENCY, 3, "");
    view->SetCellText(COL_RX_FREQUENCY, 6, "1000.0");
    view->SetCellText(COL_NAME, 6, "BAD");
    // The edits are on sheet 1, but sheet 2 is made current before the read. That shows ReadSheets
    // visits every sheet, not just the current one, and then returns to where the user was.
    grid->SetSheet(2);
    grid->SetActiveSheet(2);
    view->ReadSheets();
    EXPECT_EQ(grid->GetSheet(), 2);

    EXPECT_EQ(doc->records[0][0].GetName(), "RENAMED");
    // The unary plus passes EXPECT_EQ a copy of the value instead of a reference to the field.
    EXPECT_EQ(+doc->records[0][0].rxFrequency, 145500000u);
    EXPECT_EQ(+doc->records[0][1].rxFrequency, 147000000u);
    EXPECT_EQ(doc->records[0][1].GetName(), "NEW");
    EXPECT_EQ(doc->records[0][1].inUse, 1);
    const StdMemory empty{};
    // Blanking the frequency alone deletes the channel. Comparing all the bytes proves that the
    // name went too, although its cell was not touched.
    EXPECT_EQ(std::memcmp(&doc->records[0][2], &empty, sizeof empty), 0);
    // Outside the radio's bands, without a strict read: cleared and saved out of use.
    EXPECT_EQ(doc->records[0][5].inUse, 0);
    EXPECT_EQ(Cell(1, 1, 6), "");
    EXPECT_EQ(doc->records[1][1].GetName(), "HOME");
}

TEST_F(GridSheetsTest, SendRefusesAChannelWithoutAValidFrequencyAndSendsNothing) {
    Build();
    view->LoadSheets();
    // Sheet 2, row 2, which is records[1][1] and the channel named H2.
    view->mustHaveFrequency = {2, 2};
    grid->SetSheet(2);
    view->SetCellText(COL_RX_FREQUENCY, 2, "999.0"); // out of band, may not be blank
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        view->OnRadioSendDataTo();
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text,
                  "Channel H2 on the Home channels must be programed with a valid frequency.");
        EXPECT_EQ(boxes.Calls()[0].caption, "Data Error");
    }
    EXPECT_EQ(doc->toRadio, 0);
    EXPECT_TRUE(view->m_bWriting);
    // The refusal leaves the user on the sheet that has the bad channel.
    EXPECT_EQ(grid->GetActiveSheet(), 2);
    // Rows before the refused one were read back.
    EXPECT_EQ(doc->records[0][0].GetName(), "RPT1");

    // Mended, the send reads every sheet and starts the transfer.
    grid->SetSheet(2);
    view->SetCellText(COL_RX_FREQUENCY, 2, "146.1");
    view->OnRadioSendDataTo();
    EXPECT_EQ(doc->toRadio, 1);
    EXPECT_EQ(+doc->records[1][1].rxFrequency, 146100000u);
}

TEST_F(GridSheetsTest, GetAsksBeforeOverwritingAChangedOrNamedDocumentAndReloadsAfterARead) {
    Build();
    view->LoadSheets();
    // With an untitled and unchanged document there is nothing to lose, so the first get must not
    // ask. No answer is scripted, and the empty call list proves that no box came up.
    doc->SetTitle("Untitled1");
    {
        plat::ScriptedMessageBoxes boxes;
        view->OnRadioGetDataFrom();
        EXPECT_TRUE(boxes.Calls().empty());
    }
    EXPECT_EQ(doc->fromRadio, 1);
    EXPECT_FALSE(view->m_bWriting);
    EXPECT_FALSE(view->m_bLoadingAfterRead);
    // A successful read marks the document as changed, and this is what makes the next get ask
    // first.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Cell(1, 2, 1), "CALL");
    EXPECT_EQ(Cell(2, 2, 1), "UHF");

    // Changed now: the user is asked once; No does nothing.
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        view->OnRadioGetDataFrom();
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, "Get Data From Radio");
        // The mask drops the icon and default button bits, so only the set of buttons is compared.
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNO);
    }
    EXPECT_EQ(doc->fromRadio, 1);

    // A failed read leaves the grid as it was.
    doc->readSucceeds = false;
    grid->SetSheet(1);
    // This edit is in the grid only; the document still holds CALL. Had the failed read reloaded
    // the sheets, the cell would show CALL again.
    view->SetCellText(COL_NAME, 1, "KEPT");
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        view->OnRadioGetDataFrom();
    }
    // Yes did start the transfer, so the kept cell is due to the failed read and not to a get that
    // never ran.
    EXPECT_EQ(doc->fromRadio, 2);
    EXPECT_EQ(Cell(1, 2, 1), "KEPT");
}

TEST_F(GridSheetsTest, ComboListsComeFromTheModuleTheSettingOrTheValueLists) {
    ASSERT_TRUE(view->m_pSettings);
    // Writes the setting anew for each case and asks for list 3 again, so each expectation shows
    // how that one text is turned into a list.
    auto offsets = [&](const wxString& setting) {
        view->m_pSettings->WriteString("Wavesmith", "OffsetFrequency", setting);
        return view->GetComboList(3);
    };
    // Units are put into their usual case, and a blank item is added at both ends.
    EXPECT_EQ(offsets("600 khz\t5 mhz"), " \t600 kHz\t5 MHz\t ");
    // The empty first item becomes the leading blank, so there is no second one.
    EXPECT_EQ(offsets("\t600 kHz"), " \t600 kHz\t ");
    // A text that already starts with a blank item and ends with a tab comes back unchanged.
    EXPECT_EQ(offsets(" \t1 MHz\t"), " \t1 MHz\t");
    view->m_chDecimal = ',';
    // The setting is stored with a point, and the list shows the view's own decimal sign.
    EXPECT_EQ(offsets("0.6 MHz"), " \t0,6 MHz\t ");
    // Without the setting the list would come from the value lists, and this view has none for
    // offsets.
    view->m_pSettings->DeleteValue("Wavesmith", "OffsetFrequency");
    EXPECT_EQ(view->GetComboList(3), ""); // no offsets value list
    EXPECT_EQ(view->GetComboList(12), "None\tA\tB\tC");
    EXPECT_EQ(view->GetComboList(8), "L8:0\tL8:1");
    EXPECT_EQ(view->GetComboList(15), "");
    EXPECT_EQ(view->GetHeader(COL_STEP), "Column 17");
}

TEST_F(GridSheetsTest, ATableLongerThanTheViewsEntryCountStopsThere) {
    // The limit must be set before the build. The fourth entry, the comment column, is then never
    // read.
    view->m_nColumnEntries = 3;
    view->InitSpreadSheet(1);
    EXPECT_EQ(view->m_nColumnsRead, 3);
    grid->SetSheet(1);
    grid->SetCol(3);
    EXPECT_EQ(grid->GetColItemData(), COL_TX_POWER);
    grid->SetCol(5);
    EXPECT_EQ(grid->GetColItemData(), 0);
    // Columns past the limit are left alone: no id and not hidden. In the full build, by contrast,
    // the columns between the table's end and the limit are hidden.
    EXPECT_FALSE(Hidden(1, 5));
}

TEST_F(GridSheetsTest, AChannelThatMayNotBeBlankIsClearedBySavingButRefusedBySending) {
    Build();
    view->LoadSheets();
    // The same kind of rule as in the send test, but on sheet 1, where the channel name is the
    // plain row number.
    view->mustHaveFrequency = {1, 1};
    grid->SetSheet(1);
    view->SetCellText(COL_RX_FREQUENCY, 1, "");
    // Reading back for a save accepts the blank channel and clears its record without a message.
    // Only the send below insists on a frequency.
    view->ReadSheets(); // as saving the document does
    EXPECT_EQ(+doc->records[0][0].rxFrequency, 0u);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    view->OnRadioSendDataTo();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Channel 1 on the Memories channels must be programed with a valid frequency.");
    EXPECT_EQ(doc->toRadio, 0);
}

TEST_F(GridSheetsTest, TheHelpFileFollowsTheLanguageAndIsKeptForTheView) {
    const wxString folder = plat::GetProgramFolder();
    struct Case {
        LONG language;
        const char* file;
    };
    for (const Case& c : {Case{2, "Lang/GeneralHelpFRA.htb"}, Case{6, "Lang/GeneralHelpJPN.htb"},
                          Case{7, "Lang/GeneralHelp.htb"}, Case{0, "V5Help.htb"}}) {
        view->m_pSettings->WriteInt("Wavesmith", "Language", c.language);
        // The view keeps the first file name it works out, so it has to be emptied before each new
        // language.
        view->m_strHelpFile.clear();
        EXPECT_EQ(view->GetHelpFile(), AppendPath(folder, c.file)) << c.language;
    }
    // The loop ended with language 0, so the kept name is V5Help.htb. The language changes here
    // without clearing it, and the old name must still come back.
    view->m_pSettings->WriteInt("Wavesmith", "Language", 2);
    EXPECT_EQ(view->GetHelpFile(), AppendPath(folder, "V5Help.htb"));
}

TEST_F(GridSheetsTest, TheAboutBoxShowsTheVersionTextAndTheLegalNotice) {
    ASSERT_NE(m_bandPlanObject, nullptr);
    view->OnAbout("ignored");
    ASSERT_EQ(m_bandPlanObject->calls.size(), 1u);
    // The text passed to OnAbout appears nowhere in the result.
    EXPECT_EQ(m_bandPlanObject->calls[0], "About:Wavesmith|" + GetLegalNotice(wxString()));
}

} // namespace

namespace {

// Asks the window for its client object as a screen reader would, then turns the answer into an
// interface pointer. The caller owns one reference and must release it. If the conversion fails,
// the result is null and the test is marked as failed.
IAccessible* ClientObject(HWND view) {
    void* object = nullptr;
    const LRESULT answer = SendMessage(view, WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_EQ(ObjectFromLresult(answer, AccInterface::Accessible, 0, &object), S_OK);
    return static_cast<IAccessible*>(object);
}

} // namespace

TEST_F(GridSheetsTest, TheGridsAccessibleObjectLivesUntilTheViewCloses) {
    Build();
    // Only the client area has an object of its own; a request for the window object gets 0.
    EXPECT_EQ(SendMessage(view->GetSafeHwnd(), WM_GETOBJECT, 0, OBJID_WINDOW), 0);
    IAccessible* first = ClientObject(view->GetSafeHwnd());
    IAccessible* second = ClientObject(view->GetSafeHwnd());
    ASSERT_NE(first, nullptr);
    // Both requests give the same object, each with its own reference. Releasing the second leaves
    // the first one valid.
    EXPECT_EQ(first, second);
    second->Release();

    // The column comes first, so this is the name column in row 3. Calling Cell further down moves
    // the current cell, not this active one.
    grid->SetActiveCell(2, 3);
    AccText name;
    ASSERT_EQ(first->get_accName(ChildVariant(2), &name), S_OK);
    wxString header = Cell(1, 2, 0);
    header.Replace("\n", " ");
    // The name joins the channel name and the column title, here "Channel 3 Column 7". Line breaks
    // in the title become spaces, and at most 39 characters of it are used.
    EXPECT_EQ(name, "Channel " + Cell(1, 0, 3) + " " + header.Left(39));
    EXPECT_FALSE(header.empty());

    // A screen reader hears the announcement through the widget it reads.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, view->GetSafeHwnd(), OBJID_CLIENT, 2);
    GtkWidget* own = view->GetTargetWindow()->GetHandle();
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(own)));
    // The announcement goes to the focused widget if it lies inside the view's own widget, and
    // otherwise to the view's widget itself.
    GtkWidget* read = focus && gtk_widget_is_ancestor(focus, own) ? focus : own;
    EXPECT_EQ(wxString::FromUTF8(atk_object_get_name(gtk_widget_get_accessible(read))), *name);

    // Closing cuts the object off from the view but does not free it while a client holds a
    // reference. Later calls answer that it is not connected, the announced name is cleared, and
    // the last Release still works.
    view->OnClosing();
    EXPECT_EQ(first->get_accName(ChildVariant(2), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(wxString::FromUTF8(atk_object_get_name(gtk_widget_get_accessible(read))), wxString());
    first->Release();
}
