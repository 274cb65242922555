// The FTM-300 grid worked as the user works it, with clicks and keys on the shown window: what typing into
// the name cell makes of the characters, what leaving an edited cell does to the row, and what a screen
// reader is told while the user moves and ticks check boxes. The focus belongs to the display, so these run
// alone.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/grid.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Services/BandPlan.h"
#include "Sheetbase/ChildFrame.h"
#include "testing/UserActions.h"

namespace {

using ftm300test::ActiveCell;
using ftm300test::Ftm300ViewTest;
using ftm300test::PutChannel;
using ftm300test::UserMovesTo;

// What a screen reader hears: each change of a state of an accessible object, with the object's name then.
struct Notice {
    std::string state;
    bool on;
    std::string name;
};

class ReaderNotices {
public:
    ReaderNotices() {
        m_signal = g_signal_lookup("state-change", ATK_TYPE_OBJECT);
        m_hook = g_signal_add_emission_hook(m_signal, 0, &ReaderNotices::Heard, this, nullptr);
    }
    ~ReaderNotices() { g_signal_remove_emission_hook(m_signal, m_hook); }
    ReaderNotices(const ReaderNotices&) = delete;
    ReaderNotices& operator=(const ReaderNotices&) = delete;

    // The notices of one state, in order.
    std::vector<Notice> Of(const std::string& state) const {
        std::vector<Notice> out;
        for (const Notice& n : m_heard)
            if (n.state == state)
                out.push_back(n);
        return out;
    }
    void Clear() { m_heard.clear(); }

private:
    static gboolean Heard(GSignalInvocationHint*, guint count, const GValue* values, gpointer self) {
        if (count < 3)
            return TRUE;
        auto* object = ATK_OBJECT(g_value_get_object(&values[0]));
        const gchar* state = g_value_get_string(&values[1]);
        const gchar* name = atk_object_get_name(object);
        static_cast<ReaderNotices*>(self)->m_heard.push_back(
            {state ? state : "", g_value_get_boolean(&values[2]) != 0, name ? name : ""});
        return TRUE;
    }

