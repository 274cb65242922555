// Setting files: applied to a document before a send (only the transferable ranges travel), read with every
// check of the header and record, and written by Save and Save As with the header and registry values.
#include <numeric>

#include <gtest/gtest.h>

#include "RadioModules/Yaesu/Tunerdeck/Ftm300Transfer.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "Sheetbase/SuiteHelpers.h"

using namespace settingstest;

namespace {

// True for record offsets a setting file carries.
bool Transferable(int offset) {
    for (const auto& r : CRadioSettings::TransferableRanges())
        if (offset >= r.offset && offset < r.offset + r.length)
            return true;
    return false;
}

class SettingFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = wxString::FromUTF8(suitetest::MakeTempDir("rsf"));
        view.settingFolder = folder;
        UseSettingFiles(1);
    }

    std::string PathOf(const char* name) const { return (folder + "/" + name).ToStdString(); }

    wxString folder;
    FakeRadioView view;
};

TEST_F(SettingFilesTest, TheTransferablePartIsTheSevenRanges) {
    int total = 0;
    for (const auto& r : CRadioSettings::TransferableRanges())
        total += r.length;
    EXPECT_EQ(total, 58837);
    EXPECT_FALSE(Transferable(81));
    EXPECT_TRUE(Transferable(82));
    EXPECT_TRUE(Transferable(620));
    EXPECT_FALSE(Transferable(621));
    EXPECT_FALSE(Transferable(61788));
    EXPECT_TRUE(Transferable(61787));
}

TEST_F(SettingFilesTest, ApplyingAFileReplacesExactlyTheTransferableRangesAndKeepsTheModelMark) {
    WriteFile(PathOf("Club.rsf"), MakeFileImage(5));
    SetCurrentSettingFile(folder, "Club.rsf");
    const std::vector<BYTE> file = MakeFileImage(5);
    for (const char* source : {"NewFile", "Club.rsf"}) {
        auto doc = MakeDocument(1);
        const auto before = *MakeDocument(1);
        {
            TestSettings settings;
            settings.SetOwnerView(view.GetSafeHwnd());
            settings.ApplySettingFile(reinterpret_cast<BYTE*>(doc.get()), source);
            EXPECT_TRUE(settings.IsFileLoaded());
        }
        for (int i = 0; i < kRadioSettingsSize; ++i) {
            const BYTE expected = Transferable(i) ? file[61 + i] : before.radioSettings[i];
            ASSERT_EQ(doc->radioSettings[i], expected) << source << " record byte " << i;
        }
        // Nothing outside the record changes but the model mark, which stays after a file was read.
        EXPECT_EQ(std::memcmp(doc->fileHeader + 38, "AH071", 5), 0);
        EXPECT_EQ(doc->fileHeader[43], 0);
        EXPECT_EQ(std::memcmp(doc->memories, before.memories, sizeof before.memories), 0);
    }
}

TEST_F(SettingFilesTest, ApplyingWithoutAFileLeavesTheDocumentAsItWas) {
    struct Case {
        const char* source;
        const char* current;
    } cases[] = {{"ReadRadio", "Club.rsf"}, {"NewFile", ""}, {"NewFile", "Missing.rsf"}, {"Gone.rsf", ""}};
    WriteFile(PathOf("Club.rsf"), MakeFileImage(5));
    for (const Case& c : cases) {
        SetCurrentSettingFile(folder, c.current);
        auto doc = MakeDocument(2);
        plat::ScriptedMessageBoxes boxes;
        TestSettings settings;
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.ApplySettingFile(reinterpret_cast<BYTE*>(doc.get()), c.source);
        EXPECT_EQ(std::memcmp(doc.get(), MakeDocument(2).get(), sizeof(Ftm300DocumentData)), 0) << c.source;
        EXPECT_TRUE(boxes.Calls().empty()) << "an apply never shows a message";
        EXPECT_TRUE(settings.IsUntitled());
    }
}

