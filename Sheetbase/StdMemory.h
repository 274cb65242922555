// The radio-neutral channel record, the grid's column numbering and the records that travel beside rows.
// These layouts are bound by radio files and clipboard formats: they never change size or order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include <wx/string.h>

static_assert(std::endian::native == std::endian::little, "the packed records assume a little-endian host");

// Grid column ids (the item data of a grid column; 0 = a column without a field).
enum ColumnId : int32_t {
    COL_NONE = 0,
    COL_RX_FREQUENCY = 1,
    COL_TX_FREQUENCY = 2,
    COL_OFFSET_FREQUENCY = 3,
    COL_OFFSET_DIRECTION = 4,
    COL_OFFSET_REVERSE = 5,
    COL_OPERATING_MODE = 6,
    COL_NAME = 7,
    COL_SHOW_NAME = 8,
    COL_TONE_MODE = 9,
    COL_CTCSS = 10,
    COL_RX_CTCSS = 11,
    COL_DCS = 12,
    COL_RX_DCS = 13,
    COL_DCS_POLARITY = 14,
    COL_TX_POWER = 15,
    COL_SKIP = 16,
    COL_STEP = 17,
    COL_MASK = 18,
    COL_ATTENUATOR = 19,
    COL_TX_INHIBIT = 20,
    COL_ANI_CODE = 21,
    COL_PAGER = 22,
    COL_PAGER_CHANNEL = 23,
    COL_PAGER_CODE = 24,
    COL_FLAG_25 = 25,
    COL_FLAG_26 = 26,
    COL_BANK_1 = 27,
    COL_BANK_24 = 50,
    COL_BANK = 51,
    COL_BANK_CHANNEL = 52,
    COL_COMMENT = 53,
    COL_CLOCK_SHIFT = 54,
    COL_HALF_DEVIATION = 55,
    COL_FIELD_56 = 56,
    COL_FIELD_57 = 57,
    COL_FIELD_58 = 58,
    COL_FIELD_59 = 59,
    COL_AMS = 60,
    COL_MEMORY_GROUP = 61,
    COL_RX_DGID = 68,
    COL_TX_DGID = 69,
    COL_FIELD_70 = 70,
    COL_TX_STEP = 71,
    COL_LATITUDE = 82,
    COL_LONGITUDE = 83,
    COL_TX_OPERATING_MODE = 84,
    COL_UTC_OFFSET = 85,
    COL_FIELD_86 = 86,
    COL_FIELD_88 = 88,
    COL_FIELD_90 = 90,
    COL_FIELD_91 = 91,
    COL_FIELD_92 = 92,
    COL_FIELD_93 = 93,
    COL_FIELD_94 = 94,
    COL_COLOR_CODE = 97,
    COL_FIELD_98 = 98,
    COL_FIELD_99 = 99,
    COL_FIELD_101 = 101,
    COL_FIELD_102 = 102,
    COL_FIELD_103 = 103,
    COL_LAST = 103,
};

// The bank membership column of bank n (1-24).
constexpr ColumnId BankColumn(int bank) {
    return static_cast<ColumnId>(COL_BANK_1 + bank - 1);
}

// Ids the row codec converts itself; 60-69 and 72-81 belong to the radio module's hooks.
constexpr bool IsFrameworkColumn(int id) {
    return (id >= 1 && id <= 59) || id == 70 || id == 71 || (id >= 82 && id <= 86) || id == 88 ||
           (id >= 90 && id <= 94) || (id >= 97 && id <= 99) || (id >= 101 && id <= 103);
}
constexpr bool IsModuleColumn(int id) {
    return (id >= 60 && id <= 69) || (id >= 72 && id <= 81);
}

