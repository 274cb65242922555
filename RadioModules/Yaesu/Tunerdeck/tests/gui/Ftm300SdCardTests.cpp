// The SD-card backup: finding the card among the removable volumes, reading and refusing files, writing
// through the radio's folders, and a backup read back giving the same document.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300SdCard.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"
#include "Services/ISettingsStore.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace fs = std::filesystem;
using namespace tunerdeck;
using tunerdeck::test::FakeDocumentServices;

namespace {

using Bytes = std::vector<BYTE>;

// Returns a copy of factory image 0 in a new vector, so a test can change bytes without touching
// the shared image.
Bytes Factory() {
    return Bytes(GetFactoryImage(0), GetFactoryImage(0) + kImageSize);
}

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before they index into the result.
Bytes Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The parent folders are made first because an output stream does not create them. The temporary
// stream is closed at the end of its statement, so the file is complete on disk when Put returns.
void Put(const std::string& path, const Bytes& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Where an image byte of the settings area lies in the radio settings record.
int ImageOffsetOfRecord(int recordOffset) {
    // Inverts RecordOffsetOfImage by trying the image offsets from 0 upwards; the first one that
    // maps to the wanted record offset wins.
    for (int i = 0; i < kImageSize; ++i)
        if (RecordOffsetOfImage(i) == recordOffset)
            return i;
    // No image byte feeds this record offset. The result is used as an index, so an offset not
    // known to be mapped has to be checked first.
    return -1;
}

// Stands in for the user and the surrounding program: it answers from the public fields below and
// records what the backup asked for. A few methods also write into the document, as noted there,
// so that tests can see whether those changes are kept or undone.
class FakeBackupServices : public Ftm300BackupServices {
public:
    // Keeps a reference, so the document data must outlive this object.
    explicit FakeBackupServices(Ftm300DocumentData& data) : data_(data) {}

    HWND OwnerWindow() override { return nullptr; }
    HINSTANCE ModuleResources() override { return &Ftm300ModuleResources(); }
    // Gives the same answer until a test changes chosen, while the requests pile up over several
    // backup runs.
    wxString ChooseFile(const SdCardFileDialogRequest& request) override {
        requests.push_back(request);
        return chosen;
    }
    // Records the name alone; no file is written and the image is ignored.
    void DumpImageToFile(const wxString& fileName, const BYTE*) override { dumps.push_back(fileName); }
    // As the generic radio document keeps a read image.
    void KeepImageCopy(const BYTE* image, int kind) override {
        // The call is recorded and the document really changes: the tag marks its image as read
        // from a radio, and the image bytes are copied in. A comparison of the whole document
        // therefore notices an unwanted call.
        keptKinds.push_back(kind);
        std::memcpy(data_.imageTag, kReadImageTag, kImageTagSize);
        std::memcpy(data_.readImage, image, kImageSize);
    }
    void SetSettingsSourceName(const wxString& name) override { sourceName = name; }
    void SetRadioVariant(DWORD answer) override { variants.push_back(answer); }
    bool UseSettingFiles() override { return settingFiles; }
    // Writes straight into the settings it is handed, as pairs of record offset and value. If that
    // is the live document, the backup has to put the old bytes back afterwards.
    void ApplySettingFile(Ftm300DocumentData& data) override {
        ++settingFileApplied;
        for (const auto& [offset, value] : settingFileValues)
            data.radioSettings[offset] = value;
    }
    // On IDOK the field is filled with 0xFF before the six characters go in, so no rest of a
    // longer call sign stays behind them. With another answer the record is left alone.
    int AskCallsign(Ftm300DocumentData& data) override {
        ++callsignAsked;
        if (callsignAnswer == IDOK) {
            std::memset(data.radioSettings + record::kCallsign, 0xFF, record::kCallsignSize);
            std::memcpy(data.radioSettings + record::kCallsign, "AB-1/X", 6);
        }
        return callsignAnswer;
    }
    void ShowGetDataFirst() override { ++getDataFirstShown; }

    wxString chosen; // what the file dialog answers; empty: Cancel
    std::vector<SdCardFileDialogRequest> requests;
    std::vector<wxString> dumps;
    std::vector<int> keptKinds;
    wxString sourceName;
    std::vector<DWORD> variants;
    bool settingFiles = false;
    std::vector<std::pair<int, BYTE>> settingFileValues;
    int settingFileApplied = 0;
    int callsignAnswer = IDOK;
    int callsignAsked = 0;
    int getDataFirstShown = 0;

private:
    Ftm300DocumentData& data_;
};

// One document with its codecs, and the removable volumes the backup sees.
struct Document {
    // Members are constructed in the order they are declared, and later ones hold on to earlier
    // ones: the codec needs docServices, config needs the store, conversion needs all three
    // helpers, and services needs data. Keep that order when adding or moving members.
    FakeDocumentServices docServices;
    Ftm300ChannelCodec codec{docServices};
    std::unique_ptr<svc::ISettingsStore> store =
        svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
    Ftm300RadioConfiguration config{*store};
    Ftm300ImageConversion conversion{docServices, codec, config};
    std::unique_ptr<Ftm300DocumentData> data = std::make_unique<Ftm300DocumentData>();
    Bytes factory = Factory();
    FakeBackupServices services{*data};

    // Builds a new backup object over the same document for one run. The volume list is captured
    // by value, so a braced list or other temporary at the call stays valid inside the lambda.
    Ftm300SdCardBackup Backup(const std::vector<wxString>& volumes) {
        return Ftm300SdCardBackup(*data, factory, conversion, config, services,
                                  [volumes] { return volumes; });
    }
    // Sheets and radio settings: everything the image fills.
    Bytes Contents() const {
        // Copies the raw bytes in front of imageTag, which leaves out the tag and whatever follows
        // it. The cut depends on the member order of Ftm300DocumentData: a field added before
        // imageTag joins the comparison.
        const BYTE* p = reinterpret_cast<const BYTE*>(data.get());
        return Bytes(p, p + offsetof(Ftm300DocumentData, imageTag));
    }
    // Unlike Contents, this takes in the tag and the kept read image as well, for tests that
    // demand that nothing at all has changed.
    Bytes Whole() const {
        const BYTE* p = reinterpret_cast<const BYTE*>(data.get());
        return Bytes(p, p + sizeof(Ftm300DocumentData));
    }
};

// The image of a radio with a few memories and a call sign.
Bytes RadioImage(Ftm300ChannelCodec& codec) {
    // Starts from the factory image so that the parts not set here hold valid contents.
    Bytes image = Factory();
    image[8] = 1; // variant 1
    const DWORD frequencies[] = {145500000, 433500000, 146520000};
    const char* names[] = {"CALLING", "UHF", "SIMPLEX"};
    for (int i = 0; i < 3; ++i) {
        StdMemory m{};
        m.inUse = 1;
        m.rxFrequency = m.txFrequency = frequencies[i];
        m.column57Value = 12;
        m.SetName(names[i]);
        // Spreads the three channels over slots 4, 11 and 18, the indexes the tests look up later.
        const int at = 4 + 7 * i;
        // One slot takes 16 bytes of record, 16 bytes of name and 2 bytes of name words, in three
        // separate tables. Slot 11, for example, lies 176 bytes into the first two and 22 bytes
        // into the third.
        codec.ConvertChannelRecord(&image[image::kMemoryRecords + 16 * at],
                                   &image[image::kMemoryNames + 16 * at],
                                   &image[image::kMemoryNameWords + 2 * at], &m, 0);
    }
    const int callsign = ImageOffsetOfRecord(record::kCallsign);
    // Unused call sign characters are 0xFF, so the field is filled before the four letters are
    // copied over its start. Writing it as one block relies on the call sign bytes being adjacent
    // in the image.
    std::memset(&image[callsign], 0xFF, record::kCallsignSize);
    std::memcpy(&image[callsign], "W1AW", 4);
    // Has to come after the changes above, since the byte is a sum over the start of the image,
    // where the variant at offset 8 lies.
    image[image::kCheckByte] = ImageCheckByte(image.data());
    return image;
}

// Reads the notice that the file does not go to an SD card, as shown, and closes it with OK.
class ReadNotice {
public:
    // The two pointers are written when the dialog appears, so the caller's variables must live at
    // least as long as this object. It must exist before the write starts, because the notice is
    // modal and would otherwise wait for a user.
    ReadNotice(wxArrayString* texts, wxString* title)
        : answer_([texts, title](wxDialog* d) {
              *title = d->GetTitle();
              // Collects the labels that are direct children of the dialog, in child order; text
              // inside a nested panel would be missed.
              for (wxWindow* child : d->GetChildren())
                  if (auto* text = dynamic_cast<wxStaticText*>(child))
                      texts->push_back(text->GetLabel());
              suitetest::ClickButton(d, wxID_OK);
              EXPECT_FALSE(d->IsModal()) << "the notice is still open";
              return wxID_ABORT;
          }) {}
    int Calls() const { return answer_.calls; }

private:
    suitetest::DialogAnswerer answer_;
};

// A temporary folder plays the part of a removable volume. Whether it counts as the radio's card
// depends on what a test puts into it, chiefly the FTM300D folder.
struct SdCard : ::testing::Test {
    std::string Folder(const char* hint) { return suitetest::MakeTempDir(hint); }
    static std::string BackupOn(const std::string& volume) {
        return volume + "/FTM300D/Backup/CLNFTM300D.dat";
    }
};

} // namespace

// ---- reading ----

TEST_F(SdCard, ABackupOnACardIsReadWithoutADialog) {
    // Three volumes are offered and just the last holds a backup in the right place, so the search
    // must go past a volume that lacks the folder and one whose folder is empty.
    Document doc;
    const Bytes image = RadioImage(doc.codec);
    // Volumes in the order given: one without the radio's folder, one with the folder but no backup, the
    // card.
    const std::string plain = Folder("stick"), empty = Folder("empty"), card = Folder("card");
    fs::create_directories(empty + "/FTM300D/Backup");
    Put(BackupOn(card), image);
    Put(plain + "/Backup/CLNFTM300D.dat", image); // without the radio's folder it is not the radio's card

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_TRUE(doc.Backup({plain, empty, card}).ReadFromSDCard());
    EXPECT_TRUE(doc.services.requests.empty());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Reading data from:\n" + BackupOn(card) + "\n \nPress OK to finish");
    EXPECT_EQ(boxes.Calls()[0].caption, "SDCard");

    // The image is decoded, kept as the read image, and its identity becomes the stored configuration.
    EXPECT_EQ(DWORD{doc.data->memories[4].rxFrequency}, 145500000u);
    EXPECT_EQ(doc.data->memories[18].GetName(), "SIMPLEX");
    EXPECT_EQ(doc.services.keptKinds, std::vector<int>{2});
    EXPECT_EQ(doc.services.sourceName, "ReadRadio");
    EXPECT_EQ(doc.services.dumps, std::vector<wxString>{"ReadFrom.deb"});
    ASSERT_EQ(doc.services.variants.size(), 1u);
    EXPECT_EQ(VariantOf(doc.services.variants[0]), 1);
    // With false as second argument GetRadioVariant fills the buffer from the stored
    // configuration; with true, as in the write tests, it stores the identity it is given. The
    // bytes read back here must equal the start of the image.
    Bytes identity(image::kIdentitySize, 0);
    EXPECT_EQ(VariantOf(doc.config.GetRadioVariant(identity.data(), false)), 1);
    EXPECT_EQ(identity, Bytes(image.begin(), image.begin() + image::kIdentitySize));
}

// Runs the same document twice: first with a volume that is no card and an empty answer, which
// means Cancel, then with no volumes and a real file.
TEST_F(SdCard, WithoutACardTheUserChoosesTheFile) {
    Document doc;
    const std::string folder = Folder("home");
    Put(folder + "/saved.dat", RadioImage(doc.codec));

    // Cancel: nothing read, nothing said.
    EXPECT_FALSE(doc.Backup({Folder("stick")}).ReadFromSDCard());
    ASSERT_EQ(doc.services.requests.size(), 1u);
    // Refers into the requests vector, which may move its elements when the next request is added,
    // so the checks on r come before the second run.
    const SdCardFileDialogRequest& r = doc.services.requests[0];
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.defaultExtension, "dat");
    EXPECT_EQ(r.fileName, "CLNFTM300D.dat");
    EXPECT_EQ(r.requiredName, "");
    EXPECT_EQ(r.flags, 0x6u); // hide read-only, ask before overwriting
    EXPECT_EQ(r.filter, "dat files (*.dat)|*.dat|All Files (*.*)|*.*||");

