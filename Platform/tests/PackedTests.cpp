/*
 * Checks the helpers that store numbers and UTF-16 text in fields of a fixed size. Values are
 * written, compared with the expected content and read back, with guard values beside the fields
 * to reveal a write outside them.
 */
#include <gtest/gtest.h>

#include "Platform/Packed.h"

using namespace plat;

TEST(Packed, FieldsOfEveryWidthAndByteOrderReadBackWhatWasWritten) {
    const struct {
        int width;
        bool big;
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {1, false, 0xAB, {0xAB}},
        {1, true, 0xAB, {0xAB}},
        {2, false, 0x1234, {0x34, 0x12}},
        {2, true, 0x1234, {0x12, 0x34}},
        {3, false, 0x0A0B0C, {0x0C, 0x0B, 0x0A}},
        {3, true, 0x0A0B0C, {0x0A, 0x0B, 0x0C}},
        {4, false, 0xDEADBEEF, {0xEF, 0xBE, 0xAD, 0xDE}},
        {4, true, 0xDEADBEEF, {0xDE, 0xAD, 0xBE, 0xEF}},
        {4, false, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        // Surrounding guard bytes must stay untouched.
        std::vector<uint8_t> buf(c.width + 2, 0x5A);
        if (c.big)
            PutBE(buf.data() + 1, c.width, c.value);
        else
            PutLE(buf.data() + 1, c.width, c.value);
        // Reading back alone would not do: a writer and a reader with the same wrong byte order
        // would agree with each other.
        EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 1, buf.end() - 1), c.bytes) << c.width << c.big;
        EXPECT_EQ(buf.front(), 0x5A);
        EXPECT_EQ(buf.back(), 0x5A);
        EXPECT_EQ(c.big ? GetBE(buf.data() + 1, c.width) : GetLE(buf.data() + 1, c.width), c.value);
    }
}

TEST(Packed, Utf16ArraysTruncateAndZeroFill) {
    const struct {
        const char* utf8;
        size_t count;
        std::u16string stored; // without the zero fill
        const char* readBack;
    } cases[] = {
        {"", 4, u"", ""},
        {"ABC", 4, u"ABC", "ABC"},
        {"ABCD", 4, u"ABCD", "ABCD"},   // fills the array exactly, no terminator
        {"ABCDEF", 4, u"ABCD", "ABCD"}, // truncated
        {"\xC3\xA9t\xC3\xA9", 8, u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
        {"AB\xF0\x9F\x98\x80", 4, u"AB\U0001F600", "AB\xF0\x9F\x98\x80"},
        {"ABC\xF0\x9F\x98\x80", 4, u"ABC", "ABC"}, // a pair is never split
    };
    for (const auto& c : cases) {
        // Filled with a character other than zero, so that a missing zero fill shows; the one unit
        // past count is the guard.
        std::vector<char16_t> arr(c.count + 1, u'#');
        WriteUtf16(arr.data(), c.count, wxString::FromUTF8(c.utf8));
        EXPECT_EQ(std::u16string(arr.data(), c.stored.size()), c.stored) << c.utf8;
        // For ABC and an emoji in 4 units, the pair would need units 3 and 4. It is left out
        // whole, and unit 3 must be zero.
        for (size_t i = c.stored.size(); i < c.count; ++i)
            EXPECT_EQ(arr[i], u'\0') << c.utf8 << " at " << i;
        EXPECT_EQ(arr[c.count], u'#') << c.utf8;
        EXPECT_EQ(ReadUtf16(arr.data(), c.count), wxString::FromUTF8(c.readBack)) << c.utf8;

        // The extra byte in front puts the text at an odd offset, so the byte versions cannot
        // count on char16_t alignment.
        std::vector<uint8_t> bytes(2 * c.count + 1, 0x77);
        WriteUtf16LE(bytes.data() + 1, c.count, wxString::FromUTF8(c.utf8));
        EXPECT_EQ(bytes[0], 0x77);
        EXPECT_EQ(ReadUtf16LE(bytes.data() + 1, c.count), wxString::FromUTF8(c.readBack)) << c.utf8;
    }
}

TEST(Packed, Utf16LEIsLittleEndianOnTheBytes) {
    uint8_t bytes[6];
    // Two characters fill two of the three units, and the last is zero fill. U+20AC must lie as AC
    // 20.
    WriteUtf16LE(bytes, 3, wxString::FromUTF8("A\xE2\x82\xAC"));
    const uint8_t want[6] = {0x41, 0x00, 0xAC, 0x20, 0x00, 0x00};
    EXPECT_EQ(0, memcmp(bytes, want, 6));
}
