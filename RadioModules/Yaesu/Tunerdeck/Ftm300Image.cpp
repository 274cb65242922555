#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "Platform/Pace.h"

namespace tunerdeck {

namespace {

constexpr char kModelTag[] = "AH071";
constexpr int kModelTagSize = 5;
// The two trailer blocks that end the stream both carry the bytes of image block 0x080.
constexpr int kFirstTrailer = kBlockCount - 2;
constexpr BYTE kTrailerAddress[2][2] = {{0xFF, 0xFD}, {0xFF, 0xFE}};

// Where the block at a position of the stream lies in the image: in address order, without the block
// that is never sent and with block 0x080 left for the trailers.
int StreamBlockOffset(int position) {
    if (position >= kFirstTrailer)
        return image::kTrailerBlock;
    int offset = position * kBlockDataSize;
    if (offset >= image::kTrailerBlock)
        offset += kBlockDataSize;
    if (offset >= image::kUnsentBlock)
        offset += kBlockDataSize;
    return offset;
}

// The address bytes the block at a position carries; from 0x10000 on without bit 16.
std::array<BYTE, 2> StreamBlockAddress(int position) {
    if (position >= kFirstTrailer)
        return {kTrailerAddress[position - kFirstTrailer][0], kTrailerAddress[position - kFirstTrailer][1]};
    const int offset = StreamBlockOffset(position);
    return {static_cast<BYTE>((offset >> 8) & 0xFF), static_cast<BYTE>(offset & 0xFF)};
}

void AppendBlock(std::vector<BYTE>& stream, BYTE high, BYTE low, const BYTE* data) {
    const size_t start = stream.size();
    stream.push_back(high);
    stream.push_back(low);
    stream.insert(stream.end(), data, data + kBlockDataSize);
    stream.push_back(0);
    stream.back() = BlockChecksum(stream.data() + start, kBlockSize);
}

} // namespace

int GetNumberOfMemoryChannels(int sheet) {
    switch (sheet) {
    case 1:
        return kMemoryCount;
    case 2:
        return kPmsCount;
    case 3:
    case 4:
        return kHomeCount;
    case 5:
        return kVfoCount;
    default:
        return 0;
    }
}

int CheckImageId(const char* data, int length) {
    if (!data)
        return -1;
    if (length >= kModelTagSize && std::memcmp(data, kModelTag, kModelTagSize) == 0)
        return 1;
    if (length >= kModelTagSize + 2 && data[0] == 0 && data[1] == 0 &&
        std::memcmp(data + 2, kModelTag, kModelTagSize) == 0)
        return 1;
    return -1;
}

BYTE BlockChecksum(const BYTE* block, int length) {
    unsigned sum = 0;
    for (int i = 0; i < length - 1; ++i)
        sum += block[i];
    return static_cast<BYTE>(sum);
}

Ftm300TransferImage::Ftm300TransferImage(Ftm300DocumentServices& services)
    : services_(services), image_(kImageSize, 0) {
    blockSizes_.fill(kBlockSize);
}

void Ftm300TransferImage::StartTransfer(bool writing) {
    writing_ = writing;
    currentBlock_ = -1;
    bytesGiven_ = 0;
}

int Ftm300TransferImage::GetBlockCount(bool, int block) {
    if (block < 0 || block >= kBlockCount)
        return 0;
    const int n = blockSizes_[block];
    if (!writing_)
        return n;
    // The radio needs time to store each block before it takes the next one; the link waits it out.
    plat::OweWait(std::chrono::milliseconds(50));
    if (block != currentBlock_) {
        currentBlock_ = block;
        bytesGiven_ = 0;
    }
    int piece;
    if (n <= kBlockSize) {
        piece = n - bytesGiven_;
        bytesGiven_ = n;
    } else {
        piece = std::min(kBlockSize, n - bytesGiven_);
        bytesGiven_ += piece;
    }
    return piece;
}

void Ftm300TransferImage::BuildStream() {
    std::vector<BYTE> copy = image_;
    // The check byte stays in the document; the radio keeps its own.
    copy[image::kCheckByte] = 0;
    outgoing_.clear();
    outgoing_.reserve(kStreamSize);
    for (int k = 0; k < kBlockCount; ++k) {
        const std::array<BYTE, 2> address = StreamBlockAddress(k);
        AppendBlock(outgoing_, address[0], address[1], &copy[StreamBlockOffset(k)]);
    }
}

int Ftm300TransferImage::GetSystemData(BYTE* buffer, int length) {
    if (length < 0 || length > kStreamSize)
        return 0;
    BuildStream();
    std::copy_n(outgoing_.begin(), length, buffer);
    services_.DumpDataToFile("DataToRadio.deb", buffer, length);
    return kStreamSize;
}

int Ftm300TransferImage::SetSystemData(const BYTE* data, int length) {
    blocksInOrder_ = true;
    // A short stream cannot be placed block by block; the image stays as it was and the read
    // reports bad data.
    if (!data || length < kStreamSize) {
        if (data && length > 0)
            services_.DumpDataToFile("DataFromRadio.deb", data, length);
        checksumsGood_ = false;
        return 1;
    }
    services_.DumpDataToFile("DataFromRadio.deb", data, length);
    // The radio sends its blocks in one fixed order. A block out of its place means blocks were lost or
    // repeated: the image would be partly stale, so nothing of the stream is stored and the read fails.
    for (int k = 0; k < kBlockCount; ++k) {
        const BYTE* block = data + k * kBlockSize;
        if (StreamBlockAddress(k) != std::array<BYTE, 2>{block[0], block[1]}) {
            blocksInOrder_ = false;
            checksumsGood_ = false;
            return 1;
        }
    }
    checksumsGood_ = true;
    for (int k = 0; k < kBlockCount; ++k) {
        const BYTE* block = data + k * kBlockSize;
        if (BlockChecksum(block, kBlockSize) != block[kBlockSize - 1])
            checksumsGood_ = false;
        std::copy_n(block + 2, kBlockDataSize, &image_[StreamBlockOffset(k)]);
    }
    return 1;
}

} // namespace tunerdeck
