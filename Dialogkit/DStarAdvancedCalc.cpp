// The advanced route calculator: a whole set of D-STAR channels on the frequency of one source (a repeater
// module from "dstar2.db" or a hotspot) in one Apply.
#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "Dialogkit/DStarCalc.h"
#include "Dialogkit/DStarTrees.h"
#include "Dialogkit/GroupCheck.h"
#include "Dialogkit/XHtmlTree.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Registry.h"
#include "Services/IBandPlan.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

// Ids of the dialog template's controls. The two group ids name static boxes, which OnInitDialog
// covers with check boxes that carry the group's label and switch its controls.
constexpr int kSourceCheck = 1089, kSourceGroup = 1087;
constexpr int kHotspotCheck = 1090, kHotspotGroup = 1088;
constexpr int kCountryList = 2006, kStateList = 1086, kCityList = 2007, kCallsignList = 2008,
              kModuleList = 2009;
constexpr int kSearchEdit = 1074, kSearchButton = 1055;
constexpr int kHotspotFrequency = 1068, kHotspotName = 1091, kDirectionList = 2010;
constexpr int kCompleteCheck = 1075, kRpt1Edit = 2016, kRpt2Edit = 2017;
// The four fixed channels are handled by index, so these two arrays, the letters, the comments and
// the calls in OnBnApply must keep one order: index 1 is the echo channel in each of them.
constexpr int kFixedChecks[4] = {1066, 1064, 1065, 1067};
constexpr int kFixedNames[4] = {1076, 1077, 1078, 1079};
constexpr int kNameCallsign = 1069, kNameCity = 1070;
constexpr int kRoutingEdit = 2019, kRoutingList = 1081;
constexpr int kRepeaterTree = 1062, kRepeaterCount = 1072, kResetRepeaters = 1054;
constexpr int kReflectorTree = 1063, kReflectorCount = 1073, kResetReflectors = 1071;
constexpr int kFrequencyEdit = 2015, kYourCallEdit = 2018, kChannelNameEdit = 2020;
constexpr int kShowGroups = 1080;
constexpr int kApplyButton = 1039;

constexpr UINT kNoGatewayQuestion = 4291;
constexpr UINT kDStarCalcCaption = 4293;
constexpr UINT kNoRepeaters = 4294;

const char* const kCountries = "select distinct(country) from repeaters where active = 1 order by country";
// The brackets around group are needed because GROUP is an SQL keyword. Rows without a call sign
// are left out, since they could not give a route.
const char* const kRepeaterRows =
    "Select * from repeaters where active = 1 and callsign NOTNULL order by [group], country, state, city";
// The row is read by position in InitReflectorTree (columns 2, 3 and 4), so a change of the
// table's column order would change what the tree shows.
const char* const kReflectorRows =
    "Select * from reflectorlist where active = 1 order by reflectortype, reflector";

// The fixed channels: Talk, Echo, Status, Unlink.
const char* const kFixedLetters[4] = {"T", "E", "I", "U"};
const char* const kFixedComments[4] = {"Talk Channel", "Echo Test Channel", "Status Channel",
                                       "Unlink Channel"};

// No selection reads as empty text, so the handlers can store the result directly as the current
// choice.
wxString Selected(wxChoice* list) {
    return list->GetSelection() == wxNOT_FOUND ? wxString() : list->GetStringSelection();
}

// Selects the entry equal to text; false when there is none.
bool SelectText(wxChoice* list, const wxString& text) {
    // The search is case-sensitive, and empty text counts as no match, so a value that was never
    // stored selects nothing.
    const int entry = text.empty() ? wxNOT_FOUND : list->FindString(text, true);
    if (entry == wxNOT_FOUND)
        return false;
    // SetSelection sends no wxEVT_CHOICE, so a caller that wants the dependent lists refilled must
    // call the matching handler itself, as RestoreSource and the search do.
    list->SetSelection(entry);
    return true;
}

} // namespace

// The registry value and file name lead the base to this dialog's own database; the last argument
// limits the rows it takes to 1000.
CDStarCalcAdvanced::CDStarCalcAdvanced(HWND owner)
    : CDStarDialogBase(owner, kDStarCalcAdvancedDialogId, "DBPath2", "dstar2.db", 1000) {}

// DestroyWindow must run here, while the object is still a CDStarCalcAdvanced: called from the
// base destructor, the virtual SaveSettings would no longer reach this class's override, and the
// members it reads would be gone.
CDStarCalcAdvanced::~CDStarCalcAdvanced() {
    DestroyWindow();
}

