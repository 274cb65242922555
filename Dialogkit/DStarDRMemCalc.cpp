// The calculator for DR memories: one channel per ticked repeater module of "dstar2.db", with its DR group,
// position and the DR values a DR-capable radio module takes.
#include <algorithm>
#include <cstring>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "Dialogkit/DStarCalc.h"
#include "Dialogkit/DStarTrees.h"
#include "Dialogkit/XHtmlTree.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"

namespace {

constexpr int kRepeaterTree = 1062, kRepeaterCount = 1072;
constexpr int kUseCallsign = 1094, kApplyAsShown = 1093, kReplaceGroups = 1096, kAppendGroups = 1097;
constexpr int kGroupLabel = 1099, kGroupList = 1098, kRepeaterUse = 1092;
constexpr int kApplyButton = 1039;

// The owner's group list buffer, in UTF-16 units.
constexpr size_t kGroupListUnits = 810;
// Area texts are kept to 49 characters.
constexpr size_t kAreaChars = 49;
constexpr size_t kUtcChars = 79;

// The sort order follows the levels of the tree, so rows of one group, country and state arrive
// together. Repeaters without any frequency are left out.
const char* const kRepeaterRows =
    "Select * from repeaters where active = 1 and (  [A Frequency] > 0 or  "
    "[B Frequency] > 0 or  [C Frequency] > 0 ) order by [group], country, state, "
    "city";

struct Region {
    const char* group;
    const char* region;
};
// Names are compared exactly, which is why "Europe Western" also stands here with a trailing
// blank.
const Region kRegions[] = {
    {"Africa", "Africa"},
    {"Asia", "Asia"},
    {"Australia", "Oceania"},
    {"Canada", "North America"},
    {"Europe Central", "Europe"},
    {"Europe Eastern", "Europe"},
    {"Europe North-West", "Europe"},
    {"Europe Northern", "Europe"},
    {"Europe Southern", "Europe"},
    {"Europe Western", "Europe"},
    {"Europe Western ", "Europe"},
    {"Germany", "Europe"},
    {"Italy", "Europe"},
    {"Japan", "Asia"},
    {"Philippines", "Asia"},
    {"Latin America", "South America"},
    {"Middle East", "Europe"},
    {"New Zealand", "Oceania"},
    {"USA Alaska", "North America"},
    {"USA Hawaii", "North America"},
    {"USA Midwest", "North America"},
    {"USA Northeast", "North America"},
    {"USA Northwest", "North America"},
    {"USA Southeast", "North America"},
    {"USA Southwest", "North America"},
    {"United Kingdom", "Europe"},
};

// The index is the digit of the call area, so the order of the entries must not change.
const char* const kJapaneseAreas[10] = {"JA0 : Shinestu", "JA1 : Kanto",   "JA2 : Tokai",  "JA3 : Kansai",
                                        "JA4 : Chugoku",  "JA5 : Shikoku", "JA6 : Kyushu", "JA7 : Tohoku",
                                        "JA8 : Hokkaido", "JA9 : Hokuriku"};

} // namespace

CDRMemDStarCalc::CDRMemDStarCalc(HWND owner)
    : CDStarDialogBase(owner, kDRMemDStarCalcDialogId, "DBPath2", "dstar2.db", 1500) {}

// Called here as well as in the base destructor, because virtual calls made there no longer reach
// this class.
CDRMemDStarCalc::~CDRMemDStarCalc() {
    DestroyWindow();
}

// An unlisted group comes back unchanged. OnBnApply uses that equality to decide whether the
// country should take the group's place; "Africa" and "Asia", which map to themselves, go the same
// way.
wxString CDRMemDStarCalc::RegionOf(const wxString& group) {
    for (const Region& r : kRegions)
        if (group == r.group)
            return r.region;
    return group;
}

wxString CDRMemDStarCalc::JapaneseCallArea(wxChar digit) {
    if (digit < '0' || digit > '9')
        return {};
    return kJapaneseAreas[digit - '0'];
}

