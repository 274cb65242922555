// The FTM-300's 16-byte channel record converted to and from StdMemory, and the channel repair.
#include <gtest/gtest.h>

#include <random>

#include "Platform/Packed.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"
#include "Sheetbase/StdMemory.h"

using namespace tunerdeck;
using tunerdeck::test::FakeDocumentServices;

namespace {

using Bytes = std::vector<BYTE>;

// Drives Ftm300ChannelCodec in both directions through one set of buffers: Read fills a fresh
// StdMemory from record, name and word, and Write puts a memory back into them. Tests either lay
// down literal bytes and check the decoded fields, or build a memory with Channel and check the
// bytes. The repair tests call CheckChannelData and ConformChannelData directly on a memory. The
// buffers persist within a test, so a Read after a Write sees what was written. The last test
// looks up channels in the document data without the fixture.
struct RecordFixture : ::testing::Test {
    FakeDocumentServices services;
    Ftm300ChannelCodec codec{services};
    // 0xEE is a filler: a byte that Write skips keeps it and fails a comparison of the whole
    // buffer.
    Bytes record = Bytes(16, 0xEE);
    Bytes name = Bytes(16, 0xEE);
    Bytes word = Bytes(2, 0xEE);

    // Decoding starts from a zeroed memory, so a field the codec leaves alone reads as 0 here.
    StdMemory Read() {
        StdMemory m{};
        codec.ConvertChannelRecord(record.data(), name.data(), word.data(), &m, 1);
        return m;
    }
    // The last argument, 0, selects memory to bytes. The memory comes by value, so the caller's
    // own copy stays as it was.
    void Write(StdMemory m) { codec.ConvertChannelRecord(record.data(), name.data(), word.data(), &m, 0); }
    // An in-use 2 m simplex memory without a name.
    static StdMemory Channel(DWORD rx = 146520000) {
        StdMemory m{};
        m.inUse = 1;
        m.rxFrequency = m.txFrequency = rx;
        m.offsetFrequency = 600000;
        return m;
    }
    void SetNoName() {
        name.assign(16, 0xFF);
        word = {0xFF, 0xFF};
    }
};

} // namespace

using ChannelRecord = RecordFixture;

TEST_F(ChannelRecord, ReadsEveryFieldFromItsBits) {
    // In use, skip, memory group, band 1; AMS, FM Narrow, split; 145.5125 MHz; tone mode 4, step 8;
    // 144.0 MHz transmit; high power bits 1 with tone 12; flag with DCS 100; user tone 10; offset 0x0C;
    // DG-IDs RX 7, TX 9.
    record = {0xB1, 0x64, 0x41, 0x45, 0x51, 0x48, 0x01, 0x44, 0x00, 0x4C, 0xE4, 0x0A, 0x00, 0x0C, 0x07, 0x09};
    SetNoName();
    // Byte 1 is 0x64: bit 6 is AMS, bits 4-5 hold 2 for mode 3, and the low three bits hold 4 for
    // direction 5.
    const StdMemory m = Read();
    EXPECT_EQ(m.inUse, 1);
    EXPECT_EQ(m.mask, 0);
    EXPECT_EQ(DWORD{m.rxFrequency}, 145512500u);
    EXPECT_EQ(DWORD{m.txFrequency}, 144000000u);
    // Taken from the two frequencies, 145512500 - 144000000, and not from the stored 0x0C, which
    // would be 12 x 50 kHz = 600000.
    EXPECT_EQ(DWORD{m.offsetFrequency}, 1512500u);
    EXPECT_EQ(m.offsetDirection, 5);
    EXPECT_EQ(m.digitalArea[0], 1); // AMS
    EXPECT_EQ(m.operatingMode, 3);
    EXPECT_EQ(m.toneMode, 3);
    EXPECT_EQ(m.step, 9);
    EXPECT_EQ(m.ctcssTone, 12);
    EXPECT_EQ(m.txPower, 1);
    EXPECT_EQ(m.dcsCodeLow, 100);
    EXPECT_EQ(m.dcsCodeHigh, 0);
    EXPECT_EQ(m.column25Flag, 1);
    EXPECT_EQ(m.skip, 1);
    // The field holds the value plus 3: 10 in byte 11 reads as 7.
    EXPECT_EQ(m.column57Value, 7);
    EXPECT_EQ(m.digitalArea[2], 1); // memory group
    EXPECT_EQ(m.digitalArea[9], 7); // byte 85, RX DG-ID
    EXPECT_EQ(m.digitalArea[8], 9); // byte 84, TX DG-ID
    EXPECT_EQ(m.GetName(), "");
    EXPECT_EQ(services.normalizeCalls, 1);
}

