// The band plan: frequencies as text and back, standard repeater offsets, list texts of the grid's combo
// columns, default column titles and the amateur-band test.
//
// What the callers rely on (the contract every implementation keeps):
// - Frequencies and offsets are unsigned 32-bit Hz carried in LONG. FormatFrequency, IsHamFrequency and
//   the offset operations read the bits as unsigned, so the grid's frequencies up to 3.6 GHz format right;
//   ParseFrequency answers at most 2,147,483,647 Hz (larger texts are not a frequency).
// - Frequency text: MHz with `decimals` places (1-6; the grid uses 5 unless set, offsets 3), rounded to
//   the nearest last place, the separator the caller passes ('.' when it passes 0): 145500000, 5, ','
//   -> "145,50000". ParseFrequency reads that text back and what users type or files hold:
//   "145.5", "145,5", " 146.52 ", "146." (MHz; a whole number up to 99999 is MHz too, a larger one kHz),
//   a number with a unit "12.5 kHz", "600 Khz", "1.60 MHz", "100 Hz" (any case, blanks allowed), the unit
//   shortened as users type it: "600k", "600kh", "1.6m", "1.6 Mh", "100h". Anything
//   else - empty, blank, signed, junk, two separators, too large - gives 0, which callers take as "no
//   frequency" (list views drop the row, a blank offset entry reads as 0).
// - Offset directions are the codes of the channel record: 0 Simplex, 1 Minus, 2 Plus, 3 -DUP, 4 +DUP,
//   5 Split, 6 ARS, 7 No Transmit. GetStandardOffsetDirection answers 0, 1 or 2; CalcTxFrequency takes
//   1 or 3 as minus, 2 or 4 as plus and any other code as "transmit on the receive frequency";
//   CalcOffsetFrequency answers the distance of the pair and 0 (equal), 1 (tx below), 2 (tx above) or 5
//   (rx and tx in two different amateur bands, or a pair the caller already calls Split); with rx or tx
//   0 there is no pair: offset 0, the code stays. The radio variant does not change the answer.
// - Standard offsets (US band plan): 2 m 600 kHz, 1.25 m 1.6 MHz, 70 cm 5 MHz over the whole band; 0
//   elsewhere. Directions by sub-band of the repeater output, none in simplex and weak-signal segments.
// - Combo lists (GetComboList): one text per code, in the caller's order, joined by tabs, no tab at the
//   end. List ids: 1 DCS polarity, 2 offset direction, 3 offset, 4 operating mode, 8 skip, 9 step,
//   10 tone mode, 11 power, 13 CTCSS tone; any other list id (0, 5, 6, 7, 14: module values and pager
//   lists) and any code a list does not know give the code as a decimal number.
//   - 3: code 255 is the blank entry " " that heads every offset list; codes 0-8 are 100 kHz, 500 kHz,
//     600 kHz, 1, 1.6, 3, 5, 7.6 and 12 MHz, written as FormatListValue(hz, 2) writes them ("600 kHz",
//     "1.60 MHz"); '.' is the separator (the grid puts the user's in).
//   - 9: codes 0-12 are 5, 6.25, 9, 10, 12.5, 15, 20, 25, 30, 50, 100, 200 and 8.33 kHz, 15 is 1 kHz,
//     18 2.5 kHz, 127 "Auto"; each text is "<kHz> kHz" and ParseFrequency reads it as that step in Hz.
//   - 13: the CTCSS tone table by index, 0-49 the 50 standard tones 67.0 ... 254.1 Hz in ascending order
//     (index 8 is 88.5), 50 is 62.5; texts with one decimal ("88.5").
//   - texts of modes, tone modes, powers, skips, directions and DCS polarities are those the import
//     parsers read back to the same codes.
// - FindListIndex: the position of the first entry of a tab-separated list (empty entries count) whose
//   text reads as the value in Hz; a blank entry stands for 0. -1 when none does.
// - FormatListValue(value, decimals): an offset as a list entry: below 1 MHz in kHz with as few decimals
//   as it needs ("600 kHz", "606.25 kHz"); from 1 MHz in MHz with at least `decimals` places and more
//   when the value needs them ("1.60 MHz"); '.' as separator. The band-edge dialog's "kind 4" is 4 places.
// - GetDefaultHeader: the English title of every column id of the channel record, the titles the import
//   also uses ("Receive\nFrequency", "Bank 1" ... "Bank 24"); 57 is "User\nTone"; the other columns whose
//   meaning is a radio's own get a neutral "Flag <id>" / "Option <id>" (digital ones "Digital\n..."); ids
//   only a module titles (62-67, 72-81) and unassigned ids give "".
// - ShowAboutBox: a modal about box; the first text's '|' start new lines (title, version), the second is
//   the legal notice. RunCommand: the service has no commands of its own; every number is accepted.
// - The method order and the ids below stay as they are: other components count on them.
#pragma once

#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Services/ServiceFactory.h"

namespace svc {

inline constexpr const char* IBandPlanId = "{C5F357A0-2324-44D3-BE63-2546E8C5AB78}";

class IBandPlan : public IService {
public:
    // Shows the product's about box modally with the title-and-version line and the legal notice.
    virtual void ShowAboutBox(const wxString& titleAndVersion, const wxString& notice) = 0;
    // The texts of the given codes of combo list listId, in the order of the codes, separated by tabs.
    virtual wxString GetComboList(const std::vector<LONG>& codes, LONG listId) = 0;
    // The offset of a receive/transmit pair; rewrites the direction code. setting is the radio variant.
    virtual LONG CalcOffsetFrequency(LONG setting, LONG rxHz, LONG& direction, LONG txHz) = 0;
    // The English title of a grid column by column id.
    virtual wxString GetDefaultHeader(LONG columnId) = 0;
    // The text of a frequency with the given decimal places (of MHz) and decimal separator.
    virtual wxString FormatFrequency(LONG hz, LONG decimals, wxUniChar decimalSeparator) = 0;
    // The frequency a text gives (as FormatFrequency writes it, or typed or imported); 0 when it is none.
    virtual LONG ParseFrequency(const wxString& text) = 0;
    // The usual repeater offset of the band of hz.
    virtual LONG GetStandardOffset(LONG hz) = 0;
    // The usual offset direction of the band of hz: 1 or 3 minus, 2 or 4 plus, 5 split, anything else none.
    virtual LONG GetStandardOffsetDirection(LONG hz) = 0;
    // The position of value's text in a tab-separated list; negative when it is not there.
    virtual LONG FindListIndex(const wxString& list, LONG value) = 0;
    // The text of a value as a list entry; format is the decimal places (the band-edge dialog's kind 4).
    virtual wxString FormatListValue(LONG value, LONG format) = 0;
    // The transmit frequency of a channel from receive frequency, offset and direction (0 simplex, 1 minus,
    // 2 plus).
    virtual LONG CalcTxFrequency(LONG rxHz, LONG offsetHz, LONG direction) = 0;
    // Runs one of the service's own commands (the host's command passes 0).
    virtual void RunCommand(LONG command) = 0;
    // True inside an amateur band.
    virtual bool IsHamFrequency(LONG hz) = 0;
};

} // namespace svc