// Prepares the dialog in a fixed order: find the controls, read the remembered values, set up the
// source modes, open the database, fill the lists and trees, and bind the events last. A false
// result at any stage ends the start before later stages run.
bool CDStarCalcAdvanced::OnInitDialog() {
    m_countryList = Item<wxChoice>(kCountryList);
    m_stateList = Item<wxChoice>(kStateList);
    m_cityList = Item<wxChoice>(kCityList);
    m_callsignList = Item<wxChoice>(kCallsignList);
    m_modules = Item<wxListBox>(kModuleList);
    m_search = Item<wxTextCtrl>(kSearchEdit);
    m_dvapFrequencyEdit = Item<wxTextCtrl>(kHotspotFrequency);
    m_dvapNameEdit = Item<wxTextCtrl>(kHotspotName);
    m_direction = Item<wxChoice>(kDirectionList);
    m_complete = Item<wxCheckBox>(kCompleteCheck);
    m_rpt1 = Item<wxTextCtrl>(kRpt1Edit);
    m_rpt2 = Item<wxTextCtrl>(kRpt2Edit);
    m_nameCallsign = Item<wxRadioButton>(kNameCallsign);
    m_nameCity = Item<wxRadioButton>(kNameCity);
    m_routingText = Item<wxTextCtrl>(kRoutingEdit);
    m_routingList = Item<wxChoice>(kRoutingList);
    m_repeaterCount = Item<wxStaticText>(kRepeaterCount);
    m_reflectorCount = Item<wxStaticText>(kReflectorCount);
    m_frequency = Item<wxTextCtrl>(kFrequencyEdit);
    m_yourCall = Item<wxTextCtrl>(kYourCallEdit);
    m_channelName = Item<wxTextCtrl>(kChannelNameEdit);
    m_apply = plat::GetDlgItem(this, kApplyButton);
    // Item gives null both for a missing control and for one of another class. Testing the whole
    // set here lets the other methods use these pointers without checks; m_channels comes from the
    // base and is tested with them.
    bool complete = m_countryList && m_stateList && m_cityList && m_callsignList && m_modules && m_search &&
                    m_dvapFrequencyEdit && m_dvapNameEdit && m_direction && m_complete && m_rpt1 && m_rpt2 &&
                    m_nameCallsign && m_nameCity && m_routingText && m_routingList && m_repeaterCount &&
                    m_reflectorCount && m_frequency && m_yourCall && m_channelName && m_apply && m_channels;
    for (int i = 0; i < 4; ++i) {
        m_fixedChecks[i] = Item<wxCheckBox>(kFixedChecks[i]);
        m_fixedNames[i] = Item<wxTextCtrl>(kFixedNames[i]);
        complete = complete && m_fixedChecks[i] && m_fixedNames[i];
    }
    m_repeaterTree = dstar::PlaceTree(this, kRepeaterTree);
    m_reflectorTree = dstar::PlaceTree(this, kReflectorTree);
    if (!complete || !m_repeaterTree || !m_reflectorTree)
        return false;

    // 1-2: the routing text, the hotspot mask and the remembered values.
    m_routingText->ChangeValue(wxString());
    m_search->SetMaxLength(6);
    // Nine characters are the full mask: three digits, the point and five digits, as in
    // "144.00000".
    m_dvapFrequencyEdit->SetMaxLength(9);
    // A length of 0 means that no limit is known, and the name fields then stay unrestricted.
    if (m_nameLength > 0) {
        m_dvapNameEdit->SetMaxLength(m_nameLength);
        for (wxTextCtrl* name : m_fixedNames)
            name->SetMaxLength(m_nameLength);
    }
    if (auto* showGroups = Item<wxCheckBox>(kShowGroups))
        showGroups->SetValue(true);
    // Without a settings key, as on a first run, routing starts at entry 1, the link form. Once
    // the key exists, a missing value means entry 0.
    m_routing = plat::Registry::User().KeyExists(dstar::kSettingsKey) ? ReadDword("RepeaterRouting", 0) : 1;
    m_channelNameChoice = ReadDword("ChannelName", 0);
    m_country = ReadText("Country");
    m_state = ReadText("State");
    m_city = ReadText("City");
    m_callsign = ReadText("Callsign");
    m_module = ReadText("Module");
    m_dvapFrequency = ReadText("DVAPFrequency");
    m_dvapName = ReadText("DVAPName");
    // A stored index beyond the list falls back to entry 0. With two entries, 0 and 1 are kept and
    // 2 becomes 0.
    m_routingList->SetSelection(m_routing < m_routingList->GetCount() ? static_cast<int>(m_routing) : 0);
    m_nameCallsign->SetValue(true);
    m_dvapNameEdit->ChangeValue(m_dvapName);

    // 3: the source modes, repeater first.
    m_direction->SetSelection(0);
    auto* sourceGroup = dynamic_cast<wxStaticBox*>(plat::GetDlgItem(this, kSourceGroup));
    auto* hotspotGroup = dynamic_cast<wxStaticBox*>(plat::GetDlgItem(this, kHotspotGroup));
    if (!sourceGroup || !hotspotGroup)
        return false;
    Layout();
    // Each check box goes onto its group as soon as it is made: one still at its first place, over the
    // repeater group, would be taken for a control of that group and disabled with it.
    m_sourceCheck = new CGroupCheck(this, wxID_ANY, sourceGroup->GetLabel());
    m_sourceCheck->SetName(wxString::Format("%d", kSourceCheck));
    m_sourceCheck->SetGroupbox(sourceGroup);
    m_hotspotCheck = new CGroupCheck(this, wxID_ANY, hotspotGroup->GetLabel());
    m_hotspotCheck->SetName(wxString::Format("%d", kHotspotCheck));
    m_hotspotCheck->SetGroupbox(hotspotGroup);
    // The modes are set before the hotspot handler below runs, because it asks HotspotMode whether
    // it may enable Apply. In repeater mode it just normalizes the digits and fills the frequency
    // field.
    m_sourceCheck->SetCheck(BST_CHECKED);
    m_hotspotCheck->SetCheck(BST_UNCHECKED);
    m_dvapFrequencyEdit->ChangeValue(dstar::MaskedText(m_dvapFrequency));
    OnEnKillfocusEdDVAPFrequency();

    // 4-6: the database, the channel list, the countries with the remembered source, the trees.
    if (!StartDatabase())
        return false;
    // Apply is disabled before the source is restored, not after: choosing a remembered module
    // enables it again, and the reverse order would undo that.
    m_apply->Enable(false);
    FillCountryCombo();
    RestoreSource();
    InitRepeaterTree();
    InitReflectorTree();
    ShowCounts();

    // The events are bound after the lists are filled and the source is restored; until then the
    // handlers run only through direct calls.
    m_countryList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnEditChange_cbSourceRepeaterCountry(); });
    m_stateList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbSourceRepeaterState(); });
    m_cityList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbSourceRepeaterCity(); });
    m_callsignList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbSourceRepeaterCallsign(); });
    m_modules->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChange_lbSourceRepeaterModules(); });
    // Skip lets the check box do its own processing of the click, and CallAfter delays the mode
    // change until this event is finished, so SetMode decides the final state of both boxes.
    m_sourceCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        event.Skip();
        CallAfter([this] { OnCheckSourceRepeater(); });
    });
    m_hotspotCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        event.Skip();
        CallAfter([this] { OnCheckDVAPHotspot(); });
    });
    m_complete->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCheckCompleteRPT(); });
    m_dvapFrequencyEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnEnKillfocusEdDVAPFrequency();
        // A focus event has to be skipped so that the native text control also sees it; without
        // this the caret and focus handling would suffer.
        event.Skip();
    });
    m_dvapNameEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnEnKillfocusEdDVAPName();
        event.Skip();
    });
    // The buttons that share the plain "no arguments" handler form are bound from one table. The
    // init-capture in the loop is needed because a structured binding cannot be captured directly
    // in C++17.
    const std::pair<int, void (CDStarCalcAdvanced::*)()> buttons[] = {
        {kSearchButton, &CDStarCalcAdvanced::OnBnClickedBnRptSearch},
        {kResetRepeaters, &CDStarCalcAdvanced::OnBnClickedBnresetrepeaters},
        {kResetReflectors, &CDStarCalcAdvanced::OnBnClickedBnresetreflectors},
        {kApplyButton, &CDStarCalcAdvanced::OnBnApply}};
    for (const auto& [id, handler] : buttons)
        if (wxWindow* button = plat::GetDlgItem(this, id))
            button->Bind(wxEVT_BUTTON, [this, handler = handler](wxCommandEvent&) { (this->*handler)(); });
    return true;
}

