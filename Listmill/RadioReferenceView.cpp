/*
 * Searches a radio directory over its web service and turns the answers into channel rows. The
 * account check stores the place, the account and the service settings; the search then walks from
 * state or county down to subcategories and copies the frequency records into one XML tree,
 * m_result. The grid is sized by the record count and filled from that tree, with each filled row
 * pointing at its StdMemory in m_records. So the check comes before the search and the search
 * before the grid. A m_recordCount of -1 means no search was made, 0 that one found nothing.
 */
#include "Listmill/RadioReferenceView.h"

#include <climits>
#include <cstddef>

#include <wx/app.h>
#include <wx/choice.h>

#include "Listmill/CheckComboBox.h"
#include "Listmill/DirectoryGrid.h"
#include "Listmill/ListRows.h"
#include "Listmill/WayfarerFrame.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"

namespace {

// The directory's mode ids: the text shown and the record's operating mode; -1 drops the row.
struct ModeName {
    const char* text;
    int code;
};
// The index is the directory's id, so the order is fixed and rows without a code must stay. Id 4
// gives FMN with code 3; id 6, DMR, gives -1 and its records do not reach the grid.
const ModeName kModeNames[] = {{"", -1},       {"FM", 0},    {"P25", 54}, {"AM", 1},
                               {"FMN", 3},     {"Telm", -1}, {"DMR", -1}, {"NXDN", 56},
                               {"D-STAR", 53}, {"USB", 6},   {"LSB", 5}};

// Indexed by the result of ParseToneText, so the order must follow its return values 0 to 3.
const char* const kToneKindNames[] = {"None", "Tone", "Tone Squelch", "DCS"};

// Indexed by a record's tag id; the empty entries hold the place of ids without a text, so that id
// 11 still lands on Interop and id 20 on Railroad. Ids from 38 up are past the end, and FillGrid
// leaves their cell blank.
const char* const kTagDescriptions[] = {"",
                                        "Multi-Dispatch",
                                        "Law Dispatch",
                                        "Fire Dispatch",
                                        "EMS Dispatch",
                                        "",
                                        "Multi-Tac",
                                        "Law Tac",
                                        "Fire-Tac",
                                        "EMS-Tac",
                                        "",
                                        "Interop",
                                        "Hospital",
                                        "Ham",
                                        "Public Works",
                                        "Aircraft",
                                        "Federal",
                                        "Business",
                                        "",
                                        "",
                                        "Railroad",
                                        "Other",
                                        "Multi-Talk",
                                        "Law Talk",
                                        "Fire-Talk",
                                        "EMS-Talk",
                                        "Transportation",
                                        "",
                                        "",
                                        "Emergency Ops",
                                        "Military",
                                        "Media",
                                        "Schools",
                                        "Security",
                                        "Utilities",
                                        "Data",
                                        "Deprecated",
                                        "Corrections"};

// Title ids of grid columns 2 to 12.
const UINT kColumnTitles[] = {141, 157, 159, 158, 152, 145, 146, 160, 161, 162, 163};
// Column item data of columns 1 to 12.
const LONG kColumnData[] = {1, 141, 157, 159, 158, 152, 145, 146, 160, 161, 300, 301};
constexpr int kColumns = 13;
// The columns that may give the radio's name and comment, in the lists' order.
const char* const kSourceColumns[] = {"Name", "Tag", "Description", "County", "Catagory/Agency"};

wxString Text(const pugi::xml_node& node, const char* child) {
    return wxString::FromUTF8(node.child(child).text().as_string());
}

// An integer child; 0 when it is missing or not a number.
long Number(const pugi::xml_node& node, const char* child) {
    wxString text = Text(node, child);
    long value = 0;
    return text.Trim(true).Trim(false).ToLong(&value) ? value : 0;
}

// The element children of a node.
std::vector<pugi::xml_node> Elements(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> out;
    // The returned nodes are handles into the document, not copies, so they may be used only while
    // that document lives and is not reset.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            out.push_back(child);
    return out;
}

const bool kRegistered = [] {
    CWayfarerFrame::RegisterView(ListKind::RadioReference, [] { return new CRadioReferenceView(); });
    return true;
}();

} // namespace

CRadioReferenceView::CRadioReferenceView() {
    m_settingsSection = "RadioReference";
    m_firstTitleId = 141;
    m_recordCount = -1;
}

