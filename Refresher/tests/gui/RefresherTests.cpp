// The updater window over a real installation folder and a loopback update server: the check, the update
// on the worker thread with its rows and bars, what is refused, the updater's own replacement and the
// databases, the programmer choice, and the updater as a real process.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "Platform/MessageBox.h"
#include "Platform/NamedWindow.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Refresher/RefresherDlg.h"
#include "testing/DialogAnswerer.h"
#include "testing/HttpServer.h"
#include "testing/TestEnv.h"
#include "testing/Unprivileged.h"
#include "testing/UpdateFiles.h"
#include "testing/UserActions.h"
#include "testing/X11Windows.h"
#include "testing/Zip.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using suitetest::ByteSum;
using suitetest::ReadFile;
using suitetest::Sha256;

void WriteFile(const fs::path& path, const std::string& content, bool executable = false) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    if (executable)
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// The first window of that kind inside a window.
template <class T> T* FindChild(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* found = FindChild<T>(child))
            return found;
    }
    return nullptr;
}

// The "UpdateLog.Txt" as text (it is UTF-16 with a byte-order mark).
std::string ReadLog(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE)
        return "<no byte-order mark>";
    return std::string(wxString(bytes.data() + 2, wxMBConvUTF16LE(), bytes.size() - 2).utf8_string());
}

// The "UpdateLog.Txt" of the updater as a program: in the suite's data folder.
fs::path DataFolderLog() {
    return fs::path(plat::GetUserDataFolder().utf8_string()) / "Wavesmiths" / "UpdateLog.Txt";
}

// One "Module" element.
struct Listing {
    std::string name;
    std::string version;
    std::string content = ""; // served at the name; size and SHA-256 listed from it
    std::string extra = "";   // more child elements
    bool listSha = true;
    int sizeDelta = 0;
};

class Refresher : public ::testing::Test {
protected:
    void SetUp() override {
        logFolder = suitetest::MakeTempDir("log");
        elf = ReadFile(fs::path(SUITE_PROGRAM_FOLDER) / "Relaunch");
        Install();
        plat::Registry::User().WriteString(kSuiteSettingsKey, kUpdateLocationValue,
                                           wxString::FromUTF8(server.Url("/updates")));
    }

    // A fresh installation folder: the test radio module, two of the suite's files as this build made them,
    // and an old tool that carries no version.
    void Install() {
        folder = suitetest::MakeTempDir("install");
        fs::copy_file(REFRESHER_TEST_MODULES "/TestRadio_V5.so", folder / "TestRadio_V5.so");
        WriteFile(folder / "Hostmain", elf, true);
        WriteFile(folder / "Platform.so", elf, true);
        WriteFile(folder / "Oldtool", "#!/bin/sh\n", true);
    }

    void TearDown() override {
        if (dialog)
            dialog->Destroy();
        if (hostPid > 0) {
            ::kill(hostPid, SIGKILL);
            ::waitpid(hostPid, nullptr, 0);
        }
    }

    void Publish(const std::vector<Listing>& listings) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Modules>\n";
        for (const Listing& l : listings) {
            xml += "<Module Name=\"" + l.name + "\"><Version>" + l.version + "</Version><FileSize>" +
                   std::to_string(static_cast<int>(l.content.size()) + l.sizeDelta) + "</FileSize>";
            if (l.listSha)
                xml += "<SHA256>" + Sha256(l.content) + "</SHA256>";
            xml += l.extra + "</Module>\n";
            server.Serve("/updates/" + l.name, l.content);
        }
        server.Serve("/updates/WavesmithUpdates.xml", xml + "</Modules>\n");
    }

    CRefresherDlg& Open(const fs::path& own) {
        dialog = new CRefresherDlg(wxString::FromUTF8(own.string()), wxString::FromUTF8(logFolder.string()));
        dialog->openLog = [this](const wxString& path) { openedLog = path; };
        // Hosts of other tests may run at the same time; the one test of a running host puts it back.
        dialog->programmerRunning = [](const wxString&) { return false; };
        return *dialog;
    }

    // Whether a request for this path (query ignored) came in.
    bool WasRequested(const std::string& path) const {
        for (const std::string& r : server.Requests())
            if (r.substr(0, r.find('?')) == path)
                return true;
        return false;
    }

    // Serves the body only after a pause.
    void ServeSlowly(const std::string& path, const std::string& body, int ms) {
        suitetest::LoopbackHttpServer::Response slow;
        slow.body = body;
        slow.stallAfter = 0;
        slow.stallMs = ms;
        server.Serve(path, slow);
    }

    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        wxListCtrl* list = dialog->FileList();
        for (long i = 0; i < list->GetItemCount(); ++i)
            rows.push_back({std::string(list->GetItemText(i, 0).utf8_string()),
                            std::string(list->GetItemText(i, 1).utf8_string()),
                            std::string(list->GetItemText(i, 2).utf8_string())});
        return rows;
    }

    // Runs the window as the program does: the opening check, then the shown window until it closes. While
    // it is shown the user does what the function says and then, when it is still up, presses Close. Other
    // dialogs go to answerOther. The window's result.
    int Run(const std::function<void(CRefresherDlg&)>& user = {}) {
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            if (d != dialog)
                return answerOther ? answerOther(d) : static_cast<int>(wxID_CANCEL);
            shown = true;
            EXPECT_EQ(d->GetTitle(), "Refresher V5");
            EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
            if (user)
                user(*dialog);
            if (d->IsModal())
                suitetest::ClickButton(d, wxID_CANCEL);
            return d->GetReturnCode();
        });
        return dialog->Run();
    }

    // Presses Update and waits until the window has taken the end of the update (its message).
    void RunUpdate(plat::ScriptedMessageBoxes& boxes, size_t boxesBefore) {
        suitetest::ClickButton(dialog, IDC_UPDATE);
        ASSERT_TRUE(suitetest::WaitFor([&] { return boxes.Calls().size() > boxesBefore; }, 60000))
            << "the update did not end";
    }

    suitetest::LoopbackHttpServer server;
    fs::path folder;
    fs::path logFolder;
    std::string elf;
    CRefresherDlg* dialog = nullptr;
    bool shown = false;
    std::function<int(wxDialog*)> answerOther;
    wxString openedLog;
    pid_t hostPid = -1;
};

