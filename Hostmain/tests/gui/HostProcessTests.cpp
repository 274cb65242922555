// The host as a real process in a program folder of its own: a second start while the updater runs, a
// "/m:" name that tries to leave the folder, a clean exit that unloads the module last, and the host and the
// updater writing to the settings store at once.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/tests/gui/HostTestSupport.h"
#include "Platform/NamedWindow.h"
#include "Platform/Registry.h"
#include "Respack/RespackApp.h"
#include "testing/PeProgram.h"
#include "testing/StoreLocker.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hosttest::ReadLines;

// Whether the process has the file open: it has come to the file.
bool HasOpen(pid_t process, const fs::path& file) {
    std::error_code ec;
    const fs::path target = fs::canonical(file, ec);
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", ec))
        if (fs::read_symlink(fd.path(), ec) == target)
            return true;
    return false;
}

// A copy of the program with the suite's libraries and the test module, and a running host started from it.
class HostProcess : public ::testing::Test {
protected:
    void SetUp() override {
        log = hosttest::StartModuleLog();
        folder = hosttest::MakeModuleFolder({"TestRadio_V5.so"});
        for (const auto& entry : fs::directory_iterator(HOST_PROGRAM_FOLDER)) {
            const std::string name = entry.path().filename().string();
            // The suite's libraries, but none of its radio modules.
            const bool module = name.size() > 6 && name.compare(name.size() - 6, 6, "_V5.so") == 0;
            if (name == "Hostmain" || (!module && entry.path().extension() == ".so"))
                fs::copy_file(entry.path(), fs::path(folder) / name);
        }
    }

    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void Launch(const std::vector<std::string>& args) {
        std::vector<std::string> all{folder + "/Hostmain"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    }

    // The exit status once the process ended within limitMs; -1000 when it still runs.
    int WaitForExit(int limitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1000;
    }

    std::string log;
    std::string folder;
    pid_t pid = -1;
    hosttest::X11Windows windows;
};

TEST_F(HostProcess, RefusesToStartWhileTheUpdaterWindowExists) {
    plat::NamedWindowServer updater;
    ASSERT_TRUE(
        updater.Open(kUpdaterWindowClass, kUpdaterWindowTitle, [](const plat::CrossMessage&) { return 0; }));
    Launch({});
    // It says why, and ends once that is read.
    const Window box = windows.WaitFor("Wavesmith", pid);
    ASSERT_NE(box, 0u) << "the host said nothing";
    EXPECT_TRUE(ReadLines(log).empty()) << "modules were loaded";
    windows.Press(box, {XK_Return});
    const int status = WaitForExit(15000);
    EXPECT_NE(status, -1000) << "the host kept running";
    EXPECT_NE(status, 0);
    EXPECT_TRUE(ReadLines(log).empty()) << "modules were loaded";
}

TEST_F(HostProcess, RefusesAModelNameThatLeavesTheProgramFolder) {
    // The module's twin beside the program folder, which "../" would reach.
    const std::string outside = hosttest::MakeModuleFolder({"TestRadio_V5.so"});
    Launch({"/m:../" + fs::path(outside).filename().string() + "/TestRadioRadioData"});
    const Window box = windows.WaitFor("Wavesmith Error", pid);
    ASSERT_NE(box, 0u) << "no error shown";
    EXPECT_TRUE(ReadLines(log).empty()) << "a library outside the program folder was loaded";
    windows.Close(box);
    const int status = WaitForExit(15000);
    EXPECT_NE(status, -1000) << "the host kept running";
    EXPECT_NE(status, 0);
}

TEST_F(HostProcess, ExitsCleanlyWithTheModuleUnloadedLast) {
    const std::string file = suitetest::MakeTempDir("files") + "/clean.TESTRADIO";
    std::ofstream(file) << "data";
    Launch({file});
    const Window frame = windows.WaitFor("Wavesmith", pid);
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(suitetest::RunEventLoopUntil(
        [&] { return hosttest::CountLines(ReadLines(log), "document opened") == 1; }, 15000));
    windows.Close(frame);
    EXPECT_EQ(WaitForExit(15000), 0);
    const auto lines = ReadLines(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "document deleted");
    EXPECT_EQ(lines[lines.size() - 2], "template deleted");
    EXPECT_EQ(lines.back(), "module unloaded");
}

TEST_F(HostProcess, TheHostAndTheUpdaterStartingOnABusySettingsStoreBothKeepWhatTheyWrite) {
    // At start the host makes its settings key in a new store, and the updater records where the repeater
    // program beside the installation is.
    const fs::path wayfarer = fs::path(folder).parent_path() / "Wayfarer for Repeaters";
    fs::create_directories(wayfarer);
    std::ofstream(wayfarer / "Wayfarer For Repeaters.exe", std::ios::binary)
        << suitetest::MakePeProgram({10, 0, 0, 0});
    fs::copy_file(fs::path(HOST_PROGRAM_FOLDER) / "Refresher", fs::path(folder) / "Refresher");
    const std::string store = plat::Registry::DefaultFile();
    const wxString wayfarerKey = "Software\\VB and VBA Program Settings\\Wayfarer\\Install";

    // A third program holds the store while both start, for longer than a moment: both meet it busy and
    // write as soon as it is free.
    suitetest::StoreLocker locker(store);
    ASSERT_TRUE(locker.Locked());
    const std::string file = suitetest::MakeTempDir("files") + "/busy.TESTRADIO";
    std::ofstream(file) << "data";
    Launch({file});
    const pid_t host = pid;
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return HasOpen(host, store); }, 20000))
        << "the host did not come to the store";
    const auto hostWaits = std::chrono::steady_clock::now();
    pid_t updater = -1;
    std::string program = folder + "/Refresher";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, suitetest::MakeTempDir("log").c_str());
    ASSERT_EQ(posix_spawn(&updater, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    struct Ender {
        pid_t& process;
        ~Ender() {
            ::kill(process, SIGKILL);
            ::waitpid(process, nullptr, 0);
        }
    } endUpdater{updater};
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return HasOpen(updater, store); }, 20000))
        << "the updater did not come to the store";
    // The host has waited for longer than a moment by then, well within the store's wait.
    suitetest::RunEventLoopUntil(
        [&] { return std::chrono::steady_clock::now() - hostWaits >= plat::Registry::kBusyWait / 5; },
        static_cast<int>(plat::Registry::kBusyWait.count()));
    locker.Release();

    const Window frame = windows.WaitFor("Wavesmith", host);
    ASSERT_NE(frame, 0u) << "the host did not start";
    ASSERT_TRUE(suitetest::RunEventLoopUntil(
        [&] { return hosttest::CountLines(ReadLines(log), "document opened") == 1; }, 15000));
    const auto written = [&] {
        plat::Registry reg(store);
        return reg.KeyExists(respack::kSettingsKey) && reg.ReadString(wayfarerKey, "AppPath").has_value();
    };
    EXPECT_TRUE(suitetest::RunEventLoopUntil(written, 20000));
    plat::Registry reg(store);
    EXPECT_TRUE(reg.KeyExists(respack::kSettingsKey)) << "the host's write was lost";
    EXPECT_NE(reg.ReadString(wayfarerKey, "AppPath").value_or(wxString()).Find("Wayfarer for Repeaters"),
              wxNOT_FOUND)
        << "the updater's write was lost";
    windows.Close(frame);
    EXPECT_EQ(WaitForExit(15000), 0);
    fs::remove_all(wayfarer);
}

} // namespace
