/*
 * Runs the import as a wizard whose three or four pages work on one shared ImportState: lines to
 * skip, delimiter and qualifier, mapping of columns to fields, and choice of rows. The base page
 * turns wizard events into OnInitPage on first showing, OnSetActive on each showing, OnWizardNext
 * before going forward and OnLeavePage on the way out. The lists are virtual and fetch cell texts
 * through callbacks that split rows on demand, so FindRows must have run before they are filled.
 * On Finish the last page builds a record for each checked row, passes it to the callback and asks
 * the owner window by message what became of it.
 */
#include "Comport/ImportWizard.h"

#include <algorithm>
#include <climits>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Comport/MfcimportApp.h"
#include "Comport/Resources.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"

namespace portwiz {
namespace {

// Line breaks of a title as blanks.
wxString Flat(wxString text) {
    // The pair goes first; otherwise a CR LF would turn into two blanks.
    text.Replace("\r\n", " ");
    text.Replace("\n", " ");
    text.Replace("\r", " ");
    return text;
}

// Rows measured when a column is sized: those a page shows first.
constexpr long kMeasuredRows = 50;

// "Line %d holds the column titles and is not imported."
constexpr unsigned kTitleRowNote = 4091;

} // namespace

// ---- The list and the progress window

CPreviewList::CPreviewList(wxListCtrl* templateList)
    : wxListCtrl(templateList->GetParent(), wxID_ANY, templateList->GetPosition(), templateList->GetSize(),
                 (templateList->GetWindowStyle() & ~wxLC_MASK_TYPE) | wxLC_REPORT | wxLC_VIRTUAL,
                 wxDefaultValidator, templateList->GetName()) {
    // The new list steps into the place of the one the template made, taking its size limits,
    // sizer slot and tab position. All of that has to be read or handed over before the old list
    // is destroyed below.
    SetMinSize(templateList->GetMinSize());
    if (wxSizer* sizer = templateList->GetContainingSizer())
        sizer->Replace(templateList, this);
    MoveAfterInTabOrder(templateList);
    templateList->Destroy();
}

// The callbacks are kept and called later, whenever the list paints or is measured, so whatever
// they capture has to live as long as the list shows these rows. The explicit refresh redraws the
// visible rows even if the count is the same as before.
void CPreviewList::ShowRows(size_t count, TextOf text, CheckedOf checked) {
    m_text = std::move(text);
    m_checked = std::move(checked);
    SetItemCount(static_cast<long>(count));
    Refresh();
}

// Goes straight to the callback, so it works for columns the list does not have yet; SetColumns
// relies on that when it measures.
wxString CPreviewList::Text(long row, long column) const {
    return m_text ? m_text(row, column) : wxString();
}

wxString CPreviewList::OnGetItemText(long item, long column) const {
    return Text(item, column);
}

// Without a checked callback every row reads as unchecked.
bool CPreviewList::OnGetItemIsChecked(long item) const {
    return m_checked && m_checked(item);
}

CLongStep::CLongStep(wxWindow* parent, const wxString& title, size_t total)
    : m_parent(parent), m_title(title), m_total(total), m_start(std::chrono::steady_clock::now()) {}

CLongStep::~CLongStep() = default;

// Returns false once the user has cancelled, and keeps returning false from then on. A true result
// may also mean that nothing was drawn because the call came too early, so callers can call this
// for every row.
bool CLongStep::Update(size_t done, const wxString& text) {
    // A step that ends within this time needs no window; while one shows, a few updates a second do.
    constexpr auto kShownAfter = std::chrono::milliseconds(400);
    constexpr auto kUpdateEvery = std::chrono::milliseconds(100);
    if (m_cancelled)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_start < kShownAfter || now - m_updated < kUpdateEvery)
        return true;
    m_updated = now;
    // The dialog counts in int, so a larger total is capped. With a total of 0 the amount of work
    // is unknown, and the dialog only pulses.
    const int range = m_total > 0 ? static_cast<int>(std::min<size_t>(m_total, INT_MAX)) : 100;
    if (!m_dialog)
        m_dialog = std::make_unique<wxProgressDialog>(
            m_title, text, range, m_parent ? wxGetTopLevelParent(m_parent) : nullptr,
            wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
    // done is capped at the range as well, so the value stays within what the dialog was created
    // for.
    const bool go = m_total > 0 ? m_dialog->Update(static_cast<int>(std::min<size_t>(done, range)), text)
                                : m_dialog->Pulse(text);
    m_cancelled = !go;
    return go;
}

namespace {

// "Row n of m" for a progress window.
wxString FormatCount(size_t done, size_t total) {
    return FillFields(GetResString(4008), {wxString::Format("%zu", done), wxString::Format("%zu", total)});
}

// An alias of a source title: the field it stands for, by string id or by its own text. Some titles name
// different fields in different lists; such a row stands only for a column whose cells are whole numbers.
struct HeaderAlias {
    // Compared without regard to case.
    const char* title;
    // Used only when id is 0; otherwise the string resource gives the field's name, in the
    // language in force.
    const char* target;
    unsigned id;
    bool wholeNumbers = false;
};

// Searched from the top, and the first row that fits wins. The "Location" row that asks for whole
// numbers must therefore stay above the general one: cells 1, 2, 3 make the column a channel
// number, while place names let the search go on to the comment field.
constexpr HeaderAlias ImportHeaderAliases[] = {
    {"CH No", "Channel Number", 32835},
    {"Output Frequency", "Receive Frequency", 4092},
    {"Frequency Output", "Receive Frequency", 4092},
    {"Frequency", "Receive Frequency", 4092},
    {"Input Frequency", "Transmit Frequency", 4093},
    {"Frequency Input", "Transmit Frequency", 4093},
    {"Offset", "Offset Frequency", 4094},
    {"DUP", "Offset Direction", 4095},
    {"Alpha Tag", "Name", 4098},
    {"Call Sign", "Name", 4098},
    {"Sub Name", "Sub Name", 0},
    {"Mode", "Operating Mode", 4097},
    {"TONE", "Tone Mode", 4100},
    {"Repeater Tone", "CTCSS", 4101},
    {"PL Tone", "CTCSS", 4101},
    {"TSQL Frequency", "Rx CTCSS", 4102},
    {"DTCS Code", "DCS Code", 4103},
    {"DTCS Polarity", "DCS Polarity", 4105},
    {"Repeater Call Sign", "RPT-1 Callsign", 0},
    {"Gateway Call Sign", "RPT-2 Callsign", 0},
    {"RPT1Use", "Repeater Use", 0},
    {"Position", "LatLng", 0},
    {"TS", "Step", 4108},
    {"DV SQL", "Digital Squelch", 0},
    {"DV CSQL Code", "Digital Code", 0},
    {"Your Call Sign", "Your Callsign", 0},
    {"RPT1 Call Sign", "RPT-1 Callsign", 0},
    {"RPT2 Call Sign", "RPT-2 Callsign", 0},
    {"Position", "LatLng", 0},
    {"Latitude", "Latitude", 5244},
    {"Longitude", "Longitude", 5245},
    {"UTC Offset", "UTC Offset", 0},
    {"Agency/Category", "Comment", 4142},
    // Channel lists number their memories under "Location"; repeater lists put the place there.
    {"Location", "Channel Number", 32835, true},
    {"Location", "Comment", 4142},
    {"Group No", "Bank", 4140},
};

// The field a source title stands for, in capitals; the title itself when no alias matches. wholeNumbers
// tells whether the title's column holds whole numbers only.
wxString AliasCandidate(const wxString& title, const std::function<bool()>& wholeNumbers) {
    // wholeNumbers is asked only after a title has matched a row that needs it, because the answer
    // costs splitting up to fifty rows.
    for (const HeaderAlias& alias : ImportHeaderAliases) {
        if (title.CmpNoCase(alias.title) == 0 && (!alias.wholeNumbers || wholeNumbers()))
            return Flat(alias.id ? GetResString(alias.id) : wxString(alias.target)).Upper();
    }
    return Flat(title).Upper();
}

// Whether a cell reads as a frequency as lists write them: a number in MHz, or with a unit ("146.94",
// "146,940", "600 kHz", "1.6m"). A title is a word, so a row holding one is a row of values.
bool ReadsAsFrequency(const wxString& cell) {
    // "146,940" passes as digits, separator, digits, and "600 kHz" as digits, blank, unit. A bare
    // number such as "5" passes too. "Tone 1" fails for lack of a leading digit, and "2 Tone"
    // because text is left over at the end.
    const wxString text = cell.Strip(wxString::both).Lower();
    size_t at = 0, digits = 0;
    auto digitsHere = [&] {
        for (; at < text.length() && text[at] >= '0' && text[at] <= '9'; ++at)
            ++digits;
    };
    // Called before and after the separator with one shared count, so ".5" is a number and "."
    // alone is not.
    digitsHere();
    if (at < text.length() && (text[at] == '.' || text[at] == ','))
        ++at;
    digitsHere();
    if (digits == 0)
        return false;
    while (at < text.length() && text[at] == ' ')
        ++at;
    // The unit, shortened as users type it: k or m, then h, then z.
    if (at < text.length() && (text[at] == 'k' || text[at] == 'm'))
        ++at;
    // The h is stepped over inside the condition, and the z only if it follows, so "600 kh" and
    // "600 khz" both reach the end of the text.
    if (at < text.length() && text[at] == 'h' && ++at < text.length() && text[at] == 'z')
        ++at;
    return at == text.length();
}

} // namespace

// ---- Shared page behaviour

CImportStepBase::CImportStepBase(wxWizard* wizard, ImportState& state, UINT templateId,
                                 std::initializer_list<int> controls, int winHelp, int htmlHelp)
    : wxWizardPageSimple(wizard), m_state(state), m_winHelp(winHelp), m_htmlHelp(htmlHelp) {
    // Portwiz's own resources serve when no module is in force or the module has no dialog with
    // this id.
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    if (!module || !module->HasDialog(templateId))
        module = &OwnResources();
    m_form = new wxPanel;
    bool complete = module->LoadPanel(m_form, this, templateId);
    // Once one control is missing the rest are not looked up, as the panel is thrown away anyway.
    for (int id : controls)
        complete = complete && m_form->FindWindow(wxString::Format("%d", id));
    // A language module's page that lacks a control the page works with gives way to Portwiz's own.
    if (!complete) {
        // The incomplete panel is replaced by a new one rather than loaded a second time, so none
        // of its controls remain beside the new ones.
        m_form->Destroy();
        m_form = new wxPanel;
        OwnResources().LoadPanel(m_form, this, templateId);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_form, 1, wxEXPAND);
    SetSizer(sizer);
    // Comes after the choice of panel, since it replaces a control inside it. Each page names 5011
    // among its required controls, because the page code uses m_list without testing it.
    if (auto* list = Item<wxListCtrl>(5011))
        m_list = new CPreviewList(list);
    if (auto* title = dynamic_cast<wxStaticText*>(FindWindow("title")))
        m_caption = title->GetLabel();
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CImportStepBase::OnChanged, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CImportStepBase::OnChanging, this);
    Bind(wxEVT_WIZARD_CANCEL, &CImportStepBase::OnCancel, this);
    Bind(wxEVT_WIZARD_HELP, &CImportStepBase::OnHelp, this);
}

