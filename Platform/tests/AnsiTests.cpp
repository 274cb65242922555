/*
 * Checks the ANSI conversions both ways, for strings and for single characters. Between them the
 * tests hold that each of the 256 byte values becomes one wide character that leads back to the
 * same byte, and that a character without a byte gives way to the default and sets the flag.
 */
#include <gtest/gtest.h>

#include "Platform/Ansi.h"

using namespace plat;

TEST(Ansi, EveryByteSurvivesARoundTrip) {
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        // Starts true, so the check below shows that the call clears the flag and does not merely
        // leave it alone.
        bool used = true;
        std::u16string wide = AnsiToWide(one);
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(WideToAnsi(wide, '?', &used), one) << "byte " << b;
        EXPECT_FALSE(used) << "byte " << b;
        EXPECT_EQ(StringToAnsi(AnsiToString(one)), one) << "byte " << b;
    }
}

TEST(Ansi, HighCodesMapToTheirCharacters) {
    const struct {
        unsigned char byte;
        char16_t wide;
    } cases[] = {{0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x8D, u'\u008D'},
                 {0x92, u'\u2019'}, {0x99, u'\u2122'}, {0x9F, u'\u0178'}, {0xA0, u'\u00A0'},
                 {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'}, {0x41, u'A'},      {0x00, u'\0'}};
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiCharToWide(c.byte), c.wide) << int(c.byte);
        EXPECT_EQ(WideCharToAnsi(c.wide), c.byte) << int(c.byte);
    }
}

TEST(Ansi, CharactersOutsideTheCodePageUseTheDefault) {
    bool used = false;
    EXPECT_EQ(WideToAnsi(u"A\u4E2DB", '#', &used), "A#B");
    EXPECT_TRUE(used);
    // A surrogate pair is one character.
    EXPECT_EQ(WideToAnsi(u"x\U0001F600y", '?', &used), "x?y");
    EXPECT_TRUE(used);
    // The euro sign has a byte, 0x80; the omega after it has none and becomes the underscore.
    EXPECT_EQ(StringToAnsi(wxString::FromUTF8("\xE2\x82\xAC\xCE\xA9"), '_', &used), "\x80_");
    EXPECT_TRUE(used);
    // No default is passed here: 0 means no match, though U+0000 gives 0 too.
    EXPECT_EQ(WideCharToAnsi(U'\u0100'), 0);
    EXPECT_EQ(WideCharToAnsi(U'\U0001F600'), 0);
}

TEST(Ansi, UsedDefaultIsClearedWhenEverythingFits) {
    bool used = true;
    EXPECT_EQ(WideToAnsi(u"caf\u00E9 \u20AC5", '?', &used), "caf\xE9 \x80"
                                                            "5");
    EXPECT_FALSE(used);
}