    guint m_signal = 0;
    gulong m_hook = 0;
    std::vector<Notice> m_heard;
};

// A radio view that keeps the user in a cell while it has something to finish there.
class HoldingView : public CFTM300View {
public:
    void Hold(bool on) { m_bHoldInCell = on; }

private:
    wxDECLARE_DYNAMIC_CLASS(HoldingView);
};
wxIMPLEMENT_DYNAMIC_CLASS(HoldingView, CFTM300View);

// A radio view whose first row of each sheet is a special row (a heading, not a channel).
class HeadingRowView : public CFTM300View {
public:
    bool IsSpecialRow(int, LONG row) override { return row == 1; }

private:
    wxDECLARE_DYNAMIC_CLASS(HeadingRowView);
};
wxIMPLEMENT_DYNAMIC_CLASS(HeadingRowView, CFTM300View);

// A radio view whose sheets end in a show-name check box, as radios that can show a channel's name or its
// frequency have.
class ShowNameView : public CFTM300View {
public:
    using CFTM300View::GetColumnInformation;
    void GetColumnInformation(int sheet, int index, int* sheetOut, int* colId, int* lastRow, int* cellType,
                              int* size, int* textStyle, int* width, bool* visible) override {
        CFTM300View::GetColumnInformation(sheet, index, sheetOut, colId, lastRow, cellType, size, textStyle,
                                          width, visible);
        if (*colId == 0 && index > 0) {
            int before = 0;
            bool previous = false;
            CFTM300View::GetColumnInformation(sheet, index - 1, sheetOut, &before, lastRow, cellType, size,
                                              textStyle, width, &previous);
            if (before != 0 && before != COL_SHOW_NAME) {
                *sheetOut = -1;
                *colId = COL_SHOW_NAME;
                *lastRow = -1;
                *cellType = 10;
                *size = *textStyle = *width = 0;
                *visible = true;
                return;
            }
            *colId = 0;
        }
    }

private:
    wxDECLARE_DYNAMIC_CLASS(ShowNameView);
};
wxIMPLEMENT_DYNAMIC_CLASS(ShowNameView, CFTM300View);

class GridKeyboardTest : public Ftm300ViewTest {
protected:
    // Opens a new FTM-300 window whose view is of the class given, through a template as the host's.
    void Open(wxClassInfo* viewClass = wxCLASSINFO(CFTM300View)) {
        if (viewClass == wxCLASSINFO(CFTM300View)) {
            view = OpenView();
        } else {
            plat::ResourceModuleGuard resources(TheModuleApp().GetResourceModule());
            auto* other =
                new CMyMultiDocTemplate(TheModuleApp().GetResourceModule(), IDR_MODULE_RESOURCES,
                                        wxCLASSINFO(CFTM300Doc), wxCLASSINFO(CChildFrame), viewClass);
            manager->AssociateTemplate(other);
            wxDocument* doc = other->OpenDocumentFile(wxString());
            view = doc ? dynamic_cast<CFTM300View*>(doc->GetFirstView()) : nullptr;
        }
        ASSERT_NE(view, nullptr);
        grid = view->GetSpreadSheetPointer();
        grid->SetActiveSheet(1);
        grid->SetSheet(1);
        ShownAndLaidOut();
    }
    // The sheet on screen at its size, as the user sees it once the window has opened.
    void ShownAndLaidOut() {
        suitetest::WaitFor([this] {
            wxGrid* g = grid->GetSheetGrid(1);
            return grid->IsShownOnScreen() && g && g->GetGridWindow()->GetClientSize().y > 100;
        });
        wxGrid* g = grid->GetSheetGrid(1);
        ASSERT_GT(g->GetGridWindow()->GetClientSize().y, 100) << "the sheet is not laid out";
    }
    // What the screen reader says a cell of the memories sheet is called.
    wxString Said(LONG colId, LONG row) {
        wxString header = CellText(view->FindColumn(colId), 0);
        header.Replace("\n", " ");
        return "Channel " + CellText(0, row) + " " + header.Left(39);
    }
    wxString CellText(LONG col, LONG row) {
        grid->SetSheet(1);
        grid->SetCol(col);
        grid->SetRow(row);
        return grid->GetText();
    }
    COLORREF TextColour(LONG colId, LONG row) {
        grid->SetSheet(1);
        grid->SetCol(view->FindColumn(colId));
        grid->SetRow(row);
        return grid->GetForeColor();
    }

    CFTM300View* view = nullptr;
    plat::CSpreadSheet* grid = nullptr;
};

// The offset column typed into with the band plan the program uses, on 1.25 m repeater rows.
class OffsetTyping : public GridKeyboardTest {
protected:
    static constexpr LONG kRx = 224940000;
    static constexpr LONG kOffset = 2000000;

    // A repeater row of the memories sheet with a 2 MHz offset below (Minus) or above (Plus).
    void PutRepeater(LONG row, int direction) {
        StdMemory record = ftm300test::Channel(kRx);
        record.offsetDirection = static_cast<uint8_t>(direction);
        record.offsetFrequency = kOffset;
        record.txFrequency = direction == 1 ? kRx - kOffset : kRx + kOffset;
        view->SetChannelData(&record, row);
    }
    // Types the text into a cell from its first key as TypeInCell does, and tells what the opened editor
    // holds before Enter is pressed.
    std::string TypeBeforeEnter(LONG col, LONG row, const wxString& text) {
        if (!suitetest::ClickCell(grid, col, row))
            return "(not clicked)";
        wxGrid* g = grid->GetSheetGrid(grid->GetActiveSheet());
        for (const wxUniChar ch : text)
            if (!suitetest::PressKey(Editor(g), static_cast<int>(ch.GetValue())))
                return "(not typed)";
        auto* box = dynamic_cast<wxComboBox*>(Editor(g));
        const std::string held = box ? box->GetValue().utf8_string() : "(no editor)";
        suitetest::PressKey(Editor(g), WXK_RETURN);
        return held;
    }
    static wxWindow* Editor(wxGrid* g) {
        if (!g->IsCellEditControlShown())
            return g->GetGridWindow();
        wxGridCellEditor* editor = g->GetCellEditor(g->GetGridCursorRow(), g->GetGridCursorCol());
        wxWindow* control = editor->GetControl();
        editor->DecRef();
        return control;
    }

