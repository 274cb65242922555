/*
 * Reads, writes, merges and converts the packed channel record through its raw bytes. Texts go
 * through helpers that keep them terminated inside their arrays, and small values through the
 * table of area fields, which gives each one's byte, bits and polarity. For merging, a second
 * table built on first use divides all 295 bytes into fields, and TakeChangedFields compares and
 * copies them one at a time. The converter moves an older record's bytes to their new offsets and
 * widens its 8-bit texts.
 */
#include "Sheetbase/StdMemory.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "Platform/Ansi.h"
#include "Platform/Packed.h"

namespace {

// Array lengths count the terminating zero unit; the matching character limits below are one less.
constexpr size_t kNameUnits = 15;
constexpr size_t kNameExtensionUnits = 11;
constexpr size_t kCommentUnits = 81;
constexpr size_t kNameChars = 14;
constexpr size_t kNameExtensionChars = 10;
constexpr size_t kCommentChars = 80;

// The text arrays sit at odd offsets, so they are reached as little-endian bytes.
wxString ReadText(const StdMemory& rec, size_t offset, size_t units) {
    return plat::ReadUtf16LE(rec.Bytes() + offset, units);
}

// Writes at most chars characters, always leaving the terminator inside the array.
void WriteText(StdMemory& rec, size_t offset, size_t units, const wxString& text) {
    plat::WriteUtf16LE(rec.Bytes() + offset, units - 1, text);
    // For the name at offset 15 with 15 units, this zeroes bytes 43 and 44, its last unit.
    plat::PutLE16(rec.Bytes() + offset + 2 * (units - 1), 0);
}

// An 8-bit text of the older layout: up to its first NUL, at most maxChars bytes.
void ConvertText(StdMemory& rec, size_t offset, size_t units, const uint8_t* src, size_t maxChars) {
    // Without a NUL in range, find returns the end and n becomes maxChars.
    const size_t n = std::find(src, src + maxChars, 0) - src;
    const std::u16string wide = plat::AnsiToWide(std::string_view(reinterpret_cast<const char*>(src), n));
    // Fills the whole array, so nothing of the target's former text remains behind a shorter one.
    for (size_t i = 0; i < units; ++i)
        plat::PutLE16(rec.Bytes() + offset + 2 * i, i < wide.size() ? wide[i] : 0);
}

// One field of the record: the bits of mask in each of its bytes, in one or two places (the DCS values
// keep their high bits apart).
struct FieldPart {
    uint16_t offset = 0;
    // A part left at size 0 covers no bytes, so a field with one part compares and copies nothing
    // for the second.
    uint16_t size = 0;
    uint8_t mask = 0;
};
struct Field {
    FieldPart parts[2];
};

// Together the fields must cover each bit of the record exactly once. A bit left out would be lost
// in a merge, and one in two fields would be copied along with a neighbour that did not change. A
// change to the record's layout needs the same change here.
std::vector<Field> BuildFields() {
    std::vector<Field> fields;
    auto whole = [&](uint16_t offset, uint16_t size) { fields.push_back({{{offset, size, 0xFF}}}); };
    auto bits = [&](uint16_t offset, std::initializer_list<uint8_t> masks) {
        for (uint8_t mask : masks)
            fields.push_back({{{offset, 1, mask}}});
    };
    const std::initializer_list<uint8_t> kEachBit = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    bits(0, kEachBit);
    whole(offsetof(StdMemory, rxFrequency), 4);
    whole(offsetof(StdMemory, txFrequency), 4);
    whole(offsetof(StdMemory, offsetFrequency), 4);
    bits(13, {0x7F, 0x80});
    bits(14, {0x3F, 0x40, 0x80});
    whole(offsetof(StdMemory, name), 2 * kNameUnits);
    bits(45, {0x1F, 0xE0});
    whole(offsetof(StdMemory, ctcssTone), 1);
    whole(offsetof(StdMemory, rxCtcssTone), 1);
    // A DCS value going from 0x0A5 to 0x3A5 differs only in byte 49, yet byte 48 must travel with
    // it; otherwise the high bits could join another value's low byte.
    fields.push_back({{{offsetof(StdMemory, dcsCodeLow), 1, 0xFF}, {49, 1, 0x30}}});
    fields.push_back({{{offsetof(StdMemory, rxDcsCodeLow), 1, 0xFF}, {49, 1, 0xC0}}});
    bits(49, {0x0F});
    bits(50, {0x7F, 0x80});
    for (uint16_t offset = offsetof(StdMemory, aniCode); offset <= offsetof(StdMemory, skip); ++offset)
        whole(offset, 1);
    bits(53, {0x0F, 0xF0});
    for (uint16_t offset = offsetof(StdMemory, pager); offset <= offsetof(StdMemory, pagerCode); ++offset)
        whole(offset, 1);
    // Each bank is a field of its own, so changes to different banks in one byte merge
    // independently.
    for (uint16_t offset = offsetof(StdMemory, bankFlags); offset < offsetof(StdMemory, reserved60); ++offset)
        bits(offset, kEachBit);
    whole(offsetof(StdMemory, reserved60), 2);
    whole(offsetof(StdMemory, bank), 4);
    whole(offsetof(StdMemory, bankChannel), 4);
    bits(70, {0x01, 0x0E, 0x10, 0xE0});
    bits(71, {0x3F, 0xC0});
    bits(72, {0x01, 0x02, 0x04, 0x78, 0x80});
    whole(offsetof(StdMemory, column57Value), 1);
    whole(offsetof(StdMemory, column59Value), 1);
    // The digital and extra areas: the framework's fields, and what else a byte holds (a radio's own) as one.
    auto area = [&](uint16_t first, uint16_t count) {
        // Byte 78, for example, has fields with masks 0x3C and 0x80, which leaves 0x43 as its
        // rest. A byte without framework fields becomes one field of mask 0xFF, and a fully used
        // one, such as byte 81, has no rest.
        for (uint16_t offset = first; offset < first + count; ++offset) {
            uint8_t rest = 0xFF;
            for (const AreaField& a : kAreaFields) {
                if (a.byte != offset)
                    continue;
                const auto mask = static_cast<uint8_t>(((1u << a.width) - 1) << a.firstBit);
                bits(offset, {mask});
                rest = static_cast<uint8_t>(rest & ~mask);
            }
            if (rest)
                bits(offset, {rest});
        }
    };
    area(offsetof(StdMemory, digitalArea), sizeof(StdMemory::digitalArea));
    whole(offsetof(StdMemory, nameExtension), 2 * kNameExtensionUnits);
    bits(108, {0x3F, 0x40, 0x80});
    whole(offsetof(StdMemory, latitude), 4);
    whole(offsetof(StdMemory, longitude), 4);
    whole(offsetof(StdMemory, utcOffsetBE), 2);
    whole(offsetof(StdMemory, txOperatingMode), 1);
    area(offsetof(StdMemory, extraArea), sizeof(StdMemory::extraArea));
    whole(offsetof(StdMemory, comment), 2 * kCommentUnits);
    return fields;
}

const std::vector<Field>& Fields() {
    // Built once and then shared, as the table depends only on the layout.
    static const std::vector<Field> fields = BuildFields();
    return fields;
}

bool SameField(const Field& field, const StdMemory& a, const StdMemory& b) {
    for (const FieldPart& part : field.parts)
        for (size_t i = part.offset; i < size_t{part.offset} + part.size; ++i)
            if ((a.Bytes()[i] ^ b.Bytes()[i]) & part.mask)
                return false;
    return true;
}

// Bits outside the mask keep the target's values, which matters for bytes shared by several
// fields.
void CopyField(const Field& field, const StdMemory& from, StdMemory& to) {
    for (const FieldPart& part : field.parts)
        for (size_t i = part.offset; i < size_t{part.offset} + part.size; ++i)
            to.Bytes()[i] =
                static_cast<uint8_t>((to.Bytes()[i] & ~part.mask) | (from.Bytes()[i] & part.mask));
}

} // namespace

