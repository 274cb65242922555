/*
 * Turns the texts and frequencies of one list row into channel record values and into the texts
 * shown to the user. No state is kept between calls apart from the lastText string that the caller
 * of GetRowFrequencyText owns and passes in again. The table lookups answer unknown text with a
 * default index instead of failing, so a caller cannot tell it from a real match on that entry.
 * ApplyName and ApplyComment write straight into the caller's StdMemory record through CopyText,
 * and the other functions return their result.
 */
#include "Listmill/ListRows.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "Platform/Packed.h"
#include "Respack/Respack.h"
#include "Services/IBandPlan.h"
#include "Sheetbase/TemplateText.h"

namespace listmill {

namespace {

// Tones in tenths of a hertz, so 885 is 88.5 Hz. The position is the index that goes into the
// record, so entries must not be moved or sorted. The last one, 625, is out of ascending order,
// which rules out a binary search.
constexpr std::array<int, 51> kToneTable = {
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035, 1072, 1109, 1148,
    1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799,
    1835, 1862, 1899, 1928, 1966, 1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541, 625};

// The codes are written without their leading zero, because 023 in C++ would be an octal literal
// with the value 19. LeadingNumber reads "023" as 23, which matches.
constexpr std::array<int, 104> kDcsTable = {
    23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115, 116, 122, 125,
    131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223, 225, 226, 243, 244, 245, 246,
    251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315, 325, 331, 332, 343, 346, 351, 356, 364, 365,
    371, 411, 412, 413, 423, 431, 432, 445, 446, 452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526,
    532, 546, 565, 606, 612, 624, 627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};

// The leading whole number of a text (after blanks), and where the digits end. Capped so that a long
// run of digits cannot overflow.
long LeadingNumber(const wxString& text, size_t& end) {
    // Text without digits gives 0, with end just after the blanks. Past the cap the value stops
    // growing, but the loop still steps over the remaining digits so that end is right.
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    long value = 0;
    while (i < text.length() && text[i] >= '0' && text[i] <= '9') {
        if (value < 100000000)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    end = i;
    return value;
}

// The record is packed, so its text arrays may sit at odd offsets: write them byte by byte.
void CopyText(StdMemory& rec, size_t offset, size_t units, const wxString& text, size_t count) {
    // units is the size of the whole array with its terminator: the text may fill units - 1, and
    // the last unit is then set to zero.
    plat::WriteUtf16LE(rec.Bytes() + offset, units - 1, text.Left(count));
    plat::PutLE16(rec.Bytes() + offset + 2 * (units - 1), 0);
}

} // namespace

// Both ends of a range belong to it, and the ranges do not overlap. 146000000 gives 3, while
// 100000000 lies in a gap and 30000000 is just past the first test, so both give 8.
int ClassifyBand(uint32_t hz) {
    if (hz < 30000000u)
        return 1;
    if (hz >= 50000000u && hz <= 54000000u)
        return 2;
    if (hz >= 144000000u && hz <= 148000000u)
        return 3;
    if (hz >= 220000000u && hz <= 225000000u)
        return 4;
    if (hz >= 420000000u && hz <= 450000000u)
        return 5;
    if (hz >= 920000000u && hz <= 1000000000u)
        return 6;
    if (hz >= 1200000000u && hz <= 1500000000u)
        return 7;
    return 8;
}

// The blank that leads two of these names is part of the text, so a comparison with them must
// include it.
wxString GetBandName(int band) {
    switch (band) {
    case 1:
        return " 28MHz or Lower";
    case 2:
        return " 50MHz";
    case 3:
        return "144MHz";
    case 4:
        return "222MHz";
    case 5:
        return "420MHz";
    case 6:
        return "920MHz";
    case 7:
        return "1.2 GHz";
    default:
        return "General";
    }
}

int GetCtcssToneIndex(const wxString& text) {
    size_t end = 0;
    // Works in tenths like the table: "88.5" gives 88 * 10 = 880, then 5 is added for 885, which
    // is index 8. Digits after the first decimal are ignored.
    long value = LeadingNumber(text, end) * 10;
    if (end < text.length() && text[end] == '.' && end + 1 < text.length() && text[end + 1] >= '0' &&
        text[end + 1] <= '9')
        value += text[end + 1] - '0';
    if (value < 670)
        value *= 10;
    const auto it = std::find(kToneTable.begin(), kToneTable.end(), value);
    return it == kToneTable.end() ? 8 : static_cast<int>(it - kToneTable.begin());
}

int GetDcsCodeIndex(const wxString& text) {
    size_t end = 0;
    const long value = LeadingNumber(text, end);
    const auto it = std::find(kDcsTable.begin(), kDcsTable.end(), value);
    return it == kDcsTable.end() ? 0 : static_cast<int>(it - kDcsTable.begin());
}

wxString FormatDcsText(const wxString& flag, const wxString& tone) {
    wxString f = flag;
    // Trailing blanks go first, so "Y  " counts as "Y"; a leading blank or a small "y" does not.
    f.Trim(true);
    if (f != "Y")
        return wxString();
    const size_t open = tone.find("DCS(");
    if (open != wxString::npos) {
        const size_t close = tone.find(')', open + 4);
        // The 4 is the length of "DCS(". For "DCS(023)" open is 0 and close is 7, which leaves 7 -
        // 0 - 4 = 3 characters, "023". Without a closing bracket the answer falls through to
        // "Yes".
        if (close != wxString::npos)
            return tone.substr(open + 4, close - open - 4);
    }
    return "Yes";
}

wxString DecorateHeader(const wxString& title, const wxString& nameSource, const wxString& commentSource) {
    wxString marker;
    if (title == nameSource)
        marker = "\n(Name)";
    else if (title == commentSource)
        marker = "\n(Comment)";
    else
        return title;
    // The titles were compared with their own line breaks still in place. These become blanks only
    // now, so that the marker alone stands on the second line.
    wxString header = title;
    header.Replace("\n", " ");
    return header + marker;
}

void ApplyName(StdMemory& rec, const wxString& nameText, bool showNames) {
    if (nameText.length() > 14) {
        CopyText(rec, offsetof(StdMemory, name), std::extent_v<decltype(StdMemory::name)>, nameText, 14);
        // Mid(14) goes on where the name field stopped: a name of 20 characters puts 14 into the
        // name and 6 here.
        CopyText(rec, offsetof(StdMemory, nameExtension), std::extent_v<decltype(StdMemory::nameExtension)>,
                 nameText.Mid(14), 10);
        rec.longName = 1;
    } else {
        CopyText(rec, offsetof(StdMemory, name), std::extent_v<decltype(StdMemory::name)>, nameText, 14);
    }
    // An empty name clears the bit even when showNames is true.
    rec.showName = (!nameText.empty() && showNames) ? 1 : 0;
}

void ApplyComment(StdMemory& rec, const wxString& commentText) {
    CopyText(rec, offsetof(StdMemory, comment), std::extent_v<decltype(StdMemory::comment)>, commentText, 80);
}

wxString MakeRepeaterCall(const wxString& name6, uint32_t rxHz, bool gateway) {
    wxString call = name6.Left(6);
    // At most 6 characters are left, so at least 2 blanks are added and the length is exactly 8.
    // That makes call[7] below a valid position: "ABC" at 145000000 Hz becomes "ABC", four blanks
    // and "C".
    call.Pad(8 - call.length());
    wxUniChar letter = 'A';
    if (gateway)
        letter = 'G';
    else if (rxHz < 200000000u)
        letter = 'C';
    else if (rxHz < 500000000u)
        letter = 'B';
    call[7] = letter;
    return call;
}

wxString GetRowFrequencyText(svc::IBandPlan& bandPlan, wxUniChar decimalSeparator, wxString& lastText,
                             const wxString& category, const wxString& frequency, const wxString& note) {
    // Each branch sets lastText before it is parsed, so the text of the previous call is not used
    // here. For the note "Audio=59.75 x" the 6 skips "Audio=" and the text ends at the blank,
    // giving "59.75".
    if (category == "TV Broadcast") {
        const size_t at = note.find("Audio=");
        if (at != wxString::npos)
            lastText = note.Mid(at + 6).BeforeFirst(' ');
        else
            lastText = frequency;
    } else if (category == "AM Commercial") {
        lastText = wxString::Format("%s Khz", frequency);
    } else {
        lastText = frequency;
    }
    // The band plan answers at most 2^31 - 1 Hz, so the sum below stays within 32 bits.
    uint32_t hz = static_cast<uint32_t>(bandPlan.ParseFrequency(lastText));
    // Only remainders of exactly 50 and 6200 are moved: 155006300 leaves 50 and goes down to
    // 155006250, and 155006200 leaves 6200 and goes up to the same step. Other remainders stay as
    // they are.
    const uint32_t r = hz % 6250u;
    if (r == 50)
        hz -= 50;
    else if (r == 6200)
        hz += 50;
    return bandPlan.FormatFrequency(static_cast<LONG>(hz), 5, decimalSeparator);
}

wxString LeftOutMessage(const std::vector<LeftOutRow>& rows, long lastChannel) {
    constexpr UINT IDS_ROWS_LEFT_OUT = 32862;
    constexpr UINT IDS_LEFT_OUT_FREQUENCY = 32863;
    constexpr UINT IDS_LEFT_OUT_DIGITAL = 32864;
    constexpr UINT IDS_LEFT_OUT_NO_ROOM = 32867;
    // The most rows the message names for one reason; the count says how many there are.
    constexpr size_t kNamed = 10;
    if (rows.empty())
        return {};
    wxString text = sheetbase::FillFields(GetResString(IDS_ROWS_LEFT_OUT), {rows.size()});
    // Builds the paragraph of one reason and appends it to text, so the order of the calls below
    // is the order of the paragraphs.
    const auto section = [&](LeftOutReason reason, const auto& fill) {
        wxString list;
        size_t count = 0;
        for (const LeftOutRow& row : rows) {
            if (row.reason != reason)
                continue;
            // With 12 rows the first 10 are named, the 11th adds a single "..." line and the 12th
            // is only counted, so the paragraph still reports 12.
            if (count < kNamed)
                list << "\n" << row.text;
            else if (count == kNamed)
                list << "\n...";
            ++count;
        }
        if (count != 0)
            text << "\n\n" << fill(count, list);
    };
    section(LeftOutReason::Frequency, [](size_t count, const wxString& list) {
        return sheetbase::FillFields(GetResString(IDS_LEFT_OUT_FREQUENCY), {count, list});
    });
    section(LeftOutReason::Digital, [](size_t count, const wxString& list) {
        return sheetbase::FillFields(GetResString(IDS_LEFT_OUT_DIGITAL), {count, list});
    });
    // This template takes the last channel as its first field, before the count and the list.
    section(LeftOutReason::NoRoom, [lastChannel](size_t count, const wxString& list) {
        return sheetbase::FillFields(GetResString(IDS_LEFT_OUT_NO_ROOM), {lastChannel, count, list});
    });
    return text;
}

} // namespace listmill