// Fetches the controls, asks the owner for its DR groups, sets the mode and only then opens the
// database. Returning false at any point keeps the dialog from being shown.
bool CDRMemDStarCalc::OnInitDialog() {
    m_count = Item<wxStaticText>(kRepeaterCount);
    m_useCallsign = Item<wxCheckBox>(kUseCallsign);
    m_asShown = Item<wxCheckBox>(kApplyAsShown);
    m_replace = Item<wxRadioButton>(kReplaceGroups);
    m_append = Item<wxRadioButton>(kAppendGroups);
    m_groupLabel = Item<wxStaticText>(kGroupLabel);
    m_groupList = Item<wxChoice>(kGroupList);
    m_repeaterUse = Item<wxCheckBox>(kRepeaterUse);
    m_tree = dstar::PlaceTree(this, kRepeaterTree);
    // A missing control ends the dialog before the database is touched, so no settings are saved
    // either.
    if (!m_count || !m_useCallsign || !m_asShown || !m_replace || !m_append || !m_groupLabel ||
        !m_groupList || !m_repeaterUse || !m_tree || !m_channels)
        return false;

    // 1-3: groups shown, repeater use, append; the owner's DR groups.
    m_repeaterUse->SetValue(true);
    m_append->SetValue(true);
    // Used below only as zero or not zero: any other value restricts the dialog to a single group.
    m_groupCount = ::SendMessage(m_hOwner, UM_GET_DR_GROUP_COUNT, 0, 0);

    // 4: the group entries, each with its leading number ("01 Name"; from the tenth on a longer one when
    // the answer's numbering starts at 1).
    char16_t buffer[kGroupListUnits + 1] = {};
    ::SendMessage(m_hOwner, UM_GET_DR_GROUP_LIST, kGroupListUnits, reinterpret_cast<LPARAM>(buffer));
    // The buffer is zeroed and one unit longer than the size told to the owner, so a full answer
    // still ends in a zero.
    const wxString answer = plat::ReadUtf16(buffer, kGroupListUnits);
    if (!answer.empty()) {
        const bool fromOne = answer.StartsWith("1");
        // Empty entries are kept, because the position in the answer is the group number.
        const wxArrayString entries = wxStringTokenize(answer, "\t", wxTOKEN_RET_EMPTY_ALL);
        for (size_t i = 0; i < entries.size(); ++i) {
            m_groupList->Append(entries[i], reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            // m_groups holds the names without their numbers, in step with the list. With
            // numbering from 1, index 9 is number 10, whose extra digit makes the prefix 4
            // characters instead of 3.
            m_groups.push_back(entries[i].Mid(fromOne && i >= 9 ? 4 : 3));
        }
    }

    // 5: a radio that takes one group at a time is offered only "Apply to this group".
    if (m_groupCount != 0) {
        m_asShown->SetValue(false);
        m_asShown->Enable(false);
        m_replace->Enable(false);
        m_append->Enable(false);
        m_groupLabel->Enable(true);
        m_groupList->Enable(true);
        if (m_groupList->GetCount() > 0)
            m_groupList->SetSelection(0);
    } else {
        // SetValue raises no checkbox event, so the dependent controls are switched here by hand.
        m_asShown->SetValue(true);
        m_groupLabel->Enable(false);
        m_groupList->Enable(false);
    }

    // 6: the database, the channel list and the tree.
    if (!StartDatabase())
        return false;
    // The tree needs the open database, and the count needs the filled tree.
    InitRepeaterTree();
    ShowCount();

    m_asShown->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnBnClickedCkApplyAsGroupShown(); });
    if (wxWindow* apply = plat::GetDlgItem(this, kApplyButton))
        apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnApply(); });
    return true;
}

void CDRMemDStarCalc::InitRepeaterTree() {
    dstar::FillRepeaterTree(*m_tree, m_db, kRepeaterRows);
}

void CDRMemDStarCalc::ShowCount() {
    m_count->SetLabel(wxString::Format("%d repeaters selected", m_tree->GetCheckedCount()));
}

// The tree reports a ticked box through a registered message, whose number is known only at run
// time; it therefore cannot be a case label. Everything else goes to the base class.
LRESULT CDRMemDStarCalc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RegisterWindowMessage(kXHtmlTreeCheckboxClicked)) {
        ShowCount();
        return 0;
    }
    return CDStarDialogBase::WindowProc(message, wParam, lParam);
}

// The two modes exclude each other: replace and append belong to the groups as shown, the label
// and list to one chosen group.
void CDRMemDStarCalc::OnBnClickedCkApplyAsGroupShown() {
    const bool asShown = m_asShown->GetValue();
    m_replace->Enable(asShown);
    m_append->Enable(asShown);
    m_groupLabel->Enable(!asShown);
    m_groupList->Enable(!asShown);
}

