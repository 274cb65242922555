// The words other programs' channel lists use for offsets, tones, powers, scan and the like, turned into
// the value codes of the channel record. The import callback makes one object per record.
#pragma once

#include <wx/string.h>

#include "Platform/Types.h"

// A receive frequency moved onto the 6.25 kHz raster when it is 50 Hz off it.
inline LONG SnapToRaster(LONG hz) {
    const LONG r = hz % 6250;
    if (r == 50)
        return hz - 50;
    if (r == 6200)
        return hz + 50;
    return hz;
}

class CImportData {
public:
    CImportData() = default;
    CImportData(const CImportData&) = default;
    CImportData& operator=(const CImportData&) = default;
    virtual ~CImportData();

    // The view's model letter; 'I' or 'i' makes the direction and tone-mode parsers give duplex codes.
    void SetModel(wxChar letter) { m_chModel = letter; }

    // 0 Simplex, 1 Minus, 2 Plus, 3 -DUP, 4 +DUP, 5 Split, 7 No Transmit; -2 work out from the
    // frequencies; -1 not recognised.
    int GetOffsetDirection(const wxString& text);
    // 0 Low, 1 Medium, 2 High, 3 Mid1, 4 Mid2, 5 Mid-L, 6 Mid-H; -1 for watts and for words it does not know.
    int GetTxPower(const wxString& text);
    // The index in the 51-entry tone table of a tone in hertz ("88.5", "885", "67"); -1 when not a tone.
    int GetCTCSSNdx(const wxString& text);
    // The index among the 104 standard DCS codes; -1 when not one of them.
    int GetDCSNdx(const wxString& text);
    // Operating mode, tone mode, skip (0 none, 1 skip, 2 preferential or selected, 3 memory, 4 frequency)
    // and check box (1 checked, 0 clear): -1 for a word they do not know, so that no guess stands in for
    // the list's value.
    int GetReceiveMode(const wxString& text);
    int GetToneMode(const wxString& text);
    int GetSkip(const wxString& text);
    int GetCheckBox(const wxString& text);
    int GetDCSPolarity(const wxString& text);
    int GetShowName(const wxString& text);
    int GetBank(const wxString& text);
    // The tuning-step index of a step in hertz; 0 for a step the table lacks.
    int GetStep(long hz);
    // A tone index of the 51-entry table in another radio's tone table (tableType 1-5); 8 when it lacks it.
    BYTE AdjustCTCSSTone(BYTE tone, BYTE tableType);

private:
    bool IsDuplexModel() const { return m_chModel == 'I' || m_chModel == 'i'; }

    wxChar m_chModel = 0;
};
