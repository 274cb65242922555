// The spreadsheet control under a real display: every write goes through the Spread-style API and is read
// back through the API and through the wxGrid the user sees.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/scrolbar.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "Platform/Grid/SheetModel.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Grid/TabStrip.h"
#include "Platform/tests/gui/SpreadSheetFixture.h"

using namespace plat;

namespace {

using test::SpreadSheetTest;

// Drives the spreadsheet control through its API and compares what the getters return with what
// the wxGrid behind the sheet holds. A test addresses cells with At or Block, writes properties
// and reads them back; user actions are imitated by opening cell editors or by handing made-up
// events to the windows. The address is state kept in the control, so a getter answers for the
// sheet, cell or block set last and the order of calls matters. Many tests run a table of cases on
// one control, where a later case starts from what the earlier ones left. Small helpers convert
// colours and find the dark columns of a bitmap.
wxColour Col(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// ---------------------------------------------------------------------------------------------------------

TEST_F(SpreadSheetTest, SheetsAreAddressedShownNamedAndCarryTheirOwnData) {
    ss->SetSheetCount(3);
    ASSERT_EQ(ss->GetSheetCount(), 3);
    EXPECT_EQ(ss->GetActiveSheet(), 1);
    const struct {
        int sheet;
        wxString name;
        LONG itemData;
        int rows;
    } sheets[] = {{1, "Memories", 0, 20}, {2, "VFO", 1, 5}, {3, "Home", 7, 3}};
    // All sheets are written before any is read back in the next loop, so a write that landed on
    // another sheet would show as a wrong name, count or text there.
    for (const auto& s : sheets) {
        // At sets column and row but not the sheet, so the sheet has to be addressed first.
        ss->SetSheet(s.sheet);
        ss->SetSheetName(s.name);
        ss->SetItemData(s.itemData);
        ss->SetMaxRows(s.rows);
        At(1, 1);
        ss->SetText(s.name);
    }
    for (const auto& s : sheets) {
        ss->SetSheet(s.sheet);
        EXPECT_EQ(ss->GetSheet(), s.sheet);
        EXPECT_EQ(ss->GetSheetName(), s.name);
        EXPECT_EQ(ss->GetItemData(), s.itemData);
        EXPECT_EQ(ss->GetMaxRows(), s.rows);
        EXPECT_EQ(G(s.sheet)->GetNumberRows(), s.rows);
        At(1, 1);
        EXPECT_EQ(ss->GetText(), s.name);
        EXPECT_EQ(Shown(1, 1, s.sheet), s.name);
    }
    // Addressing a sheet does not show it; activating does.
    ss->SetSheet(3);
    EXPECT_TRUE(G(1)->IsShown());
    EXPECT_FALSE(G(3)->IsShown());
    ss->SetActiveSheet(3);
    EXPECT_EQ(ss->GetActiveSheet(), 3);
    EXPECT_FALSE(G(1)->IsShown());
    EXPECT_TRUE(G(3)->IsShown());
    // Shrinking drops the shown sheet and shows the first.
    ss->SetSheetCount(2);
    EXPECT_EQ(ss->GetSheetCount(), 2);
    EXPECT_EQ(ss->GetActiveSheet(), 1);
    EXPECT_TRUE(G(1)->IsShown());
    EXPECT_EQ(ss->GetSheetGrid(3), nullptr);
    // Sheet 3 was the addressed one and is gone now, so the address must have moved to a sheet
    // that exists. Which of the two it is stays open.
    EXPECT_LE(ss->GetSheet(), 2);
}

TEST_F(SpreadSheetTest, UnnamedSheetsAndTheTabStrip) {
    ss->SetSheetCount(2);
    ss->SetSheet(2);
    EXPECT_EQ(ss->GetSheetName(), "Sheet2");
    // The strip is a private child of the control, so it is looked up by type among the child
    // windows; null means there is none.
    auto* tabs = [&]() -> grid::TabStrip* {
        for (wxWindow* w : ss->GetChildren())
            if (auto* t = dynamic_cast<grid::TabStrip*>(w))
                return t;
        return nullptr;
    }();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->IsShown());
    EXPECT_FALSE(tabs->TabRect(2).IsEmpty());
    // Acts on the addressed sheet, number 2 here. Its tab disappears from the strip, which the
    // empty rectangle shows.
    ss->SetSheetVisible(false);
    EXPECT_FALSE(ss->GetSheetVisible());
    EXPECT_TRUE(tabs->TabRect(2).IsEmpty());
    ss->SetSheetVisible(true);

    // The ratio is held between 0 and 1: -1 is stored as 0 and 2 as 1, while values inside the
    // range come back unchanged.
    const struct { double set, got; } ratios[] = {{0.6, 0.6}, {0.7, 0.7}, {-1, 0.0}, {2, 1.0}};
    for (const auto& r : ratios) {
        ss->SetTabStripRatio(r.set);
        EXPECT_DOUBLE_EQ(ss->GetTabStripRatio(), r.got);
    }
    // The last case left the ratio at 1, so it is set again before measuring. A control 800 pixels
    // wide gives a strip of 480, give or take one pixel for rounding.
    ss->SetTabStripRatio(0.6);
    EXPECT_NEAR(tabs->GetSize().x, ss->GetClientSize().x * 0.6, 1.0);

    ss->SetTabStripFont("DejaVu Sans", 15);
    EXPECT_DOUBLE_EQ(ss->GetTabStripFont().GetFractionalPointSize(), 15.0);
}

TEST_F(SpreadSheetTest, TheScrollBarBesideTheTabsScrollsTheShownSheet) {
    // Eighty columns are wider than the 900 pixel frame; with the fixture's eight there might be
    // nothing to scroll and the range would not exceed the thumb.
    ss->SetMaxCols(80);
    frame->Update();
    wxYield();
    wxScrollBar* bar = nullptr;
    for (wxWindow* w : ss->GetChildren())
        if (auto* b = dynamic_cast<wxScrollBar*>(w))
            bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->GetRange(), bar->GetThumbSize());
    // Imitates the end of a drag to position 10. ProcessEvent runs the handlers before it returns,
    // so the grid's view can be checked on the next line.
    wxScrollEvent moved(wxEVT_SCROLL_CHANGED, bar->GetId(), 10, wxHORIZONTAL);
    moved.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(G()->GetViewStart().x, 10);
    // Scrolling the grid itself (keys, wheel) moves the bar along.
    G()->Scroll(4, -1);
    // The bar is read only after the grid has painted and the waiting events have run, so that it
    // has had the chance to follow.
    G()->GetGridWindow()->Update();
    wxYield();
    EXPECT_EQ(G()->GetViewStart().x, 4);
    EXPECT_EQ(bar->GetThumbPosition(), 4);
}

