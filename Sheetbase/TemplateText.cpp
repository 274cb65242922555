/*
 * Fills printf-style fields in text without passing the format to printf, so a field that does not
 * fit its value stays as written instead of reading a wrong argument. FormatOneNumber and
 * FillFields walk a format with NextField, which copies the plain text and stops at each field;
 * ExpandTemplate does its own scan with a caller-given set of letters and asks a callback for the
 * replacement. ParseFieldSpec turns the characters between '%' and the letter into flags, width
 * and precision, and the Format functions apply them, with Pad as the last step for numbers.
 */
#include "Sheetbase/TemplateText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace sheetbase {
namespace {

// In characters: the longest replacement FormatOneNumber and ExpandTemplate insert, and the
// longest field whose spec ExpandTemplate parses.
constexpr size_t kMaxField = 127;
constexpr int kMaxNumber = 1000; // width or precision

// The width must not be negative, since it is cast to size_t. Left alignment wins over zero
// padding.
std::string Pad(std::string sign, std::string digits, const FieldSpec& spec, bool zeroAllowed) {
    const size_t len = sign.size() + digits.size();
    const size_t width = static_cast<size_t>(spec.width);
    if (len >= width)
        return sign + digits;
    const size_t fill = width - len;
    if (spec.leftAlign)
        return sign + digits + std::string(fill, ' ');
    // Zeros go between sign and digits: -42 in width 6 becomes "-00042", whereas blanks would go
    // before the sign.
    if (spec.zeroPad && zeroAllowed)
        return sign + std::string(fill, '0') + digits;
    return std::string(fill, ' ') + sign + digits;
}

std::string SignOf(bool negative, const FieldSpec& spec) {
    if (negative)
        return "-";
    if (spec.plusSign)
        return "+";
    if (spec.spaceSign)
        return " ";
    return "";
}

// %u and %x show a negative int as the unsigned int of the same bits, as printf would.
unsigned long long Unsigned(long long value) {
    // -1 becomes 4294967295. Values below INT_MIN do not fit an int and keep all 64 bits.
    if (value < 0 && value >= INT_MIN)
        return static_cast<unsigned>(static_cast<int>(value));
    return static_cast<unsigned long long>(value);
}

// %u (base 10), %x and %X (base 16).
std::string FormatUnsigned(unsigned long long value, const FieldSpec& spec, int base, bool upper) {
    // Large enough for any 64-bit value: at most 20 digits in base 10 and 16 in base 16.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, base);
    std::string digits(buf, r.ptr);
    if (upper)
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Precision is a minimum digit count: 255 in hex with precision 4 gives "00ff". Zero with
    // precision 0 gives no digits, as in printf.
    if (spec.precision >= 0) {
        if (spec.precision == 0 && value == 0)
            digits.clear();
        else if (digits.size() < static_cast<size_t>(spec.precision))
            digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
    }
    // Passed to Pad as the sign, so zero padding lands behind it: "%#06x" with 255 gives "0x00ff".
    const std::string prefix = base == 16 && spec.alternate && value != 0 ? (upper ? "0X" : "0x") : "";
    return Pad(prefix, digits, spec, spec.precision < 0);
}

wxString PadText(wxString text, const FieldSpec& spec) {
    // For text, precision is a maximum length, applied before the width: "%-5.2s" with "abc" gives
    // "ab" and three blanks.
    if (spec.precision >= 0 && text.length() > static_cast<size_t>(spec.precision))
        text.Truncate(static_cast<size_t>(spec.precision));
    const size_t width = static_cast<size_t>(spec.width);
    if (text.length() >= width)
        return text;
    const wxString fill(' ', width - text.length());
    return spec.leftAlign ? text + fill : fill + text;
}

// A text value goes in as text whatever the letter is, so "%d" with a text shows that text; the
// letter matters just for numbers.
wxString FillOne(wxUniChar letter, const FieldSpec& spec, const FieldValue& value) {
    if (value.IsText())
        return PadText(value.Text(), spec);
    const long long number = value.Number();
    switch (letter.GetValue()) {
    case 'd':
    case 'i':
        return wxString::FromAscii(FormatWhole(number, spec).c_str());
    case 'u':
        return wxString::FromAscii(FormatUnsigned(Unsigned(number), spec, 10, false).c_str());
    case 'x':
    case 'X':
        return wxString::FromAscii(FormatUnsigned(Unsigned(number), spec, 16, letter == 'X').c_str());
    // The mask keeps the code within the Unicode range.
    case 'c':
        return PadText(wxString(wxUniChar(static_cast<unsigned>(number & 0x10FFFF))), spec);
    default:
        // With 's' or 'S' a number is written plainly first and then treated as text, so "%.2s"
        // with 1234 gives "12".
        return PadText(wxString::FromAscii(FormatWhole(number, FieldSpec()).c_str()), spec);
    }
}

// A field of a format: where its '%' and its conversion letter stand, and the flags, width and precision
// between them.
struct FieldAt {
    size_t percent;
    size_t end;
    wxString middle;
};

// Copies the text of format from pos up to its next field into out ("%%" as "%"); the field, or nothing once
// the format is used up. The caller moves pos past the field.
std::optional<FieldAt> NextField(const wxString& format, size_t& pos, wxString& out) {
    const size_t n = format.length();
    while (pos < n) {
        const size_t percent = format.find('%', pos);
        if (percent == wxString::npos)
            break;
        out += format.Mid(pos, percent - pos);
        if (percent + 1 < n && format[percent + 1] == '%') {
            out += '%';
            pos = percent + 2;
            continue;
        }
        // Flags, width and precision, then an optional size, then the conversion.
        size_t end = percent + 1;
        while (end < n && wxString("-+ #0123456789.").find(format[end]) != wxString::npos)
            ++end;
        // Taken before the size letters are skipped, so "%5ld" yields the middle "5" with end at
        // the 'd'.
        FieldAt field{percent, end, format.Mid(percent + 1, end - percent - 1)};
        while (field.end < n && (format[field.end] == 'l' || format[field.end] == 'h'))
            ++field.end;
        // end may equal the format's length when no letter follows, so callers must test it before
        // indexing. pos still lies before the field, and a caller that did not move it would loop
        // forever.
        return field;
    }
    if (pos < n)
        out += format.Mid(pos);
    pos = n;
    return std::nullopt;
}

} // namespace

