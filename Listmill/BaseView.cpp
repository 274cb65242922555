/*
 * Builds the list form, has it filled, and hands its rows on to a new radio document or the
 * clipboard. Create makes the controls; OnInitialUpdate then reads the saved sources and lets the
 * derived view set up and fill the grid, so it has to follow Create. Both ways out start at
 * ChooseRows, copy the record behind each row, and let ApplyNameAndComment overwrite parts of the
 * copy from the grid's text. Cells are reached through the grid's current column and row, which
 * helpers move as they work, so code has to set them again after calling one.
 */
#include "Listmill/BaseView.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <type_traits>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Listmill/CheckComboBox.h"
#include "Listmill/ListRows.h"
#include "Platform/ComError.h"
#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Resources.h"
#include "Respack/Respack.h"
#include "Sheetbase/ClipBoard.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/RowClipboard.h"

namespace {

// The library's own column titles.
const plat::ResourceModule& OwnStrings() {
    // Made on the first call and never deleted, so the reference handed out stays valid until the
    // process ends.
    static const plat::ResourceModule* module = [] {
        auto* made = new plat::ResourceModule("Listmill");
        // These texts also serve as keys: ApplyNameAndComment compares them, line breaks included,
        // with the source kept in the settings. A reworded title would leave a saved choice
        // without a matching column, and its text would come out empty.
        const char* titles[] = {"Output\nFrequency",
                                "Input\nFrequency",
                                "Offset\nDirection",
                                "Callsign",
                                "CTCSS",
                                "DCS",
                                "City",
                                "State",
                                "Region",
                                "Repeater Notes",
                                "Sponsor",
                                "Tone\nMode",
                                "Rx\nCTCSS",
                                "Rx\nDCS",
                                "Latitude",
                                "Longitude",
                                "Operating\nMode",
                                "Type",
                                "Name",
                                "Tag",
                                "Description",
                                "County",
                                "Catagory/Agency"};
        // Ids follow the array order: "Output\nFrequency" is 141, "Callsign" 144 and
        // "Catagory/Agency" 163. m_firstTitleId starts at the same 141, so a title inserted in the
        // middle would shift the title of every later column.
        UINT id = 141;
        for (const char* title : titles)
            made->AddString(id++, title);
        return made;
    }();
    return *module;
}

// Turns a failed creation into an exception. Thrown from the constructor, it means that the
// destructor does not run, so SaveSources never meets an empty m_settings.
template <class I> std::unique_ptr<I> MakeService(const svc::ServiceId& id) {
    auto made = svc::CreateService<I>(id);
    if (!made)
        throw plat::ComError(made.code, made.description);
    return std::move(made.service);
}

// The operatingMode value that SendRowsToView tests: such a row is left out when the radio view
// answers 0 to UM_SUPPORTS_DSTAR, and otherwise gets three call signs after its channel is
// written.
constexpr int kModeDv = 13;

// The suite's Copy and Select All commands.
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_SELECT_ALL = 32806;
// "&Edit", the title of the menu the grid's context menu shows.
constexpr UINT IDS_EDIT_MENU = 32861;

} // namespace

CBaseView::CBaseView() {
    m_bandPlan = MakeService<svc::IBandPlan>(svc::BandPlanService);
    m_settings = MakeService<svc::ISettingsStore>(svc::SettingsService);
    // Only the first character of the locale's separator is kept; an empty answer leaves the
    // default '.' in place.
    const wxString decimal = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    if (!decimal.empty())
        m_decimalSeparator = decimal[0];
    m_clipboard = CClipBoard::CreateInstance();
}

CBaseView::~CBaseView() {
    // Has to run in the destructor's body, while m_settings and the source strings still exist;
    // members are destroyed after it.
    SaveSources();
    if (CClipBoard::CanDelete())
        delete m_clipboard;
}

