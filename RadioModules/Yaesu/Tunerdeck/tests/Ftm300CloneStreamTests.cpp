// The clone stream that carries the FTM-300 image, and the document's answers to the radio link.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>

#include "Platform/Pace.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"

using namespace tunerdeck;
using tunerdeck::test::FakeDocumentServices;

namespace {

using Bytes = std::vector<BYTE>;

// Every byte different from its neighbours, so that a misplaced block shows.
void FillPattern(BYTE* image, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. Tests that
    // fill two images use different seeds, so a byte left over in the receiving image can be told
    // from one that came through the stream.
    std::mt19937 rng(seed);
    for (int i = 0; i < kImageSize; ++i)
        image[i] = static_cast<BYTE>(rng());
}

// The image goes on using services after construction, to hand over dumps and to mark the document
// modified, so services is declared first and outlives it. GoogleTest builds a fresh fixture for
// each test, so no flag or dump carries over.
struct CloneFixture : ::testing::Test {
    FakeDocumentServices services;
    Ftm300TransferImage image{services};

    // The size check is an EXPECT because the ASSERT macros return without a value and cannot be
    // used in a function that returns one. A failed build therefore still yields a full-size
    // stream, zero wherever nothing was written.
    Bytes BuildStream() {
        Bytes stream(kStreamSize, 0);
        EXPECT_EQ(image.GetSystemData(stream.data(), kStreamSize), kStreamSize);
        return stream;
    }
    // Each block opens with its address, high byte first: 03 80 gives 3 * 256 + 128 = 0x0380. Only
    // 16 bits are there, so blocks from image offset 0x10000 on read as 0x0000 and up again, and
    // the position has to tell the two ranges apart.
    static int Address(const Bytes& stream, int position) {
        return stream[position * kBlockSize] * 256 + stream[position * kBlockSize + 1];
    }
    // Skips the two address bytes. The pointer refers into the stream passed in, so it is good
    // only as long as that vector lives and is not resized.
    static const BYTE* BlockData(const Bytes& stream, int position) {
        return stream.data() + position * kBlockSize + 2;
    }
};

} // namespace

using CloneStream = CloneFixture;

// Walks the stream by position and checks address, checksum and data of each block against a list
// worked out here from the image layout, then pins a few positions by hand so that an error in the
// list itself would show.
TEST_F(CloneStream, HoldsEveryBlockButTwoInAddressOrderThenTheTrailers) {
    FillPattern(image.Data(), 1);
    const Bytes stream = BuildStream();
    ASSERT_EQ(stream.size(), size_t(kStreamSize));

    // The image divides into 768 blocks of 128 bytes. Leaving out 0x080 and 0x400 and adding the
    // two trailers brings the count back to 768, which is kBlockCount.
    std::vector<int> expected;
    for (int a = 0; a < kImageSize; a += kBlockDataSize)
        if (a != 0x400 && a != 0x080)
            expected.push_back(a & 0xFFFF); // bit 16 is not sent
    expected.push_back(0xFFFD);
    expected.push_back(0xFFFE);
    ASSERT_EQ(expected.size(), size_t(kBlockCount));

    for (int p = 0; p < kBlockCount; ++p) {
        ASSERT_EQ(Address(stream, p), expected[p]) << p;
        const BYTE* block = stream.data() + p * kBlockSize;
        // The checksum is the low 8 bits of the sum of the first 130 bytes, address included.
        // Moving data to another address therefore changes the checksum too.
        unsigned sum = 0;
        for (int i = 0; i < kBlockSize - 1; ++i)
            sum += block[i];
        ASSERT_EQ(block[kBlockSize - 1], BYTE(sum)) << p;
        // Positions 0 to 765 are image blocks; 766 and 767 are the trailers, whose addresses are
        // no image offsets and whose data is compared further down.
        if (p < 766) {
            // Puts back the bit that the address lacks. Offset 0x10000 is block 512 of the image,
            // and with two blocks left out before it, it stands at position 510.
            const int a = expected[p] + (p >= 510 ? 0x10000 : 0);
            // The block at offset 0 is left out of the comparison because its last byte, 0x7F, is
            // sent as zero whatever the image holds.
            if (a != 0) {
                ASSERT_EQ(0, std::memcmp(BlockData(stream, p), image.Data() + a, kBlockDataSize)) << p;
            }
        }
    }
    EXPECT_EQ(Address(stream, 0), 0x0000);
    EXPECT_EQ(Address(stream, 1), 0x0100);
    // Positions 6 and 7 lie on either side of the block left out at 0x400, so the address jumps by
    // 0x100 here instead of 0x80.
    EXPECT_EQ(Address(stream, 6), 0x0380);
    EXPECT_EQ(Address(stream, 7), 0x0480);
    EXPECT_EQ(Address(stream, 509), 0xFF80);
    EXPECT_EQ(Address(stream, 510), 0x0000); // image offset 0x10000
    EXPECT_EQ(0, std::memcmp(BlockData(stream, 510), image.Data() + 0x10000, kBlockDataSize));
    EXPECT_EQ(Address(stream, 764), 0x7F00);
    EXPECT_EQ(Address(stream, 765), 0x7F80);

    // The trailers carry image bytes 0x80-0xFF; FE is one more than FD, so is its checksum.
    EXPECT_EQ(0, std::memcmp(BlockData(stream, 766), image.Data() + 0x80, kBlockDataSize));
    EXPECT_EQ(0, std::memcmp(BlockData(stream, 767), image.Data() + 0x80, kBlockDataSize));
    // Both trailers carry the same data, so their sums differ only by the last address byte. The
    // cast makes the comparison wrap, so that FF plus one matches 00.
    EXPECT_EQ(BYTE(stream[766 * kBlockSize + 130] + 1), stream[767 * kBlockSize + 130]);
}

