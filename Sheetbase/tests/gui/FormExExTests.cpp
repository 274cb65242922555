// The channel grid view on screen, through a small radio view that overrides a few hooks the way a radio
// module does: cells by column id, value lists, check boxes, rows checked, cleared and committed, Find Next,
// the construction with its services and shared clipboard, and the command map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Platform/Window.h"
#include "Services/ISettingsStore.h"
#include "Services/PortService.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/ClipBoard.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/ImportTables.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeBandPlan.h"
#include "testing/FakeSysfs.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using plat::CSpreadSheet;

// Grid columns of the test layout and the column ids they show. The last grid column holds the channel
// number, as the framework's own sheets do.
struct LayoutColumn {
    // The id that the view's functions are called with. It stays with the column's meaning,
    // whereas the grid position follows from the place in kLayout.
    int colId;
    short cellType;
    // Entries separated by tabs, or null for a column that is no combo box. BuildLayout skips
    // setting a list for null.
    const char* comboList;
};
// A column's grid position is its index here plus 1, and some tests write that position out, such
// as column 3 for COL_SHOW_NAME. COL_COMMENT is absent, and the tests use it as the column that is
// not shown. New entries in the middle would shift the positions.
const LayoutColumn kLayout[] = {
    {COL_RX_FREQUENCY, plat::SS_CELL_TYPE_EDIT, nullptr},
    {COL_NAME, plat::SS_CELL_TYPE_EDIT, nullptr},
    {COL_SHOW_NAME, plat::SS_CELL_TYPE_CHECKBOX, nullptr},
    {COL_TX_POWER, plat::SS_CELL_TYPE_COMBOBOX, "High\tMid\tLow"},
    {COL_OFFSET_DIRECTION, plat::SS_CELL_TYPE_COMBOBOX, "Simplex\tSplit\tMinus\tPlus\tNo Tx"},
    {COL_TONE_MODE, plat::SS_CELL_TYPE_COMBOBOX, "None\tTone\tTSQL\tDCS"},
    {COL_OFFSET_FREQUENCY, plat::SS_CELL_TYPE_EDIT, nullptr},
    {COL_BANK, plat::SS_CELL_TYPE_COMBOBOX, "None\tA\tB\tC\tM"},
    {COL_SKIP, plat::SS_CELL_TYPE_COMBOBOX, "Off\tSkip\tOnly"},
    {COL_STEP, plat::SS_CELL_TYPE_COMBOBOX, "5\t10\t12.5"},
    {COL_MASK, plat::SS_CELL_TYPE_EDIT, nullptr}, // a check column shown as text
    {104, plat::SS_CELL_TYPE_NUMBER, nullptr},
};
constexpr int kLayoutColumns = static_cast<int>(std::size(kLayout));

// Searches the test's own table and not the view, so it can serve as the expected value for
// FindColumn. It counts from 1 and gives 0 for an unknown id, which in the grid is the row header.
int GridColumnOf(int colId) {
    for (int i = 0; i < kLayoutColumns; ++i)
        if (kLayout[i].colId == colId)
            return i + 1;
    return 0;
}

// Keeps a copy of the record, since the pointer handed to SaveChannelData belongs to the caller
// and need not live longer than the call.
struct SavedChannel {
    StdMemory record;
    short sheet;
    int channel;
};

// A radio document with as many channels per sheet as the test asks.
class TestDoc : public CBaseDocument {
public:
    LONG channels = 20;
    // Channels at the end of the sheet that do not count as ordinary ones: with 20 rows and 3 of
    // these, the view reports 17.
    LONG fixedAtBottom = 0;
    wxString location;
    wxString moduleType = "FTM300";
    std::vector<std::string> calls;
    std::vector<SavedChannel> saved;
    // Pairs of the record and the frequency it was passed with, so a test can check that both
    // describe the same channel.
    std::vector<std::pair<StdMemory, DWORD>> lastChannels;
    // Receive frequencies the document's check refuses (takes out of use).
    DWORD refusedFrequency = 0;

    LONG GetNumberOfMemoryChannels(int) override { return channels; }
    LONG GetNumberOfFixedMemoryChannelsAtBottom(int) override { return fixedAtBottom; }
    // Refuses a record by clearing inUse, and leaves its other fields alone. The refused frequency
    // starts as 0, so until a test sets it the check affects just records without a receive
    // frequency.
    void CheckChannelData(StdMemory* record) override {
        calls.push_back("CheckChannelData");
        if (record->rxFrequency == refusedFrequency)
            record->inUse = 0;
    }
    // The channel is stored as it arrives, counted from 0, while grid rows count from 1.
    void SaveChannelData(StdMemory* record, short sheet, int channel) override {
        saved.push_back({*record, sheet, channel});
    }
    void SetLastChannel(StdMemory* record, DWORD frequency) override {
        lastChannels.emplace_back(*record, frequency);
    }
    wxString GetFileLocation() override { return location; }
    wxString GetModuleType() override { return moduleType; }
};

// A radio view reduced to the hooks the tests watch. Its row codec keeps the receive frequency and the name.
class TestView : public CFormExEx {
public:
    using CFormExEx::m_bCheckAsCombo;
    using CFormExEx::m_bColumnMoved;
    using CFormExEx::m_bEventsEnabled;
    using CFormExEx::m_bOperatingModeColumns;
    using CFormExEx::m_bProgrammaticChange;
    using CFormExEx::m_bRowModified;
    using CFormExEx::m_bShowNameAuto;
    using CFormExEx::m_bShowSimplexOffset;
    using CFormExEx::m_bToneColumns;
    using CFormExEx::m_chDecimal;
    using CFormExEx::m_nFindColumn;
    using CFormExEx::m_nFindRow;
    using CFormExEx::m_pBandPlan;
    using CFormExEx::m_pClipBoard;
    using CFormExEx::m_pSettings;
    using CFormExEx::m_Spread;
    using CFormExEx::m_strDatFileName;
    using CFormExEx::m_strDatFilePath;
    using CFormExEx::m_strFindText;
    using CFormExEx::m_strRegistrySection;
    using CFormExEx::m_strTitle;
    using CFormExEx::m_ValueLists;

    // The number is the name of the panel in the form resources further down, from which the view
    // is built when a module provides it.
    TestView() : CFormExEx(102) {}

    std::vector<std::string> calls;
    // The answer ButtonClick gives. With false the module refuses a check, which the view has to
    // undo while it is loading sheets.
    bool acceptCheck = true;
    // With false, ReadRow fails before it touches the record, as for a row without a usable
    // receive frequency.
    bool readable = true;
    // Rows count from 1, so the initial 0 makes no row special.
    LONG specialRow = 0;
    bool bankColumnForRadio = true;
    int bankCounter = 0;
    std::vector<StdMemory> filled;

    // Writes a call as one text, for example "FillRow(3,0)", with bool arguments as 0 or 1. The
    // tests compare whole lists of these texts, so they check the order of the hooks together with
    // their arguments.
    void Record(const char* name, std::initializer_list<long long> args) {
        wxString text = wxString(name) + "(";
        bool first = true;
        for (long long a : args) {
            text << (first ? "" : ",") << a;
            first = false;
        }
        calls.push_back((text + ")").utf8_string());
    }
    // For tests that care whether one call was made and not about what else happened around it.
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // Answers without asking the base class, whose own answer is tested separately by a qualified
    // call.
    bool ButtonClick(LONG col, LONG row) override {
        Record("ButtonClick", {col, row});
        return acceptCheck;
    }
    void ClearingChannels(int first, int last) override { Record("ClearingChannels", {first, last}); }
    void AdjustBankData(int row) override { Record("AdjustBankData", {row}); }
    bool IsSpecialRow(int sheet, LONG row) override {
        Record("IsSpecialRow", {sheet, row});
        return row == specialRow;
    }
    bool IsColumnForRadio(int colId) override {
        Record("IsColumnForRadio", {colId});
        return bankColumnForRadio;
    }
    // The counter is the same for each bank, so a test sets how full the bank in question is
    // without having to know its number.
    int GetBankCounter(int bank) override {
        Record("GetBankCounter", {bank});
        return bankCounter;
    }
    void IncrementBankCounter(int bank) override { Record("IncrementBankCounter", {bank}); }
    void SetOffsetFrequency(LONG row, LONG hz) override { Record("SetOffsetFrequency", {row, hz}); }
    void ToggleOffsetDirection(LONG row, BYTE direction) override {
        Record("ToggleOffsetDirection", {row, direction});
    }
    void ToggleToneModes(LONG row, BYTE toneMode) override { Record("ToggleToneModes", {row, toneMode}); }
    bool ReadRow(LONG row, StdMemory* record) override {
        Record("ReadRow", {row});
        if (!readable)
            return false;
        // GetLong turns the cell's text into Hz, for example "145.5" into 145500000. An empty cell
        // gives 0 and the record is then not in use.
        record->rxFrequency = static_cast<uint32_t>(GetLong(COL_RX_FREQUENCY, row));
        record->inUse = record->rxFrequency != 0;
        record->SetName(GetCellText(COL_NAME, row));
        return true;
    }
    void FillRow(LONG row, StdMemory* record, bool all) override {
        Record("FillRow", {row, all});
        filled.push_back(*record);
        // The added star tells a cell that was filled from the record apart from the text typed
        // before: "KEEP" becomes "KEEP*".
        SetCellText(COL_NAME, row, record->GetName() + "*");
    }
    void OnRadioGetDataFrom() override { Record("OnRadioGetDataFrom", {}); }
    void OnRadioSendDataTo() override { Record("OnRadioSendDataTo", {}); }
    void OnFilePrintPreview() override { Record("OnFilePrintPreview", {}); }
    // The module's window procedure sees a message first and passes on what it does not take.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Returns before the call is recorded, so a message the module takes leaves no trace in
        // calls. The number 77 is an answer the base class would not give by chance.
        if (message == UM_CABLE_NOT_FOUND)
            return 77;
        Record("WindowProc", {message});
        return CFormExEx::WindowProc(message, wParam, lParam);
    }
    // OnFindNext is not open to the tests, and this passes straight on to it.
    void FindNext() { OnFindNext(); }
};

