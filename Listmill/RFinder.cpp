/*
 * Runs an RFinder repeater search from the dialog to the filled grid. The dialog loads the saved
 * account and search, moving over values an earlier version stored, and on OK hands the view
 * either a geocoded location with a radius or a route with a width, then saves the settings. The
 * view builds one request from these values and from its chosen coordinates, fetches the answer
 * and splits it into a table of rows. The grid is set up and filled from that table, with one
 * record per row. A record count of -1 means there is nothing to list, and both grid steps check
 * for it.
 */
#include "Listmill/RFinder.h"

#include <algorithm>

#include <openssl/evp.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "Dialogkit/GroupCheck.h"
#include "Dialogkit/ResourceSwitch.h"
#include "Listmill/CheckComboBox.h"
#include "Listmill/DirectoryDialogs.h"
#include "Listmill/DirectoryGrid.h"
#include "Listmill/ListHelp.h"
#include "Listmill/ListRows.h"
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WebDirectory.h"
#include "Platform/Ansi.h"
#include "Platform/Registry.h"
#include "Platform/SecretStore.h"
#include "Platform/ServiceFetch.h"
#include "Respack/Respack.h"

namespace {

// The constructor looks the controls up by these numbers, so they have to agree with the dialog
// template. If a control it requires is absent, the dialog stays unusable.
constexpr int IDC_NOT_REGISTERED = 1026;
constexpr int IDC_LINK = 1038;
constexpr int IDC_EMAIL_CAPTION = 1003;
constexpr int IDC_EMAIL = 1005;
constexpr int IDC_PASSWORD_CAPTION = 1008;
constexpr int IDC_PASSWORD = 1010;
constexpr int IDC_LOCATION_CHECK = 1050;
constexpr int IDC_LOCATION_GROUP = 1051;
constexpr int IDC_ROUTE_GROUP = 1052;
constexpr int IDC_ROUTE_CHECK = 1053;
constexpr int IDC_LOCATION_CAPTION = 1013;
constexpr int IDC_LOCATION = 1015;
constexpr int IDC_RADIUS = 1016;
constexpr int IDC_RADIUS_CAPTION = 1020;
constexpr int IDC_ROUTE_START = 1054;
constexpr int IDC_ROUTE_END = 1055;
constexpr int IDC_WAYPOINT = 1057;
constexpr int IDC_ADD = 1058;
constexpr int IDC_REMOVE = 1059;
constexpr int IDC_REMOVE_ALL = 1060;
constexpr int IDC_WAYPOINTS = 1061;
constexpr int IDC_MOVE_UP = 1062;
constexpr int IDC_MOVE_DOWN = 1064;
constexpr int IDC_ROUTE_WIDTH = 1065;
constexpr int IDC_WIDTH_SPIN = 1066;
constexpr int IDC_MAP_ROUTE = 1067;

// Field capacities, terminator included.
constexpr size_t kShortField = 100;
constexpr size_t kLocationField = 500;
constexpr size_t kRadiusField = 10;

// Caption of the message boxes the view shows when a query fails.
constexpr const char* kErrorCaption = "RFinder Error";
constexpr const char* kServiceName = "RFinder";

// The initializer runs during static initialization, so the RFinder list kind is known to the
// frame without a call from elsewhere. The constant exists for that side effect; its value is not
// read.
const bool kRegistered = [] {
    CWayfarerFrame::RegisterView(ListKind::RFinder, [] { return new CRFinderView(); });
    return true;
}();

// A function-local static is built on first use, so the opener is ready whichever caller comes
// first. The three users below share this one object by reference.
listmill::BrowserOpener& Opener() {
    static listmill::BrowserOpener opener = [](const wxString& url) { wxLaunchDefaultBrowser(url); };
    return opener;
}

// Compares text, not numbers, so only these exact spellings count as "no tone" or "no code" when
// FillGrid sets the tone mode.
bool IsZeroOrEmpty(const wxString& text) {
    return text.empty() || text == "0.0" || text == "0";
}

// The text of a field that holds capacity units, terminator included.
wxString Cut(const wxString& text, size_t capacity) {
    return text.Left(capacity - 1);
}

// Removes the keys of the earlier version once none of the account's values is left in them.
void ForgetEmptyEarlierKey(plat::Registry& registry) {
    // One value still present is enough to keep both earlier keys, because it may be the last copy
    // of something that could not be moved.
    for (const char* name : {"UserId", "Password", "Radius", "Location"})
        if (registry.Read(listmill::kRFinderOldKey, name))
            return;
    // The settings key lies inside the parent key, so it goes first.
    registry.DeleteKey(listmill::kRFinderOldKey);
    registry.DeleteKey(listmill::kRFinderOldParentKey);
}

// An earlier version kept the account under another key. Each of its values is written under the current
// key (the password into the keyring) before it goes from there, so that a search cancelled at once loses
// nothing; a password the keyring cannot take yet stays where it was. The earlier keys go once empty.
void MoveEarlierAccount(plat::Registry& registry) {
    const char* from = listmill::kRFinderOldKey;
    // After a complete move the earlier key is gone, and later openings of the dialog stop here.
    if (!registry.KeyExists(from))
        return;
    // UserId has to move before the password step below, which reads the email from the current
    // key. A value is deleted only after its write succeeded, so a failed write leaves it to be
    // tried at the next opening.
    for (const char* name : {"UserId", "Radius", "Location"})
        if (const std::optional<wxString> value = registry.ReadString(from, name))
            if (registry.WriteString(listmill::kRFinderKey, name, *value))
                registry.DeleteValue(from, name);
    if (const std::optional<wxString> password = registry.ReadString(from, "Password")) {
        // The email is cut to 99 characters exactly as ReadSettings cuts it. The keyring entry is
        // found by this text, so a different cut here would store the password under a name the
        // later lookup misses.
        const wxString email =
            Cut(registry.ReadString(listmill::kRFinderKey, "UserId").value_or(wxString()), kShortField);
        // Without an email there is no name to store the password under, so it stays in the
        // earlier key, where ReadSettings still finds it as its last choice.
        if (!email.empty() && plat::Secrets().Store(listmill::kRFinderPasswordService, email,
                                                    Cut(*password, kShortField)) == plat::SecretStatus::Ok)
            registry.DeleteValue(from, "Password");
    }
    ForgetEmptyEarlierKey(registry);
}

// FillGrid picks an entry with the row's band code minus one: code 3 gives index 2, "144MHz". The
// name goes both into the hidden band column and into the band filter, so both hold the same text,
// leading blank included. Frequencies and offsets are in hertz, and both split limits belong to
// the range.
struct BandCode {
    const char* name;
    uint32_t splitLow;
    uint32_t splitHigh;
    uint32_t offset;
};
// Band codes 1 to 6: the band's name, the transmit frequencies that make a row a split, the standard offset.
constexpr BandCode kBandCodes[6] = {
    {" 28MHz or Lower", 28000000, 30000000, 100000}, {" 50MHz", 50000000, 54000000, 1000000},
    {"144MHz", 144000000, 148000000, 600000},        {"222MHz", 220000000, 225000000, 1600000},
    {"420MHz", 420000000, 450000000, 5000000},       {"920MHz or higher", 902000000, 990000000, 0}};

} // namespace

