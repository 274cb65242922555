/*
 * Runs two modeless dialogs that search a web directory of DMR users and repeaters by country,
 * state and city, and hands the selected rows to the owner window as messages. Create loads the
 * template, binds the buttons and calls OnInitDialog, which lets the derived class set up its grid
 * and restores the stored search fields. OK takes the fields, fetches and parses the JSON answer
 * into the grid and stores the fields. Apply reads the rows back from the grid's text, as no other
 * copy of the results is kept. Contacts travel as one array in a single message, repeaters as one
 * channel record per message inside a bulk update.
 */
#include "Dialogkit/DMRImport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "Dialogkit/ResourceSwitch.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/ServiceFetch.h"
#include "Services/IBandPlan.h"
#include "Sheetbase/StdMemory.h"

namespace {

constexpr UINT kContactsTemplate = 154;
constexpr UINT kRepeatersTemplate = 158;
constexpr UINT kAcceleratorTable = 247;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;

constexpr int IDC_STATE = 1104;
constexpr int IDC_CITY = 1105;
constexpr int IDC_GRID = 1107;
constexpr int IDC_BTNAPPLY = 1108;
constexpr int IDC_BTNSELECTALL = 1109;
constexpr int IDC_BTNUNSELECT = 1110;
constexpr int IDC_COUNTRY = 1112;
constexpr int IDC_START_CHANNEL = 1113;

// Limits the state and city boxes and is applied again when TakeFields reads them.
constexpr size_t kMaxPlaceText = 75;
// Counts a terminator: ReadStoredText keeps 79 characters, so a place text of 75 comes back whole.
constexpr size_t kMaxStoredText = 80;
// A country's whole user list is a few tens of megabytes; anything far beyond is not a directory answer.
constexpr size_t kMaxAnswer = 256u * 1024 * 1024;

const char* const kDirectoryName = "DMR Directory";

// clang-format off
const char* const kCountries[] = {
    "Algeria", "American Samoa", "Andorra", "Anguilla", "Antigua and Barbuda", "Argentina Republic",
    "Armenia", "Aruba", "Ascension Island", "Australia", "Austria", "Azerbaijan", "Bahamas", "Bahrain",
    "Bangladesh", "Barbados", "Belarus", "Belgium", "Belize", "Bermuda", "Bosnia and Hercegovina", "Brazil",
    "British Virgin Islands", "Brunei Darussalam", "Bulgaria", "Burkina Faso", "Canada",
    "Central African Republic", "Chad", "Chile", "China", "Colombia", "Cook Islands", "Corsica", "Costa Rica",
    "Croatia", "Cuba", "Curacao", "Cyprus", "Czech Republic", "Denmark", "Djibouti", "Dominica",
    "Dominican Republic", "Ecuador", "El Salvador", "Estonia", "Faroe Islands", "Finland", "France",
    "Georgia", "Germany", "Ghana", "Gibraltar", "Greece", "Greenland", "Grenada", "Guadeloupe", "Guam",
    "Guatemala", "Guyana", "Haiti", "Honduras", "Hong Kong", "Hungary", "Iceland", "India", "Indonesia",
    "Iran", "Iraq", "Ireland", "Israel", "Italy", "Jamaica", "Japan", "Jordan", "Kazakhstan", "Kenya",
    "Korea Republic of", "Kosovo", "Kuwait", "Kyrgyzstan", "Laos", "Latvia", "Lebanon", "Liberia",
    "Liechtenstein", "Lithuania", "Luxemburg", "Macedonia", "Madagascar", "Malaysia", "Maldives", "Malta",
    "Martinique", "Mauretania", "Mauritius", "Mexico", "Micronesia", "Moldava", "Monaco", "Mongolia",
    "Montenegro", "Montserrat", "Morocco", "Mozambique", "Namibia", "Nepal", "Netherlands", "New Caledonia",
    "New Zealand", "Nicaragua", "Nigeria", "Norway", "Oman", "Pakistan", "Palau", "Panama",
    "Papua New Guinea", "Paraguay", "Peru", "Philippines", "Poland", "Portugal", "Puerto Rico", "Qatar",
    "Reunion", "Romania", "Russia", "Saint Kitts and Nevis", "Saint Lucia", "San Marino", "Saudi Arabia",
    "Senegal", "Serbia", "Singapore", "Slovakia", "Slovenia", "South Africa", "Spain", "Sri Lanka",
    "St Vincent and Grenada", "Sudan", "Swasiland", "Sweden", "Switzerland", "Taiwan", "Tanzania", "Thailand",
    "Togo", "Trinidad and Tobago", "Turkey", "U S Virgin Islands", "Ukraine", "United Arab Emirates",
    "United Kingdom", "United States", "Uruguay", "Uzbekistan", "Vanuatu", "Venezuela", "Viet Nam", "Yemen",
    "Zambia", "Zimbabwe"};
// clang-format on
static_assert(std::size(kCountries) == 165);

// The order is the column order: entry 0 fills column 1. It has to match the headers in
// CDMRContacts::SetUpGrid and the field table in CDMRContacts::ReadRow.
const char* const kContactMembers[] = {"id", "callsign", "fname", "surname", "city", "state", "country"};
// Also in column order. CDMRRepeaters::ReadRow picks columns by number (1 to 4 and 9), so moving
// an entry means changing its cases and the headers too.
const char* const kRepeaterMembers[] = {"frequency", "offset", "callsign", "color_code", "ts_linked",
                                        "city",      "state",  "country",  "details"};

wxString AppTitle() {
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

// A query value with everything but the unreserved characters percent-encoded (UTF-8), so that a value
// can never add a parameter of its own; a blank becomes %20.
std::string EncodeQueryValue(const wxString& value) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned because they index the hex table below; a negative char from
    // a UTF-8 sequence would index outside it.
    for (unsigned char c : value.utf8_string()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: an e with acute accent is the bytes C3 A9 and comes out as %C3%A9.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A member of a result as cell text: a text as it is, a number or truth value as written, else empty.
wxString MemberText(const nlohmann::json& element, const char* name) {
    if (!element.is_object())
        return wxString();
    auto it = element.find(name);
    // A missing member, a null, an array and an object all give an empty cell, so one odd entry
    // does not stop the whole list.
    if (it == element.end() || it->is_null() || it->is_structured())
        return wxString();
    // Texts are taken directly because dump would wrap them in quotes and escape characters inside
    // them.
    if (it->is_string())
        return wxString::FromUTF8(it->get_ref<const std::string&>());
    // The number 1 becomes "1" and a truth value "true" or "false".
    return wxString::FromUTF8(it->dump());
}

std::optional<wxString> ReadStoredText(plat::Registry& registry, const wxString& key, const char* name) {
    std::optional<wxString> text = registry.ReadString(key, name);
    // A value that is not there stays an empty optional, which leaves the choice of a default to
    // the caller.
    if (text)
        *text = text->Left(kMaxStoredText - 1);
    return text;
}

} // namespace

namespace dialogkit {

DMRDirectoryDialog::DMRDirectoryDialog(HWND owner, UINT templateId, const wxString& registryKey)
    : m_owner(owner), m_strKey(registryKey), m_templateId(templateId) {}

DMRDirectoryDialog::~DMRDirectoryDialog() = default;

// The set-up happens here and not in the constructor, because OnInitDialog calls virtual methods
// that reach the derived dialog only once it is fully constructed.
bool DMRDirectoryDialog::Create() {
    if (!OwnResources().LoadDialog(this, ParentOf(m_owner), m_templateId))
        return false;
    m_Grid = dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(this, IDC_GRID));
    m_country = dynamic_cast<wxComboBox*>(plat::GetDlgItem(this, IDC_COUNTRY));
    m_state = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, IDC_STATE));
    m_city = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, IDC_CITY));
    // The other methods use these four pointers without checking them, so a template that lacks
    // one of the controls ends the creation here.
    if (!m_Grid || !m_country || !m_state || !m_city)
        return false;
    m_state->SetMaxLength(kMaxPlaceText);
    m_city->SetMaxLength(kMaxPlaceText);
    auto bindButton = [this](int id, void (DMRDirectoryDialog::*handler)()) {
        if (wxWindow* button = plat::GetDlgItem(this, id))
            button->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
    };
    bindButton(IDOK, &DMRDirectoryDialog::OnBnClickedOk);
    bindButton(IDCANCEL, &DMRDirectoryDialog::OnCancel);
    // The pointer names a pure virtual method; the call through it lands in the derived dialog's
    // own Apply.
    bindButton(IDC_BTNAPPLY, &DMRDirectoryDialog::OnBnClickedBtnapply);
    bindButton(IDC_BTNSELECTALL, &DMRDirectoryDialog::OnBnClickedBtnselectall);
    bindButton(IDC_BTNUNSELECT, &DMRDirectoryDialog::OnBnClickedBtnunselect);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnBnClickedBtnselectall(); },
        plat::CommandToId(ID_EDIT_SELECT_ALL));
    Bind(wxEVT_CLOSE_WINDOW, &DMRDirectoryDialog::OnClose, this);
    return OnInitDialog();
}

