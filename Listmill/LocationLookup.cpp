/*
 * Finds the coordinates of a place name through a web geocoder. GeocodeLocation builds the
 * request, fetches and parses the answer, copies the places into three parallel member lists and,
 * when there are several, lets the user pick one in CMultipleLocations. It returns the chosen
 * address and leaves the coordinates in m_chosenLatitude and m_chosenLongitude. An empty return
 * means no place was chosen, whatever the cause, and those two members then keep their earlier
 * values.
 */
#include "Listmill/LocationLookup.h"

#include <pugixml.hpp>
#include <wx/button.h>
#include <wx/listbox.h>

#include "Dialogkit/ResourceSwitch.h"
#include "Listmill/BaseView.h"
#include "Listmill/DirectoryDialogs.h"
#include "Listmill/WebDirectory.h"
#include "Platform/MessageBox.h"
#include "Platform/SecretStore.h"
#include "Platform/ServiceFetch.h"
#include "Respack/Respack.h"

namespace {

constexpr int IDC_LOCATION_LIST = 1040;
constexpr size_t kMaxLocationBytes = 120;
// Windows' caption of a message box that names none.
const char* const kDefaultCaption = "Error";
const char* const kServiceName = "The location service";

wxString TextOf(const pugi::xml_node& node) {
    return wxString::FromUTF8(node.text().get());
}

} // namespace

namespace listmill {

GeocodeAnswer ParseGeocodeAnswer(std::string_view xml) {
    GeocodeAnswer answer;
    pugi::xml_document doc;
    // Text that does not parse returns the defaults: readable is false but statusOk is still true,
    // so callers have to test readable first.
    if (!doc.load_buffer(xml.data(), xml.size()))
        return answer;
    const pugi::xml_node root = doc.document_element();
    answer.readable = root.child("status") || root.child("result");
    // The status must be exactly "OK", in capitals and without blanks around it.
    if (const pugi::xml_node status = root.child("status"))
        answer.statusOk = std::string_view(status.text().get()) == "OK";
    // next_sibling() without a name walks over every later node, not just the results. The type
    // test skips comments and text, and elements without an address and coordinates drop out at
    // the last test.
    for (pugi::xml_node result = root.child("result"); result; result = result.next_sibling()) {
        if (result.type() != pugi::node_element)
            continue;
        const pugi::xml_node address = result.child("formatted_address");
        // A missing geometry gives a null node, whose child() is again null, so the chain needs no
        // test of its own.
        const pugi::xml_node location = result.child("geometry").child("location");
        const pugi::xml_node lat = location.child("lat");
        const pugi::xml_node lng = location.child("lng");
        // Tests that the elements exist, not that they hold text.
        if (address && lat && lng)
            answer.places.push_back({TextOf(address), TextOf(lat), TextOf(lng)});
    }
    return answer;
}

std::string GeocodeRequestUrl(const std::string& base, const wxString& key, const std::string& location) {
    std::string url = base;
    url += "/maps/api/geocode/xml?key=";
    url += EncodeQueryValue(key.utf8_string());
    url += "&address=";
    // The cut is made before the encoding, so it counts raw bytes and cannot split an escape
    // sequence. The encoded text may be longer than the limit.
    url += EncodeQueryValue(std::string_view(location).substr(0, kMaxLocationBytes));
    return url;
}

} // namespace listmill

