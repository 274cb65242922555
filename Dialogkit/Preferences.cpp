/*
 * Runs the preferences dialog and holds its Grid Display and Other pages. RunPreferenceDlg puts
 * the caller's columns in a shared list, loads the dialog and has OnInitDialog create the pages,
 * which fill themselves largely by sending messages to the owner view. A user's change goes up
 * through NotifyPageModified to CPreferenceDlg::WindowProc, which enables the Apply button. Apply,
 * or OK after a change, leads to ApplyPages, where the pages send or store their values. The
 * column list must be complete before the Grid Display page is created, since that page sizes its
 * grid by it.
 */
#include "Dialogkit/Preferences.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "Dialogkit/FontDialog.h"
#include "Dialogkit/ResourceSwitch.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"

namespace {

const wxString kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";

constexpr int kTabControl = 2001;
constexpr int kApplyButton = 2002;

// Grid Display page controls.
constexpr int kColumnGrid = 1000;
constexpr int kSampleGrid = 1001;
constexpr int kBackButton = 1005;
constexpr int kForeButton = 1006;
constexpr int kFrozenEdit = 1008;
constexpr int kFrozenSpin = 1010;
constexpr int kCheckAsCombo = 1061;
constexpr int kLanguageList = 5002;

// Other page controls.
constexpr int kSeparateFiles = 1030;
constexpr int kSingleFile = 1031;
constexpr int kNewFileCheck = 1059;
constexpr int kWindowsCheck = 1060;

// Tab texts.
constexpr UINT IDS_GRID_DISPLAY = 4298;
constexpr UINT IDS_MEMORY_DEFAULTS = 4299;
constexpr UINT IDS_FONT = 5258;
constexpr UINT IDS_OTHER = 5259;
constexpr UINT IDS_RESTART_PROMPT = 5260;
constexpr UINT IDS_LANGUAGE_CHOICE = 5261;

wxString AppTitle() {
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

wxColour ToColour(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF ToColorRef(const wxColour& c) {
    return RGB(c.Red(), c.Green(), c.Blue());
}

// The stored language, 0 when it is missing.
DWORD StoredLanguage() {
    return plat::Registry::User().ReadDword(kSettingsKey, "Language").value_or(0);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Pages

void NotifyPageModified(wxWindow* window) {
    // The search starts at the parent and climbs, so it works from any depth inside a page;
    // outside a preferences dialog it finds nothing and does nothing.
    for (wxWindow* w = window ? window->GetParent() : nullptr; w; w = w->GetParent()) {
        if (auto* dlg = dynamic_cast<CPreferenceDlg*>(w)) {
            ::SendMessage(dlg->GetSafeHwnd(), UM_PAGE_MODIFIED, 0, 0);
            return;
        }
    }
}

CBaseDialog::CBaseDialog(UINT templateId, wxWindow* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CBaseDialog::~CBaseDialog() = default;

// The plain load, without a message on failure. The pages here override it and go through
// CreatePage, which adds the resource switch and the message.
bool CBaseDialog::Create(UINT templateId, wxWindow* parent) {
    return dialogkit::LoadTemplate(this, parent, templateId);
}

bool CBaseDialog::CreatePage(UINT templateId, wxWindow* parent, const wxString& failureText) {
    dialogkit::ResourceSwitch resources(templateId);
    if (dialogkit::LoadTemplate(this, parent, templateId))
        return true;
    ::MessageBox(failureText, AppTitle(), MB_OK);
    return false;
}

void CBaseDialog::NotifyModified() {
    NotifyPageModified(this);
}

// ---- Grid Display

CDisplay::CDisplay(HWND owner, wxWindow* parent) : CBaseDialog(kDisplayPageId, parent), m_hOwner(owner) {}

CDisplay::~CDisplay() = default;

// InitPage looks up the template's controls, so it may run only after the load has worked.
bool CDisplay::Create(UINT templateId, wxWindow* parent) {
    if (!CreatePage(templateId, parent, "Could not create Display dialog."))
        return false;
    InitPage();
    return true;
}

// English needs no file and is always offered as 0; the others appear only if their file is in the
// Lang folder. A value comes from the place in the table, not in the result: with only the French
// and Japanese files the values are 0, 2 and 6. As they are stored in the registry, reordering the
// table would change the meaning of stored choices.
std::vector<CDisplay::Language> CDisplay::AvailableLanguages(const wxString& programFolder) {
    static const struct {
        const char* name;
        const char* code;
    } packs[] = {{"German", "DEU"},  {"French", "FRA"},     {"Italian", "ITA"},
                 {"Spanish", "ESN"}, {"Portuguese", "PTB"}, {"Japanese", "JPN"}};
    std::vector<Language> out{{"English", 0}};
    for (DWORD i = 0; i < std::size(packs); ++i) {
        if (wxFileName::FileExists(programFolder + "/Lang/Respack" + packs[i].code + ".res"))
            out.push_back({packs[i].name, i + 1});
    }
    return out;
}

void CDisplay::InitPage() {
    m_columns = new plat::CSpreadSheet(this, kColumnGrid);
    wxXmlResource::Get()->AttachUnknownControl("1000", m_columns, this);
    m_sample = new plat::CSpreadSheet(this, kSampleGrid);
    wxXmlResource::Get()->AttachUnknownControl("1001", m_sample, this);
    m_frozenEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kFrozenEdit));
    m_frozenSpin = dynamic_cast<wxSpinButton*>(plat::GetDlgItem(this, kFrozenSpin));
    m_checkAsCombo = dynamic_cast<wxCheckBox*>(plat::GetDlgItem(this, kCheckAsCombo));
    m_language = dynamic_cast<wxChoice*>(plat::GetDlgItem(this, kLanguageList));

    // Hidden columns: the title (locked), a check that is on for a hidden column, the id (not shown).
    const auto& listed = CPreferenceDlg::ColumnsToHide();
    // Row i + 1 shows entry i of the shared list. Apply walks the same rows by the list's size, so
    // the list must not change while the page lives.
    m_columns->SetMaxCols(3);
    m_columns->SetMaxRows(static_cast<int>(listed.size()));
    m_columns->SetColWidth(1, 24);
    m_columns->SetColWidth(2, 6);
    m_columns->SetRow(0);
    m_columns->SetCol(1);
    m_columns->SetText("Column");
    m_columns->SetCol(2);
    m_columns->SetText("Hide");
    for (size_t i = 0; i < listed.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        m_columns->SetRow(row);
        m_columns->SetCol(1);
        m_columns->SetText(listed[i].title);
        m_columns->SetLock(true);
        m_columns->SetCol(2);
        m_columns->SetCellType(plat::SS_CELL_TYPE_CHECKBOX);
        m_columns->SetTypeCheckCenter(true);
        m_columns->SetText(listed[i].hidden ? "1" : "0");
        m_columns->SetCol(3);
        m_columns->SetCellType(plat::SS_CELL_TYPE_NUMBER);
        m_columns->SetInteger(listed[i].columnId);
    }
    m_columns->SetCol(3);
    m_columns->SetColHidden(true);
    m_columns->SetProtect(true);
    m_columns->SetFontSize(10);

    // The sample's odd rows keep the grid's look; the even rows show the view's alternate colours.
    m_sample->SetMaxCols(2);
    m_sample->SetMaxRows(4);
    for (int row = 1; row <= 4; ++row) {
        m_sample->SetRow(row);
        m_sample->SetCol(1);
        m_sample->SetText(wxString::Format("%d", row));
        m_sample->SetCol(2);
        m_sample->SetText(row % 2 ? "Odd row" : "Even row");
    }
    // Narrow number columns, so that the four rows show whole in the sample's small frame.
    m_sample->SetColWidth(0, 3);
    m_sample->SetColWidth(1, 3);
    m_sample->SetColWidth(2, 12);
    m_sample->SetOperationMode(1);
    // Reads all four colours first: the odd pair goes back unchanged, and the even pair is
    // replaced by the view's.
    m_sample->GetOddEvenRowColor(&m_oddBack, &m_oddFore, &m_evenBack, &m_evenFore);
    m_evenBack = static_cast<COLORREF>(::SendMessage(m_hOwner, UM_GET_ALT_ROW_BACK_COLOR, 0, 0));
    m_evenFore = static_cast<COLORREF>(::SendMessage(m_hOwner, UM_GET_ALT_ROW_FORE_COLOR, 0, 0));
    m_sample->SetOddEvenRowColor(m_oddBack, m_oddFore, m_evenBack, m_evenFore);

    if (m_frozenSpin) {
        // The upper end is at least 1, so the range stays valid with no columns listed.
        m_frozenSpin->SetRange(1, std::max<int>(1, static_cast<int>(listed.size())));
        m_frozenSpin->SetValue(static_cast<int>(::SendMessage(m_hOwner, UM_GET_FROZEN_COLUMNS, 0, 0)));
        if (m_frozenEdit)
            m_frozenEdit->ChangeValue(wxString::Format("%d", m_frozenSpin->GetValue()));
        m_frozenSpin->Bind(wxEVT_SPIN, &CDisplay::OnSpin, this);
    }
    if (m_checkAsCombo) {
        m_checkAsCombo->SetValue(::SendMessage(m_hOwner, UM_GET_CHECK_AS_COMBO, 0, 0) != 0);
        m_checkAsCombo->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { NotifyModified(); });
    }

    if (m_language) {
        // Apply checks m_settingsOk too: without the key the list starts at English and no choice
        // is stored.
        m_settingsOk = plat::Registry::User().CreateKey(kSettingsKey);
        const DWORD stored = m_settingsOk ? StoredLanguage() : 0;
        for (const Language& l : AvailableLanguages(plat::GetProgramFolder())) {
            m_language->Append(l.name);
            // m_languageValues runs parallel to the rows of the choice, because the values may
            // have gaps. If the stored language's file is gone, no row is selected and Apply
            // leaves the setting as it is.
            m_languageValues.push_back(l.value);
            if (l.value == stored)
                m_language->SetSelection(static_cast<int>(m_languageValues.size()) - 1);
        }
        m_language->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { NotifyModified(); });
    }

    // Skip lets the grid handle the click as well. A click counts as a change even if it alters no
    // value.
    auto modified = [this](plat::SpreadEvent& e) {
        e.Skip();
        NotifyModified();
    };
    m_columns->Bind(plat::EVT_SPREAD_CLICK, modified);
    m_columns->Bind(plat::EVT_SPREAD_BUTTON_CLICKED, modified);
    m_sample->Bind(plat::EVT_SPREAD_CLICK, modified);
    if (wxWindow* fore = plat::GetDlgItem(this, kForeButton))
        fore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColourButton(true); });
    if (wxWindow* back = plat::GetDlgItem(this, kBackButton))
        back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColourButton(false); });
}

