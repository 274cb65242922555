#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"

#include <algorithm>

#include "Platform/Packed.h"

namespace tunerdeck {

namespace {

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
    t[191] = u'0';
    return t;
}

constexpr std::array<char16_t, kNameTableSize> kNameTable = BuildNameTable();
static_assert(kNameTable[62] == u'!' && kNameTable[93] == u'~' && kNameTable[94] == 0x82 &&
              kNameTable[99] == 0x87 && kNameTable[100] == u' ' && kNameTable[101] == 0xFF);

// Hz below 10 kHz for each code of the frequency field's high nibble; codes 1, 7, 9 and 15 add nothing.
constexpr DWORD kSubStepHz[16] = {0,    0, 1250, 1666, 2500, 3333, 3750, 0,
                                  5000, 0, 6250, 6666, 7500, 8333, 8750, 0};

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

constexpr DWORD kAirbandLow = 108000000;
constexpr DWORD kAirbandHigh = 136999999;

} // namespace

const std::array<char16_t, kNameTableSize>& NameCharacterTable() {
    return kNameTable;
}

bool IsInNameCharacterTable(char16_t c) {
    return std::find(kNameTable.begin(), kNameTable.end(), c) != kNameTable.end();
}

void EncodeChannelName(BYTE* nameField, BYTE* nameWord, const wxString& firstPart,
                       const wxString& secondPart) {
    const std::u16string text = plat::ToUtf16(firstPart + secondPart);
    std::fill_n(nameField, kChannelNameSize, 0xFF);
    WORD mask = 0;
    const size_t count = std::min<size_t>(text.size(), kChannelNameSize);
    for (size_t i = 0; i < count; ++i) {
        if (text[i] == 0)
            continue;
        nameField[i] = static_cast<BYTE>(text[i] & 0xFF);
        mask |= static_cast<WORD>(0x8000u >> i);
    }
    if (nameWord)
        plat::PutBE16(nameWord, static_cast<WORD>(~mask));
}

int32_t DecodeOffset(const BYTE* field) {
    return static_cast<int16_t>(plat::GetBE16(field)) * 50000;
}

void EncodeOffset(DWORD hz, BYTE* field) {
    plat::PutBE16(field, static_cast<WORD>(hz / 50000));
}

int GetBand(DWORD hz) {
    if (hz < 108000000)
        return -1;
    if (hz < 137000000)
        return 0;
    if (hz < 174000000)
        return 1;
    if (hz < 400000000)
        return 2;
    if (hz < 480000000)
        return 3;
    if (hz < 1000000000)
        return 4;
    return -1;
}

DWORD Ftm300ChannelCodec::GetFrequency(const BYTE* field) const {
    BYTE digits[3] = {static_cast<BYTE>(field[0] & 0x0F), field[1], field[2]};
    return services_.GetBcd(digits, 3) * 10 + kSubStepHz[field[0] >> 4];
}

void Ftm300ChannelCodec::SetFrequency(BYTE* field, DWORD hz) const {
    services_.SetBcd(field, hz / 10, 3);
    field[0] |= static_cast<BYTE>(SubStepCode(hz % 10000) << 4);
}

bool Ftm300ChannelCodec::IsFrequencyBlocked(DWORD hz) const {
    if (hz < 108000000 || hz > 999999935)
        return true;
    return services_.GetRadioVariant() == 0 && services_.IsCellularFrequency(hz);
}

bool Ftm300ChannelCodec::ValidateFrequency(DWORD hz, int band) const {
    if (hz == 0 || IsFrequencyBlocked(hz))
        return false;
    bool valid = false;
    if (hz >= 108000000 && (hz % 5000 == 0 || hz % 6250 == 0)) {
        valid = true;
    } else if (hz > kAirbandLow && hz <= kAirbandHigh) {
        // The 8.33 kHz airband raster: the kHz digits must be a whole part of 8.33 x k.
        const int r = static_cast<int>((hz / 1000) % 100);
        if (r != 24 && r != 49 && r != 74 && r != 99) {
            const int y = r / 8;
            const double v = r + (y - r / 8.33) * 8.33;
            const int whole = static_cast<int>(v);
            valid = whole == r && v / 8.33 - whole * 0.125 < 0.001;
        }
    }
    if (valid && band != -1 && GetBand(hz) != band)
        valid = false;
    return valid;
}

wxString Ftm300ChannelCodec::DecodeChannelName(const BYTE* nameField, const BYTE* nameWord, bool allowed) {
    wxString name;
    const WORD word = nameWord ? plat::GetBE16(nameWord) : 0;
    if (nameField && allowed && word != 0xFFFF && nameField[0] != 0xFF) {
        for (int i = 0; i < kChannelNameSize; ++i) {
            if ((word & (0x8000u >> i)) || nameField[i] == 0xFF)
                break;
            name += wxUniChar(static_cast<int>(nameField[i])); // the code point, not a locale byte
        }
        while (!name.empty() && name.Last() == ' ')
            name.RemoveLast();
    }
    lastName_ = name;
    return name;
}

} // namespace tunerdeck
