// The main window's commands as the user finds them: the toolbar and the menus offer a command exactly when
// it can act, and Window > New Window opens a second window on the document that shows what the other one
// changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/Clipboard.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Sheetbase/BaseDocument.h"
#include "Sheetbase/StdMemory.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/PrintDialog.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

constexpr UINT kClose = 57602;
constexpr UINT kNewWindow = 57648, kCascade = 57650, kTile = 57651;

class WindowCommands : public programtest::HostTest {
protected:
    // The grid of a document window, once it is on screen.
    static plat::CSpreadSheet* ShownGrid(wxWindow* window) {
        plat::CSpreadSheet* grid = programtest::FindGrid(window);
        suitetest::WaitFor([&] {
            wxGrid* sheet = grid ? grid->GetSheetGrid(grid->GetActiveSheet()) : nullptr;
            return sheet && sheet->IsShownOnScreen() && sheet->GetGridWindow()->GetClientSize().y > 0;
        });
        return grid;
    }
    // The toolbar's buttons the user can press, once the window has gone idle and updated them.
    std::set<UINT> EnabledButtons() {
        wxToolBar* bar = Frame()->GetToolBar();
        // As the window does when it goes idle.
        bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
        std::set<UINT> enabled;
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
            if (tool->IsButton() && bar->GetToolEnabled(tool->GetId()))
                enabled.insert(plat::IdToCommand(tool->GetId()));
        }
        return enabled;
    }
};

TEST_F(WindowCommands, WithoutADocumentOnlyTheToolbarButtonsThatCanActAreOffered) {
    // With the start-up document every button acts on it, but Paste, which waits for something to paste.
    const std::set<UINT> all = {57600, 57601, 57603, 57635, 57634, 57607, 32794, 32795, 57636, 32783, 57664};
    std::set<UINT> enabled = EnabledButtons();
    enabled.erase(57637);
    EXPECT_EQ(enabled, all);

    ASSERT_TRUE(ChooseMenu(kClose));
    ASSERT_TRUE(suitetest::WaitFor([&] { return Frame()->GetActiveChild() == nullptr; }, 5000));
    // New, Open and Help act without a document; Save, Cut, Copy, Paste, Print, Move Up and Down, Find and
    // Sort have nothing to act on.
    EXPECT_EQ(EnabledButtons(), (std::set<UINT>{57600, 57601, 57664}));
    // The main window's own menus: only commands that need no document, each of them offered.
    wxMenuBar* menus = Frame()->GetMenuBar();
    Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    std::set<UINT> offered, withheld;
    for (size_t m = 0; m < menus->GetMenuCount(); ++m) {
        menus->GetMenu(m)->UpdateUI();
        for (wxMenuItem* item : menus->GetMenu(m)->GetMenuItems())
            if (!item->IsSeparator() && !item->IsSubMenu())
                (item->IsEnabled() ? offered : withheld).insert(plat::IdToCommand(item->GetId()));
    }
    // File: New, Open, Print Setup, Exit; View: Toolbar, Status Bar; the searches and lists; Help: About.
    // The Wayfarer list waits for the program it reads, Check for updates for the updater beside the host.
    offered.erase(32816);
    withheld.erase(32816);
    EXPECT_EQ(offered,
              (std::set<UINT>{57600, 57601, 57606, 57665, 59392, 59393, 32844, 32845, 32846, 32848, 57664}));
    EXPECT_EQ(withheld, (std::set<UINT>{32802}));
    // Each one offered does something: New opens a document.
    wxToolBar* bar = Frame()->GetToolBar();
    wxCommandEvent press(wxEVT_TOOL, plat::CommandToId(57600));
    press.SetEventObject(bar);
    bar->ProcessWindowEvent(press);
    EXPECT_TRUE(suitetest::WaitFor([&] { return Frame()->GetActiveChild() != nullptr; }, 5000));
    enabled = EnabledButtons();
    enabled.erase(57637);
    EXPECT_EQ(enabled, all);
}

