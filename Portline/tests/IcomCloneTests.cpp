// The Icom clone frame codec in its text and binary forms, and the Icom model names.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Platform/MessageBox.h"
#include "Portline/IcomDataEx.h"
#include "Portline/IcomModels.h"
#include "Sheetbase/FormExEx.h"

namespace {

using Bytes = std::vector<BYTE>;

// Each data frame opens with these five bytes. The end record differs from them in its fourth and
// fifth, EF and E5, which is how SplitBinary knows where the frames stop.
const Bytes kStart = {0xFE, 0xFE, 0xEE, 0xEE, 0xE4};
// The literal is split because a hex escape takes in every hex digit that follows: joined up, the
// E of EndOfClone would become part of \xE5. The record is 16 bytes long.
const std::string kEndText = "\xFE\xFE\xEE\xEF\xE5"
                             "EndOfClone\xFD";

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every byte value, so that escaped values (and FD) appear in the data.
Bytes TestImage(size_t size) {
    Bytes image(size);
    // 151 is odd, so each block of 256 bytes holds every value once. Adding i / 256 shifts the
    // next block by one, 1 at index 256 against 0 at index 0, so data taken from 256 bytes away
    // does not compare equal.
    for (size_t i = 0; i < size; ++i)
        image[i] = static_cast<BYTE>(i * 151 + i / 256);
    return image;
}

// The format goes into the high byte and the frame's data length into the low one: Format(1, 64)
// is 0x0140.
WORD Format(int format, int bytesPerFrame) {
    return static_cast<WORD>(format << 8 | bytesPerFrame);
}

// The stream for the image; fails the test when the codec refuses it.
Bytes Encode(const Bytes& image, int format, int n, BYTE frameCode, WORD start = 0,
             const std::string& endText = kEndText) {
    // Text frames need about three stream bytes for an image byte (46 or 50 for 16 here); the 4096
    // on top covers the end record and the odd excess.
    Bytes stream(image.size() * 3 + 4096, 0);
    CIcomDataEx codec(DWORD(image.size()), DWORD(stream.size()), Format(format, n), frameCode, start,
                      reinterpret_cast<const BYTE*>(endText.c_str()));
    codec.SetRadioNumber(0x33, 0x90, 0x00, 0x01);
    // On success the codec returns the buffer it was given, and GetDataLength then tells how much
    // of it was filled; the rest is cut off.
    EXPECT_EQ(codec.ConvertFromImage(image.data(), stream.data()), stream.data());
    stream.resize(codec.GetDataLength());
    return stream;
}

// A binary frame as it stands on the wire, read without the codec.
struct WireFrame {
    uint32_t address;
    int n;
    Bytes data; // as in the image (XOR undone)
};

// Splits a binary stream into its frames, undoing the escapes; the address is 2 or 4 bytes.
std::vector<WireFrame> SplitBinary(const Bytes& stream, int addressBytes, int gap = 0) {
    std::vector<WireFrame> frames;
    size_t i = 0;
    // The loop ends at the end record, whose fourth byte does not match kStart, or when fewer than
    // five bytes are left.
    while (i + 5 <= stream.size() && std::equal(kStart.begin(), kStart.end(), stream.begin() + i)) {
        Bytes body;
        for (i += 5; i < stream.size() && stream[i] != 0xFD; ++i) {
            // An escape is FF followed by the low half of the value: FF 0D stands for FD. The two
            // expectations check that FA to FF are written this way and that lower values stand as
            // they are.
            if (stream[i] == 0xFF) {
                EXPECT_GE(stream[i + 1], 0x0A);
                body.push_back(BYTE(0xF0 | stream[++i]));
            } else {
                EXPECT_LT(stream[i], 0xFA);
                body.push_back(stream[i]);
            }
        }
        ++i;
        // The checksum is part of the body and brings the sum of the unescaped bytes to a multiple
        // of 256. The start bytes and the closing FD are not counted.
        unsigned sum = 0;
        for (BYTE b : body)
            sum += b;
        EXPECT_EQ(sum % 256, 0u) << "checksum of frame " << frames.size();
        WireFrame f{0, 0, {}};
        for (int k = 0; k < addressBytes; ++k)
            f.address = f.address << 8 | body[k];
        f.n = body[addressBytes];
        // The body is the address, one length byte, the gap, the data and one checksum byte; a
        // 4-byte address with 64 data bytes makes 70.
        EXPECT_EQ(body.size(), size_t(addressBytes + 1 + gap + f.n + 1));
        for (int k = 0; k < f.n; ++k)
            f.data.push_back(BYTE(body[addressBytes + 1 + gap + k] ^ 0x80));
        frames.push_back(f);
    }
    // What follows the last frame must be the end record and nothing else.
    EXPECT_EQ(Bytes(stream.begin() + i, stream.end()), Text(kEndText));
    return frames;
}

// Decodes a stream; answers the error box a failure shows and gives its last error (0 on success).
int Decode(const Bytes& stream, size_t imageSize, int format, int n, BYTE frameCode, Bytes* image) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CIcomDataEx codec(DWORD(imageSize), DWORD(stream.size()), Format(format, n), frameCode, 0, nullptr);
    try {
        // The result is copied while the codec is still in scope, so the caller's image does not
        // depend on what the returned pointer refers to.
        const BYTE* got = codec.ConvertToImage(stream.data());
        EXPECT_TRUE(boxes.Calls().empty());
        if (image)
            image->assign(got, got + imageSize);
        return 0;
    } catch (const CUserException&) {
        // A failure must show exactly one box and leave an error code other than 0, so that 0 from
        // Decode can only mean success.
        EXPECT_EQ(boxes.Calls().size(), 1u);
        if (!boxes.Calls().empty()) {
            EXPECT_EQ(boxes.Calls()[0].text,
                      "An error occurred with the data received from the radio.\nTry the operation again.");
        }
        EXPECT_NE(codec.GetLastError(), 0);
        return codec.GetLastError();
    }
}

} // namespace