namespace listmill {

// QueryRFinder sends this text as the request's pass value. The password is converted to ANSI
// bytes first, since the digest depends on the bytes and not on the characters.
std::string HashPasswordHex(const wxString& password) {
    const std::string bytes = plat::StringToAnsi(password);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failed digest yields an empty string, not a partial one.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
        return {};
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0x0f becomes "0f" and each byte gives exactly
        // two digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Shared by the map button and the search, so both describe a route in the same way. Each place is
// encoded on its own, which keeps the separators added here literal: the waypoints A and B end the
// text with "waypoints=A|B", and no waypoints end it with "waypoints=".
std::string RFinderRouteText(const wxString& start, const wxString& end,
                             const std::vector<wxString>& waypoints) {
    const auto place = [](const wxString& text) { return EncodeQueryValue(plat::StringToAnsi(text)); };
    std::string text = "origin=" + place(start);
    text += "&destination=" + place(end);
    text += "&waypoints=";
    for (size_t i = 0; i < waypoints.size(); ++i) {
        // The bar goes before every waypoint but the first, so there is none at either end.
        if (i)
            text += '|';
        text += place(waypoints[i]);
    }
    return text;
}

// The old opener is moved out before the new one takes its place, so the caller can put it back
// later by passing it in again.
BrowserOpener SetBrowserOpener(BrowserOpener opener) {
    BrowserOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void OpenInBrowser(const wxString& url) {
    // An empty function may have been set as the opener; calling it would throw, so the request is
    // dropped instead.
    if (Opener())
        Opener()(url);
}

} // namespace listmill

// ---------------------------------------------------------------------------------------------------------
// The search dialog

CRFinderLogin::CRFinderLogin() {
    // Leaving early keeps m_locationGroup null, which DoModal takes as the sign that the dialog
    // was not fully built. The same holds for the check of the controls below.
    if (!listmill::DirectoryDialogs().LoadDialog(this, nullptr, listmill::IDD_RFINDER_LOGIN))
        return;
    const auto edit = [this](int id) { return dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, id)); };
    m_emailEdit = edit(IDC_EMAIL);
    m_passwordEdit = edit(IDC_PASSWORD);
    m_locationEdit = edit(IDC_LOCATION);
    m_radiusEdit = edit(IDC_RADIUS);
    m_startEdit = edit(IDC_ROUTE_START);
    m_endEdit = edit(IDC_ROUTE_END);
    m_waypointEdit = edit(IDC_WAYPOINT);
    m_widthEdit = edit(IDC_ROUTE_WIDTH);
    m_waypointList = dynamic_cast<wxListBox*>(plat::GetDlgItem(this, IDC_WAYPOINTS));
    m_widthSpin = dynamic_cast<wxSpinButton*>(plat::GetDlgItem(this, IDC_WIDTH_SPIN));
    m_addButton = plat::GetDlgItem(this, IDC_ADD);
    auto* locationBox = dynamic_cast<wxStaticBox*>(plat::GetDlgItem(this, IDC_LOCATION_GROUP));
    auto* routeBox = dynamic_cast<wxStaticBox*>(plat::GetDlgItem(this, IDC_ROUTE_GROUP));
    if (!m_emailEdit || !m_passwordEdit || !m_locationEdit || !m_radiusEdit || !m_startEdit || !m_endEdit ||
        !m_waypointEdit || !m_widthEdit || !m_waypointList || !m_widthSpin || !m_addButton || !locationBox ||
        !routeBox)
        return;
    // The group check boxes sit on their groups' frames and take over the groups' captions.
    m_locationGroup = new CGroupCheck(this, IDC_LOCATION_CHECK, locationBox->GetLabel());
    // From here on m_locationGroup is set, and the required controls have been found, so the
    // handlers use their pointers without testing them.
    m_locationGroup->SetGroupbox(locationBox);
    m_routeGroup = new CGroupCheck(this, IDC_ROUTE_CHECK, routeBox->GetLabel());
    m_routeGroup->SetGroupbox(routeBox);
    // Found by their ids like the template's own controls.
    m_locationGroup->SetName(wxString::Format("%d", IDC_LOCATION_CHECK));
    m_routeGroup->SetName(wxString::Format("%d", IDC_ROUTE_CHECK));