// A three-way merge: if before and now differ only in the step, record receives the new step and
// keeps everything else, even where it differs from both.
void TakeChangedFields(StdMemory& record, const StdMemory& before, const StdMemory& now) {
    for (const Field& field : Fields())
        if (!SameField(field, before, now))
            CopyField(field, now, record);
}

wxString StdMemory::GetName() const {
    wxString text = ReadText(*this, offsetof(StdMemory, name), kNameUnits);
    // The extension counts only while the bit is set; whatever its bytes hold is otherwise
    // ignored.
    if (longName)
        text += ReadText(*this, offsetof(StdMemory, nameExtension), kNameExtensionUnits);
    return text;
}

void StdMemory::SetName(const wxString& text) {
    const std::u16string units = plat::ToUtf16(text);
    // Lengths are in UTF-16 units, the unit of the arrays. A text of exactly 14 already takes the
    // long form, with an empty extension.
    if (units.size() < kNameChars) {
        WriteText(*this, offsetof(StdMemory, name), kNameUnits, text);
        // Emptied as well, so that no part of an earlier long name stays in the record.
        WriteText(*this, offsetof(StdMemory, nameExtension), kNameExtensionUnits, wxString());
        longName = 0;
        return;
    }
    const std::u16string_view all(units);
    // With exactly 14 units the start equals the length, which substr allows and answers with an
    // empty view. A text of 20 units gives 14 and 6.
    const std::u16string_view rest = all.substr(kNameChars, kNameExtensionChars);
    WriteText(*this, offsetof(StdMemory, name), kNameUnits, plat::FromUtf16(all.substr(0, kNameChars)));
    WriteText(*this, offsetof(StdMemory, nameExtension), kNameExtensionUnits, plat::FromUtf16(rest));
    longName = 1;
}