TEST(IcomCloneFrames, BinaryFrameCarriesDataXor80WithEscapesAndZeroSumChecksum) {
    const Bytes image = {0x00, 0x11, 0x22, 0x7A};
    const Bytes stream = Encode(image, 1, 4, 16);
    // 7A xor 80 is FA, which is escaped as FF 0A. The checksum counts the unescaped values: 04 +
    // 80 + 91 + A2 + FA is 2B1 hex, and 4F brings it to 300.
    EXPECT_EQ(stream, Concat({kStart,
                              {0x00, 0x00, 0x00, 0x00, 0x04, 0x80, 0x91, 0xA2, 0xFF, 0x0A, 0x4F, 0xFD},
                              Text(kEndText)}));
}

TEST(IcomCloneFrames, TextFramesWriteAddressAndLengthAsCharacters) {
    const Bytes image = TestImage(32);
    const Bytes stream = Encode(image, 0, 16, 46);
    // Five start bytes, 4 address and 2 length characters and 32 data characters make 43, and the
    // frame's close takes the other 3. The second frame begins at 46 and carries address 16,
    // written 0010.
    ASSERT_EQ(stream.size(), 2 * 46 + kEndText.size());
    EXPECT_EQ(Bytes(stream.begin() + 46, stream.begin() + 46 + 11),
              Concat({kStart, Text("0010"), Text("10")}));
    // The long-address form with 'R': eight address characters, N at offset 13, 2N + 18 bytes a frame.
    const Bytes wide = Encode(image, 0, 16, 'R', 0x100);
    // Four more address characters turn 46 into 50. The second frame's address is the start 0x100
    // plus 16, hence 00000110.
    ASSERT_EQ(wide.size(), 2 * 50 + kEndText.size());
    EXPECT_EQ(Bytes(wide.begin() + 50, wide.begin() + 50 + 15),
              Concat({kStart, Text("00000110"), Text("10")}));
}