    svc::ScopedServiceOverride realBandPlan{svc::BandPlanService, svc::CreateBandPlanService};
};

TEST_F(OffsetTyping, AnOffsetIsTakenFromItsFirstKeyWithTheUnitAsTyped) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const LONG offsetCol = view->FindColumn(COL_OFFSET_FREQUENCY);
    const struct {
        const char* typed;
        LONG offset;
    } cases[] = {
        {"1.6", 1600000},  {"600k", 600000}, {"600khz", 600000},
        {"1.6m", 1600000}, {"5m", 5000000},  {"1.6 MHz", 1600000},
    };
    LONG row = 2;
    plat::ScriptedMessageBoxes none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PutRepeater(row, 1);
        EXPECT_EQ(TypeBeforeEnter(offsetCol, row, c.typed), c.typed);
        UserMovesTo(grid, view->FindColumn(COL_RX_FREQUENCY), row + 1);
        EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, row), c.offset);
        EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, row), kRx - c.offset);
        EXPECT_EQ(view->GetCellText(COL_OFFSET_DIRECTION, row), "Minus");
        ++row;
    }
    EXPECT_TRUE(none.Calls().empty()) << none.Calls().front().text;
}

TEST_F(OffsetTyping, NoOffsetUnderPlusOrMinusIsRefusedAndTheCellKeepsTheOffsetItHad) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const LONG offsetCol = view->FindColumn(COL_OFFSET_FREQUENCY);
    for (const int direction : {1, 2}) {
        SCOPED_TRACE(direction);
        const LONG row = 1 + direction;
        PutRepeater(row, direction);
        const LONG tx = view->GetLong(COL_TX_FREQUENCY, row);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_EQ(TypeBeforeEnter(offsetCol, row, "0"), "0");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text,
                  "An offset of 0 would make this channel transmit on its receive "
                  "frequency.\nEnter the offset, or set the offset direction to Simplex.");
        EXPECT_EQ(boxes.Calls()[0].caption, "Data Error");
        // The user is kept in the cell, which holds the offset the row had.
        EXPECT_EQ(ActiveCell(grid), std::make_pair(int(offsetCol), int(row)));
        grid->SetEditMode(false);
        EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, row), kOffset);
        EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, row), tx);
        EXPECT_EQ(view->GetCellText(COL_OFFSET_DIRECTION, row), direction == 1 ? "Minus" : "Plus");
    }
}

// The same typing into the Step column and into the receive frequency of an empty row.
class StepTyping : public OffsetTyping {
protected:
    // A memory of the document as it is written to the radio, read back as the radio gives it.
    StdMemory Written(int channel) {
        auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
        StdMemory memory = *doc->GetMemoryChannel(channel, 1);
        tunerdeck::test::FakeDocumentServices services;
        tunerdeck::Ftm300ChannelCodec codec(services);
        BYTE record[tunerdeck::kChannelRecordSize] = {};
        codec.ConvertChannelRecord(record, nullptr, nullptr, &memory, 0);
        StdMemory back{};
        codec.ConvertChannelRecord(record, nullptr, nullptr, &back, 1);
        return back;
    }
};