    // The limits are one less than the capacities because those count a terminator: 100 allows 99
    // characters. Cut applies the same limit when settings are read and when OK takes the fields.
    m_emailEdit->SetMaxLength(kShortField - 1);
    m_passwordEdit->SetMaxLength(kShortField - 1);
    m_locationEdit->SetMaxLength(kLocationField - 1);
    m_radiusEdit->SetMaxLength(kRadiusField - 1);
    // Filters what is typed into the radius field to digits. The text is still converted and
    // clamped in OnOK and QueryRFinder.
    m_radiusEdit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    m_startEdit->SetMaxLength(kShortField - 1);
    m_endEdit->SetMaxLength(kShortField - 1);

    // Connects a button id to a member function without arguments. The event is not skipped, so
    // the handler replaces the dialog's own treatment of the button.
    const auto onButton = [this](int id, void (CRFinderLogin::*handler)()) {
        Bind(
            wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
    };
    // Because the default handling of OK does not run, the dialog stays open until OnOK itself
    // ends it, as when a location cannot be found.
    onButton(wxID_OK, &CRFinderLogin::OnOK);
    onButton(IDC_ADD, &CRFinderLogin::OnAddWaypoint);
    onButton(IDC_REMOVE, &CRFinderLogin::OnRemoveWaypoint);
    onButton(IDC_REMOVE_ALL, &CRFinderLogin::OnRemoveAllWaypoints);
    onButton(IDC_MOVE_UP, &CRFinderLogin::OnMoveWaypointUp);
    onButton(IDC_MOVE_DOWN, &CRFinderLogin::OnMoveWaypointDown);
    onButton(IDC_MAP_ROUTE, &CRFinderLogin::OnMapRoute);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLocationChecked(); }, IDC_LOCATION_CHECK);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRouteChecked(); }, IDC_ROUTE_CHECK);
    // ChangeValue sends no text event, so writing the spin position into the field sets off no
    // further handling.
    m_widthSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        m_widthEdit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    // The handler does not skip the event, so the control does not launch the address itself. The
    // click goes through OpenInBrowser, and an opener set with SetBrowserOpener receives it.
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(plat::GetDlgItem(this, IDC_LINK)))
        link->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) {
            if (!m_registration.empty())
                listmill::OpenInBrowser(m_registration);
        });
    listmill::BindListHelp(this, listmill::kRFinderSearchHelpTopic);
}

// Fills the controls afresh on every call and then runs the dialog. The view is kept as a plain
// pointer and is called from OnOK, so it must live until this returns. A null view or a dialog
// that was not fully built gives IDCANCEL without showing anything.
int CRFinderLogin::DoModal(CRFinderView* view) {
    m_view = view;
    if (!m_view || !m_locationGroup)
        return IDCANCEL;
    // Called directly and before ShowModal, so the saved values are in the controls when the
    // dialog appears.
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

// Works in three steps: labels and addresses, then the saved settings into the members, then the
// members into the controls. The controls have to come last, since ReadSettings changes only
// members.
bool CRFinderLogin::OnInitDialog() {
    SetTitle(GetResString(32852));
    const std::pair<int, UINT> texts[] = {{IDC_NOT_REGISTERED, 32853},
                                          {IDC_LINK, 32854},
                                          {IDC_EMAIL_CAPTION, 32855},
                                          {IDC_PASSWORD_CAPTION, 32856},
                                          {IDC_RADIUS_CAPTION, 32857},
                                          {IDC_LOCATION_CAPTION, 32858},
                                          {IDCANCEL, 32859}};
    // A control the template lacks is skipped, so these captions are optional, unlike the controls
    // the constructor insists on.
    for (const auto& [id, sid] : texts)
        if (wxWindow* control = plat::GetDlgItem(this, id))
            control->SetLabel(GetResString(sid));

    // Kept in a member because the link's click handler reads it later; while it is empty a click
    // does nothing.
    const std::string registration =
        listmill::ServiceBase(listmill::ReadServiceSetting(listmill::kRFinderRegistrationValue), "http");
    m_registration = wxString::FromUTF8(registration);
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(plat::GetDlgItem(this, IDC_LINK));
        link && !registration.empty())
        link->SetURL(m_registration);

    m_widthSpin->SetRange(0, 100);
    // The default has to be set before ReadSettings, which replaces it only with a stored width
    // from 1 to 100. With nothing stored, or with 250, the width stays 10.
    m_routeWidth = 10;
    ReadSettings();
    m_widthSpin->SetValue(m_routeWidth);
    m_widthEdit->ChangeValue(wxString::Format("%d", m_routeWidth));

    m_emailEdit->ChangeValue(m_email);
    m_passwordEdit->ChangeValue(m_password);
    m_locationEdit->ChangeValue(m_location);
    m_radiusEdit->ChangeValue(m_radius);
    m_startEdit->ChangeValue(m_routeStart);
    m_endEdit->ChangeValue(m_routeEnd);
    m_waypointEdit->ChangeValue(wxString());
    m_waypointList->Clear();
    // The list was just cleared, so Add must work again even if an earlier run had filled the list
    // and disabled it.
    m_addButton->Enable();
    // Mode 0 is a location search and mode 1 a route search. The two boxes are set as opposites,
    // so exactly one is checked from the start.
    m_locationSearch = m_routeMode == 0;
    m_locationGroup->SetCheck(m_locationSearch ? BST_CHECKED : BST_UNCHECKED);
    m_routeGroup->SetCheck(m_locationSearch ? BST_UNCHECKED : BST_CHECKED);
    return true;
}

