// The two "Common" tabs of the settings window: the radio's general menu settings (bands A and B, timers,
// beep, clock, GPS, display, microphone keys, call sign and Bluetooth devices; squelch, bell, weather alert,
// pager, digital and audio options, recording, VOX and voice memory).
#pragma once

#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

namespace plat {
class CSpreadSheet;
}

inline constexpr UINT kCommonSettingsTemplate = 133;
inline constexpr UINT kCommonSettings2Template = 101;

class CCommonSettings : public CScreens {
public:
    CCommonSettings();

    void LoadSettings() override;
    void StoreSettings() override;

    // The character the call-sign box takes for a typed one (upper case); 0 for one it drops.
    static wxChar FilterCallsignCharacter(wxChar typed);

protected:
    // Puts the last radio's identity byte into the record and sets up the call sign and the device grid.
    bool OnInitDialog() override;

private:
    plat::CSpreadSheet* Devices() const;
};

class CCommonSettings2 : public CScreens {
public:
    CCommonSettings2();

    void LoadSettings() override;
    void StoreSettings() override;
};
