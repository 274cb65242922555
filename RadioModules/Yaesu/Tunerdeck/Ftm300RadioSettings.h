// The FTM-300's radio settings record: the 61,916 bytes of menu settings that the settings window,
// its pages and the setting files edit, and how its settings area lies in the memory image.
// Its layout binds setting files and radio files.
#pragma once

#include <array>

#include "Platform/Types.h"

namespace tunerdeck {

inline constexpr int kRadioSettingsSize = 61916;

// Offsets in the record.
namespace record {
inline constexpr int kEventStamps = 0; // four stamps of 9 bytes
inline constexpr int kEventStampSize = 9;
inline constexpr int kEventCount = 4;
inline constexpr int kSettingFilesAtSave = 36;
inline constexpr int kSettingFilesAtWrite = 37;
inline constexpr int kDtmfTexts = 82; // 16 NUL-terminated 8-bit texts of 33 bytes
inline constexpr int kDtmfTextSize = 33;
inline constexpr int kDtmfTextCount = 16;
inline constexpr int kSettingsArea = 610; // mapped onto the image
inline constexpr int kCallsign = 874;     // 10 bytes, 0xFF after the last character
inline constexpr int kCallsignSize = 10;
inline constexpr int kChoiceBytes = 1191; // two bytes, 0-4 here and 0/3/5/10/255 in the image
} // namespace record

// Events whose date, time and module version the record keeps.
enum class ImageEvent { NewDocument = 0, ReadFromRadio = 1, FileSaved = 2, WrittenToRadio = 3 };

// The build number of the module that stamped an event (0 when it was never stamped).
WORD GetEventStampBuild(const BYTE* settingsRecord, ImageEvent event);
// Whether the event was stamped: a stamp always carries a real date.
bool HasEventStamp(const BYTE* settingsRecord, ImageEvent event);

// One straight copy between the image and the record.
struct SettingsAreaRange {
    int image;
    int record;
    int length;
};
extern const std::array<SettingsAreaRange, 11> kSettingsAreaMap;

// Where an image byte lies in the record; -1 when the settings area does not map it.
int RecordOffsetOfImage(int imageOffset);

// Copies the settings area byte for byte: direction 1 from the record to the image, 0 the other way.
void ConvertSettingsArea(int direction, BYTE* image, BYTE* settingsRecord);

// The two choice bytes: the record keeps 0-4 for the image's 0, 3, 5, 10 and 255. Values outside
// those sets pass unchanged.
BYTE ChoiceByteToImage(BYTE recordValue);
BYTE ChoiceByteToRecord(BYTE imageValue);

} // namespace tunerdeck