// Initialising waits until the page is first shown, since a page builds on what the earlier ones
// left in the state: page 3, for instance, needs the delimiter that page 2 stores on Next.
// OnSetActive follows on that first showing too, so it must cope with running right after
// OnInitPage.
void CImportStepBase::OnChanged(wxWizardEvent& event) {
    event.Skip();
    if (event.GetPage() != this)
        return;
    if (auto* wizard = dynamic_cast<wxWizard*>(GetParent()))
        wizard->SetTitle(m_caption);
    if (!m_initialised) {
        m_initialised = true;
        OnInitPage();
    }
    OnSetActive();
}

// Only going forward, Finish included, asks OnWizardNext; going back skips the checks. A veto
// keeps the page, and OnLeavePage is then not called.
void CImportStepBase::OnChanging(wxWizardEvent& event) {
    if (event.GetPage() != this)
        return;
    if (event.GetDirection() && !OnWizardNext()) {
        event.Veto();
        return;
    }
    OnLeavePage();
}

// Cancelling cleans up the page without running its checks; skipping the event lets the wizard
// close as usual.
void CImportStepBase::OnCancel(wxWizardEvent& event) {
    if (event.GetPage() == this)
        OnLeavePage();
    event.Skip();
}

void CImportStepBase::OnHelp(wxWizardEvent&) {
    TheMfcimportApp().ShowHelp(this, m_winHelp, m_htmlHelp);
}

// Keeps the last row split, because a list asks cell by cell and a row of twenty columns would
// otherwise be split twenty times. The key is row and delimiter only, so after FindRows or a new
// qualifier the cache has to be dropped with ForgetRowFields. The reference holds until another
// row is asked for.
const std::vector<wxString>& CImportStepBase::RowFieldsOf(size_t row, wxChar d) {
    if (row != m_cachedRow || d != m_cachedDelimiter) {
        m_cachedFields = m_state.SplitRow(row, d);
        m_cachedRow = row;
        m_cachedDelimiter = d;
    }
    return m_cachedFields;
}

