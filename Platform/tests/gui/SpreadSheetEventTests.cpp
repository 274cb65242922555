// The spreadsheet control's events that a test can raise without the real keyboard and pointer, its block
// operations, selection, cell geometry and handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/grid.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Window.h"
#include "Platform/tests/gui/SpreadSheetFixture.h"
#include "testing/UserActions.h"

using namespace plat;

namespace {

using test::SpreadEventTest;
using Strings = std::vector<std::string>;

using test::SpreadSheetTest;
// ---------------------------------------------------------------------------------------------------------

TEST_F(SpreadEventTest, ARefusedEntryRaisesEditErrorAndKeepsTheValue) {
    // The type and its limits go to rows 1 to 20 of column 2. The start value is then written to
    // the single cell 2,4.
    Block(2, 1, 2, 20);
    ss->SetCellType(SS_CELL_TYPE_NUMBER);
    ss->SetTypeNumberMin(0);
    ss->SetTypeNumberMax(100);
    ss->SetTypeNumberDecPlaces(1);
    At(2, 4);
    ss->SetText("7");
    // 5000 is above the maximum of 100: the error comes first, editing ends without "changed", no
    // Change follows, and the cell still reads 7 with its one decimal. 42 is in range and is
    // stored. The second case starts from the cell as the first one left it.
    const struct {
        wxString typed;
        Strings events;
        wxString read;
    } cases[] = {
        {"5000", {"EditError 2,4 1", "EditMode 2,4 off"}, "7.0"},
        {"42", {"EditMode 2,4 off changed", "Change 2,4"}, "42.0"},
    };
    for (const auto& c : cases) {
        Record({"EditError", "EditMode", "Change"});
        UserEnters(2, 4, c.typed);
        // Opening the editor is not the subject here, so its event is dropped and the expected
        // lists hold only what follows the typing.
        seen.erase(std::remove(seen.begin(), seen.end(), "EditMode 2,4 on"), seen.end());
        EXPECT_EQ(seen, c.events) << c.typed;
        At(2, 4);
        EXPECT_EQ(ss->GetText(), c.read);
    }
}

TEST_F(SpreadEventTest, PickingAComboEntryRaisesComboChangeWithTheEntryInTheCell) {
    Block(3, 1, 3, 20);
    ss->SetCellType(SS_CELL_TYPE_COMBOBOX);
    ss->SetTypeComboBoxList("Simplex\tMinus\tPlus\tSplit");
    ss->SetActiveCell(3, 5);
    // No list index is -9, so a handler that never ran cannot pass for the expected 2.
    short selInHandler = -9;
    // The cell is read inside the event, which shows that the new entry is already in place when
    // the owner is told, not only once editing ends.
    handler = [&](const std::string& name, SpreadEvent& e) {
        if (name == "ComboSelChange") {
            ss->SetCol(e.col);
            ss->SetRow(e.row);
            selInHandler = ss->GetTypeComboBoxCurSel();
        }
    };
    Record({"EditMode", "ComboSelChange", "Change"});
    ss->SetEditMode(true);
    ASSERT_TRUE(ss->GetEditMode());
    // The grid counts from 0 and takes the row first, so column 3, row 5 is (4, 2) here. The smart
    // pointers release the references that both calls hand out.
    wxGridCellAttrPtr attr(G()->GetOrCreateCellAttr(4, 2));
    wxGridCellEditorPtr editor(attr->GetEditor(G(), 4, 2));
    auto* combo = dynamic_cast<wxComboBox*>(editor->GetControl());
    ASSERT_NE(combo, nullptr);
    // What the combo tells when the user picks from its list.
    combo->SetSelection(2);
    wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
    picked.SetEventObject(combo);
    picked.SetInt(2);
    combo->GetEventHandler()->ProcessEvent(picked);
    EXPECT_EQ(selInHandler, 2);
    // Leaving edit mode commits the entry. The order matters: the pick is told while the editor is
    // open, Change only after it has closed.
    ss->SetEditMode(false);
    EXPECT_EQ(seen,
              (Strings{"EditMode 3,5 on", "ComboSelChange 3,5", "EditMode 3,5 off changed", "Change 3,5"}));
    At(3, 5);
    EXPECT_EQ(ss->GetText(), "Plus");
}

TEST_F(SpreadEventTest, AColumnMoveCanBeRefusedAndWidthChangesAreKept) {
    ss->SetAllowColMove(true);
    for (int col = 1; col <= 3; ++col) {
        At(col, 1);
        ss->SetText(wxString::Format("c%d", col));
    }
    Record({"BeforeColMove", "ColWidthChange"});
    // The refused round comes first because it leaves the columns as they were. The allowed one
    // then starts from c1, c2, c3.
    for (bool refuse : {true, false}) {
        handler = [refuse](const std::string& name, SpreadEvent& e) {
            if (name == "BeforeColMove")
                e.cancel = refuse;
        };
        // What wx does when the user drops column 1 elsewhere: it asks, then moves unless told no.
        wxGridEvent move(G()->GetId(), wxEVT_GRID_COL_MOVE, G(), -1, 0);
        G()->ProcessWindowEvent(move);
        if (move.IsAllowed())
            G()->SetColPos(0, 2);
        // Whatever the move has queued is handled before the texts are read.
        wxTheApp->ProcessPendingEvents();
        Settle();
        At(1, 1);
        // After the allowed move the order is c2, c3, c1, so the control's column 1 is now the one
        // at the first place and reads "c2".
        EXPECT_EQ(ss->GetText(), refuse ? "c1" : "c2") << refuse;
    }
    // One question per attempt, both for column 1, and moving columns raises no width event.
    EXPECT_EQ(seen, (Strings{"BeforeColMove 1", "BeforeColMove 1"}));

    // The user drags column 2 wider: the control's width follows and the owner hears of it.
    seen.clear();
    // Grid column 1 is the control's column 2. It is made twice as wide as it was.
    const int px = G()->GetColSize(1) * 2;
    G()->SetColSize(1, px);
    // SetColSize changes the width but tells nobody, so the event that a drag would end with is
    // sent by hand.
    wxGridSizeEvent sized(G()->GetId(), wxEVT_GRID_COL_SIZE, G(), 1);
    G()->ProcessWindowEvent(sized);
    // The event names a first and a last column, here the same one.
    EXPECT_EQ(seen, (Strings{"ColWidthChange 2-2"}));
    // Column 1 still has the width both columns started with. The tolerance allows for rounding
    // between pixels and the control's own unit.
    EXPECT_NEAR(ss->GetColWidth(2), ss->GetColWidth(1) * 2, 0.5);
}

// ---------------------------------------------------------------------------------------------------------

TEST(SpreadKeys, VirtualKeyCodes) {
    // Upper and lower case give the same code. Digits on the number pad differ from those on the
    // main keys, 0x67 against 0x37 for 7, while the pad's Enter and arrows share the codes of the
    // main ones. No key gives 0.
    const struct {
        int wx, vk;
    } keys[] = {
        {'A', 0x41},
        {'a', 0x41},
        {'7', 0x37},
        {WXK_NUMPAD7, 0x67},
        {WXK_NUMPAD0, 0x60},
        {WXK_NUMPAD9, 0x69},
        {WXK_BACK, 0x08},
        {WXK_TAB, 0x09},
        {WXK_RETURN, 0x0D},
        {WXK_DELETE, 0x2E},
        {WXK_LEFT, 0x25},
        {WXK_DOWN, 0x28},
        {WXK_F1, 0x70},
        {WXK_F12, 0x7B},
        {WXK_NUMPAD_ADD, 0x6B},
        {'-', 0xBD},
        {WXK_NUMPAD_ENTER, 0x0D},
        {WXK_NUMPAD_LEFT, 0x25},
        {WXK_NONE, 0},
    };
    for (const auto& k : keys)
        EXPECT_EQ(VirtualKeyFromWx(k.wx), k.vk) << k.wx;
    // Going to the wx key and back must return the same code, whichever wx key is chosen on the
    // way.
    for (int vk : {0x41, 0x37, 0x67, 0x60, 0x08, 0x2E, 0x25, 0x70, 0xBD})
        EXPECT_EQ(VirtualKeyFromWx(WxKeyFromVirtualKey(vk)), vk) << vk;
    // The pad's 7 has to come back as the pad's key, not as the character '7'.
    EXPECT_EQ(WxKeyFromVirtualKey(0x67), WXK_NUMPAD7);
    // Return and the pad's Enter both give 0x0D, so the way back must settle on one of them.
    EXPECT_EQ(WxKeyFromVirtualKey(0x0D), WXK_RETURN);
}

// ---------------------------------------------------------------------------------------------------------
// Blocks

class SpreadBlockTest : public test::SpreadSheetTest {
protected:
    // Fills a small sheet from rows of texts ('|' between cells); "" leaves a cell empty.
    void Fill(const std::vector<std::string>& rows) {
        // The sheet is cut to the rows given, so Rows() reads back exactly what was filled in.
        ss->SetMaxRows(static_cast<int>(rows.size()));
        ss->SetMaxCols(3);
        for (size_t r = 0; r < rows.size(); ++r) {
            // A zero escape character switches escaping off, so a backslash would be plain text.
            // Empty parts are kept: "2.5||v" gives "2.5", "" and "v", and the empty one overwrites
            // what an earlier case left in that cell.
            wxArrayString cells = wxSplit(rows[r], '|', '\0');
            for (size_t c = 0; c < cells.size(); ++c) {
                At(static_cast<int>(c) + 1, static_cast<int>(r) + 1);
                ss->SetText(cells[c]);
            }
        }
    }
    // Reads the sheet back in the form Fill takes, so results compare directly with the lists in
    // the cases. On the way each cell's text is also compared with what Shown returns for it.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int r = 1; r <= ss->GetMaxRows(); ++r) {
            wxString line;
            for (int c = 1; c <= ss->GetMaxCols(); ++c) {
                At(c, r);
                line += (c > 1 ? "|" : "") + ss->GetText();
                EXPECT_EQ(Shown(c, r), ss->GetText());
            }
            out.push_back(line.ToStdString());
        }
        return out;
    }
};

