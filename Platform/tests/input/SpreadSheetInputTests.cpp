// What the owner of a spreadsheet control hears while the user works in it: real key presses and mouse
// clicks on the display, so these run alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/grid.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Window.h"
#include "Platform/tests/gui/SpreadSheetFixture.h"

using namespace plat;

namespace {

using test::SpreadEventTest;
using Strings = std::vector<std::string>;

TEST_F(SpreadEventTest, MovingTheCursorRaisesLeaveCellAndACancelKeepsItThere) {
    ss->SetActiveCell(2, 3);
    Record({"LeaveCell", "LeaveRow"});
    Keys({WXK_DOWN, WXK_RIGHT});
    EXPECT_EQ(seen, (Strings{"LeaveCell 2,3>2,4", "LeaveRow 3>4", "LeaveCell 2,4>3,4"}));
    EXPECT_EQ(ss->GetActiveCol(), 3);
    EXPECT_EQ(ss->GetActiveRow(), 4);

    // An owner that cancels keeps the cursor, for keys and for clicks alike.
    handler = [](const std::string& name, SpreadEvent& e) { e.cancel = name == "LeaveCell"; };
    seen.clear();
    Keys({WXK_DOWN});
    ClickCell(6, 8);
    EXPECT_EQ(seen, (Strings{"LeaveCell 3,4>3,5", "LeaveCell 3,4>6,8"}));
    EXPECT_EQ(ss->GetActiveCol(), 3);
    EXPECT_EQ(ss->GetActiveRow(), 4);

    // Refusing the row keeps the cell too.
    handler = [](const std::string& name, SpreadEvent& e) { e.cancel = name == "LeaveRow"; };
    seen.clear();
    ClickCell(5, 7);
    EXPECT_EQ(seen, (Strings{"LeaveCell 3,4>5,7", "LeaveRow 4>7"}));
    EXPECT_EQ(ss->GetActiveRow(), 4);

    handler = nullptr;
    seen.clear();
    ClickCell(7, 9);
    EXPECT_EQ(seen, (Strings{"LeaveCell 3,4>7,9", "LeaveRow 4>9"}));
    EXPECT_EQ(ss->GetActiveCol(), 7);
    EXPECT_EQ(ss->GetActiveRow(), 9);

    // The program's own moves ask nobody; with events off nothing is raised but the cursor moves.
    seen.clear();
    ss->SetActiveCell(1, 1);
    ss->SetEventsEnabled(false);
    Keys({WXK_DOWN});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ss->GetActiveRow(), 2);
    ss->SetEventsEnabled(true);
    EXPECT_TRUE(ss->GetEventsEnabled());
}

