/*
 * Exercises the module list that CCaretaker keeps in a binary file, its folder helpers, and the
 * free functions that act on the same file. Most module tests write a raw file image or let Init
 * make one, change the list, and compare both the objects and the bytes left on disk. A current
 * file is a 280-byte header, whose third little-endian word is the record count, followed by
 * records of 551 bytes sorted by name. The data folder is shared state: tests that expect the bare
 * placeholder need to start without a module file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <wx/filename.h>

#include "Caretaker/Caretaker.h"
#include "Caretaker/ModuleFunctions.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Dropping the last part of the program's own data path gives the root under which the folders of
// the current and the older generation lie side by side.
std::string DataHome() {
    return fs::path(plat::GetUserDataFolder().utf8_string()).parent_path().string();
}

std::string SuiteFolder() {
    return DataHome() + "/Vantrel V5/Wavesmiths";
}

std::string ModuleFile() {
    return SuiteFolder() + "/Wavesmithsv4u.dat";
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // An ofstream does not create folders, so the parents are made first; a test may write the
    // module file before Init has made the suite folder.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A module file with records cut to the given form (543, 544, 545 or 551 bytes).
std::vector<uint8_t> OldFile(const std::vector<std::pair<const char*, const char*>>& modules, size_t form) {
    // Bytes 8 to 11, where a saved file has its record count, stay zero, so the number of records
    // can only follow from the size: three records of 543 bytes make 280 + 1629 = 1909 bytes.
    std::vector<uint8_t> bytes(CCaretaker::kHeaderSize, 0);
    plat::PutLE32(bytes.data(), 280);
    plat::PutLE32(bytes.data() + 4, 3);
    for (const auto& [name, folder] : modules) {
        MODULEDATA r{};
        r.SetName(name);
        r.SetFolder(folder);
        r.installed = 1;
        r.removal = 1;
        r.updateNeeded = 1;
        r.excluded = 1;
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        // Copies only the front of a current record. The later flags sit at its end, so 543 bytes
        // lose removal, updateNeeded and excluded, 544 lose the last two, and 545 lose excluded.
        // The form must not exceed sizeof(MODULEDATA), or the copy would run past r.
        bytes.insert(bytes.end(), p, p + form);
    }
    return bytes;
}

} // namespace

TEST(CaretakerFolders, AppendPathJoinsWithOneSeparatorIntoOneBuffer) {
    CCaretaker c;
    EXPECT_EQ(c.AppendPath("/a/b/", "x"), "/a/b/x");
    EXPECT_EQ(c.AppendPath("/a/b", "x"), "/a/b/x");
    // An empty folder still gets its separator, so the result is a path from the root and not a
    // relative one.
    EXPECT_EQ(c.AppendPath("", "x"), "/x");
    const wxString& first = c.AppendPath("/one", "a");
    const wxString& second = c.AppendPath("/two", "b");
    // Both references name the same buffer, so the second call also changes what first shows. A
    // caller that needs two paths at once must copy the first before asking for the next.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, "/two/b");
}

TEST(CaretakerFolders, ExistenceTestsAndFolderCreation) {
    CCaretaker c;
    const std::string dir = suitetest::MakeTempDir("exists");
    const std::string file = dir + "/f.txt";
    WriteBytes(file, {1});
    // Both tests ask only whether the path exists: FileExists accepts a folder and FolderExists a
    // file. A path that is not there leaves the stored error at 0.
    EXPECT_TRUE(c.FileExists(dir));
    EXPECT_TRUE(c.FolderExists(file));
    EXPECT_FALSE(c.FileExists(dir + "/none"));
    EXPECT_EQ(c.GetLastError(), 0);

    EXPECT_TRUE(c.CreateDirectoryW(wxString::FromUTF8(dir + "/new")));
    EXPECT_TRUE(fs::is_directory(dir + "/new"));
    // A folder that is already there counts as success although the error becomes EEXIST, so
    // success must be read from the return value. Missing parents are not made: /a/b without /a
    // fails with ENOENT.
    EXPECT_TRUE(c.CreateDirectoryW(wxString::FromUTF8(dir + "/new")));
    EXPECT_EQ(c.GetLastError(), EEXIST);
    EXPECT_FALSE(c.CreateDirectoryW(wxString::FromUTF8(dir + "/a/b")));
    EXPECT_EQ(c.GetLastError(), ENOENT);
}

TEST(CaretakerFolders, SpecialFoldersMapOntoThisPlatform) {
    CCaretaker c;
    EXPECT_EQ(c.GetUserCaretakerPath().utf8_string(), DataHome());
    EXPECT_EQ(c.GetAllUserCaretakerPath().utf8_string(), DataHome());
    EXPECT_EQ(c.AppendPathToAllUserCaretakerPath("Wayfarer Version 19").utf8_string(),
              DataHome() + "/Wayfarer Version 19");
    // wxFileName takes the last part of the program folder as a file name, so GetPath gives the
    // folder above it, which serves as the root for both program files and common files.
    const wxString above = wxFileName(plat::GetProgramFolder()).GetPath();
    EXPECT_EQ(c.GetProgramFileDirectory(), above);
    EXPECT_EQ(c.GetCommonFilesDirectory("Vantrel V5"), above + "/Vantrel V5");
    EXPECT_EQ(c.GetCommonFilesDirectory(), above);
    EXPECT_TRUE(c.GetWindowSystem32Directory("drivers").empty());
    EXPECT_TRUE(c.GetVirtualStoreProgamDataPath().empty());
    EXPECT_TRUE(c.GetVirtualStoreProgamFilePath().empty());
}

TEST(CaretakerFolders, InitMakesTheSuiteFoldersOnceAndTheModuleFile) {
    CCaretaker c;
    // Before Init the getters give the bare data root, and Init extends it by the suite folders. A
    // second Init must not extend it again; the last check looks for such a nested folder.
    EXPECT_EQ(c.GetAllUserCaretakerPath().utf8_string(), DataHome());
    c.Init();
    EXPECT_EQ(c.GetAllUserCaretakerPath().utf8_string(), SuiteFolder());
    EXPECT_EQ(c.GetUserCaretakerPath().utf8_string(), SuiteFolder());
    EXPECT_EQ(c.AppendPathToUserCaretakerPath("x").utf8_string(), SuiteFolder() + "/x");
    EXPECT_TRUE(fs::is_directory(SuiteFolder()));
    c.Init(); // a second run finds the same folders
    EXPECT_EQ(c.GetAllUserCaretakerPath().utf8_string(), SuiteFolder());
    EXPECT_FALSE(fs::exists(SuiteFolder() + "/Vantrel V5"));
}

TEST(CaretakerFolders, UpdaterNameLivesInTheSettings) {
    CCaretaker c;
    EXPECT_TRUE(c.GetUpdater().empty());
    c.SetUpdater("abc");
    EXPECT_EQ(c.GetUpdater(), "abc");
    // Reading the registry directly shows that the name was stored there and not only in the
    // object.
    EXPECT_EQ(*plat::Registry::User().ReadString("Software\\Vantrel V5\\Wavesmith\\Settings", "UpdaterV5"),
              "abc");
}

TEST(ModuleFile, NewFileHoldsThePlaceholderOnly) {
    CCaretaker c;
    c.Init();
    const std::vector<uint8_t> bytes = ReadBytes(ModuleFile());
    ASSERT_EQ(bytes.size(), 831u);
    EXPECT_EQ(plat::GetLE32(bytes.data()), 280u);
    EXPECT_EQ(plat::GetLE32(bytes.data() + 4), 4u);
    EXPECT_EQ(plat::GetLE32(bytes.data() + 8), 0u);
    for (size_t i = 12; i < 280; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // The placeholder is counted and can be had by index, but as it is not installed the walks
    // pass over it and give an empty name and a null record.
    ASSERT_EQ(c.GetModuleCount(), 1);
    EXPECT_EQ(c.GetModuleAt(0)->GetName(), "ZZZ");
    EXPECT_EQ(c.GetModuleAt(0)->GetFolder(), "ZZZ");
    EXPECT_FALSE(c.GetModuleAt(0)->installed);
    EXPECT_EQ(c.GetModuleAt(1), nullptr);
    EXPECT_EQ(c.GetModuleAt(-1), nullptr);
    EXPECT_TRUE(c.GetFirstModuleName().empty());
    EXPECT_EQ(c.GetFirstModule(), nullptr);
}

TEST(ModuleFile, OlderRecordFormsAreWidenedAndRewritten) {
    for (size_t form : {543u, 544u, 545u}) {
        SCOPED_TRACE(form);
        WriteBytes(ModuleFile(), OldFile({{"AAA", "/m/a"}, {"BBB", "/m/b"}, {"CCC", "/m/c"}}, form));
        CCaretaker c;
        c.Init();
        ASSERT_EQ(c.GetModuleCount(), 3);
        const MODULEDATA* b = c.FindModule("bbb");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetFolder(), "/m/b");
        EXPECT_TRUE(b->installed);
        EXPECT_EQ(b->removal, form >= 544 ? 1 : 0);
        EXPECT_EQ(b->updateNeeded, form >= 545 ? 1 : 0);
        EXPECT_EQ(b->excluded, 0);
        // Init has already saved the widened list, so nothing is left to write: the file now has
        // 280 + 3 * 551 = 1933 bytes, and the record count that the old file left at zero is
        // filled in.
        EXPECT_FALSE(c.IsListChanged());
        const std::vector<uint8_t> bytes = ReadBytes(ModuleFile());
        ASSERT_EQ(bytes.size(), 280u + 3 * 551);
        EXPECT_EQ(plat::GetLE32(bytes.data() + 8), 3u);
    }
}

TEST(ModuleFile, UnreadableFilesAreReplacedOrLeftAlone) {
    // A header alone is no module file: a new one takes its place.
    WriteBytes(ModuleFile(), std::vector<uint8_t>(280, 0));
    {
        CCaretaker c;
        c.Init();
        EXPECT_EQ(c.GetModuleCount(), 1);
        EXPECT_EQ(ReadBytes(ModuleFile()).size(), 831u);
    }
    // A size no record form divides gives an empty list and the file stays as it is.
    std::vector<uint8_t> odd(280 + 100, 7);
    // The 100 bytes after the header are fewer than the shortest record form. Filling them with 7
    // lets the final comparison notice a change to a single byte.
    WriteBytes(ModuleFile(), odd);
    CCaretaker c;
    c.Init();
    EXPECT_EQ(c.GetModuleCount(), 0);
    EXPECT_EQ(ReadBytes(ModuleFile()), odd);
}

TEST(ModuleFile, RecordsSortByNameAndAreFoundInAnyCase) {
    // Records in the full 551-byte form need no widening, so only the sort gives Init a reason to
    // write the file.
    WriteBytes(ModuleFile(), OldFile({{"ZZZ", "ZZZ"}, {"FTM300", "/m/f"}, {"ABC", "/m/a"}}, 551));
    CCaretaker c;
    c.Init();
    ASSERT_EQ(c.GetModuleCount(), 3);
    EXPECT_EQ(c.GetModuleAt(0)->GetName(), "ABC");
    EXPECT_EQ(c.GetModuleAt(1)->GetName(), "FTM300");
    EXPECT_EQ(c.GetModuleAt(2)->GetName(), "ZZZ");
    // The sort moved records, so the file was saved sorted.
    const std::vector<uint8_t> bytes = ReadBytes(ModuleFile());
    EXPECT_EQ(plat::ReadUtf16LE(bytes.data() + 280, 11), "ABC");
    EXPECT_NE(c.FindModule("ftm300"), nullptr);
    // A name must match in full: FTM30 is just the start of FTM300. A name of 19 letters, more
    // than the 11 units of the name field, gives null like any unknown one.
    EXPECT_EQ(c.FindModule("FTM30"), nullptr);
    EXPECT_EQ(c.FindModule("AVERYLONGMODULENAME"), nullptr);
    EXPECT_EQ(c.FindModulePath("abc"), "/m/a");
}

TEST(ModuleFile, AddUpdateAndRemoveWriteTheWholeFile) {
    CCaretaker c;
    c.Init();
    c.AddNewModule("ftm300", "/mods/ftm", true, true, false);
    const MODULEDATA* r = c.FindModule("FTM300");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetName(), "FTM300");
    EXPECT_TRUE(r->installed);
    EXPECT_TRUE(r->updateNeeded);
    EXPECT_FALSE(r->excluded);
    EXPECT_EQ(c.GetModuleCount(), 2);
    EXPECT_EQ(c.GetModuleAt(0)->GetName(), "FTM300"); // before the placeholder

    c.UpdateModule("FTM300", "", true, false, true, true);
    // Adding a name that is already listed makes no second record. The folder becomes the new one,
    // while the excluded flag set by the update before it survives.
    c.AddNewModule("FTM300", "/mods/ftm2", true, true, false);
    r = c.FindModule("FTM300");
    EXPECT_EQ(r->GetFolder(), "/mods/ftm2");
    EXPECT_FALSE(r->updateNeeded);
    EXPECT_TRUE(r->excluded); // kept

    {
        CCaretaker other;
        other.Init();
        const MODULEDATA* seen = other.FindModule("FTM300");
        ASSERT_NE(seen, nullptr);
        // Byte equality with a record loaded from disk by a second object shows that the changes
        // were saved at once and with all their fields.
        EXPECT_EQ(std::memcmp(seen, r, sizeof(MODULEDATA)), 0);
        EXPECT_EQ(plat::GetLE32(ReadBytes(ModuleFile()).data() + 8), 2u);
    }

    // A record that is not installed stays in the list but gives no path. The calls with an
    // unknown name change nothing, so the count is still 2.
    c.SetInstalled("FTM300", false);
    EXPECT_TRUE(c.FindModulePath("FTM300").empty());
    c.SetUpdateNeeded("NOSUCH", true);
    c.RemoveModule("NOSUCH");
    EXPECT_EQ(c.GetModuleCount(), 2);
    c.RemoveModule("ftm300");
    ASSERT_EQ(c.GetModuleCount(), 1);
    EXPECT_EQ(c.GetModuleAt(0)->GetName(), "ZZZ");
    EXPECT_EQ(ReadBytes(ModuleFile()).size(), 831u);

    // Names and folders the record cannot hold are refused, not cut.
    c.AddNewModule("ELEVENCHARS", "/m", true, false);
    // The name above has 11 characters, which would fill the 11-unit field and leave no room for
    // the terminator.
    c.AddNewModule("OK", std::string(300, 'f'), true, false);
    EXPECT_EQ(c.GetModuleCount(), 1);
}

TEST(ModuleFile, WalksInstalledRecordsOnly) {
    CCaretaker c;
    c.Init();
    c.AddNewModule("A", "/a", true, false);
    c.AddNewModule("B", "/b", false, false);
    c.AddNewModule("C", "/c", true, false);
    std::vector<wxString> names;
    // The object keeps the place of the walk, so the First call must come before the Next calls.
    // An empty name ends this walk and null ends the one over records; B is skipped as not
    // installed.
    for (wxString n = c.GetFirstModuleName(); !n.empty(); n = c.GetNextModuleName())
        names.push_back(n);
    EXPECT_EQ(names, (std::vector<wxString>{"A", "C"}));
    std::vector<wxString> records;
    for (MODULEDATA* r = c.GetFirstModule(); r; r = c.GetNextModule())
        records.push_back(r->GetName());
    EXPECT_EQ(records, names);
}

TEST(ModuleFile, CopiesOwnTheirLists) {
    CCaretaker a;
    a.Init();
    a.AddNewModule("A", "/a", true, false);
    CCaretaker b;
    // The copy is made before A is removed, so a list shared between the two objects would lose A
    // in b as well.
    b = a;
    a.RemoveModule("A");
    ASSERT_NE(b.FindModule("A"), nullptr);
    EXPECT_EQ(b.GetModuleCount(), 2);
}

TEST(ModuleFile, OlderGenerationFileIsReadByTheEightBitTwin) {
    std::vector<uint8_t> bytes(280, 0);
    for (const char* name : {"OLDONE", "OLDTWO"}) {
        MODULEDATA_A r{};
        std::strcpy(r.name, name);
        std::strcpy(r.folder, "/old");
        // Only the second record is installed, so the walk has to pass over OLDONE and end after
        // OLDTWO, while the count of 2 covers both.
        r.installed = std::strcmp(name, "OLDTWO") == 0;
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        bytes.insert(bytes.end(), p, p + sizeof r);
    }
    WriteBytes(DataHome() + "/Vantrel/Wavesmiths/WavesmithsV4.dat", bytes);
    CCaretaker_A a;
    EXPECT_EQ(a.AppendPath("/x/", "y"), "/x/y");
    a.Init();
    EXPECT_EQ(a.GetAllUserCaretakerPath(), DataHome() + "/Vantrel/Wavesmiths");
    EXPECT_EQ(a.GetModuleCount(), 2);
    MODULEDATA_A* r = a.GetFirstModule();
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "OLDTWO");
    EXPECT_EQ(a.GetNextModule(), nullptr);
    EXPECT_FALSE(fs::exists(DataHome() + "/Vantrel V5")); // the twin creates nothing
}

TEST(ModuleFunctions, InstallListLookUpAndRemove) {
    char16_t buffer[kInstalledModulesBuffer];
    // The function is given no length, so the caller must provide kInstalledModulesBuffer units.
    // With nothing installed it returns 0 and still writes an empty string.
    EXPECT_EQ(GetInstalledModules(buffer), 0);
    EXPECT_EQ(plat::FromUtf16(buffer), "");

    EXPECT_EQ(InstallNewModule(u"ftm300", u"/mods/ftm300"), 42);
    // The byte E9 followed by a t is not valid UTF-8, so the 8-bit functions have to convert
    // through a single-byte character set. GetModulePathA must give the same bytes back.
    EXPECT_EQ(InstallNewModuleExEx("ABC", "/mods/\xE9t\xE9"), 42);
    EXPECT_EQ(InstallNewModuleEx(u"XYZ", u"/mods/xyz"), 42);
    EXPECT_EQ(GetInstalledModules(buffer), 3);
    EXPECT_EQ(plat::FromUtf16(buffer), "ABC|FTM300|XYZ");
    char narrow[kInstalledModulesBuffer];
    EXPECT_EQ(GetInstalledModulesA(narrow), 3);
    EXPECT_STREQ(narrow, "ABC|FTM300|XYZ");

    char16_t folder[kModulePathBuffer];
    EXPECT_EQ(GetModulePath(u"Ftm300", folder), 1);
    EXPECT_EQ(plat::FromUtf16(folder), "/mods/ftm300");
    char folderA[kModulePathBuffer];
    GetModulePathA("abc", folderA);
    EXPECT_STREQ(folderA, "/mods/\xE9t\xE9");

    {
        CCaretaker c;
        c.Init();
        c.SetInstalled("XYZ", false);
    }
    GetModulePath(u"xyz", folder);
    EXPECT_EQ(plat::FromUtf16(folder), "");
    // A null name is allowed and empties the buffer, like the name of a module that is not
    // installed.
    GetModulePath(nullptr, folder);
    EXPECT_EQ(plat::FromUtf16(folder), "");

    EXPECT_EQ(RemoveModule(u"abc"), 42);
    EXPECT_EQ(RemoveModuleA("xyz"), 42);
    // An unknown name is no error and leaves the file alone. Removing the last module gives 1
    // instead of 42 and deletes the file; the next listing makes a new one with the placeholder
    // only.
    EXPECT_EQ(RemoveModuleEx(u"NOSUCH"), 42);
    EXPECT_TRUE(fs::exists(ModuleFile()));
    EXPECT_EQ(RemoveModuleEx(u"FTM300"), 1);
    EXPECT_FALSE(fs::exists(ModuleFile()));
    EXPECT_EQ(GetInstalledModules(buffer), 0);
    EXPECT_EQ(ReadBytes(ModuleFile()).size(), 831u);
}

TEST(ModuleFunctions, LongResultsAreCutToTheBuffer) {
    for (int i = 0; i < 300; ++i)
        InstallNewModule(plat::ToUtf16(wxString::Format("MOD%05d", i)).c_str(), u"/m");
    // Names of eight characters with bars between them need 300 * 8 + 299 = 2699 units. The 16
    // marks past the buffer size would show a write beyond its end, and the returned count stays
    // 300 although the text is cut.
    std::vector<char16_t> buffer(kInstalledModulesBuffer + 16, u'#');
    EXPECT_EQ(GetInstalledModules(buffer.data()), 300);
    EXPECT_EQ(buffer[kInstalledModulesBuffer - 1], 0);
    EXPECT_EQ(buffer[kInstalledModulesBuffer], u'#');
}