wxString CBaseView::GeocodeLocation(const std::string& location, wxWindow* asking) {
    const bool debug = m_settings->GetInt(m_settingsSection, "Debug", 0) == 1;
    const auto debugBox = [&](const char* text) {
        if (debug)
            ::MessageBox(GetSafeHwnd(), text, kDefaultCaption, MB_OK);
    };
    // Cleared before anything can fail, so an early return does not leave the places of an earlier
    // search behind.
    m_geoAddresses.clear();
    m_geoLatitudes.clear();
    m_geoLongitudes.clear();

    const std::string base =
        listmill::ServiceBase(listmill::ReadServiceSetting(listmill::kGeocodeServerValue), "https");
    if (base.empty()) {
        // Nothing to ask: say so rather than leave OK doing nothing.
        ::MessageBox(
            GetSafeHwnd(),
            wxString::Format("No location service is set up.\n\nIts address is the value \"%s\" of the "
                             "settings key \"%s\".",
                             listmill::kGeocodeServerValue, listmill::kServicesKey),
            kDefaultCaption, MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    wxString key;
    // The settings section decides which of two stored keys is used. The result of the lookup is
    // not tested, so the request is sent with whatever key holds, even when that is empty.
    plat::Secrets().Lookup(listmill::kGeocodeKeyService,
                           m_settingsSection == "RepeaterBook" ? "RepeaterBook" : "General", key);

    plat::ServiceRequest request;
    request.service = kServiceName;
    request.url = listmill::GeocodeRequestUrl(base, key, location);
    request.owner = asking;
    std::string body;
    const plat::HttpResult result = plat::FetchAnswer(request, body);
    // The user who cancelled needs no message, so this comes before the general failure test.
    if (result.error == plat::HttpError::Cancelled)
        return {};
    if (!result.Ok()) {
        ::MessageBox(GetSafeHwnd(), result.message, kDefaultCaption, MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    const listmill::GeocodeAnswer answer = listmill::ParseGeocodeAnswer(body);
    if (!answer.readable) {
        ::MessageBox(GetSafeHwnd(), plat::UnreadableAnswerMessage(kServiceName, "places"), kDefaultCaption,
                     MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    // Silent for the user unless the Debug setting is 1.
    if (!answer.statusOk) {
        debugBox("bufStatus not OK");
        return {};
    }
    for (const listmill::GeocodePlace& place : answer.places) {
        m_geoAddresses.push_back(place.address);
        m_geoLatitudes.push_back(place.latitude);
        m_geoLongitudes.push_back(place.longitude);
    }
    if (m_geoAddresses.empty())
        return {};
    // A single place is taken without asking. The range test below also catches the -1 of a
    // cancelled dialog or of OK without a selection.
    int index = 0;
    if (m_geoAddresses.size() > 1) {
        index = ChooseGeocodeResult();
        if (index < 0 || index >= static_cast<int>(m_geoAddresses.size())) {
            debugBox("nothing selected from list");
            return {};
        }
    }
    m_chosenLatitude = m_geoLatitudes[index];
    m_chosenLongitude = m_geoLongitudes[index];
    return m_geoAddresses[index];
}

int CBaseView::ChooseGeocodeResult() {
    CMultipleLocations dlg;
    if (dlg.DoModal(m_geoAddresses) != IDOK)
        return -1;
    return dlg.GetChosenIndex();
}

CMultipleLocations::CMultipleLocations(wxWindow* parent) {
    // When the dialog cannot be loaded m_list stays null, and DoModal then answers IDCANCEL
    // without showing anything.
    if (!listmill::DirectoryDialogs().LoadDialog(this, parent, listmill::IDD_SELECT_LOCATION))
        return;
    m_list = dynamic_cast<wxListBox*>(plat::GetDlgItem(this, IDC_LOCATION_LIST));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    if (m_list)
        m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
}

int CMultipleLocations::DoModal(const std::vector<wxString>& addresses) {
    m_addresses = addresses;
    // Reset on each call, so a choice from an earlier showing cannot be taken for a new one.
    m_chosen = -1;
    if (!m_list)
        return IDCANCEL;
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

bool CMultipleLocations::OnInitDialog() {
    HINSTANCE language = dialogkit::AskLanguageModule();
    if (!language)
        language = GetLangResInst();
    // A text missing from the language module leaves the dialog's own wording in place.
    if (language) {
        const wxString title = GetResStringEx(32851, language);
        if (!title.empty())
            SetTitle(title);
        const wxString cancel = GetResStringEx(32859, language);
        if (wxWindow* button = plat::GetDlgItem(this, IDCANCEL); button && !cancel.empty())
            button->SetLabel(cancel);
    }
    // Positions in the list must equal positions in m_addresses, because the caller uses the
    // chosen index on its own lists. A sorted list box would break this.
    m_list->Clear();
    for (const wxString& address : m_addresses)
        m_list->Append(address);
    // With the first address selected, pressing OK at once gives index 0.
    if (!m_addresses.empty())
        m_list->SetSelection(0);
    return true;
}

void CMultipleLocations::OnOK() {
    // Read before the dialog ends. Without a selection this is -1, although the dialog still
    // reports OK.
    m_chosen = m_list ? m_list->GetSelection() : -1;
    dialogkit::EndDialog(this, wxID_OK);
}

void CMultipleLocations::OnCancel() {
    m_chosen = -1;
    dialogkit::EndDialog(this, wxID_CANCEL);
}
