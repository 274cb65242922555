/*
 * Converts text to and from single-byte Windows-1252. Bytes outside 0x80-0x9F equal their
 * character's number, so only that range needs the table, which decoding indexes and EncodeOne
 * searches. The two string encoders differ only in how they obtain whole characters.
 */
#include "Platform/Ansi.h"

#include <array>

namespace plat {
namespace {

// 0x80-0x9F of Windows-1252; undefined codes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Returns the byte, or -1 for no form, which no byte can equal. U+20AC is found at index 0 and
// gives 0x80; U+0178 at index 31 gives 0x9F.
int EncodeOne(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

char16_t AnsiCharToWide(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) ? kHigh[c - 0x80] : static_cast<char16_t>(c);
}

std::u16string AnsiToWide(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.push_back(AnsiCharToWide(static_cast<unsigned char>(c)));
    return out;
}

wxString AnsiToString(std::string_view bytes) {
    wxString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(1, static_cast<wxUniChar>(AnsiCharToWide(static_cast<unsigned char>(c))));
    return out;
}

unsigned char WideCharToAnsi(char32_t c) {
    int b = EncodeOne(c);
    // U+0000 also gives 0, so the result alone does not tell it from a failure.
    return b < 0 ? 0 : static_cast<unsigned char>(b);
}

std::string WideToAnsi(std::u16string_view text, char defaultChar, bool* usedDefault) {
    std::string out;
    out.reserve(text.size());
    bool used = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a pair and skips its second half, so it yields one defaultChar, not two: 0xD83D
        // 0xDE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. A lone half stays as it is and has no
        // form either.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        int b = EncodeOne(c);
        if (b < 0) {
            used = true;
            out.push_back(defaultChar);
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    // Written on success too, so the caller need not initialise it.
    if (usedDefault)
        *usedDefault = used;
    return out;
}

std::string StringToAnsi(const wxString& text, char defaultChar, bool* usedDefault) {
    std::string out;
    out.reserve(text.length());
    bool used = false;
    // Iterating a wxString yields whole characters here, so no pairs have to be joined.
    for (wxUniChar ch : text) {
        int b = EncodeOne(static_cast<char32_t>(ch.GetValue()));
        if (b < 0) {
            used = true;
            out.push_back(defaultChar);
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    if (usedDefault)
        *usedDefault = used;
    return out;
}

} // namespace plat
