// The host started in-process with the test radio module: start-up with a new document or a file, the
// command line, the main frame's messages and commands, the update timer, the about box and the shut-down
// order.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/ModuleLoader.h"
#include "Hostmain/UpdatePrompt.h"
#include "Hostmain/tests/gui/HostTestSupport.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Listmill/WayfarerFrame.h"
#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/NamedWindow.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/ChildFrame.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeBandPlan.h"
#include "testing/UserActions.h"

namespace {

using hosttest::CountLines;
using hosttest::ReadLines;

// A band plan whose calls outlive it.
class RecordingBandPlan : public suitetest::FakeBandPlan {
public:
    // The vector belongs to the test and must outlive each plan made with it, because the
    // destructor still writes to it.
    explicit RecordingBandPlan(std::vector<wxString>* out) : m_out(out) {}
    // Calls reach the vector only when the plan is destroyed. A test that finds them there has
    // therefore also shown that the host let go of the service.
    ~RecordingBandPlan() override { m_out->insert(m_out->end(), calls.begin(), calls.end()); }

private:
    std::vector<wxString>* m_out;
};

// Gives each test its own module folder, log and application object. The application is built but
// not started, so a test can set hooks, settings or scripted boxes before it calls Start.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = hosttest::StartModuleLog();
        // One library with the template export and one without, so every ordinary start also
        // passes over a candidate that must be rejected.
        folder = hosttest::MakeModuleFolder({"TestRadio_V5.so", "NoEntry_V5.so"});
        app = std::make_unique<CDocViewFromDLLApp>(wxString::FromUTF8(folder));
    }

    // Also runs after tests that have ended the host themselves; the check for a null app in
    // Shutdown covers those that reset it.
    void TearDown() override { Shutdown(); }

    // False means that the program is to end, which is not always a failure: printing from the
    // command line ends this way too.
    bool Start(std::vector<wxString> args = {}) { return app->InitInstance(args); }

    // Closes the frame as the user would (changes dropped) and ends the application.
    void Shutdown() {
        if (app)
            programtest::CloseHost(app);
    }

    CMainFrame* Frame() const { return app->GetMainFrame(); }
    // Returns a copy of the list, so a caller may close documents while looping over the result.
    std::vector<wxDocument*> Documents() const {
        const wxDocVector docs = app->GetDocManager()->GetDocumentsVector();
        return std::vector<wxDocument*>(docs.begin(), docs.end());
    }
    // Null when no tab is active, when the active tab is not a document's (a list window, for
    // example), or when it has no view.
    wxDocument* ActiveDocument() const {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(Frame()->GetActiveChild());
        return child && child->GetView() ? child->GetView()->GetDocument() : nullptr;
    }
    // Goes straight to the frame's window and returns after the command was handled. No menu is
    // involved, so it also works for a command that the visible menu lacks.
    void Command(UINT command) { SendMessage(Frame()->GetSafeHwnd(), WM_COMMAND, command, 0); }
    // Chooses the command from the menu bar the user sees: the active document's, else the main frame's.
    void ChooseFromMenu(UINT command) {
        wxFrame* shown =
            Frame()->GetActiveChild() ? static_cast<wxFrame*>(Frame()->GetActiveChild()) : Frame();
        suitetest::ChooseMenuBarItem(shown, plat::CommandToId(command));
    }
    // Each call makes a new temporary folder, so equal names do not collide. The stream is a
    // temporary object and is closed at the end of its statement, so the text is on disk before
    // the path is returned.
    std::string File(const std::string& name, const std::string& text) {
        const std::string path = suitetest::MakeTempDir("files") + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    std::string log;
    std::string folder;
    std::unique_ptr<CDocViewFromDLLApp> app;
};

