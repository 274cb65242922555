// The two "Common" tabs of the settings window: the radio's general menu settings (bands A and B, timers,
// beep, clock, GPS, display, microphone keys, call sign and Bluetooth devices; squelch, bell, weather alert,
// pager, digital and audio options, recording, VOX and voice memory).
#pragma once

#include <array>

#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

namespace plat {
class CSpreadSheet;
}

inline constexpr UINT kCommonSettingsTemplate = 133;
inline constexpr UINT kCommonSettings2Template = 101;
inline constexpr int kBluetoothDeviceCount = 8;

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
    // The Bluetooth devices: stored only when the user changed a cell of their grid.
    void StoreDevices(plat::CSpreadSheet& grid);

    // The device entry each row of the grid shows, -1 for none.
    std::array<int, kBluetoothDeviceCount> m_deviceEntries{};
};

class CCommonSettings2 : public CScreens {
public:
    CCommonSettings2();

    void LoadSettings() override;
    void StoreSettings() override;
};