TEST_F(ChannelRecord, WritesEveryFieldToItsBits) {
    StdMemory m = Channel(145512500);
    m.txFrequency = 144000000;
    // Not a whole number of 50 kHz steps: 1512500 / 50000 = 30.25, so byte 13 holds 30, 0x1E.
    // Reading a split recomputes the offset from the frequencies and does not need the lost
    // remainder.
    m.offsetFrequency = 1512500;
    m.offsetDirection = 5;
    m.digitalArea[0] = 1;
    m.operatingMode = 3;
    m.toneMode = 3;
    m.step = 9;
    m.ctcssTone = 12;
    m.txPower = 1;
    m.dcsCodeLow = 100;
    m.column25Flag = 1;
    m.skip = 1;
    m.column57Value = 7;
    m.digitalArea[2] = 1;
    m.digitalArea[9] = 7;
    m.digitalArea[8] = 9;
    // Fields the record has no room for stay out of it.
    m.mask = 1;
    m.showName = 1;
    m.halfDeviation = 1;
    m.column26Flag = 1;
    m.reserved50Bit7 = 1;
    m.dcsCodeHigh = 3;
    m.digitalArea[1] = 0xFF;
    Write(m);
    EXPECT_EQ(record, (Bytes{0xB1, 0x64, 0x41, 0x45, 0x51, 0x48, 0x01, 0x44, 0x00, 0x4C, 0xE4, 0x0A, 0x00,
                             0x1E, 0x07, 0x09}));
    EXPECT_EQ(name, Bytes(16, 0xFF));
    EXPECT_EQ(word, (Bytes{0xFF, 0xFF}));
}

TEST_F(ChannelRecord, SimplexWithoutOffsetTakesTheBandPlanOffset) {
    StdMemory m = Channel(146520000);
    m.offsetFrequency = 0;
    Write(m);
    // Bytes 12 and 13 hold the offset in 50 kHz steps: 600000 / 50000 = 12, 0x0C. The services
    // supply the 600000 because the memory has 0.
    EXPECT_EQ(record[12], 0x00);
    EXPECT_EQ(record[13], 0x0C); // 600 kHz
    EXPECT_EQ(record[1] & 0x07, 0);
    EXPECT_EQ(record[0], 0x81); // in use, band 1

    // Only bands 1-3 take it; the airband keeps its zero offset.
    StdMemory air = Channel(118000000);
    air.offsetFrequency = 0;
    Write(air);
    EXPECT_EQ(record[0], 0x80);
    EXPECT_EQ(record[12], 0x00);
    EXPECT_EQ(record[13], 0x00);
}

TEST_F(ChannelRecord, SplitBelowReceiveReadsAPositiveOffset) {
    record = {0x83, 0x04, 0x04, 0x46, 0x00, 0x00, 0x04, 0x41, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00};
    SetNoName();
    // Byte 1 holds 4, a split, and bytes 6-8 hold 441 MHz. DWORD is unsigned, so the offset must
    // be the larger frequency minus the smaller; 441 - 446 would wrap around.
    const StdMemory m = Read();
    EXPECT_EQ(DWORD{m.rxFrequency}, 446000000u);
    EXPECT_EQ(DWORD{m.txFrequency}, 441000000u);
    EXPECT_EQ(DWORD{m.offsetFrequency}, 5000000u);
    EXPECT_EQ(m.offsetDirection, 5);
}