// The positions given here matter only across: y is 0 throughout because ArrangeControls works out
// the heights on each size event. Buttons and labels start without text, and OnInitialUpdate sets
// their captions.
bool CBaseView::Create(wxWindow* parent, wxWindowID id) {
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxSize(800, 700), wxBORDER_SIMPLE))
        return false;
    m_grid = new plat::CSpreadSheet(this, IDC_LIST_GRID, wxPoint(0, 0), wxSize(700, 600));
    const auto label = [this](int cid, int x, int w) {
        new wxStaticText(this, cid, wxString(), wxPoint(x, 0), wxSize(w, -1));
    };
    label(IDC_MODULES_LABEL, 12, 75);
    m_moduleList = new wxChoice(this, IDC_MODULE_LIST, wxPoint(92, 0), wxSize(189, -1));
    label(IDC_NAME_LABEL, 327, 54);
    m_nameList = new wxChoice(this, IDC_NAME_SOURCE, wxPoint(386, 0), wxSize(116, -1));
    label(IDC_COMMENT_LABEL, 503, 54);
    m_commentList = new wxChoice(this, IDC_COMMENT_SOURCE, wxPoint(561, 0), wxSize(116, -1));
    new wxButton(this, IDC_SELECT_ALL, wxString(), wxPoint(700, 0), wxSize(90, -1));
    m_createButton = new wxButton(this, IDC_CREATE_FILE, wxString(), wxPoint(45, 0), wxSize(236, -1));
    label(IDC_BANDS_LABEL, 308, 78);
    m_bandFilter = new CCheckComboBox(this, IDC_BAND_FILTER, wxPoint(386, 0), wxSize(291, -1));
    new wxButton(this, IDC_UNSELECT_ALL, wxString(), wxPoint(700, 0), wxSize(90, -1));

    m_bandFilter->SetChangeHandler([this] { OnBandFilterChanged(); });
    // Skip lets the panel's own size handling run after the controls have been moved.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        ArrangeControls();
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CreateFile(); }, IDC_CREATE_FILE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(); }, IDC_SELECT_ALL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { UnselectAll(); }, IDC_UNSELECT_ALL);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateCreateButton(); }, IDC_MODULE_LIST);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseSource(IDC_NAME_SOURCE); }, IDC_NAME_SOURCE);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseSource(IDC_COMMENT_SOURCE); }, IDC_COMMENT_SOURCE);
    // The menu that ShowContextMenu pops up sends its commands to this view, so this binding and
    // the next also answer items picked there that carry these ids.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyRows(); }, plat::CommandToId(ID_EDIT_COPY));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectAll(); }, plat::CommandToId(ID_SELECT_ALL));
    // Whatever the list holds may be copied or selected; a radio window behind this one has no say.
    for (UINT command : {ID_EDIT_COPY, ID_SELECT_ALL})
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_grid->GetMaxRows() > 0); },
            plat::CommandToId(command));
    m_grid->Bind(plat::EVT_SPREAD_MOUSE_UP, [this](plat::SpreadEvent& event) {
        if (event.button == 2)
            ShowContextMenu(wxPoint(event.x, event.y));
    });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrint(); }, plat::CommandToId(ID_FILE_PRINT));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrintPreview(); },
        plat::CommandToId(ID_FILE_PRINT_PREVIEW));
    return true;
}

// Writes only what the user picked in this view: the two flags are set by ChooseSource alone. A
// source that merely came from the settings or the default is not written back.
void CBaseView::SaveSources() {
    if (m_nameChosen)
        m_settings->WriteString(m_settingsSection, "Name", m_nameSource);
    if (m_commentChosen)
        m_settings->WriteString(m_settingsSection, "Comment", m_commentSource);
}