TEST_F(HostTest, StartsWithANewDocumentInATabOfTheMainFrame) {
    ASSERT_TRUE(Start());
    // The folder holds two libraries, but the one without the export does not count.
    EXPECT_EQ(app->GetModuleCount(), 1);
    EXPECT_EQ(app->GetDocManager()->GetMyDocumentCount(), 1);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetTitle(), "TestRadio Untitled1");
    EXPECT_EQ(ActiveDocument(), Documents()[0]);
    EXPECT_EQ(Frame()->GetTitle(), "Wavesmith");
    EXPECT_EQ(wxTheApp->GetTopWindow(), Frame());

    // Menu 130, toolbar 130, status bar with the three key indicators.
    wxMenuBar* menus = Frame()->GetMenuBar();
    // Asserted rather than expected, because the lines below dereference the pointer.
    ASSERT_NE(menus, nullptr);
    EXPECT_NE(menus->FindItem(plat::CommandToId(ID_FILE_NEW)), nullptr);
    EXPECT_NE(menus->FindItem(plat::CommandToId(ID_APP_ABOUT)), nullptr);
    EXPECT_EQ(menus->FindItem(plat::CommandToId(ID_FILE_MRU_FILE1)), nullptr)
        << "placeholder left in the menu";
    ASSERT_NE(Frame()->GetToolBar(), nullptr);
    EXPECT_NE(Frame()->GetToolBar()->FindById(plat::CommandToId(ID_FILE_OPEN)), nullptr);
    ASSERT_NE(Frame()->GetStatusBar(), nullptr);
    // Field 0 takes the prompts and messages; the other three are the key indicators.
    EXPECT_EQ(Frame()->GetStatusBar()->GetFieldsCount(), 4);
    // The stored command line is gone once start-up is over.
    EXPECT_TRUE(plat::CommandLine().empty());
    // The start-up picture was up while the module gave its template, and is gone now.
    EXPECT_EQ(CountLines(ReadLines(log), "splash shown"), 1);
    // The picture is destroyed at the next idle time, which a loaded machine can put off for a while.
    suitetest::RunEventLoopUntil([] { return wxTopLevelWindows.size() == 1; }, 5000);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(w, Frame()) << "left open: " << w->GetClassInfo()->GetClassName();
}

// Sends the highlight event that a menu would send while the pointer rests on an item, then reads
// the prompt from the first status field.
TEST_F(HostTest, MenuPromptsComeFromTheStringOfTheCommand) {
    ASSERT_TRUE(Start());
    const std::pair<UINT, const char*> prompts[] = {
        {ID_FILE_NEW, "Create a new document"},
        {ID_OPEN_WAYFARER_LIST, "Open the Wayfarer list"},
        // Strings of these numbers are the list form's captions ("Modules", "Name", ...): their menu items
        // carry their prompts.
        {ID_RFINDER_SEARCH, "Search the RFinder repeater directory on the web"},
        {ID_RADIOREFERENCE_SEARCH, "Search the RadioReference frequency directory"},
        {ID_REPEATERBOOK_SEARCH, "Search the RepeaterBook repeater directory"},
        {ID_FREQUENCY_LISTS, "Show the built-in lists of common service frequencies"}};
    for (const auto& [command, prompt] : prompts) {
        // Overwrites the prompt of the previous round, so a command that sets no text fails with
        // "before" instead of passing on an old value.
        Frame()->SetStatusText("before");
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, plat::CommandToId(command));
        highlight.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(highlight);
        EXPECT_EQ(Frame()->GetStatusBar()->GetStatusText(0), prompt) << command;
    }
}

// The order matters because the code of the documents and of the template lies in the module:
// unloading the library first would leave their destructors pointing at unmapped memory.
TEST_F(HostTest, ShutDownUnloadsTheModulesAfterTheDocumentsAndTemplates) {
    ASSERT_TRUE(Start());
    const std::string module = folder + "/TestRadio_V5.so";
    // RTLD_NOLOAD loads nothing; it gives a handle only if the library is already in the process.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // A successful query adds a reference of its own. Without this dlclose the module would stay
    // loaded and the check after the shut-down would fail.
    dlclose(handle);
    Shutdown();
    EXPECT_EQ(dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "module still loaded";
    const auto lines = ReadLines(log);
    // Guards the index arithmetic below: with fewer than three lines, size() - 3 would wrap round,
    // as the type is unsigned.
    ASSERT_GE(lines.size(), 3u);
    // Only the last three lines are compared, since start-up has already written others to the
    // log.
    EXPECT_EQ(lines[lines.size() - 3], "document deleted");
    EXPECT_EQ(lines[lines.size() - 2], "template deleted");
    EXPECT_EQ(lines.back(), "module unloaded");
    // The frame stored its placement on the way out.
    const auto placement = plat::Registry::User().ReadBinary(kHostSettingsKey, "MainWindow");
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->size(), 44u);
}