bool ParseFieldSpec(const wxString& middle, FieldSpec& spec) {
    // Cleared first so nothing of an earlier parse remains. After a false return the spec may be
    // partly filled.
    spec = FieldSpec();
    size_t i = 0;
    const size_t n = middle.length();
    for (; i < n; ++i) {
        const wxUniChar c = middle[i];
        if (c == '-')
            spec.leftAlign = true;
        else if (c == '+')
            spec.plusSign = true;
        else if (c == ' ')
            spec.spaceSign = true;
        else if (c == '#')
            spec.alternate = true;
        else if (c == '0')
            spec.zeroPad = true;
        else
            break;
    }
    // Reads digits from i on; no digits give 0, so "." alone means precision 0. The limit is
    // tested after each digit, before out could overflow.
    auto number = [&](int& out) {
        out = 0;
        for (; i < n && middle[i] >= '0' && middle[i] <= '9'; ++i) {
            out = out * 10 + static_cast<int>(middle[i].GetValue() - '0');
            if (out > kMaxNumber)
                return false;
        }
        return true;
    };
    if (!number(spec.width))
        return false;
    if (i < n && middle[i] == '.') {
        ++i;
        if (!number(spec.precision))
            return false;
    }
    // Anything left over makes the spec invalid: "-08.3" parses as left-aligned, zero flag, width
    // 8, precision 3, but "5-3" fails at the second '-'.
    return i == n;
}

std::string FormatWhole(long long value, const FieldSpec& spec) {
    // Negated as unsigned because the smallest long long has no positive counterpart and negating
    // it would overflow.
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            digits.clear();
        else if (digits.size() < static_cast<size_t>(spec.precision))
            digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
    }
    // An explicit precision switches off zero padding, as in printf: "%06.3d" with 42 gives three
    // blanks and "042".
    return Pad(SignOf(value < 0, spec), digits, spec, spec.precision < 0);
}