    // A chosen file is read without the card's message.
    doc.services.chosen = folder + "/saved.dat";
    EXPECT_TRUE(doc.Backup({}).ReadFromSDCard());
    EXPECT_EQ(DWORD{doc.data->memories[11].rxFrequency}, 433500000u);
}

// Covers wrong size, wrong radio and a file that cannot be opened. Besides the message, each case
// checks that the document's bytes are exactly as before.
TEST_F(SdCard, AFileThatIsNotOneImageOfThisRadioIsRefusedAndChangesNothing) {
    Document doc;
    const Bytes good = RadioImage(doc.codec);
    Bytes otherRadio = good;
    // Replaces the first five bytes and keeps the length, so this case passes the size check and
    // is refused for its identity.
    std::memcpy(otherRadio.data(), "AH072", 5);
    // One byte under and one byte over the required size, 98,303 and 98,305 bytes, to pin the
    // check to an exact match.
    Bytes shorter(good.begin(), good.end() - 1);
    Bytes longer = good;
    longer.push_back(0);
    const struct {
        const char* name;
        Bytes content;
        const char* says;
    } cases[] = {{"short", shorter, "exactly 98,304 bytes"},
                 {"long", longer, "exactly 98,304 bytes"},
                 {"empty", {}, "exactly 98,304 bytes"},
                 {"other", otherRadio, "another radio"}};

    // The document holds a read image already; none of it may change.
    doc.conversion.ImageToDocument(Factory().data(), *doc.data);
    doc.services.KeepImageCopy(Factory().data(), 2);
    // Forgets the call made just above, so that the check for an empty list at the end counts the
    // refused reads alone.
    doc.services.keptKinds.clear();
    const Bytes before = doc.Whole();
    for (const auto& c : cases) {
        const std::string card = Folder("card");
        Put(BackupOn(card), c.content);
        // A new script for each case keeps index 0 below pointing at that case's own message.
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_FALSE(doc.Backup({card}).ReadFromSDCard()) << c.name;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.name;
        EXPECT_TRUE(boxes.Calls()[0].text.Contains(BackupOn(card))) << c.name;
        EXPECT_TRUE(boxes.Calls()[0].text.Contains(c.says)) << boxes.Calls()[0].text;
        EXPECT_EQ(boxes.Calls()[0].caption, "SDCard");
        EXPECT_TRUE(doc.Whole() == before) << c.name;
    }
    // A chosen file that cannot be opened.
    doc.services.chosen = Folder("home") + "/missing.dat";
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(doc.Backup({}).ReadFromSDCard());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("Could NOT read the file:\n" + doc.services.chosen));

    EXPECT_TRUE(doc.Whole() == before);
    EXPECT_TRUE(doc.services.keptKinds.empty());
    EXPECT_TRUE(doc.services.variants.empty());
    EXPECT_TRUE(doc.services.dumps.empty());
    // A refused file must not leave its identity in the settings store either, or a later write
    // would use it.
    EXPECT_FALSE(doc.config.HasConfigurationOrOlder());
}

