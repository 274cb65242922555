// The real band-plan service: the US amateur band plan, frequency texts and the grid's list texts, as
// IBandPlan.h describes them.
#pragma once

#include "Services/IBandPlan.h"

namespace svc {

class BandPlan final : public IBandPlan {
public:
    void ShowAboutBox(const wxString& titleAndVersion, const wxString& notice) override;
    wxString GetComboList(const std::vector<LONG>& codes, LONG listId) override;
    LONG CalcOffsetFrequency(LONG setting, LONG rxHz, LONG& direction, LONG txHz) override;
    wxString GetDefaultHeader(LONG columnId) override;
    wxString FormatFrequency(LONG hz, LONG decimals, wxUniChar decimalSeparator) override;
    LONG ParseFrequency(const wxString& text) override;
    LONG GetStandardOffset(LONG hz) override;
    LONG GetStandardOffsetDirection(LONG hz) override;
    LONG FindListIndex(const wxString& list, LONG value) override;
    wxString FormatListValue(LONG value, LONG format) override;
    LONG CalcTxFrequency(LONG rxHz, LONG offsetHz, LONG direction) override;
    void RunCommand(LONG command) override;
    bool IsHamFrequency(LONG hz) override;
};

// The factory's creator of BandPlanService.
Creation CreateBandPlanService();

} // namespace svc