// Walks down the lists from country to module and calls the handler of each level, since a handler
// fills the list that the next level searches. The first value no longer found ends the walk, and
// what the handlers chose so far stays.
void CDStarCalcAdvanced::RestoreSource() {
    // Copies are needed because the handlers overwrite the members on the way. Choosing the call
    // sign selects its first module and stores that text in m_module, which would lose the
    // remembered one.
    const wxString state = m_state, city = m_city, callsign = m_callsign, module = m_module;
    if (!SelectText(m_countryList, m_country))
        return;
    OnEditChange_cbSourceRepeaterCountry();
    // A country without states leaves this list empty, and its cities have already been filled by
    // the country handler.
    if (m_stateList->GetCount() > 0) {
        if (!SelectText(m_stateList, state))
            return;
        OnSelChange_cbSourceRepeaterState();
    }
    if (!SelectText(m_cityList, city))
        return;
    OnSelChange_cbSourceRepeaterCity();
    if (!SelectText(m_callsignList, callsign))
        return;
    OnSelChange_cbSourceRepeaterCallsign();
    // The module is remembered by its whole text, frequency and offset included. If the database
    // now gives other values, nothing matches and the first module chosen by the call sign handler
    // remains.
    const int entry = module.empty() ? wxNOT_FOUND : m_modules->FindString(module, true);
    if (entry == wxNOT_FOUND)
        return;
    m_modules->SetSelection(entry);
    OnSelChange_lbSourceRepeaterModules();
}

