// The SD-card backup's file dialog (the name check and its answers) and the hyperlink control.
#include <gtest/gtest.h>

#include <vector>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/SdCardFileDialog.h"
#include "RadioModules/Yaesu/Tunerdeck/StaticLink.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"

namespace {

using suitetest::DialogAnswerer;

const wxString kFilter = "dat files (*.dat)|*.dat|All Files (*.*)|*.*||";
const wxString kQuestion =
    "Filename does not match the default name required by the radio.\nUse the this filename?";

// The dialog with the user's choices in place of the toolkit's window: each run takes the next path (empty:
// cancel) and records the name it was opened with.
class ChoosingDialog : public CFileDialogSDCardEx {
public:
    ChoosingDialog(std::vector<wxString> paths, bool open, const wxString& fileName, const wxString& required)
        : CFileDialogSDCardEx(open, "dat", fileName, required, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                              kFilter),
          paths(std::move(paths)) {}
    std::vector<wxString> paths;
    std::vector<wxString> openedWith;

protected:
    int RunFileDialog() override {
        openedWith.push_back(m_ofn.fileName);
        if (openedWith.size() > paths.size() || paths[openedWith.size() - 1].empty())
            return IDCANCEL;
        SetChosen({paths[openedWith.size() - 1]}, 1);
        return IDOK;
    }
};

TEST(SdCardFileDialog, TheRequiredNameInAnyCaseIsTakenWithoutAQuestion) {
    plat::ScriptedMessageBoxes boxes;
    ChoosingDialog dialog({"/card/clnftm300d.DAT"}, false, "CLNFTM300D.dat", "CLNFTM300D.dat");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/card/clnftm300d.DAT");
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(dialog.openedWith, std::vector<wxString>{"CLNFTM300D.dat"});
}

TEST(SdCardFileDialog, AnotherNameAsksAndNoChoosesAgain) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO).Answer(IDYES);
    ChoosingDialog dialog({"/card/backup.dat", "/card/other.dat"}, false, "CLNFTM300D.dat", "CLNFTM300D.dat");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/card/other.dat");
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, kQuestion);
    EXPECT_EQ(boxes.Calls()[0].caption, "SDCard");
    EXPECT_EQ(boxes.Calls()[0].style & 0xF, MB_YESNO);
    // The second run starts where the user was, with the name refused.
    EXPECT_EQ(dialog.openedWith, (std::vector<wxString>{"CLNFTM300D.dat", "/card/backup.dat"}));
}

TEST(SdCardFileDialog, CancelAndNoRequiredName) {
    plat::ScriptedMessageBoxes boxes;
    ChoosingDialog cancelled({""}, true, "", "CLNFTM300D.dat");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    ChoosingDialog any({"/card/anything.dat"}, true, "", wxString());
    EXPECT_EQ(any.DoModal(), IDOK);
    EXPECT_EQ(any.GetPathName(), "/card/anything.dat");
    EXPECT_TRUE(boxes.Calls().empty());
}

// The toolkit's own dialog is what runs: answered here with Cancel.
TEST(SdCardFileDialog, RunsTheToolkitsFileDialog) {
    int seen = 0;
    DialogAnswerer answer([&](wxDialog* d) {
        auto* files = dynamic_cast<wxFileDialog*>(d);
        EXPECT_NE(files, nullptr);
        if (files) {
            ++seen;
            EXPECT_EQ(files->GetFilename(), "CLNFTM300D.dat");
            EXPECT_TRUE(files->HasFlag(wxFD_SAVE));
        }
        return wxID_CANCEL;
    });
    CFileDialogSDCardEx dialog(false, "dat", "CLNFTM300D.dat", "CLNFTM300D.dat", OFN_HIDEREADONLY, kFilter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, 1);
}

class StaticLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = CStaticLink::SetOpener([this](const wxString& target) {
            opened.push_back(target);
            return target == works;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "link");
        panel = new wxPanel(frame);
        label = new wxStaticText(panel, 1201, "https://example.org/manual");
        label->SetName("1201");
        frame->Show();
    }
    void TearDown() override {
        frame->Destroy();
        CStaticLink::SetOpener(previous);
    }
    void Click() {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(label);
        label->ProcessWindowEvent(up);
    }

    CStaticLink::Opener previous;
    std::vector<wxString> opened;
    wxString works;
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxStaticText* label = nullptr;
};

TEST_F(StaticLinkTest, ClickOpensTheTargetAndShowsItVisited) {
    CStaticLink link("https://example.org/help");
    ASSERT_TRUE(link.SubclassDlgItem(1201, panel));
    EXPECT_TRUE(label->GetFont().GetUnderlined());
    EXPECT_EQ(label->GetForegroundColour(), CStaticLink::kUnvisited);
    works = "https://example.org/help";
    Click();
    EXPECT_EQ(opened, std::vector<wxString>{"https://example.org/help"});
    EXPECT_EQ(link.GetCurrentColour(), CStaticLink::kVisited);
    EXPECT_EQ(label->GetForegroundColour(), CStaticLink::kVisited);
    EXPECT_FALSE(link.SubclassDlgItem(4242, panel));
}

TEST_F(StaticLinkTest, WithoutTargetTheControlTextIsTriedAndAFailureStaysUnvisited) {
    CStaticLink link;
    ASSERT_TRUE(link.SubclassDlgItem(1201, panel));
    Click(); // nothing opens
    EXPECT_EQ(opened, std::vector<wxString>{"https://example.org/manual"});
    EXPECT_EQ(link.GetCurrentColour(), CStaticLink::kUnvisited);
    works = "https://example.org/manual";
    EXPECT_TRUE(link.Open());
    EXPECT_EQ(link.GetTarget(), "https://example.org/manual");
    EXPECT_EQ(link.GetCurrentColour(), CStaticLink::kVisited);
}

TEST_F(StaticLinkTest, ALinkThatDeletesItselfGoesWithItsControl) {
    bool* alive = new bool(true);
    struct Watched : CStaticLink {
        explicit Watched(bool* flag) : CStaticLink(wxString(), true), flag(flag) {}
        ~Watched() override { *flag = false; }
        bool* flag;
    };
    ASSERT_TRUE((new Watched(alive))->SubclassDlgItem(1201, panel));
    label->Destroy();
    EXPECT_FALSE(*alive);
    delete alive;
}

} // namespace