TEST_F(ChannelRecord, MinusAndPlusDeriveTheTransmitFrequency) {
    SetNoName();
    record = {0x81, 0x02, 0x01, 0x46, 0x94, 0x00, 0, 0, 0, 0, 0, 0x03, 0x00, 0x0C, 0, 0};
    StdMemory m = Read();
    EXPECT_EQ(m.offsetDirection, 1);
    EXPECT_EQ(DWORD{m.txFrequency}, 146340000u);
    EXPECT_EQ(DWORD{m.offsetFrequency}, 600000u);
    record[1] = 0x03;
    m = Read();
    EXPECT_EQ(m.offsetDirection, 2);
    EXPECT_EQ(DWORD{m.txFrequency}, 147540000u);
    // Direction values without a meaning read as simplex; the transmit field is only read for split.
    for (BYTE d : {0, 1, 5, 6, 7}) {
        record[1] = d;
        record[6] = 0x01;
        m = Read();
        EXPECT_EQ(m.offsetDirection, 0) << int(d);
        EXPECT_EQ(DWORD{m.txFrequency}, 146940000u) << int(d);
        EXPECT_EQ(DWORD{m.offsetFrequency}, 600000u) << int(d);
    }
}

TEST_F(ChannelRecord, NamesOfFourteenCharactersAndMore) {
    record = {0x81, 0, 0x01, 0x46, 0x52, 0, 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 0};
    // Fourteen characters fill the name part and are the shortest length tested that sets
    // longName; thirteen leave it 0. Characters after the fourteenth go to nameExtension, so a
    // sixteen-character name leaves OP there.
    EncodeChannelName(name.data(), word.data(), "ABCDEFGHIJKLMN", "");
    StdMemory m = Read();
    EXPECT_EQ(plat::ReadUtf16LE(m.Bytes() + offsetof(StdMemory, name), 15), "ABCDEFGHIJKLMN");
    EXPECT_EQ(plat::ReadUtf16LE(m.Bytes() + offsetof(StdMemory, nameExtension), 11), "");
    EXPECT_EQ(m.longName, 1);
    EXPECT_EQ(codec.LastDecodedName(), "ABCDEFGHIJKLMN");

    EncodeChannelName(name.data(), word.data(), "ABCDEFGHIJKLM", "");
    m = Read();
    EXPECT_EQ(m.GetName(), "ABCDEFGHIJKLM");
    EXPECT_EQ(m.longName, 0);

    EncodeChannelName(name.data(), word.data(), "ABCDEFGHIJKLMNOP", "");
    m = Read();
    EXPECT_EQ(plat::ReadUtf16LE(m.Bytes() + offsetof(StdMemory, nameExtension), 11), "OP");
    EXPECT_EQ(m.longName, 1);

    // Writing joins the two parts again.
    Bytes before = name;
    // Cleared first, so the comparison passes only if Write fills the field again.
    name.assign(16, 0);
    Write(m);
    EXPECT_EQ(name, before);
}

TEST_F(ChannelRecord, WithoutANameFieldTheNameIsLeftAlone) {
    record = {0x01, 0, 0x01, 0x46, 0x52, 0, 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 0};
    StdMemory m{};
    m.SetName("VFO");
    // Null name pointers are allowed in both directions. The read leaves the preset name in place
    // and still decodes the frequency, although bit 7 of byte 0 marks the record as not in use.
    codec.ConvertChannelRecord(record.data(), nullptr, nullptr, &m, 1);
    EXPECT_EQ(m.GetName(), "VFO");
    EXPECT_EQ(DWORD{m.rxFrequency}, 146520000u);
    codec.ConvertChannelRecord(record.data(), nullptr, nullptr, &m, 0);
    EXPECT_EQ(record[2], 0x01);
}

