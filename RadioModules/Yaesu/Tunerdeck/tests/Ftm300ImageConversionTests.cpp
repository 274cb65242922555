// The memory image to the document data block and back, the factory image, the image a write starts
// from, the document's set-up and the repair of files of older builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>

#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ImageConversion.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"
#include "Services/ISettingsStore.h"

using namespace tunerdeck;
using tunerdeck::test::FakeDocumentServices;

namespace {

using Bytes = std::vector<BYTE>;

// Returns a new vector per call, so a test can change its copy without touching the shared factory
// bytes. It copies kImageSize bytes from variant 0, which has an image; variant 6 gives a null
// pointer and could not be copied this way.
Bytes Factory() {
    return Bytes(GetFactoryImage(0), GetFactoryImage(0) + kImageSize);
}

// 64-bit FNV-1a: pins the factory image.
uint64_t Fingerprint(const BYTE* data, size_t size) {
    // The offset basis, then XOR before multiply, make this the 1a form. The uint64_t product
    // wraps modulo 2^64, which the algorithm relies on. Multiplying by an odd number loses
    // nothing, so two inputs of equal length that differ in one byte cannot give the same result.
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 0x100000001B3ull;
    return h;
}

// Regions of the image that the document never reads.
constexpr std::pair<int, int> kUnmapped[] = {{0x240, 0x280},   {0x400, 0x480},   {0x565, 0x56D},
                                             {0x6800, 0x6A80}, {0x6FD0, 0x7200}, {0x7380, 0x7390},
                                             {0x7BD0, 0x7E00}};

// A simplex channel in use with the other fields zero. Tests set just the fields they are about,
// and a mismatch after a round trip points at those.
StdMemory Channel(DWORD rx) {
    StdMemory m{};
    m.inUse = 1;
    m.rxFrequency = m.txFrequency = rx;
    m.column57Value = 12; // 1500 Hz
    return m;
}

// Members are initialised in the order they are declared, and that order matters here: the codec
// is built on the services, the configuration on the store, and the conversion on the three of
// them. Moving one above what it is built from would use it before it exists.
struct ConversionFixture : ::testing::Test {
    FakeDocumentServices services;
    Ftm300ChannelCodec codec{services};
    std::unique_ptr<svc::ISettingsStore> store =
        svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
    Ftm300RadioConfiguration config{*store};
    Ftm300ImageConversion conversion{services, codec, config};
    // The block is close to half a megabyte, so it is kept on the heap. make_unique
    // value-initialises it, which leaves records, tag and kept image zero until a test sets them.
    std::unique_ptr<Ftm300DocumentData> doc = std::make_unique<Ftm300DocumentData>();

    void Decode(const Bytes& image) { conversion.ImageToDocument(image.data(), *doc); }
    // Encodes over the image a write starts from.
    Bytes Encode(const Bytes& factory = Factory()) {
        // The base must be chosen before the conversion runs, because DocumentToImage writes over
        // it and leaves alone the bytes the document does not map. The base is the document's kept
        // image when its tag says it came from a radio, otherwise the factory bytes passed in.
        Bytes image = PrepareWriteImage(*doc, factory);
        conversion.DocumentToImage(*doc, image.data());
        return image;
    }
    // Tag and bytes have to be set together: PrepareWriteImage looks at the tag to decide whether
    // readImage may serve as the base.
    void KeepAsReadImage(const Bytes& image) {
        std::memcpy(doc->imageTag, kReadImageTag, kImageTagSize);
        std::copy(image.begin(), image.end(), doc->readImage);
    }
    BYTE* Settings() { return doc->radioSettings; }
    // Writes a channel record with its name into an image, as the radio would hold it.
    void PutMemory(Bytes& image, int i, StdMemory m, const char* name = "") {
        // The record is taken by value, so naming it here does not alter the caller's. Record i
        // spans three tables with strides of 16, 16 and 2 bytes: memory index 4 has its channel
        // record at 0x800 + 64 = 0x840.
        m.SetName(name);
        codec.ConvertChannelRecord(&image[image::kMemoryRecords + 16 * i],
                                   &image[image::kMemoryNames + 16 * i],
                                   &image[image::kMemoryNameWords + 2 * i], &m, 0);
    }
};

} // namespace

// ---- Factory image ----