// Runs the host twice on the same settings: the first run opens the file from its argument and the
// second finds it in the recent list.
TEST_F(HostTest, OpensTheFileOnTheCommandLineAndRemembersIt) {
    const std::string path = File("first.TESTRADIO", "channels");
    ASSERT_TRUE(Start({wxString::FromUTF8(path)}));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetFilename(), wxString::FromUTF8(path));
    EXPECT_EQ(CountLines(ReadLines(log), "document opened"), 1);
    Shutdown();
    // Read after the shut-down, so the check does not depend on whether the entry is written on
    // opening or on closing.
    EXPECT_EQ(plat::Registry::User().ReadString(kRecentFilesKey, "File1"), wxString::FromUTF8(path));

    // The next run lists it among the recent files.
    app = std::make_unique<CDocViewFromDLLApp>(wxString::FromUTF8(folder));
    // Started without arguments, so the document now open is a new one and the file can come only
    // from the recent list.
    ASSERT_TRUE(Start());
    ASSERT_EQ(app->GetDocManager()->GetHistoryFilesCount(), 1u);
    EXPECT_EQ(app->GetDocManager()->GetHistoryFile(0), wxString::FromUTF8(path));
    EXPECT_EQ(app->GetDocManager()->GetFileHistory()->GetMaxFiles(), kRecentFileCount);
    // Chosen from the menu, it opens beside the new document.
    wxCommandEvent recent(wxEVT_MENU, wxID_FILE1);
    recent.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(recent);
    // The untitled document from the start plus the file just chosen; opening does not replace the
    // untitled one.
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(ActiveDocument()->GetFilename(), wxString::FromUTF8(path));
}

// A failed open must not end the start-up. The host falls back to the document it would have made
// without an argument.
TEST_F(HostTest, AFileThatCannotBeOpenedGivesANewDocumentAndTheProgramRuns) {
    plat::ScriptedMessageBoxes boxes;
    // Scripts an answer in advance, so an error box cannot stop the test waiting for a user.
    boxes.Answer(IDOK);
    ASSERT_TRUE(Start({"/nowhere/missing.TESTRADIO"}));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(Documents()[0]->GetFilename().empty());
    // The number is still 1, so the failed attempt used up no untitled name.
    EXPECT_EQ(Documents()[0]->GetTitle(), "TestRadio Untitled1");
}