using RowList = std::vector<std::vector<std::string>>;

TEST_F(Refresher, CheckListsWhatIsOutOfDate) {
    Publish({
        {"Hostmain", "5.0.20.0", elf},
        {"Platform.so", "5.0.19.0", elf},
        {"Oldtool", "5.0.1.0", "x"},
        {"Extra.so", "5.0.19.0", "e", "<Required>true</Required>"},
        {"Comhub.so", "5.0.19.0", "c", "<Required>true</Required>"},
        {"Optional.so", "5.0.19.0", "o"},
        {"TestRadio_V5.so", "5.0.19.0", "", "<HelpCksum>77</HelpCksum><HelpFileSize>5</HelpFileSize>"},
        {"VntUpdate_V5.exe", "9.9", "v"},
        {"..%2FHostmain", "9.9", "v"},
    });
    Open(folder);
    EXPECT_EQ(Run([&](CRefresherDlg& dlg) {
                  EXPECT_EQ(Rows(), (RowList{{"Hostmain", "5.0.19.0", ""},
                                             {"Oldtool", "", ""},
                                             {"TestRadio.htb", "Help File", ""},
                                             {"Extra.so", "", ""}}));
                  EXPECT_EQ(dlg.Updater().UpdateCount(), 4);
                  EXPECT_EQ(dlg.StatusText()->GetLabel(), "Update needed");
                  EXPECT_TRUE(suitetest::Reachable(dlg.UpdateButton(), "Update button"));
                  EXPECT_EQ(dlg.CloseButton()->GetLabel(), "Cancel");
                  EXPECT_TRUE(plat::NamedWindowExists(kRefresherWindowClass, kRefresherWindowTitle));
                  // Escape is the Close button's key.
                  suitetest::PressEscape(&dlg);
                  EXPECT_TRUE(suitetest::WaitFor([&] { return !dlg.IsModal(); }, 2000));
              }),
              IDCANCEL);
    EXPECT_TRUE(shown);

    const std::string log = ReadLog(logFolder / "UpdateLog.Txt");
    EXPECT_NE(log.find("Running update from location.\r\nConnected to the Internet\r\n"), std::string::npos);
    EXPECT_NE(log.find("Missing required file Extra.so\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Missing required file Comhub.so"), std::string::npos);
    EXPECT_NE(log.find("File: Hostmain  Version:5.0.19.0 dl_size="), std::string::npos);
    EXPECT_NE(log.find("No Help File\r\n"), std::string::npos);
    // The list's address carries a changing number so that no cache answers.
    bool fresh = false;
    for (const std::string& r : server.Requests())
        fresh = fresh || r.rfind("/updates/WavesmithUpdates.xml?tmp=", 0) == 0;
    EXPECT_TRUE(fresh);
}