TEST_F(SpreadBlockTest, OperationsOnSmallGridsGiveTheExpectedCells) {
    using Rows_ = std::vector<std::string>;
    // Two rows share the key 3 so that the order of equals can be seen, one row has an empty key,
    // and 10 beside 2.5 tells numbers from texts: as text "10" would come first.
    const Rows_ start = {"3|c|x", "|a|y", "10|b|z", "3|d|w", "2.5||v"};
    struct Case {
        const char* what;
        std::function<void(CSpreadSheet*)> op;
        Rows_ expected;
    };
    // Builds an operation that sorts by one column, order 1 for ascending and 2 for descending.
    // The second key is switched off each time, because the keys stay in the control between
    // cases. Values are captured by copy, since the operation runs after this call has returned.
    // Note the order of arguments: rows come before columns here, unlike in Sort.
    auto sortOn = [](int col, short order, int row1, int row2, int col1 = 1, int col2 = 3) {
        return [=](CSpreadSheet* s) {
            s->SetSortKey(1, col);
            s->SetSortKeyOrder(1, order);
            s->SetSortKeyOrder(2, 0);
            EXPECT_TRUE(s->Sort(col1, row1, col2, row2, 0));
        };
    };
    // With the block cut to column 3, only v, w, x, y, z are put in order and the first two
    // columns stay, so rows are torn apart on purpose. Copying rows 1-3 to row 2 overlaps its
    // source: rows 2-4 must become the old rows 1-3, not row 1 three times. Copying two rows to
    // row 5 of five writes the first and drops the second.
    const Case cases[] = {
        {"numbers ascending, empty last, equal rows keep their order",
         sortOn(1, 1, 1, 5),
         {"2.5||v", "3|c|x", "3|d|w", "10|b|z", "|a|y"}},
        {"numbers descending, empty still last",
         sortOn(1, 2, 1, 5),
         {"10|b|z", "3|c|x", "3|d|w", "2.5||v", "|a|y"}},
        {"texts ignoring case", sortOn(2, 1, 1, 5), {"|a|y", "10|b|z", "3|c|x", "3|d|w", "2.5||v"}},
        {"only the rows of the block", sortOn(3, 1, 2, 4), {"3|c|x", "3|d|w", "|a|y", "10|b|z", "2.5||v"}},
        {"only the columns of the block",
         sortOn(3, 1, 1, 5, 3, 3),
         {"3|c|v", "|a|w", "10|b|x", "3|d|y", "2.5||z"}},
        {"two keys",
         [](CSpreadSheet* s) {
             // Column 1 descending gives 10, 3, 3, 2.5 and the empty one. The two rows with 3 are
             // then ordered by column 3 ascending, so "3|d|w" comes before "3|c|x".
             s->SetSortKey(1, 1);
             s->SetSortKeyOrder(1, 2);
             s->SetSortKey(2, 3);
             s->SetSortKeyOrder(2, 1);
             EXPECT_TRUE(s->Sort(1, 1, 3, 5, 0));
         },
         {"10|b|z", "3|d|w", "3|c|x", "2.5||v", "|a|y"}},
        {"copy rows down over themselves",
         [](CSpreadSheet* s) { s->CopyRange(1, 1, 3, 3, 1, 2); },
         {"3|c|x", "3|c|x", "|a|y", "10|b|z", "2.5||v"}},
        {"copy rows up, columns 1-2 only",
         [](CSpreadSheet* s) { s->CopyRange(1, 4, 2, 5, 1, 1); },
         {"3|d|x", "2.5||y", "10|b|z", "3|d|w", "2.5||v"}},
        {"copy past the end is cut",
         [](CSpreadSheet* s) { s->CopyRange(1, 1, 3, 2, 1, 5); },
         {"3|c|x", "|a|y", "10|b|z", "3|d|w", "3|c|x"}},
        {"swap a row with the one above",
         [](CSpreadSheet* s) { s->SwapRange(1, 3, 3, 3, 1, 2); },
         {"3|c|x", "10|b|z", "|a|y", "3|d|w", "2.5||v"}},
        {"swap two-row blocks",
         [](CSpreadSheet* s) { s->SwapRange(1, 1, 3, 2, 1, 4); },
         {"3|d|w", "2.5||v", "10|b|z", "3|c|x", "|a|y"}},
        {"clear a block keeps the rest",
         [](CSpreadSheet* s) { s->ClearRange(2, 2, 3, 3, true); },
         {"3|c|x", "||", "10||", "3|d|w", "2.5||v"}},
    };
    // The grid is filled anew before each operation, so no case depends on the one before it.
    for (const auto& c : cases) {
        Fill(start);
        c.op(ss);
        EXPECT_EQ(Rows(), c.expected) << c.what;
    }
    // Nothing to sort by: no key, or sorting by columns.
    Fill(start);
    // An order of 0 switches a key off. With both off Sort returns false.
    ss->SetSortKeyOrder(1, 0);
    ss->SetSortKeyOrder(2, 0);
    EXPECT_FALSE(ss->Sort(1, 1, 3, 5, 0));
    // Now there is a key, but the last argument asks for sorting by columns, which is refused too.
    // Neither call may have moved a cell.
    ss->SetSortKeyOrder(1, 1);
    EXPECT_FALSE(ss->Sort(1, 1, 3, 5, 1));
    EXPECT_EQ(Rows(), start);
}

