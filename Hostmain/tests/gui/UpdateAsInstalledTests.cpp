// An update as the user meets it: a copy of the program folder as installed, its radio module registered as
// a setup program does, and a loopback update server holding the next version of the updater and of a
// library (the build's own files, stamped as the build stamps a release), a new help book for the FTM-300
// and a language pack. The host offers the update, the user accepts, closes the host and runs the updater,
// which replaces itself through the relaunch program and then brings in the rest.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "Caretaker/ModuleFunctions.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/UpdatePrompt.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "testing/HttpServer.h"
#include "testing/TestEnv.h"
#include "testing/UpdateFiles.h"
#include "testing/X11Windows.h"
#include "testing/Zip.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suitetest::ByteSum;
using suitetest::ReadFile;
using suitetest::Sha256;

// The text of a log written as UTF-16 after a byte-order mark.
std::string ReadLog(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 2)
        return std::string();
    std::u16string units((bytes.size() - 2) / 2, u'\0');
    std::memcpy(units.data(), bytes.data() + 2, units.size() * 2);
    return wxString(reinterpret_cast<const char*>(units.data()), wxMBConvUTF16LE(), units.size() * 2)
        .utf8_string();
}

// The process ids whose program is that file.
std::set<pid_t> ProcessesOf(const fs::path& program) {
    std::set<pid_t> found;
    DIR* proc = ::opendir("/proc");
    while (const dirent* e = proc ? ::readdir(proc) : nullptr) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        std::error_code ec;
        std::string exe = fs::read_symlink(std::string("/proc/") + e->d_name + "/exe", ec).string();
        // A file renamed over while running shows as " (deleted)".
        if (const size_t cut = exe.find(" (deleted)"); cut != std::string::npos)
            exe.resize(cut);
        if (!ec && exe == program.string())
            found.insert(static_cast<pid_t>(std::stol(e->d_name)));
    }
    if (proc)
        ::closedir(proc);
    return found;
}