// Services and windows every test needs: the fake band plan, a main window and the test layout on two sheets.
class FormViewTest : public testing::Test {
protected:
    // The band plan has to be replaced before the view is made, because the view asks for its
    // services then. The override is a member, so it stays in force until the fixture is
    // destroyed.
    void SetUp() override {
        m_bandPlan = std::make_unique<svc::ScopedServiceOverride>(
            svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); });
        m_manager = std::make_unique<wxDocManager>();
        m_main = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(900, 600));
        m_main->Show();
        view = MakeView(doc);
    }
    void TearDown() override {
        // The view takes its frame and its document along.
        delete view;
        m_main->Destroy();
        // The destroyed main window is deleted in idle time, and this makes it happen before the
        // manager goes.
        wxTheApp->ProcessIdle();
        m_manager.reset();
    }

    // Gives the new document back through its parameter and the view as its result. The view takes
    // the document along when it is deleted, so the pointer passed in is stale after that and is
    // overwritten when a test makes a new view.
    TestView* MakeView(TestDoc*& document, int rows = 20) {
        document = new TestDoc;
        document->channels = rows;
        m_manager->AddDocument(document);
        auto* made = new TestView;
        auto* frame = new wxDocChildFrame(document, made, m_main, wxID_ANY, "Radio", wxDefaultPosition,
                                          wxSize(800, 500));
        made->SetDocument(document);
        // A gtest ASSERT needs a function without a result, so this one can only EXPECT. The
        // layout follows afterwards because the grid does not exist before the view has been
        // created.
        EXPECT_TRUE(made->OnCreate(document, 0));
        BuildLayout(made->m_Spread, rows);
        frame->Show();
        // Commands sent to the frame are passed to its view, and the view has to be the active one
        // as it would be for a user.
        made->Activate(true);
        return made;
    }

    static void BuildLayout(CSpreadSheet* grid, int rows) {
        // Both sheets get the same columns and rows, so a test can write different values at the
        // same position and see which sheet was used.
        grid->SetSheetCount(2);
        for (int sheet = 1; sheet <= 2; ++sheet) {
            grid->SetSheet(sheet);
            grid->SetMaxRows(rows);
            grid->SetMaxCols(kLayoutColumns);
            for (int i = 0; i < kLayoutColumns; ++i) {
                const int col = i + 1;
                grid->SetCol(col);
                // The item data ties the grid column to its id, and the view's search by column id
                // depends on it.
                grid->SetColItemData(kLayout[i].colId);
                grid->SetCol2(col);
                grid->SetRow(1);
                grid->SetRow2(rows);
                // While block mode is on, a setting applies to the whole range from the current
                // cell to Col2 and Row2, here one column over all rows. It has to be off again
                // before single cells are written below.
                grid->SetBlockMode(true);
                grid->SetCellType(kLayout[i].cellType);
                if (kLayout[i].comboList)
                    grid->SetTypeComboBoxList(kLayout[i].comboList);
                grid->SetBlockMode(false);
            }
            for (int row = 1; row <= rows; ++row) {
                // Column 0 is the row header, which receives the row's number as its text.
                grid->SetCol(0);
                grid->SetRow(row);
                grid->SetText(wxString::Format("%d", row));
            }
        }
        // The loop ends on sheet 2, and the tests expect to begin on sheet 1.
        grid->SetSheet(1);
    }

    // Reads the grid directly and not through the view's functions, so the two can be checked
    // against each other. It moves the current cell, and some checks rely on that by asking for
    // the cell's type straight afterwards.
    wxString Cell(int col, int row) {
        view->m_Spread->SetCol(col);
        view->m_Spread->SetRow(row);
        return view->m_Spread->GetText();
    }
    // The current cell stays at this position after the call. The result is -1 when nothing is
    // selected, which GetComboCurSel reports as 0.
    short Selection(int colId, int row) {
        view->m_Spread->SetCol(GridColumnOf(colId));
        view->m_Spread->SetRow(row);
        return view->m_Spread->GetTypeComboBoxCurSel();
    }

    TestDoc* doc = nullptr;
    TestView* view = nullptr;
    wxFrame* m_main = nullptr;

private:
    std::unique_ptr<svc::ScopedServiceOverride> m_bandPlan;
    std::unique_ptr<wxDocManager> m_manager;
};

// ---- Cells by column id

TEST_F(FormViewTest, FindsTheGridColumnOfAColumnIdAndZeroForOneNotShown) {
    // Goes through the whole layout, so the first and the last column are covered as well as those
    // between.
    for (int i = 0; i < kLayoutColumns; ++i)
        EXPECT_EQ(view->FindColumn(kLayout[i].colId), i + 1) << kLayout[i].colId;
    EXPECT_EQ(view->FindColumn(COL_COMMENT), 0);
}

TEST_F(FormViewTest, ReadsAndWritesCellsByColumnIdForEachCellType) {
    // Text and number are checked separately because reading a cell must not change how its text
    // is written.
    struct Case {
        int colId;
        wxString written;
        wxString read; // what GetCellText gives back
        LONG asLong;   // what GetLong gives back
    };
    // Texts in MHz become Hz: "446.0" with blanks after it is 446 times 1000000, and "0.6" is
    // 600000. Blanks alone give 0, and so do a name and a combo text.
    const Case cases[] = {
        {COL_RX_FREQUENCY, "145.50000", "145.50000", 145500000},
        {COL_RX_FREQUENCY, "446.0   ", "446.0   ", 446000000},
        {COL_RX_FREQUENCY, "   ", "   ", 0},
        {COL_NAME, "REPEATER", "REPEATER", 0},
        {COL_OFFSET_FREQUENCY, "0.6", "0.6", 600000},
        {COL_TX_POWER, "Mid", "Mid", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.utf8_string());
        view->SetCellText(c.colId, 4, c.written);
        EXPECT_EQ(view->GetCellText(c.colId, 4), c.read);
        EXPECT_EQ(Cell(GridColumnOf(c.colId), 4), c.read);
        EXPECT_EQ(view->GetLong(c.colId, 4), c.asLong);
    }
    // Writing the text "Mid" has selected the entry of that name, which is position 1 of High,
    // Mid, Low.
    EXPECT_EQ(view->GetComboCurSel(COL_TX_POWER, 4), 1);
}

TEST_F(FormViewTest, AColumnIdNotShownAddressesTheRowHeader) {
    // The search for the column gives 0, and 0 is the row header. Text written to a column that is
    // not shown therefore ends up there.
    view->SetCellText(COL_COMMENT, 5, "header text");
    EXPECT_EQ(Cell(0, 5), "header text");
    EXPECT_EQ(view->GetCellText(COL_COMMENT, 5), "header text");
    EXPECT_EQ(view->GetLong(COL_COMMENT, 5), 0);
    EXPECT_EQ(view->GetCheck(COL_COMMENT, 5), 0);
    EXPECT_EQ(view->GetComboCurSel(COL_COMMENT, 5), 0);
    // Selections and checks have no meaning in the header, so both calls must leave its text as it
    // is.
    view->SetComboCurSel(COL_COMMENT, 5, 1);
    view->SetCheck(COL_COMMENT, 5, 1);
    EXPECT_EQ(Cell(0, 5), "header text");
}

TEST_F(FormViewTest, GetLongRestoresTheGridsCurrentColumn) {
    view->SetCellText(COL_RX_FREQUENCY, 2, "145.5");
    // A caller may be in the middle of work on column 7, so the function has to put the column
    // back after reading another one.
    view->m_Spread->SetCol(7);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 145500000);
    EXPECT_EQ(view->m_Spread->GetCol(), 7);
}

