// The ".FTM300" radio file: save and open round trip, older layouts, newer versions, damaged files, files of
// other radios, and text clone files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/FileWrite.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioFile.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/TestEnv.h"

namespace tunerdeck {
namespace {

using Bytes = std::vector<BYTE>;

// The document around the data block. Decoding an image marks every record with a "fresh" frequency so
// that tests see what a take-over replaced.
class FakeFileDocument : public Ftm300RadioFileDocument {
public:
    explicit FakeFileDocument(Ftm300DocumentData& data)
        : data(data), working(kImageSize), transfer(kImageSize) {
        // Gives the working image a pattern that is neither zero nor random, so a test can tell
        // this image from a cleared one or from the image in a file. The model text is put over
        // its start.
        for (size_t i = 0; i < working.size(); ++i)
            working[i] = static_cast<BYTE>(i * 7 + 3);
        std::memcpy(working.data(), "AH071", 5);
    }

    static constexpr DWORD kFreshHz = 146520000;

    const BYTE* GetWorkingImage() const override { return working.data(); }
    BYTE* GetTransferImage() override { return transfer.data(); }
    void ImageToDocument(const BYTE* image) override {
        // Copies the input before the records are reset, which keeps it available to the tests
        // even when the image given lies inside the same data block.
        decoded.assign(image, image + kImageSize);
        for (int sheet = 1; sheet <= 5; ++sheet)
            for (int i = 0; i < GetNumberOfMemoryChannels(sheet); ++i) {
                StdMemory* r = GetMemoryChannel(data, i, sheet);
                *r = StdMemory{};
                r->inUse = 1;
                r->rxFrequency = kFreshHz;
                // The document's tone table code, which the tests expect to find again as the
                // documentCode of a tone call.
                r->toneSet = 2;
            }
        // Throws after the records have been overwritten, not before. A failed open must therefore
        // restore the document; it cannot pass by having left it alone.
        if (throwOnDecode)
            throw std::runtime_error("decode");
    }
    void KeepImageCopy(const BYTE* image, int kind) override {
        keptKinds.push_back(kind);
        // Any kind other than the two named ones is tagged as a new image, the same three tags
        // that the conversion tells apart when it picks a base for writing.
        const char* tag = kind == kKeepOldImage    ? "OLDIMAGE-"
                          : kind == kKeepReadImage ? "READIMAGE"
                                                   : "NEWIMAGE-";
        std::memcpy(data.imageTag, tag, kImageTagSize);
        std::memcpy(data.readImage, image, kImageSize);
    }
    void StampImageEvent(ImageEvent event) override {
        BYTE* stamp = data.radioSettings + static_cast<int>(event) * record::kEventStampSize;
        // A fixed stamp, so that saving twice gives the same bytes. The last two bytes are the
        // build, 20, as a little-endian word.
        const BYTE fixed[9] = {26, 12, 17, 5, 0, 5, 0, 20, 0};
        std::memcpy(stamp, fixed, sizeof fixed);
    }
    void SetRadioVariant(DWORD answer) override { variants.push_back(answer); }
    void DumpImageToFile(const wxString& name, const BYTE*) override { dumps.push_back(name.ToStdString()); }
    bool IsImageDebugOn() const override { return imageDebug; }
    // Notes the call and leaves the bytes alone; the answer decides whether a body of unexpected
    // size is accepted.
    bool ConvertSettingsData(int source, BYTE*, int size) override {
        convertCalls.push_back({source, size});
        return acceptOtherSizes;
    }
    void ConformChannelData(StdMemory*) override { ++conformCalls; }
    BYTE CorrectCTCSSTones(BYTE tone, int fileCode, int documentCode) override {
        toneCalls.push_back({tone, fileCode, documentCode});
        // Adding 100 marks a tone that went through the correction: 9 from a file turns up as 109
        // in the document.
        return static_cast<BYTE>(tone + 100);
    }
    void ShowOtherRadioFile(std::span<const BYTE> file) override { shown.assign(file.begin(), file.end()); }
    void SetFileForThisRadio(bool f) override { forThisRadio = f; }
    void SetSettingsSourceName(const wxString& name) override { sourceTag = name.ToStdString(); }
    void SetModifiedFlag(bool m) override { modified = m; }
    void AfterDocumentOpened() override { ++afterOpened; }
    wxString GetApplicationTitle() const override { return "FTM-300 Wavesmith"; }

    struct ToneCall {
        int tone, fileCode, documentCode;
    };
    // A reference to the same block that the radio file works on, so what a decode writes here is
    // what the file code goes on to change.
    Ftm300DocumentData& data;
    Bytes working, transfer, decoded, shown;
    std::vector<int> keptKinds;
    std::vector<DWORD> variants;
    std::vector<std::string> dumps;
    std::vector<std::pair<int, int>> convertCalls;
    std::vector<ToneCall> toneCalls;
    // Switches that a test sets before the call. The fields after them record what the file code
    // did, and they start at values that show whether it did anything.
    bool imageDebug = false, acceptOtherSizes = false, throwOnDecode = false;
    bool forThisRadio = true, modified = false;
    int conformCalls = 0, afterOpened = 0;
    std::string sourceTag = "unset";
};

// The same seed gives the same bytes, so a failure can be repeated, and two documents filled from
// different seeds hold different data.
void FillRandom(BYTE* p, size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<BYTE>(rng());
}

struct Doc {
    // The order of the members is the order of construction: the block exists before the fake
    // document that refers to it, and the file object, which is given the block, the document and
    // the configuration, comes last.
    Doc()
        : data(std::make_unique<Ftm300DocumentData>()), doc(*data),
          store(svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service), configuration(*store),
          file(*data, doc, configuration) {
        // Clears the block as raw memory, so snapshots compared byte for byte start from a known
        // state in every position.
        std::memset(static_cast<void*>(data.get()), 0, sizeof *data);
    }
    // A document whose every byte is set: all five sheets, the settings record, tag and kept image.
    void FillDocument(unsigned seed) {
        FillRandom(reinterpret_cast<BYTE*>(data.get()), sizeof *data, seed);
        // Comes after the fill, since a random tag would name no kind of image.
        std::memcpy(data->imageTag, "READIMAGE", kImageTagSize);
    }
    Bytes Save() {
        // Save also changes the document: it puts the header and the save stamp into the block
        // before writing it. A snapshot taken before a save can differ from one taken after.
        std::ostringstream out(std::ios::binary);
        file.Save(out);
        const std::string s = out.str();
        return Bytes(s.begin(), s.end());
    }
    // Copies the whole object, so one comparison covers records, settings, tag, kept image and
    // header.
    Bytes Snapshot() const {
        const BYTE* p = reinterpret_cast<const BYTE*>(data.get());
        return Bytes(p, p + sizeof *data);
    }
    bool Load(const Bytes& bytes, wxString* error = nullptr) {
        wxString e;
        // The folder in the path is there on purpose: messages are expected to give the file name
        // without it.
        const bool ok = file.Load(std::span<const BYTE>(bytes), "/some/folder/My radio.FTM300", e);
        if (error)
            *error = e;
        return ok;
    }
    // A header of this radio for a version and file layout.
    static Bytes Header(int version) {
        const auto d = std::make_unique<Ftm300DocumentData>();
        SetFileHeader(*d);
        Bytes h(d->fileHeader, d->fileHeader + kFileHeaderSize);
        // The version is covered by the checksum, so it has to be set first and the checksum
        // worked out last.
        h[fileheader::kVersion] = static_cast<BYTE>(version);
        h[fileheader::kChecksum] = FileHeaderChecksum(h.data());
        return h;
    }
    static void FixChecksum(Bytes& f) { f[fileheader::kChecksum] = FileHeaderChecksum(f.data()); }