// The resource string holding a standard column's title; 0 when the title comes from elsewhere
// (the band-plan service or the module; the UTC offset is titled by the import's field name).
constexpr int ColumnTitleStringId(int id) {
    if (id >= COL_RX_FREQUENCY && id <= COL_PAGER_CODE)
        return 4091 + id;
    if (id >= COL_BANK_1 && id <= COL_HALF_DEVIATION)
        return 4089 + id;
    switch (id) {
    case COL_TX_STEP:
        return 4217;
    case COL_LATITUDE:
        return 5244;
    case COL_LONGITUDE:
        return 5245;
    case COL_TX_OPERATING_MODE:
        return 5246;
    case COL_COLOR_CODE:
        return 32871;
    default:
        return 0;
    }
}

// A (code, name) row of the constant tables; a table ends with code -1.
struct CodeName {
    int code;
    const char* name;
};

inline constexpr CodeName kOperatingModeNames[] = {
    {0, "FM"},           {1, "AM"},      {2, "WFM"},    {3, "FM Narrow"}, {4, "AM Narrow"},
    {5, "LSB"},          {6, "USB"},     {7, "CW"},     {8, "CW-R"},      {9, "CW Narrow"},
    {10, "CW-R Narrow"}, {11, "Packet"}, {12, "DIGIT"}, {13, "DV"},       {14, "RTTY"},
    {15, "RTTY-R"},      {16, "FSK"},    {17, "FSK-R"}, {18, "PKT-FM"},   {19, "PKT-LSB"},
    {20, "PKT-USB"},     {21, "DD"},     {22, "WAM"},   {32, "Auto"},     {-1, nullptr},
};

inline constexpr CodeName kOffsetDirectionNames[] = {
    {0, "Simplex"}, {1, "Minus"}, {2, "Plus"},        {3, "-DUP"},   {4, "+DUP"},
    {5, "Split"},   {6, "ARS"},   {7, "No Transmit"}, {-1, nullptr},
};

// The name of code in a table ended by code -1; nullptr when the code is not in it.
constexpr const char* CodeNameLookup(const CodeName* table, int code) {
    for (; table->code != -1; ++table)
        if (table->code == code)
            return table->name;
    return nullptr;
}

inline constexpr int kOperatingModeDV = 13;

#pragma pack(push, 1)

// One channel: 295 bytes, little-endian except the UTC offset. Texts are UTF-16 code units terminated
// by a zero unit inside the array. A record whose receive frequency is 0 is an empty channel.
// The text arrays sit at odd offsets: read and write them through the accessors, never by address.
struct StdMemory {
    // byte 0
    uint8_t inUse : 1;
    uint8_t mask : 1;
    uint8_t showName : 1;
    uint8_t attenuator : 1;
    uint8_t txInhibit : 1;
    uint8_t reserved0Bit5 : 1;
    uint8_t column25Flag : 1;
    uint8_t clockShift : 1;
    uint32_t rxFrequency;     // 1-4, Hz
    uint32_t txFrequency;     // 5-8, Hz
    uint32_t offsetFrequency; // 9-12, Hz
    // byte 13
    uint8_t offsetDirection : 7;
    uint8_t offsetReverse : 1;
    // byte 14
    uint8_t operatingMode : 6;
    uint8_t column26Flag : 1;
    uint8_t halfDeviation : 1;
    char16_t name[15]; // 15-44: the first 14 characters
    // byte 45
    uint8_t toneMode : 5;
    uint8_t column70Value : 3;
    uint8_t ctcssTone;   // 46
    uint8_t rxCtcssTone; // 47
    uint8_t dcsCodeLow;  // 48: low 8 bits of the 10-bit DCS value
    // byte 49
    uint8_t dcsPolarity : 4;
    uint8_t dcsCodeHigh : 2;   // bits 8-9 of the DCS value
    uint8_t rxDcsCodeHigh : 2; // bits 8-9 of the receive DCS value
    // byte 50
    uint8_t step : 7;
    uint8_t reserved50Bit7 : 1;
    uint8_t aniCode; // 51
    uint8_t skip;    // 52
    // byte 53
    uint8_t txPower : 4;
    uint8_t reserved53High : 4;
    uint8_t pager;        // 54
    uint8_t pagerChannel; // 55
    uint8_t pagerCode;    // 56
    uint8_t bankFlags[3]; // 57-59: bank n is bit (n-1)%8 of byte 57+(n-1)/8
    uint16_t reserved60;  // 60-61: kept by the grid
    int32_t bank;         // 62-65: 0xFF = no bank
    int32_t bankChannel;  // 66-69: -1 = none
    // byte 70
    uint8_t reserved70Bit0 : 1;
    uint8_t reserved70Bits1to3 : 3;
    uint8_t reserved70Bit4 : 1;
    uint8_t toneSet : 3;
    // byte 71
    uint8_t column56Value : 6;
    uint8_t column86Value : 2;
    // byte 72
    uint8_t reserved72Bit0 : 1;
    uint8_t reserved72Bit1 : 1;
    uint8_t reserved72Bit2 : 1;
    uint8_t column58Value : 4;
    uint8_t longName : 1;
    uint8_t column57Value;      // 73
    uint8_t column59Value;      // 74
    uint8_t rxDcsCodeLow;       // 75
    uint8_t digitalArea[10];    // 76-85
    char16_t nameExtension[11]; // 86-107: name characters 15-24
    // byte 108
    uint8_t txStep : 6;
    uint8_t latitudeFlag : 1;
    uint8_t longitudeFlag : 1;
    float latitude;          // 109-112: decimal degrees, north positive, 0 = none
    float longitude;         // 113-116: decimal degrees, east positive, 0 = none
    uint8_t utcOffsetBE[2];  // 117-118: signed minutes, big-endian
    uint8_t txOperatingMode; // 119
    uint8_t extraArea[13];   // 120-132
    char16_t comment[81];    // 133-294

