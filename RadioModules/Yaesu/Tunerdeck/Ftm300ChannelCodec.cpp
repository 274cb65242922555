/*
 * Translates between the radio's 16-byte channel record and StdMemory, and holds the frequency,
 * step, mode and name rules for both. ReadRecord and WriteRecord mirror each other, so a bit moved
 * in one has to move in the other. The record keeps a frequency as digits down to 10 kHz plus a
 * code for the rest, and HeldFrequency gives the value that survives this. ConformChannelData runs
 * CheckChannelData first, then settles the receive frequency, the transmit frequency, the step and
 * the mode, in an order where later steps build on the held receive frequency.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Platform/Packed.h"
#include "Sheetbase/StdMemory.h"

namespace tunerdeck {

namespace {

// Builds the name characters by index: 1 to 9 at their own index, A from 10, a from 36,
// punctuation from 62 to 93, then 0x82 to 0x87 and the blank at 100. Slots that get no character,
// index 0 among them, keep 0x00FF.
constexpr std::array<char16_t, kNameTableSize> BuildNameTable() {
    std::array<char16_t, kNameTableSize> t{};
    for (auto& c : t)
        c = 0x00FF;
    int i = 1;
    for (char16_t c = u'1'; c <= u'9'; ++c)
        t[i++] = c;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        t[i++] = c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        t[i++] = c;
    // Printable ASCII punctuation in code order.
    for (char16_t c = 0x21; c <= 0x7E; ++c) {
        const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!alnum)
            t[i++] = c;
    }
    for (char16_t c = 0x82; c <= 0x87; ++c)
        t[i++] = c;
    t[i] = u' ';
    // The digit loop starts at 1, so 0 is placed separately, far from the other digits.
    t[191] = u'0';
    return t;
}

constexpr std::array<char16_t, kNameTableSize> kNameTable = BuildNameTable();
// Pins the ends of the later runs. A change to a loop above that shifts what follows stops the
// build here.
static_assert(kNameTable[62] == u'!' && kNameTable[93] == u'~' && kNameTable[94] == 0x82 &&
              kNameTable[99] == 0x87 && kNameTable[100] == u' ' && kNameTable[101] == 0xFF);

constexpr DWORD kAirbandLow = 108000000;
constexpr DWORD kAirbandHigh = 136999999;

// Where each band starts, and where the last one ends.
constexpr std::array<DWORD, kBandCount + 1> kBandEdges = {108000000, 137000000, 174000000,
                                                          400000000, 480000000, 1000000000};
constexpr DWORD kStep5kHz = 5000;
constexpr DWORD kStep6250Hz = 6250;
constexpr DWORD kAirbandRasterHz = 8333;

// Hz below 10 kHz for each code of the frequency field's high nibble; codes 1, 7, 9 and 15 add nothing.
constexpr DWORD kSubStepHz[16] = {0,    0, 1250, 1666, 2500, 3333, 3750, 0,
                                  5000, 0, 6250, 6666, 7500, 8333, 8750, 0};

} // namespace

DWORD SubStepHz(BYTE code) {
    return kSubStepHz[code & 0x0F];
}

// The reverse of SubStepHz. Remainders on the thirds of a raster are accepted in full or cut to
// tens of Hz, so 1660 and 1666 both give 3. A result of 0 means either no remainder or one without
// a code; HeldFrequency tells the two apart by testing for a zero remainder first.
BYTE SubStepCode(DWORD remainder) {
    switch (remainder) {
    case 1250:
        return 2;
    case 1660:
    case 1666:
        return 3;
    case 2500:
        return 4;
    case 3330:
    case 3333:
        return 5;
    case 3750:
        return 6;
    case 5000:
        return 8;
    case 6250:
        return 10;
    case 6660:
    case 6666:
        return 11;
    case 7500:
        return 12;
    case 8330:
    case 8333:
        return 13;
    case 8750:
        return 14;
    default:
        return 0;
    }
}

namespace {

// "Auto" stands first in each step list, so a code that a list lacks, which MapThroughTable shows
// as entry 0, appears as "Auto".
constexpr int32_t kStandardSteps[15] = {kAutoStep, 0, 1, 3, 4, 5, 6, 7, 9, 10, -1, -1, -1, -1, -1};
// Entries run by step size, not by code: 12, the 8.33 kHz step, stands between 6.25 and 10 kHz.
constexpr int32_t kAirSteps[15] = {kAutoStep, 0, 1, 12, 3, 4, 5, 6, 7, 9, 10, -1, -1, -1, -1};
// Leaves out the 5, 6.25 and 15 kHz steps (codes 0, 1 and 5).
constexpr int32_t kNarrowSteps[8] = {kAutoStep, 3, 4, 6, 7, 9, 10, -1};
constexpr int32_t kStandardModes[15] = {0, 3, 1, 28, 29, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int32_t kAirModes[4] = {0, 3, 1, -1};

constexpr int kStep8333Hz = 12;
// What "Auto" becomes, in order of preference, as far as the frequency's list holds the step.
constexpr int kAutoStepPreference[] = {0, 4, 1, kStep8333Hz};

bool Holds(const CodeList& list, int code) {
    for (int i = 0; i < list.capacity && list.codes[i] != -1; ++i)
        if (list.codes[i] == code)
            return true;
    return false;
}

// Whether a frequency lies on the raster of a step code.
bool OnRaster(DWORD hz, int step) {
    // Indexed by step code. Codes 2 and 8 have no raster; their zero entries are tested before the
    // division and count as not matching.
    static constexpr DWORD kStepHz[] = {5000, 6250, 0, 10000, 12500, 15000, 20000, 25000, 0, 50000, 100000};
    // 118,008,333 Hz leaves 3333 over 5 kHz and 2083 over 6.25 kHz, so it counts as an 8.33 kHz
    // channel.
    if (step == kStep8333Hz)
        return hz % 5000 != 0 && hz % 6250 != 0; // the air band's 8.33 kHz channels lie between the others
    return step >= 0 && step < static_cast<int>(std::size(kStepHz)) && kStepHz[step] != 0 &&
           hz % kStepHz[step] == 0;
}

} // namespace

bool InAirStepRange(DWORD rxHz) {
    return rxHz >= 108000000 && rxHz < 136000000;
}

// 250 MHz belongs to the range, while 300 MHz and exactly 580 MHz do not.
bool InNarrowStepRange(DWORD rxHz) {
    return (rxHz >= 250000000 && rxHz < 300000000) || rxHz > 580000000;
}

CodeList StandardStepList() {
    return {kStandardSteps, static_cast<int>(std::size(kStandardSteps))};
}

// The air range is tested first, and whatever neither range claims gets the standard list. The
// view's ToggleStepList makes the same choice.
CodeList StepListAt(DWORD rxHz) {
    if (InAirStepRange(rxHz))
        return {kAirSteps, static_cast<int>(std::size(kAirSteps))};
    if (InNarrowStepRange(rxHz))
        return {kNarrowSteps, static_cast<int>(std::size(kNarrowSteps))};
    return StandardStepList();
}

// Takes the first preferred step that the list holds and that divides the frequency. At
// 145,012,500 Hz the 5 kHz step leaves 2500, so the 12.5 kHz step (code 4) is chosen.
int AutoStepAt(DWORD rxHz) {
    const CodeList list = StepListAt(rxHz);
    for (int step : kAutoStepPreference)
        if (Holds(list, step) && OnRaster(rxHz, step))
            return step;
    // No preferred step fits, so the list is searched in its own order: 850,010,000 Hz gets 10
    // kHz. If nothing divides the frequency, the first real step is returned, which is code 3 for
    // 850,001,250 Hz. "Auto" itself is skipped, so the result is a step the record can hold.
    int first = -1;
    for (int i = 0; i < list.capacity && list.codes[i] != -1; ++i) {
        const int step = list.codes[i];
        if (step == kAutoStep)
            continue;
        if (OnRaster(rxHz, step))
            return step;
        if (first < 0)
            first = step;
    }
    return first;
}

// Keeps a step that the frequency's list holds and replaces "Auto" or a step from another list.
// Code 12 on a 145,000,000 Hz row becomes code 0.
int StepAt(DWORD rxHz, int step) {
    return step != kAutoStep && Holds(StepListAt(rxHz), step) ? step : AutoStepAt(rxHz);
}

// Everything up to and including 136 MHz counts, so a row whose frequency is still 0 gets the
// short mode list.
bool InAirModeRange(DWORD rxHz) {
    return rxHz <= 136000000;
}

CodeList StandardModeList() {
    return {kStandardModes, static_cast<int>(std::size(kStandardModes))};
}

CodeList ModeListAt(DWORD rxHz) {
    if (InAirModeRange(rxHz))
        return {kAirModes, static_cast<int>(std::size(kAirModes))};
    return StandardModeList();
}

// Gives the frequency as the record would return it after a write. Remainders cut to tens of Hz
// get their full value back: 118,001,660 becomes 118,001,666. A value that fits no code and lies
// outside the air band comes back unchanged.
DWORD HeldFrequency(DWORD hz) {
    const DWORD below = hz % 10000;
    if (below == 0)
        return hz;
    if (const BYTE code = SubStepCode(below); code != 0)
        return hz - below + SubStepHz(code);
    if (hz > kAirbandLow && hz <= kAirbandHigh) {
        // Rounds to the nearest multiple of 25000 / 3 Hz, with everything multiplied by 3 to stay
        // in whole numbers. 119,766,670 gives channel 14372 and returns as 119,766,666, whose
        // remainder 6666 has code 11.
        const uint64_t channel = (uint64_t{hz} * 3 + 12500) / 25000;
        return static_cast<DWORD>(channel * 25000 / 3);
    }
    return hz;
}

const std::array<char16_t, kNameTableSize>& NameCharacterTable() {
    return kNameTable;
}

// 0x00FF marks an unused slot in the table, so it is refused before the search would find it.
bool IsInNameCharacterTable(char16_t c) {
    return c != 0x00FF && std::find(kNameTable.begin(), kNameTable.end(), c) != kNameTable.end();
}

static_assert((kNameNulCharacter & 0xFF) == 0, "the stand-in for a 0x00 name byte must write as 0x00");

// Joins both parts, keeps what fits the field and fills the rest with 0xFF. Only the low byte of
// each character is stored. The name word may be null, and then only the characters are written.
void EncodeChannelName(BYTE* nameField, BYTE* nameWord, const wxString& firstPart,
                       const wxString& secondPart) {
    const std::u16string text = plat::ToUtf16(firstPart + secondPart);
    std::fill_n(nameField, kChannelNameSize, 0xFF);
    WORD mask = 0;
    const size_t count = std::min<size_t>(text.size(), kChannelNameSize);
    for (size_t i = 0; i < count; ++i) {
        // A zero character leaves its 0xFF byte and its bit as unused, and DecodeChannelName ends
        // the name there.
        if (text[i] == 0)
            continue;
        nameField[i] = static_cast<BYTE>(text[i] & 0xFF);
        mask |= static_cast<WORD>(0x8000u >> i);
    }
    // The word is stored inverted, with the top bit for the first character and a 0 for each one
    // in use. "AB" collects 0xC000 and is written as 0x3FFF; an empty name is written as 0xFFFF.
    if (nameWord)
        plat::PutBE16(nameWord, static_cast<WORD>(~mask));
}

// The field counts 50 kHz units as a signed number, so 12 means 600,000 Hz.
int32_t DecodeOffset(const BYTE* field) {
    return static_cast<int16_t>(plat::GetBE16(field)) * 50000;
}

// The division drops whatever is below 50 kHz. ConformTransmitFrequency therefore turns a distance
// that does not fit the field into a split.
void EncodeOffset(DWORD hz, BYTE* field) {
    plat::PutBE16(field, static_cast<WORD>(hz / 50000));
}

// A band includes its lower edge but not its upper one: 137,000,000 Hz is band 1. Frequencies
// outside every band give -1.
int GetBand(DWORD hz) {
    for (int band = 0; band < kBandCount; ++band)
        if (hz >= kBandEdges[band] && hz < kBandEdges[band + 1])
            return band;
    return -1;
}

// A band number out of range gives the span of all bands, 108,000,000 to 999,995,000 Hz. Band 0
// runs to 136,995,000 Hz and is the one that also gets the 8.33 kHz raster.
BandFrequencies FrequenciesOfBand(int band) {
    const bool one = band >= 0 && band < kBandCount;
    // Every edge is a whole 5 kHz: the highest frequency is the last 5 kHz step below the next edge.
    BandFrequencies rule{one ? kBandEdges[band] : kBandEdges[0],
                         (one ? kBandEdges[band + 1] : kBandEdges[kBandCount]) - kStep5kHz,
                         {kStep5kHz, kStep6250Hz}};
    if (band == 0)
        rule.steps.push_back(kAirbandRasterHz);
    return rule;
}

// The high nibble of the first byte holds the sub-step code. It is masked off in a copy before the
// digits are read, then added back as Hz.
DWORD Ftm300ChannelCodec::GetFrequency(const BYTE* field) const {
    BYTE digits[3] = {static_cast<BYTE>(field[0] & 0x0F), field[1], field[2]};
    return services_.GetBcd(digits, 3) * 10 + SubStepHz(field[0] >> 4);
}

void Ftm300ChannelCodec::SetFrequency(BYTE* field, DWORD hz) const {
    // An air-band channel as a cell shows it (119.76667) is that channel, not the 10 kHz step below it.
    hz = HeldFrequency(hz);
    // The digits go in first, because the sub-step code is merged into the first byte they occupy.
    // For 118,008,333 Hz the remainder 8333 adds code 13 to the high nibble.
    services_.SetBcd(field, hz / 10, 3);
    field[0] |= static_cast<BYTE>(SubStepCode(hz % 10000) << 4);
}

// The cellular check applies only to radio variant 0; the outer limits apply to every variant.
bool Ftm300ChannelCodec::IsFrequencyBlocked(DWORD hz) const {
    if (hz < 108000000 || hz > 999999935)
        return true;
    return services_.GetRadioVariant() == 0 && services_.IsCellularFrequency(hz);
}

bool Ftm300ChannelCodec::ValidateFrequency(DWORD hz, int band) const {
    if (hz == 0 || IsFrequencyBlocked(hz))
        return false;
    bool valid = false;
    // A multiple of 5 or 6.25 kHz is enough in any band. Only what fails this goes on to the
    // air-band test.
    if (hz >= kBandEdges[0] && (hz % kStep5kHz == 0 || hz % kStep6250Hz == 0)) {
        valid = true;
    } else if (hz > kAirbandLow && hz <= kAirbandHigh) {
        // The 8.33 kHz airband raster: the kHz digits must be a whole part of 8.33 x k.
        const int r = static_cast<int>((hz / 1000) % 100);
        // 3 x 8.33 is 24.99, which would pass as 24, although that channel lies at 25 kHz and is
        // covered by the 5 kHz test. The same holds for 49, 74 and 99.
        if (r != 24 && r != 49 && r != 74 && r != 99) {
            // Finds the nearest lower channel number and checks that its kHz digits match. For
            // 119,766,666 Hz r is 66, y is 8 and v about 66.64, whose whole part is 66, so it
            // passes; with r at 67 the whole part is still 66 and it fails.
            const int y = r / 8;
            const double v = r + (y - r / 8.33) * 8.33;
            const int whole = static_cast<int>(v);
            valid = whole == r && v / 8.33 - whole * 0.125 < 0.001;
        }
    }
    // A band of -1 skips this test, so a caller can ask about the frequency alone.
    if (valid && band != -1 && GetBand(hz) != band)
        valid = false;
    return valid;
}

// Gives an empty name when the field is null, the name is not allowed, the word marks every
// character unused or the first byte is 0xFF. The result, empty or not, is also kept in lastName_.
wxString Ftm300ChannelCodec::DecodeChannelName(const BYTE* nameField, const BYTE* nameWord, bool allowed) {
    wxString name;
    // Without a name word every position counts as in use, and only a 0xFF byte ends the name.
    const WORD word = nameWord ? plat::GetBE16(nameWord) : 0;
    if (nameField && allowed && word != 0xFFFF && nameField[0] != 0xFF) {
        for (int i = 0; i < kChannelNameSize; ++i) {
            if ((word & (0x8000u >> i)) || nameField[i] == 0xFF)
                break;
            // The code point, not a locale byte.
            name +=
                nameField[i] == 0 ? wxUniChar(kNameNulCharacter) : wxUniChar(static_cast<int>(nameField[i]));
        }
        while (!name.empty() && name.Last() == ' ')
            name.RemoveLast();
    }
    lastName_ = name;
    return name;
}

} // namespace tunerdeck

// ---- The 16-byte record and StdMemory ----

namespace tunerdeck {

namespace {

// Record value -> framework code.
constexpr BYTE kToneModeRead[16] = {0, 1, 2, 8, 3, 15, 14, 9, 10, 11, 0, 0, 0, 0, 0, 0};
// Has to stay the reverse of StepToRecord: record value 2 is code 12 and StepToRecord(12) gives 2.
// The tone and power tables pair with their writers in the same way. Values without a meaning read
// as 0.
constexpr BYTE kStepRead[16] = {0, 1, 12, 3, 4, 5, 6, 7, 9, 10, 0, 0, 0, 0, 0, 0};
constexpr BYTE kPowerRead[4] = {2, 1, 0, 2};

// The record's order differs from the framework's: code 3 is written as 4 and code 8 as 3. An
// unknown code is written as 0.
BYTE ToneModeToRecord(int code) {
    switch (code) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    case 8:
        return 3;
    case 9:
        return 7;
    case 10:
        return 8;
    case 11:
        return 9;
    case 14:
        return 6;
    case 15:
        return 5;
    default:
        return 0;
    }
}

BYTE StepToRecord(int code) {
    switch (code) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return static_cast<BYTE>(code);
    // Code 8 has no record value of its own and is written like code 3, so it reads back as 3.
    case 8:
        return 3;
    case 9:
        return 8;
    case 10:
        return 9;
    case 12:
        return 2;
    default:
        return 0;
    }
}

// The record counts power the other way round: framework code 0 is written as 2 and code 2 as 0.
// Codes above 2 are also written as 0.
BYTE PowerToRecord(int code) {
    return code == 0 ? 2 : code == 1 ? 1 : 0;
}

// 2 is a shift down, 3 a shift up and 4 a separate transmit frequency, as ReadRecord takes them.
// Codes 3 and 4 are written like 1 and 2 and so read back as those.
BYTE OffsetDirectionToRecord(int code) {
    switch (code) {
    case 1:
    case 3:
        return 2;
    case 2:
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return 0;
    }
}

// Framework mode -> (byte 1 bits 4-5, byte 11 bits 5-6).
std::pair<BYTE, BYTE> ModeToRecord(int code) {
    // Modes 28 and 29 leave the first pair at 0, because ReadRecord looks at byte 11 only when the
    // bits in byte 1 are 0.
    switch (code) {
    case 1:
        return {1, 0};
    case 3:
        return {2, 0};
    case 28:
        return {0, 2};
    case 29:
        return {0, 3};
    default:
        return {0, 0};
    }
}

// Digital-area bytes (record offsets 76-85) that hold the FTM-300's own columns.
constexpr int kAmsByte = 76 - 76;
constexpr int kMemoryGroupByte = 78 - 76;
constexpr int kTxDgIdByte = 84 - 76;
constexpr int kRxDgIdByte = 85 - 76;

constexpr int kUserToneBase = 3; // the record keeps 100 Hz units from 300 Hz on

} // namespace

// A nonzero direction reads the radio's record into memory; zero writes memory into the record.
void Ftm300ChannelCodec::ConvertChannelRecord(BYTE* record, BYTE* nameField, BYTE* nameWord,
                                              StdMemory* memory, int direction) {
    if (direction)
        ReadRecord(record, nameField, nameWord, *memory);
    else
        WriteRecord(record, nameField, nameWord, *memory);
}

void Ftm300ChannelCodec::ReadRecord(const BYTE* r, const BYTE* nameField, const BYTE* nameWord,
                                    StdMemory& m) {
    m.inUse = 1;
    m.mask = 0;
    const DWORD rx = GetFrequency(r + 2);
    DWORD offset = static_cast<DWORD>(DecodeOffset(r + 12));
    m.rxFrequency = rx;
    // Only a split (4) has a transmit frequency of its own in the record; for shifts it is worked
    // out from the offset, and any other value reads as simplex.
    switch (r[1] & 0x07) {
    case 2:
        m.txFrequency = rx - offset;
        m.offsetDirection = 1;
        break;
    case 3:
        m.txFrequency = rx + offset;
        m.offsetDirection = 2;
        break;
    case 4:
        m.txFrequency = GetFrequency(r + 6);
        // A split has no use for the stored offset, so it is replaced by the distance between the
        // two frequencies.
        offset = m.txFrequency > rx ? m.txFrequency - rx : rx - m.txFrequency;
        m.offsetDirection = 5;
        break;
    default:
        m.txFrequency = rx;
        m.offsetDirection = 0;
        break;
    }
    m.offsetFrequency = offset;
    services_.NormalizeOffsetDirection(&m);

    if (nameField)
        m.SetName(DecodeChannelName(nameField, nameWord, true));

    m.digitalArea[kAmsByte] = (r[1] >> 6) & 1;
    // Byte 1 decides the mode first. Only when its two bits are 0 do bits 5 and 6 of byte 11
    // choose among mode 0, 28 and 29.
    switch ((r[1] >> 4) & 0x03) {
    case 1:
        m.operatingMode = 1;
        break;
    case 2:
        m.operatingMode = 3;
        break;
    case 3:
        m.operatingMode = 0;
        break;
    default:
        switch ((r[11] >> 5) & 0x03) {
        case 0:
            m.operatingMode = 0;
            break;
        case 2:
            m.operatingMode = 28;
            break;
        case 3:
            m.operatingMode = 29;
            break;
        default: // no mode of its own: the record keeps the one it had
            break;
        }
        break;
    }
    m.toneMode = kToneModeRead[r[5] >> 4];
    m.ctcssTone = r[9] & 0x3F;
    m.dcsCodeLow = r[10] & 0x7F;
    m.txPower = kPowerRead[r[9] >> 6];
    m.step = kStepRead[r[5] & 0x0F];
    m.skip = (r[0] >> 5) & 1;
    m.column25Flag = r[10] >> 7;
    // A record value of 10 reads as 7. Values below 3 wrap round in the byte, and WriteRecord
    // undoes this: 0 reads as 253, and (253 + 3) & 0x1F is 0 again.
    m.column57Value = static_cast<BYTE>((r[11] & 0x1F) - kUserToneBase);
    m.digitalArea[kMemoryGroupByte] = (r[0] >> 4) & 1;
    m.digitalArea[kRxDgIdByte] = r[14];
    m.digitalArea[kTxDgIdByte] = r[15];
}

void Ftm300ChannelCodec::WriteRecord(BYTE* r, BYTE* nameField, BYTE* nameWord, const StdMemory& m) const {
    // The record is cleared first because many of the fields below share bytes and are merged in
    // with OR.
    std::fill_n(r, kChannelRecordSize, 0);
    r[0] = 0x80;
    const DWORD rx = m.rxFrequency;
    SetFrequency(r + 2, rx);
    const int band = GetBand(rx);
    // A record outside every band (an empty Home or VFO) gets band 0 rather than a code the radio lacks.
    if (band >= 0)
        r[0] |= static_cast<BYTE>(band);

    // In bands 1 to 3 a channel without an offset gets the usual one for its frequency, even when
    // it is simplex. The offset stays 0 in bands 0 and 4.
    DWORD offset = m.offsetFrequency;
    if (offset == 0 && band >= 1 && band <= 3)
        offset = services_.GetOffsetForFrequency(rx);
    EncodeOffset(offset, r + 12);

    const BYTE direction = OffsetDirectionToRecord(m.offsetDirection);
    r[1] |= direction;
    // The transmit field is filled for a split only; otherwise it stays zero.
    if (direction == 4)
        SetFrequency(r + 6, m.txFrequency);

    if (nameField) {
        // The name continues from name into nameExtension, up to 26 characters in all.
        // EncodeChannelName keeps those that fit the radio's field.
        const BYTE* bytes = m.Bytes();
        EncodeChannelName(nameField, nameWord, plat::ReadUtf16LE(bytes + offsetof(StdMemory, name), 15),
                          plat::ReadUtf16LE(bytes + offsetof(StdMemory, nameExtension), 11));
    }

    r[1] |= static_cast<BYTE>((m.digitalArea[kAmsByte] & 1) << 6);
    const auto [modeHigh, modeDigital] = ModeToRecord(m.operatingMode);
    r[1] |= static_cast<BYTE>(modeHigh << 4);
    r[11] |= static_cast<BYTE>(modeDigital << 5);
    r[5] = static_cast<BYTE>((ToneModeToRecord(m.toneMode) << 4) | StepToRecord(m.step));
    r[9] = static_cast<BYTE>((PowerToRecord(m.txPower) << 6) | (m.ctcssTone & 0x3F));
    r[10] = static_cast<BYTE>((m.column25Flag << 7) | (m.dcsCodeLow & 0x7F));
    if (m.skip == 1)
        r[0] |= 0x20;
    r[11] |= static_cast<BYTE>((m.column57Value + kUserToneBase) & 0x1F);
    r[0] |= static_cast<BYTE>((m.digitalArea[kMemoryGroupByte] & 1) << 4);
    r[14] = m.digitalArea[kRxDgIdByte];
    r[15] = m.digitalArea[kTxDgIdByte];
}

// Makes a record hold only what the radio can store, changing it in place. A record that is not in
// use, or that CheckChannelData takes out of use, gets no further changes here.
void Ftm300ChannelCodec::ConformChannelData(StdMemory* m) const {
    CheckChannelData(m);
    if (!m->inUse)
        return;
    // This comes before the rest, because the transmit frequency, the step and the mode are all
    // judged against the held value.
    m->rxFrequency = HeldFrequency(m->rxFrequency);
    const DWORD rx = m->rxFrequency;
    ConformTransmitFrequency(*m);
    // A code the row's list lacks shows as the list's first entry: "Auto" for the step, which the radio
    // takes as a step of its own; FM for the mode; Low for the power.
    m->step = static_cast<uint8_t>(StepAt(rx, m->step) & 0x7F);
    if (!Holds(ModeListAt(rx), m->operatingMode))
        m->operatingMode = 0;
    if (m->txPower > 2)
        m->txPower = 0;
}

// Brings transmit frequency, direction and offset into agreement. The transmit frequency leads:
// with 145,000,000 Hz received, 144,400,000 sent and a stored direction of 2, the result is
// direction 1 with an offset of 600,000 Hz, if the offset field can hold that distance.
void Ftm300ChannelCodec::ConformTransmitFrequency(StdMemory& m) const {
    const DWORD rx = m.rxFrequency;
    // 64 bits let a subtraction go below zero or a sum pass 32 bits without wrapping. The range
    // test further down then falls back to the receive frequency.
    int64_t tx = m.txFrequency;
    int direction = m.offsetDirection;
    switch (direction) {
    case 1:
    case 2:
    case 3:
    case 4:
        if (tx == 0) {
            // No transmit frequency: the one the radio takes from the stored offset.
            const DWORD offset =
                m.offsetFrequency != 0 ? DWORD{m.offsetFrequency} : services_.GetOffsetForFrequency(rx);
            tx = direction == 2 || direction == 4 ? int64_t{rx} + offset : int64_t{rx} - offset;
        }
        break;
    case 5:
        break;
    default:
        // Simplex; the radio has no channel that never transmits, and takes it as simplex.
        direction = 0;
        tx = rx;
        break;
    }
    const DWORD transmit = tx <= 0 || tx > UINT32_MAX ? rx : HeldFrequency(static_cast<DWORD>(tx));
    // A split is exempt, so it stays a split even when both frequencies are the same.
    if (direction != 5 && transmit == rx) {
        // The stored offset is kept for a later shift; no cell shows it.
        m.offsetDirection = 0;
        m.txFrequency = rx;
        return;
    }
    const DWORD distance = transmit > rx ? transmit - rx : rx - transmit;
    if (direction != 5 && distance % kOffsetUnitHz == 0 && distance < kMostOffsetHz) {
        // The direction comes from the actual frequencies, not from the stored code, so codes 3
        // and 4 also end as 1 or 2 here.
        m.offsetDirection = transmit > rx ? 2 : 1;
        m.offsetFrequency = distance;
        m.txFrequency = transmit;
    } else if (ValidateFrequency(transmit, GetBand(transmit))) {
        // A distance the offset field cannot hold: the radio keeps both frequencies.
        m.offsetDirection = 5;
        m.txFrequency = transmit;
    } else {
        // Nor a transmit frequency it can hold: simplex, as a split with such a frequency is taken.
        m.offsetDirection = 0;
        m.txFrequency = rx;
    }
}

// Takes a record with a receive frequency the radio cannot use out of use, and maps unknown codes
// to known ones. It does not look at the lists for the frequency; ConformChannelData does that
// next.
void Ftm300ChannelCodec::CheckChannelData(StdMemory* m) const {
    if (!m->inUse)
        return;
    if (!ValidateFrequency(m->rxFrequency, GetBand(m->rxFrequency))) {
        m->inUse = 0;
        return;
    }
    services_.NormalizeOffsetDirection(m);
    // Mode 4 is merged into 1. Codes other than 1, 3, 28 and 29 become 0.
    switch (m->operatingMode) {
    case 1:
    case 4:
        m->operatingMode = 1;
        break;
    case 3:
    case 28:
    case 29:
        break;
    default:
        m->operatingMode = 0;
        break;
    }
    if (m->toneMode == 5)
        m->toneMode = 3;
    // Passing here does not settle the step: code 12 is accepted at any frequency, and StepAt
    // later replaces it where the list lacks it.
    switch (m->step) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 12:
    case 127:
        break;
    default:
        m->step = 0;
        break;
    }
    // The record has a single bit for skip, so other values are cleared.
    if (m->skip > 1)
        m->skip = 0;
}

} // namespace tunerdeck