// Covers a folder whose only candidate lacks the export: it matches the name pattern, yet leaves
// the host without a template.
TEST_F(HostTest, WithoutAModuleTheUserIsToldAndNothingStaysOpen) {
    // Replaces the application from SetUp, which was never started and so has no frame to close.
    app = std::make_unique<CDocViewFromDLLApp>(
        wxString::FromUTF8(hosttest::MakeModuleFolder({"NoEntry_V5.so"})));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(Start());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // There is no main frame at this point that could own the box.
    EXPECT_EQ(boxes.Calls()[0].owner, nullptr);
    // The style also carries the button bits, so the icon is masked out before comparing.
    EXPECT_EQ(boxes.Calls()[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(boxes.Calls()[0].text, "No radio module could be loaded, so Wavesmith cannot start.");
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    EXPECT_EQ(app->GetDocManager(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
}

// Opens a window with the updater's class and title in this process; the host recognises a running
// updater by these two names.
TEST_F(HostTest, DoesNotStartWhileTheUpdaterRuns) {
    plat::NamedWindowServer updater;
    // The server object has to live until Start has returned, since its window is what the host
    // looks for. The handler only answers 0.
    ASSERT_TRUE(
        updater.Open(kUpdaterWindowClass, kUpdaterWindowTitle, [](const plat::CrossMessage&) { return 0; }));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(Start());
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    // An empty log shows that the host looks for the updater before it touches any module, so no
    // library is in use while files are being replaced.
    EXPECT_TRUE(ReadLines(log).empty()) << "modules were loaded";
    // The user is told why nothing opens.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
    EXPECT_TRUE(boxes.Calls()[0].text.Contains("updater is at work")) << boxes.Calls()[0].text;
}

// The loader takes the text between "/m:" and "RadioData" as the model, so this argument gives
// TestRadio and the library TestRadio_V5.so.
TEST_F(HostTest, ModelSwitchStartsWithThatModulesDocument) {
    ASSERT_TRUE(Start({"/m:TestRadioRadioData"}));
    EXPECT_EQ(app->GetModuleCount(), 1);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0]->GetTitle(), "TestRadio Untitled1");
    EXPECT_TRUE(plat::CommandLine().empty());
}

TEST_F(HostTest, WayfarerSwitchOpensTheListWindowInsteadOfADocument) {
    // No Wayfarer installation: the command would be disabled, the switch opens the window all the same.
    const auto listWindows = [this] {
        int n = 0;
        for (wxWindow* w : Frame()->GetClientWindow()->GetChildren())
            n += dynamic_cast<CWayfarerFrame*>(w) != nullptr && w->GetLabel() == "Wayfarer List";
        return n;
    };
    // Both spellings must work, so the comparison has to ignore case for the switch and for the
    // name.
    for (const char* line : {"/M:WAYFARER", "/m:wayfarer"}) {
        SCOPED_TRACE(line);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        ASSERT_TRUE(Start({line}));
        EXPECT_TRUE(Documents().empty());
        EXPECT_EQ(listWindows(), 1);
        // Exactly one box: the missing installation is reported once, and the window opens all the
        // same.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "File not found.\n");
        EXPECT_FALSE(Frame()->IsWayfarerFound());
        Shutdown();
        // Each round needs a new application object, and the last one made here serves the start
        // after the loop.
        app = std::make_unique<CDocViewFromDLLApp>(wxString::FromUTF8(folder));
    }
    // Anything more and it is an ordinary command line.
    ASSERT_TRUE(Start({"/M:WAYFARER", "/x"}));
    EXPECT_EQ(listWindows(), 0);
    EXPECT_EQ(Documents().size(), 1u);
}

// The result is false although the printing succeeds, because the program has nothing left to do
// afterwards. The log line tells this apart from a failed start.
TEST_F(HostTest, PrintSwitchPrintsTheFileAndEnds) {
    const std::string path = File("print.TESTRADIO", "to paper");
    EXPECT_FALSE(Start({"/p", wxString::FromUTF8(path)}));
    EXPECT_EQ(CountLines(ReadLines(log), "print"), 1);
    EXPECT_EQ(app->GetMainFrame(), nullptr);
}

// Libraries reach the host only through messages to its window, so the return values checked here
// are the contract they rely on.
TEST_F(HostTest, FrameAnswersTheLibrariesQuestions) {
    ASSERT_TRUE(Start());
    const HWND frame = Frame()->GetSafeHwnd();
    // A pointer travels as the integer result of the message; the comparison is therefore by
    // address, not by content.
    EXPECT_EQ(SendMessage(frame, UM_GET_LANGUAGE_MODULE, 0, 0), reinterpret_cast<LRESULT>(GetLangResInst()));
    EXPECT_EQ(SendMessage(frame, UM_GET_MENU_BAR, 0, 0), reinterpret_cast<LRESULT>(Frame()->GetMenuBar()));
    // These notices only have to be acknowledged with 1, even with both parameters zero and none
    // of the windows open.
    for (UINT notice :
         {UM_WRITE_CHANNEL, UM_LIST_FRAME_CLOSED, UM_RFINDER_FRAME_CLOSED, UM_RADIOREFERENCE_FRAME_CLOSED,
          UM_REPEATERBOOK_FRAME_CLOSED, UM_FREQUENCY_LISTS_CLOSED})
        EXPECT_EQ(SendMessage(frame, notice, 0, 0), 1) << std::hex << notice;

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The message carries a bare pointer to UTF-16 text, so the string must stay alive until
    // SendMessage returns.
    const std::u16string text = u"Done.\nAll rows written.";
    EXPECT_EQ(SendMessage(frame, UM_SHOW_MESSAGE, 0, reinterpret_cast<LPARAM>(text.c_str())), 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Done.\nAll rows written.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
    EXPECT_EQ(boxes.Calls()[0].owner, frame);
}

TEST_F(HostTest, UpdateCheckRunsOnceHalfASecondAfterStartUnlessATransferStarts) {
    int checks = 0;
    // The hook takes the place of the real check and must be set before Start, which sets the
    // timer going.
    app->GetHooks().updateCheck = [&](CMainFrame&) { ++checks; };
    ASSERT_TRUE(Start());
    EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return checks > 0; }, 5000));
    // The condition is never true, so this simply runs events for 700 ms. That is longer than the
    // timer's half second, so a timer that repeated would raise the count to 2.
    suitetest::RunEventLoopUntil([] { return false; }, 700);
    EXPECT_EQ(checks, 1);
    Shutdown();

    checks = 0;
    app = std::make_unique<CDocViewFromDLLApp>(wxString::FromUTF8(folder));
    // The hook belongs to the application object, so the second one needs it set again.
    app->GetHooks().updateCheck = [&](CMainFrame&) { ++checks; };
    ASSERT_TRUE(Start());
    // Sent right after the start, before the event loop has run, so it arrives ahead of the timer.
    EXPECT_EQ(SendMessage(Frame()->GetSafeHwnd(), UM_TRANSFER_ACTIVE, 1, 0), 0);
    // Waits twice the timer's delay before concluding that the check was dropped.
    suitetest::RunEventLoopUntil([] { return false; }, 1000);
    EXPECT_EQ(checks, 0);
}