    constexpr bool IsEmpty() const { return rxFrequency == 0; }

    constexpr uint16_t GetDcsCode() const { return static_cast<uint16_t>(dcsCodeLow | (dcsCodeHigh << 8)); }
    constexpr void SetDcsCode(uint16_t v) {
        dcsCodeLow = static_cast<uint8_t>(v);
        dcsCodeHigh = (v >> 8) & 3;
    }
    constexpr uint16_t GetRxDcsCode() const {
        return static_cast<uint16_t>(rxDcsCodeLow | (rxDcsCodeHigh << 8));
    }
    constexpr void SetRxDcsCode(uint16_t v) {
        rxDcsCodeLow = static_cast<uint8_t>(v);
        rxDcsCodeHigh = (v >> 8) & 3;
    }

    constexpr int16_t GetUtcOffset() const {
        return static_cast<int16_t>((utcOffsetBE[0] << 8) | utcOffsetBE[1]);
    }
    constexpr void SetUtcOffset(int16_t minutes) {
        const auto u = static_cast<uint16_t>(minutes);
        utcOffsetBE[0] = static_cast<uint8_t>(u >> 8);
        utcOffsetBE[1] = static_cast<uint8_t>(u);
    }

    // Bank membership, bank 1-24.
    constexpr bool IsInBank(int bankNumber) const {
        return (bankFlags[(bankNumber - 1) / 8] >> ((bankNumber - 1) % 8)) & 1;
    }
    constexpr void SetInBank(int bankNumber, bool member) {
        const auto bit = static_cast<uint8_t>(1u << ((bankNumber - 1) % 8));
        uint8_t& b = bankFlags[(bankNumber - 1) / 8];
        b = member ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
    }

    // The whole name: the first part, joined with the extension when the long-name bit is set.
    wxString GetName() const;
    // Shorter than 14 characters: the first part only, long-name bit clear. Otherwise 14 characters
    // to the first part, the next ten (at most) to the extension and the long-name bit set; the rest
    // is dropped.
    void SetName(const wxString& text);
    wxString GetComment() const;
    // At most 80 characters are kept.
    void SetComment(const wxString& text);

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};