void CDStarCalcAdvanced::FillCountryCombo() {
    FillCountries(m_countryList, kCountries, true);
}

// Expects the caller to have cleared the city list, because it appends. An empty m_state means
// that the country has no states, and the query then leaves the state out instead of comparing it
// with empty text.
void CDStarCalcAdvanced::FillCities() {
    const std::vector<wxString> cities =
        m_state.empty()
            ? dstar::QueryColumn(
                  m_db,
                  "select distinct(city) from repeaters where active = 1 and country = ? order "
                  "by city",
                  {m_country})
            : dstar::QueryColumn(m_db,
                                 "select distinct(city) from repeaters where active = 1 and country = ? and "
                                 "state = ? order by city",
                                 {m_country, m_state});
    for (const wxString& city : cities)
        m_cityList->Append(city);
    // A single city needs no choice by the user: it is selected and the call signs follow at once.
    if (m_cityList->GetCount() == 1) {
        m_cityList->SetSelection(0);
        OnSelChange_cbSourceRepeaterCity();
    }
}

// Top of the chain country, state, city, call sign, module. Each level clears the lists below it
// and disables Apply, so entries of the previous country cannot remain selectable.
void CDStarCalcAdvanced::OnEditChange_cbSourceRepeaterCountry() {
    m_country = Selected(m_countryList);
    m_stateList->Clear();
    m_cityList->Clear();
    m_callsignList->Clear();
    m_modules->Clear();
    m_apply->Enable(false);
    for (const wxString& state : dstar::QueryColumn(
             m_db,
             "select distinct(state) from repeaters where active = 1 and country = ? and state "
             "<> '' order by state",
             {m_country}))
        m_stateList->Append(state);
    // With no states the list is disabled and m_state cleared; a state left from an earlier
    // country would otherwise restrict the city and call sign queries and make them come back
    // empty.
    if (m_stateList->GetCount() == 0) {
        m_stateList->Enable(false);
        m_state.clear();
        FillCities();
        return;
    }
    m_stateList->Enable(true);
    if (m_stateList->GetCount() == 1) {
        m_stateList->SetSelection(0);
        OnSelChange_cbSourceRepeaterState();
    }
}

void CDStarCalcAdvanced::OnSelChange_cbSourceRepeaterState() {
    m_state = Selected(m_stateList);
    m_cityList->Clear();
    m_callsignList->Clear();
    m_modules->Clear();
    m_apply->Enable(false);
    FillCities();
}

// Lists the repeaters of the city. A single call sign is selected and its modules shown directly.
// If the city gives none, the user is asked, and answering no takes the city selection back and
// leaves Apply disabled.
void CDStarCalcAdvanced::OnSelChange_cbSourceRepeaterCity() {
    m_city = Selected(m_cityList);
    for (int pass = 0; pass < 2; ++pass) {
        m_callsignList->Clear();
        m_modules->Clear();
        m_apply->Enable(false);
        const std::vector<wxString> calls =
            m_state.empty()
                ? dstar::QueryColumn(m_db,
                                     "select callsign from repeaters where active = 1 and country = ? "
                                     "and city = ? order by callsign",
                                     {m_country, m_city})
                : dstar::QueryColumn(m_db,
                                     "select callsign from repeaters where active = 1 and country = ? "
                                     "and state = ? and city = ? order by callsign",
                                     {m_country, m_state, m_city});
        for (const wxString& call : calls)
            m_callsignList->Append(call);
        if (calls.size() == 1) {
            m_callsignList->SetSelection(0);
            OnSelChange_cbSourceRepeaterCallsign();
        }
        if (!calls.empty() || pass == 1)
            return;
        if (Box(DocGetResString(kNoGatewayQuestion), DocGetResString(kDStarCalcCaption), MB_YESNO) != IDYES) {
            m_cityList->SetSelection(wxNOT_FOUND);
            return;
        }
    }
}

