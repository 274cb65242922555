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