// "Auto" has no code in the radio's record: a new channel, and a channel whose step the user sets to Auto,
// show the step the radio takes for their frequency, which is the step written.
TEST_F(StepTyping, ANewChannelAndAStepSetToAutoShowTheStepTheRadioTakes) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    const LONG stepCol = view->FindColumn(COL_STEP);
    plat::ScriptedMessageBoxes none;
    ASSERT_TRUE(suitetest::TypeInCell(grid, rxCol, 5, "433.4125"));
    UserMovesTo(grid, rxCol, 6);
    EXPECT_EQ(view->GetCellText(COL_STEP, 5), "12.5 kHz");
    EXPECT_EQ(Written(4).step, 4);

    // The step list opened with F2; Up goes from 5 kHz to Auto, the entry above it; Enter takes it.
    PutChannel(view, 3, 446006250, "PMR");
    ASSERT_EQ(view->GetCellText(COL_STEP, 3), "5 kHz");
    ASSERT_TRUE(suitetest::ClickCell(grid, stepCol, 3));
    wxGrid* g = grid->GetSheetGrid(1);
    ASSERT_TRUE(suitetest::PressKey(g->GetGridWindow(), WXK_F2));
    ASSERT_TRUE(g->IsCellEditControlShown());
    auto* list = dynamic_cast<wxComboBox*>(Editor(g));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(suitetest::PressKey(list, WXK_UP));
    EXPECT_EQ(list->GetValue(), "Auto");
    ASSERT_TRUE(suitetest::PressKey(list, WXK_RETURN));
    UserMovesTo(grid, rxCol, 4);
    EXPECT_EQ(view->GetCellText(COL_STEP, 3), "6.25 kHz");
    EXPECT_EQ(Written(2).step, 1);
    EXPECT_TRUE(none.Calls().empty()) << none.Calls().front().text;
}

// An air-band 8.33 kHz channel typed as the grid shows such channels, to 10 Hz, is written as that channel.
TEST_F(StepTyping, AnAirBandChannelTypedAsTheGridShowsItIsWrittenAsThatChannel) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    plat::ScriptedMessageBoxes none;
    ASSERT_TRUE(suitetest::TypeInCell(grid, rxCol, 7, "119.76667"));
    UserMovesTo(grid, rxCol, 8);
    EXPECT_EQ(view->GetCellText(COL_RX_FREQUENCY, 7), "119.76667");
    EXPECT_EQ(DWORD{Written(6).rxFrequency}, 119766666u);
    EXPECT_TRUE(none.Calls().empty()) << none.Calls().front().text;
}

TEST_F(GridKeyboardTest, TypedNamesKeepOnlyTheRadiosCharactersInTheColumnsCase) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    PutChannel(view, 2, 146520000);
    PutChannel(view, 3, 146520000);
    const LONG nameCol = view->FindColumn(COL_NAME);
    // The FTM-300 keeps names as typed; a column styled for upper case turns them to capitals.
    grid->SetCol(nameCol);
    grid->SetRow(3);
    grid->SetTypeEditCharCase(2);

    plat::ScriptedMessageBoxes none;
    ASSERT_TRUE(suitetest::TypeInCell(grid, nameCol, 2,
                                      wxString::FromUTF8("Ab\xE2\x82\xAC"
                                                         "c~1")));
    ASSERT_TRUE(suitetest::TypeInCell(grid, nameCol, 3, wxString::FromUTF8("ab\xC3\xA9z 2")));
    UserMovesTo(grid, nameCol, 6);
    EXPECT_TRUE(none.Calls().empty());
    // The euro sign and the accented e are not in the radio's character set: the keys do nothing.
    EXPECT_EQ(view->GetCellText(COL_NAME, 2), "Abc~1");
    EXPECT_EQ(view->GetCellText(COL_NAME, 3), "ABZ 2");
}

