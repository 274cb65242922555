/*
 * Reads a whole file into memory as bytes, decodes it in one go and then cuts the text into lines.
 * Decoding comes before splitting because in UTF-16 a line feed is two bytes. A failure leaves the
 * list empty and fills the error text.
 */
#include "Comport/TextLines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Comport/ImportState.h"
#include "Platform/Ansi.h"
#include "Platform/Packed.h"
#include "Respack/Respack.h"

namespace portwiz {
namespace {

wxString Decode(const std::string& bytes) {
    auto starts = [&](const char* mark, size_t n) {
        return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
    };
    if (starts("\xEF\xBB\xBF", 3)) {
        const std::string body = bytes.substr(3);
        wxString text = wxString::FromUTF8(body.data(), body.size());
        // An empty result from a body that is not empty means the bytes were not valid UTF-8, so
        // they are decoded as ANSI instead.
        return text.empty() && !body.empty() ? plat::AnsiToString(body) : text;
    }
    const bool little = starts("\xFF\xFE", 2);
    if (little || starts("\xFE\xFF", 2)) {
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Starts after the two-byte mark; an odd last byte is dropped. After FF FE, the bytes 41
        // 00 give 0x0041.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            units.push_back(static_cast<char16_t>(little ? a | b << 8 : b | a << 8));
        }
        return plat::FromUtf16(units);
    }
    return plat::AnsiToString(bytes);
}

wxString SystemText(int code) {
    return wxString::FromUTF8(std::strerror(code));
}

} // namespace

TextReadResult ReadTextLines(const wxString& path, std::vector<wxString>& lines, wxString& errorText) {
    lines.clear();
    FILE* f = std::fopen(path.utf8_str(), "rb");
    if (!f) {
        // Saved at once, since the calls that build the text may change errno.
        const int code = errno;
        errorText = FillFields(GetResString(4239), {path, wxString::Format("%d", code), SystemText(code)});
        return TextReadResult::OpenFailed;
    }
    std::string bytes;
    char piece[65536];
    for (;;) {
        const size_t n = std::fread(piece, 1, sizeof piece, f);
        bytes.append(piece, n);
        if (n < sizeof piece)
            break;
    }
    if (std::ferror(f)) {
        const int code = errno;
        std::fclose(f);
        errorText = FillFields(GetResString(4237), {wxString::Format("%d", code), path, SystemText(code)});
        return TextReadResult::ReadFailed;
    }
    std::fclose(f);

    const wxString text = Decode(bytes);
    size_t start = 0;
    // "a\r\n\nb\n" gives "a", "" and "b": blank lines are kept, and a final line feed adds no
    // extra line.
    while (start < text.length()) {
        size_t end = text.find('\n', start);
        const bool last = end == wxString::npos;
        if (last)
            end = text.length();
        size_t cut = end;
        if (cut > start && text[cut - 1] == '\r')
            --cut;
        lines.push_back(text.substr(start, cut - start));
        start = end + 1;
    }
    return TextReadResult::Ok;
}

} // namespace portwiz