void CBaseView::OnInitialUpdate() {
    const std::pair<int, UINT> captions[] = {{IDC_BANDS_LABEL, 32843},   {IDC_MODULES_LABEL, 32844},
                                             {IDC_CREATE_FILE, 32845},   {IDC_NAME_LABEL, 32846},
                                             {IDC_COMMENT_LABEL, 32847}, {IDC_SELECT_ALL, 32848},
                                             {IDC_UNSELECT_ALL, 32849}};
    for (const auto& [cid, sid] : captions)
        if (wxWindow* control = FindWindow(cid))
            control->SetLabel(GetResString(sid));

    // Read before InitSpreadSheet and FillGrid, because DecorateHeader and ApplyNameAndComment
    // both work from these strings.
    m_nameSource = m_settings->GetString(m_settingsSection, "Name", "Callsign");
    m_nameCustomised = m_nameSource != "Callsign";
    m_commentSource = m_settings->GetString(m_settingsSection, "Comment", "Repeater Notes");
    // Tells ApplyNameAndComment whether to touch the comment at all: with the default source the
    // record keeps the comment it already has.
    m_commentCustomised = m_commentSource != "Repeater Notes";

    m_createButton->Disable();
    wxBusyCursor busy;
    m_grid->SetReDraw(false);
    InitSpreadSheet();
    const wxString face = m_settings->GetString("Wavesmith", "FontName", wxString());
    const LONG size = m_settings->GetInt("Wavesmith", "FontSize", 0);
    // A font is applied only when both a face and a size other than 0 are stored; half a setting
    // leaves the grid's font alone.
    if (!face.empty() && size != 0)
        SetSheetFont(face, size);
    m_bandFilter->ResetContent();
    // Cleared before the fill because FillProgress refuses at once while the flag is set; a
    // cancelled earlier fill would otherwise stop this one at its first row.
    m_fillCancelled = false;
    FillGrid();
    // Destroying the dialog here also ends its hold on the application's other windows, whether
    // the fill ran to its end or was cancelled.
    m_fillProgress.reset();
    // Widths are measured from the text in the cells, so this has to come after FillGrid.
    for (int col = 1; col < m_grid->GetMaxCols(); ++col)
        m_grid->SetColWidth(col, m_grid->GetMaxTextColWidth(col) + 1.0);
    m_grid->SetReDraw(true);
    m_grid->Refresh();

    // The list is filled once; a later call finds entries in it and keeps them.
    if (m_moduleList->IsEmpty()) {
        if (auto* manager = wxDocManager::GetDocumentManager()) {
            std::vector<std::pair<wxString, wxDocTemplate*>> modules;
            for (wxObjectList::compatibility_iterator node = manager->GetTemplates().GetFirst(); node;
                 node = node->GetNext()) {
                auto* tmpl = static_cast<wxDocTemplate*>(node->GetData());
                wxString name;
                // The suite's own templates give their "file new" name, plain wxWidgets ones their
                // description. A template whose name comes out empty is not offered.
                if (auto* mine = dynamic_cast<CMyMultiDocTemplate*>(tmpl))
                    mine->GetDocString(name, CMyMultiDocTemplate::fileNewName);
                else
                    name = tmpl->GetDescription();
                if (!name.empty())
                    modules.emplace_back(name, tmpl);
            }
            // Sorted without regard to case; the stable sort keeps names that compare equal in the
            // manager's order.
            std::stable_sort(modules.begin(), modules.end(),
                             [](const auto& a, const auto& b) { return a.first.CmpNoCase(b.first) < 0; });
            // The template travels as untyped client data, which the list does not own. CreateFile
            // casts it back to wxDocTemplate, so the stored pointer must be of exactly that type.
            for (const auto& [name, tmpl] : modules)
                m_moduleList->Append(name, tmpl);
        }
    }
    if (!m_moduleList->IsEmpty()) {
        // SetSelection raises no choice event, so the button's caption has to be refreshed by
        // hand.
        m_moduleList->SetSelection(0);
        UpdateCreateButton();
    }
    // The starting point for OnBandFilterChanged, taken after the fill so that entries added
    // during it are counted. Names and states share one index: state i belongs to name i.
    m_bandFilter->GetCheckedTexts(m_bandNames);
    m_bandFilter->GetCheckStates(m_bandStatesBefore);
}