TEST_F(HostTest, CheckForUpdatesNeedsTheUpdatersFile) {
    ASSERT_TRUE(Start());
    // The test program's folder holds no updater.
    ASSERT_FALSE(wxFileName::FileExists(UpdaterPath(Frame()->GetHostFolder())));
    // Asks for the command's state as the toolkit does before it shows a menu, without opening
    // one.
    wxUpdateUIEvent e(plat::CommandToId(ID_CHECK_FOR_UPDATES));
    e.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(e);
    // Shows that a handler answered at all; the value of GetEnabled means something only then.
    EXPECT_TRUE(e.GetSetEnabled());
    EXPECT_FALSE(e.GetEnabled());
}

// Runs the restart twice on one host: first with a changed document whose save question is
// cancelled, then with nothing left to ask.
TEST_F(HostTest, RestartClosesAsExitDoesUnlessADocumentIsKept) {
    ASSERT_TRUE(Start());
    ASSERT_FALSE(Documents().empty());
    Documents()[0]->Modify(true);
    // Becomes null when the frame is destroyed. A plain pointer would dangle and could not show
    // whether the window has gone.
    wxWeakRef<CMainFrame> frame(Frame());
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDCANCEL);
        // The 1 acknowledges the request and does not mean that the host has closed, so the save
        // question is waited for below.
        EXPECT_EQ(SendMessage(frame->GetSafeHwnd(), UM_RESTART_HOST, 0, 0), 1);
        suitetest::RunEventLoopUntil([&] { return !boxes.Calls().empty(); }, 3000);
        ASSERT_EQ(boxes.Calls().size(), 1u) << "the document is asked to save";
        // Leaves time for a delayed destruction, so the next check does not pass merely because it
        // looked too early.
        suitetest::RunEventLoopUntil([] { return false; }, 200);
        EXPECT_TRUE(frame) << "a kept document keeps the host";
    }
    // Without changes there is no question to answer, so this round needs no scripted box.
    Documents()[0]->Modify(false);
    EXPECT_EQ(SendMessage(frame->GetSafeHwnd(), UM_RESTART_HOST, 0, 0), 1);
    EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return !frame; }, 5000));
    // The frame is already gone, so only the application's own end is left. Resetting app makes
    // the Shutdown in TearDown do nothing.
    app->ExitInstance();
    app.reset();
}

