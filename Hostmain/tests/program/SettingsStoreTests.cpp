// The program starting on a settings store it cannot use as usual: one that another process keeps locked,
// one that is damaged or that the user may not open, and a fresh account whose data folder does not exist yet
// for the update check's log. Each time the host comes up with its main window and the FTM-300 document, says
// once what happened, and shows no box of the toolkit's own. A lock that appears while the program runs is
// said once too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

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
#include "testing/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

const wxString kSuiteSettings = "Software\\Vantrel V5\\Wavesmith\\Settings";
constexpr UINT kSimpleMode = 32803;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The files a store that could not be used was kept as, beside it.
std::vector<fs::path> KeptStores(const fs::path& file) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0)
            kept.push_back(entry.path());
    return kept;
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

TEST_F(SettingsStoreAtStart, AStoreThatCannotBeUsedIsKeptAsideOrReportedAndTheProgramStarts) {
    // A store as the program leaves it, a few pages long.
    const fs::path model = fs::path(suitetest::MakeTempDir("model")) / "registry.sqlite";
    {
        plat::Registry store(model.string());
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(
                store.WriteString(kSuiteSettings, wxString::Format("Value%d", i), wxString('x', 200)));
    }
    const std::string sound = ReadFile(model);
    ASSERT_GT(sound.size(), 4u * 4096);
    std::string noise(8192, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);

    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> damage;
        bool unprivileged; // opened by a user who may not open what root may
        bool folderWritable;
        const char* problem; // nullptr: kept aside; else the reason the store is not used
    };
    const Case cases[] = {
        {"not a database", [&](const fs::path& f) { WriteFile(f, noise); }, false, true, nullptr},
        {"a corrupt page",
         [&](const fs::path& f) {
             WriteFile(f, sound.substr(0, 4096) + noise.substr(0, 4096) + sound.substr(8192));
         },
         false, true, nullptr},
        {"an unsupported file format",
         [&](const fs::path& f) {
             std::string bytes = sound;
             bytes[47] = 28; // the schema format number
             WriteFile(f, bytes);
         },
         false, true, nullptr},
        {"cut short", [&](const fs::path& f) { WriteFile(f, sound.substr(0, sound.size() / 2)); }, false,
         true, nullptr},
        {"a folder in its place",
         [&](const fs::path& f) {
             fs::create_directory(f);
             WriteFile(f / "inside", "kept");
         },
         false, true, nullptr},
        {"a file the user may not open",
         [&](const fs::path& f) {
             WriteFile(f, sound);
             ::chmod(f.c_str(), 0600);
         },
         true, true, nullptr},
        {"a file the user may not open in a folder the user may not write",
         [&](const fs::path& f) {
             WriteFile(f, sound);
             ::chmod(f.c_str(), 0600);
         },
         true, false, "Permission denied"},
    };
    // Each case has a store of its own; the test's own comes back at the end.
    struct StoreBack {
        std::string file;
        ~StoreBack() { ::setenv(suitetest::kRegistryEnv, file.c_str(), 1); }
    } storeBack{file};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the shared temporary folder, which the unprivileged user can reach.
        char pattern[] = "/tmp/vantrel-store-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        ::chmod(pattern, 0755);
        const fs::path folder = fs::path(pattern) / "Vantrel V5";
        fs::create_directory(folder);
        if (c.folderWritable && c.unprivileged) {
            ASSERT_EQ(::chown(folder.c_str(), suitetest::Unprivileged::kUser, suitetest::Unprivileged::kUser),
                      0);
        }
        const fs::path store = folder / "registry.sqlite";
        c.damage(store);
        const bool isFolder = fs::is_directory(store);
        const std::string damaged = isFolder ? ReadFile(store / "inside") : ReadFile(store);
        ::setenv(suitetest::kRegistryEnv, store.c_str(), 1);
        if (c.unprivileged) {
            // The user's first look at the settings; the program then runs on what it found.
            suitetest::Unprivileged user;
            plat::Registry::User().GetState();
        }

        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        ToolkitBoxes toolkit;
        checked = false;
        ASSERT_TRUE(Start());
        ASSERT_NE(app->GetMainFrame(), nullptr);
        EXPECT_TRUE(app->GetMainFrame()->IsShown());
        EXPECT_EQ(app->GetModuleCount(), 1);
        EXPECT_NE(Grid(), nullptr) << "no FTM-300 document";

        const std::vector<fs::path> kept = KeptStores(store);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
        const wxString name = wxString::FromUTF8(store.string());
        if (c.problem) {
            EXPECT_EQ(boxes.Calls()[0].text,
                      "The settings file \"" + name + "\" cannot be used (" + c.problem +
                          ").\n\nWavesmith starts with its default settings and keeps no changes to them "
                          "until it is started again.");
            EXPECT_EQ(kept, std::vector<fs::path>{});
            EXPECT_EQ(ReadFile(store), damaged) << "the store was changed";
        } else {
            // Kept beside the new one, under its own name with a date.
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(isFolder ? ReadFile(kept[0] / "inside") : ReadFile(kept[0]), damaged);
            EXPECT_EQ(boxes.Calls()[0].text, "The settings file \"" + name +
                                                 "\" was damaged.\n\nIt was kept as \"" +
                                                 wxString::FromUTF8(kept[0].string()) +
                                                 "\", and Wavesmith starts with new default settings.");
        }

        ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return checked; }, 20000));
        programtest::CloseHost(app);
        EXPECT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(toolkit.shown, std::vector<std::string>{});
        if (!c.problem) {
            // The fresh store holds what this run stored (the settings key, made at the first start).
            plat::Registry fresh(store.string());
            EXPECT_EQ(fresh.GetState(), plat::Registry::State::Ready);
            EXPECT_TRUE(fresh.KeyExists(kSuiteSettings));
            EXPECT_TRUE(fresh.SetAsideFile().empty());
        }
        std::error_code ec;
        fs::remove_all(pattern, ec);
    }
}

TEST_F(SettingsStoreAtStart, ALockThatAppearsWhileTheProgramRunsIsSaidOnce) {
    plat::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(Start());
    ASSERT_NE(Grid(), nullptr) << "no FTM-300 document";
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return checked; }, 20000));
    ASSERT_EQ(boxes.Calls().size(), 0u);

    // Another program takes the store, and the user changes a setting: Simple Mode, from the menu.
    suitetest::StoreLocker locker(file);
    ASSERT_TRUE(locker.Locked());
    boxes.Answer(IDOK);
    ASSERT_TRUE(programtest::ChooseMenu(app->GetMainFrame(), kSimpleMode));
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return !boxes.Calls().empty(); }, 20000))
        << "the user was not told that the settings are no longer kept";
    EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
    EXPECT_EQ(boxes.Calls()[0].owner, app->GetMainFrame()->GetSafeHwnd());
    EXPECT_EQ(
        boxes.Calls()[0].text,
        "The settings file \"" + wxString::FromUTF8(file) +
            "\" is in use by another program.\n\nFrom now on Wavesmith uses its default settings and keeps "
            "no changes to them until it is started again.");

    // Later changes, and the shut-down's, are not kept either, without a second word.
    ASSERT_TRUE(programtest::ChooseMenu(app->GetMainFrame(), kSimpleMode));
    programtest::CloseHost(app);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    locker.Release();
    EXPECT_FALSE(plat::Registry(file).ReadDword(kSuiteSettings, "SimpleMode"));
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
