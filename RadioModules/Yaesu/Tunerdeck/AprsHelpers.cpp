/*
 * Converts between the byte formats of APRS settings and what dialogs show: padded text, SSID
 * codes, symbol codes and positions. The readers and writers come in pairs that must agree on the
 * layout, with kPadByte marking an empty field in both directions. The SSID table, the list filled
 * from it and the two SSID conversions share one index order. InstallCallsignFilter stands apart
 * and restricts typing in an edit to call sign characters.
 */
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"

#include <cstring>

#include <wx/textctrl.h>

#include "Platform/Ansi.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"
#include "Sheetbase/ComboControls.h"

namespace tunerdeck {

// The index is the SSID itself, 0 to 15, so the order of the rows must not change.
const std::array<SsidRow, 16> kSsidRows{{
    {"Non", "Home Statiion"},
    {" -1", "Digipeater"},
    {" -2", "Digipeater"},
    {" -3", "Digipeater"},
    {" -4", "HF to VHF Gateway"},
    {" -5", "IGate"},
    {" -6", "Operation via Satellite"},
    {" -7", "Handheld"},
    {" -8", "Maritime Mobile"},
    {" -9", "Mobile"},
    {" -10", "Operation via Internet"},
    {" -11", "APRS touch-tone User"},
    {" -12", "Portable Units"},
    {" -13", "No Used"},
    {" -14", "Trackers"},
    {" -15", "HF Operation"},
}};

// The first two characters of a code are what FindSymbolIndex compares, and the position here is
// the index it returns; inserting an entry shifts the index of those behind it. A doubled
// backslash in the source is one character.
const std::array<AprsSymbol, 66> kAprsSymbols{{
    {"/#", "Digi"},
    {"/&", "HF Gateway"},
    {"/'", "Small Aircraft"},
    {"/-", "House QTH (VHF)"},
    {"/.", "X"},
    {"/0", "Circle"},
    {"/:", "Fire"},
    {"/;", "Campground"},
    {"/<", "Motorcycle"},
    {"/>", "Car"},
    {"/C", "Canoe"},
    {"/E", "Eyeball"},
    {"/I", "TCP/IP"},
    {"/K", "School"},
    {"/O", "Balloon"},
    {"/P", "Police"},
    {"/R", "Rec Vehicle"},
    {"/T", "SSTV"},
    {"/U", "Bus"},
    {"/V", "ATV"},
    {"/W", "NWS Site"},
    {"/X", "Helicopter"},
    {"/Y", "Yacht (sailboat)"},
    {"/[", "Human/Person"},
    {"/\\", "Triangle (DF)"},
    {"/^", "Large Aircraft"},
    {"/_", "Weather Station"},
    {"/a", "Ambulance"},
    {"/b", "Bicycle"},
    {"/f", "Fire Truck"},
    {"/g", "Glider"},
    {"/j", "Jeep"},
    {"/k", "Truck"},
    {"/m", "Mic-E Repeater"},
    {"/r", "Repeater"},
    {"/s", "Ship (powerboat)"},
    {"/u", "Truck (18 wheel)"},
    {"/v", "Van"},
    {"/y", "YAGI @ QTH"},
    {"\\#", "Overlay DIGI"},
    {"\\&", "Overlay Gate"},
    {"\\-", "House (HF)"},
    {"\\.", "Ambiguous"},
    {"\\0", "Circle"},
    {"E0", "Echolink"},
    {"I0", "IRLP"},
    {"S0", "Staging Area"},
    {"W0", "Wires"},
    {"\\;", "Park/Picnic Area"},
    {"\\=", "APRStt"},
    {"\\>", "Overlayed Car"},
    {"\\K", "Kenwood HT"},
    {"\\W", "NWS Site"},
    {"\\Y", "Radio & Devices"},
    {"AY", "Alinco Radios"},
    {"IY", "Icom Radios"},
    {"KY", "Kenwood Radios"},
    {"YY", "Yaesu Radios"},
    {"\\^", "Aircraft"},
    {"\\_", "WX Site"},
    {"\\m", "Value Sign"},
    {"\\n", "Overlay Traingle"},
    {"\\s", "Overlay Ship"},
    {"\\u", "Overlayed Truck"},
    {"\\v", "Overlayed Van"},
    {"\\x", "Obstruction"},
}};

// A filler in the first byte makes the whole field empty, whatever follows. Otherwise "AB" and
// four fillers in a field of width 6 give a length of 2.
wxString ReadPaddedText(const BYTE* field, int width) {
    if (width <= 0 || field[0] == kPadByte)
        return wxString();
    // Only the trailing fillers are padding; one inside the text is a character.
    int length = width;
    while (length > 0 && field[length - 1] == kPadByte)
        --length;
    return ReadAnsiField(field, length, 0);
}

// Writes no more than the given width, filling up with the byte that ReadPaddedText strips; a
// width of 0 or less leaves the field alone.
void WritePaddedText(BYTE* field, const wxString& text, int width) {
    if (width > 0)
        WriteAnsiField(field, width, text, kPadByte);
}

// Codes 0 to 15 are their own index and the "any" code becomes 16. Any other code gives -1,
// meaning no entry.
int SsidCodeToIndex(BYTE code) {
    if (code == kSsidAny)
        return 16;
    return code < 16 ? code : -1;
}

// Reverses SsidCodeToIndex, except that -1 turns into the filler: an unknown code does not survive
// the round trip, so callers should store only a selection that was changed.
BYTE SsidIndexToCode(int index) {
    if (index == -1)
        return kPadByte;
    if (index == 16)
        return kSsidAny;
    return static_cast<BYTE>(index);
}

// The 16 SSIDs come first and "any" last, which puts it at index 16, as both conversions expect.
void FillSsidList(CAutoComboBox& list, bool withAny) {
    for (const SsidRow& row : kSsidRows)
        list.AddRow(row.code, {row.name});
    if (withAny)
        list.AddRow(kSsidAnyRow.code, {kSsidAnyRow.name});
}

// Reads exactly two bytes from code, which needs no terminator. Returns the first match, or -1 if
// there is none.
int FindSymbolIndex(const BYTE* code) {
    for (size_t i = 0; i < kAprsSymbols.size(); ++i) {
        const std::string ansi = plat::StringToAnsi(wxString::FromUTF8(kAprsSymbols[i].code));
        if (ansi.size() >= 2 && static_cast<BYTE>(ansi[0]) == code[0] &&
            static_cast<BYTE>(ansi[1]) == code[1])
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// One decimal digit per half byte: 0x45 is 45. Half bytes above 9 are not rejected, so 0x1A yields
// 20.
int Bcd(BYTE value) {
    return (value >> 4) * 10 + (value & 0x0F);
}

// Keeps the last two decimal digits only: 45 becomes 0x45 and 123 becomes 0x23. Hundreds have to
// be stored elsewhere, as ParsePosition does.
BYTE ToBcd(int value) {
    return static_cast<BYTE>(((value / 10) % 10) << 4 | (value % 10));
}

// The decimal number of a run of characters; a character that is no digit counts as 0.
int Digits(const wxString& text, size_t from, size_t count) {
    // Positions past the end of the text also count as 0, so "4x" and "4" both read as 40 over two
    // characters.
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const wxUniChar c = i < text.length() ? text[i] : wxUniChar('0');
        value = value * 10 + (c >= '0' && c <= '9' ? static_cast<int>(c.GetValue() - '0') : 0);
    }
    return value;
}

} // namespace

// Byte 0 holds the south/west flag (0x10) and, for longitude, the hundreds of degrees; bytes 1 and
// 2 are degrees and minutes in BCD; bytes 3 and 4 are thousandths of a minute in binary, high byte
// first. Longitude 0x11 0x39 0x44 0x02 0x37 reads as W, 139 degrees, 44 minutes and 567
// thousandths, undecorated "W1394456".
wxString FormatPosition(const BYTE* record, bool latitude, bool decorated) {
    if (record[0] == kPadByte)
        return wxString();
    const bool southOrWest = (record[0] & 0x10) != 0;
    const char hemisphere = latitude ? (southOrWest ? 'S' : 'N') : (southOrWest ? 'W' : 'E');
    int degrees = Bcd(record[1]);
    if (!latitude)
        degrees += 100 * (record[0] & 0x0F);
    const int minutes = Bcd(record[2]);
    // The third decimal is cut off, not rounded: 567 thousandths show as 56.
    const int hundredths = ((record[3] << 8) | record[4]) / 10;
    if (decorated)
        return wxString::Format(latitude ? wxString::FromUTF8("%c %02d°%02d.%02d'")
                                         : wxString::FromUTF8("%c %03d°%02d.%02d'"),
                                hemisphere, degrees, minutes, hundredths);
    return wxString::Format(latitude ? "%c%02d%02d%02d" : "%c%03d%02d%02d", hemisphere, degrees, minutes,
                            hundredths);
}

void ParsePosition(BYTE* record, const wxString& text, bool latitude, bool decorated) {
    // Filling first means an empty text leaves a record that FormatPosition shows as empty again.
    std::memset(record, kPadByte, kPositionSize);
    if (text.empty())
        return;
    wxString plain = text;
    if (decorated) {
        // Picks the digits out of the fixed columns of the decorated form, skipping the
        // separators; a blank left in a digit place becomes 0.
        auto part = [&](size_t from, size_t count) {
            wxString digits = text.Mid(from, count);
            digits.Replace(" ", "0");
            return digits;
        };
        plain = wxString(text[0]) +
                (latitude ? part(2, 2) + part(5, 2) + part(8, 2) : part(2, 3) + part(6, 2) + part(9, 2));
    }
    const size_t degreeDigits = latitude ? 2 : 3;
    // Hemisphere, degrees, two digits of minutes and three decimals. Texts with two decimals get a
    // 0 appended, which turns hundredths into thousandths: "N353912" becomes "N3539120", so 12 is
    // stored as 120.
    const size_t length = 1 + degreeDigits + 2 + 3;
    while (plain.length() < length)
        plain += '0';
    const wxUniChar hemisphere = plain[0];
    // Only a capital S or W sets the flag; any other first character means north or east.
    record[0] = (latitude ? hemisphere == 'S' : hemisphere == 'W') ? 0x10 : 0x00;
    int degrees = Digits(plain, 1, degreeDigits);
    // A BCD byte has room for two digits, so 139 puts 1 into the low half of byte 0, beside the
    // flag, and leaves 39 for byte 1.
    if (degrees >= 100) {
        record[0] |= static_cast<BYTE>((degrees / 100) & 0x0F);
        degrees %= 100;
    }
    record[1] = ToBcd(degrees);
    record[2] = ToBcd(Digits(plain, 1 + degreeDigits, 2));
    const int thousandths = Digits(plain, 3 + degreeDigits, 3);
    // Three digits reach 999, more than one byte holds, hence the two bytes.
    record[3] = static_cast<BYTE>(thousandths >> 8);
    record[4] = static_cast<BYTE>(thousandths & 0xFF);
}

void InstallCallsignFilter(wxTextCtrl& edit) {
    wxTextCtrl* control = &edit;
    edit.Bind(wxEVT_SET_FOCUS, [control](wxFocusEvent& event) {
        event.Skip();
        // Selecting is put off until the focus event is over, so the control's own focus handling
        // does not undo it.
        control->CallAfter([control] { control->SelectAll(); });
    });
    edit.Bind(wxEVT_CHAR, [control](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const wxChar typed = static_cast<wxChar>(event.GetUnicodeKey());
        // Keys that type nothing (caret keys, Delete) and the dialog's own keys keep their meaning.
        if (typed == WXK_NONE || key == WXK_TAB || key == WXK_RETURN || key == WXK_ESCAPE ||
            key == WXK_BACK) {
            event.Skip();
            return;
        }
        // Only ASCII is converted, so a foreign letter whose capital happens to be an ASCII one is
        // still turned away.
        const wxChar upper = typed < 0x80 ? static_cast<wxChar>(wxToupper(typed)) : typed;
        const bool allowed = (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9');
        // Returning without Skip swallows the key, so nothing is typed.
        if (!allowed || event.ControlDown() || event.AltDown())
            return;
        // Inserts the capital in place of the key's own character, replacing any selected text;
        // the event is not skipped, or the letter would appear twice.
        control->WriteText(wxString(upper));
    });
}

} // namespace tunerdeck
