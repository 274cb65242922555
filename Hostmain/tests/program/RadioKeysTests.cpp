// The main window's keys for the radio: the host starts with the FTM-300 module from its program folder and
// a new document, and the user presses the keys in the document's grid.
#include <gtest/gtest.h>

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