class UpdateAsInstalled : public ::testing::Test {
protected:
    void SetUp() override {
        folder = suitetest::MakeTempDir("installed");
        for (const auto& entry : fs::directory_iterator(HOST_PROGRAM_FOLDER))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder / entry.path().filename());
        // As the setup program registers the radio module.
        ASSERT_EQ(InstallNewModuleExEx("FTM300_V5", folder.c_str()), 42);
        plat::Registry::User().WriteString(kHostSettingsKey, kUpdateLocationValue,
                                           wxString::FromUTF8(server.Url("/updates")));
    }

    void TearDown() override {
        // Whatever still runs from the copy: hosts, updaters, the relaunch program.
        for (const auto& entry : fs::directory_iterator(folder))
            for (pid_t pid : ProcessesOf(entry.path()))
                ::kill(pid, SIGKILL);
        for (pid_t pid : started)
            ::waitpid(pid, nullptr, 0);
    }

    // The build's file stamped with another version, as a build of that version makes it.
    std::string NextRelease(const std::string& name, const std::string& version) {
        const fs::path dir = suitetest::MakeTempDir("release");
        fs::copy_file(fs::path(HOST_PROGRAM_FOLDER) / name, dir / name);
        std::string tool = SUITE_VERSION_STAMP;
        std::string file = (dir / name).string();
        std::string v = version;
        char* argv[] = {tool.data(), file.data(), v.data(), nullptr};
        pid_t pid = -1;
        int status = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stamping " << name;
        return ReadFile(dir / name);
    }

    void Offer(const std::string& path, const std::string& bytes) { server.Serve("/updates/" + path, bytes); }

    pid_t Launch(const std::string& program) {
        std::string path = (folder / program).string();
        char* argv[] = {path.data(), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
        started.push_back(pid);
        return pid;
    }

    // A process of that program that is not one of those known, once it runs.
    pid_t WaitForNewProcess(const std::string& program, const std::set<pid_t>& known) {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            for (pid_t pid : ProcessesOf(folder / program))
                if (!known.count(pid))
                    return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // The exit status of a process this test started, once it ended within limitMs; -1000 when it runs on.
    int WaitForExit(pid_t pid, int limitMs = 30000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (Clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                started.erase(std::remove(started.begin(), started.end(), pid), started.end());
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1000;
    }

    // Whether a process that is not this test's child has ended within limitMs.
    bool WaitForEnd(pid_t pid, int limitMs = 30000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (Clock::now() < end) {
            if (::kill(pid, 0) != 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    suitetest::LoopbackHttpServer server;
    fs::path folder;
    std::vector<pid_t> started;
    suitetest::X11Windows display;
};

TEST_F(UpdateAsInstalled, TheOfferedUpdateCompletesInOneRunAndLeavesNothingToDo) {
    const std::string now = std::to_string(SUITE_VERSION_MAJOR) + "." + std::to_string(SUITE_VERSION_MINOR) +
                            "." + std::to_string(SUITE_VERSION_BUILD) + "." +
                            std::to_string(SUITE_VERSION_REVISION);
    const std::string next = std::to_string(SUITE_VERSION_MAJOR) + "." + std::to_string(SUITE_VERSION_MINOR) +
                             "." + std::to_string(SUITE_VERSION_BUILD + 1) + "." +
                             std::to_string(SUITE_VERSION_REVISION);
    const std::string updater = NextRelease("Refresher", next);
    const std::string library = NextRelease("Respack.so", next);
    const fs::path bookFolder = suitetest::MakeTempDir("book");
    ASSERT_TRUE(suitetest::WriteZip((bookFolder / "FTM300.htb").string(),
                                    {{"FTM300.hhp", "[OPTIONS]\nTitle=FTM-300\n"},
                                     {"index.htm", "<html><body>The new FTM-300 book.</body></html>"}}));
    const std::string book = ReadFile(bookFolder / "FTM300.htb");
    const std::string pack = "the resources' German texts";
    ASSERT_FALSE(ReadFile(folder / "FTM300.htb") == book);

    auto sized = [](const std::string& bytes) {
        return "<FileSize>" + std::to_string(bytes.size()) + "</FileSize><SHA256>" + Sha256(bytes) +
               "</SHA256>";
    };
    Offer("WavesmithUpdates.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Modules>\n"
          "<Module Name=\"Refresher\"><Version>" +
              next + "</Version>" + sized(updater) +
              "</Module>\n"
              "<Module Name=\"Respack.so\"><Version>" +
              next + "</Version>" + sized(library) + "<GermanLang>" + std::to_string(pack.size()) +
              "</GermanLang><GermanLangSHA256>" + Sha256(pack) +
              "</GermanLangSHA256></Module>\n"
              "<Module Name=\"FTM300_V5.so\"><Version>" +
              now + "</Version><HelpCksum>" + std::to_string(ByteSum(book)) + "</HelpCksum><HelpFileSize>" +
              std::to_string(book.size()) + "</HelpFileSize><HelpSHA256>" + Sha256(book) +
              "</HelpSHA256></Module>\n</Modules>\n");
    Offer("Refresher", updater);
    Offer("Respack.so", library);
    Offer("Lang/RespackDEU.res", pack);
    Offer("Help/FTM300_V5.htb", book);

    // The host offers the update shortly after it starts; Yes starts the updater.
    const pid_t host = Launch("Hostmain");
    const Window offer = display.WaitFor("Update Available", host, 30000);
    ASSERT_NE(offer, 0u) << "the host offered no update";
    display.Press(offer, {XK_Return});
    const pid_t first = WaitForNewProcess("Refresher", {});
    ASSERT_GT(first, 0) << "the host did not start the updater";
    const Window firstWindow = display.WaitFor("Refresher V5", first, 30000);
    ASSERT_NE(firstWindow, 0u);

    // The updater does not work while the host runs: the user closes the host, then presses Update.
    const Window frame = display.WaitFor("FTM-300 Wavesmith", host);
    ASSERT_NE(frame, 0u);
    display.Close(frame);
    ASSERT_EQ(WaitForExit(host), 0);
    display.Press(firstWindow, {XK_Tab, XK_space});

    // The updater comes first; it says it restarts, and the relaunch program starts the new one.
    const Window restart = display.WaitFor("Refresher", first, 60000);
    ASSERT_NE(restart, 0u) << "the updater did not fetch itself";
    display.Press(restart, {XK_Return});
    ASSERT_TRUE(WaitForEnd(first));
    const pid_t second = WaitForNewProcess("Refresher", {first});
    ASSERT_GT(second, 0) << "the new updater did not start";
    const Window secondWindow = display.WaitFor("Refresher V5", second, 30000);
    ASSERT_NE(secondWindow, 0u) << "the new updater listed nothing to do";
    display.Press(secondWindow, {XK_Tab, XK_space});
    const Window completed = display.WaitFor("Refresher", second, 60000);
    ASSERT_NE(completed, 0u) << "the update did not end with its message";
    display.Press(completed, {XK_Return});
    ASSERT_TRUE(WaitForEnd(second));

    // Compared whole; the programs are too large to show.
    EXPECT_TRUE(ReadFile(folder / "Refresher") == updater) << "the updater";
    EXPECT_TRUE(ReadFile(folder / "Respack.so") == library) << "the library";
    EXPECT_TRUE(ReadFile(folder / "FTM300.htb") == book) << "the help book";
    EXPECT_EQ(ReadFile(folder / "Lang" / "RespackDEU.res"), pack);
    EXPECT_FALSE(fs::exists(folder / "Temp.vnx"));
    EXPECT_FALSE(fs::exists(folder / "Lang" / "Temp.vnx"));

    // Checked again, nothing is to do: the updater says so before its window shows...
    const pid_t third = Launch("Refresher");
    const Window upToDate = display.WaitFor("Refresher", third, 30000);
    ASSERT_NE(upToDate, 0u);
    EXPECT_EQ(display.Find("Refresher V5", third), 0u) << "the updater listed files again";
    display.Press(upToDate, {XK_Return});
    EXPECT_NE(WaitForExit(third), -1000) << "the updater did not end";

    // ...and the host, a month after the accepted update, checks and offers nothing: its main window closes
    // at once after the check, which no offer holds up.
    int month = DayOfYear() - 31;
    if (month < 1)
        month += 365;
    plat::Registry::User().WriteDword(kHostSettingsKey, kLastUpdateValue, static_cast<DWORD>(month));
    const pid_t again = Launch("Hostmain");
    const Window frameAgain = display.WaitFor("FTM-300 Wavesmith", again, 30000);
    ASSERT_NE(frameAgain, 0u);
    const fs::path hostLog =
        fs::path(plat::GetUserDataFolder().utf8_string()) / "Wavesmiths" / "UpdateLog.Txt";
    const auto checked = [&] { return ReadLog(hostLog).find("DStar2 in XML=") != std::string::npos; };
    for (const auto end = Clock::now() + std::chrono::seconds(30); !checked() && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(checked()) << ReadLog(hostLog);
    display.Close(frameAgain);
    EXPECT_EQ(WaitForExit(again), 0) << "the host offered an update again";
}

} // namespace