TEST_F(GridKeyboardTest, InSimpleModeLeavingTheNameCellShowsTheNameOnTheRadioOnlyWhenThereIsOne) {
    Open(wxCLASSINFO(ShowNameView));
    ASSERT_FALSE(HasFatalFailure());
    PutChannel(view, 2, 146520000);
    wxCommandEvent simple(wxEVT_MENU, plat::CommandToId(32803));
    view->GetFrame()->GetEventHandler()->ProcessEvent(simple);
    ASSERT_TRUE(view->IsSimpleMode());
    const LONG nameCol = view->FindColumn(COL_NAME);
    ASSERT_NE(view->FindColumn(COL_SHOW_NAME), 0);
    ASSERT_EQ(view->GetCheck(COL_SHOW_NAME, 2), 0);

    ASSERT_TRUE(suitetest::TypeInCell(grid, nameCol, 2, "HOME"));
    UserMovesTo(grid, nameCol, 5);
    EXPECT_EQ(view->GetCellText(COL_NAME, 2), "HOME");
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 2), 1);

    // Emptying the name (the editor opened, its text deleted) takes the show-name tick away again.
    ASSERT_TRUE(suitetest::ClickCell(grid, nameCol, 2));
    wxGrid* g = grid->GetSheetGrid(1);
    ASSERT_TRUE(suitetest::PressKey(g->GetGridWindow(), WXK_F2));
    ASSERT_TRUE(g->IsCellEditControlShown());
    wxGridCellEditor* editor = g->GetCellEditor(1, nameCol - 1);
    wxWindow* box = editor->GetControl();
    editor->DecRef();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(suitetest::PressKey(box, WXK_BACK));
    ASSERT_TRUE(suitetest::PressKey(box, WXK_RETURN));
    UserMovesTo(grid, nameCol, 5);
    EXPECT_EQ(view->GetCellText(COL_NAME, 2), "");
    EXPECT_EQ(view->GetCheck(COL_SHOW_NAME, 2), 0);
}

TEST_F(GridKeyboardTest, ANewTransmitFrequencyTakesTheMarksOffItsRow) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const LONG txCol = view->FindColumn(COL_TX_FREQUENCY);
    // Odd and even rows have text colours of their own.
    for (LONG row : {3, 4}) {
        SCOPED_TRACE(row);
        PutChannel(view, row, 146940000);
        const COLORREF normal = TextColour(COL_RX_FREQUENCY, row);
        // The marks a refused check leaves on the linked cells.
        for (LONG colId : {COL_OFFSET_FREQUENCY, COL_TX_FREQUENCY, COL_OFFSET_DIRECTION})
            view->SetCellTextColor(view->FindColumn(colId), row, 0x0000FF);
        ASSERT_NE(TextColour(COL_TX_FREQUENCY, row), normal);

        plat::ScriptedMessageBoxes none;
        ASSERT_TRUE(suitetest::TypeInCell(grid, txCol, row, "146.34"));
        UserMovesTo(grid, view->FindColumn(COL_RX_FREQUENCY), 8);
        EXPECT_TRUE(none.Calls().empty());
        EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, row), 146340000);
        for (LONG colId : {COL_OFFSET_FREQUENCY, COL_TX_FREQUENCY, COL_OFFSET_DIRECTION})
            EXPECT_EQ(TextColour(colId, row), normal) << colId;
    }
}

TEST_F(GridKeyboardTest, ADirectionChosenFromTheCellsListStandsWhenTheUserClicksAway) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    PutChannel(view, 2, 146940000);
    const LONG directionCol = view->FindColumn(COL_OFFSET_DIRECTION);
    const LONG nameCol = view->FindColumn(COL_NAME);
    const wxString before = view->GetCellText(COL_OFFSET_DIRECTION, 2);

    // The choice recolours the cell while its list is still open; leaving it then once brought the program
    // down.
    ASSERT_TRUE(suitetest::ClickCell(grid, directionCol, 2));
    wxGrid* g = grid->GetSheetGrid(1);
    ASSERT_TRUE(suitetest::PressKey(g->GetGridWindow(), WXK_F2));
    ASSERT_TRUE(g->IsCellEditControlShown());
    wxGridCellEditor* editor = g->GetCellEditor(1, directionCol - 1);
    auto* box = dynamic_cast<wxComboBox*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(box, nullptr);
    const int at = box->FindString(before);
    ASSERT_NE(at, wxNOT_FOUND);
    ASSERT_LT(at + 1, static_cast<int>(box->GetCount()));
    const wxString chosen = box->GetString(at + 1);
    ASSERT_TRUE(suitetest::PressKey(box, WXK_DOWN));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ASSERT_TRUE(suitetest::ClickCell(grid, nameCol, 4));

    EXPECT_FALSE(g->IsCellEditControlShown());
    EXPECT_EQ(ActiveCell(grid), std::make_pair(int(nameCol), 4));
    EXPECT_EQ(view->GetCellText(COL_OFFSET_DIRECTION, 2), chosen);
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().text;
}