void CDisplay::OnSpin(wxSpinEvent& event) {
    if (m_frozenEdit)
        m_frozenEdit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    NotifyModified();
}

// Works on the alternate rows' text or background colour through one reference. The page counts as
// changed only if the dialog is accepted with another colour; until Apply only the sample shows
// it.
void CDisplay::OnColourButton(bool fore) {
    COLORREF& colour = fore ? m_evenFore : m_evenBack;
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(ToColour(colour));
    wxColourDialog dlg(this, &data);
    if (dlg.ShowModal() != wxID_OK)
        return;
    const COLORREF chosen = ToColorRef(dlg.GetColourData().GetColour());
    if (chosen == colour)
        return;
    colour = chosen;
    m_sample->SetOddEvenRowColor(m_oddBack, m_oddFore, m_evenBack, m_evenFore);
    NotifyModified();
}

// Sends the page's values whether changed or not, except for the check-as-combo option and the
// language, which go out only when they differ from what is in force.
void CDisplay::Apply() {
    const int rows = static_cast<int>(CPreferenceDlg::ColumnsToHide().size());
    for (int row = 1; row <= rows; ++row) {
        m_columns->SetRow(row);
        m_columns->SetCol(2);
        const bool hide = m_columns->GetText() == "1";
        m_columns->SetCol(3);
        ::SendMessage(m_hOwner, UM_SET_COLUMN_HIDDEN, hide ? 1 : 0, m_columns->GetInteger());
    }
    ::SendMessage(m_hOwner, UM_SET_COLUMN_HIDDEN, 0, 255);
    ::SendMessage(m_hOwner, UM_SET_ALT_ROW_BACK_COLOR, 0, static_cast<LPARAM>(m_evenBack));
    ::SendMessage(m_hOwner, UM_SET_ALT_ROW_FORE_COLOR, 0, static_cast<LPARAM>(m_evenFore));
    if (m_frozenSpin)
        ::SendMessage(m_hOwner, UM_SET_FROZEN_COLUMNS, 0, m_frozenSpin->GetValue());
    if (m_checkAsCombo) {
        const LPARAM box = m_checkAsCombo->GetValue() ? 1 : 0;
        // The view's answer is brought to 0 or 1 before comparing, so any nonzero answer counts as
        // on.
        if ((::SendMessage(m_hOwner, UM_GET_CHECK_AS_COMBO, 0, 0) != 0 ? 1 : 0) != box)
            ::SendMessage(m_hOwner, UM_SET_CHECK_AS_COMBO, 0, box);
    }
    if (!m_language || !m_settingsOk || m_language->GetSelection() == wxNOT_FOUND)
        return;
    const DWORD chosen = m_languageValues[static_cast<size_t>(m_language->GetSelection())];
    if (chosen == StoredLanguage())
        return;
    // Stored before the question, so the choice is kept when the answer is No. The restart is
    // posted, not sent, so this method can return and ApplyPages can go on to the other pages.
    plat::Registry::User().WriteDword(kSettingsKey, "Language", chosen);
    if (::MessageBox(GetResString(IDS_RESTART_PROMPT), GetResString(IDS_LANGUAGE_CHOICE), MB_YESNO) == IDYES)
        ::PostMessage(m_hOwner, UM_RESTART_HOST, 0, 0);
}