TEST_F(ChannelRecord, ToneModeTableBothWays) {
    SetNoName();
    const BYTE read[16] = {0, 1, 2, 8, 3, 15, 14, 9, 10, 11, 0, 0, 0, 0, 0, 0};
    for (int v = 0; v < 16; ++v) {
        record = {0x81, 0, 0x01, 0x46, 0x52, static_cast<BYTE>(v << 4), 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 0};
        EXPECT_EQ(Read().toneMode, read[v]) << v;
    }
    // Inverse of the table above for the ten codes it yields; every other code tried is written as
    // 0. Code 3 is written as 4, and 4 reads as 3, while code 4 itself is lost.
    const struct {
        int code;
        BYTE value;
    } written[] = {{0, 0}, {1, 1},  {2, 2},  {3, 4},  {4, 0},  {5, 0},  {6, 0},  {7, 0}, {8, 3},
                   {9, 7}, {10, 8}, {11, 9}, {12, 0}, {13, 0}, {14, 6}, {15, 5}, {31, 0}};
    for (const auto& w : written) {
        StdMemory m = Channel();
        m.toneMode = w.code;
        Write(m);
        EXPECT_EQ(record[5] >> 4, w.value) << w.code;
    }
}

TEST_F(ChannelRecord, StepTableBothWays) {
    SetNoName();
    const BYTE read[16] = {0, 1, 12, 3, 4, 5, 6, 7, 9, 10, 0, 0, 0, 0, 0, 0};
    for (int v = 0; v < 16; ++v) {
        record = {0x81, 0, 0x01, 0x46, 0x52, static_cast<BYTE>(v), 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 0};
        EXPECT_EQ(Read().step, read[v]) << v;
    }
    // Not quite the inverse: code 8 has no field value of its own and is written as 3, so it comes
    // back as step 3. Code 127 is written as 0.
    const struct {
        int code;
        BYTE value;
    } written[] = {{0, 0}, {1, 1}, {2, 0},  {3, 3},  {4, 4},  {5, 5},  {6, 6},  {7, 7},
                   {8, 3}, {9, 8}, {10, 9}, {11, 0}, {12, 2}, {13, 0}, {127, 0}};
    for (const auto& w : written) {
        StdMemory m = Channel();
        m.step = w.code;
        Write(m);
        EXPECT_EQ(record[5] & 0x0F, w.value) << w.code;
    }
}

TEST_F(ChannelRecord, PowerDirectionAndModeTables) {
    SetNoName();
    // The field runs against the codes: 0 reads as 2 and 2 as 0. Value 3 also reads as 2.
    const BYTE power[4] = {2, 1, 0, 2};
    for (int v = 0; v < 4; ++v) {
        record = {0x81, 0, 0x01, 0x46, 0x52, 0, 0, 0, 0, static_cast<BYTE>(v << 6), 0, 0x03, 0, 0, 0, 0};
        EXPECT_EQ(Read().txPower, power[v]) << v;
    }
    // Codes above 2 are written like code 2, so 15 would come back as 2. ConformChannelData, by
    // contrast, turns a power of 5 into 0.
    for (const auto& [code, value] :
         std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 0}, {3, 0}, {15, 0}}) {
        StdMemory m = Channel();
        m.txPower = code;
        Write(m);
        EXPECT_EQ(record[9] >> 6, value) << code;
    }

    // Codes 3 and 4 share the field values of 1 and 2, so they come back as 1 and 2. Codes 6 and 7
    // become simplex.
    const struct {
        int code;
        BYTE value;
    } directions[] = {{0, 0}, {1, 2}, {2, 3}, {3, 2}, {4, 3}, {5, 4}, {6, 0}, {7, 0}};
    for (const auto& d : directions) {
        StdMemory m = Channel();
        m.offsetDirection = d.code;
        Write(m);
        EXPECT_EQ(record[1] & 0x07, d.value) << d.code;
        // Only a split stores its transmit frequency.
        EXPECT_EQ(record[6] | record[7] | record[8], d.code == 5 ? 0x01 | 0x46 | 0x52 : 0) << d.code;
    }

    // Mode: byte 1 bits 4-5 and byte 11 bits 5-6.
    const struct {
        int code;
        BYTE high;
        BYTE digital;
    } modes[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}, {13, 0, 0}, {28, 0, 2}, {29, 0, 3}};
    for (const auto& md : modes) {
        StdMemory m = Channel();
        m.operatingMode = md.code;
        Write(m);
        EXPECT_EQ((record[1] >> 4) & 3, md.high) << md.code;
        EXPECT_EQ((record[11] >> 5) & 3, md.digital) << md.code;
    }
    // Byte 1 decides first: 1 there means mode 1 even with digital value 3. Byte 1 at 3 reads as
    // mode 0.
    const struct {
        BYTE high;
        BYTE digital;
        int code;
    } readModes[] = {{1, 0, 1}, {1, 3, 1}, {2, 0, 3}, {3, 0, 0}, {0, 0, 0}, {0, 2, 28}, {0, 3, 29}};
    for (const auto& md : readModes) {
        record = {0x81, static_cast<BYTE>(md.high << 4),        0x01, 0x46, 0x52, 0, 0, 0, 0, 0,
                  0,    static_cast<BYTE>(md.digital << 5 | 3), 0,    0,    0,    0};
        EXPECT_EQ(Read().operatingMode, md.code) << int(md.high) << "/" << int(md.digital);
    }
    // Digital value 1 names no mode: the record's mode stays as it was.
    record = {0x81, 0, 0x01, 0x46, 0x52, 0, 0, 0, 0, 0, 0, 0x20 | 3, 0, 0, 0, 0};
    // Read would start from mode 0 and could not tell an untouched field from one set to 0, so
    // this memory starts at 13.
    StdMemory m{};
    m.operatingMode = 13;
    codec.ConvertChannelRecord(record.data(), name.data(), word.data(), &m, 1);
    EXPECT_EQ(m.operatingMode, 13);
}

