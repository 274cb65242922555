// The settings pages' codecs: packed decimal fields, the preset frequency field, the DTMF key filter,
// texts in the radio's character codes and the field kinds' load and store rules.
#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "RadioModules/Yaesu/Tunerdeck/DTMFSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

using namespace tunerdeck;

TEST(SettingsPageBase, PackedDecimalFieldsBothWays) {
    const BYTE twelve34[] = {0x12, 0x34};
    EXPECT_EQ(CScreens::BcdToInt(twelve34, 2), 1234u);
    EXPECT_EQ(CScreens::BcdToInt(twelve34, 0), 0u);
    // A nibble above 9 counts as its own value.
    const BYTE high[] = {0x1A};
    EXPECT_EQ(CScreens::BcdToInt(high, 1), 20u);

    struct {
        DWORD value;
        int n;
        std::array<BYTE, 3> bytes;
    } cases[] = {{1234, 2, {0x12, 0x34, 0xEE}},
                 {7, 1, {0x07, 0xEE, 0xEE}},
                 {123, 1, {0xC3, 0xEE, 0xEE}},
                 {14537, 3, {0x01, 0x45, 0x37}},
                 {0, 3, {0, 0, 0}}};
    for (const auto& c : cases) {
        std::array<BYTE, 3> field{0xEE, 0xEE, 0xEE};
        CScreens::IntToBcd(field.data(), c.value, c.n);
        EXPECT_EQ(field, c.bytes) << c.value;
    }
}

TEST(DtmfPage, PresetFrequencyField) {
    struct {
        DWORD hz;
        std::array<BYTE, 3> bytes;
    } cases[] = {{145375000, {0x81, 0x45, 0x37}}, {145362500, {0x41, 0x45, 0x36}},
                 {145370000, {0x01, 0x45, 0x37}}, {0, {0, 0, 0}},
                 {433006250, {0xA4, 0x33, 0x00}}, {145011660, {0x31, 0x45, 0x01}}};
    for (const auto& c : cases) {
        std::array<BYTE, 3> field{};
        CDTMFSettings::EncodePresetFrequency(field.data(), c.hz);
        EXPECT_EQ(field, c.bytes) << c.hz;
    }
    const BYTE stored[] = {0x31, 0x45, 0x01};
    EXPECT_EQ(CDTMFSettings::DecodePresetFrequency(stored), 145011666u);
    const BYTE fiveK[] = {0x81, 0x45, 0x37};
    EXPECT_EQ(CDTMFSettings::DecodePresetFrequency(fiveK), 145375000u);
    // Codes without a step add nothing.
    const BYTE odd[] = {0x71, 0x45, 0x37};
    EXPECT_EQ(CDTMFSettings::DecodePresetFrequency(odd), 145370000u);
}

