// The route calculator: one D-STAR channel from a function, a source repeater module (or a hotspot) and a
// destination repeater or reflector, read from the database "dstar".
#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Dialogkit/DStarCalc.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Services/IBandPlan.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

// Turns the user's choices into the fields of one digital voice channel and writes them to the
// owner window. The chosen function sets three flags that steer which repeaters are listed and
// whether the destination copies the source. Picking a country, city or callsign empties the lists
// below it, refills the next one and moves on by itself when a single entry is found. These paths
// lead to OnSelChange_lbSourceRepeaterModules, which builds the call fields, and OnBnApply later
// sends what the edit fields hold. The last source is remembered in members, so it can be replayed
// after a function change or in the next session.
constexpr int kFunctionList = 2011;
constexpr int kSourceCountry = 2006, kSourceCity = 2007, kSourceCallsign = 2008, kSourceModules = 2009;
constexpr int kSourceCountryLabel = 2023, kSourceCityLabel = 2024, kSourceCallsignLabel = 2025;
constexpr int kDestCountry = 2010, kDestCity = 2012, kDestCallsign = 2013, kDestModules = 2014;
constexpr int kReflectorList = 2026;
constexpr int kHotspotFunction = 2027;
constexpr int kHotspotFrequency = 5000, kHotspotFrequencyLabel = 5001;
constexpr int kUserEdit = 2019, kFrequencyEdit = 2015, kRpt1Edit = 2016, kRpt2Edit = 2017,
              kYourCallEdit = 2018, kChannelNameEdit = 2020;
constexpr int kApplyButton = 1039;

constexpr UINT kNoGatewayQuestion = 4291;
constexpr UINT kDStarCalcCaption = 4293;
constexpr UINT kNoRepeaters = 4294;
constexpr UINT kReflectorTitle = 4296;
constexpr UINT kLocationTitle = 4297;

const char* const kAllCountries = "select distinct(country) from repeaters order by country";
// Lists countries with at least one gateway repeater. FillCities and FillCallsigns test the same
// column for the same text, so the three conditions have to change together.
const char* const kGatewayCountries =
    "select distinct(country) from repeaters where gateway = 'Gateway' order by country";
const char* const kReflectors = "select reflector, location from reflectorlist";

// The module letter of an entry's item data (0 A, 1 B, 2 C).
wxString ModuleLetter(wxListBox* list, int entry) {
    // The item data is the small integer itself stored in the pointer, so it is cast back and
    // never dereferenced. A value of 2 gives 'A' + 2, which is 'C'.
    const auto data = reinterpret_cast<intptr_t>(list->GetClientData(entry));
    return wxString(static_cast<wxChar>('A' + data));
}

// The first entry of a list that begins with text; wxNOT_FOUND when none does.
int FindPrefix(wxChoice* list, const wxString& text) {
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->GetString(i).StartsWith(text))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

// Gives an empty string when nothing is selected, so callers can test the text instead of checking
// the index first.
wxString Selected(wxChoice* list) {
    return list->GetSelection() == wxNOT_FOUND ? wxString() : list->GetStringSelection();
}

} // namespace

CDStarCalc::CDStarCalc(HWND owner) : CDStarDialogBase(owner, kDStarCalcDialogId, "DBPath", "dstar", 1000) {}

CDStarCalc::~CDStarCalc() {
    DestroyWindow();
}