    std::unique_ptr<Ftm300DocumentData> data;
    FakeFileDocument doc;
    std::unique_ptr<svc::ISettingsStore> store;
    Ftm300RadioConfiguration configuration;
    Ftm300RadioFile file;
};

// A test's own document comes from the Doc base. Tests that need a source or a fresh document for
// each case make further Doc objects.
struct Fixture : ::testing::Test, Doc {};

using RadioFileSave = Fixture;

TEST_F(RadioFileSave, WritesTheHeaderAndTheWholeBlockAndOpensByteIdenticalThroughAFile) {
    FillDocument(1);
    const Bytes saved = Save();
    // The file is the data block itself: a 94-byte header, 1119 records of 295 bytes up to 330199,
    // 61916 bytes of settings up to 392115, a 9-byte tag and an image of 98304 bytes.
    ASSERT_EQ(saved.size(), 490428u);
    EXPECT_EQ(saved[0], 94);
    EXPECT_STREQ(reinterpret_cast<const char*>(&saved[1]), "Yaesu FTM-300");
    EXPECT_EQ(saved[37], 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(&saved[38]), "AH071");
    // Header fields with the values they must have. The memories start right after the header at
    // 94 and are followed by the PMS channels at 94 + 999 * 295 = 294799; the next section starts
    // at 294799 + 100 * 295 = 324299. Offsets and counts are 4-byte little-endian numbers.
    const std::pair<int, uint32_t> table[] = {{48, 94},     {52, 999},   {57, 294799}, {61, 100},
                                              {66, 327249}, {70, 5},     {75, 324299}, {79, 5},
                                              {84, 330281}, {89, 330809}};
    for (auto [at, value] : table)
        EXPECT_EQ(plat::GetLE32(&saved[at]), value) << "header byte " << at;
    EXPECT_EQ(saved[56], 1);
    EXPECT_EQ(saved[65], 1);
    EXPECT_EQ(saved[74], 2);
    EXPECT_EQ(saved[83], 2);
    EXPECT_EQ(saved[88], 16);
    // The checksum is the low byte of the sum of the 93 bytes before it, so a change to any one of
    // them makes it wrong.
    unsigned sum = 0;
    for (int i = 0; i < 93; ++i)
        sum += saved[i];
    EXPECT_EQ(saved[93], sum & 0xFF);
    // The save stamp is part of the block written.
    EXPECT_EQ(GetEventStampBuild(&saved[330199], ImageEvent::FileSaved), 20);
    // Compares with the document as it is after the save. This holds because header and stamp are
    // set in the document and not just in the output.
    EXPECT_EQ(std::memcmp(saved.data(), data.get(), saved.size()), 0);

    // Through the file system, written by the suite's one file writer, into a document that held other data.
    const std::string path = suitetest::MakeTempDir("radiofile") + "/Saved.FTM300";
    ASSERT_TRUE(plat::WriteWholeFile(path, saved.data(), saved.size()));
    Doc other;
    // Other data in the target makes sure that a byte the load forgets shows as a difference
    // instead of passing as zero.
    other.FillDocument(2);
    std::ifstream in(path, std::ios::binary);
    wxString error;
    ASSERT_TRUE(other.file.Load(in, path, error)) << error;
    EXPECT_EQ(other.Snapshot(), saved);
    EXPECT_TRUE(other.doc.forThisRadio);
    EXPECT_EQ(other.doc.sourceTag, "NewFile");
    // A second save gives the same file because the fake's stamp is fixed.
    EXPECT_EQ(other.Save(), saved);
}

using RadioFileOlder = Fixture;

TEST_F(RadioFileOlder, Version3And4InTheCurrentLayoutOpenAsTheyAreAndSaveAsVersion5) {
    for (int version : {3, 4}) {
        Doc source;
        // A different seed for each version, so the second pass cannot succeed on data left over
        // from the first.
        source.FillDocument(10 + version);
        Bytes bytes = source.Save();
        bytes[37] = static_cast<BYTE>(version);
        FixChecksum(bytes);
        ASSERT_TRUE(Load(bytes)) << version;
        // The document keeps the old version number after loading; the change to 5 comes with the
        // next save.
        EXPECT_EQ(Snapshot(), bytes);
        EXPECT_EQ(Save()[37], 5);
    }
}

TEST_F(RadioFileOlder, AFileWithoutTagAndImageKeepsTheWorkingImage) {
    for (int version : {3, 4, 5}) {
        Doc source;
        source.FillDocument(20);
        Bytes bytes = source.Save();
        // 490428 - 98304 - 9 = 392115: the file ends right after the settings. The load has to
        // supply the missing image from the working one and must not count the file as truncated.
        bytes.resize(392115);
        bytes[37] = static_cast<BYTE>(version);
        FixChecksum(bytes);
        std::memcpy(data->imageTag, "NEWIMAGE-", 9);
        ASSERT_TRUE(Load(bytes)) << version;
        EXPECT_EQ(std::memcmp(data.get(), bytes.data(), bytes.size()), 0);
        EXPECT_EQ(std::memcmp(data->readImage, doc.working.data(), kImageSize), 0);
        EXPECT_EQ(std::string(data->imageTag, 9), "NEWIMAGE-") << "the tag stays as it was";
    }
}

// An older 188-byte record with its texts.
Bytes Record188(DWORD rx, const char* name, bool inUse) {
    // The older layout has the name at 15, the tone at 31 and the comment at 107. strcpy relies on
    // the zero fill and on names short enough to end before the tone byte.
    Bytes r(188, 0);
    r[0] = inUse ? 1 : 0;
    plat::PutLE32(&r[1], rx);
    plat::PutLE32(&r[5], rx + 600000);
    r[14] = 3;
    std::strcpy(reinterpret_cast<char*>(&r[15]), name);
    r[31] = 12;
    std::strcpy(reinterpret_cast<char*>(&r[107]), "old comment");
    return r;
}

TEST_F(RadioFileOlder, TheRecordLayoutOfVersions3And4IsConverted) {
    Bytes f = Header(4);
    // 94 + 1119 * 188 = 210466 bytes of header and records, then 61916 of settings, 9 of tag and
    // 98304 of image give 370695. This size is what sets the old layout apart from the current
    // one, which can have the same version number.
    f.resize(370695, 0);
    const auto put = [&](size_t at, const Bytes& r) { std::copy(r.begin(), r.end(), f.begin() + at); };
    put(94, Record188(145000000, "FIRST", true));
    // First and last records are filled so that a wrong stride or count shows: 94 + 999 * 188 =
    // 187906 is where the PMS channels start, and the VFO and Home sections follow at 206706,
    // 208586 and 209526.
    put(94 + 998 * 188, Record188(145100000, "LAST", true));
    put(94 + 5 * 188, Record188(145200000, "UNUSED", false));
    put(187906 + 99 * 188, Record188(146000000, "PMS100", true));
    put(206706 + 9 * 188, Record188(147000000, "VFO10", true));
    put(208586 + 0 * 188, Record188(148000000, "HOMEA", true));
    put(209526 + 4 * 188, Record188(430000000, "HOMEB5", true));
    // Settings, tag and image have the same size in both layouts, so they are expected to be
    // copied unchanged to their new places.
    FillRandom(&f[210466], 370695 - 210466, 5);
    FixChecksum(f);
    // The target starts full, so the zero checks below prove that records not in use are cleared
    // and not just skipped.
    FillDocument(6);

    ASSERT_TRUE(Load(f));
    // The unary plus makes a copy of the value, because the record is packed and a test macro
    // cannot bind a reference to its unaligned field.
    EXPECT_EQ(+data->memories[0].rxFrequency, 145000000u);
    EXPECT_EQ(data->memories[0].GetName(), "FIRST");
    EXPECT_EQ(data->memories[0].GetComment(), "old comment");
    EXPECT_EQ(data->memories[0].ctcssTone, 12);
    EXPECT_EQ(data->memories[998].GetName(), "LAST");
    EXPECT_EQ(+data->memories[5].rxFrequency, 0u) << "records not in use stay zero";
    EXPECT_EQ(+data->memories[1].rxFrequency, 0u);
    EXPECT_EQ(data->pms[99].GetName(), "PMS100");
    EXPECT_EQ(data->vfos[9].GetName(), "VFO10");
    EXPECT_EQ(data->homeA[0].GetName(), "HOMEA");
    EXPECT_EQ(data->homeB[4].GetName(), "HOMEB5");
    EXPECT_EQ(std::memcmp(data->radioSettings, &f[210466], kRadioSettingsSize), 0);
    EXPECT_EQ(std::memcmp(data->imageTag, &f[272382], 9), 0);
    EXPECT_EQ(std::memcmp(data->readImage, &f[272391], kImageSize), 0);
    EXPECT_EQ(Save()[37], 5);
}

// An 88-byte record of version 2 and older.
Bytes Record88(DWORD rx, bool inUse) {
    Bytes r(88, 0);
    // The top bit is set to see that the conversion drops it: 0x85 here has to come out as 0x05.
    r[0] = static_cast<BYTE>(0x80 | 0x04 | (inUse ? 1 : 0));
    plat::PutLE32(&r[1], rx);
    plat::PutLE32(&r[5], rx - 600000);
    plat::PutLE32(&r[9], 600000);
    r[13] = 1;
    r[14] = 0;
    for (int i = 0; i < 15; ++i)
        r[15 + i] = static_cast<BYTE>('A' + i);
    r[30] = 2;
    r[31] = 8;
    // These bytes carry bits the new record must not keep: 0xF3 becomes 0x03, 0x85 becomes 0x05
    // and 0xFF at 54 becomes 0x3F. Clean input would not show whether the masks are there.
    r[34] = 0xF3;
    r[35] = 0x85;
    r[36] = 9;
    plat::PutLE32(&r[45], 7);
    plat::PutLE32(&r[49], 3);
    r[53] = 0x8A;
    r[54] = 0xFF;
    r[55] = 0x11;
    r[56] = 0x22;
    r[57] = 0x33;
    for (int i = 0; i < 29; ++i)
        r[58 + i] = static_cast<BYTE>('a' + i % 26);
    // The last byte of the old record, right after the 29 characters of text. It has no place in
    // the new one, and byte 162, which follows the text there, is checked to be zero.
    r[87] = 0xEE;
    return r;
}

TEST(RadioFileRecord, An88ByteRecordMapsOntoStdMemory) {
    const Bytes r = Record88(145600000, true);
    StdMemory m;
    // Fills the target with a pattern first, so that bytes the conversion does not set stand out
    // as 0xAB where zero is expected.
    std::memset(static_cast<void*>(&m), 0xAB, sizeof m);
    ConvertOldRecord(m, std::span<const BYTE, 88>(r.data(), 88));
    const BYTE* b = m.Bytes();
    EXPECT_EQ(b[0], 0x05);
    EXPECT_EQ(+m.rxFrequency, 145600000u);
    EXPECT_EQ(+m.txFrequency, 145000000u);
    EXPECT_EQ(+m.offsetFrequency, 600000u);
    EXPECT_EQ(b[13], 1);
    EXPECT_EQ(std::memcmp(b + 15, &r[15], 15), 0);
    // Bytes 30 and 31 move to 45 and 46, which makes room for a longer name; the 29 characters
    // from 58 move to 133.
    EXPECT_EQ(b[45], 2);
    EXPECT_EQ(b[46], 8);
    EXPECT_EQ(b[49], 0x03);
    EXPECT_EQ(b[50], 0x05);
    EXPECT_EQ(b[51], 9);
    EXPECT_EQ(+m.bank, 7);
    EXPECT_EQ(+m.bankChannel, 3);
    // 0x8A keeps its low bits as 0x0A and loses the top one, and the conversion adds 0x20 itself,
    // as the old record has no such value.
    EXPECT_EQ(b[70], 0x0A | 0x20);
    EXPECT_EQ(b[71], 0x3F);
    EXPECT_EQ(b[120], 0x11);
    EXPECT_EQ(b[121], 0x22);
    EXPECT_EQ(b[122], 0x33);
    EXPECT_EQ(std::memcmp(b + 133, &r[58], 29), 0);
    // Every byte the table does not name is zero.
    for (int i : {30, 44, 60, 61, 72, 75, 76, 85, 86, 107, 108, 117, 119, 123, 132, 162, 294})
        EXPECT_EQ(b[i], 0) << "byte " << i;
}

TEST_F(RadioFileOlder, Version2FilesAreConvertedWithOrWithoutTheirImage) {
    for (const bool withImage : {false, true}) {
        Doc t;
        Bytes f = Header(2);
        // 94 + 1119 * 88 = 98566, and the settings bring that to 160482. With the tag and the
        // image it is 258795. Both sizes are accepted for version 2.
        f.resize(withImage ? 258795 : 160482, 0);
        const auto put = [&](size_t at, const Bytes& r) { std::copy(r.begin(), r.end(), f.begin() + at); };
        put(94 + 998 * 88, Record88(145500000, true));
        put(88006 + 99 * 88, Record88(146500000, false));
        put(96806 + 9 * 88, Record88(147500000, true));
        // Home channels are ten records in a row here. Index 9 is the fifth of the second set and
        // must arrive as homeB[4].
        put(97686 + 9 * 88, Record88(440000000, true));
        FillRandom(&f[98566], f.size() - 98566, 7);
        FixChecksum(f);
        std::memcpy(t.data->imageTag, "OLDIMAGE-", 9);
        ASSERT_TRUE(t.Load(f));
        EXPECT_EQ(+t.data->memories[998].rxFrequency, 145500000u);
        EXPECT_EQ(+t.data->pms[99].rxFrequency, 146500000u) << "every record is converted, in use or not";
        EXPECT_EQ(+t.data->vfos[9].rxFrequency, 147500000u);
        EXPECT_EQ(+t.data->homeB[4].rxFrequency, 440000000u);
        // Unlike versions 3 and 4 in the current layout, a converted document gets its new header
        // and checksum on loading.
        EXPECT_EQ(t.data->fileHeader[37], 5);
        EXPECT_EQ(t.data->fileHeader[93], FileHeaderChecksum(t.data->fileHeader));
        EXPECT_EQ(std::memcmp(t.data->radioSettings, &f[98566], kRadioSettingsSize), 0);
        EXPECT_EQ(std::string(t.data->imageTag, 9), "OLDIMAGE-") << "the tag is not carried";
        // The tag lies at 160482 to 160490, so the image starts at 160491. Without one, the
        // working image takes its place, as with the later versions.
        if (withImage)
            EXPECT_EQ(std::memcmp(t.data->readImage, &f[160491], kImageSize), 0);
        else
            EXPECT_EQ(std::memcmp(t.data->readImage, t.doc.working.data(), kImageSize), 0);
    }
}

TEST_F(RadioFileOlder, TheDebugPromptDecodesAKeptReadImage) {
    FillDocument(30);
    const Bytes bytes = Save();
    // The prompt depends on this switch together with a kept image tagged as read. The answer is
    // queued before the load, because the question is asked during it.
    doc.imageDebug = true;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Convert Image to File?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Serialize");
    EXPECT_EQ(doc.dumps, std::vector<std::string>{"ReadImage.deb"});
    // The image is the last part of the file, so its final kImageSize bytes are what must reach
    // the decoder.
    EXPECT_EQ(doc.decoded, Bytes(bytes.end() - kImageSize, bytes.end()));
    EXPECT_EQ(doc.variants.size(), 1u);
}

using RadioFileRefused = Fixture;

TEST_F(RadioFileRefused, ANewerVersionIsRefusedAlsoForAnotherRadio) {
    for (const bool ours : {true, false}) {
        Doc t;
        Doc source;
        source.FillDocument(40);
        Bytes bytes = source.Save();
        bytes[37] = 6;
        // Leaving the checksum alone makes the file count as another radio's. The version has to
        // be refused before that question is settled, or a newer file would be taken over channel
        // by channel.
        if (ours)
            FixChecksum(bytes);
        t.FillDocument(41);
        const Bytes before = t.Snapshot();
        wxString error;
        EXPECT_FALSE(t.Load(bytes, &error));
        EXPECT_EQ(error, wxString::Format(DocGetResString(4227), "My radio.FTM300", "FTM-300 Wavesmith"));
        EXPECT_TRUE(
            error.StartsWith("This file:\nMy radio.FTM300\nrequires an update to the FTM-300 Wavesmith"));
        // The refusal must come before anything is written: the document still holds its own data,
        // and the viewer was not opened.
        EXPECT_EQ(t.Snapshot(), before);
        EXPECT_TRUE(t.doc.shown.empty());
    }
}

// A damaged variant of a good file, the message it must give and whether it is still taken.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    UINT message; // 0: opens
};

TEST_F(RadioFileRefused, DamagedFilesAreRefusedAndLeaveTheDocumentAlone) {
    Doc source;
    source.FillDocument(50);
    const Bytes good = source.Save();
    // Returns a step that cuts the file to n bytes. The header stays as saved, so for sizes from
    // 94 up it still passes as this radio's file.
    const auto cut = [](size_t n) { return [n](Bytes& f) { f.resize(n); }; };
    // Builds a step that writes a little-endian header field of the given width and then moves the
    // checksum away from its stored value.
    const auto header = [](int at, uint32_t v, int width) {
        return [at, v, width](Bytes& f) {
            plat::PutLE(&f[at], width, v);
            f[93] = static_cast<BYTE>(f[93] + 1); // another radio's file from now on
        };
    };
    std::vector<Damage> cases = {
        {"empty", cut(0), 4226},
        {"one byte", cut(1), 4226},
        {"half a header", cut(47), 4226},
        {"header less a byte", cut(93), 4226},
        {"header length byte", [](Bytes& f) { f[0] = 93; }, 4226},
        {"header only", cut(94), 4228},
        {"header and a byte", cut(95), 4228},
        {"some records", cut(10000), 4228},
        {"memories only", cut(294799), 4228},
        {"settings less a byte", cut(392114), 4228},
        {"settings and a byte", cut(392116), 4228},
        {"image less a byte", cut(490427), 4228},
        {"a byte too many", [](Bytes& f) { f.push_back(0); }, 4228},
        {"old layout less a byte",
         [](Bytes& f) {
             f.resize(370694);
             f[37] = 4;
             f[93] = FileHeaderChecksum(f.data());
         },
         4228},
        {"version 2 of another size",
         [](Bytes& f) {
             // 200000 lies between the two sizes a version 2 file may have, 160482 and 258795. The
             // checksum is redone so that the size is the one thing wrong.
             f.resize(200000);
             f[37] = 2;
             f[93] = FileHeaderChecksum(f.data());
         },
         4228},
        {"version 2 header only",
         [](Bytes& f) {
             f.resize(94);
             f[37] = 1;
             f[93] = FileHeaderChecksum(f.data());
         },
         4228},
        // Another radio's files whose sections lie past their end.
        {"huge memory offset", header(48, 0xFFFFFF00, 4), 4229},
        {"memory offset at the end", header(48, 490428 - 100, 4), 4229},
        {"huge PMS offset", header(57, 0x7FFFFFFF, 4), 4229},
        {"wrong checksum, truncated",
         [](Bytes& f) {
             f.resize(300000);
             // Here the body is cut as well. With a wrong checksum the file is handled as another
             // radio's, which explains the different message number.
             f[93] ^= 1;
         },
         4229},
        {"old radio truncated",
         [](Bytes& f) {
             f.resize(5000);
             f[37] = 2;
             std::memcpy(&f[1], "Other", 6);
         },
         4229},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy of the good file and loads it into its own document, so
        // no case depends on the one before.
        Bytes f = good;
        c.apply(f);
        Doc t;
        t.FillDocument(51);
        const Bytes before = t.Snapshot();
        wxString error;
        EXPECT_FALSE(t.Load(f, &error));
        // Message 4226 has a place for the file name and must be formatted; the others are
        // compared as they stand.
        const wxString expected = c.message == 4226
                                      ? wxString::Format(DocGetResString(4226), "My radio.FTM300")
                                      : DocGetResString(c.message);
        EXPECT_EQ(error, expected);
        // Covers the whole block, so even a partial copy made before the fault was found would
        // show.
        EXPECT_EQ(t.Snapshot(), before);
        EXPECT_TRUE(t.doc.forThisRadio);
        EXPECT_EQ(t.doc.sourceTag, "unset");
        EXPECT_TRUE(t.doc.shown.empty());
    }
}

TEST_F(RadioFileRefused, AVersion5BodyOfAnotherSizeIsTakenOnlyWhenTheDocumentConvertsIt) {
    Doc source;
    source.FillDocument(52);
    Bytes f = source.Save();
    f.push_back(0);
    doc.acceptOtherSizes = true;
    EXPECT_TRUE(Load(f));
    ASSERT_EQ(doc.convertCalls.size(), 1u);
    // The size passed on is 490428 - 94 = 490334, the body of a file of normal length. The added
    // byte is not counted in it.
    EXPECT_EQ(doc.convertCalls[0], std::make_pair(0, 490334));
}

TEST_F(RadioFileRefused, HugeCountsOfAnotherRadioGoToTheViewerWithoutBeingRead) {
    Doc source;
    source.FillDocument(53);
    Bytes f = source.Save();
    // The count of 12 takes in the ending zero, so the rest of the old name is cut off. The
    // checksum is redone below, so it is the name that makes this another radio's file.
    std::memcpy(&f[1], "Other Radio\0", 12);
    // The largest count with 255 sheets gives a size far beyond 32 bits. The counts have to be
    // compared with what the document holds before being multiplied or used to read records.
    plat::PutLE32(&f[52], 0xFFFFFFFF);
    f[56] = 0xFF;
    FixChecksum(f);
    ASSERT_TRUE(Load(f));
    EXPECT_EQ(doc.shown, f);
    EXPECT_FALSE(doc.forThisRadio);
}

using RadioFileOtherRadio = Fixture;

Bytes OtherRadioFile(int version, uint32_t memories, int memorySheets, uint32_t pms, int pmsSheets) {
    // Version 5 has records of 295 bytes and earlier ones 188. With 500 memories in version 5 the
    // PMS section starts at 94 + 147500 = 147594. The 1000 bytes after the records stand for data
    // that a take-over ignores.
    const size_t size = version >= 5 ? 295 : 188;
    const uint32_t memoryOffset = 94, pmsOffset = static_cast<uint32_t>(94 + memories * memorySheets * size);
    Bytes f(pmsOffset + pms * pmsSheets * size + 1000, 0);
    f[0] = 94;
    std::memcpy(&f[1], "Other Maker 1", 14);
    f[37] = static_cast<BYTE>(version);
    plat::PutLE32(&f[48], memoryOffset);
    plat::PutLE32(&f[52], memories);
    f[56] = static_cast<BYTE>(memorySheets);
    plat::PutLE32(&f[57], pmsOffset);
    plat::PutLE32(&f[61], pms);
    f[65] = static_cast<BYTE>(pmsSheets);
    // One loop fills both sections, as they follow each other without a gap. Frequencies rise by
    // 12.5 kHz per record, so each value tells which record it came from.
    for (uint32_t i = 0; i < memories * memorySheets + pms * pmsSheets; ++i) {
        BYTE* r = &f[94 + i * size];
        r[0] = 1;
        plat::PutLE32(r + 1, 144000000 + i * 12500);
        if (size == 295) {
            r[46] = 9;
            // The tone table is in the top three bits, so 5 << 5 is table 5. The older layout
            // below holds it at byte 55 instead of 70, and the tone at 31 instead of 46.
            r[70] = 5 << 5;
        } else {
            r[31] = 9;
            r[55] = 5 << 5;
        }
    }
    return f;
}

TEST_F(RadioFileOtherRadio, ChannelsThatFitAreTakenOverAFreshDocument) {
    for (int version : {5, 4}) {
        SCOPED_TRACE(version);
        Doc t;
        t.FillDocument(60);
        const Bytes f = OtherRadioFile(version, 500, 1, 50, 1);
        ASSERT_TRUE(t.Load(f));
        EXPECT_FALSE(t.doc.forThisRadio);
        EXPECT_EQ(t.doc.sourceTag, "NewFile");
        // Before channels are taken, the document is made new: the working image is kept as a new
        // image, copied for transfer and decoded. What the file does not supply is then the
        // program's default and not the old document's data.
        EXPECT_EQ(t.doc.keptKinds, std::vector<int>{kKeepNewImage});
        EXPECT_EQ(t.doc.decoded, t.doc.working);
        EXPECT_EQ(t.doc.transfer, t.doc.working);
        EXPECT_EQ(+t.data->memories[0].rxFrequency, 144000000u);
        EXPECT_EQ(+t.data->memories[499].rxFrequency, 144000000u + 499 * 12500);
        EXPECT_EQ(+t.data->memories[500].rxFrequency, FakeFileDocument::kFreshHz);
        // PMS records come after the 500 memories in the file, so PMS index 49 is record 549.
        // Index 50 was not in the file and keeps the fresh frequency, as do the VFO and Home
        // channels.
        EXPECT_EQ(+t.data->pms[49].rxFrequency, 144000000u + 549 * 12500);
        EXPECT_EQ(+t.data->pms[50].rxFrequency, FakeFileDocument::kFreshHz);
        EXPECT_EQ(+t.data->vfos[0].rxFrequency, FakeFileDocument::kFreshHz);
        EXPECT_EQ(+t.data->homeB[4].rxFrequency, FakeFileDocument::kFreshHz);
        // 500 memories and 50 PMS channels, each fitted to this radio once.
        EXPECT_EQ(t.doc.conformCalls, 550);
        ASSERT_EQ(t.doc.toneCalls.size(), 550u);
        // Memories pass the file record's tone table, PMS its CTCSS byte; both with the document's code.
        EXPECT_EQ(t.doc.toneCalls[0].fileCode, 5);
        EXPECT_EQ(t.doc.toneCalls[0].documentCode, 2);
        EXPECT_EQ(t.doc.toneCalls[500].fileCode, 9);
        EXPECT_EQ(t.data->memories[0].ctcssTone, 109);
        EXPECT_EQ(std::string(t.data->imageTag, 9), "NEWIMAGE-");
        EXPECT_EQ(t.data->fileHeader[37], 5);
        EXPECT_STREQ(reinterpret_cast<const char*>(&t.data->fileHeader[1]), "Yaesu FTM-300");
        EXPECT_EQ(t.data->fileHeader[93], FileHeaderChecksum(t.data->fileHeader));
        EXPECT_TRUE(t.doc.shown.empty());
    }
}

TEST_F(RadioFileOtherRadio, OurNameWithAWrongChecksumIsTakenOverAsAnotherRadiosFileAndTheUserIsTold) {
    Doc source;
    source.FillDocument(62);
    // The rest of the source is random, so one known frequency is needed to see that the memories
    // were read.
    source.data->memories[7].rxFrequency = 145525000;
    Bytes f = source.Save();
    // The name is right and the checksum is not. Such a file is not trusted as a whole: memories
    // and PMS channels are taken, and the VFOs keep their fresh values.
    f[93] ^= 0x55;
    FillDocument(63);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ASSERT_TRUE(Load(f));
    EXPECT_FALSE(doc.forThisRadio);
    EXPECT_EQ(+data->memories[7].rxFrequency, 145525000u);
    EXPECT_EQ(+data->vfos[0].rxFrequency, FakeFileDocument::kFreshHz);
    // 999 memories and 100 PMS channels: the sections of a full file of this radio fit exactly.
    EXPECT_EQ(doc.conformCalls, 1099);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(
        boxes.Calls()[0].text,
        "The file My radio.FTM300 is damaged: its header fails its check.\n\n"
        "Its memory and PMS channels were read. Its radio settings, DTMF memories, Home and VFO channels "
        "and its copy of the radio's image were not read: the document holds the program's defaults for "
        "them.\n\nThe document is untitled: save it under a new name to keep the damaged file as it is.");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    EXPECT_EQ(boxes.Calls()[0].style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(RadioFileOtherRadio, OurDamagedFileWhoseSectionsDoNotFitIsShownInTheViewerAndTheUserIsTold) {
    Doc source;
    source.FillDocument(64);
    Bytes f = source.Save();
    f[56] = 2; // two memory sheets, and the checksum is off
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ASSERT_TRUE(Load(f));
    EXPECT_EQ(doc.shown, f);
    // The document has been made new even though nothing was taken from the file, so its earlier
    // content is gone. The load still counts as successful, and the message explains why.
    EXPECT_EQ(+data->memories[0].rxFrequency, FakeFileDocument::kFreshHz);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("The file My radio.FTM300 is damaged"))
        << boxes.Calls()[0].text;
    EXPECT_TRUE(boxes.Calls()[0].text.Contains("Nothing of it was read into the document"))
        << boxes.Calls()[0].text;
}

TEST_F(RadioFileOtherRadio, AnotherRadiosFileIsTakenOverWithoutAWord) {
    plat::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(Load(OtherRadioFile(5, 100, 1, 50, 1)));
    EXPECT_FALSE(doc.forThisRadio);
    // A warning is for damaged files of this radio; a file that plainly belongs to another one
    // gives none.
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(RadioFileOtherRadio, Version2ChannelsInUseAreTakenOver) {
    Bytes f(258795, 0);
    f[0] = 94;
    std::memcpy(&f[1], "Old Radio", 10);
    f[37] = 2;
    // Counts are set but the section offsets stay zero. In version 2 the sections are at fixed
    // places, 94 and 88006, so the offsets are not needed.
    plat::PutLE32(&f[52], 999);
    f[56] = 1;
    plat::PutLE32(&f[61], 100);
    f[65] = 1;
    const Bytes used = Record88(145600000, true), unused = Record88(145700000, false);
    std::copy(used.begin(), used.end(), f.begin() + 94 + 3 * 88);
    std::copy(unused.begin(), unused.end(), f.begin() + 94 + 4 * 88);
    std::copy(used.begin(), used.end(), f.begin() + 88006 + 99 * 88);
    ASSERT_TRUE(Load(f));
    EXPECT_EQ(+data->memories[3].rxFrequency, 145600000u);
    // The unused record is passed over, so the fresh channel stays. This differs from a version 2
    // file of this radio, where records not in use are converted too.
    EXPECT_EQ(+data->memories[4].rxFrequency, FakeFileDocument::kFreshHz);
    EXPECT_EQ(+data->pms[99].rxFrequency, 145600000u);
    EXPECT_EQ(doc.conformCalls, 2);
    ASSERT_EQ(doc.toneCalls.size(), 2u);
    EXPECT_EQ(doc.toneCalls[0].tone, 8);
    // For version 2 the tone itself is also passed as the file's code, 8 in both places, where
    // later memories pass their tone table.
    EXPECT_EQ(doc.toneCalls[0].fileCode, 8);
    EXPECT_EQ(doc.toneCalls[0].documentCode, 2);
}

TEST_F(RadioFileOtherRadio, SectionsThatDoNotFitOpenTheViewerAndLeaveAFreshDocument) {
    // Each case breaks one limit: a second memory sheet, no PMS sheet, 1000 memories where 999
    // fit, and 101 PMS channels where 100 fit. The last two go just one beyond.
    const Bytes cases[] = {OtherRadioFile(5, 100, 2, 50, 1), OtherRadioFile(5, 100, 1, 50, 0),
                           OtherRadioFile(5, 1000, 1, 50, 1), OtherRadioFile(5, 100, 1, 101, 1)};
    for (const Bytes& f : cases) {
        Doc t;
        t.FillDocument(61);
        ASSERT_TRUE(t.Load(f));
        EXPECT_EQ(t.doc.shown, f);
        EXPECT_EQ(+t.data->memories[0].rxFrequency, FakeFileDocument::kFreshHz);
        EXPECT_EQ(+t.data->pms[0].rxFrequency, FakeFileDocument::kFreshHz);
        // When one section does not fit, the other is not taken either: no channel was fitted to
        // this radio.
        EXPECT_EQ(t.doc.conformCalls, 0);
        EXPECT_FALSE(t.doc.forThisRadio);
    }
}

// Clone files.
struct CloneFile : Fixture {
    std::string Write(const std::string& text) {
        const std::string path = suitetest::MakeTempDir("clone") + "/Radio.icf";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path is used. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The data line of n bytes of the image from at, with its count as written.
    static std::string Line(const Bytes& image, size_t at, size_t n, const std::string& count) {
        static const char hex[] = "0123456789ABCDEF";
        char address[8];
        // Addresses have four hex digits, so they wrap: byte 0x10000 of the image is written as
        // 0000 again. A reader cannot place data by the address alone.
        std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(at & 0xFFFF));
        std::string text = address + count;
        for (size_t i = at; i < at + n; ++i) {
            text += hex[image[i] >> 4];
            text += hex[image[i] & 15];
        }
        return text + "\r\n";
    }
    // Data lines of 32 bytes that carry the image.
    static std::string Lines(const Bytes& image, size_t bytes) {
        std::string text;
        // At 32 bytes a line a whole image takes 98304 / 32 = 3072 lines.
        for (size_t at = 0; at < bytes; at += 32)
            text += Line(image, at, 32, "20");
        return text;
    }
    static Bytes Image() {
        Bytes image(kImageSize);
        FillRandom(image.data(), image.size(), 70);
        // The model text is what the open checks, so it must be in place over the random bytes.
        std::memcpy(image.data(), "AH071", 5);
        return image;
    }
    // Opening the text into a filled document is refused with the message, and changes nothing.
    void ExpectRefused(const std::string& text, const wxString& message) {
        Doc t;
        t.FillDocument(71);
        const Bytes before = t.Snapshot();
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_FALSE(t.file.OpenCloneFile(Write(text)));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, message);
        EXPECT_EQ(boxes.Calls()[0].caption, "File Open error");
        EXPECT_EQ(t.Snapshot(), before);
        // A refusal must also leave no trace outside the document: no variant set and no
        // configuration stored, as later writes take their identity from there.
        EXPECT_TRUE(t.doc.variants.empty());
        EXPECT_FALSE(t.configuration.HasRadioConfiguration()) << "no configuration is stored";
        EXPECT_TRUE(t.doc.decoded.empty());
    }
};

TEST_F(CloneFile, TheImageIsDecodedAsIfReadFromTheRadio) {
    const Bytes image = Image();
    const std::string path = Write("00000000\r\n#Comment=x\r\n" + Lines(image, kImageSize) + "#CD=1234\r\n");
    EXPECT_TRUE(Ftm300RadioFile::IsCloneFile(path));
    ASSERT_TRUE(file.OpenCloneFile(path));
    EXPECT_EQ(doc.decoded, image);
    // The copy is kept as an old image, not as one read from the radio. It can still serve as the
    // base of a write.
    EXPECT_EQ(doc.keptKinds, std::vector<int>{kKeepOldImage});
    EXPECT_EQ(Bytes(data->readImage, data->readImage + kImageSize), image);
    EXPECT_EQ(doc.sourceTag, "ReadRadio");
    ASSERT_EQ(doc.variants.size(), 1u);
    EXPECT_EQ(VariantByteOf(doc.variants[0]), image[kVariantByte]);
    // The image's identity is now the stored radio configuration.
    BYTE identity[image::kIdentitySize] = {};
    configuration.GetRadioVariant(identity, false);
    EXPECT_EQ(Bytes(identity, identity + sizeof identity),
              Bytes(image.begin(), image.begin() + sizeof identity));
    // The document did not come from a radio file, so it is marked as changed and can be saved as
    // one.
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.dumps, std::vector<std::string>{"FromICFFile.deb"});
    EXPECT_EQ(doc.afterOpened, 1);
    EXPECT_EQ(std::memcmp(data->fileHeader, Header(5).data(), 94), 0);
}

TEST_F(CloneFile, CountsAreReadOnTheCharacterCodesAndDataPastTheImageIsLeft) {
    const Bytes image = Image();
    // "1:" counts 16 + 10 = 26 bytes; the next line's address follows on at 001A.
    std::string text = "00000000\n" + Line(image, 0, 26, "1:");
    // The short first line moves the others off their usual addresses. From 26, 3071 lines of 32
    // bytes reach 98298, and the line after the loop brings the last 6.
    size_t at = 26;
    for (; at + 32 <= kImageSize; at += 32)
        text += Line(image, at, 32, "20");
    text += Line(image, at, kImageSize - at, "06");
    ASSERT_TRUE(file.OpenCloneFile(Write(text + "#CD=\n")));
    EXPECT_EQ(doc.decoded, image);

    // More data than an image holds stops at its end.
    Doc t;
    Bytes big = image;
    // 64 further lines of another value, 2048 bytes past the end. They must neither be written nor
    // make the file fail.
    big.resize(kImageSize + 64 * 32, 0x5A);
    ASSERT_TRUE(t.file.OpenCloneFile(Write("00000000\n" + Lines(big, big.size()))));
    EXPECT_EQ(t.doc.decoded, image);
}

// A damaged line would shift every later byte, a short file would leave the rest of the image empty.
TEST_F(CloneFile, DamagedLinesAndShortFilesAreRefusedAndChangeNothing) {
    const Bytes image = Image();
    const std::string start = "00000000\n";
    const std::string whole = Lines(image, kImageSize);
    // A line has 4 + 2 + 64 + 2 = 72 characters, and since the lines are equally long, multiples
    // of this cut the text at line starts. In the damaged counts below, ':' has the value 10, so
    // ":0" asks for 160 bytes, and '-' gives -3, a negative count.
    const size_t second = whole.find('\n') + 1; // where the line of address 0020 begins
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a count on the character codes that the line does not hold",
         start + "00002000004148303731" + std::string(50, '1') + "\n" + "0020:0ABCD\n" +
             whole.substr(2 * second)},
        {"a negative count", start + whole.substr(0, second) + "0020-0FFFF\n" + whole.substr(second)},
        {"a file that ends early", start + Lines(image, 256)},
        {"an end mark before the image is whole",
         start + Lines(image, 256) + "#CD=\n" + whole.substr(256 / 32 * second)},
        {"only its first line", start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(c.text, DocGetResString(4228));
    }
}