TEST_F(SpreadEventTest, EditingACellAndPressingEnterRaisesEditModeThenChange) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_EDIT);
    ss->SetActiveCell(1, 1);
    std::vector<std::string> texts;
    handler = [&](const std::string& name, SpreadEvent& e) {
        if (name == "EditChange" || name == "Change") {
            ss->SetCol(e.col);
            ss->SetRow(e.row);
            texts.push_back(ss->GetText().ToStdString());
        }
    };
    Record({"BeforeEditMode", "EditMode", "EditChange", "Change", "LeaveCell"});
    sim.Text("ab");
    Settle();
    Keys({WXK_RETURN});
    EXPECT_EQ(seen, (Strings{"BeforeEditMode 1,1", "EditMode 1,1 on", "EditChange 1,1", "EditChange 1,1",
                             "EditMode 1,1 off changed", "Change 1,1", "LeaveCell 1,1>1,2"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab", "ab"}));
    At(1, 1);
    EXPECT_EQ(ss->GetText(), "ab");

    // Escape leaves the cell as it was: edit mode ends without a change.
    seen.clear();
    sim.Text("x");
    Settle();
    Keys({WXK_ESCAPE});
    // The editor's text goes back to what the cell holds, and the owner hears of it.
    EXPECT_EQ(seen, (Strings{"BeforeEditMode 1,2", "EditMode 1,2 on", "EditChange 1,2", "EditChange 1,2",
                             "EditMode 1,2 off"}));
    At(1, 2);
    EXPECT_EQ(ss->GetText(), "");

    // The owner can keep a cell out of edit mode before it opens, or send it out at once.
    for (const char* refusing : {"BeforeEditMode", "EditMode"}) {
        handler = [&, refusing](const std::string& name, SpreadEvent& e) {
            if (name != refusing || (name == "EditMode" && e.mode != 1))
                return;
            if (name == "BeforeEditMode")
                e.cancel = true;
            else
                ss->SetEditMode(false);
        };
        sim.Text("q");
        Settle();
        EXPECT_FALSE(ss->GetEditMode()) << refusing;
        At(1, 2);
        EXPECT_EQ(ss->GetText(), "") << refusing;
    }
}

TEST_F(SpreadEventTest, ClickingAwayFromAnEditedCellEndsTheEditBeforeLeavingIt) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_EDIT);
    ss->SetActiveCell(1, 6);
    Record({"EditMode", "Change", "LeaveCell"});
    sim.Text("zz");
    Settle();
    ClickCell(3, 8);
    EXPECT_EQ(seen,
              (Strings{"EditMode 1,6 on", "EditMode 1,6 off changed", "Change 1,6", "LeaveCell 1,6>3,8"}));
    At(1, 6);
    EXPECT_EQ(ss->GetText(), "zz");

    // An owner that finds the cell wrong keeps the user in it, back in edit mode.
    ss->SetActiveCell(1, 7);
    handler = [&](const std::string& name, SpreadEvent& e) {
        if (name == "LeaveCell") {
            e.cancel = true;
            ss->SetEditMode(true);
        }
    };
    seen.clear();
    sim.Text("y");
    Settle();
    ClickCell(4, 9);
    EXPECT_EQ(seen, (Strings{"EditMode 1,7 on", "EditMode 1,7 off changed", "Change 1,7", "LeaveCell 1,7>4,9",
                             "EditMode 1,7 on"}));
    EXPECT_EQ(ss->GetActiveCol(), 1);
    EXPECT_EQ(ss->GetActiveRow(), 7);
    EXPECT_TRUE(ss->GetEditMode());
    // The same from the keyboard.
    seen.clear();
    Keys({WXK_DOWN});
    EXPECT_EQ(seen, (Strings{"EditMode 1,7 off", "LeaveCell 1,7>1,8", "EditMode 1,7 on"}));
    EXPECT_EQ(ss->GetActiveRow(), 7);
    EXPECT_TRUE(ss->GetEditMode());
}

TEST_F(SpreadEventTest, ClickingACheckCellTicksItAndButtonCellsReportTheirClick) {
    Block(4, 1, 4, 20);
    ss->SetCellType(SS_CELL_TYPE_CHECKBOX);
    Block(5, 1, 5, 20);
    ss->SetCellType(SS_CELL_TYPE_BUTTON);
    ss->SetTypeButtonText("...");
    Record({"ButtonClicked", "EditMode", "Change"});
    bool editModeInClick = false;
    handler = [&](const std::string& name, SpreadEvent&) {
        if (name == "ButtonClicked")
            editModeInClick = ss->GetEditMode();
    };
    ClickCell(4, 2);
    At(4, 2);
    EXPECT_EQ(ss->GetText(), "1");
    EXPECT_EQ(Shown(4, 2), "1");
    EXPECT_TRUE(editModeInClick);
    EXPECT_FALSE(ss->GetEditMode());
    ClickCell(4, 2);
    EXPECT_EQ(ss->GetText(), "0");
    EXPECT_EQ(seen, (Strings{"EditMode 4,2 on", "ButtonClicked 4,2 1", "EditMode 4,2 off changed",
                             "EditMode 4,2 on", "ButtonClicked 4,2 0", "EditMode 4,2 off changed"}));
    // The space bar ticks the active check cell.
    seen.clear();
    Keys({' '});
    EXPECT_EQ(ss->GetText(), "1");
    EXPECT_EQ(seen, (Strings{"EditMode 4,2 on", "ButtonClicked 4,2 1", "EditMode 4,2 off changed"}));
    // A locked cell of a protected sheet stays as it is.
    ss->SetLock(true);
    ss->SetProtect(true);
    seen.clear();
    ClickCell(4, 2);
    EXPECT_EQ(ss->GetText(), "1");
    EXPECT_TRUE(seen.empty());
    ss->SetProtect(false);
    // A push button only reports the click.
    seen.clear();
    ClickCell(5, 6);
    EXPECT_EQ(seen, (Strings{"ButtonClicked 5,6 0"}));
    EXPECT_EQ(ss->GetActiveCol(), 5);
    EXPECT_EQ(ss->GetActiveRow(), 6);
}