TEST_F(SettingFilesTest, ADamagedFileIsRefusedSilentlyWhenAppliedAndTheDocumentKeepsItsSettings) {
    std::vector<BYTE> file = MakeFileImage(9);
    std::memcpy(&file[5], "XXXX", 4);
    WriteFile(PathOf("Bad.rsf"), file);
    SetCurrentSettingFile(folder, "Bad.rsf");
    auto doc = MakeDocument(3);
    plat::ScriptedMessageBoxes boxes;
    TestSettings settings;
    settings.SetOwnerView(view.GetSafeHwnd());
    settings.ApplySettingFile(reinterpret_cast<BYTE*>(doc.get()), "NewFile");
    EXPECT_EQ(std::memcmp(doc.get(), MakeDocument(3).get(), sizeof(Ftm300DocumentData)), 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SettingFilesTest, ReadingChecksEveryPartOfTheHeaderAndTheRecordWithTheSystemsMessages) {
    auto edit = [](auto change) {
        std::vector<BYTE> f = MakeFileImage(4);
        change(f);
        return f;
    };
    const std::string path = PathOf("Test.rsf");
    const wxString shown = wxString::FromUTF8(path);
    struct Case {
        const char* what;
        std::vector<BYTE> file;
        bool ok;
        wxString message;
        LRESULT convert = 0;
    } cases[] = {
        {"exact", MakeFileImage(4), true, ""},
        {"longer", edit([](auto& f) { f.insert(f.end(), 100, 0xEE); }), true, ""},
        {"size field 96", edit([](auto& f) { plat::PutLE32(&f[9], 96); }), true, ""},
        {"old form", edit([](auto& f) {
             std::fill_n(&f[1], 8, 0);
             f[49] = 1;
         }),
         true, ""},
        {"old form with magic", edit([](auto& f) { f[49] = 1; }), false,
         "Not a radio setting file:\n" + shown},
        {"short header", edit([](auto& f) { f.resize(60); }), false, "Not a radio setting file:\n" + shown},
        {"wrong magic", edit([](auto& f) { f[2] = 'X'; }), false, "Not a radio setting file:\n" + shown},
        {"wrong signature", edit([](auto& f) { f[5] = 'x'; }), false,
         "Radio setting file for different radio:\nYaesu FTM-300"},
        {"longer model", edit([](auto& f) { std::memcpy(&f[50], "AH0712", 7); }), false,
         "Radio setting file for different type of radio:\nYaesu FTM-300\nAH0712\nAH071"},
        {"bad size field", edit([](auto& f) { plat::PutLE32(&f[9], 61976); }), false,
         "Radio setting file has invalid header."},
        {"short record", edit([](auto& f) { f.resize(f.size() - 1); }), false,
         "Radio setting file has invalid format."},
        {"short record converted", edit([](auto& f) { f.resize(f.size() - 1); }), true, "", 1},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.file);
        view.convertAnswer = c.convert;
        auto doc = MakeDocument(0);
        TestSettings settings;
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        settings.m_bShowMessages = true;
        std::vector<BYTE> image(kSettingFileSize);
        plat::ScriptedMessageBoxes boxes;
        if (!c.ok)
            boxes.Answer(IDOK);
        EXPECT_EQ(settings.ReadSettingFile(image.data(), shown), c.ok) << c.what;
        if (c.ok) {
            EXPECT_TRUE(boxes.Calls().empty()) << c.what;
            EXPECT_EQ(
                std::memcmp(&image[61], &MakeFileImage(4)[61], kRadioSettingsSize - (c.convert ? 1 : 0)), 0)
                << c.what;
            EXPECT_EQ(settings.IsModified(), c.convert == 1) << c.what;
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u) << c.what;
            EXPECT_EQ(boxes.Calls()[0].text, c.message) << c.what;
            EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
            EXPECT_EQ(boxes.Calls()[0].style & MB_ICONMASK, MB_ICONERROR);
        }
    }
    // A record the document refuses.
    WriteFile(path, MakeFileImage(4));
    view.loadAnswer = 0;
    auto doc = MakeDocument(0);
    TestSettings settings;
    settings.SetOwnerView(view.GetSafeHwnd());
    settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
    settings.m_bShowMessages = true;
    std::vector<BYTE> image(kSettingFileSize);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(settings.ReadSettingFile(image.data(), shown));
    EXPECT_EQ(boxes.Calls().at(0).text, "Radio setting file has invalid format.");
    // A file that is not there.
    boxes.Answer(IDOK);
    EXPECT_FALSE(settings.ReadSettingFile(image.data(), folder + "/None.rsf"));
    EXPECT_EQ(boxes.Calls().at(1).text, "Cannot open file:\n" + folder + "/None.rsf");
}