std::string FormatFixed(double value, const FieldSpec& spec) {
    // Six decimals when no precision is given, the printf default.
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::string digits;
    if (!std::isfinite(value)) {
        digits = std::isnan(value) ? "nan" : "inf";
    } else {
        char buf[512];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, precision);
        digits.assign(buf, r.ec == std::errc() ? r.ptr : buf);
        if (spec.alternate && precision == 0)
            digits += '.';
    }
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss. Infinity
    // and NaN are padded with blanks, never zeros.
    return Pad(SignOf(std::signbit(value), spec), digits, spec, std::isfinite(value));
}

wxString ExpandTemplate(const wxString& tmpl, const wxString& letters, const FieldExpander& expand) {
    wxString out;
    size_t pos = 0;
    const size_t n = tmpl.length();
    while (pos < n) {
        const size_t percent = tmpl.find('%', pos);
        if (percent == wxString::npos) {
            out += tmpl.Mid(pos);
            break;
        }
        out += tmpl.Mid(pos, percent - pos);
        size_t letterPos = percent + 1;
        // Skips everything up to one of the given letters, so the middle can hold characters that
        // are no valid spec; "%%" has no special meaning here.
        while (letterPos < n && letters.find(tmpl[letterPos]) == wxString::npos)
            ++letterPos;
        if (letterPos >= n) {
            out += tmpl.Mid(percent);
            break;
        }
        const wxString middle = tmpl.Mid(percent + 1, letterPos - percent - 1);
        std::optional<FieldSpec> spec;
        FieldSpec parsed;
        // The 2 counts the '%' and the letter. When the test fails, expand still gets the raw
        // middle, with an empty spec.
        if (middle.length() + 2 <= kMaxField && ParseFieldSpec(middle, parsed))
            spec = parsed;
        const std::optional<wxString> field = expand(tmpl[letterPos], middle, spec);
        if (field)
            out += field->Left(kMaxField);
        else
            out += tmpl.Mid(percent, letterPos - percent + 1);
        // Continues behind the field, so a '%' inside the replacement is not expanded again.
        pos = letterPos + 1;
    }
    return out;
}

wxString FormatOneNumber(const wxString& format, long long number) {
    wxString out;
    bool used = false;
    size_t pos = 0;
    while (const std::optional<FieldAt> field = NextField(format, pos, out)) {
        const size_t end = field->end;
        FieldSpec spec;
        // Just the first fitting field takes the number: "%d of %d" with 3 gives "3 of %d".
        if (!used && end < format.length() && wxString("diu").find(format[end]) != wxString::npos &&
            ParseFieldSpec(field->middle, spec)) {
            // With 'u', -1 is cut to 32 unsigned bits and shows as 4294967295.
            const long long value =
                format[end] == 'u' ? static_cast<long long>(static_cast<unsigned>(number)) : number;
            out += wxString::FromAscii(FormatWhole(value, spec).c_str()).Left(kMaxField);
            used = true;
            pos = end + 1;
        } else {
            // Copies the '%' alone and goes on right behind it, so the rest of the field follows
            // as plain text.
            out += '%';
            pos = field->percent + 1;
        }
    }
    return out;
}

wxString FillFields(const wxString& format, std::initializer_list<FieldValue> values) {
    wxString out;
    auto next = values.begin();
    size_t pos = 0;
    while (const std::optional<FieldAt> field = NextField(format, pos, out)) {
        const size_t end = field->end;
        FieldSpec spec;
        // A field that cannot be filled uses up no value, so the next fitting field gets it; once
        // the values run out, later fields stay as written.
        if (next != values.end() && end < format.length() &&
            wxString("sSdiuxXc").find(format[end]) != wxString::npos && ParseFieldSpec(field->middle, spec)) {
            out += FillOne(format[end], spec, *next++);
            pos = end + 1;
        } else {
            out += '%';
            pos = field->percent + 1;
        }
    }
    return out;
}

} // namespace sheetbase