// ---- writing ----

struct SdCardWrite : SdCard {
    // Starting point for the write tests: a document filled from a radio image, tagged as read
    // from a radio, and a stored identity that differs from that image in one byte.
    Document doc;
    Bytes radio = RadioImage(doc.codec);
    // The identity the radio was last read with; it differs from the image the document holds.
    Bytes identity;

    void SetUp() override {
        doc.conversion.ImageToDocument(radio.data(), *doc.data);
        // Read from the radio, so its settings are the radio's own and go back without a question.
        doc.services.KeepImageCopy(radio.data(), 2);
        identity.assign(radio.begin(), radio.begin() + image::kIdentitySize);
        // This difference lets ExpectRadioFile tell where the written identity came from: the file
        // must carry 0x42 at offset 9, from the stored configuration, and not the byte of the
        // document's image.
        identity[9] = 0x42;
        Bytes stored = identity;
        // GetRadioVariant gets a bare pointer with no length, so it is handed a buffer of full
        // image size, with zeros behind the identity.
        stored.resize(kImageSize, 0);
        doc.config.GetRadioVariant(stored.data(), true);
    }
    void ExpectRadioFile(const std::string& path) {
        const Bytes file = Content(path);
        // A failed ASSERT leaves just this helper and the calling test runs on. It still protects
        // the indexing below from a missing or short file.
        ASSERT_EQ(file.size(), static_cast<size_t>(kImageSize)) << path;
        EXPECT_EQ(Bytes(file.begin(), file.begin() + image::kIdentitySize), identity);
        // Adds up bytes 0 to 0x7E and keeps the low eight bits, so a sum of 0x1234 would give
        // 0x34. The sum is worked out by hand here so that the check does not rest on
        // ImageCheckByte alone, which is compared next.
        EXPECT_EQ(file[image::kCheckByte],
                  static_cast<BYTE>(std::accumulate(file.begin(), file.begin() + 0x7F, 0u)));
        EXPECT_EQ(file[image::kCheckByte], ImageCheckByte(file.data()));
    }
};