TEST_F(WindowCommands, NewWindowShowsTheDocumentTwiceAndEachShowsTheOthersChanges) {
    wxFrame* first = Frame()->GetActiveChild();
    ASSERT_NE(first, nullptr);
    // Document windows are tabs: they are neither cascaded nor tiled, and the menu does not offer it.
    wxMenuBar* menu = MenuOwner()->GetMenuBar();
    EXPECT_NE(menu->FindItem(plat::CommandToId(kNewWindow)), nullptr);
    EXPECT_EQ(menu->FindItem(plat::CommandToId(kCascade)), nullptr);
    EXPECT_EQ(menu->FindItem(plat::CommandToId(kTile)), nullptr);

    ASSERT_TRUE(ChooseMenu(kNewWindow));
    ASSERT_TRUE(suitetest::WaitFor([&] { return Frame()->GetActiveChild() != first; }, 5000));
    wxFrame* second = Frame()->GetActiveChild();
    ASSERT_EQ(app->GetDocManager()->GetDocumentsVector().size(), 1u);
    wxDocument* doc = app->GetDocManager()->GetDocumentsVector()[0];
    EXPECT_EQ(doc->GetViewsVector().size(), 2u);

    plat::CSpreadSheet* secondGrid = ShownGrid(second);
    plat::CSpreadSheet* firstGrid = programtest::FindGrid(first);
    ASSERT_TRUE(secondGrid && firstGrid && secondGrid != firstGrid);
    const int rx = programtest::ColumnTitled(secondGrid, "Receive Frequency");
    ASSERT_GT(rx, 0);
    ASSERT_TRUE(suitetest::TypeInCell(secondGrid, rx, 2, "146.52"));
    EXPECT_TRUE(
        suitetest::WaitFor([&] { return programtest::CellText(firstGrid, rx, 2) == "146.52000"; }, 5000))
        << "the first window shows \"" << programtest::CellText(firstGrid, rx, 2).utf8_string() << "\"";
    EXPECT_TRUE(doc->IsModified());

    // Closing one of the two windows closes only that window: no question, the document stays.
    plat::ScriptedMessageBoxes boxes;
    ASSERT_EQ(Frame()->GetActiveChild(), second);
    ASSERT_TRUE(ChooseMenu(kClose));
    ASSERT_TRUE(suitetest::WaitFor([&] { return doc->GetViewsVector().size() == 1; }, 5000));
    EXPECT_TRUE(boxes.Calls().empty());
    ASSERT_EQ(app->GetDocManager()->GetDocumentsVector().size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(programtest::CellText(programtest::FindGrid(Frame()->GetActiveChild()), rx, 2), "146.52000");
}

// The other window on a document shows each change once it is made: neither an entry still being typed
// nor one the check refuses reaches the document or that window, nor empties their channel, also while the
// refusal's message is on screen and the program goes on with what is pending, as under any modal box.
TEST_F(WindowCommands, AnEntryTypedOrRefusedInOneWindowNeverReachesTheDocumentOrTheOtherWindow) {
    wxFrame* first = Frame()->GetActiveChild();
    ASSERT_NE(first, nullptr);
    plat::CSpreadSheet* firstGrid = ShownGrid(first);
    const int rx = programtest::ColumnTitled(firstGrid, "Receive Frequency");
    ASSERT_GT(rx, 0);
    ASSERT_TRUE(suitetest::TypeInCell(firstGrid, rx, 2, "146.94"));
    ASSERT_TRUE(suitetest::ClickCell(firstGrid, rx, 5));
    auto* doc = dynamic_cast<CBaseDocument*>(ActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(+doc->GetMemoryChannel(1, 1)->rxFrequency, 146940000u);

    ASSERT_TRUE(ChooseMenu(kNewWindow));
    ASSERT_TRUE(suitetest::WaitFor([&] { return Frame()->GetActiveChild() != first; }, 5000));
    plat::CSpreadSheet* secondGrid = ShownGrid(Frame()->GetActiveChild());
    ASSERT_TRUE(secondGrid && secondGrid != firstGrid);
    ASSERT_EQ(programtest::CellText(secondGrid, rx, 2), "146.94000");

    std::vector<wxString> shown;
    const auto previous = plat::SetUnexpectedMessageBoxHandler([&](const plat::MessageBoxCall& call) {
        shown.push_back(call.text);
        for (int round = 0; round < 5 && wxTheApp->HasPendingEvents(); ++round)
            wxTheApp->ProcessPendingEvents();
        return IDOK;
    });
    const bool typed = suitetest::TypeInCell(secondGrid, rx, 2, "100");
    plat::SetUnexpectedMessageBoxHandler(previous);
    ASSERT_TRUE(typed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].StartsWith("Enter a valid Receive Frequency")) << shown[0];
    EXPECT_EQ(programtest::CellText(secondGrid, rx, 2), "100.00000"); // the refused entry, kept for the user
    EXPECT_EQ(+doc->GetMemoryChannel(1, 1)->rxFrequency, 146940000u);
    EXPECT_EQ(+doc->GetMemoryChannel(1, 1)->inUse, 1);
    EXPECT_EQ(programtest::CellText(firstGrid, rx, 2), "146.94000");
}

// Every command the main window offers, walked as the user meets it: the items of the menu bar shown and of
// its submenus (the radio module's own menus with a document) and the toolbar's buttons, without a document
// and with an FTM-300 document of a few channels, two of them selected, and text on the clipboard. Each is
// asked for its state as the menu asks when it opens and the toolbar when the window goes idle. One offered
// is sent as its item sends it and must change something the user sees: a window, the document, the grid,
// the clipboard, a bar, a check mark. One withheld is sent all the same and must change nothing (a refusal
// in words aside): it could have acted.
class CommandWalk : public programtest::HostTest {
protected:
    void SetUp() override {
        m_previousHandler = plat::SetUnexpectedMessageBoxHandler(
            [](const plat::MessageBoxCall& call) { return plat::EscapeAnswer(call.style); });
        // The Wayfarer program installed, so that its list is offered too.
        programtest::InstallWayfarer();
        HostTest::SetUp();
        // A file among the recent ones, so that the File menu lists one.
        const wxString saved = wxString::FromUTF8(suitetest::MakeTempDir("files")) + "/club.FTM300";
        wxDocument* doc = ActiveDocument();
        ASSERT_TRUE(doc && doc->OnSaveDocument(saved));
        app->GetDocManager()->AddFileToHistory(saved);
        // Exit as far as the close it asks for; the host stays for the next command.
        Frame()->Bind(wxEVT_CLOSE_WINDOW, &CommandWalk::OnClose, this);
    }
    void TearDown() override {
        m_ending = true;
        plat::SetUnexpectedMessageBoxHandler(m_previousHandler);
        HostTest::TearDown();
    }

    void OnClose(wxCloseEvent& event) {
        if (m_ending || !event.CanVeto()) {
            event.Skip();
            return;
        }
        ++m_closes;
        event.Veto();
    }

    // What the user sees, as far as a command can change it.
    struct Scene {
        std::set<wxWindow*> windows;   // top-level windows on screen
        std::vector<wxWindow*> frames; // document and list windows
        wxWindow* active = nullptr;
        std::vector<wxString> documents; // each one's file and modified mark
        std::vector<wxString> grid;      // the active grid: sheet, cursor, selection, columns shown, texts
        wxString clipboard;
        std::vector<bool> marks; // the bars shown, the check marks of the menus
        int dialogs = 0, closes = 0;
        size_t boxes = 0;
        bool operator==(const Scene&) const = default;
    };

    // What differs between two scenes, in words.
    static std::string Changes(const Scene& a, const Scene& b) {
        std::string changes;
        auto note = [&](bool differs, const char* what) {
            if (differs)
                changes += std::string(changes.empty() ? "" : ", ") + what;
        };
        note(a.windows != b.windows, "windows on screen");
        note(a.frames != b.frames || a.active != b.active, "document windows");
        note(a.documents != b.documents, "documents");
        for (size_t i = 0; i < std::min(a.grid.size(), b.grid.size()) && a.grid.size() == b.grid.size(); ++i)
            if (a.grid[i] != b.grid[i]) {
                changes += std::string(changes.empty() ? "" : ", ") + "grid \"" + a.grid[i].utf8_string() +
                           "\" became \"" + b.grid[i].utf8_string() + "\"";
                break;
            }
        note(a.grid.size() != b.grid.size(), "grid");
        note(a.clipboard != b.clipboard, "clipboard");
        note(a.marks != b.marks, "bars or check marks");
        note(a.dialogs != b.dialogs, "dialogs");
        note(a.boxes != b.boxes, "message boxes");
        note(a.closes != b.closes, "close asked");
        return changes;
    }

    Scene Look() {
        Scene scene;
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown() && !w->IsBeingDeleted())
                scene.windows.insert(w);
        for (wxWindow* w : Frame()->GetClientWindow()->GetChildren())
            if (dynamic_cast<wxMDIChildFrame*>(w) && !w->IsBeingDeleted())
                scene.frames.push_back(w);
        scene.active = Frame()->GetActiveChild();
        for (wxDocument* doc : app->GetDocManager()->GetDocumentsVector())
            scene.documents.push_back(doc->GetFilename() + "|" + doc->GetTitle() +
                                      (doc->IsModified() ? "*" : ""));
        if (plat::CSpreadSheet* grid = Grid()) {
            grid->SetSheet(grid->GetActiveSheet());
            scene.grid.push_back(wxString::Format(
                "sheet %d of %d, cell %d,%d, rows %d", grid->GetActiveSheet(), grid->GetSheetCount(),
                grid->GetActiveCol(), grid->GetActiveRow(), grid->GetMaxRows()));
            for (int i = 0; i < grid->GetSelectionCount(); ++i) {
                int col = 0, row = 0, col2 = 0, row2 = 0;
                grid->GetSelection(i, &col, &row, &col2, &row2);
                scene.grid.push_back(wxString::Format("selected %d,%d-%d,%d", col, row, col2, row2));
            }
            wxString shown;
            for (int col = 1; col <= grid->GetMaxCols(); ++col) {
                grid->SetCol(col);
                shown += grid->GetColHidden() ? '-' : '+';
            }
            scene.grid.push_back(shown);
            for (int row = 0; row <= kChannels + 1; ++row)
                for (int col = 1; col <= grid->GetMaxCols(); ++col)
                    scene.grid.push_back(programtest::CellText(grid, col, row));
        }
        if (wxTheClipboard->Open()) {
            wxTextDataObject text;
            if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text))
                scene.clipboard = text.GetText();
            wxTheClipboard->Close();
        }
        scene.marks = {Frame()->GetToolBar()->IsShown(), Frame()->GetStatusBar()->IsShown()};
        if (wxMenuBar* bar = MenuOwner()->GetMenuBar())
            for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
                bar->GetMenu(m)->UpdateUI(MenuOwner()->GetEventHandler());
                for (wxMenuItem* item : Items(bar->GetMenu(m)))
                    if (item->IsCheckable())
                        scene.marks.push_back(item->IsChecked());
            }
        scene.dialogs = m_answer.calls + m_print.calls;
        scene.boxes = m_boxes.Calls().size();
        scene.closes = m_closes;
        return scene;
    }

    // Every command item of the menu and of its submenus.
    static std::vector<wxMenuItem*> Items(wxMenu* menu) {
        std::vector<wxMenuItem*> items;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSubMenu())
                for (wxMenuItem* inner : Items(item->GetSubMenu()))
                    items.push_back(inner);
            else if (!item->IsSeparator())
                items.push_back(item);
        }
        return items;
    }

    // The program as the user finds it before a command: no window but the main one, both bars shown, and
    // with a document a new FTM-300 document of a few channels, the second and third selected, and channel
    // text on the clipboard.
    void Reset(bool withDocument) {
        for (wxWindow* w : Look().windows)
            if (w != Frame())
                w->Close(true);
        for (wxDocument* doc : app->GetDocManager()->GetDocumentsVector())
            doc->Modify(false);
        app->GetDocManager()->CloseDocuments(true);
        std::vector<wxWeakRef<wxWindow>> frames;
        for (wxWindow* w : Frame()->GetClientWindow()->GetChildren())
            if (dynamic_cast<wxMDIChildFrame*>(w))
                frames.emplace_back(w);
        for (auto& w : frames)
            if (w)
                w->Close(true);
        ASSERT_TRUE(suitetest::WaitFor([&] {
            const Scene scene = Look();
            return scene.frames.empty() && scene.windows == std::set<wxWindow*>{Frame()};
        })) << "the last command's windows stay";
        if (!Frame()->GetToolBar()->IsShown() || !Frame()->GetStatusBar()->IsShown()) {
            Frame()->GetToolBar()->Show();
            Frame()->GetStatusBar()->Show();
            Frame()->SendSizeEvent();
        }
        if (!withDocument)
            return;
        wxCommandEvent fileNew(wxEVT_MENU, plat::CommandToId(57600));
        Frame()->ProcessWindowEvent(fileNew);
        plat::CSpreadSheet* grid = ShownGrid();
        ASSERT_NE(grid, nullptr);
        auto* view = dynamic_cast<plat::MessageTarget*>(ActiveDocument()->GetFirstView());
        ASSERT_NE(view, nullptr);
        const DWORD frequencies[kChannels] = {146520000, 145500000, 147000000, 144390000, 146940000};
        for (int row = 1; row <= kChannels; ++row) {
            StdMemory channel{};
            channel.inUse = 1;
            channel.rxFrequency = channel.txFrequency = frequencies[row - 1];
            channel.txPower = 2;
            ::SendMessage(view->GetSafeHwnd(), UM_WRITE_CHANNEL, static_cast<WPARAM>(row),
                          reinterpret_cast<LPARAM>(&channel));
        }
        ActiveDocument()->Modify(false);
        grid->SetSheet(grid->GetActiveSheet());
        grid->SetActiveCell(1, 2);
        grid->SetSelection(-1, 2, -1, 3);
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject("Receive Frequency\r\n147.55500\r\n"));
        wxTheClipboard->Close();
        plat::ClipboardWritten();
    }

    // One command of the walk: where the user finds it, and its id.
    struct Command {
        std::string where;
        int id;
        bool tool;
    };
    std::vector<Command> Commands() {
        std::vector<Command> commands;
        wxMenuBar* bar = MenuOwner()->GetMenuBar();
        for (size_t m = 0; m < bar->GetMenuCount(); ++m)
            for (wxMenuItem* item : Items(bar->GetMenu(m)))
                commands.push_back(
                    {(bar->GetMenuLabelText(m) + " > " + item->GetItemLabelText()).utf8_string(),
                     item->GetId(), false});
        wxToolBar* tools = Frame()->GetToolBar();
        for (size_t i = 0; i < tools->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
            if (tool->IsButton())
                commands.push_back(
                    {("toolbar button " + tool->GetShortHelp()).utf8_string(), tool->GetId(), true});
        }
        return commands;
    }

    // Asks the command's state as its menu asks when it opens, or the toolbar when the window goes idle; then
    // sends it as the item or the button does. Whether it was offered.
    bool Send(const Command& command) {
        if (command.tool) {
            wxToolBar* tools = Frame()->GetToolBar();
            tools->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
            const bool offered = tools->GetToolEnabled(command.id);
            wxCommandEvent press(wxEVT_TOOL, command.id);
            press.SetEventObject(tools);
            tools->ProcessWindowEvent(press);
            return offered;
        }
        wxFrame* owner = MenuOwner();
        wxMenu* menu = nullptr;
        wxMenuItem* item = owner->GetMenuBar()->FindItem(command.id, &menu);
        if (!item) {
            ADD_FAILURE() << "no longer on the menu";
            return false;
        }
        menu->UpdateUI(owner->GetEventHandler());
        const bool offered = item->IsEnabled();
        wxCommandEvent choose(wxEVT_MENU, command.id);
        choose.SetEventObject(menu);
        if (item->IsCheckable())
            choose.SetInt(!item->IsChecked());
        Frame()->ProcessWindowEvent(choose);
        return offered;
    }

    // Walks every command of the state; the commands withheld.
    std::set<UINT> Walk(bool withDocument) {
        std::set<UINT> withheld;
        Reset(withDocument);
        for (const Command& command : Commands()) {
            SCOPED_TRACE(command.where + " (" + std::to_string(plat::IdToCommand(command.id)) + ")");
            // Check for updates starts the updater, a program of its own, beside the host.
            if (plat::IdToCommand(command.id) == ID_CHECK_FOR_UPDATES)
                continue;
            Reset(withDocument);
            if (HasFatalFailure())
                return withheld;
            const Scene before = Look();
            if (Send(command)) {
                EXPECT_TRUE(suitetest::WaitFor([&] { return !(Look() == before); }, 5000))
                    << "offered, and does nothing";
            } else {
                withheld.insert(plat::IdToCommand(command.id));
                // A refusal in words is what a command without anything to act on may say.
                suitetest::WaitFor([&] { return !(Look() == before); }, 1000);
                Scene after = Look();
                after.boxes = before.boxes;
                EXPECT_TRUE(after == before) << "withheld, and acts when sent: " << Changes(before, after);
            }
        }
        return withheld;
    }

    static constexpr int kChannels = 5;
    suitetest::ClipboardLock m_clipboardLock;
    plat::ScriptedMessageBoxes m_boxes;
    plat::UnexpectedMessageBoxHandler m_previousHandler;
    suitetest::DialogAnswerer m_answer{[](wxDialog*) { return wxID_CANCEL; }};
    suitetest::PrintDialogAnswerer m_print{suitetest::PrintChoice{}};
    int m_closes = 0;
    bool m_ending = false;
};

TEST_F(CommandWalk, EveryCommandOfferedActsAndEveryCommandWithheldCannot) {
    {
        SCOPED_TRACE("no document");
        Walk(false);
    }
    SCOPED_TRACE("an FTM-300 document");
    const std::set<UINT> withheld = Walk(true);
    // With channels selected everything is offered but what waits for an earlier command: Undo Sort for a
    // sort, Find Next for a find.
    EXPECT_EQ(withheld, (std::set<UINT>{32787, 32790}));
}

} // namespace