TEST_F(ChannelRecord, UserToneSkipAndToneModeEdges) {
    SetNoName();
    // User tone field 0 reads as 253; skip codes 0 and 2 write no skip bit.
    record = {0x81, 0, 0x01, 0x46, 0x52, 0xA0, 0, 0, 0, 0, 0, 0x00, 0, 0, 0, 0};
    StdMemory m = Read();
    EXPECT_EQ(m.column57Value, 253);
    EXPECT_EQ(m.toneMode, 0); // high nibble 10
    for (const auto& [skip, bit] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0x20}, {2, 0}}) {
        StdMemory s = Channel();
        s.skip = skip;
        Write(s);
        EXPECT_EQ(record[0] & 0x20, bit) << skip;
    }
    StdMemory t = Channel();
    // 29 + 3 = 32, which leaves 0 in five bits, the same field value that reads back as 253.
    t.column57Value = 29; // 3200 Hz does not fit 5 bits: kept modulo 32
    Write(t);
    EXPECT_EQ(record[11] & 0x1F, 0);
}

TEST_F(ChannelRecord, RandomValidRecordsSurviveARoundTrip) {
    std::mt19937 rng(20261217);
    auto pick = [&rng](std::initializer_list<int> values) {
        return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng));
    };
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Frequencies the field can hold exactly and the radio accepts.
    auto frequency = [&] {
        for (;;) {
            const DWORD hz = static_cast<DWORD>(uniform(10800, 99999)) * 10000 +
                             pick({0, 1250, 1666, 2500, 3333, 3750, 5000, 6250, 6666, 7500, 8333, 8750});
            if (codec.ValidateFrequency(hz, -1))
                return hz;
        }
    };
    const auto& table = NameCharacterTable();
    std::vector<char16_t> nameChars;
    for (char16_t c : table)
        if (c != 0xFF)
            nameChars.push_back(c);

    for (int n = 0; n < 2000; ++n) {
        StdMemory m{};
        m.inUse = 1;
        m.rxFrequency = frequency();
        const int direction = pick({0, 1, 2, 5});
        m.offsetDirection = direction;
        // 1 to 400 whole steps of 50 kHz, so nothing is rounded on writing. The lowest receive
        // frequency drawn, 108 MHz, stays well above the largest offset, 20 MHz, so the
        // subtraction for minus cannot wrap.
        const DWORD offset = static_cast<DWORD>(uniform(1, 400)) * 50000;
        switch (direction) {
        case 1:
            m.offsetFrequency = offset;
            m.txFrequency = m.rxFrequency - offset;
            break;
        case 2:
            m.offsetFrequency = offset;
            m.txFrequency = m.rxFrequency + offset;
            break;
        case 5:
            m.txFrequency = frequency();
            // Absolute difference, because reading a split computes the offset that way; it need
            // not be a multiple of 50 kHz.
            m.offsetFrequency =
                m.txFrequency > m.rxFrequency ? m.txFrequency - m.rxFrequency : m.rxFrequency - m.txFrequency;
            break;
        default:
            m.offsetFrequency = offset;
            m.txFrequency = m.rxFrequency;
            break;
        }
        wxString text;
        const int length = uniform(0, 16);
        for (int i = 0; i < length; ++i)
            text += wxUniChar(static_cast<int>(nameChars[uniform(0, int(nameChars.size()) - 1)]));
        // Trailing blanks are taken off, so the round trip is asked only of names that end in
        // another character; a name of nothing but blanks becomes empty.
        while (!text.empty() && text.Last() == ' ')
            text.RemoveLast();
        m.SetName(text);
        m.digitalArea[0] = uniform(0, 1);
        // Only codes with a field value of their own can come back unchanged, so the lists here
        // and below leave out the rest. Step 8, for example, would return as 3.
        m.operatingMode = pick({0, 1, 3, 28, 29});
        m.toneMode = pick({0, 1, 2, 3, 8, 9, 10, 11, 14, 15});
        m.ctcssTone = uniform(0, 63);
        m.dcsCodeLow = uniform(0, 127);
        m.txPower = uniform(0, 2);
        m.step = pick({0, 1, 3, 4, 5, 6, 7, 9, 10, 12});
        m.skip = uniform(0, 1);
        m.column25Flag = uniform(0, 1);
        // Gives 253, 254, 255 and 0 to 28, the values that fit in five bits once 3 is added.
        m.column57Value = static_cast<BYTE>(uniform(0, 31) - 3);
        m.digitalArea[2] = uniform(0, 1);
        m.digitalArea[8] = uniform(0, 255);
        m.digitalArea[9] = uniform(0, 255);

        Write(m);
        const StdMemory back = Read();
        // Compares the whole structure, including fields this loop never sets. Those are zero in
        // m, so a read that put anything else there would fail too.
        ASSERT_EQ(0, std::memcmp(&back, &m, sizeof m))
            << "record " << n << " rx " << m.rxFrequency << " dir " << direction << " name " << text;
    }
}

