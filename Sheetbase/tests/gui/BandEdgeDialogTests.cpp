// The band-edge editor on screen, worked through its shown grid and buttons: the grid filled from the table,
// edits through the cell editors, sorting, Insert and Delete, and what OK and Cancel leave in
// "BandEdge.dat".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Sheetbase/BandEdge.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace fs = std::filesystem;

namespace {

std::string UserFile() {
    return (plat::GetUserDataFolder() + "/BandEdge.dat").utf8_string();
}

// Reads the saved file back as raw entries. A missing or short file fails the size check, and
// copying no more than was read leaves the remaining entries zero instead of reading past the
// buffer.
BandEdgeTable::Entries ReadUserFile() {
    BandEdgeTable::Entries entries{};
    std::ifstream in(UserFile(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes.size(), kBandEdgeFileSize);
    std::memcpy(entries.data(), bytes.data(), std::min(bytes.size(), kBandEdgeFileSize));
    return entries;
}

// Saves through BandEdgeTable itself, so the file has the layout the dialog expects. It has to run
// before Open, as the dialog fills its grid from the table.
void WriteUserFile(const BandEdgeTable::Entries& entries) {
    BandEdgeTable table;
    table.GetEntries() = entries;
    ASSERT_TRUE(table.Save());
}

// Copies the built-in entries to the front and leaves the rest zero. A lower edge of 0 marks the
// end of the table, so the zero tail matters to the comparison with a saved file.
BandEdgeTable::Entries BuiltIn() {
    BandEdgeTable::Entries entries{};
    std::copy(kBuiltInBandEdges.begin(), kBuiltInBandEdges.end(), entries.begin());
    return entries;
}

// Compares whole entries as bytes, so a difference in a field the message does not print would be
// reported too. The loop runs over the unused tail as well: leftovers behind the last entry count
// as a failure.
void ExpectSameEntries(const BandEdgeTable::Entries& got, const BandEdgeTable::Entries& want) {
    for (int i = 0; i < kBandEdgeEntries; ++i) {
        const BANDEDGES& g = got[i];
        const BANDEDGES& w = want[i];
        EXPECT_TRUE(std::memcmp(&g, &w, sizeof g) == 0)
            << "entry " << i << ": " << g.lowerEdge << "/" << int(g.mode) << "/" << int(g.stepCode) << "/"
            << int(g.skip) << "/" << int(g.offsetDirection) << "/" << g.offsetFrequency << ", want "
            << w.lowerEdge << "/" << int(w.mode) << "/" << int(w.stepCode) << "/" << int(w.skip) << "/"
            << int(w.offsetDirection) << "/" << w.offsetFrequency;
    }
}

// The dialog on screen over the fake band plan, whose list texts are "L<list id>:<code>".
class BandEdgeDialog : public testing::Test {
protected:
    // Has to stand before a dialog is made, because CBandEdge asks for the band plan in its
    // constructor. As a fixture member it is set up ahead of the test body and stays until after
    // TearDown.
    svc::ScopedServiceOverride plan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
    CBandEdge* dlg = nullptr;

    // Makes a new dialog and waits until it is really on screen, since the helpers below work
    // through the grid's live cell editors. Layout problems are recorded as failures without
    // stopping the test.
    void Open() {
        dlg = new CBandEdge(nullptr);
        dlg->Show();
        suitetest::RunEventLoopUntil([this] { return dlg->IsShownOnScreen(); });
        for (const std::string& problem : suitetest::LayoutProblems(dlg))
            ADD_FAILURE() << problem;
    }
    // OK and Cancel only hide the dialog, so it still has to be destroyed here. A test that never
    // calls Open leaves the pointer null.
    void TearDown() override {
        if (dlg)
            dlg->Destroy();
    }

    // What the user sees of the spreadsheet control.
    wxGrid* Grid() const { return dlg->GetGrid()->GetSheetGrid(1); }
    // Rows and columns as the table counts them, from 1.
    wxString Cell(int row, int col) const {
        // Moves the sheet's addressed cell, not the grid cursor, so looking at a cell does not
        // count as leaving a row and sets off no sorting. Row 0 gives the column headers.
        dlg->GetGrid()->SetCol(col);
        dlg->GetGrid()->SetRow(row);
        return dlg->GetGrid()->GetText();
    }
    // wxGrid counts from 0 and the table from 1, hence the subtraction. Moving the cursor to
    // another row is what makes the dialog sort, so this call can change which entry a row number
    // means.
    void Goto(int row, int col) const { Grid()->SetGridCursor(row - 1, col - 1); }

    // Picks a list entry of a combo cell the way the user does: open the cell's editor, choose, leave it.
    void Choose(int row, int col, int index) const {
        Goto(row, col);
        Grid()->EnableCellEditControl();
        ASSERT_TRUE(Grid()->IsCellEditControlShown());
        wxGridCellEditor* editor = Grid()->GetCellEditor(row - 1, col - 1);
        auto* combo = dynamic_cast<wxComboBox*>(editor->GetControl());
        // GetCellEditor hands out a counted reference, which is given back at once. The control
        // stays usable because the grid keeps its own reference to the editor while the cell is
        // being edited.
        editor->DecRef();
        ASSERT_NE(combo, nullptr);
        suitetest::Choose(combo, index);
        // Closing the editor is what writes the choice into the cell; until then the cell's text
        // is the old one.
        Grid()->DisableCellEditControl();
    }
    // The entries of a combo cell's list.
    wxArrayString ListOf(int row, int col) const {
        Goto(row, col);
        Grid()->EnableCellEditControl();
        wxGridCellEditor* editor = Grid()->GetCellEditor(row - 1, col - 1);
        auto* combo = dynamic_cast<wxComboBox*>(editor->GetControl());
        editor->DecRef();
        // A cell whose editor is not a combo box gives an empty list, so the mistake shows up in
        // the caller's comparison instead of as a crash.
        wxArrayString list = combo ? combo->GetStrings() : wxArrayString();
        Grid()->DisableCellEditControl();
        return list;
    }
    void Type(int row, int col, const wxString& text) const {
        Goto(row, col);
        Grid()->EnableCellEditControl();
        wxGridCellEditor* editor = Grid()->GetCellEditor(row - 1, col - 1);
        auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        editor->DecRef();
        ASSERT_NE(edit, nullptr);
        suitetest::Type(edit, text);
        Grid()->DisableCellEditControl();
    }
    void SelectRows(int first, int last) const {
        Goto(first, 1);
        // Both row numbers are included, and columns 0 to 5 are the table's six. SelectRows(5, 6)
        // thus selects grid rows 4 and 5 across the full width.
        Grid()->SelectBlock(first - 1, 0, last - 1, 5);
    }
    wxButton* Button(int id) const { return dynamic_cast<wxButton*>(dlg->FindWindow(id)); }
    void Click(int id) const { suitetest::ClickButton(dlg, id); }
};

} // namespace

// The six columns are lower edge, mode, offset, offset direction, step and skip. A text such as
// "L4:7" shows that the entry for code 7 of list 4 was looked up. The built-in table ends at row
// 68 and the rows after it up to 100 are blank.
TEST_F(BandEdgeDialog, ShowsTheBuiltInTableWithTheBandPlansTexts) {
    Open();
    EXPECT_EQ(dlg->GetGrid()->GetMaxRows(), 100);
    EXPECT_EQ(dlg->GetGrid()->GetMaxCols(), 6);
    EXPECT_EQ(Cell(0, 1), "Lower edge");
    struct Row {
        int row;
        const char* texts[6];
    } rows[] = {
        {1, {"0.10000", "L4:7", "0.00", "L2:0", "L9:15", "L8:0"}}, // CW, single-sideband steps
        {4, {"1.80000", "L4:7", "0.00", "L2:0", "L9:18", "L8:0"}},
        {31, {"29.61000", "L4:0", "0.10", "L2:1", "L9:0", "L8:0"}},  // FM, minus 100 kHz
        {41, {"76.00000", "L4:0", "0.00", "L2:0", "L9:9", "L8:1"}},  // skip 1
        {42, {"108.00000", "L4:1", "0.00", "L2:0", "L9:0", "L8:0"}}, // AM steps
        {53, {"147.40000", "L4:0", "1.00", "L2:1", "L9:0", "L8:0"}},
        {68, {"512.00000", "L4:0", "0.00", "L2:0", "L9:7", "L8:0"}},
        {69, {"", "", "", "", "", ""}},
        {100, {"", "", "", "", "", ""}},
    };
    for (const Row& r : rows)
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(Cell(r.row, col), r.texts[col - 1]) << "row " << r.row << " column " << col;
    // The step list follows each row's mode.
    EXPECT_EQ(ListOf(42, 5), wxSplit("L9:18\tL9:0\tL9:2\tL9:3\tL9:4\tL9:5\tL9:7", '\t'));
    // A position in the step list is not the step's code: here position 0 is code 15 and position
    // 1 is code 18. The Choose calls in the tests below pass positions, while the expected entries
    // hold codes.
    EXPECT_EQ(ListOf(1, 5), wxSplit("L9:15\tL9:18\tL9:0", '\t'));
    EXPECT_EQ(ListOf(31, 5), wxSplit("L9:0\tL9:1\tL9:3\tL9:4\tL9:5\tL9:6\tL9:7\tL9:9", '\t'));
    EXPECT_EQ(ListOf(31, 2).size(), 11u);
    EXPECT_EQ(ListOf(31, 3)[0], "L3:255");
    EXPECT_EQ(Cell(31, 3), "0.10"); // an offset not in the list stays when nothing is picked
    EXPECT_TRUE(Button(CBandEdge::IDC_INSERT)->IsEnabled());
    EXPECT_TRUE(Button(CBandEdge::IDC_DELETE)->IsEnabled());
    EXPECT_FALSE(dlg->IsChanged());
}

TEST_F(BandEdgeDialog, EditsARowAndSavesOnOK) {
    Open();
    Choose(47, 4, 2); // 145.1 MHz: plus instead of minus
    Choose(1, 2, 6);  // 100 kHz: AM, which brings the AM steps
    // The row had step code 15, which the AM list lacks. Changing the mode therefore puts the
    // first AM step, code 18, in its place.
    EXPECT_EQ(Cell(1, 5), "L9:18");
    Choose(1, 5, 2); // 9 kHz
    Type(10, 1, "5.25");
    // Leaves row 10, which sorts the table. The new edge of 5.25 MHz still fits between its
    // neighbours, so the entry stays in row 10.
    Goto(12, 1);
    EXPECT_EQ(Cell(10, 1), "5.25000");
    EXPECT_TRUE(dlg->IsChanged());
    Click(wxID_OK);
    EXPECT_FALSE(dlg->IsShown());

    // Row n of the grid is entry n - 1 in the file, and the edges are stored in Hz: "5.25" typed
    // in row 10 becomes 5250000 in want[9].
    BandEdgeTable::Entries want = BuiltIn();
    want[46].offsetDirection = 2;
    want[0].mode = 1;
    want[0].stepCode = 2;
    want[9].lowerEdge = 5250000;
    ExpectSameEntries(ReadUserFile(), want);
    // The dialog's own lookups see the saved table.
    BANDEDGES e{};
    // 145.3 MHz falls in the entry starting at 145.1 MHz, whose direction was changed from 1 to 2
    // above. The lookup must see the edit without the dialog being made anew.
    ASSERT_TRUE(dlg->GetBandEdgeInfo(145300000, e));
    EXPECT_EQ(e.offsetDirection, 2);
}

TEST_F(BandEdgeDialog, ShownAgainAfterCancelItStartsOverFromTheTable) {
    Open();
    SelectRows(1, 2);
    Click(CBandEdge::IDC_INSERT);
    // Two blank rows went in at the top, so the last entry moved from row 68 to row 70. That gives
    // the second showing something to undo.
    EXPECT_EQ(Cell(70, 1), "512.00000");
    Click(wxID_CANCEL);
    dlg->Show();
    EXPECT_EQ(Cell(1, 1), "0.10000");
    EXPECT_EQ(Cell(68, 1), "512.00000");
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(Cell(70, col), "");
}

// The cursor never leaves row 3 after the typing, so the sorting step does not run before OK. The
// edit has to be taken from the cell even so.
TEST_F(BandEdgeDialog, TypingALowerEdgeAloneIsSavedToo) {
    Open();
    Type(3, 1, "0.58");
    Click(wxID_OK);
    BandEdgeTable::Entries want = BuiltIn();
    want[2].lowerEdge = 580000;
    ExpectSameEntries(ReadUserFile(), want);
}

TEST_F(BandEdgeDialog, CancelAndAnUnchangedOKWriteNothing) {
    Open();
    Choose(47, 4, 2);
    Click(wxID_CANCEL);
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_FALSE(fs::exists(UserFile()));
    // Open makes a second dialog and overwrites the pointer, so the first one has to be destroyed
    // here; TearDown would see only the second.
    dlg->Destroy();

    Open();
    EXPECT_EQ(Cell(47, 4), "L2:1");
    // Moves between rows without editing, which must not mark the table as changed and so must not
    // lead to a file.
    Goto(50, 2);
    Click(wxID_OK);
    EXPECT_FALSE(fs::exists(UserFile()));
}

TEST_F(BandEdgeDialog, LeavingARowSortsTheRowsWithTheirStepLists) {
    Open();
    Type(6, 1, "0.2"); // 2 MHz, AM, moves up to second place
    EXPECT_EQ(Cell(6, 1), "0.20000");
    // Until the cursor leaves, the edited row keeps its place, as the check above shows. Sorting
    // then moves it from row 6 to row 2 and pushes 0.56 to 1.85 MHz down by one, while 3.5 MHz in
    // row 7 stays where it was.
    Goto(9, 1);
    EXPECT_EQ(Cell(2, 1), "0.20000");
    EXPECT_EQ(Cell(2, 2), "L4:1");
    EXPECT_EQ(Cell(3, 1), "0.56000");
    EXPECT_EQ(Cell(6, 1), "1.85000");
    EXPECT_EQ(Cell(7, 1), "3.50000");
    EXPECT_EQ(ListOf(2, 5).size(), 7u); // AM steps came along
    EXPECT_EQ(ListOf(6, 5).size(), 3u); // single-sideband steps
    // A lower edge of 0 would end the table: such a row goes after all entries.
    Type(4, 1, "0");
    Goto(20, 1);
    // Row 4 held 0.57 MHz when 0 was typed. Once it goes behind the others, 1.8 MHz moves up to
    // row 4, 512 MHz from row 68 to row 67, and the zero row takes 68.
    EXPECT_EQ(Cell(4, 1), "1.80000");
    EXPECT_EQ(Cell(67, 1), "512.00000");
    EXPECT_EQ(Cell(68, 1), "0.00000");

    Choose(2, 5, 0); // 0.2 MHz: 5 kHz steps of AM
    Click(wxID_OK);
    // Starts as zeros, and 67 entries are filled in below. The entry behind them has to stay zero
    // in full, so the row whose edge became 0 must not leave its mode or step in the file.
    BandEdgeTable::Entries want{};
    const BandEdgeTable::Entries builtIn = BuiltIn();
    // 0.1, 0.2 (was 2.0), 0.56, 1.8, 1.85, then the rest without 0.57 (now 0) and 2.0.
    int n = 0;
    for (int i : {0, 5, 1, 3, 4})
        want[n++] = builtIn[i];
    for (int i = 6; i < kBuiltInBandEdgeCount; ++i)
        want[n++] = builtIn[i];
    want[1].lowerEdge = 200000;
    want[1].stepCode = 18;
    ExpectSameEntries(ReadUserFile(), want);
}

TEST_F(BandEdgeDialog, InsertAsksBeforePushingEntriesOutAtTheBottom) {
    BandEdgeTable::Entries entries{};
    // Fills 99 of the 100 rows with edges from 1 to 99 MHz, so one blank row is left at the
    // bottom. Inserting two rows then needs one more than there is.
    for (int i = 0; i < 99; ++i)
        entries[i] = {DWORD(1000000u * (i + 1)), 0, 0, 0, 0, 0};
    WriteUserFile(entries);
    Open();
    EXPECT_EQ(Cell(99, 1), "99.00000");
    SelectRows(5, 6);
    {
        // Each script lives in its own block, so its calls are counted from zero and its answer
        // cannot serve the second Insert.
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        Click(CBandEdge::IDC_INSERT);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Upper memories will be lost.\nContinue?");
        EXPECT_EQ(boxes.Calls()[0].caption, "Insert");
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(boxes.Calls()[0].owner, dlg->GetSafeHwnd());
    }
    EXPECT_EQ(Cell(5, 1), "5.00000");
    EXPECT_FALSE(dlg->IsChanged());
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        Click(CBandEdge::IDC_INSERT);
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    EXPECT_EQ(Cell(4, 1), "4.00000");
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(Cell(5, col), "");
        EXPECT_EQ(Cell(6, col), "");
    }
    EXPECT_EQ(Cell(7, 1), "5.00000");
    EXPECT_EQ(Cell(7, 2), "L4:0");
    // The entry that was in row 98 now ends the table: 98 + 2 = 100. The 99 MHz entry has been
    // pushed out, which is the loss the question announced.
    EXPECT_EQ(Cell(100, 1), "98.00000");
    EXPECT_TRUE(dlg->IsChanged());
    EXPECT_FALSE(Button(CBandEdge::IDC_INSERT)->IsEnabled()); // 99 entries and one more
    EXPECT_TRUE(Button(CBandEdge::IDC_DELETE)->IsEnabled());
}

