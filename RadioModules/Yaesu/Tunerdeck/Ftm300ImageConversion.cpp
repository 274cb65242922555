/*
 * Converts an FTM-300 memory image into the document's data block and back, and supplies the base
 * image and the set-up values this starts from. Reading works on a private copy of the image and
 * leaves out memory and PMS channels that are not in use. Writing encodes over a base image the
 * buffer already holds, so places the document does not map keep their base bytes. Both directions
 * share the place functions and the codec, so a changed offset moves reading and writing together.
 * In a write, the check byte has to come last because it sums the bytes before it.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ImageConversion.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"

namespace tunerdeck {

namespace {

constexpr int kDtmfMemoriesInImage = 9;
constexpr int kDtmfCodes = 16;
constexpr int kCodedTextRowsSize = 5 * 16;
constexpr int kChoiceCount = 2;
constexpr BYTE kInUse = 0x80;
constexpr BYTE kMemoryGroup = 0x10;
constexpr BYTE kSkip = 0x20;
constexpr WORD kFirstBuildWithDgIdOrder = 19;

// Digital-area bytes (record offsets 84 and 85) of the TX and RX DG-ID.
constexpr int kTxDgId = 84 - 76;
constexpr int kRxDgId = 85 - 76;

// Codes outside the table give 0, which ends the text. The 0xFF that DocumentToImage fills unused
// places with therefore reads back as the end of a shorter text.
char DtmfCodeToChar(BYTE code) {
    if (code <= 9)
        return static_cast<char>('0' + code);
    if (code <= 13)
        return static_cast<char>('A' + code - 10);
    if (code == 14)
        return '*';
    if (code == 15)
        return '#';
    if (code == 100)
        return ' ';
    return 0;
}

// 'E' and 'F' share codes 14 and 15 with '*' and '#', so DtmfCodeToChar brings them back as those
// signs.
BYTE DtmfCharToCode(BYTE c) {
    if (c >= '0' && c <= '9')
        return static_cast<BYTE>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<BYTE>(c - 'A' + 10);
    if (c == '*')
        return 14;
    if (c == '#')
        return 15;
    if (c == ' ')
        return 100;
    return c;
}

// The records that reading takes into the document.
bool IsMemoryInUse(const BYTE* r) {
    return r[0] & kInUse;
}
bool IsPmsInUse(const BYTE* r) {
    // Limits with 0xCA in their frequency are left out.
    return (r[0] & kInUse) && r[2] != 0xCA && r[3] != 0xCA && r[4] != 0xCA;
}

// Byte offsets from the start of the image. As with the name, a word of 0 means the place has
// none.
struct ChannelPlace {
    int record;
    int name; // 0: no name
    int word;
};

ChannelPlace MemoryPlace(int i) {
    return {image::kMemoryRecords + i * kChannelRecordSize, image::kMemoryNames + i * kChannelNameSize,
            image::kMemoryNameWords + i * kNameWordSize};
}
ChannelPlace PmsPlace(int i) {
    return {image::kPmsRecords + i * kChannelRecordSize, image::kPmsNames + i * kChannelNameSize,
            image::kPmsNameWords + i * kNameWordSize};
}
ChannelPlace HomeAPlace(int j) {
    return {image::kHomeARecords + j * kChannelRecordSize, image::kHomeANames + j * kChannelNameSize,
            image::kHomeANameWords + j * kNameWordSize};
}
ChannelPlace HomeBPlace(int j) {
    return {image::kHomeBRecords + j * kChannelRecordSize, image::kHomeBNames + j * kChannelNameSize,
            image::kHomeBNameWords + j * kNameWordSize};
}
ChannelPlace VfoPlace(int k) {
    return {image::kVfoRecords + k * kChannelRecordSize, 0, 0};
}

} // namespace

// The check byte itself is outside the sum, so its old value does not matter. Only the low byte is
// kept: a sum of 0x1FE gives 0xFE.
BYTE ImageCheckByte(const BYTE* image) {
    return static_cast<BYTE>(std::accumulate(image, image + image::kCheckByte, 0u));
}

// ---- image -> document ----

void Ftm300ImageConversion::ImageToDocument(const BYTE* source, Ftm300DocumentData& data) {
    // The source may be the block's own kept image, which the block keeps.
    std::vector<BYTE> copy(source, source + kImageSize);
    BYTE* img = copy.data();
    // Clears everything in front of the tag, so channels skipped below end up as not in use, while
    // the tag and what follows it survive.
    std::memset(&data, 0, offsetof(Ftm300DocumentData, imageTag));

    auto read = [&](const ChannelPlace& at, StdMemory& m) {
        // The last argument is the direction: 1 decodes image to record, 0 encodes record to
        // image. A zero offset has to become a null pointer here, or the codec would be given the
        // start of the image as a name.
        codec_.ConvertChannelRecord(img + at.record, at.name ? img + at.name : nullptr,
                                    at.word ? img + at.word : nullptr, &m, 1);
    };
    for (int i = 0; i < kMemoryCount; ++i) {
        const ChannelPlace at = MemoryPlace(i);
        if (IsMemoryInUse(img + at.record)) {
            read(at, data.memories[i]);
            // Comments are not taken from the image; the services keep them by channel index.
            data.memories[i].SetComment(services_.GetComment(i));
        }
    }
    for (int i = 0; i < kPmsCount; ++i) {
        const ChannelPlace at = PmsPlace(i);
        if (IsPmsInUse(img + at.record))
            read(at, data.pms[i]);
    }
    for (int j = 0; j < kHomeCount; ++j) {
        for (const auto& [at, m] :
             {std::pair{HomeAPlace(j), &data.homeA[j]}, std::pair{HomeBPlace(j), &data.homeB[j]}}) {
            const BYTE* r = img + at.record;
            // Home records are recognised by a non-zero byte among 2 to 4, because DocumentToImage
            // writes them with the in-use bit cleared.
            if (r[2] || r[3] || r[4])
                read(at, *m);
        }
    }
    for (int k = 0; k < kVfoCount; ++k)
        read(VfoPlace(k), data.vfos[k]);
    services_.SetLastChannel(&data.vfos[kVfoCount - 1], 0);

    for (int e = 0; e < kDtmfMemoriesInImage; ++e) {
        BYTE* text = data.radioSettings + record::kDtmfTexts + e * record::kDtmfTextSize;
        for (int c = 0; c < kDtmfCodes; ++c)
            text[c] = static_cast<BYTE>(DtmfCodeToChar(img[image::kDtmfMemories + e * kDtmfCodes + c]));
    }
    services_.SetFileHeader();
    // The direction flag runs the other way round from the codec's: 0 is image to document here, 1
    // is document to image.
    ConvertSettingsArea(0, img, data.radioSettings);
    for (int c = 0; c < kChoiceCount; ++c)
        data.radioSettings[record::kChoiceBytes + c] = ChoiceByteToRecord(img[image::kChoiceBytes + c]);
}

// ---- document -> image ----

void Ftm300ImageConversion::WriteMemories(const Ftm300DocumentData& data, BYTE* img) {
    int firstGroupMember = -1;
    bool everyGroupMemberSkipped = true;
    for (int i = 0; i < kMemoryCount; ++i) {
        const ChannelPlace at = MemoryPlace(i);
        // The codec takes a writable record, so it gets a copy and the document stays untouched.
        StdMemory m = data.memories[i];
        if (!m.inUse) {
            // A channel deleted since the radio was read must not come back from the read image.
            // Memory 1 keeps what the base holds, as over the factory image.
            if (i > 0 && IsMemoryInUse(img + at.record))
                img[at.record] &= static_cast<BYTE>(~kInUse);
            continue;
        }
        codec_.ConvertChannelRecord(img + at.record, img + at.name, img + at.word, &m, 0);
        services_.SetComment(i, m.GetComment());
        // The flags are read back from the image after encoding, so the group check sees what will
        // be sent. Unused channels have already been passed over and do not count as members.
        const BYTE flags = img[at.record];
        if (flags & kMemoryGroup) {
            if (firstGroupMember < 0)
                firstGroupMember = i;
            everyGroupMemberSkipped = everyGroupMemberSkipped && (flags & kSkip);
        }
    }
    // One member of the memory group always stays unskipped.
    if (firstGroupMember >= 0 && everyGroupMemberSkipped)
        img[MemoryPlace(firstGroupMember).record] &= static_cast<BYTE>(~kSkip);
}

// The buffer must hold a complete base image on entry, since unused channels and unmapped places
// are not rewritten.
void Ftm300ImageConversion::DocumentToImage(const Ftm300DocumentData& data, BYTE* img) {
    WriteMemories(data, img);
    for (int i = 0; i < kPmsCount; ++i) {
        const ChannelPlace at = PmsPlace(i);
        StdMemory m = data.pms[i];
        if (m.inUse)
            codec_.ConvertChannelRecord(img + at.record, img + at.name, img + at.word, &m, 0);
        else if (IsPmsInUse(img + at.record))
            img[at.record] &= static_cast<BYTE>(~kInUse);
    }

    // Has to run before the loop, as a later fill would wipe the name words the codec is handed.
    // The range runs from the first Home A word to 16 bytes past the start of Home B's, including
    // anything between.
    std::fill(img + image::kHomeANameWords, img + image::kHomeBNameWords + 16, 0xFF);
    for (int j = 0; j < kHomeCount; ++j) {
        for (const auto& [at, source] :
             {std::pair{HomeAPlace(j), &data.homeA[j]}, std::pair{HomeBPlace(j), &data.homeB[j]}}) {
            StdMemory m = *source;
            codec_.ConvertChannelRecord(img + at.record, img + at.name, img + at.word, &m, 0);
            img[at.record] &= static_cast<BYTE>(~kInUse);
        }
    }
    for (int k = 0; k < kVfoCount; ++k) {
        const ChannelPlace at = VfoPlace(k);
        StdMemory m = data.vfos[k];
        codec_.ConvertChannelRecord(img + at.record, nullptr, nullptr, &m, 0);
        // Nothing is lost by clearing the bit, because reading takes the VFO records without
        // testing it.
        img[at.record] &= static_cast<BYTE>(~kInUse);
    }

    // The settings area is only read from the block; ConvertSettingsArea takes it writable.
    std::vector<BYTE> settings(data.radioSettings, data.radioSettings + kRadioSettingsSize);
    ConvertSettingsArea(1, img, settings.data());

    std::fill_n(img + image::kDtmfMemories, kDtmfMemoriesInImage * kDtmfCodes, 0xFF);
    for (int e = 0; e < kDtmfMemoriesInImage; ++e) {
        const BYTE* text = data.radioSettings + record::kDtmfTexts + e * record::kDtmfTextSize;
        // Stops at the terminating 0 or after 16 codes. "12A" becomes 1, 2, 10 and leaves thirteen
        // 0xFF bytes.
        for (int c = 0; c < kDtmfCodes && text[c]; ++c)
            img[image::kDtmfMemories + e * kDtmfCodes + c] = DtmfCharToCode(text[c]);
    }
    for (int c = 0; c < kChoiceCount; ++c)
        img[image::kChoiceBytes + c] = ChoiceByteToImage(data.radioSettings[record::kChoiceBytes + c]);
    // 0xCA is the radio's code for no character; codes above it do not exist.
    for (int b = 0; b < kCodedTextRowsSize; ++b)
        img[image::kCodedTextRows + b] = std::min<BYTE>(img[image::kCodedTextRows + b], kNoCharacterCode);

    // Called for its copy of the stored identity bytes into the start of the image; the answer is
    // not needed. Without a usable stored record the base's own identity stays. It precedes the
    // check byte, which covers these bytes.
    configuration_.GetRadioVariant(img, false);
    img[image::kCheckByte] = ImageCheckByte(img);
}

// ---- write base, set-up, repair ----

std::vector<BYTE> PrepareWriteImage(const Ftm300DocumentData& data, const std::vector<BYTE>& factoryImage) {
    if (HoldsRadioImage(data))
        return std::vector<BYTE>(data.readImage, data.readImage + kImageSize);
    std::vector<BYTE> base(factoryImage);
    // Brings the base to full image size whatever the factory image's length; an empty one becomes
    // all zero.
    base.resize(kImageSize, 0);
    return base;
}

bool RepairRecordsOfOlderBuilds(Ftm300DocumentData& data) {
    // Records decoded from an image carry no save stamp and have their DG-IDs right.
    if (!HasEventStamp(data.radioSettings, ImageEvent::FileSaved) ||
        GetEventStampBuild(data.radioSettings, ImageEvent::FileSaved) >= kFirstBuildWithDgIdOrder)
        return false;
    bool repaired = false;
    for (int sheet = 1; sheet <= 5; ++sheet) {
        for (int i = 0; i < GetNumberOfMemoryChannels(sheet); ++i) {
            StdMemory* m = GetMemoryChannel(data, i, sheet);
            BYTE* area = m->digitalArea;
            // Zero counts as not set, so a record with just one of the two IDs is left alone. The
            // exchange is its own inverse: a second run under the same old stamp would undo the
            // first.
            if (m->inUse && area[kTxDgId] && area[kRxDgId]) {
                std::swap(area[kTxDgId], area[kRxDgId]);
                repaired = true;
            }
        }
    }
    return repaired;
}

Ftm300DocumentSetup SetUpDocument(Ftm300RadioConfiguration& configuration) {
    Ftm300DocumentSetup setup;
    // Only reads the stored record. When there is none the answer is 0, so the document starts as
    // variant 0.
    const DWORD answer = configuration.GetRadioVariant(nullptr, false);
    setup.variant = VariantOf(answer);
    setup.variantByte = VariantByteOf(answer);
    const BYTE* factory = GetFactoryImage(setup.variant);
    setup.factoryImage =
        factory ? std::vector<BYTE>(factory, factory + kImageSize) : std::vector<BYTE>(kImageSize, 0);
    return setup;
}

} // namespace tunerdeck