TEST_F(SpreadSheetTest, HeadersAndScrollBarsCanBeLeftOut) {
    // Columns and rows both overflow the window, so that a missing scroll bar later on comes from
    // the setting and not from a lack of content.
    ss->SetMaxCols(80);
    ss->SetMaxRows(200);
    frame->Update();
    wxYield();
    wxScrollBar* bar = nullptr;
    for (wxWindow* w : ss->GetChildren())
        if (auto* b = dynamic_cast<wxScrollBar*>(w))
            bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ss->GetScrollBars(), 3);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(ss->GetDisplayColHeaders());
    EXPECT_TRUE(ss->GetDisplayRowHeaders());
    EXPECT_GT(G()->GetColLabelSize(), 0);
    EXPECT_GT(G()->GetRowLabelSize(), 0);
    // The tabs and the bar beside them take a strip of the control's height, so the grid is lower
    // than the control as long as they are there.
    EXPECT_LT(G()->GetSize().y, ss->GetClientSize().y);

    ss->SetDisplayColHeaders(false);
    ss->SetDisplayRowHeaders(false);
    ss->SetScrollBars(0);
    // A new font sizes the headers again; hidden they stay.
    ss->SetFontSize(14);
    frame->Update();
    wxYield();
    EXPECT_FALSE(ss->GetDisplayColHeaders());
    EXPECT_FALSE(ss->GetDisplayRowHeaders());
    EXPECT_EQ(ss->GetScrollBars(), 0);
    EXPECT_EQ(G()->GetColLabelSize(), 0);
    EXPECT_EQ(G()->GetRowLabelSize(), 0);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(G()->IsScrollbarShown(wxVERTICAL));
    EXPECT_EQ(G()->GetSize(), ss->GetClientSize()); // the cells take the whole control

    // Only the column headers are switched on again; the row headers must stay at size 0, as the
    // two settings do not depend on each other.
    ss->SetDisplayColHeaders(true);
    ss->SetScrollBars(1);
    frame->Update();
    wxYield();
    EXPECT_GT(G()->GetColLabelSize(), 0);
    EXPECT_EQ(G()->GetRowLabelSize(), 0);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_LT(G()->GetSize().y, ss->GetClientSize().y);
    // Squeezed narrower than the bar can be drawn, the control leaves it out until there is room again.
    const wxSize size = ss->GetSize();
    // Half of the bar's best width is surely too narrow for it. The size was saved above so that
    // the control can be given back exactly the room it had.
    ss->SetSize(wxSize(bar->GetBestSize().x / 2, size.y));
    EXPECT_FALSE(bar->IsShown());
    ss->SetSize(size);
    EXPECT_TRUE(bar->IsShown());
}

TEST_F(SpreadSheetTest, ClickingATabAsksTheOwnerAndChangesTheShownSheet) {
    ss->SetSheetCount(3);
    grid::TabStrip* tabs = nullptr;
    for (wxWindow* w : ss->GetChildren())
        if (auto* t = dynamic_cast<grid::TabStrip*>(w))
            tabs = t;
    ASSERT_NE(tabs, nullptr);
    std::vector<std::string> seen;
    bool refuse = false;
    // The owner hears this event before the sheet changes and can stop the change through cancel.
    // Both listeners write into seen, so the order of the two events is checked as well.
    frame->Bind(EVT_SPREAD_SHEET_CHANGING, [&](SpreadEvent& e) {
        seen.push_back(wxString::Format("changing %d>%d", e.oldSheet, e.newSheet).ToStdString());
        e.cancel = refuse;
    });
    frame->Bind(EVT_SPREAD_SHEET_CHANGED, [&](SpreadEvent& e) {
        seen.push_back(wxString::Format("changed %d>%d", e.oldSheet, e.newSheet).ToStdString());
    });
    auto click = [&](int sheet) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        // TabRect is in the strip's own coordinates, as mouse events are. The offset of 8 and 4
        // moves the point from the tab's corner into the tab.
        const wxPoint p = tabs->TabRect(sheet).GetPosition() + wxPoint(8, 4);
        down.SetPosition(p);
        tabs->GetEventHandler()->ProcessEvent(down);
    };
    click(3);
    EXPECT_EQ(ss->GetActiveSheet(), 3);
    EXPECT_TRUE(G(3)->IsShown());
    refuse = true;
    click(2);
    EXPECT_EQ(ss->GetActiveSheet(), 3);
    // The refused click leaves "changing 3>2" without a "changed" after it, and sheet 3 stays
    // active.
    EXPECT_EQ(seen, (std::vector<std::string>{"changing 1>3", "changed 1>3", "changing 3>2"}));
}

TEST_F(SpreadSheetTest, HeadersAreRowZeroAndColumnZero) {
    const struct {
        int col, row;
        wxString text;
    } cases[] = {{3, 0, "Receive\nFrequency"}, {0, 4, "004"}, {1, 0, "Name"}, {0, 1, "VFO A"}};
    // Unwritten headers show letters and numbers from the starting row number.
    At(3, 0);
    EXPECT_EQ(ss->GetText(), "C");
    EXPECT_EQ(G()->GetColLabelValue(2), "C");
    At(0, 4);
    EXPECT_EQ(ss->GetText(), "4");
    // Row 4 is the fourth row, so counting from 0 it is labelled 3. The number is set back to 1
    // before the header texts are written.
    ss->SetStartingRowNumber(0);
    EXPECT_EQ(G()->GetRowLabelValue(3), "3");
    ss->SetStartingRowNumber(1);
    for (const auto& c : cases) {
        At(c.col, c.row);
        ss->SetText(c.text);
    }
    for (const auto& c : cases) {
        At(c.col, c.row);
        EXPECT_EQ(ss->GetText(), c.text);
        // The grid keeps header texts apart from the cells and counts them from 0: column header 3
        // is column label 2, and row header 4 is row label 3.
        EXPECT_EQ(c.row == 0 ? G()->GetColLabelValue(c.col - 1) : G()->GetRowLabelValue(c.row - 1), c.text);
    }
    // Headers are centred unless their cell says otherwise.
    auto* headers = G()->GetTable()->GetAttrProvider();
    // The alignment is read from the renderer that draws the header. The cast to a reference
    // throws if the renderer is of another class, which fails the test instead of reading a wrong
    // object.
    auto colAlign = [&](int col) {
        return dynamic_cast<const grid::ColumnHeaderRenderer&>(headers->GetColumnHeaderRenderer(col - 1))
            .Alignment();
    };
    EXPECT_EQ(colAlign(3), wxALIGN_CENTRE);
    At(3, 0);
    ss->SetTypeHAlign(0);
    EXPECT_EQ(colAlign(3), wxALIGN_LEFT);
    // Only column 3 was addressed, so its neighbour must still be centred.
    EXPECT_EQ(colAlign(2), wxALIGN_CENTRE);
    At(0, 4);
    ss->SetTypeHAlign(1);
    EXPECT_EQ(dynamic_cast<const grid::RowHeaderRenderer&>(headers->GetRowHeaderRenderer(3)).Alignment(),
              wxALIGN_RIGHT);
}

TEST_F(SpreadSheetTest, BlockModeWritesTheWholeBlockAndNothingElse) {
    // Fill everything with a marker, then write a block.
    Block(-1, -1, -1, -1);
    // With -1 at all four corners the block is the whole sheet. The marker in every cell makes a
    // write outside the smaller block visible.
    ss->SetText("x");
    ss->SetBackColor(RGB(1, 2, 3));
    Block(4, 7, 2, 3); // corners in any order
    ss->SetText("in");
    ss->SetBackColor(RGB(0xE0, 0xE0, 0xE0));
    ss->SetLock(true);
    ss->SetBlockMode(false);
    for (int row = 1; row <= 20; ++row) {
        for (int col = 1; col <= 8; ++col) {
            // The corners 4,7 and 2,3 span columns 2 to 4 and rows 3 to 7, which makes 15 of the
            // 160 cells. Each of the others must still have the marker text, the first colour and
            // no lock.
            const bool inside = col >= 2 && col <= 4 && row >= 3 && row <= 7;
            At(col, row);
            SCOPED_TRACE(testing::Message() << "col " << col << " row " << row);
            EXPECT_EQ(ss->GetText(), inside ? "in" : "x");
            EXPECT_EQ(Shown(col, row), inside ? "in" : "x");
            EXPECT_EQ(ss->GetBackColor(), inside ? RGB(0xE0, 0xE0, 0xE0) : RGB(1, 2, 3));
            EXPECT_EQ(ShownBack(col, row), inside ? wxColour(0xE0, 0xE0, 0xE0) : wxColour(1, 2, 3));
            EXPECT_EQ(ss->GetLock(), inside);
        }
    }
    // Without block mode only col, row is written, whatever col2 and row2 say.
    At(5, 5);
    ss->SetCol2(8);
    ss->SetRow2(8);
    ss->SetText("one");
    At(6, 6);
    EXPECT_EQ(ss->GetText(), "x");
    At(5, 5);
    EXPECT_EQ(ss->GetText(), "one");
}

