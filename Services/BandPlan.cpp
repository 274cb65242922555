/*
 * Answers band-plan questions about frequencies in Hz and converts frequencies and option codes to
 * and from text. The data sits in constant tables in the anonymous namespace; the BandPlan methods
 * look things up in them and keep no state, so they can be called in any order. MegaHertz writes
 * the MHz texts for FormatFrequency and FormatListValue, and ReadHz reads them for ParseFrequency
 * and FindListIndex. GetComboList joins its entries with tabs, the same separator at which
 * FindListIndex splits.
 */
#include "Services/BandPlan.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace svc {
namespace {

// Indexed with 6 minus the number of decimals, this gives the Hz in one unit of the last place, so
// decimals must stay within 0 to 6.
constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Frequencies travel as LONG but are unsigned 32-bit Hz.
uint32_t Unsigned(LONG hz) {
    // 2,400,000,000 Hz arrives as -1,894,967,296, and the cast gives the original value back.
    return static_cast<uint32_t>(hz);
}

// A range of frequencies in Hz, both edges inside.
struct Range {
    uint32_t low;
    uint32_t high;
    bool Holds(uint32_t hz) const { return hz >= low && hz <= high; }
};

// The US amateur allocations; 60 m is its five channels (dial frequency to 2.8 kHz above).
constexpr Range kHamBands[] = {
    {135700, 137800},         {472000, 479000},         {1800000, 2000000},       {3500000, 4000000},
    {5330500, 5333300},       {5346500, 5349300},       {5357000, 5359800},       {5371500, 5374300},
    {5403500, 5406300},       {7000000, 7300000},       {10100000, 10150000},     {14000000, 14350000},
    {18068000, 18168000},     {21000000, 21450000},     {24890000, 24990000},     {28000000, 29700000},
    {50000000, 54000000},     {144000000, 148000000},   {219000000, 220000000},   {222000000, 225000000},
    {420000000, 450000000},   {902000000, 928000000},   {1240000000, 1300000000}, {2300000000, 2310000000},
    {2390000000, 2450000000}, {3300000000, 3500000000},
};

// The index of the amateur band of hz, or -1.
int HamBandOf(uint32_t hz) {
    // The bands do not overlap, so the first hit is the only one. CalcOffsetFrequency compares the
    // indexes, and there each 60 m channel counts as a band of its own.
    for (size_t i = 0; i < std::size(kHamBands); ++i)
        if (kHamBands[i].Holds(hz))
            return static_cast<int>(i);
    return -1;
}

// Bands with a standard repeater offset.
struct RepeaterBand {
    // The offset is only a distance in Hz; its direction comes from kDirections.
    Range band;
    uint32_t offset;
};
constexpr RepeaterBand kRepeaterBands[] = {
    {{144000000, 148000000}, 600000},
    {{222000000, 225000000}, 1600000},
    {{420000000, 450000000}, 5000000},
};

// Sub-bands with a usual direction, [low, high): repeater outputs and the inputs heard in reverse.
struct DirectionRange {
    // The upper edge is outside so that adjoining rows do not compete: 147,000,000 Hz gets 2 from
    // the row that starts there, not 1 from the row that ends there. The direction values are
    // codes of kDirectionNames.
    uint32_t low;
    uint32_t high;
    LONG direction;
};
constexpr DirectionRange kDirections[] = {
    {145100000, 145500000, 1}, {146000000, 146400000, 2}, {146600000, 147000000, 1},
    {147000000, 147400000, 2}, {147600000, 148000000, 1}, {223850000, 225000000, 1},
    {440000000, 445000000, 2}, {445000000, 450000000, 1},
};

// Code -> text of one combo list.
struct Entry {
    // Codes may have gaps, as in kModes from 22 to 27, so tables are searched by code and never
    // indexed by it.
    LONG code;
    const char* text;
};

constexpr Entry kDcsPolarities[] = {{0, "Both N"}, {1, "TN-RR"}, {2, "TR-RN"}, {3, "Both R"}};

constexpr Entry kDirectionNames[] = {{0, "Simplex"}, {1, "Minus"}, {2, "Plus"}, {3, "-DUP"},
                                     {4, "+DUP"},    {5, "Split"}, {6, "ARS"},  {7, "No Transmit"}};

constexpr Entry kModes[] = {
    {0, "FM"},      {1, "AM"},       {2, "WFM"},      {3, "FM Narrow"}, {4, "AM Narrow"},    {5, "LSB"},
    {6, "USB"},     {7, "CW"},       {8, "CW-R"},     {9, "CW Narrow"}, {10, "CW-R Narrow"}, {11, "Packet"},
    {12, "DIGIT"},  {13, "DV"},      {14, "RTTY"},    {15, "RTTY-R"},   {16, "FSK"},         {17, "FSK-R"},
    {18, "PKT-FM"}, {19, "PKT-LSB"}, {20, "PKT-USB"}, {21, "DD"},       {22, "WAM"},         {27, "DR"},
    {28, "DN"},     {29, "VW"},      {31, "DMR"},     {32, "Auto"},
};

constexpr Entry kSkips[] = {{0, "Off"}, {1, "Skip"}, {2, "Preferential"}, {3, "Memory"}, {4, "Frequency"}};

constexpr Entry kSteps[] = {
    {0, "5 kHz"},     {1, "6.25 kHz"}, {2, "9 kHz"},    {3, "10 kHz"}, {4, "12.5 kHz"}, {5, "15 kHz"},
    {6, "20 kHz"},    {7, "25 kHz"},   {8, "30 kHz"},   {9, "50 kHz"}, {10, "100 kHz"}, {11, "200 kHz"},
    {12, "8.33 kHz"}, {15, "1 kHz"},   {18, "2.5 kHz"}, {127, "Auto"},
};

constexpr Entry kToneModes[] = {
    {0, "None"},        {1, "Tone"},     {2, "T Sql"},    {3, "DCS"},       {4, "Bell"},
    {5, "DTCS"},        {6, "(:)DTCS"},  {7, "TSQL(:)"},  {8, "Rev CTCSS"}, {9, "D Code"},
    {10, "T DCS"},      {11, "D Tone"},  {12, "ETSQ"},    {13, "WX"},       {14, "Pager"},
    {15, "User CTCSS"}, {16, "Message"}, {17, "T Sql R"}, {26, "R Tone"},
};

constexpr Entry kPowers[] = {{0, "Low"},  {1, "Medium"}, {2, "High"}, {3, "Mid1"},
                             {4, "Mid2"}, {5, "Mid-L"},  {6, "Mid-H"}};

// The offset list's codes: 255 is the blank entry, the others standard offsets in Hz.
constexpr LONG kBlankOffsetCode = 255;
// The position in this array is the code, so inserting or reordering values changes what existing
// codes mean.
constexpr uint32_t kStandardOffsets[] = {100000,  500000,  600000,  1000000, 1600000,
                                         3000000, 5000000, 7600000, 12000000};

// CTCSS tones in tenths of Hz by index: the 50 standard tones, then 62.5 Hz.
constexpr int kCtcssTenths[] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
                                1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
                                1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
                                1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541, 625};