// Looks up the controls, reads the stored settings, opens the database, and only then selects the
// stored functions and fills the lists. A missing control or a failed database start returns false
// before a handler is bound. m_channels is tested but not looked up here, so it has to be set
// before this point.
bool CDStarCalc::OnInitDialog() {
    m_function = Item<wxChoice>(kFunctionList);
    m_dvapFunction = Item<wxChoice>(kHotspotFunction);
    m_srcCountry = Item<wxChoice>(kSourceCountry);
    m_srcCity = Item<wxChoice>(kSourceCity);
    m_srcCallsign = Item<wxChoice>(kSourceCallsign);
    m_srcModules = Item<wxListBox>(kSourceModules);
    m_dstCountry = Item<wxChoice>(kDestCountry);
    m_dstCity = Item<wxChoice>(kDestCity);
    m_dstCallsign = Item<wxChoice>(kDestCallsign);
    m_dstModules = Item<wxListBox>(kDestModules);
    m_reflectors = Item<wxListCtrl>(kReflectorList);
    m_dvapFrequencyEdit = Item<wxTextCtrl>(kHotspotFrequency);
    m_user = Item<wxTextCtrl>(kUserEdit);
    m_frequency = Item<wxTextCtrl>(kFrequencyEdit);
    m_rpt1 = Item<wxTextCtrl>(kRpt1Edit);
    m_rpt2 = Item<wxTextCtrl>(kRpt2Edit);
    m_yourCall = Item<wxTextCtrl>(kYourCallEdit);
    m_channelName = Item<wxTextCtrl>(kChannelNameEdit);
    if (!m_function || !m_dvapFunction || !m_srcCountry || !m_srcCity || !m_srcCallsign || !m_srcModules ||
        !m_dstCountry || !m_dstCity || !m_dstCallsign || !m_dstModules || !m_reflectors ||
        !m_dvapFrequencyEdit || !m_user || !m_frequency || !m_rpt1 || !m_rpt2 || !m_yourCall ||
        !m_channelName || !m_channels)
        return false;

    m_reflectors->AppendColumn(DocGetResString(kReflectorTitle), wxLIST_FORMAT_LEFT, 70);
    m_reflectors->AppendColumn(DocGetResString(kLocationTitle), wxLIST_FORMAT_LEFT, 175);
    m_user->SetMaxLength(6);
    // ChangeValue sends no text event, unlike SetValue. The calculator writes its edit fields this
    // way so that its own updates do not set off OnEnChangeEduser.
    m_user->ChangeValue("CQCQCQ");
    // In wxWidgets a maximum length of 0 means no limit, so the limit is set only for a positive
    // length.
    if (m_nameLength > 0)
        m_channelName->SetMaxLength(m_nameLength);
    m_dvapFrequencyEdit->SetMaxLength(9);

    DWORD function = ReadDword("Function", 0);
    const DWORD dvapFunction = ReadDword("DVAPFunction", 0);
    m_country = ReadText("Country");
    m_city = ReadText("City");
    m_callsign = ReadText("Callsign");
    m_module = ReadText("Module");
    m_dvapFrequency = ReadText("DVAPFrequency");
    if (!StartDatabase())
        return false;

    // A stored value the list does not hold starts at the first function.
    if (function >= m_function->GetCount())
        function = 0;
    m_function->SetSelection(static_cast<int>(function));
    m_dvapFunction->SetSelection(dvapFunction < m_dvapFunction->GetCount() ? static_cast<int>(dvapFunction)
                                                                           : 0);
    m_dvapFrequencyEdit->ChangeValue(dstar::MaskedText(m_dvapFrequency));

    // wxWidgets sends no choice or list box event when code calls SetSelection. That is why the
    // handlers below call the next handler themselves after selecting an entry.
    m_function->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbFunction(); });
    m_dvapFunction->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbDVAPFunction(); });
    m_srcCountry->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnEditChange_cbSourceRepeaterCountry(); });
    m_srcCity->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbSourceRepeaterCity(); });
    m_srcCallsign->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbSourceRepeaterCallsign(); });
    m_srcModules->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChange_lbSourceRepeaterModules(); });
    // Both module lists share one handler because the result is built from the source and the
    // destination module together.
    m_dstModules->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChange_lbSourceRepeaterModules(); });
    m_dstCountry->Bind(wxEVT_CHOICE,
                       [this](wxCommandEvent&) { OnEditChange_cbDestinationRepeaterCountry(); });
    m_dstCity->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChange_cbDestinationRepeaterCity(); });
    m_dstCallsign->Bind(wxEVT_CHOICE,
                        [this](wxCommandEvent&) { OnSelChange_cbDestinationRepeaterCallsign(); });
    m_reflectors->Bind(wxEVT_LIST_ITEM_SELECTED,
                       [this](wxListEvent& event) { OnLvnItemchangedListReflectors(event.GetIndex()); });
    m_user->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEnChangeEduser(); });
    // Skip passes the focus event on, so the text control can still do its own handling of the
    // lost focus.
    m_dvapFrequencyEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnEnKillfocusEdDVAPFrequency();
        event.Skip();
    });
    if (wxWindow* apply = plat::GetDlgItem(this, kApplyButton))
        apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnApply(); });

    // Runs the same path as a choice by the user, which fills the lists, replays the remembered
    // source and calculates the first result. It needs the open database and the members read
    // above.
    OnSelChange_cbFunction();
    return true;
}