bool CBaseView::FillProgress(int done, int count) {
    // Below this many rows a list fills in a blink.
    constexpr int kShownFrom = 5000;
    // Each update repaints and looks for Cancel: a few a second are enough.
    constexpr auto kUpdateEvery = std::chrono::milliseconds(50);
    // Once cancelled, each later call answers false without touching the dialog, so a caller that
    // asks again gets the same answer.
    if (m_fillCancelled)
        return false;
    if (count < kShownFrom)
        return true;
    const auto now = std::chrono::steady_clock::now();
    // The first call for a long list goes on to make the dialog. After that an update needs both a
    // row count divisible by 64 and 50 ms since the last one. With 6000 rows the last candidate is
    // 5952, so the dialog need not reach its end; OnInitialUpdate closes it.
    if (m_fillProgress && (done % 64 != 0 || now - m_fillUpdated < kUpdateEvery))
        return true;
    m_fillUpdated = now;
    const auto text = [count](int row) { return wxString::Format("Listing row %d of %d", row, count); };
    if (!m_fillProgress) {
        // Made with its longest text, so that no later one is cut.
        m_fillProgress = std::make_unique<wxProgressDialog>(
            Title(), text(count), count, wxGetTopLevelParent(this),
            wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    }
    // The dialog accepts no value above its maximum, so a count of done rows outside 0 to count is
    // pulled back into range.
    const int shown = std::clamp(done, 0, count);
    m_fillCancelled = !m_fillProgress->Update(shown, text(shown));
    return !m_fillCancelled;
}

void CBaseView::UpdateCreateButton() {
    const int sel = m_moduleList->GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    wxString module = m_moduleList->GetString(sel);
    const wxString localName = GetResString(32866);
    // Replace needs a search text that is not empty, hence the test.
    if (!localName.empty())
        module.Replace(localName, wxString());
    // Trimming comes before the search below because that search goes by position: a leading blank
    // would move a phrase at the very start to position 1, where it would be found.
    module.Trim(true).Trim(false);
    // The search starts at position 1, so a module called just "Radio Data File" keeps its name,
    // while "Base Radio Data File" is cut to "Base ".
    if (module.find("Radio Data File", 1) != wxString::npos)
        module.Replace("Radio Data File", wxString());
    m_createButton->SetLabel(GetResString(32865) + " " + module);
    m_createButton->SetFont(m_createButton->GetFont().Bold());
    m_createButton->Enable();
}

wxString CBaseView::LoadColumnTitle(UINT id) {
    return OwnStrings().GetString(id);
}

wxString CBaseView::DecorateHeader(const wxString& title) const {
    return listmill::DecorateHeader(title, m_nameSource, m_commentSource);
}

// Moves a marker from one title to another in a single pass over row 0. With "(Name)" on Callsign
// and City chosen, "City" becomes "City\n(Name)", and the Callsign column, recognised by the
// marker, gets its plain title back from the string table. Choosing the same source again changes
// nothing.
void CBaseView::MarkSourceColumn(const wxString& title, const wxString& marker) {
    for (int col = 2; col <= m_grid->GetMaxCols(); ++col) {
        m_grid->SetCol(col);
        m_grid->SetRow(0);
        const wxString header = m_grid->GetText();
        if (!header.Contains("(")) {
            if (header == title)
                m_grid->SetText(title + "\n" + marker);
        } else if (header.Contains(marker)) {
            const wxString own = LoadColumnTitle(GetColumnTitleId(col - 2, m_firstTitleId));
            if (own != title)
                m_grid->SetText(own);
        }
    }
}

// Works on the caller's record and leaves the grid's current cell wherever the lookup ended. The
// name is passed on each time, the comment only when its source was customised.
void CBaseView::ApplyNameAndComment(StdMemory& rec, int row) {
    const auto sourceText = [&](const wxString& source) {
        for (int col = 2; col <= m_grid->GetMaxCols(); ++col) {
            // Compared with the title from the string table and not with the header cell, whose
            // text may carry a "(Name)" or "(Comment)" marker.
            if (LoadColumnTitle(GetColumnTitleId(col - 2, m_firstTitleId)) != source)
                continue;
            m_grid->SetCol(col);
            m_grid->SetRow(row);
            wxString text = m_grid->GetText();
            return text.Trim(true);
        }
        // No column has this title: the source counts as empty text.
        return wxString();
    };
    listmill::ApplyName(rec, sourceText(m_nameSource), m_showNamesAuto);
    if (m_commentCustomised)
        listmill::ApplyComment(rec, sourceText(m_commentSource));
}

// Touches only the bands whose state changed, with one pass over the rows for each. If the states
// go from 1, 1 to 1, 0, only rows whose column 1 equals the second band's name are looked for, and
// they are hidden.
bool CBaseView::OnBandFilterChanged() {
    m_bandFilter->GetCheckStates(m_bandStatesNow);
    // Without an earlier state there is nothing to compare with; the present one becomes the
    // baseline and no row changes.
    if (m_bandStatesBefore.empty())
        m_bandStatesBefore = m_bandStatesNow;
    BeginGridUpdate();
    for (size_t i = 0; i < m_bandStatesNow.size(); ++i) {
        if (i >= m_bandStatesBefore.size() || i >= m_bandNames.size() ||
            m_bandStatesNow[i] == m_bandStatesBefore[i])
            continue;
        for (int row = 1; row <= m_grid->GetMaxRows(); ++row) {
            m_grid->SetCol(1);
            m_grid->SetRow(row);
            if (m_grid->GetText() == m_bandNames[i])
                m_grid->SetRowHidden(m_bandStatesNow[i] == 0);
        }
    }
    // The next change is measured from here; with the old baseline kept, a band switched off and
    // on again would look unchanged and its rows would stay hidden.
    m_bandStatesBefore = m_bandStatesNow;
    EndGridUpdate();
    return true;
}

wxString CBaseView::GetRowFrequencyText(const wxString& category, const wxString& frequency,
                                        const wxString& note) {
    return listmill::GetRowFrequencyText(*m_bandPlan, m_decimalSeparator, m_lastFrequencyText, category,
                                         frequency, note);
}

void CBaseView::SetSheetFont(const wxString& face, int size) {
    const int sheet = m_grid->GetSheet();
    BeginGridUpdate();
    // From here to the end of block mode the settings apply to the whole block, from the title
    // cell at 0, 0 to the last column and row of sheet 1. The sheet that was active is put back at
    // the end.
    m_grid->SetSheet(1);
    m_grid->SetCol(0);
    m_grid->SetRow(0);
    m_grid->SetCol2(m_grid->GetMaxCols());
    m_grid->SetRow2(m_grid->GetMaxRows());
    m_grid->SetBlockMode(true);
    m_grid->SetFontSize(size);
    m_grid->SetFontName(face);
    m_grid->SetBlockMode(false);
    for (int col = 0; col <= m_grid->GetMaxCols(); ++col) {
        m_grid->SetCol(col);
        const double fit = m_grid->GetMaxTextColWidth(col);
        // Columns whose item data is 53 keep their width. The others get the widest text plus 2,
        // so a text width of 10 gives 12.
        if (m_grid->GetColWidth(col) != fit && m_grid->GetColItemData() != 53)
            m_grid->SetColWidth(col, fit + 2.0);
    }
    // Leaves room for titles of two lines, such as "Output\nFrequency". Taking the height from row
    // 1 and not from row 0 keeps repeated calls from doubling it again.
    m_grid->SetRowHeight(0, 2 * m_grid->GetRowHeight(1));
    // The tab strip follows the font only up to size 15: a size of 20 gives 15 there.
    m_grid->SetTabStripFont(face, std::min(size, 15));
    EndGridUpdate();
    m_grid->SetSheet(sheet);
}

// Multiplies the size the grid has now: at 144 dots per inch the scale is 1.5 and size 10 becomes
// 15. A second call would scale the 15 again to 22.5, so one call per set-up is enough.
double CBaseView::ScaleSheetFont() {
    const double scale = wxScreenDC().GetPPI().x / 96.0;
    m_grid->SetCol(0);
    m_grid->SetRow(0);
    m_grid->SetCol2(m_grid->GetMaxCols());
    m_grid->SetRow2(m_grid->GetMaxRows());
    m_grid->SetBlockMode(true);
    const wxString face = m_grid->GetFontName();
    const double size = m_grid->GetFontSize();
    m_grid->SetFontName(face);
    m_grid->SetFontSize(size * scale);
    m_grid->SetBlockMode(false);
    return scale;
}

void CBaseView::SetUpSheet(int rows, int cols) {
    m_grid->SetMaxRows(rows);
    // Doubled only while the title row is still as tall as row 1, so setting up the same sheet
    // again leaves it as it is.
    if (m_grid->GetRowHeight(0) == m_grid->GetRowHeight(1))
        m_grid->SetRowHeight(0, 2 * m_grid->GetRowHeight(0));
    m_grid->SetUserColAction(1);
    m_grid->SetOperationMode(5);
    m_grid->SetMaxCols(cols);
    // Comes last because the block it scales ends at the row and column counts set above.
    ScaleSheetFont();
}

// Goes with one EndGridUpdate. The pairs do not nest: there is one busy cursor and one redraw
// switch, so the first EndGridUpdate ends both.
void CBaseView::BeginGridUpdate() {
    m_busy = std::make_unique<wxBusyCursor>();
    m_grid->SetReDraw(false);
}

void CBaseView::EndGridUpdate() {
    m_grid->SetReDraw(true);
    m_busy.reset();
}

std::vector<int> CBaseView::ChooseRows() {
    std::vector<int> rows;
    // Moves the grid's current row, which is why callers set the row again for each result.
    const auto hidden = [this](int row) {
        m_grid->SetRow(row);
        return m_grid->GetRowHidden();
    };
    if (m_grid->GetSelectionCount() != 0) {
        // Each call takes the previous selected row, starting from 0, and -1 ends the walk. If
        // every selected row is hidden the result is empty; it does not fall back to the whole
        // list.
        for (int row = m_grid->GetMultiSelItem(0); row != -1; row = m_grid->GetMultiSelItem(row))
            if (!hidden(row))
                rows.push_back(row);
    } else {
        for (int row = 1; row <= m_grid->GetMaxRows(); ++row)
            if (!hidden(row))
                rows.push_back(row);
    }
    return rows;
}

// Talks to the radio view by window messages alone. The questions about the radio come first, then
// the channels are written between UM_BULK_UPDATE 1 and 0, so a new early exit from the loop must
// still reach the closing message.
void CBaseView::SendRowsToView(HWND view) {
    const LRESULT nameCase = ::SendMessage(view, UM_GET_NAME_CASE, 0, 0);
    const LRESULT dstar = ::SendMessage(view, UM_SUPPORTS_DSTAR, 0, 0);
    ::SendMessage(view, UM_BULK_UPDATE, 0, 1);
    const LRESULT sheet = ::SendMessage(view, UM_GET_MEMORY_SHEET, 0, 0);
    ::SendMessage(view, UM_ACTIVATE_SHEET, static_cast<WPARAM>(sheet), 0);
    const LRESULT limit = ::SendMessage(view, UM_GET_CHANNEL_COUNT, static_cast<WPARAM>(sheet), 1);
    // Set before the loop because ApplyNameAndComment hands it to the name conversion for each
    // row.
    m_showNamesAuto = ::SendMessage(view, UM_GET_SHOW_NAME_AUTO, 0, 0) != 0;

    LRESULT written = 0;
    std::vector<listmill::LeftOutRow> leftOut;
    for (const int row : ChooseRows()) {
        m_grid->SetRow(row);
        const auto* record = reinterpret_cast<const StdMemory*>(m_grid->GetRowItemData());
        // A row without a record is passed over silently; it is not counted among the rows left
        // out.
        if (!record)
            continue;
        // The name and comment go into a copy, so the list's own record stays as it was and can be
        // sent again with other sources.
        StdMemory copy = *record;
        uint8_t* const nameBytes = copy.Bytes() + offsetof(StdMemory, name); // packed: may be odd
        // Taken before ApplyNameAndComment, which may overwrite the name; the repeater calls
        // further down are built from these first six characters of the original.
        const wxString name6 = plat::ReadUtf16LE(nameBytes, 6);
        ApplyNameAndComment(copy, row);
        // 3 asks for lower case and 2 for upper case; with any other answer the name goes out as
        // it is.
        if (nameCase == 3 || nameCase == 2) {
            wxString name = plat::ReadUtf16LE(nameBytes, std::extent_v<decltype(StdMemory::name)>);
            name = nameCase == 3 ? name.Lower() : name.Upper();
            plat::WriteUtf16LE(nameBytes, std::extent_v<decltype(StdMemory::name)>, name);
        }
        // The first reason that applies wins. A limit of -1 means no limit; with a limit of 2 and
        // two channels written, the next row is left out for want of room and its frequency is not
        // asked about.
        std::optional<listmill::LeftOutReason> reason;
        if (limit != -1 && written >= limit)
            reason = listmill::LeftOutReason::NoRoom;
        else if (::SendMessage(view, UM_CHECK_FREQUENCY, 1, static_cast<LPARAM>(copy.rxFrequency)) == 0)
            reason = listmill::LeftOutReason::Frequency;
        else if (dstar == 0 && copy.operatingMode == kModeDv)
            reason = listmill::LeftOutReason::Digital;
        if (reason) {
            // Described from the copy, so the user reads the name as it would have been sent.
            leftOut.push_back({*reason, RowText(row, copy)});
            continue;
        }
        // Channels are numbered from 1 by what is written, not by grid row, so rows left out leave
        // no gaps. SendMessage returns only after the view has handled the message, which lets it
        // take the address of a local record.
        ++written;
        ::SendMessage(view, UM_WRITE_CHANNEL, static_cast<WPARAM>(written), reinterpret_cast<LPARAM>(&copy));
        if (copy.operatingMode == kModeDv) {
            const std::u16string calls[] = {
                plat::ToUtf16("CQCQCQ"),
                plat::ToUtf16(listmill::MakeRepeaterCall(name6, copy.rxFrequency, false)),
                plat::ToUtf16(listmill::MakeRepeaterCall(name6, copy.rxFrequency, true))};
            // Channel and call index share one parameter: channel 3 gives 12, 13 and 14. The
            // factor of 4 keeps the three indexes of one channel apart from those of the next.
            for (WPARAM i = 0; i < 3; ++i)
                ::SendMessage(view, UM_SET_DSTAR_CALL, static_cast<WPARAM>(written) * 4 + i,
                              reinterpret_cast<LPARAM>(calls[i].c_str()));
        }
    }
    ::SendMessage(view, UM_BULK_UPDATE, 0, 0);
    // Shown after the bulk update has ended, so the view is not held in that state while the box
    // waits for an answer. An empty message shows no box.
    const wxString message = listmill::LeftOutMessage(leftOut, static_cast<long>(limit));
    if (!message.empty())
        MessageBox(GetSafeHwnd(), message, Title(), MB_OK | MB_ICONEXCLAMATION);
}

wxString CBaseView::RowText(int row, const StdMemory& rec) const {
    const wxString frequency =
        m_bandPlan->FormatFrequency(static_cast<LONG>(rec.rxFrequency), 5, m_decimalSeparator);
    wxString name =
        plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, name), std::extent_v<decltype(StdMemory::name)>);
    // The inner Trim drops blanks after the name, the outer one the blank that remains when the
    // name is empty.
    return wxString::Format("%d: %s %s", row, frequency, name.Trim()).Trim();
}

