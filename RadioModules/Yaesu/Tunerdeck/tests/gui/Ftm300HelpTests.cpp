// The FTM-300 view's help commands: the Help menu's topics in the view's help book, the getting-started
// search, a missing book (quiet, or step by step with "HelpDebug"), and the help index.
#include <gtest/gtest.h>

#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Services/ISettingsStore.h"
#include "testing/HelpBook.h"

namespace {

using ftm300test::Ftm300ViewTest;

// The view's members the tests set, reached through pointers to them: the view itself is no HelpAccess, so it
// is never cast to one.
struct HelpAccess : CFTM300View {
    static wxString& HelpFile(CFormExEx& view) { return view.*&HelpAccess::m_strHelpFile; }
    static void WriteSetting(CFormExEx& view, const wxString& name, int value) {
        (view.*&HelpAccess::m_pSettings)->WriteInt(view.*&HelpAccess::m_strRegistrySection, name, value);
    }
};

class HelpCommandsTest : public Ftm300ViewTest {
protected:
    void SetUp() override {
        Ftm300ViewTest::SetUp();
        folder = suitetest::MakeTempDir("help");
        book = wxString::FromUTF8(folder + "/FTM300.htb");
        ASSERT_TRUE(
            suitetest::WriteHelpBook(folder + "/FTM300.htb", {{"programming_memory_channels.htm", 101},
                                                              {"Help/V5_Getting_Started.htm"},
                                                              {"import_introduction.htm", 200}}));
        view = OpenView();
        ASSERT_NE(view, nullptr);
    }
    void UseBook(const wxString& path) { HelpAccess::HelpFile(*view) = path; }
    void Command(UINT id) { SendMessage(view->GetSafeHwnd(), WM_COMMAND, id, 0); }

    std::string folder;
    wxString book;
    CFTM300View* view = nullptr;
};

TEST_F(HelpCommandsTest, TheViewsBookIsTheApplicationsHelpFile) {
    EXPECT_EQ(plat::GetAppHelpFile(), view->GetHelpFile());
    EXPECT_TRUE(view->GetHelpFile().EndsWith(".htb"));
}

TEST_F(HelpCommandsTest, TopicsOpenTheirPagesOfTheViewsBook) {
    UseBook(book);
    Command(32812);
    EXPECT_TRUE(plat::ShownHelpPage(book).EndsWith("#zip:programming_memory_channels.htm"))
        << plat::ShownHelpPage(book);
    Command(32815);
    EXPECT_TRUE(plat::ShownHelpPage(book).EndsWith("#zip:import_introduction.htm"));
    // The getting-started page is the book's own, whatever its name's case.
    Command(32814);
    EXPECT_TRUE(plat::ShownHelpPage(book).EndsWith("#zip:Help/V5_Getting_Started.htm"))
        << plat::ShownHelpPage(book);

    // A page the book lacks: the book's path in an error box.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Command(32813);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, book);
    EXPECT_EQ(boxes.Calls()[0].caption, "HelpFile Error");
}

TEST_F(HelpCommandsTest, TheGettingStartedTopicComesFromTheBook) {
    EXPECT_EQ(CBaseRadioView::FindGettingStartedTopic(book), "::/help/v5_getting_started.htm");
    const std::string other = folder + "/Other.htb";
    // A name that starts with it does not count.
    ASSERT_TRUE(suitetest::WriteHelpBook(other, {{"getting_started.htm"}, {"index.htm"}}));
    EXPECT_EQ(CBaseRadioView::FindGettingStartedTopic(wxString::FromUTF8(other)),
              "::/v4_getting_started.htm");
    EXPECT_EQ(CBaseRadioView::FindGettingStartedTopic(wxString::FromUTF8(folder + "/None.htb")),
              "::/v4_getting_started.htm");
}

TEST_F(HelpCommandsTest, AMissingBookIsQuietUnlessHelpDebugIsOn) {
    const wxString missing = wxString::FromUTF8(folder + "/Missing.htb");
    UseBook(missing);
    {
        plat::ScriptedMessageBoxes boxes;
        Command(32812);
        EXPECT_TRUE(boxes.Calls().empty());
    }
    HelpAccess::WriteSetting(*view, "HelpDebug", 1);
    plat::ScriptedMessageBoxes boxes;
    for (int k = 0; k < 4; ++k)
        boxes.Answer(IDOK);
    Command(32813);
    ASSERT_EQ(boxes.Calls().size(), 4u);
    EXPECT_EQ(boxes.Calls()[0].caption, "FileVersion");
    EXPECT_EQ(boxes.Calls()[0].text, "5 : 0");
    EXPECT_EQ(boxes.Calls()[1].caption, "HelpFileName");
    EXPECT_EQ(boxes.Calls()[1].text, missing);
    EXPECT_EQ(boxes.Calls()[2].caption, "HelpIDString");
    EXPECT_EQ(boxes.Calls()[2].text, "::/edit_quick_editing_commands.htm");
    EXPECT_EQ(boxes.Calls()[3].text, "Help File Missing");
}

TEST_F(HelpCommandsTest, TheHelpIndexUsesTheModulesOwnBook) {
    Command(0xE142);
    EXPECT_EQ(plat::GetAppHelpFile(), TheModuleApp().GetHelpFilePath());
    EXPECT_TRUE(plat::GetAppHelpFile().EndsWith("/FTM300_V5.htb")) << plat::GetAppHelpFile();
    // No such book is installed: nothing opens.
    EXPECT_TRUE(plat::ShownHelpPage(plat::GetAppHelpFile()).empty());
}

} // namespace