TEST(FactoryImage, HasTheListedFeatures) {
    const Bytes f = Factory();
    // The 11-byte identity block: the model text, then byte 8, from which the radio variant is
    // derived. The stored configuration may overwrite this block on a write.
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 11), (Bytes{'A', 'H', '0', '7', '1', '$', 0, 0, 0, 0x0B, 0x01}));
    // The check byte is left zero in the factory image and is worked out when an image is encoded,
    // so a comparison with an encoded image has to fill it in first.
    EXPECT_EQ(f[0x7F], 0);
    // Memory 1 in use at 144.000 MHz, everything else not in use.
    EXPECT_EQ(f[0x800] & 0x80, 0x80);
    // The frequency is held as decimal digits, two to a byte: 01 44 00 reads as 0144.00 MHz.
    EXPECT_EQ(Bytes(f.begin() + 0x802, f.begin() + 0x805), (Bytes{0x01, 0x44, 0x00}));
    // Starts at 1 because memory 1 is the one in use. The 999 records of 16 bytes end at 0x800 +
    // 15984 = 0x4670, exactly where the PMS records begin.
    for (int i = 1; i < kMemoryCount; ++i)
        ASSERT_EQ(f[0x800 + 16 * i] & 0x80, 0) << "memory " << i + 1;
    for (int i = 0; i < kPmsCount; ++i)
        ASSERT_EQ(f[0x4670 + 16 * i] & 0x80, 0) << "PMS " << i + 1;
    // The range is half open, so each end given below is the first byte after the area.
    auto all = [&](int from, int to, BYTE v) {
        return std::all_of(f.begin() + from, f.begin() + to, [v](BYTE b) { return b == v; });
    };
    // 0x44B0 bytes are 1099 names of 16 bytes: 999 memories followed by 100 PMS channels. The name
    // words below have the same order at two bytes each, 2198 in total.
    EXPECT_TRUE(all(0x10000, 0x144B0, 0xFF)); // memory and PMS names
    EXPECT_TRUE(all(0x4CB0, 0x5546, 0xFF));   // their name words
    EXPECT_TRUE(all(0x3B0, 0x400, 0xFF));     // Home B names
    EXPECT_TRUE(all(0x480, 0x4F0, 0xFF));     // Home A names and the Home name words
    EXPECT_TRUE(all(0x300, 0x390, 0xFF));     // DTMF memories
    EXPECT_TRUE(all(0x6F80, 0x6FD0, 0xCA));
    // One image for variants 0-2, none for variant 6.
    EXPECT_EQ(GetFactoryImage(1), GetFactoryImage(0));
    EXPECT_EQ(GetFactoryImage(2), GetFactoryImage(0));
    EXPECT_EQ(GetFactoryImage(6), nullptr);
}

// The hash covers all kImageSize bytes, so a stray edit shows up even where the feature checks of
// the test above do not look.
TEST(FactoryImage, IsPinned) {
    // Changing the factory image changes every new document: do it on purpose only.
    EXPECT_EQ(Fingerprint(GetFactoryImage(0), kImageSize), 0x0A17BEE39ED10B81ull);
}