// The index is compared directly with the function constants, so the entries of the list must keep
// the order of those constants. wxNOT_FOUND matches none of the handled cases and ends in the
// default branches.
int CDStarCalc::FunctionIndex() const {
    return m_function ? m_function->GetSelection() : wxNOT_FOUND;
}

int CDStarCalc::HotspotFunctionIndex() const {
    return m_dvapFunction ? m_dvapFunction->GetSelection() : wxNOT_FOUND;
}

void CDStarCalc::ClearModuleLists() {
    m_srcModules->Clear();
    m_dstModules->Clear();
}

// Sets the flags and the visible fields for the function, then either hands over to the hotspot
// handler or refills the countries and replays the remembered source. The flags must be set before
// the lists are filled, because the queries and the handlers read them.
void CDStarCalc::OnSelChange_cbFunction() {
    // m_allRepeaters lets the destination lists include repeaters without a gateway.
    // m_gatewaySource makes the source callsigns start with gateway repeaters only. m_follow makes
    // the destination lists copy each source choice.
    m_allRepeaters = m_gatewaySource = m_follow = false;
    m_srcCountry->Clear();
    m_dstCountry->Clear();
    m_dstCity->Clear();
    m_dstCallsign->Clear();
    m_dstModules->Clear();

    const int function = FunctionIndex();
    switch (function) {
    case kLocalRepeater:
        m_allRepeaters = m_follow = true;
        ToggleDestinationFields(false, false);
        break;
    case kLocalRepeaterWithGateway:
        m_gatewaySource = m_follow = true;
        ToggleDestinationFields(false, false);
        break;
    case kSourceRoute:
    case kLinkToRepeater:
        m_gatewaySource = true;
        ToggleDestinationFields(true, false);
        break;
    case kSpecificUser:
        m_gatewaySource = true;
        ToggleDestinationFields(false, false);
        break;
    case kLinkToReflector:
        m_gatewaySource = true;
        // Puts the call of a selected reflector into the result fields before the calculation
        // runs, because the calculation reads it back from there.
        InitReflectorList();
        ToggleDestinationFields(false, true);
        break;
    default:
        ToggleDestinationFields(false, false);
        break;
    }

    // A hotspot has no source repeater, so the hotspot handler does the rest and the source lists
    // are not filled. The remembered country, city, callsign and module stay untouched and are
    // replayed when another function is chosen.
    if (function == kDVAccessPoint) {
        ToggleSourceFields(true);
        OnSelChange_cbDVAPFunction();
        return;
    }
    ToggleSourceFields(false);
    ToggleDestinationFields(m_dstCountry->IsEnabled(), function == kLinkToReflector);
    ToggleSourceControls(true);

    FillCountries(m_srcCountry, kAllCountries, false);
    InitDestinationRepeaterList();

    // The remembered source, step by step while each step finds its entry.
    const int country = FindPrefix(m_srcCountry, m_country);
    // An empty text is a prefix of every entry, so FindPrefix would pick the first country for it.
    // The test for an empty country prevents that.
    if (m_country.empty() || country == wxNOT_FOUND)
        return;
    // The handlers called below overwrite these members. A country with a single city, for
    // example, selects that city at once and stores it in m_city, so the remembered values are
    // copied before the first call.
    const wxString city = m_city, callsign = m_callsign, module = m_module;
    m_srcCountry->SetSelection(country);
    OnEditChange_cbSourceRepeaterCountry();
    const int cityEntry = city.empty() ? wxNOT_FOUND : m_srcCity->FindString(city, true);
    if (cityEntry == wxNOT_FOUND)
        return;
    m_srcCity->SetSelection(cityEntry);
    OnSelChange_cbSourceRepeaterCity();
    const int callEntry = callsign.empty() ? wxNOT_FOUND : m_srcCallsign->FindString(callsign, true);
    if (callEntry == wxNOT_FOUND)
        return;
    m_srcCallsign->SetSelection(callEntry);
    OnSelChange_cbSourceRepeaterCallsign();
    const int moduleEntry = module.empty() ? wxNOT_FOUND : m_srcModules->FindString(module, true);
    if (moduleEntry == wxNOT_FOUND)
        return;
    m_srcModules->SetSelection(moduleEntry);
    OnSelChange_lbSourceRepeaterModules();
}