TEST_F(SpreadSheetTest, CellTypesShowAsTheirKind) {
    const struct {
        short type;
        bool readOnly;
    } types[] = {{SS_CELL_TYPE_EDIT, false},       {SS_CELL_TYPE_PIC, false},
                 {SS_CELL_TYPE_STATIC_TEXT, true}, {SS_CELL_TYPE_BUTTON, true},
                 {SS_CELL_TYPE_COMBOBOX, false},   {SS_CELL_TYPE_CHECKBOX, false},
                 {SS_CELL_TYPE_NUMBER, false}};
    At(1, 1);
    EXPECT_EQ(ss->GetCellType(), SS_CELL_TYPE_EDIT); // the default cell
    // Each type gets a column of its own, so all seven exist side by side. Row 10 is read from the
    // middle of the block to show that the type reached more than its first cell.
    int col = 1;
    for (const auto& t : types) {
        Block(col, 1, col, 20);
        ss->SetCellType(t.type);
        At(col, 10);
        EXPECT_EQ(ss->GetCellType(), t.type) << t.type;
        EXPECT_EQ(ShownReadOnly(col, 10), t.readOnly) << t.type;
        ++col;
    }
}

TEST_F(SpreadSheetTest, CheckCellsReadOneOrZero) {
    Block(2, 1, 2, 20);
    ss->SetCellType(SS_CELL_TYPE_CHECKBOX);
    ss->SetTypeCheckCenter(true);
    // Empty text, "0" and "Off" count as unchecked, "1" and "X" as checked. An unchecked box reads
    // "0" through the API but is an empty string in the grid, hence the separate column for what
    // is shown.
    const struct {
        wxString written, read, shown;
    } cases[] = {{"1", "1", "1"}, {"0", "0", ""}, {"", "0", ""}, {"Off", "0", ""}, {"X", "1", "1"}};
    int row = 1;
    for (const auto& c : cases) {
        At(2, row);
        ss->SetText(c.written);
        EXPECT_EQ(ss->GetText(), c.read) << c.written;
        EXPECT_EQ(Shown(2, row), c.shown) << c.written;
        ++row;
    }
    At(2, 10);
    ss->SetInteger(1);
    EXPECT_EQ(ss->GetText(), "1");
    EXPECT_EQ(ss->GetInteger(), 1);
    int h = 0, v = 0;
    // Grid cell 9,1 is column 2, row 10 in the control's terms.
    G()->GetCellAlignment(9, 1, &h, &v);
    EXPECT_EQ(h, wxALIGN_CENTRE);
}

TEST_F(SpreadSheetTest, ComboCellsKeepTabSeparatedListsAndSelections) {
    Block(3, 1, 3, 20);
    ss->SetCellType(SS_CELL_TYPE_COMBOBOX);
    ss->SetTypeComboBoxList("Simplex\t-\t+\tSplit");
    At(3, 4);
    EXPECT_EQ(ss->GetTypeComboBoxList(), "Simplex\t-\t+\tSplit");
    EXPECT_EQ(ss->GetTypeComboBoxCount(), 4);
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), -1);

    // Entries count from 0 and -1 means none. The list has four entries, so 4 is past the end: it
    // does not stop at the last entry but clears the selection and the text.
    const struct {
        short sel;
        short readSel;
        wxString text;
    } selections[] = {{2, 2, "+"}, {0, 0, "Simplex"}, {-1, -1, ""}, {4, -1, ""}, {3, 3, "Split"}};
    for (const auto& s : selections) {
        ss->SetTypeComboBoxCurSel(s.sel);
        EXPECT_EQ(ss->GetTypeComboBoxCurSel(), s.readSel) << s.sel;
        EXPECT_EQ(ss->GetText(), s.text) << s.sel;
        EXPECT_EQ(Shown(3, 4), s.text) << s.sel;
    }
    // Text selects the matching entry.
    ss->SetText("-");
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), 1);
    // Appending and replacing single entries.
    ss->SetTypeComboBoxIndex(-1);
    ss->SetTypeComboBoxString("600 kHz");
    EXPECT_EQ(ss->GetTypeComboBoxList(), "Simplex\t-\t+\tSplit\t600 kHz");
    ss->SetTypeComboBoxIndex(0);
    ss->SetTypeComboBoxString("S");
    EXPECT_EQ(ss->GetTypeComboBoxList(), "S\t-\t+\tSplit\t600 kHz");
    // Only the addressed cell got the longer list.
    At(3, 5);
    EXPECT_EQ(ss->GetTypeComboBoxCount(), 4);
    // A text written before its entry exists selects it once the entry is added.
    ss->SetText("5 MHz");
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), -1);
    // This cell still has four entries, 0 to 3, so index 4 is the place just behind them and the
    // string is added there. The selection then turns from -1 to 4 because the cell's text was
    // already "5 MHz".
    ss->SetTypeComboBoxIndex(4);
    ss->SetTypeComboBoxString("5 MHz");
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), 4);
    // Empty entries and a list of one blank and "X" (check boxes shown as combos).
    ss->SetTypeComboBoxList("\t  X");
    EXPECT_EQ(ss->GetTypeComboBoxCount(), 2);
    ss->SetTypeComboBoxCurSel(1);
    EXPECT_EQ(ss->GetText(), "  X");
    // An empty list means no entries at all, not one entry that is empty.
    ss->SetTypeComboBoxList("");
    EXPECT_EQ(ss->GetTypeComboBoxCount(), 0);
}

TEST_F(SpreadSheetTest, TheUserPicksComboEntriesAndEditableCombosTakeText) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_COMBOBOX);
    ss->SetTypeComboBoxList("Low\tMid\tHigh");
    Block(2, 1, 2, 20);
    ss->SetCellType(SS_CELL_TYPE_COMBOBOX);
    ss->SetTypeComboBoxList("A\tB");
    // Set only for column 2. Column 1 stays a fixed list, so UserEnters takes a different path for
    // each of the two: it selects an entry there and types text here.
    ss->SetTypeComboBoxEditable(true);
    ss->SetTypeMaxEditLen(15);
    UserEnters(1, 2, "High");
    At(1, 2);
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), 2);
    EXPECT_EQ(ss->GetText(), "High");
    UserEnters(2, 2, "Free text");
    At(2, 2);
    EXPECT_EQ(ss->GetText(), "Free text");
    // "Free text" is in neither entry of the list, so the cell keeps it as text with no selection.
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), -1);
}

TEST_F(SpreadSheetTest, AFixedComboKeepsItsOwnTextWhenTheUserPicksNothing) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_COMBOBOX);
    ss->SetTypeComboBoxList("0.60\t1.00\t5.00");
    At(1, 3);
    // The value is not in the list, as may happen with stored data. The program may write it,
    // although the user could not pick it.
    ss->SetText("1.60");
    ss->SetActiveCell(1, 3);
    ss->SetEditMode(true);
    // Cell 1,3 is row 2, column 0 for the grid. The editor found here is the one the control has
    // just opened.
    wxGridCellAttrPtr attr(G()->GetOrCreateCellAttr(2, 0));
    wxGridCellEditorPtr editor(attr->GetEditor(G(), 2, 0));
    auto* combo = dynamic_cast<wxComboBox*>(editor->GetControl());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    // Closes the editor without a pick. If the empty selection were written back, the cell would
    // lose its "1.60".
    ss->SetEditMode(false);
    At(1, 3);
    EXPECT_EQ(ss->GetText(), "1.60");
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), -1);
    // A pick still replaces it.
    UserEnters(1, 3, "5.00");
    At(1, 3);
    EXPECT_EQ(ss->GetText(), "5.00");
    EXPECT_EQ(ss->GetTypeComboBoxCurSel(), 2);
}

