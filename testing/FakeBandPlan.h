// A band plan for tests: plain, predictable answers for the 2 m and 70 cm bands, and a record of the calls
// that show something. Put in place with svc::ScopedServiceOverride(svc::BandPlanService, ...).
#pragma once

#include <cstdlib>
#include <string>

#include "Services/IBandPlan.h"

namespace suitetest {

class FakeBandPlan : public svc::IBandPlan {
public:
    // What ShowAboutBox and RunCommand were given, in call order.
    std::vector<wxString> calls;

    void ShowAboutBox(const wxString& titleAndVersion, const wxString& notice) override {
        calls.push_back("About:" + titleAndVersion + "|" + notice);
    }
    // "L<list>:<code>" for each code.
    wxString GetComboList(const std::vector<LONG>& codes, LONG listId) override {
        wxString out;
        for (size_t i = 0; i < codes.size(); ++i)
            out << (i ? "\t" : "") << "L" << listId << ":" << codes[i];
        return out;
    }
    LONG CalcOffsetFrequency(LONG, LONG rxHz, LONG& direction, LONG txHz) override {
        direction = txHz == rxHz ? 0 : (txHz < rxHz ? 1 : 2);
        return std::abs(txHz - rxHz);
    }
    wxString GetDefaultHeader(LONG columnId) override { return wxString::Format("Column %d", columnId); }
    // MHz with the given decimals, e.g. 145500000, 5, '.' -> "145.50000".
    wxString FormatFrequency(LONG hz, LONG decimals, wxUniChar decimalSeparator) override {
        wxString s = wxString::Format("%d", hz / 1000000);
        if (decimals > 0) {
            wxString frac = wxString::Format("%06d", hz % 1000000);
            s << decimalSeparator << frac.Left(std::min<LONG>(decimals, 6))
              << wxString('0', std::max<LONG>(0, decimals - 6));
        }
        return s;
    }
    // MHz with '.' or ',' as separator; 0 for anything else.
    LONG ParseFrequency(const wxString& text) override {
        wxString t = text;
        t.Replace(",", ".");
        double mhz = 0;
        if (!t.ToCDouble(&mhz) || mhz <= 0 || mhz > 2000)
            return 0;
        return static_cast<LONG>(mhz * 1000000 + 0.5);
    }
    LONG GetStandardOffset(LONG hz) override {
        if (hz >= 144000000 && hz < 148000000)
            return 600000;
        if (hz >= 420000000 && hz < 450000000)
            return 5000000;
        return 0;
    }
    LONG GetStandardOffsetDirection(LONG hz) override { return GetStandardOffset(hz) ? 1 : 0; }
    LONG FindListIndex(const wxString& list, LONG value) override {
        const wxString want = FormatListValue(value, 4);
        LONG i = 0;
        for (const wxString& entry : wxSplit(list, '\t', 0)) {
            if (entry == want)
                return i;
            ++i;
        }
        return -1;
    }
    // Offsets in MHz with two decimals.
    wxString FormatListValue(LONG value, LONG) override {
        return wxString::Format("%d.%02d", value / 1000000, (value % 1000000) / 10000);
    }
    LONG CalcTxFrequency(LONG rxHz, LONG offsetHz, LONG direction) override {
        return direction == 1 ? rxHz - offsetHz : direction == 2 ? rxHz + offsetHz : rxHz;
    }
    void RunCommand(LONG command) override { calls.push_back(wxString::Format("Command:%d", command)); }
    bool IsHamFrequency(LONG hz) override { return GetStandardOffset(hz) != 0; }
};

} // namespace suitetest
