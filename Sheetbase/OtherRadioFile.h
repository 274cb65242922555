// Radio files written for other radio models: the header fields every radio file shares, the
// digital-voice radios whose call-sign records the viewer knows, and reading a file's channels. The file
// is outside data: every offset and count is checked against its size, and what lies past its end is
// never read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

#include "Sheetbase/StdMemory.h"

namespace sheetbase {

inline constexpr size_t kRadioFileHeaderSize = 94;
// Files from this version on hold 295-byte records; older ones the 188-byte layout.
inline constexpr int kFirstStdMemoryFileVersion = 5;

// The header fields of a radio file that describe its sections (little-endian in the file).
struct RadioFileHeader {
    std::string radioName; // bytes 1-20, up to the first NUL
    int version = 0;       // byte 37
    uint32_t memoryOffset = 0;
    uint32_t memoryRecords = 0; // per sheet
    int memorySheets = 0;
    uint32_t limitOffset = 0; // the limit (PMS) section
    uint32_t limitRecords = 0;
    int limitSheets = 0;
    uint32_t settingsOffset = 0; // bytes 89-92

    size_t RecordSize() const {
        return version >= kFirstStdMemoryFileVersion ? kStdMemorySize : kOldStdMemorySize;
    }
};

// False when the file is shorter than a header.
bool ReadRadioFileHeader(std::span<const uint8_t> file, RadioFileHeader& header);

// A NUL-terminated text of a fixed field, never read past the field.
std::string FixedFieldText(std::span<const uint8_t> field);

// The digital-voice radios whose call-sign records the viewer reads.
struct DStarRadio {
    const char* name;
    int layout;            // 0 DStarData records, 1 36-byte entries with call-sign lists, 2 34-byte entries
    uint32_t blockV5;      // digital block from the settings block, files of version 5 and later
    uint32_t blockOld;     // the same in older files
    uint32_t yourCallList; // layout 1: from the digital block
    uint32_t repeaterList;
    int channels;
    int limitChannels;
};
extern const std::array<DStarRadio, 8> kDStarRadios;

// The row of the name in kDStarRadios, -1 when absent. Names compare exactly.
int GetDStarRadio(std::string_view radioName);
bool AreBothDStarRadios(std::string_view radioName1, std::string_view radioName2);

// What the other-radio viewer shows and copies.
struct OtherRadioChannels {
    wxString radioName;
    int dstarRow = -1;
    std::vector<StdMemory> memories;
    std::vector<StdMemory> limits;  // empty when the file has fewer than two limit channels
    std::vector<DStarData> digital; // channels then limit channels; empty for a radio not in the table
};

// Reads the channels of a whole radio file. Records the file announces but does not hold are left out;
// records of older versions are converted to StdMemory. The header must be complete (ReadRadioFileHeader).
OtherRadioChannels ReadOtherRadioChannels(std::span<const uint8_t> file);

// Call signs travel as at most 8 characters with a terminating NUL.
void CopyCallsign(char (&target)[9], std::span<const uint8_t> source);

} // namespace sheetbase