// Shows the modules of the call sign that the radio's bands allow. The first one is selected, and
// the module handler then fills the route fields, or shows the placeholder when the list stayed
// empty.
void CDStarCalcAdvanced::OnSelChange_cbSourceRepeaterCallsign() {
    m_callsign = Selected(m_callsignList);
    m_modules->Clear();
    m_apply->Enable(false);
    dstar::Statement modules(
        m_db,
        "select [C Frequency], [C Offset Frequency], [C Offset Direction], [B Frequency], "
        "[B Offset Frequency], [B Offset Direction], [A Frequency], [A Offset Frequency], "
        "[A Offset Direction] from repeaters where active = 1 and callsign = ?",
        {m_callsign});
    while (modules.Step()) {
        // The columns come in groups of three (frequency, offset, direction), starting at 0, 3 and
        // 6 for modules C, B and A. The data value is the distance of the module letter from 'A',
        // so 2 stands for C.
        const struct {
            int column;
            int band;
            intptr_t data;
        } order[] = {{0, dstar::kBand144, 2}, {3, dstar::kBand430, 1}, {6, dstar::kBand1200, 0}};
        for (const auto& m : order) {
            if (!HasBand(m.band))
                continue;
            const wxString text = dstar::FormatFrequencies(modules.Text(m.column), modules.Text(m.column + 1),
                                                           modules.Text(m.column + 2));
            // An empty text means a frequency of 0, that is, a module the repeater does not have.
            // The letter travels as client data because the list text holds just the frequencies.
            if (!text.empty())
                m_modules->Append(text, reinterpret_cast<void*>(m.data));
        }
    }
    if (m_modules->GetCount() > 0)
        m_modules->SetSelection(0);
    OnSelChange_lbSourceRepeaterModules();
}

// Proposes names with the channel's letter in the eighth place and ticks the four boxes: "W1ABC"
// gives "W1ABC", two blanks and "T". Names edited by hand are replaced, and boxes unticked by an
// earlier Apply are ticked again.
void CDStarCalcAdvanced::SetFixedNames(const wxString& base) {
    for (int i = 0; i < 4; ++i) {
        m_fixedNames[i]->ChangeValue(base + dstar::Space(base, kFixedLetters[i]) + kFixedLetters[i]);
        m_fixedChecks[i]->SetValue(true);
    }
}

// Turns the selected module into frequency, route fields and fixed names. It also runs when the
// repeater mode is chosen again, to replace what the hotspot mode left in those fields.
void CDStarCalcAdvanced::OnSelChange_lbSourceRepeaterModules() {
    const wxString noRepeaters = DocGetResString(kNoRepeaters);
    // The placeholder is an ordinary list entry that the user can click. Without this test it
    // would be taken for a module and its text used as a frequency.
    if (m_modules->GetCount() > 0 && m_modules->GetString(0) == noRepeaters) {
        m_apply->Enable(false);
        return;
    }
    const int entry = m_modules->GetSelection();
    if (entry == wxNOT_FOUND) {
        for (wxTextCtrl* edit : {m_rpt1, m_rpt2, m_yourCall, m_channelName, m_frequency})
            edit->ChangeValue(wxString());
        m_modules->Insert(noRepeaters, 0);
        m_apply->Enable(false);
        return;
    }
    m_apply->Enable(true);
    const wxString c = m_callsign;
    // The stored distance gives the letter back: 1 becomes "B". For "W1ABC" the first route field
    // is then "W1ABC", two blanks and "B", and the second one the same with "G", both 8 characters
    // long.
    const auto data = reinterpret_cast<intptr_t>(m_modules->GetClientData(entry));
    const wxString m(static_cast<wxChar>('A' + data));
    m_module = m_modules->GetString(entry);
    m_frequency->ChangeValue(m_module);
    m_rpt1->ChangeValue(c + dstar::Space(c, m) + m);
    m_rpt2->ChangeValue(c + dstar::Space(c, "G") + "G");
    SetFixedNames(c);
}

// Finds a repeater by its exact call sign, after making the input upper case and trimming it, and
// sets the source lists to it through the same handlers as a choice by hand. With several matching
// rows the first is used.
void CDStarCalcAdvanced::OnBnClickedBnRptSearch() {
    const wxString wanted = m_search->GetValue().Upper().Trim(true).Trim(false);
    dstar::Statement row(m_db,
                         "select distinct country, state, city, callsign from repeaters where active = 1 and "
                         "callsign = ?",
                         {wanted});
    // The order of the test matters: an empty input goes to the message without the query being
    // stepped.
    if (wanted.empty() || !row.Step()) {
        Box(wxString::Format("No repeater was found with the callsign \"%s\".\n\nSearch by the repeater's "
                             "callsign alone, not by a node: for example \"W1ABC\", not \"W1ABC B\".",
                             wanted),
            "No Results", MB_OK);
        return;
    }
    const wxString country = row.Text(0), state = row.Text(1), city = row.Text(2), callsign = row.Text(3);
    if (!SelectText(m_countryList, country))
        return;
    OnEditChange_cbSourceRepeaterCountry();
    // A repeater without a state skips this level, since the country handler has then already
    // filled the cities.
    if (!state.empty() && SelectText(m_stateList, state))
        OnSelChange_cbSourceRepeaterState();
    if (!SelectText(m_cityList, city))
        return;
    OnSelChange_cbSourceRepeaterCity();
    if (SelectText(m_callsignList, callsign))
        OnSelChange_cbSourceRepeaterCallsign();
}

