// What the APRS settings pages and the full digipeater path dialog share: the settings record's padded
// texts, SSID codes and their list rows, the APRS symbol table, the position records and the call-sign
// character filter.
#pragma once

#include <array>
#include <string>

#include <wx/string.h>

#include "Platform/Types.h"

class CAutoComboBox;
class wxTextCtrl;

namespace tunerdeck {

// The filler of text fields in the settings record; a field starting with it is empty.
inline constexpr BYTE kPadByte = 0xCA;

// The field's text: empty when its first byte is the filler, else up to the trailing fillers (a 0 byte
// ends it), from the ANSI code page.
wxString ReadPaddedText(const BYTE* field, int width);
// Fills the field with the filler and copies the text's ANSI bytes, cut to the width, without terminator.
void WritePaddedText(BYTE* field, const wxString& text, int width);

// SSID codes: 0-15 the SSID, '*' any SSID (list row 16), the filler none.
inline constexpr BYTE kSsidAny = '*';
int SsidCodeToIndex(BYTE code);
BYTE SsidIndexToCode(int index);

struct SsidRow {
    const char* code;
    const char* name;
};
extern const std::array<SsidRow, 16> kSsidRows;
inline constexpr SsidRow kSsidAnyRow{"**", "Any"};
// Fills an SSID list with the 16 rows, and the "Any" row when withAny.
void FillSsidList(CAutoComboBox& list, bool withAny);

struct AprsSymbol {
    const char* code; // symbol-table character, then the symbol character
    const char* name;
};
extern const std::array<AprsSymbol, 66> kAprsSymbols;
// The first table entry whose code begins with the two bytes; -1 when none does.
int FindSymbolIndex(const BYTE* code);

// Position records: 5 bytes (hemisphere bit 4 and, for a longitude, the hundreds of degrees in byte 0;
// BCD degrees and minutes; thousandths of a minute high byte first). A first byte of the filler is none.
inline constexpr int kPositionSize = 5;
// "N354136" (plain) or "N 35°41.36'" (decorated); empty for no position.
wxString FormatPosition(const BYTE* record, bool latitude, bool decorated);
void ParsePosition(BYTE* record, const wxString& text, bool latitude, bool decorated);

// The call-sign filter in front of an edit: typed letters become upper case, only letters, digits and
// Backspace get through, and gaining the focus selects the whole text.
void InstallCallsignFilter(wxTextCtrl& edit);

} // namespace tunerdeck