wxString CBaseView::Title() const {
    const auto* frame = dynamic_cast<const wxTopLevelWindow*>(GetParent());
    return frame ? frame->GetTitle() : wxString();
}

// Makes an empty document with the chosen template, then looks it up in the manager's list to find
// the view that receives the rows. Without a selection, template, document or view it stops
// quietly.
void CBaseView::CreateFile() {
    const int sel = m_moduleList->GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    auto* tmpl = static_cast<wxDocTemplate*>(m_moduleList->GetClientData(sel));
    if (!tmpl)
        return;
    if (auto* mine = dynamic_cast<CMyMultiDocTemplate*>(tmpl))
        mine->OpenDocumentFile(wxString(), true);
    else
        tmpl->CreateDocument(wxString(), wxDOC_NEW);
    wxDocument* target = nullptr;
    // The loop keeps the last match because new documents are added at the end of the manager's
    // list; files of the same module opened earlier come before it.
    if (auto* manager = tmpl->GetDocumentManager())
        for (wxDocument* doc : manager->GetDocumentsVector())
            if (doc->GetDocumentTemplate() == tmpl)
                target = doc;
    if (!target || target->GetViewsVector().empty())
        return;
    // Only a view that also takes window messages can receive rows; for any other the document
    // stays as it was made.
    auto* view = dynamic_cast<plat::MessageTarget*>(target->GetViewsVector().back());
    if (view)
        SendRowsToView(view->GetSafeHwnd());
}

