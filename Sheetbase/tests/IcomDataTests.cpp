// The Icom clone text frames and the image <-> stream conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sheetbase/IcomData.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The first five bytes of a data frame. The end record differs from them in the fifth byte, E5 in
// place of E4.
const Bytes kStart = {0xFE, 0xFE, 0xEE, 0xEE, 0xE4};
const std::string kEndText = "\xFE\xFE\xEE\xEE\xE5"
                             "IC-TEST1\xFD";

// The factor 37 is odd, so the byte values repeat only after 256 steps. In images this small all
// pattern bytes differ, and a misplaced one shows.
Bytes TestImage(size_t size) {
    Bytes image(size);
    for (size_t i = 0; i < size; ++i)
        image[i] = static_cast<BYTE>(i * 37 + 11);
    return image;
}

// A stream for the image with N bytes per frame, the given end text and room for extra bytes.
Bytes Stream(const Bytes& image, WORD n, const char* endText, size_t streamSize) {
    // A frame is 5 start bytes, 4 address characters, 2 length characters, 2N data characters, 2
    // checksum characters and the closing FD, hence 2N + 14. With N = 16 that makes 46.
    CIcomData data(DWORD(image.size()), DWORD(streamSize), n, WORD(2 * n + 14), endText);
    Bytes stream(streamSize, 0);
    // Success is reported by returning the caller's own buffer; a refusal returns null.
    EXPECT_EQ(data.ConvertFromImage(image.data(), stream.data()), stream.data());
    return stream;
}

} // namespace

TEST(IcomTextFrame, AddressLengthDataAndChecksumAreUpperCaseHexCharacters) {
    const Bytes zeros(16, 0);
    Bytes frame;
    sheetbase::AppendIcomTextFrame(frame, 0x1230, false, zeros.data(), 16);
    // The checksum is what brings the byte sum to zero in its low eight bits: 0x12 + 0x30 + 0x10 =
    // 0x52, and 0x100 - 0x52 = 0xAE.
    EXPECT_EQ(frame,
              Concat({kStart, Text("1230"), Text("10"), Text(std::string(32, '0')), Text("AE"), {0xFD}}));

    // Long addresses take eight characters and sum four bytes: 0x12+0x34+0x56+0x78+0x02+0xAB+0xCD = 0x28E.
    const Bytes two = {0xAB, 0xCD};
    // The function appends, so without this the first frame would still stand in front.
    frame.clear();
    sheetbase::AppendIcomTextFrame(frame, 0x12345678, true, two.data(), 2);
    // Only the low byte of the sum 0x28E counts: 0x100 - 0x8E = 0x72.
    EXPECT_EQ(frame, Concat({kStart, Text("12345678"), Text("02"), Text("ABCD"), Text("72"), {0xFD}}));
}

TEST(IcomData, StreamOfFramesThenTheCallersEndRecordReadsBackToTheImage) {
    const Bytes image = TestImage(64);
    const size_t frames = 4 * (2 * 16 + 14);
    const Bytes stream = Stream(image, 16, kEndText.c_str(), frames + kEndText.size());
    Bytes second;
    // Frame addresses count image bytes, not stream bytes, so the second frame of 16 carries 0x10
    // though it starts at stream byte 46.
    sheetbase::AppendIcomTextFrame(second, 0x10, false, image.data() + 16, 16);
    EXPECT_EQ(Bytes(stream.begin() + 46, stream.begin() + 92), second);
    EXPECT_EQ(Bytes(stream.begin() + frames, stream.end()), Text(kEndText));

    CIcomData reader(64, DWORD(stream.size()), 16, 46, kEndText.c_str());
    const BYTE* got = reader.ConvertToImage(stream.data());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(Bytes(got, got + 64), image);

    // The record's closing FD need not arrive.
    CIcomData cut(64, DWORD(stream.size() - 1), 16, 46, kEndText.c_str());
    ASSERT_NE(cut.ConvertToImage(stream.data()), nullptr);
}