TEST(IcomCloneFrames, StreamsReadBackToTheImage) {
    struct Case {
        int format;
        int n;
        BYTE frameCode;
        size_t imageSize;
    };
    // Each image size is a whole multiple of n, since the codec refuses an image with a partial
    // last frame, as a later test shows for formats 0 and 1.
    const Case cases[] = {
        {0, 16, 46, 256}, {8, 32, 'R', 256}, {1, 64, 'L', 512}, {3, 32, 'L', 256}, {5, 16, 'L', 256},
    };
    for (const Case& c : cases) {
        const Bytes image = TestImage(c.imageSize);
        const Bytes stream = Encode(image, c.format, c.n, c.frameCode);
        Bytes got;
        EXPECT_EQ(Decode(stream, image.size(), c.format, c.n, c.frameCode, &got), 0) << c.format;
        EXPECT_EQ(got, image) << c.format;
    }
}

TEST(IcomCloneFrames, ShortAddressFramesReadBackWithTheJHeader) {
    // The reader takes every frame as a standard one, so only format 2's standard frames read back.
    const Bytes image = TestImage(320);
    const Bytes stream = Encode(image, 2, 64, 'J');
    // Each search starts one byte past the current frame's start, so four steps reach the fifth
    // frame. The part before it holds four frames of 64 bytes, the 256 bytes that are decoded; the
    // end record is put back after them.
    auto at = stream.begin();
    for (int k = 0; k < 4; ++k)
        at = std::search(at + 1, stream.end(), kStart.begin(), kStart.end());
    Bytes got;
    ASSERT_EQ(Decode(Concat({Bytes(stream.begin(), at), Text(kEndText)}), 256, 2, 64, 'J', &got), 0);
    EXPECT_EQ(got, Bytes(image.begin(), image.begin() + 256));
}

TEST(IcomCloneFrames, EscapedFdInsideAFrameDoesNotEndIt) {
    // 7D xor 80 is FD, the byte that would otherwise close the frame.
    const Bytes image = {0x10, 0x7D, 0x20, 0x30};
    const Bytes stream = Encode(image, 1, 4, 'L');
    const Bytes escapedFd = {0xFF, 0x0D};
    // Makes sure that the escape really is in the stream; without it the read-back would prove
    // nothing about FD.
    ASSERT_NE(std::search(stream.begin(), stream.end(), escapedFd.begin(), escapedFd.end()), stream.end());
    Bytes got;
    ASSERT_EQ(Decode(stream, 4, 1, 4, 'L', &got), 0);
    EXPECT_EQ(got, image);
}

TEST(IcomCloneFrames, ReadFailuresShowTheDataErrorAndSetTheLastError) {
    const Bytes image = TestImage(128);
    const Bytes binary = Encode(image, 1, 64, 'L');
    const Bytes text = Encode(image, 0, 16, 46);
    struct Case {
        const char* name;
        Bytes stream;
        int format;
        int n;
        BYTE frameCode;
        int error;
    };
    Bytes badBinary = binary;
    // Start, address and length take 10 bytes and no earlier data byte is escaped, so this is data
    // byte 10. It changes from 66 to 67 and the checksum no longer comes out at zero.
    badBinary[5 + 4 + 1 + 10] ^= 0x01; // a data byte of the first frame
    Bytes badText = text;
    // The changed character lies in the second frame's data and is still a digit, so the failure
    // comes from the checksum and not from an unreadable character.
    badText[46 + 11 + 3] = badText[46 + 11 + 3] == '0' ? '1' : '0';
    // The end record is 16 bytes long and its E5 is at offset 4. As the end of a range this index
    // leaves the E5 out, and adding 1 takes it in.
    const size_t endAt = binary.size() - kEndText.size() + 4; // the E5
    // Two kinds of failure are told apart: -2 when the end mark never comes, -1 when a frame's
    // content does not match its checksum.
    const Case cases[] = {
        {"binary cut before E5", Bytes(binary.begin(), binary.begin() + endAt), 1, 64, 'L', -2},
        {"binary without end text", Bytes(binary.begin(), binary.end() - kEndText.size()), 1, 64, 'L', -2},
        {"binary data changed", badBinary, 1, 64, 'L', -1},
        {"text cut before E5", Bytes(text.begin(), text.end() - kEndText.size() + 4), 0, 16, 46, -2},
        {"text digit changed", badText, 0, 16, 46, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.stream, image.size(), c.format, c.n, c.frameCode, nullptr), c.error) << c.name;

    // The end mark is E5 with FE four bytes before it; the rest of the end record need not come.
    Bytes got;
    EXPECT_EQ(Decode(Bytes(binary.begin(), binary.begin() + endAt + 1), image.size(), 1, 64, 'L', &got), 0);
    EXPECT_EQ(got, image);
}

