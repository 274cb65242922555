// Reading other radios' files for the viewer: section counts, older records, the digital-voice records of the
// radios the viewer knows, files that announce more than they hold, and the clipboard rows.
#include <gtest/gtest.h>

#include <cstring>

#include <wx/dataobj.h>

#include "Sheetbase/OtherRadioFile.h"
#include "Sheetbase/RowClipboard.h"
#include "Sheetbase/tests/OtherRadioFiles.h"

using namespace sheetbase;
using namespace othertest;

namespace {

// A version 4 file has records of 188 bytes. The name matches no digital-voice radio, hence the
// row -1 and no digital records.
TEST(OtherRadioFile, CountsComeFromTheSectionsOfARadioNotInTheTable) {
    const FileLayout l{"Maker 2000", 4, 400, 1, 50, 1};
    Bytes f = MakeFile(l);
    PutChannel(f, l, 0, 145000000, 145600000, 2, 0, "REPEATER 1");
    // Limit channels follow the 400 memories in the file, so index 449 is the fiftieth limit
    // channel.
    PutChannel(f, l, 449, 146000000, 146000000, 0, 0, "LIMIT");
    const OtherRadioChannels c = ReadOtherRadioChannels(f);
    EXPECT_EQ(c.radioName, "Maker 2000");
    EXPECT_EQ(c.dstarRow, -1);
    ASSERT_EQ(c.memories.size(), 400u);
    ASSERT_EQ(c.limits.size(), 50u);
    EXPECT_TRUE(c.digital.empty());
    EXPECT_EQ(+c.memories[0].rxFrequency, 145000000u);
    EXPECT_EQ(c.memories[0].GetName(), "REPEATER 1");
    EXPECT_EQ(c.limits[49].GetName(), "LIMIT");

    const FileLayout one{"Maker 2000", 5, 400, 1, 1, 1};
    EXPECT_TRUE(ReadOtherRadioChannels(MakeFile(one)).limits.empty()) << "one limit channel hides the sheet";
}

// The intact file is a header of 94 bytes and 120 records of 295 bytes: 100 memories, then 20
// limit channels.
TEST(OtherRadioFile, AnnouncedRecordsThatTheFileDoesNotHoldAreLeftOut) {
    const FileLayout l{"Maker 2000", 5, 100, 1, 20, 1, 0};
    const Bytes good = MakeFile(l);
    // Cut at many points, inside the header included: nothing past the end is read.
    for (size_t size : {size_t{0}, size_t{50}, size_t{93}, size_t{94}, size_t{95}, size_t{94 + 295},
                        size_t{94 + 295 * 50 + 7}, good.size() - 1}) {
        const Bytes f(good.begin(), good.begin() + static_cast<long>(size));
        const OtherRadioChannels c = ReadOtherRadioChannels(f);
        // A record counts only if it is complete: 7 bytes after the fiftieth record add nothing.
        // The result is capped at 100 because the bytes behind that belong to the limit channels.
        const size_t whole = size > 94 ? (size - 94) / 295 : 0;
        EXPECT_EQ(c.memories.size(), std::min<size_t>(whole, 100)) << size;
    }
    // Huge counts and offsets.
    Bytes f = good;
    // The memory count, its sheet count, the limit offset, the limit count and its sheet count are
    // set near their maximum in turn. Count times sheets no longer fits in 32 bits.
    plat::PutLE32(&f[52], 0xFFFFFFFF);
    f[56] = 0xFF;
    plat::PutLE32(&f[57], 0xFFFFFFF0);
    plat::PutLE32(&f[61], 0xFFFFFFFF);
    f[65] = 0xFF;
    const OtherRadioChannels c = ReadOtherRadioChannels(f);
    // With such a count the memories run on to the end of the file and take in the space of the
    // limit channels too, 120 records in all, while the limit offset lies past the end and yields
    // none.
    EXPECT_EQ(c.memories.size(), (good.size() - 94) / 295);
    EXPECT_TRUE(c.limits.empty());
}

// An Icom D800 file of version 5: 500 channels and 10 limit channels, layout 1 digital entries with call-sign
// lists.
struct D800 {
    // The file is built from the layout, so the layout has to be declared first. The settings hold
    // 13160 bytes before the digital block, which starts with entries of 36 bytes and has
    // call-sign lists at 18768 and 19659.
    FileLayout l{"Icom D800", 5, 500, 1, 10, 1, 13160 + 19659 + 9 * 10};
    Bytes f = MakeFile(l);
    size_t Block() const { return SettingsOffset(l) + 13160; }
    uint8_t* Entry(size_t i) { return &f[Block() + 36 * i]; }
    // List positions count from 1 and each slot has 9 bytes, eight characters and the terminator,
    // so index 2 lies 9 bytes into the list.
    void PutCall(size_t list, int index, const char* call) {
        std::memcpy(&f[Block() + list + 9 * (index - 1)], call, std::strlen(call) + 1);
    }
    D800() {
        PutCall(18768, 1, "W1AW");
        PutCall(19659, 1, "W1AW  B");
        PutCall(19659, 2, "W1AW  G");
        for (size_t i : {3, 4, 500, 501})
            PutChannel(f, l, i, 145000000, 145000000, 0, 13);
        PutChannel(f, l, 5, 145000000, 145000000, 0, 0); // FM: its entry is not taken
        for (size_t i : {3, 4, 5, 500, 501}) {
            uint8_t* e = Entry(i);
            plat::PutLE16(e, static_cast<uint16_t>(0x1200 + i));
            e[2] = 0xFE;
            e[3] = 7;
            e[4] = 9;
            // The last three bytes are list positions: your call in the first list, then the two
            // repeater calls, both in the second. Position 0 means no list entry and reads as
            // "CQCQCQ".
            e[33] = i == 3 ? 0 : 1;
            e[34] = 2;
            e[35] = 1;
        }
    }
};

// Digital records run parallel to the channels, 500 memories and then 10 limit channels, so index
// 501 is the second limit channel.
TEST(OtherRadioFile, LayoutOneEntriesTakeCallSignsFromTheListsForDigitalChannelsOnly) {
    D800 d;
    const OtherRadioChannels c = ReadOtherRadioChannels(d.f);
    ASSERT_EQ(c.dstarRow, GetDStarRadio("Icom D800"));
    ASSERT_EQ(c.memories.size(), 500u);
    ASSERT_EQ(c.limits.size(), 10u);
    ASSERT_EQ(c.digital.size(), 510u);
    const DStarData& three = c.digital[3];
    EXPECT_EQ(+three.recordWord, 0x1203);
    // The entry holds 0xFE here, and only its lowest two bits count.
    EXPECT_EQ(three.digitalSquelch, 2);
    EXPECT_EQ(three.digitalCode, 7);
    EXPECT_EQ(three.reserved4, 9);
    EXPECT_STREQ(three.yourCallsign, "CQCQCQ");
    EXPECT_STREQ(three.rpt1Callsign, "W1AW  G");
    EXPECT_STREQ(three.rpt2Callsign, "W1AW  B");
    EXPECT_STREQ(c.digital[4].yourCallsign, "W1AW");
    EXPECT_STREQ(c.digital[501].rpt1Callsign, "W1AW  G");
    const DStarData zero{};
    EXPECT_EQ(std::memcmp(&c.digital[5], &zero, sizeof zero), 0) << "an FM channel has no digital record";

    // Cut anywhere, nothing past the end is read.
    for (size_t size = 94; size < d.f.size(); size += 997) {
        const Bytes cut(d.f.begin(), d.f.begin() + static_cast<long>(size));
        // The list keeps its full length even when the cut leaves no channel record, so indexes
        // stay aligned with the announced channels.
        EXPECT_EQ(ReadOtherRadioChannels(cut).digital.size(), 510u);
    }
}

// The file numbers its entries from 1. Entries 0 to 399 go to channels 800 to 1199 and entries 400
// to 449 to the last 50 limit channels; the slots between stay zero. No channel is in use here,
// yet the entries are taken, unlike in layout one.
TEST(OtherRadioFile, LayoutZeroOfTheIcom92KeepsOnlyTheHighChannelsAndTheLastLimits) {
    const FileLayout l{"Icom 92", 5, 1200, 1, 100, 1, 20650 + 32 * 1300};
    Bytes f = MakeFile(l);
    for (size_t j = 0; j < 1300; ++j)
        plat::PutLE16(&f[SettingsOffset(l) + 20650 + 32 * j], static_cast<uint16_t>(j + 1));
    const OtherRadioChannels c = ReadOtherRadioChannels(f);
    ASSERT_EQ(c.digital.size(), 1300u);
    EXPECT_EQ(+c.digital[0].recordWord, 0);
    EXPECT_EQ(+c.digital[799].recordWord, 0);
    EXPECT_EQ(+c.digital[800].recordWord, 1);
    EXPECT_EQ(+c.digital[1199].recordWord, 400);
    EXPECT_EQ(+c.digital[1200].recordWord, 0);
    EXPECT_EQ(+c.digital[1249].recordWord, 0);
    EXPECT_EQ(+c.digital[1250].recordWord, 401);
    EXPECT_EQ(+c.digital[1299].recordWord, 450);
}

// Entries have 34 bytes: squelch, code and three call-sign fields of 9 bytes at 2, 11 and 20. The
// squelch byte 0x81 reads as 1, so its top bit is ignored.
TEST(OtherRadioFile, LayoutTwoCarriesItsOwnCallSigns) {
    const FileLayout l{"Icom IC-9100", 4, 420, 1, 0, 0, 2100 + 34 * 420};
    Bytes f = MakeFile(l);
    PutChannel(f, l, 7, 145000000, 145000000, 0, 13);
    uint8_t* e = &f[SettingsOffset(l) + 2100 + 34 * 7];
    e[0] = 0x81;
    e[1] = 33;
    std::memcpy(e + 2, "ABCDEFGHI", 9); // no terminator within the field: eight characters are kept
    std::memcpy(e + 11, "RPT1", 5);
    std::memcpy(e + 20, "RPT2", 5);
    const OtherRadioChannels c = ReadOtherRadioChannels(f);
    ASSERT_EQ(c.digital.size(), 420u);
    EXPECT_EQ(c.digital[7].digitalSquelch, 1);
    EXPECT_EQ(c.digital[7].digitalCode, 33);
    EXPECT_STREQ(c.digital[7].yourCallsign, "ABCDEFGH");
    EXPECT_STREQ(c.digital[7].rpt1Callsign, "RPT1");
    EXPECT_STREQ(c.digital[7].rpt2Callsign, "RPT2");
}

// A trailing blank or another letter case already makes a name unknown. The lookup returns the
// table row, or -1.
TEST(OtherRadioFile, DigitalVoiceRadiosAreKnownByExactName) {
    EXPECT_TRUE(AreBothDStarRadios("Icom 80", "Icom D880"));
    EXPECT_FALSE(AreBothDStarRadios("Icom 80", "Yaesu FTM-300"));
    EXPECT_FALSE(AreBothDStarRadios("Icom 80 ", "Icom 80"));
    EXPECT_EQ(GetDStarRadio("Icom IC-9100"), 7);
    EXPECT_EQ(GetDStarRadio("icom 80"), -1);
}

// Three rows give a count of 4 bytes, 3 * 295 = 885 bytes of records and 3 * 32 = 96 bytes of
// digital records, copied byte for byte. The digital format is offered only if there are such
// records.
TEST(RowClipboard, TheFormatsHoldTheCountTheRecordsAndTheirDigitalRecords) {
    StdMemory rows[3]{};
    rows[1].rxFrequency = 145000000;
    DStarData digital[3]{};
    std::strcpy(digital[2].yourCallsign, "CQCQCQ");
    const auto object = MakeRowDataObject(rows, digital);
    const wxDataFormat count(kRowCountFormat), records(kStdMemoryUFormat), dstar(kDStarFormat);
    ASSERT_EQ(object->GetDataSize(count), 4u);
    ASSERT_EQ(object->GetDataSize(records), 885u);
    ASSERT_EQ(object->GetDataSize(dstar), 96u);
    uint8_t n[4];
    ASSERT_TRUE(object->GetDataHere(count, n));
    EXPECT_EQ(plat::GetLE32(n), 3u);
    std::vector<uint8_t> bytes(885);
    ASSERT_TRUE(object->GetDataHere(records, bytes.data()));
    EXPECT_EQ(std::memcmp(bytes.data(), rows, 885), 0);
    bytes.resize(96);
    ASSERT_TRUE(object->GetDataHere(dstar, bytes.data()));
    EXPECT_EQ(std::memcmp(bytes.data(), digital, 96), 0);

    EXPECT_FALSE(MakeRowDataObject(rows, {})->IsSupported(dstar)) << "no digital records, no VntDStar";
}

} // namespace
