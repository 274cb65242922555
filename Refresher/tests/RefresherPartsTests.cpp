// The updater's own parts: the module scan, its texts and the Wayfarer path repair.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Registry.h"
#include "Refresher/ModuleScan.h"
#include "Refresher/RefresherDlg.h"
#include "Refresher/UpdaterTexts.h"
#include "testing/Digest.h"
#include "testing/TestEnv.h"
#include "testing/UpdateFiles.h"

namespace {

namespace fs = std::filesystem;
using suitetest::ReadFile;

TEST(ModuleScan, FindsTheTemplateExportWithoutLoading) {
    EXPECT_TRUE(ElfExportsSymbol(REFRESHER_TEST_MODULES "/TestRadio_V5.so", "DLLDocTemplateEx"));
    EXPECT_FALSE(ElfExportsSymbol(REFRESHER_TEST_MODULES "/NoEntry_V5.so", "DLLDocTemplateEx"));
    // Imported, not defined: the module calls it but does not export it.
    EXPECT_FALSE(ElfExportsSymbol(SUITE_PROGRAM_FOLDER "/Platform.so", "DLLDocTemplateEx"));

    const fs::path dir = suitetest::MakeTempDir();
    EXPECT_FALSE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string())));
    fs::copy_file(REFRESHER_TEST_MODULES "/NoEntry_V5.so", dir / "NoEntry_V5.so");
    // A damaged file with the right name is passed over.
    std::ofstream(dir / "Broken_V5.so") << "\x7f"
                                           "ELF\x02\x01 not really";
    EXPECT_FALSE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string())));
    fs::copy_file(REFRESHER_TEST_MODULES "/TestRadio_V5.so", dir / "Renamed.so");
    EXPECT_FALSE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string()))) << "only *_V5.so names count";
    fs::copy_file(REFRESHER_TEST_MODULES "/TestRadio_V5.so", dir / "TestRadio_V5.so");
    EXPECT_TRUE(FolderHoldsRadioModule(wxString::FromUTF8(dir.string())));
    EXPECT_FALSE(FolderHoldsRadioModule("/no/such/folder"));
}

TEST(ModuleScan, DamagedLibrariesAreReadWithinTheirBounds) {
    const std::string good = ReadFile(REFRESHER_TEST_MODULES "/TestRadio_V5.so");
    ASSERT_GT(good.size(), 4096u);
    const fs::path dir = suitetest::MakeTempDir();
    const wxString path = wxString::FromUTF8((dir / "X_V5.so").string());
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
    std::memcpy(&sections, good.data() + 0x28, 8);
    for (size_t at = 0; at < 64; ++at) {
        std::string bad = good;
        bad[at] = static_cast<char>(0xFF);
        scan(bad);
    }
    for (size_t at = sections; at < sections + 64 * 8 && at < good.size(); at += 3) {
        std::string bad = good;
        bad[at] = static_cast<char>(0xFF);
        scan(bad);
    }
}

TEST(UpdaterTexts, GroupsByLanguage) {
    EXPECT_EQ(UpdaterString(TextGroupBase(0), kTextUpToDate), "All files are up to date.");
    EXPECT_EQ(UpdaterString(TextGroupBase(1), kTextUpdate), "Aktualisieren");
    EXPECT_EQ(UpdaterString(TextGroupBase(2), kTextClose), "Fermer");
    EXPECT_EQ(UpdaterString(TextGroupBase(5), kTextCancel), "Cancelar");
    // Japanese has no texts of its own; values outside 0 to 6 are English.
    EXPECT_EQ(LoadUpdaterString(600 + kTextUpdate), "");
    EXPECT_EQ(UpdaterString(TextGroupBase(6), kTextUpdate), "Update");
    EXPECT_EQ(TextGroupBase(7), 0);
    EXPECT_EQ(TextGroupBase(-1), 0);
    for (int language = 0; language <= 5; ++language)
        for (int text = kTextUpdateNeeded; text <= kTextNotUpdated; ++text)
            EXPECT_FALSE(LoadUpdaterString(language * 100 + text).empty()) << language << " " << text;
}

// Every text of every language, read back from the compiled-in table, against a digest of the texts as first
// written: a text lost, moved to another id or changed by a byte changes it. No id past the last text is
// held.
TEST(UpdaterTexts, EveryTextOfEveryLanguageReadsBackUnchanged) {
    suitetest::Digest digest; // over "id<TAB>text\n" in UTF-8
    for (int language = 0; language <= 5; ++language) {
        for (int text = kTextUpdateNeeded; text <= kTextNotUpdated; ++text) {
            const int id = language * 100 + text;
            digest.Add(std::to_string(id) + "\t" + LoadUpdaterString(id).utf8_string() + "\n");
        }
        for (const int past : {0, kTextNotUpdated + 1, 99})
            EXPECT_EQ(LoadUpdaterString(language * 100 + past), "") << language << " " << past;
    }
    EXPECT_EQ(digest.Value(), 0xadaddce635302265u);
    EXPECT_EQ(LoadUpdaterString(-1), "");
    EXPECT_EQ(UpdaterString(TextGroupBase(4), kTextUpdateNeeded),
              wxString::FromUTF8("Actualizaci\u00f3n necesaria"));
    EXPECT_EQ(
        UpdaterString(TextGroupBase(0), kTextSendLog),
        "The update did not complete.\nPlease send the file that opens next (UpdateLog.Txt) to technical "
        "support%s.");
}

} // namespace

// No Wayfarer 10 or later in the named or the usual folder: the program's own setting is not touched.
TEST(RepairWayfarerPath, WithoutAUsableProgramNothingIsWritten) {
    const char* key = "Software\\VB and VBA Program Settings\\Wayfarer\\Install";
    plat::Registry& registry = plat::Registry::User();
    RepairWayfarerPath();
    EXPECT_FALSE(registry.KeyExists(key));

    const std::string folder = suitetest::MakeTempDir();
    std::ofstream(folder + "/Wayfarer For Repeaters.exe") << "MZ"; // no version information
    registry.WriteString(key, "AppPath", wxString::FromUTF8(folder));
    RepairWayfarerPath();
    EXPECT_EQ(registry.ReadString(key, "AppPath").value_or(""), wxString::FromUTF8(folder));
}
