// The "More Information" link of the read-first notice used from the keyboard: Tab reaches it, Space opens
// it, Tab leaves it. The focus belongs to the display, so these run alone.
#include <gtest/gtest.h>

#include <vector>

#include <wx/button.h>

#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/GetDataFirst.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/LinkOpenings.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

namespace {

class LinkKeyboardTest : public ::testing::Test {
protected:
    LinkOpenings links;
};

TEST_F(LinkKeyboardTest, TabReachesTheLinkAndSpaceOpensIt) {
    plat::ResourceModuleGuard resources(&tunerdeck::Ftm300ModuleResources());
    const wxString page = "https://example.org/read-the-radio-first";
    plat::Registry::User().WriteString(kReadFirstPageKey, kReadFirstPageValue, page);

    CGetDataFirst notice(nullptr);
    bool linkFocused = false, okFocusedAfter = false;
    std::vector<wxString> openedBySpace;
    wxColour colour;
    suitetest::DialogAnswerer answer([&](wxDialog* dialog) {
        wxWindow* link = plat::GetDlgItem(dialog, kMoreInformationId);
        wxWindow* ok = plat::GetDlgItem(dialog, IDOK);
        if (!suitetest::Reachable(link, "link") || !suitetest::Reachable(ok, "OK"))
            return wxID_ABORT;
        // From OK, Tab goes round to the link: the only other control the user can stop at.
        suitetest::PressKey(ok, WXK_TAB);
        linkFocused = suitetest::HasFocus(link);
        if (linkFocused) {
            EXPECT_TRUE(links.opened.empty());
            suitetest::PressKey(link, ' ');
            openedBySpace = links.opened;
            colour = link->GetForegroundColour();
            EXPECT_TRUE(dialog->IsModal()) << "Space closed the notice";
            suitetest::PressKey(link, WXK_TAB);
            okFocusedAfter = suitetest::HasFocus(ok);
        }
        suitetest::ClickButton(dialog, wxID_OK);
        return wxID_ABORT;
    });
    EXPECT_EQ(notice.DoModal(), IDOK);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(linkFocused) << "Tab does not reach the link";
    EXPECT_EQ(openedBySpace, std::vector<wxString>{page});
    EXPECT_EQ(colour, CStaticLink::kVisited);
    EXPECT_TRUE(okFocusedAfter) << "Tab does not leave the link";
    EXPECT_EQ(notice.GetLink().GetCurrentColour(), CStaticLink::kVisited);
}

} // namespace