// Reads as repeater mode until the check box has been created.
bool CDStarCalcAdvanced::HotspotMode() const {
    return m_hotspotCheck && m_hotspotCheck->GetCheck() == BST_CHECKED;
}

void CDStarCalcAdvanced::SetMode(bool hotspot) {
    m_sourceCheck->SetCheck(hotspot ? BST_UNCHECKED : BST_CHECKED);
    m_hotspotCheck->SetCheck(hotspot ? BST_CHECKED : BST_UNCHECKED);
}

void CDStarCalcAdvanced::OnCheckSourceRepeater() {
    // Ticking one source unticks the other; unticking the source in use ticks it again.
    SetMode(false);
    OnSelChange_lbSourceRepeaterModules();
}

// The frequency must come before the name: its handler blanks both route fields and sets the
// frequency, from which the name handler then derives the module letter. In the reverse order
// completed fields would end up blank.
void CDStarCalcAdvanced::OnCheckDVAPHotspot() {
    SetMode(true);
    OnEnKillfocusEdDVAPFrequency();
    OnEnKillfocusEdDVAPName();
}

// Normalizes the typed frequency and writes it back, so the field shows what will be used: the
// digits "14400000" become "144.000000" in the frequency field. Both route fields are set to 8
// blanks, the form for a hotspot without completed fields.
void CDStarCalcAdvanced::OnEnKillfocusEdDVAPFrequency() {
    const wxString digits =
        dstar::HotspotDigits(dstar::MaskedDigits(m_dvapFrequencyEdit->GetValue()), m_bandFlags);
    m_dvapFrequencyEdit->ChangeValue(dstar::MaskedText(digits));
    m_dvapFrequency = digits;
    m_frequency->ChangeValue(dstar::HotspotFrequencyText(digits));
    m_rpt1->ChangeValue(wxString(' ', 8));
    m_rpt2->ChangeValue(wxString(' ', 8));
    if (HotspotMode())
        m_apply->Enable(true);
}

void CDStarCalcAdvanced::OnEnKillfocusEdDVAPName() {
    m_dvapName = m_dvapNameEdit->GetValue();
    OnCheckCompleteRPT();
    wxString n = m_dvapName;
    if (static_cast<int>(n.length()) >= m_nameLength - 2)
        n = n.Left(14);
    SetFixedNames(n);
}

// Builds the two route fields from the hotspot name, or blanks them when the option is off. With
// the name "HOME" at 145 MHz they become "HOME", three blanks and "C", and the same with "G".
void CDStarCalcAdvanced::OnCheckCompleteRPT() {
    // The completed fields name the hotspot: they mean nothing for a repeater source.
    if (!HotspotMode())
        return;
    if (!m_complete->GetValue()) {
        m_rpt1->ChangeValue(wxString(' ', 8));
        m_rpt2->ChangeValue(wxString(' ', 8));
        return;
    }
    double mhz = 0;
    // ToCDouble expects a point as the decimal sign whatever the system's locale is. Text that is
    // no number counts as 0 and leads to the letter C.
    if (!m_frequency->GetValue().ToCDouble(&mhz))
        mhz = 0;
    const wxString letter = mhz >= 1200 ? "A" : mhz >= 440 ? "B" : "C";
    // Padding before cutting gives exactly 7 characters for a name of any length, also an empty
    // one, so the letter lands in the eighth place.
    const wxString padded = (m_dvapNameEdit->GetValue() + wxString(' ', 8)).Left(7);
    m_rpt1->ChangeValue(padded + letter);
    m_rpt2->ChangeValue(padded + "G");
}

void CDStarCalcAdvanced::InitRepeaterTree() {
    dstar::FillRepeaterTree(*m_repeaterTree, m_db, kRepeaterRows);
}