// The call-sign record of digital-voice radios, one per row beside the StdMemory rows.
struct DStarData {
    uint16_t recordWord; // 0-1
    // byte 2
    uint8_t digitalSquelch : 2;
    uint8_t reserved2 : 6;
    uint8_t digitalCode;  // 3
    uint8_t reserved4;    // 4
    char yourCallsign[9]; // 5-13: ASCII, at most 8 characters, zero-terminated
    char rpt1Callsign[9]; // 14-22
    char rpt2Callsign[9]; // 23-31
};

// The descriptor of one grid column that a radio module supplies.
struct ColumnInfo {
    int32_t sheet;     // -1 = every sheet
    int32_t columnId;  // 0 ends a module's table
    int32_t lastRow;   // -1 = editable in every row
    int32_t cellType;  // 1 text, 2/13 decimals, 3 whole number, 4 pattern, 7 button, 8 combo, 10 check box,
                       // 101 DCS combo, 102 number with decimals
    int32_t size;      // length, decimals, maximum or combo-list id, by kind
    int32_t textStyle; // text case or digits only; for a combo 0 = list only
    int32_t width;     // 0 = the grid's default
    int32_t visible;   // 1 = shown for this radio
};

#pragma pack(pop)

inline constexpr size_t kStdMemorySize = 295;
inline constexpr size_t kOldStdMemorySize = 188;
inline constexpr size_t kDStarDataSize = 32;

static_assert(sizeof(StdMemory) == kStdMemorySize);
static_assert(std::is_standard_layout_v<StdMemory> && std::is_trivially_copyable_v<StdMemory>);
static_assert(offsetof(StdMemory, rxFrequency) == 1);
static_assert(offsetof(StdMemory, txFrequency) == 5);
static_assert(offsetof(StdMemory, offsetFrequency) == 9);
static_assert(offsetof(StdMemory, name) == 15);
static_assert(offsetof(StdMemory, ctcssTone) == 46);
static_assert(offsetof(StdMemory, rxCtcssTone) == 47);
static_assert(offsetof(StdMemory, dcsCodeLow) == 48);
static_assert(offsetof(StdMemory, aniCode) == 51);
static_assert(offsetof(StdMemory, skip) == 52);
static_assert(offsetof(StdMemory, pager) == 54);
static_assert(offsetof(StdMemory, pagerChannel) == 55);
static_assert(offsetof(StdMemory, pagerCode) == 56);
static_assert(offsetof(StdMemory, bankFlags) == 57);
static_assert(offsetof(StdMemory, reserved60) == 60);
static_assert(offsetof(StdMemory, bank) == 62);
static_assert(offsetof(StdMemory, bankChannel) == 66);
static_assert(offsetof(StdMemory, column57Value) == 73);
static_assert(offsetof(StdMemory, column59Value) == 74);
static_assert(offsetof(StdMemory, rxDcsCodeLow) == 75);
static_assert(offsetof(StdMemory, digitalArea) == 76);
static_assert(offsetof(StdMemory, nameExtension) == 86);
static_assert(offsetof(StdMemory, latitude) == 109);
static_assert(offsetof(StdMemory, longitude) == 113);
static_assert(offsetof(StdMemory, utcOffsetBE) == 117);
static_assert(offsetof(StdMemory, txOperatingMode) == 119);
static_assert(offsetof(StdMemory, extraArea) == 120);
static_assert(offsetof(StdMemory, comment) == 133);

static_assert(sizeof(DStarData) == kDStarDataSize);
static_assert(std::is_standard_layout_v<DStarData> && std::is_trivially_copyable_v<DStarData>);
static_assert(offsetof(DStarData, digitalCode) == 3);
static_assert(offsetof(DStarData, reserved4) == 4);
static_assert(offsetof(DStarData, yourCallsign) == 5);
static_assert(offsetof(DStarData, rpt1Callsign) == 14);
static_assert(offsetof(DStarData, rpt2Callsign) == 23);