// ---- Other

CGlobalSettings::CGlobalSettings(HWND owner, wxWindow* parent)
    : CBaseDialog(kGlobalSettingsPageId, parent), m_hOwner(owner) {}

CGlobalSettings::~CGlobalSettings() = default;

bool CGlobalSettings::Create(UINT templateId, wxWindow* parent) {
    // The page's failure has always been reported under the Display page's name.
    if (!CreatePage(templateId, parent, "Could not create Display dialog."))
        return false;
    m_separate = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(this, kSeparateFiles));
    m_single = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(this, kSingleFile));
    m_newFile = dynamic_cast<wxCheckBox*>(plat::GetDlgItem(this, kNewFileCheck));
    m_windows = dynamic_cast<wxCheckBox*>(plat::GetDlgItem(this, kWindowsCheck));
    // The first argument 0 asks and 1 sets, here and for the two options below. A choice of 0
    // stands for separate files, 1 for a single one.
    m_nSettingsChoice = ::SendMessage(m_hOwner, UM_USE_SETTING_FILES, 0, 0) != 0 ? 0 : 1;
    if (m_separate && m_single)
        (m_nSettingsChoice == 0 ? m_separate : m_single)->SetValue(true);
    if (m_newFile)
        m_newFile->SetValue(::SendMessage(m_hOwner, UM_ALWAYS_NEW_FILE, 0, 1) != 0);
    // Only the answer 2 shows as checked; Apply sends 2 for checked and 0 for clear.
    if (m_windows)
        m_windows->SetValue(::SendMessage(m_hOwner, UM_MULTIPLE_INSTANCE, 0, 0) == 2);
    auto modified = [this](wxCommandEvent&) { NotifyModified(); };
    // Command events climb from the controls to the page, so one binding on the page covers its
    // radio buttons and another its check boxes.
    Bind(wxEVT_RADIOBUTTON, modified);
    Bind(wxEVT_CHECKBOX, modified);
    return true;
}

