// The "APRS Beacon" tab of the radio-menu settings window: when and how beacons go out (interval, fixed
// or SmartBeaconing with three parameter sets), which received beacons show and how far, display units,
// ringers and pop-ups, the call ringer's eight call signs and the five beacon status texts.
#pragma once

#include <array>
#include <vector>

#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

class CAutoComboBox;
class wxChoice;
class wxTextCtrl;
namespace plat {
class CSpreadSheet;
class SpreadEvent;
} // namespace plat

inline constexpr UINT kAprsBeaconTemplate = 180;

class CAPRSBeaconSetting : public CScreens {
public:
    CAPRSBeaconSetting();
    ~CAPRSBeaconSetting() override;

    void LoadSettings() override;
    void StoreSettings() override;

    // Offsets in the settings record.
    static constexpr int kRangeLimit = 1164; // 16 bits, high byte first
    static constexpr int kRateLimit = 1169;
    static constexpr int kLowSpeed = 1170;
    static constexpr int kStatusTextInUse = 1176;
    static constexpr int kRangeRinger = 1185;
    static constexpr int kSmartBeaconing = 1197; // 3 types of 7 values
    static constexpr int kCallRinger = 1698;     // 8 records of 8 bytes
    static constexpr int kStatusTexts = 13196;   // 5 records of 64 bytes

    // The SmartBeaconing edits by type (rows) and parameter (columns).
    static constexpr std::array<std::array<int, 7>, 3> kSmartEdits{{
        {1214, 1216, 1217, 1218, 1220, 1221, 1222},
        {1215, 1219, 1223, 1224, 1225, 1226, 1227},
        {1228, 1229, 1230, 1231, 1232, 1233, 1234},
    }};
    static constexpr std::array<int, 8> kCallRingerEdits{1307, 1256, 1257, 1258, 1259, 1260, 1261, 1262};
    static constexpr std::array<int, 8> kCallRingerLists{1251, 1252, 1253, 1254, 1263, 1264, 1265, 1266};

protected:
    bool OnInitDialog() override;

private:
    wxChoice* Choice(int id) const;
    wxTextCtrl* Edit(int id) const;
    // Reports a SmartBeaconing value outside its row's limits and puts the focus back on the edit.
    void CheckSmartValue(wxTextCtrl* edit, int parameter);
    void ShowSpeedUnits();
    void OnGridClick(plat::SpreadEvent& event);

    plat::CSpreadSheet* m_statusTexts = nullptr; // 1001
    std::vector<int> m_rangeLimitValues;         // the value of each "Range Limit" entry
    int m_selectedStatusRow = 0;                 // 1-5, 0 for none
    bool m_bLoading = false;
};