TEST_F(SpreadSheetTest, NumberCellsKeepTheirDecimalsAndRange) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_NUMBER);
    ss->SetTypeNumberDecPlaces(5);
    ss->SetTypeNumberMin(0);
    ss->SetTypeNumberMax(1999);
    // Missing decimals are filled up to five and the blanks around a number are dropped. A decimal
    // comma is accepted and kept as a comma. Text that is no number empties the cell instead of
    // leaving the old value, which matters because each case writes the same cell.
    const struct {
        wxString written, read;
    } cases[] = {{"145.5", "145.50000"}, {"145,5", "145,50000"}, {"", ""}, {"abc", ""}, {" 7 ", "7.00000"}};
    for (const auto& c : cases) {
        At(1, 3);
        ss->SetText(c.written);
        EXPECT_EQ(ss->GetText(), c.read) << c.written;
        EXPECT_EQ(Shown(1, 3), c.read) << c.written;
    }
    ss->SetInteger(12);
    EXPECT_EQ(ss->GetText(), "12.00000");
    EXPECT_EQ(ss->GetInteger(), 12);
    int h = 0, v = 0;
    G()->GetCellAlignment(2, 0, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT);
    // The user's entry is checked against the range and the form of a number.
    const struct {
        wxString typed, read;
    } edits[] = {{"146.52", "146.52000"}, {"2500", "146.52000"}, {"x1", "146.52000"}, {"0", "0.00000"}};
    // All entries go to the same cell, so a refused one shows as the value before it: 2500 is
    // above the maximum of 1999 and "x1" is no number, so both leave 146.52000. The lower limit
    // itself, 0, is accepted.
    for (const auto& e : edits) {
        UserEnters(1, 5, e.typed);
        At(1, 5);
        EXPECT_EQ(ss->GetText(), e.read) << e.typed;
    }
}

TEST_F(SpreadSheetTest, EditAndPictureCellsFilterWhatTheUserEnters) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_EDIT);
    ss->SetTypeEditCharSet(0);
    // With this setting lower-case letters become capitals, as the first case and the typed keys
    // further down show.
    ss->SetTypeEditCharCase(2);
    ss->SetTypeMaxEditLen(6);
    Block(2, 1, 2, 20);
    ss->SetCellType(SS_CELL_TYPE_PIC);
    ss->SetTypePicMask("X99:99");
    Block(3, 1, 3, 20);
    ss->SetCellType(SS_CELL_TYPE_PIC);
    ss->SetTypePicMask("999.999.999.999");
    const struct {
        int col;
        wxString typed, read;
    } cases[] = {
        {1, "abc", "ABC"},
        {2, "+05:30", "+05:30"},
        {2, "5:30", ""},
        {2, "-08:00", "-08:00"},
        {3, "192.168.001.010", "192.168.001.010"},
        {3, "1.2.3.4", ""},
    };
    int row = 1;
    for (const auto& c : cases) {
        UserEnters(c.col, row, c.typed);
        At(c.col, row);
        EXPECT_EQ(ss->GetText(), c.read) << c.typed;
        ++row;
    }
    // Program writes are taken as they are.
    At(2, 15);
    ss->SetText("free");
    EXPECT_EQ(ss->GetText(), "free");
    // The edit field holds at most the maximum length.
    ss->SetActiveCell(1, 16);
    ss->SetEditMode(true);
    wxGridCellAttrPtr attr(G()->GetOrCreateCellAttr(15, 0));
    wxGridCellEditorPtr editor(attr->GetEditor(G(), 15, 0));
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    ASSERT_NE(text, nullptr);
    text->SetValue(wxString());
    // WriteText inserts at the cursor as typing does, so the field's length limit applies: at most
    // 6 of the 10 letters may stay.
    text->WriteText("ABCDEFGHIJ");
    EXPECT_LE(text->GetValue().length(), 6u);
    ss->SetEditMode(false);

    // Keys typed into the field: the case is converted and characters outside the set are dropped.
    Block(4, 1, 4, 20);
    ss->SetCellType(SS_CELL_TYPE_EDIT);
    ss->SetTypeEditCharSet(3);
    const struct {
        int col;
        const char* keys;
        wxString read;
    } typing[] = {{1, "ab1-", "AB1-"}, {4, "1x2.5", "12.5"}};
    // The keys go in one at a time, because the filter works on single characters: "1x2.5" loses
    // its x and becomes "12.5", while "ab1-" is turned into capitals and keeps its other
    // characters.
    for (const auto& t : typing) {
        ss->SetActiveCell(t.col, 18);
        ss->SetEditMode(true);
        wxGridCellAttrPtr a(G()->GetOrCreateCellAttr(17, t.col - 1));
        wxGridCellEditorPtr e(a->GetEditor(G(), 17, t.col - 1));
        auto* field = dynamic_cast<wxTextCtrl*>(e->GetControl());
        ASSERT_NE(field, nullptr);
        field->ChangeValue(wxString());
        for (const char* k = t.keys; *k; ++k) {
            wxKeyEvent key(wxEVT_CHAR);
            // A handler may read the character from either field, so both are filled.
            key.m_uniChar = *k;
            key.m_keyCode = *k;
            key.SetEventObject(field);
            // What the native control does with a key nobody stopped: insert it.
            if (field->GetEventHandler()->ProcessEvent(key) == false || key.GetSkipped())
                field->WriteText(wxString(*k));
        }
        ss->SetEditMode(false);
        At(t.col, 18);
        EXPECT_EQ(ss->GetText(), t.read) << t.keys;
    }
}

TEST_F(SpreadSheetTest, ButtonStaticAndShadowCells) {
    Block(1, 1, 1, 20);
    ss->SetCellType(SS_CELL_TYPE_BUTTON);
    At(1, 4);
    ss->SetTypeButtonText("07");
    EXPECT_EQ(ss->GetTypeButtonText(), "07");
    EXPECT_EQ(ss->GetText(), "07");
    EXPECT_EQ(Shown(1, 4), "07");
    // The caption belongs to the one cell it was written to; the next button of the same column
    // has none.
    At(1, 5);
    EXPECT_EQ(ss->GetTypeButtonText(), "");
    At(2, 1);
    EXPECT_EQ(ss->GetTypeButtonText(), ""); // not a button

    At(3, 2);
    ss->SetCellType(SS_CELL_TYPE_STATIC_TEXT);
    ss->SetTypeHAlign(1);
    ss->SetTypeVAlign(2);
    ss->SetTypeTextShadow(true);
    ss->SetTypeTextWordWrap(true);
    ss->SetText("3-D");
    int h = 0, v = 0;
    G()->GetCellAlignment(1, 2, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT);
    EXPECT_EQ(v, wxALIGN_CENTRE);
    EXPECT_TRUE(ShownReadOnly(3, 2));
    EXPECT_EQ(Shown(3, 2), "3-D");
    // The codes do not run from left to right: 1 is right and 2 is centre. Changing the alignment
    // again and again also shows that a later setting replaces the earlier one.
    const struct {
        short hAlign;
        int wx;
    } aligns[] = {{0, wxALIGN_LEFT}, {1, wxALIGN_RIGHT}, {2, wxALIGN_CENTRE}};
    for (const auto& a : aligns) {
        ss->SetTypeHAlign(a.hAlign);
        G()->GetCellAlignment(1, 2, &h, &v);
        EXPECT_EQ(h, a.wx);
    }
}

