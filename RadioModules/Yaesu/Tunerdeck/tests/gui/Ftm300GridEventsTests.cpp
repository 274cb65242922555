// The FTM-300 grid's answers to what the user does in it: leaving a cell checks it and commits the row,
// editing an empty row is refused, combo changes keep the linked columns in step, keys are filtered, sheet
// changes are refused while a cell is wrong, and moved or resized columns are kept in the layout file.
#include <gtest/gtest.h>

#include <vector>

#include <wx/filename.h>
#include <wx/grid.h>

#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"

namespace {

using ftm300test::ActiveCell;
using ftm300test::Ftm300ViewTest;
using ftm300test::PutChannel;
using ftm300test::RaiseGridEvent;
using ftm300test::UserMovesTo;
using plat::SpreadEvent;

// Types a text into a cell through its editor, as the user does, without leaving the cell.
void UserTypes(plat::CSpreadSheet* grid, int col, int row, const wxString& text) {
    grid->SetActiveCell(col, row);
    grid->SetEditMode(true);
    ASSERT_TRUE(grid->GetEditMode());
    wxGrid* g = grid->GetSheetGrid(grid->GetActiveSheet());
    wxGridCellAttrPtr attr(g->GetOrCreateCellAttr(row - 1, col - 1));
    wxGridCellEditorPtr editor(attr->GetEditor(g, row - 1, col - 1));
    auto* entry = dynamic_cast<wxTextEntry*>(editor->GetControl());
    ASSERT_NE(entry, nullptr);
    entry->ChangeValue(text);
    grid->SetEditMode(false);
}

TEST_F(Ftm300ViewTest, LeavingACellChecksItAndLeavingTheRowCommitsTheChannel) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(1);
    grid->SetSheet(1);
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);

    // A frequency the radio cannot take keeps the user in the cell, after saying why.
    UserTypes(grid, rxCol, 4, "50.0");
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        UserMovesTo(grid, rxCol, 5);
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    EXPECT_EQ(ActiveCell(grid), std::make_pair(int(rxCol), 4));
    EXPECT_FALSE(doc->GetMemoryChannel(3, 1)->inUse);

    // A good one starts the channel; moving to another row stores it in the document.
    grid->SetEditMode(false);
    UserTypes(grid, rxCol, 4, "146.52");
    plat::ScriptedMessageBoxes none;
    UserMovesTo(grid, rxCol, 5);
    EXPECT_EQ(ActiveCell(grid), std::make_pair(int(rxCol), 5));
    EXPECT_TRUE(none.Calls().empty());
    const StdMemory* stored = doc->GetMemoryChannel(3, 1);
    EXPECT_TRUE(stored->inUse);
    EXPECT_EQ(+stored->rxFrequency, 146520000u);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Ftm300ViewTest, EditingARowWithoutAReceiveFrequencyIsRefused) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(1);
    grid->SetSheet(1);
    PutChannel(view, 2, 146520000, "CALL");
    const LONG nameCol = view->FindColumn(COL_NAME);
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    auto before = [&](LONG col, LONG row) {
        return RaiseGridEvent(grid, plat::EVT_SPREAD_BEFORE_EDIT_MODE, [&](SpreadEvent& e) {
            e.col = col;
            e.row = row;
            e.mode = 1;
        });
    };
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_TRUE(before(nameCol, 6).cancel);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text,
                  "A receive frequency must be entered before editing other data on a channel.");
        EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    }
    plat::ScriptedMessageBoxes none;
    EXPECT_FALSE(before(rxCol, 6).cancel);
    EXPECT_FALSE(before(nameCol, 2).cancel);
    EXPECT_TRUE(none.Calls().empty());
}

TEST_F(Ftm300ViewTest, OffsetDirectionAndOffsetKeepTheTransmitFrequencyInStep) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetDocument();
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(1);
    grid->SetSheet(1);
    PutChannel(view, 3, 146940000);
    const LONG directionCol = view->FindColumn(COL_OFFSET_DIRECTION);
    const LONG offsetCol = view->FindColumn(COL_OFFSET_FREQUENCY);
    auto choose = [&](LONG colId, short entry) {
        view->SetComboCurSel(colId, 3, entry);
        RaiseGridEvent(grid, plat::EVT_SPREAD_COMBO_SEL_CHANGE, [&](SpreadEvent& e) {
            e.col = colId == COL_OFFSET_DIRECTION ? directionCol : offsetCol;
            e.row = 3;
        });
    };
    // Minus (entry 1): the standard offset below the receive frequency.
    choose(COL_OFFSET_DIRECTION, 1);
    EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, 3), 600000);
    EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, 3), 146340000);
    EXPECT_TRUE(doc->IsModified());
    // Plus (entry 2) keeps the offset and moves the transmit frequency above.
    choose(COL_OFFSET_DIRECTION, 2);
    EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, 3), 147540000);
    // Simplex: transmit on the receive frequency, no offset shown.
    choose(COL_OFFSET_DIRECTION, 0);
    EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, 3), 146940000);
    EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, 3), 0);
    // Split keeps the transmit frequency and drops the offset.
    view->SetFrequencyText(view->FindColumn(COL_TX_FREQUENCY), 3, 145000000);
    choose(COL_OFFSET_DIRECTION, 3);
    EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, 3), 145000000);
    EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, 3), 0);
}