TEST_F(BandEdgeDialog, InsertWithRoomAndDeleteMoveTheRows) {
    Open();
    SelectRows(2, 2);
    Click(CBandEdge::IDC_INSERT); // the bottom rows are empty: no question
    EXPECT_EQ(Cell(1, 1), "0.10000");
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(Cell(3, 1), "0.56000");
    EXPECT_EQ(Cell(69, 1), "512.00000");

    // The earlier insert moved 0.56 and 0.57 MHz to rows 3 and 4. Deleting rows 2 to 4 takes the
    // 69 used rows down to 66, one blank and two entries fewer.
    SelectRows(2, 4); // the empty row, 0.56 and 0.57
    Click(CBandEdge::IDC_DELETE);
    EXPECT_EQ(Cell(2, 1), "1.80000");
    EXPECT_EQ(Cell(2, 5), "L9:18");
    EXPECT_EQ(Cell(66, 1), "512.00000");
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(Cell(67, col), "");
    Click(wxID_OK);
    BandEdgeTable::Entries want{};
    const BandEdgeTable::Entries builtIn = BuiltIn();
    want[0] = builtIn[0];
    // Entries 1 and 2 are gone, so built-in entry 3 lands at 1 and the others follow two places
    // up. The last two places stay zero, as the deletion must not leave copies there.
    for (int i = 3; i < kBuiltInBandEdgeCount; ++i)
        want[i - 2] = builtIn[i];
    ExpectSameEntries(ReadUserFile(), want);
}