TEST_F(SpreadSheetTest, ClearRangeClearsDataAndKeepsFormats) {
    Block(1, 1, 3, 20);
    ss->SetCellType(SS_CELL_TYPE_COMBOBOX);
    ss->SetTypeComboBoxList("a\tb");
    ss->SetTypeComboBoxCurSel(1);
    ss->SetBackColor(RGB(0, 0, 255));
    // The range comes from the arguments, columns 1 to 2 and rows 2 to 3, and not from the block
    // of columns 1 to 3 that is still set.
    ss->ClearRange(1, 2, 2, 3, true);
    ss->SetBlockMode(false);
    const struct {
        int col, row;
        wxString text;
        short sel;
    } cases[] = {{1, 2, "", -1}, {2, 3, "", -1}, {3, 2, "b", 1}, {1, 4, "b", 1}, {1, 1, "b", 1}};
    // Two cells lie inside the cleared range, the others right beside, below and above it. Type
    // and back colour must be the same in all five, while only the outer three keep text and
    // selection.
    for (const auto& c : cases) {
        At(c.col, c.row);
        EXPECT_EQ(ss->GetText(), c.text) << c.col << "," << c.row;
        EXPECT_EQ(ss->GetTypeComboBoxCurSel(), c.sel);
        EXPECT_EQ(ss->GetCellType(), SS_CELL_TYPE_COMBOBOX);
        EXPECT_EQ(ss->GetBackColor(), RGB(0, 0, 255));
        EXPECT_EQ(Shown(c.col, c.row), c.text);
    }
    // With false as the last argument the format goes too, and the cell falls back to the default
    // edit type.
    ss->ClearRange(1, 1, 1, 1, false);
    At(1, 1);
    EXPECT_EQ(ss->GetCellType(), SS_CELL_TYPE_EDIT);
}

TEST_F(SpreadSheetTest, ACellsItemDataGoesWhereItsDataGoesAndIsClearedWithIt) {
    auto put = [this](int row, const wxString& text, uint16_t data) {
        At(1, row);
        ss->SetText(text);
        ss->SetCellItemData(data);
    };
    // Reads text and item data together, so a row whose text moved without its number would show
    // up in the comparison.
    auto column = [this](int first, int last) {
        std::vector<std::pair<wxString, int>> cells;
        for (int row = first; row <= last; ++row) {
            At(1, row);
            cells.emplace_back(ss->GetText(), ss->GetCellItemData());
        }
        return cells;
    };
    using Cells = std::vector<std::pair<wxString, int>>;
    put(1, "c", 3);
    put(2, "a", 1);
    put(3, "b", 2);
    // A text written by the program or the user leaves it.
    At(1, 1);
    ss->SetText("C");
    ss->SetSortKey(1, 1);
    ss->SetSortKeyOrder(1, 1);
    // Sorts rows 1 to 3 of the column by their text, upwards. The capital C ends up behind "b",
    // which a plain comparison of character codes would not give. Its number 3, written before the
    // text was changed, moves with it.
    ASSERT_TRUE(ss->Sort(1, 1, 1, 3, 0));
    EXPECT_EQ(column(1, 3), (Cells{{"a", 1}, {"b", 2}, {"C", 3}}));
    // Exchanges the single cell 1,1 with the one at 1,3, while the row between them stays as it
    // is.
    ss->SwapRange(1, 1, 1, 1, 1, 3);
    EXPECT_EQ(column(1, 3), (Cells{{"C", 3}, {"b", 2}, {"a", 1}}));
    // Source and target overlap in row 2: rows 2 and 3 are copied to rows 1 and 2, which gives b,
    // a, a. Clearing row 3 then removes its text and sets its item data back to 0.
    ss->CopyRange(1, 2, 1, 3, 1, 1);
    ss->ClearRange(1, 3, 1, 3, true);
    EXPECT_EQ(column(1, 3), (Cells{{"b", 2}, {"a", 1}, {"", 0}}));
}