TEST(IcomData, BadFramesAndEndRecordsGiveNoImage) {
    const Bytes image = TestImage(64);
    const Bytes good = Stream(image, 16, kEndText.c_str(), 4 * 46 + kEndText.size());
    struct Case {
        const char* name;
        size_t at; // byte to change (npos: none)
        BYTE value;
        size_t length; // bytes given to the reader
        const char* endText;
    };
    const size_t none = std::string::npos;
    // Offsets are built as frame start + 11 characters of start, address and length + position in
    // the data; the checksum follows 32 data digits. In the end record, 7 is the third character
    // of the radio text, after five header bytes. Lengths 4 and 9 stop inside that header and
    // after four characters of the text.
    const Case cases[] = {
        {"one data digit changed", 46 + 11 + 5, 'F', good.size(), kEndText.c_str()},
        {"checksum digit changed", 46 + 11 + 32 + 1, '0', good.size(), kEndText.c_str()},
        {"another radio's end text", 4 * 46 + 7, 'X', good.size(), kEndText.c_str()},
        {"stream cut before the end record", none, 0, 4 * 46 + 4, kEndText.c_str()},
        {"stream cut inside the radio's text", none, 0, 4 * 46 + 9, kEndText.c_str()},
        {"reader without an end text", none, 0, good.size(), nullptr},
        {"end text with no radio text", none, 0, good.size(), "\xFE\xFE\xEE\xEE\xE5\xFD"},
    };
    for (const Case& c : cases) {
        Bytes stream = good;
        // If the byte already has the wanted value it is raised by one, so each damaged case
        // really differs from the good stream.
        if (c.at != none)
            stream[c.at] = c.value == stream[c.at] ? BYTE(c.value + 1) : c.value;
        // The buffer keeps its full size and only the stated length shrinks, so the reader must go
        // by the length it was given.
        CIcomData reader(64, DWORD(c.length), 16, 46, c.endText);
        EXPECT_EQ(reader.ConvertToImage(stream.data()), nullptr) << c.name;
    }
}

TEST(IcomData, ExtraDataFramesAreDroppedNotWrittenPastTheImage) {
    const Bytes image = TestImage(64);
    const Bytes stream = Stream(image, 16, kEndText.c_str(), 4 * 46 + kEndText.size());
    // Two frames fill this image of 32 bytes, while the stream has four. The surplus ones, at
    // addresses 0x20 and 0x30, do not make the conversion fail.
    CIcomData reader(32, DWORD(stream.size()), 16, 46, kEndText.c_str());
    const BYTE* got = reader.ConvertToImage(stream.data());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(Bytes(got, got + 32), Bytes(image.begin(), image.begin() + 32));
}

TEST(IcomData, BuiltInEndRecordNamesTheMakerAndInTheLongFormTheRadioFamily) {
    struct Case {
        size_t spare; // stream bytes after the data frames
        BYTE n1, n2;
        const char* imageTail;
        std::string text;
    };
    // The short record needs 5 + 9 + 1 = 15 bytes, and 20 spare bytes still give the short one.
    // With 17 there is room for exactly two more characters, which vary with the radio number and
    // the end of the image.
    const Case cases[] = {
        {15, '(', 'i', "24920001", "Icom Inc."},   {20, 0, 0, "00000000", "Icom Inc."},
        {17, '(', 'i', "24920001", "Icom Inc.A8"}, {17, '(', 'x', "24920001", "Icom Inc.A0"},
        {17, 0, 0, "24920002", "Icom Inc.30"},
    };
    for (const Case& c : cases) {
        Bytes image = TestImage(32);
        // The long form depends on the last eight image characters, so they replace the test
        // pattern there.
        std::copy(c.imageTail, c.imageTail + 8, image.end() - 8);
        CIcomData data(32, DWORD(2 * 46 + c.spare), 16, 46, nullptr);
        data.SetRadioNumber(c.n1, c.n2, 0, 0);
        Bytes stream(2 * 46 + c.spare, 0x55);
        ASSERT_NE(data.ConvertFromImage(image.data(), stream.data()), nullptr);
        const Bytes record = Concat({{0xFE, 0xFE, 0xEE, 0xEE, 0xE5}, Text(c.text), {0xFD}});
        EXPECT_EQ(Bytes(stream.begin() + 2 * 46, stream.begin() + 2 * 46 + record.size()), record) << c.text;
        // Bytes after the record must keep their 0x55 fill: five of them when 20 are spare, none
        // when 15 or 17 are.
        EXPECT_EQ(Bytes(stream.begin() + 2 * 46 + record.size(), stream.end()),
                  Bytes(c.spare - record.size(), 0x55));
    }
}

TEST(IcomData, ImagesThatAreNotWholeFramesOrStreamsTooSmallAreRefused) {
    const Bytes image = TestImage(40);
    struct Case {
        DWORD imageSize;
        DWORD streamSize;
        WORD n;
        WORD frameLength;
    };
    // The second case is one byte short: the built-in record takes 15 bytes after the frames and
    // only 14 are left.
    const Case cases[] = {
        {40, 1000, 16, 46},        // 2.5 frames
        {32, 2 * 46 + 14, 16, 46}, // no room for the end record
        {32, 1000, 0, 14},         // no data per frame
        {32, 1000, 16, 40},        // frame length that is not 2N + 14
    };
    for (const Case& c : cases) {
        Bytes stream(c.streamSize, 0x55);
        CIcomData data(c.imageSize, c.streamSize, c.n, c.frameLength, nullptr);
        EXPECT_EQ(data.ConvertFromImage(image.data(), stream.data()), nullptr);
        // A refusal must come before the first write, so the caller's buffer is still entirely
        // fill.
        EXPECT_EQ(stream, Bytes(c.streamSize, 0x55));
    }
}
