// The download runs on a worker thread and posts its rows and progress, so these tests pump the event loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "Caretaker/tests/UpdateFixture.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"

using namespace updatetest;

namespace {

// Runs whole updates against the loopback server and checks what they leave on disk, in the
// settings and in the rows sent to a window. A test builds an Installation, publishes a list and
// serves the files or faulty answers; then the check must run before UpdateFiles starts the
// worker. CheckAndDownload does this for the tests that let the worker finish, while the stop test
// makes the calls itself because it has to step in midway. The key below holds UpdateAvailable,
// which a finished download sets to 0 and a stopped one leaves at 1.
const wxString kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";

// Rows are compared as whole texts of the form name|version|state, and their order is not looked
// at.
bool Has(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Checks, downloads and waits for the worker; the window has every posted message by then.
void CheckAndDownload(CAutoUpdater& updater, RowCatcher& window, const std::string& location) {
    // Only the check is given the window handle. UpdateFiles gets just the location, so its rows
    // reach the window through what the check was told.
    ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), wxString::FromUTF8(location)),
              CAutoUpdater::NoError);
    // Drops the rows of the check, so that a row found later was sent by the download.
    window.rows.clear();
    ASSERT_TRUE(updater.UpdateFiles(wxString::FromUTF8(location)));
    EXPECT_FALSE(updater.UpdateFiles(wxString::FromUTF8(location))); // one download at a time
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return !updater.IsRunning(); }, 60000));
    // The condition is never true, so the loop runs for the full 100 ms and delivers messages
    // still queued when the worker ended.
    suitetest::RunEventLoopUntil([] { return false; }, 100);
}

} // namespace

TEST(UpdateDownload, CheckedFilesArePutInPlace) {
    Installation inst;
    // Starts at 1 so that the 0 expected at the end can only come from the download.
    plat::Registry::User().WriteDword(kSettingsKey, "UpdateAvailable", 1);
    {
        // This object is gone before the updater is made, so the forced update has to reach the
        // updater through what CCaretaker keeps outside the object.
        CCaretaker c;
        c.Init();
        c.SetUpdateNeeded("FTM300_V5", true);
    }
    const std::string care = Binary("caretaker 2");
    const std::string port = Binary("portline");
    const std::string lib = Binary("module 2");
    const std::string german = "German texts";
    const std::string book = "the new help book";
    // Each entry is due for a different reason: Caretaker.so is listed one build higher,
    // Portline.so is required and not installed, and FTM300_V5.so has the installed version but
    // was marked as needing an update above.
    inst.Publish({
        Entry{"Caretaker.so"}.Set("Version", BuildVersion(1)).Offer(care),
        Entry{"Portline.so"}.Set("Version", BuildVersion()).Set("Required", "true").Offer(port),
        Entry{"FTM300_V5.so"}
            .Set("Version", BuildVersion())
            .Offer(lib)
            .Set("GermanLang", std::to_string(german.size()))
            .Set("GermanLangSHA256", Sha256(german))
            .Set("HelpCksum", std::to_string(ByteSum(book)))
            .Set("HelpFileSize", std::to_string(book.size()))
            .Set("HelpSHA256", Sha256(book)),
    });
    inst.Offer("Caretaker.so", care);
    inst.Offer("Portline.so", port);
    inst.Offer("FTM300_V5.so", lib);
    inst.Offer("Lang/FTM300_V5DEU.res", german);
    // The server keeps the book under the module's full name, while it is installed as FTM300.htb,
    // the name that Help opens.
    inst.Offer("Help/FTM300_V5.htb", book);

    RowCatcher window;
    // The updater is told only the suite folder. It has to find the module's folder from the entry
    // that Installation registered.
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    CheckAndDownload(updater, window, inst.Location());

    EXPECT_EQ(ReadFile(inst.suite + "/Caretaker.so"), care);
    EXPECT_EQ(ReadFile(inst.suite + "/Portline.so"), port);
    EXPECT_EQ(ReadFile(inst.module + "/FTM300_V5.so"), lib);
    EXPECT_EQ(ReadFile(inst.module + "/Lang/FTM300_V5DEU.res"), german);
    EXPECT_EQ(ReadFile(inst.module + "/FTM300.htb"), book) << "the book Help opens";
    // Downloads pass through Temp.vnx, and none may stay behind in any of the three folders that
    // received files.
    EXPECT_FALSE(fs::exists(inst.suite + "/Temp.vnx"));
    EXPECT_FALSE(fs::exists(inst.module + "/Temp.vnx"));
    EXPECT_FALSE(fs::exists(inst.module + "/Lang/Temp.vnx"));

    // Binary() appends its tag to a program of this build, so the new files still carry the
    // build's own version. The Updated rows therefore show that version, even for Caretaker.so,
    // which the list gives as one build higher.
    const std::string v = InstalledVersion();
    for (const std::string& row : std::vector<std::string>{
             "Caretaker.so||Updating", "Caretaker.so|" + v + "|Updated", "Portline.so||Updating",
             "Portline.so|" + v + "|Updated", "FTM300_V5.so|" + v + "|Updated", "FTM300.htb||Updating",
             "FTM300.htb||Updated"})
        EXPECT_TRUE(Has(window.rows, row)) << row;
    ASSERT_FALSE(window.totalProgress.empty());
    EXPECT_EQ(window.totalProgress.back(), 100);
    EXPECT_FALSE(window.fileProgress.empty());

    // The module's forced update is done; the suite knows no update is waiting.
    CCaretaker c;
    // A fresh object is read, so the cleared mark is seen as a later start would see it.
    c.Init();
    EXPECT_FALSE(c.FindModule("FTM300_V5")->updateNeeded);
    EXPECT_EQ(*plat::Registry::User().ReadDword(kSettingsKey, "UpdateAvailable"), 0u);
}

