// What the list windows do with one row, apart from any window: the band a frequency falls in, tone and
// code indexes of the channel record, the radio's name and comment from the chosen columns, the D-STAR
// repeater texts of a written channel, the frequency text of special rows, and what the user is told of rows
// that could not become channels.
#pragma once

#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Sheetbase/StdMemory.h"

namespace svc {
class IBandPlan;
}

namespace listmill {

// The band (1 to 8) of a frequency in Hz, and its name in the band filter.
int ClassifyBand(uint32_t hz);
wxString GetBandName(int band);

// The index (0 to 50) of a CTCSS tone text in the record's tone table; 8 (88.5 Hz) when it is not a tone.
int GetCtcssToneIndex(const wxString& text);
// The index (0 to 103) of a DCS code text ("023") among the standard codes; 0 when it is none.
int GetDcsCodeIndex(const wxString& text);
// The DCS code of a tone text ("... DCS(023) ...") when the flag is "Y": the code, "Yes" without one;
// empty for any other flag.
wxString FormatDcsText(const wxString& flag, const wxString& tone);

// A column title as a header: the Name source gets "(Name)", else the Comment source "(Comment)".
wxString DecorateHeader(const wxString& title, const wxString& nameSource, const wxString& commentSource);

// Puts a name text into the record: longer than 14 characters, 14 into the name, at most 10 more into the
// extension and the long-name bit set; else the whole text, extension and bit left alone. The show-name
// bit follows showNames for a non-empty name.
void ApplyName(StdMemory& rec, const wxString& nameText, bool showNames);
// The comment text, at most 80 characters.
void ApplyComment(StdMemory& rec, const wxString& commentText);

// The D-STAR repeater text of a written channel: the first 6 characters of the list's name, blanks to 8
// characters, the 8th the module letter of the band (C below 200 MHz, B below 500 MHz, else A), or "G"
// for the gateway.
wxString MakeRepeaterCall(const wxString& name6, uint32_t rxHz, bool gateway);

// The frequency text of a list row: a television row shows the audio carrier of its note ("Audio="), an
// AM broadcast row is in kHz; a frequency 50 Hz beside a 6.25 kHz step is moved onto it. lastText is the
// text of the previous call; a television row without an audio carrier shows its own frequency.
wxString GetRowFrequencyText(svc::IBandPlan& bandPlan, wxUniChar decimalSeparator, wxString& lastText,
                             const wxString& category, const wxString& frequency, const wxString& note);

// Why a chosen row did not become a channel of the radio document: the radio cannot hold its frequency, it
// is a digital voice (D-STAR) row the radio cannot take, or no channel was left past the last one.
enum class LeftOutReason { Frequency, Digital, NoRoom };

// A row left out, as the user knows it from the list, and why.
struct LeftOutRow {
    LeftOutReason reason;
    wxString text;
};

// The message that names the rows left out, grouped by why; lastChannel is the last channel there was room
// for. Empty when no row was left out.
wxString LeftOutMessage(const std::vector<LeftOutRow>& rows, long lastChannel);

} // namespace listmill