// Checks single bytes whose factory value has a meaning on a settings page, mostly "off" or
// "empty" marks. The longest offset, 0x17200 + 4 * 0x200 + 19 * 21 + 20 = 0x17BA3, is the last
// byte of the twentieth 21-byte entry in the fifth block of 0x200, so it also proves that the fill
// reaches the end of that table.
TEST(FactoryImage, SettingsHoldValuesTheirPagesAccept) {
    const Bytes f = Factory();
    const struct {
        int image;
        BYTE value;
        const char* what;
    } cases[] = {
        {0xAF, 0x15, "GPS datum WGS-84"},
        {0x2E0, 0xDC, "P2 Off"},
        {0x2E2, 0xDC, "P4 Off"},
        {0x28F, 3, "LCD brightness Min"},
        {0xB8, 1, "recording band A"},
        {0x2C8, 0xFF, "no call sign"},
        {0x7400, 0xFF, "no Bluetooth device"},
        {0x7200, 0xFF, "no DP-ID entry"},
        {0x6A80, 0xFF, "empty GM message"},
        {0x17200, 0xFF, "no Internet room"},
        {0x17200 + 4 * 0x200 + 19 * 21 + 20, 0xFF, "last Internet room"},
        {0x0A, 1, "last identity byte"},
        {0xA4, 0, "auto power off"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f[c.image], c.value) << c.what;
}

TEST_F(ConversionFixture, FactoryDocumentValidates) {
    Decode(Factory());
    int inUse = 0;
    for (int sheet = 1; sheet <= 5; ++sheet) {
        for (int i = 0; i < GetNumberOfMemoryChannels(sheet); ++i) {
            // Works on a copy, since CheckChannelData corrects the record in place. The comparison
            // with the state before it shows that a decoded factory channel needs no correction.
            StdMemory m = *GetMemoryChannel(*doc, i, sheet);
            if (!m.inUse)
                continue;
            ++inUse;
            // Home rows and the VFOs of each side run through the five bands.
            const int band = sheet == 3 || sheet == 4 ? i : sheet == 5 ? i % kBandCount : -1;
            EXPECT_TRUE(codec.ValidateFrequency(m.rxFrequency, band)) << sheet << "/" << i;
            const StdMemory before = m;
            codec.CheckChannelData(&m);
            EXPECT_EQ(0, std::memcmp(&m, &before, sizeof m)) << sheet << "/" << i;
            EXPECT_LE(m.column57Value, 27) << "user tone in its list, " << sheet << "/" << i;
        }
    }
    // By sheet: one memory, no PMS channel, five Home channels on each of two sheets, and ten
    // VFOs. A changed total means a record is being taken as in use, or skipped, by mistake.
    EXPECT_EQ(inUse, 1 + 0 + 5 + 5 + 10);
    EXPECT_EQ(DWORD{doc->memories[0].rxFrequency}, 144000000u);
    EXPECT_EQ(DWORD{doc->vfos[4].rxFrequency}, 850000000u);
    EXPECT_EQ(doc->homeA[0].operatingMode, 1); // AM on the airband
}

TEST_F(ConversionFixture, FactoryImageComesBackFromItsDocument) {
    Decode(Factory());
    Bytes expected = Factory();
    // Byte 0x7F is the one place where the result may differ from the factory image, which has
    // zero there.
    expected[0x7F] = ImageCheckByte(expected.data());
    EXPECT_EQ(Encode(), expected);
}

// ---- Round trips ----

TEST_F(ConversionFixture, ImageComesBackWholeOverTheReadImage) {
    // A radio image: varied channels, arbitrary settings and arbitrary bytes where the document does
    // not look.
    std::mt19937 rng(300);
    // The generator has a fixed seed, so a failing byte fails again on the next run. Random bytes
    // go in first, and the places the conversion translates or limits are set afterwards to values
    // that can survive the trip.
    Bytes image = Factory();
    for (const SettingsAreaRange& r : kSettingsAreaMap)
        for (int i = 0; i < r.length; ++i)
            image[r.image + i] = static_cast<BYTE>(rng());
    for (auto [from, to] : kUnmapped)
        for (int i = from; i < to; ++i)
            image[i] = static_cast<BYTE>(rng());
    // These two bytes are translated rather than copied. For example, 255 at 0x546 decodes to 4,
    // and setting 3 is written to 0x545 as 10, so a random byte might not come back as it was.
    image[0x545] = 10;
    image[0x546] = 7;
    // Unused DTMF places hold 0xFF. One memory then gets codes ending in 100, which stands for no
    // digit, with a zero after it; even those bytes must come back unchanged.
    std::fill_n(&image[0x300], 0x90, 0xFF);
    const BYTE dtmf[] = {1, 2, 10, 14, 15, 100, 0};
    std::copy(std::begin(dtmf), std::end(dtmf), &image[0x310]);
    // Encoding limits these rows to 0xCA, so a larger random byte would come back changed.
    for (int i = 0x6F80; i < 0x6FD0; ++i)
        image[i] = std::min<BYTE>(image[i], 0xCA);
    std::copy_n(GetFactoryImage(0), 11, image.begin());

    StdMemory a = Channel(146520000);
    a.offsetFrequency = 600000;
    a.offsetDirection = 1;
    a.toneMode = 2;
    a.ctcssTone = 12;
    a.digitalArea[8] = 10;
    a.digitalArea[9] = 20;
    PutMemory(image, 1, a, "REPEATER");
    StdMemory b = Channel(446000000);
    b.offsetFrequency = 5000000;
    b.operatingMode = 28;
    b.skip = 1;
    b.SetDcsCode(30);
    // Index 998 is the last memory, which tests the end of the three tables. The name has 17
    // characters, one more than its 16-byte place in the image, so an overlong name must not spill
    // into the neighbouring record.
    PutMemory(image, 998, b, "LONGER THAN 14 CH");
    StdMemory split = Channel(145000000);
    // Transmit lies 2 MHz above receive, and the offset field agrees with that difference. The
    // channel is given no name, so the round trip also covers an empty one.
    split.txFrequency = 147000000;
    split.offsetFrequency = 2000000;
    split.offsetDirection = 5;
    split.step = 9;
    PutMemory(image, 500, split);
    // A limit pair.
    StdMemory low = Channel(144100000), high = Channel(144500000);
    low.offsetFrequency = high.offsetFrequency = 600000;
    low.SetName("LO");
    // PMS channels continue the memory name tables. With 999 memories before them, the first PMS
    // name is at 0x10000 + 16 * 999 = 0x13E70 and its name word at 0x4CB0 + 2 * 999 = 0x547E; the
    // second pair of addresses is 16 and 2 bytes further.
    codec.ConvertChannelRecord(&image[0x4670], &image[0x13E70], &image[0x547E], &low, 0);
    codec.ConvertChannelRecord(&image[0x4680], &image[0x13E80], &image[0x5480], &high, 0);
    // Unused records keep whatever the radio holds there.
    for (int i = 600; i < 610; ++i)
        image[0x800 + 16 * i + 5] = static_cast<BYTE>(rng() & 0x7F);
    image[0x4670 + 16 * 50] = 0x80; // in use, but marked unset
    image[0x4670 + 16 * 50 + 3] = 0xCA;
    // Must come after the last change to the bytes below 0x7F, because the check byte is their
    // sum.
    image[0x7F] = ImageCheckByte(image.data());

    config.GetRadioVariant(image.data(), true); // the radio was read
    Decode(image);
    // Without the kept image the write would start from the factory bytes, and the random bytes in
    // the unmapped regions would be lost.
    KeepAsReadImage(image);
    EXPECT_EQ(doc->memories[1].GetName(), "REPEATER");
    EXPECT_EQ(doc->pms[0].GetName(), "LO");
    EXPECT_FALSE(doc->pms[50].inUse);
    const Bytes back = Encode();
    // Compares byte by byte and stops at the first difference, which gives its address in hex
    // instead of printing two whole images.
    for (int i = 0; i < kImageSize; ++i)
        ASSERT_EQ(back[i], image[i]) << std::hex << "image byte 0x" << i;
}

TEST_F(ConversionFixture, WriteStartsFromTheReadImageWhenTheDocumentKeepsOne) {
    Bytes read = Factory();
    read[0x400] = 0x42; // a place the document does not map
    Decode(read);
    // A new document's image is the factory's; a clone file's is the radio's own.
    const std::pair<const char*, bool> tags[] = {{"NEWIMAGE-", false}, {"OLDIMAGE-", true}};
    // The two predicates are not the same: an image from a clone file counts as a radio's image,
    // and so as a base for writing, but not as one read from the radio. A new document's image is
    // neither.
    for (const auto& [tag, radios] : tags) {
        std::memcpy(doc->imageTag, tag, kImageTagSize);
        std::copy(read.begin(), read.end(), doc->readImage);
        EXPECT_EQ(PrepareWriteImage(*doc, Factory()), radios ? read : Factory()) << tag;
        EXPECT_EQ(HoldsRadioImage(*doc), radios) << tag;
        EXPECT_FALSE(HoldsReadImage(*doc)) << tag;
    }
    KeepAsReadImage(read);
    EXPECT_EQ(PrepareWriteImage(*doc, Factory()), read);
    EXPECT_EQ(Encode()[0x400], 0x42);
    // Variant 6 has no factory image: the base is all zero without a read image.
    std::memcpy(doc->imageTag, "NEWIMAGE-", kImageTagSize);
    EXPECT_EQ(PrepareWriteImage(*doc, Bytes(kImageSize, 0)), Bytes(kImageSize, 0));
}

TEST_F(ConversionFixture, ChannelsDeletedSinceTheReadDoNotComeBack) {
    Bytes read = Factory();
    PutMemory(read, 4, Channel(146520000), "GONE");
    StdMemory limit = Channel(144100000);
    codec.ConvertChannelRecord(&read[0x4670], &read[0x13E70], &read[0x547E], &limit, 0);
    Decode(read);
    KeepAsReadImage(read);
    ASSERT_TRUE(doc->memories[4].inUse);
    doc->memories[4] = StdMemory{};
    doc->pms[0] = StdMemory{};
    doc->memories[0] = StdMemory{}; // memory 1 stays as the radio holds it
    // The base is the read image, where both deleted channels still have their in-use bit set. The
    // encoder therefore has to clear that bit itself; merely skipping empty records would bring
    // the channels back.
    const Bytes image = Encode();
    EXPECT_EQ(image[0x800 + 16 * 4] & 0x80, 0);
    EXPECT_EQ(image[0x4670] & 0x80, 0);
    // Memory 1 is the exception: emptying it in the document does not clear its in-use bit in the
    // image.
    EXPECT_EQ(image[0x800] & 0x80, 0x80);
    Decode(image);
    EXPECT_FALSE(doc->memories[4].inUse);
    EXPECT_FALSE(doc->pms[0].inUse);
}

// ---- Edge cases of the conversion ----

TEST_F(ConversionFixture, MemoryNotInUseStaysEmptyAndLeavesTheFactoryRecord) {
    Bytes image = Factory();
    PutMemory(image, 4, Channel(146520000));
    // Clears just the in-use bit and leaves a full record behind it, so the zero frequency below
    // proves that the decoder does not read a record that is not in use.
    image[0x800 + 16 * 4] &= 0x7F;
    Decode(image);
    EXPECT_FALSE(doc->memories[4].inUse);
    EXPECT_EQ(DWORD{doc->memories[4].rxFrequency}, 0u);
    const Bytes back = Encode();
    // 0x840 is the record of memory index 4. No image is kept here, so the base is the factory's,
    // and an empty channel must leave those 16 bytes as they are.
    EXPECT_TRUE(std::equal(back.begin() + 0x840, back.begin() + 0x850, Factory().begin() + 0x840));
}

// Each kind of record has its own test for being present. A PMS record needs its in-use bit and
// must not have 0xCA in byte 3, a Home record needs a frequency in bytes 2 to 4, and a VFO record
// is taken even when it is zero throughout.
TEST_F(ConversionFixture, WhichRecordsAreRead) {
    Bytes image = Factory();
    StdMemory limit = Channel(144100000);
    codec.ConvertChannelRecord(&image[0x4670], &image[0x13E70], &image[0x547E], &limit, 0);
    codec.ConvertChannelRecord(&image[0x4680], &image[0x13E80], &image[0x5480], &limit, 0);
    image[0x4680 + 3] = 0xCA;                      // PMS 2: 0xCA in byte 3
    std::fill_n(&image[0x1A0 + 16 * 2 + 2], 3, 0); // Home A 3: no frequency
    std::fill_n(&image[0x100 + 16 * 7], 16, 0);    // VFO 8: nothing at all
    Decode(image);
    EXPECT_TRUE(doc->pms[0].inUse);
    EXPECT_FALSE(doc->pms[1].inUse);
    EXPECT_FALSE(doc->homeA[2].inUse);
    EXPECT_TRUE(doc->homeB[2].inUse);
    EXPECT_TRUE(doc->vfos[7].inUse);
    EXPECT_EQ(DWORD{doc->vfos[7].rxFrequency}, 0u);
}

TEST_F(ConversionFixture, HomeAndVfoRecordsAreWrittenOutOfUseWithTheirNames) {
    Decode(Factory());
    doc->homeB[1].SetName("HOME");
    Bytes image = Factory();
    image[0x4D0 + 12] = 0; // between the two sets of name words
    // Calls the conversion directly over a base of its own instead of using Encode, so that the
    // zero planted at 0x4DC is part of the base.
    const Bytes out = [&] {
        Bytes base = image;
        conversion.DocumentToImage(*doc, base.data());
        return base;
    }();
    EXPECT_EQ(Bytes(out.begin() + 0x3C0, out.begin() + 0x3C4), (Bytes{'H', 'O', 'M', 'E'}));
    // Name words for Home B start at 0x4E0, so index 1 is at 0x4E2. An empty name has 0xFFFF; here
    // the top four bits are clear, as many as "HOME" has letters.
    EXPECT_EQ(plat::GetBE16(&out[0x4E2]), 0x0FFF);
    // The planted zero has become 0xFF: the gap between the two sets of words is filled when names
    // are written.
    EXPECT_EQ(out[0x4DC], 0xFF);
    for (int r = 0x100; r < 0x240; r += 16)
        EXPECT_EQ(out[r] & 0x80, 0) << std::hex << r;
}

TEST_F(ConversionFixture, OneMemberOfAnAllSkippedMemoryGroupIsWrittenUnskipped) {
    Decode(Factory());
    // Three memories form one group, marked by digitalArea[2], and all are skipped. Index 5 is
    // skipped too but belongs to no group, so the group rule must leave it alone.
    for (int i : {3, 7, 9}) {
        doc->memories[i] = Channel(146520000);
        doc->memories[i].skip = 1;
        doc->memories[i].digitalArea[2] = 1;
    }
    doc->memories[5] = Channel(146520000);
    doc->memories[5].skip = 1;
    Bytes image = Encode();
    // In this byte 0x20 is the skip bit and 0x10 the group bit. The first member of the group
    // loses its skip bit (0x10), the others keep both (0x30), and the channel outside a group has
    // skip alone (0x20).
    EXPECT_EQ(image[0x800 + 16 * 3] & 0x30, 0x10);
    EXPECT_EQ(image[0x800 + 16 * 7] & 0x30, 0x30);
    EXPECT_EQ(image[0x800 + 16 * 9] & 0x30, 0x30);
    EXPECT_EQ(image[0x800 + 16 * 5] & 0x30, 0x20);

    // With one member not skipped, or no member at all, nothing changes.
    doc->memories[9].skip = 0;
    image = Encode();
    EXPECT_EQ(image[0x800 + 16 * 3] & 0x30, 0x30);
    for (int i : {3, 7, 9})
        doc->memories[i].digitalArea[2] = 0;
    image = Encode();
    EXPECT_EQ(image[0x800 + 16 * 3] & 0x30, 0x20);
}

TEST_F(ConversionFixture, DtmfMemoriesTravelAsCodes) {
    Decode(Factory());
    // Texts take 33 bytes each from settings offset 82, while the image has 16 codes per memory
    // from 0x300. Index 2 is thus at 148 in the settings and at 0x320 in the image, where A, * and
    // # become 10, 14 and 15 and 0xFF fills the rest.
    std::strcpy(reinterpret_cast<char*>(Settings() + 82 + 33 * 2), "12A*#");
    std::strcpy(reinterpret_cast<char*>(Settings() + 82 + 33 * 8), "0123456789ABCD*# EXTRA");
    std::strcpy(reinterpret_cast<char*>(Settings() + 82 + 33 * 9), "999"); // memory 10: not in the image
    const Bytes image = Encode();
    const Bytes expected = {1,    2,    10,   14,   15,   0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(image.begin() + 0x320, image.begin() + 0x330), expected);
    EXPECT_EQ(Bytes(image.begin() + 0x380, image.begin() + 0x390),
              (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(std::all_of(image.begin() + 0x390, image.begin() + 0x3B0, [&](BYTE b) { return b == 0; }));

    Decode(image);
    EXPECT_STREQ(reinterpret_cast<const char*>(Settings() + 82 + 33 * 2), "12A*#");
    // Sixteen codes fill the image's place completely, with no room for an end mark, so the
    // decoder has to stop at 16 by itself. The text after the sixteenth digit is gone.
    EXPECT_STREQ(reinterpret_cast<const char*>(Settings() + 82 + 33 * 8), "0123456789ABCD*#");
    // The tenth text has no place in the image, and decoding empties it instead of keeping the old
    // "999".
    EXPECT_EQ(Settings()[82 + 33 * 9], 0);
}

TEST_F(ConversionFixture, ChoiceBytesAndCodedRows) {
    Bytes image = Factory();
    image[0x545] = 7; // not one of the radio's values: kept as it is
    image[0x546] = 255;
    Decode(image);
    EXPECT_EQ(Settings()[1191], 7);
    EXPECT_EQ(Settings()[1192], 4);
    Settings()[1191] = 3;
    Settings()[1192] = 9;
    // Row byte 17 of the settings belongs to image byte 0x6F80 + 17 = 0x6F91. 0xD0 lies above the
    // limit and is written as 0xCA, while 0xCA itself passes unchanged.
    Settings()[8604 + 17] = 0xD0; // a row at 0x6F80
    Settings()[8604 + 18] = 0xCA;
    const Bytes out = Encode();
    EXPECT_EQ(out[0x545], 10);
    EXPECT_EQ(out[0x546], 9);
    EXPECT_EQ(out[0x6F91], 0xCA);
    EXPECT_EQ(out[0x6F92], 0xCA);
}

TEST_F(ConversionFixture, SettingsAreaMapsByteForByte) {
    Bytes image = Factory();
    for (const SettingsAreaRange& r : kSettingsAreaMap) {
        // Marks both ends of each range, so a wrong start or a wrong length shows. This needs
        // ranges of at least two bytes: in a shorter one the second mark would overwrite the
        // first.
        image[r.image] = 0x11;
        image[r.image + r.length - 1] = 0x22;
    }
    Decode(image);
    for (const SettingsAreaRange& r : kSettingsAreaMap) {
        EXPECT_EQ(Settings()[r.record], 0x11) << r.record;
        EXPECT_EQ(Settings()[r.record + r.length - 1], 0x22) << r.record;
    }
    // Fields the settings pages name by both offsets.
    EXPECT_EQ(RecordOffsetOfImage(0x2C8), 874);      // call sign
    EXPECT_EQ(RecordOffsetOfImage(0xA4), 0xF100);    // auto power off
    EXPECT_EQ(RecordOffsetOfImage(0x7400), 0x2BBC);  // Bluetooth devices
    EXPECT_EQ(RecordOffsetOfImage(0x6C0), 0x622);    // full path 1
    EXPECT_EQ(RecordOffsetOfImage(0x17200), 0xE2DC); // Internet rooms
    EXPECT_EQ(RecordOffsetOfImage(0x545), 1191);
    // -1 means that the settings do not hold this byte. That is so for an unmapped place and also
    // for 0x800, which the document keeps as a channel record.
    EXPECT_EQ(RecordOffsetOfImage(0x400), -1);
    EXPECT_EQ(RecordOffsetOfImage(0x800), -1);
}

TEST_F(ConversionFixture, DocumentSideEffectsOfADecode) {
    // Comments come from the services, not from the image, and go back to them on a write, as the
    // end of this test shows.
    services.comments[2] = "from the framework";
    Bytes image = Factory();
    PutMemory(image, 2, Channel(146520000));
    std::memcpy(doc->imageTag, "OLDIMAGE-", kImageTagSize);
    // This byte and the tag are marks: a decode replaces channels and settings but must leave the
    // kept image and its tag alone.
    doc->readImage[5] = 0x99;
    doc->fileHeader[0] = 94;
    Decode(image);
    EXPECT_EQ(doc->memories[2].GetComment(), "from the framework");
    ASSERT_EQ(services.lastChannels.size(), 1u);
    EXPECT_EQ(services.lastChannels[0].first, &doc->vfos[9]);
    EXPECT_EQ(services.lastChannels[0].second, 0u);
    EXPECT_EQ(services.fileHeaderCalls, 1);
    EXPECT_EQ(doc->fileHeader[0], 0); // the header is the document's to fill again
    EXPECT_EQ(std::string(doc->imageTag, kImageTagSize), "OLDIMAGE-");
    EXPECT_EQ(doc->readImage[5], 0x99);

    doc->memories[2].SetComment("kept by the document");
    Encode();
    EXPECT_EQ(services.keptComments[2], "kept by the document");
}

TEST_F(ConversionFixture, KeptImageCanBeDecodedInPlace) {
    Bytes image = Factory();
    PutMemory(image, 0, Channel(146520000), "MINE");
    KeepAsReadImage(image);
    // Source and destination overlap here, as the image lies inside the document being filled. A
    // decoder that cleared the whole document first would wipe its own input.
    conversion.ImageToDocument(doc->readImage, *doc);
    EXPECT_EQ(doc->memories[0].GetName(), "MINE");
    EXPECT_TRUE(HoldsReadImage(*doc));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), doc->readImage));
}

