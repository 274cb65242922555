/*
 * Recognises the wording of a cell and answers with a numeric code. The parsers test whole words,
 * prefixes or the first character through a few shared helpers, and the order of tests matters
 * where a word begins with a character that has a meaning of its own. Tones and DCS codes are
 * instead read as numbers and searched in a table, the position found being the answer. The model
 * letter is the only state, so SetModel has to run before GetOffsetDirection and GetToneMode. A
 * position from the tone table can then be passed to AdjustCTCSSTone.
 */
#include "Sheetbase/ImportData.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

// Compares the whole text without regard to case and trims nothing, so "tone squelch" does not
// match "tone" and " on" does not match "on".
bool Is(const wxString& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.CmpNoCase(word) == 0)
            return true;
    return false;
}

// A text equal to the word counts as beginning with it; one shorter than the word does not.
bool BeginsWith(const wxString& text, const char* word) {
    const wxString w(word);
    return text.length() >= w.length() && text.Left(w.length()).CmpNoCase(w) == 0;
}

// An empty text yields 0, which FirstIs refuses and GetOffsetDirection rejects as below 32.
wxChar First(const wxString& text) {
    return text.empty() ? wxChar(0) : wxChar(text[0]);
}

// Unlike the word tests, this one is case-sensitive: a letter matches only in the case listed.
bool FirstIs(const wxString& text, std::initializer_list<wxChar> chars) {
    const wxChar c = First(text);
    return std::find(chars.begin(), chars.end(), c) != chars.end() && c != 0;
}

// The leading integer of a text as the C library reads it: blanks, a sign, then digits.
long LeadingInteger(const wxString& text) {
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    // Digits stop being taken once the value reaches 100000000, which limits it to 999999999 and
    // so keeps it within a 32-bit long. Text without digits gives 0.
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// A power in watts: a number, a blank or none, then "W", "watt" or "watts" in any case.
bool IsWatts(const wxString& text) {
    const wxString t = wxString(text).Strip(wxString::both);
    size_t i = 0;
    bool digits = false;
    for (; i < t.length() && wxIsdigit(t[i]); ++i)
        digits = true;
    // A comma is accepted as the decimal sign too, so "2,5 W" passes. Digits on one side of it are
    // enough, as in ".5W".
    if (i < t.length() && (t[i] == '.' || t[i] == ',')) {
        for (++i; i < t.length() && wxIsdigit(t[i]); ++i)
            digits = true;
    }
    if (!digits)
        return false;
    while (i < t.length() && t[i] == ' ')
        ++i;
    // What is left must be exactly the unit. For a plain "2" nothing is left, no word matches, and
    // GetTxPower goes on to read the digit as a code.
    return Is(t.Mid(i), {"W", "watt", "watts"});
}

// Tones in tenths of a hertz; 62.5 Hz comes last.
constexpr int kTones[] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
                          1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
                          1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
                          1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541, 625};
// The order is part of the contract: GetCTCSSNdx returns positions in this table and
// AdjustCTCSSTone is written in terms of them, so moving or inserting a tone changes the meaning
// of both.
static_assert(std::size(kTones) == 51);

// The standard DCS codes, their octal digits read as decimal.
constexpr int kDcsCodes[] = {
    23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115, 116, 122, 125,
    131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223, 225, 226, 243, 244, 245, 246,
    251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315, 325, 331, 332, 343, 346, 351, 356, 364, 365,
    371, 411, 412, 413, 423, 431, 432, 445, 446, 452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526,
    532, 546, 565, 606, 612, 624, 627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};
// Codes such as 023 stand as 23 because a leading zero would make the literal octal: 031 would
// then be 25. Positions are the results of GetDCSNdx, so the order must stay.
static_assert(std::size(kDcsCodes) == 104);

} // namespace

CImportData::~CImportData() = default;