TEST(DtmfPage, KeyFilter) {
    struct {
        int typed;
        int taken;
    } cases[] = {{'a', 'A'}, {'d', 'D'}, {'A', 'A'}, {'*', '*'}, {'e', '*'}, {'E', '*'},
                 {'#', '#'}, {'f', '#'}, {'F', '#'}, {'7', '7'}, {'-', '-'}, {8, 8},
                 {9, 9},     {'g', 0},   {'G', 0},   {' ', 0},   {'.', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDTMFSettings::FilterDtmfKey(c.typed), c.taken) << c.typed;
}

TEST(SettingsFields, TextsInTheRadiosCodes) {
    std::array<BYTE, 16> tag{};
    WriteCodeText(tag.data(), 16, "ABCDEFGHIJKLMNOP", 0xCA);
    EXPECT_EQ(std::count(tag.begin(), tag.end(), 0xCA), 0);
    EXPECT_EQ(ReadCodeText(tag.data(), 16, 0xCA), "ABCDEFGHIJKLMNOP");
    // Only 16 characters fit.
    WriteCodeText(tag.data(), 16, "ABCDEFGHIJKLMNOPQ", 0xCA);
    EXPECT_EQ(ReadCodeText(tag.data(), 16, 0xCA), "ABCDEFGHIJKLMNOP");
    // A text holding a character the table lacks is refused whole, with the character named; the field
    // stays as it was.
    wxString lacking;
    EXPECT_FALSE(WriteCodeText(tag.data(), 16,
                               wxString::FromUTF8("AB\xC3\xA9"
                                                  "CD\xE2\x82\xAC\xC3\xA9"),
                               0xCA, &lacking));
    EXPECT_EQ(lacking, wxString::FromUTF8("\xC3\xA9\xE2\x82\xAC"));
    EXPECT_EQ(ReadCodeText(tag.data(), 16, 0xCA), "ABCDEFGHIJKLMNOP");
    WriteCodeText(tag.data(), 16, "", 0xCA);
    EXPECT_EQ(std::count(tag.begin(), tag.end(), 0xCA), 16);
    // Digits: '0' is the table's last code, '1' its second.
    WriteCodeText(tag.data(), 16, "10", 0xCA);
    EXPECT_EQ(tag[0], 1);
    EXPECT_EQ(tag[1], 191);
    // The table's six symbols above 0x7F show as themselves and go back as their own codes.
    const BYTE symbols[] = {94, 95, 96, 97, 98, 99, 0xCA};
    const wxString shown = ReadCodeText(symbols, 7, 0xCA);
    EXPECT_EQ(shown, wxString(L"\u0082\u0083\u0084\u0085\u0086\u0087"));
    EXPECT_TRUE(WriteCodeText(tag.data(), 16, shown + "A", 0xCA));
    const std::array<BYTE, 8> symbolsThenA = {94, 95, 96, 97, 98, 99, 10, 0xCA};
    EXPECT_TRUE(std::equal(symbolsThenA.begin(), symbolsThenA.end(), tag.begin()));
    // A code the table holds no character for shows as the replacement character and keeps its byte while
    // the user edits the characters around it.
    std::array<BYTE, 16> odd{};
    odd.fill(0xCA);
    const BYTE held[] = {10, 0, 11, 150, 12};
    std::copy(std::begin(held), std::end(held), odd.begin());
    EXPECT_EQ(ReadCodeText(odd.data(), 16, 0xCA), wxString(L"A\uFFFDB\uFFFDC"));
    EXPECT_TRUE(WriteCodeText(odd.data(), 16, wxString(L"ZA\uFFFDb\uFFFDCD"), 0xCA));
    const BYTE kept[] = {35, 10, 0, 37, 150, 12, 13, 0xCA};
    EXPECT_TRUE(std::equal(std::begin(kept), std::end(kept), odd.begin()));
    // A replacement character the user puts in is no character of the radio's.
    EXPECT_FALSE(
        WriteCodeText(odd.data(), 16, wxString(L"\uFFFD") + ReadCodeText(odd.data(), 16, 0xCA), 0xCA));
    EXPECT_EQ(odd[0], 35);
    // Codes past the table end the text.
    const BYTE past[] = {1, 0xC5, 2};
    EXPECT_EQ(ReadCodeText(past, 3, 0xCA), "1");
}

TEST(SettingsFields, IndexBytesAndFlagBits) {
    EXPECT_EQ(LoadIndexByte(3, 3), 3);
    EXPECT_EQ(LoadIndexByte(4, 3), -1);
    BYTE b = 7;
    EXPECT_FALSE(StoreIndexByte(b, 7, 8));
    EXPECT_TRUE(StoreIndexByte(b, -1, 8));
    EXPECT_EQ(b, 0);
    b = 2;
    EXPECT_TRUE(StoreIndexByte(b, 9, 8));
    EXPECT_EQ(b, 0);
    b = 0x10;
    EXPECT_TRUE(StoreBitField(b, 2, 1, 1, 1));
    EXPECT_EQ(b, 0x14);
    EXPECT_FALSE(StoreBitField(b, 2, 1, 1, 1));
    EXPECT_TRUE(StoreBitField(b, 2, 1, -1, 1));
    EXPECT_EQ(b, 0x10);
    EXPECT_FALSE(StoreBitField(b, 4, 1, 1, 1));
    // A two-bit field keeps its neighbours; a value past max writes 0.
    b = 0x9F;
    EXPECT_TRUE(StoreBitField(b, 5, 2, 2, 2));
    EXPECT_EQ(b, 0xDF);
    EXPECT_TRUE(StoreBitField(b, 5, 2, 3, 2));
    EXPECT_EQ(b, 0x9F);
}