// Runs each row of the table with two commands, every time on a newly started host, and checks
// which document the radio's data went to.
TEST_F(HostTest, GetDataOpensAFreshDocumentWhenTheSettingAsks) {
    const std::string named = File("named.TESTRADIO", "kept");
    struct Case {
        const char* name;
        // Empty means that the value is absent from the settings, which is different from a stored
        // 0.
        std::optional<DWORD> alwaysNew;
        bool openNamed;
        bool modify;
        // The number expected after the read: 1 when the active document is reused, 2 when a fresh
        // one is opened beside it.
        size_t documents;
        // The log line names the title of the document that was read into. A trailing " *" appears
        // for the one reused although it was changed.
        const char* getDataTo;
    };
    // In the third row the first document already holds Untitled1, so the fresh one is Untitled2.
    // In the last row the open document has a file name and used no number, so the fresh one is
    // Untitled1.
    const Case cases[] = {
        {"setting off", 0, true, true, 1, "get data named.TESTRADIO *"},
        {"untitled and unchanged", std::nullopt, false, false, 1, "get data TestRadio Untitled1"},
        {"untitled but changed", 1, false, true, 2, "get data TestRadio Untitled2"},
        {"named", 1, true, false, 2, "get data TestRadio Untitled1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous row stored, so an empty setting is really absent.
        plat::Registry::User().DeleteValue(kHostSettingsKey, "AlwaysNewFileWhenReading");
        // Tests whether the row has a value, not whether it is nonzero, so the 0 of the first row
        // is written too.
        if (c.alwaysNew)
            plat::Registry::User().WriteDword(kHostSettingsKey, "AlwaysNewFileWhenReading", *c.alwaysNew);
        // The command as the module's menu and its keys send it, and as the overview sends it.
        for (UINT command : {ID_RADIO_GETDATA, ID_GET_DATA_FROM_RADIO}) {
            SCOPED_TRACE(command);
            // Empties the log, because the counts below must not include lines from earlier
            // rounds.
            std::ofstream(log, std::ios::trunc).close();
            ASSERT_TRUE(Start(c.openNamed ? std::vector<wxString>{wxString::FromUTF8(named)}
                                          : std::vector<wxString>{}));
            if (c.modify)
                ActiveDocument()->Modify(true);
            // Sent to the active tab rather than to the main frame, as a command from the
            // document's own menu would be.
            wxCommandEvent menu(wxEVT_MENU, plat::CommandToId(command));
            Frame()->GetActiveChild()->ProcessWindowEvent(menu);
            // The read may begin after the command has returned, so the log is polled for up to
            // three seconds.
            EXPECT_TRUE(suitetest::RunEventLoopUntil(
                [&] { return CountLines(ReadLines(log), c.getDataTo) == 1; }, 3000))
                << ::testing::PrintToString(ReadLines(log));
            const auto lines = ReadLines(log);
            // Counts by prefix, whatever the title. The wait above looks for one particular line
            // and would miss a second read into another document.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.starts_with("get data "); }),
                      1)
                << "read once";
            EXPECT_EQ(Documents().size(), c.documents);
            Shutdown();
            app = std::make_unique<CDocViewFromDLLApp>(wxString::FromUTF8(folder));
        }
    }
}