// Whole words go first because their first letters would mislead: "DUP-" would read as plus by its
// D, "No Transmit" as simplex by its N and "Off" as a split by its O. A text that matches no word
// is then judged by its first character.
int CImportData::GetOffsetDirection(const wxString& text) {
    const bool duplex = IsDuplexModel();
    const int minus = duplex ? 3 : 1;
    const int plus = duplex ? 4 : 2;
    if (Is(text, {"split", "odd"}))
        return m_chModel == 'I' ? -2 : 5;
    // "Off" is a channel whose transmitter is off, not one without a shift.
    if (Is(text, {"Simplex"}))
        return 0;
    if (Is(text, {"Minus", "-DUP", "DUP-"}))
        return minus;
    if (Is(text, {"Plus", "+DUP", "DUP+"}))
        return plus;
    if (Is(text, {"No Transmit", "NoTransmit", "TxInhibit", "Tx Inhibit", "Off"}))
        return 7;
    const wxChar c = First(text);
    const bool single = text.length() == 1;
    // An empty text ends here too, since First gives 0 for it.
    if (c < 32 || c > 241)
        return -1;
    if (c == ' ' || c == '0' || c == 'N' || c == 'S' || c == 'n' || c == 's')
        return 0;
    if (c == '+' || c == 'D' || c == 'P' || c == 'p')
        return plus;
    // The digits 1, 2 and 4 count only when they are the whole text, so an amount such as "1.6" is
    // not taken for a direction code and ends in -1.
    if (c == '-' || c == 'M' || c == 'm' || (c == '1' && single))
        return minus;
    if (c == '2' && single)
        return plus;
    if ((c == '4' && single) || c == 'O' || c == 'o' || c == 241)
        return duplex ? -2 : 5;
    return -1;
}

int CImportData::GetTxPower(const wxString& text) {
    // Watts ("5W", "2.5 watts") name none of the codes, whose watts are each radio's own; read by their
    // first digit they would pass for one.
    if (IsWatts(text))
        return -1;
    // The leading digits 0, 1, 2 and 3 give the codes 0, 3, 4 and 2, so a digit in the text must
    // not be passed on as the code itself.
    if (BeginsWith(text, "high") || FirstIs(text, {'3'}) || Is(text, {"on"}))
        return 2;
    if (Is(text, {"Medium"}))
        return 1;
    // "Low 3" and "Low 2" share the codes of "Mid2" and "Mid1". Their prefixes include the digit,
    // which keeps them apart from the lowest power, "low 1".
    if (Is(text, {"Mid2", "Low3"}) || BeginsWith(text, "Low 3") || FirstIs(text, {'2'}))
        return 4;
    if (Is(text, {"Mid1", "Low2"}) || BeginsWith(text, "Low 2") || FirstIs(text, {'1'}))
        return 3;
    if (Is(text, {"low", "low1"}) || BeginsWith(text, "low 1") || FirstIs(text, {'0'}) || Is(text, {"off"}))
        return 0;
    if (Is(text, {"Mid-L"}))
        return 5;
    if (Is(text, {"Mid-H"}))
        return 6;
    return -1;
}

// Brings the text to tenths of a hertz, the unit of kTones. "88.5" gives 88, then 88 * 10 + 5 =
// 885; "67" is below 625 and becomes 670; "885" is already in tenths and stays.
int CImportData::GetCTCSSNdx(const wxString& text) {
    long n = LeadingInteger(text);
    const int point = text.Find('.');
    if (point != wxNOT_FOUND) {
        // One digit after the point counts. A point with no digit behind it adds 0, so "67." is
        // 670 as well.
        const wxChar tenth =
            static_cast<size_t>(point) + 1 < text.length() ? wxChar(text[point + 1]) : wxChar(0);
        n = n * 10 + (tenth >= '0' && tenth <= '9' ? tenth - '0' : 0);
    }
    // The table runs from 625 to 2541, that is up to 254.1 Hz. A tone in whole hertz therefore
    // stays below 625 and one in tenths does not, so the two notations cannot be confused.
    if (n < 625)
        n *= 10;
    const auto* found = std::find(std::begin(kTones), std::end(kTones), n);
    return found == std::end(kTones) ? -1 : static_cast<int>(found - std::begin(kTones));
}

// The digits are read as decimal to match the table: "023" gives 23 and position 0, "754" gives
// position 103. Text starting with a letter reads as 0, which the table does not hold, and gives
// -1.
int CImportData::GetDCSNdx(const wxString& text) {
    const long code = LeadingInteger(text);
    const auto* found = std::find(std::begin(kDcsCodes), std::end(kDcsCodes), code);
    return found == std::end(kDcsCodes) ? -1 : static_cast<int>(found - std::begin(kDcsCodes));
}

int CImportData::GetReceiveMode(const wxString& text) {
    struct Word {
        const char* text;
        int mode;
    };
    // An entry has to be a complete spelling: "fm" does not cover "fm wide", which gives -1.
    // Several spellings may share a code, as the five for 3 do.
    static const Word words[] = {
        {"fm", 0},      {"am", 1},        {"wfm", 2}, {"nfm", 3},   {"fmn", 3},       {"fm narrow", 3},
        {"fm-n", 3},    {"fm-narrow", 3}, {"amn", 4}, {"am-n", 4},  {"am-narrow", 4}, {"am narrow", 4},
        {"LSB", 5},     {"USB", 6},       {"CW", 7},  {"CW-R", 8},  {"CW Narrow", 9}, {"CW-R Narrow", 10},
        {"Packet", 11}, {"DIGIT", 12},    {"dv", 13}, {"RTTY", 14}, {"RTTY-R", 15},   {"dr", 27},
        {"dn", 28},     {"vw", 29}};
    for (const Word& w : words)
        if (text.CmpNoCase(w.text) == 0)
            return w.mode;
    return -1;
}