// Depends on m_allRepeaters, so the flags have to be set for the new function before this is
// called.
void CDStarCalc::InitDestinationRepeaterList() {
    m_dstCountry->Clear();
    for (const wxString& country :
         dstar::QueryColumn(m_db, m_allRepeaters ? kAllCountries : kGatewayCountries))
        m_dstCountry->Append(country);
}

// Resets the flags and both sides, fills what the hotspot function needs and calculates at once.
// m_allRepeaters stays false, so a destination is chosen among gateway repeaters only.
void CDStarCalc::OnSelChange_cbDVAPFunction() {
    m_allRepeaters = m_gatewaySource = m_follow = false;
    m_srcCountry->Clear();
    m_dstCountry->Clear();
    m_dstCity->Clear();
    m_dstCallsign->Clear();
    ClearModuleLists();
    const int function = HotspotFunctionIndex();
    bool destination = false;
    switch (function) {
    case kDVSourceRoute:
    case kDVLinkToRepeater:
        destination = true;
        InitDestinationRepeaterList();
        m_gatewaySource = true;
        break;
    case kDVSpecificUser:
        m_gatewaySource = true;
        break;
    case kDVLinkToReflector:
        // Must come before the calculation at the end, which takes the reflector call from the
        // your call field instead of building it.
        InitReflectorList();
        m_gatewaySource = true;
        break;
    default:
        break;
    }
    ToggleDestinationFields(destination, function == kDVLinkToReflector);
    OnSelChange_lbSourceRepeaterModules();
}

// Source lists and hotspot fields exclude each other: one group is shown while the other is
// hidden. The controls are found by id because the labels have no members, and an id without a
// control is skipped.
void CDStarCalc::ToggleSourceFields(bool hotspot) {
    for (int id : {kSourceCountryLabel, kSourceCityLabel, kSourceCallsignLabel, kSourceCountry, kSourceCity,
                   kSourceCallsign, kSourceModules})
        if (wxWindow* w = plat::GetDlgItem(this, id))
            w->Show(!hotspot);
    for (int id : {kHotspotFunction, kHotspotFrequency, kHotspotFrequencyLabel})
        if (wxWindow* w = plat::GetDlgItem(this, id))
            w->Show(hotspot);
    Layout();
}

void CDStarCalc::ToggleSourceControls(bool enable) {
    m_srcCountry->Enable(enable);
    m_srcCity->Enable(enable);
    m_srcCallsign->Enable(enable);
}

// The reflector list and the destination lists replace each other on screen. With both arguments
// false, the destination lists stay visible but disabled, as for the echo test.
void CDStarCalc::ToggleDestinationFields(bool enable, bool reflectors) {
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_dstCountry, m_dstCity, m_dstCallsign, m_dstModules}) {
        w->Enable(enable);
        w->Show(!reflectors);
    }
    m_reflectors->Show(reflectors);
    Layout();
}

// Appends without clearing, so the caller has to empty the list first or the cities of the
// previous country remain.
void CDStarCalc::FillCities(wxChoice* list, const wxString& country, bool gatewayOnly) {
    const char* sql = gatewayOnly ? "select distinct(city) from repeaters where country = ? and gateway = "
                                    "'Gateway' order by city"
                                  : "select distinct(city) from repeaters where country = ? order by city";
    for (const wxString& city : dstar::QueryColumn(m_db, sql, {country}))
        list->Append(city);
}

// Appends to the list and returns the number of rows found. Callers use it to tell apart no
// repeater, a single one that can be selected at once, and several that the user must choose from.
size_t CDStarCalc::FillCallsigns(wxChoice* list, const wxString& country, const wxString& city,
                                 bool gatewayOnly) {
    const char* sql = gatewayOnly
                          ? "select callsign from repeaters where country = ? and city = ? and gateway "
                            "= 'Gateway' order by callsign"
                          : "select callsign from repeaters where country = ? and city = ? order by "
                            "callsign";
    const std::vector<wxString> calls = dstar::QueryColumn(m_db, sql, {country, city});
    for (const wxString& call : calls)
        list->Append(call);
    return calls.size();
}

