// The import's rules that need no window: splitting, records, source lines, file reading, message texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Comport/ImportState.h"
#include "testing/TestEnv.h"

using namespace portwiz;

namespace {

// Binary mode keeps the bytes as given, and the unnamed stream closes at the end of the statement,
// so the file is complete when the next line reads it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Start and width count char16_t units, not bytes. Reading stops at the first zero or at the
// width, because a field filled to its end has no terminator: "ABCD" in a field of 4 is followed
// directly by the next field.
wxString FieldText(const std::vector<char16_t>& record, size_t start, size_t width) {
    std::u16string text;
    for (size_t k = start; k < start + width && record[k] != 0; ++k)
        text += record[k];
    return wxString(reinterpret_cast<const wchar_t*>(std::wstring(text.begin(), text.end()).c_str()));
}

} // namespace

// An empty field between delimiters is expected as one blank, while an empty quoted field is an
// empty text, so the two stay distinguishable. A run of spaces counts as one delimiter but a run
// of tabs does not, and a delimiter at the end of the line adds no field.
TEST(ImportSplit, DelimitersQualifiersAndEmptyFields) {
    struct Case {
        const char* line;
        wxChar d;
        wxChar qualifier;
        std::vector<wxString> fields;
    } cases[] = {
        {",a,,b", ',', 0, {" ", "a", " ", "b"}},
        {"a   b", ' ', 0, {"a", "b"}},
        {"a,b,", ',', 0, {"a", "b"}},
        {"", ',', 0, {""}},
        {"single", '\t', 0, {"single"}},
        {"a\t\t\tb", '\t', 0, {"a", " ", " ", "b"}},
        // Quoted fields as RFC 4180 has them: delimiters inside stay, doubled quotes are one.
        {"1,\"Main St\",147.000", ',', '"', {"1", "Main St", "147.000"}},
        {"1,\"Main, St\",147.000", ',', '"', {"1", "Main, St", "147.000"}},
        {"x;'y';z", ';', '\'', {"x", "y", "z"}},
        {"\"Club net, Tuesdays\",\"6\"\" dish\",", ',', '"', {"Club net, Tuesdays", "6\" dish"}},
        {"a,\"\",b,\"\"", ',', '"', {"a", "", "b", ""}},
        {"\"a,,b\",,c", ',', '"', {"a,,b", " ", "c"}},
        {"12\" dish,\"x\"y,\"open, end", ',', '"', {"12\" dish", "xy", "open, end"}},
        {"\"a b\"  c", ' ', '"', {"a b", "c"}},
        // Without a qualifier quotes are text.
        {"\"a,b\"", ',', 0, {"\"a", "b\""}},
    };
    for (const Case& c : cases) {
        const wxString line = c.line;
        // Starts at 0 for each case, so the count afterwards is that line's own.
        size_t columns = 0;
        const auto fields = SplitLine(line, c.d, c.qualifier, columns);
        EXPECT_EQ(fields, c.fields) << c.line;
        EXPECT_EQ(columns, c.fields.size()) << c.line;
    }
}

// The count is a running maximum over the lines split so far: four fields leave 7 alone, eight
// raise it to 8.
TEST(ImportSplit, TheColumnCountOnlyGrows) {
    size_t columns = 7;
    EXPECT_EQ(SplitLine(",\"a\",,b", ',', '"', columns), (std::vector<wxString>{" ", "a", " ", "b"}));
    EXPECT_EQ(columns, 7u);
    SplitLine("a,b,c,d,e,f,g,h", ',', 0, columns);
    EXPECT_EQ(columns, 8u);
}