TEST_F(Refresher, UpdateInstallsCheckedFilesAndRefusesTheRest) {
    const std::string help = "help book";
    const std::string pack = "german texts";
    // Large enough that what fails keeps the total bar well below the end.
    const std::string oldtool = "#!/bin/sh\n" + std::string(30000, '#') + "\n";
    const std::string extra(40000, 'x');
    Publish({
        {"Hostmain", "5.0.20.0", elf},
        {"Oldtool", "5.0.1.0", oldtool, "", true, 1},                        // the size is wrong
        {"Extra.so", "5.0.19.0", extra, "<Required>true</Required>", false}, // no checksum listed
        {"Lib.so", "5.0.2.0", "library",
         "<GermanLang>" + std::to_string(pack.size()) + "</GermanLang><GermanLangSHA256>" + Sha256(pack) +
             "</GermanLangSHA256>"},
        {"TestRadio_V5.so", "5.0.19.0", "",
         "<HelpCksum>" + std::to_string(ByteSum(help)) + "</HelpCksum><HelpFileSize>" +
             std::to_string(help.size()) + "</HelpFileSize><HelpSHA256>" + Sha256(help) + "</HelpSHA256>"},
    });
    server.Serve("/updates/Lang/LibDEU.res", pack);
    server.Serve("/updates/Help/TestRadio_V5.htb", help);
    WriteFile(folder / "Lib.so", "old library");
    plat::Registry::User().WriteDword(kSuiteSettingsKey, "UpdateAvailable", 1);

    Open(folder);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](CRefresherDlg& dlg) {
        RunUpdate(boxes, 0);
        // A file not updated keeps the version it has.
        EXPECT_EQ(Rows(), (RowList{{"Hostmain", "5.0.19.0", "Updated"},
                                   {"Lib.so", "", "Updated"},
                                   {"Oldtool", "", "Canceled"},
                                   {"TestRadio.htb", "", "Updated"},
                                   {"Extra.so", "", "Canceled"}}));
        // Not all of it arrived: the window stays for the user to read.
        EXPECT_FALSE(dlg.IsFinished());
        EXPECT_EQ(dlg.CloseButton()->GetLabel(), "Close");
    });
    EXPECT_EQ(ReadFile(folder / "Hostmain"), elf);
    EXPECT_EQ(ReadFile(folder / "Lib.so"), "library");
    EXPECT_EQ(ReadFile(folder / "Lang" / "LibDEU.res"), pack);
    EXPECT_EQ(ReadFile(folder / "TestRadio.htb"), help);
    EXPECT_EQ(ReadFile(folder / "Oldtool"), "#!/bin/sh\n") << "a refused file leaves the old one";
    EXPECT_FALSE(fs::exists(folder / "Extra.so"));
    EXPECT_FALSE(fs::exists(folder / "Temp.vnx"));
    EXPECT_FALSE(fs::exists(folder / "Lang" / "Temp.vnx"));
    EXPECT_NE(fs::status(folder / "Hostmain").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(WasRequested("/updates/Extra.so")) << "a file the list does not vouch for is not fetched";
    EXPECT_EQ(plat::Registry::User().ReadDword(kSuiteSettingsKey, "UpdateAvailable"), 0u);

    // Not all of it arrived: the user is asked to send the log, which is opened.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Refresher Error");
    EXPECT_TRUE(boxes.Calls()[0].text.Contains("UpdateLog.Txt"));
    EXPECT_EQ(openedLog, dialog->Updater().LogPath());

    const std::string log = ReadLog(logFolder / "UpdateLog.Txt");
    const std::string mismatch = "Oldtool  FileSize=" + std::to_string(oldtool.size()) +
                                 "  dl_size=" + std::to_string(oldtool.size() + 1) + "\r\n";
    EXPECT_NE(log.find(mismatch), std::string::npos) << log;
    EXPECT_NE(log.find("Update Finished"), std::string::npos);
}

TEST_F(Refresher, ACompleteUpdateClosesTheWindow) {
    Publish({{"Hostmain", "5.0.20.0", elf}, {"Oldtool", "5.0.1.0", "#!/bin/sh\necho 2\n"}});
    Open(folder);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(Run([&](CRefresherDlg& dlg) {
                  RunUpdate(boxes, 0);
                  EXPECT_EQ(dlg.TotalBar()->GetValue(), 100);
                  EXPECT_FALSE(dlg.IsModal()) << "the window closes by itself";
              }),
              IDOK);
    EXPECT_EQ(boxes.Calls()[0].text, "Updating files has completed.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Refresher");
    EXPECT_EQ(ReadFile(folder / "Oldtool"), "#!/bin/sh\necho 2\n");
}

TEST_F(Refresher, NothingToDoSaysSoAndCloses) {
    Publish({{"Hostmain", "5.0.19.0", elf}, {"Platform.so", "5.0.18.0", elf}});
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CRefresherDlg& dlg = Open(folder);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_FALSE(shown) << "the window closes before it shows";
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "All files are up to date.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Refresher");
    EXPECT_EQ(dlg.StatusText()->GetLabel(), "Update not needed");
}