void CDStarCalc::OnEditChange_cbSourceRepeaterCountry() {
    m_country = Selected(m_srcCountry);
    m_srcCity->Clear();
    m_srcCallsign->Clear();
    m_srcModules->Clear();
    if (m_follow) {
        m_dstCity->Clear();
        m_dstCallsign->Clear();
        m_dstModules->Clear();
    }
    // Cities are listed without the gateway filter even for functions that use a gateway. The
    // check comes one step later, where the user can be asked about a city that has none.
    FillCities(m_srcCity, m_country, false);
    if (m_follow) {
        // The country may be missing from the destination list when that holds gateway countries
        // only. FindString then gives wxNOT_FOUND, which clears the selection.
        m_dstCountry->SetSelection(m_dstCountry->FindString(m_country, true));
        OnEditChange_cbDestinationRepeaterCountry();
    }
    if (m_srcCity->GetCount() == 1) {
        m_srcCity->SetSelection(0);
        if (m_follow) {
            OnEditChange_cbDestinationRepeaterCountry();
            if (m_dstCity->GetCount() > 0)
                m_dstCity->SetSelection(0);
        }
        OnSelChange_cbSourceRepeaterCity();
    }
}

// Makes up to two passes over the callsigns. If a city has two repeaters and neither has a
// gateway, the filtered first pass finds 0 and asks the user. Yes drops the filter, and the second
// pass finds 2 and leaves the choice open. No removes the city selection.
void CDStarCalc::OnSelChange_cbSourceRepeaterCity() {
    m_city = Selected(m_srcCity);
    m_srcCallsign->Clear();
    m_srcModules->Clear();
    if (m_follow) {
        m_dstCallsign->Clear();
        m_dstModules->Clear();
    }
    bool gatewayOnly = m_gatewaySource;
    for (int pass = 0; pass < 2; ++pass) {
        m_srcCallsign->Clear();
        const size_t found = FillCallsigns(m_srcCallsign, m_country, m_city, gatewayOnly);
        // The destination keeps its own filter from m_allRepeaters, so answering yes widens the
        // source list only. If the city is not in the destination list, the destination handler
        // returns without filling anything.
        if (m_follow) {
            m_dstCity->SetSelection(m_dstCity->FindString(m_city, true));
            OnSelChange_cbDestinationRepeaterCity();
        }
        if (found > 0) {
            if (found == 1) {
                m_srcCallsign->SetSelection(0);
                if (m_follow && m_dstCallsign->GetCount() > 0)
                    m_dstCallsign->SetSelection(0);
                OnSelChange_cbSourceRepeaterCallsign();
            }
            return;
        }
        if (pass == 1)
            return;
        if (Box(DocGetResString(kNoGatewayQuestion), DocGetResString(kDStarCalcCaption), MB_YESNO) != IDYES) {
            m_srcCity->SetSelection(wxNOT_FOUND);
            return;
        }
        gatewayOnly = false;
    }
}

void CDStarCalc::OnSelChange_cbSourceRepeaterCallsign() {
    m_callsign = Selected(m_srcCallsign);
    m_srcModules->Clear();
    if (m_follow) {
        // Both lists are sorted by callsign, so the same index names the same repeater while both
        // use the same filter. The destination list can be shorter after the gateway filter was
        // dropped for the source, and an index beyond its end becomes no selection.
        const int entry = m_srcCallsign->GetSelection();
        m_dstCallsign->SetSelection(entry < static_cast<int>(m_dstCallsign->GetCount()) ? entry
                                                                                        : wxNOT_FOUND);
        m_dstModules->Clear();
    }
    dstar::Statement modules(m_db, "select ModuleC, ModuleB, ModuleA from repeaters where callsign = ?",
                             {m_callsign});
    while (modules.Step()) {
        // Ties each query column to its band and to the item data that ModuleLetter reads. Column
        // 0 is ModuleC, so it gets 2 and later gives the letter C. The column numbers depend on
        // the order in the select above.
        const struct {
            int column;
            int band;
            intptr_t data;
        } order[] = {{0, dstar::kBand144, 2}, {1, dstar::kBand430, 1}, {2, dstar::kBand1200, 0}};
        for (const auto& m : order) {
            const wxString text = modules.Text(m.column);
            // An empty column means there is no such module to list, and a module whose band
            // HasBand rejects is left out too. If nothing remains, the calculation below clears
            // the result and disables the apply button.
            if (!text.empty() && HasBand(m.band))
                m_srcModules->Append(text, reinterpret_cast<void*>(m.data));
        }
    }
    if (m_srcModules->GetCount() > 0)
        m_srcModules->SetSelection(0);
    if (m_follow) {
        OnSelChange_cbDestinationRepeaterCallsign();
        if (m_dstModules->GetCount() > 0)
            m_dstModules->SetSelection(0);
    }
    OnSelChange_lbSourceRepeaterModules();
}

