// The FTM-300 document's data block: the body of its radio file, so its layout binds stored files.
#pragma once

#include <cstddef>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "Sheetbase/StdMemory.h"

namespace tunerdeck {

inline constexpr int kFileHeaderSize = 94;
inline constexpr int kImageTagSize = 9;

#pragma pack(push, 1)
struct Ftm300DocumentData {
    BYTE fileHeader[kFileHeaderSize];
    StdMemory memories[kMemoryCount]; // sheet 1
    StdMemory pms[kPmsCount];         // sheet 2
    StdMemory vfos[kVfoCount];        // sheet 5
    StdMemory homeA[kHomeCount];      // sheet 3
    StdMemory homeB[kHomeCount];      // sheet 4
    BYTE radioSettings[kRadioSettingsSize];
    char imageTag[kImageTagSize];
    BYTE readImage[kImageSize];
};
#pragma pack(pop)

static_assert(sizeof(Ftm300DocumentData) == 490428);
static_assert(offsetof(Ftm300DocumentData, memories) == 94);
static_assert(offsetof(Ftm300DocumentData, pms) == 294799);
static_assert(offsetof(Ftm300DocumentData, vfos) == 324299);
static_assert(offsetof(Ftm300DocumentData, homeA) == 327249);
static_assert(offsetof(Ftm300DocumentData, homeB) == 328724);
static_assert(offsetof(Ftm300DocumentData, radioSettings) == 330199);
static_assert(offsetof(Ftm300DocumentData, imageTag) == 392115);
static_assert(offsetof(Ftm300DocumentData, readImage) == 392124);

// The tag of a kept image that was read from the radio (or its SD card); other tags are
// "OLDIMAGE-" and "NEWIMAGE-". Nine characters, not terminated.
inline constexpr char kReadImageTag[] = "READIMAGE";
static_assert(sizeof(kReadImageTag) == kImageTagSize + 1);
// The tag of a kept image taken from a clone file: the radio's image as well.
inline constexpr char kOldImageTag[] = "OLDIMAGE-";
static_assert(sizeof(kOldImageTag) == kImageTagSize + 1);

// True when the document keeps the image last read from the radio.
bool HoldsReadImage(const Ftm300DocumentData& data);
// True when the kept image is the radio's own, read from it or from its clone file: a write builds on it
// and sends the radio's settings, not the program's defaults.
bool HoldsRadioImage(const Ftm300DocumentData& data);

// Record `channel` (from 0) of a sheet (1 memories, 2 PMS, 3 Home A, 4 Home B, 5 VFOs); null for
// another sheet or a channel outside the sheet.
StdMemory* GetMemoryChannel(Ftm300DocumentData& data, int channel, int sheet);

} // namespace tunerdeck
