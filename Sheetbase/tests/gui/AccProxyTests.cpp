// The grid's accessible proxy over a real grid control: what a screen reader hears about the active cell,
// the children it accepts, the answers once the view is gone, and the command its default action sends.
#include <gtest/gtest.h>

#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "Platform/Accessibility.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Sheetbase/AccProxy.h"
#include "Sheetbase/StdMemory.h"
#include "testing/TestEnv.h"

namespace {

using plat::CSpreadSheet;

// The grid's parent: takes messages, so the default action's command can be seen.
class CommandPanel : public wxPanel, public plat::MessageTarget {
public:
    explicit CommandPanel(wxWindow* parent) : wxPanel(parent) {}
    // Keeps each WM_COMMAND with both its parameters and answers 0 to whatever arrives, so other
    // messages pass without a trace and cannot disturb the command count.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commands.push_back({wParam, lParam});
        return 0;
    }
    std::vector<std::pair<WPARAM, LPARAM>> commands;
};

// Counts from 1 because column 0 holds the row headers and row 0 the column headers. kLast repeats
// kPic, giving 7, so SetMaxCols(kLast) makes seven columns. A column added after kPic must move
// kLast along.
enum Col { kFreq = 1, kCall, kDcs, kTone, kShow, kPower, kPic, kLast = kPic };

// Builds a sheet of 40 rows by 7 columns in which row 12 carries the texts and locks the tests
// look at. The grid keeps two positions: the addressed cell, moved by SetCol and SetRow, which the
// helpers write through, and the active cell, moved by SetActiveCell, which the proxy speaks
// about. The helpers leave the addressed cell wherever they last wrote.
class AccProxyTest : public testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(900, 600));
        panel = new CommandPanel(frame);
        grid = new CSpreadSheet(panel, 1000, wxDefaultPosition, wxSize(880, 560));
        frame->Show();
        grid->SetMaxRows(40);
        grid->SetMaxCols(kLast);
        // The sheet is chosen before it is named, since the name is expected back for child 201.
        grid->SetSheet(1);
        grid->SetSheetName("Memories");
        Column(kFreq, "RX\nFreq", COL_RX_FREQUENCY, plat::SS_CELL_TYPE_EDIT);
        Column(kCall, "Call Sign", COL_NAME, plat::SS_CELL_TYPE_EDIT);
        Column(kDcs, "DCS", COL_DCS, plat::SS_CELL_TYPE_COMBOBOX);
        Column(kTone, "Tone\nMode", COL_TONE_MODE, plat::SS_CELL_TYPE_COMBOBOX);
        Column(kShow, "Show", COL_SHOW_NAME, plat::SS_CELL_TYPE_CHECKBOX);
        Column(kPower, "Power", COL_TX_POWER, plat::SS_CELL_TYPE_BUTTON);
        Column(kPic, "Mask", COL_MASK, plat::SS_CELL_TYPE_STATIC_TEXT);
        Cell(kFreq, 12, "146.52000");
        Cell(kCall, 12, "AB12");
        Cell(kShow, 12, "1");
        // The two locked combo cells are the ones expected to answer as read-only and to explain
        // in their description what would enable them.
        Lock(kDcs, 12);
        Lock(kTone, 12);
        proxy = new CAccProxyObject(grid);
        // The fixture holds this one reference for the whole test and gives it back in TearDown.
        // The reference counts checked in InterfacesAndReferences build on it.
        proxy->AddRef();
    }
    void TearDown() override {
        // The reference goes back before the frame takes the grid down, so the proxy is not held
        // beyond the control it describes.
        proxy->Release();
        frame->Destroy();
        // Destroy on a top-level window only queues the deletion. The idle pass carries it out, so
        // the frame and grid do not linger into the next test.
        wxTheApp->ProcessIdle();
    }

    // Writes the header into row 0, ties the column id to the column, then sets the cell type for
    // rows 1 to 40. That bound has to match SetMaxRows in SetUp. The header row keeps its own type
    // because the loop starts at 1.
    void Column(int col, const wxString& header, LONG colId, short type) {
        grid->SetCol(col);
        grid->SetRow(0);
        grid->SetText(header);
        grid->SetColItemData(colId);
        for (int row = 1; row <= 40; ++row) {
            grid->SetRow(row);
            grid->SetCellType(type);
        }
    }
    void Cell(int col, int row, const wxString& text) {
        grid->SetCol(col);
        grid->SetRow(row);
        grid->SetText(text);
    }
    void Lock(int col, int row) {
        grid->SetCol(col);
        grid->SetRow(row);
        grid->SetLock(true);
    }
    // The call must succeed even where there is nothing to say: an unknown child still gives S_OK
    // and leaves the returned text without a value, which callers tell apart from an empty string.
    AccText Name(LONG child) {
        AccText name;
        EXPECT_EQ(proxy->get_accName(ChildVariant(child), &name), S_OK);
        return name;
    }
    AccText Value(LONG child) {
        AccText value;
        EXPECT_EQ(proxy->get_accValue(ChildVariant(child), &value), S_OK);
        return value;
    }

    wxFrame* frame = nullptr;
    CommandPanel* panel = nullptr;
    CSpreadSheet* grid = nullptr;
    CAccProxyObject* proxy = nullptr;
};