// The FTM300D folder is enough to mark the card; the Backup folder below it is made by the write.
// The stick comes first in the list and must stay untouched.
TEST_F(SdCardWrite, ACardWithTheRadiosFolderGetsItsBackupFolderAndTheFile) {
    const std::string stick = Folder("stick"), card = Folder("card");
    fs::create_directories(card + "/FTM300D");
    const Bytes before = doc.Whole();

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    doc.Backup({stick, card}).WriteToSDCard();
    EXPECT_TRUE(doc.services.requests.empty());
    ExpectRadioFile(BackupOn(card));
    EXPECT_FALSE(fs::exists(stick + "/FTM300D"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Write to SDCard Completed. Press OK to finish.");
    EXPECT_EQ(boxes.Calls()[0].caption, "SDCard");
    // Nothing but the file in the folder: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(card + "/FTM300D/Backup"), fs::directory_iterator()), 1);
    EXPECT_TRUE(doc.Whole() == before);
    // The document carries the tag of a read image and setting files are off, so the call sign
    // prompt has no place here.
    EXPECT_EQ(doc.services.callsignAsked, 0);
}

TEST_F(SdCardWrite, AChosenPlaceOnARemovableVolumeBecomesTheRadiosFolder) {
    // The volume has no FTM300D folder, so it is not taken as the card and the user is asked for a
    // place.
    const std::string card = Folder("card");
    // Of this path just the volume and the file name survive: /radio/mine.dat on the card becomes
    // /FTM300D/Backup/mine.dat, and the radio folder is never created.
    doc.services.chosen = card + "/radio/mine.dat";
    doc.Backup({card}).WriteToSDCard();
    ASSERT_EQ(doc.services.requests.size(), 1u);
    const SdCardFileDialogRequest& r = doc.services.requests[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.fileName, "CLNFTM300D.dat");
    EXPECT_EQ(r.requiredName, "CLNFTM300D.dat");
    EXPECT_EQ(r.defaultExtension, "dat");
    EXPECT_EQ(r.flags, 0x6u);
    // Written with the chosen name in the radio's folder; no completion message (none was scripted).
    ExpectRadioFile(card + "/FTM300D/Backup/mine.dat");
    EXPECT_FALSE(fs::exists(card + "/radio"));

    // A chosen path in the radio's folder is taken as it is, wherever it lies.
    const std::string elsewhere = Folder("home");
    fs::create_directories(elsewhere + "/FTM300D/Backup");
    doc.services.chosen = elsewhere + "/FTM300D/Backup/copy.dat";
    // With no volumes at all, the FTM300D/Backup folder in the chosen path is what makes it
    // acceptable without a move.
    doc.Backup({}).WriteToSDCard();
    ExpectRadioFile(elsewhere + "/FTM300D/Backup/copy.dat");
}

TEST_F(SdCardWrite, AFixedPlaceShowsTheNoticeAndIsWrittenAsChosen) {
    const std::string home = Folder("home");
    // This folder is not among the volumes passed below and has no FTM300D/Backup in its path,
    // which together bring up the notice.
    doc.services.chosen = home + "/mine.dat";
    wxArrayString texts;
    wxString title;
    {
        ReadNotice user(&texts, &title);
        doc.Backup({Folder("card")}).WriteToSDCard();
        EXPECT_EQ(user.Calls(), 1);
    }
    EXPECT_EQ(title, "Data Transfer (Write File)");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].StartsWith("You are not saving the file to an SD card."));
    // The labels are wrapped to the dialog's width.
    texts[1].Replace("\n", " ");
    EXPECT_TRUE(texts[1].Contains("\\FTM300D\\backup\\clone directory and be named CLNFTM300D.dat."));
    ExpectRadioFile(home + "/mine.dat");
}

