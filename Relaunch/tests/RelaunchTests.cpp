// The relaunch program as a real process, run from a copy in a folder of its own: restarting a program,
// replacing a file once its window has closed, and the command lines it refuses.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "Platform/Messages.h"
#include "Platform/NamedWindow.h"
#include "testing/TestEnv.h"
#include "testing/UpdateFiles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using suitetest::ReadFile;

// Each test runs one copy of Relaunch at a time, and pid holds it until WaitForExit has collected
// it. The programs Relaunch starts are not tracked; they show themselves only through the file
// "started".
class Relaunch : public ::testing::Test {
protected:
    void SetUp() override {
        folder = suitetest::MakeTempDir("relaunch");
        for (const char* name : {"Relaunch", "Platform.so"})
            fs::copy_file(fs::path(SUITE_PROGRAM_FOLDER) / name, folder / name);
    }

    void TearDown() override {
        // WaitForExit sets pid back to -1 once the process is collected. The check matters because
        // kill with -1 would signal every process the user may signal.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // A program that writes its mark and its working folder into "started" (beside it) when it runs.
    void MakeProgram(const std::string& name, const std::string& mark) {
        const fs::path path = folder / name;
        // The script appends, so a program started twice would leave two lines and fail the exact
        // comparisons. The temporary stream closes at the end of this statement, so the file is no
        // longer open for writing when it is run.
        std::ofstream(path) << "#!/bin/sh\necho " << mark << " \"$(pwd)\" >> '"
                            << (folder / "started").string() << "'\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    void Launch(const std::vector<std::string>& args) {
        std::vector<std::string> all{(folder / "Relaunch").string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of all, which must not change or go away before the
        // spawn.
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        started = Clock::now();
    }

    // The exit status when the process ended within limitMs; -1000 when it still runs.
    int WaitForExit(int limitMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            int status = 0;
            // The process is looked at before the deadline, so a limit of 0 still makes one check
            // and returns without sleeping. Death by a signal comes back negative, for example -9
            // for SIGKILL, and so cannot pass for exit status 0.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                ended = Clock::now();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            if (Clock::now() >= end)
                return -1000;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Meaningful only after WaitForExit has seen the end; until then ended is not from this run.
    long ElapsedMs() const {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(ended - started).count());
    }

    // What the started programs wrote, once something is there (or after limitMs).
    std::string Started(int limitMs = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (Clock::now() < end && !fs::exists(folder / "started"))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The shell creates "started" before echo writes to it, so the file may still be empty
        // when it is first seen.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return ReadFile(folder / "started");
    }

    fs::path folder;
    pid_t pid = -1;
    Clock::time_point started;
    Clock::time_point ended;
};

TEST_F(Relaunch, RestartStartsTheProgramAfterItsPauseInAnyCase) {
    for (const char* word : {"restart", "ReStart"}) {
        // The scripts append, so the line from the first spelling would otherwise spoil the second
        // comparison.
        fs::remove(folder / "started");
        MakeProgram("Hostmain", "host");
        Launch({word, "Hostmain"});
        ASSERT_EQ(WaitForExit(10000), 0);
        EXPECT_GE(ElapsedMs(), 2000);
        EXPECT_EQ(Started(), "host " + folder.string() + "\n") << word;
    }
}

// The limit of 1500 ms lies below the 2000 ms restart pause, so a "restart" line accepted by
// mistake would still be running and fail. The long name has 300 characters against a path limit
// of 259, and the title 80 against 79.
TEST_F(Relaunch, CommandLinesItDoesNotKnowEndAtOnceDoingNothing) {
    MakeProgram("Hostmain", "host");
    const std::string longName(300, 'a');
    const std::vector<std::vector<std::string>> lines{
        {},
        {"Hostmain"},
        {"start", "Hostmain"},
        {"restart", "Hostmain", "x", "y"},
        {"restart", "../Hostmain"},
        {"restart", longName},
        {std::string(80, 't'), "Hostmain", "New"},
        {"Title", "Hostmain", "../New"},
    };
    std::ofstream(folder / "New") << "new";
    for (const auto& line : lines) {
        Launch(line);
        ASSERT_EQ(WaitForExit(1500), 0) << ::testing::PrintToString(line);
    }
    // A program started by mistake runs on its own after Relaunch has ended, so it gets time to
    // leave its mark.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(folder / "started"));
    EXPECT_EQ(ReadFile(folder / "New"), "new");
}

TEST_F(Relaunch, ReplaceWithoutAWindowPutsTheNewFileInPlaceAndStartsIt) {
    MakeProgram("Refresher", "old");
    MakeProgram("Temp.vnx", "new");
    Launch({"Refresher.exe", "Refresher", "Temp.vnx"});
    ASSERT_EQ(WaitForExit(5000), 0);
    EXPECT_EQ(Started(), "new " + folder.string() + "\n");
    EXPECT_FALSE(fs::exists(folder / "Temp.vnx"));
    // The target now holds the new script. The rename carried its execute permission along, which
    // the start depends on.
    EXPECT_NE(ReadFile(folder / "Refresher").find("echo new"), std::string::npos);
}

TEST_F(Relaunch, AMissingTargetIsNoObstacle) {
    MakeProgram("Temp.vnx", "new");
    Launch({"Refresher.exe", "Refresher", "Temp.vnx"});
    ASSERT_EQ(WaitForExit(5000), 0);
    EXPECT_EQ(Started(), "new " + folder.string() + "\n");
    EXPECT_TRUE(fs::exists(folder / "Refresher"));
}

TEST_F(Relaunch, ReplaceWaitsUntilTheWindowHasClosed) {
    MakeProgram("Refresher", "old");
    MakeProgram("Temp.vnx", "new");
    // Atomic because the handler must run on another thread: the test's own thread only sleeps
    // while it waits.
    std::atomic<bool> asked{false};
    plat::NamedWindowServer window;
    ASSERT_TRUE(window.Open("#32770", "Refresher V5", [&](const plat::CrossMessage& m) -> LRESULT {
        if (m.message == WM_CLOSE)
            asked = true;
        return 0;
    }));
    Launch({"Refresher V5", "Refresher", "Temp.vnx"});
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!asked && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(asked) << "the window was not asked to close";
    // The window takes its time to close; nothing may be touched meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // One look without waiting: the handler noted WM_CLOSE but left the window open, so Relaunch
    // must still be polling for it.
    EXPECT_EQ(WaitForExit(0), -1000);
    EXPECT_TRUE(fs::exists(folder / "Temp.vnx"));
    EXPECT_FALSE(fs::exists(folder / "started"));
    window.Close();
    ASSERT_EQ(WaitForExit(5000), 0);
    EXPECT_EQ(Started(), "new " + folder.string() + "\n");
}

// Renaming a file onto a folder fails with an error other than ENOENT, so every attempt is used:
// 101 attempts with 100 pauses of 100 ms between them make about 10 seconds. The bound of 9000 ms
// leaves some room.
TEST_F(Relaunch, ATargetThatCannotBeReplacedForTenSecondsStays) {
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(folder / "Refresher");
    std::ofstream(folder / "Refresher" / "inside") << "x";
    MakeProgram("Temp.vnx", "new");
    Launch({"Refresher.exe", "Refresher", "Temp.vnx"});
    ASSERT_EQ(WaitForExit(20000), 0);
    EXPECT_GE(ElapsedMs(), 9000);
    EXPECT_TRUE(fs::exists(folder / "Temp.vnx"));
    EXPECT_TRUE(fs::exists(folder / "Refresher" / "inside"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(folder / "started"));
}

} // namespace