bool DMRDirectoryDialog::OnInitDialog() {
    // Ctrl+A selects every row; the table's copy command has no handler here.
    if (HINSTANCE language = AskLanguageModule()) {
        // Without a usable table the dialog still opens, just without the shortcut.
        wxAcceleratorTable table = language->LoadAccelerators(kAcceleratorTable);
        if (table.IsOk())
            SetAcceleratorTable(table);
    }
    SetUpGrid();
    m_Grid->SetUserColAction(1);
    for (const char* country : kCountries)
        m_country->Append(country);
    // The stored texts go into the members first and from there into the controls below.
    ReadSettings();
    // Has to follow SetUpGrid, where the repeaters dialog looks up the start channel box that this
    // call fills.
    NoticeOwnerOfStart();
    m_country->SetValue(m_strCountry);
    // ChangeValue sets the text without sending a text-changed event.
    m_state->ChangeValue(m_strState);
    m_city->ChangeValue(m_strCity);
    return true;
}

void DMRDirectoryDialog::ReadSettings() {
    plat::Registry& registry = plat::Registry::User();
    // If the key cannot be opened or created, the search fields keep their present values. With a
    // fresh key each missing value reads as an empty text.
    if (!registry.CreateKey(m_strKey))
        return;
    m_strCountry = ReadStoredText(registry, m_strKey, "Country").value_or(wxString());
    m_strState = ReadStoredText(registry, m_strKey, "State").value_or(wxString());
    m_strCity = ReadStoredText(registry, m_strKey, "City").value_or(wxString());
}