// Two ways to fail, at the last step and at the first: the finished file cannot take its name, or
// the folder for it cannot be made. Both must give the same message.
TEST_F(SdCardWrite, AFailedWriteSaysSoAndLeavesNothingBehind) {
    const std::string card = Folder("card");
    // The backup's name is taken by a folder, so the file cannot be put in its place.
    fs::create_directories(BackupOn(card));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    doc.Backup({card}).WriteToSDCard();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Could NOT write to SDCard.\n\nBe sure SDCard or File is not write protected.");
    EXPECT_TRUE(fs::is_directory(BackupOn(card)));
    // The single entry is the folder that blocks the name, so the temporary file has been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(card + "/FTM300D/Backup"), fs::directory_iterator()), 1);

    // The radio's Backup folder cannot be made where a file stands.
    const std::string blocked = Folder("card");
    fs::create_directories(blocked + "/FTM300D");
    Put(blocked + "/FTM300D/Backup", {1});
    // Adds a second answer to the same script, which is why the next message is found at index 1.
    boxes.Answer(IDOK);
    doc.Backup({blocked}).WriteToSDCard();
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, boxes.Calls()[0].text);
}

// The chosen name is left empty, which stands for Cancel. The single request shows that the user
// was asked once and not again.
TEST_F(SdCardWrite, NoCardAndNoChoiceWritesNothingAndSaysNothing) {
    const std::string stick = Folder("stick");
    doc.Backup({stick}).WriteToSDCard();
    EXPECT_EQ(doc.services.requests.size(), 1u);
    EXPECT_TRUE(fs::is_empty(stick));
}