TEST_F(SpreadBlockTest, SortingWholeRowsTakesFormatsAndRowDataAlong) {
    Fill({"b|1|", "a|0|"});
    // The whole of column 2 becomes check boxes, then the one in row 1 is set again as a check
    // state.
    Block(2, 1, 2, 2);
    ss->SetCellType(SS_CELL_TYPE_CHECKBOX);
    At(2, 1);
    ss->SetText("1");
    At(1, 1);
    // Red text, the row data 111 and the checked box all belong to the row "b", which has to end
    // up in row 2.
    ss->SetForeColor(RGB(255, 0, 0));
    ss->SetRowItemData(111);
    At(1, 2);
    ss->SetRowItemData(222);
    ss->SetSortKey(1, 1);
    ss->SetSortKeyOrder(1, 1);
    // -1 for both columns means whole rows. In this form the formats and the row data travel with
    // the texts.
    ASSERT_TRUE(ss->Sort(-1, 1, -1, 2, 0));
    // "a" sorts before "b", so the former row 1 is now row 2 and should have brought everything
    // with it.
    At(1, 2);
    EXPECT_EQ(ss->GetText(), "b");
    EXPECT_EQ(ss->GetForeColor(), RGB(255, 0, 0));
    EXPECT_EQ(ShownFore(1, 2), wxColour(255, 0, 0));
    EXPECT_EQ(ss->GetRowItemData(), 111);
    At(2, 2);
    EXPECT_EQ(ss->GetCellType(), SS_CELL_TYPE_CHECKBOX);
    EXPECT_EQ(ss->GetText(), "1");
    // The other row's data has moved up to row 1 in exchange.
    At(1, 1);
    EXPECT_EQ(ss->GetRowItemData(), 222);
}