TEST_F(Refresher, AListThatCannotBeFetchedIsReported) {
    // Nothing published: the server answers 404.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Open(folder);
    EXPECT_EQ(Run([&](CRefresherDlg& dlg) {
                  ASSERT_EQ(boxes.Calls().size(), 1u);
                  EXPECT_EQ(boxes.Calls()[0].caption, "Update");
                  EXPECT_TRUE(boxes.Calls()[0].text.Contains("404")) << boxes.Calls()[0].text;
                  EXPECT_EQ(Rows(), (RowList{{"Could not download update file.", "", ""}}));
                  // The message shows whole.
                  wxListCtrl* list = dlg.FileList();
                  EXPECT_GE(list->GetColumnWidth(0), list->GetTextExtent(list->GetItemText(0)).x);
                  EXPECT_FALSE(dlg.UpdateButton()->IsEnabled());
                  EXPECT_EQ(dlg.CloseButton()->GetLabel(), "Close");
              }),
              IDCANCEL);
}

TEST_F(Refresher, TheUpdaterReplacesItselfThroughRelaunch) {
    const std::string newUpdater = "#!/bin/sh\necho new updater\n";
    WriteFile(folder / "Refresher", elf, true);
    // A stand-in for the relaunch program that notes how it was called.
    WriteFile(folder / "Relaunch",
              "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                  (folder / "relaunched").string() + "'\n",
              true);
    Publish({{"Hostmain", "5.0.20.0", elf}, {"Refresher", "5.0.20.0", newUpdater}});
    plat::Registry::User().WriteDword(kSuiteSettingsKey, "UpdateAvailable", 1);

    Open(folder);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(Run([&](CRefresherDlg& dlg) {
                  // The updater comes first; the rest waits for the new one.
                  EXPECT_EQ(Rows(), (RowList{{"Refresher", "5.0.19.0", ""}}));
                  EXPECT_TRUE(dlg.Updater().UpdaterUpdate());
                  RunUpdate(boxes, 0);
                  EXPECT_FALSE(dlg.IsModal()) << "the window closes for the new updater";
              }),
              IDOK);
    EXPECT_EQ(boxes.Calls()[0].text, "The program will now restart and continue with the update");
    EXPECT_EQ(ReadFile(folder / "Temp.vnx"), newUpdater);
    EXPECT_EQ(ReadFile(folder / "Refresher"), elf) << "the running updater is replaced by Relaunch only";
    EXPECT_EQ(plat::Registry::User().ReadString(kSuiteSettingsKey, "UpdaterV5"), wxString("Refresher"));
    EXPECT_EQ(plat::Registry::User().ReadDword(kSuiteSettingsKey, "UpdateAvailable"), 1u);
    ASSERT_TRUE(suitetest::WaitFor([&] { return fs::exists(folder / "relaunched"); }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReadFile(folder / "relaunched"), folder.string() + "\nRefresher V5\nRefresher\nTemp.vnx\n");
}

TEST_F(Refresher, RowsDuringTheCheckAndDuringTheUpdate) {
    Publish({{"Hostmain", "5.0.20.0", elf}, {"Oldtool", "5.0.1.0", "#!/bin/sh\n"}});
    Open(folder);
    ServeSlowly("/updates/Hostmain", elf, 1500);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](CRefresherDlg& dlg) {
        const HWND hwnd = dlg.GetSafeHwnd();
        auto send = [&](const char16_t* text) {
            return ::SendMessage(hwnd, UM_UPDATE_LIST_ROW, 0, reinterpret_cast<LPARAM>(text));
        };
        EXPECT_EQ(send(u"no separator"), 1);
        EXPECT_EQ(send(u""), 1);
        EXPECT_EQ(Rows().size(), 2u);

        suitetest::ClickButton(&dlg, IDC_UPDATE);
        EXPECT_FALSE(dlg.UpdateButton()->IsEnabled());
        ASSERT_TRUE(suitetest::WaitFor([&] { return WasRequested("/updates/Hostmain"); }));
        // A name and a version without a status only set the version; an unknown name takes the first row.
        send(u"Oldtool|7.7");
        send(u"Unknown|1.2|Something");
        EXPECT_EQ(Rows()[1], (std::vector<std::string>{"Oldtool", "7.7", ""}));
        EXPECT_EQ(Rows()[0], (std::vector<std::string>{"Hostmain", "1.2", "Something"}));
        EXPECT_EQ(::SendMessage(hwnd, 0x8034, 0, 0), 1);
        ::SendMessage(hwnd, UM_UPDATE_FILE_PROGRESS, 0, 42);
        EXPECT_EQ(dlg.FileBar()->GetValue(), 42);
        ASSERT_TRUE(suitetest::WaitFor([&] { return !boxes.Calls().empty(); }, 30000));
        EXPECT_EQ(dlg.TotalBar()->GetValue(), 100);
    });
}

