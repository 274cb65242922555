// What the program tells a user who looks for help: every command of the menus the main window shows has its
// status-bar prompt, with an FTM-300 document open and without; the Help menu's topics, and F1 in the radio
// menu settings window and in every dialog the menus open, open the FTM-300's help book at the page about
// them.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/grid.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/regex.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Process.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/HelpTopics.h"
#include "Respack/Respack.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

constexpr UINT kClose = 57602;
constexpr UINT kRadioMenuSettings = 32776;

class HelpAndPrompts : public programtest::HostTest {};

// Every command item of the menu and its submenus.
void CollectCommands(wxMenu* menu, std::vector<wxMenuItem*>& items) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu())
            CollectCommands(item->GetSubMenu(), items);
        else if (!item->IsSeparator())
            items.push_back(item);
    }
}

TEST_F(HelpAndPrompts, EveryMenuCommandShowsAPromptWithADocumentAndWithout) {
    // A recent file, so that the File menu lists one.
    const std::string recent = suitetest::MakeTempDir("files") + "/club.FTM300";
    std::ofstream(recent) << "x";
    app->GetDocManager()->AddFileToHistory(wxString::FromUTF8(recent));
    for (const bool withDocument : {true, false}) {
        SCOPED_TRACE(withDocument ? "FTM-300 document open" : "no document");
        if (!withDocument) {
            ASSERT_TRUE(ChooseMenu(kClose));
            suitetest::WaitFor([&] { return Frame()->GetActiveChild() == nullptr; }, 5000);
            ASSERT_EQ(Frame()->GetActiveChild(), nullptr);
        }
        wxMenuBar* bar = MenuOwner()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        int commands = 0;
        for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
            std::vector<wxMenuItem*> items;
            CollectCommands(bar->GetMenu(m), items);
            for (wxMenuItem* item : items) {
                ++commands;
                const wxString label = bar->GetMenuLabelText(m) + " > " + item->GetItemLabelText();
                // As the toolkit reports the pointer on a menu item: to the window whose menu bar it is; the
                // main window's status bar shows the prompt.
                Frame()->SetStatusText("");
                wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, item->GetId(), item->GetMenu());
                highlight.SetEventObject(item->GetMenu());
                MenuOwner()->ProcessWindowEvent(highlight);
                const wxString prompt = Frame()->GetStatusBar()->GetStatusText(0);
                EXPECT_FALSE(prompt.empty())
                    << label.utf8_string() << " (" << plat::IdToCommand(item->GetId()) << ") shows no prompt";
                // A prompt says what the command does, in a sentence of its own.
                EXPECT_NE(prompt, item->GetItemLabelText()) << label.utf8_string();
                EXPECT_EQ(prompt.Find('\n'), wxNOT_FOUND) << label.utf8_string();
            }
        }
        EXPECT_GT(commands, 10);
    }
}

// Reads the page the help viewer shows once it opens (over a modal window it keeps the input until it is
// closed, as the user reading it closes it), then closes it.
class HelpReader {
public:
    HelpReader() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* viewer = dynamic_cast<wxHtmlHelpFrame*>(w);
                if (!viewer || !viewer->IsShown() || viewer->IsBeingDeleted())
                    continue;
                const wxString shown = viewer->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
                if (shown.empty())
                    continue;
                page = shown;
                title = viewer->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle();
                viewer->Close();
                return;
            }
        });
        m_timer.Start(5);
    }
    wxString page;
    wxString title; // the page's title; its file's name when the page was shown as plain text

private:
    wxTimer m_timer;
};

TEST_F(HelpAndPrompts, HelpTopicsAndF1OpenTheFtm300BookAtTheirPages) {
    const struct {
        UINT command;
        const char* page;
    } topics[] = {{32812, "programming_memory_channels.htm"},
                  {32813, "edit_quick_editing_commands.htm"},
                  {tunerdeck::ID_HELP_GETTING_STARTED, "v4_getting_started.htm"},
                  {32815, "import_introduction.htm"}};
    static_assert(std::size(topics) == std::size(tunerdeck::kHelpTopics), "every topic of the Help menu");
    for (const auto& t : topics) {
        SCOPED_TRACE(t.command);
        HelpReader reader;
        ASSERT_TRUE(ChooseMenu(t.command));
        EXPECT_TRUE(suitetest::WaitFor([&] { return !reader.page.empty(); }, 5000)) << "no help shown";
        EXPECT_TRUE(reader.page.Contains("/FTM300.htb#zip:")) << reader.page;
        EXPECT_TRUE(reader.page.EndsWith(wxString(":") + t.page)) << reader.page;
        EXPECT_FALSE(reader.title.empty() || reader.title.Lower().EndsWith(".htm"))
            << "shown as text: " << reader.title;
    }

    // F1 in the radio menu settings window: the page about that window.
    HelpReader reader;
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        suitetest::PressKey(d, WXK_F1);
        suitetest::WaitFor([&] { return !reader.page.empty(); }, 5000);
        return wxID_CANCEL;
    });
    ASSERT_TRUE(ChooseMenu(kRadioMenuSettings));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(reader.page.EndsWith(":Programming_Other_Set_Menu_ite.htm")) << reader.page;
}