TEST_F(CloneStream, CheckByteIsSentAsZero) {
    FillPattern(image.Data(), 2);
    // Set by hand to a value other than zero, since the random pattern could have put a zero there
    // and the test would then prove nothing. In the stream the byte lies at 2 + 0x7F, behind the
    // address of block 0.
    image.Data()[0x7F] = 0xA5;
    const Bytes stream = BuildStream();
    EXPECT_EQ(stream[2 + 0x7F], 0);
    EXPECT_EQ(image.Data()[0x7F], 0xA5); // the document's image keeps it
}

TEST_F(CloneStream, CopiesTheAskedLengthAndDumpsIt) {
    FillPattern(image.Data(), 3);
    const Bytes full = BuildStream();

    // The buffer is longer than the length asked for and filled with EE, so a write past byte 299
    // shows at index 300.
    Bytes part(500, 0xEE);
    // The answer is the size of the whole stream, not the 300 bytes copied, so a caller cannot use
    // it as the count of bytes written.
    EXPECT_EQ(image.GetSystemData(part.data(), 300), kStreamSize);
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + 300, full.begin()));
    EXPECT_EQ(part[300], 0xEE);
    ASSERT_FALSE(services.dumps.empty());
    EXPECT_EQ(services.dumps.back().name, "DataToRadio.deb");
    // The dump holds just the bytes that were handed out, not the whole stream.
    EXPECT_EQ(services.dumps.back().bytes, Bytes(full.begin(), full.begin() + 300));

    // More than the stream holds: nothing copied, nothing dumped.
    const size_t dumps = services.dumps.size();
    Bytes big(kStreamSize + 1, 0xEE);
    EXPECT_EQ(image.GetSystemData(big.data(), kStreamSize + 1), 0);
    EXPECT_EQ(big, Bytes(kStreamSize + 1, 0xEE));
    EXPECT_EQ(services.dumps.size(), dumps);
}

using ReceivedStream = CloneFixture;

