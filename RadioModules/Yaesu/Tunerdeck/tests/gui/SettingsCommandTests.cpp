// "Radio Menu Settings..." from the FTM-300 grid's Radio menu: the window runs over the open document, and
// what it leaves in the document's settings, modified flag and settings-source name, and in its saved file.
#include <array>

#include <wx/choice.h>

#include "Platform/Messages.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

namespace {

class SettingsCommandTest : public ftm300test::Ftm300ViewTest {
protected:
    // Chooses the command from the Radio menu; act works the window while it is open and closes it.
    void RunCommand(CFTM300View* view, const std::function<void(CSettings&)>& act) {
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            auto* settings = dynamic_cast<CSettings*>(d);
            EXPECT_NE(settings, nullptr);
            if (!settings)
                return static_cast<int>(wxID_CANCEL);
            act(*settings);
            EXPECT_FALSE(settings->IsModal()) << "the window is still open";
            return static_cast<int>(wxID_ABORT);
        });
        suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(32776));
        EXPECT_EQ(answer.calls, 1);
    }

    static void ChooseBeepHigh(CSettings& s) {
        suitetest::Choose(s.GetPages().at(0)->FindWindow(1035), "High");
    }
};

TEST_F(SettingsCommandTest, AppliedChangesReachTheDocumentAndMarkIt) {
    settingstest::UseSettingFiles(0);
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->UseSettingFiles());
    const BYTE* record = doc->GetFileData()->radioSettings;
    const BYTE before = record[0xF147];
    std::array<BYTE, 10> model;
    std::memcpy(model.data(), doc->GetFileData()->fileHeader + 38, model.size());
    doc->SetSourceTag("ReadRadio");
    doc->Modify(false);

    // Discarded: nothing changes.
    RunCommand(view, [](CSettings& s) {
        ChooseBeepHigh(s);
        settingstest::ChooseMenu(s, "&Close", 32833);
    });
    EXPECT_EQ(record[0xF147], before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ(doc->GetSourceTag(), "ReadRadio");

    RunCommand(view, [](CSettings& s) {
        ChooseBeepHigh(s);
        settingstest::ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(record[0xF147], before | 0x08);
    EXPECT_TRUE(doc->IsModified());
    // The window worked on a new setting, so the document's settings no longer name the radio read.
    EXPECT_STREQ(doc->GetSourceTag(), "NewFile");
    // The model mark the window put in while it ran is gone again.
    EXPECT_EQ(std::memcmp(doc->GetFileData()->fileHeader + 38, model.data(), model.size()), 0);

    // Applying without a change keeps the document's own unsaved changes marked.
    RunCommand(view, [](CSettings& s) { settingstest::ChooseMenu(s, "&Close", 32832); });
    EXPECT_TRUE(doc->IsModified());

    // Saved with File Save As, the file opens again with the setting in it.
    const wxString path = wxString::FromUTF8(suitetest::MakeTempDir("saved")) + "/Beep.FTM300";
    {
        suitetest::DialogAnswerer save(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, path) ? wxID_OK : wxID_CANCEL; });
        ASSERT_TRUE(
            suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(57604)));
        EXPECT_EQ(save.calls, 1);
    }
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(
        suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(57602)));
    ASSERT_TRUE(manager->GetDocumentsVector().empty());
    auto* reopened = dynamic_cast<CFTM300Doc*>(manager->CreateDocument(path, wxDOC_SILENT));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetFileData()->radioSettings[0xF147], before | 0x08);
}

} // namespace
