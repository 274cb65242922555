// The update list, the version rules, the names derived from module names, the module scan and the zipped
// databases.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Platform/Registry.h"
#include "Refresher/ModuleScan.h"
#include "Refresher/RefresherDlg.h"
#include "Refresher/UpdateList.h"
#include "Refresher/UpdaterTexts.h"
#include "Refresher/ZipEntry.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/TestEnv.h"
#include "testing/Zip.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary and gives an empty string when the file can't be opened, so a missing file shows
// up as a failed comparison or size check in the caller.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The result is seen from the listed side: 1 calls for an update, and the two negative tens tell
// which of the two texts could not be used.
TEST(CompareVersions, Table) {
    struct Case {
        const char* listed;
        const char* installed;
        int result;
    };
    const Case cases[] = {
        {"5.2", "5.1.9.9", 1},       {"5.1.9.9", "5.2", -1},
        {"5.0.19.0", "5.0.19", 0},   {"5.0.20.0", "5.0.19.0", 1},
        {"5.0.19.1", "5.0.19.0", 1}, {"6", "5.9.9.9", 1},
        {"5.0.0.0.1", "4.0", -21},   {"", "5.0", -21},
        {"5.a", "5.0", -21},         {"5..1", "5.0", -21},
        {"5.0", "3.9.0.0", -22},     {"5.0", "", -22},
        {"5.0", "x", -22},           {"9.9", "4.0", 1},
        {"4.0", "4.0.0.0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(c.listed, c.installed), c.result) << c.listed << " vs " << c.installed;
}

// The first module gives nearly every element, the second mostly bad or absent ones, so that read
// values and defaults are checked from one text.
TEST(UpdateList, ModulesWithTheirValuesAndDefaults) {
    const std::string sha(64, 'a');
    std::string text = "<?xml version=\"1.0\"?>\n<Modules>\n";
    text += "<Module Name=\"Hostmain\"><Version>5.0.20.0</Version><FileSize>1234</FileSize>";
    // 513 is 2 x 256 + 1, so a help checksum cut to one byte would read as 1 and fail below.
    // "TRUE" here and "true" in the next element show that case does not matter.
    text += "<Required>TRUE</Required><HelpCksum>513</HelpCksum><HelpFileSize>99</HelpFileSize>";
    text += "<DStarDB>true</DStarDB><GermanLang>77</GermanLang><SHA256>";
    // Given in capitals and expected back in small letters, since checksums are held as lower-case
    // hex.
    text.append(64, 'A');
    text += "</SHA256><GermanLangSHA256>";
    text += sha;
    text += "</GermanLangSHA256></Module>\n";
    // "no" must clear required and also set notRequired; the two are separate flags.
    text += "<Module Name=\"Platform.so\"><Version>5.0.19.0</Version><Required>no</Required>";
    text += "<FileSize>-5</FileSize><SHA256>tooshort</SHA256></Module>\n</Modules>";
    const auto modules = ParseUpdateList(text);
    // Stops the test here on a wrong count, because the indexing below would otherwise run past
    // the vector.
    ASSERT_EQ(modules.size(), 2u);
    const ListedModule& host = modules[0];
    EXPECT_EQ(host.name, "Hostmain");
    EXPECT_EQ(host.baseName, "Hostmain");
    EXPECT_EQ(host.version, "5.0.20.0");
    EXPECT_EQ(host.size, 1234);
    EXPECT_TRUE(host.required);
    EXPECT_EQ(host.helpChecksum, 513);
    EXPECT_EQ(host.helpFileSize, 99);
    EXPECT_TRUE(host.usesDStarDatabases);
    // The index follows kLanguagePacks: 0 is GermanLang, which the list gives, and 1 is
    // FrenchLang, which it leaves out and which therefore stays 0.
    EXPECT_EQ(host.languageSizes[0], 77);
    EXPECT_EQ(host.languageSizes[1], 0);
    EXPECT_EQ(host.sha256, std::string(64, 'a')) << "kept in lower case";
    EXPECT_EQ(host.languageSha256[0], sha);

    const ListedModule& platform = modules[1];
    EXPECT_EQ(platform.baseName, "Platform");
    EXPECT_FALSE(platform.required);
    EXPECT_TRUE(platform.notRequired);
    EXPECT_EQ(platform.size, 0) << "a negative size reads as 0";
    EXPECT_EQ(platform.helpChecksum, 0);
    EXPECT_TRUE(platform.sha256.empty()) << "a malformed checksum is no checksum";
}

// Nothing readable means an empty vector, not an error, and that includes an error page received
// in place of the list.
TEST(UpdateList, DamagedOrEmptyLists) {
    EXPECT_TRUE(ParseUpdateList("").empty());
    EXPECT_TRUE(ParseUpdateList("<Modules></Modules>").empty());
    EXPECT_TRUE(ParseUpdateList("Error 404 not found").empty());
    // What precedes the damage is kept.
    const auto modules =
        ParseUpdateList("<M><Module Name=\"A.so\"><Version>5.1</Version></Module><Module Na");
    // The second element breaks off inside its own tag and is dropped; the first survives although
    // the outer element is never closed.
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0].name, "A.so");
}

