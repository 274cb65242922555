// The words of other programs' channel lists turned into channel-record codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sheetbase/ImportData.h"

namespace {

// A value of -1 stands for a word without a code, which callers must keep apart from the valid
// code 0.
struct WordCase {
    const char* text;
    int value;
};

using Parser = int (CImportData::*)(const wxString&);

// One object serves the whole table, so an answer must not depend on the words parsed before it.
// The model is set first because several parsers choose their codes by it.
void Check(Parser parser, wxChar model, const std::vector<WordCase>& cases) {
    CImportData data;
    data.SetModel(model);
    for (const WordCase& c : cases)
        EXPECT_EQ((data.*parser)(wxString::FromUTF8(c.text)), c.value)
            << "\"" << c.text << "\" model " << char(model);
}

// "Off" is the transmitter off, as the lists that write it mean it, not a channel without a shift.
TEST(ImportData, OffsetDirection) {
    // A single space counts as simplex, but an empty text or a tab has no code. A digit counts
    // only when it stands alone: "12" and "4x" are refused.
    const std::vector<WordCase> common = {
        {"Simplex", 0}, {"OFF", 7}, {"No Transmit", 7}, {"txinhibit", 7}, {"", -1},
        {"S", 0},       {" ", 0},   {"n", 0},           {"12", -1},       {"4x", -1},
        {"x", -1},      {"\t", -1}, {"Plus", -1},       {"zzz", -1},
    };
    // Plus is the only word whose answer depends on the model; checked below with the others.
    for (const WordCase& c : common) {
        if (std::string(c.text) == "Plus")
            continue;
        Check(&CImportData::GetOffsetDirection, 'Y', {c});
        Check(&CImportData::GetOffsetDirection, 'I', {c});
    }
    // On this model minus is 1, plus is 2 and split is 5, whether given as word, sign, letter or
    // digit. Digit 4 means split, so digits are not simply passed through as codes.
    Check(&CImportData::GetOffsetDirection, 'Y',
          {{"split", 5},
           {"Odd", 5},
           {"Minus", 1},
           {"-DUP", 1},
           {"dup-", 1},
           {"Plus", 2},
           {"+DUP", 2},
           {"-", 1},
           {"m", 1},
           {"1", 1},
           {"2", 2},
           {"+", 2},
           {"D", 2},
           {"p", 2},
           {"4", 5},
           {"o", 5},
           {"\u00f1", 5},
           {"\u00f2", -1}});
    // The same words give 3 and 4 here. Split gives -2, which keeps it apart from the -1 of an
    // unknown word.
    Check(&CImportData::GetOffsetDirection, 'I',
          {{"split", -2}, {"Minus", 3}, {"-DUP", 3}, {"Plus", 4}, {"1", 3}, {"2", 4}, {"4", -2}, {"O", -2}});
    // Only a capital I works the split out; a small i still gives the duplex codes.
    Check(&CImportData::GetOffsetDirection, 'i', {{"split", 5}, {"-DUP", 3}, {"4", -2}});
}

// Watts are no code: each radio has its own levels. A word no rule knows is no code either, never High.
TEST(ImportData, TxPower) {
    // The codes do not rise with the power: digits 0, 1, 2 and 3 give 0, 3, 4 and 2, and Medium is
    // 1. A level name outranks a unit, so "Low 3 W" is 4 while "3W" has no code.
    Check(&CImportData::GetTxPower, 'Y',
          {{"High", 2},    {"high power", 2}, {"3", 2},     {"on", 2},      {"Medium", 1},     {"mid2", 4},
           {"Low3", 4},    {"Low 3 W", 4},    {"2", 4},     {"Mid1", 3},    {"Low2", 3},       {"Low 2", 3},
           {"1", 3},       {"low", 0},        {"low1", 0},  {"low 1", 0},   {"0", 0},          {"OFF", 0},
           {"Mid-L", 5},   {"mid-h", 6},      {"5W", -1},   {"5.0W", -1},   {"5 W", -1},       {"5,0 w", -1},
           {" 50 W ", -1}, {"25W", -1},       {"3W", -1},   {"1 watt", -1}, {"0.5 Watts", -1}, {"10", 3},
           {"W", -1},      {"5", -1},         {"what", -1}, {"", -1}});
}

TEST(ImportData, ToneIndexes) {
    // The result is a table index, not a frequency. Text without a point may be whole hertz or
    // tenths: "100" gives 12, and "885" gives the same 8 as "88.5". The table is not sorted
    // throughout, since 62.5 has index 50, behind 254.1 at 49.
    Check(&CImportData::GetCTCSSNdx, 'Y',
          {{"88.5", 8},
           {"885", 8},
           {"88.52", 8},
           {"67", 0},
           {"67.0", 0},
           {"62.5", 50},
           {"300", -1},
           {"254.1", 49},
           {"100", 12},
           {"", -1},
           {"71.9 Hz", 2}});
    // A code that is none of the standard ones is not taken for the first of them.
    Check(&CImportData::GetDCSNdx, 'Y',
          {{"023", 0}, {"23", 0}, {"754", 103}, {"024", -1}, {"125", 20}, {"x", -1}});
}

TEST(ImportData, ReceiveModes) {
    // Reverse and narrow must be looked for together with the mode: cw, CW-R, CW Narrow and cw-r
    // narrow are 7, 8, 9 and 10. Stopping at the plain word would give 7 for all four.
    Check(
        &CImportData::GetReceiveMode, 'Y',
        {{"FM", 0},      {"AM", 1},     {"WFM", 2},   {"FM Narrow", 3}, {"fm-n", 3},      {"AM-Narrow", 4},
         {"lsb", 5},     {"USB", 6},    {"cw", 7},    {"CW-R", 8},      {"CW Narrow", 9}, {"cw-r narrow", 10},
         {"Packet", 11}, {"Digit", 12}, {"DV", 13},   {"rtty", 14},     {"RTTY-R", 15},   {"DR", 27},
         {"DN", 28},     {"VW", 29},    {"C4FM", -1}, {"", -1}});
}

TEST(ImportData, ToneModes) {
    // Here a leading digit is enough, as "1x" gives 1, unlike the offset parser. Words that
    // contain a shorter one need the longer match first: "Tone Squelch" is 2 and not the 1 of
    // "Tone", and a beep mark turns TSQL from 2 into 7.
    const std::vector<WordCase> common = {
        {"0", 0},          {"Off", 0},        {"none", 0},         {"1x", 1},
        {"Tone", 1},       {"Enc (Tone)", 1}, {"T Tone", 1},       {"2", 2},
        {"TSQL", 2},       {"enc\\dec", 2},   {"Tone Squelch", 2}, {"tsql(:)", 7},
        {"T Sql Beep", 7}, {"5", 4},          {"Bell", 4},         {"Rev TN", 8},
        {"d", 9},          {"T-DCS", 10},     {"D Tone", 11},      {"6", 9},
        {"7", 10},         {"8", 11},         {"DCode", 9},        {"Rev CTCSS", 8},
        {"ETSQ", 12},      {"WX", 13},        {"Pager", 14},       {"User CTCSS", 15},
        {"Message", 16},   {"T Sql R", 17},   {"R-Tone", 26},      {"what", -1},
        {"", -1},
    };
    Check(&CImportData::GetToneMode, 'Y', common);
    Check(&CImportData::GetToneMode, 'I', common);
    // DCS and the digit 4 depend on the model, so they are left out of the common list. Y gives 3
    // even with the beep mark.
    Check(&CImportData::GetToneMode, 'Y', {{"4", 3}, {"DCS", 3}, {"DTCS R", 3}, {"(:)dtcs", 3}});
    // This model has a separate code for DCS with the beep mark, 6 beside the plain 5.
    Check(&CImportData::GetToneMode, 'I', {{"4", 5}, {"dcs", 5}, {"DTCS R", 5}, {"(:)DTCS", 6}});
}

TEST(ImportData, SkipPolarityShowNameBankAndCheckBox) {
    // "scan" alone means not skipped, but with a P or "Preferential" before it the answer is 2, so
    // the longer forms must be recognised first.
    Check(&CImportData::GetSkip, 'Y',
          {{"0", 0},
           {"on", 1},
           {"Yes", 1},
           {"stop", 0},
           {"scan", 0},
           {"1", 1},
           {"Skip", 1},
           {"2", 2},
           {"P Scan", 2},
           {"pskip", 2},
           {"Preferential scan", 2},
           {"Prefer", 2},
           {"select", 2},
           {"memory", 3},
           {"Frequency", 4},
           {"Off", 0},
           {"no", 0},
           // One letter is skip in some lists and a selected channel in others: no guess.
           {"S", -1},
           {"P", -1},
           {"x", -1}});
    // The code is 2 for a reversed transmit side plus 1 for a reversed receive side: TR-RN gives
    // 2, both reversed 3. An unknown word gives 0 like "Both N", so 0 does not prove a match.
    Check(&CImportData::GetDCSPolarity, 'Y',
          {{"Both N", 0}, {"tn-rr", 1}, {"TR-RN", 2}, {"both r", 3}, {"x", 0}});
    // Letter case matters here: "Yes" shows the name and "yes" does not. Unmatched text gives 0,
    // not -1.
    Check(&CImportData::GetShowName, 'Y',
          {{"Show", 1},
           {"checked", 1},
           {"1", 1},
           {"Yes", 1},
           {"yes", 0},
           {"On", 1},
           {"Large", 1},
           {"0", 0},
           {"", 0}});
    // A bank cell has no unknown answer: an empty one simply means that the channel is not in the
    // bank.
    Check(&CImportData::GetBank, 'Y', {{"on", 1}, {"1", 1}, {"y", 1}, {"Yes", 1}, {"Off", 0}, {"", 0}});
    // Unlike the bank parser, this one returns -1 for empty or unknown text, so a caller can tell
    // a missing answer from a plain no.
    Check(&CImportData::GetCheckBox, 'Y',
          {{"on", 1},
           {"YES", 1},
           {"1", 1},
           {"y", 1},
           {"no", 0},
           {"Off", 0},
           {"0", 0},
           {"maybe", -1},
           {"", -1}});
}

TEST(ImportData, Steps) {
    CImportData data;
    // Steps are in hertz, and the codes do not follow their size: 2500 is 18 and 8330 is 12. Both
    // 12000 and 12500 give 4. A step not in the list, zero or a negative one gives 0, the code of
    // 5000.
    const std::pair<long, int> cases[] = {{2500, 18}, {5000, 0},  {6250, 1},  {8330, 12},   {9000, 2},
                                          {10000, 3}, {12000, 4}, {12500, 4}, {15000, 5},   {20000, 6},
                                          {25000, 7}, {30000, 8}, {50000, 9}, {100000, 10}, {200000, 11},
                                          {7500, 0},  {0, 0},     {-5000, 0}};
    for (auto [hz, step] : cases)
        EXPECT_EQ(data.GetStep(hz), step) << hz;
}

TEST(ImportData, ToneTablesBetweenRadios) {
    CImportData data;
    struct Case {
        int table, tone, result;
    };
    // A tone without a counterpart becomes 8, the index of 88.5 Hz. In table 2, tone 28 has none,
    // so 29 moves down to 28; by 49 three places are lost, giving 46. Table 5 has 62.5 Hz in
    // front: 50 becomes 0 and the others move up by one. The unknown table 6 also gives 8.
    const Case cases[] = {
        {0, 50, 50}, {1, 25, 25}, {1, 26, 27}, {1, 38, 48}, {1, 39, 8}, {2, 27, 27}, {2, 28, 8},  {2, 29, 28},
        {2, 31, 29}, {2, 32, 8},  {2, 33, 30}, {2, 49, 46}, {2, 50, 8}, {3, 26, 8},  {3, 27, 26}, {3, 37, 31},
        {3, 39, 8},  {3, 40, 32}, {3, 49, 41}, {4, 0, 0},   {4, 1, 8},  {4, 8, 7},   {4, 9, 8},   {4, 25, 24},
        {4, 26, 8},  {4, 48, 37}, {4, 49, 8},  {5, 50, 0},  {5, 0, 1},  {5, 49, 50}, {6, 3, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.AdjustCTCSSTone(static_cast<BYTE>(c.tone), static_cast<BYTE>(c.table)), c.result)
            << "table " << c.table << " tone " << c.tone;
    CImportData copy = data;
    data.SetModel('I');
    copy = data;
    EXPECT_EQ(copy.GetOffsetDirection("split"), -2);
}

} // namespace
