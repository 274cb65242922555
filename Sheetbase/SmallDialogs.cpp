/*
 * Runs the file dialog, the frequency-range dialog and the about box over wxWidgets, keeping the
 * classic dialog conventions of flags, filters and IDOK or IDCANCEL results. The file dialog
 * translates its m_ofn settings into toolkit arguments, and after OK writes the chosen path and
 * filter back there. The range dialog loads its template, fills the controls and, on OK, reads
 * them into a start, step and count. GetNextFrequency then walks that range, so it has values to
 * give only after the dialog has been accepted.
 */
#include "Sheetbase/SmallDialogs.h"

#include <algorithm>
#include <limits>

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "Sheetbase/DialogResources.h"
#include "Sheetbase/DocManager.h"

namespace {

constexpr UINT kAddFrequencyDialog = 1006;
constexpr int kStartEdit = 1004;
constexpr int kCountEdit = 1005;
constexpr int kStepBox = 1007;
constexpr int kCountSpin = 1008;
constexpr UINT kAboutDialog = 1000;

// Every result other than wxID_OK counts as a cancel.
int ResultOf(int wxResult) {
    return wxResult == wxID_OK ? IDOK : IDCANCEL;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CFileDialogEx

CFileDialogEx::CFileDialogEx(bool open, const wxString& defExt, const wxString& fileName, DWORD flags,
                             const wxString& filter, wxWindow* parent)
    : m_open(open), m_parent(parent) {
    // Title, initial folder and filter index keep their defaults here; a caller changes them in
    // m_ofn before DoModal.
    m_ofn.flags = flags | OFN_EXPLORER;
    m_ofn.defExt = defExt;
    m_ofn.fileName = fileName;
    m_ofn.filter = filter;
}

CFileDialogEx::~CFileDialogEx() = default;

// For example, "Text|*.txt|All|*.*||" becomes "Text|*.txt|All|*". The escape argument 0 makes
// wxSplit take backslashes as plain characters, and a last name without a pattern is dropped.
wxString CFileDialogEx::ToWildcard(const wxString& filter) {
    // Pairs of name and pattern; the first empty name ends the list.
    const wxArrayString parts = wxSplit(filter, '|', 0);
    wxString out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        wxString pattern = parts[i + 1];
        // As a plain glob, "*.*" would leave out names that have no dot.
        pattern.Replace("*.*", "*");
        if (!out.empty())
            out << '|';
        out << parts[i] << '|' << pattern;
    }
    return out;
}

// The overwrite prompt is a style for save dialogs, the other two are for open dialogs. The
// direction is therefore tested with each flag: the constructor's default flags include the
// prompt, which an open dialog must not receive. Flags without a counterpart here have no effect.
long CFileDialogEx::ToStyle(bool open, DWORD flags) {
    long style = open ? wxFD_OPEN : wxFD_SAVE;
    if (!open && (flags & OFN_OVERWRITEPROMPT))
        style |= wxFD_OVERWRITE_PROMPT;
    if (open && (flags & OFN_FILEMUSTEXIST))
        style |= wxFD_FILE_MUST_EXIST;
    if (open && (flags & OFN_ALLOWMULTISELECT))
        style |= wxFD_MULTIPLE;
    return style;
}

int CFileDialogEx::DoModal() {
    // Cleared first, so that a cancelled run does not leave the paths of an earlier one; m_ofn
    // stays as it was on cancel.
    m_paths.clear();
    wxString folder = m_ofn.initialDir;
    wxString name = m_ofn.fileName;
    // An initial name with a folder starts the dialog in that folder.
    if (name.Contains("/")) {
        // An explicit initialDir wins over the name's folder. Without one, "/data/a.dat" gives
        // folder "/data" and name "a.dat".
        const wxFileName given(name);
        if (folder.empty())
            folder = given.GetPath();
        name = given.GetFullName();
    }
    const wxString wildcard = ToWildcard(m_ofn.filter);
    wxFileDialog dlg(m_parent, m_ofn.title.empty() ? wxString(wxFileSelectorPromptStr) : m_ofn.title, folder,
                     name, wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard,
                     ToStyle(m_open, m_ofn.flags));
    // The wildcard holds two parts per filter, so four parts mean two filters.
    const int filters = wildcard.empty() ? 1 : static_cast<int>(wxSplit(wildcard, '|', 0).size() / 2);
    // m_ofn counts filters from 1 and the toolkit from 0. An index of 0, or 3 with two filters,
    // falls back to the first filter.
    const int index = static_cast<int>(m_ofn.filterIndex) - 1;
    dlg.SetFilterIndex(index >= 0 && index < filters ? index : 0);

    if (dlg.ShowModal() != wxID_OK)
        return IDCANCEL;

    wxArrayString paths;
    // With multiple selection the toolkit requires GetPaths; GetPath is for a single choice.
    if (m_open && (m_ofn.flags & OFN_ALLOWMULTISELECT))
        dlg.GetPaths(paths);
    else
        paths.push_back(dlg.GetPath());
    std::vector<wxString> chosen;
    for (wxString path : paths) {
        if (path.empty())
            continue;
        // A name typed without extension takes the default one when saving.
        if (!m_open && !m_ofn.defExt.empty() && !wxFileName(path).HasExt())
            path << '.' << m_ofn.defExt;
        chosen.push_back(path);
    }
    // An OK that yields no path is reported as a cancel, so IDOK guarantees at least one path.
    if (chosen.empty())
        return IDCANCEL;
    SetChosen(std::move(chosen), static_cast<DWORD>(dlg.GetFilterIndex() + 1));
    return IDOK;
}

void CFileDialogEx::SetChosen(std::vector<wxString> paths, DWORD filterIndex) {
    // The paths must be stored first, because GetPathName reads the file name from them.
    m_paths = std::move(paths);
    m_ofn.fileName = GetPathName();
    m_ofn.filterIndex = filterIndex;
}

// Empty before a successful run; the name, extension and folder getters derive from this path and
// are then empty too.
wxString CFileDialogEx::GetPathName() const {
    return m_paths.empty() ? wxString() : m_paths.front();
}

wxString CFileDialogEx::GetFileName() const {
    return wxFileName(GetPathName()).GetFullName();
}

wxString CFileDialogEx::GetFileExt() const {
    return wxFileName(GetPathName()).GetExt();
}

wxString CFileDialogEx::GetFolderPath() const {
    return wxFileName(GetPathName()).GetPath();
}

// ---------------------------------------------------------------------------------------------------------
// CAddFrequencyRange

CAddFrequencyRange::CAddFrequencyRange(wxWindow* parent) : m_parentWindow(parent) {
    // A failed service does not stop the dialog: the error is shown, m_pBandPlan stays null and
    // the range later comes out empty.
    auto made = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    if (made) {
        m_pBandPlan = std::move(made.service);
    } else {
        const wxString text = made.description.empty()
                                  ? wxString::Format("Error 0x%08X", static_cast<unsigned>(made.code))
                                  : made.description;
        MessageBox(nullptr, text, "Error", MB_OK | MB_ICONERROR);
    }
}

CAddFrequencyRange::~CAddFrequencyRange() = default;

std::vector<wxString> CAddFrequencyRange::StepEntries(const wxString& stepList) {
    if (stepList.empty())
        return {"5 kHz",  "10 kHz", "12.5 kHz", "15 kHz",  "20 kHz",
                "25 kHz", "30 kHz", "50 kHz",   "100 kHz", "200 kHz"};
    std::vector<wxString> out;
    // STRTOK mode skips empty tokens, so doubled tabs add no blank entries.
    wxStringTokenizer tokens(stepList, "\t", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString step = tokens.GetNextToken();
        // Steps the range cannot use.
        if (step != "Auto" && step != "8.33 kHz" && step != "9 kHz")
            out.push_back(step);
    }
    return out;
}

int CAddFrequencyRange::DoModal(const wxString& stepList) {
    m_strStepList = stepList;
    // Lives until the method returns, so it spans both the template loading and the modal run.
    sheetbase::DialogResourceScope resources(kAddFrequencyDialog);
    if (!sheetbase::LoadDialogTemplate(this, m_parentWindow, kAddFrequencyDialog))
        return -1;
    // The controls exist only once the template is loaded, so Init must follow it.
    Init();
    return ResultOf(ShowModal());
}

// A control that is absent or of another class becomes null, and each later use checks for that.
void CAddFrequencyRange::Init() {
    m_startEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kStartEdit));
    m_countEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kCountEdit));
    m_stepBox = dynamic_cast<wxChoice*>(plat::GetDlgItem(this, kStepBox));
    m_spin = dynamic_cast<wxSpinButton*>(plat::GetDlgItem(this, kCountSpin));
    if (m_startEdit) {
        m_startEdit->SetMaxLength(9);
        // ChangeValue sends no text event, unlike SetValue. The spin handler below relies on this
        // too: its write to the count box does not come back through the text handler.
        m_startEdit->ChangeValue(m_strStart);
    }
    if (m_countEdit) {
        m_countEdit->SetMaxLength(4);
        m_countEdit->ChangeValue(m_strCount);
    }
    if (m_stepBox) {
        for (const wxString& step : StepEntries(m_strStepList))
            m_stepBox->Append(step);
        if (m_stepBox->GetCount() > 0)
            m_stepBox->SetSelection(0);
    }
    if (m_spin) {
        m_spin->SetRange(1, 1000);
        long count = 1;
        // A count that is no number or lies outside 1 to 1000 starts the spin at 1.
        m_spin->SetValue(m_strCount.ToLong(&count) && count >= 1 && count <= 1000 ? int(count) : 1);
        // The spin control steps the count in its edit box, as its buddy: from the number typed there.
        m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
            if (m_countEdit)
                m_countEdit->ChangeValue(wxString::Format("%d", event.GetPosition()));
        });
        if (m_countEdit)
            m_countEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
                // Lets other handlers of the text event run as well.
                event.Skip();
                long typed = 0;
                // Text that is not a whole number leaves the spin where it was. A typed 5000 moves
                // it to 1000, while the text stays as typed.
                if (m_countEdit->GetValue().ToLong(&typed))
                    m_spin->SetValue(
                        static_cast<int>(std::clamp<long>(typed, m_spin->GetMin(), m_spin->GetMax())));
            });
    }
    plat::BindHelpKey(this, plat::HandleFromWindow(m_parentWindow), kHelpTopic);
}