// Default column titles by column id.
struct Header {
    // The newline in a title splits it over two lines. Ids 27 to 50 have no row because
    // GetDefaultHeader builds their titles.
    LONG id;
    const char* title;
};
constexpr Header kHeaders[] = {
    {1, "Receive\nFrequency"},
    {2, "Transmit\nFrequency"},
    {3, "Offset\nFrequency"},
    {4, "Offset\nDirection"},
    {5, "Offset\nReverse"},
    {6, "Operating\nMode"},
    {7, "Name"},
    {8, "Show\nName"},
    {9, "Tone Mode"},
    {10, "CTCSS"},
    {11, "Rx\nCTCSS"},
    {12, "DCS"},
    {13, "Rx\nDCS"},
    {14, "DCS\nPolarity"},
    {15, "Tx\nPower"},
    {16, "Skip"},
    {17, "Step"},
    {18, "Mask"},
    {19, "Attenuator"},
    {20, "Tx\nInhibit"},
    {21, "ANI\nCode"},
    {22, "Pager"},
    {23, "Pager\nChannel"},
    {24, "Pager\nCode"},
    {25, "Flag 25"},
    {26, "Flag 26"},
    {51, "Bank"},
    {52, "Bank Channel\nNumber"},
    {53, "Comment"},
    {54, "Clock\nShift"},
    {55, "Half\nDev"},
    {56, "Option 56"},
    {57, "User\nTone"},
    {58, "Option 58"},
    {59, "Option 59"},
    {60, "AMS"},
    {61, "Memory\nGroup"},
    {68, "RX\nDGID"},
    {69, "TX\nDGID"},
    {70, "Option 70"},
    {71, "Tx\nStep"},
    {82, "Latitude"},
    {83, "Longitude"},
    {84, "Tx Operating\nMode"},
    {85, "UTC Offset"},
    {86, "Option 86"},
    {88, "Digital\nOption 88"},
    {90, "Digital\nOption 90"},
    {91, "Digital\nOption 91"},
    {92, "Digital\nFlag 92"},
    {93, "Digital\nFlag 93"},
    {94, "Digital\nFlag 94"},
    {97, "Color\nCode"},
    {98, "Digital\nOption 98"},
    {99, "Digital\nOption 99"},
    {101, "Digital\nOption 101"},
    {102, "Digital\nOption 102"},
    {103, "Digital\nFlag 103"},
};
// Id 27 becomes "Bank 1" and id 50 "Bank 24".
constexpr LONG kFirstBankColumn = 27, kLastBankColumn = 50;