TEST_F(ConversionFixture, IdentityBlockComesFromTheStoredConfiguration) {
    Decode(Factory());
    // None stored: the base's identity block stays.
    Bytes out = Encode();
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 11, Factory().begin()));
    EXPECT_EQ(out[0x7F], static_cast<BYTE>(std::accumulate(out.begin(), out.begin() + 0x7F, 0u)));

    Bytes radio = Factory();
    radio[8] = 1;
    radio[9] = 0x0C;
    config.GetRadioVariant(radio.data(), true);
    out = Encode();
    EXPECT_EQ(out[8], 1);
    EXPECT_EQ(out[9], 0x0C);
    // The check byte must be worked out after the identity has been put in. Bytes 8 and 9 each
    // went up by one, so the sum is two higher than in the first half of the test, and a check
    // byte taken earlier would be wrong.
    EXPECT_EQ(out[0x7F], static_cast<BYTE>(std::accumulate(out.begin(), out.begin() + 0x7F, 0u)));
}

// ---- Document set-up ----

TEST_F(ConversionFixture, NewDocumentTakesTheStoredVariant) {
    Ftm300DocumentSetup setup = SetUpDocument(config);
    EXPECT_EQ(setup.variant, 0);
    EXPECT_EQ(setup.factoryImage, Factory());
    EXPECT_EQ(setup.moduleType, "FTM300");
    EXPECT_EQ(setup.bandCount, 5);
    EXPECT_EQ(setup.baudRate, 38400);

    Bytes radio = Factory();
    radio[8] = 3;
    config.GetRadioVariant(radio.data(), true);
    setup = SetUpDocument(config);
    EXPECT_EQ(setup.variant, 6);
    EXPECT_EQ(setup.variantByte, 3);
    // Variant 6 has no factory image, and the set-up gives a zero-filled one of full size, so
    // later code can use it as a base without a null check.
    EXPECT_EQ(setup.factoryImage, Bytes(kImageSize, 0));
}