void CDStarCalc::OnEditChange_cbDestinationRepeaterCountry() {
    m_dstCity->Clear();
    m_dstCallsign->Clear();
    m_dstModules->Clear();
    FillCities(m_dstCity, Selected(m_dstCountry), !m_allRepeaters);
    if (m_dstCity->GetCount() == 1) {
        m_dstCity->SetSelection(0);
        OnSelChange_cbDestinationRepeaterCity();
    }
}

// In follow mode this also runs after a failed search for the city. It then returns before
// clearing, because the source handler has already emptied the callsigns and modules.
void CDStarCalc::OnSelChange_cbDestinationRepeaterCity() {
    if (m_dstCountry->GetSelection() == wxNOT_FOUND || m_dstCity->GetSelection() == wxNOT_FOUND)
        return;
    m_dstCallsign->Clear();
    m_dstModules->Clear();
    if (FillCallsigns(m_dstCallsign, Selected(m_dstCountry), Selected(m_dstCity), !m_allRepeaters) == 1) {
        m_dstCallsign->SetSelection(0);
        OnSelChange_cbDestinationRepeaterCallsign();
    }
}

void CDStarCalc::OnSelChange_cbDestinationRepeaterCallsign() {
    m_dstModules->Clear();
    if (m_dstCallsign->GetSelection() == wxNOT_FOUND)
        return;
    dstar::Statement modules(m_db, "select ModuleC, ModuleB, ModuleA from repeaters where callsign = ?",
                             {Selected(m_dstCallsign)});
    while (modules.Step()) {
        // Unlike the source list, there is no band check: a destination module supplies its letter
        // but never the channel's frequency. The data is 2 - column, so column 0 gives C and
        // column 2 gives A.
        for (intptr_t column = 0; column < 3; ++column) {
            const wxString text = modules.Text(static_cast<int>(column));
            if (!text.empty())
                m_dstModules->Append(text, reinterpret_cast<void*>(2 - column));
        }
    }
    if (m_dstModules->GetCount() > 0) {
        m_dstModules->SetSelection(0);
        OnSelChange_lbSourceRepeaterModules();
    }
}

void CDStarCalc::SetResult(const wxString& yourCall, const wxString& rpt1, const wxString& rpt2) {
    m_yourCall->ChangeValue(yourCall);
    m_rpt1->ChangeValue(rpt1);
    m_rpt2->ChangeValue(rpt2);
}

