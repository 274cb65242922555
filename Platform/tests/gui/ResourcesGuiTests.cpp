/*
 * Loads dialogs, panels, menus, toolbars and pictures from ResourceModule objects and checks that
 * Windows control and command numbers still find the right wxWidgets parts. The fixture fills an
 * English module with XRC templates and a string table, and some tests put a second module in
 * front of it that falls back to the English one. Controls are looked up with GetDlgItem, while
 * menu and toolbar items go through CommandToId and IdToCommand.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "Platform/CommandIds.h"
#include "Platform/Resources.h"

using plat::ResourceModule;

namespace {

// A transfer dialog shaped like the suite's: template 11000 holds a progress bar that is also 11000.
const char* const kEnglishXrc = R"(<?xml version="1.0"?>
<resource version="2.5.3.0">
  <object class="wxDialog" name="11000">
    <title>Transfer</title>
    <object class="wxBoxSizer">
      <orient>wxVERTICAL</orient>
      <object class="sizeritem"><object class="wxGauge" name="11000"><range>100</range></object></object>
      <object class="sizeritem"><object class="wxStaticText" name="11006"><label>Block 1 of 768</label></object></object>
      <object class="sizeritem"><object class="wxButton" name="wxID_CANCEL"><label>Cancel</label></object></object>
    </object>
  </object>
  <object class="wxDialog" name="11001">
    <title>Only in English</title>
    <object class="wxStaticText" name="11007"><label>English text</label></object>
  </object>
  <object class="wxPanel" name="233">
    <object class="wxCheckBox" name="1061"><label>Use Combo for Check box</label></object>
  </object>
  <object class="wxMenuBar" name="246">
    <object class="wxMenu">
      <label>Popup</label>
      <object class="wxMenuItem" name="57634"><label>&amp;Copy\tCtrl+C</label></object>
      <object class="wxMenuItem" name="57642"><label>&amp;Select All\tCtrl+A</label></object>
    </object>
    <object class="wxMenu">
      <label>Second</label>
      <object class="wxMenuItem" name="32882"><label>Insert</label></object>
    </object>
  </object>
</resource>
)";

// Holds template 11000 only, so a request for 11001 has to be met by the fallback.
const char* const kPackXrc = R"(<?xml version="1.0"?>
<resource version="2.5.3.0">
  <object class="wxDialog" name="11000">
    <title>Übertragung</title>
    <object class="wxStaticText" name="11006"><label>Block 1 von 768</label></object>
  </object>
</resource>
)";

// The module is a fixture member and made anew for every test, so toolbars and pictures added by
// one test do not reach another.
class ResourceWindows : public ::testing::Test {
protected:
    void SetUp() override {
        wxString error;
        ASSERT_TRUE(english.AddXrc(kEnglishXrc, &error)) << error;
        // Each line holds a number, a tab and a text. The doubled backslash puts a literal \n into
        // the table, which splits a text into the long help and the tooltip: 57634 gives "Copy the
        // selection" and "Copy".
        ASSERT_TRUE(english.AddStringTable("57634\tCopy the selection\\nCopy\n57642\tSelect everything\n"));
    }
    ResourceModule english{"english"};
};

} // namespace

TEST_F(ResourceWindows, ADialogComesFromItsTemplateWithItsControlsFoundById) {
    // Constructed without a window; LoadDialog creates it from the template.
    wxDialog dlg;
    ASSERT_TRUE(english.LoadDialog(&dlg, nullptr, 11000));
    EXPECT_EQ(dlg.GetTitle(), "Transfer");

    wxWindow* gauge = plat::GetDlgItem(&dlg, 11000);
    ASSERT_NE(gauge, nullptr);
    // The dialog and its progress bar share the number 11000, so the search has to return the
    // child and not the dialog it starts from.
    EXPECT_NE(gauge, &dlg);
    EXPECT_NE(dynamic_cast<wxGauge*>(gauge), nullptr);

    auto* text = dynamic_cast<wxStaticText*>(plat::GetDlgItem(&dlg, 11006));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), "Block 1 of 768");
    EXPECT_EQ(text->GetId(), 11006);

    // IDCANCEL (2) is the stock Cancel button, so Escape and the dialog's own handling work.
    wxWindow* cancel = plat::GetDlgItem(&dlg, 2);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetId(), wxID_CANCEL);
    // Three ways to find nothing: the template has no OK button (1), 11007 belongs to template
    // 11001, and there is no parent at all.
    EXPECT_EQ(plat::GetDlgItem(&dlg, 1), nullptr);
    EXPECT_EQ(plat::GetDlgItem(&dlg, 11007), nullptr);
    EXPECT_EQ(plat::GetDlgItem(nullptr, 11006), nullptr);
}

TEST_F(ResourceWindows, TemplatesOfTheWrongKindOrNotHeldAreNotLoaded) {
    wxDialog dlg;
    // 233 exists but is a panel, and 999 does not exist.
    EXPECT_FALSE(english.LoadDialog(&dlg, nullptr, 233));
    EXPECT_FALSE(english.LoadDialog(&dlg, nullptr, 999));
    // A refused load must not leave a half-made window. The panel below relies on the same rule:
    // its first load fails and the second uses the same object.
    EXPECT_FALSE(dlg.GetHandle());

    wxFrame frame(nullptr, wxID_ANY, "owner");
    // Declared after the frame so that it is destroyed first and leaves its parent; otherwise the
    // frame would delete a child that lives on the stack.
    wxPanel panel;
    EXPECT_FALSE(english.LoadPanel(&panel, &frame, 11000));
    ASSERT_TRUE(english.LoadPanel(&panel, &frame, 233));
    ASSERT_NE(plat::GetDlgItem(&panel, 1061), nullptr);
    EXPECT_EQ(plat::GetDlgItem(&panel, 1061)->GetLabel(), "Use Combo for Check box");
}

TEST_F(ResourceWindows, APackReplacesTheTemplatesItHoldsAndLeavesTheRestToEnglish) {
    ResourceModule pack("pack");
    ASSERT_TRUE(pack.AddXrc(kPackXrc));
    // The pack uses the English module through this pointer, so that module must outlive it, as
    // the fixture member does.
    pack.SetFallback(&english);

    wxDialog translated;
    ASSERT_TRUE(pack.LoadDialog(&translated, nullptr, 11000));
    EXPECT_EQ(translated.GetTitle(), wxString::FromUTF8("Übertragung"));
    ASSERT_NE(plat::GetDlgItem(&translated, 11006), nullptr);
    EXPECT_EQ(plat::GetDlgItem(&translated, 11006)->GetLabel(), "Block 1 von 768");

    wxDialog english11001;
    // The pack does not hold 11001, yet the load succeeds with the English title.
    ASSERT_TRUE(pack.LoadDialog(&english11001, nullptr, 11001));
    EXPECT_EQ(english11001.GetTitle(), "Only in English");
}

TEST_F(ResourceWindows, MenusLoadAsBarsOrAsOnePopup) {
    std::unique_ptr<wxMenuBar> bar = english.LoadMenuBar(246);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    // Items carry the id that CommandToId gives for a command, so a lookup has to convert the
    // number in the same way.
    wxMenuItem* copy = bar->FindItem(plat::CommandToId(57634));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetItemLabel(), "&Copy\tCtrl+C");

    // Without an index the first menu of the bar is taken, with Copy at position 0 and Select All
    // at position 1; index 1 is the menu labelled "Second".
    std::unique_ptr<wxMenu> popup = english.LoadPopupMenu(246);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->GetMenuItemCount(), 2u);
    EXPECT_EQ(popup->FindItemByPosition(1)->GetId(), plat::CommandToId(57642));
    std::unique_ptr<wxMenu> second = english.LoadPopupMenu(246, 1);
    ASSERT_TRUE(second);
    EXPECT_NE(second->FindItem(plat::CommandToId(32882)), nullptr);

    // The bar has menus 0 and 1 only, 247 is not held, and 11000 is a dialog.
    EXPECT_FALSE(english.LoadPopupMenu(246, 2));
    EXPECT_FALSE(english.LoadMenuBar(247));
    EXPECT_FALSE(english.LoadPopupMenu(11000));
}

TEST_F(ResourceWindows, AToolbarGetsItsButtonsPicturesAndPromptTexts) {
    // Each button pairs a command number with a picture; command 0 makes a separator, which counts
    // among the three tools below.
    english.AddToolBar(130, {wxSize(16, 15), {{57634, wxART_COPY}, {0, {}}, {57642, wxART_HELP}}});
    wxFrame frame(nullptr, wxID_ANY, "owner");
    wxToolBar* tb = frame.CreateToolBar();
    ASSERT_TRUE(english.LoadToolBar(tb, 130));
    ASSERT_EQ(tb->GetToolsCount(), 3u);
    EXPECT_TRUE(tb->GetToolByPos(1)->IsSeparator());
    const wxToolBarToolBase* copy = tb->FindById(plat::CommandToId(57634));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetNormalBitmap().IsOk());
    EXPECT_EQ(copy->GetShortHelp(), "Copy");
    EXPECT_EQ(copy->GetLongHelp(), "Copy the selection");
    // The text of 57642 has no \n part, so all of it is long help and the tooltip stays empty.
    EXPECT_EQ(tb->FindById(plat::CommandToId(57642))->GetShortHelp(), "");
    EXPECT_EQ(tb->FindById(plat::CommandToId(57642))->GetLongHelp(), "Select everything");
    // The tool's id converts back to the command number it was made from.
    EXPECT_EQ(plat::IdToCommand(tb->GetToolByPos(2)->GetId()), 57642u);
    EXPECT_FALSE(english.LoadToolBar(tb, 131));
}

TEST_F(ResourceWindows, PicturesAreMadeWhenAskedFor) {
    int made = 0;
    // The function keeps a reference to the local counter while the module outlives the test body,
    // so it must not be called after the test returns.
    english.AddBitmap(263, [&made] {
        ++made;
        return wxArtProvider::GetBitmapBundle(wxART_INFORMATION, wxART_OTHER, wxSize(100, 24));
    });
    ResourceModule pack("pack");
    pack.SetFallback(&english);
    EXPECT_EQ(made, 0);
    // The pack holds no pictures, so the request reaches the English module and runs the function:
    // the count goes from 0 to 1 here, not when the picture was added.
    EXPECT_TRUE(pack.LoadBitmap(263).IsOk());
    EXPECT_EQ(made, 1);
    // Neither module holds 264, and the result is an invalid bitmap bundle.
    EXPECT_FALSE(pack.LoadBitmap(264).IsOk());
}