TEST_F(CloneFile, AnotherRadiosFilesAreRefusedAndChangeNothing) {
    const Bytes image = Image();
    Bytes otherImage = image;
    std::memcpy(otherImage.data(), "AH099", 5);
    // The message names what was expected and then what was found. It is used for the first line
    // of the file, where an empty file gives an empty text, and for the model in the image, which
    // is known once the lines have been decoded.
    const struct {
        std::string text;
        wxString message;
    } cases[] = {
        {"31460001\r\n" + Lines(image, 256), wxString::Format(DocGetResString(4230), "00000000", "31460001")},
        {"", wxString::Format(DocGetResString(4230), "00000000", "")},
        {"00000000\r\n" + Lines(otherImage, kImageSize),
         wxString::Format(DocGetResString(4230), "AH071", "AH099")},
    };
    for (const auto& c : cases)
        ExpectRefused(c.text, c.message);
}

TEST_F(CloneFile, AMissingFileOrAFailedDecodeLeavesTheDocument) {
    EXPECT_FALSE(file.OpenCloneFile(suitetest::MakeTempDir("clone") + "/missing.icf"));

    FillDocument(72);
    const Bytes before = Snapshot();
    // The fake throws after it has reset the records, so the unchanged snapshot at the end shows
    // that the document was put back as it was.
    doc.throwOnDecode = true;
    const std::string path = Write("00000000\n" + Lines(Image(), kImageSize));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(file.OpenCloneFile(path));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "An error occurred opening the file:\n" + path + ".");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    EXPECT_EQ(Snapshot(), before);
}

TEST(RadioFileNames, CloneFilesAreKnownByTheirExtensionInAnyCase) {
    EXPECT_TRUE(Ftm300RadioFile::IsCloneFile("/a/b.ICF"));
    EXPECT_TRUE(Ftm300RadioFile::IsCloneFile("b.icf"));
    EXPECT_TRUE(Ftm300RadioFile::IsCloneFile("x.y.Icf"));
    // The extension must match as a whole: a longer one does not count, nor does a name that has
    // the letters but no dot.
    EXPECT_FALSE(Ftm300RadioFile::IsCloneFile("b.icfx"));
    EXPECT_FALSE(Ftm300RadioFile::IsCloneFile("icf"));
    EXPECT_FALSE(Ftm300RadioFile::IsCloneFile("b.FTM300"));
}

} // namespace
} // namespace tunerdeck