// Sends one image into another that holds different bytes, then checks each address. Block 0x080
// has no block of its own in the stream and comes back through the trailers; 0x400 to 0x47F is in
// no block and keeps what the receiver had.
TEST_F(ReceivedStream, ImageToStreamToImageKeepsEveryAddressedByte) {
    FillPattern(image.Data(), 4);
    const Bytes original(image.Data(), image.Data() + kImageSize);
    const Bytes stream = BuildStream();

    // A different image takes the stream back.
    Ftm300TransferImage received(services);
    FillPattern(received.Data(), 5);
    const Bytes before(received.Data(), received.Data() + kImageSize);
    EXPECT_EQ(received.SetSystemData(stream.data(), kStreamSize), 1);
    EXPECT_TRUE(received.AreReceivedChecksumsGood());
    EXPECT_EQ(services.dumps.back().name, "DataFromRadio.deb");
    EXPECT_EQ(services.dumps.back().bytes, stream);

    for (int i = 0; i < kImageSize; ++i) {
        if (i >= 0x400 && i < 0x480)
            ASSERT_EQ(received.Data()[i], before[i]) << "unaddressed byte " << i; // never sent
        else if (i == 0x7F)
            ASSERT_EQ(received.Data()[i], 0) << i; // sent as zero
        else
            ASSERT_EQ(received.Data()[i], original[i]) << "byte " << i;
    }
}

// Position 764 carries address 0x7F00, which is also a valid offset in the lower half of the
// image. The test shows that its position sends it to 0x17F00, and that of the two trailers the
// last one stored wins.
TEST_F(ReceivedStream, BlockAt17F00KeepsItsPlaceAndTheLaterTrailerFills080) {
    FillPattern(image.Data(), 6);
    Bytes stream = BuildStream();
    // Give each of the three blocks its own content.
    std::fill_n(stream.data() + 764 * kBlockSize + 2, kBlockDataSize, 0x64);
    std::fill_n(stream.data() + 766 * kBlockSize + 2, kBlockDataSize, 0x66);
    std::fill_n(stream.data() + 767 * kBlockSize + 2, kBlockDataSize, 0x67);
    // The data was changed after the checksums were made, so they are worked out again; otherwise
    // the checksum flag would turn false.
    for (int p : {764, 766, 767}) {
        BYTE* block = stream.data() + p * kBlockSize;
        block[kBlockSize - 1] = BlockChecksum(block, kBlockSize);
    }
    EXPECT_EQ(image.SetSystemData(stream.data(), kStreamSize), 1);
    EXPECT_TRUE(image.AreReceivedChecksumsGood());
    EXPECT_EQ(Bytes(image.Data() + 0x17F00, image.Data() + 0x17F80), Bytes(kBlockDataSize, 0x64));
    EXPECT_EQ(Bytes(image.Data() + 0x80, image.Data() + 0x100), Bytes(kBlockDataSize, 0x67));
}

// A wrong checksum does not stop storing: the data still goes into the image, the call still
// answers 1, and only the flag tells the caller. A block out of its place is handled differently,
// as a later test shows.
TEST_F(ReceivedStream, OneBadChecksumIsStoredWholeAndReported) {
    FillPattern(image.Data(), 7);
    Bytes stream = BuildStream();
    Ftm300TransferImage good(services);
    ASSERT_EQ(good.SetSystemData(stream.data(), kStreamSize), 1);
    ASSERT_TRUE(good.AreReceivedChecksumsGood());

    // Byte 130 is the checksum itself, so the block's data and address stay right and the stored
    // image must equal the one from the good stream. Flipping the same bit again further down
    // repairs the stream.
    stream[300 * kBlockSize + 130] ^= 0x01;
    Ftm300TransferImage bad(services);
    EXPECT_EQ(bad.SetSystemData(stream.data(), kStreamSize), 1);
    EXPECT_FALSE(bad.AreReceivedChecksumsGood());
    EXPECT_TRUE(bad.AreReceivedBlocksInOrder()) << "a bad checksum is not a block out of order";
    EXPECT_EQ(0, std::memcmp(bad.Data(), good.Data(), kImageSize));

    // The flag lives until the next stream.
    stream[300 * kBlockSize + 130] ^= 0x01;
    bad.SetSystemData(stream.data(), kStreamSize);
    EXPECT_TRUE(bad.AreReceivedChecksumsGood());
}