// Clears the members first, so a value missing from the registry shows as empty and not as left
// over from an earlier run.
void CRFinderLogin::ReadSettings() {
    m_email.clear();
    m_password.clear();
    m_location.clear();
    m_radius.clear();
    m_routeStart.clear();
    m_routeEnd.clear();
    m_routeMode = 0;
    plat::Registry& registry = plat::Registry::User();
    const auto text = [&registry](const char* key, const char* name, size_t capacity) {
        return Cut(registry.ReadString(key, name).value_or(wxString()), capacity);
    };
    // Has to run before the reads below: they look under the current key, and values still lying
    // under the earlier one would otherwise appear empty.
    MoveEarlierAccount(registry);
    const char* key = listmill::kRFinderKey;
    m_email = text(key, "UserId", kShortField);
    wxString kept;
    // The password is taken from the first place that has it: the keyring entry for this email,
    // then the current key, then the earlier key. Without an email the keyring is not asked.
    if (!m_email.empty() &&
        plat::Secrets().Lookup(listmill::kRFinderPasswordService, m_email, kept) == plat::SecretStatus::Ok)
        m_password = Cut(kept, kShortField);
    else if (registry.ReadString(key, "Password"))
        m_password = text(key, "Password", kShortField); // left in clear by an earlier version
    else
        m_password = text(listmill::kRFinderOldKey, "Password", kShortField); // the keyring did not take it
    m_radius = text(key, "Radius", kRadiusField);
    m_location = text(key, "Location", kLocationField);
    m_routeStart = text(key, "RouteStart", kShortField);
    m_routeEnd = text(key, "RouteEnd", kShortField);
    // A missing width reads as 0, which fails the range test and so leaves the caller's default
    // alone.
    const DWORD width = registry.ReadDword(key, "RouteWidth").value_or(0);
    if (width >= 1 && width <= 100)
        m_routeWidth = static_cast<int>(width);
    const DWORD mode = registry.ReadDword(key, "RouteLocation").value_or(0);
    // Any stored number other than 1 counts as a location search, so the member holds only 0 or 1.
    m_routeMode = mode == 1 ? 1 : 0;
}

// Makes the two check boxes act like radio buttons. The clicked box is set again because a click
// on a checked box would clear it and leave neither chosen.
void CRFinderLogin::OnLocationChecked() {
    m_locationSearch = true;
    m_locationGroup->SetCheck(BST_CHECKED);
    m_routeGroup->SetCheck(BST_UNCHECKED);
}

// Counterpart of OnLocationChecked; m_locationSearch is what OnOK reads to decide between the two
// searches.
void CRFinderLogin::OnRouteChecked() {
    m_locationSearch = false;
    m_locationGroup->SetCheck(BST_UNCHECKED);
    m_routeGroup->SetCheck(BST_CHECKED);
}

// Takes the entry as typed, duplicates included, and ignores an empty one. The list holds at most
// eight: the eighth is appended and Add is disabled at once. The focus returns to the field in
// every case, ready for the next entry.
void CRFinderLogin::OnAddWaypoint() {
    const wxString entry = m_waypointEdit->GetValue();
    if (!entry.empty() && m_waypointList->GetCount() < listmill::kMaxWaypoints) {
        m_waypointList->Append(entry);
        m_waypointEdit->ChangeValue(wxString());
        if (m_waypointList->GetCount() >= listmill::kMaxWaypoints)
            m_addButton->Disable();
    }
    m_waypointEdit->SetFocus();
}

void CRFinderLogin::OnRemoveWaypoint() {
    const int sel = m_waypointList->GetSelection();
    if (sel != wxNOT_FOUND) {
        m_waypointList->Delete(sel);
        const int count = static_cast<int>(m_waypointList->GetCount());
        // Keeps a selection so that Remove can be pressed repeatedly. Removing index 1 of 5
        // selects the entry that moved up to 1; removing index 4 of 5 leaves four entries and
        // selects index 3.
        if (count > 0)
            m_waypointList->SetSelection(std::min(sel, count - 1));
    }
    if (m_waypointList->GetCount() <= listmill::kMaxWaypoints)
        m_addButton->Enable();
}

