// The "DTMF / Internet" tab: the DTMF auto-dialer with its nine memories, and the Internet-link settings
// (search set-up, repeater or preset frequency, the VHF and UHF preset frequencies, the DG-ID and the five
// categories of stored rooms with their tags).
#pragma once

#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

namespace plat {
class CSpreadSheet;
}
class wxTextCtrl;

inline constexpr UINT kDTMFSettingsTemplate = 137;

class CDTMFSettings : public CScreens {
public:
    CDTMFSettings();

    void LoadSettings() override;
    void StoreSettings() override;

    // The three bytes of a preset frequency: the part below 10 kHz coded in the first byte's high nibble,
    // five BCD digits of 10 kHz units after it.
    static DWORD DecodePresetFrequency(const BYTE* field);
    static void EncodePresetFrequency(BYTE* field, DWORD hz);
    // The key a DTMF cell takes for a typed one; 0 for one it drops.
    static int FilterDtmfKey(int key);

protected:
    bool OnInitDialog() override;

private:
    void StorePreset(int controlId, int offset, const wxString& message);
};
