#include "Comport/ImportWizard.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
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
    text.Replace("\r\n", " ");
    text.Replace("\n", " ");
    text.Replace("\r", " ");
    return text;
}

// A column as wide as the larger of its content and its title.
void WidenColumn(wxListCtrl* list, int column) {
    list->SetColumnWidth(column, wxLIST_AUTOSIZE);
    const int content = list->GetColumnWidth(column);
    list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    const int title = list->GetColumnWidth(column);
    list->SetColumnWidth(column, std::max(content, title));
}

void WidenColumns(wxListCtrl* list) {
    for (int c = 0; c < list->GetColumnCount(); ++c)
        WidenColumn(list, c);
}

// Pages 2 and 3: the lines from the skip count on, split, one row each; titles as the page names them.
void FillPreview(wxListCtrl* list, ImportState& state, wxChar delimiter, bool numberedTitles) {
    list->Freeze();
    list->ClearAll();
    state.columnCount = 0;
    int columns = 0;
    for (size_t i = state.skip; i < state.lines.size(); ++i) {
        const std::vector<wxString> fields =
            SplitLine(state.lines[i], delimiter, state.qualifier, state.columnCount);
        while (columns < static_cast<int>(state.columnCount)) {
            list->AppendColumn(numberedTitles ? wxString::Format("Column %d", columns + 1)
                                              : state.ignoreText);
            ++columns;
        }
        const long row = list->InsertItem(list->GetItemCount(), fields[0]);
        for (size_t k = 1; k < fields.size(); ++k)
            list->SetItem(row, static_cast<long>(k), fields[k]);
    }
    WidenColumns(list);
    list->Thaw();
}

// An alias of a source title: the field it stands for, by string id or by its own text.
struct HeaderAlias {
    const char* title;
    const char* target;
    unsigned id;
};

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
    {"Location", "Comment", 4142},
    {"Group No", "Bank", 4140},
};

// The field a source title stands for, in capitals; the title itself when no alias matches.
wxString AliasCandidate(const wxString& title) {
    for (const HeaderAlias& alias : ImportHeaderAliases) {
        if (title.CmpNoCase(alias.title) == 0)
            return Flat(alias.id ? GetResString(alias.id) : wxString(alias.target)).Upper();
    }
    return Flat(title).Upper();
}

} // namespace

// ---- Shared page behaviour

CImportStepBase::CImportStepBase(wxWizard* wizard, ImportState& state, UINT templateId,
                                 std::initializer_list<int> controls, int winHelp, int htmlHelp)
    : wxWizardPageSimple(wizard), m_state(state), m_winHelp(winHelp), m_htmlHelp(htmlHelp) {
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    if (!module || !module->HasDialog(templateId))
        module = &OwnResources();
    m_form = new wxPanel;
    bool complete = module->LoadPanel(m_form, this, templateId);
    for (int id : controls)
        complete = complete && m_form->FindWindow(wxString::Format("%d", id));
    // A language module's page that lacks a control the page works with gives way to Portwiz's own.
    if (!complete) {
        m_form->Destroy();
        m_form = new wxPanel;
        OwnResources().LoadPanel(m_form, this, templateId);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_form, 1, wxEXPAND);
    SetSizer(sizer);
    m_list = Item<wxListCtrl>(5011);
    if (auto* title = dynamic_cast<wxStaticText*>(FindWindow("title")))
        m_caption = title->GetLabel();
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CImportStepBase::OnChanged, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CImportStepBase::OnChanging, this);
    Bind(wxEVT_WIZARD_CANCEL, &CImportStepBase::OnCancel, this);
    Bind(wxEVT_WIZARD_HELP, &CImportStepBase::OnHelp, this);
}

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

void CImportStepBase::OnChanging(wxWizardEvent& event) {
    if (event.GetPage() != this)
        return;
    if (event.GetDirection() && !OnWizardNext()) {
        event.Veto();
        return;
    }
    OnLeavePage();
}

void CImportStepBase::OnCancel(wxWizardEvent& event) {
    if (event.GetPage() == this)
        OnLeavePage();
    event.Skip();
}

void CImportStepBase::OnHelp(wxWizardEvent&) {
    TheMfcimportApp().ShowHelp(this, m_winHelp, m_htmlHelp);
}

// ---- Page 1