void CRFinderLogin::OnRemoveAllWaypoints() {
    m_waypointList->Clear();
    m_addButton->Enable();
}

// Exchanges the texts of two entries and selects b. Callers pass the selected index as a and its
// neighbor as b, so the selection follows the moved entry and repeated clicks carry it further.
// Both indexes must be valid; the callers check that.
void CRFinderLogin::SwapWaypoints(int a, int b) {
    const wxString first = m_waypointList->GetString(a);
    m_waypointList->SetString(a, m_waypointList->GetString(b));
    m_waypointList->SetString(b, first);
    m_waypointList->SetSelection(b);
}

void CRFinderLogin::OnMoveWaypointUp() {
    const int sel = m_waypointList->GetSelection();
    // The first entry has no neighbor above, so index 0 does nothing.
    if (sel != wxNOT_FOUND && sel > 0)
        SwapWaypoints(sel, sel - 1);
}

void CRFinderLogin::OnMoveWaypointDown() {
    const int sel = m_waypointList->GetSelection();
    // With five entries, index 3 can still move down to 4, while index 4 is the last and stays.
    if (sel != wxNOT_FOUND && sel + 1 < static_cast<int>(m_waypointList->GetCount()))
        SwapWaypoints(sel, sel + 1);
}

// Copies the entries in list order, which is the order the route text gives them.
std::vector<wxString> CRFinderLogin::Waypoints() const {
    std::vector<wxString> out;
    for (unsigned i = 0; i < m_waypointList->GetCount(); ++i)
        out.push_back(m_waypointList->GetString(i));
    return out;
}

// Shows the route as it stands in the controls, without storing anything or touching the view, so
// the dialog can still be cancelled afterwards. With no usable server address the button does
// nothing.
void CRFinderLogin::OnMapRoute() {
    const std::string base =
        listmill::ServiceBase(listmill::ReadServiceSetting(listmill::kRFinderServerValue), "https");
    if (base.empty())
        return;
    const std::string route =
        listmill::RFinderRouteText(m_startEdit->GetValue(), m_endEdit->GetValue(), Waypoints());
    listmill::OpenInBrowser(wxString::FromUTF8(base + "/showroute.php?" + route));
}

// Copies the fields into members, hands the search to the view, saves the settings and ends the
// dialog, in that order. A location that cannot be resolved stops it before the view gets new
// parameters or anything is saved.
void CRFinderLogin::OnOK() {
    m_email = Cut(m_emailEdit->GetValue(), kShortField);
    m_password = Cut(m_passwordEdit->GetValue(), kShortField);
    m_location = Cut(m_locationEdit->GetValue(), kLocationField);
    m_radius = Cut(m_radiusEdit->GetValue(), kRadiusField);
    m_routeStart = Cut(m_startEdit->GetValue(), kShortField);
    m_routeEnd = Cut(m_endEdit->GetValue(), kShortField);
    // Clamps before narrowing to 16 bits, since a plain cast could turn a large number negative. A
    // value of 40000 becomes 32767, which QueryRFinder then lowers to 90.
    const auto whole = [](const wxString& text) {
        return static_cast<int16_t>(std::clamp<long>(listmill::LeadingNumber(text), INT16_MIN, INT16_MAX));
    };
    if (m_locationSearch) {
        const wxString located = m_view->GeocodeLocation(plat::StringToAnsi(m_location), this);
        if (located.empty())
            return;
        // The text returned by the geocoder replaces the typed one and is what gets saved as
        // Location.
        m_location = located;
        // No route text marks a location search. QueryRFinder then takes the place from the view's
        // chosen coordinates, not from this text.
        m_view->SetQueryParameters(m_email, m_password, whole(m_radius), std::nullopt);
    } else {
        // In a route search the width takes the radius's place, as the request has one radius
        // parameter for both kinds.
        m_radius = m_widthEdit->GetValue();
        const std::string route = listmill::RFinderRouteText(m_routeStart, m_routeEnd, Waypoints());
        m_view->SetQueryParameters(m_email, m_password, whole(m_radius), wxString::FromUTF8(route));
    }

    plat::Registry& registry = plat::Registry::User();
    const char* key = listmill::kRFinderKey;
    // If the key cannot be created nothing is saved, but the search already handed to the view
    // still goes ahead.
    if (registry.CreateKey(key)) {
        registry.WriteString(key, "UserId", m_email);
        // The password goes to the keyring only; the clear copies of earlier versions go once it is there.
        if (!m_email.empty() && plat::Secrets().Store(listmill::kRFinderPasswordService, m_email,
                                                      m_password) == plat::SecretStatus::Ok) {
            registry.DeleteValue(key, "Password");
            registry.DeleteValue(listmill::kRFinderOldKey, "Password");
            ForgetEmptyEarlierKey(registry);
        }
        registry.WriteString(key, "Location", m_location);
        registry.WriteString(key, "Radius", m_radius);
        registry.WriteString(key, "RouteStart", m_routeStart);
        registry.WriteString(key, "RouteEnd", m_routeEnd);
        // Must agree with ReadSettings, which takes 1 as a route search.
        registry.WriteDword(key, "RouteLocation", m_locationSearch ? 0 : 1);
        registry.WriteDword(key, "RouteWidth", static_cast<DWORD>(m_widthSpin->GetValue()));
    }
    dialogkit::EndDialog(this, wxID_OK);
}

