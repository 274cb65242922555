#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"

#include <algorithm>
#include <vector>

#include "Platform/Packed.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"

namespace tunerdeck {

namespace {

constexpr BYTE kIdentity[image::kIdentitySize] = {'A', 'H', '0', '7', '1', '$', 0x00, 0x00, 0x00, 0x0B, 0x01};

// A channel as a new grid row of that frequency is written: simplex, no tone, CTCSS and DCS index 0,
// power code 0, user tone 300 Hz (the first of the list), DG-IDs 0.
struct FactoryChannel {
    DWORD hz;
    BYTE mode;   // byte 1 bits 4-5: 0 FM (or digital by byte 11), 1 AM
    BYTE step;   // record step code
    WORD offset; // 50 kHz units
};

// One channel per band, in band order: the air, 144, 222, 430 and 850 MHz rows of the Home and VFO sheets.
// 850 MHz lies between the cellular blocks and needs a step that is allowed above 580 MHz.
constexpr FactoryChannel kBandChannels[kBandCount] = {
    {118000000, 1, 0, 0},   // AM airband
    {144000000, 0, 0, 12},  // 600 kHz
    {222000000, 0, 0, 32},  // 1.6 MHz
    {430000000, 0, 0, 100}, // 5 MHz
    {850000000, 0, 6, 0},
};

constexpr BYTE kPowerCode0 = 2 << 6; // record value of the framework's power code 0
constexpr BYTE kUserTone300Hz = 3;

void PutChannel(BYTE* r, const FactoryChannel& c, bool inUse) {
    std::fill_n(r, kChannelRecordSize, 0);
    r[0] = static_cast<BYTE>((inUse ? 0x80 : 0) | GetBand(c.hz));
    r[1] = static_cast<BYTE>(c.mode << 4);
    // Five BCD digits of 10 kHz units; these frequencies need no code for the Hz below 10 kHz.
    DWORD units = c.hz / 10000;
    for (int nibble = 0; nibble < 5; ++nibble, units /= 10) {
        BYTE& b = r[4 - nibble / 2];
        b |= static_cast<BYTE>((units % 10) << (nibble % 2 ? 4 : 0));
    }
    r[5] = c.step;
    r[9] = kPowerCode0;
    r[11] = kUserTone300Hz;
    plat::PutBE16(r + 12, c.offset);
}

// Menu settings whose value 0 a settings page does not accept, or whose empty form is not zero, by
// record offset: count bytes of one value.
struct FactorySetting {
    int record;
    int count;
    BYTE value;
};

constexpr FactorySetting kSettings[] = {
    {0xF10B, 1, 0x15},    // GPS datum WGS-84
    {0x382, 3, 0xDC},     // microphone keys P2-P4: Off
    {0x331, 1, 3},        // LCD brightness Min
    {0xF114, 1, 1},       // recording band A
    {0x36A, 10, 0xFF},    // no call sign
    {0x2BBC, 224, 0xFF},  // Bluetooth devices: none
    {0x241C, 384, 0xFF},  // DP-ID list: none
    {0x1C9C, 1280, 0xFF}, // GM messages: empty
    {0x219C, 80, 0xCA},   // Internet room category tags: empty
    // APRS: texts, call signs and positions empty (0xCA), SSIDs none.
    {1130, 7, 0xCA},   // my call sign and SSID
    {1138, 10, 0xCA},  // latitude and longitude: no position
    {1148, 7, 0xCA},   // reply call sign and SSID
    {1162, 2, 0xCA},   // user symbol
    {1169, 1, 5},      // rate limit 5 seconds
    {1170, 1, 1},      // low speed 1
    {1250, 68, 0xCA},  // reply text
    {1378, 90, 0xCA},  // message groups
    {1570, 56, 0xCA},  // full path 1
    {1634, 56, 0xCA},  // full path 2
    {1762, 128, 0xCA}, // message texts
};

// SmartBeaconing types 1-3 at their lower limits: low speed, high speed, slow rate, fast rate, turn
// angle, turn slope, turn time.
constexpr int kSmartBeaconing = 1197;
constexpr BYTE kSmartBeaconingLimits[7] = {2, 3, 1, 10, 5, 1, 5};
constexpr int kSymbols = 1156;       // symbols 1-3: the first entry of the symbol table, "/#"
constexpr int kPathAddresses = 1506; // 8 records of 8 bytes
constexpr int kCallRinger = 1698;    // 8 records of 8 bytes
constexpr int kStatusTexts = 13196;  // 5 records of 64 bytes
constexpr int kRooms = 0xE2DC;       // 5 categories of 20 entries of 21 bytes, 512 apart

void PutSetting(BYTE* image, int recordOffset, int count, BYTE value) {
    for (int i = 0; i < count; ++i) {
        const int rec = recordOffset + i;
        for (const SettingsAreaRange& r : kSettingsAreaMap)
            if (rec >= r.record && rec < r.record + r.length)
                image[r.image + rec - r.record] = value;
    }
}

std::vector<BYTE> BuildFactoryImage() {
    std::vector<BYTE> img(kImageSize, 0);
    BYTE* p = img.data();
    std::copy(std::begin(kIdentity), std::end(kIdentity), p + image::kIdentity);

    // Names and name words: none.
    std::fill(p + image::kMemoryNames, p + image::kPmsNames + kPmsCount * kChannelNameSize, 0xFF);
    std::fill(p + image::kMemoryNameWords, p + image::kPmsNameWords + kPmsCount * kNameWordSize, 0xFF);
    std::fill_n(p + image::kHomeANames, kHomeCount * kChannelNameSize, 0xFF);
    std::fill_n(p + image::kHomeBNames, kHomeCount * kChannelNameSize, 0xFF);
    std::fill(p + image::kHomeANameWords, p + image::kHomeBNameWords + 16, 0xFF);
    std::fill_n(p + image::kDtmfMemories, 9 * 16, 0xFF);

    PutChannel(p + image::kMemoryRecords, kBandChannels[1], true);
    for (int j = 0; j < kHomeCount; ++j) {
        PutChannel(p + image::kHomeARecords + j * kChannelRecordSize, kBandChannels[j], false);
        PutChannel(p + image::kHomeBRecords + j * kChannelRecordSize, kBandChannels[j], false);
    }
    for (int k = 0; k < kVfoCount; ++k)
        PutChannel(p + image::kVfoRecords + k * kChannelRecordSize, kBandChannels[k % kBandCount], false);

    for (const FactorySetting& s : kSettings)
        PutSetting(p, s.record, s.count, s.value);
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 7; ++k)
            PutSetting(p, kSmartBeaconing + 7 * t + k, 1, kSmartBeaconingLimits[k]);
    for (int s = 0; s < 3; ++s) {
        PutSetting(p, kSymbols + 2 * s, 1, '/');
        PutSetting(p, kSymbols + 2 * s + 1, 1, '#');
    }
    for (int i = 0; i < 8; ++i) {
        PutSetting(p, kPathAddresses + 8 * i, 7, 0xCA);
        PutSetting(p, kCallRinger + 8 * i, 7, 0xCA);
    }
    for (int r = 0; r < 5; ++r)
        PutSetting(p, kStatusTexts + 64 * r, 60, 0xCA);
    for (int k = 0; k < 5; ++k)
        PutSetting(p, kRooms + 0x200 * k, 20 * 21, 0xFF);
    // Check byte 0: the document computes it whenever it builds an image.
    return img;
}

} // namespace

const BYTE* GetFactoryImage(WORD variant) {
    static const std::vector<BYTE> factory = BuildFactoryImage();
    return variant <= 2 ? factory.data() : nullptr;
}

} // namespace tunerdeck
