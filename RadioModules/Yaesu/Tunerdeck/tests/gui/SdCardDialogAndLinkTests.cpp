// The SD-card backup's file dialog (the name check and its answers) and the hyperlink control.
#include <gtest/gtest.h>

#include <vector>

#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/SdCardFileDialog.h"
#include "RadioModules/Yaesu/Tunerdeck/StaticLink.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using suitetest::DialogAnswerer;

// Pairs of description and pattern parted by bars, closed by a double bar.
const wxString kFilter = "dat files (*.dat)|*.dat|All Files (*.*)|*.*||";
const wxString kQuestion =
    "Filename does not match the default name required by the radio.\nUse the this filename?";

// Runs the dialog; the user picks each path in turn in the toolkit's file dialog (empty: Cancel). What the
// file dialog showed each time is kept.
struct Picking {
    explicit Picking(std::vector<wxString> paths) : paths(std::move(paths)) {}
    int Run(CFileDialogSDCardEx& dialog) {
        // Answers the dialogs that open while DoModal runs below. The lambda may be called several
        // times in one run, since a refused name brings the file dialog up again.
        DialogAnswerer answer([this](wxDialog* d) {
            auto* files = dynamic_cast<wxFileDialog*>(d);
            EXPECT_NE(files, nullptr);
            if (!files)
                return wxID_CANCEL;
            // Noted before a file is chosen, so this is the name the dialog offered and not the
            // user's pick.
            shown.push_back(files->GetFilename());
            saving.push_back(files->HasFlag(wxFD_SAVE));
            // Index of this appearance of the dialog: at the first one shown has one entry and run
            // is 0, which selects paths[0].
            const size_t run = shown.size() - 1;
            // Cancel once the paths are used up, so a dialog that kept coming back would still end
            // the run.
            if (run >= paths.size() || paths[run].empty())
                return wxID_CANCEL;
            return suitetest::ChooseFile(d, paths[run]) ? wxID_OK : wxID_CANCEL;
        });
        return dialog.DoModal();
    }
    std::vector<wxString> paths;
    std::vector<wxString> shown;
    std::vector<bool> saving;
};

CFileDialogSDCardEx MakeDialog(bool open, const wxString& fileName, const wxString& required) {
    return CFileDialogSDCardEx(open, "dat", fileName, required, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               kFilter);
}

// A folder stands in for the SD card, and Card gives the full path of a name on it.
class SdCardFileDialogTest : public ::testing::Test {
protected:
    wxString Card(const char* name) const { return card + "/" + name; }
    const wxString card = wxString::FromUTF8(suitetest::MakeTempDir("card"));
};

TEST_F(SdCardFileDialogTest, TheRequiredNameInAnyCaseIsTakenWithoutAQuestion) {
    plat::ScriptedMessageBoxes boxes;
    CFileDialogSDCardEx dialog = MakeDialog(false, "CLNFTM300D.dat", "CLNFTM300D.dat");
    // The pick differs from the required name in case alone. It passes the check, and the path
    // comes back in the user's spelling, not the required one.
    Picking user({Card("clnftm300d.DAT")});
    EXPECT_EQ(user.Run(dialog), IDOK);
    EXPECT_EQ(dialog.GetPathName(), Card("clnftm300d.DAT"));
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(user.shown, std::vector<wxString>{"CLNFTM300D.dat"});
    EXPECT_EQ(user.saving, std::vector<bool>{true});
}

