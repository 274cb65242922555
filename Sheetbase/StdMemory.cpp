#include "Sheetbase/StdMemory.h"

#include <algorithm>
#include <string_view>

#include "Platform/Ansi.h"
#include "Platform/Packed.h"

namespace {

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
    plat::PutLE16(rec.Bytes() + offset + 2 * (units - 1), 0);
}

// An 8-bit text of the older layout: up to its first NUL, at most maxChars bytes.
void ConvertText(StdMemory& rec, size_t offset, size_t units, const uint8_t* src, size_t maxChars) {
    const size_t n = std::find(src, src + maxChars, 0) - src;
    const std::u16string wide = plat::AnsiToWide(std::string_view(reinterpret_cast<const char*>(src), n));
    for (size_t i = 0; i < units; ++i)
        plat::PutLE16(rec.Bytes() + offset + 2 * i, i < wide.size() ? wide[i] : 0);
}

} // namespace

wxString StdMemory::GetName() const {
    wxString text = ReadText(*this, offsetof(StdMemory, name), kNameUnits);
    if (longName)
        text += ReadText(*this, offsetof(StdMemory, nameExtension), kNameExtensionUnits);
    return text;
}

void StdMemory::SetName(const wxString& text) {
    const std::u16string units = plat::ToUtf16(text);
    if (units.size() < kNameChars) {
        WriteText(*this, offsetof(StdMemory, name), kNameUnits, text);
        WriteText(*this, offsetof(StdMemory, nameExtension), kNameExtensionUnits, wxString());
        longName = 0;
        return;
    }
    const std::u16string_view all(units);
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
    int v = value & mask;
    if (f->inverted)
        v ^= mask;
    uint8_t& b = rec.Bytes()[f->byte];
    b = static_cast<uint8_t>((b & ~(mask << f->firstBit)) | (v << f->firstBit));
}

void ConvertStdMemory(StdMemory& target, std::span<const uint8_t, kOldStdMemorySize> source) {
    const uint8_t* s = source.data();
    uint8_t* t = target.Bytes();
    std::copy_n(s, 15, t); // flags, frequencies, offset, direction, mode
    ConvertText(target, offsetof(StdMemory, name), kNameUnits, s + 15, kNameChars);
    std::copy_n(s + 30, 4, t + 45); // tone mode, CTCSS, receive CTCSS, DCS low
    t[49] = static_cast<uint8_t>((t[49] & 0xF0) | (s[34] & 0x0F));
    t[50] = s[35];
    t[52] = s[37];
    std::copy_n(s + 38, 7, t + 53);  // power, pager fields, bank bits
    std::copy_n(s + 47, 8, t + 62);  // bank, channel in the bank
    std::copy_n(s + 55, 16, t + 70); // bytes 70-75 and the digital area
    ConvertText(target, offsetof(StdMemory, nameExtension), kNameExtensionUnits, s + 71, kNameExtensionChars);
    std::copy_n(s + 94, 13, t + 120);
    ConvertText(target, offsetof(StdMemory, comment), kCommentUnits, s + 107, kCommentChars);
}
