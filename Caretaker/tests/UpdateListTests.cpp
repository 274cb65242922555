// The update list as the host's check and the updater both read it: its entries, the version rules, the
// versions our files carry, and the zipped databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>

#include "Caretaker/UpdateList.h"
#include "Caretaker/ZipEntry.h"
#include "testing/TestEnv.h"
#include "testing/UpdateFiles.h"
#include "testing/Zip.h"

// Exercises the parts of an update that need no server or window: list text becomes entries and
// file names, version texts are compared, files are asked for their version, and zipped databases
// are unpacked. The list and comparison tests run tables of inputs through the update functions,
// so a new rule usually needs just a new row. The version and zip tests work on real files in
// temporary folders. The declaration below lets posix_spawn hand the test's own environment to the
// stamping tool.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using suitetest::ReadFile;

// One "Module" element of a list, its values as read and what is derived from its name.
TEST(UpdateList, EntriesTable) {
    // The list may write a sum in capitals, but the entry must hold it in small letters: 64 times
    // A in the first row comes back as 64 times a.
    const std::string sum(64, 'a');
    const std::string upper(64, 'A');
    struct Row {
        const char* what;
        std::string element;
        const char* name;
        const char* version;
        DWORD size;
        bool required;
        WORD helpSum;
        DWORD helpSize;
        bool dstar;
        const char* special;
        DWORD german;
        std::string sha256;
        std::string germanSha256;
        bool safe;
        const char* helpBook;   // beside the file, as Help opens it
        const char* serverHelp; // in the server's "Help" folder
        const char* germanPack; // in "Lang"
    };
    // A missing element reads as zero, false or empty text, and an unusable value reads the same
    // way. So -5 and x give 0, 99999999999 gives 0 because it is above the DWORD limit of
    // 4294967295, and a sum without 64 digits gives an empty text. Spaces around a value are
    // dropped, which turns " 5.1 " into 5.1.
    const Row rows[] = {
        {"a program with every value",
         "<Module "
         "Name=\"Hostmain\"><Version>5.0.20.0</Version><FileSize>1234</FileSize><Required>TRUE</Required>"
         "<HelpCksum>513</HelpCksum><HelpFileSize>99</HelpFileSize><DStarDB>true</DStarDB><SHA256>" +
             upper + "</SHA256></Module>",
         "Hostmain", "5.0.20.0", 1234, true, 513, 99, true, "", 0, sum, "", true, "Hostmain.htb",
         "Hostmain.htb", ""},
        {"the radio module with a help book",
         "<Module Name=\"FTM300_V5.so\"><HelpCksum>7</HelpCksum><Version> 5.1 </Version></Module>",
         "FTM300_V5.so", "5.1", 0, false, 7, 0, false, "", 0, "", "", true, "FTM300.htb", "FTM300_V5.htb",
         "FTM300_V5DEU.res"},
        {"a library with a German pack",
         "<Module Name=\"Respack.so\"><GermanLang>77</GermanLang><GermanLangSHA256>" + sum +
             "</GermanLangSHA256></Module>",
         "Respack.so", "", 0, false, 0, 0, false, "", 77, "", sum, true, "Respack.htb", "Respack.htb",
         "RespackDEU.res"},
        {"numbers that are not counts, a sum that is not one",
         "<Module Name=\"Platform.so\"><FileSize>-5</FileSize><HelpCksum>x</HelpCksum><GermanLang>99999999999"
         "</GermanLang><Required>no</Required><SHA256>tooshort</SHA256></Module>",
         "Platform.so", "", 0, false, 0, 0, false, "", 0, "", "", true, "Platform.htb", "Platform.htb",
         "PlatformDEU.res"},
        {"a one-off installer", "<Module Name=\"Caretaker.so\"><SpecialUpdate>Fixup</SpecialUpdate></Module>",
         "Caretaker.so", "", 0, false, 0, 0, false, "Fixup", 0, "", "", true, "Caretaker.htb",
         "Caretaker.htb", "CaretakerDEU.res"},
        {"a name that leaves the folder", "<Module Name=\"../Hostmain\"/>", "../Hostmain", "", 0, false, 0, 0,
         false, "", 0, "", "", false, "../Hostmain.htb", "../Hostmain.htb", ""},
        {"a name with a separator", "<Module Name=\"a\\b.so\"/>", "a\\b.so", "", 0, false, 0, 0, false, "", 0,
         "", "", false, "a\\b.htb", "a\\b.htb", "a\\bDEU.res"},
        {"a name with a control character", "<Module Name=\"a&#127;b\"/>",
         "a\x7f"
         "b",
         "", 0, false, 0, 0, false, "", 0, "", "", false,
         "a\x7f"
         "b.htb",
         "a\x7f"
         "b.htb",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        bool complete = false;
        const auto entries = update::ParseList("<Modules>" + row.element + "</Modules>", &complete);
        EXPECT_TRUE(complete);
        // This has to end the test on failure, because entries[0] is read next and must exist.
        ASSERT_EQ(entries.size(), 1u);
        const CVntModuleInfo& e = entries[0];
        EXPECT_EQ(e.GetName(), wxString::FromUTF8(row.name));
        EXPECT_EQ(e.GetVersion(), row.version);
        EXPECT_EQ(e.GetFileSize(), row.size);
        EXPECT_EQ(e.IsRequired(), row.required);
        EXPECT_EQ(e.GetHelpCksum(), row.helpSum);
        EXPECT_EQ(e.GetHelpFileSize(), row.helpSize);
        EXPECT_EQ(e.GetDStarDB(), row.dstar);
        EXPECT_EQ(e.GetSpecialUpdate(), row.special);
        EXPECT_EQ(e.GetGermanLang(), row.german);
        EXPECT_EQ(e.GetFrenchLang(), 0u);
        EXPECT_EQ(e.GetSha256(), row.sha256);
        EXPECT_EQ(e.GetLangSha256(UpdateLanguage::German), row.germanSha256);
        // ParseList returns entries with unsafe names as well, so whoever builds a path from a
        // name has to ask IsSafeName first.
        EXPECT_EQ(update::IsSafeName(e.GetName()), row.safe);
        // One name leads to three others. FTM300_V5.so has its book as FTM300.htb beside the
        // module, but as FTM300_V5.htb on the server, and its German pack is FTM300_V5DEU.res. A
        // program without an extension, such as Hostmain, gets an empty pack name.
        EXPECT_EQ(e.GetHelpFileName(), wxString::FromUTF8(row.helpBook));
        EXPECT_EQ(update::ServerHelpName(e.GetName()), wxString::FromUTF8(row.serverHelp));
        EXPECT_EQ(update::LanguagePackName(e.GetName(), "DEU"), wxString::FromUTF8(row.germanPack));
    }
    EXPECT_EQ(update::HelpBookPath("/opt/v/FTM300_V5.so"), "/opt/v/FTM300.htb");
    // Two dots are refused even in the middle of a name, not only as a step to the parent folder.
    for (const char* unsafe : {"", ".", "..", "x..y", "/etc/passwd"})
        EXPECT_FALSE(update::IsSafeName(unsafe)) << unsafe;
}

TEST(UpdateList, DamagedOrEmptyLists) {
    // Starts as the opposite of the first expected answer, so a ParseList that left the flag alone
    // would fail.
    bool complete = true;
    EXPECT_TRUE(update::ParseList("", &complete).empty());
    EXPECT_FALSE(complete);
    // An empty list that is well formed counts as complete. The flag is what tells "nothing
    // listed" from an answer that is no list, since both give no entries.
    EXPECT_TRUE(update::ParseList("<Modules></Modules>", &complete).empty());
    EXPECT_TRUE(complete);
    EXPECT_TRUE(update::ParseList("Error 404 not found", &complete).empty());
    EXPECT_FALSE(complete);
    // What precedes the damage is kept; an element without a name is passed over.
    const auto entries = update::ParseList(
        "<M><Module/><Module Name=\"A.so\"><Version>5.1</Version></Module><Module Na", &complete);
    // Entries and a false flag can come together, so the number of entries alone does not show
    // that the list arrived whole.
    EXPECT_FALSE(complete);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].GetName(), "A.so");
}