// ---------------------------------------------------------------------------------------------------------
// The list view

CRFinderView::CRFinderView() {
    // The first title id is the base from which GetColumnTitleId counts, and a count of -1 stands
    // until a query has produced rows.
    m_settingsSection = "RFinder";
    m_firstTitleId = 141;
    m_recordCount = -1;
}

// The dialog lives only during this call; its result stays behind in this view, because OnOK calls
// SetQueryParameters before the dialog ends.
bool CRFinderView::RunSearchDialog() {
    CRFinderLogin dlg;
    return dlg.DoModal(this) == IDOK;
}

// The index counts from grid column 2, so column 12 is index 10 and gets 141 + 10 = 151. Latitude
// and longitude have fixed ids outside that run, and an index out of range gives 0.
UINT CRFinderView::GetColumnTitleId(int index, UINT firstTitleId) const {
    // Columns 2 to 12 carry titles 141 to 151, then latitude and longitude.
    if (index >= 0 && index <= 10)
        return firstTitleId + index;
    if (index == 11)
        return 155;
    if (index == 12)
        return 156;
    return 0;
}

// Stores the values as they are; the email is encoded and the password hashed when the request is
// built. Without a route, m_route keeps its old text, which is harmless because m_routeSearch
// decides whether it is read.
void CRFinderView::SetQueryParameters(const wxString& email, const wxString& password, int16_t radius,
                                      const std::optional<wxString>& route) {
    m_email = email;
    m_password = password;
    m_radius = radius;
    m_routeSearch = route.has_value();
    if (route) {
        m_route = *route;
        m_route.Replace(" ", "%20");
    }
}

// The query runs first so that its rows are there when the base class sets up the view. After a
// cancelled fetch that setup is left out.
void CRFinderView::OnInitialUpdate() {
    QueryRFinder();
    if (!m_searchCancelled)
        CBaseView::OnInitialUpdate();
}

// Ends with either -1 or at least 1 in m_recordCount, never 0. It starts at -1 and is set only
// after usable rows were found, so each early return and each error message leaves the "nothing to
// list" state.
void CRFinderView::QueryRFinder() {
    m_answer.clear();
    m_table.clear();
    m_recordCount = -1;
    // A radius below 1 becomes 10 and not 1, while one above 90 is lowered to 90: 0 gives 10 and
    // 120 gives 90. The changed value stays in m_radius, so GetRadius returns what was sent.
    if (m_radius < 1)
        m_radius = 10;
    if (m_radius > 90)
        m_radius = 90;
    const std::string base =
        listmill::ServiceBase(listmill::ReadServiceSetting(listmill::kRFinderServerValue), "http");
    if (base.empty()) {
        ::MessageBox(
            GetSafeHwnd(),
            wxString::Format("No RFinder address is set up.\n\nIt is the value \"%s\" of the settings "
                             "key \"%s\".",
                             listmill::kRFinderServerValue, listmill::kServicesKey),
            kErrorCaption, MB_OK);
        return;
    }
    const std::string email = listmill::EncodeQueryValue(m_email.utf8_string());
    const std::string hash = listmill::HashPasswordHex(m_password);
    const std::string radius = std::to_string(m_radius);
    std::string request;
    // The two searches use different pages and version texts. The route text is appended
    // unchanged, as its places were already encoded in RFinderRouteText; encoding it again would
    // spoil its separators.
    if (!m_routeSearch) {
        request = "/query";
        request += ".php?lat=" + listmill::EncodeQueryValue(m_chosenLatitude.utf8_string());
        request += "&lon=" + listmill::EncodeQueryValue(m_chosenLongitude.utf8_string());
        request += "&radius=" + radius + "&email=" + email + "&pass=" + hash + "&vers=VntR1.0";
    } else {
        request = "/routequery";
        request += ".php?email=" + email + "&pass=" + hash + "&vers=VntVX1&radius=" + radius + "&";
        request += m_route.utf8_string();
    }
    // Counts path and query without the server address: 511 characters are still sent, 512 are
    // refused before any fetch.
    if (request.size() > listmill::kMaxRFinderRequest) {
        ::MessageBox(
            GetSafeHwnd(),
            "The route is too long to send to RFinder.\n\nUse fewer or shorter waypoints and try again.",
            kErrorCaption, MB_OK);
        return;
    }
    plat::ServiceRequest fetch;
    fetch.service = kServiceName;
    fetch.url = base + request;
    fetch.owner = this;
    std::string body;
    const plat::HttpResult result = plat::FetchAnswer(fetch, body);
    // Cancelling is the user's own choice, so no message appears; the flag tells OnInitialUpdate
    // to stop.
    if (result.error == plat::HttpError::Cancelled) {
        m_searchCancelled = true;
        return;
    }
    m_answer = listmill::AnswerText(body);
    // Quotes go before the split, so that a quoted field is read as a number or compared without
    // them.
    m_answer.Replace("\"", wxString());
    // The known error texts are tested before the answer is read as a table. An empty answer shows
    // the fetch's own message if there is one.
    if (m_answer.empty()) {
        ::MessageBox(GetSafeHwnd(),
                     result.message.empty() ? wxString("RFinder sent an empty answer.") : result.message,
                     kErrorCaption, MB_OK);
    } else if (m_answer.Contains("Incorrect Username or Password")) {
        ::MessageBox(
            GetSafeHwnd(),
            "RFinder reports incorrect Username or Password.\n\nCheck Username and Passord and try again.",
            kErrorCaption, MB_OK);
    } else if (m_answer.Contains("OVER_QUERY_LIMIT")) {
        ::MessageBox(GetSafeHwnd(),
                     "RFinder failed to return repeater list due to internal error with RFinder.\nError: "
                     "OVER_QUERY_LIMIT\n\nContact RFinder for more information.",
                     kErrorCaption, MB_OK);
    } else {
        // A row without a receive frequency is no repeater (a header or a text of another format).
        m_table = listmill::ReadDelimitedTable(m_answer, '|');
        std::erase_if(m_table, [this](const std::vector<wxString>& row) {
            return m_bandPlan->ParseFrequency(listmill::FieldOf(row, 2)) <= 0;
        });
        if (m_table.empty())
            ::MessageBox(GetSafeHwnd(), plat::UnreadableAnswerMessage(kServiceName, "repeaters"),
                         kErrorCaption, MB_OK);
        else
            m_recordCount = static_cast<int>(m_table.size());
    }
}

