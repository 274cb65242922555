/*
 * Checks that menus, toolbars and a dialog loaded through a language-resource handle carry the
 * expected commands, labels and prompt texts. The first two tests load through GetLangResInst. The
 * third writes a German pack into a temporary folder, starts a CRespackApp on that folder and
 * loads through the module the application returns. Menu contents are compared by ExpectMenu,
 * which works on command numbers rather than on wx ids.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "Platform/CommandIds.h"
#include "Respack/Respack.h"
#include "Respack/RespackApp.h"
#include "testing/TestEnv.h"
#include "testing/Zip.h"

namespace {

// One expected menu position. With command 0 the label is ignored and ExpectMenu asks only for a
// separator there.
struct Item {
    UINT command; // 0 for a separator
    wxString label;
};

// Compares a menu position by position, so order counts as well as content. The count is asserted
// first, which keeps the loop from asking for positions the menu does not have. That assertion
// leaves only this function and the calling test goes on, so the text in which is what tells the
// failures of several menus apart.
void ExpectMenu(const wxMenu& menu, const std::vector<Item>& items, const char* which) {
    ASSERT_EQ(menu.GetMenuItemCount(), items.size()) << which;
    for (size_t i = 0; i < items.size(); ++i) {
        const wxMenuItem* item = menu.FindItemByPosition(i);
        if (items[i].command == 0) {
            EXPECT_TRUE(item->IsSeparator()) << which << " item " << i;
            continue;
        }
        EXPECT_EQ(plat::IdToCommand(item->GetId()), items[i].command) << which << " item " << i;
        // GetItemLabel keeps the ampersand and the accelerator after the tab, so mnemonics and
        // shortcuts are compared too.
        EXPECT_EQ(item->GetItemLabel(), items[i].label) << which << " item " << i;
    }
}

// The list windows' commands, titled as the list windows are.
const std::vector<Item> kListsMenu = {
    {32802, "Open Wayfarer List"},  {0, ""}, {32844, "RFinder Web Search"}, {32845, "RadioReference Search"},
    {32846, "RepeaterBook Search"}, {0, ""}, {32848, "Frequency Lists"}};

} // namespace

TEST(RespackMenus, TheSuitesMenusAreThoseOfTheResourceLibrary) {
    HINSTANCE res = GetLangResInst();
    std::unique_ptr<wxMenuBar> main = res->LoadMenuBar(130);
    ASSERT_TRUE(main);
    // Asserted rather than expected, because the checks below index the menus 0 to 3.
    ASSERT_EQ(main->GetMenuCount(), 4u);
    EXPECT_EQ(main->GetMenuLabel(0), "&File");
    ExpectMenu(*main->GetMenu(0),
               {{57600, "&New\tCtrl+N"},
                {57601, "&Open...\tCtrl+O"},
                {0, ""},
                {57606, "P&rint Setup..."},
                {0, ""},
                {57616, "Recent File"},
                {0, ""},
                {57665, "E&xit"}},
               "File");
    ExpectMenu(*main->GetMenu(1), {{59392, "&Toolbar"}, {59393, "&Status Bar"}}, "View");
    // FindItem searches the whole bar by wx id, so the command number has to be converted first.
    EXPECT_TRUE(main->FindItem(plat::CommandToId(59392))->IsCheckable());
    EXPECT_EQ(main->GetMenuLabel(2), "&Lists");
    ExpectMenu(*main->GetMenu(2), kListsMenu, "Lists");
    ExpectMenu(*main->GetMenu(3), {{32816, "Check for updates..."}, {0, ""}, {57664, "&About..."}}, "Help");

    // The list windows' own menu: closing, printing and copying the list, and the lists again.
    std::unique_ptr<wxMenuBar> list = res->LoadMenuBar(1000);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetMenuCount(), 5u);
    ExpectMenu(*list->GetMenu(0),
               {{57600, "&New\tCtrl+N"},
                {57601, "&Open...\tCtrl+O"},
                {57602, "&Close"},
                {0, ""},
                {57607, "&Print...\tCtrl+P"},
                {57609, "Print Pre&view"},
                {57606, "P&rint Setup..."},
                {0, ""},
                {57665, "E&xit"}},
               "list File");
    // Its Edit menu is what the list's context menu finds by the title of string 32861.
    EXPECT_EQ(list->GetMenuLabel(1), GetResString(32861));
    ExpectMenu(*list->GetMenu(1), {{57634, "&Copy\tCtrl+C"}, {32806, "&Select All\tCtrl+A"}}, "list Edit");
    ExpectMenu(*list->GetMenu(2), {{59392, "&Toolbar"}, {59393, "&Status Bar"}}, "list View");
    EXPECT_EQ(list->GetMenuLabel(3), "&Lists");
    ExpectMenu(*list->GetMenu(3), kListsMenu, "list Lists");
    ExpectMenu(*list->GetMenu(4), {{32816, "Check for updates..."}, {0, ""}, {57664, "&About..."}},
               "list Help");

    std::unique_ptr<wxMenu> tabs = res->LoadPopupMenu(219);
    ASSERT_TRUE(tabs);
    // Labels belong to the menu and not to the command: 57602 is "Close" here but "&Close" in the
    // list windows' File menu.
    ExpectMenu(*tabs,
               {{57600, "&New\tCtrl+N"},
                {32805, "New"},
                {57601, "&Open...\tCtrl+O"},
                {32804, "Open Containing Folder"},
                {57603, "&Save\tCtrl+S"},
                {57604, "Save &As..."},
                {57602, "Close"},
                {32798, "Close All But This"},
                {0, ""},
                {32827, "New &Horizontal Tab Group"},
                {32828, "New &Vertical Tab Group"},
                {32829, "Move to Ne&xt Tab Group"},
                {32830, "Move to P&revious Tab Group"}},
               "219");

    std::unique_ptr<wxMenu> text = res->LoadPopupMenu(246);
    ASSERT_TRUE(text);
    // Select All is command 57642 in this menu, while the list windows' Edit menu uses 32806 for
    // it.
    ExpectMenu(*text, {{57634, "&Copy\tCtrl+C"}, {57642, "&Select All\tCtrl+A"}}, "246");

    std::unique_ptr<wxMenu> grid = res->LoadPopupMenu(5250);
    ASSERT_TRUE(grid);
    ExpectMenu(*grid,
               {{32879, "Cut\tCtrl+X"},
                {32880, "Copy\tCtrl+C"},
                {32881, "Paste\tCtrl+V"},
                {32882, "Insert"},
                {32883, "Delete"}},
               "5250");
}

TEST(RespackMenus, TheMainToolbarTakesStockPicturesAndThePromptTexts) {
    wxFrame frame(nullptr, wxID_ANY, "Wavesmith");
    wxToolBar* tb = frame.CreateToolBar();
    ASSERT_TRUE(GetLangResInst()->LoadToolBar(tb, 130));
    // GetToolsCount includes separators, so 17 is not the number of buttons.
    EXPECT_EQ(tb->GetToolsCount(), 17u);
    const wxToolBarToolBase* print = tb->FindById(plat::CommandToId(57607));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->GetNormalBitmap().IsOk());
    EXPECT_EQ(print->GetShortHelp(), "Print");
    EXPECT_EQ(print->GetLongHelp(), "Print the active document");
    // Every button has a tooltip.
    for (size_t i = 0; i < tb->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = tb->GetToolByPos(static_cast<int>(i));
        // Separators have no tooltip and are let through; a failing button is named by its command
        // number.
        EXPECT_TRUE(tool->IsSeparator() || !tool->GetShortHelp().empty()) << plat::IdToCommand(tool->GetId());
    }
}

TEST(RespackMenus, APackTemplateAndMenuReplaceTheEnglishOnes) {
    // The pack is written under Lang in the program folder before InitInstance is given that
    // folder.
    const std::string folder = suitetest::MakeTempDir("program");
    wxMkdir(folder + "/Lang");
    // The doubled backslash puts a backslash and an n into strings.txt; the part after them is the
    // tooltip expected at the end of this test. In the raw XRC string \t likewise reaches the file
    // as two characters, which XRC turns into the tab that ExpectMenu compares.
    ASSERT_TRUE(suitetest::WriteZip(
        folder + "/Lang/RespackDEU.res",
        {{"strings.txt", "57607\tDruckt das Dokument\\nDrucken\n"}, {"Respack.xrc", R"(<?xml version="1.0"?>
<resource version="2.5.3.0">
  <object class="wxDialog" name="239">
    <title>Gehe zu Kanal</title>
    <object class="wxButton" name="wxID_OK"><label>OK</label></object>
  </object>
  <object class="wxMenuBar" name="246">
    <object class="wxMenu">
      <label>Popup</label>
      <object class="wxMenuItem" name="57634"><label>&amp;Kopieren\tCtrl+C</label></object>
      <object class="wxMenuItem" name="57642"><label>&amp;Alles auswählen\tCtrl+A</label></object>
    </object>
  </object>
</resource>
)"}}));
    respack::CRespackApp app;
    app.InitInstance(folder, 1);
    HINSTANCE res = app.GetResourceModule();
    // Everything below loads through res, so it says something about the pack only if res is the
    // language library.
    ASSERT_EQ(res, app.GetLanguageLibrary());

    ASSERT_TRUE(res->HasDialog(239));
    // Default construction leaves the window uncreated; LoadDialog creates it from the template.
    wxDialog dlg;
    ASSERT_TRUE(res->LoadDialog(&dlg, nullptr, 239));
    EXPECT_EQ(dlg.GetTitle(), "Gehe zu Kanal");
    // The button named wxID_OK in the pack has to be found as control 1.
    EXPECT_NE(plat::GetDlgItem(&dlg, 1), nullptr);

    std::unique_ptr<wxMenu> text = res->LoadPopupMenu(246);
    ASSERT_TRUE(text);
    // The label with the umlaut goes through FromUTF8, since a plain narrow literal would be
    // converted by the current locale.
    ExpectMenu(*text, {{57634, "&Kopieren\tCtrl+C"}, {57642, wxString::FromUTF8("&Alles auswählen\tCtrl+A")}},
               "246");
    // Menus the pack lacks are the English ones, and the toolbar shows the pack's prompt.
    ASSERT_TRUE(res->LoadMenuBar(130));
    wxFrame frame(nullptr, wxID_ANY, "Wavesmith");
    wxToolBar* tb = frame.CreateToolBar();
    ASSERT_TRUE(res->LoadToolBar(tb, 130));
    EXPECT_EQ(tb->FindById(plat::CommandToId(57607))->GetShortHelp(), "Drucken");
}