TEST(UpdateList, CompareVersions) {
    struct Case {
        const char* listed;
        const char* installed;
        int result;
    };
    const Case cases[] = {
        {"5.2", "5.1.9.9", 1},       {"5.1.9.9", "5.2", -1},    {"5.0.19.0", "5.0.19", 0},
        {"5.0.20.0", "5.0.19.0", 1}, {"5.2.0.1", "5.2", 1},     {"6", "5.9.9.9", 1},
        {"5.2", "5.10", -1},         {"4.0", "4.0.0.0", 0},     {"9.9", "4.0", 1},
        {"5.0.0.0.1", "4.0", -21},   {"", "5.0", -21},          {"5.a", "5.0", -21},
        {"5..1", "5.0", -21},        {"5.0", "3.9.0.0", -22},   {"5.0", "", -22},
        {"5.0", "x", -22},           {"5.2", "5.2.3.4.5", -22}, {"5.2", "5.2.x", -22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(update::CompareVersions(c.listed, c.installed), c.result)
            << c.listed << " vs " << c.installed;
    // Zero parts at the end are dropped, but a zero before a used part stays: 5, 1, 0, 3 gives
    // 5.1.0.3. All zeros give an empty text.
    EXPECT_EQ(update::FormatVersion(5, 1, 0, 0), "5.1");
    EXPECT_EQ(update::FormatVersion(5, 1, 0, 3), "5.1.0.3");
    EXPECT_EQ(update::FormatVersion(0, 0, 0, 0), "");
}

// A file's version is its own: what the build stamped into it, not the version of the program that reads it.
TEST(UpdateList, OurFilesCarryTheirOwnVersion) {
    const fs::path dir = suitetest::MakeTempDir("versions");
    fs::copy_file(SUITE_PROGRAM_FOLDER "/Relaunch", dir / "Relaunch");
    // argv takes pointers to writable characters, so the arguments are kept in std::string objects
    // that outlive the call.
    std::string tool = SUITE_VERSION_STAMP;
    std::string file = (dir / "Relaunch").string();
    std::string version = "6.1.2.3";
    char* argv[] = {tool.data(), file.data(), version.data(), nullptr};
    pid_t pid = -1;
    int status = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
    // The tool rewrites the copy in a process of its own, so the version may be read only after it
    // has ended with exit code 0.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ofstream(dir / "plain.txt") << "no version";
    const std::string built = ReadFile(SUITE_PROGRAM_FOLDER "/Relaunch");
    // Half a program starts like a whole one, yet it must give an empty version rather than a
    // wrong one or a crash.
    std::ofstream(dir / "cut", std::ios::binary) << built.substr(0, built.size() / 2);

    EXPECT_EQ(update::FileVersionText(wxString::FromUTF8(file)), "6.1.2.3");
    EXPECT_EQ(update::FileVersionText(SUITE_PROGRAM_FOLDER "/Relaunch"),
              update::FormatVersion(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR, SUITE_VERSION_BUILD,
                                    SUITE_VERSION_REVISION));
    EXPECT_EQ(update::FileVersionText(wxString::FromUTF8((dir / "plain.txt").string())), "");
    EXPECT_EQ(update::FileVersionText(wxString::FromUTF8((dir / "cut").string())), "");
    EXPECT_EQ(update::FileVersionText(wxString::FromUTF8((dir / "missing").string())), "");
    // A program of the system carries no record of ours.
    EXPECT_EQ(update::FileVersionText("/bin/true"), "");
}

// The entry is called dstar and the target DStar: the path passed in decides the name on disk, and
// a file already there is replaced.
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
    // A zip entry starts with a 30-byte header and its name, here the five letters of dstar, so
    // without extra fields the data begins at byte 35 and byte 40 lies within it. The XOR with a
    // value other than zero is sure to change the byte.
    flipped[40] ^= 0x55; // inside the compressed data
    const std::vector<std::string> damaged{flipped, bytes.substr(0, bytes.size() / 2), "not a zip", ""};
    // The old file is written once, before the loop, so damage done by one archive would also show
    // in the rounds after it. The stream is a temporary that closes at the end of its statement,
    // which puts the bytes on disk before they are read.
    for (size_t i = 0; i < damaged.size(); ++i) {
        std::ofstream(dir / "bad.zip", std::ios::binary | std::ios::trunc) << damaged[i];
        EXPECT_FALSE(ExtractFirstZipEntry(wxString::FromUTF8((dir / "bad.zip").string()), target)) << i;
        EXPECT_EQ(ReadFile(dir / "DStar"), "old") << i;
    }
}

} // namespace