TEST_F(FormViewTest, ComboSelectionsByColumnId) {
    struct Case {
        short index;
        short selected; // the control's selection afterwards, -1 = none
        short read;     // GetComboCurSel
    };
    // The power list has three entries.
    const Case cases[] = {{2, 2, 2}, {0, 0, 0}, {-2, -1, 0}, {3, 0, 0}, {-1, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The cell is first set to 1, so an expected 0 cannot be left over from an earlier case.
        view->SetComboCurSel(COL_TX_POWER, 3, 1);
        view->SetComboCurSel(COL_TX_POWER, 3, c.index);
        EXPECT_EQ(Selection(COL_TX_POWER, 3), c.selected);
        EXPECT_EQ(view->GetComboCurSel(COL_TX_POWER, 3), c.read);
    }
    // The special-cell form takes a grid column and knows no clearing.
    const int col = GridColumnOf(COL_SKIP);
    view->SetComboCurSelSpecialCell(col, 6, 2);
    EXPECT_EQ(Selection(COL_SKIP, 6), 2);
    // The same -2 that clears a cell above counts here as out of range and selects the first
    // entry.
    view->SetComboCurSelSpecialCell(col, 6, -2);
    EXPECT_EQ(Selection(COL_SKIP, 6), 0);
}

TEST_F(FormViewTest, CheckCellsAsCheckBoxesAsTextAndAsCombos) {
    // A check box cell keeps its state as the text "1" or "0", so the text is checked along with
    // the state.
    view->SetCheck(COL_SHOW_NAME, 2, 1);
    EXPECT_EQ(Cell(GridColumnOf(COL_SHOW_NAME), 2), "1");
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 2), 1);
    view->SetCheck(COL_SHOW_NAME, 2, 0);
    EXPECT_EQ(Cell(GridColumnOf(COL_SHOW_NAME), 2), "0");
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 2), 0);

    // Texts of a check column shown as text.
    const std::pair<wxString, int> texts[] = {{"1", 1}, {"On", 1}, {"X", 1}, {"", 0}, {"0", 0}, {"Off", 0}};
    // A text cell counts as checked unless it is empty, "0" or "Off", as far as these six texts
    // go.
    for (const auto& [text, state] : texts) {
        view->SetCellText(COL_MASK, 3, text);
        EXPECT_EQ(view->GetCheck(COL_MASK, 3), state) << text;
    }
    // Any state other than 0 is written as "1", so the 5 does not appear in the cell.
    view->SetCheck(COL_MASK, 3, 5);
    EXPECT_EQ(view->GetCellText(COL_MASK, 3), "1");

    // Shown as two-entry combos.
    view->m_bCheckAsCombo = true;
    view->m_Spread->SetCol(GridColumnOf(COL_SHOW_NAME));
    view->m_Spread->SetRow(4);
    view->m_Spread->SetCellType(plat::SS_CELL_TYPE_COMBOBOX);
    view->m_Spread->SetTypeComboBoxList("\t  X");
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 4), 0);
    view->SetCheck(COL_SHOW_NAME, 4, 1);
    EXPECT_EQ(Selection(COL_SHOW_NAME, 4), 1);
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 4), 1);
    view->SetCheck(COL_SHOW_NAME, 4, 0);
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 4), 0);
}

TEST_F(FormViewTest, ACheckTheModuleRefusesWhileSheetsLoadStaysUnchecked) {
    view->acceptCheck = false;
    // A user's own check is not the module's to refuse here.
    view->SetCheck(COL_SHOW_NAME, 5, 1);
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 5), 1);
    EXPECT_TRUE(view->calls.empty());

    // Stands for sheets being loaded, when the grid sends no click of its own and the view has to
    // ask the module itself.
    view->m_bProgrammaticChange = true;
    view->SetCheck(COL_SHOW_NAME, 5, 1);
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 5), 0);
    // The view must leave the flag as it found it, because the loading goes on after this cell.
    EXPECT_TRUE(view->m_bProgrammaticChange);
    // One question with grid column 3, the position of COL_SHOW_NAME, and not with the column id.
    // The earlier check outside loading asked nothing.
    EXPECT_EQ(view->calls, std::vector<std::string>{"ButtonClick(3,5)"});

    view->acceptCheck = true;
    view->SetCheck(COL_SHOW_NAME, 5, 1);
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 5), 1);
}

TEST_F(FormViewTest, StaticCellsLocksAndTextColours) {
    view->Set3DStaticCell(2, 7, 2, 2, "Home");
    EXPECT_EQ(Cell(2, 7), "Home");
    // The current cell is still the one Cell has just read, so this is the type of the cell at
    // column 2 and row 7.
    EXPECT_EQ(view->m_Spread->GetCellType(), plat::SS_CELL_TYPE_STATIC_TEXT);

    view->LockCells(2, 4, 8, 9, true);
    // Covers one column on each side of the locked range 2 to 4, so a range that is one too wide
    // or too narrow shows up.
    for (int col = 1; col <= 5; ++col) {
        view->m_Spread->SetCol(col);
        view->m_Spread->SetRow(9);
        EXPECT_EQ(view->m_Spread->GetLock(), col >= 2 && col <= 4) << col;
    }
    // Locks take effect only while the sheet is protected, so locking has to switch protection on
    // as well.
    EXPECT_TRUE(view->m_Spread->GetProtect());
    EXPECT_EQ(view->m_Spread->GetLockForeColor(), 0x808080u);
    view->LockCells(2, 4, 8, 9, false);
    view->m_Spread->SetCol(3);
    EXPECT_FALSE(view->m_Spread->GetLock());

    view->SetCellTextColor(1, 3, 0x0000FF);
    view->m_Spread->SetCol(1);
    view->m_Spread->SetRow(3);
    EXPECT_EQ(view->m_Spread->GetForeColor(), 0x0000FFu);
    // The arguments are first and last column, then first and last row. The check looks at the far
    // corner, column 2 and row 6, which is reached only if the whole block was coloured.
    view->SetCellBlockTextColor(1, 2, 5, 6, 0x00FF00);
    view->m_Spread->SetCol(2);
    view->m_Spread->SetRow(6);
    EXPECT_EQ(view->m_Spread->GetForeColor(), 0x00FF00u);
}

TEST_F(FormViewTest, ClearAllErrorsPutsTheRowColoursBackOnEverySheet) {
    // Odd rows get a black text and even rows 0x111111, so the test can tell which of the two
    // colours an error cell was given back.
    view->m_Spread->SetOddEvenRowColor(0xFFFFFF, 0x000000, 0xEEEEEE, 0x111111);
    view->SetCellTextColor(1, 3, 0x0000FF);
    view->m_Spread->SetSheet(2);
    view->SetCellTextColor(2, 4, 0x0000FF);
    view->m_Spread->SetSheet(1);

    view->ClearAllErrors();
    // The function has to visit each sheet, and must return to the one the user was looking at.
    EXPECT_EQ(view->m_Spread->GetSheet(), 1);
    view->m_Spread->SetCol(1);
    view->m_Spread->SetRow(3);
    // Row 3 is odd and returns to 0x000000. Row 4 on the second sheet is even and returns to
    // 0x111111.
    EXPECT_EQ(view->m_Spread->GetForeColor(), 0x000000u);
    view->m_Spread->SetSheet(2);
    view->m_Spread->SetCol(2);
    view->m_Spread->SetRow(4);
    EXPECT_EQ(view->m_Spread->GetForeColor(), 0x111111u);
}

TEST_F(FormViewTest, ShowCellMakesTheCellActiveAndScrollsToIt) {
    // The fixture's 20 rows may all fit the window, so the view is replaced by one with 400 rows
    // where scrolling is needed.
    delete view;
    view = MakeView(doc, 400);
    view->ShowCell(COL_NAME, 2);
    EXPECT_EQ(view->m_Spread->GetActiveCol(), GridColumnOf(COL_NAME));
    EXPECT_EQ(view->m_Spread->GetActiveRow(), 2);

    const int col = GridColumnOf(COL_NAME);
    // Makes sure that row 200 is out of sight at first. Otherwise the check of the top row would
    // prove nothing about scrolling.
    ASSERT_FALSE(view->m_Spread->IsVisible(col, 200, true));
    view->ShowCell(COL_NAME, 200);
    EXPECT_EQ(view->m_Spread->GetActiveRow(), 200);
    EXPECT_EQ(view->m_Spread->GetTopRow(), 200);

    // The last row is shown too.
    view->ShowCell(COL_NAME, 400);
    EXPECT_EQ(view->m_Spread->GetActiveRow(), 400);
    // The last row cannot be expected at the top of the window, so it is only asked whether the
    // row can be seen.
    EXPECT_TRUE(view->m_Spread->IsVisible(col, 400, true));

    // A column that is not shown has no cell to go to, so the active cell stays where the last
    // call put it.
    view->ShowCell(COL_COMMENT, 3);
    EXPECT_EQ(view->m_Spread->GetActiveRow(), 400);
}