TEST_F(Refresher, CancelStopsTheUpdateAndOffersTheLog) {
    Publish({{"Hostmain", "5.0.20.0", elf}, {"Oldtool", "5.0.1.0", "#!/bin/sh\necho 3\n"}});
    Open(folder);
    ServeSlowly("/updates/Hostmain", elf, 60000);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(Run([&](CRefresherDlg& dlg) {
                  EXPECT_EQ(dlg.CloseButton()->GetLabel(), "Cancel");
                  suitetest::ClickButton(&dlg, IDC_UPDATE);
                  ASSERT_TRUE(suitetest::WaitFor([&] { return WasRequested("/updates/Hostmain"); }));
                  // Close (here its key, Escape) while updating only stops the update.
                  suitetest::PressEscape(&dlg);
                  EXPECT_TRUE(dlg.IsModal());
                  EXPECT_EQ(dlg.CloseButton()->GetLabel(), "Close");
                  ASSERT_TRUE(suitetest::WaitFor([&] { return !boxes.Calls().empty(); }, 30000));
                  EXPECT_TRUE(dlg.IsModal());
              }),
              IDCANCEL);
    EXPECT_EQ(boxes.Calls()[0].caption, "Refresher Error");
    EXPECT_EQ(openedLog, dialog->Updater().LogPath());
    EXPECT_EQ(ReadFile(folder / "Hostmain"), elf);
    EXPECT_EQ(ReadFile(folder / "Oldtool"), "#!/bin/sh\n") << "nothing after the cancel is touched";
    EXPECT_NE(ReadLog(logFolder / "UpdateLog.Txt").find("Download stopped by user. (in UpdateFiles)"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Temp.vnx"));
}

TEST_F(Refresher, UpdateIsRefusedWhileTheHostRuns) {
    Publish({{"Hostmain", "5.0.20.0", elf}});
    fs::copy_file("/bin/sleep", folder / "Hostmain", fs::copy_options::overwrite_existing);
    std::string path = (folder / "Hostmain").string();
    std::string seconds = "30";
    char* argv[] = {path.data(), seconds.data(), nullptr};
    ASSERT_EQ(posix_spawn(&hostPid, argv[0], nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(suitetest::WaitFor([] { return IsProcessRunning("hostmain"); }, 5000));

    CRefresherDlg& dlg = Open(folder);
    dlg.programmerRunning = IsProgrammerRunning;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](CRefresherDlg&) {
        suitetest::ClickButton(&dlg, IDC_UPDATE);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text,
                  "Please close all the Wavesmiths and then click update to continue.");
        EXPECT_EQ(boxes.Calls()[0].caption, "Refresher Error");
        EXPECT_FALSE(dlg.Updater().IsBusy());
        EXPECT_TRUE(dlg.UpdateButton()->IsEnabled());
    });
    EXPECT_FALSE(WasRequested("/updates/Hostmain"));
}

TEST_F(Refresher, AHostOfAnotherInstallationDoesNotHoldUpTheUpdate) {
    Publish({{"Hostmain", "5.0.20.0", elf}});
    const fs::path other = suitetest::MakeTempDir("other");
    fs::copy_file("/bin/sleep", other / "Hostmain");
    std::string path = (other / "Hostmain").string();
    std::string seconds = "30";
    char* argv[] = {path.data(), seconds.data(), nullptr};
    ASSERT_EQ(posix_spawn(&hostPid, argv[0], nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(suitetest::WaitFor([] { return IsProcessRunning("hostmain"); }, 5000));

    CRefresherDlg& dlg = Open(folder);
    dlg.programmerRunning = IsProgrammerRunning;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](CRefresherDlg&) { RunUpdate(boxes, 0); });
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Updating files has completed.");
    EXPECT_TRUE(WasRequested("/updates/Hostmain"));
}

TEST_F(Refresher, TextsFollowTheLanguage) {
    Publish({{"Hostmain", "5.0.20.0", elf}});
    plat::Registry::User().WriteDword(kSuiteSettingsKey, "Language", 1);
    Open(folder);
    Run([&](CRefresherDlg& dlg) {
        EXPECT_EQ(dlg.UpdateButton()->GetLabel(), "Aktualisieren");
        EXPECT_EQ(dlg.StatusText()->GetLabel(), "Aktualisierung erforderlich");
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        dlg.FileList()->GetColumn(0, column);
        EXPECT_EQ(column.GetText(), "Modul");
    });
}

TEST_F(Refresher, AnotherInstallationIsChosenFromTheInstalledProgrammers) {
    const fs::path own = suitetest::MakeTempDir("own");
    const fs::path empty = suitetest::MakeTempDir("empty");
    const fs::path second = suitetest::MakeTempDir("second");
    fs::copy_file(REFRESHER_TEST_MODULES "/TestRadio_V5.so", second / "TestRadio_V5.so");
    plat::Registry& registry = plat::Registry::User();
    registry.WriteString(kInstalledKey, "Gamma", wxString::FromUTF8(folder.string()));
    registry.WriteString(kInstalledKey, "Alpha", wxString::FromUTF8(empty.string()));
    registry.WriteString(kInstalledKey, "Beta", wxString::FromUTF8(second.string()));
    Publish({{"Hostmain", "5.0.20.0", elf}});

    int asked = 0;
    answerOther = [&](wxDialog* d) {
        ++asked;
        EXPECT_EQ(d->GetTitle(), "Installed Programmers");
        auto* names = FindChild<wxListBox>(d);
        EXPECT_EQ(suitetest::Entries(names), (std::vector<wxString>{"Beta", "Gamma"}));
        suitetest::Choose(names, "Gamma");
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    };
    CRefresherDlg& dlg = Open(own);
    Run([&](CRefresherDlg&) { EXPECT_EQ(Rows(), (RowList{{"Hostmain", "5.0.19.0", ""}})); });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dlg.InstallationFolder(), wxString::FromUTF8(folder.string())) << "Beta, Gamma: the second";
}