CImportStep1::CImportStep1(wxWizard* wizard, ImportState& state)
    : CImportStepBase(wizard, state, 5000, {5011, 5027, 5028}, kStepHelp[0].winHelp, kStepHelp[0].htmlHelp) {
    if (auto* spin = Item<wxSpinButton>(5028))
        spin->Bind(wxEVT_SPIN,
                   [this, spin](wxSpinEvent&) { Step(spin->GetValue() - static_cast<int>(m_state.skip)); });
}

void CImportStep1::OnInitPage() {
    m_list->ClearAll();
    m_list->AppendColumn("Column 1");
    for (const wxString& line : m_state.lines)
        m_list->InsertItem(m_list->GetItemCount(), line);
    WidenColumns(m_list);
    if (auto* spin = Item<wxSpinButton>(5028))
        spin->SetRange(0, std::max(0, static_cast<int>(m_state.lines.size()) - 1));
    m_state.skip = 0;
    ShowSkip();
}

void CImportStep1::Step(int delta) {
    const int position = static_cast<int>(m_state.skip);
    if (delta == 1) {
        if (m_list->GetItemCount() > 0) {
            m_list->DeleteItem(0);
            ++m_state.skip;
        }
    } else if (delta == -1) {
        if (position > 0) {
            --m_state.skip;
            m_list->InsertItem(0, m_state.lines[m_state.skip]);
        }
    } else if (delta > 1) {
        const int target = (position + delta + 4) / 5 * 5;
        const int remove = target - position;
        if (m_list->GetItemCount() >= remove) {
            for (int k = 0; k < remove; ++k)
                m_list->DeleteItem(0);
            m_state.skip = static_cast<size_t>(target);
        }
    } else if (delta < -1) {
        const int target = std::max(0, (position + delta) / 5 * 5);
        while (static_cast<int>(m_state.skip) > target) {
            --m_state.skip;
            m_list->InsertItem(0, m_state.lines[m_state.skip]);
        }
    }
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
    FillPreview(m_list, m_state, m_delimiter, true);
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
    m_state.qualifier = m_qualifierIndex == 1 ? '"' : m_qualifierIndex == 2 ? '\'' : 0;
    Preview();
}

bool CImportStep2::OnWizardNext() {
    m_state.delimiter = m_delimiter;
    return true;
}

// ---- Page 3

CImportStep3::CImportStep3(wxWizard* wizard, ImportState& state)
    : CImportStepBase(wizard, state, 5003, {5011, 5020, 5021}, kStepHelp[2].winHelp, kStepHelp[2].htmlHelp) {
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SelectColumn(event.GetColumn()); });
    if (auto* fields = Item<wxChoice>(5020))
        fields->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { ChooseEntry(event.GetSelection()); });
}

void CImportStep3::OnInitPage() {
    FillPreview(m_list, m_state, m_state.delimiter, false);
    m_entries.assign(static_cast<size_t>(m_list->GetColumnCount()), 0);
    if (auto* fields = Item<wxChoice>(5020)) {
        fields->Clear();
        fields->Append(m_state.ignoreText);
        for (const wxString& name : m_state.names)
            fields->Append(name);
    }
    // A line whose titles name fields is a title line, not a channel.
    if (AutoMap() > 0)
        ++m_state.skip;
}

void CImportStep3::SetColumnTitle(int column, const wxString& title) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(title);
    m_list->SetColumn(column, item);
    // A field's name is longer than the "Ignore" the column was sized for.
    WidenColumn(m_list, column);
}

int CImportStep3::AutoMap() {
    const int columns = m_list->GetColumnCount();
    if (m_list->GetItemCount() == 0)
        return 0;
    std::vector<wxString> titles, headers;
    for (int j = 0; j < columns; ++j) {
        titles.push_back(m_list->GetItemText(0, j).Strip(wxString::both));
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        m_list->GetColumn(j, item);
        headers.push_back(item.GetText());
    }
    const wxString rx = Flat(GetResString(4092)).Upper();
    const wxString tx = Flat(GetResString(4093)).Upper();
    const wxString scanAdd = GetResString(4300);
    const wxString skip = GetResString(4107);
    int mapped = 0;
    for (size_t i = 0; i < m_state.names.size(); ++i) {
        const wxString name = m_state.names[i].Upper();
        for (int j = 0; j < columns; ++j) {
            const wxString src = titles[j].Upper();
            if ((name == "DCS" && (src == "DCS REVERSE" || src == "DCS POLARITY")) ||
                ((name == "DCS REVERSE" || name == "DCS POLARITY") && src == "DCS"))
                continue;
            wxString candidate;
            if (src.StartsWith("RX FREQ"))
                candidate = rx;
            else if (src.StartsWith("TX FREQ"))
                candidate = tx;
            else if ((m_state.names[i] == scanAdd && titles[j] == skip) ||
                     (m_state.names[i] == skip && titles[j] == scanAdd))
                candidate = name;
            else
                candidate = AliasCandidate(titles[j]);
            if (!headers[j].empty() && headers[j].CmpNoCase(m_state.ignoreText) != 0)
                continue; // the column carries a field already
            if (candidate == name) {
                headers[j] = m_state.names[i];
                SetColumnTitle(j, m_state.names[i]);
                m_entries[j] = static_cast<int>(i) + 1;
                ++mapped;
                break;
            }
        }
    }
    return mapped;
}