// ---- Values through the value lists

TEST_F(FormViewTest, ValueListsSelectThePositionOfAStoredValue) {
    int32_t powers[] = {3, 1, 2, -1};
    int32_t skips[] = {0, 1, 2, -1};
    int32_t steps[] = {-1, 5, 10};
    // A list has a pointer and a count, and the arrays must outlive their use by the view. The
    // position of a value in the list is the position to select in the combo box.
    view->m_ValueLists[VL_TX_POWER] = {powers, 4};
    view->m_ValueLists[VL_SKIP] = {skips, 2}; // only the first two entries may be searched
    view->m_ValueLists[VL_STEP] = {steps, 3};
    struct Case {
        void (CFormExEx::*set)(int, int);
        int colId;
        int value;
        short position;
    };
    // Power 2 is at position 2 and power 3 at 0, while 9 is nowhere and gives 0. Skip 2 is in the
    // array, but behind the two entries allowed, so it gives 0. The step list begins with its end
    // mark -1, so the 5 behind it is not found.
    const Case cases[] = {
        {&CFormExEx::SetTxPower, COL_TX_POWER, 2, 2}, {&CFormExEx::SetTxPower, COL_TX_POWER, 3, 0},
        {&CFormExEx::SetTxPower, COL_TX_POWER, 9, 0}, {&CFormExEx::SetSkip, COL_SKIP, 1, 1},
        {&CFormExEx::SetSkip, COL_SKIP, 2, 0},        {&CFormExEx::SetStep, COL_STEP, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colId * 100 + c.value);
        view->SetComboCurSel(c.colId, 2, 1);
        (view->*c.set)(c.value, 2);
        EXPECT_EQ(Selection(c.colId, 2), c.position);
    }

    int32_t tones[] = {10, 11, 12, 13, -1};
    view->m_ValueLists[VL_CTCSS] = {tones, 4};
    view->m_Spread->SetCol(GridColumnOf(COL_STEP));
    // The tone setter is told which column to use, so the step column can stand in for a tone
    // column. The value 12 is third in the list and gives position 2.
    view->SetCTCSS(12, 3, COL_STEP);
    EXPECT_EQ(Selection(COL_STEP, 3), 2);
}

TEST_F(FormViewTest, ToneModeSelectionThenTheToneColumnLocks) {
    int32_t toneModes[] = {0, 4, 8, 12, -1};
    view->m_ValueLists[VL_TONE_MODE] = {toneModes, 5};
    // Mode 8 is at position 2 and is passed to the hook as it is. Mode 5 is not in the list, so
    // position 0 is selected and the hook receives the mode found there, which is 0.
    view->SetToneMode(8, 6);
    EXPECT_EQ(Selection(COL_TONE_MODE, 6), 2);
    view->SetToneMode(5, 7);
    EXPECT_EQ(Selection(COL_TONE_MODE, 7), 0);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"ToggleToneModes(6,8)", "ToggleToneModes(7,0)"}));
}

TEST_F(FormViewTest, OffsetDirectionSelectionEmptiesTheOffsetAndLocks) {
    int32_t directions[] = {0, 5, 1, 2, 7, -1};
    view->m_ValueLists[VL_OFFSET_DIRECTION] = {directions, 6};
    // Direction 2 is fourth in the list, so position 3 is selected. The offset is left alone
    // because a shifted channel needs it.
    view->SetOffsetDirection(2, 3);
    EXPECT_EQ(Selection(COL_OFFSET_DIRECTION, 3), 3);
    EXPECT_EQ(view->calls, std::vector<std::string>{"ToggleOffsetDirection(3,2)"});

    view->calls.clear();
    // Simplex has no offset to show, so the cell is emptied first and the column is locked
    // afterwards.
    view->SetOffsetDirection(0, 4);
    EXPECT_EQ(view->calls,
              (std::vector<std::string>{"SetOffsetFrequency(4,0)", "ToggleOffsetDirection(4,0)"}));

    view->calls.clear();
    // With this flag a simplex or split channel keeps its offset. Direction 5 is now set without
    // the call that empties it.
    view->m_bShowSimplexOffset = true;
    view->SetOffsetDirection(5, 4);
    EXPECT_EQ(Selection(COL_OFFSET_DIRECTION, 4), 1);
    EXPECT_EQ(view->calls, std::vector<std::string>{"ToggleOffsetDirection(4,5)"});

    view->calls.clear();
    // Direction 7 does not transmit, so its offset is emptied even though the flag is still on.
    view->SetOffsetDirection(7, 4);
    EXPECT_EQ(Selection(COL_OFFSET_DIRECTION, 4), 4);
    EXPECT_EQ(view->calls,
              (std::vector<std::string>{"SetOffsetFrequency(4,0)", "ToggleOffsetDirection(4,7)"}));

    // A direction the list ends before is simplex.
    view->calls.clear();
    // The flag from above is still on, so falling back to simplex leaves the offset as it is and
    // the hook alone is called.
    view->SetOffsetDirection(4, 6);
    EXPECT_EQ(Selection(COL_OFFSET_DIRECTION, 6), 0);
    EXPECT_EQ(view->calls, std::vector<std::string>{"ToggleOffsetDirection(6,0)"});
}

TEST_F(FormViewTest, ARadioWithSimplexAndSplitOnlyShowsEveryShiftAsSplit) {
    // The list holds simplex and split and nothing else, so direction 2 has no entry of its own.
    // It is shown at position 1, and the hook is told 5 and not 2.
    int32_t directions[] = {0, 5, -1};
    view->m_ValueLists[VL_OFFSET_DIRECTION] = {directions, 3};
    view->SetOffsetDirection(2, 5);
    EXPECT_EQ(Selection(COL_OFFSET_DIRECTION, 5), 1);
    EXPECT_EQ(view->calls,
              (std::vector<std::string>{"SetOffsetFrequency(5,0)", "ToggleOffsetDirection(5,5)"}));

    view->calls.clear();
    // The same case with the flag on: the position and the hook's value stay the same, but the
    // offset is not emptied.
    view->m_bShowSimplexOffset = true;
    view->SetOffsetDirection(1, 5);
    EXPECT_EQ(Selection(COL_OFFSET_DIRECTION, 5), 1);
    EXPECT_EQ(view->calls, std::vector<std::string>{"ToggleOffsetDirection(5,5)"});

    // A direction the list ends before is simplex.
    int32_t none[] = {-1};
    // The list has nothing before its end mark, so split is not available either, and the channel
    // is treated as direction 0.
    view->m_ValueLists[VL_OFFSET_DIRECTION] = {none, 1};
    view->calls.clear();
    view->SetOffsetDirection(2, 6);
    EXPECT_EQ(view->calls, std::vector<std::string>{"ToggleOffsetDirection(6,0)"});
}

