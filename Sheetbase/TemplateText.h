// The text engine behind the coordinate and UTC-offset values: expands "%" fields of a user-visible
// template. A template is data, never a printf format: each field's flags, width and precision are parsed
// here and the number is converted by our own code.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <wx/string.h>

namespace sheetbase {

// Flags, width and precision of one field ("%-+ #0", width, ".precision").
struct FieldSpec {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1; // -1 = not given
};

// What lies between '%' and the field letter; false when it is not made of flags, width and precision
// alone (or a number is unreasonably large).
bool ParseFieldSpec(const wxString& middle, FieldSpec& spec);
// As printf's %d and %f would convert the number, independent of the C locale.
std::string FormatWhole(long long value, const FieldSpec& spec);
std::string FormatFixed(double value, const FieldSpec& spec);

// The expansion of one field: the letter, what stood between '%' and the letter, and the parsed spec
// (nullopt when that middle is not a valid spec). Returns the field's output.
using FieldExpander = std::function<std::optional<wxString>(wxUniChar letter, const wxString& middle,
                                                            const std::optional<FieldSpec>& spec)>;

// Copies tmpl, replacing each field "%...L" (L the first character out of letters after the '%') by what
// expand gives. A '%' with no letter after it starts literal text up to the end. A field's output is cut
// at 127 characters. A field the expander declines (nullopt) is copied as it stands.
wxString ExpandTemplate(const wxString& tmpl, const wxString& letters, const FieldExpander& expand);

// A format that takes one number ("Common %d"), filled without printf: the first %d, %i or %u conversion
// (with flags, width and precision; an 'l' or 'h' size is allowed) becomes the number, "%%" becomes "%", and
// anything else, later conversions included, is copied as it stands. For formats that come from data, such
// as a language pack's strings.
wxString FormatOneNumber(const wxString& format, long long number);

// One value for FillFields: a text, or a whole number.
class FieldValue {
public:
    FieldValue(const wxString& text) : m_text(text) {}
    FieldValue(const char* text) : m_text(text) {}
    FieldValue(const wchar_t* text) : m_text(text) {}
    template <std::integral T> FieldValue(T number) : m_number(static_cast<long long>(number)) {}

    bool IsText() const { return !m_number; }
    const wxString& Text() const { return m_text; }
    long long Number() const { return m_number.value_or(0); }

private:
    wxString m_text;
    std::optional<long long> m_number;
};

// A message format that comes from data (the resource library's or a language pack's strings), filled
// without printf: its conversions (%s, %d, %i, %u, %x, %X, %c with flags, width and precision; an 'l' or
// 'h' size is allowed) take the values in order. A text goes in as text, a number as the conversion shows it
// (as decimal for %s). "%%" becomes "%"; a conversion with no value left, or of any other kind (%n, %p,
// %1$s...), is copied as it stands.
wxString FillFields(const wxString& format, std::initializer_list<FieldValue> values);

} // namespace sheetbase
