// Setting files: applied to a document before a send (only the transferable ranges travel), read with every
// check of the header and record, and written and opened from the shown window's File menu with the
// toolkit's file dialog.
#include <numeric>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "RadioModules/Yaesu/Tunerdeck/Ftm300Transfer.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

using namespace settingstest;

namespace {

// True for record offsets a setting file carries.
bool Transferable(int offset) {
    // Each range includes its first offset and excludes offset + length. So 620 can belong to a
    // range that ends at 621, and 621 does not.
    for (const auto& r : CRadioSettings::TransferableRanges())
        if (offset >= r.offset && offset < r.offset + r.length)
            return true;
    return false;
}

// What the toolkit's file dialog showed the user.
struct FileDialogSeen {
    wxString title;
    bool saving = false;
    wxString folder;
    wxString name;
    wxString wildcard;
};

// Gives each test a folder of its own for setting files, known to the fake view as well, and a way
// to run the window with scripted file dialogs.
class SettingFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = wxString::FromUTF8(suitetest::MakeTempDir("rsf"));
        view.settingFolder = folder;
        UseSettingFiles(1);
    }

    std::string PathOf(const char* name) const { return (folder + "/" + name).ToStdString(); }

    // Runs the window over the document; act works it through its menus and closes it. Each file dialog
    // is noted and answered with the next of picks (none left: Cancel).
    int Run(TestSettings& settings, Ftm300DocumentData& doc, std::vector<FileDialogSeen>& seen,
            std::vector<wxString>& picks, const std::function<void(TestSettings&)>& act) {
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(&doc));
        // Called for the settings window first. There act chooses menu items, and a file dialog
        // opened by one of them comes back into this same lambda while act is still running, so
        // seen and picks fill up in the order of the menu actions.
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
                // Taken before ChooseFile changes the dialog, so these are the values offered to
                // the user.
                seen.push_back({files->GetMessage(), files->HasFlag(wxFD_SAVE), files->GetDirectory(),
                                files->GetFilename(), files->GetWildcard()});
                if (picks.empty())
                    return static_cast<int>(wxID_CANCEL);
                // Copied, because erasing the first element ends the life of the one front()
                // refers to.
                const wxString pick = picks.front();
                picks.erase(picks.begin());
                return suitetest::ChooseFile(d, pick) ? static_cast<int>(wxID_OK)
                                                      : static_cast<int>(wxID_CANCEL);
            }
            EXPECT_EQ(d, &settings);
            act(settings);
            // act is expected to close the window through its menu. If it did not, this reports it
            // and the wxID_ABORT below ends the window, so the test fails instead of hanging.
            EXPECT_FALSE(settings.IsModal()) << "the window is still open";
            return static_cast<int>(wxID_ABORT);
        });
        return settings.DoModal();
    }

    wxString folder;
    FakeRadioView view;
};

// Pins the sum of the lengths and the edges on both sides: 82 to 620 are tried at each end, as is
// the last transferable offset, 61787. A range moved by one byte fails here.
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
    // "NewFile" stands for the current setting file, while a file name is used directly. Both lead
    // to Club.rsf here and must give the same document.
    for (const char* source : {"NewFile", "Club.rsf"}) {
        auto doc = MakeDocument(1);
        // A second document from the same seed, equal to the first before the file is applied.
        const auto before = *MakeDocument(1);
        {
            // The window lives in this block only, so the checks see what remains in the document
            // after it is gone.
            TestSettings settings;
            settings.SetOwnerView(view.GetSafeHwnd());
            settings.ApplySettingFile(reinterpret_cast<BYTE*>(doc.get()), source);
            EXPECT_TRUE(settings.IsFileLoaded());
        }
        for (int i = 0; i < kRadioSettingsSize; ++i) {
            // The record follows a 61-byte header in the file. Record byte 82 is transferable and
            // must equal file byte 143; byte 81 is not and keeps the document's value.
            const BYTE expected = Transferable(i) ? file[61 + i] : before.radioSettings[i];
            // ASSERT stops at the first wrong byte; the record is tens of thousands of bytes long.
            ASSERT_EQ(doc->radioSettings[i], expected) << source << " record byte " << i;
        }
        // Nothing outside the record changes but the model mark, which stays after a file was read.
        EXPECT_EQ(std::memcmp(doc->fileHeader + 38, "AH071", 5), 0);
        // The five characters of the mark fill header bytes 38 to 42, and this is the zero that
        // ends them.
        EXPECT_EQ(doc->fileHeader[43], 0);
        EXPECT_EQ(std::memcmp(doc->memories, before.memories, sizeof before.memories), 0);
    }
}

