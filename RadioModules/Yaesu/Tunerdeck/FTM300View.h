// The FTM-300's channel grid: its five sheets, their rows and columns, the option lists that follow a
// channel's frequency, the cells it keeps outside the common columns, and its check of the tuning step.
#pragma once

#include <wx/string.h>

#include "RadioModules/Yaesu/Tunerdeck/BaseRadioView.h"

class CFTM300View : public CBaseRadioView {
public:
    CFTM300View();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    wxString GetVersionString() override;
    bool ButtonClick(LONG col, LONG row) override;
    bool CanChannelBeBlank(int channel, int sheet) override;
    void ClearingChannels(int first, int last) override;
    int GetBandForChannelAndSheet(int channel, int sheet) override;
    wxString GetChannelName(int channel, int sheet) override;
    wxString GetLocalComboList(int listId) override;
    wxString GetLocalHeader(int colId) override;
    wxString GetSheetName(int sheet) override;
    bool HandleImportRadioSpecificColumn(LONG colId, LONG row, const wxString& text) override;
    bool HandleToggledOperatingMode(DWORD rxHz, int value, BYTE* out, bool toCode) override;
    bool HandleToggledSteps(DWORD rxHz, int value, LONG row, BYTE* out, bool toCode) override;
    void LoadSheets() override;
    void OnRadioGetDataFrom() override;
    bool ShouldColumnBeHidden(int colId, int sheet) override;
    void SpecialColumnsInitRow(int row) override;
    void InitRowRecord(StdMemory* record) override;
    void SpecialColumnsFillRow(LONG row, StdMemory* record, bool all) override;
    void SpecialColumnsReadRow(LONG row, StdMemory* record) override;
    void ToggleOperatingModeList(DWORD rxHz, LONG row) override;
    void ToggleStepList(DWORD rxHz, LONG row) override;
    bool ValidateCell(LONG col, LONG row, bool report) override;
    short ValidateKeyPress(short key) override;
    wxString ValidateName(const wxString& name) override;
    wxString GetCableDeviceList(int index) override;
    wxString GetColumnTip(int colId) override;

private:
    // The list text for a table of codes (up to its first -1, at most capacity entries) with list id.
    wxString BuildList(const int32_t* codes, int capacity, int listId);

    wxString m_strModeList;
    wxString m_strAirModeList;
    wxString m_strStepList;
    wxString m_strLowStepList;
    wxString m_strAirStepList;
    wxString m_strNarrowStepList;

    wxDECLARE_DYNAMIC_CLASS(CFTM300View);
};