// Children 7, 1 and 103 all give the same name, because the child number only has to lie in the
// column range while the active cell supplies the content. The line break in the header "RX\nFreq"
// is read as a space. Child 201 names the sheet, and 0 and 150 belong to neither range, so they
// get no name.
TEST_F(AccProxyTest, NameTellsTheActiveCellsChannelAndColumnWhateverTheChild) {
    grid->SetActiveCell(kFreq, 12);
    EXPECT_EQ(Name(7), wxString("Channel 12 RX Freq"));
    EXPECT_EQ(Name(kFreq), wxString("Channel 12 RX Freq"));
    EXPECT_EQ(Name(103), wxString("Channel 12 RX Freq"));
    EXPECT_EQ(Name(201), wxString("Memories"));
    EXPECT_FALSE(Name(0).has_value());
    EXPECT_FALSE(Name(150).has_value());

    // Long headers are cut: 39 characters of the column's, 24 of the row's.
    Cell(kFreq, 0, wxString('H', 60));
    // Row 12 gets a header text of its own, which takes the place of the number 12 in the name.
    // With 30 and 60 characters given, 24 and 39 survive, so the name is 8 + 24 + 1 + 39 = 72
    // characters long.
    Cell(0, 12, wxString('R', 30));
    EXPECT_EQ(Name(1), "Channel " + wxString('R', 24) + " " + wxString('H', 39));
}

// The proxy reads through the same control the program is using, so it has to put the addressed
// cell back. Column kPower, row 3 is chosen to differ from the active cell in both directions;
// otherwise a position left on the active cell could go unnoticed.
TEST_F(AccProxyTest, ReadingLeavesTheGridsAddressedCellWhereItWas) {
    grid->SetActiveCell(kCall, 12);
    grid->SetCol(kPower);
    grid->SetRow(3);
    Name(kCall);
    Value(kCall);
    VARIANT state;
    proxy->get_accState(ChildVariant(kCall), &state);
    EXPECT_EQ(grid->GetCol(), kPower);
    EXPECT_EQ(grid->GetRow(), 3);
    EXPECT_EQ(grid->GetActiveCol(), kCall);
    EXPECT_EQ(grid->GetActiveRow(), 12);
}

TEST_F(AccProxyTest, ValueIsTheCellTextSpelledOutInCallColumns) {
    grid->SetActiveCell(kCall, 12);
    // A space follows every character, the last one included, so "AB12" comes out as eight
    // characters. That makes a reader speak the letters singly instead of trying the call sign as
    // a word.
    EXPECT_EQ(Value(kCall), wxString("A B 1 2 "));
    EXPECT_EQ(Value(205), wxString());
    grid->SetActiveCell(kFreq, 12);
    EXPECT_EQ(Value(kFreq), wxString("146.52000"));
    Cell(kFreq, 12, wxString('9', 100));
    // Of the 100 characters in the cell, 79 are returned. The new text shows up without another
    // SetActiveCell, so the value is read from the cell at the time of the call.
    EXPECT_EQ(Value(kFreq), wxString('9', 79));
}