TEST_F(Refresher, NoChosenInstallationEndsTheUpdater) {
    const fs::path own = suitetest::MakeTempDir("own");
    plat::Registry::User().WriteString(kInstalledKey, "Gamma", wxString::FromUTF8(folder.string()));
    answerOther = [](wxDialog* d) {
        suitetest::ClickButton(d, wxID_CANCEL);
        return d->GetReturnCode();
    };
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Open(own);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_FALSE(shown);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No radio modules were found.");
    EXPECT_TRUE(server.Requests().empty()) << "no check without an installation";
}

TEST_F(Refresher, TheDatabasesAreFetchedUnpackedAndRecorded) {
    const fs::path zipFolder = suitetest::MakeTempDir("zip");
    const std::string database(20000, 'd');
    ASSERT_TRUE(suitetest::WriteZip((zipFolder / "dstar.zip").string(), {{"dstar", database}}));
    const std::string archive = ReadFile(zipFolder / "dstar.zip");
    Publish({{"TestRadio_V5.so", "5.0.19.0", "", "<DStarDB>true</DStarDB>"}, {"DStar", "12", archive}});
    server.Serve("/updates/DStar.zip", archive);

    Open(folder);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](CRefresherDlg&) {
        EXPECT_EQ(Rows(), (RowList{{"DStar", "Database", ""}}));
        RunUpdate(boxes, 0);
    });
    const fs::path standard = fs::path(plat::GetUserDataFolder().utf8_string()) / "Wavesmiths" / "DStar";
    EXPECT_EQ(ReadFile(standard), database);
    plat::Registry& registry = plat::Registry::User();
    EXPECT_EQ(registry.ReadString(kDStarCalcKey, "DStar Version"), wxString("12"));
    EXPECT_EQ(registry.ReadString(kDStarCalcKey, "DBPath"), wxString::FromUTF8(standard.string()));
    EXPECT_EQ(boxes.Calls()[0].text, "Updating files has completed.");

    // The same version again needs nothing.
    dialog->Destroy();
    dialog = nullptr;
    plat::ScriptedMessageBoxes again;
    again.Answer(IDOK);
    Open(folder);
    shown = false;
    EXPECT_EQ(Run(), IDOK);
    EXPECT_FALSE(shown);
    EXPECT_EQ(again.Calls()[0].text, "All files are up to date.");
}