// Replaces all columns, each as wide as its title or its widest measured text. Call it after the
// list has been given its rows, as the texts come through the list's callback.
void CImportStepBase::SetColumns(const std::vector<wxString>& titles) {
    // Sized from the page's own texts, row by row: asking the list back for a cell of a virtual list makes
    // it fetch the whole row again, for every cell.
    const long measured = std::min<long>(m_list->GetItemCount(), kMeasuredRows);
    std::vector<int> widths(titles.size());
    for (size_t c = 0; c < titles.size(); ++c)
        widths[c] = m_list->GetTextExtent(titles[c]).x;
    for (long row = 0; row < measured; ++row) {
        for (size_t c = 0; c < titles.size(); ++c) {
            const wxString text = m_list->Text(row, static_cast<long>(c));
            if (!text.empty())
                widths[c] = std::max(widths[c], m_list->GetTextExtent(text).x);
        }
    }
    // Room for the margins the list draws around a text.
    const int margin = 2 * m_list->FromDIP(8);
    // Frozen while the columns are rebuilt, so the list does not repaint for each one.
    m_list->Freeze();
    m_list->DeleteAllColumns();
    for (size_t c = 0; c < titles.size(); ++c)
        m_list->AppendColumn(titles[c], wxLIST_FORMAT_LEFT, widths[c] + margin);
    m_list->Thaw();
    m_list->Refresh();
}

void CImportStepBase::ShowRows(wxChar d) {
    // The same row number may stand for other text now, so a row split earlier must not be served
    // again.
    ForgetRowFields();
    m_list->ShowRows(m_state.RowCount(), [this, d](long row, long column) {
        const std::vector<wxString>& fields = RowFieldsOf(static_cast<size_t>(row), d);
        // Rows may have fewer fields than the widest one; the missing cells show empty.
        return static_cast<size_t>(column) < fields.size() ? fields[column] : wxString();
    });
}

// FindRows comes first, since it sets the row limits the list reads and the columnCount that
// decides how many titles are made.
void CImportStepBase::ShowSplitRows(wxChar d, bool numberedTitles) {
    FindRows(m_state, d);
    ShowRows(d);
    std::vector<wxString> titles;
    for (size_t c = 0; c < m_state.columnCount; ++c)
        titles.push_back(numberedTitles ? wxString::Format("Column %d", static_cast<int>(c) + 1)
                                        : m_state.ignoreText);
    SetColumns(titles);
}

// ---- Page 1

CImportStep1::CImportStep1(wxWizard* wizard, ImportState& state)
    : CImportStepBase(wizard, state, 5000, {5011, 5027, 5028}, kStepHelp[0].winHelp, kStepHelp[0].htmlHelp) {
    // The control has already moved itself when this arrives, so the step is its new value less
    // the skip count still in force.
    if (auto* spin = Item<wxSpinButton>(5028))
        spin->Bind(wxEVT_SPIN,
                   [this, spin](wxSpinEvent&) { Step(spin->GetValue() - static_cast<int>(m_state.skip)); });
}

void CImportStep1::OnInitPage() {
    m_state.skip = 0;
    ShowLines();
    SetColumns({"Column 1"});
    // The highest value leaves one line to show. Without lines the range is 0 to 0.
    if (auto* spin = Item<wxSpinButton>(5028))
        spin->SetRange(0, std::max(0, static_cast<int>(m_state.lines.size()) - 1));
    ShowSkip();
}

void CImportStep1::ShowLines() {
    // The inner minimum keeps the unsigned subtraction from wrapping if skip were larger than the
    // number of lines. List row 0 is the first line not skipped.
    m_list->ShowRows(
        m_state.lines.size() - std::min(m_state.skip, m_state.lines.size()),
        [this](long row, long) { return m_state.lines[m_state.skip + static_cast<size_t>(row)]; });
}

// Steps of one are taken as they are, and larger ones are rounded to multiples of five. Both ways
// skip stays between 0 and the number of lines.
void CImportStep1::Step(int delta) {
    const int position = static_cast<int>(m_state.skip);
    const int shown = static_cast<int>(m_state.lines.size()) - position;
    if (delta == 1) {
        if (shown > 0)
            ++m_state.skip;
    } else if (delta == -1) {
        if (position > 0)
            --m_state.skip;
    } else if (delta > 1) {
        // The control's acceleration moves to multiples of five, as far as there are lines.
        const int target = (position + delta + 4) / 5 * 5;
        if (shown >= target - position)
            m_state.skip = static_cast<size_t>(target);
    } else if (delta < -1) {
        // Rounds down: from 13 a step of -2 gives 11 / 5 * 5 = 10. Near the top the result can be
        // negative and is raised to 0.
        m_state.skip = static_cast<size_t>(std::max(0, (position + delta) / 5 * 5));
    }
    ShowLines();
    // Writes the position back to the spin control, which may stand elsewhere after rounding or a
    // refused step; the next step is reckoned from it.
    ShowSkip();
}

void CImportStep1::ShowSkip() {
    if (auto* spin = Item<wxSpinButton>(5028))
        spin->SetValue(static_cast<int>(m_state.skip));
    if (auto* edit = Item<wxTextCtrl>(5027))
        edit->ChangeValue(wxString::Format("%d", static_cast<int>(m_state.skip)));
}

// ---- Page 2

CImportStep2::CImportStep2(wxWizard* wizard, ImportState& state)
    : CImportStepBase(wizard, state, 5002, {5011, 5012, 5013, 5014, 5015, 5016, 5017, 5018, 5019},
                      kStepHelp[1].winHelp, kStepHelp[1].htmlHelp) {
    for (int id = 5015; id <= 5019; ++id) {
        if (auto* radio = Item<wxRadioButton>(id))
            radio->Bind(wxEVT_RADIOBUTTON, &CImportStep2::OnRadio, this);
    }
    if (auto* other = Item<wxTextCtrl>(5012))
        other->Bind(wxEVT_TEXT, &CImportStep2::OnOtherText, this);
    if (auto* qualifier = Item<wxChoice>(5014))
        qualifier->Bind(wxEVT_CHOICE, &CImportStep2::OnQualifier, this);
    if (auto* consecutive = Item<wxCheckBox>(5013))
        consecutive->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Preview(); });
}

