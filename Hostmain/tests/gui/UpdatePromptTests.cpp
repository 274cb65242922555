// The host's update prompt: the day arithmetic, the start-up check against the settings and the update
// support, Help "Check for updates..." through the update-check service, and the programs it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Hostmain/MainFrame.h"
#include "Hostmain/UpdatePrompt.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Services/IUpdateCheck.h"
#include "testing/TestEnv.h"
#include "testing/UpdateFiles.h"

namespace {

namespace fs = std::filesystem;

using suitetest::ReadFile;

// The update support as the check sees it; counts what it is asked.
struct FakeSupport : CHostUpdateSupport {
    // These point into the fixture, because a new fake is made for every check and the count and
    // address must outlive it.
    int* checks;
    int result;
    bool needed;
    wxString* location;
    FakeSupport(int* c, int r, bool n, wxString* l) : checks(c), result(r), needed(n), location(l) {}
    int CheckForUpdate(HWND, const wxString& where) override {
        ++*checks;
        *location = where;
        return result;
    }
    bool IsUpgradeNeeded() override { return needed; }
};

// Each test plays the host against a folder of its own: scripts written there take the place of
// the suite's programs, settings go through the user registry, and the fake support reports back
// into checks and location.
class UpdatePrompt : public ::testing::Test {
protected:
    void SetUp() override {
        folder = suitetest::MakeTempDir("host");
        host = wxString::FromUTF8(folder.string());
    }

    // A stand-in for a program of the suite that notes its arguments and its working folder.
    void MakeProgram(const std::string& name) {
        const fs::path path = folder / name;
        // The shell runs the group with its output sent to the mark file: the working folder comes
        // first, then one line per argument, so a single line means the program got no arguments.
        std::ofstream(path) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '"
                            << (folder / (name + ".ran")).string() << "'\n";
        // Without the execute permission the script could not be started as a program.
        fs::permissions(path, fs::perms::owner_all);
    }

    // What the program noted, once it ran (empty when it did not within limitMs).
    std::string Ran(const std::string& name, int limitMs = 3000) {
        const fs::path mark = folder / (name + ".ran");
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!fs::exists(mark) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the mark file before the first line is written to it, so its existence
        // alone does not mean the notes are complete; the pause lets them arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadFile(mark);
    }

    UpdateSupportFactory Support(int result, bool needed) {
        // result and needed are copied into the factory, but checks and location are reached
        // through this, so every fake it makes reports to the same fixture members.
        return [=, this] { return std::make_unique<FakeSupport>(&checks, result, needed, &location); };
    }

