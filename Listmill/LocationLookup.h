// The location lookup of the directory searches: a place name goes to the geocoder, whose XML answer lists
// the places it matched; the user picks one in "Select Location" when there are several.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <wx/dialog.h>

#include "Platform/Types.h"

class wxListBox;

namespace listmill {

struct GeocodePlace {
    wxString address;
    wxString latitude;
    wxString longitude;
};

struct GeocodeAnswer {
    // False when the answer is no XML, or XML with neither a status nor a result: no answer of a geocoder.
    bool readable = false;
    // False when the answer's status is anything but "OK"; an answer without a status counts as "OK".
    bool statusOk = true;
    // The usable places in the answer's order: results with an address and a location.
    std::vector<GeocodePlace> places;
};

// Reads the geocoder's XML answer; text that is no XML gives an answer with no places.
GeocodeAnswer ParseGeocodeAnswer(std::string_view xml);

// The request for a location (ANSI bytes): at most its first 120 bytes, encoded for the query.
std::string GeocodeRequestUrl(const std::string& base, const wxString& key, const std::string& location);

} // namespace listmill

// "Select Location": the places the geocoder found, one to be chosen.
class CMultipleLocations : public wxDialog {
public:
    explicit CMultipleLocations(wxWindow* parent = nullptr);
    // Shows the addresses; IDOK with the chosen index, or IDCANCEL.
    int DoModal(const std::vector<wxString>& addresses);
    int GetChosenIndex() const { return m_chosen; }

private:
    bool OnInitDialog();
    void OnOK();
    void OnCancel();

    std::vector<wxString> m_addresses;
    wxListBox* m_list = nullptr;
    int m_chosen = -1;
};