void DMRDirectoryDialog::WriteSettings() {
    plat::Registry& registry = plat::Registry::User();
    if (!registry.CreateKey(m_strKey))
        return;
    registry.WriteString(m_strKey, "Country", m_strCountry);
    registry.WriteString(m_strKey, "State", m_strState);
    registry.WriteString(m_strKey, "City", m_strCity);
}

// The members, not the controls, are what Search and WriteSettings work from, so this has to run
// before them. The country is taken at full length; state and city are cut.
void DMRDirectoryDialog::TakeFields() {
    m_strCountry = m_country->GetValue();
    m_strState = m_state->GetValue().Left(kMaxPlaceText);
    m_strCity = m_city->GetValue().Left(kMaxPlaceText);
}

// Sending waits for the owner's answer, which is why callers can pass pointers to their local
// records and use the result at once.
LRESULT DMRDirectoryDialog::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_owner, message, wParam, lParam);
}

// Row 0 holds the headers and columns count from 1, while the array counts from 0. Setting the row
// count to 0 leaves the header row alone.
void DMRDirectoryDialog::SetHeaders(const char* const* headers, int count) {
    m_Grid->SetMaxCols(count);
    m_Grid->SetMaxRows(0);
    m_Grid->SetRow(0);
    for (int col = 1; col <= count; ++col) {
        m_Grid->SetCol(col);
        m_Grid->SetText(headers[col - 1]);
    }
    m_Grid->SetOperationMode(5);
}

void DMRDirectoryDialog::ShowRowCountError() {
    ::MessageBox("Rowcount greater than 1", AppTitle(), MB_OK);
}