// One byte short is enough to refuse the stream. The call still answers 1, so a caller has to ask
// AreReceivedChecksumsGood to learn that nothing was stored.
TEST_F(ReceivedStream, ShortStreamLeavesTheImageAndReportsBadData) {
    FillPattern(image.Data(), 8);
    const Bytes before(image.Data(), image.Data() + kImageSize);
    Ftm300TransferImage other(services);
    FillPattern(other.Data(), 9);
    Bytes stream(kStreamSize, 0);
    other.GetSystemData(stream.data(), kStreamSize);
    image.SetSystemData(stream.data(), kStreamSize); // good state first
    ASSERT_TRUE(image.AreReceivedChecksumsGood());
    // The good stream has overwritten the image, so the old pattern is put back. Any later
    // difference must then come from the short stream.
    std::memcpy(image.Data(), before.data(), kImageSize);

    EXPECT_EQ(image.SetSystemData(stream.data(), kStreamSize - 1), 1);
    EXPECT_FALSE(image.AreReceivedChecksumsGood());
    EXPECT_EQ(Bytes(image.Data(), image.Data() + kImageSize), before);
}

// Storing depends on every address matching its position. When one does not, the whole stream is
// refused, both flags turn false and the image stays as it was, even though each block's checksum
// fits.
TEST_F(ReceivedStream, ABlockOutOfItsPlaceStoresNothingAndReportsBadData) {
    // Each stream has whole blocks with good checksums; only the addresses are wrong.
    const struct {
        const char* name;
        // Changes the stream in place; the loop below mends the checksums afterwards, so a case
        // need not care about them.
        std::function<void(Bytes&)> misplace;
    } cases[] = {
        {"every block at 0000",
         [](Bytes& s) {
             for (int k = 0; k < kBlockCount; ++k)
                 s[k * kBlockSize] = s[k * kBlockSize + 1] = 0;
         }},
        {"one block repeated over the next",
         [](Bytes& s) { std::copy_n(&s[200 * kBlockSize], kBlockSize, &s[201 * kBlockSize]); }},
        {"two blocks swapped",
         [](Bytes& s) { std::swap_ranges(&s[20 * kBlockSize], &s[21 * kBlockSize], &s[40 * kBlockSize]); }},
        {"one address bit wrong", [](Bytes& s) { s[600 * kBlockSize] ^= 0x01; }},
        {"the trailers swapped",
         [](Bytes& s) {
             std::swap_ranges(&s[766 * kBlockSize], &s[767 * kBlockSize], &s[767 * kBlockSize]);
         }},
        {"stray addresses past the image",
         [](Bytes& s) {
             // Only the high byte changes, so image blocks claim FF00 or FF80. Positions 508 and
             // 509 and the two trailers already have FF there and stay right.
             for (int k = 0; k < kBlockCount; ++k)
                 s[k * kBlockSize] = 0xFF;
         }},
    };
    FillPattern(image.Data(), 10);
    const Bytes good = BuildStream();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = good;
        c.misplace(stream);
        for (int k = 0; k < kBlockCount; ++k) {
            BYTE* block = stream.data() + k * kBlockSize;
            block[kBlockSize - 1] = BlockChecksum(block, kBlockSize);
        }
        Ftm300TransferImage received(services);
        FillPattern(received.Data(), 11);
        const Bytes before(received.Data(), received.Data() + kImageSize);
        // Takes a good stream first, so that both flags are known to change because of the
        // misplaced one. This overwrites the image, hence the pattern is copied back before the
        // real check.
        ASSERT_TRUE(received.SetSystemData(good.data(), kStreamSize) == 1 &&
                    received.AreReceivedChecksumsGood());
        std::memcpy(received.Data(), before.data(), kImageSize);

        EXPECT_EQ(received.SetSystemData(stream.data(), kStreamSize), 1);
        EXPECT_FALSE(received.AreReceivedChecksumsGood());
        EXPECT_FALSE(received.AreReceivedBlocksInOrder());
        EXPECT_EQ(Bytes(received.Data(), received.Data() + kImageSize), before);
        // The next stream in order clears it.
        received.SetSystemData(good.data(), kStreamSize);
        EXPECT_TRUE(received.AreReceivedBlocksInOrder());
    }
}