// The text of code in a table, or the code as a number when the table lacks it.
template <size_t N> wxString TextOf(const Entry (&table)[N], LONG code) {
    for (const Entry& e : table)
        if (e.code == code)
            return e.text;
    return wxString::Format("%d", code);
}

// Whole MHz, the separator and `decimals` places, rounded to the nearest last place.
wxString MegaHertz(uint32_t hz, int decimals, wxUniChar separator) {
    // Keeps both indexes into kPow10 inside the table whatever the caller passes.
    decimals = std::clamp(decimals, 0, 6);
    const uint64_t unit = kPow10[6 - decimals];
    // Adding half a unit before dividing rounds to nearest, and a carry reaches the whole MHz. For
    // 145,996,000 Hz with 2 decimals the unit is 10,000, scaled is 14,600 and the text is
    // "146.00".
    const uint64_t scaled = (hz + unit / 2) / unit;
    // Without printf: the lists format two frequencies a row for tens of thousands of rows.
    const auto text = [](uint64_t value) {
        // A 64-bit value has at most 20 digits. std::to_chars writes no terminator, so the length
        // is passed along with the buffer.
        char digits[24];
        return wxString::FromAscii(digits,
                                   std::to_chars(std::begin(digits), std::end(digits), value).ptr - digits);
    };
    wxString s = text(scaled / kPow10[decimals]);
    if (decimals > 0) {
        const wxString fraction = text(scaled % kPow10[decimals]);
        // The remainder has lost its leading zeros, so they are put back: 5 with 2 decimals must
        // read "05".
        s << separator << wxString('0', decimals - fraction.length()) << fraction;
    }
    return s;
}