// Like SendRowsToView it works on copies with the name and comment applied, but no radio is
// involved: there is no channel limit, no frequency check and no change of case.
void CBaseView::CopyRows() {
    std::vector<StdMemory> copies;
    for (const int row : ChooseRows()) {
        m_grid->SetRow(row);
        const auto* record = reinterpret_cast<const StdMemory*>(m_grid->GetRowItemData());
        if (!record)
            continue;
        StdMemory copy = *record;
        ApplyNameAndComment(copy, row);
        copies.push_back(copy);
    }
    // With nothing to copy the clipboard keeps what it holds.
    if (copies.empty())
        return;
    sheetbase::CopyRowsToClipboard(copies, {});
}

// Marks rows hidden by the band filter too; ChooseRows drops them when the selection is used.
void CBaseView::SelectAll() {
    m_grid->SetReDraw(false);
    for (int row = 1; row <= m_grid->GetMaxRows(); ++row) {
        m_grid->SetRow(row);
        m_grid->SetSelModeSelected(true);
    }
    m_grid->SetReDraw(true);
    m_grid->Refresh();
}

void CBaseView::UnselectAll() {
    m_grid->ClearSelection();
}

// The label is compared with its "&" mark included, so text has to carry it as well, as "&Edit"
// does.
int CBaseView::FindMenuItem(const wxMenuBar* menu, const wxString& text) {
    for (size_t i = 0; i < menu->GetMenuCount(); ++i)
        if (menu->GetMenuLabel(i) == text)
            return static_cast<int>(i);
    return -1;
}