TEST_F(FormViewTest, ImportedBankLettersAndNumbers) {
    // Position 0 is "None"; bank 4 shows at position 1 and at 0 first.
    int32_t banks[] = {4, 0, 1, 2, 12, -1};
    // A letter becomes a number counted from A as 0, and digits are taken as they stand. C is 2
    // and is found at position 3, while 12 is found at position 4.
    view->m_ValueLists[VL_BANK] = {banks, 6};
    view->m_Spread->SetCol(GridColumnOf(COL_BANK));
    view->m_Spread->SetTypeComboBoxList("None\tE\tA\tB\tC\tM");
    struct Case {
        const char* text;
        int counter;
        short position;
        bool counted;
    };
    // E is bank 4, which the list holds first, so it gives position 0. That is the "None" entry,
    // and nothing is counted; Z is not found and ends the same way. An empty text counts as number
    // 0, which is bank A. A bank already holding 99 takes no more, while one with 98 does.
    const Case cases[] = {
        {"C", 0, 3, true},  {"12", 0, 4, true},  {"A", 0, 1, true}, {"E", 0, 0, false},   {"Z", 0, 0, false},
        {"C", 98, 3, true}, {"C", 99, 0, false}, {"", 0, 1, true},  {"12 *", 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        view->calls.clear();
        view->bankCounter = c.counter;
        view->m_Spread->SetCol(GridColumnOf(COL_BANK));
        view->m_Spread->SetRow(8);
        // Starts from a selection other than 0, so the cases that end at "None" show that the cell
        // was really changed.
        view->m_Spread->SetTypeComboBoxCurSel(3);
        view->SetImportBankLetter(c.text);
        EXPECT_EQ(Selection(COL_BANK, 8), c.position);
        // The expected call is worked out from the text in the same way: letters by their distance
        // from A, anything else with atoi, which reads "12 *" as 12 and an empty text as 0.
        EXPECT_EQ(view->Called(
                      "IncrementBankCounter(" +
                      std::to_string(c.text[0] && isalpha(c.text[0]) ? c.text[0] - 'A' : atoi(c.text)) + ")"),
                  c.counted);
    }

    // Nothing for a radio without a bank column.
    view->bankColumnForRadio = false;
    view->calls.clear();
    // The cell must still have this selection afterwards. The single call in the list is the
    // question whether the radio has the column.
    view->m_Spread->SetTypeComboBoxCurSel(3);
    view->SetImportBankLetter("C");
    EXPECT_EQ(Selection(COL_BANK, 8), 3);
    EXPECT_EQ(view->calls, std::vector<std::string>{"IsColumnForRadio(51)"});
}

TEST_F(FormViewTest, SkipValuesAndPositions) {
    int32_t skips[] = {0, 2, 1, -1};
    view->m_ValueLists[VL_SKIP] = {skips, 4};
    // With false the first argument is a position and the result the value stored there. With true
    // it is the other way round: value 1 is at position 2.
    EXPECT_EQ(view->GetSkipValue(1, false), 2);
    EXPECT_EQ(view->GetSkipValue(2, false), 1);
    EXPECT_EQ(view->GetSkipValue(3, false), 3); // the end mark gives the position back
    EXPECT_EQ(view->GetSkipValue(2, true), 1);
    EXPECT_EQ(view->GetSkipValue(1, true), 2);
    // A value that is not in the list gives position 0, and so does a list without any entries,
    // which must not be read at all.
    EXPECT_EQ(view->GetSkipValue(7, true), 0);
    view->m_ValueLists[VL_SKIP] = {};
    EXPECT_EQ(view->GetSkipValue(1, true), 0);
}

// ---- Rows

TEST_F(FormViewTest, ClearRowTellsTheModuleAndClearsDataButNotFormatting) {
    view->SetCellText(COL_RX_FREQUENCY, 4, "145.5");
    view->SetCellText(COL_NAME, 4, "CLUB");
    view->SetComboCurSel(COL_TX_POWER, 4, 2);
    view->SetCellText(104, 4, "4");
    // The channel-number cell is of the number type and may write its text in its own way. The
    // text is read back here so the later comparison does not depend on the format.
    const wxString channelNumber = view->GetCellText(104, 4);
    ASSERT_FALSE(channelNumber.empty());
    view->SetCellText(COL_NAME, 5, "NEXT");

    view->ClearRow(4);
    // The hook receives a first and a last channel, and clearing one row gives it the same number
    // twice.
    EXPECT_EQ(view->calls, std::vector<std::string>{"ClearingChannels(4,4)"});
    EXPECT_EQ(view->GetCellText(COL_RX_FREQUENCY, 4), "");
    EXPECT_EQ(view->GetCellText(COL_NAME, 4), "");
    // A cleared combo box has no selection. Its type must survive, since only the data is to be
    // removed and the row has to stay usable.
    EXPECT_EQ(Selection(COL_TX_POWER, 4), -1);
    EXPECT_EQ(view->m_Spread->GetCellType(), plat::SS_CELL_TYPE_COMBOBOX);
    EXPECT_EQ(view->GetCellText(104, 4), channelNumber); // the channel-number column stays
    EXPECT_EQ(view->GetCellText(COL_NAME, 5), "NEXT");
}

TEST_F(FormViewTest, CheckRowLetsTheDocumentCheckTheRecordThenRefillsOrClears) {
    // An empty row is left alone.
    EXPECT_TRUE(view->CheckRow(2));
    EXPECT_TRUE(doc->calls.empty());
    EXPECT_EQ(view->calls, std::vector<std::string>{});

    view->SetCellText(COL_RX_FREQUENCY, 3, "145.5");
    view->SetCellText(COL_NAME, 3, "KEEP");
    EXPECT_TRUE(view->CheckRow(3));
    EXPECT_EQ(doc->calls, std::vector<std::string>{"CheckChannelData"});
    // The order matters: the document works on the record that was read, the row is then filled
    // from it, and the bank data is adjusted last. The 0 tells FillRow that not all cells are
    // wanted.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"ReadRow(3)", "FillRow(3,0)", "AdjustBankData(3)"}));
    ASSERT_EQ(view->filled.size(), 1u);
    // The plus sign makes a copy of the field, so the comparison does not bind a reference to a
    // member inside the record.
    EXPECT_EQ(+view->filled[0].rxFrequency, 145500000u);
    EXPECT_EQ(view->GetCellText(COL_NAME, 3), "KEEP*");

    doc->refusedFrequency = 146000000;
    view->SetCellText(COL_RX_FREQUENCY, 4, "146.0");
    view->calls.clear();
    EXPECT_TRUE(view->CheckRow(4));
    // The document has taken the record out of use, so the row is cleared and is neither filled
    // nor adjusted afterwards.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"ReadRow(4)", "ClearingChannels(4,4)"}));
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 4), 0);
}

TEST_F(FormViewTest, LeavingRowCommitsTheRowToTheDocument) {
    view->SetCellText(COL_RX_FREQUENCY, 6, "145.5");
    view->SetCellText(COL_NAME, 6, "CLUB");
    view->m_bRowModified = true;
    // Row 6 now has another frequency on each sheet. The saved record must carry 433.5 from the
    // current sheet and not 145.5 from the first.
    view->m_Spread->SetSheet(2);
    view->SetCellText(COL_RX_FREQUENCY, 6, "433.5");
    EXPECT_TRUE(view->LeavingRow(6));
    ASSERT_EQ(doc->saved.size(), 1u);
    EXPECT_EQ(doc->saved[0].sheet, 2);
    // Row 6 is channel 5 for the document, which counts from 0.
    EXPECT_EQ(doc->saved[0].channel, 5);
    EXPECT_EQ(+doc->saved[0].record.rxFrequency, 433500000u);
    // The changes are with the document now, so the row no longer counts as modified and would not
    // be taken for unsaved work.
    EXPECT_FALSE(view->m_bRowModified);
    EXPECT_TRUE(doc->lastChannels.empty());
    EXPECT_EQ(view->calls, (std::vector<std::string>{"IsSpecialRow(2,6)", "ReadRow(6)"}));

    // On the sheet the module marks as its VFO sheet the row is also the band's last channel.
    view->m_Spread->SetSheet(1);
    view->m_Spread->SetItemData(1);
    EXPECT_TRUE(view->LeavingRow(6));
    ASSERT_EQ(doc->lastChannels.size(), 1u);
    EXPECT_EQ(doc->lastChannels[0].second, 145500000u);
    EXPECT_EQ(doc->lastChannels[0].first.GetName(), "CLUB");
}

TEST_F(FormViewTest, LeavingRowOfASpecialOrEmptiedRow) {
    view->specialRow = 2;
    // A special row is the module's own business. It is left with success, but neither read nor
    // saved as a channel.
    EXPECT_TRUE(view->LeavingRow(2));
    EXPECT_EQ(view->calls, std::vector<std::string>{"IsSpecialRow(1,2)"});
    EXPECT_TRUE(doc->saved.empty());

    // A row without a receive frequency is committed as an empty channel, also on the VFO sheet, whose
    // bands keep their last channels.
    view->readable = false;
    view->m_Spread->SetItemData(1);
    view->m_bRowModified = true;
    EXPECT_TRUE(view->LeavingRow(3));
    // Committing an emptied row still settles the change, so the flag is cleared on this path as
    // well.
    EXPECT_FALSE(view->m_bRowModified);
    ASSERT_EQ(doc->saved.size(), 1u);
    EXPECT_EQ(doc->saved[0].channel, 2);
    EXPECT_EQ(+doc->saved[0].record.inUse, 0);
    // The record is all zero although the reading failed, so what was saved cannot be left over
    // from another channel.
    EXPECT_EQ(+doc->saved[0].record.rxFrequency, 0u);
    EXPECT_TRUE(doc->lastChannels.empty());
}

TEST_F(FormViewTest, SetChannelDataChecksFillsSavesTheRecordAndMarksTheDocument) {
    StdMemory record{};
    record.inUse = 1;
    record.rxFrequency = 145500000;
    record.SetName("NEW");
    view->m_Spread->SetSheet(2);
    view->SetChannelData(&record, 9);
    EXPECT_EQ(doc->calls, std::vector<std::string>{"CheckChannelData"});
    // The 1 asks FillRow for all cells, since the row may hold anything before. The check by the
    // document comes first, so its corrections show in the row.
    EXPECT_EQ(view->calls, std::vector<std::string>{"FillRow(9,1)"});
    ASSERT_EQ(doc->saved.size(), 1u);
    EXPECT_EQ(doc->saved[0].sheet, 2);
    // Row 9 becomes channel 8, and the sheet is the one that is current, not the first.
    EXPECT_EQ(doc->saved[0].channel, 8);
    EXPECT_EQ(view->GetCellText(COL_NAME, 9), "NEW*");
    // A channel another window writes is a change like one typed: closing asks before it goes.
    EXPECT_TRUE(doc->IsModified());
    doc->Modify(false); // the test's document is never saved
}

