// The host's list-window commands: finding the Wayfarer program and its database, each list window opened
// at most once and again after it closed, and the built-in frequency lists run from the frame.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/timer.h>

// Before the X11 headers of the host's test support, whose None is a macro.
#include "Listmill/WebDirectory.h"
#include "Platform/ServiceFetch.h"

#include "Caretaker/Caretaker.h"
#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/gui/HostTestSupport.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Listmill/BaseView.h"
#include "Listmill/FrequencyLists.h"
#include "Listmill/RepeaterBook.h"
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WayfarerView.h"
#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"
#include "testing/DialogAnswerer.h"
#include "testing/HttpServer.h"
#include "testing/PeProgram.h"

namespace {

namespace fs = std::filesystem;

// A list view that lists nothing and sends the close notice of its kind.
class EmptyListView : public CBaseView {
public:
    explicit EmptyListView(UINT notice) : m_notice(notice) {}
    UINT GetCloseNotification() const override { return m_notice; }

private:
    UINT m_notice;
};

// A list view whose search asks a directory that answers only after 40 seconds.
class WaitingListView : public CBaseView {
public:
    explicit WaitingListView(std::string url) : m_url(std::move(url)) {}
    UINT GetCloseNotification() const override { return UM_REPEATERBOOK_FRAME_CLOSED; }
    void OnInitialUpdate() override {
        plat::ServiceRequest request;
        request.service = "Slow Directory";
        request.url = m_url;
        std::string body;
        m_searchCancelled = plat::FetchAnswer(request, body).error == plat::HttpError::Cancelled;
    }

private:
    std::string m_url;
};

fs::path WayfarerFolder(int version) {
    CCaretaker caretaker;
    return fs::path(caretaker.GetAllUserCaretakerPath().utf8_string()) /
           wxString::Format("Wayfarer Version %d", version).utf8_string();
}

class ListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::StartModuleLog();
        folder = hosttest::MakeModuleFolder({"TestRadio_V5.so"});
        app = std::make_unique<CDocViewFromDLLApp>(wxString::FromUTF8(folder));
    }
    void TearDown() override { programtest::CloseHost(app); }
    CMainFrame* Frame() const { return app->GetMainFrame(); }
    void Command(UINT command) { SendMessage(Frame()->GetSafeHwnd(), WM_COMMAND, command, 0); }
    bool Enabled(UINT command) {
        wxUpdateUIEvent event(plat::CommandToId(command));
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }
    std::vector<CWayfarerFrame*> ListWindows(const wxString& title) const {
        std::vector<CWayfarerFrame*> found;
        for (wxWindow* w : Frame()->GetClientWindow()->GetChildren())
            if (auto* list = dynamic_cast<CWayfarerFrame*>(w);
                list && !list->IsBeingDeleted() && list->GetTitle() == title)
                found.push_back(list);
        return found;
    }

    std::string folder;
    std::unique_ptr<CDocViewFromDLLApp> app;
};

TEST_F(ListCommandsTest, NoWayfarerNoCommand) {
    // A program folder without a program that names its version is no Wayfarer installation either.
    const std::string programs = suitetest::MakeTempDir("wayfarer");
    std::ofstream(programs + "/Wayfarer For Repeaters.exe") << "MZ";
    plat::Registry::User().WriteString(kWayfarerInstallKey, "AppPath", wxString::FromUTF8(programs));
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_FALSE(Frame()->IsWayfarerFound());
    EXPECT_FALSE(Enabled(ID_OPEN_WAYFARER_LIST));
    EXPECT_FALSE(plat::Registry::User().ReadString(kHostSettingsKey, kWayfarerLocationValue).has_value());
}

TEST_F(ListCommandsTest, AWayfarerProgramOfVersionTenOrAboveInItsAppPathIsFound) {
    // The Windows program's own version resource decides: 9.9 is too old, 10.0 is found.
    const std::string programs = suitetest::MakeTempDir("wayfarer");
    plat::Registry::User().WriteString(kWayfarerInstallKey, "AppPath", wxString::FromUTF8(programs + "/"));
    std::ofstream(programs + "/Wayfarer For Repeaters.exe", std::ios::binary)
        << suitetest::MakePeProgram({9, 9, 0, 0});
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_FALSE(Frame()->IsWayfarerFound());
    TearDown();

    std::ofstream(programs + "/Wayfarer For Repeaters.exe", std::ios::binary)
        << suitetest::MakePeProgram({10, 0, 3, 0});
    app = std::make_unique<CDocViewFromDLLApp>(wxString::FromUTF8(folder));
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_TRUE(Frame()->IsWayfarerFound());
    const wxString database = wxString::FromUTF8(programs + "/~result.mdb");
    EXPECT_EQ(Frame()->GetWayfarerDatabasePath(), database);
    EXPECT_EQ(plat::Registry::User().ReadString(kHostSettingsKey, kWayfarerLocationValue).value_or(""),
              database);
}