// A leading digit follows a numbering that differs from the result: 4 gives 5 or 3 depending on
// the model, 5 gives 4, and 6, 7 and 8 give 9, 10 and 11. A leading 3 or 9 is not known and gives
// -1.
int CImportData::GetToneMode(const wxString& text) {
    const bool duplex = IsDuplexModel();
    if (FirstIs(text, {'0'}) || Is(text, {"off", "none"}))
        return 0;
    if (FirstIs(text, {'1'}) || Is(text, {"e", "enc", "Enc (Tone)", "encode", "ctcssenc", "ctcssencode",
                                          "ctcss enc", "ctcss encode", "tone", "t-tone", "t tone"}))
        return 1;
    if (FirstIs(text, {'2'}) || Is(text, {"ed",
                                          "dec",
                                          "decode",
                                          "enc\\dec",
                                          "enc-dec",
                                          "Enc-Dec (T-SQL)",
                                          "encode\\decode",
                                          "ctcssdec",
                                          "ctcssdecode",
                                          "ctcss dec",
                                          "ctcss decode",
                                          "ctcss enc\\dec",
                                          "ctcss encode\\decode",
                                          "squelch",
                                          "tonesquelch",
                                          "tone squelch",
                                          "tonesquel",
                                          "tone sque",
                                          "t sql",
                                          "tsql"}))
        return 2;
    if (Is(text, {"tsql(:)", "T Sql Beep"}))
        return 7;
    if (FirstIs(text, {'5'}) || Is(text, {"bell"}))
        return 4;
    if (Is(text, {"Rev TN"}))
        return 8;
    if (FirstIs(text, {'4'}) || BeginsWith(text, "dcs") || BeginsWith(text, "dtcs"))
        return duplex ? 5 : 3;
    // A duplex model has a separate code for this form; for the others it falls together with
    // plain DCS as 3.
    if (BeginsWith(text, "(:)d"))
        return duplex ? 6 : 3;
    if (Is(text, {"d"}))
        return 9;
    if (Is(text, {"T-DCS", "T DCS"}))
        return 10;
    if (Is(text, {"D-TSQL", "D TSQL", "D Tone"}))
        return 11;
    if (FirstIs(text, {'6'}))
        return 9;
    if (FirstIs(text, {'7'}))
        return 10;
    if (FirstIs(text, {'8'}))
        return 11;
    if (Is(text, {"D Code", "DCode"}))
        return 9;
    if (Is(text, {"Rev CTCSS"}))
        return 8;
    if (Is(text, {"ETSQ"}))
        return 12;
    if (Is(text, {"WX"}))
        return 13;
    if (Is(text, {"Pager"}))
        return 14;
    if (Is(text, {"User CTCSS"}))
        return 15;
    if (Is(text, {"Message"}))
        return 16;
    if (Is(text, {"T Sql R"}))
        return 17;
    if (Is(text, {"r-tone", "r tone"}))
        return 26;
    return -1;
}

int CImportData::GetSkip(const wxString& text) {
    if (FirstIs(text, {'0'}))
        return 0;
    // "on" and "off" refer to the skipping, so "on" gives 1, whereas "Scan" names the opposite and
    // gives 0.
    if (Is(text, {"on", "yes"}))
        return 1;
    if (Is(text, {"stop", "Scan", "off", "no"}))
        return 0;
    if (FirstIs(text, {'1'}) || Is(text, {"skip"}))
        return 1;
    // The prefix also takes shortened spellings such as "Pref. scan".
    if (FirstIs(text, {'2'}) || Is(text, {"Preferential scan", "pskip", "pscan", "p scan"}) ||
        BeginsWith(text, "Pref") || Is(text, {"select"}))
        return 2;
    if (Is(text, {"Memory"}))
        return 3;
    if (Is(text, {"Frequency"}))
        return 4;
    // A single letter ("S", "P") means skip in some lists and a selected channel in others.
    return -1;
}