void CGlobalSettings::Apply() {
    // If a radio button is missing, the choice read in Create is sent back as it was.
    if (m_separate && m_single)
        m_nSettingsChoice = m_separate->GetValue() ? 0 : 1;
    ::SendMessage(m_hOwner, UM_USE_SETTING_FILES, 1, m_nSettingsChoice == 0 ? 1 : 0);
    if (m_newFile)
        ::SendMessage(m_hOwner, UM_ALWAYS_NEW_FILE, 1, m_newFile->GetValue() ? 1 : 0);
    if (m_windows)
        ::SendMessage(m_hOwner, UM_MULTIPLE_INSTANCE, 1, m_windows->GetValue() ? 2 : 0);
}

// ---------------------------------------------------------------------------------------------------------
// The dialog

std::vector<CPreferenceDlg::HideableColumn>& CPreferenceDlg::ColumnsToHide() {
    // One list for the whole process, made on first use. It outlives each dialog, so the
    // constructor used by RunPreferenceDlg clears it; otherwise the columns of an earlier run
    // would be listed again.
    static std::vector<HideableColumn> columns;
    return columns;
}

CPreferenceDlg::CPreferenceDlg(HWND owner) : m_hOwner(owner), m_hPagesOwner(nullptr) {}

// The string is not used. Unlike the constructor above, this one makes the owner the pages' owner
// too.
CPreferenceDlg::CPreferenceDlg(HWND owner, const wxString&) : m_hOwner(owner), m_hPagesOwner(owner) {
    ColumnsToHide().clear();
}