TEST_F(ListCommandsTest, NewestWayfarerIsFoundAndItsListOpensOnce) {
    for (int version : {16, 19}) {
        fs::create_directories(WayfarerFolder(version));
        std::ofstream(WayfarerFolder(version) / "Wayfarer.ini") << "[Wayfarer]\n";
    }
    ASSERT_TRUE(app->InitInstance({}));
    const wxString database = wxString::FromUTF8((WayfarerFolder(19) / "~result.mdb").string());
    EXPECT_TRUE(Frame()->IsWayfarerFound());
    EXPECT_EQ(Frame()->GetWayfarerDatabasePath(), database);
    EXPECT_EQ(plat::Registry::User().ReadString(kHostSettingsKey, kWayfarerLocationValue).value_or(""),
              database);
    // Found, but the program has not made its list yet.
    EXPECT_FALSE(Enabled(ID_OPEN_WAYFARER_LIST));

    // An empty list, read through the SQLite driver that stands in for the Access one.
    auto& registry = plat::Registry::User();
    registry.WriteString(kWayfarerSettingsKey, kWayfarerDriverValue, "SQLite3");
    registry.WriteString(kWayfarerSettingsKey, kWayfarerConnectValue, "ODBC;DRIVER={%s};Database=%s");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.utf8_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE Result (Band TEXT, Output_Frequency TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(Enabled(ID_OPEN_WAYFARER_LIST));

    plat::ScriptedMessageBoxes boxes;
    Command(ID_OPEN_WAYFARER_LIST);
    ASSERT_EQ(ListWindows("Wayfarer List").size(), 1u);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(Enabled(ID_OPEN_WAYFARER_LIST));
    // The switch's way in skips the enabling test, but still opens one window only.
    Frame()->OpenWayfarerList();
    EXPECT_EQ(ListWindows("Wayfarer List").size(), 1u);

    ListWindows("Wayfarer List")[0]->Close();
    EXPECT_TRUE(Enabled(ID_OPEN_WAYFARER_LIST));
    Command(ID_OPEN_WAYFARER_LIST);
    EXPECT_EQ(ListWindows("Wayfarer List").size(), 1u);
}

TEST_F(ListCommandsTest, EachSearchWindowOpensOnceUntilItCloses) {
    struct Kind {
        UINT command;
        ListKind kind;
        UINT title;
        UINT notice;
    };
    const Kind kinds[] = {
        {ID_RFINDER_SEARCH, ListKind::RFinder, 32852, UM_RFINDER_FRAME_CLOSED},
        {ID_REPEATERBOOK_SEARCH, ListKind::RepeaterBook, 32868, UM_REPEATERBOOK_FRAME_CLOSED},
        {ID_RADIOREFERENCE_SEARCH, ListKind::RadioReference, 32869, UM_RADIOREFERENCE_FRAME_CLOSED}};
    for (const auto& k : kinds)
        CWayfarerFrame::RegisterView(k.kind, [notice = k.notice] { return new EmptyListView(notice); });
    ASSERT_TRUE(app->InitInstance({}));
    for (const auto& k : kinds) {
        const wxString title = GetResString(k.title);
        SCOPED_TRACE(title.utf8_string());
        Command(k.command);
        Command(k.command);
        ASSERT_EQ(ListWindows(title).size(), 1u);
        ListWindows(title)[0]->Close();
        suitetest::RunEventLoopUntil([&] { return ListWindows(title).empty(); }, 2000);
        Command(k.command);
        EXPECT_EQ(ListWindows(title).size(), 1u);
    }
    // Every kind keeps its own flag: all three are open side by side now.
    for (const auto& k : kinds)
        EXPECT_EQ(ListWindows(GetResString(k.title)).size(), 1u);
}

TEST_F(ListCommandsTest, ASearchWindowWaitingForItsDirectoryIsNotStartedTwice) {
    suitetest::LoopbackHttpServer server;
    suitetest::LoopbackHttpServer::Response slow{200, "late"};
    slow.stallAfter = 0;
    slow.stallMs = 40000;
    server.Serve("/slow", slow);
    int made = 0;
    CWayfarerFrame::RegisterView(ListKind::RepeaterBook, [&] {
        ++made;
        return new WaitingListView(server.Url("/slow"));
    });
    ASSERT_TRUE(app->InitInstance({}));
    // While the search waits the menu works: the same command again, then Cancel on the progress window.
    int cancels = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* progress = suitetest::ShownModelessDialog("Slow Directory");
        if (!progress)
            return;
        if (cancels++ == 0)
            Command(ID_REPEATERBOOK_SEARCH);
        suitetest::ClickButton(progress, wxID_CANCEL);
    });
    watch.Start(20);
    Command(ID_REPEATERBOOK_SEARCH);
    watch.Stop();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cancels, 1);
    // The cancelled search left no window, and the command starts a search again.
    const wxString title = GetResString(32868);
    EXPECT_TRUE(ListWindows(title).empty());
    CWayfarerFrame::RegisterView(ListKind::RepeaterBook,
                                 [] { return new EmptyListView(UM_REPEATERBOOK_FRAME_CLOSED); });
    Command(ID_REPEATERBOOK_SEARCH);
    EXPECT_EQ(ListWindows(title).size(), 1u);
    CWayfarerFrame::RegisterView(ListKind::RepeaterBook, [] { return new CRepeaterBookView(); });
}

TEST_F(ListCommandsTest, FrequencyListsRunEveryTime) {
    ASSERT_TRUE(app->InitInstance({}));
    int shown = 0;
    suitetest::DialogAnswerer answerer([&](wxDialog* dialog) {
        ++shown;
        EXPECT_NE(dynamic_cast<CFrequencyLists*>(dialog), nullptr);
        EXPECT_EQ(dialog->GetParent(), Frame());
        return wxID_CANCEL;
    });
    Command(ID_FREQUENCY_LISTS);
    Command(ID_FREQUENCY_LISTS);
    EXPECT_EQ(shown, 2);
    // The frame answers the notice that no window sends.
    EXPECT_EQ(SendMessage(Frame()->GetSafeHwnd(), UM_FREQUENCY_LISTS_CLOSED, 0, 0), 1);
}

} // namespace
