#include <gtest/gtest.h>

#include <cstdio>

#include "Sheetbase/TemplateText.h"

using namespace sheetbase;

// Our conversions must agree with printf's for every spec a template may hold.
TEST(TemplateText, ConversionsMatchPrintf) {
    const char* specs[] = {"",   "5",   "-5",   "05",   "+5",    " 5",  "+ 5", "#5",  ".0",    "#.0",
                           ".3", "8.3", "-8.3", "08.3", "+08.3", "-08", "0",   "+.0", "12.10", "-+ #012.4"};
    const long long wholes[] = {0, 7, -7, 35, -180, 12345};
    const double fixeds[] = {0.0, -0.0, 0.5, 1.5, 2.5, 41.364001, -35.6894, 179.9999999, 1e-9, 59.99999};
    for (const char* s : specs) {
        FieldSpec spec;
        ASSERT_TRUE(ParseFieldSpec(s, spec)) << s;
        for (long long v : wholes) {
            char fmt[32], want[256];
            std::snprintf(fmt, sizeof fmt, "%%%slld", s);
            std::snprintf(want, sizeof want, fmt, v);
            EXPECT_EQ(FormatWhole(v, spec), want) << fmt << " " << v;
        }
        for (double v : fixeds) {
            char fmt[32], want[256];
            std::snprintf(fmt, sizeof fmt, "%%%sf", s);
            std::snprintf(want, sizeof want, fmt, v);
            EXPECT_EQ(FormatFixed(v, spec), want) << fmt << " " << v;
        }
    }
}

TEST(TemplateText, RejectsWhatIsNotFlagsWidthAndPrecision) {
    FieldSpec spec;
    for (const char* bad : {"*", "l", "5$", "n", "1.2.3", "x", "5 ", "99999", ".99999", "1.*"})
        EXPECT_FALSE(ParseFieldSpec(bad, spec)) << bad;
}

TEST(TemplateText, OneNumberFormatsNeverReadMoreThanTheirNumber) {
    const struct {
        const char* format;
        long long number;
        const char* text;
    } cases[] = {
        {"Common %d", 3, "Common 3"},
        {"%03d%%", 7, "007%"},
        {"%ld items, %d more", 5, "5 items, %d more"}, // only the first conversion takes the number
        {"%s failed", 5, "%s failed"},
        {"Name: %s, %d", 5, "Name: %s, 5"},
        {"%-4i|", -2, "-2  |"},
        {"%u", -1, "4294967295"},
        {"trailing %", 1, "trailing %"},
        {"%*d %n", 1, "%*d %n"},
        {"no fields", 1, "no fields"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOneNumber(c.format, c.number), c.text) << c.format;
}

// A language pack's message may hold more fields, other kinds of fields or none: only the values given are
// filled in, each once, and everything else stays text.
TEST(TemplateText, MessageFormatsFillOnlyTheValuesGiven) {
    const struct {
        const char* format;
        std::initializer_list<FieldValue> values;
        const char* text;
    } cases[] = {
        {"Not a radio data file:\n%s", {"a.txt"}, "Not a radio data file:\na.txt"},
        {"Error %d reading file:\n\n%s\n\n(%s)", {5, "f", "why"}, "Error 5 reading file:\n\nf\n\n(why)"},
        {"%s %s %s %n %p %d", {"one"}, "one %s %s %n %p %d"},
        {"%n%s", {"x"}, "%nx"},
        {"%1$s and %s", {"a", "b"}, "%1$s and a"},
        {"'%02X' at %x, %#x, %u", {10, 255, 255, -1}, "'0A' at ff, 0xff, 4294967295"},
        {"%5s|%-5s|%.2s", {"ab", "cd", "xyz"}, "   ab|cd   |xy"},
        {"%c%ld%%", {'A', 12}, "A12%"},
        {"%d %s", {"text", 7}, "text 7"},     // a text stays text, a number in %s is decimal
        {"%s", {"100% %d %s"}, "100% %d %s"}, // a value is never a format
        {"%*s %.*d %ls", {"a", "b"}, "%*s %.*d a"},
        {"trailing %", {"x"}, "trailing %"},
        {"no fields", {"x", 1}, "no fields"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillFields(c.format, c.values), wxString::FromUTF8(c.text)) << c.format;
}