// Reads a frequency text (see IBandPlan.h) into Hz; nothing when it is not a frequency.
std::optional<uint32_t> ReadHz(const wxString& text) {
    wxString t = text;
    t.Trim(true).Trim(false);
    // The unit: M or k, Hz, or both, the z or the whole Hz left off as users type it ("600k", "1.6m").
    uint64_t unit = 0;
    // Walks back over trailing letters, so letters ends as the length of the numeric part: 3 for
    // "600k".
    size_t letters = t.length();
    while (letters > 0 && wxIsalpha(t[letters - 1]))
        --letters;
    if (letters < t.length()) {
        wxString rest = t.Mid(letters).Lower();
        unit = 1;
        // StartsWith stores what follows the prefix back into rest: "mhz" leaves "hz" and "m"
        // leaves nothing. Whatever remains must then be a form of Hz, or the text is refused.
        if (rest.StartsWith("m", &rest))
            unit = 1000000;
        else if (rest.StartsWith("k", &rest))
            unit = 1000;
        if (!rest.empty() && rest != "h" && rest != "hz")
            return std::nullopt;
        t.Truncate(letters);
        // Drops the blank between number and unit, as in "7.2 MHz", which the digit loop would
        // otherwise refuse.
        t.Trim(true);
    }
    uint64_t whole = 0;
    size_t wholeDigits = 0;
    bool separator = false;
    wxString fraction;
    for (wxUniChar c : t) {
        if (c >= '0' && c <= '9') {
            if (separator) {
                fraction << c;
            } else {
                // Twelve digits, leading zeros included, keep whole times a unit of 1,000,000
                // below 10^18, well within 64 bits.
                if (++wholeDigits > 12)
                    return std::nullopt;
                whole = whole * 10 + (c.GetValue() - '0');
            }
        } else if ((c == '.' || c == ',') && !separator) {
            // Point and comma both serve as the decimal separator, but only one may occur, so
            // "1,234.5" is refused rather than read with a thousands separator.
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // One digit on either side is enough: ".5" and "5." pass, while "." or a unit alone does not.
    if (wholeDigits == 0 && fraction.empty())
        return std::nullopt;
    // Without a unit the form of the number decides. "146.52" and "14" are read as MHz, while
    // "146520" has no separator and exceeds 99999, so it is read as kHz and gives 146,520,000 Hz.
    if (unit == 0)
        unit = separator || whole <= 99999 ? 1000000 : 1000;
    // The fraction in Hz, rounded at the first digit below one Hz.
    uint64_t part = 0;
    size_t places = 0;
    // Counts the decimal places that make up whole Hz: 6 for MHz, 3 for kHz and 0 for Hz.
    for (uint64_t u = unit; u > 1; u /= 10)
        ++places;
    // Missing digits count as zeros, so the "6" of "1.6m" becomes 600,000.
    for (size_t i = 0; i < places; ++i)
        part = part * 10 + (i < fraction.length() ? fraction[i].GetValue() - '0' : 0);
    if (fraction.length() > places && fraction[places] >= '5')
        ++part;
    // Rounding may have raised part to a full unit, and the sum carries it: "0.9999999" gives
    // 1,000,000 Hz.
    const uint64_t hz = whole * unit + part;
    // Keeps the result a non-negative LONG, so the highest frequency read is 2,147,483,647 Hz.
    if (hz > static_cast<uint64_t>(INT32_MAX))
        return std::nullopt;
    return static_cast<uint32_t>(hz);
}

// The about box: the title lines, the notice and OK.
class AboutDialog : public wxDialog {
public:
    // titleAndVersion holds lines separated by '|'. The first one names the dialog and is shown
    // larger and bold; without a '|' the whole text is that line. The controls and sizers made
    // with new end up owned by the dialog.
    AboutDialog(wxWindow* parent, const wxString& titleAndVersion, const wxString& notice)
        : wxDialog(parent, wxID_ANY, "About " + titleAndVersion.BeforeFirst('|')) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        bool first = true;
        // The final 0 turns off wxSplit's escape character, so a backslash in the text stays as it
        // is.
        for (const wxString& line : wxSplit(titleAndVersion, '|', 0)) {
            auto* label = new wxStaticText(this, wxID_ANY, line);
            if (first)
                label->SetFont(label->GetFont().Bold().Larger());
            column->Add(label, 0, wxBOTTOM, FromDIP(4));
            first = false;
        }
        if (!notice.empty()) {
            auto* text = new wxStaticText(this, wxID_ANY, notice);
            // Wrapping comes before the fit below, so that the dialog's height is taken from the
            // wrapped lines.
            text->Wrap(FromDIP(420));
            column->Add(text, 0, wxTOP, FromDIP(8));
        }
        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(column, 1, wxEXPAND | wxALL, FromDIP(12));
        all->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
        // Needs the complete layout, and centring in turn needs the size fixed here.
        SetSizerAndFit(all);
        CentreOnParent();
    }
};

} // namespace