using ChannelRepair = RecordFixture;

TEST_F(ChannelRepair, LeavesUnusedRecordsAndDropsBadFrequencies) {
    StdMemory unused{};
    unused.rxFrequency = 100000000;
    unused.operatingMode = 7;
    StdMemory copy = unused;
    codec.CheckChannelData(&unused);
    EXPECT_EQ(0, std::memcmp(&copy, &unused, sizeof copy));

    // 144.001 MHz is refused, so inUse is cleared and the repair goes no further: mode and step
    // keep their values and the offset direction is not normalized.
    StdMemory bad = Channel(144001000);
    bad.operatingMode = 7;
    bad.step = 2;
    codec.CheckChannelData(&bad);
    EXPECT_EQ(bad.inUse, 0);
    bad.inUse = 1;
    EXPECT_EQ(bad.operatingMode, 7);
    EXPECT_EQ(bad.step, 2);
    EXPECT_EQ(services.normalizeCalls, 0);
}

TEST_F(ChannelRepair, MapsModesToneModesStepsAndSkip) {
    const struct {
        int mode;
        int expected;
    } modes[] = {{0, 0}, {1, 1}, {2, 0}, {3, 3}, {4, 1}, {5, 0}, {13, 0}, {28, 28}, {29, 29}, {32, 0}};
    // Mode 4 is turned into 1 here, whereas Write alone would store it as 0, so the repair has to
    // come before writing to keep it as 1.
    for (const auto& md : modes) {
        StdMemory m = Channel();
        m.operatingMode = md.mode;
        m.column26Flag = 1;
        m.halfDeviation = 1;
        codec.CheckChannelData(&m);
        EXPECT_EQ(m.inUse, 1);
        EXPECT_EQ(m.operatingMode, md.expected) << md.mode;
        EXPECT_EQ(m.column26Flag, 1);
        EXPECT_EQ(m.halfDeviation, 1);
    }
    // Only code 5 changes, to 3. Unrepaired it would be written as 0; as 3 it is written as 4.
    // Code 4 passes through here and becomes 0 on writing.
    for (int tone = 0; tone < 32; ++tone) {
        StdMemory m = Channel();
        m.toneMode = tone;
        codec.CheckChannelData(&m);
        EXPECT_EQ(m.toneMode, tone == 5 ? 3 : tone) << tone;
    }
    // 127 is kept here, though Write stores it as 0; ConformChannelData is what replaces it with a
    // step that suits the frequency.
    const std::vector<int> kept = {0, 1, 3, 4, 5, 6, 7, 9, 10, 12, 127};
    for (int step = 0; step < 128; ++step) {
        StdMemory m = Channel();
        m.step = step;
        m.reserved50Bit7 = 1;
        codec.CheckChannelData(&m);
        const bool keep = std::find(kept.begin(), kept.end(), step) != kept.end();
        EXPECT_EQ(m.step, keep ? step : 0) << step;
        EXPECT_EQ(m.reserved50Bit7, 1);
    }
    for (const auto& [skip, expected] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {200, 0}}) {
        StdMemory m = Channel();
        m.skip = skip;
        codec.CheckChannelData(&m);
        EXPECT_EQ(m.skip, expected) << skip;
    }
    EXPECT_GT(services.normalizeCalls, 0);
}