CPreferenceDlg::~CPreferenceDlg() = default;

void CPreferenceDlg::AddColumnToHide(const wxString& title, int columnId, short hidden) {
    // The page lists at most 75 columns; the FTM-300 passes fewer, further ones are left out.
    if (ColumnsToHide().size() >= kMaxListedColumns)
        return;
    wxString shown = title;
    // The pair must go first: replacing the line feed alone would leave the carriage return in the
    // title. A title with Tone and Mode on two lines becomes Tone Mode, and the result is cut to
    // 99 characters.
    shown.Replace("\r\n", " ");
    shown.Replace("\n", " ");
    ColumnsToHide().push_back({shown.Left(99), columnId, hidden});
}

int CPreferenceDlg::DoModal(const ColumnToHideData* columns) {
    dialogkit::ResourceSwitch resources(kPreferencesDialogId,
                                        dialogkit::ResourceSwitch::Fallback::ResourceLibrary);
    // The array ends at the first column id of 0 or after kMaxColumnsToHide entries; a null array
    // adds nothing.
    for (int i = 0; columns && i < kMaxColumnsToHide && columns[i].columnId != 0; ++i)
        AddColumnToHide(plat::ReadUtf16(columns[i].title, std::size(columns[i].title)), columns[i].columnId,
                        columns[i].hidden);
    // The controls that OnInitDialog looks up exist only after this load.
    if (!dialogkit::LoadTemplate(this, dialogkit::ParentOf(m_hOwner), kPreferencesDialogId))
        return -1;
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

void CPreferenceDlg::OnInitDialog() {
    m_tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(this, kTabControl));
    m_apply = dynamic_cast<wxButton*>(plat::GetDlgItem(this, kApplyButton));
    if (m_tabs) {
        // Created in this order; the tabs come in the order of their texts.
        auto* display = new CDisplay(m_hPagesOwner, m_tabs);
        // Each page member is set only if the page's window was made; the code that uses it later
        // tests it for null.
        m_pDisplay = display->Create(kDisplayPageId, m_tabs) ? display : nullptr;
        auto* global = new CGlobalSettings(m_hPagesOwner, m_tabs);
        m_pGlobal = global->Create(kGlobalSettingsPageId, m_tabs) ? global : nullptr;
        auto* defaults = new CMemoryDefaults(m_hPagesOwner, m_tabs);
        m_pMemoryDefaults = defaults->Create(kMemoryDefaultsPageId, m_tabs) ? defaults : nullptr;
        auto* font = new CXMonoFontDialog(nullptr, 0, nullptr, m_tabs);
        font->SetFontFilter(255).SetSampleText("AaBbYyZz 0123456789").ShowMonospacedLabel(true);
        font->ShowMonospacedAsBold(true);
        m_pFont = font->Create(kFontPageId, m_tabs) ? font : nullptr;
        if (m_pFont)
            m_pFont->SetWindowOwner(m_hPagesOwner);
        // Pages that failed were never made windows; they go with the objects.
        for (wxWindow* failed : std::initializer_list<wxWindow*>{display, global, defaults, font}) {
            if (failed != m_pDisplay && failed != m_pGlobal && failed != m_pMemoryDefaults &&
                failed != m_pFont)
                delete failed;
        }
        // The pages are children of the notebook, which destroys them; the page members only point
        // to them.
        if (m_pDisplay)
            m_tabs->AddPage(m_pDisplay, GetResString(IDS_GRID_DISPLAY));
        if (m_pMemoryDefaults)
            m_tabs->AddPage(m_pMemoryDefaults, GetResString(IDS_MEMORY_DEFAULTS));
        if (m_pFont)
            m_tabs->AddPage(m_pFont, GetResString(IDS_FONT));
        if (m_pGlobal)
            m_tabs->AddPage(m_pGlobal, GetResString(IDS_OTHER));
        if (m_tabs->GetPageCount() > 0)
            m_tabs->SetSelection(0);
    }
    if (m_apply) {
        // Done after the pages were made, so a notice sent while they filled themselves does not
        // leave the button enabled.
        m_apply->Enable(false);
        m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyPages(); });
    }
    m_bModified = false;
    Bind(wxEVT_BUTTON, &CPreferenceDlg::OnOK, this, wxID_OK);
    plat::BindHelpKey(this, m_hOwner, kPreferencesHelpTopic);
    Fit();
}