static_assert(sizeof(ColumnInfo) == 32);
static_assert(offsetof(ColumnInfo, columnId) == 4 && offsetof(ColumnInfo, lastRow) == 8 &&
              offsetof(ColumnInfo, cellType) == 12 && offsetof(ColumnInfo, size) == 16 &&
              offsetof(ColumnInfo, textStyle) == 20 && offsetof(ColumnInfo, width) == 24 &&
              offsetof(ColumnInfo, visible) == 28);

// Bit positions of the bit fields, checked at compile time on the record's bytes.
namespace stdmemory_layout {
template <typename T> constexpr uint8_t ByteOf(const T& rec, size_t i) {
    struct Raw {
        uint8_t b[sizeof(T)];
    };
    return std::bit_cast<Raw>(rec).b[i];
}
template <typename F> constexpr uint8_t StdMemoryByte(F set, size_t i) {
    StdMemory m{};
    set(m);
    return ByteOf(m, i);
}
static_assert(StdMemoryByte([](StdMemory& m) { m.inUse = 1; }, 0) == 0x01);
static_assert(StdMemoryByte([](StdMemory& m) { m.mask = 1; }, 0) == 0x02);
static_assert(StdMemoryByte([](StdMemory& m) { m.showName = 1; }, 0) == 0x04);
static_assert(StdMemoryByte([](StdMemory& m) { m.attenuator = 1; }, 0) == 0x08);
static_assert(StdMemoryByte([](StdMemory& m) { m.txInhibit = 1; }, 0) == 0x10);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved0Bit5 = 1; }, 0) == 0x20);
static_assert(StdMemoryByte([](StdMemory& m) { m.column25Flag = 1; }, 0) == 0x40);
static_assert(StdMemoryByte([](StdMemory& m) { m.clockShift = 1; }, 0) == 0x80);
static_assert(StdMemoryByte([](StdMemory& m) { m.offsetDirection = 0x7F; }, 13) == 0x7F);
static_assert(StdMemoryByte([](StdMemory& m) { m.offsetReverse = 1; }, 13) == 0x80);
static_assert(StdMemoryByte([](StdMemory& m) { m.operatingMode = 0x3F; }, 14) == 0x3F);
static_assert(StdMemoryByte([](StdMemory& m) { m.column26Flag = 1; }, 14) == 0x40);
static_assert(StdMemoryByte([](StdMemory& m) { m.halfDeviation = 1; }, 14) == 0x80);
static_assert(StdMemoryByte([](StdMemory& m) { m.toneMode = 0x1F; }, 45) == 0x1F);
static_assert(StdMemoryByte([](StdMemory& m) { m.column70Value = 7; }, 45) == 0xE0);
static_assert(StdMemoryByte([](StdMemory& m) { m.dcsPolarity = 0xF; }, 49) == 0x0F);
static_assert(StdMemoryByte([](StdMemory& m) { m.dcsCodeHigh = 3; }, 49) == 0x30);
static_assert(StdMemoryByte([](StdMemory& m) { m.rxDcsCodeHigh = 3; }, 49) == 0xC0);
static_assert(StdMemoryByte([](StdMemory& m) { m.step = 0x7F; }, 50) == 0x7F);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved50Bit7 = 1; }, 50) == 0x80);
static_assert(StdMemoryByte([](StdMemory& m) { m.txPower = 0xF; }, 53) == 0x0F);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved53High = 0xF; }, 53) == 0xF0);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved70Bit0 = 1; }, 70) == 0x01);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved70Bits1to3 = 7; }, 70) == 0x0E);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved70Bit4 = 1; }, 70) == 0x10);
static_assert(StdMemoryByte([](StdMemory& m) { m.toneSet = 7; }, 70) == 0xE0);
static_assert(StdMemoryByte([](StdMemory& m) { m.column56Value = 0x3F; }, 71) == 0x3F);
static_assert(StdMemoryByte([](StdMemory& m) { m.column86Value = 3; }, 71) == 0xC0);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved72Bit0 = 1; }, 72) == 0x01);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved72Bit1 = 1; }, 72) == 0x02);
static_assert(StdMemoryByte([](StdMemory& m) { m.reserved72Bit2 = 1; }, 72) == 0x04);
static_assert(StdMemoryByte([](StdMemory& m) { m.column58Value = 0xF; }, 72) == 0x78);
static_assert(StdMemoryByte([](StdMemory& m) { m.longName = 1; }, 72) == 0x80);
static_assert(StdMemoryByte([](StdMemory& m) { m.txStep = 0x3F; }, 108) == 0x3F);
static_assert(StdMemoryByte([](StdMemory& m) { m.latitudeFlag = 1; }, 108) == 0x40);
static_assert(StdMemoryByte([](StdMemory& m) { m.longitudeFlag = 1; }, 108) == 0x80);
static_assert(StdMemoryByte([](StdMemory& m) { m.SetUtcOffset(-330); }, 117) == 0xFE);
static_assert(StdMemoryByte([](StdMemory& m) { m.SetUtcOffset(-330); }, 118) == 0xB6);
static_assert(StdMemoryByte([](StdMemory& m) { m.SetDcsCode(0x3A5); }, 48) == 0xA5);
static_assert(StdMemoryByte([](StdMemory& m) { m.SetDcsCode(0x3A5); }, 49) == 0x30);
static_assert(StdMemoryByte([](StdMemory& m) { m.SetInBank(24, true); }, 59) == 0x80);
static_assert(StdMemoryByte([](StdMemory& m) { m.SetInBank(1, true); }, 57) == 0x01);
constexpr uint8_t DStarByte2(int squelch) {
    DStarData d{};
    d.digitalSquelch = squelch & 3;
    return ByteOf(d, 2);
}
static_assert(DStarByte2(3) == 0x03);
} // namespace stdmemory_layout