TEST_F(HostTest, AboutShowsTheActiveModulesBoxElseTheBandPlanServices) {
    // Declared before the override, so it is destroyed after it and is still there for plans that
    // write their calls late.
    std::vector<wxString> calls;
    int created = 0;
    // Runs for each creation of the service, so created counts the objects made and not the calls
    // on them.
    svc::ScopedServiceOverride bandPlan(svc::BandPlanService, [&] {
        ++created;
        return svc::Creation(std::make_unique<RecordingBandPlan>(&calls));
    });
    ASSERT_TRUE(Start());
    // Start-up may create the service for its own purposes; only creations from here on matter.
    created = 0;
    // The test module's menu has no About: the command comes as a module's own would send it.
    Command(ID_APP_ABOUT);
    EXPECT_EQ(CountLines(ReadLines(log), "module about"), 1);
    EXPECT_EQ(created, 0) << "the band-plan service was created for a module's about box";

    // Deleting the last view also deletes the document, which would upset a loop over the live
    // list; Documents() gives a copy.
    for (wxDocument* doc : Documents())
        doc->DeleteAllViews();
    // Child frames disappear through the event loop. About falls to the main frame only when no
    // tab is active, so the test must wait for that.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return Frame()->GetActiveChild() == nullptr; }));
    ChooseFromMenu(ID_APP_ABOUT);
    // Minor and build are padded to two digits: 5, 2 and 7 would give 5.02.07.
    const wxString version =
        wxString::Format("%d.%02d.%02d", SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR, SUITE_VERSION_BUILD);
    // The call is in the vector only because the plan has been destroyed, so the host did not keep
    // the service after the box.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "About:Wavesmith Engine|" + version + "|" + GetLegalNotice(wxString()));

    Command(ID_HUB_COMMAND);
    // The second entry comes from a plan that has been destroyed in its turn.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "Command:0");
}

TEST_F(HostTest, AboutReportsABandPlanServiceThatCannotBeCreated) {
    // Start-up gets a service that works, so the failure under test can come only from the About
    // command.
    svc::ScopedServiceOverride bandPlan(
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); });
    ASSERT_TRUE(Start());
    // With a document open, the module would show its own box and the service would not be asked.
    for (wxDocument* doc : Documents())
        doc->DeleteAllViews();
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return Frame()->GetActiveChild() == nullptr; }));
    // Lies over the first override until the end of the test and makes every creation fail with
    // this code and description.
    svc::ScopedServiceOverride failing(svc::BandPlanService, REGDB_E_CLASSNOTREG, "Class not registered");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ChooseFromMenu(ID_APP_ABOUT);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The user sees the description that came with the failure, not the bare error code.
    EXPECT_EQ(boxes.Calls()[0].text, "Class not registered");
    EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
}

// Builds three documents in two ways, with File New and with the same-type command, on top of the
// one made at the start.
TEST_F(HostTest, CloseAllButThisKeepsOnlyTheActiveDocument) {
    ASSERT_TRUE(Start());
    Command(ID_FILE_NEW);
    Command(ID_NEW_SAME_TYPE);
    ASSERT_EQ(Documents().size(), 3u);
    // Kept to be compared by address at the end; the title shows that it is the newest of the
    // three.
    wxDocument* active = ActiveDocument();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetTitle(), "TestRadio Untitled3");
    Command(ID_CLOSE_ALL_BUT_THIS);
    // The other tabs close through the event loop, so the count is polled rather than read once.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return Documents().size() == 1; }));
    EXPECT_EQ(Documents()[0], active);
}

TEST_F(HostTest, TabMenuOffersTheDocumentCommandsWithoutTabGroups) {
    ASSERT_TRUE(Start());
    const std::unique_ptr<wxMenu> menu = Frame()->MakeTabMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> commands;
    // A separator is recorded as 0. The expected list contains none, so the test also fixes that
    // the menu has no separators.
    for (wxMenuItem* item : menu->GetMenuItems())
        commands.push_back(item->IsSeparator() ? 0 : plat::IdToCommand(item->GetId()));
    // Compares the whole list, so an added, missing or reordered entry fails as well.
    EXPECT_EQ(commands,
              (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, 57603, 57604, 57602, ID_CLOSE_ALL_BUT_THIS}));

    // The toolkit's tabs cannot be grouped: the commands stay disabled wherever they turn up.
    for (UINT command :
         {ID_NEW_HORZ_TAB_GROUP, ID_NEW_VERT_TAB_GROUP, ID_MOVE_TO_NEXT_GROUP, ID_MOVE_TO_PREV_GROUP}) {
        wxUpdateUIEvent update(plat::CommandToId(command));
        update.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(update);
        // Makes sure that the frame itself disabled the command, and that the event did not just
        // pass by unanswered.
        EXPECT_TRUE(update.GetSetEnabled());
        EXPECT_FALSE(update.GetEnabled()) << command;
    }
}