// A channel from another radio, a list or an older file, made to agree with what its row shows: the row
// shows the two frequencies and the direction, and the radio receives what the row shows.
TEST_F(ChannelRepair, AChannelThatEntersADocumentAgreesWithWhatItsRowShows) {
    // The first four numbers go in and the After columns are expected out. For a shift with a
    // usable transmit frequency, the two frequencies decide direction and offset: 147 - 146 MHz
    // gives 2 and 1000000. A distance of 612500 is 12.25 steps of 50 kHz, so it becomes a split,
    // 5, which stores the transmit frequency itself.
    const struct {
        const char* what;
        DWORD rx, tx;
        int direction;
        DWORD offset;
        DWORD rxAfter, txAfter;
        int directionAfter;
        DWORD offsetAfter;
    } pairs[] = {
        {"a Plus channel stored without its offset", 146000000, 147000000, 2, 0, 146000000, 147000000, 2,
         1000000},
        {"a Minus channel stored with another offset", 145000000, 144400000, 1, 1000000, 145000000, 144400000,
         1, 600000},
        {"frequencies apart by what the offset field cannot hold", 146512500, 147125000, 2, 612500, 146512500,
         147125000, 5, 612500},
        {"a distance past the largest offset", 145000000, 250000000, 2, 0, 145000000, 250000000, 5, 0},
        {"a direction against its frequencies", 147000000, 146400000, 2, 600000, 147000000, 146400000, 1,
         600000},
        {"a shift without a transmit frequency", 147000000, 0, 2, 0, 147000000, 147600000, 2, 600000},
        {"a shift onto its own receive frequency", 146520000, 146520000, 1, 600000, 146520000, 146520000, 0,
         600000},
        {"simplex with a transmit frequency of its own", 146520000, 147000000, 0, 600000, 146520000,
         146520000, 0, 600000},
        {"no transmit, which the radio lacks", 146520000, 0, 7, 0, 146520000, 146520000, 0, 0},
        {"a duplex code of another radio", 445000000, 440000000, 3, 0, 445000000, 440000000, 1, 5000000},
        {"a split to a frequency the radio cannot hold", 146520000, 146521000, 5, 0, 146520000, 146520000, 0,
         0},
        {"an 8.33 kHz channel in whole kHz", 119766000, 119766000, 0, 0, 119766666, 119766666, 0, 0},
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.what);
        StdMemory m = Channel(c.rx);
        // With 0 here a shift works the other way round: offset 0 at 147 MHz becomes 600000, the 2
        // m figure, and 147000000 + 600000 gives the transmit frequency.
        m.txFrequency = c.tx;
        m.offsetDirection = static_cast<uint8_t>(c.direction);
        m.offsetFrequency = c.offset;
        m.offsetReverse = 1;
        codec.ConformChannelData(&m);
        EXPECT_EQ(DWORD{m.rxFrequency}, c.rxAfter);
        EXPECT_EQ(DWORD{m.txFrequency}, c.txAfter);
        EXPECT_EQ(m.offsetDirection, c.directionAfter);
        EXPECT_EQ(DWORD{m.offsetFrequency}, c.offsetAfter);
        EXPECT_EQ(m.offsetReverse, 1);
        // Written and read back as the radio gives it: what the row showed.
        SetNoName();
        Write(m);
        // Only the frequencies are compared after the trip. The 105 MHz split keeps offset 0 in
        // the memory, but reading it back computes 105000000.
        const StdMemory sent = Read();
        EXPECT_EQ(DWORD{sent.rxFrequency}, c.rxAfter);
        EXPECT_EQ(DWORD{sent.txFrequency}, c.txAfter);
    }

    // "Auto", and a step the frequency's list lacks, are the step the radio takes there.
    const struct {
        DWORD rx;
        int step;
        int after;
    } steps[] = {{433412500, 127, 4}, {146520000, 127, 0}, {446006250, 127, 1}, {118008333, 127, 12},
                 {600000000, 127, 4}, {600005000, 127, 3}, {146520000, 12, 0},  {600000000, 0, 4},
                 {433412500, 7, 7},   {118000000, 12, 12}};
    // Code 127 is resolved by frequency: 4 at 433.4125 MHz, 1 at 446.00625 MHz, 12 at 118.008333
    // MHz. A code that the frequency's list has is kept, so 12 stays at 118 MHz but turns into 0
    // at 146.52 MHz.
    for (const auto& c : steps) {
        StdMemory m = Channel(c.rx);
        m.step = static_cast<uint8_t>(c.step);
        codec.ConformChannelData(&m);
        EXPECT_EQ(m.step, c.after) << c.rx << " step " << c.step;
    }

    // Modes the row's list lacks show, and go, as FM; powers past High as Low.
    StdMemory air = Channel(124000000);
    air.operatingMode = 28;
    air.txPower = 5;
    codec.ConformChannelData(&air);
    EXPECT_EQ(air.operatingMode, 0);
    EXPECT_EQ(air.txPower, 0);
    // The same mode 28 is kept this time, because the answer depends on the frequency: 145.5 MHz
    // allows it and 124 MHz does not.
    StdMemory digital = Channel(145500000);
    digital.operatingMode = 28;
    codec.ConformChannelData(&digital);
    EXPECT_EQ(digital.operatingMode, 28);
}