TEST_F(Ftm300ViewTest, KeysOfTheOffsetAndNameColumnsAreFiltered) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(1);
    grid->SetSheet(1);
    PutChannel(view, 2, 146520000);
    auto press = [&](int key) {
        return RaiseGridEvent(grid, plat::EVT_SPREAD_KEY_PRESS, [&](SpreadEvent& e) { e.key = key; }).key;
    };
    const struct {
        int column;
        std::vector<int> taken, refused;
    } columns[] = {
        {COL_OFFSET_FREQUENCY,
         {int('6'), int('0'), int('k'), int('K'), int('M'), int('z'), int(' '), int('.'), 8, 13},
         {int('x'), int('Q'), int('-'), int(';')}},
        // The radio's characters. U+00FF is its "no character" byte: a name holding it would end there.
        {COL_NAME,
         {int('A'), int('z'), int('0'), int('9'), int('~'), int(','), int('"'), int(' '), 0x82, 0x87, 8},
         {0xFF, 0x20AC, 0xE9, 0x81, 0x88}},
    };
    for (const auto& c : columns) {
        grid->SetActiveCell(view->FindColumn(c.column), 2);
        for (int key : c.taken)
            EXPECT_EQ(press(key), key) << "column " << c.column << ", key " << key;
        for (int key : c.refused)
            EXPECT_EQ(press(key), 0) << "column " << c.column << ", key " << key;
    }
}

TEST_F(Ftm300ViewTest, ASheetChangeIsRefusedWhileTheActiveCellIsWrong) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(1);
    grid->SetSheet(1);
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    view->SetCellText(COL_RX_FREQUENCY, 2, "50.0");
    grid->SetActiveCell(rxCol, 2);
    auto changing = [&] {
        return RaiseGridEvent(grid, plat::EVT_SPREAD_SHEET_CHANGING, [](SpreadEvent& e) {
            e.oldSheet = 1;
            e.newSheet = 2;
        });
    };
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_TRUE(changing().cancel);
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    grid->SetEditMode(false);
    view->SetCellText(COL_RX_FREQUENCY, 2, "146.52000");
    plat::ScriptedMessageBoxes none;
    EXPECT_FALSE(changing().cancel);
    EXPECT_TRUE(none.Calls().empty());
}

TEST_F(Ftm300ViewTest, ClickingACheckBoxOrTypingMarksTheDocumentModified) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetDocument();
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetSheet(1);
    PutChannel(view, 2, 146520000);
    doc->SetModifiedFlag(false);
    RaiseGridEvent(grid, plat::EVT_SPREAD_BUTTON_CLICKED, [&](SpreadEvent& e) {
        e.col = view->FindColumn(COL_AMS);
        e.row = 2;
        e.buttonDown = 1;
    });
    EXPECT_TRUE(doc->IsModified());
    doc->SetModifiedFlag(false);
    RaiseGridEvent(grid, plat::EVT_SPREAD_EDIT_CHANGE, [&](SpreadEvent& e) {
        e.col = view->FindColumn(COL_NAME);
        e.row = 2;
    });
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Ftm300ViewTest, AColumnMoveIsRecordedAtMouseUpAndWrittenAtClosing) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    const wxString path = view->GetLayoutFilePath();
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(2);
    // A drag that ends without a move (the pointer left the headers) records nothing.
    RaiseGridEvent(grid, plat::EVT_SPREAD_MOUSE_UP, [](SpreadEvent& e) { e.button = 1; });
    ASSERT_TRUE(manager->CloseDocuments(true));
    EXPECT_FALSE(wxFileExists(path));

    view = OpenView();
    ASSERT_NE(view, nullptr);
    grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(2);
    RaiseGridEvent(grid, plat::EVT_SPREAD_BEFORE_COL_MOVE, [](SpreadEvent& e) { e.col = e.col2 = 3; });
    RaiseGridEvent(grid, plat::EVT_SPREAD_MOUSE_UP, [](SpreadEvent& e) { e.button = 1; });
    ASSERT_TRUE(manager->CloseDocuments(true));
    ASSERT_TRUE(wxFileExists(path));
    EXPECT_EQ(wxFileName::GetSize(path), 11491u);
}

} // namespace