// Sets up columns and titles for m_recordCount rows; FillGrid supplies the contents. Column 1 is a
// hidden band column and columns 2 to 14 are the titled ones.
void CRFinderView::InitSpreadSheet() {
    if (m_recordCount == -1) {
        listmill::ShowNoFrequencyInformation(GetSafeHwnd());
        return;
    }
    plat::CSpreadSheet& grid = *m_grid;
    grid.SetMaxRows(m_recordCount);
    listmill::DoubleHeaderRow(grid);
    grid.SetUserColAction(1);
    grid.SetOperationMode(5);
    grid.SetMaxCols(15);
    ScaleSheetFont();

    listmill::SetCellText(grid, 1, 0, "Band");
    // This call and SetColHidden take no column, so they have to follow the SetCellText call for
    // the column they are meant for. The loop below keeps the same order.
    grid.SetColItemData(1);
    grid.SetColHidden(true);
    for (int col = 2; col <= 14; ++col) {
        const UINT id = GetColumnTitleId(col - 2, m_firstTitleId);
        const wxString title = LoadColumnTitle(id);
        // Marked columns are those offered as sources for a name or comment: 5 and 8 to 12. Their
        // titles are decorated in the grid but go into the two lists plain.
        const bool marked = col == 5 || (col >= 8 && col <= 12);
        listmill::SetCellText(grid, col, 0, marked ? DecorateHeader(title) : title);
        grid.SetColItemData(static_cast<LONG>(id));
        if (marked) {
            m_nameList->Append(title);
            m_commentList->Append(title);
        }
        if (col == 2 || col >= 13)
            listmill::FormatDataCells(grid, col, m_recordCount, listmill::CellKind::Number5);
        else if (col == 3 || col == 6 || col == 7)
            listmill::FormatDataCells(grid, col, m_recordCount, listmill::CellKind::StaticRight);
    }
    // The saved choices can be selected only once the loop has filled the lists.
    listmill::SelectEntryStartingWith(m_nameList, m_nameSource);
    listmill::SelectEntryStartingWith(m_commentList, m_commentSource);
}