// Built on SdCard, not SdCardWrite, because the latter's SetUp stores a configuration and this
// test needs the store without one.
TEST_F(SdCard, WithoutAStoredConfigurationTheUserIsToldToReadFirst) {
    Document doc;
    // The tag marks the settings as read from a radio, so the question about default settings does
    // not come up and the lack of a stored configuration is what stops the write.
    std::memcpy(doc.data->imageTag, kReadImageTag, kImageTagSize);
    const std::string card = Folder("card");
    fs::create_directories(card + "/FTM300D");
    doc.Backup({card}).WriteToSDCard();
    EXPECT_EQ(doc.services.getDataFirstShown, 1);
    // The refusal comes before the card is touched: not even the Backup folder may appear.
    EXPECT_FALSE(fs::exists(card + "/FTM300D/Backup"));

    // The older record is enough.
    Bytes old = RadioImage(doc.codec);
    old.resize(image::kIdentitySize);
    // The older record is the identity followed by one byte holding its sum modulo 256. The sum is
    // taken before the byte is appended, so it does not include itself.
    old.push_back(static_cast<BYTE>(std::accumulate(old.begin(), old.end(), 0u)));
    ASSERT_TRUE(
        doc.store->WriteBinary(kModuleSection, "ConfigurationX", old.data(), static_cast<DWORD>(old.size())));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    doc.Backup({card}).WriteToSDCard();
    // Still 1 from the first attempt, so the second write went through without the hint.
    EXPECT_EQ(doc.services.getDataFirstShown, 1);
    const Bytes file = Content(BackupOn(card));
    ASSERT_EQ(file.size(), static_cast<size_t>(kImageSize));
    // The trailing sum byte is left out of the comparison, as it belongs to the record and not to
    // the identity in the file.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + image::kIdentitySize), Bytes(old.begin(), old.end() - 1));
}

