// The band plan: frequencies as text and back, standard repeater offsets, list texts of the grid's combo
// columns, default column titles and the amateur-band test. Frequencies and offsets are 32-bit Hz.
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
    // The texts of the given codes of combo list listId (2 offset direction, 3 offset, 4 mode, 8 skip, 9
    // step, 10 tone mode, 11 power, 13 CTCSS tone), in the order of the codes, separated by tabs.
    virtual wxString GetComboList(const std::vector<LONG>& codes, LONG listId) = 0;
    // The offset of a receive/transmit pair for the radio type setting; rewrites the direction code.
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
    // The text of a value as a list entry; format is the kind (4 = offset) or the decimal places.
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
