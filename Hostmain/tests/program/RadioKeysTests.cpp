// The main window's keys for the radio: the host starts with the FTM-300 module from its program folder and
// a new document, and the user presses the keys in the document's grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/grid.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

class RadioKeys : public programtest::HostTest {};

} // namespace

TEST_F(RadioKeys, F9GetsDataFromTheRadioAndF10SendsDataToIt) {
    const struct {
        int key;
        const char* command;
        wxString dialog;
    } keys[] = {
        {WXK_F9, "Get Data From Radio", "11002"}, // the read's instructions
        {WXK_F10, "Send Data To Radio", "111"},   // the send asks first for the call sign, none is stored
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.command);
        plat::ScriptedMessageBoxes boxes;
        std::vector<wxString> shown;
        suitetest::DialogAnswerer user([&](wxDialog* d) {
            shown.push_back(d->GetName());
            suitetest::ClickButton(d, wxID_CANCEL);
            return d->GetReturnCode();
        });
        plat::CSpreadSheet* grid = Grid();
        ASSERT_NE(grid, nullptr);
        wxWindow* cells = grid->GetSheetGrid(grid->GetActiveSheet())->GetGridWindow();
        // The new window is laid out once it is on screen.
        ASSERT_TRUE(suitetest::WaitFor([cells] {
            const wxSize size = cells->GetSize();
            return size.x > 0 && size.y > 0;
        }));
        EXPECT_TRUE(suitetest::PressKey(cells, k.key));
        EXPECT_EQ(shown, std::vector<wxString>{k.dialog});
        EXPECT_TRUE(boxes.Calls().empty());
    }
}

// With the setting to read into a new file on (as it is at first), F9 over a changed document reads into a
// new document: the changed one is neither asked about nor touched.
TEST_F(RadioKeys, F9OverAChangedDocumentReadsIntoANewDocument) {
    wxDocManager* manager = app->GetDocManager();
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    wxDocument* changed = manager->GetDocumentsVector()[0];
    changed->Modify(true);
    plat::ScriptedMessageBoxes boxes;
    std::vector<wxString> shown;
    wxDocument* readInto = nullptr;
    suitetest::DialogAnswerer user([&](wxDialog* d) {
        shown.push_back(d->GetName());
        readInto = manager->GetCurrentDocument();
        suitetest::ClickButton(d, wxID_CANCEL);
        return d->GetReturnCode();
    });
    plat::CSpreadSheet* grid = Grid();
    ASSERT_NE(grid, nullptr);
    wxWindow* cells = grid->GetSheetGrid(grid->GetActiveSheet())->GetGridWindow();
    ASSERT_TRUE(suitetest::WaitFor([cells] {
        const wxSize size = cells->GetSize();
        return size.x > 0 && size.y > 0;
    }));
    EXPECT_TRUE(suitetest::PressKey(cells, WXK_F9));
    ASSERT_TRUE(suitetest::WaitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<wxString>{"11002"}); // the read's instructions, for the new document
    EXPECT_TRUE(boxes.Calls().empty()) << "asked: " << boxes.Calls()[0].text.utf8_string();
    EXPECT_EQ(manager->GetDocumentsVector().size(), 2u);
    EXPECT_NE(readInto, changed);
    EXPECT_TRUE(changed->IsModified());
}

// Right after start-up the new document's grid takes the keys: F9 needs no click in it first.
TEST_F(RadioKeys, AfterStartUpTheNewDocumentsGridHasTheKeys) {
    plat::CSpreadSheet* grid = Grid();
    ASSERT_NE(grid, nullptr);
    wxGrid* sheet = grid->GetSheetGrid(grid->GetActiveSheet());
    const auto inSheet = [sheet] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == sheet || sheet->IsDescendant(focus));
    };
    EXPECT_TRUE(suitetest::WaitFor(inSheet, 5000))
        << "the keys go to "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName().utf8_string() : "none");
    // The new window is laid out once it is on screen; the key goes to whatever has the focus.
    wxWindow* cells = sheet->GetGridWindow();
    ASSERT_TRUE(suitetest::WaitFor([cells] { return cells->GetClientSize().y > 0; }));
    std::vector<wxString> shown;
    suitetest::DialogAnswerer user([&](wxDialog* d) {
        shown.push_back(d->GetName());
        suitetest::ClickButton(d, wxID_CANCEL);
        return d->GetReturnCode();
    });
    EXPECT_TRUE(suitetest::PressKey(cells, WXK_F9));
    EXPECT_EQ(shown, std::vector<wxString>{"11002"}); // the read's instructions
}

// A cell still being typed into when Shift+Insert moves the rows down: what was typed stays with its
// channel, and the cell's editor does not write it over the channel that moved into its row.
TEST_F(RadioKeys, TextBeingTypedMovesWithItsChannelWhenShiftInsertMovesTheRows) {
    plat::CSpreadSheet* grid = Grid();
    ASSERT_NE(grid, nullptr);
    const int rx = programtest::ColumnTitled(grid, "Receive Frequency");
    ASSERT_GT(rx, 0);
    wxGrid* sheet = grid->GetSheetGrid(grid->GetActiveSheet());
    // The new window is laid out once it is on screen.
    ASSERT_TRUE(suitetest::WaitFor([sheet] { return sheet->GetGridWindow()->GetClientSize().y > 0; }));
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 1, "146.52"));
    ASSERT_TRUE(suitetest::ClickCell(grid, rx, 2));
    for (const char key : std::string("147.3"))
        ASSERT_TRUE(suitetest::PressKey(wxWindow::FindFocus(), key));
    ASSERT_TRUE(sheet->IsCellEditControlShown()) << "the cell is being typed into";
    EXPECT_TRUE(suitetest::PressKey(wxWindow::FindFocus(), WXK_INSERT, wxMOD_SHIFT));
    suitetest::RunEventLoopUntil([] { return false; }, 200);
    EXPECT_FALSE(sheet->IsCellEditControlShown());
    EXPECT_EQ(programtest::CellText(grid, rx, 1), "146.52000");
    EXPECT_EQ(programtest::CellText(grid, rx, 2), ""); // the new channel
    EXPECT_EQ(programtest::CellText(grid, rx, 3), "147.30000");
}