TEST(UpdateDownload, FilesThatDoNotMatchTheListAreNotInstalled) {
    Installation inst;
    const std::string old = ReadFile(inst.suite + "/Caretaker.so");
    const std::string good = Binary("good");
    // Four entries fail in four ways: a wrong sum with the right size, no sum at all, a listed
    // size of 3 for a much longer file, and a file the server does not have.
    inst.Publish({
        Entry{"Caretaker.so"}
            .Set("Version", BuildVersion(1))
            .Set("FileSize", "4")
            .Set("SHA256", Sha256("evil")),
        Entry{"Hostmain"}.Set("Version", BuildVersion(1)).Set("FileSize", std::to_string(good.size())),
        Entry{"Portline.so"}.Set("Required", "true").Set("FileSize", "3").Set("SHA256", Sha256(good)),
        Entry{"Listmill.so"}.Set("Required", "true").Offer(good),
    });
    inst.Offer("Caretaker.so", "eviL"); // right size, wrong sum
    inst.Offer("Hostmain", good);       // no sum in the list
    inst.Offer("Portline.so", good);    // wrong size
    // Listmill.so is not on the server.

    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    CheckAndDownload(updater, window, inst.Location());
    // Files that were installed keep their old bytes, and files that were missing stay missing.
    EXPECT_EQ(ReadFile(inst.suite + "/Caretaker.so"), old);
    EXPECT_EQ(ReadFile(inst.suite + "/Hostmain"), Binary("host"));
    EXPECT_FALSE(fs::exists(inst.suite + "/Portline.so"));
    EXPECT_FALSE(fs::exists(inst.suite + "/Listmill.so"));
    EXPECT_FALSE(fs::exists(inst.suite + "/Temp.vnx"));
    const std::string v = InstalledVersion();
    // The version column shows what is still installed, so it is empty for the two libraries that
    // never arrived.
    for (const std::string& row :
         std::vector<std::string>{"Caretaker.so|" + v + "|Canceled", "Hostmain|" + v + "|Canceled",
                                  "Portline.so||Canceled", "Listmill.so||Canceled"})
        EXPECT_TRUE(Has(window.rows, row)) << row;
}

TEST(UpdateDownload, ACutFileIsFetchedOnceMoreAServerThatStopsSendingIsNot) {
    Installation inst;
    // The padding keeps the file well above the 1000 bytes at which both faulty answers break off.
    const std::string content = Binary(std::string(5000, 'x'));
    suitetest::LoopbackHttpServer::Response cut{200, content};
    cut.cutAfter = 1000;
    suitetest::LoopbackHttpServer::Response stalls{200, content};
    stalls.stallAfter = 1000;
    stalls.stallMs = 60000;
    inst.Publish({
        Entry{"Caretaker.so"}.Set("Version", BuildVersion(1)).Offer(content),
        Entry{"Hostmain"}.Set("Version", BuildVersion(1)).Offer(content),
    });
    // The answers are given in turn: the first request gets the cut file, the second the whole
    // one.
    inst.server.Serve("/updates/Version5/Caretaker.so",
                      std::vector<suitetest::LoopbackHttpServer::Response>{cut, {200, content}});
    inst.server.Serve("/updates/Version5/Hostmain", stalls);

    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    // One second is far below the server's pause of 60 seconds, so the updater gives up first. The
    // same second appears in the reason checked below.
    updater.SetReceiveTimeout(1000);
    CheckAndDownload(updater, window, inst.Location());
    EXPECT_EQ(ReadFile(inst.suite + "/Caretaker.so"), content);
    EXPECT_EQ(ReadFile(inst.suite + "/Hostmain"), Binary("host"));
    const auto requests = inst.server.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/updates/Version5/Caretaker.so"), 2);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/updates/Version5/Hostmain"), 1);
    EXPECT_TRUE(Has(window.rows, "Hostmain|" + InstalledVersion() + "|Canceled"));
    // A file that succeeds at the second try is no failure, so only Hostmain is reported.
    ASSERT_EQ(updater.Failures().size(), 1u);
    EXPECT_EQ(updater.Failures()[0].name, "Hostmain");
    EXPECT_EQ(updater.Failures()[0].reason, "The server 127.0.0.1 sent nothing for 1 second.");
}

