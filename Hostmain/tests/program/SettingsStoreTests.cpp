// The program starting on a settings store it cannot use as usual: one that another process keeps locked,
// one whose file is damaged, and a fresh account whose data folder does not exist yet for the update check's
// log. Each time the host comes up with its main window and the FTM-300 document, says once what happened,
// and shows no box of the toolkit's own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <wx/log.h>

#include "Hostmain/CaretakerSupport.h"
#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "testing/StoreLocker.h"
#include "testing/TestEnv.h"

namespace {

namespace fs = std::filesystem;

const wxString kSuiteSettings = "Software\\Vantrel V5\\Wavesmith\\Settings";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the toolkit would show in boxes of its own: every warning or error it logs while this lives.
class ToolkitBoxes : public wxLog {
public:
    ToolkitBoxes() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ToolkitBoxes() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> shown;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning)
            shown.push_back(text.utf8_string());
    }

private:
    wxLog* m_previous;
};

class SettingsStoreAtStart : public ::testing::Test {
protected:
    void TearDown() override {
        if (app)
            programtest::CloseHost(app);
    }

    // Starts the host as the program does; the update check reports to checked when it has run.
    bool Start() {
        app = std::make_unique<CDocViewFromDLLApp>(plat::GetProgramFolder());
        app->SetUpdateSupport(MakeCaretakerUpdateSupport);
        auto check = app->GetHooks().updateCheck;
        app->GetHooks().updateCheck = [this, check](CMainFrame& frame) {
            check(frame);
            checked = true;
        };
        return app->InitInstance({});
    }

    plat::CSpreadSheet* Grid() const { return programtest::ActiveGrid(app->GetMainFrame()); }

    const std::string file = plat::Registry::DefaultFile();
    std::unique_ptr<CDocViewFromDLLApp> app;
    bool checked = false;
};

TEST_F(SettingsStoreAtStart, ALockedStoreStartsTheProgramOnDefaultsAndSaysSoOnce) {
    const std::string recent = suitetest::MakeTempDir("files") + "/last.FTM300";
    std::ofstream(recent) << "x";
    ASSERT_TRUE(plat::Registry(file).WriteString(kRecentFilesKey, "File1", wxString::FromUTF8(recent)));
    suitetest::StoreLocker locker(file);
    ASSERT_TRUE(locker.Locked());

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ToolkitBoxes toolkit;
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(Start());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
            .count();
    std::printf("[ figure   ] locked settings store: main window with the FTM-300 document after %lld ms\n",
                static_cast<long long>(ms));
    RecordProperty("StartMs", static_cast<int>(ms));

    ASSERT_NE(app->GetMainFrame(), nullptr);
    EXPECT_TRUE(app->GetMainFrame()->IsShown());
    EXPECT_EQ(app->GetModuleCount(), 1);
    EXPECT_NE(Grid(), nullptr) << "no FTM-300 document";
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
    EXPECT_EQ(
        boxes.Calls()[0].text,
        "The settings file \"" + wxString::FromUTF8(file) +
            "\" is in use by another program.\n\nWavesmith starts with its default settings and keeps no "
            "changes to them until it is started again.");
    // Defaults: the stored recent file is not offered.
    EXPECT_EQ(app->GetDocManager()->GetHistoryFilesCount(), 0u);

    // The update check and the shut-down read and write settings too, without a word and without waiting.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return checked; }, 20000));
    programtest::CloseHost(app);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(toolkit.shown, std::vector<std::string>{});

    // Nothing was written over the store another process held.
    locker.Release();
    EXPECT_EQ(plat::Registry(file).ReadString(kRecentFilesKey, "File1"), wxString::FromUTF8(recent));
}

TEST_F(SettingsStoreAtStart, ADamagedStoreIsKeptAsideAndAFreshOneTakesItsPlace) {
    std::string garbage(8192, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ToolkitBoxes toolkit;
    ASSERT_TRUE(Start());
    ASSERT_NE(app->GetMainFrame(), nullptr);
    EXPECT_EQ(app->GetModuleCount(), 1);
    EXPECT_NE(Grid(), nullptr) << "no FTM-300 document";

    // The damaged file is kept beside the new one, under its own name with a date.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
        if (entry.path().filename().string().rfind("registry.sqlite.damaged-", 0) == 0)
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), garbage);

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
    EXPECT_EQ(boxes.Calls()[0].text, "The settings file \"" + wxString::FromUTF8(file) +
                                         "\" was damaged.\n\nIt was kept as \"" +
                                         wxString::FromUTF8(kept[0].string()) +
                                         "\", and Wavesmith starts with new default settings.");

    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return checked; }, 20000));
    programtest::CloseHost(app);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(toolkit.shown, std::vector<std::string>{});
    // The fresh store holds what this run stored (the settings key, made at the first start).
    plat::Registry fresh(file);
    EXPECT_EQ(fresh.GetState(), plat::Registry::State::Ready);
    EXPECT_TRUE(fresh.KeyExists(kSuiteSettings));
    EXPECT_TRUE(fresh.SetAsideFile().empty());
}

TEST_F(SettingsStoreAtStart, TheUpdateChecksLogNeverBringsUpAToolkitBox) {
    struct Case {
        const char* what;
        std::string dataHome;
        bool logWritten;
    };
    const std::string account = suitetest::MakeTempDir("account");
    std::ofstream(account + "/plain-file") << "not a folder";
    const Case cases[] = {
        {"a fresh account without its data folder", account + "/new/.local/share", true},
        {"a data folder that cannot be made", account + "/plain-file/share", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        checked = false;
        plat::ScriptedMessageBoxes boxes;
        ToolkitBoxes toolkit;
        ASSERT_TRUE(Start());
        EXPECT_NE(Grid(), nullptr) << "no FTM-300 document";
        ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return checked; }, 20000));
        EXPECT_EQ(toolkit.shown, std::vector<std::string>{});
        EXPECT_EQ(boxes.Calls().size(), 0u);
        EXPECT_EQ(fs::exists(c.dataHome + "/Vantrel V5/Wavesmiths/UpdateLog.Txt"), c.logWritten);
        programtest::CloseHost(app);
    }
}

} // namespace