// Separates two kinds of change made during a write: values from the setting file go into the
// written image and are undone in the document, while a call sign the user enters stays in both.
TEST_F(SdCardWrite, TheSettingFileReachesTheFileButNotTheDocumentWhileTheCallSignStays) {
    const std::string card = Folder("card");
    fs::create_directories(card + "/FTM300D");
    const int recordOffset = 1300;
    const int imageOffset = ImageOffsetOfRecord(recordOffset);
    ASSERT_GE(imageOffset, 0);
    const BYTE original = doc.data->radioSettings[recordOffset];
    doc.services.settingFiles = true;
    // Flipping one bit guarantees a value different from the original, so the file and the
    // document can be told apart at this offset.
    doc.services.settingFileValues = {{recordOffset, static_cast<BYTE>(original ^ 0x01)}};
    std::memset(doc.data->radioSettings + record::kCallsign, 0xFF, record::kCallsignSize);
    // Taken after the call sign is blanked, then given the one lasting change, the new call sign.
    // The setting at offset 1300 keeps its original value here.
    Bytes expected = doc.Whole();
    std::memcpy(expected.data() + offsetof(Ftm300DocumentData, radioSettings) + record::kCallsign, "AB-1/X",
                6);

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    doc.Backup({card}).WriteToSDCard();
    EXPECT_EQ(doc.services.settingFileApplied, 1);
    EXPECT_EQ(doc.services.callsignAsked, 1);
    const Bytes file = Content(BackupOn(card));
    ASSERT_EQ(file.size(), static_cast<size_t>(kImageSize));
    EXPECT_EQ(file[imageOffset], original ^ 0x01);
    const int callsign = ImageOffsetOfRecord(record::kCallsign);
    // Seven bytes are compared: the six characters and the first 0xFF behind them, which shows
    // that the filling reached the file too.
    EXPECT_EQ(Bytes(file.begin() + callsign, file.begin() + callsign + 7),
              Bytes({'A', 'B', '-', '1', '/', 'X', 0xFF}));
    EXPECT_TRUE(doc.Whole() == expected);
}

