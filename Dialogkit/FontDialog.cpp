/*
 * Shows a page for choosing a font face and size, with a live sample, and hands the result to the
 * owner window. The constructor reads the stored face and size, Create loads the template,
 * InitPage fills the face list, and a timer then makes the first choice. Later choices meet in
 * RebuildSample, which turns the controls' contents into the font held in m_lf. Apply runs it once
 * more, stores face and size in the registry and sends them to the owner, provided the page was
 * marked as changed.
 */
#include "Dialogkit/FontDialog.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/fontenum.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "Dialogkit/Preferences.h"
#include "Dialogkit/ResourceSwitch.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"

namespace {

const wxString kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
constexpr size_t kMaxFaceSetting = 79;
constexpr size_t kMaxFaceName = 31;

constexpr int kFaceList = 259;
constexpr int kSizeBox = 260;
constexpr int kSampleText = 261;
constexpr int kMonoLabel = 262;

constexpr UINT_PTR kSelectionTimer = 1;
constexpr UINT_PTR kSizeTimer = 2;
constexpr UINT_PTR kTypedSizeTimer = 3;
constexpr UINT kDeferMs = 50;

// Pitch-and-family high bits of a fixed-pitch face, as the classic font data carried them.
constexpr DWORD kFamilyModern = 0x30;

// a x b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    // The product is formed in 64 bits, as two large ints could overflow 32. Adding half the
    // divisor rounds: 8 x 96 / 72 becomes (768 + 36) / 72 = 11. Working on absolute values makes
    // -768 give -11, where adding 36 to it directly would give -10.
    const long long p = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const long long r = (p >= 0) == (c > 0)
                            ? (std::llabs(p) + half) / std::llabs(static_cast<long long>(c))
                            : -((std::llabs(p) + half) / std::llabs(static_cast<long long>(c)));
    return static_cast<int>(r);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CXFontSize

int CXFontSize::Resolution() {
    // Worked out once and kept for the whole run, a 0 included, so the first call has to come
    // after the application object exists.
    static const int resolution = [] {
        if (!wxTheApp)
            return 0;
        wxScreenDC dc;
        return dc.IsOk() ? dc.GetPPI().y : 0;
    }();
    return resolution;
}

// Takes heights of either sign: at 96 pixels per inch, -11 gives 8.25, rounded to 8 points.
int CXFontSize::PointsFromHeight(int height) {
    const int r = Resolution();
    return r ? std::abs(MulDiv(height, 72, r)) : 0;
}

// The result is negative because a LOGFONT height below 0 means character height rather than cell
// height. At 96 pixels per inch, 8 points give -11; with no known resolution the height is 0.
int CXFontSize::HeightFromPoints(int points) {
    const int r = Resolution();
    return r ? -MulDiv(points, r, 72) : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Face list

CXMonoFontListComboEdit::CXMonoFontListComboEdit(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY) {}

void CXMonoFontListComboEdit::SetBold(bool bold) {
    m_bold = bold;
    // Starts from the parent's font each time, so that a call with false takes an earlier bold
    // away.
    wxFont font = GetParent()->GetFont();
    if (bold)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(font);
    Refresh();
}

// Draws the faces straight from the owner's m_faces, so the item count set on the list must match
// that vector whenever it is painted. Clicks and typed letters both end in the owner's Selected.
class CXMonoFontListCombo::List : public wxVListBox {
public:
    explicit List(CXMonoFontListCombo* owner) : wxVListBox(owner, wxID_ANY), m_owner(owner) {
        m_bold = GetFont();
        m_bold.SetWeight(wxFONTWEIGHT_BOLD);
        Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_owner->Selected(true); });
        Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
            const wxChar ch = e.GetUnicodeKey();
            // Control characters, and keys that yield no character such as the arrows, go on to
            // the list's own handling.
            if (ch < 32) {
                e.Skip();
                return;
            }
            // The character picks a face; it is not typed anywhere.
            const int index = m_owner->FindByFirstCharacter(ch);
            if (index >= 0) {
                // A selection set in code raises no list event, so the choice is reported by hand.
                SetSelection(index);
                m_owner->Selected(true);
            }
        });
    }

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        const Face& face = m_owner->m_faces[n];
        const bool bold = (face.data & XFONT_MONOSPACED) && m_owner->m_boldMonospaced;
        dc.SetFont(bold ? m_bold : GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                       : wxSYS_COLOUR_WINDOWTEXT));
        // Room for the kind's icon on the left, as the classic list kept it.
        const int height = dc.GetCharHeight();
        dc.DrawText(face.name, rect.x + 20, rect.y + (rect.height - height) / 2);
    }
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + 2; }

private:
    CXMonoFontListCombo* m_owner;
    wxFont m_bold;
};

