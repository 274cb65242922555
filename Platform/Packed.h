// Byte-exact access to fields of packed records, on the wire and in files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

namespace plat {

// Unsigned fields of 1 to 4 bytes.
inline uint32_t GetLE(const uint8_t* p, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
inline uint32_t GetBE(const uint8_t* p, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | p[i];
    return v;
}
inline void PutLE(uint8_t* p, int width, uint32_t v) {
    for (int i = 0; i < width; ++i, v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}
inline void PutBE(uint8_t* p, int width, uint32_t v) {
    for (int i = width - 1; i >= 0; --i, v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}

inline uint16_t GetLE16(const uint8_t* p) {
    return static_cast<uint16_t>(GetLE(p, 2));
}
inline uint32_t GetLE32(const uint8_t* p) {
    return GetLE(p, 4);
}
inline uint16_t GetBE16(const uint8_t* p) {
    return static_cast<uint16_t>(GetBE(p, 2));
}
inline uint32_t GetBE32(const uint8_t* p) {
    return GetBE(p, 4);
}
inline void PutLE16(uint8_t* p, uint16_t v) {
    PutLE(p, 2, v);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
    PutLE(p, 4, v);
}
inline void PutBE16(uint8_t* p, uint16_t v) {
    PutBE(p, 2, v);
}
inline void PutBE32(uint8_t* p, uint32_t v) {
    PutBE(p, 4, v);
}

// Fixed UTF-16 arrays. Reading stops at the first zero unit or at the end of the array;
// writing truncates to the array (never splitting a surrogate pair) and fills the rest with zeros.
wxString ReadUtf16(const char16_t* units, size_t count);
void WriteUtf16(char16_t* units, size_t count, const wxString& text);
// The same for an array stored little-endian at any byte offset.
wxString ReadUtf16LE(const uint8_t* bytes, size_t count);
void WriteUtf16LE(uint8_t* bytes, size_t count, const wxString& text);

std::u16string ToUtf16(const wxString& text);
wxString FromUtf16(std::u16string_view units);

} // namespace plat