    fs::path folder;
    wxString host;
    int checks = 0;
    wxString location;
    plat::Registry& registry = plat::Registry::User();
};

// February counts 28 days, so March 1 is 31 + 28 + 1 = 60 in every year and December 31 stays at
// 365.
TEST(DayOfYear, FixedTableWithoutLeapDays) {
    EXPECT_EQ(DayOfYear(1, 1), 1);
    EXPECT_EQ(DayOfYear(2, 28), 59);
    EXPECT_EQ(DayOfYear(3, 1), 60);
    EXPECT_EQ(DayOfYear(12, 31), 365);
    const int today = DayOfYear();
    EXPECT_GE(today, 1);
    EXPECT_LE(today, 365);
}

TEST(DaysSince, AcrossTheTurnOfTheYear) {
    // A last day later than today means the year has turned: 365 - 350 + 10 = 25.
    EXPECT_EQ(DaysSince(350, 10), 25);
    EXPECT_EQ(DaysSince(350, 20), 35);
    EXPECT_EQ(DaysSince(100, 100), 0);
    EXPECT_EQ(DaysSince(10, 40), 30);
}

TEST_F(UpdatePrompt, NoCheckWithinThirtyDaysOfAnAcceptedUpdate) {
    MakeProgram("Refresher");
    struct Case {
        DWORD last;
        int today;
        int checks;
    };
    // The days passed are 25, 35, 0, 29 and 30, so 30 is the first count that lets a check
    // through. The third number serves twice: as the prompts expected for a known update and as
    // the server checks expected without one.
    for (const Case c :
         {Case{350, 10, 0}, Case{350, 20, 1}, Case{100, 100, 0}, Case{100, 129, 0}, Case{100, 130, 1}}) {
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        checks = 0;
        registry.WriteDword(kHostSettingsKey, kLastUpdateValue, c.last);
        registry.WriteDword(kHostSettingsKey, kUpdateAvailableValue, 1); // not even a known update is offered
        plat::ScriptedMessageBoxes boxes;
        // Yes would store today as the last update, and the second run below would then be held
        // back by that new date instead of c.last.
        boxes.Answer(IDNO);
        RunStartupUpdateCheck(nullptr, host, Support(0, false), c.today);
        EXPECT_EQ(checks, 0) << c.last << " " << c.today << ": a known update is not asked for";
        EXPECT_EQ(boxes.Calls().size(), static_cast<size_t>(c.checks)) << c.last << " " << c.today;
        // With the flag cleared, the second run has to ask the update support. It answers that
        // nothing is needed, so only the counter shows whether the check took place.
        registry.WriteDword(kHostSettingsKey, kUpdateAvailableValue, 0);
        RunStartupUpdateCheck(nullptr, host, Support(0, false), c.today);
        EXPECT_EQ(checks, c.checks) << c.last << " " << c.today;
    }
}

TEST_F(UpdatePrompt, AKnownUpdateIsOfferedWithoutAskingTheServerAndYesStartsTheUpdater) {
    MakeProgram("Refresher");
    registry.WriteDword(kHostSettingsKey, kUpdateAvailableValue, 1);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    // The support would answer that no update is needed, so the prompt can only come from the
    // stored flag.
    RunStartupUpdateCheck(nullptr, host, Support(0, false), 123);
    EXPECT_EQ(checks, 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "A new update is available.\nUpdate Now?\n");
    EXPECT_EQ(boxes.Calls()[0].caption, "Update Available");
    // The mask leaves only the button set to compare, whatever icon or default button the style
    // also carries.
    EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(Ran("Refresher"), folder.string() + "\n") << "started in the host folder, no arguments";
    EXPECT_EQ(registry.ReadDword(kHostSettingsKey, kLastUpdateValue), 123u);
}

TEST_F(UpdatePrompt, TheServersAnswerDecidesAndNoIsRemembered) {
    MakeProgram("Refresher");
    registry.WriteString(kHostSettingsKey, kUpdateLocationValue, "https://updates.example/V5");
    // Day 50 to day 200 is 150 days, well past the thirty that would hold the check back.
    registry.WriteDword(kHostSettingsKey, kLastUpdateValue, 50);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    RunStartupUpdateCheck(nullptr, host, Support(0, true), 200);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(location, "https://updates.example/V5");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // After No the flag stays set, so a later start can offer the update without the server, and
    // the last update day stays at 50, so declining does not begin a new wait.
    EXPECT_EQ(registry.ReadDword(kHostSettingsKey, kUpdateAvailableValue), 1u);
    EXPECT_EQ(registry.ReadDword(kHostSettingsKey, kLastUpdateValue), 50u);
    EXPECT_EQ(Ran("Refresher", 300), "");
}

TEST_F(UpdatePrompt, NoPromptWithoutAnAnswerAnUpdateOrTheUpdater) {
    struct Case {
        const char* what;
        int result;
        bool needed;
        bool updater;
        bool support;
    };
    // Each row spoils one condition for a prompt and leaves the others met.
    const Case cases[] = {
        {"check failed", 3, true, true, true},
        {"all current", 0, false, true, true},
        {"no updater", 0, true, false, true},
        {"no update support", 0, true, true, false},
    };
    for (const Case& c : cases) {
        // The script from the row before would otherwise still be there for the row that has no
        // updater.
        fs::remove(folder / "Refresher");
        if (c.updater)
            MakeProgram("Refresher");
        plat::ScriptedMessageBoxes boxes;
        RunStartupUpdateCheck(nullptr, host, c.support ? Support(c.result, c.needed) : UpdateSupportFactory(),
                              9);
        EXPECT_TRUE(boxes.Calls().empty()) << c.what;
        EXPECT_FALSE(registry.ReadDword(kHostSettingsKey, kUpdateAvailableValue)) << c.what;
    }
}

// The outside update-check service as a fake.
struct FakeUpdateCheck : svc::IUpdateCheck {
    HRESULT result;
    LONG needed;
    FakeUpdateCheck(HRESULT r, LONG n) : result(r), needed(n) {}
    HRESULT CheckForUpdates(LONG* updateNeeded) override {
        *updateNeeded = needed;
        return result;
    }
};

TEST_F(UpdatePrompt, CheckForUpdatesAsksTheServiceElseStartsTheUpdater) {
    MakeProgram("Refresher");
    {
        svc::ScopedServiceOverride fake(svc::UpdateCheckService, [] {
            return svc::Creation(std::make_unique<FakeUpdateCheck>(S_OK, 0));
        });
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        CheckForUpdatesCommand(nullptr, host, "Wavesmith");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "All files are up to date.");
        EXPECT_EQ(boxes.Calls()[0].caption, "Wavesmith");
        EXPECT_EQ(Ran("Refresher", 300), "");
    }
    struct Case {
        const char* what;
        std::function<svc::Creation()> creator;
    };
    // The failed check reports 0 updates needed, so there it must be the failure itself that
    // starts the updater, not the number.
    const Case cases[] = {
        {"update needed", [] { return svc::Creation(std::make_unique<FakeUpdateCheck>(S_OK, 1)); }},
        {"check failed", [] { return svc::Creation(std::make_unique<FakeUpdateCheck>(E_FAIL, 0)); }},
        {"no service", [] { return svc::Creation::Failure(REGDB_E_CLASSNOTREG); }},
    };
    for (const Case& c : cases) {
        // A mark left by the previous row would make Ran return at once with old notes and hide an
        // updater that did not start.
        fs::remove(folder / "Refresher.ran");
        svc::ScopedServiceOverride fake(svc::UpdateCheckService, c.creator);
        plat::ScriptedMessageBoxes boxes;
        CheckForUpdatesCommand(nullptr, host, "Wavesmith");
        EXPECT_TRUE(boxes.Calls().empty()) << c.what;
        EXPECT_EQ(Ran("Refresher"), folder.string() + "\n") << c.what;
    }
}

TEST_F(UpdatePrompt, RestartStartsRelaunchWithTheHostsName) {
    MakeProgram("Relaunch");
    EXPECT_TRUE(StartRestart(host));
    EXPECT_EQ(Ran("Relaunch"), folder.string() + "\nrestart\nHostmain\n");
    // With the program gone there is nothing to start, and the result has to say so.
    fs::remove(folder / "Relaunch");
    EXPECT_FALSE(StartRestart(host));
}

} // namespace