void CImportStep2::OnInitPage() {
    if (auto* tab = Item<wxRadioButton>(5015))
        tab->SetValue(true);
    // ChangeValue sends no text event, so emptying the box does not run OnOtherText.
    if (auto* other = Item<wxTextCtrl>(5012))
        other->ChangeValue(wxString());
    m_qualifierIndex = 0;
    m_state.qualifier = 0;
    const bool comma = m_state.fileType == kCsvFile || m_state.fileType == kWayfarerFile;
    if (comma) {
        if (auto* radio = Item<wxRadioButton>(5017))
            radio->SetValue(true);
    }
    m_delimiter = comma ? ',' : '\t';
}

// Runs on each showing. A tab file gets its delimiter back but keeps the qualifier chosen earlier,
// while the comma types set both.
void CImportStep2::OnSetActive() {
    // Coming back here starts again from the file type's defaults.
    switch (m_state.fileType) {
    case kTabFile:
        Item<wxRadioButton>(5015)->SetValue(true);
        m_delimiter = '\t';
        break;
    case kCsvFile:
    case kWayfarerFile:
        // Comma-delimited files quote the fields that hold a comma, as our own export does.
        m_qualifierIndex = 1;
        // The index only drives the choice control; the split reads the qualifier from the state,
        // so the two are set together.
        m_state.qualifier = '"';
        Item<wxRadioButton>(5017)->SetValue(true);
        m_delimiter = ',';
        break;
    }
    if (auto* qualifier = Item<wxChoice>(5014))
        qualifier->SetSelection(m_qualifierIndex);
    Preview();
}

void CImportStep2::Preview() {
    // The delimiter tried here stays in the page until Next, whereas the qualifier is already in
    // the state, where FindRows looks for it.
    ShowSplitRows(m_delimiter, true);
}

void CImportStep2::OnRadio(wxCommandEvent& event) {
    switch (event.GetId()) {
    case 5015:
        m_delimiter = '\t';
        break;
    case 5016:
        m_delimiter = ';';
        break;
    case 5017:
        m_delimiter = ',';
        break;
    case 5018:
        m_delimiter = ' ';
        break;
    case 5019: {
        const wxString other = Item<wxTextCtrl>(5012) ? Item<wxTextCtrl>(5012)->GetValue() : wxString();
        // With nothing typed yet the delimiter in force is kept; OnOtherText takes over once there
        // is a character.
        if (other.empty())
            return;
        m_delimiter = other[0];
        break;
    }
    default:
        return;
    }
    Preview();
}

void CImportStep2::OnOtherText(wxCommandEvent& event) {
    const wxString text = event.GetString();
    if (text.empty())
        return; // the delimiter in force stays: there is always one
    m_delimiter = text[0];
    Preview();
}

void CImportStep2::OnQualifier(wxCommandEvent& event) {
    m_qualifierIndex = event.GetSelection();
    // Index 1 is the double quote, 2 the single quote, and anything else means no qualifier.
    m_state.qualifier = m_qualifierIndex == 1 ? '"' : m_qualifierIndex == 2 ? '\'' : 0;
    Preview();
}

bool CImportStep2::OnWizardNext() {
    // Page 3 compares this with the delimiter it last mapped with to tell whether the columns have
    // changed.
    m_state.delimiter = m_delimiter;
    return true;
}

// ---- Page 3

CImportStep3::CImportStep3(wxWizard* wizard, ImportState& state)
    : CImportStepBase(wizard, state, 5003, {5011, 5020, 5021}, kStepHelp[2].winHelp, kStepHelp[2].htmlHelp) {
    // Above the rows: which line the titles were taken from, as that line is not imported.
    m_titleRowNote = new wxStaticText(m_list->GetParent(), wxID_ANY, wxString(), wxDefaultPosition,
                                      wxDefaultSize, 0, "titleRowNote");
    m_titleRowNote->Hide();
    if (wxSizer* sizer = m_list->GetContainingSizer()) {
        // Finds the list's place in its sizer, so that inserting at that index puts the note
        // directly above it. If the list were not found, the index would equal the item count and
        // the note would go last.
        size_t at = 0;
        for (const wxSizerItem* item : sizer->GetChildren()) {
            if (item->GetWindow() == m_list)
                break;
            ++at;
        }
        sizer->Insert(at, m_titleRowNote, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    }
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SelectColumn(event.GetColumn()); });
    if (auto* fields = Item<wxChoice>(5020))
        fields->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { ChooseEntry(event.GetSelection()); });
}

void CImportStep3::OnInitPage() {
    Map();
}

void CImportStep3::OnSetActive() {
    // Lines skipped or a delimiter chosen anew since: the columns and their titles are others now.
    if (m_state.skip != m_mappedSkip || m_state.delimiter != m_mappedDelimiter) {
        // Map stores the skip count after stepping over a title row, so coming back with nothing
        // changed does not land here, and the columns the user assigned by hand are kept.
        Map();
        return;
    }
    // Back from page 4, which found the rows again from the line after the title row.
    ShowRows(m_state.delimiter);
}

// Starts the mapping afresh: finds the rows, sets all columns to ignored, fills the field choice
// and then tries to read titles. Assignments made by hand before are lost.
void CImportStep3::Map() {
    ShowSplitRows(m_state.delimiter, false);
    m_entries.assign(static_cast<size_t>(m_list->GetColumnCount()), 0);
    // The order matters: position 0 is "ignore" and position n is names[n - 1], the same numbering
    // m_entries and columnMap use, so a selection index can be stored as an entry unchanged.
    if (auto* fields = Item<wxChoice>(5020)) {
        fields->Clear();
        fields->Append(m_state.ignoreText);
        for (const wxString& name : m_state.names)
            fields->Append(name);
    }
    // The titles are in the last line the user skipped, or else in the first row shown, which then is a
    // title row and not a channel; a row is taken for titles only when it reads as titles.
    const size_t skip = std::min(m_state.skip, m_state.lines.size());
    // Receives the column count of the split title line, which is not needed here.
    size_t ignored = 0;
    wxString note;
    if (skip == 0 ||
        AutoMap(SplitLine(m_state.lines[skip - 1], m_state.delimiter, m_state.qualifier, ignored), 0) == 0) {
        // The 1 tells AutoMap that row 0 is the title row itself, so the cells looked at for whole
        // numbers begin with the row after it. For a skipped title line above, the data begins
        // with row 0.
        if (m_state.RowCount() > 0 && AutoMap(m_state.SplitRow(0, m_state.delimiter), 1) > 0) {
            note = FillFields(GetResString(kTitleRowNote), {wxString::Format("%zu", m_state.LineNumber(0))});
            // Moves past the whole title row, which may span several lines. The entry exists even
            // for a single row, thanks to the closing one. The rows found so far are left as they
            // are, so this page goes on showing the title row until page 4 finds the rows again.
            m_state.skip = m_state.rowStarts[1];
        }
    }
    ShowTitleRowNote(note);
    m_mappedSkip = m_state.skip;
    m_mappedDelimiter = m_state.delimiter;
}