// ---- Sheets, counts and module information

TEST_F(FormViewTest, ChannelCountsAndNames) {
    doc->fixedAtBottom = 3;
    // The three fixed channels at the bottom are taken off the 20 rows of the sheet.
    EXPECT_EQ(view->GetMaxChannels(1), 17);
    EXPECT_EQ(view->GetChannelName(12, 2), "12");

    view->SetCellText(COL_RX_FREQUENCY, 1, "145.5");
    view->SetCellText(COL_RX_FREQUENCY, 20, "146.5");
    // Two of the 20 rows have a frequency and 18 are free. The fixed rows at the bottom are not
    // subtracted here.
    EXPECT_EQ(view->GetFreeMemories(), 18);
}

TEST_F(FormViewTest, FreeMemoriesAreCountedUpTo2000) {
    delete view;
    // All 3000 rows are empty, so the result shows the limit and not a count of the rows.
    view = MakeView(doc, 3000);
    EXPECT_EQ(view->GetFreeMemories(), 2000);
}

TEST_F(FormViewTest, ModuleVersionTexts) {
    // The second and third numbers are written with at least two digits, so 2 becomes 02 while 123
    // stays whole. In the beta form the first number moves to the second place: 9, 4, 7 gives
    // "0.09.07 beta", and the 4 is not shown.
    EXPECT_EQ(CFormExEx::FormatModuleVersion(1, 2, 3), "1.02.03");
    EXPECT_EQ(CFormExEx::FormatModuleVersion(9, 4, 7), "0.09.07 beta");
    EXPECT_EQ(CFormExEx::FormatModuleVersion(5, 10, 123), "5.10.123");
    // A module library that is not loaded has no version words.
    doc->moduleType = "NOSUCHU";
    EXPECT_EQ(view->GetVersion(), "0.00.00");
    EXPECT_EQ(view->GetVersionString(), "Wavesmith");
}

TEST_F(FormViewTest, ColumnLayoutFileLocation) {
    view->m_strDatFileName = "FTM300.dat";
    // Without a location the file name is returned alone, with no separator in front. With one,
    // the two are joined and the result is kept in m_strDatFilePath as well.
    EXPECT_EQ(view->GetDatFileLocation(), "FTM300.dat");
    doc->location = "/home/ham/Radio";
    EXPECT_EQ(view->GetDatFileLocation(), "/home/ham/Radio/FTM300.dat");
    EXPECT_EQ(view->m_strDatFilePath, "/home/ham/Radio/FTM300.dat");
}

TEST_F(FormViewTest, MenuItemsAreFoundByTheirExactText) {
    wxMenu menu;
    menu.Append(1, "&Copy\tCtrl+C");
    menu.AppendSeparator();
    menu.Append(2, "&Paste");
    // The result is a position in the menu, and the separator takes one too, so the third item
    // gives 2. It is not the command id, which happens to be 2 as well.
    EXPECT_EQ(view->FindMenuItem(&menu, "&Paste"), 2);
    EXPECT_EQ(view->FindMenuItem(&menu, "&Copy\tCtrl+C"), 0);
    // The text is compared as written, with its ampersand and its shortcut. An empty text finds
    // nothing, although the separator has no label.
    EXPECT_EQ(view->FindMenuItem(&menu, "Paste"), -1);
    EXPECT_EQ(view->FindMenuItem(&menu, ""), -1);
}

// ---- Find Next

class FindNextTest : public FormViewTest {
protected:
    void SetUp() override {
        FormViewTest::SetUp();
        // The text "rep" is in rows 2, 5 and 6, each time with other capitals, so a search that
        // minds the case would miss two of them. Row 4 is empty and has to be passed over.
        const char* names[] = {"HOME", "Repeater 1", "SIMPLEX", "", "club rep", "REPEATER 2", "AIR"};
        for (int i = 0; i < 7; ++i)
            view->SetCellText(COL_NAME, i + 1, names[i]);
        view->m_Spread->SetCol(GridColumnOf(COL_NAME));
        view->m_Spread->SetRow(0);
        // The header text of the searched column appears in the message at the end of the search,
        // so it is set here.
        view->m_Spread->SetText("Name");
        ImportFieldColumnIds[0] = 0;
        ImportFieldColumnIds[1] = COL_RX_FREQUENCY;
        // The find column is an index into this table and not a grid column or a column id. Index
        // 2 leads to COL_NAME, and the grid column is found from that.
        ImportFieldColumnIds[2] = COL_NAME;
        // What the find dialog leaves for the command.
        view->m_strFindText = "rep";
        view->m_nFindColumn = 2;
        // The value -1 means that a search is set and starts at the top. A view on which no search
        // has been set has -2 instead.
        view->m_nFindRow = -1;
    }
};

TEST_F(FindNextTest, StepsThroughTheHitsThenSaysSoAndStartsAgain) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // Each call starts below the last hit and moves the active cell there. No message may appear
    // as long as there are hits.
    for (int expected : {2, 5, 6}) {
        view->FindNext();
        EXPECT_EQ(view->m_nFindRow, expected);
        EXPECT_EQ(view->m_Spread->GetActiveRow(), expected);
        EXPECT_EQ(view->m_Spread->GetActiveCol(), GridColumnOf(COL_NAME));
    }
    EXPECT_TRUE(boxes.Calls().empty());

    view->FindNext();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Finished searching the Name column for rep");
    EXPECT_EQ(boxes.Calls()[0].caption, "Find Next");
    EXPECT_EQ(boxes.Calls()[0].style, MB_OK);
    EXPECT_EQ(boxes.Calls()[0].owner, view->GetSafeHwnd());
    // After the message the row is back at -1, so the next call begins at the first row again. The
    // user has to ask once more and is not taken round without noticing.
    EXPECT_EQ(view->m_nFindRow, -1);

    // The next search wraps round to the top.
    view->FindNext();
    EXPECT_EQ(view->m_nFindRow, 2);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(FindNextTest, ReachedThroughItsCommandsFromTheFrame) {
    // Two commands lead to the same handler. Each moves one hit further, from row 2 to row 5, so
    // the final row proves that both arrived.
    for (UINT command : {ID_FIND_NEXT, ID_FIND_NEXT_KEY}) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(command));
        view->GetFrame()->ProcessWindowEvent(event);
    }
    EXPECT_EQ(view->m_nFindRow, 5);
}

TEST_F(FindNextTest, NothingBeforeASearchWasSet) {
    view->m_nFindColumn = -2;
    // With -2 the command must do nothing at all, even though the find text is set by the fixture.
    view->m_nFindRow = -2;
    view->FindNext(); // no box: the test guard would fail on one
    EXPECT_EQ(view->m_nFindRow, -2);
}

TEST_F(FindNextTest, ATextInNoRowSaysSoAtOnce) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    view->m_strFindText = "nowhere";
    // The first pass finds nothing, so the message comes at once and the search is left ready to
    // start from the top.
    view->FindNext();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Finished searching the Name column for nowhere");
    EXPECT_EQ(view->m_nFindRow, -1);
}

// ---- Construction, commands, messages

TEST_F(FormViewTest, ConstructionTakesServicesSettingsAndResetsTheImportTable) {
    EXPECT_NE(view->m_pBandPlan, nullptr);
    EXPECT_NE(view->m_pSettings, nullptr);
    EXPECT_NE(view->m_pClipBoard, nullptr);
    EXPECT_TRUE(view->m_bShowNameAuto);
    EXPECT_TRUE(view->m_bToneColumns);
    EXPECT_TRUE(view->m_bOperatingModeColumns);
    EXPECT_FALSE(view->m_bCheckAsCombo);
    EXPECT_EQ(view->m_chDecimal, '.');
    // A new view has no search set, which is what keeps Find Next quiet until the dialog has been
    // used.
    EXPECT_EQ(view->m_nFindRow, -2);
    EXPECT_EQ(view->GetSpreadSheetPointer(), view->m_Spread);
    EXPECT_EQ(view->m_Spread->GetId(), IDC_SPREAD);

    // The settings are read while a view is being made. They are written through the first view
    // and have to be in place before the second one exists; the first keeps its old values.
    view->m_pSettings->WriteInt("Wavesmith", "ShowNameAuto", 0);
    view->m_pSettings->WriteInt("Wavesmith", "ToneColumns", 0);
    view->m_pSettings->WriteInt("Wavesmith", "OperatingModeColumns", 0);
    view->m_pSettings->WriteInt("Wavesmith", "CheckAsCombo", 1);
    // The import table is global and shared by the views. A count left by an earlier import must
    // be back at 0 once a new view has been made.
    HeaderCount = 12;
    TestDoc* otherDoc = nullptr;
    TestView* other = MakeView(otherDoc);
    EXPECT_EQ(HeaderCount, 0);
    EXPECT_FALSE(other->m_bShowNameAuto);
    EXPECT_FALSE(other->m_bToneColumns);
    EXPECT_FALSE(other->m_bOperatingModeColumns);
    EXPECT_TRUE(other->m_bCheckAsCombo);
    // Both views hold the one clipboard.
    EXPECT_EQ(other->m_pClipBoard, view->m_pClipBoard);
    // This view is not known to the fixture, so the test has to delete it before TearDown destroys
    // the main window above it.
    delete other;
}