TEST_F(SettingFilesTest, ApplyingWithoutAFileLeavesTheDocumentAsItWas) {
    // Four ways to end up without a file: the radio's own settings are wanted although a current
    // file exists, no current file is set, the current file isn't there, or the named file isn't
    // there.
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
        // Compares the whole document, so the model mark that a successful apply leaves behind
        // must be absent too.
        EXPECT_EQ(std::memcmp(doc.get(), MakeDocument(2).get(), sizeof(Ftm300DocumentData)), 0) << c.source;
        EXPECT_TRUE(boxes.Calls().empty()) << "an apply never shows a message";
        EXPECT_TRUE(settings.IsUntitled());
    }
}

TEST_F(SettingFilesTest, ADamagedFileIsRefusedSilentlyWhenAppliedAndTheDocumentKeepsItsSettings) {
    std::vector<BYTE> file = MakeFileImage(9);
    // Overwrites header bytes 5 to 8, the signature that names the radio; the rest of the file
    // stays valid.
    std::memcpy(&file[5], "XXXX", 4);
    WriteFile(PathOf("Bad.rsf"), file);
    SetCurrentSettingFile(folder, "Bad.rsf");
    auto doc = MakeDocument(3);
    plat::ScriptedMessageBoxes boxes;
    TestSettings settings;
    settings.SetOwnerView(view.GetSafeHwnd());
    // m_bShowMessages isn't set here. The test of the reader below sets it to get the message for
    // the same kind of damage.
    settings.ApplySettingFile(reinterpret_cast<BYTE*>(doc.get()), "NewFile");
    EXPECT_EQ(std::memcmp(doc.get(), MakeDocument(3).get(), sizeof(Ftm300DocumentData)), 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SettingFilesTest, ReadingChecksEveryPartOfTheHeaderAndTheRecordWithTheSystemsMessages) {
    // Builds each damaged file from a fresh valid image, so one case can't affect another.
    auto edit = [](auto change) {
        std::vector<BYTE> f = MakeFileImage(4);
        change(f);
        return f;
    };
    const std::string path = PathOf("Test.rsf");
    const wxString shown = wxString::FromUTF8(path);
    // Accepted variants are a file with extra bytes at the end, a size field of 96, and an old
    // form with bytes 1 to 8 zero and byte 49 set to 1. The same byte 49 with the magic still in
    // place is refused. "AH0712" begins with the right model, "AH071", so the model must be
    // compared in full and not as a prefix. Each refusal has its own message, and the one for the
    // model shows the file's model and then the expected one.
    struct Case {
        const char* what;
        std::vector<BYTE> file;
        bool ok;
        wxString message;
        // The view's answer when asked to convert a short record: 1 lets the reader accept it, 0,
        // the value of the cases that give none, refuses it.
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
        // Each case overwrites the same file, so the path in the expected messages fits them all.
        WriteFile(path, c.file);
        view.convertAnswer = c.convert;
        auto doc = MakeDocument(0);
        TestSettings settings;
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        settings.m_bShowMessages = true;
        // Room for exactly one setting file; the 100 extra bytes of the "longer" case must not be
        // copied into it.
        std::vector<BYTE> image(kSettingFileSize);
        plat::ScriptedMessageBoxes boxes;
        if (!c.ok)
            boxes.Answer(IDOK);
        EXPECT_EQ(settings.ReadSettingFile(image.data(), shown), c.ok) << c.what;
        if (c.ok) {
            EXPECT_TRUE(boxes.Calls().empty()) << c.what;
            // The converted file was cut by one byte, so its last record byte has nothing to be
            // compared with and is left out.
            EXPECT_EQ(
                std::memcmp(&image[61], &MakeFileImage(4)[61], kRadioSettingsSize - (c.convert ? 1 : 0)), 0)
                << c.what;
            // A converted record no longer matches the file on disk, so the window counts as
            // modified; a file read as it stands does not.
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
    // The file itself is valid now, but the view turns the loaded record down. The user sees the
    // same message as for a short record.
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
    // The same recorder goes on, so this message is the second one, at index 1.
    EXPECT_FALSE(settings.ReadSettingFile(image.data(), folder + "/None.rsf"));
    EXPECT_EQ(boxes.Calls().at(1).text, "Cannot open file:\n" + folder + "/None.rsf");
}

// Follows one window through Save, Save again and Save As, and keeps the file's bytes after each
// of the first two. Then it checks the dialogs, the layout of the file, the registry values and
// that the document stayed untouched, and finally applies the saved file to another document.
TEST_F(SettingFilesTest, SaveOfANewWindowRunsSaveAsAndWritesTheHeaderTheRecordAndTheCurrentFile) {
    SetCurrentSettingFile(folder, "");
    auto doc = MakeDocument(6);
    // The pages show values out of the record, so it gets factory settings in place of the seeded
    // bytes.
    FillFactoryRecord(doc->radioSettings);
    const wxString other = wxString::FromUTF8(suitetest::MakeTempDir("other"));
    std::vector<FileDialogSeen> seen;
    std::vector<wxString> picks = {folder + "/Mobile.rsf", other + "/Base.rsf"};
    std::vector<BYTE> first, second;
    TestSettings settings;
    // "ReadRadio" starts the window from the document's settings without a file, hence untitled.
    settings.SetSettingFileName("ReadRadio");
    const int result = Run(settings, *doc, seen, picks, [&](TestSettings& s) {
        ASSERT_TRUE(s.IsUntitled());
        ChooseMenu(s, "&File", 57603); // "&Save" of an untitled file asks where
        // Read at once, because the next Save overwrites the file.
        first = ReadFile(folder + "/Mobile.rsf");
        EXPECT_EQ(s.GetTitle(), "Menu Settings for Yaesu FTM-300 - Mobile.rsf");

        // Save again: the same file, no dialog; the registry values are not touched.
        plat::Registry::User().WriteString(SettingsKey(), "Current Setting File", "Other.rsf");
        // High sets bit 0x08 of record byte 0xF147, which is looked for in the second file and
        // must stay clear in the document.
        suitetest::Choose(s.GetPages().at(0)->FindWindow(1035), "High"); // Beep
        ChooseMenu(s, "&File", 57603);
        second = ReadFile(folder + "/Mobile.rsf");
        EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "Current Setting File").value_or(""),
                  "Other.rsf");

        // "Save &As" into another folder.
        ChooseMenu(s, "&File", 32777);
        ChooseMenu(s, "&File", 32778); // "E&xit": saved, so no question
    });
    EXPECT_EQ(result, IDOK);
    // Three saves but two dialogs: the Save of a file that already has a name doesn't ask.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].saving);
    EXPECT_EQ(seen[0].folder, folder);
    EXPECT_EQ(seen[0].wildcard, "Radio Setting Files (*.rsf)|*.rsf");
    // Each says what it is for and offers a name: the window's title's, then the file's own.
    for (const FileDialogSeen& s : seen)
        EXPECT_EQ(s.title, "Save Radio Settings As");
    EXPECT_EQ(seen[0].name, "Untitled.rsf");
    EXPECT_EQ(seen[1].name, "Mobile.rsf");

    ASSERT_EQ(first.size(), static_cast<size_t>(kSettingFileSize));
    const std::vector<BYTE> header = MakeFileImage(0);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 61, header.begin()));
    // Byte 60 closes the header with a checksum, the low byte of the sum of bytes 0 to 59. A sum
    // of 0x1234, for example, is stored as 0x34.
    EXPECT_EQ(first[60], std::accumulate(first.begin(), first.begin() + 60, 0u) & 0xFF);
    // Bytes outside the transferable ranges are written as zero and not with the document's
    // values.
    for (int i = 0; i < kRadioSettingsSize; ++i)
        ASSERT_EQ(first[61 + i], Transferable(i) ? doc->radioSettings[i] : 0) << i;
    ASSERT_EQ(second.size(), static_cast<size_t>(kSettingFileSize));
    // 0xF147 is 61767, so with the header the byte is at 61828 in the file.
    EXPECT_EQ(second[61 + 0xF147] & 0x08, 0x08);
    EXPECT_FALSE(settings.IsUntitled());
    EXPECT_EQ(settings.GetCurrentFileName(), "Base.rsf");
    EXPECT_EQ(settings.GetSettingFileName(), "Base.rsf");
    // Save As into another folder writes both values.
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "SettingDir").value_or(""), other);
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "Current Setting File").value_or(""),
              "Base.rsf");
    // The window wrote setting files only, never the document.
    EXPECT_EQ(doc->radioSettings[0xF147] & 0x08, 0);

    // The file reads back into an apply, as a send does.
    auto target = MakeDocument(8);
    TestSettings apply;
    apply.SetOwnerView(view.GetSafeHwnd());
    // Base.rsf is the current file now. No setting changed between the second Save and Save As, so
    // the bytes in second serve as the expected ones.
    apply.ApplySettingFile(reinterpret_cast<BYTE*>(target.get()), "NewFile");
    for (int i = 0; i < kRadioSettingsSize; ++i)
        ASSERT_EQ(target->radioSettings[i],
                  Transferable(i) ? second[61 + i] : MakeDocument(8)->radioSettings[i])
            << i;
}