void CImportStep3::ShowTitleRowNote(const wxString& note) {
    m_titleRowNote->SetLabel(note);
    m_titleRowNote->Show(!note.empty());
    // Showing or hiding the note changes the space left for the list, so the parent has to be laid
    // out again.
    m_list->GetParent()->Layout();
}

void CImportStep3::SetColumnTitle(int column, const wxString& title) {
    wxListItem item;
    // Only the text is marked as set, so the column's other properties stay untouched.
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(title);
    m_list->SetColumn(column, item);
    // A field's name is longer than the "Ignore" the column was sized for.
    const int margin = 2 * m_list->FromDIP(8);
    // Widens the column if the title needs it but does not narrow it, so the cell texts measured
    // earlier still fit.
    m_list->SetColumnWidth(column,
                           std::max(m_list->GetColumnWidth(column), m_list->GetTextExtent(title).x + margin));
}

// Takes the texts of a possible title row and returns how many columns it could map. It first
// collects names and aliases, then judges whether the row reads as titles at all, and only then
// assigns. A result of 0 means that neither the list nor m_entries was changed, so the caller may
// try another row.
int CImportStep3::AutoMap(const std::vector<wxString>& first, size_t firstData) {
    const int columns = m_list->GetColumnCount();
    // Each title's capitals and alias, found once, as every field name is held against every column.
    std::vector<wxString> titles, headers, sources, aliases;
    for (int j = 0; j < columns; ++j) {
        // A title row shorter than the widest row gives empty titles for the rest, and these are
        // passed over when the row is judged.
        titles.push_back(j < static_cast<int>(first.size()) ? first[j].Strip(wxString::both) : wxString());
        sources.push_back(Flat(titles.back()).Upper());
        aliases.push_back(AliasCandidate(titles.back(), [&] { return WholeNumbers(j, firstData); }));
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        // The titles the columns show now tell which of them are still free: an empty one or the
        // ignore text.
        m_list->GetColumn(j, item);
        headers.push_back(item.GetText());
    }
    const wxString rx = Flat(GetResString(4092)).Upper();
    const wxString tx = Flat(GetResString(4093)).Upper();
    const wxString scanAdd = GetResString(4300);
    const wxString skip = GetResString(4107);
    std::vector<wxString> names;
    for (const wxString& name : m_state.names)
        names.push_back(name.Upper());
    // A DCS code is never taken for its polarity, nor the other way round.
    auto apart = [&](size_t i, int j) {
        const wxString& name = names[i];
        const wxString& src = sources[j];
        return (name == "DCS" && (src == "DCS REVERSE" || src == "DCS POLARITY")) ||
               ((name == "DCS REVERSE" || name == "DCS POLARITY") && src == "DCS");
    };
    // The field name column j's title stands for when held against field i.
    auto candidate = [&](size_t i, int j) {
        const wxString& src = sources[j];
        // A prefix test on capitals, so "Rx Freq. (MHz)" counts as the receive frequency whatever
        // follows.
        if (src.StartsWith("RX FREQ"))
            return rx;
        if (src.StartsWith("TX FREQ"))
            return tx;
        // The two fields' names stand for each other: a column titled with one can serve the
        // other. These compare the titles as written, case included.
        if ((m_state.names[i] == scanAdd && titles[j] == skip) ||
            (m_state.names[i] == skip && titles[j] == scanAdd))
            return names[i];
        return aliases[j];
    };

    // Titles are words, most of them the names of fields or their aliases (a wide list's titles name a few
    // of the fields among many columns of its own); a row with a frequency in it is a channel, whatever
    // words it holds besides.
    size_t filled = 0, naming = 0;
    for (int j = 0; j < columns; ++j) {
        if (titles[j].empty())
            continue;
        // One such cell rejects the whole row, before anything has been assigned.
        if (ReadsAsFrequency(titles[j]))
            return 0;
        ++filled;
        for (size_t i = 0; i < names.size(); ++i) {
            if (!apart(i, j) && (sources[j] == names[i] || candidate(i, j) == names[i])) {
                ++naming;
                // One matching field is enough, so a title counts once even if several fields
                // would fit.
                break;
            }
        }
    }
    constexpr size_t kNamingInAWideList = 3;
    // More than half of the titles must name a field, or at least three of them. Two of four fail,
    // two of three pass, and three of twenty pass as a wide list. A row with no titles at all
    // fails too.
    if (2 * naming <= filled && naming < kNamingInAWideList)
        return 0;

    // A column titled with a field's own name takes that field before any alias can: the exact titles of
    // every column first, then the aliases.
    int mapped = 0;
    std::vector<bool> taken(names.size(), false);
    // With columns "Alpha Tag" and "Name", the first pass gives the field Name to the second
    // column. The alias pass then finds the field taken and leaves "Alpha Tag" ignored, although
    // it stands further left.
    for (const bool exact : {true, false}) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (taken[i])
                continue;
            for (int j = 0; j < columns; ++j) {
                if (!headers[j].empty() && headers[j].CmpNoCase(m_state.ignoreText) != 0)
                    continue; // the column carries a field already
                if (apart(i, j) || (exact ? sources[j] : candidate(i, j)) != names[i])
                    continue;
                // Recording the new title marks the column as used, so no later field can claim it
                // in either pass.
                headers[j] = m_state.names[i];
                SetColumnTitle(j, m_state.names[i]);
                m_entries[j] = static_cast<int>(i) + 1;
                taken[i] = true;
                ++mapped;
                // The leftmost matching column gets the field; a second one with the same title
                // stays ignored.
                break;
            }
        }
    }
    return mapped;
}

// Tells whether the cells of a column, from row firstData on, are digits only. Empty cells are
// passed over, but a column with nothing in it gives false. "1.0" and "-1" do not count as whole
// numbers.
bool CImportStep3::WholeNumbers(int column, size_t firstData) const {
    // The rows a page shows first tell what the column holds.
    const size_t end = std::min(m_state.RowCount(), firstData + static_cast<size_t>(kMeasuredRows));
    bool any = false;
    for (size_t row = firstData; row < end; ++row) {
        const std::vector<wxString> fields = m_state.SplitRow(row, m_state.delimiter);
        const wxString text =
            static_cast<size_t>(column) < fields.size() ? fields[column].Strip(wxString::both) : wxString();
        if (text.empty())
            continue;
        if (!std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; }))
            return false;
        any = true;
    }
    return any;
}