TEST(DocumentData, MemoryChannelsOfEachSheet) {
    auto data = std::make_unique<Ftm300DocumentData>();
    const struct {
        int sheet;
        StdMemory* first;
        int count;
    } sheets[] = {{1, data->memories, 999},
                  {2, data->pms, 100},
                  {3, data->homeA, 5},
                  {4, data->homeB, 5},
                  {5, data->vfos, 10}};
    // Indices are zero-based: the memories end at 998, so 999 gives null, as -1 does. Each sheet
    // must lead to its own array with its own count.
    for (const auto& s : sheets) {
        EXPECT_EQ(GetMemoryChannel(*data, 0, s.sheet), s.first) << s.sheet;
        EXPECT_EQ(GetMemoryChannel(*data, s.count - 1, s.sheet), s.first + s.count - 1) << s.sheet;
        EXPECT_EQ(GetMemoryChannel(*data, s.count, s.sheet), nullptr) << s.sheet;
        EXPECT_EQ(GetMemoryChannel(*data, -1, s.sheet), nullptr) << s.sheet;
    }
    // Sheets are numbered 1 to 5, so the numbers on either side lead to no array.
    EXPECT_EQ(GetMemoryChannel(*data, 0, 0), nullptr);
    EXPECT_EQ(GetMemoryChannel(*data, 0, 6), nullptr);
}