void CDRMemDStarCalc::OnBnClickedBnresetrepeaters() {
    m_tree->CheckAll(false);
    ShowCount();
}

// Writes one channel for each ticked module, starting at the selected channel and counting upwards
// until the ticks or the channel entries run out. The options are read once, before the loop.
void CDRMemDStarCalc::OnBnApply() {
    const bool useCallsign = m_useCallsign->GetValue();
    const bool asShown = m_asShown->GetValue();
    const bool repeaterUseWanted = m_repeaterUse->GetValue();
    int channel = SelectedChannel();
    const int entries = ChannelEntries();
    if (channel == 0)
        return;

    // One record serves all channels: mode, tones and power are set once here, while values such
    // as bank are set again for each module.
    StdMemory record;
    dstar::InitDigitalVoiceRecord(record);

    // The owner is told of the bulk update with 1 before the loop and 0 after it. The loop must be
    // left by break, not by return, or the closing message would be skipped.
    wxBusyCursor wait;
    ::SendMessage(m_hOwner, UM_BULK_UPDATE, 0, 1);

    int32_t groupNumber = record.bank;
    wxString previousGroup;
    bool havePrevious = false;
    for (wxTreeItemId item = m_tree->GetFirstCheckedItem(); item.IsOk();
         item = m_tree->GetNextCheckedItem(item)) {
        // Ticked branches are passed over; only the leaves, the modules, become channels.
        if (m_tree->ItemHasChildren(item)) {
            if (channel > entries)
                break;
            continue;
        }
        wxArrayString path;
        std::vector<wxTreeItemId> items;
        m_tree->GetItemPath(item, path, items);
        // Root, group, state or country (absent when the country is the group), city, call sign, module.
        if (path.size() == 5)
            path.Insert(path[1], 2);
        // With the group inserted as its own state, a path of 5 also reaches 6 parts, so the fixed
        // indexes below fit both shapes. Other depths and empty modules use up no channel.
        if (path.size() != 6 || path[5].empty()) {
            if (channel > entries)
                break;
            continue;
        }
        const wxString g = path[1], s = path[2], city = path[3], c = path[4], t = path[5];
        const wxString m = t.Left(1);
        // The padding puts the module letter in the eighth place: a call of 6 characters is
        // followed by one blank and the letter. The second route field has "G" in that place.
        const wxString rpt1 = c + dstar::Space(c, m) + m;
        const wxString rpt2 = c + dstar::Space(c, "G") + "G";
        const wxString name = useCallsign ? rpt1 : city;

        // The DR group: the group's entry, else the first free one, which takes the group's name.
        if (asShown) {
            // The search runs only when the group changes, as the modules of one group follow each
            // other. A free entry that is taken gets the name in m_groups, so later modules and a
            // later Apply find the same number.
            if (!havePrevious || g != previousGroup) {
                auto found = std::find(m_groups.begin(), m_groups.end(), g);
                if (found == m_groups.end()) {
                    found = std::find(m_groups.begin(), m_groups.end(), wxString());
                    if (found != m_groups.end())
                        *found = g;
                }
                if (found != m_groups.end())
                    groupNumber = static_cast<int32_t>(found - m_groups.begin());
            }
        } else {
            const int selected = m_groupList->GetSelection();
            groupNumber = selected == wxNOT_FOUND ? 0 : selected;
        }
        previousGroup = g;
        havePrevious = true;
        record.bank = groupNumber;

        // Frequencies, when the radio has the module's band.
        dstar::SetFrequencies(record, t.Mid(2), m_bandPlan.get());
        // The band is derived from the receive frequency in hertz: 145600000 is below 200 MHz and
        // gives the 144 band, 439500000 the 430 band, anything from 500 MHz up the 1200 band.
        const uint32_t rx = record.rxFrequency;
        const int band = rx < 200000000u   ? dstar::kBand144
                         : rx < 500000000u ? dstar::kBand430
                                           : dstar::kBand1200;
        int repeaterUse = repeaterUseWanted ? 1 : 0;
        // A module on a band the radio lacks still gets its channel with calls, position and
        // group, but with zero frequencies and repeater use switched off.
        if (!HasBand(band)) {
            repeaterUse = 0;
            record.offsetDirection = 0;
            record.rxFrequency = record.offsetFrequency = record.txFrequency = 0;
        }

        // Position, UTC offset and areas from the repeater's row.
        int positionKind = 0;
        float latitude = 0, longitude = 0;
        wxString utcOffset, a1, a2, country;
        // The call sign is bound as a parameter, so quotes in it cannot break the SQL. The column
        // order here fixes the indexes read below; without a row, position and texts stay zero and
        // empty.
        dstar::Statement row(
            m_db,
            "select CoordinateValue, Latitude, Longitude, UTCOffset, [group], country, [state] "
            "from repeaters where callsign = ?",
            {c});
        if (row.Step()) {
            latitude = static_cast<float>(row.Real(1));
            longitude = static_cast<float>(row.Real(2));
            // A latitude other than zero raises the stored value by one: CoordinateValue 1 with
            // latitude 50 gives 2. The owner receives the full number, the record only its low two
            // bits.
            positionKind = row.Int(0) + (latitude != 0 ? 1 : 0);
            utcOffset = row.Text(3).Left(kUtcChars);
            a1 = row.Text(4).Left(kAreaChars);
            country = row.Text(5).Left(kAreaChars);
            a2 = row.Text(6).Left(kAreaChars);
        }
        record.latitude = latitude;
        record.longitude = longitude;
        const wxString region = RegionOf(a1);
        // Equal means that the table added nothing, so the country becomes the second part instead
        // of repeating the region.
        if (region == a1)
            a1 = country;
        if (a2.empty()) {
            if (country == "Japan") {
                // In Japan the third character of the call is the area digit: a call starting
                // "JA3" gives "JA3 : Kansai". Without a digit there, the first route field stands
                // in.
                a2 = rpt1.length() > 2 && wxIsdigit(rpt1[2]) ? JapaneseCallArea(rpt1[2]) : rpt1;
            } else {
                a2 = country;
                if (a1 == "Latin America")
                    a1 = country;
            }
        }
        // The three parts go from wide to narrow. Group "Germany" in country "Germany" without a
        // state is sent as "Europe|Germany|Germany".
        const std::u16string areas = plat::ToUtf16(region + "|" + a1 + "|" + a2);
        const LRESULT code = ::SendMessage(m_hOwner, UM_FIND_DR_GROUP, static_cast<WPARAM>(channel),
                                           reinterpret_cast<LPARAM>(areas.c_str()));
        // A negative answer carries no area code. Otherwise the last two bytes are stored swapped:
        // 0x01020304 becomes 01, 02, 04, 03.
        if (code >= 0) {
            const auto v = static_cast<uint32_t>(code);
            record.digitalArea[0] = static_cast<uint8_t>(v >> 24);
            record.digitalArea[1] = static_cast<uint8_t>(v >> 16);
            record.digitalArea[2] = static_cast<uint8_t>(v);
            record.digitalArea[3] = static_cast<uint8_t>(v >> 8);
        }
        record.column86Value = static_cast<uint8_t>(positionKind & 3);
        record.inUse = 1;

        // The record must be complete before this call, which hands it to the owner. The DR values
        // follow as separate messages for the same channel.
        SendToGrid(0, channel, &record, name, s + " " + city, wxString(), rpt1, rpt2);
        // Kept in named variables so that the pointers sent below stay valid during the messages.
        const std::u16string level1 = plat::ToUtf16(s), utc = plat::ToUtf16(utcOffset);
        ::SendMessage(m_hOwner, UM_SET_DR_GROUP_NAME, static_cast<WPARAM>(channel),
                      reinterpret_cast<LPARAM>(level1.c_str()));
        ::SendMessage(m_hOwner, UM_SET_DR_GROUP_VALUE1, static_cast<WPARAM>(channel), positionKind);
        ::SendMessage(m_hOwner, UM_SET_DR_GROUP_VALUE2, static_cast<WPARAM>(channel), repeaterUse);
        ::SendMessage(m_hOwner, UM_SET_DR_GROUP_DATA, static_cast<WPARAM>(channel),
                      reinterpret_cast<LPARAM>(utc.c_str()));
        // The loop counts channels itself and does not depend on the auto-increment box, which
        // only moves the selection in the list.
        ++channel;
        if (channel > entries)
            break;
    }

    ::SendMessage(m_hOwner, UM_BULK_UPDATE, 0, 0);
    // The ticks are cleared so that the next Apply does not write the same repeaters again.
    m_tree->CheckAll(false);
    ShowCount();
}