void BandPlan::ShowAboutBox(const wxString& titleAndVersion, const wxString& notice) {
    // Without an application object or a top window the dialog simply has no parent.
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    AboutDialog dlg(parent, titleAndVersion, notice);
    dlg.ShowModal();
}

// Writes one entry per code in the order given, so the position of an entry in the text is the
// index of its code. An unknown code or list shows the number itself.
wxString BandPlan::GetComboList(const std::vector<LONG>& codes, LONG listId) {
    wxString out;
    for (size_t i = 0; i < codes.size(); ++i) {
        const LONG code = codes[i];
        if (i)
            out << '\t';
        switch (listId) {
        case 1:
            out << TextOf(kDcsPolarities, code);
            break;
        case 2:
            out << TextOf(kDirectionNames, code);
            break;
        case 3:
            // The blank entry is a single space, which FindListIndex trims and counts as 0 Hz. The
            // other codes are written with at least two decimals from 1 MHz up: code 4 gives "1.60
            // MHz" and code 2 gives "600 kHz".
            if (code == kBlankOffsetCode)
                out << ' ';
            else if (code >= 0 && code < static_cast<LONG>(std::size(kStandardOffsets)))
                out << FormatListValue(static_cast<LONG>(kStandardOffsets[code]), 2);
            else
                out << code;
            break;
        case 4:
            out << TextOf(kModes, code);
            break;
        case 8:
            out << TextOf(kSkips, code);
            break;
        case 9:
            out << TextOf(kSteps, code);
            break;
        case 10:
            out << TextOf(kToneModes, code);
            break;
        case 11:
            out << TextOf(kPowers, code);
            break;
        case 13:
            // Whole and tenth are split with integers, so no floating-point rounding is involved:
            // index 13 holds 1035 and gives "103.5".
            if (code >= 0 && code < static_cast<LONG>(std::size(kCtcssTenths)))
                out << wxString::Format("%d.%d", kCtcssTenths[code] / 10, kCtcssTenths[code] % 10);
            else
                out << code;
            break;
        default:
            out << code;
            break;
        }
    }
    return out;
}

// Returns the distance between the two frequencies and reports its direction through the
// reference; the first argument is ignored. Receiving on 146,940,000 and transmitting on
// 146,340,000 gives 600,000 with direction 1. If either frequency is 0, direction keeps the
// caller's value.
LONG BandPlan::CalcOffsetFrequency(LONG, LONG rxHz, LONG& direction, LONG txHz) {
    const uint32_t rx = Unsigned(rxHz), tx = Unsigned(txHz);
    if (rx == 0 || tx == 0)
        return 0;
    if (rx == tx) {
        // Equal frequencies are simplex, even if the caller passed split.
        direction = 0;
        return 0;
    }
    // The smaller is taken from the larger because an unsigned difference would wrap.
    const uint32_t offset = rx > tx ? rx - tx : tx - rx;
    const int rxBand = HamBandOf(rx), txBand = HamBandOf(tx);
    // Split stays split, and a pair in two different amateur bands becomes split. A frequency
    // outside the bands does not force it, so such a pair gets minus or plus.
    if (direction == 5 || (rxBand >= 0 && txBand >= 0 && rxBand != txBand))
        direction = 5;
    else
        direction = tx < rx ? 1 : 2;
    return static_cast<LONG>(offset);
}

wxString BandPlan::GetDefaultHeader(LONG columnId) {
    if (columnId >= kFirstBankColumn && columnId <= kLastBankColumn)
        return wxString::Format("Bank %d", columnId - kFirstBankColumn + 1);
    for (const Header& h : kHeaders)
        if (h.id == columnId)
            return h.title;
    // An id without a title yields an empty string.
    return wxString();
}

wxString BandPlan::FormatFrequency(LONG hz, LONG decimals, wxUniChar decimalSeparator) {
    // A zero separator character means the point.
    return MegaHertz(Unsigned(hz), decimals, decimalSeparator.GetValue() ? decimalSeparator : wxUniChar('.'));
}

LONG BandPlan::ParseFrequency(const wxString& text) {
    // A text that cannot be read and a typed zero both return 0.
    return static_cast<LONG>(ReadHz(text).value_or(0));
}