TEST_F(FormViewTest, AServiceThatCannotBeMadeIsReportedAndTheViewGoesOn) {
    // Lies over the working override of the fixture until the end of the test. The fixture's own
    // view was made earlier and keeps its band plan.
    svc::ScopedServiceOverride failing(svc::BandPlanService, E_FAIL, "Class not registered");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    TestDoc* otherDoc = nullptr;
    // The document reports its own failure first; answer it too.
    boxes.Answer(IDOK);
    TestView* other = MakeView(otherDoc);
    ASSERT_FALSE(boxes.Calls().empty());
    // The view's report is the last one, because the document is made first. The order of the two
    // is why the last call is checked and not the first.
    const plat::MessageBoxCall& report = boxes.Calls().back();
    EXPECT_EQ(report.text, "Class not registered");
    EXPECT_EQ(report.caption, "Error");
    EXPECT_EQ(other->m_pBandPlan, nullptr);
    // One failing service must not keep the others from being created, so the settings are still
    // there.
    EXPECT_NE(other->m_pSettings, nullptr);
    // Without the band plan no text is a frequency.
    other->SetCellText(COL_RX_FREQUENCY, 1, "145.5");
    // Turning the text into Hz needs the band plan. Without it the result is 0 and not a crash or
    // a guess.
    EXPECT_EQ(other->GetLong(COL_RX_FREQUENCY, 1), 0);
    delete other;
}

TEST_F(FormViewTest, TheClipboardGoesWithTheLastView) {
    TestDoc* secondDoc = nullptr;
    TestView* second = MakeView(secondDoc);
    CClipBoard* shared = view->m_pClipBoard;
    ASSERT_EQ(second->m_pClipBoard, shared);
    delete view;
    // Set to null because TearDown deletes whatever view holds, and this one is already gone.
    view = nullptr;
    // One reference is left: this is it, and dropping it is the last.
    EXPECT_EQ(CClipBoard::CreateInstance(), shared);
    // The second view still uses the clipboard, so the answer is false and nobody may delete the
    // object here. For the fresh clipboard below the same two calls give true, and the test
    // deletes it itself.
    EXPECT_FALSE(CClipBoard::CanDelete());
    delete second;
    CClipBoard* fresh = CClipBoard::CreateInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(CClipBoard::CanDelete());
    delete fresh;
    // Gives the fixture a complete view again, so the tear-down runs as it does after any other
    // test.
    view = MakeView(doc);
}

TEST_F(FormViewTest, RadioAndPreviewCommandsReachTheModulesOverrides) {
    // Two of the four commands ask for data from the radio, so that hook is expected twice. The
    // events go to the frame and have to find the module's override through the base class's
    // command map.
    for (UINT command :
         {ID_RADIO_GETDATAFROM, ID_GET_DATA_FROM_RADIO, ID_RADIO_SENDDATATO, ID_FILE_PRINT_PREVIEW}) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(command));
        EXPECT_TRUE(view->GetFrame()->ProcessWindowEvent(event)) << command;
    }
    EXPECT_EQ(view->calls, (std::vector<std::string>{"OnRadioGetDataFrom()", "OnRadioGetDataFrom()",
                                                     "OnRadioSendDataTo()", "OnFilePrintPreview()"}));
}

TEST_F(FormViewTest, MessagesToTheFormPassTheModulesProcedureFirst) {
    const HWND hwnd = view->GetSafeHwnd();
    ASSERT_NE(hwnd, nullptr);
    // The handle leads to the form window and not to the frame, and other code can get from one to
    // the other.
    EXPECT_EQ(plat::WindowFromHandle(hwnd), view->GetFormWindow());
    EXPECT_EQ(SendMessage(hwnd, UM_CABLE_NOT_FOUND, 0, 0), 77);
    EXPECT_EQ(SendMessage(hwnd, UM_GET_SPECIAL_ACK_SIZE, 0, 0), 0);
    // Two messages were sent, but the one the module answered itself was not recorded. The other
    // went on to the base class, which answers 0.
    ASSERT_EQ(view->calls.size(), 1u);
    EXPECT_EQ(view->calls[0], wxString::Format("WindowProc(%u)", UM_GET_SPECIAL_ACK_SIZE).utf8_string());

    // A menu command sent as a message is routed to the view's handlers.
    view->calls.clear();
    // The low part of wParam is the command's id, and the result 1 says that a handler took it.
    EXPECT_EQ(SendMessage(hwnd, WM_COMMAND, ID_RADIO_SENDDATATO, 0), 1);
    EXPECT_TRUE(view->Called("OnRadioSendDataTo()"));

    delete view;
    view = nullptr;
    // The handle is still held by the sender, but its window is gone. Sending must give 0 and must
    // not reach the deleted view.
    EXPECT_EQ(SendMessage(hwnd, UM_CABLE_NOT_FOUND, 0, 0), 0);
    view = MakeView(doc);
}

TEST_F(FormViewTest, AColumnMoveTheModuleConnectedIsNoted) {
    // The base view does not connect this event by itself, so the test does what a module with
    // movable columns would do.
    view->Bind(plat::EVT_SPREAD_BEFORE_COL_MOVE, &CFormExEx::OnBeforeColMove, view);
    plat::SpreadEvent event(plat::EVT_SPREAD_BEFORE_COL_MOVE, IDC_SPREAD);
    event.col = 2;
    event.SetEventObject(view->m_Spread);
    EXPECT_FALSE(view->m_bColumnMoved);
    // The event is sent to the grid and has to travel up to the view. The view notes the move and
    // does not cancel it.
    view->m_Spread->ProcessWindowEvent(event);
    EXPECT_TRUE(view->m_bColumnMoved);
    EXPECT_FALSE(event.cancel);
}

TEST_F(FormViewTest, TheModulesTitleGoesToTheMainWindow) {
    // The title goes to the application's top window, which the fixture does not set. It is taken
    // back at the end because the window is destroyed in TearDown.
    wxTheApp->SetTopWindow(m_main);
    view->m_strTitle = "FTM-300 Wavesmith";
    view->SetParentTitle();
    EXPECT_EQ(m_main->GetTitle(), "FTM-300 Wavesmith");
    wxTheApp->SetTopWindow(nullptr);
}

TEST_F(FormViewTest, CloseIsRefusedWhileACellIsBeingEdited) {
    EXPECT_TRUE(view->CanClose());
    view->m_Spread->SetActiveCell(GridColumnOf(COL_NAME), 2);
    // Text being typed is not yet in the cell and would be lost with the window, so closing has to
    // wait until editing has ended.
    view->m_Spread->SetEditMode(true);
    EXPECT_FALSE(view->CanClose());
    view->m_Spread->SetEditMode(false);
    EXPECT_TRUE(view->CanClose());
}

TEST_F(FormViewTest, BaseAnswersOfTheHooks) {
    // The base view's own answers, which senders and the framework test for.
    CFormExEx& base = *view;
    // Starts as true so that the check afterwards shows the hook setting it to false. The 5 below
    // serves the same purpose.
    bool cancel = true;
    EXPECT_FALSE(base.HandleBeginEditing(1, 1, &cancel));
    EXPECT_FALSE(cancel);
    int leaveCancel = 5;
    base.HandleLeaveRadioSpecificCell(1, 1, &leaveCancel);
    EXPECT_EQ(leaveCancel, 0);
    EXPECT_FALSE(base.HandleComboSelChange(1, COL_BANK, 1));
    // While sheets load, the bank column's selection counts as handled, but the name column's does
    // not. A change made by the user is handled in neither case.
    view->m_bProgrammaticChange = true;
    EXPECT_TRUE(base.HandleComboSelChange(1, COL_BANK, 1));
    EXPECT_FALSE(base.HandleComboSelChange(1, COL_NAME, 1));
    EXPECT_EQ(base.GetColumnWidths(0, 1), 100.0);
    EXPECT_EQ(base.GetSpecialEditFieldLength(1, 1), -1);
    EXPECT_EQ(base.GetBandForChannelAndSheet(1, 1), -1);
    EXPECT_EQ(base.GetSheetName(1), "Memories");
    EXPECT_EQ(base.GetSheetModes(1), 1);
    EXPECT_EQ(base.HandleRadioSpecificColKeyPress('a'), 'a');
    EXPECT_EQ(base.ValidateName("NAME"), "NAME");
    // Direction 1 is a minus shift: 145000000 less 600000 is 144400000.
    EXPECT_EQ(base.CalcTxFrequency(145000000, 600000, 1), 144400000);
    base.EnableEvents(false);
    EXPECT_FALSE(view->m_bEventsEnabled);
    EXPECT_TRUE(base.CFormExEx::ButtonClick(1, 1));
    EXPECT_EQ(base.GetMenuFileCloseID(), 0u);
}