CXMonoFontListCombo::CXMonoFontListCombo(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    m_edit = new CXMonoFontListComboEdit(this, wxID_ANY);
    m_list = new List(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_edit, 0, wxEXPAND);
    sizer->Add(m_list, 1, wxEXPAND | wxTOP, 2);
    SetSizer(sizer);
    // The toolkit knows the edit part's height only once the page is on screen: the list gives way to it
    // then, not at the user's first choice.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (m_edit->IsShownOnScreen() && m_edit->GetSize().y != m_edit->GetBestSize().y)
            Layout();
    });
}

// Rebuilds the list in sorted order and selects the initial face, or the first one if that is not
// listed; an empty list gets -1. The selection goes through SetCurSel, which does not call the
// handler, so filling does not mark the page as changed.
void CXMonoFontListCombo::Fill(DWORD filter, bool boldMonospaced, const LOGFONT& initial) {
    m_boldMonospaced = boldMonospaced;
    m_faces.clear();
    wxArrayString names = wxFontEnumerator::GetFacenames();
    names.Sort();
    for (const wxString& name : names) {
        // FindStringExact searches the faces taken so far, so a name that differs from one of them
        // only in case is dropped. On Windows a leading @ marks the variants for vertical text.
        if (name.empty() || name.StartsWith("@") || FindStringExact(name) >= 0)
            continue;
        const DWORD data = CXMonoFontDialog::FontDataOf(name);
        if (CXMonoFontDialog::PassesFilter(data, filter))
            m_faces.push_back({name, data});
    }
    m_list->SetItemCount(m_faces.size());
    const int initialIndex = FindStringExact(initial.lfFaceName);
    SetCurSel(initialIndex >= 0 ? initialIndex : (m_faces.empty() ? -1 : 0));
    m_list->Refresh();
}

int CXMonoFontListCombo::GetCurSel() const {
    return m_list->GetSelection();
}

void CXMonoFontListCombo::SetCurSel(int index) {
    m_list->SetSelection(index);
    Selected(false);
}

wxString CXMonoFontListCombo::GetLBText(int index) const {
    return index >= 0 && index < GetCount() ? m_faces[static_cast<size_t>(index)].name : wxString();
}

DWORD CXMonoFontListCombo::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_faces[static_cast<size_t>(index)].data : 0;
}

int CXMonoFontListCombo::FindStringExact(const wxString& face) const {
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].name.IsSameAs(face, false))
            return static_cast<int>(i);
    }
    return -1;
}

// Searches from the top each time, so typing the same letter again stays on the first face that
// begins with it.
int CXMonoFontListCombo::FindByFirstCharacter(wxChar ch) const {
    const wxString first = wxString(ch).Lower();
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].name.Lower().StartsWith(first))
            return static_cast<int>(i);
    }
    return -1;
}

// Brings the edit part in line with the list. With nothing selected the index is -1 and the
// getters answer with empty text and 0, so the field is blank and not bold. Only a user's choice
// reaches the handler.
void CXMonoFontListCombo::Selected(bool byUser) {
    const int index = GetCurSel();
    m_edit->ChangeValue(GetLBText(index));
    m_edit->SetBold(m_boldMonospaced && (GetItemData(index) & XFONT_MONOSPACED));
    if (byUser && m_onSelect)
        m_onSelect();
}

// ---------------------------------------------------------------------------------------------------------
// CXMonoFontDialog

CXMonoFontDialog::CXMonoFontDialog(const LOGFONT*, DWORD, void*, wxWindow*) {
    plat::Registry& registry = plat::Registry::User();
    registry.CreateKey(kSettingsKey);
    const std::optional<wxString> face = registry.ReadString(kSettingsKey, "FontName");
    // A missing or overlong entry falls back to this name, which the check below may replace in
    // turn.
    m_strFaceName = face && face->length() <= kMaxFaceSetting ? *face : wxString("MS Sans Serif");
    // A face this machine lacks (the classic default among them) is shown as the desktop's own font.
    if (!wxFontEnumerator::IsValidFacename(m_strFaceName))
        m_strFaceName = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    m_nPointSize = static_cast<int>(registry.ReadDword(kSettingsKey, "FontSize").value_or(8));
    m_lf.lfFaceName = m_strFaceName.Left(kMaxFaceName);
    m_lf.lfHeight = CXFontSize::HeightFromPoints(m_nPointSize);
}

CXMonoFontDialog::~CXMonoFontDialog() = default;

