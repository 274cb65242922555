// The full digipeater path dialog: up to eight stations of an APRS path, each a call sign of up to six
// characters with an SSID, edited in place in the settings record's 56-byte path.
#pragma once

#include <array>

#include <wx/dialog.h>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

class CAutoComboBox;
class wxTextCtrl;

inline constexpr UINT kFullDigiPathTemplate = 183;
inline constexpr int kFullPathSize = 56;
inline constexpr int kFullPathEntries = 8;
inline constexpr int kFullPathEntrySize = 7;

class CFullDigiPath : public wxDialog {
public:
    explicit CFullDigiPath(wxWindow* parent);
    ~CFullDigiPath() override;

    // Runs the dialog on the caller's path: OK writes into it what the user changed, Escape nothing. IDOK or
    // IDCANCEL (also when the module holds no template).
    int EditPath(BYTE* path);
    // The path as one line: each station's call sign, "-n" when it has an SSID, and a blank. Also takes the
    // path as the dialog's working copy.
    wxString FormatPath(const BYTE* path);

    // Row i's call-sign edit and SSID list ids.
    static constexpr std::array<int, kFullPathEntries> kEditIds{1255, 1256, 1257, 1258,
                                                                1259, 1260, 1261, 1262};
    static constexpr std::array<int, kFullPathEntries> kListIds{1251, 1252, 1253, 1254,
                                                                1263, 1264, 1265, 1266};

private:
    bool SetUpControls();
    void OnOK(wxCommandEvent& event);

    BYTE* m_pPath = nullptr;
    std::array<BYTE, kFullPathSize> m_work{};
    wxWindow* m_parentWindow;
    std::array<wxTextCtrl*, kFullPathEntries> m_edits{};
    std::array<CAutoComboBox*, kFullPathEntries> m_lists{};
    tunerdeck::ShownValues m_shown;
};