TEST_F(Refresher, AOneOffInstallerRunsOnlyWhenTheListVouchesForIt) {
    for (const bool vouched : {true, false}) {
        const fs::path mark = folder / "installer-ran";
        fs::remove(mark);
        const std::string installer = "#!/bin/sh\necho ran > '" + mark.string() + "'\n";
        std::vector<Listing> listings{
            {"Oldtool", "5.0.1.0", installer, "<SpecialUpdate>Fixup</SpecialUpdate>"},
        };
        Publish(listings);
        server.Serve("/updates/Fixup", vouched ? installer : installer + "tampered\n");
        Open(folder);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Run([&](CRefresherDlg&) { RunUpdate(boxes, 0); });
        EXPECT_EQ(fs::exists(mark), vouched);
        EXPECT_FALSE(fs::exists(folder / "Fixup")) << "the installer is removed either way";
        EXPECT_FALSE(fs::exists(folder / "Temp.vnx"));
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(Refresher, TheRealProgramKeepsItsWindowUntilAskedToClose) {
    // The program with the suite's libraries, none of its radio modules.
    for (const auto& entry : fs::directory_iterator(SUITE_PROGRAM_FOLDER)) {
        const std::string name = entry.path().filename().string();
        const bool module = name.size() > 6 && name.compare(name.size() - 6, 6, "_V5.so") == 0;
        if (name == "Refresher" || (!module && entry.path().extension() == ".so"))
            fs::copy_file(entry.path(), folder / name, fs::copy_options::overwrite_existing);
    }
    Publish({{"Hostmain", "5.0.20.0", elf}});
    pid_t pid = -1;
    std::string program = (folder / "Refresher").string();
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Started in the program folder, as the host starts it.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const bool opened = suitetest::RunEventLoopUntil(
        [] { return plat::NamedWindowExists(kRefresherWindowClass, kRefresherWindowTitle); }, 20000);
    if (opened) {
        auto link = plat::NamedWindowLink::Connect(kRefresherWindowClass, kRefresherWindowTitle);
        ASSERT_NE(link, nullptr);
        link->SendMessage(WM_CLOSE, 0, 0);
    }
    int status = -1;
    bool reaped = false;
    const bool ended = suitetest::RunEventLoopUntil(
        [&] { return reaped = reaped || ::waitpid(pid, &status, WNOHANG) == pid; }, 20000);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(opened) << "the updater window did not appear";
    ASSERT_TRUE(ended) << "the updater did not close";
    EXPECT_TRUE(WIFEXITED(status));
    // The log lies in the suite's data folder, where the user is asked to find it; the program folder is not
    // the user's to write.
    EXPECT_NE(ReadLog(DataFolderLog()).find("File: Hostmain  Version:5.0.19.0"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "UpdateLog.Txt"));
}

TEST_F(Refresher, TheRealProgramRepairsTheSuiteLibrariesAnUpdateLeftBroken) {
    // Only the updater is sound: each suite library beside it was cut short by an update that failed.
    fs::copy_file(fs::path(SUITE_PROGRAM_FOLDER) / "Refresher", folder / "Refresher");
    const std::vector<std::string> libraries = {"Sheetbase.so", "Services.so", "Respack.so", "Platform.so"};
    std::vector<Listing> listings;
    for (const std::string& name : libraries) {
        const std::string sound = ReadFile(fs::path(SUITE_PROGRAM_FOLDER) / name);
        WriteFile(folder / name, sound.substr(0, 4096), true);
        listings.push_back({name, "5.0.19.0", sound});
    }
    Publish(listings);

    pid_t pid = -1;
    std::string program = (folder / "Refresher").string();
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, logFolder.c_str());
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    hostPid = pid; // ended by the fixture should the test stop early

    // The user moves from the file list to Update and presses it; the window says when it is done.
    suitetest::X11Windows display;
    // Waited for with the event loop running: this process serves the updater's downloads.
    auto shown = [&](const std::string& title) {
        ::Window found = 0;
        suitetest::RunEventLoopUntil([&] { return (found = display.Find(title, pid)) != 0; }, 20000);
        return found;
    };
    const ::Window window = shown("Refresher V5");
    ASSERT_NE(window, 0u) << "the updater did not start beside the broken libraries";
    display.Press(window, {XK_Tab, XK_space});
    auto repaired = [&] {
        for (const std::string& name : libraries)
            if (ReadFile(folder / name) != ReadFile(fs::path(SUITE_PROGRAM_FOLDER) / name))
                return false;
        return true;
    };
    ASSERT_TRUE(suitetest::RunEventLoopUntil(repaired, 60000)) << "the libraries were not replaced";
    const ::Window done = shown("Refresher");
    ASSERT_NE(done, 0u) << "the update did not end with its message";
    display.Press(done, {XK_Return});
    int status = -1;
    bool reaped = false;
    ASSERT_TRUE(suitetest::RunEventLoopUntil(
        [&] { return reaped = reaped || ::waitpid(pid, &status, WNOHANG) == pid; }, 20000))
        << "the updater did not close";
    hostPid = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(ReadLog(DataFolderLog()).find("Update Finished"), std::string::npos);
}

// One fault at a time: each leaves the old files as they were, and the message at the end names what was
// not updated and why.
TEST_F(Refresher, FaultsLeaveTheOldFilesAndTheEndMessageSaysWhatFailed) {
    const std::string newTool = "#!/bin/sh\necho new tool\n";
    const fs::path outside = fs::path(suitetest::MakeTempDir("outside")) / "victim";
    suitetest::LoopbackHttpServer::Response stalls{200, newTool};
    stalls.stallAfter = 10;
    stalls.stallMs = 120000;
    suitetest::LoopbackHttpServer::Response cut{200, newTool};
    cut.cutAfter = 10;
    struct Fault {
        const char* what;
        std::function<void()> arrange;
        std::vector<fs::path> kept;    // files that keep their bytes (relative: in the installation)
        std::vector<std::string> said; // parts of the message at the end
        const char* caption = "Refresher Error";
        bool readOnly = false;
    };
    const std::vector<Fault> faults{
        {"the new updater fails its SHA-256",
         [&] {
             WriteFile(folder / "Refresher", elf, true);
             WriteFile(folder / "Relaunch", "#!/bin/sh\ntouch '" + (folder / "relaunched").string() + "'\n",
                       true);
             Publish({{"Refresher", "5.0.20.0", newTool}});
             server.Serve("/updates/Refresher", "#!/bin/sh\necho new tooL\n");
         },
         {"Refresher", "Relaunch"},
         {"Refresher: ", "SHA-256"}},
        {"a link in place of the temporary file",
         [&] {
             Publish({{"Oldtool", "5.0.1.0", newTool}});
             WriteFile(outside, "not the updater's");
             fs::create_symlink(outside, folder / "Temp.vnx");
         },
         {"Oldtool", outside},
         {"Oldtool: ", "Temp.vnx"}},
        {"a server that stops sending",
         [&] {
             Publish({{"Oldtool", "5.0.1.0", newTool}});
             server.Serve("/updates/Oldtool", stalls);
         },
         {"Oldtool"},
         {"Oldtool: ", "127.0.0.1", "30 seconds"}},
        {"a language pack that fails its SHA-256",
         [&] {
             WriteFile(folder / "Lib.so", "old library");
             fs::create_directories(folder / "Lang");
             WriteFile(folder / "Lang" / "LibDEU.res", "old German texts");
             Publish({{"Lib.so", "5.0.20.0", "new library",
                       "<GermanLang>9</GermanLang><GermanLangSHA256>" + Sha256("new texts") +
                           "</GermanLangSHA256>"}});
             server.Serve("/updates/Lang/LibDEU.res", "bad texts");
         },
         {fs::path("Lang") / "LibDEU.res"},
         {"Lang/LibDEU.res: ", "SHA-256"}},
        {"a file the server does not have",
         [&] {
             Publish({{"Oldtool", "5.0.1.0", newTool}});
             server.Serve("/updates/Oldtool", suitetest::LoopbackHttpServer::Response{404, "Error 404"});
         },
         {"Oldtool"},
         {"Oldtool: ", "404"}},
        {"a server error",
         [&] {
             Publish({{"Oldtool", "5.0.1.0", newTool}});
             server.Serve("/updates/Oldtool", suitetest::LoopbackHttpServer::Response{500, "oops"});
         },
         {"Oldtool"},
         {"Oldtool: ", "500"}},
        {"a connection cut short",
         [&] {
             Publish({{"Oldtool", "5.0.1.0", newTool}});
             server.Serve("/updates/Oldtool", cut);
         },
         {"Oldtool"},
         {"Oldtool: "}},
        {"a file of another size than listed",
         [&] {
             Publish({{"Oldtool", "5.0.1.0", newTool, "", true, 1}});
         },
         {"Oldtool"},
         {"Oldtool: ", "bytes"}},
        {"a help book without the listed byte sum",
         [&] {
             WriteFile(folder / "TestRadio.htb", "old book");
             const std::string book = "new book";
             Publish({{"TestRadio_V5.so", "5.0.19.0", "",
                       "<HelpCksum>77</HelpCksum><HelpFileSize>" + std::to_string(book.size()) +
                           "</HelpFileSize><HelpSHA256>" + Sha256(book) + "</HelpSHA256>"}});
             server.Serve("/updates/Help/TestRadio_V5.htb", book);
         },
         {"TestRadio.htb"},
         {"TestRadio.htb: "}},
        {"a folder that cannot be written",
         [&] {
             Publish({{"Oldtool", "5.0.1.0", newTool}});
         },
         {"Oldtool"},
         {"cannot be written"},
         "Refresher",
         true},
        {"a name that leaves the folder",
         [&] {
             WriteFile(folder.parent_path() / "victim", "not the updater's");
             Publish({{"../victim", "5.0.20.0", newTool}});
         },
         {fs::path("..") / "victim", "Oldtool"},
         {"All files are up to date."},
         "Refresher"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        Install();
        fault.arrange();
        std::map<fs::path, std::string> before;
        for (const fs::path& file : fault.kept)
            before[file] = ReadFile(folder / file);
        Open(folder);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Run([&](CRefresherDlg&) {
            if (!fault.readOnly) {
                RunUpdate(boxes, 0);
                return;
            }
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
            {
                suitetest::Unprivileged user;
                RunUpdate(boxes, 0);
            }
            fs::permissions(folder, fs::perms::owner_all);
        });
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, fault.caption);
        for (const std::string& part : fault.said)
            EXPECT_TRUE(boxes.Calls()[0].text.Contains(wxString::FromUTF8(part))) << boxes.Calls()[0].text;
        for (const fs::path& file : fault.kept)
            EXPECT_EQ(ReadFile(folder / file), before[file]) << file;
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(folder / "Temp.vnx")));
        EXPECT_FALSE(fs::is_symlink(folder / "Oldtool"));
        EXPECT_FALSE(fs::exists(folder / "relaunched")) << "the relaunch program ran";
        dialog->Destroy();
        dialog = nullptr;
        shown = false;
    }
}

} // namespace