TEST_F(GridKeyboardTest, ClearingTheReceiveFrequencyLeavesAnEmptyChannelAndTheUserFreeToMove) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    PutChannel(view, 2, 146520000, "CALL");
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    const LONG nameCol = view->FindColumn(COL_NAME);
    ASSERT_TRUE(suitetest::ClickCell(grid, rxCol, 2));

    plat::ScriptedMessageBoxes none;
    // F2 opens the cell, Home and Shift+End select its text, Delete takes it away, Enter ends the edit.
    wxGrid* g = grid->GetSheetGrid(1);
    ASSERT_TRUE(suitetest::PressKey(g->GetGridWindow(), WXK_F2));
    ASSERT_TRUE(g->IsCellEditControlShown());
    wxGridCellEditor* editor = g->GetCellEditor(1, rxCol - 1);
    wxWindow* box = editor->GetControl();
    editor->DecRef();
    ASSERT_TRUE(suitetest::PressKey(box, WXK_HOME));
    ASSERT_TRUE(suitetest::PressKey(box, WXK_END, wxMOD_SHIFT));
    ASSERT_TRUE(suitetest::PressKey(box, WXK_DELETE));
    ASSERT_EQ(CellText(rxCol, 2), "");
    ASSERT_TRUE(suitetest::PressKey(box, WXK_RETURN));
    EXPECT_EQ(view->GetCellText(COL_RX_FREQUENCY, 2), "");
    EXPECT_EQ(view->GetCellText(COL_NAME, 2), "");

    // Down leaves the row, which the document now holds as an empty channel.
    const int col = ActiveCell(grid).first;
    ASSERT_TRUE(suitetest::PressKey(g->GetGridWindow(), WXK_DOWN));
    EXPECT_EQ(ActiveCell(grid), std::make_pair(col, 3));
    EXPECT_EQ(+doc->GetMemoryChannel(1, 1)->inUse, 0);
    EXPECT_EQ(+doc->GetMemoryChannel(1, 1)->rxFrequency, 0u);

    // Clicks go where they point, back into the emptied row too.
    ASSERT_TRUE(suitetest::ClickCell(grid, nameCol, 2));
    EXPECT_EQ(ActiveCell(grid), std::make_pair(int(nameCol), 2));
    ASSERT_TRUE(suitetest::ClickCell(grid, rxCol, 7));
    EXPECT_EQ(ActiveCell(grid), std::make_pair(int(rxCol), 7));
    EXPECT_TRUE(none.Calls().empty());
}