TEST_F(SpreadSheetTest, SearchColFindsTextAfterTheStartRow) {
    const wxString texts[] = {"146.52", "Repeater", "repeater two", "", "Simplex"};
    int row = 1;
    for (const auto& t : texts) {
        At(2, row++);
        ss->SetText(t);
    }
    // The search begins after row1, so "Repeater" in row 2 is not found from row 2, and it does
    // not wrap round to the top. A row2 of -1 means to the end, and 99 is allowed although the
    // sheet has 20 rows. Flags 0 compare the whole text without regard to case, 8 makes case count
    // and 2 accepts a part of the text. A result of -1 means not found.
    const struct {
        int row1, row2;
        wxString text;
        short flags;
        int found;
    } cases[] = {
        {0, -1, "Repeater", 0, 2},  {0, -1, "REPEATER", 0, 2},     {0, -1, "REPEATER", 8, -1},
        {2, -1, "Repeater", 0, -1}, {2, -1, "repeater TWO", 0, 3}, {0, -1, "peat", 2, 2},
        {2, -1, "peat", 2, 3},      {3, -1, "peat", 2, -1},        {-1, -1, "146", 2, 1},
        {0, 2, "simplex", 2, -1},   {0, 99, "simplex", 2, 5},      {0, -1, "nothing", 2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ss->SearchCol(2, c.row1, c.row2, c.text, c.flags), c.found)
            << c.text << " from " << c.row1 << " flags " << c.flags;
}

TEST_F(SpreadSheetTest, ColumnsCarryItemDataWidthAndVisibility) {
    for (int col = 1; col <= 8; ++col) {
        At(col, 0);
        ss->SetColItemData(100 + col);
    }
    // Rows of -1 make this a block of whole columns, 5 and 6.
    Block(5, -1, 6, -1);
    ss->SetColHidden(true);
    ss->SetBlockMode(false);
    // Measures how many pixels one character unit takes, from a column of ten; with 74 pixels the
    // division gives 7.
    const int cw = [&] {
        ss->SetColWidth(1, 10);
        return G()->GetColSize(0) / 10;
    }();
    ASSERT_GT(cw, 0);
    const struct {
        int col;
        double width;
    } widths[] = {{1, 4}, {2, 12.5}, {3, 30}, {4, 0.3}}; // the last a spacer, narrower than a character
    for (const auto& w : widths) {
        ss->SetColWidth(w.col, w.width);
        EXPECT_DOUBLE_EQ(ss->GetColWidth(w.col), w.width);
        // The division above drops less than one pixel per character, so the allowed error grows
        // with the width. At 7.4 pixels per character, 30 characters take 222 pixels against 210
        // computed, well within the 31 allowed.
        EXPECT_NEAR(G()->GetColSize(w.col - 1), w.width * cw, w.width + 1);
    }
    for (int col = 1; col <= 8; ++col) {
        At(col, 1);
        EXPECT_EQ(ss->GetColItemData(), 100 + col);
        EXPECT_EQ(ss->GetColHidden(), col == 5 || col == 6);
        EXPECT_EQ(G()->IsColShown(col - 1), !(col == 5 || col == 6));
    }
    // A hidden column keeps and takes its width for when it is shown again.
    ss->SetColWidth(5, 20);
    EXPECT_FALSE(G()->IsColShown(4));
    At(5, 1);
    ss->SetColHidden(false);
    EXPECT_NEAR(G()->GetColSize(4), 20 * cw, 21);
    // Column 0 is the row-header column.
    ss->SetColWidth(0, 8);
    EXPECT_NEAR(G()->GetRowLabelSize(), 8 * cw, 9);
    ss->SetColsFrozen(2);
    EXPECT_EQ(ss->GetColsFrozen(), 2);
    EXPECT_EQ(G()->GetNumberFrozenCols(), 2);
}

TEST_F(SpreadSheetTest, WidestTextIsMeasuredInCharacterUnits) {
    At(2, 3);
    ss->SetText("W");
    At(2, 7);
    ss->SetText("A much longer text in this column");
    const double one = ss->GetMaxTextCellWidth(2, 3);
    const double longest = ss->GetMaxTextColWidth(2);
    EXPECT_GT(one, 0);
    // The factor only makes sure that the column's measure comes from the long text in row 7 and
    // not from the first cell with text.
    EXPECT_GT(longest, one * 5);
    EXPECT_DOUBLE_EQ(ss->GetMaxTextCellWidth(2, 7), longest);
    // A column without text measures 0, so a caller that sizes columns by their text has to allow
    // for that.
    EXPECT_DOUBLE_EQ(ss->GetMaxTextColWidth(3), 0);
    // Sizing the column to its widest text shows the text whole.
    ss->SetColWidth(2, longest);
    wxClientDC dc(G()->GetGridWindow());
    dc.SetFont(G()->GetDefaultCellFont());
    // Measured in pixels with the grid's own font: the way from pixels to character units and back
    // must not round the column below its text.
    EXPECT_GE(G()->GetColSize(1), dc.GetTextExtent("A much longer text in this column").x);
}

TEST_F(SpreadSheetTest, WidestTextOfALongColumnIsTheWidestCellsExactly) {
    // Texts alike in length but not in width, kerned pairs, several lines, and many texts alike: whatever
    // the column measure skips, it must come to the widest cell's own width.
    const std::vector<std::vector<wxString>> columns = {
        {"iiiiiiiiii", "WWWWWW", "llllllllllll", "MMMMM"},
        {"AVAVAVAV", "AAVVAAVV", "To To To", "WAWAWAWA", "Ty.Ty.Ty"},
        {"short\na much longer line", "one longer single line"},
        {"146.52000", "444.44444", "147.11000", "1296.11100"},
    };
    ss->SetMaxRows(3000);
    for (size_t c = 0; c < columns.size(); ++c) {
        const int col = static_cast<int>(c) + 1;
        for (int row = 1; row <= 3000; ++row) {
            At(col, row);
            const auto& texts = columns[c];
            // Every seventh row takes a text from the list, the others a number with a fixed count
            // of digits. In the first column row 7 gives index 1, "WWWWWW", row 28 gives index 0
            // again, and row 8 gives "008.00008".
            ss->SetText(row % 7 == 0 ? texts[row / 7 % texts.size()]
                                     : wxString::Format("%03d.%05d", row % 900, row));
        }
        double widest = 0;
        // Measures each cell by itself and keeps the greatest width. The column's own measure has
        // to equal that value, so a shortcut in it that misses the widest text fails here.
        for (int row = 1; row <= 3000; ++row)
            widest = std::max(widest, ss->GetMaxTextCellWidth(col, row));
        EXPECT_DOUBLE_EQ(ss->GetMaxTextColWidth(col), widest) << "column " << col;
    }
}

// The horizontal extent of the dark (text) pixels of a bitmap: {first, last}, or {-1, -1} without any.
std::pair<int, int> InkColumns(const wxBitmap& bmp) {
    const wxImage img = bmp.ConvertToImage();
    int first = -1, last = -1;
    for (int x = 0; x < img.GetWidth(); ++x)
        for (int y = 0; y < img.GetHeight(); ++y)
            if (img.GetRed(x, y) < 90 && img.GetGreen(x, y) < 90 && img.GetBlue(x, y) < 90) {
                // The first dark column is kept and last moves on with each further one: dark
                // columns 12, 13 and 20 give {12, 20}. One dark pixel is enough, so the rest of
                // the column is skipped.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(SpreadSheetTest, RowHeadersSizedToTheirWidestTextShowItWhole) {
    // Channel numbers as a radio's sheet carries them, the widest on top, the column sized to the widest.
    ss->SetMaxRows(999);
    for (int row = 1; row <= 999; ++row) {
        At(0, row);
        // Row 1 shows 999 and row 999 shows 1. The three rows compared below, 999 to 997, are
        // therefore at the top and in view without scrolling.
        ss->SetText(wxString::Format("%d", 1000 - row));
    }
    ss->SetColWidth(0, ss->GetMaxTextColWidth(0));
    wxWindow* labels = G()->GetGridRowLabelWindow();
    // The comparison reads the real screen, so the headers need time to be painted: ten rounds of
    // events with 10 ms between them.
    labels->Refresh();
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    for (int row = 1; row <= 3; ++row) {
        const wxString text = wxString::Format("%d", 1000 - row);
        // The text as drawn with room to spare, against what the header shows of it.
        wxBitmap free(400, G()->GetRowSize(row - 1));
        {
            // The inner scope ends the device context and so releases the bitmap before its pixels
            // are read. The same holds for the copy from the screen below.
            wxMemoryDC mem(free);
            mem.SetBackground(*wxWHITE_BRUSH);
            mem.Clear();
            mem.SetFont(G()->GetLabelFont());
            mem.SetTextForeground(*wxBLACK);
            mem.DrawText(text, 50, 0);
        }
        const auto [freeFirst, freeLast] = InkColumns(free);
        // Screen rectangle of this row's header: the height and offset of the row come from the
        // grid, the width from the label window.
        const wxRect rect(labels->GetScreenPosition() + wxPoint(0, G()->CellToRect(row - 1, 0).y),
                          wxSize(labels->GetSize().x, G()->GetRowSize(row - 1)));
        wxBitmap shown(rect.width, rect.height);
        {
            wxScreenDC screen;
            wxMemoryDC mem(shown);
            mem.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        }
        const auto [first, last] = InkColumns(shown);
        ASSERT_GE(first, 0) << text << " is not shown";
        // A pixel either way is where the text falls between pixels.
        EXPECT_GE(last - first, freeLast - freeFirst - 1) << text << " is cut";
    }
}

TEST_F(SpreadSheetTest, RowsCarryHeightVisibilityAndItemData) {
    const double h1 = ss->GetRowHeight(1);
    EXPECT_GT(h1, 0);
    // The header row starts as high as a data row, so a caller can double it.
    EXPECT_DOUBLE_EQ(ss->GetRowHeight(0), h1);
    // Two lines of header text need twice the row height. Checking the pixels as well shows that
    // header and data rows are converted in the same way.
    ss->SetRowHeight(0, 2 * h1);
    EXPECT_DOUBLE_EQ(ss->GetRowHeight(0), 2 * h1);
    EXPECT_EQ(G()->GetColLabelSize(), 2 * G()->GetRowSize(0));
    ss->SetRowHeight(4, 30);
    EXPECT_DOUBLE_EQ(ss->GetRowHeight(4), 30);
    EXPECT_NEAR(G()->GetRowSize(3), 30 * 96 / 72.0, 30.0);
    ss->SetRowHeight(8, 3); // a row lower than a line of text
    // Heights are in points, 72 to the inch, so 3 points come to 4 pixels at 96 dpi. The tolerance
    // of one pixel leaves no room for a least row height set by the grid.
    EXPECT_NEAR(G()->GetRowSize(7), 3 * 96 / 72.0, 1.0);
    // Columns of -1 make this a block of whole rows, 6 and 7. Hiding and item data both go to the
    // two rows, and their neighbours 5 and 8 must keep neither.
    Block(-1, 6, -1, 7);
    ss->SetRowHidden(true);
    ss->SetRowItemData(77);
    ss->SetBlockMode(false);
    for (int row = 5; row <= 8; ++row) {
        At(1, row);
        const bool hidden = row == 6 || row == 7;
        EXPECT_EQ(ss->GetRowHidden(), hidden);
        EXPECT_EQ(G()->IsRowShown(row - 1), !hidden);
        EXPECT_EQ(ss->GetRowItemData(), hidden ? 77 : 0);
    }
}

TEST_F(SpreadSheetTest, MaxRowsAndColsKeepTheCellsThatRemain) {
    At(2, 20);
    ss->SetText("last");
    At(8, 1);
    ss->SetText("right");
    // Grows first, returns to the starting size, cuts to 10 rows by 5 columns and grows again. The
    // cut removes both marked cells, 2,20 by its row and 8,1 by its column, so they must come back
    // empty.
    const struct { int rows, cols; } sizes[] = {{999, 30}, {20, 8}, {10, 5}, {20, 8}};
    for (const auto& s : sizes) {
        ss->SetMaxRows(s.rows);
        ss->SetMaxCols(s.cols);
        EXPECT_EQ(ss->GetMaxRows(), s.rows);
        EXPECT_EQ(ss->GetMaxCols(), s.cols);
        EXPECT_EQ(G()->GetNumberRows(), s.rows);
        EXPECT_EQ(G()->GetNumberCols(), s.cols);
    }
    // Shrinking dropped the cells outside; growing again gives empty ones.
    At(2, 20);
    EXPECT_EQ(ss->GetText(), "");
    At(8, 1);
    EXPECT_EQ(ss->GetText(), "");
    // Addressing outside the sheet reads nothing and writes nothing.
    At(50, 50);
    ss->SetText("nowhere");
    EXPECT_EQ(ss->GetText(), "");
}

TEST_F(SpreadSheetTest, ActiveCellTopRowAndVisibility) {
    // Row 400 has to lie far outside the first view, or the visibility checks would prove nothing.
    ss->SetMaxRows(500);
    ss->SetActiveCell(3, 7);
    EXPECT_EQ(ss->GetActiveRow(), 7);
    EXPECT_EQ(ss->GetActiveCol(), 3);
    EXPECT_EQ(G()->GetGridCursorRow(), 6);
    EXPECT_EQ(G()->GetGridCursorCol(), 2);
    wxYield();
    EXPECT_TRUE(ss->IsVisible(1, 1, false));
    EXPECT_FALSE(ss->IsVisible(1, 400, true));
    ss->SetTopRow(400);
    wxYield();
    EXPECT_EQ(ss->GetTopRow(), 400);
    EXPECT_TRUE(ss->IsVisible(1, 400, false));
    EXPECT_FALSE(ss->IsVisible(1, 1, true));
}

TEST_F(SpreadSheetTest, RowColoursLocksAndProtection) {
    const COLORREF oddBack = RGB(255, 255, 255), oddFore = RGB(0, 0, 0);
    const COLORREF evenBack = RGB(0xEE, 0xF4, 0xFF), evenFore = RGB(0, 0, 0x80);
    // Without block mode this sets the colours of the alternating rows for the sheet. The same
    // call in block mode, further down, also removes text colours of single cells.
    ss->SetOddEvenRowColor(oddBack, oddFore, evenBack, evenFore);
    COLORREF a = 0, b = 0, c = 0, d = 0;
    ss->GetOddEvenRowColor(&a, &b, &c, &d);
    EXPECT_EQ(a, oddBack);
    EXPECT_EQ(b, oddFore);
    EXPECT_EQ(c, evenBack);
    EXPECT_EQ(d, evenFore);
    // A cell's own colours win over the row's.
    At(2, 4);
    ss->SetForeColor(RGB(255, 0, 0));
    // Row 3 is odd and row 4 even. Cell 2,4 has a text colour of its own but no back colour, so it
    // shows red on the even row's background: the two are settled separately.
    const struct {
        int col, row;
        wxColour back, fore;
    } cells[] = {{1, 3, Col(oddBack), Col(oddFore)},
                 {1, 4, Col(evenBack), Col(evenFore)},
                 {2, 4, Col(evenBack), wxColour(255, 0, 0)}};
    for (const auto& x : cells) {
        EXPECT_EQ(ShownBack(x.col, x.row), x.back) << x.col << "," << x.row;
        EXPECT_EQ(ShownFore(x.col, x.row), x.fore) << x.col << "," << x.row;
    }
    At(2, 4);
    EXPECT_EQ(ss->GetForeColor(), RGB(255, 0, 0));
    At(1, 4);
    // The getter returns the colour in effect, here the row's, as the cell has none of its own.
    EXPECT_EQ(ss->GetBackColor(), evenBack);
    // Re-applying the row colours over a block drops the cells' own text colours there; back colours stay.
    At(1, 6);
    ss->SetBackColor(RGB(0xE0, 0xE0, 0xE0));
    Block(1, 1, 8, 20);
    ss->SetOddEvenRowColor(oddBack, oddFore, evenBack, evenFore);
    EXPECT_EQ(ShownFore(2, 4), Col(evenFore));
    EXPECT_EQ(ShownBack(1, 6), wxColour(0xE0, 0xE0, 0xE0));

    // Locked cells refuse edits only while the sheet is protected, and show the locked text colour.
    Block(3, 5, 3, 6);
    ss->SetLock(true);
    ss->SetLockForeColor(RGB(0x80, 0x80, 0x80));
    // A lock alone changes nothing; it takes effect when the sheet is protected. Cell 3,7 was not
    // locked and stays open to edits under protection.
    EXPECT_FALSE(ShownReadOnly(3, 5));
    ss->SetProtect(true);
    EXPECT_TRUE(ss->GetProtect());
    EXPECT_TRUE(ShownReadOnly(3, 5));
    EXPECT_FALSE(ShownReadOnly(3, 7));
    EXPECT_EQ(ShownFore(3, 5), wxColour(0x80, 0x80, 0x80));
    EXPECT_EQ(ss->GetLockForeColor(), RGB(0x80, 0x80, 0x80));
    // The block of rows 5 and 6 is still set, so this unlocks both of them. Protection stays on,
    // and the cell must accept edits at once.
    ss->SetLock(false);
    EXPECT_FALSE(ShownReadOnly(3, 6));
    // Shadow colour: the 3-D face, and what rows without a record are painted with.
    EXPECT_EQ(ss->GetShadowColor(), RGB(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).Red(),
                                        wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).Green(),
                                        wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).Blue()));
    ss->SetBackColorStyle(1);
    EXPECT_EQ(ss->GetBackColorStyle(), 1);
}