// The menu bar is asked for by message and only read here; the main window keeps it. Without a
// main window or a bar no menu appears.
void CBaseView::ShowContextMenu(const wxPoint& where) {
    auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    const auto* bar =
        main ? reinterpret_cast<const wxMenuBar*>(::SendMessage(main->GetSafeHwnd(), UM_GET_MENU_BAR, 0, 0))
             : nullptr;
    if (!bar)
        return;
    int position = FindMenuItem(bar, GetResString(IDS_EDIT_MENU));
    // When no title matches, the second menu of the bar is taken; the range check below covers a
    // bar with fewer menus.
    if (position < 0)
        position = 1;
    const wxMenu* shown =
        static_cast<size_t>(position) < bar->GetMenuCount() ? bar->GetMenu(position) : nullptr;
    if (!shown)
        return;
    // A menu that belongs to a bar cannot pop up on its own: the same items go into a menu of the view's.
    wxMenu menu;
    // Submenus are left out, and the copied items keep their ids, so they raise the same commands
    // as in the bar.
    for (const wxMenuItem* item : shown->GetMenuItems()) {
        if (item->IsSeparator())
            menu.AppendSeparator();
        else if (!item->IsSubMenu())
            menu.Append(item->GetId(), item->GetItemLabel(), item->GetHelp(), item->GetKind());
    }
    // The point is relative to the grid but the menu is placed relative to the view, hence the way
    // through screen coordinates. The call returns once the menu is closed, so a local menu lives
    // long enough.
    PopupMenu(&menu, ScreenToClient(m_grid->ClientToScreen(where)));
}