TEST_F(BandEdgeDialog, LooksUpWithoutBeingShown) {
    // Lives on the stack and is never shown, so the lookup cannot depend on a filled grid. The
    // fixture's own pointer stays null.
    CBandEdge edges(nullptr);
    BANDEDGES e{};
    ASSERT_TRUE(edges.GetBandEdgeInfo(145300000, e));
    EXPECT_EQ(e.offsetDirection, 1);
    EXPECT_EQ(e.offsetFrequency, 600000u);
    // The first edge is 100000 Hz, so this frequency lies 1 Hz below the table and has no entry to
    // belong to.
    EXPECT_FALSE(edges.GetBandEdgeInfo(99999, e));
    EXPECT_TRUE(edges.GetTable().IsLoaded());
}

// A plain TEST instead of the fixture, whose member would put the fake band plan in place.
TEST(BandEdgeDialogWithoutBandPlan, ReportsItAndOnlyShowsTheTable) {
    // Must come before the dialog is made: the constructor asks for the service and reports the
    // failure, so the message box is already counted before Show.
    svc::ScopedServiceOverride failing(svc::BandPlanService, E_FAIL, "Class not registered");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    auto* dlg = new CBandEdge(nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Class not registered");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    EXPECT_EQ(boxes.Calls()[0].owner, dlg->GetSafeHwnd());
    dlg->Show();
    plat::CSpreadSheet* grid = dlg->GetGrid();
    grid->SetCol(1);
    grid->SetRow(31);
    EXPECT_EQ(grid->GetText(), "29.61000");
    // The values come from the table and stay readable without the band plan. The cell is locked
    // and the sheet protected, as the list texts needed for editing are not available.
    EXPECT_TRUE(grid->GetLock());
    EXPECT_TRUE(grid->GetProtect());
    EXPECT_FALSE(dlg->FindWindow(CBandEdge::IDC_INSERT)->IsEnabled());
    EXPECT_FALSE(dlg->FindWindow(CBandEdge::IDC_DELETE)->IsEnabled());
    BANDEDGES e{};
    EXPECT_TRUE(dlg->GetBandEdgeInfo(145300000, e));
    dlg->Destroy();
}