TEST_F(SpreadSheetTest, BehaviourSettingsReachTheGrid) {
    // With two sheets the loop further down can show that the settings reach each sheet's grid and
    // not just the addressed one.
    ss->SetSheetCount(2);
    ss->SetEditModeReplace(true);
    ss->SetEditEnterAction(4);
    ss->SetAutoClipboard(false);
    ss->SetAllowDragDrop(false);
    ss->SetMoveActiveOnFocus(false);
    ss->SetRetainSelBlock(true);
    ss->SetSelectBlockOptions(6);
    ss->SetAllowColMove(true);
    ss->SetStartingRowNumber(1);
    ss->SetProcessTab(true);
    ss->SetScrollBarTrack(3);
    ss->SetButtonDrawMode(12);
    ss->SetUserResize(1);
    ss->SetAppearanceStyle(2);
    EXPECT_TRUE(ss->GetEditModeReplace());
    EXPECT_EQ(ss->GetEditEnterAction(), 4);
    EXPECT_FALSE(ss->GetAutoClipboard());
    EXPECT_FALSE(ss->GetAllowDragDrop());
    EXPECT_FALSE(ss->GetMoveActiveOnFocus());
    EXPECT_TRUE(ss->GetRetainSelBlock());
    EXPECT_EQ(ss->GetSelectBlockOptions(), 6);
    EXPECT_TRUE(ss->GetAllowColMove());
    EXPECT_EQ(ss->GetStartingRowNumber(), 1);
    EXPECT_TRUE(ss->GetProcessTab());
    EXPECT_EQ(ss->GetScrollBarTrack(), 3);
    EXPECT_EQ(ss->GetButtonDrawMode(), 12);
    EXPECT_EQ(ss->GetUserResize(), 1);
    EXPECT_EQ(ss->GetAppearanceStyle(), 2);
    // User resize 1 allows columns to be dragged but not rows; 3, set at the end, allows rows as
    // well. Selection option 6 selects cells, and 2 whole rows.
    for (int sheet = 1; sheet <= 2; ++sheet) {
        EXPECT_TRUE(G(sheet)->CanDragColMove());
        EXPECT_FALSE(G(sheet)->CanDragCell());
        EXPECT_TRUE(G(sheet)->CanDragColSize(0));
        EXPECT_FALSE(G(sheet)->CanDragRowSize(0));
        EXPECT_EQ(G(sheet)->GetSelectionMode(), wxGrid::wxGridSelectCells);
    }
    // Enter action 4: Enter moves to the right.
    ss->SetActiveCell(2, 3);
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    // The handlers run at once, so the cursor can be read right after. It goes from 2,3 to 3,3,
    // whereas a wxGrid by default moves down on Enter.
    G()->ProcessWindowEvent(enter);
    EXPECT_EQ(ss->GetActiveRow(), 3);
    EXPECT_EQ(ss->GetActiveCol(), 3);
    // Enter in the editor keeps the text and moves on the same way.
    ss->SetActiveCell(2, 4);
    ss->SetEditMode(true);
    wxGridCellAttrPtr attr(G()->GetOrCreateCellAttr(3, 1));
    wxGridCellEditorPtr editor(attr->GetEditor(G(), 3, 1));
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    ASSERT_NE(text, nullptr);
    text->ChangeValue("typed");
    wxKeyEvent enterInEditor(wxEVT_KEY_DOWN);
    enterInEditor.m_keyCode = WXK_RETURN;
    enterInEditor.SetEventObject(text);
    // Sent through the field's handler chain, where the grid puts the handler that catches keys
    // for an open editor. A call on the field alone would pass it by.
    text->GetEventHandler()->ProcessEvent(enterInEditor);
    EXPECT_FALSE(ss->GetEditMode());
    At(2, 4);
    EXPECT_EQ(ss->GetText(), "typed");
    EXPECT_EQ(ss->GetActiveRow(), 4);
    EXPECT_EQ(ss->GetActiveCol(), 3);
    ss->SetSelectBlockOptions(2);
    EXPECT_EQ(G()->GetSelectionMode(), wxGrid::wxGridSelectRows);
    ss->SetUserResize(3);
    EXPECT_TRUE(G()->CanDragRowSize(0));
}