// The placement must be stored before Start, because the frame reads it when it is first shown.
TEST_F(HostTest, StoredPlacementIsAppliedAtTheFirstShowing) {
    CChildFrame::Placement p;
    // The four numbers are left, top, right and bottom: 840 - 40 gives a width of 800 and 630 - 30
    // a height of 600.
    p.normalPosition = {40, 30, 840, 630};
    const auto bytes = CChildFrame::EncodePlacement(p);
    plat::Registry::User().WriteBinary(kHostSettingsKey, "MainWindow", bytes.data(), bytes.size());
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->GetSize(), wxSize(800, 600));
}

} // namespace

namespace {

// The product's own radio module, when this build has it.
TEST(HostWithRealModule, StartsWithANewFtm300DocumentInATab) {
    const std::string module = std::string(HOST_PROGRAM_FOLDER) + "/FTM300_V5.so";
    // Loaded only to look for the export; RTLD_LOCAL keeps its symbols away from libraries loaded
    // later.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const bool hasEntry = dlsym(handle, kDocTemplateExport) != nullptr;
    // Closed before the skip decision, so the handle is released on both paths.
    dlclose(handle);
    if (!hasEntry)
        GTEST_SKIP() << "FTM300_V5.so with its template export is not built yet";

    // Starts from an empty folder and adds just the real module, so the loader can find no other
    // candidate.
    const std::string folder = hosttest::MakeModuleFolder({});
    std::filesystem::copy_file(module, folder + "/FTM300_V5.so");
    CDocViewFromDLLApp app(wxString::FromUTF8(folder));
    ASSERT_TRUE(app.InitInstance({"/m:FTM300RadioData"}));
    ASSERT_EQ(app.GetDocManager()->GetMyDocumentCount(), 1);
    wxString fileType;
    // The type identifier is the same word that follows "/m:" on the command line, the model name
    // with RadioData appended.
    app.GetDocManager()->GetMyTemplates()[0]->GetDocString(fileType, CMyMultiDocTemplate::regFileTypeId);
    EXPECT_EQ(fileType, "FTM300RadioData");
    // A copy of the list, used again below to clear the changed flags before closing.
    const wxDocVector docs = app.GetDocManager()->GetDocumentsVector();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0]->GetTitle().Contains("Untitled")) << docs[0]->GetTitle();
    EXPECT_NE(app.GetMainFrame()->GetActiveChild(), nullptr);

    // Help About from the document's menu shows the module's about box; OK closes it.
    std::vector<wxString> texts;
    {
        // Called with the dialog while it is open. The texts are copied out here, because the
        // labels are gone once the box is closed.
        suitetest::DialogAnswerer reader([&](wxDialog* d) {
            for (wxWindow* child : d->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child);
                    text && suitetest::Reachable(text, "text"))
                    texts.push_back(text->GetLabel());
            suitetest::ClickButton(d, wxID_OK);
            // Checked right after the click, so it is the button that ended the box and not the
            // value returned below.
            EXPECT_FALSE(d->IsModal()) << "OK left the box open";
            return wxID_ABORT;
        });
        ASSERT_TRUE(suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(app.GetMainFrame()->GetActiveChild()),
                                                 plat::CommandToId(ID_APP_ABOUT)));
        // Exactly one dialog appeared, so the module's box was not followed by one from the host.
        EXPECT_EQ(reader.calls, 1);
    }
    // Guards the two index accesses below.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "FTM-300 Wavesmith");
    EXPECT_TRUE(texts[1].StartsWith("Version 5.")) << texts[1];

    // Clears the changed flags, so closing has no reason to ask about saving.
    for (wxDocument* doc : docs)
        doc->Modify(false);
    wxWeakRef<CMainFrame> gone(app.GetMainFrame());
    app.GetMainFrame()->Close(true);
    // The frame is destroyed through the event loop, and ExitInstance must not run before it has
    // gone.
    suitetest::RunEventLoopUntil([&] { return !gone; });
    app.ExitInstance();
    // The application object still exists here, so it is ExitInstance, not the destructor, that
    // has unloaded the module.
    EXPECT_EQ(dlopen((folder + "/FTM300_V5.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

} // namespace