// ---- Files of older builds ----

TEST_F(ConversionFixture, FilesOfBuildsBefore19GetTheirDgIdsExchanged) {
    // Builds the same document for each case, from scratch, because the repair changes records in
    // place. An event stamp takes 9 bytes: seven for the time, then the build as a little-endian
    // word; the file-saved stamp is the third.
    auto prepare = [&](WORD build) {
        *doc = Ftm300DocumentData{};
        // The file-saved stamp: 2025-03-14 20:15 by build `build`.
        const BYTE stamp[] = {25, 3, 14, 20, 15, 1, 0};
        std::copy(std::begin(stamp), std::end(stamp), Settings() + 2 * 9);
        plat::PutLE16(Settings() + 2 * 9 + 7, build);
        doc->memories[0] = Channel(146520000);
        doc->memories[0].digitalArea[8] = 10; // TX
        doc->memories[0].digitalArea[9] = 20; // RX
        doc->vfos[3] = doc->memories[0];
        doc->homeB[4] = doc->memories[0];
        doc->pms[1] = doc->memories[0];
        doc->pms[1].digitalArea[8] = 0; // only one set
        doc->memories[7] = doc->memories[0];
        doc->memories[7].inUse = 0;
    };
    prepare(18);
    EXPECT_TRUE(RepairRecordsOfOlderBuilds(*doc));
    for (const StdMemory* m : {&doc->memories[0], &doc->vfos[3], &doc->homeB[4]}) {
        EXPECT_EQ(m->digitalArea[8], 20);
        EXPECT_EQ(m->digitalArea[9], 10);
    }
    // With one of the two IDs at zero nothing is exchanged: an exchange would have put the zero
    // here. The memory not in use is left alone as well.
    EXPECT_EQ(doc->pms[1].digitalArea[9], 20);
    EXPECT_EQ(doc->memories[7].digitalArea[8], 10);

    prepare(19);
    EXPECT_FALSE(RepairRecordsOfOlderBuilds(*doc));
    EXPECT_EQ(doc->memories[0].digitalArea[8], 10);
    EXPECT_EQ(GetEventStampBuild(Settings(), ImageEvent::FileSaved), 19);

    // Records decoded from an image carry no save stamp at all: nothing to repair.
    prepare(0);
    // Build 0 would count as older than 19, so the repair has to look for a stamp first. Without
    // that check, records just decoded from an image would have their correct IDs exchanged.
    std::fill_n(Settings() + 2 * 9, 9, BYTE{0});
    EXPECT_FALSE(HasEventStamp(Settings(), ImageEvent::FileSaved));
    EXPECT_FALSE(RepairRecordsOfOlderBuilds(*doc));
    EXPECT_EQ(doc->memories[0].digitalArea[8], 10);
    EXPECT_EQ(doc->memories[0].digitalArea[9], 20);
}