void CImportStep3::SelectColumn(int column) {
    // A click can also fall outside the columns, which gives a negative index.
    if (column < 0 || column >= static_cast<int>(m_entries.size()))
        return;
    m_selected = column;
    if (auto* label = Item<wxStaticText>(5021))
        label->SetLabel(wxString::Format("Column %d", column + 1));
    if (auto* fields = Item<wxChoice>(5020))
        fields->SetSelection(m_entries[column]);
    // Blanks the title to mark the column being edited. Its entry stays in m_entries until
    // ChooseEntry replaces it and sets the title again.
    SetColumnTitle(column, wxString());
}

void CImportStep3::ChooseEntry(int entry) {
    auto* fields = Item<wxChoice>(5020);
    // Nothing can be assigned before a column header has been clicked.
    if (m_selected < 0 || !fields || entry < 0 || entry >= static_cast<int>(fields->GetCount()))
        return;
    m_entries[m_selected] = entry;
    SetColumnTitle(m_selected, fields->GetString(entry));
}

bool CImportStep3::OnWizardNext() {
    // Stored before the checks, which is harmless: a refused Next keeps the user on this page, and
    // the next attempt writes it anew.
    m_state.columnMap.assign(m_entries.begin(), m_entries.end());
    const wxString caption = GetResString(4002);
    if (m_entries.empty() || std::all_of(m_entries.begin(), m_entries.end(), [](int e) { return e == 0; })) {
        MessageBox(nullptr, GetResString(4003), caption, MB_OK);
        return false;
    }
    for (size_t a = 0; a < m_entries.size(); ++a) {
        for (size_t b = a + 1; b < m_entries.size(); ++b) {
            // A field may be fed by one column only, as BuildRecord would let the later column
            // overwrite the earlier. Ignored columns share the entry 0 and are left out of the
            // comparison.
            if (m_entries[a] != 0 && m_entries[a] == m_entries[b]) {
                MessageBox(nullptr, GetResString(4004), caption, MB_OK);
                return false;
            }
        }
    }
    return true;
}

// ---- Page 4

CImportStep4::CImportStep4(wxWizard* wizard, ImportState& state)
    : CImportStepBase(wizard, state, 5004, {5008, 5009, 5010, 5011, 5022, 5023, 5024, 5025, 5026, 5029, 5030},
                      kStepHelp[3].winHelp, kStepHelp[3].htmlHelp) {
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& e) { OnItemChecked(e.GetIndex(), true); });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& e) { OnItemChecked(e.GetIndex(), false); });
    if (auto* all = Item<wxButton>(5029))
        all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(true); });
    if (auto* none = Item<wxButton>(5030))
        none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(false); });
    if (auto* valid = Item<wxCheckBox>(5009))
        valid->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { ShowOnlyValidFrequencies(e.IsChecked()); });
    if (auto* selected = Item<wxCheckBox>(5010))
        selected->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { ShowOnlySelectedColumns(e.IsChecked()); });
    if (auto* overwrite = Item<wxCheckBox>(5025))
        overwrite->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { SetOverwrite(e.IsChecked()); });
}

void CImportStep4::OnInitPage() {
    // The boxes show what the checked callback answers. The list stores no states of its own;
    // OnItemChecked records the user's clicks.
    m_list->EnableCheckBoxes(true);
    if (auto* valid = Item<wxCheckBox>(5009))
        valid->Show(m_state.hostVersion >= 3);
}

void CImportStep4::OnSetActive() {
    Item<wxCheckBox>(5009)->SetValue(false);
    Item<wxCheckBox>(5010)->SetValue(false);
    // Cleared before the list is filled, which leaves out the columns marked here.
    m_hidden.clear();
    Item<wxCheckBox>(5025)->SetValue(true);
    m_start = m_state.firstChannel;
    m_available = m_state.totalChannels - m_start;
    // With the channel number mapped, the rows bring their own numbers, so the start channel
    // cannot be edited.
    const bool numbered = m_state.ChannelNumberMapped();
    Item<wxStaticText>(5008)->Enable(!numbered);
    Item<wxTextCtrl>(5022)->Enable(!numbered);
    FillImportPreviewList();
    ShowValues();
}

void CImportStep4::OnLeavePage() {
    m_hidden.clear();
}

wxString CImportStep4::CellText(size_t shownRow, size_t column) {
    // shownRow counts the rows in the list. After filtering, m_rows leads from there to the row
    // FindRows numbered; column is already a source column.
    const std::vector<wxString>& fields = RowFieldsOf(m_rows[shownRow], m_state.delimiter);
    return column < fields.size() ? fields[column].Left(kCellLimit) : wxString();
}

// Rebuilds the preview from the state: all rows present and checked, all columns but the hidden
// ones. This also brings back rows a filter had removed.
void CImportStep4::FillImportPreviewList() {
    // Check events that arrive while the list is rebuilt must not change the count, which is set
    // outright below.
    m_countingSuspended = true;
    // Needed even with an unchanged delimiter, since page 3 may have moved skip past a title row.
    FindRows(m_state, m_state.delimiter);
    ForgetRowFields();
    m_rows.resize(m_state.RowCount());
    for (size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r] = r;
    m_checked.assign(m_rows.size(), 1);
    m_columns.clear();
    std::vector<wxString> titles;
    for (size_t c = 0; c < m_state.columnCount; ++c) {
        if (c < m_hidden.size() && m_hidden[c])
            continue;
        const size_t entry = c < m_state.columnMap.size() ? m_state.columnMap[c] : 0;
        // Leads from list columns to source columns: with columns 0 and 2 of four hidden it holds
        // 1 and 3.
        m_columns.push_back(c);
        titles.push_back(entry > 0 && entry <= m_state.names.size() ? m_state.names[entry - 1]
                                                                    : m_state.ignoreText);
    }
    // The rows go in before the columns are made, because SetColumns measures their texts.
    ShowList();
    SetColumns(titles);
    m_start = m_state.firstChannel;
    m_selected = static_cast<int>(m_rows.size());
    m_countingSuspended = false;
    ShowValues();
}

void CImportStep4::ShowList() {
    m_list->ShowRows(
        m_rows.size(),
        [this](long row, long column) {
            return static_cast<size_t>(column) < m_columns.size()
                       ? CellText(static_cast<size_t>(row), m_columns[static_cast<size_t>(column)])
                       : wxString();
        },
        [this](long row) { return static_cast<size_t>(row) < m_checked.size() && m_checked[row] != 0; });
}