TEST_F(HelpAndPrompts, F1InEachDialogOfTheMenusOpensItsPage) {
    const struct {
        const char* dialog;
        UINT command;
        const char* page;
    } dialogs[] = {
        {"Preferences", 32786, "preferences.htm"},
        {"Sort", 32783, "sort.htm"},
        {"Find", 0xE124, "find.htm"},
        {"Go to Channel", 32788, "goto_channel.htm"},
        {"Add Frequency Range", 32785, "add_frequency_range.htm"},
        {"Get Data steps", 32771, "transfer_steps.htm"},
        {"Frequency Lists", ID_FREQUENCY_LISTS, "frequency_lists.htm"},
        {"RFinder search", ID_RFINDER_SEARCH, "rfinder_search.htm"},
        {"RadioReference search", ID_RADIOREFERENCE_SEARCH, "radioreference_search.htm"},
        {"RepeaterBook search", ID_REPEATERBOOK_SEARCH, "repeaterbook_search.htm"},
    };
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.dialog);
        HelpReader reader;
        wxString title;
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            title = d->GetTitle();
            suitetest::PressKey(d, WXK_F1);
            suitetest::WaitFor([&] { return !reader.page.empty(); }, 5000);
            return wxID_CANCEL;
        });
        ASSERT_TRUE(ChooseMenu(c.command));
        // Get Data opens its prompt from a posted command.
        suitetest::WaitFor([&] { return answer.calls > 0; }, 5000);
        ASSERT_EQ(answer.calls, 1) << "no dialog";
        EXPECT_FALSE(reader.page.empty()) << "F1 in \"" << title << "\" showed no help";
        EXPECT_TRUE(reader.page.Contains("/FTM300.htb#zip:")) << reader.page;
        EXPECT_TRUE(reader.page.EndsWith(wxString(":") + c.page)) << reader.page;
        EXPECT_FALSE(reader.title.empty() || reader.title.Lower().EndsWith(".htm"))
            << "shown as text: " << reader.title;
    }
}

// A title the band plan gives a column whose meaning is a radio's own: it tells the user nothing.
bool IsPlaceholder(const wxString& title) {
    static const wxRegEx placeholder("^(Digital[ \n])?(Flag|Option) [0-9]+$");
    return placeholder.Matches(title);
}

TEST_F(HelpAndPrompts, EveryColumnTitleSaysWhatItIsAndClockShiftsTipExplainsIt) {
    plat::CSpreadSheet* grid = programtest::ActiveGrid(Frame());
    ASSERT_NE(grid, nullptr);
    int clockShift = 0;
    for (int sheet = 1; sheet <= grid->GetSheetCount(); ++sheet) {
        grid->SetSheet(sheet);
        grid->SetRow(0);
        for (int col = 1; col <= grid->GetMaxCols(); ++col) {
            grid->SetCol(col);
            const wxString title = grid->GetText();
            EXPECT_FALSE(IsPlaceholder(title)) << "sheet " << sheet << " column " << col << ": " << title;
            if (sheet == 1 && grid->GetColItemData() == 25)
                clockShift = col;
        }
    }
    ASSERT_NE(clockShift, 0) << "no column 25 on the Memories sheet";
    grid->SetSheet(1);
    grid->SetCol(clockShift);
    grid->SetRow(0);
    EXPECT_EQ(grid->GetText(), "Clock\nShift");

    // The pointer resting on the title shows what the column does.
    grid->SetActiveSheet(1);
    wxGrid* cells = grid->GetSheetGrid(1);
    suitetest::RunEventLoopUntil([&] { return cells->IsShownOnScreen(); });
    wxWindow* titles = cells->GetGridColLabelWindow();
    cells->MakeCellVisible(0, clockShift - 1);
    const wxRect cell = cells->CellToRect(0, clockShift - 1);
    wxMouseEvent moved(wxEVT_MOTION);
    moved.SetPosition(wxPoint(cells->CalcScrolledPosition(cell.GetPosition()).x + 3, 3));
    moved.SetEventObject(titles);
    titles->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(titles->GetToolTipText(), GetResString(4210));
    EXPECT_TRUE(titles->GetToolTipText().Contains("clock")) << titles->GetToolTipText();

    // The Find dialog's list of columns names them as the grid does.
    std::vector<wxString> lookIn;
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        lookIn = suitetest::Entries(plat::GetDlgItem(d, 1015));
        return wxID_CANCEL;
    });
    ASSERT_TRUE(ChooseMenu(0xE124)); // Edit > Find...
    ASSERT_FALSE(lookIn.empty());
    for (const wxString& entry : lookIn)
        EXPECT_FALSE(IsPlaceholder(entry)) << entry;
    EXPECT_NE(std::find(lookIn.begin(), lookIn.end(), "Clock Shift"), lookIn.end());
}

} // namespace