TEST_F(SettingFilesTest, SaveOfANewWindowRunsSaveAsAndWritesTheHeaderTheRecordAndTheCurrentFile) {
    UseSettingFiles(1);
    SetCurrentSettingFile(folder, "");
    auto doc = MakeDocument(6);
    TestSettings settings;
    settings.SetOwnerView(view.GetSafeHwnd());
    settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
    settings.LoadSettingFile("ReadRadio");
    ASSERT_TRUE(settings.IsUntitled());
    settings.choices = {folder + "/Mobile.rsf"};
    settings.OnCommand(57603);
    ASSERT_EQ(settings.shown.size(), 1u);
    EXPECT_FALSE(settings.shownOpen[0]);
    EXPECT_EQ(settings.shown[0].initialDir, folder);
    EXPECT_EQ(settings.shown[0].defExt, "rsf");
    EXPECT_EQ(settings.shown[0].filter, "Radio Setting Files (*.rsf)|*.rsf||");

    const std::vector<BYTE> written = ReadFile(folder + "/Mobile.rsf");
    ASSERT_EQ(written.size(), static_cast<size_t>(kSettingFileSize));
    const std::vector<BYTE> header = MakeFileImage(0);
    EXPECT_TRUE(std::equal(written.begin(), written.begin() + 61, header.begin()));
    EXPECT_EQ(written[60], std::accumulate(written.begin(), written.begin() + 60, 0u) & 0xFF);
    for (int i = 0; i < kRadioSettingsSize; ++i)
        ASSERT_EQ(written[61 + i], Transferable(i) ? doc->radioSettings[i] : 0) << i;
    EXPECT_FALSE(settings.IsUntitled());
    EXPECT_EQ(settings.GetCurrentFileName(), "Mobile.rsf");
    EXPECT_EQ(settings.GetSettingFileName(), "Mobile.rsf");
    // Into the setting folder: only the current file is written.
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "Current Setting File").value_or(""),
              "Mobile.rsf");
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "SettingDir").value_or("?"), folder);

    // Save again: the same file, no dialog; the registry values are not touched.
    plat::Registry::User().WriteString(SettingsKey(), "Current Setting File", "Other.rsf");
    settings.GetRecord()[100] ^= 0xFF;
    settings.OnCommand(57603);
    EXPECT_EQ(settings.shown.size(), 1u);
    EXPECT_EQ(ReadFile(folder + "/Mobile.rsf")[61 + 100], settings.GetRecord()[100]);
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "Current Setting File").value_or(""),
              "Other.rsf");

    // Save As into another folder writes both values; the file reads back into an apply.
    const wxString other = wxString::FromUTF8(suitetest::MakeTempDir("other"));
    settings.choices = {other + "/Base.rsf"};
    settings.OnCommand(32777);
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "SettingDir").value_or(""), other);
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "Current Setting File").value_or(""),
              "Base.rsf");
    auto target = MakeDocument(8);
    TestSettings apply;
    apply.SetOwnerView(view.GetSafeHwnd());
    apply.ApplySettingFile(reinterpret_cast<BYTE*>(target.get()), "NewFile");
    for (int i = 0; i < kRadioSettingsSize; ++i)
        ASSERT_EQ(target->radioSettings[i],
                  Transferable(i) ? settings.GetRecord()[i] : MakeDocument(8)->radioSettings[i])
            << i;
}

TEST_F(SettingFilesTest, AFileThatCannotBeCreatedIsReportedAndNothingChanges) {
    auto doc = MakeDocument(6);
    TestSettings settings;
    settings.SetOwnerView(view.GetSafeHwnd());
    settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
    settings.LoadSettingFile("ReadRadio");
    settings.m_bShowMessages = true;
    settings.choices = {folder + "/missing/folder/X.rsf"};
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    settings.SaveSettingFileAs();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Cannot create file:\n" + folder + "/missing/folder/X.rsf");
    EXPECT_TRUE(settings.IsUntitled());
    EXPECT_EQ(settings.GetCurrentFileName(), "Untitled.rsf");
}

TEST_F(SettingFilesTest, OpenTakesTheFileAndRemembersItsFolderAndAFailedOpenLeavesTheWindowAsItWas) {
    WriteFile(PathOf("Open.rsf"), MakeFileImage(3));
    std::vector<BYTE> bad = MakeFileImage(3);
    bad[2] = 'Q';
    WriteFile(PathOf("Bad.rsf"), bad);
    SetCurrentSettingFile("", "");
    auto doc = MakeDocument(6);
    TestSettings settings;
    settings.SetOwnerView(view.GetSafeHwnd());
    settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
    settings.LoadSettingFile("ReadRadio");
    settings.m_bShowMessages = true;
    const std::vector<BYTE> before(settings.GetFileImage(), settings.GetFileImage() + kSettingFileSize);

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    settings.choices = {folder + "/Bad.rsf"};
    settings.OpenSettingFile();
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), settings.GetFileImage()));
    EXPECT_TRUE(settings.IsUntitled());

    settings.choices = {folder + "/Open.rsf"};
    settings.OpenSettingFile();
    EXPECT_TRUE(settings.shownOpen.back());
    EXPECT_EQ(settings.shown.back().fileName, "*.rsf");
    EXPECT_TRUE(std::equal(settings.GetFileImage(), settings.GetFileImage() + kSettingFileSize,
                           MakeFileImage(3).begin()));
    EXPECT_FALSE(settings.IsUntitled());
    EXPECT_EQ(settings.GetCurrentFileName(), "Open.rsf");
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "SettingDir").value_or(""), folder);
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "Current Setting File").value_or(""),
              "Open.rsf");
}

TEST_F(SettingFilesTest, TheDocumentSendsThroughTheRegisteredApplier) {
    WriteFile(PathOf("Send.rsf"), MakeFileImage(7));
    SetCurrentSettingFile(folder, "Send.rsf");
    const auto& apply = tunerdeck::GetSettingFileApplier();
    ASSERT_TRUE(apply);
    auto doc = MakeDocument(1);
    apply(view.GetSafeHwnd(), *doc, "NewFile");
    EXPECT_EQ(doc->radioSettings[82], MakeFileImage(7)[61 + 82]);
    EXPECT_EQ(doc->radioSettings[0], MakeDocument(1)->radioSettings[0]);
}

} // namespace