std::string DMRDirectoryDialog::SearchUrl(const wxString& base, const std::string& path,
                                          const wxString& country, const wxString& state,
                                          const wxString& city) {
    if (country.empty() || base.empty())
        return std::string();
    wxString root = base;
    // The path brings its own leading slash, so all trailing ones of the base go, however many the
    // setting has.
    while (root.EndsWith("/"))
        root.RemoveLast();
    std::string url = root.utf8_string();
    url += path;
    url += "?country=";
    url += EncodeQueryValue(country);
    // A city is sent only together with a state: with a city but no state the query holds the
    // country alone.
    if (!state.empty()) {
        url += "&state=";
        url += EncodeQueryValue(state);
        if (!city.empty()) {
            url += "&city=";
            url += EncodeQueryValue(city);
        }
    }
    return url;
}

void DMRDirectoryDialog::OnBnClickedOk() {
    TakeFields();
    // The windows stay usable while the directory answers; a wait that lasts shows its progress and Cancel.
    OnSearch();
    // Runs whatever the search returned, so the fields are remembered after a failed or cancelled
    // search as well.
    WriteSettings();
}

// Each failure returns before the grid is touched, so earlier results stay on screen until a new
// list has been parsed. Failures other than the user's own Cancel show a message here, so callers
// need not report them again.
bool DMRDirectoryDialog::Search(const std::string& path, const char* what, const char* const* members,
                                int count) {
    const wxString base =
        plat::Registry::User().ReadString(kDMRDirectoryKey, kDMRDirectoryValue).value_or(wxString());
    if (base.empty()) {
        ::MessageBox(wxString::Format("No address of the DMR ID directory is set up (the setting \"%s\").",
                                      kDMRDirectoryValue),
                     "Contact Error", MB_OK);
        return false;
    }
    std::string answer;
    plat::HttpResult result;
    const std::string url = SearchUrl(base, path, m_strCountry, m_strState, m_strCity);
    // The base is known to be set at this point, so an empty address means that no country was
    // given. That case makes no request and is marked as a set-up error, to be reported with the
    // other failures below.
    if (!url.empty()) {
        plat::ServiceRequest request;
        request.service = kDirectoryName;
        request.url = url;
        request.maxBytes = kMaxAnswer;
        request.owner = this;
        result = plat::FetchAnswer(request, answer);
    } else {
        result.error = plat::HttpError::Setup;
    }
    if (result.error == plat::HttpError::Cancelled)
        return false; // the user's own Cancel: nothing to say
    // These two kinds are shown with the message that came with the result; other failures get a
    // fixed text below.
    if (result.error == plat::HttpError::Timeout || result.error == plat::HttpError::Write) {
        ::MessageBox(result.message, "Contact Error", MB_OK);
        return false;
    }
    if (!result.Ok() || answer.empty()) {
        // A successful answer with status 200 but an empty body gets its own text, naming the
        // directory as the one that sent nothing.
        if (result.Ok() && result.status == 200)
            ::MessageBox("An error has occurred.\nThe DMR directory is not returning any data at this time.",
                         wxString(kDirectoryName) + " Error", MB_OK);
        else
            ::MessageBox("Error", "Contact Error", MB_OK);
        return false;
    }
    // With the last argument false, malformed JSON gives a discarded value instead of an
    // exception. That value is not an object, so it ends in the same message as JSON without a
    // "results" array.
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    const nlohmann::json* results = nullptr;
    if (parsed.is_object()) {
        // The pointer taken from this lookup points into parsed, which therefore has to live until
        // the grid is filled.
        auto it = parsed.find("results");
        if (it != parsed.end() && it->is_array())
            results = &*it;
    }
    if (!results) {
        // The grid keeps what it shows.
        ::MessageBox(plat::UnreadableAnswerMessage(kDirectoryName, what), "Contact Error", MB_OK);
        return false;
    }
    // Drawing is off while the cells are filled one by one. A return added before it is switched
    // on again would leave the grid not redrawing.
    m_Grid->SetReDraw(false);
    // An empty "results" array is a valid answer: the grid is emptied and the search counts as
    // successful.
    m_Grid->SetMaxRows(static_cast<int>(results->size()));
    int row = 1;
    for (const nlohmann::json& element : *results) {
        // The first result goes to row 1, below the headers.
        m_Grid->SetRow(row++);
        for (int col = 1; col <= count; ++col) {
            m_Grid->SetCol(col);
            m_Grid->SetText(MemberText(element, members[col - 1]));
        }
    }
    m_Grid->SetReDraw(true);
    return true;
}