void CImportStep3::SelectColumn(int column) {
    if (column < 0 || column >= static_cast<int>(m_entries.size()))
        return;
    m_selected = column;
    if (auto* label = Item<wxStaticText>(5021))
        label->SetLabel(wxString::Format("Column %d", column + 1));
    if (auto* fields = Item<wxChoice>(5020))
        fields->SetSelection(m_entries[column]);
    SetColumnTitle(column, wxString());
}

void CImportStep3::ChooseEntry(int entry) {
    auto* fields = Item<wxChoice>(5020);
    if (m_selected < 0 || !fields || entry < 0 || entry >= static_cast<int>(fields->GetCount()))
        return;
    m_entries[m_selected] = entry;
    SetColumnTitle(m_selected, fields->GetString(entry));
}

bool CImportStep3::OnWizardNext() {
    m_state.columnMap.assign(m_entries.begin(), m_entries.end());
    const wxString caption = GetResString(4002);
    if (m_entries.empty() || std::all_of(m_entries.begin(), m_entries.end(), [](int e) { return e == 0; })) {
        MessageBox(nullptr, GetResString(4003), caption, MB_OK);
        return false;
    }
    for (size_t a = 0; a < m_entries.size(); ++a) {
        for (size_t b = a + 1; b < m_entries.size(); ++b) {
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
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent&) { OnItemChecked(true); });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent&) { OnItemChecked(false); });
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
    m_list->EnableCheckBoxes(true);
    if (auto* valid = Item<wxCheckBox>(5009))
        valid->Show(m_state.hostVersion >= 3);
}

void CImportStep4::OnSetActive() {
    Item<wxCheckBox>(5009)->SetValue(false);
    Item<wxCheckBox>(5010)->SetValue(false);
    m_hidden.clear();
    Item<wxCheckBox>(5025)->SetValue(true);
    m_start = m_state.firstChannel;
    m_available = m_state.totalChannels - m_start;
    const bool numbered = m_state.ChannelNumberMapped();
    Item<wxStaticText>(5008)->Enable(!numbered);
    Item<wxTextCtrl>(5022)->Enable(!numbered);
    FillImportPreviewList();
    ShowValues();
}

void CImportStep4::OnLeavePage() {
    m_hidden.clear();
}

std::vector<wxString> CImportStep4::RowFields(size_t line) {
    std::vector<wxString> fields =
        SplitLine(m_state.lines[line], m_state.delimiter, m_state.qualifier, m_state.columnCount);
    for (wxString& field : fields) {
        if (field.length() > kCellLimit)
            field.Truncate(kCellLimit);
    }
    return fields;
}

void CImportStep4::FillImportPreviewList() {
    m_countingSuspended = true;
    m_list->Freeze();
    m_list->DeleteAllItems();
    while (m_list->GetColumnCount() > 0)
        m_list->DeleteColumn(0);
    std::vector<std::vector<wxString>> rows;
    for (size_t i = m_state.skip; i < m_state.lines.size(); ++i)
        rows.push_back(RowFields(i));
    auto hidden = [this](size_t c) { return c < m_hidden.size() && m_hidden[c]; };
    for (size_t c = 0; c < m_state.columnCount; ++c) {
        if (hidden(c))
            continue;
        const size_t entry = c < m_state.columnMap.size() ? m_state.columnMap[c] : 0;
        m_list->AppendColumn(entry > 0 && entry <= m_state.names.size() ? m_state.names[entry - 1]
                                                                        : m_state.ignoreText);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        long row = -1;
        long column = 0;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (hidden(c))
                continue;
            if (row < 0)
                row = m_list->InsertItem(m_list->GetItemCount(), rows[r][c]);
            else
                m_list->SetItem(row, column, rows[r][c]);
            ++column;
        }
        if (row < 0)
            row = m_list->InsertItem(m_list->GetItemCount(), wxString());
        m_list->SetItemData(row, static_cast<long>(m_state.skip + r));
        m_list->CheckItem(row, true);
    }
    m_start = m_state.firstChannel;
    m_selected = m_list->GetItemCount();
    WidenColumns(m_list);
    m_list->Thaw();
    m_countingSuspended = false;
    ShowValues();
}

