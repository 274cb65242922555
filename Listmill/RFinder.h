// The RFinder list window: a search dialog for the user's RFinder account and either a place with a radius
// or a route through waypoints, and the list view that asks RFinder for the repeaters and lists them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "Listmill/BaseView.h"

class CGroupCheck;
class wxListBox;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

namespace listmill {

inline constexpr const char* kRFinderKey = "Software\\Vantrel V5\\RFinder\\Settings";
// Where an earlier version kept the account; moved over and removed the first time the dialog opens.
inline constexpr const char* kRFinderOldKey = "Software\\RFinder\\Settings";
inline constexpr const char* kRFinderOldParentKey = "Software\\RFinder";
inline constexpr int kMaxWaypoints = 8;
// The longest path and query a request may have.
inline constexpr size_t kMaxRFinderRequest = 511;

// The MD5 digest of the password's windows-1252 bytes as 32 lower-case hexadecimal digits.
std::string HashPasswordHex(const wxString& password);
// "origin=<start>&destination=<end>&waypoints=<w1>|<w2>...", each place encoded for the query.
std::string RFinderRouteText(const wxString& start, const wxString& end,
                             const std::vector<wxString>& waypoints);

// Opens an address in the user's browser; tests put their own in place. Returns the one it replaces.
using BrowserOpener = std::function<void(const wxString& url)>;
BrowserOpener SetBrowserOpener(BrowserOpener opener);
void OpenInBrowser(const wxString& url);

} // namespace listmill

class CRFinderView;

// The search dialog (template 1011).
class CRFinderLogin : public wxDialog {
public:
    CRFinderLogin();
    // IDOK when the search was handed to the view, IDCANCEL otherwise.
    int DoModal(CRFinderView* view);

    void OnLocationChecked();
    void OnRouteChecked();
    void OnAddWaypoint();
    void OnRemoveWaypoint();
    void OnRemoveAllWaypoints();
    void OnMoveWaypointUp();
    void OnMoveWaypointDown();
    void OnMapRoute();

private:
    bool OnInitDialog();
    void ReadSettings();
    void OnOK();
    std::vector<wxString> Waypoints() const;
    void SwapWaypoints(int a, int b);

    CRFinderView* m_view = nullptr;
    wxString m_email;
    wxString m_password;
    wxString m_location;
    wxString m_radius;
    wxString m_routeStart;
    wxString m_routeEnd;
    int m_routeMode = 0;
    int m_routeWidth = 10;
    bool m_locationSearch = true;
    wxString m_registration;
    CGroupCheck* m_locationGroup = nullptr;
    CGroupCheck* m_routeGroup = nullptr;
    wxTextCtrl* m_emailEdit = nullptr;
    wxTextCtrl* m_passwordEdit = nullptr;
    wxTextCtrl* m_locationEdit = nullptr;
    wxTextCtrl* m_radiusEdit = nullptr;
    wxTextCtrl* m_startEdit = nullptr;
    wxTextCtrl* m_endEdit = nullptr;
    wxTextCtrl* m_waypointEdit = nullptr;
    wxListBox* m_waypointList = nullptr;
    wxTextCtrl* m_widthEdit = nullptr;
    wxSpinButton* m_widthSpin = nullptr;
    wxWindow* m_addButton = nullptr;
    wxStaticText* m_link = nullptr;
};

class CRFinderView : public CBaseView {
public:
    CRFinderView();

    bool RunSearchDialog() override;
    UINT GetCloseNotification() const override { return UM_RFINDER_FRAME_CLOSED; }
    void OnInitialUpdate() override;
    UINT GetColumnTitleId(int index, UINT firstTitleId) const override;

    // With a route text: a route search along it (blanks sent as %20); without: a location search.
    void SetQueryParameters(const wxString& email, const wxString& password, int16_t radius,
                            const std::optional<wxString>& route);
    void QueryRFinder();
    static std::string HashPasswordHex(const wxString& password) {
        return listmill::HashPasswordHex(password);
    }

    const wxString& GetEmail() const { return m_email; }
    int16_t GetRadius() const { return m_radius; }
    bool IsRouteSearch() const { return m_routeSearch; }
    const wxString& GetRouteText() const { return m_route; }
    int GetRecordCount() const { return m_recordCount; }

protected:
    void InitSpreadSheet() override;
    void FillGrid() override;

private:
    wxString m_email;
    wxString m_password;
    wxString m_route;
    int16_t m_radius = 0;
    bool m_routeSearch = false;
    wxString m_answer;
    std::vector<std::vector<wxString>> m_table;
};