TEST(IcomCloneFrames, Format4SendsThe64ByteRunThenItsTwentyTwoPieces) {
    const Bytes image = TestImage(0x1EA00);
    const std::vector<WireFrame> frames = SplitBinary(Encode(image, 4, 64, 'L'), 4);
    // 0x1E500 / 64 is 1940, the number of full frames before the irregular part.
    ASSERT_EQ(frames.size(), 1940u + 22u);
    // The pieces leave gaps that are not sent: the first ends at 0x1E507 and the next begins at
    // 0x1E50A. Twelve are listed; the other ten are plain 64-byte steps.
    const std::vector<std::pair<uint32_t, int>> tail = {
        {0x1E500, 7},  {0x1E50A, 54}, {0x1E540, 64}, {0x1E580, 64}, {0x1E5C0, 15}, {0x1E5D2, 25},
        {0x1E5EC, 20}, {0x1E600, 64}, {0x1E640, 64}, {0x1E680, 24}, {0x1E714, 44}, {0x1E740, 64}};
    for (size_t k = 0; k < frames.size(); ++k) {
        const WireFrame& f = frames[k];
        if (k < 1940) {
            EXPECT_EQ(f.address, k * 64);
            EXPECT_EQ(f.n, 64);
        } else if (k - 1940 < tail.size()) {
            EXPECT_EQ(f.address, tail[k - 1940].first) << k;
            EXPECT_EQ(f.n, tail[k - 1940].second) << k;
        } else {
            // Frame 1951 is the last one listed, at 0x1E740, so frame 1952 is at 0x1E780 and frame
            // 1961 ends the image at 0x1EA00.
            EXPECT_EQ(f.address, 0x1E740 + (k - 1951) * 64) << k;
            EXPECT_EQ(f.n, 64);
        }
        EXPECT_EQ(f.data, Bytes(image.begin() + f.address, image.begin() + f.address + f.n)) << k;
    }
    EXPECT_EQ(frames.back().address + frames.back().n, 0x1EA00u);
}

TEST(IcomCloneFrames, Format7FollowsTheImageSize) {
    for (const bool large : {false, true}) {
        // 241920 is 0x3B100, which is 0x400 more than the smaller image; the irregular region
        // moves up by the same amount.
        const uint32_t shift = large ? 0x400 : 0;
        const Bytes image = TestImage(large ? 241920 : 0x3AD00);
        const std::vector<WireFrame> frames = SplitBinary(Encode(image, 7, 64, 'L'), 4);
        std::vector<std::pair<uint32_t, int>> middle;
        size_t k = 0;
        for (; k < frames.size() && frames[k].address < 0x37540 + shift; ++k) {
            EXPECT_EQ(frames[k].address, k * 64);
            EXPECT_EQ(frames[k].n, 64);
        }
        // Frames are sorted by address alone: below 0x37540 regular, up to 0x37F40 irregular and
        // collected here, then regular again, all plus the shift.
        for (; k < frames.size() && frames[k].address < 0x37F40 + shift; ++k)
            middle.push_back({frames[k].address, frames[k].n});
        for (uint32_t a = 0x37F40 + shift; k < frames.size(); ++k, a += 64) {
            EXPECT_EQ(frames[k].address, a);
            EXPECT_EQ(frames[k].n, 64);
        }
        EXPECT_EQ(frames.back().address + 64, large ? 0x3B100u : 0x3AD00u);
        ASSERT_EQ(middle.size(), 25u);
        EXPECT_EQ(middle[0], (std::pair<uint32_t, int>{0x37540 + shift, 51}));
        EXPECT_EQ(middle[17], (std::pair<uint32_t, int>{0x37940 + shift, 46}));
        EXPECT_EQ(middle[18], (std::pair<uint32_t, int>{0x37C4A + shift, 54}));
        // The last five pieces do not simply move by the shift: 0x37CC0 with 46 bytes becomes
        // 0x380C0 with 48, and the next starts at 0x380F2 where the shift alone would give
        // 0x380F0. Both lists are therefore written out.
        const std::vector<std::pair<uint32_t, int>> changed =
            large ? std::vector<std::pair<uint32_t, int>>{{0x380C0, 48},
                                                          {0x380F2, 14},
                                                          {0x38100, 13},
                                                          {0x3810E, 11},
                                                          {0x38321, 31}}
                  : std::vector<std::pair<uint32_t, int>>{
                        {0x37CC0, 46}, {0x37CF0, 16}, {0x37D00, 9}, {0x37D0A, 11}, {0x37F1D, 35}};
        EXPECT_EQ(std::vector(middle.begin() + 20, middle.end()), changed);
        for (const WireFrame& f : frames)
            ASSERT_EQ(f.data, Bytes(image.begin() + f.address, image.begin() + f.address + f.n));
    }
}