TEST(UpdateDownload, StopEndsTheWorkerAndKeepsTheSetting) {
    Installation inst;
    plat::Registry::User().WriteDword(kSettingsKey, "UpdateAvailable", 1);
    const std::string content = Binary(std::string(5000, 'y'));
    suitetest::LoopbackHttpServer::Response slow{200, content};
    // After 100 bytes the server pauses for 20 seconds, which holds the worker in the middle of
    // the file while the test stops it.
    slow.stallAfter = 100;
    slow.stallMs = 20000;
    inst.Publish({Entry{"Caretaker.so"}.Set("Version", BuildVersion(1)).Offer(content)});
    inst.server.Serve("/updates/Version5/Caretaker.so", slow);
    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), wxString::FromUTF8(inst.Location())),
              CAutoUpdater::NoError);
    ASSERT_TRUE(updater.UpdateFiles(wxString::FromUTF8(inst.Location())));
    // The check has already fetched the list, which counts as one request, so the test waits for a
    // second one before it stops the download.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return inst.server.Requests().size() >= 2; }));
    updater.StopDownload();
    EXPECT_TRUE(updater.IsStopped());
    // StopDownload only asks for the stop. The files and settings are checked once the worker has
    // really ended.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return !updater.IsRunning(); }));
    EXPECT_EQ(ReadFile(inst.suite + "/Caretaker.so"), Binary("caretaker"));
    EXPECT_EQ(*plat::Registry::User().ReadDword(kSettingsKey, "UpdateAvailable"), 1u);
    const std::string log = ReadFile(updater.GetLogFile().utf8_string());
    const std::u16string stopped = u"Download stopped by user.\r\n";
    // The log is UTF-16, so the text is searched for as raw bytes, two for each character. The
    // length is passed because every second byte of this text is zero and would end a plain C
    // string.
    EXPECT_NE(log.find(std::string(reinterpret_cast<const char*>(stopped.data()), stopped.size() * 2)),
              std::string::npos);
}

TEST(UpdateDownload, SpecialUpdateProgramRunsOnceCheckedAndIsRemoved) {
    Installation inst;
    const std::string marker = suitetest::MakeTempDir("marker") + "/ran";
    const std::string script = "#!/bin/sh\necho ran > '" + marker + "'\n";
    // The size and sum belong to the special program, not to Caretaker.so. The listed version
    // equals the installed one, so the program runs without a newer version, and the library
    // itself stays as it is.
    inst.Publish({Entry{"Caretaker.so"}
                      .Set("Version", BuildVersion())
                      .Set("SpecialUpdate", "SpecialUpdateFix")
                      .Offer(script)});
    inst.Offer("SpecialUpdateFix", script);
    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    CheckAndDownload(updater, window, inst.Location());
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(inst.suite + "/SpecialUpdateFix"));
    EXPECT_EQ(ReadFile(inst.suite + "/Caretaker.so"), Binary("caretaker"));

    // A program whose sum does not match is never run.
    fs::remove(marker);
    // The list still has the size and sum of the first script, while the served one is now 10
    // bytes longer. The marker was removed before, so finding it again would mean that this script
    // ran.
    inst.Offer("SpecialUpdateFix", script + "# changed\n");
    CAutoUpdater again(wxString::FromUTF8(inst.suite));
    RowCatcher window2;
    CheckAndDownload(again, window2, inst.Location());
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(inst.suite + "/SpecialUpdateFix"));
}

TEST(UpdateDownload, NewUpdaterIsLeftForTheRelaunchProgram) {
    const std::string program = plat::GetProgramFolder().utf8_string();
    // The process number keeps the name apart from other runs, because this test writes into the
    // real program folder instead of a temporary one.
    const std::string refresher = "RefresherT" + std::to_string(::getpid());
    WriteFile(program + "/" + refresher, Binary("updater"), true);
    Installation inst;
    const std::string next = Binary("updater 2");
    inst.Publish({Entry{refresher}.Set("Version", BuildVersion(1)).Offer(next)});
    inst.Offer(refresher, next);
    RowCatcher window;
    CAutoUpdater updater;
    CheckAndDownload(updater, window, inst.Location());
    // The download is read before the clean-up, and both files are removed before the results are
    // checked, so a failed check leaves nothing in the program folder.
    const std::string temp = ReadFile(program + "/Temp.vnx");
    fs::remove(program + "/Temp.vnx");
    fs::remove(program + "/" + refresher);
    EXPECT_TRUE(updater.IsExeUpdate());
    EXPECT_EQ(temp, next);
    CCaretaker c;
    // The name of the waiting updater can be read from a new CCaretaker, so it does not depend on
    // the CAutoUpdater that found it.
    EXPECT_EQ(c.GetUpdater(), wxString::FromUTF8(refresher));
}