TEST_F(SpreadBlockTest, ClipTextHasTabsBetweenCellsAndCrLfAfterEveryRow) {
    Fill({"145.00000|Home|1", "|||", "446.00000|Club\tNet|0"});
    // Column 3 holds check boxes, which always show a state in the clip: the empty one in row 2
    // comes out as "0", while empty text cells leave nothing between the tabs.
    Block(3, 1, 3, 3);
    ss->SetCellType(SS_CELL_TYPE_CHECKBOX);
    At(3, 1);
    ss->SetText("1");
    At(1, 0);
    ss->SetText("Receive\nFrequency");
    // A tab inside a cell is passed on as it is, so "Club\tNet" looks like two cells to a reader.
    // A row whose only cell is empty still gives its line end. Row 0 yields the titles, with the
    // letter "B" for the column that has none, and -1 stands for all columns.
    const struct {
        int col, row, col2, row2;
        wxString clip;
    } cases[] = {
        {1, 1, 3, 3, "145.00000\tHome\t1\r\n\t\t0\r\n446.00000\tClub\tNet\t0\r\n"},
        {2, 1, 2, 1, "Home\r\n"},
        {2, 1, 2, 3, "Home\r\n\r\nClub\tNet\r\n"},
        {1, 0, 2, 0, "Receive\nFrequency\tB\r\n"},
        {-1, 2, -1, 2, "\t\t0\r\n"},
    };
    for (const auto& c : cases) {
        ss->SetBlockMode(false); // the clip is the block whatever the block mode
        ss->SetCol(c.col);
        ss->SetRow(c.row);
        ss->SetCol2(c.col2);
        ss->SetRow2(c.row2);
        EXPECT_EQ(ss->GetClip(), c.clip) << c.col << "," << c.row;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Selection, geometry, handle

TEST_F(SpreadEventTest, TheSelectedBlockUsesMinusOneForWholeRowsAndColumns) {
    // With nothing selected the block getters answer with the active cell, here 3,7, although the
    // count is 0.
    ss->SetActiveCell(3, 7);
    EXPECT_EQ(ss->GetSelectionCount(), 0);
    EXPECT_FALSE(ss->IsBlockSelected());
    EXPECT_EQ(ss->GetSelBlockCol(), 3);
    EXPECT_EQ(ss->GetSelBlockRow(), 7);
    EXPECT_EQ(ss->GetSelBlockCol2(), 3);
    EXPECT_EQ(ss->GetSelBlockRow2(), 7);
    // Each line gives the four arguments and the four values read back. Corners given the wrong
    // way round are put in order, so 4,5 to 2,3 reads as 2,3 to 4,5. Columns 1 to 8 are all there
    // are, so that block reads as whole rows, with -1 for the columns. Selecting everything comes
    // back as rows 1 to 20 with -1 for the columns only.
    const struct {
        int col, row, col2, row2;
        int selCol, selRow, selCol2, selRow2;
    } cases[] = {
        {2, 3, 4, 5, 2, 3, 4, 5},       {4, 5, 2, 3, 2, 3, 4, 5},     {-1, 3, -1, 6, -1, 3, -1, 6},
        {1, 3, 8, 6, -1, 3, -1, 6},     {2, -1, 2, -1, 2, -1, 2, -1}, {-1, -1, -1, -1, -1, 1, -1, 20},
        {-1, 1, -1, 20, -1, 1, -1, 20},
    };
    for (const auto& c : cases) {
        ss->SetSelection(c.col, c.row, c.col2, c.row2);
        EXPECT_EQ(ss->GetSelBlockCol(), c.selCol) << c.col << "," << c.row << "," << c.col2 << "," << c.row2;
        EXPECT_EQ(ss->GetSelBlockRow(), c.selRow);
        EXPECT_EQ(ss->GetSelBlockCol2(), c.selCol2);
        EXPECT_EQ(ss->GetSelBlockRow2(), c.selRow2);
        EXPECT_EQ(ss->GetSelectionCount(), 1);
        EXPECT_TRUE(ss->IsBlockSelected());
    }
    // What the user sees selected.
    ss->SetSelection(2, 3, 4, 5);
    // The grid takes row then column from 0, so (2, 1) is column 2, row 3, a corner of the block.
    // (5, 3) is row 6, just below it.
    EXPECT_TRUE(G()->IsInSelection(2, 1));
    EXPECT_TRUE(G()->IsInSelection(4, 3));
    EXPECT_FALSE(G()->IsInSelection(5, 3));
    // Blocks the user adds with Ctrl are counted and read one by one.
    G()->SelectBlock(9, 0, 9, 0, true);
    // The last argument of SelectBlock keeps the earlier block. Block indexes start at 0, so index
    // 1 is the added cell, column 1, row 10, and index 2 is past the end.
    EXPECT_EQ(ss->GetSelectionCount(), 2);
    int col = 0, row = 0, col2 = 0, row2 = 0;
    ASSERT_TRUE(ss->GetSelection(1, &col, &row, &col2, &row2));
    EXPECT_EQ(wxPoint(col, row), wxPoint(1, 10));
    EXPECT_EQ(wxPoint(col2, row2), wxPoint(1, 10));
    EXPECT_FALSE(ss->GetSelection(2, &col, &row, &col2, &row2));
    // Once the selection is gone the getters fall back to the active cell, which the selecting has
    // not moved.
    ss->ClearSelection();
    EXPECT_EQ(ss->GetSelectionCount(), 0);
    EXPECT_EQ(ss->GetSelBlockRow(), 7);
}

TEST_F(SpreadEventTest, ListsSelectWholeRowsAndWalkThem) {
    // Operation mode 5 turns the sheet into a list: the grid underneath selects by rows.
    ss->SetOperationMode(5);
    EXPECT_EQ(ss->GetOperationMode(), 5);
    EXPECT_EQ(G()->GetSelectionMode(), wxGrid::wxGridSelectRows);
    // A walk starts after row 0 and ends with -1, so an empty selection ends it at once.
    EXPECT_EQ(ss->GetMultiSelItem(0), -1);
    for (int row : {2, 4, 5, 9}) {
        ss->SetRow(row);
        ss->SetSelModeSelected(true);
    }
    // Row 9 is taken out again, to show that one row can be deselected without touching the
    // others.
    ss->SetRow(9);
    ss->SetSelModeSelected(false);
    std::vector<int> walked;
    // Each call takes the last row found and returns the next selected one, so the walk goes
    // upwards whatever order the rows were selected in.
    for (int row = ss->GetMultiSelItem(0); row != -1; row = ss->GetMultiSelItem(row))
        walked.push_back(row);
    EXPECT_EQ(walked, (std::vector<int>{2, 4, 5}));
    // The count is only required to be above zero, so the test does not fix how the three rows are
    // split into blocks.
    EXPECT_GT(ss->GetSelectionCount(), 0);
    ss->SetRow(4);
    EXPECT_TRUE(ss->GetSelModeSelected());
    ss->SetRow(3);
    EXPECT_FALSE(ss->GetSelModeSelected());
    // Grid row 3 is the control's row 4. No column was named when selecting, yet a cell in column
    // 6 is selected with the rest of the row.
    EXPECT_TRUE(G()->IsInSelection(3, 5));
    ss->ClearSelection();
    EXPECT_EQ(ss->GetMultiSelItem(0), -1);
    // Read only: no cell opens an editor.
    ss->SetOperationMode(1);
    EXPECT_FALSE(G()->IsEditable());
    ss->SetOperationMode(0);
    EXPECT_TRUE(G()->IsEditable());
}

TEST_F(SpreadEventTest, AHeaderClickSortsTheRowsWithTheirDataWhenAsked) {
    ss->SetMaxRows(4);
    // The names are out of order and each row carries its first number as data, so every row can
    // be followed through the sorting.
    const char* names[] = {"delta", "alpha", "charlie", "bravo"};
    for (int row = 1; row <= 4; ++row) {
        At(2, row);
        ss->SetText(names[row - 1]);
        ss->SetRowItemData(row * 100);
    }
    At(1, 3); // "charlie" is filtered out of view
    ss->SetRowHidden(true);
    Record({"Click"});
    auto clickHeader = [&](int col) {
        // The grid reports a click on a column title as row -1 with the column counted from 0.
        wxGridEvent click(G()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, G(), -1, col - 1);
        G()->ProcessWindowEvent(click);
    };
    auto column = [&] {
        std::vector<std::string> out;
        for (int row = 1; row <= 4; ++row) {
            At(2, row);
            // One string per row holds name, row data and an "h" when hidden, as in
            // "charlie:300h", so a row that lost any of them shows up in the comparison.
            out.push_back((ss->GetText() + wxString::Format(":%d%s", int(ss->GetRowItemData()),
                                                            ss->GetRowHidden() ? "h" : ""))
                              .ToStdString());
        }
        return out;
    };
    // A key set by the program, on another column and descending, to be found unchanged at the
    // end.
    ss->SetSortKey(1, 7);
    ss->SetSortKeyOrder(1, 2);
    clickHeader(2); // nobody asked for sorting
    EXPECT_EQ(column(), (Strings{"delta:100", "alpha:200", "charlie:300h", "bravo:400"}));
    // From here on a click on a title sorts. The first one sorts ascending.
    ss->SetUserColAction(1);
    clickHeader(2);
    EXPECT_EQ(column(), (Strings{"alpha:200", "bravo:400", "charlie:300h", "delta:100"}));
    // Charlie is third in the alphabet as well, so the hidden row is grid row 2, and the row after
    // it is visible.
    EXPECT_FALSE(G()->IsRowShown(2));
    EXPECT_TRUE(G()->IsRowShown(3));
    // The grid's own sorting mark is on the clicked column, counted from 0.
    EXPECT_EQ(G()->GetSortingColumn(), 1);
    // A second click on the same title turns the order round. The hidden row moves to second place
    // and stays hidden.
    clickHeader(2);
    EXPECT_EQ(column(), (Strings{"delta:100", "charlie:300h", "bravo:400", "alpha:200"}));
    EXPECT_FALSE(G()->IsSortOrderAscending());
    // Click is raised for each of the three, whether it sorts or not. A title is reported as row
    // 0.
    EXPECT_EQ(seen, (Strings{"Click 2,0", "Click 2,0", "Click 2,0"}));
    // The program's own keys are untouched.
    EXPECT_EQ(ss->GetSortKey(1), 7);
    EXPECT_EQ(ss->GetSortKeyOrder(1), 2);
}

TEST_F(SpreadEventTest, TextTipsAskTheOwnerForEachCell) {
    Record({"TextTipFetch"});
    // Only column 2 gets an answer. For other columns the event goes back untouched, which means
    // no tip.
    handler = [](const std::string& name, SpreadEvent& e) {
        if (name != "TextTipFetch" || e.col != 2)
            return;
        e.showTip = true;
        e.tipText = wxString::Format("tip %d,%d", e.col, e.row);
    };
    wxWindow* cells = G()->GetGridWindow();
    // Moves the pointer three pixels into a cell. CellToRect ignores scrolling, so its position is
    // converted to the window's before it goes into the event.
    auto pointAt = [&](int col, int row) {
        const wxRect r = G()->CellToRect(row - 1, col - 1);
        wxMouseEvent moved(wxEVT_MOTION);
        moved.SetPosition(G()->CalcScrolledPosition(r.GetPosition()) + wxPoint(3, 3));
        moved.SetEventObject(cells);
        cells->GetEventHandler()->ProcessEvent(moved);
    };
    pointAt(2, 3); // tips are off
    EXPECT_TRUE(seen.empty());
    ss->SetTextTip(2);
    ss->SetTextTipDelay(250);
    EXPECT_EQ(ss->GetTextTip(), 2);
    EXPECT_EQ(ss->GetTextTipDelay(), 250);
    pointAt(2, 3);
    pointAt(2, 3); // the same cell is asked for once
    EXPECT_EQ(cells->GetToolTipText(), "tip 2,3");
    // The owner is asked for this cell too but gives no tip, so the one from the cell before has
    // to disappear.
    pointAt(3, 3);
    EXPECT_EQ(cells->GetToolTipText(), "");
    // Three moves with tips switched on make two questions. The move made while they were off is
    // not among them.
    EXPECT_EQ(seen, (Strings{"TextTipFetch 2,3", "TextTipFetch 3,3"}));
    ss->SetTextTipAppearance("Sans", 8, false, false, 0x0FFFFF, 0);
    COLORREF back = 0;
    double size = 0;
    // Null may be passed for each value the caller does not want.
    ss->GetTextTipAppearance(nullptr, &size, nullptr, nullptr, &back, nullptr);
    EXPECT_EQ(back, 0x0FFFFFu);
    EXPECT_EQ(size, 8);
}

TEST_F(SpreadEventTest, TextTipsAskTheOwnerForAColumnsTitleAsRowZero) {
    Record({"TextTipFetch"});
    // Titles are asked for with row 0, so the handler lets every other row pass without a tip.
    handler = [](const std::string& name, SpreadEvent& e) {
        if (name != "TextTipFetch" || e.row != 0)
            return;
        e.showTip = true;
        e.tipText = wxString::Format("title %d", e.col);
    };
    ss->SetTextTip(1);
    // The titles are a window of their own, apart from the cells, so the pointer events have to go
    // there.
    wxWindow* titles = G()->GetGridColLabelWindow();
    auto pointAt = [&](int col) {
        const wxRect r = G()->CellToRect(0, col - 1);
        wxMouseEvent moved(wxEVT_MOTION);
        // Only x is taken from the cell below the title, since the title window scrolls sideways
        // with it. The y of 3 is simply near the window's top edge.
        moved.SetPosition(wxPoint(G()->CalcScrolledPosition(r.GetPosition()).x + 3, 3));
        moved.SetEventObject(titles);
        titles->GetEventHandler()->ProcessEvent(moved);
    };
    pointAt(3);
    EXPECT_EQ(titles->GetToolTipText(), "title 3");
    pointAt(2);
    EXPECT_EQ(titles->GetToolTipText(), "title 2");
    EXPECT_EQ(seen, (Strings{"TextTipFetch 3,0", "TextTipFetch 2,0"}));
}

TEST_F(SpreadEventTest, CellPositionsAreTwipsOfTheControlsClientArea) {
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(ss->GetCellPos(2, 3, &x, &y, &w, &h));
    // A twip is 1/1440 of an inch, so pixels are multiplied by 1440 and divided by the screen's
    // resolution: at 96 per inch, 100 pixels make 1500 twips.
    const wxSize dpi = wxScreenDC().GetPPI();
    const wxRect cell = G()->CellToRect(2, 1);
    EXPECT_EQ(w, static_cast<long>(cell.width) * 1440 / dpi.x);
    EXPECT_EQ(h, static_cast<long>(cell.height) * 1440 / dpi.y);
    // CellToRect counts from the cell window's corner. Adding that window's position brings in the
    // space the headers take.
    const wxPoint origin = G()->GetGridWindow()->GetPosition();
    EXPECT_EQ(x, static_cast<long>(origin.x + cell.x) * 1440 / dpi.x);
    EXPECT_EQ(y, static_cast<long>(origin.y + cell.y) * 1440 / dpi.y);
    // Headers lie above and beside their cells.
    long hx = 0, hy = 0;
    // A title shares x with its column and starts at the top edge. The row header further down
    // does the same the other way round. Width and height may be left out with null.
    ASSERT_TRUE(ss->GetCellPos(2, 0, &hx, &hy, nullptr, nullptr));
    EXPECT_EQ(hx, x);
    EXPECT_EQ(hy, 0);
    ASSERT_TRUE(ss->GetCellPos(0, 3, &hx, &hy, nullptr, nullptr));
    EXPECT_EQ(hx, 0);
    EXPECT_EQ(hy, y);
    // Column 9 lies beyond the last one, so the call reports failure.
    EXPECT_FALSE(ss->GetCellPos(9, 3, &x, &y, &w, &h));
}

TEST_F(SpreadEventTest, TheControlsHandleTakesMessages) {
    // The handle must lead back to the same control, and a redraw message sent to it must do the
    // same as calling SetReDraw.
    const HWND hwnd = ss->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(WindowFromHandle(hwnd), ss);
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(ss->GetReDraw());
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(ss->GetReDraw());
    // Destroying a frame is only carried out later by wx, so Settle has to run before the handle
    // is tested. The pointer is cleared first so that it no longer names a window about to be
    // deleted.
    frame->Destroy();
    frame = nullptr;
    Settle();
    EXPECT_FALSE(IsWindow(hwnd));
}

} // namespace

TEST_F(SpreadEventTest, ClicksSelectListRowsAsAListDoes) {
    ss->SetOperationMode(5);
    // Gathers the selected rows in ascending order by walking them until -1.
    auto selected = [&] {
        std::vector<int> rows;
        for (int row = ss->GetMultiSelItem(0); row != -1; row = ss->GetMultiSelItem(row))
            rows.push_back(row);
        return rows;
    };
    // The clicks build on each other, so their order matters. Ctrl on row 3 takes it out and
    // leaves 5, but row 3 is still the one clicked last, so Shift on row 7 selects 3 to 7. The
    // plain click on row 2 then drops them all.
    const struct {
        int row;
        int modifiers;
        std::vector<int> selected;
    } clicks[] = {
        {1, wxMOD_NONE, {1}}, // the row the cursor is on already
        {3, wxMOD_NONE, {3}},
        {3, wxMOD_NONE, {3}}, // a second click keeps it
        {5, wxMOD_CONTROL, {3, 5}},
        {3, wxMOD_CONTROL, {5}},
        {7, wxMOD_SHIFT, {3, 4, 5, 6, 7}}, // from the row clicked last
        {2, wxMOD_NONE, {2}},
    };
    for (const auto& c : clicks) {
        ASSERT_TRUE(suitetest::ClickCell(ss, 2, c.row, c.modifiers));
        EXPECT_EQ(selected(), c.selected) << "click on row " << c.row;
        // The cursor goes to the clicked row every time, even when the click takes that row out of
        // the selection.
        EXPECT_EQ(G()->GetGridCursorRow(), c.row - 1);
    }
}