void DMRDirectoryDialog::OnBnClickedBtnselectall() {
    const int rows = m_Grid->GetMaxRows();
    // Rows count from 1, so the header row stays unselected and an empty grid runs no step.
    for (int row = 1; row <= rows; ++row) {
        m_Grid->SetRow(row);
        m_Grid->SetSelModeSelected(true);
    }
}

void DMRDirectoryDialog::OnBnClickedBtnunselect() {
    m_Grid->ClearSelection();
}

// Closing by the window frame takes the same way as the Cancel button, so the owner gets its
// notice in both cases.
void DMRDirectoryDialog::OnClose(wxCloseEvent&) {
    OnCancel();
}

void DMRDirectoryDialog::OnCancel() {
    ::PostMessage(m_owner, ClosedNotice(), 0, 0);
    // The notice above is posted, not sent, so the owner need not handle it while this method is
    // still running. wxWidgets deletes a destroyed top-level window later, which lets the button
    // or close handler that led here return first.
    Destroy();
}

} // namespace dialogkit

// ---- contacts

CDMRContacts::CDMRContacts(HWND owner)
    : DMRDirectoryDialog(owner, kContactsTemplate, "Software\\Vantrel V5\\Wavesmith\\DMRContacts") {}

CDMRContacts::~CDMRContacts() = default;

UINT CDMRContacts::ClosedNotice() const {
    return UM_DMR_CONTACTS_CANCEL;
}

// These titles stand over the values that kContactMembers names, position by position.
void CDMRContacts::SetUpGrid() {
    static const char* const headers[] = {"Call ID", "Callsign", "First Name", "Last Name",
                                          "City",    "State",    "Country"};
    SetHeaders(headers, static_cast<int>(std::size(headers)));
}

bool CDMRContacts::GetContacts() {
    return Search("/api/dmr/user/", "contacts", kContactMembers,
                  static_cast<int>(std::size(kContactMembers)));
}

// Goes by position: column 1 fills the first entry of the table, column 7 the last. Each entry
// carries its own array size, as the fields differ in length.
void CDMRContacts::ReadRow(int row, DMRCONTACT* contact) {
    struct Field {
        char16_t* units;
        size_t count;
    };
    const Field fields[] = {
        {contact->id, std::size(contact->id)},          {contact->callsign, std::size(contact->callsign)},
        {contact->fname, std::size(contact->fname)},    {contact->surname, std::size(contact->surname)},
        {contact->city, std::size(contact->city)},      {contact->state, std::size(contact->state)},
        {contact->country, std::size(contact->country)}};
    m_Grid->SetRow(row);
    // Takes the smaller of the two counts, so that neither a missing column nor one beyond the
    // table is read.
    const int cols = std::min<int>(m_Grid->GetMaxCols(), static_cast<int>(std::size(fields)));
    for (int col = 1; col <= cols; ++col) {
        m_Grid->SetCol(col);
        const Field& f = fields[col - 1];
        // One unit is left for the terminator: id has 8 units and takes up to 7 characters,
        // callsign has 10 and takes up to 9.
        plat::WriteUtf16(f.units, f.count, m_Grid->GetText().Left(f.count - 1));
    }
}

void CDMRContacts::OnBnClickedBtnapply() {
    const int n = m_Grid->GetSelectionCount();
    if (n <= 0) {
        // A marked block that counts as no selection gets the message; with nothing selected at
        // all the click does nothing.
        if (m_Grid->IsBlockSelected())
            ShowRowCountError();
        return;
    }
    std::vector<DMRCONTACT> contacts(n);
    // Zeroed records give the owner fields with nothing but zeros behind each terminator.
    std::memset(contacts.data(), 0, contacts.size() * sizeof(DMRCONTACT));
    for (int i = 0; i < n; ++i) {
        int row = 0, row2 = 0;
        m_Grid->GetSelection(i, nullptr, &row, nullptr, &row2);
        // One selection entry can span a range of rows, and only a single row can be turned into a
        // record. For a longer range the message appears and the record at this index stays all
        // zero, though n still counts it.
        if (row == row2)
            ReadRow(row, &contacts[i]);
        else
            ShowRowCountError();
    }
    // The array belongs to this method and is gone when it returns, so the owner has to copy what
    // it needs while handling the message.
    Send(UM_DMR_CONTACTS_APPLY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(contacts.data()));
    m_Grid->ClearSelection();
}