TEST_F(AccProxyTest, RoleStateAndDescriptionFollowTheActiveCell) {
    struct Case {
        int col;
        LONG role;
        LONG state;
        AccText description;
    };
    // The two combo cells are the locked ones, so they swap FOCUSABLE for READONLY and carry an
    // explanation that depends on the column. The static text cell has no description at all,
    // std::nullopt, whereas the other unlocked cells have an empty one.
    const Case cases[] = {
        {kFreq, ROLE_SYSTEM_TEXT, STATE_SYSTEM_FOCUSABLE, wxString()},
        {kDcs, ROLE_SYSTEM_COMBOBOX, STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_READONLY,
         wxString("Disabled   Change Tone Mode to enable.")},
        {kTone, ROLE_SYSTEM_COMBOBOX, STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_READONLY,
         wxString("Disabled   Change Operating Mode to FM to enable.")},
        {kShow, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE, wxString()},
        {kPower, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, wxString()},
        {kPic, ROLE_SYSTEM_TEXT, STATE_SYSTEM_FOCUSABLE, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        grid->SetActiveCell(c.col, 12);
        VARIANT role, state;
        // Declared inside the loop so that the std::nullopt expected for the last case cannot be
        // confused with a text left from the case before.
        AccText description;
        ASSERT_EQ(proxy->get_accRole(ChildVariant(c.col), &role), S_OK);
        ASSERT_EQ(proxy->get_accState(ChildVariant(c.col), &state), S_OK);
        ASSERT_EQ(proxy->get_accDescription(ChildVariant(c.col), &description), S_OK);
        EXPECT_EQ(role.vt, VT_I4);
        EXPECT_EQ(role.lVal, c.role);
        // The focused bit is masked out, so the cases do not depend on whether the grid holds the
        // keyboard focus during the run.
        EXPECT_EQ(state.lVal & ~STATE_SYSTEM_FOCUSED, c.state);
        EXPECT_EQ(description, c.description);
    }
    // An unchecked box is not checked; a sheet child is a table with an empty description.
    grid->SetActiveCell(kShow, 13);
    VARIANT state, role;
    proxy->get_accState(ChildVariant(kShow), &state);
    EXPECT_EQ(state.lVal & STATE_SYSTEM_CHECKED, 0);
    ASSERT_EQ(proxy->get_accRole(ChildVariant(201), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TABLE);
    AccText description;
    EXPECT_EQ(proxy->get_accDescription(ChildVariant(201), &description), S_OK);
    EXPECT_EQ(description, wxString());
}

TEST_F(AccProxyTest, ChildrenOutsideTheColumnAndSheetRangesAreRefused) {
    // The numbers sit right outside the accepted ranges: 104 follows the accepted 103, 199 lies
    // below the sheet children and 221 above them. The default VARIANT carries no child number at
    // all.
    std::vector<VARIANT> invalid = {VARIANT(), ChildVariant(0), ChildVariant(104), ChildVariant(199),
                                    ChildVariant(221)};
    // The number 5 would be accepted as a column. Changing the type alone shows that the variant's
    // type is checked as well as its value.
    VARIANT dispatch = ChildVariant(5);
    dispatch.vt = VT_DISPATCH;
    invalid.push_back(dispatch);
    for (const VARIANT& child : invalid) {
        SCOPED_TRACE(child.lVal);
        AccText text;
        IAccessible* object = nullptr;
        EXPECT_EQ(proxy->get_accDescription(child, &text), E_INVALIDARG);
        EXPECT_EQ(proxy->get_accKeyboardShortcut(child, &text), E_INVALIDARG);
        EXPECT_EQ(proxy->get_accDefaultAction(child, &text), E_INVALIDARG);
        EXPECT_EQ(proxy->get_accHelp(child, &text), E_INVALIDARG);
        EXPECT_EQ(proxy->get_accChild(child, &object), E_INVALIDARG);
        EXPECT_EQ(proxy->accSelect(SELFLAG_TAKEFOCUS, child), E_INVALIDARG);
        EXPECT_EQ(proxy->accDoDefaultAction(child), E_INVALIDARG);
    }
    AccText text;
    IAccessible* object = nullptr;
    // S_FALSE with a null object says that the child exists but has no accessible object of its
    // own, so a caller keeps asking this proxy with the child number.
    EXPECT_EQ(proxy->get_accChild(ChildVariant(3), &object), S_FALSE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(proxy->get_accHelp(ChildVariant(3), &text), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(proxy->get_accDefaultAction(ChildVariant(3), &text), S_OK);
    EXPECT_EQ(text, wxString("Push"));
    EXPECT_EQ(proxy->get_accName(ChildVariant(3), nullptr), E_INVALIDARG);
    // Selecting without the take-focus flag does nothing.
    EXPECT_EQ(proxy->accSelect(0, ChildVariant(3)), S_FALSE);
}

// Child 1 and the out pointers are all valid here, so an error can come only from the lost view.
// The first ten calls answer CO_E_OBJNOTCONNECTED and the next six RPC_E_DISCONNECTED; callers may
// tell the two apart, so the split is part of what is checked. The proxy itself outlives
// Disconnect, and TearDown still releases it.
TEST_F(AccProxyTest, AfterTheViewIsGoneEveryAnswerSaysSo) {
    proxy->Disconnect();
    AccText text;
    VARIANT v;
    LONG count = -1, l, t, w, h;
    IAccessible* object = nullptr;
    EXPECT_EQ(proxy->get_accName(ChildVariant(1), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accValue(ChildVariant(1), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accDescription(ChildVariant(1), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accRole(ChildVariant(1), &v), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accState(ChildVariant(1), &v), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accFocus(&v), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accKeyboardShortcut(ChildVariant(1), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accDefaultAction(ChildVariant(1), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->accSelect(SELFLAG_TAKEFOCUS, ChildVariant(1)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->accDoDefaultAction(ChildVariant(1)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(proxy->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(proxy->get_accChild(ChildVariant(1), &object), RPC_E_DISCONNECTED);
    EXPECT_EQ(proxy->get_accHelp(ChildVariant(1), &text), RPC_E_DISCONNECTED);
    EXPECT_EQ(proxy->accLocation(&l, &t, &w, &h, ChildVariant(1)), RPC_E_DISCONNECTED);
    EXPECT_EQ(proxy->accNavigate(1, ChildVariant(1), &v), RPC_E_DISCONNECTED);
    EXPECT_EQ(proxy->accHitTest(10, 10, &v), RPC_E_DISCONNECTED);
    // Setting a name is not supported in any case, so its answer stays E_NOTIMPL instead of
    // reporting the disconnection.
    EXPECT_EQ(proxy->put_accName(ChildVariant(1), "x"), E_NOTIMPL);
}

TEST_F(AccProxyTest, InterfacesAndReferences) {
    void* object = nullptr;
    EXPECT_EQ(proxy->QueryInterface(AccInterface::Other, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    for (AccInterface iid : {AccInterface::Unknown, AccInterface::Dispatch, AccInterface::Accessible}) {
        ASSERT_EQ(proxy->QueryInterface(iid, &object), S_OK);
        EXPECT_EQ(object, static_cast<IAccessible*>(proxy));
        // A successful QueryInterface adds a reference the caller owes back. The count goes from
        // the fixture's 1 to 2 and returns to 1; without this Release the proxy would outlive the
        // test.
        EXPECT_EQ(proxy->Release(), 1u);
    }
    LONG count = -1;
    EXPECT_EQ(proxy->get_accChildCount(&count), S_OK);
    // The count is 0 although column and sheet numbers are accepted as children: they are
    // addresses for questions, not objects to be enumerated.
    EXPECT_EQ(count, 0);
}

TEST_F(AccProxyTest, LocationIsTheActiveCellInPixels) {
    grid->SetActiveCell(kDcs, 5);
    LONG left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(proxy->accLocation(&left, &top, &width, &height, ChildVariant(kDcs)), S_OK);
    long x, y, w, h;
    ASSERT_TRUE(grid->GetCellPos(kDcs, 5, &x, &y, &w, &h));
    const wxSize dpi = wxClientDC(grid).GetPPI();
    // GetCellPos answers in units of 1440 to the inch, so at 96 pixels per inch 15 units make one
    // pixel. The product is taken before the division, as dividing first would drop the fraction
    // and give different whole pixels.
    EXPECT_EQ(left, x * dpi.x / 1440);
    EXPECT_EQ(top, y * dpi.y / 1440);
    EXPECT_EQ(width, w * dpi.x / 1440);
    EXPECT_EQ(height, h * dpi.y / 1440);
    // These two checks keep the comparisons above from passing on zeros. Row 5 lies below the
    // header row, so its top has to be positive.
    EXPECT_GT(width, 0);
    EXPECT_GT(top, 0);
}

TEST_F(AccProxyTest, DefaultActionSendsTheChildAsACommandToTheGridsParent) {
    ASSERT_EQ(proxy->accDoDefaultAction(ChildVariant(7)), S_OK);
    // No event loop runs between the call and this check, so the command must reach the parent
    // during accDoDefaultAction itself. The parent gets the child number as wParam and the grid's
    // window handle as lParam.
    ASSERT_EQ(panel->commands.size(), 1u);
    EXPECT_EQ(panel->commands[0].first, 7u);
    EXPECT_EQ(panel->commands[0].second, reinterpret_cast<LPARAM>(grid->GetSafeHwnd()));
}

} // namespace