TEST_F(SdCardFileDialogTest, AnotherNameAsksAndNoChoosesAgain) {
    plat::ScriptedMessageBoxes boxes;
    // The first pick, backup.dat, is refused with No and the file dialog opens again. The second,
    // other.dat, isn't the required name either, so it asks once more, and Yes takes it.
    boxes.Answer(IDNO).Answer(IDYES);
    CFileDialogSDCardEx dialog = MakeDialog(false, "CLNFTM300D.dat", "CLNFTM300D.dat");
    Picking user({Card("backup.dat"), Card("other.dat")});
    EXPECT_EQ(user.Run(dialog), IDOK);
    EXPECT_EQ(dialog.GetPathName(), Card("other.dat"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, kQuestion);
    EXPECT_EQ(boxes.Calls()[0].caption, "SDCard");
    // The low four bits of a message box style hold the set of buttons; the mask drops icon and
    // other flags.
    EXPECT_EQ(boxes.Calls()[0].style & 0xF, MB_YESNO);
    // The second run starts where the user was, with the name refused.
    EXPECT_EQ(user.shown, (std::vector<wxString>{"CLNFTM300D.dat", "backup.dat"}));
}

TEST_F(SdCardFileDialogTest, CancelAndNoRequiredName) {
    plat::ScriptedMessageBoxes boxes;
    CFileDialogSDCardEx cancelled = MakeDialog(true, "", "CLNFTM300D.dat");
    // An empty path makes the user cancel. Without a chosen file there is no name to compare, so
    // no question follows.
    Picking cancelling({""});
    EXPECT_EQ(cancelling.Run(cancelled), IDCANCEL);
    // An empty required name turns the check off: any file is taken without a question.
    CFileDialogSDCardEx any = MakeDialog(true, "", wxString());
    wxFile().Create(Card("anything.dat"));
    Picking user({Card("anything.dat")});
    EXPECT_EQ(user.Run(any), IDOK);
    EXPECT_EQ(any.GetPathName(), Card("anything.dat"));
    EXPECT_EQ(user.saving, std::vector<bool>{false});
    EXPECT_TRUE(boxes.Calls().empty());
}

// Puts a plain text control on a frame and swaps the function that opens links for one that
// records the targets, so that nothing is really opened.
class StaticLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener is shared by all links, so the old one is kept and put back in TearDown. That
        // is also needed because this lambda points to the fixture, which is gone after the test.
        previous = CStaticLink::SetOpener([this](const wxString& target) {
            opened.push_back(target);
            // Opening succeeds for the target in works alone. As works starts out empty, each real
            // target fails until a test sets it.
            return target == works;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "link");
        panel = new wxPanel(frame);
        auto* label = new wxStaticText(panel, 1201, "https://example.org/manual");
        label->SetName("1201");
        frame->Show();
        suitetest::RunEventLoopUntil([label] { return label->IsShownOnScreen(); });
    }
    void TearDown() override {
        frame->Destroy();
        CStaticLink::SetOpener(previous);
    }
    // The control the user sees where the text was.
    wxWindow* Shown() { return plat::GetDlgItem(panel, 1201); }
    // The user's click on the text.
    void Click() {
        // Looked up for each click and not remembered, so the click goes to whatever control
        // stands there now.
        wxWindow* link = Shown();
        if (!suitetest::Reachable(link, "link"))
            return;
        // A click is a press and a release, both in the middle of the control. ProcessWindowEvent
        // handles them before it returns, so opened and the colour can be checked straight after
        // Click.
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetPosition(wxPoint(link->GetSize().x / 2, link->GetSize().y / 2));
            mouse.SetEventObject(link);
            link->ProcessWindowEvent(mouse);
        }
    }

    CStaticLink::Opener previous;
    std::vector<wxString> opened;
    wxString works;
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_F(StaticLinkTest, ClickOpensTheTargetAndShowsItVisited) {
    // The target differs from the control's text on purpose: the list of opened targets then tells
    // which of the two was used, while the label must stay as it was.
    CStaticLink link("https://example.org/help");
    ASSERT_TRUE(link.SubclassDlgItem(1201, panel));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->GetLabel(), "https://example.org/manual");
    EXPECT_TRUE(Shown()->GetFont().GetUnderlined());
    EXPECT_EQ(Shown()->GetForegroundColour(), CStaticLink::kUnvisited);
    works = "https://example.org/help";
    Click();
    EXPECT_EQ(opened, std::vector<wxString>{"https://example.org/help"});
    EXPECT_EQ(link.GetCurrentColour(), CStaticLink::kVisited);
    EXPECT_EQ(Shown()->GetForegroundColour(), CStaticLink::kVisited);
    // The panel has no control with this id, and that is reported by the return value.
    EXPECT_FALSE(link.SubclassDlgItem(4242, panel));
}

TEST_F(StaticLinkTest, WithoutTargetTheControlTextIsTriedAndAFailureStaysUnvisited) {
    // With no target of its own the link tries the control's text. The first click records the
    // attempt but fails, so the colour stays; once the opener accepts that text, Open succeeds,
    // the text becomes the target and the link turns visited.
    CStaticLink link;
    ASSERT_TRUE(link.SubclassDlgItem(1201, panel));
    Click(); // nothing opens
    EXPECT_EQ(opened, std::vector<wxString>{"https://example.org/manual"});
    EXPECT_EQ(link.GetCurrentColour(), CStaticLink::kUnvisited);
    EXPECT_EQ(Shown()->GetForegroundColour(), CStaticLink::kUnvisited);
    works = "https://example.org/manual";
    EXPECT_TRUE(link.Open());
    EXPECT_EQ(link.GetTarget(), "https://example.org/manual");
    EXPECT_EQ(link.GetCurrentColour(), CStaticLink::kVisited);
}

TEST_F(StaticLinkTest, ALinkThatDeletesItselfGoesWithItsControl) {
    // Kept apart from the link so that it can still be read after the link has deleted itself; the
    // destructor of Watched writes it.
    bool* alive = new bool(true);
    struct Watched : CStaticLink {
        explicit Watched(bool* flag) : CStaticLink(wxString(), true), flag(flag) {}
        ~Watched() override { *flag = false; }
        bool* flag;
    };
    // The pointer isn't kept: with true as second argument the link belongs to its control and is
    // deleted along with it. Deleting it here as well would free it twice.
    ASSERT_TRUE((new Watched(alive))->SubclassDlgItem(1201, panel));
    EXPECT_TRUE(*alive);
    // Destroy on a child window takes effect at once, unlike on a frame, so the flag can be read
    // on the next line.
    Shown()->Destroy();
    EXPECT_FALSE(*alive);
    delete alive;
}

} // namespace