void CImportStep4::ShowValues() {
    Item<wxTextCtrl>(5022)->ChangeValue(wxString::Format("%d", m_start));
    Item<wxStaticText>(5023)->SetLabel(wxString::Format("%d", m_available));
    Item<wxStaticText>(5024)->SetLabel(wxString::Format("%d", m_state.totalChannels));
    Item<wxStaticText>(5026)->SetLabel(wxString::Format("%d", m_selected));
}

void CImportStep4::OnItemChecked(bool on) {
    if (m_countingSuspended)
        return;
    m_selected += on ? 1 : -1;
    ShowValues();
}

void CImportStep4::SelectAll(bool check) {
    m_countingSuspended = true;
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        m_list->CheckItem(row, check);
    m_countingSuspended = false;
    m_selected = check ? m_list->GetItemCount() : 0;
    ShowValues();
}

void CImportStep4::SetOverwrite(bool on) {
    long start = m_start;
    Item<wxTextCtrl>(5022)->GetValue().ToLong(&start);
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
    for (int c = 0; c < m_list->GetColumnCount() && column < 0; ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        m_list->GetColumn(c, item);
        if (item.GetText() == title)
            column = c;
    }
    m_countingSuspended = true;
    for (long row = m_list->GetItemCount() - 1; row >= 0; --row) {
        wxString text = column >= 0 ? m_list->GetItemText(row, column) : wxString();
        text.Truncate(49);
        const std::u16string units = plat::ToUtf16(text);
        const LRESULT valid =
            ::SendMessage(m_state.owner, UM_CHECK_FREQUENCY, 0, reinterpret_cast<LPARAM>(units.c_str()));
        if (valid == 0) {
            if (m_list->IsItemChecked(row))
                --m_selected;
            m_list->DeleteItem(row);
        }
    }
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
            m_hidden.push_back(item.GetText() == m_state.ignoreText);
        }
    }
    FillImportPreviewList();
}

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
    int channel = m_start > 0 ? m_start - 1 : 0;

    if (m_selected == 0)
        return MessageBox(nullptr, GetResString(4005), caption, MB_YESNO | MB_ICONSTOP) == IDYES;
    std::vector<long> checked;
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        if (m_list->IsItemChecked(row))
            checked.push_back(row);
    }
    if (static_cast<long>(checked.size()) > available &&
        MessageBox(nullptr, FillFields(GetResString(4006), {wxString::Format("%ld", available)}), caption,
                   MB_YESNO | MB_ICONSTOP) != IDYES)
        return false;

    std::vector<char16_t> record;
    if (m_state.PresetsNack() && !m_state.ChannelNumberMapped())
        ::SendMessage(m_state.owner, UM_IMPORT_START, static_cast<WPARAM>(channel), 0);
    ::SendMessage(m_state.owner, UM_BULK_UPDATE, 0, 1);
    long handed = 0;
    for (long row : checked) {
        if (handed >= available)
            break;
        BuildRecord(m_state, RowFields(static_cast<size_t>(m_list->GetItemData(row))), record);
        if (m_state.callback)
            m_state.callback(record.data(), channel, mode);
        ++channel;
        ++handed;
    }
    ::SendMessage(m_state.owner, UM_BULK_UPDATE, 0, 0);
    return true;
}

// ---- The wizard

bool RunImportWizard(ImportState& state, wxWindow* parent, bool fromFile) {
    wxWizard wizard;
    wizard.SetExtraStyle(wxWIZARD_EX_HELPBUTTON);
    if (!wizard.Create(parent, wxID_ANY, wxString()))
        return false;
    std::vector<CImportStepBase*> pages;
    if (fromFile)
        pages.push_back(new CImportStep1(&wizard, state));
    pages.push_back(new CImportStep2(&wizard, state));
    pages.push_back(new CImportStep3(&wizard, state));
    pages.push_back(new CImportStep4(&wizard, state));
    for (size_t k = 0; k + 1 < pages.size(); ++k)
        wxWizardPageSimple::Chain(pages[k], pages[k + 1]);
    for (CImportStepBase* page : pages)
        wizard.GetPageAreaSizer()->Add(page);
    return wizard.RunWizard(pages.front());
}

} // namespace portwiz
