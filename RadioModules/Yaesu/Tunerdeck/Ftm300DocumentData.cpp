/*
 * Tells from the stored tag where the kept image came from, and finds a channel's record inside
 * the document's data block.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"

#include <cstring>

namespace tunerdeck {

bool HoldsReadImage(const Ftm300DocumentData& data) {
    // The tag has no terminator, so a fixed nine bytes are compared.
    return std::memcmp(data.imageTag, kReadImageTag, kImageTagSize) == 0;
}

bool HoldsRadioImage(const Ftm300DocumentData& data) {
    return HoldsReadImage(data) || std::memcmp(data.imageTag, kOldImageTag, kImageTagSize) == 0;
}

StdMemory* GetMemoryChannel(Ftm300DocumentData& data, int channel, int sheet) {
    // An unknown sheet counts 0 channels and ends here too; PMS, with 100, takes 0 to 99.
    if (channel < 0 || channel >= GetNumberOfMemoryChannels(sheet))
        return nullptr;
    switch (sheet) {
    case 1:
        return &data.memories[channel];
    case 2:
        return &data.pms[channel];
    case 3:
        return &data.homeA[channel];
    case 4:
        return &data.homeB[channel];
    case 5:
        return &data.vfos[channel];
    default:
        return nullptr;
    }
}

} // namespace tunerdeck