// ---- repeaters

CDMRRepeaters::CDMRRepeaters(HWND owner)
    : DMRDirectoryDialog(owner, kRepeatersTemplate, "Software\\Vantrel V5\\Wavesmith\\DMRRepeaters") {
    // On failure the pointer stays null, and both ReadRow and Apply test it before they use the
    // service.
    auto made = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    if (made)
        m_pBandPlan = std::move(made.service);
    else
        ::MessageBox(made.description.empty() ? wxString("The band plan service could not be created.")
                                              : made.description,
                     "Error", MB_OK);
}

CDMRRepeaters::~CDMRRepeaters() = default;

UINT CDMRRepeaters::ClosedNotice() const {
    return UM_DMR_REPEATERS_CANCEL;
}

void CDMRRepeaters::SetUpGrid() {
    static const char* const headers[] = {"Frequency", "Offset", "Callsign", "ColorCode", "TS Linked",
                                          "City",      "State",  "Country",  "Details"};
    // The box is looked up here because this is the derived dialog's first turn after the controls
    // exist. A template without it is accepted; each later use checks the pointer.
    m_startChannel = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, IDC_START_CHANNEL));
    if (m_startChannel)
        m_startChannel->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    SetHeaders(headers, static_cast<int>(std::size(headers)));
}

void CDMRRepeaters::NoticeOwnerOfStart() {
    // The owner answers with a number and the box offers the next one: an answer of 0 gives 1, an
    // answer of 12 gives 13.
    const LRESULT n = Send(UM_DMR_REPEATERS_INIT, 0, 0);
    if (m_startChannel)
        m_startChannel->ChangeValue(wxString::Format("%d", static_cast<int>(n) + 1));
}

bool CDMRRepeaters::GetRepeaters() {
    return Search("/api/dmr/repeater/", "repeaters", kRepeaterMembers,
                  static_cast<int>(std::size(kRepeaterMembers)));
}

// Columns 5 to 8 are shown in the grid but have no place in the record, so the switch passes over
// them. The transmit frequency needs two columns and is worked out after the loop.
bool CDMRRepeaters::ReadRow(int row, StdMemory* memory) {
    if (!m_pBandPlan)
        return false;
    // A byte view of the same record, for the packed texts and for the bytes where several values
    // share bits.
    auto* bytes = reinterpret_cast<uint8_t*>(memory);
    m_Grid->SetRow(row);
    const int cols = m_Grid->GetMaxCols();
    for (int col = 1; col <= cols; ++col) {
        m_Grid->SetCol(col);
        wxString text = m_Grid->GetText();
        switch (col) {
        case 1:
            memory->rxFrequency = static_cast<uint32_t>(m_pBandPlan->ParseFrequency(text));
            break;
        case 2: {
            // The sign becomes the direction and is taken off before parsing: "-5" gives direction
            // 1 and "5", while "+5" or a plain "5" gives direction 2 and "5".
            if (text.StartsWith("-")) {
                memory->offsetDirection = 1;
                text.Remove(0, 1);
            } else {
                memory->offsetDirection = 2;
                text.Replace("+", "");
            }
            // A small number is the offset in MHz, a middling one in kHz.
            LONG offset = m_pBandPlan->ParseFrequency(text);
            // A parsed 5 becomes 5000000 and 600 becomes 600000; values of 1000 and more, and
            // negative ones, stay as they are.
            if (offset >= 0 && offset < 100)
                offset *= 1000000;
            else if (offset >= 100 && offset <= 999)
                offset *= 1000;
            memory->offsetFrequency = static_cast<uint32_t>(offset);
            // Comes after the sign has been read, because a zero offset has no direction and
            // overrides the one set above.
            if (offset == 0)
                memory->offsetDirection = 0;
            break;
        }
        case 3:
            // The record is packed: its texts lie at odd offsets.
            plat::WriteUtf16LE(bytes + offsetof(StdMemory, name), sizeof StdMemory::name / sizeof(char16_t),
                               text.Left(14));
            break;
        case 4: {
            long value = 0;
            // Blanks at both ends are removed first; a text that is still no number counts as 0.
            if (!text.Trim(true).Trim(false).ToLong(&value))
                value = 0;
            const int c = static_cast<int>(value & 0x0F);
            // The code goes into the upper half of the byte as one less than its value, and the
            // lower half is kept. Code 5 stores 4, so a zero byte becomes 0x40; codes 0 and 1 both
            // store 0.
            bytes[76] = static_cast<uint8_t>((bytes[76] & 0x0F) | ((c >= 1 ? c - 1 : 0) << 4));
            break;
        }
        case 9:
            plat::WriteUtf16LE(bytes + offsetof(StdMemory, comment),
                               sizeof StdMemory::comment / sizeof(char16_t), text.Left(80));
            break;
        default:
            break;
        }
    }
    memory->operatingMode = 31;
    // Has to wait for the loop to end, as it combines the receive frequency of column 1 with the
    // offset and direction of column 2.
    memory->txFrequency = static_cast<uint32_t>(
        m_pBandPlan->CalcTxFrequency(static_cast<LONG>(memory->rxFrequency),
                                     static_cast<LONG>(memory->offsetFrequency), memory->offsetDirection));
    // Only bits 1 and 2 change, to the value 1 as a two-bit number: a zero byte becomes 0x02.
    bytes[77] = static_cast<uint8_t>((bytes[77] & ~0x06) | (1 << 1));
    // The two lowest bits are kept and the six above them are set to 4, so a zero byte becomes
    // 0x10.
    bytes[79] = static_cast<uint8_t>((bytes[79] & 0x03) | (4 << 2));
    return true;
}