TEST_F(SpreadSheetTest, EditModeRedrawAndFonts) {
    ss->SetSheetCount(2);
    ss->SetActiveCell(1, 1);
    EXPECT_FALSE(ss->GetEditMode());
    ss->SetEditMode(true);
    EXPECT_TRUE(ss->GetEditMode());
    EXPECT_TRUE(G()->IsCellEditControlEnabled());
    ss->SetEditMode(false);
    EXPECT_FALSE(ss->GetEditMode());

    ss->SetReDraw(false);
    EXPECT_FALSE(ss->GetReDraw());
    EXPECT_GT(G(1)->GetBatchCount(), 0);
    EXPECT_GT(G(2)->GetBatchCount(), 0);
    // Off twice and on once must end with a batch count of 0 in both grids. If each call were
    // passed on to the grid, one batch would stay open and the grid would no longer repaint.
    ss->SetReDraw(false); // a property, not a counter
    ss->SetReDraw(true);
    EXPECT_EQ(G(1)->GetBatchCount(), 0);
    EXPECT_EQ(G(2)->GetBatchCount(), 0);

    ss->SetColWidth(1, 10);
    const int before = G()->GetColSize(0);
    ss->SetFontName("DejaVu Sans");
    ss->SetFontSize(ss->GetFontSize() * 1.5);
    EXPECT_EQ(ss->GetFontName(), "DejaVu Sans");
    EXPECT_EQ(G()->GetDefaultCellFont().GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(G()->GetLabelFont().GetFaceName(), "DejaVu Sans");
    // Widths are in characters: the column grows with the font.
    EXPECT_DOUBLE_EQ(ss->GetColWidth(1), 10);
    EXPECT_GT(G()->GetColSize(0), before);
    // Only the addressed sheet.
    EXPECT_NE(G(2)->GetDefaultCellFont().GetFractionalPointSize(), ss->GetFontSize());
}

TEST_F(SpreadSheetTest, AMovedColumnTakesItsCellsAndItemData) {
    ss->SetAllowColMove(true);
    for (int col = 1; col <= 4; ++col) {
        At(col, 0);
        ss->SetColItemData(col * 10);
        ss->SetText(wxString::Format("H%d", col));
        At(col, 1);
        ss->SetText(wxString::Format("c%d", col));
    }
    // What wx does when the user drops column 1 (grid index 0) at position 3.
    wxGridEvent move(G()->GetId(), wxEVT_GRID_COL_MOVE, G(), -1, 0);
    G()->ProcessWindowEvent(move);
    G()->SetColPos(0, 2);
    // The move is complete only after the events waiting in the queue have run, so the checks must
    // not come earlier.
    wxTheApp->ProcessPendingEvents();
    wxYield();
    // Column 1 goes to place 3, columns 2 and 3 move up by one and column 4 stays. Item data,
    // header and cell text have to move together.
    const struct {
        int col;
        LONG itemData;
        wxString header, text;
    } expected[] = {{1, 20, "H2", "c2"}, {2, 30, "H3", "c3"}, {3, 10, "H1", "c1"}, {4, 40, "H4", "c4"}};
    for (const auto& e : expected) {
        At(e.col, 1);
        EXPECT_EQ(ss->GetColItemData(), e.itemData) << e.col;
        EXPECT_EQ(ss->GetText(), e.text);
        EXPECT_EQ(Shown(e.col, 1), e.text);
        EXPECT_EQ(G()->GetColLabelValue(e.col - 1), e.header);
        // The grid's display order must be the natural one again: the contents have moved, so
        // column numbers keep matching what is seen from left to right.
        EXPECT_EQ(G()->GetColAt(e.col - 1), e.col - 1);
    }
}

TEST_F(SpreadSheetTest, DialogResourcesCarryTheControl) {
    wxXmlResource::Get()->InitAllHandlers();
    // The handler has to be registered before the dialog is loaded, because wx does not know the
    // class CSpreadSheet by itself.
    AddSpreadSheetXrcHandler();
    const char* xrc = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="DLG_GRID">
    <title>Grid</title>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem">
        <option>1</option>
        <flag>wxEXPAND</flag>
        <object class="CSpreadSheet" name="1107">
          <size>400,200</size>
        </object>
      </object>
    </object>
  </object>
</resource>)";
    wxStringInputStream in(xrc);
    // Allocated on the heap because the resource object takes ownership of the document in
    // LoadDocument and deletes it later.
    auto* doc = new wxXmlDocument(in);
    ASSERT_TRUE(doc->IsOk());
    ASSERT_TRUE(wxXmlResource::Get()->LoadDocument(doc, "grid-test"));
    wxDialog dlg;
    ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&dlg, frame, "DLG_GRID"));
    // The name in the resource is a number, and XRCID turns such a name into that very number as
    // the window id.
    auto* grid = dynamic_cast<CSpreadSheet*>(dlg.FindWindow(XRCID("1107")));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetName(), "1107");
    grid->SetMaxRows(3);
    grid->SetCol(1);
    grid->SetRow(2);
    grid->SetText("in a dialog");
    EXPECT_EQ(grid->GetSheetGrid(1)->GetCellValue(1, 0), "in a dialog");
    // The resource object is shared by the whole program, so the document is taken out again under
    // the name it was loaded with.
    wxXmlResource::Get()->Unload("grid-test");
}

} // namespace