const std::vector<int>& CXMonoFontDialog::StandardSizes() {
    static const std::vector<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

// Packs the flags into the low bits and the weight into the upper word: 400 << 16 is 0x01900000. A
// face counts as fixed-pitch when "W" and "!" come out equally wide.
DWORD CXMonoFontDialog::FontDataOf(const wxString& face) {
    // The toolkit's faces are scalable outlines: each counts as TrueType, of regular weight and upright.
    DWORD data = XFONT_TRUETYPE | (400u << 16);
    // A memory DC can measure text only with a bitmap selected into it; a tiny one will do, as
    // nothing is drawn.
    wxBitmap bitmap(8, 8);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(12).FaceName(face)));
    if (dc.GetTextExtent("W").x == dc.GetTextExtent("!").x)
        data |= XFONT_MONOSPACED | kFamilyModern;
    return data;
}

// A face must be wanted for each special property it has: a fixed-pitch bold face fails at the
// bold rule when only XFONT_SHOW_MONOSPACED is set. A face with none of them needs
// XFONT_SHOW_NORMAL.
bool CXMonoFontDialog::PassesFilter(DWORD data, DWORD filter) {
    bool special = false;
    const struct {
        DWORD property;
        DWORD show;
    } rules[] = {{XFONT_SYMBOL, XFONT_SHOW_SYMBOL},
                 {XFONT_MONOSPACED, XFONT_SHOW_MONOSPACED},
                 {XFONT_BOLD, XFONT_SHOW_BOLD},
                 {XFONT_ITALIC, XFONT_SHOW_ITALIC}};
    for (const auto& r : rules) {
        if (data & r.property) {
            special = true;
            if (!(filter & r.show))
                return false;
        }
    }
    return special || (filter & XFONT_SHOW_NORMAL);
}

CXMonoFontDialog& CXMonoFontDialog::SetCaption(const wxString& caption) {
    m_strCaption = caption;
    return *this;
}
CXMonoFontDialog& CXMonoFontDialog::SetSampleText(const wxString& text) {
    m_strSampleText = text;
    // The control is found only in InitPage, which applies the stored text itself.
    if (m_sample)
        m_sample->SetLabel(text);
    return *this;
}
CXMonoFontDialog& CXMonoFontDialog::SetMonospacedLabel(const wxString& text) {
    m_strMonoLabel = text;
    if (m_monoLabel)
        m_monoLabel->SetLabel(text);
    return *this;
}
// InitPage passes the filter on when it fills the list, so it has to be set before Create.
CXMonoFontDialog& CXMonoFontDialog::SetFontFilter(DWORD filter) {
    m_dwFontFilter = filter;
    return *this;
}
CXMonoFontDialog& CXMonoFontDialog::ShowMonospacedLabel(bool show) {
    m_bShowMonoLabel = show;
    return *this;
}
CXMonoFontDialog& CXMonoFontDialog::ShowMonospacedAsBold(bool bold) {
    m_bMonoAsBold = bold;
    return *this;
}

void CXMonoFontDialog::GetCurrentFont(LOGFONT* font) const {
    if (font)
        *font = m_lf;
}

bool CXMonoFontDialog::Create(UINT templateId, wxWindow* parent) {
    {
        // The block ends the switch before InitPage runs, so it covers just the template and the
        // failure message.
        dialogkit::ResourceSwitch resources(templateId);
        if (!dialogkit::LoadTemplate(this, parent, templateId)) {
            ::MessageBox("Could not create Font dialog.",
                         wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), MB_OK);
            return false;
        }
    }
    InitPage();
    return true;
}

void CXMonoFontDialog::InitPage() {
    m_faces = new CXMonoFontListCombo(this, kFaceList);
    // The list goes into the place the template reserves for an unknown control under the same
    // number.
    wxXmlResource::Get()->AttachUnknownControl(wxString::Format("%d", kFaceList), m_faces, this);
    m_sizes = dynamic_cast<wxComboBox*>(plat::GetDlgItem(this, kSizeBox));
    m_sample = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, kSampleText));
    m_monoLabel = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, kMonoLabel));
    if (m_monoLabel) {
        m_monoLabel->SetLabel(m_strMonoLabel);
        m_monoLabel->SetForegroundColour(*wxBLUE);
        m_monoLabel->Hide();
    }
    if (m_sample)
        m_sample->SetLabel(m_strSampleText);
    m_faces->SetSelectionHandler([this] { OnFaceChosen(true); });
    m_faces->Fill(m_dwFontFilter, m_bMonoAsBold, m_lf);
    if (m_sizes) {
        m_sizes->Bind(wxEVT_COMBOBOX, &CXMonoFontDialog::OnSizeChosen, this);
        m_sizes->Bind(wxEVT_TEXT, &CXMonoFontDialog::OnSizeTyped, this);
    }
    // The first choice is made once the page is up, without counting as a change.
    SetTimer(kSelectionTimer, kDeferMs);
}