// Turns each table row into a grid row and a StdMemory record. The transmit side is worked out
// first, then name, tones and texts. Column 1 starts with the band and may be overwritten further
// down by a digital mode or network, so the last match is the one it keeps.
void CRFinderView::FillGrid() {
    if (m_recordCount == -1)
        return;
    // The records never move once the rows point at them.
    m_records.assign(m_table.size(), StdMemory{});
    plat::CSpreadSheet& grid = *m_grid;
    const auto setText = [&grid](int col, int row, const wxString& text) {
        listmill::SetCellText(grid, col, row, text);
    };
    // Negative results become 0 before the conversion to unsigned, where they would otherwise turn
    // into huge frequencies.
    const auto parse = [this](const wxString& text) {
        return static_cast<uint32_t>(std::max<LONG>(0, m_bandPlan->ParseFrequency(text)));
    };
    for (size_t r = 0; r < m_table.size(); ++r) {
        const std::vector<wxString>& fields = m_table[r];
        const auto field = [&fields](size_t n) { return listmill::FieldOf(fields, n); };
        // Grid row 0 holds the titles, so table index 0 goes to row 1.
        const int row = static_cast<int>(r) + 1;
        StdMemory& rec = m_records[r];

        // A band code the list does not know gives no band: the row stays out of the band filter.
        const long code = listmill::LeadingNumber(field(17));
        const BandCode* band = code >= 1 && code <= 6 ? &kBandCodes[code - 1] : nullptr;
        if (band) {
            m_bandFilter->AddItem(band->name);
            setText(1, row, band->name);
        }

        listmill::StartDirectoryRecord(rec);

        rec.rxFrequency = parse(field(2));
        setText(2, row, m_bandPlan->FormatFrequency(rec.rxFrequency, 5, m_decimalSeparator));

        // Field 13 holds either an offset or a whole transmit frequency, told apart by size. With
        // band code 3, 600000 is an offset, 147000000 lies in the band's split range and becomes
        // the transmit frequency, and 0 falls back to the standard offset of 600000. Without a
        // known band the fallback is 0.
        const uint32_t v = parse(field(13));
        bool split = false;
        if (v >= 1 && v <= 10999999) {
            rec.offsetFrequency = v;
        } else if (band && v >= band->splitLow && v <= band->splitHigh) {
            split = true;
            rec.offsetDirection = 5;
            rec.offsetFrequency = 0;
            rec.txFrequency = v;
        } else {
            rec.offsetFrequency = band ? band->offset : 0;
        }
        // A split row already has its transmit frequency. For the others the sign decides:
        // receiving on 146940000 with "-" and 600000 gives 146340000, with "+" 147540000, and with
        // anything else the receive frequency itself.
        if (!split) {
            const wxString sign = field(12);
            if (sign == "-") {
                rec.offsetDirection = 1;
                // Subtracting an offset as large as the receive frequency or larger would wrap
                // around in unsigned arithmetic, so the result is 0 then.
                rec.txFrequency =
                    rec.rxFrequency > rec.offsetFrequency ? rec.rxFrequency - rec.offsetFrequency : 0;
            } else if (sign == "+") {
                rec.offsetDirection = 2;
                rec.txFrequency = rec.rxFrequency + rec.offsetFrequency;
            } else {
                rec.offsetDirection = 0;
                rec.txFrequency = rec.rxFrequency;
            }
        }
        setText(3, row, m_bandPlan->FormatFrequency(rec.txFrequency, 5, m_decimalSeparator));
        setText(4, row, listmill::OffsetDirectionName(rec.offsetDirection));

        // The record and the grid both get the first 14 characters, so they show the same name.
        const wxString name = field(1).Left(14);
        listmill::SetRecordName(rec, name);
        setText(5, row, name);

        const wxString tone = field(14);
        setText(6, row, tone);
        if (!IsZeroOrEmpty(tone)) {
            rec.ctcssTone = rec.rxCtcssTone = static_cast<uint8_t>(listmill::GetCtcssToneIndex(tone));
            rec.toneMode = 1;
        }
        const wxString dcs = field(15);
        setText(7, row, dcs);
        // Tested after the tone, so a row with both ends in tone mode 3; the tone indexes set
        // above remain in the record.
        if (!IsZeroOrEmpty(dcs)) {
            rec.dcsCodeLow = static_cast<uint8_t>(listmill::GetDcsCodeIndex(dcs));
            rec.toneMode = 3;
        }
        setText(8, row, field(3));
        setText(9, row, field(4));
        setText(10, row, field(5));

        // The record is given the full text, while the grid shows its first 80 characters. The
        // searches below also use the full text, so a word past the cut is still found.
        const wxString notes = field(10) + " " + field(9);
        rec.SetComment(notes);
        setText(11, row, notes.Left(80));
        const wxString lower = notes.Lower();
        if (lower.Contains("d-star") || lower.Contains("dstar")) {
            rec.operatingMode = kOperatingModeDV;
            m_bandFilter->AddItem("DStar");
            setText(1, row, "DStar");
        }
        // These words are matched with their exact case, unlike the D-Star test above. A row that
        // matches both adds both to the filter, and column 1 keeps "ircDDB", the later one.
        for (const char* word : {"AllStar", "ircDDB"}) {
            if (notes.Contains(word)) {
                m_bandFilter->AddItem(word);
                setText(1, row, word);
            }
        }
        setText(12, row, field(8));

        const wxString latitude = field(6);
        const wxString longitude = field(7);
        setText(13, row, latitude);
        if (!latitude.empty())
            rec.column86Value = 1;
        double value = 0;
        rec.latitudeFlag = 1;
        // ToCDouble expects a decimal point whatever the user's locale. Text that is not a number
        // gives 0 in the record, while the grid still shows it as received.
        rec.latitude = latitude.ToCDouble(&value) ? static_cast<float>(value) : 0.0f;
        setText(14, row, longitude);
        value = 0;
        rec.longitudeFlag = 1;
        rec.longitude = longitude.ToCDouble(&value) ? static_cast<float>(value) : 0.0f;

        // Tested last, so it replaces a band, D-Star or network name written to column 1 earlier.
        if (field(16).Upper().Contains("YSF")) {
            m_bandFilter->AddItem("Yaesu System Fusion");
            setText(1, row, "Yaesu System Fusion");
        }
        grid.SetRow(row);
        // The row keeps the address of its record, so m_records must not be resized while the grid
        // holds these rows.
        grid.SetRowItemData(reinterpret_cast<intptr_t>(&rec));
        // A false result ends the filling early. The grid is cut to the rows done so far, which
        // drops the empty ones below; m_records keeps its full size, so the stored addresses stay
        // valid.
        if (!FillProgress(row, static_cast<int>(m_table.size()))) {
            grid.SetMaxRows(row);
            break;
        }
    }
}