void CDStarCalcAdvanced::InitReflectorTree() {
    m_reflectorTree->Initialize(true, true);
    m_reflectorTree->SetSmartCheckBox(true);
    const wxTreeItemId root = m_reflectorTree->InsertItem("Reflectors");
    dstar::Statement rows(m_db, kReflectorRows);
    // A reflector without text in column 3 takes its description from column 4. The label begins
    // with the reflector's own name, because OnBnApply cuts the call out of it again.
    while (rows.Step()) {
        wxString description = rows.Text(3);
        if (description.empty())
            description = rows.Text(4);
        const wxString label = rows.Text(2).Trim(false) + " - " + description.Trim(false);
        m_reflectorTree->InsertItem(wxString(label).Trim(true).Trim(false), root);
    }
    m_reflectorTree->Expand(root, TVE_EXPAND);
}

// Both counts are written together, so any change of ticks can call this without knowing which
// tree it came from.
void CDStarCalcAdvanced::ShowCounts() {
    m_repeaterCount->SetLabel(wxString::Format("%d repeaters selected", m_repeaterTree->GetCheckedCount()));
    m_reflectorCount->SetLabel(
        wxString::Format("%d reflectors selected", m_reflectorTree->GetCheckedCount()));
}

// The trees report a clicked check box through a registered window message whose number is known
// only at run time, hence a comparison and not a switch. wParam carries a pointer to the message
// data; other messages go to the base.
LRESULT CDStarCalcAdvanced::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RegisterWindowMessage(kXHtmlTreeCheckboxClicked)) {
        const auto* data = reinterpret_cast<const XHTMLTREEMSGDATA*>(wParam);
        OnTreeRepeaterCheckbox(data ? data->nCtrlId : 0);
        return 0;
    }
    return CDStarDialogBase::WindowProc(message, wParam, lParam);
}

void CDStarCalcAdvanced::OnTreeRepeaterCheckbox(UINT) {
    ShowCounts();
}

void CDStarCalcAdvanced::OnBnClickedBnresetrepeaters() {
    m_repeaterTree->CheckAll(false);
    ShowCounts();
}

void CDStarCalcAdvanced::OnBnClickedBnresetreflectors() {
    m_reflectorTree->CheckAll(false);
    ShowCounts();
}