LRESULT CXMonoFontDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return MessageTarget::WindowProc(message, wParam, lParam);
    // A timer repeats until it is killed; ending it here makes each one fire once.
    KillTimer(wParam);
    switch (wParam) {
    case kSelectionTimer:
        OnFaceChosen(false);
        break;
    case kSizeTimer:
        RebuildSample();
        break;
    case kTypedSizeTimer:
        if (m_sizes) {
            const int listed = m_sizes->FindString(m_sizes->GetValue(), true);
            if (listed != wxNOT_FOUND)
                m_sizes->SetSelection(listed);
        }
        MarkChanged();
        RebuildSample();
        break;
    default:
        break;
    }
    return 0;
}

// Refills the sizes and puts the current one back, listed or not: 12 is selected, 13 is written
// into the field. The deferred first choice passes false for notify, so opening the page does not
// count as a change.
void CXMonoFontDialog::OnFaceChosen(bool notify) {
    const int index = m_faces->GetCurSel();
    m_dwFontData = m_faces->GetItemData(index);
    if (m_sizes) {
        // Every face the toolkit offers scales, so each gets the standard sizes.
        m_sizes->ChangeValue(wxString());
        m_sizes->Clear();
        for (int size : StandardSizes())
            m_sizes->Append(wxString::Format("%d", size));
        const wxString current = wxString::Format("%d", m_nPointSize);
        const int listed = m_sizes->FindString(current, true);
        // An unlisted size is written with ChangeValue because that raises no text event; one
        // would start the typed-size timer, whose handler marks the page as changed.
        if (listed != wxNOT_FOUND)
            m_sizes->SetSelection(listed);
        else
            m_sizes->ChangeValue(current);
    }
    RebuildSample();
    if (notify)
        MarkChanged();
}

void CXMonoFontDialog::OnSizeChosen(wxCommandEvent&) {
    // Marked at once, so that Apply goes through even before the timer has rebuilt the sample.
    MarkChanged();
    SetTimer(kSizeTimer, kDeferMs);
}

void CXMonoFontDialog::MarkChanged() {
    m_bChanged = true;
    NotifyPageModified(this);
}

void CXMonoFontDialog::OnSizeTyped(wxCommandEvent&) {
    // Each keystroke restarts the wait, so typing 12 quickly rebuilds the sample once, without a
    // step at size 1.
    SetTimer(kTypedSizeTimer, kDeferMs);
}

void CXMonoFontDialog::RebuildSample() {
    const int index = m_faces ? m_faces->GetCurSel() : -1;
    if (index < 0)
        return;
    m_strFaceName = m_faces->GetLBText(index);
    m_dwFontData = m_faces->GetItemData(index);
    wxString text = m_sizes ? m_sizes->GetValue() : wxString();
    if (text.empty())
        text = "10";
    long size = 0;
    // Text that is no number, or not above 0, keeps the previous size: after 12, both "abc" and
    // "0" leave 12. An emptied field counts as 10 instead.
    if (text.ToLong(&size) && size > 0)
        m_nPointSize = static_cast<int>(size);
    m_lf.lfHeight = CXFontSize::HeightFromPoints(m_nPointSize);
    m_lf.lfCharSet = 1;
    m_lf.lfFaceName = m_strFaceName.Left(kMaxFaceName);
    m_lf.lfWeight = GetWeight();
    // Bold starts above 600: a weight of 400 stays plain, 700 is drawn bold.
    m_sampleFont = wxFont(wxFontInfo(m_nPointSize).FaceName(m_lf.lfFaceName).Bold(m_lf.lfWeight > 600));
    m_nTmHeight = m_lf.lfHeight;
    if (m_sample) {
        m_sample->SetFont(m_sampleFont);
        m_sample->SetLabel(m_strSampleText);
    }
    const bool mono = IsMonospaced();
    if (m_monoLabel)
        m_monoLabel->Show(mono && m_bShowMonoLabel);
    m_faces->GetEdit()->SetBold(mono && m_bMonoAsBold);
    Layout();
}

void CXMonoFontDialog::Apply() {
    // A page the user left alone keeps the view's font as it is.
    if (!m_bChanged)
        return;
    // A size chosen or typed just now counts, though its deferred rebuild has not run yet.
    RebuildSample();
    plat::Registry& registry = plat::Registry::User();
    // A key that cannot be created only skips the storing; the owner is still told of the font.
    if (registry.CreateKey(kSettingsKey)) {
        registry.WriteString(kSettingsKey, "FontName", m_lf.lfFaceName);
        registry.WriteDword(kSettingsKey, "FontSize", static_cast<DWORD>(m_nPointSize));
    }
    // Held in a variable, so the text the message points to stays alive until SendMessage returns.
    const std::u16string face = plat::ToUtf16(m_lf.lfFaceName);
    ::SendMessage(m_hOwner, UM_FONT_CHANGED, static_cast<WPARAM>(m_nPointSize),
                  reinterpret_cast<LPARAM>(face.c_str()));
}
