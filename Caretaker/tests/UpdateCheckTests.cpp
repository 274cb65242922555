/*
 * Runs CAutoUpdater against a loopback HTTP server and a small installation on disk, to pin down
 * which files an update check decides to fetch. The usual path is to publish a list of entries,
 * call CheckForUpdate with the server's location, and then compare the rows sent to the window,
 * the totals, the file records and the log. The module file, the registry and the data folder are
 * state outside the updater, so tests that check more than once change them between the runs. A
 * few tests cover the helpers alone: version texts, file records, switching a program and running
 * one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Caretaker/tests/UpdateFixture.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"

using namespace updatetest;

namespace {

const wxString kDStarKey = "Software\\Vantrel V5\\Wavesmith\\DStarCalc";

// The update log, the module file and the standard copies of the databases all lie in this folder.
std::string DataSuiteFolder() {
    return fs::path(plat::GetUserDataFolder().utf8_string()).string() + "/Wavesmiths";
}

// Matches the exact name, upper and lower case included, and gives null when there is none. The
// pointer is borrowed: the list still owns the record.
const CVntModuleInfo* FindFile(const CAutoUpdater::FileList& list, const std::string& name) {
    for (const auto& f : list) {
        if (f->GetName() == wxString::FromUTF8(name))
            return f.get();
    }
    return nullptr;
}

// Turns the log into UTF-8 for searching. A log that does not begin with FF FE, the UTF-16LE mark,
// gives a text that no expected line occurs in, so the searches for a line fail.
std::string Log(const CAutoUpdater& updater) {
    const std::string bytes = ReadFile(updater.GetLogFile().utf8_string());
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE')
        return "<no byte-order mark>";
    // Two bytes make one unit, so a log of 12 bytes gives (12 - 2) / 2 = 5 units. The copy avoids
    // reading the bytes through a pointer of another type, and takes the machine to be
    // little-endian like the file.
    std::u16string units((bytes.size() - 2) / 2, u'\0');
    std::memcpy(units.data(), bytes.data() + 2, units.size() * 2);
    return plat::FromUtf16(units).utf8_string();
}

} // namespace

TEST(VersionHelpers, FileVersionsAndSmallHelpers) {
    // The last two parts are left out when both are zero, but the third stays as 0 when the fourth
    // is not zero. Four zeros mean no version and give an empty text.
    EXPECT_EQ(CAutoUpdater::FormatFileVersion(5, 1, 0, 0), "5.1");
    EXPECT_EQ(CAutoUpdater::FormatFileVersion(5, 1, 0, 3), "5.1.0.3");
    EXPECT_EQ(CAutoUpdater::FormatFileVersion(0, 0, 0, 0), "");
    const std::string dir = suitetest::MakeTempDir("versions");
    WriteFile(dir + "/lib.so", Binary("x"));
    WriteFile(dir + "/plain.txt", "text");
    // A file without a version and a file that does not exist give the same empty text, so the
    // version alone cannot tell them apart.
    EXPECT_EQ(CAutoUpdater::GetFileVersion(wxString::FromUTF8(dir + "/lib.so")), InstalledVersion());
    EXPECT_EQ(CAutoUpdater::GetFileVersion(wxString::FromUTF8(dir + "/plain.txt")), "");
    EXPECT_EQ(CAutoUpdater::GetFileVersion(wxString::FromUTF8(dir + "/none.so")), "");

    // An empty text passes as digits, so a caller that needs a number must test for emptiness
    // itself.
    EXPECT_TRUE(CAutoUpdater::IsDigits(""));
    EXPECT_TRUE(CAutoUpdater::IsDigits("0123"));
    EXPECT_FALSE(CAutoUpdater::IsDigits("12a"));
    EXPECT_EQ(CAutoUpdater::GetExtension("/a.b/c.tar.gz"), "gz");
    EXPECT_EQ(CAutoUpdater::GetExtension("/a/Hostmain"), "");
    EXPECT_EQ(CAutoUpdater::GetExecutable(), wxString::FromUTF8(fs::read_symlink("/proc/self/exe").string()));

    CAutoUpdater updater(wxString::FromUTF8(dir));
    char text[] = "a\r\n\r\nb";
    // The first call hands over the text and later ones pass null to go on where the last stopped.
    // The blank line between a and b is skipped, and null marks the end.
    EXPECT_STREQ(updater.GetLine(text), "a");
    EXPECT_STREQ(updater.GetLine(nullptr), "b");
    EXPECT_EQ(updater.GetLine(nullptr), nullptr);
}

TEST(VersionHelpers, ModuleInfoRecord) {
    CVntModuleInfo a("Tunerdeck.so", "/opt/suite", "1234", 7);
    EXPECT_EQ(a.GetModule(), "Tunerdeck");
    EXPECT_EQ(a.GetFullName(), "/opt/suite/Tunerdeck.so");
    EXPECT_EQ(a.GetFileSize(), 1234u);
    EXPECT_EQ(a.GetCksum(), 7);
    EXPECT_EQ(a.GetHelpFileName(), "Tunerdeck.htb");
    EXPECT_TRUE(a.GetVersion().empty());
    // One separator joins folder and name, whether or not the folder ends in one, and an empty
    // folder gives a path from the root. A size with a letter in it, 12x, counts as 0 and not as
    // 12.
    EXPECT_EQ(CVntModuleInfo("x.so", "/opt/", "12x", 0).GetFullName(), "/opt/x.so");
    EXPECT_EQ(CVntModuleInfo("x.so", "/opt/", "12x", 0).GetFileSize(), 0u);
    EXPECT_EQ(CVntModuleInfo("x.so", "", "", 0).GetFullName(), "/x.so");
    EXPECT_EQ(CVntModuleInfo("Hostmain", "/s", "", 0).GetModule(), "Hostmain");
    a.SetUpdateNeeded(true);
    // The flag can be raised but not lowered, so once one comparison has asked for the file, a
    // later one cannot take that back.
    a.SetUpdateNeeded(false);
    EXPECT_TRUE(a.GetUpdateNeeded());
    a.SetHelpUpdateNeeded(false);
    EXPECT_FALSE(a.GetHelpUpdateNeeded());
    a.SetPath("/new");
    EXPECT_EQ(a.GetFullName(), "/new/Tunerdeck.so");
    a.SetGermanLang(10);
    a.SetPortugueseLang(20);
    EXPECT_EQ(a.GetGermanLang(), 10u);
    EXPECT_EQ(a.GetPortugueseLang(), 20u);
    EXPECT_EQ(a.GetFrenchLang(), 0u);
    CVntModules m("Name\xE9", "/p");
    // The single byte E9 becomes the character whose UTF-8 form is C3 A9, so narrow names are read
    // in a single-byte character set and not as UTF-8.
    EXPECT_EQ(m.GetName(), wxString::FromUTF8("Name\xC3\xA9"));
    EXPECT_EQ(m.GetPath(), "/p");
}

TEST(UpdateCheck, ComparesTheListWithTheInstalledFiles) {
    Installation inst;
    // Each entry is one case. A newer version asks for an update, an equal or older one does not;
    // a required file that is not on disk is fetched, while Unlisted.so, neither installed nor
    // required, is passed over. A name or a SpecialUpdate that leads out of its folder keeps its
    // entry off the list.
    inst.Publish({
        Entry{"Caretaker.so"}.Set("Version", BuildVersion(1)).Offer("new").Set("GermanLang", "33"),
        Entry{"Hostmain"}.Set("Version", BuildVersion()).Set("FileSize", "5000"),
        Entry{"FTM300_V5.so"}.Set("Version", BuildVersion(-1)).Set("FileSize", "7000"),
        Entry{"Portline.so"}.Set("Version", BuildVersion()).Set("Required", "TRUE").Set("FileSize", "2500"),
        Entry{"Comhub.so"}.Set("Version", "5.0").Set("Required", "true").Set("FileSize", "1000"),
        Entry{"Unlisted.so"}.Set("Version", "9.0"),
        Entry{"VntUpdateV4u"}.Set("Version", "9.9"),
        Entry{"vntupdatev4u"}.Set("Version", "9.9"),
        Entry{"../evil.so"}.Set("Version", "9.9"),
        Entry{"Odd.so"}.Set("Version", "9.9").Set("SpecialUpdate", "../run.sh"),
    });
    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), wxString::FromUTF8(inst.Location())),
              CAutoUpdater::NoError);
    EXPECT_TRUE(updater.IsUpgradeNeeded());
    EXPECT_FALSE(updater.IsExeUpdate());
    // The COM server is always compared; missing required files come after the suite folder's files.
    EXPECT_EQ(window.rows,
              (std::vector<std::string>{"Caretaker.so|" + InstalledVersion(), "Comhub.so|", "Portline.so|"}));
    EXPECT_EQ(updater.GetFilesToDownload(), 3);
    // The total counts thousands of bytes, worked out file by file: the few bytes of Caretaker.so
    // give 0, the 2500 of Portline.so 2 and the 1000 of Comhub.so 1.
    EXPECT_EQ(updater.GetTotalSize(), 0u + 2u + 1u);

    const auto& listed = updater.GetListedFiles();
    // Two entries differ only in the case of their letters, and just the lower-case one stays on
    // the list.
    EXPECT_NE(FindFile(listed, "vntupdatev4u"), nullptr);
    EXPECT_EQ(FindFile(listed, "VntUpdateV4u"), nullptr);
    EXPECT_EQ(FindFile(listed, "../evil.so"), nullptr);
    EXPECT_EQ(FindFile(listed, "Odd.so"), nullptr);

    const auto& machine = updater.GetMachineFiles();
    const CVntModuleInfo* care = FindFile(machine, "Caretaker.so");
    ASSERT_NE(care, nullptr);
    EXPECT_TRUE(care->GetUpdateNeeded());
    // What the list says about a file, such as its language value and its hash, is carried over
    // into the record of the installed file.
    EXPECT_EQ(care->GetGermanLang(), 33u);
    EXPECT_EQ(care->GetSha256(), wxString(Sha256("new")));
    EXPECT_FALSE(FindFile(machine, "Hostmain")->GetUpdateNeeded());
    EXPECT_EQ(FindFile(machine, "notes.txt"), nullptr);
    const CVntModuleInfo* lib = FindFile(machine, "FTM300_V5.so");
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(lib->IsSecureFile());
    EXPECT_FALSE(lib->GetUpdateNeeded()); // older in the list
    const CVntModuleInfo* missing = FindFile(machine, "Portline.so");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsFileMissing());
    EXPECT_EQ(missing->GetFullName(), wxString::FromUTF8(inst.suite + "/Portline.so"));
    // Comhub.so also has a row with an empty version, but unlike Portline.so it is neither marked
    // nor logged as a missing required file.
    EXPECT_FALSE(FindFile(machine, "Comhub.so")->IsFileMissing());

    const auto requests = inst.server.Requests();
    // The check asks the server for the list alone; none of the three files it queues is fetched
    // yet.
    ASSERT_EQ(requests.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // prefix and leaves the value after tmp= open.
    EXPECT_EQ(requests[0].rfind("/updates/Version5/WavesmithUpdates.xml?tmp=", 0), 0u) << requests[0];
    const std::string log = Log(updater);
    EXPECT_NE(log.find("Connected to the Internet\r\n"), std::string::npos);
    EXPECT_NE(log.find("Missing required file Portline.so\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Missing required file Comhub.so"), std::string::npos);
    EXPECT_NE(log.find("Module Name: FTM300_V5   ForceUpdate=False\r\n"), std::string::npos);
    EXPECT_EQ(updater.GetLogFile(), wxString::FromUTF8(DataSuiteFolder() + "/UpdateLog.Txt"));
}

TEST(UpdateCheck, ForcedModulesExcludedFoldersAndTheTestList) {
    Installation inst;
    {
        // The flag reaches the updater through the module file, so it has to be saved before the
        // check. The list offers an older version than the installed one, which by itself would
        // give no row; only the flag can bring it.
        CCaretaker c;
        c.Init();
        c.SetUpdateNeeded("FTM300_V5", true);
    }
    // The test location has a list under a name of its own, WavesmithUpdatesTest.xml, so the
    // updater must choose the name by the location it is given.
    const std::string testLocation = inst.server.Url("/updates/Version45Test");
    inst.server.Serve("/updates/Version45Test/WavesmithUpdatesTest.xml",
                      ListXml({Entry{"FTM300_V5.so"}.Set("Version", BuildVersion(-1))}));
    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), wxString::FromUTF8(testLocation)),
              CAutoUpdater::NoError);
    EXPECT_EQ(window.rows, (std::vector<std::string>{"FTM300_V5.so|" + InstalledVersion()}));
    EXPECT_TRUE(updater.IsUpgradeNeeded());

    // A module whose folder is excluded has no libraries to compare: with no other module, nothing is left.
    {
        CCaretaker c;
        c.Init();
        c.UpdateModule("FTM300_V5", "", true, false, false, true);
    }
    CAutoUpdater again(wxString::FromUTF8(inst.suite));
    EXPECT_EQ(again.CheckForUpdate(nullptr, wxString::FromUTF8(testLocation)),
              CAutoUpdater::NoModuleLibraries);
}

TEST(UpdateCheck, FailuresGiveTheirCodes) {
    Installation inst;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    const wxString location = wxString::FromUTF8(inst.Location());
    // No list on the server.
    EXPECT_EQ(updater.CheckForUpdate(nullptr, location), CAutoUpdater::ListNotRead);
    EXPECT_NE(Log(updater).find("DownloadConfig Failed (File not found)\r\n"), std::string::npos);
    // A page that says it is not found, an empty answer, a server error and text that is no XML.
    for (const std::string body : {"<html>Error 404 page</html>", "", "not < xml"}) {
        inst.Publish({});
        // Replaces what was just published under the same path, so the list is there but its
        // content is of no use.
        inst.server.Serve("/updates/Version5/WavesmithUpdates.xml", body);
        EXPECT_EQ(updater.CheckForUpdate(nullptr, location), CAutoUpdater::ListNotRead) << body;
    }
    inst.server.Serve("/updates/Version5/WavesmithUpdates.xml",
                      suitetest::LoopbackHttpServer::Response{500, "x"});
    EXPECT_EQ(updater.CheckForUpdate(nullptr, location), CAutoUpdater::ListNotRead);
    // No server at all.
    int port = 0;
    {
        // This server lives only long enough to yield a port number. After the block nobody
        // listens on it, so the connection itself fails, which has another code than an answer
        // that cannot be used.
        suitetest::LoopbackHttpServer gone;
        port = gone.Port();
    }
    EXPECT_EQ(updater.CheckForUpdate(nullptr, wxString::Format("http://127.0.0.1:%d/u", port)),
              CAutoUpdater::ListNotOpened);
    // No location set: no list is asked for.
    CAutoUpdater unset(wxString::FromUTF8(inst.suite));
    EXPECT_EQ(unset.CheckForUpdate(nullptr, ""), CAutoUpdater::ListNotOpened);
    EXPECT_NE(Log(unset).find("No update location is set.\r\n"), std::string::npos);
    EXPECT_EQ(Log(unset).find("WavesmithUpdates.xml"), std::string::npos) << Log(unset);
    // A list without modules is read and finds nothing.
    inst.Publish({});
    // NoError says only that the check ran to its end. Whether there is something to fetch must be
    // asked separately, through IsUpgradeNeeded and the number of files.
    EXPECT_EQ(updater.CheckForUpdate(nullptr, location), CAutoUpdater::NoError);
    EXPECT_FALSE(updater.IsUpgradeNeeded());
    EXPECT_EQ(updater.GetFilesToDownload(), 0);
}

TEST(UpdateCheck, NoInstalledModuleDeletesTheModuleFile) {
    Installation inst;
    {
        CCaretaker c;
        c.Init();
        // This removal leaves no installed module. The check then ends with NoModuleLibraries even
        // though the list has a newer Caretaker.so, and it is the updater that deletes the module
        // file.
        c.RemoveModule("FTM300_V5");
    }
    inst.Publish({Entry{"Caretaker.so"}.Set("Version", BuildVersion(1))});
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    EXPECT_EQ(updater.CheckForUpdate(nullptr, wxString::FromUTF8(inst.Location())),
              CAutoUpdater::NoModuleLibraries);
    EXPECT_FALSE(fs::exists(DataSuiteFolder() + "/Wavesmithsv4u.dat"));
}

TEST(UpdateCheck, HelpBooksAreComparedByByteSum) {
    Installation inst;
    // The books as Help opens them: the radio module's without "_V5", a program's by its own name.
    const std::string book = "help book";
    WriteFile(inst.module + "/FTM300.htb", book);
    WriteFile(inst.suite + "/HostmainV4u", Binary("u"), true);
    WriteFile(inst.suite + "/HostmainV4u.htb", book);
    // The list gives the sum as decimal text. The two books written above have this sum and need
    // no update, the 77 listed for Caretaker.so matches no book here, and a sum of 0 asks for
    // nothing.
    const std::string sum = std::to_string(ByteSum(book));
    inst.Publish({
        Entry{"FTM300_V5.so"}.Set("Version", BuildVersion()).Set("HelpCksum", sum),
        Entry{"HostmainV4u"}.Set("Version", BuildVersion()).Set("HelpCksum", sum),
        Entry{"Caretaker.so"}
            .Set("Version", BuildVersion())
            .Set("HelpCksum", "77")
            .Set("HelpFileSize", "4000"),
        Entry{"Hostmain"}.Set("Version", BuildVersion()).Set("HelpCksum", "0"),
    });
    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), wxString::FromUTF8(inst.Location())),
              CAutoUpdater::NoError);
    EXPECT_EQ(window.rows, (std::vector<std::string>{"Caretaker.htb|Help File"}));
    EXPECT_TRUE(updater.IsUpgradeNeeded());
    // The book's 4000 bytes count as 4. The library has the listed version and adds nothing, since
    // a file and its help book are flagged and counted apart.
    EXPECT_EQ(updater.GetTotalSize(), 4u);
    const CVntModuleInfo* care = FindFile(updater.GetMachineFiles(), "Caretaker.so");
    EXPECT_TRUE(care->GetHelpUpdateNeeded());
    EXPECT_FALSE(care->GetUpdateNeeded());
    EXPECT_FALSE(FindFile(updater.GetMachineFiles(), "FTM300_V5.so")->GetHelpUpdateNeeded());
    EXPECT_NE(Log(updater).find("No Help File\r\n"), std::string::npos);
}

TEST(UpdateCheck, SpecialUpdateQueuesWithoutUpgrade) {
    Installation inst;
    inst.Publish(
        {Entry{"Caretaker.so"}.Set("Version", BuildVersion()).Set("SpecialUpdate", "SpecialUpdateFix")});
    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), wxString::FromUTF8(inst.Location())),
              CAutoUpdater::NoError);
    // A special update is counted among the files to download but does not raise the upgrade flag,
    // so the flag alone does not tell that the queue is empty.
    EXPECT_FALSE(updater.IsUpgradeNeeded());
    EXPECT_EQ(updater.GetFilesToDownload(), 1);
    EXPECT_EQ(FindFile(updater.GetMachineFiles(), "Caretaker.so")->GetSpecialUpdate(), "SpecialUpdateFix");
}

TEST(UpdateCheck, UpdaterProgramsComeFirstWhenRunningFromTheSuite) {
    // The program folder is the suite folder here, as for the host.
    const std::string program = plat::GetProgramFolder().utf8_string();
    // The process number keeps the name apart from that of another test run, because the file goes
    // into the real program folder and not into a temporary one.
    const std::string refresher = "RefresherT" + std::to_string(::getpid());
    WriteFile(program + "/" + refresher, Binary("updater"), true);
    Installation inst;
    inst.Publish({
        Entry{"Caretaker.so"}.Set("Version", BuildVersion(1)),
        Entry{"Relaunch"}.Set("Version", BuildVersion()).Set("FileSize", "3000"),
        Entry{refresher}.Set("Version", BuildVersion(1)).Set("FileSize", "9000"),
        Entry{"Later.so"}.Set("Version", "9.0"),
    });
    RowCatcher window;
    // Without an argument the updater takes the program folder as its suite folder, which is what
    // turns on the separate check of the updater programs.
    CAutoUpdater updater;
    EXPECT_EQ(updater.GetSuiteFolder(), wxString::FromUTF8(program));
    const auto result = updater.CheckForUpdate(window.GetSafeHwnd(), wxString::FromUTF8(inst.Location()));
    // The file is removed before the first assertion on the result, since a failing ASSERT leaves
    // the test at once and the file would stay behind in the program folder.
    fs::remove(program + "/" + refresher);
    ASSERT_EQ(result, CAutoUpdater::NoError);
    EXPECT_TRUE(updater.IsExeUpdate());
    EXPECT_TRUE(updater.IsUpgradeNeeded());
    // With updater programs to fetch, the check reports only those: Caretaker.so is newer in the
    // list too, yet it has no row and no record. Relaunch is not on disk, so it is fetched
    // although its listed version is the installed one.
    EXPECT_EQ(window.rows,
              (std::vector<std::string>{"Relaunch|Missing", refresher + "|" + InstalledVersion()}));
    const auto& machine = updater.GetMachineFiles();
    ASSERT_EQ(machine.size(), 2u);
    EXPECT_TRUE(machine[0]->IsFileMissing());
    EXPECT_EQ(machine[0]->GetFileSize(), 3000u);
    EXPECT_TRUE(machine[1]->GetUpdateNeeded());
    EXPECT_TRUE(machine[1]->IsRequired());
    EXPECT_FALSE(machine[1]->IsFileMissing());
    // The missing program counts 3 and the outdated one 9, from 3000 and 9000 bytes.
    EXPECT_EQ(updater.GetTotalSize(), 12u);
    EXPECT_NE(Log(updater).find("Check UpdateExe set ExeUpdate = true.\r\n"), std::string::npos);

    // From another folder the updater is compared like any other file.
    CAutoUpdater elsewhere(wxString::FromUTF8(inst.suite));
    ASSERT_EQ(elsewhere.CheckForUpdate(nullptr, wxString::FromUTF8(inst.Location())), CAutoUpdater::NoError);
    EXPECT_FALSE(elsewhere.IsExeUpdate());
}

TEST(UpdateCheck, DStarDatabases) {
    Installation inst;
    inst.Publish({
        Entry{"Caretaker.so"}.Set("Version", BuildVersion()).Set("DStarDB", "True"),
        Entry{"DStar"}.Set("Version", "12").Set("FileSize", "5000"),
        Entry{"DStar2.db"}.Set("Version", "3").Set("FileSize", "6000"),
    });
    plat::Registry& reg = plat::Registry::User();
    const wxString location = wxString::FromUTF8(inst.Location());
    {
        RowCatcher window;
        CAutoUpdater updater(wxString::FromUTF8(inst.suite));
        ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), location), CAutoUpdater::NoError);
        // Neither database has been installed yet, so both are queued, and their 5000 and 6000
        // bytes add up to 11.
        EXPECT_EQ(window.rows, (std::vector<std::string>{"DStar|Database", "DStar2.db|Database"}));
        EXPECT_TRUE(updater.IsUpgradeNeeded());
        EXPECT_EQ(updater.GetTotalSize(), 11u);
        const CVntModuleInfo* db = FindFile(updater.GetMachineFiles(), "DStar");
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->GetFullName(), wxString::FromUTF8(DataSuiteFolder() + "/DStar"));
        // The check itself writes the standard paths to the registry, before anything has been
        // downloaded.
        EXPECT_EQ(*reg.ReadString(kDStarKey, "DBPath"), wxString::FromUTF8(DataSuiteFolder() + "/DStar"));
        EXPECT_EQ(*reg.ReadString(kDStarKey, "DBPath2"),
                  wxString::FromUTF8(DataSuiteFolder() + "/DStar2.db"));
    }
    // Installed, of the versions listed: nothing to fetch.
    WriteFile(DataSuiteFolder() + "/DStar", "database");
    WriteFile(DataSuiteFolder() + "/DStar2.db", "second database");
    // The installed version of a database comes from the registry and not from the file, whose
    // content here is plain text. With 12 and 3 stored, both agree with the list.
    reg.WriteString(kDStarKey, "DSTAR Version", "12");
    reg.WriteString(kDStarKey, "DSTAR2 Version", "3");
    {
        RowCatcher window;
        CAutoUpdater updater(wxString::FromUTF8(inst.suite));
        ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), location), CAutoUpdater::NoError);
        EXPECT_TRUE(window.rows.empty());
    }
    // A database kept elsewhere is moved back to the standard place.
    reg.WriteString(kDStarKey, "DBPath", "/elsewhere/DStar");
    {
        RowCatcher window;
        CAutoUpdater updater(wxString::FromUTF8(inst.suite));
        ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), location), CAutoUpdater::NoError);
        // The stored version is still 12 and a file still lies in the standard place, but the
        // changed path is enough to have the first database fetched again. The second one keeps
        // its path and gives no row.
        EXPECT_EQ(window.rows, (std::vector<std::string>{"DStar|Database"}));
        EXPECT_EQ(*reg.ReadString(kDStarKey, "DBPath"), wxString::FromUTF8(DataSuiteFolder() + "/DStar"));
    }
    // Without a listed file that uses them the databases are not looked at.
    inst.Publish({Entry{"Caretaker.so"}.Set("Version", BuildVersion()), Entry{"DStar"}.Set("Version", "99")});
    // The listed version 99 differs from the stored 12, so a row would appear if the databases
    // were compared. No entry has DStarDB set this time.
    RowCatcher window;
    CAutoUpdater updater(wxString::FromUTF8(inst.suite));
    ASSERT_EQ(updater.CheckForUpdate(window.GetSafeHwnd(), location), CAutoUpdater::NoError);
    EXPECT_TRUE(window.rows.empty());
}

TEST(VersionHelpers, SwitchAndRunAndWait) {
    const std::string dir = suitetest::MakeTempDir("switch");
    WriteFile(dir + "/Prog", "old", true);
    WriteFile(dir + "/Prog.new", "new", true);
    CAutoUpdater updater(wxString::FromUTF8(dir));
    EXPECT_TRUE(
        updater.Switch(wxString::FromUTF8(dir + "/Prog"), wxString::FromUTF8(dir + "/Prog.new"), false));
    // The new program has taken the place of the old one, which is kept in the same folder as
    // OldExecutable.bak.
    EXPECT_EQ(ReadFile(dir + "/Prog"), "new");
    EXPECT_EQ(ReadFile(dir + "/OldExecutable.bak"), "old");
    // There is no program to replace, so the call fails and must leave the intended replacement
    // where it is, content included.
    EXPECT_FALSE(updater.Switch(wxString::FromUTF8(dir + "/None"), wxString::FromUTF8(dir + "/Prog"), true));
    EXPECT_EQ(ReadFile(dir + "/Prog"), "new");

    // The script sleeps before it writes its file, so a call that returned without waiting would
    // find no file to read. The arguments are passed as one text and must arrive as two, a and b.
    WriteFile(dir + "/run.sh", "#!/bin/sh\nsleep 0.2\necho \"$1 $2\" > '" + dir + "/ran'\n", true);
    EXPECT_EQ(CAutoUpdater::RunAndWait(wxString::FromUTF8(dir + "/run.sh"), " a b", 10), 0u);
    EXPECT_EQ(ReadFile(dir + "/ran"), "a b\n");
    // A program that cannot be started is reported through the same value as an exit code, here
    // the system error ENOENT.
    EXPECT_EQ(CAutoUpdater::RunAndWait(wxString::FromUTF8(dir + "/none"), "", 1), static_cast<DWORD>(ENOENT));
}