void CDMRRepeaters::OnBnClickedBtnapply() {
    TakeFields();
    // Checked before the first message, so the owner's sheet is neither activated nor put into a
    // bulk update when no record could be made.
    if (!m_pBandPlan) {
        ::MessageBox("Repeaters cannot be written without the band plan service.", "Error", MB_OK);
        return;
    }
    // A missing or empty box starts at channel 1; a text that does not convert, such as a number
    // too large for a long, gives 0.
    long channel = 1;
    const wxString start = m_startChannel ? m_startChannel->GetValue() : wxString();
    if (!start.empty() && !start.ToLong(&channel))
        channel = 0;
    const WPARAM sheet = static_cast<WPARAM>(Send(UM_GET_MEMORY_SHEET, 0, 0));
    Send(UM_ACTIVATE_SHEET, sheet, 0);
    // An answer of -1 turns off the upper limit tested at the end of the loop.
    const LRESULT channels = Send(UM_GET_CHANNEL_COUNT, sheet, 1);

    wxBusyCursor wait;
    // Opens the bulk update that the last line closes. The loop is left by break and not by
    // return, so that the closing message is sent in every case.
    Send(UM_BULK_UPDATE, 0, 1);
    const int n = m_Grid->GetSelectionCount();
    if (m_Grid->IsBlockSelected() || n != 0) {
        for (int i = 0; i < n; ++i) {
            // A new zeroed record for each row: ReadRow keeps some bits of the bytes it changes,
            // so a reused record would carry values over from the row before.
            StdMemory memory{};
            int row = 0, row2 = 0;
            m_Grid->GetSelection(i, nullptr, &row, nullptr, &row2);
            if (row != row2) {
                ShowRowCountError();
                continue;
            }
            ReadRow(row, &memory);
            // A row whose frequency the owner refuses uses up no channel. With start channel 5 and
            // the second of three rows refused, the others go to 5 and 6 and the box then shows 7.
            if (Send(UM_CHECK_FREQUENCY, 1, static_cast<LPARAM>(memory.rxFrequency)) != 0) {
                Send(UM_WRITE_CHANNEL, static_cast<WPARAM>(channel), reinterpret_cast<LPARAM>(&memory));
                ++channel;
                // The box follows the count, so another Apply carries on behind the last channel
                // written.
                if (m_startChannel)
                    m_startChannel->ChangeValue(wxString::Format("%ld", channel));
            }
            // With 10 channels, writing channel 10 moves the count to 11 and ends the loop; the
            // remaining rows are left out without a message.
            if (channels != -1 && channel > channels)
                break;
        }
    }
    Send(UM_BULK_UPDATE, 0, 0);
}