// Map entries are field numbers from 1, and 0 drops the column. Here "7" is dropped, column 2 goes
// to field 2 at unit 10, column 3 to field 3 at unit 30, and field 1 stays unmapped.
TEST(ImportRecord, FieldsPresetsCutsAndTrailingBlanks) {
    ImportState state;
    state.widths = {10, 20, 4};
    // The fields need 34 units. BuildRecord makes the record as many units long as this number, so
    // units 34 to 67 must stay zero.
    state.recordCapacity = 2 * 34;
    state.columnMap = {0, 2, 3};
    const std::vector<wxString> row = {"7", "Repeater   ", "ABCDEFG"};
    std::vector<char16_t> record;

    state.hostVersion = 5;
    BuildRecord(state, row, record);
    ASSERT_EQ(record.size(), 68u);
    EXPECT_EQ(FieldText(record, 0, 10), "NACK");
    EXPECT_EQ(record[4], 0);
    EXPECT_EQ(FieldText(record, 10, 20), "Repeater");
    // The trailing blanks are cut: "Repeater" takes units 10 to 17, and zeros fill the field from
    // 18.
    EXPECT_TRUE(std::all_of(record.begin() + 18, record.begin() + 30, [](char16_t c) { return c == 0; }));
    // A text longer than its field fills it without a terminator.
    EXPECT_EQ(FieldText(record, 30, 4), "ABCD");
    EXPECT_TRUE(std::all_of(record.begin() + 34, record.end(), [](char16_t c) { return c == 0; }));

    // Below version 3 an unmapped field is zeros only.
    state.hostVersion = 2;
    // The same record is used again, so BuildRecord has to clear what the former call left, here
    // the preset in field 1.
    BuildRecord(state, row, record);
    EXPECT_TRUE(std::all_of(record.begin(), record.begin() + 10, [](char16_t c) { return c == 0; }));
    EXPECT_EQ(FieldText(record, 10, 20), "Repeater");

    // Blanks only become empty; a row shorter than the map gives empty texts.
    state.hostVersion = 3;
    // Both texts end up empty, and a mapped field without text stays zero instead of taking the
    // preset.
    BuildRecord(state, {"1", "    "}, record);
    EXPECT_TRUE(std::all_of(record.begin() + 10, record.end(), [](char16_t c) { return c == 0; }));
}

TEST(ImportRecord, AMapEntryBeyondTheFieldsIsIgnored) {
    ImportState state;
    state.widths = {4};
    state.recordCapacity = 8;
    // There is one field, so 9 points nowhere. The second column must still reach field 1.
    state.columnMap = {9, 1};
    state.hostVersion = 5;
    std::vector<char16_t> record;
    BuildRecord(state, {"x", "12"}, record);
    EXPECT_EQ(FieldText(record, 0, 4), "12");
}

// A carriage return, a line feed or the pair ends a clipboard line, and empty lines are dropped,
// but blanks within a line stay. File lines lose control characters other than the tab, U+0085
// included, while letters beyond ASCII stay.
TEST(ImportSource, ClipboardLinesAndFileLines) {
    EXPECT_EQ(SplitClipboardText("a\r\n\r\nb\rc"), (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_EQ(SplitClipboardText("\n\n"), std::vector<wxString>{});
    EXPECT_EQ(SplitClipboardText(" x \t"), std::vector<wxString>{" x \t"});
    EXPECT_EQ(CleanFileLine(wxString("a\tb\a\ac") + wxUniChar(0x85) + "d"), "a\tbcd");
    EXPECT_EQ(CleanFileLine(wxString::FromUTF8("Zürich")), wxString::FromUTF8("Zürich"));
}

// Only the last ending counts and its case matters; any other ending falls back to tab-delimited.
TEST(ImportSource, FileTypeFollowsTheName) {
    EXPECT_EQ(FileTypeOfName("list.csv.tab"), kTabFile);
    EXPECT_EQ(FileTypeOfName("/x/list.csv"), kCsvFile);
    EXPECT_EQ(FileTypeOfName("/x/list.wpx"), kWayfarerFile);
    EXPECT_EQ(FileTypeOfName("/x/list.CSV"), kTabFile);
    EXPECT_EQ(FileTypeOfName("/x/list.txt"), kTabFile);
}

// Texts go to the placeholders from left to right, whether %s or %d, and "%%" becomes one percent
// sign. Unknown sequences and placeholders with no text left stay as they stand.
TEST(ImportTexts, FieldsAreFilledInOrderWithoutPrintf) {
    EXPECT_EQ(FillFields("An error: \n%s\nError: %s", {"a.tab", "gone"}), "An error: \na.tab\nError: gone");
    EXPECT_EQ(FillFields("first %d channels, 100%%", {"3"}), "first 3 channels, 100%");
    EXPECT_EQ(FillFields("%n %s %s %s", {"x"}), "%n x %s %s");
    EXPECT_EQ(FormatResString(4010, "a.tab", "why"), "Error while reading a.tab: why");
}

TEST(ImportState, ProgramVersionComesFromOurProgramsOnly) {
    const std::string folder = suitetest::MakeTempDir();
    WriteBytes(folder + "/plain", "not a program");
    EXPECT_EQ(ProgramMajorVersion(folder + "/plain"), 0);
    EXPECT_EQ(ProgramMajorVersion(folder + "/missing"), 0);
    // The running test program serves as the example of a program that carries a version.
    EXPECT_EQ(ProgramMajorVersion("/proc/self/exe"), 5);
}
