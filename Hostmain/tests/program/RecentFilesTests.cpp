// The recent files as a user meets them with an FTM-300 document open: its window's own File menu lists
// them, choosing one opens it, and a closed window's menu no longer takes part.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <wx/menu.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/CommandIds.h"
#include "Platform/Process.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

constexpr UINT kClose = 57602;

class RecentFiles : public programtest::HostTest {
protected:
    wxFrame* Child() const { return Frame()->GetActiveChild(); }

    // A real FTM-300 file, saved from the current document, which takes its name.
    std::string SavedFile(const std::string& name) {
        const std::string path = suitetest::MakeTempDir("files") + "/" + name;
        wxDocument* doc = app->GetDocManager()->GetCurrentDocument();
        EXPECT_NE(doc, nullptr);
        EXPECT_TRUE(doc && doc->OnSaveDocument(wxString::FromUTF8(path)));
        return path;
    }

    // The labels of the recent-files submenu in the File menu the frame shows, nullopt when it has none.
    static std::optional<std::vector<wxString>> RecentLabels(wxFrame* frame, bool* enabled = nullptr) {
        wxMenuBar* bar = frame->GetMenuBar();
        const int file = bar ? bar->FindMenu("File") : wxNOT_FOUND;
        if (file == wxNOT_FOUND)
            return std::nullopt;
        wxMenu* menu = bar->GetMenu(file);
        menu->UpdateUI(frame->GetEventHandler());
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (!item->IsSubMenu())
                continue;
            if (enabled)
                *enabled = item->IsEnabled();
            std::vector<wxString> labels;
            for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
                labels.push_back(entry->GetItemLabelText());
            return labels;
        }
        return std::nullopt;
    }
};

TEST_F(RecentFiles, TheDocumentWindowsFileMenuListsThemAndOpensTheOneChosen) {
    wxFrame* first = Child();
    bool enabled = true;
    auto labels = RecentLabels(first, &enabled);
    ASSERT_TRUE(labels) << "the document window's File menu has no recent files";
    EXPECT_FALSE(enabled) << "offered with no recent file";

    const std::string club = SavedFile("club.FTM300");
    app->GetDocManager()->AddFileToHistory(wxString::FromUTF8(club));
    labels = RecentLabels(first, &enabled);
    ASSERT_TRUE(labels);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(labels->size(), 1u);
    EXPECT_TRUE(labels->front().EndsWith("club.FTM300")) << labels->front();

    // Chosen from the shown menu, it opens in a window of its own beside the document, now saved elsewhere.
    SavedFile("mine.FTM300");
    ASSERT_TRUE(suitetest::ChooseMenuBarItem(first, wxID_FILE1));
    ASSERT_TRUE(
        suitetest::RunEventLoopUntil([&] { return app->GetDocManager()->GetDocumentsVector().size() == 2; }));
    wxDocument* opened = app->GetDocManager()->GetDocumentsVector().back();
    EXPECT_EQ(opened->GetFilename(), wxString::FromUTF8(club));
    wxFrame* second = Child();
    ASSERT_NE(second, first);
    labels = RecentLabels(second);
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->size(), 1u);

    // The window closes; the files listed afterwards reach the windows still open, and nothing else.
    ASSERT_TRUE(suitetest::ChooseMenuBarItem(second, plat::CommandToId(kClose)));
    ASSERT_TRUE(
        suitetest::RunEventLoopUntil([&] { return app->GetDocManager()->GetDocumentsVector().size() == 1; }));
    app->GetDocManager()->AddFileToHistory(wxString::FromUTF8(SavedFile("field day.FTM300")));
    labels = RecentLabels(first);
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->size(), 2u);
    EXPECT_TRUE(labels->front().EndsWith("field day.FTM300")) << labels->front();
    labels = RecentLabels(Frame());
    ASSERT_TRUE(labels) << "the main window's own File menu lost its recent files";
    EXPECT_EQ(labels->size(), 2u);
}

} // namespace