void CImportStep4::ShowValues() {
    Item<wxTextCtrl>(5022)->ChangeValue(wxString::Format("%d", m_start));
    Item<wxStaticText>(5023)->SetLabel(wxString::Format("%d", m_available));
    Item<wxStaticText>(5024)->SetLabel(wxString::Format("%d", m_state.totalChannels));
    Item<wxStaticText>(5026)->SetLabel(wxString::Format("%d", m_selected));
}

void CImportStep4::OnItemChecked(long item, bool on) {
    // An event that repeats the recorded state is dropped; otherwise m_selected would drift from
    // the number of checked rows.
    if (item < 0 || static_cast<size_t>(item) >= m_checked.size() || (m_checked[item] != 0) == on)
        return;
    m_checked[item] = on ? 1 : 0;
    if (m_countingSuspended)
        return;
    m_selected += on ? 1 : -1;
    ShowValues();
}

void CImportStep4::SelectAll(bool check) {
    // Sets the states directly and then the count, without going through OnItemChecked; the
    // refresh makes the list ask for its boxes again. Rows filtered out are not in m_checked and
    // so are not counted.
    std::fill(m_checked.begin(), m_checked.end(), check ? 1 : 0);
    m_list->Refresh();
    m_selected = check ? static_cast<int>(m_rows.size()) : 0;
    ShowValues();
}

void CImportStep4::SetOverwrite(bool on) {
    long start = m_start;
    Item<wxTextCtrl>(5022)->GetValue().ToLong(&start);
    // Overwriting reckons from totalChannels, otherwise from availableChannels: with a total of
    // 500 and start 10, overwriting gives 490. The result can be negative, which OnWizardNext
    // allows for.
    m_available = (on ? m_state.totalChannels : m_state.availableChannels) - static_cast<int>(start);
    ShowValues();
}

void CImportStep4::ShowOnlyValidFrequencies(bool on) {
    if (!on) {
        FillImportPreviewList();
        return;
    }
    const wxString title = Flat(GetResString(4092));
    int column = -1;
    // The columns carry field names as titles, so the receive frequency is found by its name. If
    // no column has it, column stays -1 and an empty text is sent for each row.
    for (int c = 0; c < m_list->GetColumnCount() && column < 0; ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        m_list->GetColumn(c, item);
        if (item.GetText() == title)
            column = c;
    }
    m_countingSuspended = true;
    CLongStep progress(this, GetCaption(), m_rows.size());
    // The rows to keep are gathered apart, because CellText still looks rows up in m_rows while
    // the loop runs.
    std::vector<size_t> rows;
    std::vector<char> checked;
    // From the last row to the first, as the view is asked.
    for (size_t k = m_rows.size(); k-- > 0;) {
        if (!progress.Update(m_rows.size() - k, FormatCount(m_rows.size() - k, m_rows.size()))) {
            // Cancelled: the rows not asked about stay.
            for (size_t rest = k + 1; rest-- > 0;) {
                rows.push_back(m_rows[rest]);
                checked.push_back(m_checked[rest]);
            }
            break;
        }
        wxString text = column >= 0 ? CellText(k, m_columns[static_cast<size_t>(column)]) : wxString();
        text.Truncate(49);
        const std::u16string units = plat::ToUtf16(text);
        // SendMessage returns only after the window has answered, so a pointer to the local text
        // is enough.
        const LRESULT valid =
            ::SendMessage(m_state.owner, UM_CHECK_FREQUENCY, 0, reinterpret_cast<LPARAM>(units.c_str()));
        if (valid != 0) {
            rows.push_back(m_rows[k]);
            checked.push_back(m_checked[k]);
        } else if (m_checked[k]) {
            // Only a checked row lowers the count when it is dropped, as unchecked ones were not
            // in it.
            --m_selected;
        }
    }
    // Gathered from last to first, so both are reversed here to restore the source order. They
    // must stay the same length and order, since m_checked is read by the index of m_rows.
    m_rows.assign(rows.rbegin(), rows.rend());
    m_checked.assign(checked.rbegin(), checked.rend());
    ShowList();
    m_countingSuspended = false;
    ShowValues();
}

void CImportStep4::ShowOnlySelectedColumns(bool on) {
    m_hidden.clear();
    if (on) {
        for (int c = 0; c < m_list->GetColumnCount(); ++c) {
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT);
            m_list->GetColumn(c, item);
            // The position here is a list column, while m_hidden is read by source column. The two
            // agree as long as the list shows all its columns when this is switched on.
            m_hidden.push_back(item.GetText() == m_state.ignoreText);
        }
    }
    FillImportPreviewList();
}

