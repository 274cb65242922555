// The FTM-300's 98,304-byte memory image, where its parts lie, and the clone stream of 768 blocks
// that carries it over the programming cable, with the document's answers to the radio link.
#pragma once

#include <array>
#include <vector>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentServices.h"

namespace tunerdeck {

inline constexpr int kImageSize = 0x18000;
inline constexpr int kBlockDataSize = 128;
inline constexpr int kBlockSize = 131; // address high, address low, 128 bytes, checksum
inline constexpr int kBlockCount = 768;
inline constexpr int kStreamSize = kBlockSize * kBlockCount; // 100,608
inline constexpr int kBaudRate = 38400;

// Where things lie in the image.
namespace image {
inline constexpr int kIdentity = 0x00000; // "AH071" and six configuration bytes
inline constexpr int kIdentitySize = 11;
inline constexpr int kCheckByte = 0x0007F;
inline constexpr int kTrailerBlock = 0x00080; // sent last, as the FF FD and FF FE blocks
inline constexpr int kUnsentBlock = 0x00400;  // never sent nor received
inline constexpr int kVfoRecords = 0x00100;   // 10 records, no names
inline constexpr int kHomeARecords = 0x001A0; // 5 records
inline constexpr int kHomeBRecords = 0x001F0; // 5 records
inline constexpr int kDtmfMemories = 0x00300; // 9 x 16 codes
inline constexpr int kHomeBNames = 0x003B0;
inline constexpr int kHomeANames = 0x00480;
inline constexpr int kHomeANameWords = 0x004D0;
inline constexpr int kHomeBNameWords = 0x004E0;
inline constexpr int kChoiceBytes = 0x00545;   // two bytes
inline constexpr int kMemoryRecords = 0x00800; // 999 records
inline constexpr int kPmsRecords = 0x04670;    // 100 records
inline constexpr int kMemoryNameWords = 0x04CB0;
inline constexpr int kPmsNameWords = 0x0547E;
inline constexpr int kCodedTextRows = 0x06F80; // five rows of 16 radio-coded characters
inline constexpr int kMemoryNames = 0x10000;
inline constexpr int kPmsNames = 0x13E70;
} // namespace image

inline constexpr int kMemoryCount = 999;
inline constexpr int kPmsCount = 100;
inline constexpr int kHomeCount = 5;
inline constexpr int kVfoCount = 10;

// Sheets of the document: 1 memories, 2 PMS, 3 Home A, 4 Home B, 5 VFOs; 0 for another.
int GetNumberOfMemoryChannels(int sheet);

// 1 when "AH071" stands at the start, or after two zero bytes; else -1.
int CheckImageId(const char* data, int length);

// Low byte of the sum of all bytes of a block but the last (where the checksum goes).
BYTE BlockChecksum(const BYTE* block, int length);

// The transfer image with the transfer state the document keeps for the radio link.
class Ftm300TransferImage {
public:
    explicit Ftm300TransferImage(Ftm300DocumentServices& services);

    BYTE* Data() { return image_.data(); }
    const BYTE* Data() const { return image_.data(); }

    // A write to the radio sets the writing flag, a read clears it; both restart the block counters.
    void StartTransfer(bool writing);
    bool IsWriting() const { return writing_; }

    int GetSystemDataSize() const { return kStreamSize; }
    int GetTotalNumberOfBlocksToTransfer(bool) const { return kBlockCount; }
    int GetBlockCount(bool, int block);
    bool IsAckNeeded(int block) const { return block < kBlockCount; }
    int GetFirstByte() const { return 256; }        // no start byte from the radio
    int GetInterfaceCableType() const { return 1; } // the cable does not echo
    int HandleSpecialIOChecksum() const { return 1; }
    int GetPriorityChannel() const { return 0; }
    void SetPriorityChannel(int) { services_.SetModifiedFlag(true); }

    // Copies the first `length` bytes of the outgoing stream; 0 (nothing copied) when more is asked.
    int GetSystemData(BYTE* buffer, int length);
    // Stores a received stream into the image, checking every block's checksum. A stream with a block
    // out of its place in the stream's order is not stored at all.
    int SetSystemData(const BYTE* data, int length);
    // False after a stream with a bad checksum or a block out of place: the read must not be taken.
    bool AreReceivedChecksumsGood() const { return checksumsGood_; }
    // False after a stream with a block out of its place: the radio's data arrived out of order.
    bool AreReceivedBlocksInOrder() const { return blocksInOrder_; }

private:
    void BuildStream();

    Ftm300DocumentServices& services_;
    std::vector<BYTE> image_;
    std::vector<BYTE> outgoing_;
    std::array<int, kBlockCount> blockSizes_;
    bool writing_ = false;
    int currentBlock_ = -1;
    int bytesGiven_ = 0;
    bool checksumsGood_ = false;
    bool blocksInOrder_ = true;
};

} // namespace tunerdeck