CRadioReferenceView::~CRadioReferenceView() {
    if (m_prompt)
        m_prompt->DestroyPrompt();
}

UINT CRadioReferenceView::GetColumnTitleId(int index, UINT) const {
    return index >= 0 && index < static_cast<int>(std::size(kColumnTitles)) ? kColumnTitles[index] : 0;
}

bool CRadioReferenceView::RunSearchDialog() {
    CRadioReferenceLogin login(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return login.DoModal(this) == IDOK;
}

void CRadioReferenceView::OnInitialUpdate() {
    RunRadioReferenceSearch();
    CBaseView::OnInitialUpdate();
}

bool CRadioReferenceView::Request(const std::string& operation, const std::string& idName,
                                  const wxString& idText, pugi::xml_document& answer, wxWindow* asking) {
    wxString failure;
    if (rrservice::Call(m_service, m_account, operation, idName, idText, answer, failure, asking,
                        m_prompt ? &m_cancel : nullptr))
        return true;
    // A success leaves an earlier failure in place, so after a long walk the text still tells of
    // the last call that failed.
    m_lastFailure = failure;
    return false;
}

bool CRadioReferenceView::VerifyAccount(int stateId, const wxString& stateName, int countyId,
                                        const wxString& countyName, const wxString& userId,
                                        const wxString& password, wxWindow* asking) {
    m_stateId = stateId;
    m_stateName = stateName;
    m_countyId = countyId;
    m_countyName = countyName;
    m_account = {userId, password};
    // The settings are read here and reused by the calls of the search, so a search depends on
    // this method having run before it.
    m_service = rrservice::ReadServiceSettings();
    // Cleared first so the caller can tell two ways of failing apart: without an answer Request
    // sets the text, with a faultstring in the answer it stays empty.
    m_lastFailure.clear();
    pugi::xml_document answer;
    if (!Request("getUserData", std::string(), wxString(), answer, asking))
        return false;
    return !rrservice::FindFirst(answer, "faultstring");
}

bool CRadioReferenceView::ShowFault(const pugi::xml_document& answer) {
    const pugi::xml_node fault = rrservice::FindFirst(answer, "SOAP-ENV:Fault");
    if (!fault)
        return false;
    ::MessageBox(GetSafeHwnd(), Text(fault, "faultstring"), "Login Error", MB_OK);
    return true;
}

bool CRadioReferenceView::CancelPoint() {
    if (m_prompt)
        m_prompt->PumpMessages();
    return m_cancel;
}

void CRadioReferenceView::RunRadioReferenceSearch() {
    m_cancel = false;
    auto* prompt = new CSearchPrompt();
    // When no prompt opens, the search is given up before the tree is cleared, so an earlier tree
    // and record count stay as they were.
    if (!prompt->OpenPrompt(nullptr, &m_cancel)) {
        delete prompt; // never became a window
        return;
    }
    // Set before the first request, because Request takes a non-null m_prompt as the sign that its
    // call can be cancelled.
    m_prompt = prompt;
    m_prompt->PumpMessages();
    m_prompt->SetStateText(m_stateName);
    m_result.reset();
    m_result.append_child("return");
    m_lastFailure.clear();
    if (m_countyId == -1) {
        QueryStateInfo(m_stateId, m_stateName);
    } else {
        m_prompt->SetCountyText(m_countyName);
        QueryCountyInfo(DirectoryCountyId(), m_countyName);
    }
    // Counted after a cancel too, so the records collected up to then are still shown.
    m_recordCount = static_cast<int>(Elements(m_result.child("return")).size());
    m_prompt->DestroyPrompt();
    // The toolkit deletes the destroyed window, so the pointer is dropped at once; the destructor
    // would otherwise try to destroy it a second time.
    m_prompt = nullptr;
    // A walk that found nothing says why when an answer failed on the way (a cancel is no failure).
    if (m_recordCount == 0 && !m_cancel && !m_lastFailure.empty())
        ::MessageBox(GetSafeHwnd(), m_lastFailure, "RadioReference Error", MB_OK);
}

bool CRadioReferenceView::QueryStateInfo(int stateId, const wxString&) {
    pugi::xml_document answer;
    // True means the walk may go on, not that it found something: a failed call or a fault ends
    // this branch alone, and false is kept for a cancel.
    if (!Request("getStateInfo", "stid", wxString::Format("%d", stateId), answer) || ShowFault(answer))
        return true;
    const pugi::xml_node info = rrservice::FindFirst(answer, "return");
    for (const pugi::xml_node& county : Elements(info.child("countyList"))) {
        const wxString name = Text(county, "countyName");
        m_prompt->SetCountyText(name);
        m_prompt->SetAgencyText(wxString());
        // A county that cannot be read counts as done and the next one follows; after a cancel the
        // rest of the state is left out.
        if (!QueryCountyInfo(static_cast<int>(Number(county, "ctid")), name) || CancelPoint())
            return false;
    }
    m_prompt->SetCountyText(wxString());
    for (const pugi::xml_node& agency : Elements(info.child("agencyList"))) {
        QueryAgencyInfo(static_cast<int>(Number(agency, "aid")), "Statewide", Text(agency, "aName"));
        if (CancelPoint())
            return false;
    }
    return true;
}

int CRadioReferenceView::DirectoryCountyId() {
    pugi::xml_document answer;
    if (!Request("getStateInfo", "stid", wxString::Format("%d", m_stateId), answer) || ShowFault(answer))
        return m_countyId;
    const wxString wanted = wxString(m_countyName).Trim(true).Trim(false);
    for (const pugi::xml_node& county :
         Elements(rrservice::FindFirst(answer, "return").child("countyList"))) {
        wxString name = Text(county, "countyName");
        const long id = Number(county, "ctid");
        // The range test comes before the narrowing to int, since long can be wider; an id of 0 is
        // what Number gives for a missing or unreadable one.
        if (name.Trim(true).Trim(false).CmpNoCase(wanted) == 0 && id > 0 && id <= INT_MAX)
            return static_cast<int>(id);
    }
    return m_countyId;
}

bool CRadioReferenceView::QueryCountyInfo(int countyId, const wxString& countyName) {
    pugi::xml_document answer;
    if (!Request("getCountyInfo", "ctid", wxString::Format("%d", countyId), answer) || ShowFault(answer))
        return true;
    const pugi::xml_node cats = rrservice::FindFirst(answer, "cats");
    if (!cats)
        return true;
    for (const pugi::xml_node& category : Elements(cats)) {
        for (const pugi::xml_node& subcat : Elements(category.child("subcats"))) {
            const wxString name = Text(subcat, "scName");
            m_prompt->SetAgencyText(name);
            if (CancelPoint())
                return false;
            QuerySubcatFreqs(Text(subcat, "scid"), countyName, name);
        }
    }
    const pugi::xml_node info = rrservice::FindFirst(answer, "return");
    for (const pugi::xml_node& agency : Elements(info.child("agencyList"))) {
        QueryAgencyInfo(static_cast<int>(Number(agency, "aid")), countyName, Text(agency, "aName"));
        if (CancelPoint())
            return false;
    }
    return true;
}

void CRadioReferenceView::QueryAgencyInfo(int agencyId, const wxString& countyName,
                                          const wxString& agencyName) {
    m_prompt->SetAgencyText(agencyName);
    pugi::xml_document answer;
    if (!Request("getAgencyInfo", "aid", wxString::Format("%d", agencyId), answer))
        return;
    for (const pugi::xml_node& subcat : Elements(rrservice::FindFirst(answer, "subcats"))) {
        const wxString label = agencyName + ": " + Text(subcat, "scName");
        m_prompt->SetAgencyText(label);
        QuerySubcatFreqs(wxString::Format("%ld", Number(subcat, "scid")), countyName, label);
    }
}

void CRadioReferenceView::QuerySubcatFreqs(const wxString& subcatId, const wxString& countyName,
                                           const wxString& label) {
    wxString id = subcatId;
    id.Trim(true).Trim(false);
    pugi::xml_document answer;
    if (!Request("getSubcatFreqs", "scid", id, answer))
        return;
    pugi::xml_node collected = m_result.child("return");
    for (const pugi::xml_node& record : Elements(rrservice::FindFirst(answer, "return"))) {
        // append_copy makes a deep copy, which is needed because answer and its nodes are gone
        // when this method returns.
        pugi::xml_node kept = collected.append_copy(record);
        // The walk's county and label are stored as children beside the record's own, which lets
        // FillGrid read them by name for columns 11 and 12.
        kept.append_child("county").text() = countyName.utf8_str().data();
        kept.append_child("agency").text() = label.utf8_str().data();
    }
}

// A text of 123.0 PL gives the value 123.0 and kind 1 at 146000000 Hz but kind 2 at 155000000 Hz,
// as 144 to 148 and 420 to 450 MHz, limits included, count as ham bands. 023 DPL gives 023 and
// kind 3; a single word, or another second word, gives kind 0 and an empty value.
int CRadioReferenceView::ParseToneText(const wxString& text, wxString& value, uint32_t rxHz) {
    // The null escape character keeps a backslash from being taken as an escape, and empty parts
    // are skipped below so that double spaces do not shift the words.
    const wxArrayString parts = wxSplit(wxString(text).Trim(false), ' ', '\0');
    std::vector<wxString> words;
    for (const wxString& part : parts)
        if (!part.empty())
            words.push_back(part);
    if (words.size() >= 2 && words[1] == "PL") {
        value = words[0];
        const bool ham =
            (rxHz >= 144000000u && rxHz <= 148000000u) || (rxHz >= 420000000u && rxHz <= 450000000u);
        return ham ? 1 : 2;
    }
    if (words.size() >= 2 && words[1] == "DPL") {
        value = words[0];
        return 3;
    }
    value.clear();
    return 0;
}

void CRadioReferenceView::InitSpreadSheet() {
    if (m_recordCount == -1) {
        listmill::ShowNoFrequencyInformation(GetSafeHwnd());
        return;
    }
    SetUpSheet(m_recordCount, kColumns);

    m_grid->SetRow(0);
    for (int col = 1; col <= 12; ++col) {
        m_grid->SetCol(col);
        m_grid->SetText(col == 1 ? wxString("Band") : LoadColumnTitle(kColumnTitles[col - 2]));
        m_grid->SetColItemData(kColumnData[col - 1]);
    }
    // With no records the block would run from row 1 to row 0, so the formatting is left out.
    if (m_recordCount > 0) {
        // Runs apply on rows 1 to m_recordCount of one column. The corners are set before block
        // mode goes on, and it goes off afterwards so that later calls act on a single cell again.
        const auto block = [this](int col, auto apply) {
            m_grid->SetCol(col);
            m_grid->SetRow(1);
            m_grid->SetCol2(col);
            m_grid->SetRow2(m_recordCount);
            m_grid->SetBlockMode(true);
            apply();
            m_grid->SetBlockMode(false);
        };
        block(2, [this] {
            m_grid->SetCellType(plat::SS_CELL_TYPE_NUMBER);
            m_grid->SetTypeNumberDecPlaces(5);
        });
        for (const int col : {7, 8})
            block(col, [this] {
                m_grid->SetCellType(plat::SS_CELL_TYPE_STATIC_TEXT);
                m_grid->SetTypeHAlign(1);
            });
    }
    for (const int col : {1, kColumns}) {
        m_grid->SetCol(col);
        m_grid->SetColHidden(true);
    }

    // A Name source that none of these columns carries would empty every name while the list shows the
    // first column selected: that column becomes the source in force.
    const auto candidate = [](const wxString& source) {
        for (const char* column : kSourceColumns)
            if (source.CmpNoCase(column) == 0)
                return true;
        return false;
    };
    if (!candidate(m_nameSource))
        m_nameSource = kSourceColumns[0];
    // The outer loop runs over the sources, so both lists get the order of kSourceColumns and not
    // that of the grid. A title matches by exact text, so the odd spelling in that table must
    // equal the loaded title for its header to be decorated.
    for (const char* source : kSourceColumns) {
        for (int col = 2; col <= 12; ++col) {
            if (LoadColumnTitle(kColumnTitles[col - 2]) != source)
                continue;
            m_grid->SetCol(col);
            m_grid->SetRow(0);
            m_grid->SetText(DecorateHeader(source));
        }
        m_nameList->Append(source);
        m_commentList->Append(source);
    }
    const auto select = [](wxChoice* list, const wxString& current) {
        int found = wxNOT_FOUND;
        for (unsigned i = 0; i < list->GetCount() && found == wxNOT_FOUND; ++i)
            if (list->GetString(i).CmpNoCase(current) == 0)
                found = static_cast<int>(i);
        list->SetSelection(found == wxNOT_FOUND || found > 4 ? 0 : found);
    };
    select(m_nameList, m_nameSource);
    select(m_commentList, m_commentSource);
}

void CRadioReferenceView::FillGrid() {
    if (m_recordCount == -1)
        return;
    // Sized once for the whole tree, since the rows keep pointers to the elements and a growing
    // vector would move them. Dropped records leave unused entries at the end.
    m_records.assign(static_cast<size_t>(m_recordCount), StdMemory{});
    int row = 1;
    int dropped = 0;
    size_t slot = 0;
    const auto cell = [this, &row](int col, const wxString& text) {
        m_grid->SetCol(col);
        m_grid->SetRow(row);
        m_grid->SetText(text);
    };
    bool cancelled = false;
    for (const pugi::xml_node& record : Elements(m_result.child("return"))) {
        if (slot >= m_records.size())
            break;
        // Kept and dropped records both count as progress: after 7 kept and 2 dropped the value is
        // 9.
        if (!FillProgress(static_cast<int>(slot) + dropped, m_recordCount)) {
            cancelled = true;
            break;
        }
        const long mode = Number(record, "mode");
        const bool known = mode >= 0 && mode < static_cast<long>(std::size(kModeNames));
        // Three outcomes: id 4 gives FMN and code 3; id 6, or a missing mode, which reads as 0,
        // gives -1 and drops the record; an id beyond the table, such as 25, keeps it with a blank
        // mode text and code 0.
        const ModeName name = known ? kModeNames[mode] : ModeName{"", 0};
        const LONG parsed = name.code < 0 ? 0 : m_bandPlan->ParseFrequency(Text(record, "out"));
        if (parsed <= 0) {
            ++dropped;
            continue;
        }
        const auto hz = static_cast<uint32_t>(parsed);
        StdMemory& rec = m_records[slot++];
        rec.rxFrequency = rec.txFrequency = hz;
        const wxString band = listmill::GetBandName(listmill::ClassifyBand(hz));
        cell(1, band);
        m_bandFilter->AddItem(band);
        cell(2, m_bandPlan->FormatFrequency(static_cast<LONG>(hz), 5, m_decimalSeparator));
        listmill::StartDirectoryRecord(rec);
        rec.operatingMode = static_cast<uint8_t>(name.code);
        cell(3, name.text);
        const wxString alpha = Text(record, "alpha");
        cell(4, alpha);
        // The name array sits at an odd offset of the packed record: written as bytes.
        plat::WriteUtf16LE(rec.Bytes() + offsetof(StdMemory, name), 14, alpha.Left(14));
        cell(5, Text(record, "class"));
        wxString value;
        const int kind = ParseToneText(Text(record, "tone"), value, hz);
        cell(6, kToneKindNames[kind]);
        // Kinds 1 and 2 double as the record's tone mode numbers; one tone index goes into both
        // tone fields.
        if (kind == 1 || kind == 2) {
            cell(7, value);
            rec.ctcssTone = rec.rxCtcssTone = static_cast<uint8_t>(listmill::GetCtcssToneIndex(value));
            rec.toneMode = static_cast<uint8_t>(kind);
        } else if (kind == 3) {
            cell(8, value);
            rec.dcsCodeLow = rec.rxDcsCodeLow = static_cast<uint8_t>(listmill::GetDcsCodeIndex(value) & 0xFF);
            rec.toneMode = 3;
        }
        const long tag = Number(record.child("tags").child("item"), "tagId");
        cell(9,
             tag >= 0 && tag < static_cast<long>(std::size(kTagDescriptions)) ? kTagDescriptions[tag] : "");
        const wxString description = Text(record, "descr");
        cell(10, description);
        rec.SetComment(description);
        cell(11, Text(record, "county"));
        cell(12, Text(record, "agency"));
        // Comes after the cells, the name and the default comment are written, because it applies
        // the chosen name and comment sources to this finished row.
        ApplyNameAndComment(rec, row);
        m_grid->SetRow(row);
        m_grid->SetRowItemData(reinterpret_cast<intptr_t>(&rec));
        ++row;
    }
    // Here row is the next free row: with 4 rows filled it is 5, so 4 remain after a cancel.
    // Without one, 10 records of which 3 were dropped leave 7 rows.
    if (cancelled)
        m_grid->SetMaxRows(row - 1);
    else if (dropped > 0)
        m_grid->SetMaxRows(m_recordCount - dropped);
}