// Takes the notice from NotifyPageModified. Apply becomes the default button, so Enter stores the
// changes without closing the dialog; ApplyPages gives that role back to OK.
LRESULT CPreferenceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_PAGE_MODIFIED) {
        if (m_apply) {
            m_apply->Enable(true);
            SetDefaultItem(m_apply);
        }
        m_bModified = true;
        return 1;
    }
    return MessageTarget::WindowProc(message, wParam, lParam);
}

// Pages that could not be made are null and passed over. Each page decides for itself what to
// store: the memory page returns at once if nothing on it was changed, while Display sends most of
// its values every time.
void CPreferenceDlg::ApplyPages() {
    if (m_pDisplay)
        m_pDisplay->Apply();
    if (m_pMemoryDefaults)
        m_pMemoryDefaults->Apply();
    if (m_pGlobal)
        m_pGlobal->Apply();
    if (m_pFont)
        m_pFont->Apply();
    if (m_apply)
        m_apply->Enable(false);
    m_bModified = false;
    if (wxWindow* ok = FindWindow(wxID_OK))
        SetDefaultItem(ok);
}

// Without a change nothing is sent and the dialog just closes. ApplyPages clears m_bModified, so
// OK right after Apply does not store twice.
void CPreferenceDlg::OnOK(wxCommandEvent&) {
    if (m_bModified)
        ApplyPages();
    dialogkit::EndDialog(this, wxID_OK);
}

// The result of DoModal is dropped, and the caller's array is not written to: the hidden states
// come back through UM_SET_COLUMN_HIDDEN messages.
void RunPreferenceDlg(HWND owner, ColumnToHideData* columns) {
    CPreferenceDlg dlg(owner, wxString());
    dlg.DoModal(columns);
}
