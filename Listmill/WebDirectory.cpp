/*
 * Prepares what goes into a directory request and takes apart what comes back. On the way out, a
 * stored setting becomes the start of an address and values are percent-encoded for the query. On
 * the way in, the answer's bytes become text, the text becomes rows, and single fields are picked
 * out and read as numbers. The functions keep no state between calls.
 */
#include "Listmill/WebDirectory.h"

#include <climits>

#include "Platform/Ansi.h"
#include "Platform/Registry.h"

namespace listmill {

std::string ServiceBase(const wxString& setting, const char* scheme) {
    wxString base = setting;
    base.Trim(true).Trim(false);
    while (base.EndsWith("/"))
        base.RemoveLast();
    if (base.empty())
        return {};
    const wxString lower = base.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://"))
        return base.utf8_string();
    return std::string(scheme) + "://" + base.utf8_string();
}

wxString ReadServiceSetting(const char* value) {
    return plat::Registry::User().ReadString(kServicesKey, value).value_or(wxString());
}

wxString AnswerText(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8. Empty input has already
    // returned, so an empty result here means another encoding.
    if (!utf8.empty())
        return utf8;
    return plat::AnsiToString(bytes);
}

std::string EncodeQueryValue(std::string_view bytes) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // A negative char would index hex out of range; as unsigned, byte E9 gives hex[14] and
        // hex[9], so %E9.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == ',') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::vector<std::vector<wxString>> ReadDelimitedTable(const wxString& text, wxUniChar delimiter) {
    std::vector<std::vector<wxString>> rows;
    std::vector<wxString> row;
    wxString field;
    bool quoted = false;     // inside a quoted field
    bool rowStarted = false; // the current line holds something
    const auto endField = [&] {
        row.push_back(field);
        field.clear();
    };
    // A line holding nothing adds no row, which also absorbs the LF that follows a CR.
    const auto endRow = [&] {
        if (rowStarted) {
            endField();
            rows.push_back(std::move(row));
        }
        row.clear();
        field.clear();
        rowStarted = false;
    };
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (quoted) {
            if (c == '"') {
                auto next = it;
                ++next;
                if (next != text.end() && *next == '"') {
                    field += '"';
                    it = next;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRow();
            continue;
        }
        rowStarted = true;
        if (c == delimiter)
            endField();
        else if (c == '"' && field.empty())
            quoted = true;
        else
            field += c;
    }
    // The last line may lack a line end, and an unclosed quote leaves its text in field; both are
    // flushed here.
    endRow();
    return rows;
}

wxString FieldOf(const std::vector<wxString>& row, size_t i) {
    return i < row.size() ? row[i] : wxString();
}

long LeadingNumber(const wxString& text) {
    wxString t = text;
    t.Trim(false);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        // Leaves room for one more digit, since value * 10 + 9 must stay within LONG_MAX. Later
        // digits are dropped and the leading ones returned.
        if (value > (LONG_MAX - 9) / 10)
            break;
        value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

} // namespace listmill