TEST_F(SettingFilesTest, AFileThatCannotBeCreatedIsReportedAndNothingChanges) {
    auto doc = MakeDocument(6);
    FillFactoryRecord(doc->radioSettings);
    std::vector<FileDialogSeen> seen;
    // The name the user gives is taken by a folder: no file can be made there.
    wxFileName::Mkdir(folder + "/X.rsf");
    std::vector<wxString> picks = {folder + "/X.rsf"};
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    TestSettings settings;
    settings.SetSettingFileName("ReadRadio");
    Run(settings, *doc, seen, picks, [&](TestSettings& s) {
        ChooseMenu(s, "&File", 32777);
        // The failed Save As must not take over the new name: title, file name and untitled state
        // stay as they were.
        EXPECT_EQ(s.GetTitle(), "Menu Settings for Yaesu FTM-300 - Untitled.rsf");
        ChooseMenu(s, "&File", 32778);
    });
    // The only box is the one about the file; Exit asks nothing, as no setting was changed.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Cannot create file:\n" + folder + "/X.rsf");
    EXPECT_TRUE(settings.IsUntitled());
    EXPECT_EQ(settings.GetCurrentFileName(), "Untitled.rsf");
}

TEST_F(SettingFilesTest, OpenTakesTheFileAndRemembersItsFolderAndAFailedOpenLeavesTheWindowAsItWas) {
    std::vector<BYTE> good = MakeFileImage(3);
    // Replaces the seeded record behind the header with factory settings, so that the choices on
    // the pages have values they can show.
    FillFactoryRecord(good.data() + kSettingFileHeaderSize);
    good[kSettingFileHeaderSize + 0xF100] = 5; // Auto Power Off
    WriteFile(PathOf("Open.rsf"), good);
    std::vector<BYTE> bad = good;
    // Byte 2 is part of the magic, so the file is refused as not being a setting file.
    bad[2] = 'Q';
    WriteFile(PathOf("Bad.rsf"), bad);
    // Both registry values start empty, so whatever is found at the end was written by Open.
    SetCurrentSettingFile("", "");
    auto doc = MakeDocument(6);
    FillFactoryRecord(doc->radioSettings);
    std::vector<FileDialogSeen> seen;
    std::vector<wxString> picks = {folder + "/Bad.rsf", folder + "/Open.rsf"};
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    TestSettings settings;
    settings.SetSettingFileName("ReadRadio");
    std::vector<BYTE> before;
    wxString shownAfterBad, shownAfterOpen, title;
    Run(settings, *doc, seen, picks, [&](TestSettings& s) {
        // A copy of the window's whole file image; after the failed Open every byte must still be
        // the same, not just the one choice on the page.
        before.assign(s.GetFileImage(), s.GetFileImage() + kSettingFileSize);
        ChooseMenu(s, "&File", 57601);
        shownAfterBad = dynamic_cast<wxChoice*>(s.GetPages().at(0)->FindWindow(1023))->GetStringSelection();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), s.GetFileImage()));
        EXPECT_TRUE(s.IsUntitled());
        ChooseMenu(s, "&File", 57601);
        // The choice is read again while the window is open, to show that Open also refreshes the
        // pages. Record byte 0xF100 holds the index of the entry: 0 from the factory record
        // before, 5 from the file after.
        shownAfterOpen = dynamic_cast<wxChoice*>(s.GetPages().at(0)->FindWindow(1023))->GetStringSelection();
        title = s.GetTitle();
        ChooseMenu(s, "&File", 32778);
    });
    // One message for Bad.rsf and none for Open.rsf, though both went through the same menu item.
    EXPECT_EQ(boxes.Calls().size(), 1u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].saving);
    EXPECT_EQ(seen[1].name, "*.rsf");
    auto* autoPowerOff = dynamic_cast<wxChoice*>(settings.GetPages().at(0)->FindWindow(1023));
    EXPECT_EQ(shownAfterBad, autoPowerOff->GetString(0));
    EXPECT_EQ(shownAfterOpen, autoPowerOff->GetString(5));
    EXPECT_EQ(title, "Menu Settings for Yaesu FTM-300 - Open.rsf");
    EXPECT_FALSE(settings.IsUntitled());
    EXPECT_EQ(settings.GetCurrentFileName(), "Open.rsf");
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "SettingDir").value_or(""), folder);
    EXPECT_EQ(plat::Registry::User().ReadString(SettingsKey(), "Current Setting File").value_or(""),
              "Open.rsf");
}

// Reaches the settings code through the function registered with tunerdeck, without making a
// window here. It must be registered before a send can use it, so that is checked first.
TEST_F(SettingFilesTest, TheDocumentSendsThroughTheRegisteredApplier) {
    WriteFile(PathOf("Send.rsf"), MakeFileImage(7));
    SetCurrentSettingFile(folder, "Send.rsf");
    const auto& apply = tunerdeck::GetSettingFileApplier();
    ASSERT_TRUE(apply);
    auto doc = MakeDocument(1);
    apply(view.GetSafeHwnd(), *doc, "NewFile");
    // One byte from each side is enough here: 82 is transferable and comes from file byte 143,
    // while 0 is not and keeps the document's value.
    EXPECT_EQ(doc->radioSettings[82], MakeFileImage(7)[61 + 82]);
    EXPECT_EQ(doc->radioSettings[0], MakeDocument(1)->radioSettings[0]);
}

} // namespace