TEST_F(GridKeyboardTest, AFrequencyTheRadioRefusesIsExplainedAndEscapePutsBackWhatTheCellHeld) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    PutChannel(view, 2, 146520000, "CALL");
    const wxString vhf = "\nBetween 137.00000 and 173.99500 MHz the radio tunes in steps of 5 / 6.25 kHz.";
    const struct {
        const char* what;
        LONG colId;
        LONG row;
        const char* typed;
        wxString message;
        bool reopens; // the check puts the cell back into edit mode
    } cases[] = {
        {"off the raster, over a channel", COL_RX_FREQUENCY, 2, "145.5123",
         "Enter a valid Receive Frequency" + vhf, true},
        {"off the raster, a new channel", COL_RX_FREQUENCY, 4, "145.5123",
         "Enter a valid Receive Frequency" + vhf, true},
        {"in the airband", COL_RX_FREQUENCY, 4, "118.009",
         "Enter a valid Receive Frequency\nBetween 108.00000 and 136.99500 MHz the radio tunes in steps of 5 "
         "/ "
         "6.25 / 8.33 kHz.",
         true},
        {"below the radio", COL_RX_FREQUENCY, 4, "50",
         "Enter a valid Receive Frequency\nBetween 108.00000 and 999.99500 MHz the radio tunes in steps of 5 "
         "/ "
         "6.25 kHz.",
         true},
        {"a transmit frequency", COL_TX_FREQUENCY, 2, "146.0001", "Enter a valid Transmit Frequency" + vhf,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LONG col = view->FindColumn(c.colId);
        const wxString before = CellText(col, c.row);
        {
            plat::ScriptedMessageBoxes boxes;
            boxes.Answer(IDOK);
            ASSERT_TRUE(suitetest::TypeInCell(grid, col, c.row, c.typed));
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
            EXPECT_EQ(boxes.Calls()[0].caption, "Data Error");
            EXPECT_EQ(ActiveCell(grid), std::make_pair(int(col), int(c.row)));
        }
        if (c.reopens) {
            ASSERT_TRUE(suitetest::WaitFor([this] { return grid->GetEditMode(); }));
        }
        plat::ScriptedMessageBoxes none;
        ASSERT_TRUE(suitetest::PressKey(grid->GetSheetGrid(1)->GetGridWindow(), WXK_ESCAPE));
        EXPECT_EQ(CellText(col, c.row), before);
        ASSERT_TRUE(suitetest::ClickCell(grid, col, 8));
        EXPECT_EQ(ActiveCell(grid), std::make_pair(int(col), 8));
        EXPECT_TRUE(none.Calls().empty());
    }
    // The channel the refused edits were typed over is still what it was.
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 146520000);
    EXPECT_EQ(+doc->GetMemoryChannel(1, 1)->rxFrequency, 146520000u);
    EXPECT_EQ(doc->GetMemoryChannel(1, 1)->GetName(), "CALL");
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 4), 0);
}

TEST_F(GridKeyboardTest, AChannelKeptToOneBandNamesThatBandWhenItRefusesAFrequency) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    // Home A: one row a band; its second row is the 137-174 MHz band's.
    wxCommandEvent next(wxEVT_MENU, plat::CommandToId(32796));
    for (int k = 0; k < 2; ++k)
        frame->ProcessWindowEvent(next);
    ASSERT_EQ(grid->GetActiveSheet(), 3);
    wxGrid* g = grid->GetSheetGrid(3);
    ASSERT_TRUE(suitetest::WaitFor(
        [g] { return g->IsShownOnScreen() && g->GetGridWindow()->GetClientSize().y > 100; }));
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    grid->SetSheet(3);
    grid->SetCol(rxCol);
    grid->SetRow(2);
    const wxString before = grid->GetText();
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        ASSERT_TRUE(suitetest::TypeInCell(grid, rxCol, 2, "440"));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Enter a valid Receive Frequency\nThis channel takes 137.00000 to "
                                         "173.99500 MHz in steps of 5 / 6.25 kHz.");
    }
    ASSERT_TRUE(suitetest::WaitFor([this] { return grid->GetEditMode(); }));
    ASSERT_TRUE(suitetest::PressKey(g->GetGridWindow(), WXK_ESCAPE));
    grid->SetSheet(3);
    grid->SetCol(rxCol);
    grid->SetRow(2);
    EXPECT_EQ(grid->GetText(), before);
}

