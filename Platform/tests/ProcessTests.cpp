// The program folder and starting programs detached.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/Process.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {} // namespace

TEST(ProgramFolder, IsTheExecutablesFolderWhateverTheCurrentFolder) {
    // The folder is recorded before the current folder changes. It must be absolute, because a
    // relative answer would point elsewhere after the change below.
    const fs::path before = GetProgramFolder().utf8_string();
    ASSERT_TRUE(before.is_absolute());
    EXPECT_TRUE(fs::exists(before / "PlatformTests"));
    const fs::path cwd = fs::current_path();
    fs::current_path(suitetest::MakeTempDir("cwd"));
    EXPECT_EQ(fs::path(GetProgramFolder().utf8_string()), before);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(cwd);
}

TEST(UserDataFolder, FollowsXdgDataHomeElseTheHomeFolder) {
    const std::string xdg = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(GetUserDataFolder().utf8_string(), xdg + "/Vantrel V5");
    // With the variable gone, the folder must be built from HOME instead. The value was copied
    // into xdg beforehand so that the environment can be restored at the end.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetUserDataFolder().utf8_string(),
              std::string(std::getenv("HOME")) + "/.local/share/Vantrel V5");
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}

TEST(StartProgram, ArgumentsArriveVerbatimWithoutAShell) {
    const fs::path dir = suitetest::MakeTempDir("start");
    // A shell would split this name at the semicolon and run a second touch that creates
    // "injected". Passed verbatim, the whole text is one file name.
    const fs::path odd = dir / "a b; touch injected $(id) *";
    ASSERT_TRUE(StartProgram("/usr/bin/touch", {wxString::FromUTF8(odd.string())}));
    // The file may appear after StartProgram has returned, so this polls for up to 1000 x 10 ms,
    // about ten seconds.
    for (int i = 0; i < 1000 && !fs::exists(odd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists(dir / "injected"));
    EXPECT_FALSE(fs::exists("injected"));
}

TEST(StartProgram, DetachedHiddenAndWithoutOurFiles) {
    const fs::path dir = suitetest::MakeTempDir("start");
    // A file this process holds open without close-on-exec must not leak into the program.
    const int held = ::open((dir / "held").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(held, 0);
    // The script writes pid.tmp and then renames it, so once "pid" exists it holds the whole
    // number. Because exec keeps the process id, the shell's number is also that of the sleeper.
    const fs::path pidFile = dir / "pid";
    // The program tells its pid, then becomes a sleeper that the test inspects from outside.
    const std::string script = "echo $$ > '" + pidFile.string() + ".tmp'; mv '" + pidFile.string() +
                               ".tmp' '" + pidFile.string() + "'; exec sleep 30";
    ASSERT_TRUE(StartProgram("/bin/sh", {"-c", wxString::FromUTF8(script)}, true));
    ::close(held);
    for (int i = 0; i < 1000 && !fs::exists(pidFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(pidFile);
    pid_t pid = 0;
    in >> pid;
    ASSERT_GT(pid, 0);
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    std::string comm;
    // The pid file appears before the exec, so comm can still name the shell at first.
    for (int i = 0; i < 1000 && comm != "sleep"; ++i) {
        std::ifstream c(proc / "comm");
        std::getline(c, comm);
        if (comm != "sleep")
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(comm, "sleep");
    // The new program opens files of its own while it starts; look once it sleeps.
    std::string line, ppid, state;
    for (int i = 0; i < 1000 && state.rfind("S", 0) != 0; ++i) {
        std::ifstream status(proc / "status");
        while (std::getline(status, line)) {
            // The search starts after the five characters of "PPid:" and skips the tab, leaving
            // the bare number. "State:" is handled likewise and gives text such as "S (sleeping)".
            if (line.rfind("PPid:", 0) == 0)
                ppid = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("State:", 0) == 0)
                state = line.substr(line.find_first_not_of(" \t", 6));
        }
        if (state.rfind("S", 0) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(state.substr(0, 1), "S");
    // Adopted by init (or a subreaper), never our child.
    EXPECT_NE(ppid, std::to_string(::getpid()));
    // A leaked descriptor would show up as a fourth entry. Directory order is unspecified, hence
    // the sort before comparing.
    std::vector<std::string> fds;
    for (const auto& fd : fs::directory_iterator(proc / "fd")) {
        fds.push_back(fd.path().filename().string());
        EXPECT_EQ(fs::read_symlink(fd.path()), "/dev/null") << "fd " << fds.back();
    }
    std::sort(fds.begin(), fds.end());
    EXPECT_EQ(fds, (std::vector<std::string>{"0", "1", "2"}));
    ::kill(pid, SIGTERM);
}

TEST(StartProgram, FailsForAMissingOrRelativeProgram) {
    // Clearing errno first ensures that ENOENT comes from this call and is not left over.
    errno = 0;
    EXPECT_FALSE(StartProgram("/nonexistent/Relaunch", {"restart"}));
    EXPECT_EQ(errno, ENOENT);
    // A bare name is refused with EINVAL, not searched for in PATH.
    EXPECT_FALSE(StartProgram("touch", {"x"}));
    EXPECT_EQ(errno, EINVAL);
}

TEST(StartProgram, StartsInTheWorkingFolderGiven) {
    const fs::path dir = suitetest::MakeTempDir("cwd");
    // The relative name "made-here" resolves against the folder passed last, which shows where the
    // program started.
    ASSERT_TRUE(StartProgram("/usr/bin/touch", {"made-here"}, true, wxString::FromUTF8(dir.string())));
    for (int i = 0; i < 1000 && !fs::exists(dir / "made-here"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(dir / "made-here"));
    errno = 0;
    // The program itself exists here, so ENOENT must come from the missing working folder.
    EXPECT_FALSE(StartProgram("/usr/bin/touch", {"x"}, true, wxString::FromUTF8((dir / "missing").string())));
    EXPECT_EQ(errno, ENOENT);
}