// Any id but the name list's counts as the comment list. The customised flag is set even when the
// default is picked again, so from then on the comment is taken from the grid column.
void CBaseView::ChooseSource(int listId) {
    const bool name = listId == IDC_NAME_SOURCE;
    wxChoice* list = name ? m_nameList : m_commentList;
    const wxString text = list->GetStringSelection();
    if (name) {
        m_nameSource = text;
        m_nameChosen = m_nameCustomised = true;
    } else {
        m_commentSource = text;
        m_commentChosen = m_commentCustomised = true;
    }
    MarkSourceColumn(text, name ? "(Name)" : "(Comment)");
}

void CBaseView::ArrangeControls() {
    if (!m_grid)
        return;
    // Two rows of controls under the grid, each kept in its place across and as tall as its tallest control
    // is here, so that neither row runs into the other or off the bottom of the window.
    const wxSize client = GetClientSize();
    // 3 pixels at 96 dots per inch, rounded down after scaling: at 144 it is 4.
    const int gap = static_cast<int>(3 * wxScreenDC().GetPPI().x / 96.0);
    int bottom = client.y;
    // Works upwards from bottom. In a window 600 high with a gap of 3 and a tallest control of 24,
    // the first row's top is 573 and a control 16 high is centred at 577; a second row of the same
    // height starts at 546.
    const auto placeRow = [&](std::initializer_list<int> ids) {
        int height = 0;
        for (const int cid : ids)
            if (wxWindow* control = FindWindow(cid))
                height = std::max(height, control->GetSize().y);
        const int top = bottom - gap - height;
        for (const int cid : ids)
            if (wxWindow* control = FindWindow(cid))
                control->Move(control->GetPosition().x, top + (height - control->GetSize().y) / 2);
        bottom = top;
    };
    // The order of the two calls sets the layout: the first row placed ends up lowest.
    placeRow({IDC_CREATE_FILE, IDC_BANDS_LABEL, IDC_BAND_FILTER, IDC_UNSELECT_ALL});
    placeRow({IDC_MODULES_LABEL, IDC_MODULE_LIST, IDC_NAME_LABEL, IDC_NAME_SOURCE, IDC_COMMENT_LABEL,
              IDC_COMMENT_SOURCE, IDC_SELECT_ALL});
    // The grid gets what remains above both rows, and a height of 0 in a window too low to leave
    // any.
    m_grid->SetSize(0, 0, client.x, std::max(bottom - gap, 0));
}

LRESULT CBaseView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered here and not passed on, so neither the print messages nor the base class see
    // WM_CLOSE.
    if (message == WM_CLOSE)
        return 0;
    LRESULT answer = 0;
    if (AnswerPrintMessage(message, wParam, lParam, answer))
        return answer;
    return plat::MessageTarget::WindowProc(message, wParam, lParam);
}
