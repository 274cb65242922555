#include "Sheetbase/TemplateText.h"

#include <charconv>
#include <cmath>

namespace sheetbase {
namespace {

constexpr size_t kMaxField = 127;
constexpr int kMaxNumber = 1000; // width or precision

std::string Pad(std::string sign, std::string digits, const FieldSpec& spec, bool zeroAllowed) {
    const size_t len = sign.size() + digits.size();
    const size_t width = static_cast<size_t>(spec.width);
    if (len >= width)
        return sign + digits;
    const size_t fill = width - len;
    if (spec.leftAlign)
        return sign + digits + std::string(fill, ' ');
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

} // namespace

bool ParseFieldSpec(const wxString& middle, FieldSpec& spec) {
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
    return i == n;
}

std::string FormatWhole(long long value, const FieldSpec& spec) {
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            digits.clear();
        else if (digits.size() < static_cast<size_t>(spec.precision))
            digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
    }
    return Pad(SignOf(value < 0, spec), digits, spec, spec.precision < 0);
}

std::string FormatFixed(double value, const FieldSpec& spec) {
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
        while (letterPos < n && letters.find(tmpl[letterPos]) == wxString::npos)
            ++letterPos;
        if (letterPos >= n) {
            out += tmpl.Mid(percent);
            break;
        }
        const wxString middle = tmpl.Mid(percent + 1, letterPos - percent - 1);
        std::optional<FieldSpec> spec;
        FieldSpec parsed;
        if (middle.length() + 2 <= kMaxField && ParseFieldSpec(middle, parsed))
            spec = parsed;
        const std::optional<wxString> field = expand(tmpl[letterPos], middle, spec);
        if (field)
            out += field->Left(kMaxField);
        else
            out += tmpl.Mid(percent, letterPos - percent + 1);
        pos = letterPos + 1;
    }
    return out;
}

wxString FormatOneNumber(const wxString& format, long long number) {
    wxString out;
    bool used = false;
    const size_t n = format.length();
    size_t pos = 0;
    while (pos < n) {
        const size_t percent = format.find('%', pos);
        if (percent == wxString::npos) {
            out += format.Mid(pos);
            break;
        }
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
        const wxString middle = format.Mid(percent + 1, end - percent - 1);
        while (end < n && (format[end] == 'l' || format[end] == 'h'))
            ++end;
        FieldSpec spec;
        if (!used && end < n && wxString("diu").find(format[end]) != wxString::npos &&
            ParseFieldSpec(middle, spec)) {
            const long long value =
                format[end] == 'u' ? static_cast<long long>(static_cast<unsigned>(number)) : number;
            out += wxString::FromAscii(FormatWhole(value, spec).c_str()).Left(kMaxField);
            used = true;
            pos = end + 1;
        } else {
            out += '%';
            pos = percent + 1;
        }
    }
    return out;
}

} // namespace sheetbase
