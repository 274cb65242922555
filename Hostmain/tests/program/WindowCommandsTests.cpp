// The main window's commands as the user finds them: the toolbar and the menus offer a command exactly when
// it can act, and Window > New Window opens a second window on the document that shows what the other one
// changes.
#include <gtest/gtest.h>

#include <set>

#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

constexpr UINT kClose = 57602;
constexpr UINT kNewWindow = 57648, kCascade = 57650, kTile = 57651;

class WindowCommands : public programtest::HostTest {
protected:
    // The grid of a document window, once it is on screen.
    static plat::CSpreadSheet* ShownGrid(wxWindow* window) {
        plat::CSpreadSheet* grid = programtest::FindGrid(window);
        suitetest::WaitFor([&] {
            wxGrid* sheet = grid ? grid->GetSheetGrid(grid->GetActiveSheet()) : nullptr;
            return sheet && sheet->IsShownOnScreen() && sheet->GetGridWindow()->GetClientSize().y > 0;
        });
        return grid;
    }
    // The toolbar's buttons the user can press, once the window has gone idle and updated them.
    std::set<UINT> EnabledButtons() {
        wxToolBar* bar = Frame()->GetToolBar();
        // As the window does when it goes idle.
        bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
        std::set<UINT> enabled;
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
            if (tool->IsButton() && bar->GetToolEnabled(tool->GetId()))
                enabled.insert(plat::IdToCommand(tool->GetId()));
        }
        return enabled;
    }
};

TEST_F(WindowCommands, WithoutADocumentOnlyTheToolbarButtonsThatCanActAreOffered) {
    // With the start-up document every button acts on it, but Paste, which waits for something to paste.
    const std::set<UINT> all = {57600, 57601, 57603, 57635, 57634, 57607, 32794, 32795, 57636, 32783, 57664};
    std::set<UINT> enabled = EnabledButtons();
    enabled.erase(57637);
    EXPECT_EQ(enabled, all);

    ASSERT_TRUE(ChooseMenu(kClose));
    ASSERT_TRUE(suitetest::WaitFor([&] { return Frame()->GetActiveChild() == nullptr; }, 5000));
    // New, Open and Help act without a document; Save, Cut, Copy, Paste, Print, Move Up and Down, Find and
    // Sort have nothing to act on.
    EXPECT_EQ(EnabledButtons(), (std::set<UINT>{57600, 57601, 57664}));
    // The main window's own menus: only commands that need no document, each of them offered.
    wxMenuBar* menus = Frame()->GetMenuBar();
    Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    std::set<UINT> offered, withheld;
    for (size_t m = 0; m < menus->GetMenuCount(); ++m) {
        menus->GetMenu(m)->UpdateUI();
        for (wxMenuItem* item : menus->GetMenu(m)->GetMenuItems())
            if (!item->IsSeparator() && !item->IsSubMenu())
                (item->IsEnabled() ? offered : withheld).insert(plat::IdToCommand(item->GetId()));
    }
    // File: New, Open, Print Setup, Exit; View: Toolbar, Status Bar; the searches and lists; Help: About.
    // The Wayfarer list waits for the program it reads, Check for updates for the updater beside the host.
    offered.erase(32816);
    withheld.erase(32816);
    EXPECT_EQ(offered,
              (std::set<UINT>{57600, 57601, 57606, 57665, 59392, 59393, 32844, 32845, 32846, 32848, 57664}));
    EXPECT_EQ(withheld, (std::set<UINT>{32802}));
    // Each one offered does something: New opens a document.
    wxToolBar* bar = Frame()->GetToolBar();
    wxCommandEvent press(wxEVT_TOOL, plat::CommandToId(57600));
    press.SetEventObject(bar);
    bar->ProcessWindowEvent(press);
    EXPECT_TRUE(suitetest::WaitFor([&] { return Frame()->GetActiveChild() != nullptr; }, 5000));
    enabled = EnabledButtons();
    enabled.erase(57637);
    EXPECT_EQ(enabled, all);
}

TEST_F(WindowCommands, NewWindowShowsTheDocumentTwiceAndEachShowsTheOthersChanges) {
    wxFrame* first = Frame()->GetActiveChild();
    ASSERT_NE(first, nullptr);
    // Document windows are tabs: they are neither cascaded nor tiled, and the menu does not offer it.
    wxMenuBar* menu = MenuOwner()->GetMenuBar();
    EXPECT_NE(menu->FindItem(plat::CommandToId(kNewWindow)), nullptr);
    EXPECT_EQ(menu->FindItem(plat::CommandToId(kCascade)), nullptr);
    EXPECT_EQ(menu->FindItem(plat::CommandToId(kTile)), nullptr);

    ASSERT_TRUE(ChooseMenu(kNewWindow));
    ASSERT_TRUE(suitetest::WaitFor([&] { return Frame()->GetActiveChild() != first; }, 5000));
    wxFrame* second = Frame()->GetActiveChild();
    ASSERT_EQ(app->GetDocManager()->GetDocumentsVector().size(), 1u);
    wxDocument* doc = app->GetDocManager()->GetDocumentsVector()[0];
    EXPECT_EQ(doc->GetViewsVector().size(), 2u);

    plat::CSpreadSheet* secondGrid = ShownGrid(second);
    plat::CSpreadSheet* firstGrid = programtest::FindGrid(first);
    ASSERT_TRUE(secondGrid && firstGrid && secondGrid != firstGrid);
    const int rx = programtest::ColumnTitled(secondGrid, "Receive Frequency");
    ASSERT_GT(rx, 0);
    ASSERT_TRUE(suitetest::TypeInCell(secondGrid, rx, 2, "146.52"));
    EXPECT_TRUE(
        suitetest::WaitFor([&] { return programtest::CellText(firstGrid, rx, 2) == "146.52000"; }, 5000))
        << "the first window shows \"" << programtest::CellText(firstGrid, rx, 2).utf8_string() << "\"";
    EXPECT_TRUE(doc->IsModified());

    // Closing one of the two windows closes only that window: no question, the document stays.
    plat::ScriptedMessageBoxes boxes;
    ASSERT_EQ(Frame()->GetActiveChild(), second);
    ASSERT_TRUE(ChooseMenu(kClose));
    ASSERT_TRUE(suitetest::WaitFor([&] { return doc->GetViewsVector().size() == 1; }, 5000));
    EXPECT_TRUE(boxes.Calls().empty());
    ASSERT_EQ(app->GetDocManager()->GetDocumentsVector().size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(programtest::CellText(programtest::FindGrid(Frame()->GetActiveChild()), rx, 2), "146.52000");
}

} // namespace