// Listed names become file names, so a name must stay a single component of the folder.
TEST(UpdateList, NamesThatWouldLeaveTheFolderAreRefused) {
    for (const char* good : {"Hostmain", "FTM300_V5.so", "DStar2.db", "Relaunch"})
        EXPECT_TRUE(IsSafeListedName(good)) << good;
    // A backslash is refused although Linux allows it in names, and "x..y" is refused because ".."
    // may stand nowhere, not just as a whole component.
    for (const char* bad : {"", ".", "..", "../Hostmain", "a/b", "a\\b", "/etc/passwd", "x..y", "a\tb"})
        EXPECT_FALSE(IsSafeListedName(wxString::FromUTF8(bad))) << bad;
}

// The local help name drops "_V5", while the server's help name and the language pack keep it:
// "FTM300_V5.so" gives "FTM300.htb" here but "FTM300_V5.htb" on the server.
TEST(UpdateList, HelpAndLanguageNames) {
    EXPECT_EQ(HelpFileOf("/opt/v/FTM300_V5.so"), "/opt/v/FTM300.htb");
    EXPECT_EQ(HelpFileOf("/opt/v/Respack.so"), "/opt/v/Respack.htb");
    EXPECT_EQ(HelpFileOf("/opt/v/Hostmain"), "/opt/v/Hostmain.htb");
    EXPECT_EQ(ServerHelpNameOf("FTM300_V5.so"), "FTM300_V5.htb");
    EXPECT_EQ(ServerHelpNameOf("Hostmain"), "Hostmain.htb");
    EXPECT_EQ(LanguagePackNameOf("Respack.so", "DEU"), "RespackDEU.res");
    EXPECT_EQ(LanguagePackNameOf("FTM300_V5.so", "PTB"), "FTM300_V5PTB.res");
    EXPECT_EQ(LanguagePackNameOf("Hostmain", "DEU"), "");
}

// A file without a version and a file that does not exist both give empty text, so callers can't
// tell them apart by it.
TEST(UpdateList, FileVersionTextOfOurFilesAndOthers) {
    const std::string dir = suitetest::MakeTempDir();
    std::ofstream(dir + "/plain.txt") << "no version";
    EXPECT_EQ(GetFileVersionText(wxString::FromUTF8(dir + "/plain.txt")), "");
    EXPECT_EQ(GetFileVersionText(wxString::FromUTF8(dir + "/missing")), "");
    const FileVersionWords v = SuiteBuildVersion();
    const wxString expected = v.build || v.revision
                                  ? wxString::Format("%d.%d.%d.%d", v.major, v.minor, v.build, v.revision)
                                  : wxString::Format("%d.%d", v.major, v.minor);
    EXPECT_EQ(GetFileVersionText(wxString::FromUTF8(SUITE_PROGRAM_FOLDER "/Platform.so")), expected);
}

