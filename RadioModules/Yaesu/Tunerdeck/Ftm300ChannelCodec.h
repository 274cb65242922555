// The FTM-300's 16-byte channel record with its name field and name word, converted to and from the
// framework's StdMemory, and the frequency rules the document gives the framework.
#pragma once

#include <array>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentServices.h"

namespace tunerdeck {

inline constexpr int kChannelRecordSize = 16;
inline constexpr int kChannelNameSize = 16;
inline constexpr int kNameWordSize = 2;
inline constexpr int kBandCount = 5;

// The radio's text codes: index = code. Code 202 (past the table) and entries holding U+00FF mark
// that no character stands there.
inline constexpr int kNameTableSize = 192;
inline constexpr BYTE kNoCharacterCode = 0xCA;
const std::array<char16_t, kNameTableSize>& NameCharacterTable();
// Whether c is a character of the radio's: U+00FF only marks the table's empty places.
bool IsInNameCharacterTable(char16_t c);

// A 0x00 byte of a name field, which the name's NUL-ended texts cannot hold, is read as this character;
// its low 8 bits write it back as 0x00.
inline constexpr char16_t kNameNulCharacter = 0x2400;

// Name field: one byte per character (the code unit's low 8 bits), 0xFF after the last one.
// Name word, big-endian: bit 15 - i is 0 where character i is stored.
void EncodeChannelName(BYTE* nameField, BYTE* nameWord, const wxString& firstPart,
                       const wxString& secondPart);

// Offset field: big-endian signed count of 50 kHz units, up to what the grid's offset list takes.
inline constexpr DWORD kOffsetUnitHz = 50000;
inline constexpr DWORD kMostOffsetHz = 99950000;
int32_t DecodeOffset(const BYTE* field);
void EncodeOffset(DWORD hz, BYTE* field);

// The frequency field's high nibble: Hz below 10 kHz for a code, and the code for such a remainder (0 when
// the remainder has none).
DWORD SubStepHz(BYTE code);
BYTE SubStepCode(DWORD remainder);
// The frequency the field holds for hz: hz itself on the rasters it stores; an air-band 8.33 kHz channel
// given in whole kHz (119.766 for 119.7666 MHz) as that channel.
DWORD HeldFrequency(DWORD hz);

// Band 0-4 of a frequency, -1 outside 108 MHz - 1 GHz.
int GetBand(DWORD hz);

// The frequencies a band takes (band -1: the whole radio), as ValidateFrequency checks them: the lowest and
// highest and the steps they are whole multiples of (8,333 Hz stands for the airband's 8.33 kHz raster).
struct BandFrequencies {
    DWORD low;
    DWORD high;
    std::vector<DWORD> steps;
};
BandFrequencies FrequenciesOfBand(int band);

// A list of codes as a grid column offers them: in list order, ended by -1, capacity entries readable.
struct CodeList {
    const int32_t* codes;
    int capacity;
};
// The step code the Step lists show as "Auto"; the radio's record has no such step.
inline constexpr int kAutoStep = 127;
// The Step column's list at a receive frequency: the air band and the narrow ranges (250-300 MHz, above
// 580 MHz) have lists of their own; "Auto" comes first in each.
bool InAirStepRange(DWORD rxHz);
bool InNarrowStepRange(DWORD rxHz);
CodeList StandardStepList();
CodeList StepListAt(DWORD rxHz);
// The step that stands for "Auto", or for a step the frequency's list lacks: 5 kHz on the 5 kHz raster,
// else 12.5 or 6.25 kHz (8.33 kHz on the air band's raster), as far as the list holds them.
int AutoStepAt(DWORD rxHz);
// The step a channel at rxHz is shown and written with: step itself when the list holds it, else the step
// "Auto" stands for.
int StepAt(DWORD rxHz, int step);
// The Mode column's list at a receive frequency: up to 136 MHz the air band's, elsewhere the standard one.
bool InAirModeRange(DWORD rxHz);
CodeList StandardModeList();
CodeList ModeListAt(DWORD rxHz);

class Ftm300ChannelCodec {
public:
    explicit Ftm300ChannelCodec(Ftm300DocumentServices& services) : services_(services) {}

    // Frequency field: high nibble of the first byte codes the Hz below 10 kHz, the other five
    // nibbles are BCD digits of 10 kHz units.
    DWORD GetFrequency(const BYTE* field) const;
    void SetFrequency(BYTE* field, DWORD hz) const;

    bool IsFrequencyBlocked(DWORD hz) const;
    // band -1 accepts any band.
    bool ValidateFrequency(DWORD hz, int band) const;

    // Empty when no field is given, reading is not allowed or no name is stored. Keeps the result.
    wxString DecodeChannelName(const BYTE* nameField, const BYTE* nameWord, bool allowed);
    const wxString& LastDecodedName() const { return lastName_; }

    // direction non-zero reads `record` into `memory` (cleared by the caller), zero writes it.
    // A null name field leaves the name alone (VFO records have none).
    void ConvertChannelRecord(BYTE* record, BYTE* nameField, BYTE* nameWord, StdMemory* memory,
                              int direction);
    // Repairs a record the framework is about to store.
    void CheckChannelData(StdMemory* memory) const;
    // Repairs a record that enters a document and makes it agree with what its row shows, so that the
    // radio receives what the grid shows.
    void ConformChannelData(StdMemory* memory) const;

private:
    void ReadRecord(const BYTE* record, const BYTE* nameField, const BYTE* nameWord, StdMemory& m);
    void WriteRecord(BYTE* record, BYTE* nameField, BYTE* nameWord, const StdMemory& m) const;
    // The transmit frequency, direction and offset as the radio holds the pair the row shows.
    void ConformTransmitFrequency(StdMemory& m) const;

    Ftm300DocumentServices& services_;
    wxString lastName_;
};

} // namespace tunerdeck