TEST_F(SdCardWrite, CancelAtTheCallSignPromptWritesNothingAndRestoresTheDocument) {
    const std::string card = Folder("card");
    fs::create_directories(card + "/FTM300D");
    doc.services.settingFiles = true;
    doc.services.settingFileValues = {{1300, 0x5A}};
    // A zero at the start also counts as having no call sign, like the 0xFF filling in the test
    // above, so the prompt appears.
    doc.data->radioSettings[record::kCallsign] = 0;
    const Bytes before = doc.Whole();
    doc.services.callsignAnswer = IDCANCEL;
    doc.Backup({card}).WriteToSDCard();
    EXPECT_EQ(doc.services.callsignAsked, 1);
    EXPECT_FALSE(fs::exists(card + "/FTM300D/Backup"));
    // If the setting file's 0x5A was put into the document before the prompt, Cancel must take it
    // out again.
    EXPECT_TRUE(doc.Whole() == before);
}

TEST_F(SdCardWrite, DefaultSettingsThatNeverCameFromARadioAreWrittenOnlyWhenTheUserSaysYes) {
    const std::string card = Folder("card");
    fs::create_directories(card + "/FTM300D");
    // Replacing the tag is enough to make the settings count as never read from a radio, although
    // the rest of the document still comes from SetUp.
    std::memcpy(doc.data->imageTag, "NEWIMAGE-", kImageTagSize);
    const Bytes before = doc.Whole();
    // No has to come before Yes: both runs share one card, and a file left by Yes would make the
    // check for No fail.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        plat::ScriptedMessageBoxes boxes;
        // The second answer is for the completion message after Yes. After No it stays unused.
        boxes.Answer(answer).Answer(IDOK);
        doc.Backup({card}).WriteToSDCard();
        ASSERT_GE(boxes.Calls().size(), 1u);
        EXPECT_TRUE(boxes.Calls()[0].text.Contains("not read from a radio")) << boxes.Calls()[0].text;
        // Masks the style so that other flags do not matter, and requires the Yes and No buttons
        // with No as the default.
        EXPECT_EQ(boxes.Calls()[0].style & (MB_YESNO | MB_DEFBUTTON2), MB_YESNO | MB_DEFBUTTON2);
        EXPECT_EQ(fs::exists(BackupOn(card)), answer == IDYES);
        EXPECT_EQ(doc.services.callsignAsked, 0);
        EXPECT_TRUE(doc.Whole() == before);
    }
}

// ---- both ways ----

TEST_F(SdCardWrite, AWrittenBackupReadsBackAsTheSameChannelsAndSettings) {
    // Read from this radio, so the stored identity is the image's own; then edited: a channel deleted, one
    // moved, a setting changed.
    doc.config.GetRadioVariant(radio.data(), true);
    doc.services.KeepImageCopy(radio.data(), 2);
    // An empty record deletes the channel: after the round trip inUse must be false in slot 11.
    doc.data->memories[11] = StdMemory{};
    // Slot 4 keeps its channel, and slot 40 gets a copy of it with both frequencies set to 146
    // MHz, so slot 40 can be recognised after reading back.
    doc.data->memories[40] = doc.data->memories[4];
    doc.data->memories[40].rxFrequency = doc.data->memories[40].txFrequency = 146000000;
    doc.data->radioSettings[1300] ^= 0x01;
    // Compared through Contents and not Whole, because the kept read images differ: this document
    // holds the image from before the edits, the other one keeps the edited file.
    const Bytes edited = doc.Contents();

    const std::string card = Folder("card");
    fs::create_directories(card + "/FTM300D");
    plat::ScriptedMessageBoxes boxes;
    // One answer is for the completed write and one for the message when reading. Pending at 0
    // below proves that both appeared.
    boxes.Answer(IDOK).Answer(IDOK);
    doc.Backup({card}).WriteToSDCard();

    // A second document with its own data, so the contents compared at the end can have come from
    // the file alone.
    Document other;
    EXPECT_TRUE(other.Backup({card}).ReadFromSDCard());
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(DWORD{other.data->memories[40].rxFrequency}, 146000000u);
    EXPECT_FALSE(other.data->memories[11].inUse);
    EXPECT_TRUE(other.Contents() == edited);
}