// The tag is AH071, at offset 0 or behind exactly two zero bytes. The data is passed with its
// length and has no closing zero, so the check must not read past the size: four characters of the
// tag are refused, not compared further.
TEST(ImageId, AcceptsTheModelAtStartOrAfterTwoZeros) {
    const struct {
        Bytes data;
        int result;
    } cases[] = {
        {{'A', 'H', '0', '7', '1', 0x24}, 1},
        {{0, 0, 'A', 'H', '0', '7', '1'}, 1},
        {{'A', 'H', '0', '7', '2', 0, 0}, -1},
        {{0, 1, 'A', 'H', '0', '7', '1'}, -1},
        {{'A', 'H', '0', '7'}, -1}, // too short to hold the tag
        {{0, 0, 'A', 'H', '0', '7'}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckImageId(reinterpret_cast<const char*>(c.data.data()), int(c.data.size())), c.result);
}

TEST(TransferAnswers, FixedValues) {
    FakeDocumentServices services;
    Ftm300TransferImage image(services);
    // 768 blocks of 131 bytes: two for the address, 128 of data and one for the checksum.
    EXPECT_EQ(image.GetSystemDataSize(), 100608);
    EXPECT_EQ(image.GetTotalNumberOfBlocksToTransfer(true), 768);
    EXPECT_EQ(image.GetTotalNumberOfBlocksToTransfer(false), 768);
    EXPECT_TRUE(image.IsAckNeeded(0));
    EXPECT_TRUE(image.IsAckNeeded(767));
    EXPECT_FALSE(image.IsAckNeeded(768));
    EXPECT_EQ(image.GetFirstByte(), 256);
    EXPECT_EQ(image.GetInterfaceCableType(), 1);
    EXPECT_EQ(image.HandleSpecialIOChecksum(), 1);
    EXPECT_EQ(image.GetPriorityChannel(), 0);
    // Checked before the setter runs, so that the change to true can only come from
    // SetPriorityChannel.
    EXPECT_FALSE(services.modified);
    image.SetPriorityChannel(7);
    EXPECT_TRUE(services.modified);
    EXPECT_EQ(image.GetPriorityChannel(), 0);
    EXPECT_EQ(kBaudRate, 38400);

    const struct {
        int sheet;
        int count;
    } sheets[] = {{0, 0}, {1, 999}, {2, 100}, {3, 5}, {4, 5}, {5, 10}, {6, 0}, {-1, 0}};
    for (const auto& s : sheets)
        EXPECT_EQ(GetNumberOfMemoryChannels(s.sheet), s.count) << s.sheet;
}

TEST(TransferAnswers, BlockSizeWhileWritingGivesTheBlockOnceAndEachAnswerWaitsForTheRadio) {
    using std::chrono::milliseconds;
    FakeDocumentServices services;
    Ftm300TransferImage image(services);
    // Adds up the waits asked for, so the test can check them as amounts. The total runs on from
    // its creation and is not reset between calls.
    plat::OwedWaits waits;
    // Not writing: the table entry, at once and every time.
    EXPECT_EQ(image.GetBlockCount(false, 0), 131);
    EXPECT_EQ(image.GetBlockCount(false, 0), 131);
    EXPECT_EQ(waits.Total(), milliseconds(0));

    image.StartTransfer(true);
    EXPECT_EQ(image.GetBlockCount(true, 0), 131);
    // The link is not to go on before 50 ms have passed for the radio.
    EXPECT_EQ(waits.Total(), milliseconds(50));
    // A second question for the same block answers 0, the sign that it has been given already.
    // That answer waits as well: four questions while writing make 4 * 50 = 200 ms.
    EXPECT_EQ(image.GetBlockCount(true, 0), 0);
    EXPECT_EQ(image.GetBlockCount(true, 1), 131);
    EXPECT_EQ(image.GetBlockCount(true, 1), 0);
    EXPECT_EQ(waits.Total(), milliseconds(200));

    // A new write starts the counters again; a read clears the writing flag.
    image.StartTransfer(true);
    // Block 1 had been used up in the write before, and block 0 has not been asked for in this
    // one, so the count is kept for each block and does not depend on the order.
    EXPECT_EQ(image.GetBlockCount(true, 1), 131);
    image.StartTransfer(false);
    EXPECT_FALSE(image.IsWriting());
    EXPECT_EQ(image.GetBlockCount(true, 1), 131);
    // Blocks run from 0 to 767, so 768 is past the end and has no bytes.
    EXPECT_EQ(image.GetBlockCount(true, 768), 0);
}
