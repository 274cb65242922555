// The notice that sends the user to read the radio first, shown by an SD-card write that has no radio
// configuration; the SD-card commands reaching the document's backup; and the transfer rate the view gives
// the radio link for each send-speed setting.
#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/GetDataFirst.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/LinkOpenings.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Services/ISettingsStore.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

namespace {

using ftm300test::Ftm300ViewTest;
using suitetest::DialogAnswerer;

const wxString kSection = "Yaesu\\FTM-300 Wavesmith";
const wxString kNotice = "You must transfer data from the radio before you can transfer data to the radio.";

// What the notice showed while it was up.
struct SeenNotice {
    wxString title;
    std::vector<wxString> texts;
    bool hasOk = false;
    bool linkShown = false;
    bool underlined = false;
    wxColour colour;
};

SeenNotice Look(wxDialog* dialog) {
    SeenNotice seen;
    seen.title = dialog->GetTitle();
    for (wxWindow* child : dialog->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxHyperlinkCtrlBase*>(child)) {
            wxString label = child->GetLabel();
            label.Replace("\n", " "); // wrapped to the dialog's width
            seen.texts.push_back(label);
        }
    seen.hasOk = plat::GetDlgItem(dialog, IDOK) != nullptr;
    if (wxWindow* link = plat::GetDlgItem(dialog, kMoreInformationId)) {
        seen.linkShown = link->IsShown();
        seen.underlined = link->GetFont().GetUnderlined();
        seen.colour = link->GetForegroundColour();
    }
    return seen;
}

// Chooses a command from the view's menu bar.
void ChooseRadioCommand(CFTM300View* view, UINT command) {
    suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(command));
}

class GetDataFirstTest : public ::testing::Test {
protected:
    LinkOpenings links;
};

TEST_F(GetDataFirstTest, TheNoticeSaysToReadFirstAndLinksToTheSetUpPage) {
    plat::ResourceModuleGuard resources(&tunerdeck::Ftm300ModuleResources());
    const wxString page = "https://example.org/read-the-radio-first";
    plat::Registry::User().WriteString(kReadFirstPageKey, kReadFirstPageValue, page);

    CGetDataFirst notice(nullptr);
    SeenNotice seen;
    DialogAnswerer answer([&](wxDialog* dialog) {
        seen = Look(dialog);
        // The user clicks the link, then OK.
        if (wxWindow* link = plat::GetDlgItem(dialog, kMoreInformationId); suitetest::Reachable(link)) {
            for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                wxMouseEvent mouse(type);
                mouse.SetPosition(wxPoint(link->GetSize().x / 2, link->GetSize().y / 2));
                mouse.SetEventObject(link);
                link->ProcessWindowEvent(mouse);
            }
        }
        suitetest::ClickButton(dialog, wxID_OK);
        EXPECT_FALSE(dialog->IsModal()) << "the notice is still open";
        return wxID_ABORT;
    });
    EXPECT_EQ(notice.DoModal(), IDOK);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(seen.title, "Data Transfer Message");
    EXPECT_EQ(seen.texts, (std::vector<wxString>{kNotice, "More Information"}));
    EXPECT_TRUE(seen.hasOk);
    EXPECT_TRUE(seen.linkShown);
    EXPECT_TRUE(seen.underlined);
    EXPECT_EQ(seen.colour, CStaticLink::kUnvisited);
    EXPECT_EQ(links.opened, std::vector<wxString>{page});
    EXPECT_EQ(notice.GetLink().GetCurrentColour(), CStaticLink::kVisited);
}

TEST_F(GetDataFirstTest, WithoutASetUpPageThereIsNoLinkToFollow) {
    plat::ResourceModuleGuard resources(&tunerdeck::Ftm300ModuleResources());
    CGetDataFirst notice(nullptr);
    SeenNotice seen;
    DialogAnswerer answer([&](wxDialog* dialog) {
        seen = Look(dialog);
        suitetest::ClickButton(dialog, wxID_OK);
        return wxID_ABORT;
    });
    EXPECT_EQ(notice.DoModal(), IDOK);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(seen.hasOk);
    EXPECT_FALSE(seen.linkShown);
    EXPECT_TRUE(links.opened.empty());
}

using SdCardCommandTest = Ftm300ViewTest;

TEST_F(SdCardCommandTest, WithoutARadioConfigurationOnlyTheNoticeIsShownAndNothingIsWritten) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ftm300test::PutChannel(view, 1, 146520000, "SIMPLEX");
    doc->Modify(false);
    // The radio settings (where a setting file or call sign would go) and the kept image.
    const auto kept = [doc] {
        const BYTE* data = reinterpret_cast<const BYTE*>(doc->GetFileData());
        return std::vector<BYTE>(data + offsetof(tunerdeck::Ftm300DocumentData, radioSettings),
                                 data + sizeof(tunerdeck::Ftm300DocumentData));
    };
    const std::vector<BYTE> before = kept();

    plat::ScriptedMessageBoxes boxes;
    std::vector<SeenNotice> shown;
    DialogAnswerer answer([&](wxDialog* dialog) {
        shown.push_back(Look(dialog));
        suitetest::ClickButton(dialog, wxID_OK);
        return wxID_ABORT;
    });
    ChooseRadioCommand(view, 32885); // "Write Data To SDCard..."

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Data Transfer Message");
    EXPECT_EQ(shown[0].texts.front(), kNotice);
    // No question, no file dialog, no completion message: the command ended at the notice.
    EXPECT_TRUE(boxes.Calls().empty());
    // (The sheets are read back from the grid as for every write; what the write itself changes is not.)
    EXPECT_EQ(kept(), before);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SdCardCommandTest, AnOlderConfigurationIsEnoughToGoOn) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    const BYTE older[16] = {1, 2, 3};
    svc::CreateService<svc::ISettingsStore>(svc::SettingsService)
        .service->WriteBinary(kSection, "ConfigurationX", older, sizeof older);

    // The document holds no read image, so the write first asks about sending generated settings.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    ChooseRadioCommand(view, 32885);
    EXPECT_EQ(answer.calls, 0);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// The read command reaches the document's backup: with no card it asks for the file.
TEST_F(SdCardCommandTest, ReadingWithoutACardAsksForTheFile) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    wxString fileName;
    bool opening = false;
    DialogAnswerer answer([&](wxDialog* dialog) {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            fileName = files->GetFilename();
            opening = files->HasFlag(wxFD_OPEN);
        }
        return wxID_CANCEL;
    });
    ChooseRadioCommand(view, 32884); // "Read Data From SDCard..."
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(fileName, "CLNFTM300D.dat");
    EXPECT_TRUE(opening);
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

using TransferRateTest = Ftm300ViewTest;

TEST_F(TransferRateTest, TheViewAnswersTheFtm300RateForEverySendSpeed) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    // The FTM-300 has no second rate, so the setting never changes the answer.
    for (UINT command = 32817; command <= 32820; ++command) {
        SendMessage(view->GetSafeHwnd(), WM_COMMAND, command, 0);
        EXPECT_EQ(doc->GetSendSpeedAdjustment(), static_cast<int>(command - 0x8030));
        EXPECT_EQ(SendMessage(view->GetSafeHwnd(), UM_GET_BAUD_RATE, 0, 0), 38400) << command;
    }
}

} // namespace