// Bit fields inside the digital and extra areas that framework columns use (byte offsets are the record's).
struct AreaField {
    ColumnId column;
    uint16_t byte;
    uint8_t firstBit;
    uint8_t width;
    bool inverted; // stored inverted: bit set = box clear
};

inline constexpr AreaField kAreaFields[] = {
    {COL_COLOR_CODE, 76, 4, 4, false}, {COL_FIELD_98, 77, 1, 2, false},  {COL_FIELD_90, 78, 2, 4, false},
    {COL_FIELD_103, 78, 7, 1, false},  {COL_FIELD_91, 79, 0, 2, false},  {COL_FIELD_101, 79, 2, 6, false},
    {COL_FIELD_99, 80, 6, 2, false},   {COL_FIELD_102, 81, 0, 8, false}, {COL_FIELD_92, 124, 0, 1, false},
    {COL_FIELD_93, 124, 1, 1, false},  {COL_FIELD_94, 125, 1, 1, true},  {COL_FIELD_88, 126, 0, 8, false},
};

// The area field of a column, or nullptr when the column has none.
const AreaField* FindAreaField(int columnId);
// The field's value (inverted fields give the box state); 0 for a column without an area field.
int GetAreaFieldValue(const StdMemory& rec, int columnId);
// Writes the value's low bits into the field; other bits of the byte are kept.
void SetAreaFieldValue(StdMemory& rec, int columnId, int value);

// Puts into record every field in which now differs from before; the other fields keep record's values.
// A field (a number, a text, a bit field) is taken whole, so that no value is made of two.
void TakeChangedFields(StdMemory& record, const StdMemory& before, const StdMemory& now);

// Converts a record of the older 188-byte layout into target. Only the bytes the older layout carries are
// written; the others (byte 49 bits 4-7, byte 51, bytes 60-61 and 108-119) keep what target held.
// Its texts are Windows-1252, each read up to its first NUL and at most 14, 10 and 80 characters long.
void ConvertStdMemory(StdMemory& target, std::span<const uint8_t, kOldStdMemorySize> source);
