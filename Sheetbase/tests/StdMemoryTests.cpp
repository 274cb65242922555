/*
 * Pins the channel record and the D-STAR block to exact byte positions, and checks the accessors,
 * lookup tables and conversions built on them. Layout cases start from a zeroed record, make one
 * change and compare the whole record, so a write that strays into a neighbour fails as well as
 * one that lands wrong. Where old contents matter, the record is filled with 0xEE or 0xFF first,
 * which shows what a setter clears and what it leaves alone. The last tests cover the conversion
 * from the older 8-bit text layout and the merge of a user's edits into a stored record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Platform/Packed.h"
#include "Sheetbase/StdMemory.h"

namespace {

// A copy of the whole record as a vector, so that two records can be compared in one check and a
// failure prints their bytes.
std::vector<uint8_t> BytesOf(const StdMemory& m) {
    return std::vector<uint8_t>(m.Bytes(), m.Bytes() + sizeof m);
}

struct FieldCase {
    const char* what;
    // May be null when the caller makes the change itself: ExpectOnly reads the other members and
    // does not call this.
    std::function<void(StdMemory&)> set;
    size_t offset;
    std::vector<uint8_t> bytes; // every other byte of the record must stay 0
};

// The record must have been zeroed before the change, since each byte outside the case's range is
// expected to be 0. The checks do not stop at the first mismatch, so a field that landed in the
// wrong place shows both where it is missing and where it went.
void ExpectOnly(const StdMemory& m, const FieldCase& c) {
    const std::vector<uint8_t> got = BytesOf(m);
    for (size_t i = 0; i < got.size(); ++i) {
        const bool inField = i >= c.offset && i < c.offset + c.bytes.size();
        // The index is formed only inside the field; before it, i - c.offset would wrap around,
        // both being unsigned.
        const uint8_t want = inField ? c.bytes[i - c.offset] : 0;
        EXPECT_EQ(got[i], want) << c.what << " at byte " << i;
    }
}

} // namespace

TEST(StdMemory, EachFieldLandsOnItsBytes) {
    // Integers are stored low byte first: 145'500'000 is 0x08AC2760 and gives 60 27 AC 08. Cases
    // with two names put two fields into one byte to show that neither overwrites the other.
    const FieldCase cases[] = {
        {"inUse", [](StdMemory& m) { m.inUse = 1; }, 0, {0x01}},
        {"clockShift", [](StdMemory& m) { m.clockShift = 1; }, 0, {0x80}},
        {"column25Flag", [](StdMemory& m) { m.column25Flag = 1; }, 0, {0x40}},
        {"rxFrequency", [](StdMemory& m) { m.rxFrequency = 145'500'000; }, 1, {0x60, 0x27, 0xAC, 0x08}},
        {"txFrequency", [](StdMemory& m) { m.txFrequency = 0xDEADBEEF; }, 5, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"offsetFrequency", [](StdMemory& m) { m.offsetFrequency = 600'000; }, 9, {0xC0, 0x27, 0x09, 0x00}},
        {"offsetDirection+reverse",
         [](StdMemory& m) {
             // The direction sits in the low bits and the reverse flag in bit 7: 0x07 + 0x80 =
             // 0x87.
             m.offsetDirection = 7;
             m.offsetReverse = 1;
         },
         13,
         {0x87}},
        {"operatingMode 32", [](StdMemory& m) { m.operatingMode = 32; }, 14, {0x20}},
        {"halfDeviation+column26",
         [](StdMemory& m) {
             m.halfDeviation = 1;
             m.column26Flag = 1;
         },
         14,
         {0xC0}},
        {"toneMode+column70",
         [](StdMemory& m) {
             // Column 70 starts at bit 5, above the tone mode: (5 << 5) + 3 = 0xA3.
             m.toneMode = 3;
             m.column70Value = 5;
         },
         45,
         {0xA3}},
        {"ctcss", [](StdMemory& m) { m.ctcssTone = 12; }, 46, {12}},
        {"rxCtcss", [](StdMemory& m) { m.rxCtcssTone = 13; }, 47, {13}},
        // 0x2F3 = 755: low byte 48, high bits 4-5 of byte 49; polarity bits 0-3.
        {"dcs",
         [](StdMemory& m) {
             // Byte 49 is shared by both DCS codes. The receive code of the case after next keeps
             // its two high bits in bits 6-7 there, and its low byte far off at 75, hence that
             // case's run of 27 expected bytes.
             m.SetDcsCode(0x2F3);
             m.dcsPolarity = 2;
         },
         48,
         {0xF3, 0x22}},
        {"rxDcs", [](StdMemory& m) { m.SetRxDcsCode(0x3FF); }, 49, {0xC0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                    0,    0, 0, 0, 0, 0, 0, 0, 0,
                                                                    0,    0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"step", [](StdMemory& m) { m.step = 9; }, 50, {9}},
        {"ani", [](StdMemory& m) { m.aniCode = 4; }, 51, {4}},
        {"skip", [](StdMemory& m) { m.skip = 2; }, 52, {2}},
        {"txPower", [](StdMemory& m) { m.txPower = 2; }, 53, {2}},
        {"pager", [](StdMemory& m) { m.pager = 1; }, 54, {1}},
        {"pagerChannel", [](StdMemory& m) { m.pagerChannel = 7; }, 55, {7}},
        {"pagerCode", [](StdMemory& m) { m.pagerCode = 8; }, 56, {8}},
        {"bank 1", [](StdMemory& m) { m.SetInBank(1, true); }, 57, {0x01}},
        {"bank 9", [](StdMemory& m) { m.SetInBank(9, true); }, 58, {0x01}},
        {"bank 24", [](StdMemory& m) { m.SetInBank(24, true); }, 59, {0x80}},
        {"reserved60", [](StdMemory& m) { m.reserved60 = 0xBEEF; }, 60, {0xEF, 0xBE}},
        {"bank", [](StdMemory& m) { m.bank = 0xFF; }, 62, {0xFF, 0, 0, 0}},
        {"bankChannel", [](StdMemory& m) { m.bankChannel = -1; }, 66, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"toneSet", [](StdMemory& m) { m.toneSet = 5; }, 70, {0xA0}},
        {"column56+86",
         [](StdMemory& m) {
             // Column 86 takes the top two bits: (2 << 6) + 0x21 = 0xA1.
             m.column56Value = 0x21;
             m.column86Value = 2;
         },
         71,
         {0xA1}},
        {"column58+longName",
         [](StdMemory& m) {
             // Column 58 starts at bit 3 and the long-name flag is bit 7: (9 << 3) + 0x80 = 0xC8.
             m.column58Value = 9;
             m.longName = 1;
         },
         72,
         {0xC8}},
        {"column57", [](StdMemory& m) { m.column57Value = 57; }, 73, {57}},
        {"column59", [](StdMemory& m) { m.column59Value = 59; }, 74, {59}},
        {"digitalArea end", [](StdMemory& m) { m.digitalArea[9] = 0x85; }, 85, {0x85}},
        {"txStep+flags",
         [](StdMemory& m) {
             // The two position flags are bits 6 and 7, so 0xC0 + 5 = 0xC5. Of the fields that
             // follow, the UTC offset is the exception to the byte order: its high byte comes
             // first, and -330, which is 0xFEB6, gives FE B6.
             m.txStep = 5;
             m.latitudeFlag = 1;
             m.longitudeFlag = 1;
         },
         108,
         {0xC5}},
        {"latitude 1.0f", [](StdMemory& m) { m.latitude = 1.0f; }, 109, {0x00, 0x00, 0x80, 0x3F}},
        {"longitude -2.0f", [](StdMemory& m) { m.longitude = -2.0f; }, 113, {0x00, 0x00, 0x00, 0xC0}},
        {"utcOffset -330", [](StdMemory& m) { m.SetUtcOffset(-330); }, 117, {0xFE, 0xB6}},
        {"utcOffset +330", [](StdMemory& m) { m.SetUtcOffset(330); }, 117, {0x01, 0x4A}},
        {"utcOffset -480", [](StdMemory& m) { m.SetUtcOffset(-480); }, 117, {0xFE, 0x20}},
        {"txOperatingMode", [](StdMemory& m) { m.txOperatingMode = 13; }, 119, {13}},
        {"extraArea",
         [](StdMemory& m) { m.extraArea[0] = 0x11, m.extraArea[12] = 0x22; },
         120,
         {0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x22}},
        {"comment",
         [](StdMemory& m) { m.SetComment(wxString::FromUTF8("Hi\xE2\x82\xAC")); },
         133,
         {'H', 0, 'i', 0, 0xAC, 0x20}},
    };
    for (const FieldCase& c : cases) {
        // A fresh record for each case, since ExpectOnly would take leftovers of the previous one
        // for stray writes.
        StdMemory m{};
        c.set(m);
        ExpectOnly(m, c);
    }
}

TEST(StdMemory, ReadersGiveBackWhatWasStored) {
    StdMemory m{};
    m.SetDcsCode(0x2F3);
    // Both codes have bits in byte 49, so this second write must leave the first code's high bits
    // in place for the read below to give 0x2F3.
    m.SetRxDcsCode(0x155);
    m.SetUtcOffset(-330);
    EXPECT_EQ(m.GetDcsCode(), 0x2F3);
    EXPECT_EQ(m.GetRxDcsCode(), 0x155);
    EXPECT_EQ(m.GetUtcOffset(), -330);
    // -9000 is 0xDCD8, so reading it back needs both bytes and the sign.
    m.SetUtcOffset(-9000);
    EXPECT_EQ(m.GetUtcOffset(), -9000);
    // Each bank is set alone and then looked up through all 24, so two banks sharing a bit would
    // show. Clearing it must bring back an all-zero record.
    for (int bank = 1; bank <= 24; ++bank) {
        StdMemory b{};
        b.SetInBank(bank, true);
        for (int other = 1; other <= 24; ++other)
            EXPECT_EQ(b.IsInBank(other), other == bank) << bank << " " << other;
        b.SetInBank(bank, false);
        EXPECT_EQ(BytesOf(b), BytesOf(StdMemory{}));
    }
}

TEST(StdMemory, NameSplitsFourteenAndTen) {
    // The long-name flag turns on at 14 characters, not at 15: a name that just fills the first
    // part has an empty extension and still sets it. Beyond 24 characters the rest is dropped.
    const struct {
        const char* name;
        std::u16string first;
        std::u16string extension;
        bool longName;
        const char* readBack;
    } cases[] = {
        {"", u"", u"", false, ""},
        {"ABCDEFGHIJKLM", u"ABCDEFGHIJKLM", u"", false, "ABCDEFGHIJKLM"},
        {"ABCDEFGHIJKLMN", u"ABCDEFGHIJKLMN", u"", true, "ABCDEFGHIJKLMN"},
        {"ABCDEFGHIJKLMNO", u"ABCDEFGHIJKLMN", u"O", true, "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"ABCDEFGHIJKLMN", u"OPQRSTUVWX", true, "ABCDEFGHIJKLMNOPQRSTUVWX"},
    };
    for (const auto& c : cases) {
        StdMemory m{};
        std::memset(m.Bytes(), 0xEE, sizeof m); // old contents must not survive
        m.SetName(wxString::FromUTF8(c.name));
        const uint8_t* b = m.Bytes();
        // The first part spans 15 units from byte 15, one more than the 14 characters it can hold,
        // so the last unit is 0 even for a full name. Unused units must be cleared too.
        for (size_t i = 0; i < 15; ++i)
            EXPECT_EQ(b[15 + 2 * i] | (b[16 + 2 * i] << 8), i < c.first.size() ? c.first[i] : 0)
                << c.name << i;
        // The extension works the same way from byte 86: ten characters and a closing 0. For a
        // short name all eleven units are 0.
        for (size_t i = 0; i < 11; ++i)
            EXPECT_EQ(b[86 + 2 * i] | (b[87 + 2 * i] << 8), i < c.extension.size() ? c.extension[i] : 0)
                << c.name << i;
        // The 0xEE fill leaves bit 7 of byte 72 set, so a short name has to clear the flag
        // actively.
        EXPECT_EQ(m.longName, c.longName ? 1 : 0) << c.name;
        EXPECT_EQ(m.GetName(), wxString::FromUTF8(c.readBack));
        EXPECT_EQ(b[14], 0xEE); // neighbours untouched
        EXPECT_EQ(b[45], 0xEE);
    }
}

// 80 characters from byte 133 take 160 bytes, which puts the terminator at 293 and 294. The 0xEE
// fill means it has to be written, not merely left at 0.
TEST(StdMemory, CommentKeepsEightyCharactersAndItsTerminator) {
    StdMemory m{};
    std::memset(m.Bytes(), 0xEE, sizeof m);
    m.SetComment(wxString('x', 100));
    EXPECT_EQ(m.GetComment(), wxString('x', 80));
    EXPECT_EQ(m.Bytes()[293], 0);
    EXPECT_EQ(m.Bytes()[294], 0);
}

// Each field is written twice, into a zeroed record to find its bits and into a byte full of ones
// to see that old bits within the field are cleared while those around it stay.
TEST(StdMemory, AreaFieldsOfFrameworkColumns) {
    const struct {
        int column;
        int value;
        size_t byte;
        uint8_t stored;
    } cases[] = {
        {COL_COLOR_CODE, 15, 76, 0xF0},
        {COL_FIELD_98, 3, 77, 0x06},
        {COL_FIELD_90, 15, 78, 0x3C},
        {COL_FIELD_103, 1, 78, 0x80},
        {COL_FIELD_91, 3, 79, 0x03},
        {COL_FIELD_101, 63, 79, 0xFC},
        {COL_FIELD_99, 3, 80, 0xC0},
        {COL_FIELD_102, 200, 81, 200},
        {COL_FIELD_92, 1, 124, 0x01},
        {COL_FIELD_93, 1, 124, 0x02},
        {COL_FIELD_88, 255, 126, 0xFF},
        // Column 94 is stored inverted: a clear box sets the bit.
        {COL_FIELD_94, 0, 125, 0x02},
    };
    for (const auto& c : cases) {
        StdMemory m{};
        SetAreaFieldValue(m, c.column, c.value);
        // No setter is given, because the change has already been made by column id.
        FieldCase expect{"area", nullptr, c.byte, {c.stored}};
        ExpectOnly(m, expect);
        EXPECT_EQ(GetAreaFieldValue(m, c.column), c.value) << c.column;
        // Other bits of a shared byte are kept.
        StdMemory full{};
        full.Bytes()[c.byte] = 0xFF;
        SetAreaFieldValue(full, c.column, c.value);
        const AreaField* f = FindAreaField(c.column);
        ASSERT_NE(f, nullptr);
        // For the colour code, four bits wide from bit 4, the field's mask is 0xF0 and the others
        // are 0x0F.
        const int others = 0xFF & ~(((1 << f->width) - 1) << f->firstBit);
        EXPECT_EQ(full.Bytes()[c.byte] & others, others) << c.column;
        EXPECT_EQ(GetAreaFieldValue(full, c.column), c.value) << c.column;
    }
    StdMemory m{};
    // Follows from the inverted storage: a zeroed record reads as 1 in column 94. The name column
    // has no area field and reads as 0.
    EXPECT_EQ(GetAreaFieldValue(m, COL_FIELD_94), 1);
    EXPECT_EQ(GetAreaFieldValue(m, COL_NAME), 0);
}

TEST(StdMemory, DStarDataLayout) {
    DStarData d{};
    d.recordWord = 0x1234;
    d.digitalSquelch = 2;
    d.digitalCode = 0x63;
    d.reserved4 = 0x44;
    // The counts take in the terminator, six letters and a 0 here and seven and a 0 below. The
    // string comparisons further down read up to that 0.
    std::memcpy(d.yourCallsign, "CQCQCQ", 7);
    std::memcpy(d.rpt1Callsign, "W1AW  B", 8);
    std::memcpy(d.rpt2Callsign, "W1AW  G", 8);
    const auto* b = reinterpret_cast<const uint8_t*>(&d);
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(b[1], 0x12);
    EXPECT_EQ(b[2], 0x02);
    EXPECT_EQ(b[3], 0x63);
    EXPECT_EQ(b[4], 0x44);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 5)), "CQCQCQ");
    // The callsigns start 9 bytes apart, at 5, 14 and 23, which leaves room for eight characters
    // and a terminator in each of the first two.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 14)), "W1AW  B");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 23)), "W1AW  G");
}

TEST(StdMemory, CodeTablesAndColumnTitles) {
    EXPECT_STREQ(CodeNameLookup(kOperatingModeNames, 13), "DV");
    EXPECT_STREQ(CodeNameLookup(kOperatingModeNames, 32), "Auto");
    // A code that is absent from the table gives a null pointer, not an empty string, so callers
    // have to check before using the result.
    EXPECT_EQ(CodeNameLookup(kOperatingModeNames, 23), nullptr);
    EXPECT_STREQ(CodeNameLookup(kOffsetDirectionNames, 7), "No Transmit");
    EXPECT_EQ(CodeNameLookup(kOffsetDirectionNames, 8), nullptr);

    // A 0 marks a column without a title string. The bank titles run on without a gap: 4116 + 23 =
    // 4139 for bank 24.
    const std::pair<int, int> titles[] = {{COL_RX_FREQUENCY, 4092},
                                          {COL_PAGER_CODE, 4115},
                                          {COL_FLAG_25, 0},
                                          {COL_BANK_1, 4116},
                                          {COL_BANK_24, 4139},
                                          {COL_BANK, 4140},
                                          {COL_HALF_DEVIATION, 4144},
                                          {COL_FIELD_56, 0},
                                          {COL_TX_STEP, 4217},
                                          {COL_LATITUDE, 5244},
                                          {COL_TX_OPERATING_MODE, 5246},
                                          {COL_UTC_OFFSET, 0},
                                          {COL_COLOR_CODE, 32871}};
    for (auto [id, sid] : titles)
        EXPECT_EQ(ColumnTitleStringId(id), sid) << id;
    EXPECT_TRUE(IsFrameworkColumn(COL_FIELD_103));
    // The column ids do not start at the framework's: 87, just below column 88, is not one of
    // them.
    EXPECT_FALSE(IsFrameworkColumn(87));
    EXPECT_TRUE(IsModuleColumn(COL_AMS));
    EXPECT_FALSE(IsModuleColumn(COL_FIELD_70));
    EXPECT_EQ(BankColumn(24), COL_BANK_24);
}

// The older layout holds its texts in one byte per character, the newer one in two, so what
// follows a text moves up. The conversion widens the texts, copies the other fields to their new
// places and leaves fields the older layout does not supply as they were.
TEST(StdMemory, ConvertsTheOlderLayout) {
    std::array<uint8_t, kOldStdMemorySize> old{};
    for (size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<uint8_t>(0x80 | i); // every byte distinct and non-zero
    std::memcpy(&old[15], "NAME\x80", 5);        // Windows-1252 euro sign
    old[20] = 0;
    std::memcpy(&old[71], "EXTENSION!", 10); // exactly 10: no terminator inside the field
    old[81] = 'Z';                           // the 11th byte is never read
    std::memcpy(&old[107], "c", 2);

    StdMemory m{};
    // The fill makes bytes the conversion does not write stand out as 0xEE.
    std::memset(m.Bytes(), 0xEE, sizeof m);
    const std::array<uint8_t, kOldStdMemorySize> before = old;
    ConvertStdMemory(m, old);
    EXPECT_EQ(old, before);

    const uint8_t* t = m.Bytes();
    // Straight copies: (source, target, count).
    const struct {
        // The widened name moves what follows by 15 bytes (30 to 45), and the widened extension
        // adds 11 more, so 94 goes to 120.
        size_t from, to, count;
    } copies[] = {{0, 0, 15},  {30, 45, 4}, {35, 50, 1},  {37, 52, 1},  {38, 53, 7},
                  {47, 62, 8}, {55, 70, 6}, {61, 76, 10}, {94, 120, 13}};
    for (const auto& c : copies)
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(t[c.to + i], old[c.from + i]) << "target byte " << c.to + i;
    // The high nibble holds the high bits of both DCS codes, which stay at the fill's 0xE0; only
    // the polarity comes from the old byte 34.
    EXPECT_EQ(t[49], 0xE0 | (old[34] & 0x0F)); // polarity only; high nibble kept
    // The conversion does not touch these, so a caller that wants them to be 0 has to clear the
    // record beforehand.
    for (size_t kept : {51u, 60u, 61u, 108u, 112u, 117u, 118u, 119u})
        EXPECT_EQ(t[kept], 0xEE) << kept;

    EXPECT_EQ(m.GetComment(), "c");
    EXPECT_EQ(plat::ReadUtf16LE(t + 15, 15), wxString::FromUTF8("NAME\xE2\x82\xAC"));
    EXPECT_EQ(plat::ReadUtf16LE(t + 86, 11), "EXTENSION!");
    // The extension's eleventh unit is the terminator, so the Z placed in the eleventh old byte
    // has not come across.
    EXPECT_EQ(t[106], 0);
    EXPECT_EQ(t[107], 0);
}

// The last place of each text is kept for the terminator, so a full field loses one character: 15
// become 14 in the name and 81 become 80 in the comment.
TEST(StdMemory, OlderLayoutTextsStopAtTheirLastCharacter) {
    std::array<uint8_t, kOldStdMemorySize> old{};
    std::memset(&old[15], 'A', 15);  // no NUL anywhere in the name
    std::memset(&old[107], 'B', 81); // nor in the comment
    StdMemory m{};
    ConvertStdMemory(m, old);
    EXPECT_EQ(plat::ReadUtf16LE(m.Bytes() + 15, 15), wxString('A', 14));
    EXPECT_EQ(m.GetComment(), wxString('B', 80));
}

TEST(StdMemory, ChangedFieldsAreTakenWholeAndOnlyThey) {
    // Every bit of the record belongs to a field: a change anywhere is taken.
    for (size_t bit = 0; bit < 8 * sizeof(StdMemory); ++bit) {
        // With a single bit set in the last record and the other two at 0, the result equals that
        // record only if the field owning the bit was copied. A bit outside the merge's fields
        // would leave the result at 0.
        StdMemory record{}, before{}, now{};
        now.Bytes()[bit / 8] = static_cast<uint8_t>(1u << (bit % 8));
        TakeChangedFields(record, before, now);
        ASSERT_EQ(BytesOf(record), BytesOf(now)) << "bit " << bit;
    }

    // What the row showed of the stored record, and what the user made of it.
    StdMemory stored{};
    stored.rxFrequency = 118'008'333; // shown rounded
    stored.offsetFrequency = 600'000; // not shown
    stored.toneMode = 0x13;           // shown as the first entry
    stored.SetDcsCode(0x2A5);         // not in the list
    stored.SetName("CALLING");
    // Differs from the stored record just where the row cannot show a value faithfully. Comparing
    // the edit with this record, not with the stored one, keeps such differences from passing for
    // edits.
    StdMemory shown = stored;
    shown.rxFrequency = 118'008'330;
    shown.offsetFrequency = 0;
    shown.toneMode = 0;
    shown.SetDcsCode(0);
    StdMemory edited = shown;
    edited.rxFrequency = 118'016'600;
    edited.toneMode = 2;
    edited.SetDcsCode(0x113);

    StdMemory merged = stored;
    TakeChangedFields(merged, shown, edited);
    // The plus sign makes a plain value of the member, since the macro takes references and those
    // do not bind to packed fields or bit-fields.
    EXPECT_EQ(+merged.rxFrequency, 118'016'600u);
    // Shows that fields are taken whole. Going from 0 to 2 changes bit 1 alone, which 0x13 already
    // has set, so merging by bits would leave 0x13.
    EXPECT_EQ(+merged.toneMode, 2);
    EXPECT_EQ(merged.GetDcsCode(), 0x113);
    // Shown and edited both hold 0 here, so the stored offset survives although it differs from
    // both.
    EXPECT_EQ(+merged.offsetFrequency, 600'000u);
    EXPECT_EQ(merged.GetName(), "CALLING");

    // Nothing edited: the stored record comes back as it was.
    merged = stored;
    TakeChangedFields(merged, shown, shown);
    EXPECT_EQ(BytesOf(merged), BytesOf(stored));
}