// Checks the start channel, has the user confirm an empty or oversized selection, then hands over
// the records. Nothing is sent to the owner until all questions are answered, so returning false
// leaves the import untouched.
bool CImportStep4::OnWizardNext() {
    const wxString caption = GetResString(4002);
    long start = 0;
    const wxString startText = Item<wxTextCtrl>(5022)->GetValue();
    if (!startText.ToLong(&start) || start < m_state.firstChannel || start > m_state.totalChannels) {
        MessageBox(nullptr,
                   wxString::Format("Please enter an integer between %d and %d.", m_state.firstChannel,
                                    m_state.totalChannels),
                   caption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_start = static_cast<int>(start);
    long available = m_available;
    Item<wxStaticText>(5023)->GetLabel().ToLong(&available);
    const int mode = Item<wxCheckBox>(5025)->GetValue() ? 1 : 0;
    // The channel counts from zero while the user's number counts from one: start 1 gives 0, and
    // start 0 gives 0 as well.
    int channel = m_start > 0 ? m_start - 1 : 0;

    // With nothing checked, Yes ends the wizard without importing, and any other answer stays on
    // the page.
    if (m_selected == 0)
        return MessageBox(nullptr, GetResString(4005), caption, MB_YESNO | MB_ICONSTOP) == IDYES;
    std::vector<size_t> checked;
    // These are positions among the shown rows; m_rows turns them into source rows during the
    // hand-over.
    for (size_t k = 0; k < m_rows.size(); ++k) {
        if (m_checked[k])
            checked.push_back(k);
    }
    if (static_cast<long>(checked.size()) > available &&
        MessageBox(nullptr, FillFields(GetResString(4006), {wxString::Format("%ld", available)}), caption,
                   MB_YESNO | MB_ICONSTOP) != IDYES)
        return false;

    std::vector<char16_t> record;
    if (m_state.PresetsNack() && !m_state.ChannelNumberMapped())
        ::SendMessage(m_state.owner, UM_IMPORT_START, static_cast<WPARAM>(channel), 0);
    ::SendMessage(m_state.owner, UM_BULK_UPDATE, 0, 1);
    // A negative number of available channels is raised to 0 first, since as an unsigned value it
    // would be huge. With 30 rows checked and 20 available, the first 20 are handed over.
    const size_t handing = std::min<size_t>(checked.size(), static_cast<size_t>(std::max(0L, available)));
    CLongStep progress(this, GetCaption(), handing);
    std::vector<size_t> leftOut;
    std::vector<LeftOutValue> valuesLeftOut;
    // One slot per field, filled anew by the owner for each record; its size is sent along as the
    // limit.
    std::vector<int32_t> fields(m_state.names.size());
    for (size_t k = 0; k < handing; ++k) {
        // Cancel keeps the rows handed over so far.
        if (!progress.Update(k, FormatCount(k, handing)))
            break;
        const size_t row = m_rows[checked[k]];
        BuildRecord(m_state, m_state.SplitRow(row, m_state.delimiter), record);
        if (m_state.callback)
            m_state.callback(record.data(), channel, mode);
        // Asked right after the callback, because the answer concerns the record just handed over.
        // A negative answer means that the row was left out, and then its values are not asked
        // about.
        if (::SendMessage(m_state.owner, UM_IMPORT_RECORD_PLACED, 0, 0) < 0) {
            leftOut.push_back(row);
        } else {
            const auto count = static_cast<size_t>(std::max<LRESULT>(
                0, ::SendMessage(m_state.owner, UM_IMPORT_VALUES_LEFT_OUT, static_cast<WPARAM>(fields.size()),
                                 reinterpret_cast<LPARAM>(fields.data()))));
            // The reply is not taken at its word: the count is capped at the buffer's size, and
            // field numbers outside the list of names are dropped, as they index the names in the
            // report.
            for (size_t f = 0; f < std::min(count, fields.size()); ++f)
                if (fields[f] >= 0 && static_cast<size_t>(fields[f]) < fields.size())
                    valuesLeftOut.push_back({row, static_cast<size_t>(fields[f])});
        }
        // Moves on even when the row was left out, so the rows after it keep the channels they
        // would have had.
        ++channel;
    }
    ::SendMessage(m_state.owner, UM_BULK_UPDATE, 0, 0);
    // Comes after the bulk update is switched off, and also after a cancel, so the rows handed
    // over until then are still reported.
    if (!leftOut.empty() || !valuesLeftOut.empty())
        ReportLeftOut(leftOut, valuesLeftOut);
    return true;
}

// Shows one message for both kinds: first the rows left out, each by line number and receive
// frequency, then single values with field name and text. Rows are source rows as FindRows
// numbered them, which LineNumber and SplitRow expect.
void CImportStep4::ReportLeftOut(const std::vector<size_t>& rows, const std::vector<LeftOutValue>& values) {
    // The most rows and values the message names; the counts say how many there are.
    constexpr size_t kNamed = 10;
    // The source column that carries a field; SIZE_MAX when none does.
    auto columnOf = [this](size_t field) {
        // The map holds field index plus one, so field 0 is looked for as 1.
        for (size_t j = 0; j < m_state.columnMap.size(); ++j)
            if (m_state.columnMap[j] == field + 1)
                return j;
        return SIZE_MAX;
    };
    auto textOf = [this](size_t row, size_t column) {
        // Splits the row again from the source, so the message shows the text as it stood there
        // and not as cut to the field's width. A column of SIZE_MAX gives an empty text.
        const std::vector<wxString> fields = m_state.SplitRow(row, m_state.delimiter);
        return column < fields.size() ? fields[column].Strip(wxString::both) : wxString();
    };
    auto line = [this](size_t row) { return wxString::Format("\n%zu: ", m_state.LineNumber(row)); };

    wxString text;
    if (!rows.empty()) {
        const wxString rxName = Flat(GetResString(4092));
        // Stays SIZE_MAX if the receive frequency is not mapped; the list then names the lines
        // only.
        size_t rxColumn = SIZE_MAX;
        for (size_t f = 0; f < m_state.names.size(); ++f)
            if (m_state.names[f] == rxName)
                rxColumn = columnOf(f);
        wxString list;
        // With 12 rows left out, the message gives the count 12, names ten and ends the list with
        // dots.
        for (size_t k = 0; k < rows.size() && k < kNamed; ++k)
            list << line(rows[k]) << textOf(rows[k], rxColumn);
        if (rows.size() > kNamed)
            list << "\n...";
        text = FillFields(GetResString(4007), {wxString::Format("%zu", rows.size()), list});
    }
    if (!values.empty()) {
        wxString list;
        for (size_t k = 0; k < values.size() && k < kNamed; ++k)
            list << line(values[k].row) << m_state.names[values[k].field] << " \""
                 << textOf(values[k].row, columnOf(values[k].field)) << "\"";
        if (values.size() > kNamed)
            list << "\n...";
        if (!text.empty())
            text << "\n\n";
        text << FillFields(GetResString(4029), {wxString::Format("%zu", values.size()), list});
    }
    MessageBox(nullptr, text, GetResString(4002), MB_OK | MB_ICONEXCLAMATION);
}

// ---- The wizard

bool RunImportWizard(ImportState& state, wxWindow* parent, bool fromFile) {
    // Lives on the stack for the whole run. The pages are its child windows and are destroyed with
    // it, so the raw pointers below need no cleanup.
    wxWizard wizard;
    // Has to be set before Create, which makes the buttons.
    wizard.SetExtraStyle(wxWIZARD_EX_HELPBUTTON);
    if (!wizard.Create(parent, wxID_ANY, wxString()))
        return false;
    std::vector<CImportStepBase*> pages;
    // Text that is not from a file starts at the delimiter page; skip then stays as the caller set
    // it, because only page 1 resets it.
    if (fromFile)
        pages.push_back(new CImportStep1(&wizard, state));
    pages.push_back(new CImportStep2(&wizard, state));
    pages.push_back(new CImportStep3(&wizard, state));
    pages.push_back(new CImportStep4(&wizard, state));
    // Links neighbours in both directions; the bound written as k + 1 keeps the last page from
    // being linked beyond the end.
    for (size_t k = 0; k + 1 < pages.size(); ++k)
        wxWizardPageSimple::Chain(pages[k], pages[k + 1]);
    // With the pages in its sizer, the wizard makes its page area large enough for the largest of
    // them.
    for (CImportStepBase* page : pages)
        wizard.GetPageAreaSizer()->Add(page);
    // True after Finish and false after Cancel. By the time it returns true, page 4 has already
    // handed over the records.
    return wizard.RunWizard(pages.front());
}

} // namespace portwiz
