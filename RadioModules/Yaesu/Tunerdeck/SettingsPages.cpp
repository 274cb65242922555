/*
 * Builds the settings window's pages with their tab titles in a fixed order and, during static
 * initialisation, gives the document a function that applies a setting file through a temporary
 * settings window object.
 */
#include "RadioModules/Yaesu/Tunerdeck/AprsBeaconSetting.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsSettings1.h"
#include "RadioModules/Yaesu/Tunerdeck/CommonSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/DTMFSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Transfer.h"
#include "RadioModules/Yaesu/Tunerdeck/GMSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/RadioSettingsWindow.h"
#include "Sheetbase/SuiteHelpers.h"

namespace tunerdeck {

namespace {

constexpr UINT IDS_COMMON_TAB = 5213;
constexpr UINT IDS_DTMF_TAB = 5223;
constexpr UINT IDS_APRS_TAB = 5239;
constexpr UINT IDS_APRS_BEACON_TAB = 5218;

// Before every send the document applies its current setting file through a window that is never shown.
const bool kApplierRegistered = [] {
    // The document's data is handed over by address as raw bytes, so the window object works on
    // the record itself; the object is gone again when the call ends.
    SetSettingFileApplier([](HWND owner, Ftm300DocumentData& data, const wxString& source) {
        CRadioSettings settings;
        settings.SetOwnerView(owner);
        settings.ApplySettingFile(reinterpret_cast<BYTE*>(&data), source);
    });
    return true;
}();

} // namespace

std::vector<SettingsPageEntry> MakeFtm300SettingsPages() {
    std::vector<SettingsPageEntry> pages;
    // Both common pages take one title string and are told apart by the number passed with it.
    pages.push_back({std::make_unique<CCommonSettings>(), DocGetResString(IDS_COMMON_TAB, 1)});
    pages.push_back({std::make_unique<CCommonSettings2>(), DocGetResString(IDS_COMMON_TAB, 2)});
    pages.push_back({std::make_unique<CDTMFSettings>(), DocGetResString(IDS_DTMF_TAB)});
    pages.push_back({std::make_unique<CAPRSSettings1>(), DocGetResString(IDS_APRS_TAB)});
    pages.push_back({std::make_unique<CAPRSBeaconSetting>(), DocGetResString(IDS_APRS_BEACON_TAB)});
    pages.push_back({std::make_unique<CGMSettings>(), "GM Settings"});
    return pages;
}

} // namespace tunerdeck
