/*
 * Turns the raw bytes of a radio file into channel records in memory. ReadOtherRadioChannels takes
 * the header first, because its version sets the record size and its offsets place the sections,
 * then the memory section, the limit section and, for a radio in the table, the call-sign records.
 * Channel counts come from the table row when there is one, else from the header. The section
 * readers share no state: they get the file span and bound their accesses through Slice or
 * RecordsInside.
 */
#include "Sheetbase/OtherRadioFile.h"

#include <algorithm>
#include <cstring>

#include "Platform/Ansi.h"
#include "Platform/Packed.h"

namespace sheetbase {

// ReadDigitalRecords tests the names "Icom 91" and "Icom 92" again, so a spelling changed here
// must change there too. For "Icom 91" with its settings at 5000, the digital block starts at
// 25650 in a version 5 file and at 18160 in a version 4 one.
const std::array<DStarRadio, 8> kDStarRadios = {{
    {"Icom 80", 0, 13160, 13160, 0, 0, 1000, 50},
    {"Icom 91", 0, 20650, 13160, 0, 0, 1200, 100},
    {"Icom 92", 0, 20650, 13160, 0, 0, 1200, 100},
    {"Icom D31", 0, 0, 0, 0, 0, 500, 50},
    {"Icom D800", 1, 13160, 13160, 18768, 19659, 500, 10},
    {"Icom D880", 0, 13160, 13160, 0, 0, 1000, 50},
    {"Icom 2820", 0, 13160, 13160, 0, 0, 500, 20},
    {"Icom IC-9100", 2, 2100, 2100, 0, 0, 420, 0},
}};

namespace {

// The bytes [offset, offset + length) of the file, or an empty span when any of them lies past its end.
std::span<const uint8_t> Slice(std::span<const uint8_t> file, uint64_t offset, uint64_t length) {
    // The first test keeps the subtraction from wrapping, and comparing with what remains avoids a
    // sum that could overflow.
    if (offset > file.size() || length > file.size() - offset)
        return {};
    return file.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
}

// How many of `announced` records of `size` bytes from `offset` lie wholly inside the file.
size_t RecordsInside(std::span<const uint8_t> file, uint64_t offset, uint64_t announced, size_t size) {
    if (offset >= file.size())
        return 0;
    // The division drops a record cut off by the end of the file: 1000 bytes with 188-byte records
    // from offset 94 leave 906 bytes, so 4 are counted even if 10 are announced.
    return static_cast<size_t>(std::min<uint64_t>(announced, (file.size() - offset) / size));
}

// Record i of a section as StdMemory, converted from the older layout where the file has it. False when the
// record lies past the end of the file.
bool ReadRecord(std::span<const uint8_t> file, const RadioFileHeader& header, uint32_t offset, uint64_t i,
                StdMemory& out) {
    const size_t size = header.RecordSize();
    const auto bytes = Slice(file, offset + i * size, size);
    if (bytes.empty())
        return false;
    out = StdMemory{};
    if (size == kStdMemorySize)
        std::memcpy(&out, bytes.data(), kStdMemorySize);
    else
        ConvertStdMemory(out, bytes.first<kOldStdMemorySize>());
    return true;
}

std::vector<StdMemory> ReadSection(std::span<const uint8_t> file, const RadioFileHeader& header,
                                   uint32_t offset, uint64_t announced) {
    // Sized by what fits, not by the announced count, so a huge count in the header cannot cause a
    // huge allocation. ReadRecord then finds each of these records, and its result needs no test.
    std::vector<StdMemory> records(RecordsInside(file, offset, announced, header.RecordSize()));
    for (size_t i = 0; i < records.size(); ++i)
        ReadRecord(file, header, offset, i, records[i]);
    return records;
}

// A 9-byte call sign of a list, by its 1-based index; empty when the index is 0 or lies past the file.
std::span<const uint8_t> ListCallsign(std::span<const uint8_t> file, uint64_t list, int index) {
    if (index == 0)
        return {};
    // Worked out in 64 bits; index 3 gives list + 18.
    return Slice(file, list + 9ull * (index - 1), 9);
}

// Gives digital one entry per channel and then one per limit channel, as the table counts them,
// even if the file holds fewer memory records. An entry whose bytes lie past the end keeps its
// defaults.
void ReadDigitalRecords(std::span<const uint8_t> file, const RadioFileHeader& header, const DStarRadio& radio,
                        std::vector<DStarData>& digital) {
    const size_t n = static_cast<size_t>(radio.channels + radio.limitChannels);
    digital.assign(n, DStarData{});
    const uint64_t block = uint64_t{header.settingsOffset} +
                           (header.version >= kFirstStdMemoryFileVersion ? radio.blockV5 : radio.blockOld);
    const auto copyRecord = [&](size_t to, uint64_t from) {
        const auto bytes = Slice(file, block + from * kDStarDataSize, kDStarDataSize);
        if (!bytes.empty())
            std::memcpy(&digital[to], bytes.data(), kDStarDataSize);
    };
    if (radio.layout == 0) {
        const std::string_view name = radio.name;
        // With 1200 channels and 100 limit channels, entries 800 to 1199 take records 0 to 399 and
        // entries 1250 to 1299 take records 400 to 449; the others keep their defaults.
        if (name == "Icom 91" || name == "Icom 92") {
            // Only channels 800 and up and the last limit channels carry records.
            for (size_t i = 800; i < static_cast<size_t>(radio.channels); ++i)
                copyRecord(i, i - 800);
            for (size_t i = 1250; i < n; ++i)
                copyRecord(i, i - 850);
        } else {
            for (size_t i = 0; i < n; ++i)
                copyRecord(i, i);
        }
        return;
    }
    // Layouts 1 and 2 carry an entry only for channels in DV mode.
    const size_t recordSize = header.RecordSize();
    const size_t entrySize = radio.layout == 1 ? 36 : 34;
    // Entries are found by channel number, not packed, so a channel in another mode still takes up
    // its slot in the block.
    for (size_t i = 0; i < n; ++i) {
        const auto record = Slice(file, uint64_t{header.memoryOffset} + i * recordSize, recordSize);
        if (record.empty() || (record[14] & 0x3F) != kOperatingModeDV)
            continue;
        const auto entry = Slice(file, block + i * entrySize, entrySize);
        if (entry.empty())
            continue;
        DStarData& d = digital[i];
        if (radio.layout == 1) {
            d.recordWord = plat::GetLE16(entry.data());
            d.digitalSquelch = entry[2] & 3;
            d.digitalCode = entry[3];
            d.reserved4 = entry[4];
            // Bytes 33 to 35 are 1-based list positions. For the two repeaters a 0 makes
            // ListCallsign return an empty span, which leaves the call sign blank.
            if (entry[33] == 0) {
                std::strcpy(d.yourCallsign, "CQCQCQ");
            } else {
                CopyCallsign(d.yourCallsign, ListCallsign(file, block + radio.yourCallList, entry[33]));
            }
            CopyCallsign(d.rpt1Callsign, ListCallsign(file, block + radio.repeaterList, entry[34]));
            CopyCallsign(d.rpt2Callsign, ListCallsign(file, block + radio.repeaterList, entry[35]));
        } else {
            d.digitalSquelch = entry[0] & 3;
            d.digitalCode = entry[1];
            CopyCallsign(d.yourCallsign, entry.subspan(2, 9));
            CopyCallsign(d.rpt1Callsign, entry.subspan(11, 9));
            CopyCallsign(d.rpt2Callsign, entry.subspan(20, 9));
        }
    }
}

} // namespace

std::string FixedFieldText(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

// Clearing all 9 bytes first supplies the terminating NUL, since at most 8 are copied. An empty
// source therefore gives an empty call sign.
void CopyCallsign(char (&target)[9], std::span<const uint8_t> source) {
    std::memset(target, 0, sizeof target);
    const std::string text = FixedFieldText(source.first(std::min<size_t>(source.size(), 8)));
    std::memcpy(target, text.data(), text.size());
}

bool ReadRadioFileHeader(std::span<const uint8_t> file, RadioFileHeader& header) {
    // This one test covers the fixed positions below, the last being bytes 89 to 92. On false the
    // header is left as it was.
    if (file.size() < kRadioFileHeaderSize)
        return false;
    const uint8_t* h = file.data();
    header.radioName = FixedFieldText(file.subspan(1, 20));
    header.version = h[37];
    header.memoryOffset = plat::GetLE32(h + 48);
    header.memoryRecords = plat::GetLE32(h + 52);
    header.memorySheets = h[56];
    header.limitOffset = plat::GetLE32(h + 57);
    header.limitRecords = plat::GetLE32(h + 61);
    header.limitSheets = h[65];
    header.settingsOffset = plat::GetLE32(h + 89);
    return true;
}

int GetDStarRadio(std::string_view radioName) {
    for (size_t i = 0; i < kDStarRadios.size(); ++i)
        if (radioName == kDStarRadios[i].name)
            return static_cast<int>(i);
    return -1;
}

bool AreBothDStarRadios(std::string_view radioName1, std::string_view radioName2) {
    return GetDStarRadio(radioName1) >= 0 && GetDStarRadio(radioName2) >= 0;
}

OtherRadioChannels ReadOtherRadioChannels(std::span<const uint8_t> file) {
    OtherRadioChannels result;
    RadioFileHeader header;
    if (!ReadRadioFileHeader(file, header))
        return result;
    result.radioName = plat::AnsiToString(header.radioName);
    result.dstarRow = GetDStarRadio(header.radioName);
    uint64_t memoryCount, limitCount;
    if (result.dstarRow >= 0) {
        memoryCount = kDStarRadios[result.dstarRow].channels;
        limitCount = kDStarRadios[result.dstarRow].limitChannels;
    } else {
        // Widened before multiplying, as a 32-bit count times the sheets can exceed 32 bits.
        memoryCount = uint64_t{header.memoryRecords} * header.memorySheets;
        limitCount = uint64_t{header.limitRecords} * header.limitSheets;
    }
    result.memories = ReadSection(file, header, header.memoryOffset, memoryCount);
    if (limitCount > 1) {
        result.limits = ReadSection(file, header, header.limitOffset, limitCount);
        // The announced count may be more than the file holds, so the minimum of two is applied
        // again to what was read.
        if (result.limits.size() < 2)
            result.limits.clear();
    }
    if (result.dstarRow >= 0)
        ReadDigitalRecords(file, header, kDStarRadios[result.dstarRow], result.digital);
    return result;
}

} // namespace sheetbase