// Builds the whole result from the current selections and is the common end of the source,
// destination and hotspot paths. Hotspot functions are handled first and return early. The
// repeater functions need a selected source module, and without one the fields are emptied and the
// apply button is disabled.
void CDStarCalc::OnSelChange_lbSourceRepeaterModules() {
    wxWindow* apply = plat::GetDlgItem(this, kApplyButton);
    const wxString d = Selected(m_dstCallsign);
    // ModuleLetter needs a valid index, so the destination counts only when both a repeater and a
    // module are selected. Otherwise the functions that call or link to a destination give an
    // empty your call.
    const bool haveDest = !d.empty() && m_dstModules->GetSelection() != wxNOT_FOUND;
    const wxString n = haveDest ? ModuleLetter(m_dstModules, m_dstModules->GetSelection()) : wxString();

    if (FunctionIndex() == kDVAccessPoint) {
        // The field is filled from the remembered digits first, because the call below reads the
        // field, fits the digits to the band and writes the channel frequency.
        m_dvapFrequencyEdit->ChangeValue(dstar::MaskedText(m_dvapFrequency));
        OnEnKillfocusEdDVAPFrequency();
        m_rpt1->ChangeValue("DIRECT");
        m_rpt2->ChangeValue("DIRECT");
        const int function = HotspotFunctionIndex();
        wxString yourCall;
        switch (function) {
        case kDVEchoTest:
            yourCall = "DVAP" + dstar::Space("DVAP", "E") + "E";
            break;
        case kDVRepeaterStatus:
            yourCall = "DVAP" + dstar::Space("DVAP", "I") + "I";
            break;
        case kDVSourceRoute:
            // The second argument of Space has as many characters as are added around the
            // callsign. "/U" covers the slash and the module letter, and "UU" further down covers
            // the module letter and the final L.
            yourCall = haveDest ? "/" + d + dstar::Space(d, "/U") + n : wxString();
            break;
        case kDVSpecificUser:
            yourCall = m_user->GetValue();
            break;
        case kDVLinkToRepeater:
            yourCall = haveDest ? d + dstar::Space(d, "UU") + n + "L" : wxString();
            break;
        case kDVLinkToReflector:
            yourCall = m_yourCall->GetValue();
            break;
        default:
            yourCall = wxString(' ', 7) + "U";
            break;
        }
        m_yourCall->ChangeValue(yourCall);
        // For a reflector the name was already set together with your call when its row was
        // selected, so it is left alone.
        if (function != kDVLinkToReflector)
            m_channelName->ChangeValue(yourCall);
        if (apply)
            apply->Enable(true);
        return;
    }

    const wxString noRepeaters = DocGetResString(kNoRepeaters);
    // The placeholder inserted further down is not a module and carries no item data. Returning
    // here keeps a click on it from being read as a module letter and keeps it from being inserted
    // twice.
    if (m_srcModules->GetCount() > 0 && m_srcModules->GetString(0) == noRepeaters) {
        if (apply)
            apply->Enable(false);
        return;
    }
    const int entry = m_srcModules->GetSelection();
    if (entry == wxNOT_FOUND) {
        SetResult(wxString(), wxString(), wxString());
        m_channelName->ChangeValue(wxString());
        m_frequency->ChangeValue(wxString());
        m_srcModules->Insert(noRepeaters, 0);
        if (apply)
            apply->Enable(false);
        return;
    }
    if (apply)
        apply->Enable(true);
    const wxString c = Selected(m_srcCallsign);
    const wxString m = ModuleLetter(m_srcModules, entry);
    // The text of a source module entry is also its frequency. It is therefore both remembered for
    // the next replay and written to the frequency field.
    m_module = m_srcModules->GetString(entry);
    m_frequency->ChangeValue(m_module);
    const wxString rpt1 = c + dstar::Space(c, m) + m;
    const wxString gateway = c + dstar::Space(c, "G") + "G";
    const wxString user = m_user->GetValue();
    // Starts as the destination repeater and module. The local repeater function keeps it, with
    // the destination following the source, while the gateway functions below replace it with the
    // gateway call.
    wxString rpt2 = haveDest ? d + dstar::Space(d, n) + n : wxString();
    wxString yourCall, name;
    switch (FunctionIndex()) {
    case kLocalRepeater:
        yourCall = user;
        name = rpt1;
        break;
    case kLocalRepeaterWithGateway:
        rpt2 = gateway;
        yourCall = user;
        name = rpt2;
        break;
    case kEchoTest:
        rpt2 = gateway;
        yourCall = c + dstar::Space(c, "E") + "E";
        name = yourCall;
        break;
    case kRepeaterStatus:
        rpt2 = gateway;
        yourCall = c + dstar::Space(c, "I") + "I";
        name = yourCall;
        break;
    case kSourceRoute:
        rpt2 = gateway;
        yourCall = haveDest ? "/" + d + dstar::Space(d, "/U") + n : wxString();
        name = yourCall;
        break;
    case kSpecificUser:
        rpt2 = gateway;
        yourCall = user;
        name = yourCall;
        break;
    case kLinkToRepeater:
        rpt2 = gateway;
        yourCall = haveDest ? d + dstar::Space(d, "UU") + n + "L" : wxString();
        name = yourCall;
        break;
    case kLinkToReflector:
        rpt2 = gateway;
        // Call and name are read back from their fields, where the reflector handler put them, so
        // that SetResult writes them again unchanged.
        yourCall = m_yourCall->GetValue();
        name = m_channelName->GetValue();
        break;
    case kUnlink:
        rpt2 = gateway;
        // Seven blanks and the U make eight characters, the length to which OnBnApply cuts each
        // call. The name uses the source callsign instead, since it would otherwise be almost
        // blank.
        yourCall = wxString(' ', 7) + "U";
        name = c + dstar::Space(c, "U") + "U";
        break;
    default:
        break;
    }
    SetResult(yourCall, rpt1, rpt2);
    m_channelName->ChangeValue(name);
}

// Fills the list on the first call only, so rows and selection survive a change of function. On
// every call the selected row is applied again, because another function may have overwritten your
// call in the meantime.
void CDStarCalc::InitReflectorList() {
    if (!m_reflectorsFilled) {
        m_reflectorsFilled = true;
        dstar::Statement reflectors(m_db, kReflectors);
        while (reflectors.Step()) {
            const long row = m_reflectors->InsertItem(m_reflectors->GetItemCount(), reflectors.Text(0));
            m_reflectors->SetItem(row, 1, reflectors.Text(1));
        }
    }
    const long selected = m_reflectors->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected >= 0)
        OnLvnItemchangedListReflectors(selected);
}