TEST_F(GridKeyboardTest, TickingACheckBoxTellsTheReaderItsNewStateWhereTheUserIs) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    PutChannel(view, 2, 146520000);
    const LONG amsCol = view->FindColumn(COL_AMS);
    ASSERT_TRUE(suitetest::ClickCell(grid, view->FindColumn(COL_RX_FREQUENCY), 2));
    UserMovesTo(grid, amsCol, 2);
    ASSERT_EQ(ActiveCell(grid), std::make_pair(int(amsCol), 2));

    ReaderNotices reader;
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        reader.Clear();
        ASSERT_TRUE(suitetest::ClickCell(grid, amsCol, 2));
        ASSERT_EQ(view->GetCheck(COL_AMS, 2), ticked ? 1 : 0);
        // The state first, then where the focus is: both about the ticked cell.
        const std::vector<Notice> checked = reader.Of("checked");
        const std::vector<Notice> focused = reader.Of("focused");
        ASSERT_FALSE(checked.empty()) << "the reader was told nothing";
        EXPECT_EQ(checked.front().on, ticked);
        EXPECT_EQ(checked.front().name, Said(COL_AMS, 2).utf8_string());
        ASSERT_FALSE(focused.empty());
        EXPECT_TRUE(focused.back().on);
        EXPECT_EQ(focused.back().name, Said(COL_AMS, 2).utf8_string());
    }
}

TEST_F(GridKeyboardTest, WhileTheViewHoldsTheUserInACellTheCellCannotBeLeft) {
    Open(wxCLASSINFO(HoldingView));
    ASSERT_FALSE(HasFatalFailure());
    auto* holding = dynamic_cast<HoldingView*>(view);
    ASSERT_NE(holding, nullptr);
    PutChannel(view, 2, 146520000, "CALL");
    const LONG nameCol = view->FindColumn(COL_NAME);
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    ASSERT_TRUE(suitetest::ClickCell(grid, nameCol, 2));

    holding->Hold(true);
    for (auto [col, row] : {std::pair<LONG, LONG>{rxCol, 2}, {nameCol, 3}}) {
        ASSERT_TRUE(suitetest::ClickCell(grid, col, row));
        EXPECT_EQ(ActiveCell(grid), std::make_pair(int(nameCol), 2));
        // The cell is kept open for the user to go on with.
        EXPECT_TRUE(suitetest::WaitFor([this] { return grid->GetEditMode(); }));
        grid->SetEditMode(false);
    }
    holding->Hold(false);
    ASSERT_TRUE(suitetest::ClickCell(grid, rxCol, 3));
    EXPECT_EQ(ActiveCell(grid), std::make_pair(int(rxCol), 3));
}

TEST_F(GridKeyboardTest, MovingOnASpecialRowIsFollowedByTheReaderAsOnAnyRow) {
    Open(wxCLASSINFO(HeadingRowView));
    ASSERT_FALSE(HasFatalFailure());
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    const LONG nameCol = view->FindColumn(COL_NAME);
    ASSERT_TRUE(suitetest::ClickCell(grid, rxCol, 1));

    ReaderNotices reader;
    // Along the row, then down from it.
    ASSERT_TRUE(suitetest::ClickCell(grid, nameCol, 1));
    ASSERT_EQ(ActiveCell(grid), std::make_pair(int(nameCol), 1));
    suitetest::WaitFor([&] { return !reader.Of("focused").empty(); }, 2000);
    std::vector<Notice> focused = reader.Of("focused");
    ASSERT_FALSE(focused.empty()) << "the reader was told nothing";
    EXPECT_EQ(focused.back().name, Said(COL_NAME, 1).utf8_string());

    reader.Clear();
    ASSERT_TRUE(suitetest::ClickCell(grid, nameCol, 2));
    ASSERT_EQ(ActiveCell(grid), std::make_pair(int(nameCol), 2));
    suitetest::WaitFor([&] { return !reader.Of("focused").empty(); }, 2000);
    focused = reader.Of("focused");
    ASSERT_FALSE(focused.empty()) << "the reader was told nothing";
    EXPECT_EQ(focused.back().name, Said(COL_NAME, 2).utf8_string());
}

} // namespace
