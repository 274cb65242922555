// The RepeaterBook list window: a search dialog for a place, a radius and bands, and the list view that asks
// the directory's export for the repeaters around the place and lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "Listmill/BaseView.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace listmill {

inline constexpr const char* kRepeaterBookKey = "Software\\VantrelV4u\\RepeaterBook\\Settings";
// Band selection: bit 0 all bands, bits 1 to 7 the bands of kRepeaterBookBands in order.
inline constexpr BYTE kAllBands = 1;
// The check box and the directory's band number of selection bits 1 to 7.
struct RepeaterBookBand {
    int control;
    int number;
};
inline constexpr RepeaterBookBand kRepeaterBookBands[7] = {{1035, 29}, {1045, 5}, {1046, 14}, {1047, 22},
                                                           {1048, 44}, {1049, 9}, {1050, 12}};
inline constexpr int IDC_ALL_BANDS = 1044;

// The export's path and query for a search around the coordinates.
std::string RepeaterBookQuery(const wxString& latitude, const wxString& longitude, BYTE bands,
                              int16_t radius);

} // namespace listmill

class CRepeaterBookView;

// The search dialog (template 1018).
class CRepeaterBookLogin : public wxDialog {
public:
    CRepeaterBookLogin();
    // IDOK when a place was located and the search handed to the view, IDCANCEL otherwise.
    int DoModal(CRepeaterBookView* view);

private:
    bool OnInitDialog();
    void OnOK();
    void OnAllBands();
    void EnableBandBoxes(bool enable);

    CRepeaterBookView* m_view = nullptr;
    wxString m_location;
    wxString m_radius;
    BYTE m_bands = listmill::kAllBands;
    int m_unit = 0;
    wxTextCtrl* m_locationEdit = nullptr;
    wxTextCtrl* m_radiusEdit = nullptr;
    wxChoice* m_unitList = nullptr;
    wxCheckBox* m_bandBoxes[8] = {};
};

class CRepeaterBookView : public CBaseView {
public:
    CRepeaterBookView();

    bool RunSearchDialog() override;
    UINT GetCloseNotification() const override { return UM_REPEATERBOOK_FRAME_CLOSED; }
    void OnInitialUpdate() override;
    UINT GetColumnTitleId(int index, UINT firstTitleId) const override;

    void SetSearchParameters(const wxString& location, BYTE bands, int16_t radius);
    // Asks the directory; the record count is the number of repeaters of its answer, -1 when it failed or
    // listed none.
    void QueryRepeaterBook();

    const wxString& GetLocation() const { return m_location; }
    BYTE GetBandSelection() const { return m_bands; }
    int16_t GetRadius() const { return m_radius; }
    int GetRecordCount() const { return m_recordCount; }

protected:
    void InitSpreadSheet() override;
    void FillGrid() override;

private:
    // The answer's repeaters into the table, or a message when the answer is no list of them.
    void ReadRepeaters();

    wxString m_answer;
    std::vector<std::vector<wxString>> m_table;
    wxString m_location;
    BYTE m_bands = listmill::kAllBands;
    int16_t m_radius = 0;
};