// Writes the chosen channels one after another, starting at the selected one: first the ticked
// fixed channels, then typed routes, repeaters and reflectors. They share one record and one pair
// of route fields and differ in name, comment and destination call.
void CDStarCalcAdvanced::OnBnApply() {
    const bool hotspot = HotspotMode();
    if (hotspot) {
        if (m_complete->GetValue()) {
            OnCheckCompleteRPT();
        } else {
            m_rpt1->ChangeValue(wxString(' ', 8));
            m_rpt2->ChangeValue(wxString(' ', 8));
        }
        // In hotspot mode the frequency is taken again from the stored digits, which replaces
        // anything else standing in the field.
        m_frequency->ChangeValue(dstar::HotspotFrequencyText(m_dvapFrequency));
    }
    const wxString rpt1 = m_rpt1->GetValue(), rpt2 = m_rpt2->GetValue();
    // A result of 0 means that no channel is selected. Apply then ends before anything is written
    // or any box unticked.
    int channel = SelectedChannel();
    const int entries = ChannelEntries();
    if (channel == 0)
        return;

    StdMemory record;
    dstar::InitDigitalVoiceRecord(record);
    if (hotspot) {
        // A hotspot works on one frequency, so receive and transmit get the same value and the
        // offset is 0. Without a band plan there is nothing to parse the text with, and both
        // become 0.
        const LONG rx = m_bandPlan ? SnapToRaster(m_bandPlan->ParseFrequency(m_frequency->GetValue())) : 0;
        record.rxFrequency = static_cast<uint32_t>(rx);
        record.txFrequency = static_cast<uint32_t>(rx);
        record.offsetFrequency = 0;
        const int direction = m_direction->GetSelection();
        record.offsetDirection = direction == 1 ? 3 : direction == 2 ? 4 : 0;
    } else {
        dstar::SetFrequencies(record, m_frequency->GetValue(), m_bandPlan.get());
    }

    // The code below has no early return, and it must stay so: the bulk update switched on next is
    // switched off by the last statement of the method. The busy cursor ends by itself with this
    // object.
    wxBusyCursor wait;
    ::SendMessage(m_hOwner, UM_BULK_UPDATE, 0, 1);

    // The command letter must stand in the eighth place of the call, hence seven blanks before it.
    // The talk channel uses the general call instead.
    const wxString fixedCalls[4] = {"CQCQCQ", wxString(' ', 7) + "E", wxString(' ', 7) + "I",
                                    wxString(' ', 7) + "U"};
    for (int i = 0; i < 4; ++i) {
        if (!m_fixedChecks[i]->GetValue())
            continue;
        SendToGrid(0, channel, &record, m_fixedNames[i]->GetValue(), kFixedComments[i], fixedCalls[i], rpt1,
                   rpt2);
        ++channel;
        // A written box is unticked, so a second Apply does not write the same channel again. An
        // unticked box uses no channel number, and the channels stay without gaps.
        m_fixedChecks[i]->SetValue(false);
    }

    const wxString routing = m_routingText->GetValue();
    if (!routing.empty()) {
        // One route per line. A carriage return is removed first, so a line holding nothing else
        // counts as empty and is skipped. The rest is cut to 8 characters, the length of a call
        // field.
        for (wxString line : wxStringTokenize(routing, "\n", wxTOKEN_RET_EMPTY_ALL)) {
            line.Replace("\r", wxString());
            if (line.empty())
                continue;
            line = line.Left(8);
            SendToGrid(0, channel, &record, line, "Route to " + line, line, rpt1, rpt2);
            ++channel;
        }
        // Typed routes are cleared once written, for the same reason as the fixed boxes are
        // unticked; the ticks in the two trees stay.
        m_routingText->ChangeValue(wxString());
    }

    const bool link = m_routingList->GetSelection() == 1;
    const bool cityName = m_nameCity->GetValue();
    // The channel number may equal the number of entries but not pass it. With 500 entries and a
    // start at 499, two ticked repeaters are written, and at 501 both tree loops stop.
    bool full = channel > entries;
    for (wxTreeItemId item = m_repeaterTree->GetFirstCheckedItem(); item.IsOk() && !full;
         item = m_repeaterTree->GetNextCheckedItem(item)) {
        // Groups, countries and cities can be ticked too, but only an item without children can be
        // a module.
        if (m_repeaterTree->ItemHasChildren(item))
            continue;
        wxArrayString path;
        std::vector<wxTreeItemId> items;
        m_repeaterTree->GetItemPath(item, path, items);
        // Root, group, state or country (absent when the country is the group), city, call sign, module.
        if (path.size() == 5)
            path.Insert(path[1], 2);
        // A path of any other length, or one without a module text, does not describe a repeater
        // module and is skipped without using a channel number.
        if (path.size() != 6 || path[5].empty())
            continue;
        const wxString city = path[3], c = path[4], m = path[5].Left(1);
        // Both forms fill 8 characters. For "W1ABC" and module B, linking gives "W1ABC", one blank
        // and "BL", while routing gives "/W1ABC", one blank and "B"; the slash counts toward the
        // length.
        const wxString yourCall =
            link ? c + dstar::Space(c, m + "L") + m + "L" : "/" + c + dstar::Space("/" + c, m) + m;
        SendToGrid(0, channel, &record, cityName ? city : yourCall, city, yourCall, rpt1, rpt2);
        ++channel;
        full = channel > entries;
    }

    const wxTreeItemId reflectorRoot = m_reflectorTree->GetRootItem();
    for (wxTreeItemId item = m_reflectorTree->GetFirstCheckedItem(); item.IsOk() && !full;
         item = m_reflectorTree->GetNextCheckedItem(item)) {
        // An item directly under the tree's root or one with children is a heading and gives no
        // channel.
        if (m_reflectorTree->GetItemParent(item) == reflectorRoot || m_reflectorTree->ItemHasChildren(item))
            continue;
        const wxString label = m_reflectorTree->GetItemText(item).Left(80);
        // The call is the label up to its first blank with "L" added: a label that begins "REF001C
        // - " gives "REF001CL".
        const wxString yourCall = label.BeforeFirst(' ') + "L";
        SendToGrid(0, channel, &record, yourCall, label, yourCall, rpt1, rpt2);
        ++channel;
        full = channel > entries;
    }

    ::SendMessage(m_hOwner, UM_BULK_UPDATE, 0, 0);
}

// Can run after a start that ended early, so the controls are tested for null before they are
// read. The hotspot name comes from its field, because the member is updated only when that field
// loses the focus or the mode changes.
void CDStarCalcAdvanced::SaveSettings() {
    WriteText("Country", m_country);
    WriteText("State", m_state);
    WriteText("City", m_city);
    WriteText("Callsign", m_callsign);
    WriteText("Module", m_module);
    WriteText("DVAPFrequency", m_dvapFrequency);
    WriteText("DVAPName", m_dvapNameEdit ? m_dvapNameEdit->GetValue() : m_dvapName);
    WriteDword("ChannelName", m_nameCity && m_nameCity->GetValue() ? 1 : 0);
    WriteDword("RepeaterRouting", m_routingList && m_routingList->GetSelection() != wxNOT_FOUND
                                      ? m_routingList->GetSelection()
                                      : 0);
}
