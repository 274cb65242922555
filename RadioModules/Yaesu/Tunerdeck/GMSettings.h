// The "GM Settings" tab: the DP-ID list (up to 24 stations, each a call sign with its radio ID) and the ten
// group messages.
#pragma once

#include <array>

#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

namespace plat {
class CSpreadSheet;
}

inline constexpr UINT kGMSettingsTemplate = 105;
inline constexpr int kGmStationCount = 24;

class CGMSettings : public CScreens {
public:
    CGMSettings();

    void LoadSettings() override;
    void StoreSettings() override;

    // The DP-ID grid's buttons.
    void OnInsert();
    void OnDelete();
    void OnClearAll();

protected:
    bool OnInitDialog() override;

private:
    plat::CSpreadSheet* Stations() const;
    plat::CSpreadSheet* Messages() const;
    // The first row of the DP-ID grid's selection.
    int SelectedRow() const;
    // The DP-ID list: stored only when the user changed a cell of its grid.
    void StoreStations(plat::CSpreadSheet& grid);

    // The list entry each DP-ID row shows, -1 for none; and whether the buttons moved rows since the last
    // load or store.
    std::array<int, kGmStationCount> m_stationEntries{};
    bool m_bStationsMoved = false;
};