// Missing controls read as empty texts. Returning true lets the dialog close even when the texts
// give an empty range.
bool CAddFrequencyRange::TransferDataFromWindow() {
    if (!wxDialog::TransferDataFromWindow())
        return false;
    m_strStart = m_startEdit ? m_startEdit->GetValue() : wxString();
    m_strCount = m_countEdit ? m_countEdit->GetValue() : wxString();
    const wxString stepText = m_stepBox ? m_stepBox->GetStringSelection().Left(24) : wxString();
    // Read as a decimal number; a text that is none counts 0.
    const int count = wxAtoi(m_strCount);
    if (m_pBandPlan) {
        m_nStart = m_pBandPlan->ParseFrequency(m_strStart);
        m_nStep = m_pBandPlan->ParseFrequency(stepText);
        m_nCount = count;
    } else {
        // Without the band plan no text can be read: the range is empty.
        m_nStart = m_nStep = m_nCount = 0;
    }
    // Each accepted dialog starts handing out from the beginning of the range.
    m_nIndex = 0;
    return true;
}

// With start 145000000, step 12500 and count 3 the calls give 145000000, 145012500, 145025000 and
// then 0. The index advances only when a frequency is returned, so once the range has ended
// further calls keep giving 0.
int CAddFrequencyRange::GetNextFrequency() {
    if (m_nCount < 1 || m_nIndex >= m_nCount)
        return 0;
    // Widened before multiplying, so that neither the product nor the sum can overflow before the
    // check below.
    const long long value = static_cast<long long>(m_nStart) + static_cast<long long>(m_nStep) * m_nIndex;
    // A frequency past the 32-bit range ends the range rather than wrapping round.
    if (value <= 0 || value > std::numeric_limits<int>::max())
        return 0;
    ++m_nIndex;
    return static_cast<int>(value);
}

// ---------------------------------------------------------------------------------------------------------
// CAboutBox

CAboutBox::CAboutBox(wxWindow* parent) : m_parentWindow(parent) {}

// The template is loaded into this dialog first; if that fails nothing is shown.
int CAboutBox::DoModal() {
    if (!sheetbase::LoadDialogTemplate(this, m_parentWindow, kAboutDialog))
        return -1;
    return ResultOf(ShowModal());
}