TEST(ModuleScan, FindsTheTemplateExportWithoutLoading) {
    EXPECT_TRUE(ElfExportsSymbol(REFRESHER_TEST_MODULES "/TestRadio_V5.so", "DLLDocTemplateEx"));
    EXPECT_FALSE(ElfExportsSymbol(REFRESHER_TEST_MODULES "/NoEntry_V5.so", "DLLDocTemplateEx"));
    // Imported, not defined: the module calls it but does not export it.
    EXPECT_FALSE(ElfExportsSymbol(SUITE_PROGRAM_FOLDER "/Platform.so", "DLLDocTemplateEx"));

    // The folder fills up step by step and nothing is removed, so each check tells whether the
    // file just added counts. The final success also shows that the unusable libraries beside it
    // do not end the search.
    const fs::path dir = suitetest::MakeTempDir();
    EXPECT_FALSE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string())));
    fs::copy_file(REFRESHER_TEST_MODULES "/NoEntry_V5.so", dir / "NoEntry_V5.so");
    // A damaged file with the right name is passed over.
    std::ofstream(dir / "Broken_V5.so") << "\x7f"
                                           "ELF\x02\x01 not really";
    EXPECT_FALSE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string())));
    // The same library that succeeds below, so only its name can be the reason for the refusal.
    fs::copy_file(REFRESHER_TEST_MODULES "/TestRadio_V5.so", dir / "Renamed.so");
    EXPECT_FALSE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string()))) << "only *_V5.so names count";
    fs::copy_file(REFRESHER_TEST_MODULES "/TestRadio_V5.so", dir / "TestRadio_V5.so");
    EXPECT_TRUE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string())));
    EXPECT_FALSE(FolderHoldsRadioModule("/no/such/folder"));
}

// Results for the damaged copies are ignored, since some changes leave the export readable. What
// is tested is that the reader returns at all, without a crash or an endless loop.
TEST(ModuleScan, DamagedLibrariesAreReadWithinTheirBounds) {
    const std::string good = ReadFile(REFRESHER_TEST_MODULES "/TestRadio_V5.so");
    // Keeps the fixed cut lengths, up to 1000, well inside the file and makes the header copy
    // below valid.
    ASSERT_GT(good.size(), 4096u);
    const fs::path dir = suitetest::MakeTempDir();
    const wxString path = wxString::FromUTF8((dir / "X_V5.so").string());
    // The temporary stream closes at the end of its statement, so the bytes are on disk before the
    // scan; truncation keeps the tail of a longer earlier copy out.
    auto scan = [&](const std::string& bytes) {
        std::ofstream(dir / "X_V5.so", std::ios::binary | std::ios::trunc) << bytes;
        return ElfExportsSymbol(path, "DLLDocTemplateEx");
    };
    ASSERT_TRUE(scan(good));
    // Cut anywhere: the section table or the symbols lie past the end.
    for (size_t length : {size_t(4), size_t(63), size_t(64), size_t(1000), good.size() / 2, good.size() - 1})
        scan(good.substr(0, length));
    // Every byte of the header and of the first section entries made large, one at a time.
    uint64_t sections = 0;
    // In a 64-bit ELF header the 8 bytes at 0x28 hold the file offset of the section table.
    std::memcpy(&sections, good.data() + 0x28, 8);
    for (size_t at = 0; at < 64; ++at) {
        std::string bad = good;
        bad[at] = static_cast<char>(0xFF);
        scan(bad);
    }
    // Covers eight section entries of 64 bytes, 512 bytes in all. The step of 3 touches every
    // third byte, which keeps it to at most 171 copies and scans.
    for (size_t at = sections; at < sections + 64 * 8 && at < good.size(); at += 3) {
        std::string bad = good;
        bad[at] = static_cast<char>(0xFF);
        scan(bad);
    }
}