LONG BandPlan::GetStandardOffset(LONG hz) {
    for (const RepeaterBand& b : kRepeaterBands)
        if (b.band.Holds(Unsigned(hz)))
            return static_cast<LONG>(b.offset);
    return 0;
}

LONG BandPlan::GetStandardOffsetDirection(LONG hz) {
    const uint32_t f = Unsigned(hz);
    for (const DirectionRange& d : kDirections)
        if (f >= d.low && f < d.high)
            return d.direction;
    // Frequencies between the sub-bands are simplex: 146,520,000 lies above 146,400,000 and below
    // 146,600,000, so the answer is 0.
    return 0;
}

// Compares values and not spelling: 600000 finds "600 kHz" as well as "0.6 MHz". Returns the
// position of the first match, or -1 for no match, a negative value or an empty list.
LONG BandPlan::FindListIndex(const wxString& list, LONG value) {
    if (value < 0 || list.empty())
        return -1;
    LONG index = 0;
    size_t start = 0;
    while (true) {
        const size_t tab = list.find('\t', start);
        wxString entry = list.substr(start, tab == wxString::npos ? wxString::npos : tab - start);
        entry.Trim(true).Trim(false);
        // A blank entry stands for 0. An entry that is not a frequency never matches but still
        // advances the index.
        const std::optional<uint32_t> hz = entry.empty() ? std::optional<uint32_t>(0) : ReadHz(entry);
        if (hz && *hz == static_cast<uint32_t>(value))
            return index;
        // The end is tested after the comparison so that the entry behind the last tab is examined
        // too.
        if (tab == wxString::npos)
            return -1;
        start = tab + 1;
        ++index;
    }
}

wxString BandPlan::FormatListValue(LONG value, LONG format) {
    if (value < 0)
        return wxString();
    const uint32_t hz = Unsigned(value);
    if (hz < 1000000) {
        wxString s = wxString::Format("%u", hz / 1000);
        if (hz % 1000) {
            // The zeros in front count and are padded in, while those at the end are removed:
            // 5,025 Hz gives "5.025 kHz" and 6,250 Hz gives "6.25 kHz". The remainder is not 0
            // here, so a digit is always left.
            wxString fraction = wxString::Format("%03u", hz % 1000);
            while (fraction.EndsWith("0"))
                fraction.RemoveLast();
            s << '.' << fraction;
        }
        return s + " kHz";
    }
    // format is the least number of decimals. More are added until the last place divides the
    // value exactly, so MegaHertz has nothing to round: 146,532,500 with format 2 gives "146.5325
    // MHz".
    int decimals = std::clamp(static_cast<int>(format), 0, 6);
    while (decimals < 6 && hz % kPow10[6 - decimals] != 0)
        ++decimals;
    return MegaHertz(hz, decimals, '.') + " MHz";
}

LONG BandPlan::CalcTxFrequency(LONG rxHz, LONG offsetHz, LONG direction) {
    // 64-bit signed values let the sum and the difference go out of range without wrapping, so the
    // check below can see it.
    const int64_t rx = Unsigned(rxHz), offset = Unsigned(offsetHz);
    if (rx == 0)
        return 0;
    // Directions other than 1 to 4, split among them, transmit on the receive frequency.
    int64_t tx = rx;
    if (direction == 1 || direction == 3)
        tx = rx - offset;
    else if (direction == 2 || direction == 4)
        tx = rx + offset;
    // A transmit frequency below 0 Hz or beyond 32 bits is none.
    if (tx < 0 || tx > static_cast<int64_t>(UINT32_MAX))
        return 0;
    // A result above the signed range comes back as a negative LONG, which Unsigned restores.
    return static_cast<LONG>(static_cast<uint32_t>(tx));
}

void BandPlan::RunCommand(LONG) {}

bool BandPlan::IsHamFrequency(LONG hz) {
    // Band edges count as inside, so 144,000,000 and 148,000,000 are both amateur frequencies.
    return HamBandOf(Unsigned(hz)) >= 0;
}

Creation CreateBandPlanService() {
    return Creation(std::make_unique<BandPlan>());
}

} // namespace svc