// ---- In the frame the document template gives it

int g_closings = 0;

// The template creates documents by class information, which TestDoc does not have. This class
// adds it and nothing else.
class TemplateDoc : public TestDoc {
    wxDECLARE_DYNAMIC_CLASS(TemplateDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(TemplateDoc, CBaseDocument);

class TemplateView : public TestView {
public:
    // Counts in a global because the view is deleted by the close that the test wants to check.
    void OnClosing() override { ++g_closings; }
    wxDECLARE_DYNAMIC_CLASS(TemplateView);
};
wxIMPLEMENT_DYNAMIC_CLASS(TemplateView, CFormExEx);

// Builds the real chain from template to grid, without the fixture's shortcut of making the frame
// and the view by hand. What is checked is that the form comes from the resource, the grid is
// placed on it, and an edit in the grid stops the frame's close.
TEST(GridViewInItsFrame, MadeFromTheFormTemplateAndClosedOnlyWhenNoCellIsEdited) {
    svc::ScopedServiceOverride bandPlan(
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); });
    // Declared before the manager is made and still alive when it is deleted at the end, since the
    // template keeps the module's address.
    plat::ResourceModule resources{"Grid"};
    // The panel is named 102, the number TestView gives its base class. The static text 1001 is
    // there so that the test can tell the loaded form from an empty window.
    ASSERT_TRUE(resources.AddXrc(R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="102">
    <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><object class="wxStaticText" name="1001"><label>Memories</label></object></object>
    </object>
  </object>
</resource>)"));
    auto* manager = new CMyDocManager;
    auto* main =
        new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(900, 600));
    wxTheApp->SetTopWindow(main);
    main->Show();
    auto* tmpl = new CMyMultiDocTemplate(&resources, 130, wxCLASSINFO(TemplateDoc), wxCLASSINFO(CChildFrame),
                                         wxCLASSINFO(TemplateView));
    manager->AssociateTemplate(tmpl);
    tmpl->SetDocumentManager(manager);

    // One template is registered, so the command makes the document without showing the chooser.
    manager->OnFileNew();
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    wxDocument* doc = manager->GetDocumentsVector()[0];
    auto* view = dynamic_cast<TemplateView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    auto* child = dynamic_cast<CChildFrame*>(view->GetFrame());
    ASSERT_NE(child, nullptr);

    // The form comes from the template and gets the grid.
    wxWindow* form = view->GetFormWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetParent(), child);
    EXPECT_NE(plat::GetDlgItem(form, 1001), nullptr);
    ASSERT_NE(view->m_Spread, nullptr);
    // The grid is not part of the resource. The view adds it to the form, so its parent has to be
    // the form and not the frame.
    EXPECT_EQ(view->m_Spread->GetParent(), form);
    // Other libraries reach the view by its handle.
    auto* target = dynamic_cast<plat::MessageTarget*>(doc->GetFirstView());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(plat::WindowFromHandle(target->GetSafeHwnd()), form);

    CSpreadSheet* grid = view->m_Spread;
    // The template gives no layout, so the grid needs a few rows and columns before a cell can be
    // made active and edited.
    grid->SetMaxRows(5);
    grid->SetMaxCols(3);
    grid->SetActiveCell(2, 2);
    grid->SetEditMode(true);
    // The frame asks the view, and the view looks at the grid. Neither the document nor the view
    // may have been touched by the refused close.
    EXPECT_FALSE(child->Close());
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(g_closings, 0);
    grid->SetEditMode(false);

    EXPECT_TRUE(child->Close());
    // One notice for the close that succeeded. The earlier attempt must not have added to it.
    EXPECT_EQ(g_closings, 1);
    EXPECT_TRUE(manager->GetDocumentsVector().empty());

    wxWeakRef<wxDocMDIParentFrame> gone(main);
    // The frame is deleted in the event loop and not by this call. It passes events to the manager
    // until then, so the manager is deleted last.
    main->Destroy();
    suitetest::RunEventLoopUntil([&] { return !gone; });
    wxTheApp->SetTopWindow(nullptr);
    delete manager;
}

// ---- The thin form view

class PlainFormView : public CFormEx {
public:
    // Adds nothing but the resource number, so the test sees the base class's own behaviour.
    PlainFormView() : CFormEx(102) {}
};

TEST(PlainForm, MadeFromItsTemplateWithFourPlainHooks) {
    // Declared before the view and the windows, so the module is still there while the form built
    // from it is in use.
    plat::ResourceModule resources{"Plain"};
    ASSERT_TRUE(resources.AddXrc(R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="102">
    <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><object class="wxStaticText" name="1001"><label>Settings</label></object></object>
    </object>
  </object>
</resource>)"));
    svc::ScopedServiceOverride bandPlan(
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); });
    wxDocManager manager;
    auto* main = new wxFrame(nullptr, wxID_ANY, "Main");
    auto* doc = new TestDoc;
    manager.AddDocument(doc);
    auto* view = new PlainFormView;
    // The pointer is not kept, because the frame belongs to its view and to the main window and
    // goes when the view is deleted.
    new wxDocChildFrame(doc, view, main, wxID_ANY, "Plain");
    view->SetDocument(doc);
    {
        // No template is involved here, so the guard names the module in which the form is looked
        // up. It is needed just while the form is loaded and ends with this block.
        plat::ResourceModuleGuard guard(&resources);
        ASSERT_TRUE(view->OnCreate(doc, 0));
    }
    wxWindow* form = view->GetTargetWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetParent(), view->GetFrame());
    EXPECT_NE(plat::GetDlgItem(form, 1001), nullptr);
    EXPECT_EQ(plat::WindowFromHandle(view->GetSafeHwnd()), form);
    // There is no grid and so nothing in edit, and closing is always allowed.
    EXPECT_TRUE(view->CanClose());
    EXPECT_EQ(view->GetMenuFileCloseID(), 0u);
    // Takes the document and the child frame along, and has to come before the main window and the
    // manager go.
    delete view;
    main->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace

// ---- Port set-up

TEST_F(FormViewTest, ThePortSetUpCommandRemembersThePortChosenForTheViewsSection) {
    // Replaces the system's list of devices for the test, so the result does not depend on what is
    // plugged into the machine.
    suitetest::FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "0403", "6001", "IC0001", "OPC Clone Cable");
    // The port number is taken from the listing and not written out, since the numbering is up to
    // the platform code. With an empty list at() throws and the test fails here.
    const int port = plat::ListSerialDevices().at(0).port;
    view->m_strRegistrySection = "Icom\\IC-T70 Wavesmith";
    wxCommandEvent event(wxEVT_MENU, plat::CommandToId(ID_RADIO_COMPORTSETUP));
    {
        // The port service's set-up: the user picks the first port listed.
        suitetest::DialogAnswerer user([](wxDialog* d) {
            wxListBox* list = nullptr;
            // The list is found by its type, because the test does not know the control's id. It
            // looks at the dialog's direct children.
            for (wxWindow* child : d->GetChildren())
                if (auto* l = dynamic_cast<wxListBox*>(child))
                    list = l;
            // The first port is entry 1, so one other entry stands before it in the list.
            suitetest::Choose(list, 1);
            suitetest::ClickButton(d, wxID_OK);
            return wxID_ABORT;
        });
        // Runs the whole command, including the dialog, before it returns. The answerer therefore
        // has to exist already.
        view->GetFrame()->ProcessWindowEvent(event);
        EXPECT_EQ(user.calls, 1);
    }
    // The key is built from the same section text that was given to the view, so a port stored for
    // another radio would not be found here.
    EXPECT_EQ(plat::Registry::User().ReadDword(svc::SettingsKeyOf("Icom\\IC-T70 Wavesmith"),
                                               svc::kRememberedPortValue),
              std::optional<DWORD>(static_cast<DWORD>(port)));

    // A service that cannot be made ends the command quietly.
    svc::ScopedServiceOverride broken(svc::SerialPortService, E_FAIL, "no service");
    // The answerer above is out of scope and no message box is scripted, so the command has to
    // return without showing a window.
    view->GetFrame()->ProcessWindowEvent(event);
}