TEST(IcomCloneFrames, Format6SendsItsTwoOddFramesOnceAndSkipsTwoBytes) {
    const Bytes image = TestImage(0x33C00);
    const std::vector<WireFrame> frames = SplitBinary(Encode(image, 6, 64, 'L'), 4);
    // 0x33B80 / 64 is 3310 regular frames. The first odd one ends at 0x33B9A and the second starts
    // at 0x33B9C, which leaves the two bytes out; its 36 bytes lead to 0x33BC0, where the last
    // full frame begins.
    const size_t odd = 0x33B80 / 64;
    ASSERT_EQ(frames.size(), odd + 3);
    EXPECT_EQ(frames[odd].address, 0x33B80u);
    EXPECT_EQ(frames[odd].n, 26);
    EXPECT_EQ(frames[odd + 1].address, 0x33B9Cu);
    EXPECT_EQ(frames[odd + 1].n, 36);
    EXPECT_EQ(frames[odd + 2].address, 0x33BC0u);
    for (const WireFrame& f : frames)
        ASSERT_EQ(f.data, Bytes(image.begin() + f.address, image.begin() + f.address + f.n));
}

TEST(IcomCloneFrames, Format2EndsWithFramesAt5300And5310) {
    const Bytes image = TestImage(256);
    const std::vector<WireFrame> frames = SplitBinary(Encode(image, 2, 64, 'J', 0x1000), 2);
    // Three frames of 64 carry the first 192 bytes, with addresses counted from the start 0x1000.
    // The last 64 bytes go out as 16 and 48, at 0x5300 and 0x5310, addresses that do not follow
    // from their place in the image.
    ASSERT_EQ(frames.size(), 5u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(frames[k].address, 0x1000u + k * 64);
    EXPECT_EQ(frames[3].address, 0x5300u);
    EXPECT_EQ(frames[3].data, Bytes(image.begin() + 192, image.begin() + 208));
    EXPECT_EQ(frames[4].address, 0x5310u);
    EXPECT_EQ(frames[4].data, Bytes(image.begin() + 208, image.end()));
    // Any other frame code leaves two bytes before the data.
    EXPECT_EQ(SplitBinary(Encode(image, 2, 64, 'L'), 2, 2).size(), 5u);
}

TEST(IcomCloneFrames, FramesThatWouldReadPastTheImageOrOverrunTheBufferAreNotWritten) {
    struct Case {
        const char* name;
        size_t imageSize;
        size_t capacity;
        int format;
        int n;
    };
    // In the partial cases 100 bytes make one frame of 64 and leave 36 over; the codec refuses the
    // whole image instead of sending the one full frame.
    const Case cases[] = {
        {"format 4 image too small", 0x1E000, 1000000, 4, 64},
        {"format 7 image too small", 0x37000, 1000000, 7, 64},
        {"format 2 image under 64 bytes", 32, 1000, 2, 16},
        {"partial last binary frame", 100, 1000, 1, 64},
        {"partial last text frame", 100, 1000, 0, 64},
        {"binary frames of no bytes", 64, 1000, 1, 0},
        {"buffer one byte short", 64, 64 + 12 + kEndText.size() - 1, 1, 64},
    };
    for (const Case& c : cases) {
        const Bytes image = TestImage(c.imageSize);
        // The fill value shows whether anything was written: a refusal must leave the buffer
        // untouched, besides returning null and a length of 0.
        Bytes stream(c.capacity, 0x55);
        CIcomDataEx codec(DWORD(c.imageSize), DWORD(c.capacity), Format(c.format, c.n), 'L', 0,
                          reinterpret_cast<const BYTE*>(kEndText.c_str()));
        EXPECT_EQ(codec.ConvertFromImage(image.data(), stream.data()), nullptr) << c.name;
        EXPECT_EQ(codec.GetDataLength(), 0u) << c.name;
        EXPECT_EQ(stream, Bytes(c.capacity, 0x55)) << c.name;
    }
}

TEST(IcomCloneFrames, DamagedStreamsNeverReachPastTheImage) {
    // Run under the sanitizers: random damage to good streams either reads back or fails cleanly.
    std::mt19937 random(1234);
    // The streams carry 256 bytes but are decoded into an image of 128, so even undamaged frames
    // can carry addresses past its end.
    const Bytes image = TestImage(256);
    for (const auto& [format, frameCode] : {std::pair{1, BYTE('L')}, {0, BYTE(46)}, {2, BYTE('J')}}) {
        const Bytes good = Encode(image, format, 64, frameCode);
        for (int round = 0; round < 300; ++round) {
            Bytes stream = good;
            // One to eight bytes are overwritten, then the stream is cut to a random length that
            // may be 0 or the full size. The seed is fixed, so a failing round comes up again in
            // the next run.
            const int changes = 1 + int(random() % 8);
            for (int k = 0; k < changes; ++k)
                stream[random() % stream.size()] = BYTE(random());
            stream.resize(random() % (stream.size() + 1));
            const int error = Decode(stream, 128, format, 64, frameCode, nullptr);
            // Either outcome is allowed, but Decode still checks that a success shows no box and a
            // failure exactly one.
            EXPECT_TRUE(error == 0 || error == -1 || error == -2);
        }
    }
}

TEST(IcomModels, NamesComeFromTheFirstMatchingRow) {
    struct Case {
        BYTE b[4];
        std::u16string name;
    };
    // All four bytes count: 34 84 00 01 is an ID-5100 while 34 84 01 00 is unknown, and 00 00 00
    // 01 has a name where four zeros have none.
    const Case cases[] = {
        {{0x26, 0x98, 0x00, 0x01}, u"IC-2200"},    {{0x18, 0x91, 0x00, 0x01}, u"IC-R10"},
        {{0x18, 0x82, 0x00, 0x01}, u"IC-W32"},     {{0x18, 0x82, 0x00, 0x02}, u"IC-W32"},
        {{0x33, 0x90, 0x00, 0x03}, u"ID-51Plus2"}, {{0x00, 0x00, 0x00, 0x01}, u"ID-1"},
        {{0x00, 0x00, 0x00, 0x00}, u"Unknown"},    {{0x31, 0x55, 0x00, 0x01}, u"IC-80"},
        {{0x34, 0x84, 0x00, 0x01}, u"ID-5100"},    {{0x34, 0x84, 0x01, 0x00}, u"Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(GetIcomModelName(c.b[0], c.b[1], c.b[2], c.b[3])), c.name);
    // The second W32 row is its own row, not the first one matched twice.
    EXPECT_NE(GetIcomModelName(0x18, 0x82, 0x00, 0x01), GetIcomModelName(0x18, 0x82, 0x00, 0x02));
}