// The entry is called "dstar" but the target "DStar": the path passed in decides the name written.
// The old file must be replaced, not added to.
TEST(ZipEntry, TheFirstFileComesOutWhole) {
    const fs::path dir = suitetest::MakeTempDir();
    const std::string content(100000, 'q');
    ASSERT_TRUE(suitetest::WriteZip((dir / "db.zip").string(), {{"dstar", content}}));
    std::ofstream(dir / "DStar") << "old";
    ASSERT_TRUE(ExtractFirstZipEntry(wxString::FromUTF8((dir / "db.zip").string()),
                                     wxString::FromUTF8((dir / "DStar").string())));
    EXPECT_EQ(ReadFile(dir / "DStar"), content);
}

TEST(ZipEntry, DamagedArchivesLeaveTheOldFile) {
    const fs::path dir = suitetest::MakeTempDir();
    const std::string content(5000, 'z');
    ASSERT_TRUE(suitetest::WriteZip((dir / "good.zip").string(), {{"dstar", content}}));
    std::string bytes = ReadFile(dir / "good.zip");
    const wxString target = wxString::FromUTF8((dir / "DStar").string());
    std::ofstream(dir / "DStar") << "old";

    std::string flipped = bytes;
    // A zip local header takes 30 bytes and the name "dstar" 5 more, so 40 lies past both.
    flipped[40] ^= 0x55; // inside the compressed data
    const std::vector<std::string> damaged{flipped, bytes.substr(0, bytes.size() / 2), "not a zip", ""};
    // All cases share one target, so the old content must outlast each failure in turn.
    for (size_t i = 0; i < damaged.size(); ++i) {
        std::ofstream(dir / "bad.zip", std::ios::binary | std::ios::trunc) << damaged[i];
        EXPECT_FALSE(ExtractFirstZipEntry(wxString::FromUTF8((dir / "bad.zip").string()), target)) << i;
        EXPECT_EQ(ReadFile(dir / "DStar"), "old") << i;
    }
}

// An id is the group base plus the text's number: German "Update" is 100 + 26 = 126.
TEST(UpdaterTexts, GroupsByLanguage) {
    EXPECT_EQ(UpdaterString(TextGroupBase(0), kTextUpToDate), "All files are up to date.");
    EXPECT_EQ(UpdaterString(TextGroupBase(1), kTextUpdate), "Aktualisieren");
    EXPECT_EQ(UpdaterString(TextGroupBase(2), kTextClose), "Fermer");
    EXPECT_EQ(UpdaterString(TextGroupBase(5), kTextCancel), "Cancelar");
    // Japanese has no texts of its own; values outside 0 to 6 are English.
    EXPECT_EQ(LoadUpdaterString(600 + kTextUpdate), "");
    // Looks up 626 first, finds it empty and then takes 26 from the English group.
    EXPECT_EQ(UpdaterString(TextGroupBase(6), kTextUpdate), "Update");
    EXPECT_EQ(TextGroupBase(7), 0);
    EXPECT_EQ(TextGroupBase(-1), 0);
    for (int language = 0; language <= 5; ++language)
        for (int text = kTextUpdateNeeded; text <= kTextUpdate; ++text)
            EXPECT_FALSE(LoadUpdaterString(language * 100 + text).empty()) << language << " " << text;
}

} // namespace

// No Wayfarer 10 or later in the named or the usual folder: the program's own setting is not touched.
TEST(RepairWayfarerPath, WithoutAUsableProgramNothingIsWritten) {
    const char* key = "Software\\VB and VBA Program Settings\\Wayfarer\\Install";
    plat::Registry& registry = plat::Registry::User();
    // With no key present, the repair must not create one; this has to run before the test writes
    // the key itself.
    RepairWayfarerPath();
    EXPECT_FALSE(registry.KeyExists(key));

    const std::string folder = suitetest::MakeTempDir();
    // The program is found where the setting points, but without a version it can't count as 10 or
    // later.
    std::ofstream(folder + "/Wayfarer For Repeaters.exe") << "MZ"; // no version information
    registry.WriteString(key, "AppPath", wxString::FromUTF8(folder));
    RepairWayfarerPath();
    // A deleted value would read as empty and fail here as well, so this covers both removal and
    // change.
    EXPECT_EQ(registry.ReadString(key, "AppPath").value_or(""), wxString::FromUTF8(folder));
}
