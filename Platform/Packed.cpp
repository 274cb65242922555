/*
 * Converts between wxString and UTF-16, and moves text in and out of fixed-size arrays of units.
 * Both writers cut the text through Fitted and zero the rest; both readers stop at the first zero,
 * so text that fills an array exactly needs no terminator.
 */
#include "Platform/Packed.h"

#include <algorithm>

namespace plat {

std::u16string ToUtf16(const wxString& text) {
    std::u16string out;
    out.reserve(text.length());
    for (wxUniChar ch : text) {
        uint32_t c = ch.GetValue();
        if (c >= 0x10000) {
            c -= 0x10000;
            // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits give 0xD83D, the
            // lower ten 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

wxString FromUtf16(std::u16string_view units) {
    wxString out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        // A surrogate without its partner fails this test and is passed on as a single unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        out.append(1, wxUniChar(c));
    }
    return out;
}

namespace {

// The units of text that fit in count without splitting a pair.
std::u16string Fitted(const wxString& text, size_t count) {
    std::u16string u = ToUtf16(text);
    if (u.size() > count) {
        size_t n = count;
        // The last unit kept is the first half of a pair whose second half was cut, so it goes
        // too.
        if (n > 0 && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF)
            --n;
        u.resize(n);
    }
    return u;
}

} // namespace

wxString ReadUtf16(const char16_t* units, size_t count) {
    size_t n = std::find(units, units + count, u'\0') - units;
    return FromUtf16(std::u16string_view(units, n));
}

void WriteUtf16(char16_t* units, size_t count, const wxString& text) {
    std::u16string u = Fitted(text, count);
    std::copy(u.begin(), u.end(), units);
    std::fill(units + u.size(), units + count, u'\0');
}

wxString ReadUtf16LE(const uint8_t* bytes, size_t count) {
    std::u16string u;
    for (size_t i = 0; i < count; ++i) {
        // Assembled from single bytes, so neither alignment nor the machine's byte order matters.
        char16_t c = static_cast<char16_t>(GetLE16(bytes + 2 * i));
        if (c == 0)
            break;
        u.push_back(c);
    }
    return FromUtf16(u);
}

void WriteUtf16LE(uint8_t* bytes, size_t count, const wxString& text) {
    std::u16string u = Fitted(text, count);
    for (size_t i = 0; i < count; ++i)
        PutLE16(bytes + 2 * i, i < u.size() ? u[i] : 0);
}

} // namespace plat