// The match is exact in hertz: 8330 is known, 8333 is not. Since 0 is also the code of 5000, the
// result alone does not tell a 5 kHz step from an unknown one.
int CImportData::GetStep(long hz) {
    switch (hz) {
    case 2500:
        return 18;
    case 5000:
        return 0;
    case 6250:
        return 1;
    case 8330:
        return 12;
    case 9000:
        return 2;
    case 10000:
        return 3;
    case 12000:
    case 12500:
        return 4;
    case 15000:
        return 5;
    case 20000:
        return 6;
    case 25000:
        return 7;
    case 30000:
        return 8;
    case 50000:
        return 9;
    case 100000:
        return 10;
    case 200000:
        return 11;
    default:
        return 0;
    }
}

// Unknown words and empty text give 0 here, not -1, so the caller gets no sign that a word was not
// recognised. GetShowName and GetBank behave the same way.
int CImportData::GetDCSPolarity(const wxString& text) {
    if (Is(text, {"TN-RR"}))
        return 1;
    if (Is(text, {"TR-RN"}))
        return 2;
    if (Is(text, {"both r"}))
        return 3;
    return 0;
}

int CImportData::GetShowName(const wxString& text) {
    return BeginsWith(text, "show") || BeginsWith(text, "check") || FirstIs(text, {'1', 'Y'}) ||
                   Is(text, {"on", "large"})
               ? 1
               : 0;
}

int CImportData::GetBank(const wxString& text) {
    return Is(text, {"on"}) || FirstIs(text, {'1', 'Y', 'y'}) ? 1 : 0;
}

// Unlike GetBank, this tells a clear box from an unknown word: "off" gives 0, empty text gives -1.
int CImportData::GetCheckBox(const wxString& text) {
    if (Is(text, {"on", "yes"}) || FirstIs(text, {'1', 'Y', 'y'}))
        return 1;
    if (Is(text, {"off", "no"}) || FirstIs(text, {'0'}))
        return 0;
    return -1;
}

// Runs that shift evenly are computed, the scattered rest is listed as pairs, and whatever neither
// covers ends as 8. That is also the position of 88.5 Hz in kTones, so the result alone does not
// show that a tone was missing.
BYTE CImportData::AdjustCTCSSTone(BYTE tone, BYTE tableType) {
    auto mapped = [tone](std::initializer_list<std::pair<int, int>> pairs) -> BYTE {
        for (auto [from, to] : pairs)
            if (tone == from)
                return static_cast<BYTE>(to);
        return 8;
    };
    switch (tableType) {
    case 0:
        return tone;
    case 1:
        // Positions 26 to 38 spread out to 27 to 48; anything above 38 gives 8.
        if (tone <= 25)
            return tone;
        return mapped({{26, 27},
                       {27, 29},
                       {28, 31},
                       {29, 33},
                       {30, 35},
                       {31, 37},
                       {32, 40},
                       {33, 42},
                       {34, 43},
                       {35, 44},
                       {36, 46},
                       {37, 47},
                       {38, 48}});
    case 2:
        if (tone <= 27)
            return tone;
        // 28, 30 and 32 have no counterpart, so from 33 on the positions move down by three: 33
        // becomes 30 and 49 becomes 46.
        if (tone >= 33 && tone <= 49)
            return static_cast<BYTE>(tone - 3);
        return mapped({{29, 28}, {31, 29}});
    case 3:
        if (tone <= 25)
            return tone;
        // Eight positions from 26 to 39 have no counterpart, hence the shift by eight: 40 becomes
        // 32, right after the 31 that 37 maps to.
        if (tone >= 40 && tone <= 49)
            return static_cast<BYTE>(tone - 8);
        return mapped({{27, 26}, {29, 27}, {31, 28}, {33, 29}, {35, 30}, {37, 31}});
    case 4:
        if (tone == 0)
            return 0;
        // Position 1 has no counterpart, so the following ones move down by one. 9 is not in the
        // test and reaches 8, its shifted place, through the fallback.
        if ((tone >= 2 && tone <= 8) || (tone >= 10 && tone <= 25))
            return static_cast<BYTE>(tone - 1);
        return mapped({{27, 25},
                       {29, 26},
                       {31, 27},
                       {33, 28},
                       {35, 29},
                       {37, 30},
                       {40, 31},
                       {42, 32},
                       {43, 33},
                       {44, 34},
                       {46, 35},
                       {47, 36},
                       {48, 37}});
    case 5:
        // Here 62.5 Hz, last in kTones, comes first and the others move up by one: 50 gives 0 and
        // 0 gives 1.
        return tone == 50 ? 0 : static_cast<BYTE>(tone + 1);
    default:
        return 8;
    }
}