TEST_F(SpreadEventTest, KeyPressCanChangeOrSwallowTheKey) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_EDIT);
    ss->SetActiveCell(1, 3);
    handler = [](const std::string& name, SpreadEvent& e) {
        if (name != "KeyPress")
            return;
        if (e.key == 'x')
            e.key = 0;
        else if (e.key >= 'a' && e.key <= 'z')
            e.key += 'A' - 'a';
    };
    Record({"KeyPress"});
    sim.Text("axb");
    Settle();
    Keys({WXK_RETURN});
    // Enter ends the edit before it is a character.
    EXPECT_EQ(seen, (Strings{"KeyPress a", "KeyPress x", "KeyPress b"}));
    At(1, 3);
    EXPECT_EQ(ss->GetText(), "AB");
}

TEST_F(SpreadEventTest, KeyDownGivesVirtualKeyCodesWithTheKeypadApart) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_EDIT);
    ss->SetActiveCell(1, 5);
    // Keys with Num Lock on, as a user types numbers on the keypad.
    sim.Char(WXK_NUMLOCK);
    Settle();
    // The owner lets only the keypad digits and the arrows through, as a channel-number column does.
    handler = [](const std::string& name, SpreadEvent& e) {
        if (name == "KeyDown" && !(e.key >= 0x60 && e.key <= 0x69) && !(e.key >= 0x25 && e.key <= 0x28) &&
            e.key != 0x0D)
            e.key = 0;
    };
    Record({"KeyDown", "KeyUp"});
    Keys({WXK_NUMPAD4, '7', WXK_NUMPAD2, WXK_RETURN});
    record.clear();
    sim.Char(WXK_NUMLOCK);
    Settle();
    EXPECT_EQ(seen, (Strings{"KeyDown 0x64", "KeyUp 0x64", "KeyDown 0x37", "KeyUp 0x37", "KeyDown 0x62",
                             "KeyUp 0x62", "KeyDown 0x0D", "KeyUp 0x0D"}));
    At(1, 5);
    EXPECT_EQ(ss->GetText(), "42");
}

TEST_F(SpreadEventTest, MouseButtonsAndDoubleClicksAreReported) {
    Record({"MouseDown", "MouseUp", "Click", "DblClick"});
    std::vector<wxPoint> at;
    handler = [&](const std::string& name, SpreadEvent& e) {
        if (name == "MouseUp")
            at.push_back(wxPoint(e.x, e.y));
    };
    ClickCell(2, 2);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle();
    sim.MouseDblClick();
    Settle();
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ((Strings{seen.begin(), seen.begin() + 5}),
              (Strings{"MouseDown 1", "Click 2,2", "MouseUp 1", "MouseDown 2", "MouseUp 2"}));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "DblClick 2,2"), seen.end())
        << testing::PrintToString(seen);
    // Positions are in the control's client area.
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(ss->ClientToScreen(at.front()), CellCentre(2, 2));
}

} // namespace