wxString StdMemory::GetComment() const {
    return ReadText(*this, offsetof(StdMemory, comment), kCommentUnits);
}

void StdMemory::SetComment(const wxString& text) {
    WriteText(*this, offsetof(StdMemory, comment), kCommentUnits, text);
}

const AreaField* FindAreaField(int columnId) {
    for (const AreaField& f : kAreaFields)
        if (f.column == columnId)
            return &f;
    return nullptr;
}

// An inverted field has its bits flipped after extraction: for column 94, a set bit 1 in byte 125
// reads as 0.
int GetAreaFieldValue(const StdMemory& rec, int columnId) {
    const AreaField* f = FindAreaField(columnId);
    if (!f)
        return 0;
    const int mask = (1 << f->width) - 1;
    const int v = (rec.Bytes()[f->byte] >> f->firstBit) & mask;
    return f->inverted ? (v ^ mask) : v;
}

void SetAreaFieldValue(StdMemory& rec, int columnId, int value) {
    const AreaField* f = FindAreaField(columnId);
    if (!f)
        return;
    const int mask = (1 << f->width) - 1;
    // Trimmed to the field's width, so an oversized value cannot spill into the neighbouring bits.
    // For the colour code, value 0x12 becomes 2 and turns byte 76 from 0xF7 into 0x27.
    int v = value & mask;
    if (f->inverted)
        v ^= mask;
    uint8_t& b = rec.Bytes()[f->byte];
    b = static_cast<uint8_t>((b & ~(mask << f->firstBit)) | (v << f->firstBit));
}

// The two layouts agree up to byte 14. After that the 8-bit texts make the older offsets smaller,
// so each block is copied with its own shift.
void ConvertStdMemory(StdMemory& target, std::span<const uint8_t, kOldStdMemorySize> source) {
    const uint8_t* s = source.data();
    uint8_t* t = target.Bytes();
    std::copy_n(s, 15, t); // flags, frequencies, offset, direction, mode
    ConvertText(target, offsetof(StdMemory, name), kNameUnits, s + 15, kNameChars);
    std::copy_n(s + 30, 4, t + 45); // tone mode, CTCSS, receive CTCSS, DCS low
    // Only the low four bits, the DCS polarity, come from the older record; the high DCS bits stay
    // the target's.
    t[49] = static_cast<uint8_t>((t[49] & 0xF0) | (s[34] & 0x0F));
    t[50] = s[35];
    t[52] = s[37];
    std::copy_n(s + 38, 7, t + 53);  // power, pager fields, bank bits
    std::copy_n(s + 47, 8, t + 62);  // bank, channel in the bank
    // This block includes byte 72, whose long-name bit decides whether GetName uses the extension
    // converted next.
    std::copy_n(s + 55, 16, t + 70); // bytes 70-75 and the digital area
    ConvertText(target, offsetof(StdMemory, nameExtension), kNameExtensionUnits, s + 71, kNameExtensionChars);
    std::copy_n(s + 94, 13, t + 120);
    ConvertText(target, offsetof(StdMemory, comment), kCommentUnits, s + 107, kCommentChars);
}
