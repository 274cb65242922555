/*
 * Translates between the radio's memory image and the settings record. One table of ranges serves
 * both the block copy and the offset lookup, so the two agree; event stamps are only read here,
 * and choice bytes have a value mapping of their own.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"

#include <algorithm>

#include "Platform/Packed.h"

namespace tunerdeck {

// The ranges overlap on neither side, so the copies can run in any order. They are sorted by image
// offset, not by record offset: the second one lands at record 61660, right behind the last (46476
// + 15184).
const std::array<SettingsAreaRange, 11> kSettingsAreaMap = {{
    {0x00000, 610, 128},
    {0x00080, 61660, 128},
    {0x00280, 802, 304},
    {0x004F0, 1106, 117},
    {0x0056D, 1231, 659},
    {0x05546, 1890, 4794},
    {0x06A80, 7324, 1360},
    {0x07200, 9244, 384},
    {0x07390, 11084, 2112},
    {0x07E00, 13196, 33280},
    {0x144B0, 46476, 15184},
}};

namespace {

constexpr BYTE kChoiceImageValues[] = {0, 3, 5, 10, 255};

} // namespace

namespace {

// Each stamp: year - 2000, month, day, hour, minute, then major, minor and a 16-bit build.
const BYTE* EventStamp(const BYTE* settingsRecord, ImageEvent event) {
    return settingsRecord + record::kEventStamps + static_cast<int>(event) * record::kEventStampSize;
}

} // namespace

WORD GetEventStampBuild(const BYTE* settingsRecord, ImageEvent event) {
    return plat::GetLE16(EventStamp(settingsRecord, event) + 7);
}

bool HasEventStamp(const BYTE* settingsRecord, ImageEvent event) {
    const BYTE* stamp = EventStamp(settingsRecord, event);
    // A zero-filled stamp fails here on month 0.
    return stamp[1] >= 1 && stamp[1] <= 12 && stamp[2] >= 1 && stamp[2] <= 31;
}

int RecordOffsetOfImage(int imageOffset) {
    // Image offset 0x500 is 16 bytes into the range at 0x4F0 and gives 1106 + 16 = 1122; 0x565
    // falls in the gap behind that range and gives -1.
    for (const SettingsAreaRange& r : kSettingsAreaMap)
        if (imageOffset >= r.image && imageOffset < r.image + r.length)
            return r.record + (imageOffset - r.image);
    return -1;
}

// The choice bytes at record 1191 are copied raw here, without the value mapping below.
void ConvertSettingsArea(int direction, BYTE* image, BYTE* settingsRecord) {
    for (const SettingsAreaRange& r : kSettingsAreaMap) {
        if (direction)
            std::copy_n(settingsRecord + r.record, r.length, image + r.image);
        else
            std::copy_n(image + r.image, r.length, settingsRecord + r.record);
    }
}

BYTE ChoiceByteToImage(BYTE recordValue) {
    return recordValue < std::size(kChoiceImageValues) ? kChoiceImageValues[recordValue] : recordValue;
}

BYTE ChoiceByteToRecord(BYTE imageValue) {
    const auto* it = std::find(std::begin(kChoiceImageValues), std::end(kChoiceImageValues), imageValue);
    return it != std::end(kChoiceImageValues) ? static_cast<BYTE>(it - std::begin(kChoiceImageValues))
                                              : imageValue;
}

} // namespace tunerdeck