// Also called directly by InitReflectorList, not only from the list event. The L is added to the
// reflector text as it stands, without padding through Space.
void CDStarCalc::OnLvnItemchangedListReflectors(long item) {
    if (item < 0 || item >= m_reflectors->GetItemCount())
        return;
    const wxString yourCall = m_reflectors->GetItemText(item, 0) + "L";
    m_yourCall->ChangeValue(yourCall);
    m_channelName->ChangeValue(yourCall);
}

void CDStarCalc::OnEnChangeEduser() {
    m_yourCall->ChangeValue(m_user->GetValue());
}

// Takes the digits out of the masked field, lets HotspotDigits adjust them to the band flags and
// writes the masked form back. m_dvapFrequency keeps the bare digits, which are also what
// SaveSettings stores. For other functions it does nothing, since the frequency field then belongs
// to the source module.
void CDStarCalc::OnEnKillfocusEdDVAPFrequency() {
    if (FunctionIndex() != kDVAccessPoint)
        return;
    const wxString digits =
        dstar::HotspotDigits(dstar::MaskedDigits(m_dvapFrequencyEdit->GetValue()), m_bandFlags);
    m_dvapFrequencyEdit->ChangeValue(dstar::MaskedText(digits));
    m_dvapFrequency = digits;
    m_frequency->ChangeValue(dstar::HotspotFrequencyText(digits));
}

// Sends the record first and the three calls after it, between a bulk update message with 1 and
// one with 0, and then reports that the row is left. SendMessage returns only after the owner has
// handled the message, so pointers to the local record and texts stay valid long enough.
void CDStarCalc::OnBnApply() {
    // An owner without rows has no channel to write.
    const int channel = SelectedChannel();
    if (channel == 0)
        return;
    StdMemory record;
    dstar::InitDigitalVoiceRecord(record);
    dstar::SetFrequencies(record, m_frequency->GetValue(), m_bandPlan.get());
    const wxString name = m_channelName->GetValue();
    record.SetName(name);
    // Marks names that exceed 14 characters: a name of 14 gives 0 and one of 15 gives 1.
    record.longName = name.length() > 14 ? 1 : 0;

    ::SendMessage(m_hOwner, UM_BULK_UPDATE, 0, 1);
    ::SendMessage(m_hOwner, UM_WRITE_CHANNEL, static_cast<WPARAM>(channel),
                  reinterpret_cast<LPARAM>(&record));
    const wxString calls[] = {m_yourCall->GetValue(), m_rpt1->GetValue(), m_rpt2->GetValue()};
    // The message carries channel and call number in one value, channel * 4 + k. Channel 5 sends
    // 20 for your call, 21 for RPT1 and 22 for RPT2, so the order of the array must not change.
    for (WPARAM k = 0; k < 3; ++k) {
        const std::u16string text = plat::ToUtf16(calls[k].Left(8));
        ::SendMessage(m_hOwner, UM_SET_DSTAR_CALL, static_cast<WPARAM>(channel) * 4 + k,
                      reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessage(m_hOwner, UM_BULK_UPDATE, 0, 0);
    ::SendMessage(m_hOwner, UM_LEAVE_ROW, static_cast<WPARAM>(channel), 0);
    if (AutoIncrement()) {
        // Without a selection the index is -1 and next becomes 0, which the test rejects. On the
        // last entry next equals the count, so the selection stays where it is.
        const int next = m_channels->GetSelection() + 1;
        if (next > 0 && next < static_cast<int>(m_channels->GetCount()))
            m_channels->SetSelection(next);
    }
}

// Uses the same keys that OnInitDialog reads. A missing selection is -1 and would become a huge
// DWORD, so it is raised to 0, the first function.
void CDStarCalc::SaveSettings() {
    WriteDword("Function", static_cast<DWORD>(std::max(FunctionIndex(), 0)));
    WriteDword("DVAPFunction", static_cast<DWORD>(std::max(HotspotFunctionIndex(), 0)));
    WriteText("Country", m_country);
    WriteText("City", m_city);
    WriteText("Callsign", m_callsign);
    WriteText("Module", m_module);
    WriteText("DVAPFrequency", m_dvapFrequency);
}
