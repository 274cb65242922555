// The "APRS" tab of the radio-menu settings window: station call sign and SSID, symbols, position,
// modem and data band, data port, digipeater path, message reply, ringers and pop-up, and the radio's
// message texts and groups. Every value lives in the settings record.
#pragma once

#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

class CAutoComboBox;
class CmEdit;
class wxTextCtrl;
namespace plat {
class CSpreadSheet;
class SpreadEvent;
} // namespace plat

inline constexpr UINT kAprsSettings1Template = 157;

class CAPRSSettings1 : public CScreens {
public:
    CAPRSSettings1();
    ~CAPRSSettings1() override;

    void LoadSettings() override;
    void StoreSettings() override;

    // Offsets in the settings record.
    static constexpr int kMyCallsign = 1130;
    static constexpr int kMySsid = 1136;
    static constexpr int kLatitude = 1138;
    static constexpr int kLongitude = 1143;
    static constexpr int kReplyCallsign = 1148;
    static constexpr int kReplySsid = 1154;
    static constexpr int kSymbols = 1156; // three 2-byte codes
    static constexpr int kUserSymbol = 1162;
    static constexpr int kWaypointFilter = 1221;
    static constexpr int kMessageTextInUse = 1218;
    static constexpr int kReplyText = 1250;
    static constexpr int kReplyTextSize = 68;
    static constexpr int kMessageGroups = 1378; // 9 of 10 bytes
    static constexpr int kPathAddresses = 1506; // 8 of 8 bytes
    static constexpr int kFullPath1 = 1570;
    static constexpr int kFullPath2 = 1634;
    static constexpr int kMessageTexts = 1762; // 8 of 16 bytes

protected:
    bool OnInitDialog() override;

private:
    CAutoComboBox* List(int id) const;
    wxTextCtrl* Edit(int id) const;
    void OnGridClick(plat::SpreadEvent& event);
    void OnEditFullPath(int offset, int textId);
    // A call-sign or text edit and an SSID list, written only when the user changed them.
    void StoreText(int editId, BYTE* field, int width);
    void StoreSsid(int listId, BYTE* code);

    plat::CSpreadSheet* m_messageTexts = nullptr;  // 1000
    plat::CSpreadSheet* m_messageGroups = nullptr; // 1002
    CmEdit* m_userSymbol = nullptr;
    CmEdit* m_latitude = nullptr;
    CmEdit* m_longitude = nullptr;
    bool m_bLoading = false;
};
