/*
 * Runs the two windows around a directory search: a modal dialog that collects place and account,
 * and a modeless prompt that shows progress. The dialog creates its controls, fills them from the
 * saved settings, and on OK hands the entries to the view's VerifyAccount; only an accepted
 * account is saved and closes it. What OnOK saves is what OnInitDialog reads back the next time.
 * The prompt disables its owner, and its text setters pump events so that Cancel can be handled
 * while the caller is busy. Cancel merely raises the caller's flag, so the caller must test that
 * flag and call DestroyPrompt itself.
 */
#include "Listmill/RadioReferenceLogin.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Dialogkit/ResourceSwitch.h"
#include "Listmill/ListHelp.h"
#include "Listmill/RadioReferenceService.h"
#include "Listmill/RadioReferenceView.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SecretStore.h"
#include "Respack/Respack.h"

namespace {

// The limit is set on both edit fields and also applied with Left() to stored values, so a longer
// user id or password from the registry or keyring is cut to its first 99 characters.
constexpr size_t kMaxText = 99;

// A control's place in dialog units.
wxRect Place(const wxWindow* dialog, int x, int y, int w, int h) {
    // Dialog units follow the dialog's font, so the window must exist before this is called. With
    // an average character 8 pixels wide and 16 high, a 50 by 14 button becomes 100 by 28 pixels
    // (x by 8/4, y by 16/8).
    return wxRect(dialog->ConvertDialogToPixels(wxPoint(x, y)), dialog->ConvertDialogToPixels(wxSize(w, h)));
}

// Controls are created with wxID_ANY and carry their number as the window name instead: 1041
// becomes "1041".
wxString Name(int id) {
    return wxString::Format("%d", id);
}

// The registration page and the directory's host, from the list's settings (both empty until set).
wxString Setting(const char* name) {
    // A missing value and an empty one look the same to the callers, which test only for empty.
    return plat::Registry::User().ReadString(rrservice::kSettingsKey, name).value_or(wxString());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CRadioReferenceLogin

CRadioReferenceLogin::CRadioReferenceLogin(wxWindow* parent) : m_parentWindow(parent) {}

CRadioReferenceLogin::~CRadioReferenceLogin() = default;

// The view is stored before anything is shown because OnOK needs it. Controls must exist before
// OnInitDialog fills them, and centring comes last because CreateControls sets the size. A window
// that cannot be created gives the same result as a cancelled one.
int CRadioReferenceLogin::DoModal(CRadioReferenceView* view) {
    m_view = view;
    if (!Create(m_parentWindow, wxID_ANY, "Radio Reference Web Search", wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_DIALOG_STYLE, Name(kLoginDialogId)))
        return IDCANCEL;
    CreateControls();
    OnInitDialog();
    listmill::BindListHelp(this, listmill::kRadioReferenceSearchHelpTopic);
    CentreOnParent();
    return dialogkit::ModalResult(ShowModal());
}

// Creation order is also the tab order, so a control added here belongs at its place in the
// reading order.
void CRadioReferenceLogin::CreateControls() {
    SetClientSize(ConvertDialogToPixels(wxSize(262, 118)));
    // A label takes the room its text needs where the place drawn for it is too small for this font.
    const auto label = [this](int id, const wxString& text, const wxRect& at, long style = 0) {
        // Id 0 marks a label that nothing looks up; it keeps the toolkit's default name.
        auto* made = new wxStaticText(this, wxID_ANY, text, at.GetPosition(), at.GetSize(), style,
                                      id ? Name(id) : wxString(wxStaticTextNameStr));
        wxSize size = made->GetSize();
        // IncTo takes the larger value in each direction: a 40 by 13 label whose text needs 52 by
        // 12 ends up 52 by 13.
        size.IncTo(made->GetBestSize());
        made->SetSize(size);
        return made;
    };
    label(IDC_RR_NOT_REGISTERED, "Not registered for the RadioReference Service? ",
          Place(this, 54, 14, 154, 8));
    const wxString url = Setting("RegistrationUrl");
    const wxRect linkAt = Place(this, 67, 26, 128, 8);
    // Without a registration address the same words appear as a plain label, so there is no link
    // that leads nowhere.
    if (!url.empty()) {
        auto* link =
            new wxHyperlinkCtrl(this, wxID_ANY, "Click here", url, linkAt.GetPosition(), linkAt.GetSize(),
                                wxHL_ALIGN_CENTRE | wxNO_BORDER, Name(IDC_RR_REGISTER_LINK));
        // The address is captured by value because the local is gone when the click comes. The
        // handler does not skip the event, which keeps the control from opening the browser a
        // second time.
        link->Bind(wxEVT_HYPERLINK, [url](wxHyperlinkEvent&) { wxLaunchDefaultBrowser(url); });
    } else {
        label(IDC_RR_REGISTER_LINK, "Click here", linkAt, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    }
    label(0, "State/Province", Place(this, 9, 42, 46, 8));
    const wxRect stateAt = Place(this, 9, 50, 116, 12);
    // Height -1 gives the list its native height; only the width of the rectangle is used.
    m_stateList = new wxChoice(this, wxID_ANY, stateAt.GetPosition(), wxSize(stateAt.width, -1), 0, nullptr,
                               0, wxDefaultValidator, Name(IDC_RR_STATE));
    label(0, "County", Place(this, 138, 42, 22, 8));
    const wxRect countyAt = Place(this, 138, 50, 116, 12);
    m_countyList = new wxChoice(this, wxID_ANY, countyAt.GetPosition(), wxSize(countyAt.width, -1), 0,
                                nullptr, 0, wxDefaultValidator, Name(IDC_RR_COUNTY));
    label(IDC_RR_USER_LABEL, "User ID", Place(this, 9, 68, 123, 8));
    const wxRect userAt = Place(this, 9, 76, 146, 14);
    m_userEdit = new wxTextCtrl(this, wxID_ANY, wxString(), userAt.GetPosition(), userAt.GetSize(), 0,
                                wxDefaultValidator, Name(IDC_RR_USER));
    label(IDC_RR_PASSWORD_LABEL, "Password", Place(this, 165, 68, 75, 8));
    const wxRect passwordAt = Place(this, 164, 76, 90, 14);
    m_passwordEdit =
        new wxTextCtrl(this, wxID_ANY, wxString(), passwordAt.GetPosition(), passwordAt.GetSize(),
                       wxTE_PASSWORD, wxDefaultValidator, Name(IDC_RR_PASSWORD));
    m_userEdit->SetMaxLength(kMaxText);
    m_passwordEdit->SetMaxLength(kMaxText);
    const wxRect okAt = Place(this, 149, 97, 50, 14), cancelAt = Place(this, 205, 97, 50, 14);
    auto* ok = new wxButton(this, wxID_OK, "OK", okAt.GetPosition(), okAt.GetSize());
    new wxButton(this, wxID_CANCEL, "Cancel", cancelAt.GetPosition(), cancelAt.GetSize());
    ok->SetDefault();

    // Bound without Skip(), so wxDialog's own OK handling does not close the dialog before the
    // account is checked. Cancel has no handler here and is left to wxDialog.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
    // A newly picked state starts at county index 0, the "All" entry. Selecting from code sends no
    // such event, which is why OnInitDialog calls FillCountyList itself.
    m_stateList->Bind(wxEVT_CHOICE,
                      [this](wxCommandEvent&) { FillCountyList(m_stateList->GetSelection(), 0); });
}

// Each state's directory id travels in the item's client data as a number cast to a pointer, not
// as an address. The list is unsorted, so item positions equal positions in StateTable(): index 3
// is Arizona, whose id is 4.
void CRadioReferenceLogin::OnInitDialog() {
    for (const rrtables::StateRow& row : rrtables::StateTable())
        m_stateList->Append(wxString::FromUTF8(row.name),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(row.id)));
    const wxString caption = GetResString(32869);
    if (!caption.empty())
        SetTitle(caption);

    m_userId.clear();
    m_password.clear();
    // With nothing saved, the first state and "All" are selected.
    DWORD stateIndex = 0, countyIndex = 0;
    plat::Registry& registry = plat::Registry::User();
    if (registry.KeyExists(rrservice::kSettingsKey)) {
        stateIndex = registry.ReadDword(rrservice::kSettingsKey, "StateNdx").value_or(0);
        countyIndex = registry.ReadDword(rrservice::kSettingsKey, "CountyNdx").value_or(0);
        m_userId = registry.ReadString(rrservice::kSettingsKey, "UserId").value_or(wxString()).Left(kMaxText);
        wxString secret;
        if (!m_userId.empty() &&
            plat::Secrets().Lookup(kPasswordService, m_userId, secret) == plat::SecretStatus::Ok) {
            m_password = secret.Left(kMaxText);
        } else if (auto clear = registry.Read(rrservice::kSettingsKey, "Password");
                   clear && clear->type == plat::RegType::String) {
            // Kept in the clear by an earlier version; moved to the keyring at the next successful check.
            m_password = clear->text.Left(kMaxText);
        }
    }
    // The range test uses the unsigned value. A saved "no selection" reads back as 4294967295,
    // which is not below the item count, so no state is selected and FillCountyList gets -1 and
    // returns at once. Testing the converted int instead would let -1 through.
    const int state = static_cast<int>(stateIndex);
    if (stateIndex < m_stateList->GetCount())
        m_stateList->SetSelection(state);
    FillCountyList(stateIndex < m_stateList->GetCount() ? state : -1, static_cast<int>(countyIndex));
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_userEdit->ChangeValue(m_userId);
    m_passwordEdit->ChangeValue(m_password);
}

// A bad index or a state without a table returns before Clear(), leaving the county list as it
// was. Positions here are not table rows, because "All" comes first and placeholder rows are
// dropped: a table of Statewide, A, B becomes All, A, B, so countyIndex 2 selects B.
void CRadioReferenceLogin::FillCountyList(int stateIndex, int countyIndex) {
    if (stateIndex < 0 || stateIndex >= static_cast<int>(m_stateList->GetCount()))
        return;
    const auto stateId =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_stateList->GetClientData(stateIndex)));
    const rrtables::CountyRow* table = GetCountyTable(stateId);
    if (!table)
        return;
    m_countyList->Clear();
    // The -1 kept with "All" is what OnOK also uses for no selection, so both reach the view as
    // county id -1.
    m_countyList->Append("All", reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    // The walk relies on the end row that closes each table; there is no separate count.
    for (const rrtables::CountyRow* row = table; row->id != rrtables::kEndOfTable; ++row)
        if (!rrtables::IsPlaceholderRow(row->name))
            m_countyList->Append(row->name, reinterpret_cast<void*>(static_cast<intptr_t>(row->id)));
    m_countyList->SetSelection(countyIndex >= 0 && countyIndex < static_cast<int>(m_countyList->GetCount())
                                   ? countyIndex
                                   : wxNOT_FOUND);
}

// Reads the fields, has the view check them, and saves and closes only if it agrees. A refusal
// leaves the dialog open with its entries intact and nothing written.
void CRadioReferenceLogin::OnOK() {
    const int state = m_stateList->GetSelection();
    // No selected state is passed on as id 0 with an empty name; it is not rejected here.
    m_stateId = state == wxNOT_FOUND
                    ? 0
                    : static_cast<int>(reinterpret_cast<uintptr_t>(m_stateList->GetClientData(state)));
    const wxString stateName = state == wxNOT_FOUND ? wxString() : m_stateList->GetString(state);
    const int county = m_countyList->GetSelection();
    m_countyId = county == wxNOT_FOUND
                     ? -1
                     : static_cast<int>(reinterpret_cast<intptr_t>(m_countyList->GetClientData(county)));
    const wxString countyName = county == wxNOT_FOUND ? wxString() : m_countyList->GetString(county);
    m_userId = m_userEdit->GetValue().Left(kMaxText);
    m_password = m_passwordEdit->GetValue().Left(kMaxText);

    if (!m_view ||
        !m_view->VerifyAccount(m_stateId, stateName, m_countyId, countyName, m_userId, m_password, this)) {
        // A service that did not answer is told apart from a refused account.
        const wxString failure = m_view ? m_view->GetLastFailure() : wxString();
        ::MessageBox(plat::HandleFromWindow(this),
                     failure.empty() ? wxString("Invalid User ID or Password") : failure, "Login Error",
                     MB_OK);
        return;
    }

    plat::Registry& registry = plat::Registry::User();
    // If the key cannot be created, nothing is remembered, but the dialog still ends with OK
    // because the account has been accepted.
    if (registry.CreateKey(rrservice::kSettingsKey)) {
        // List positions are saved, not directory ids, so they hold only while the order of the
        // tables stays the same. wxNOT_FOUND (-1) wraps to 4294967295 as a DWORD, which
        // OnInitDialog treats as no selection.
        registry.WriteDword(rrservice::kSettingsKey, "StateNdx", static_cast<DWORD>(state));
        registry.WriteDword(rrservice::kSettingsKey, "CountyNdx", static_cast<DWORD>(county));
        registry.WriteString(rrservice::kSettingsKey, "UserId", m_userId);
        // The password goes to the keyring only; a copy an earlier version kept in the clear goes away once
        // the keyring holds it.
        if (!m_userId.empty() &&
            plat::Secrets().Store(kPasswordService, m_userId, m_password) == plat::SecretStatus::Ok)
            registry.DeleteValue(rrservice::kSettingsKey, "Password");
    }
    dialogkit::EndDialog(this, wxID_OK);
}

// ---------------------------------------------------------------------------------------------------------
// CSearchPrompt

CSearchPrompt::CSearchPrompt() = default;

// Covers a prompt deleted without DestroyPrompt, whose owner would otherwise stay disabled. After
// DestroyPrompt this second call does nothing.
CSearchPrompt::~CSearchPrompt() {
    ReenableOwner();
}

bool CSearchPrompt::OpenPrompt(wxWindow* parent, bool* cancelEvent) {
    // The safe owner: the parent's top-level window, or the main window.
    m_owner = parent ? wxGetTopLevelParent(parent) : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    // An owner that is already disabled is left alone and not recorded, so closing the prompt
    // cannot enable a window that something else had disabled.
    if (m_owner && m_owner->IsEnabled()) {
        m_owner->Disable();
        m_disabledOwner = true;
    }
    // The pointer is borrowed: the flag must outlive the prompt. With null, OnCancel has nothing
    // to set.
    m_cancelEvent = cancelEvent;
    wxString domain = Setting("ServiceHost");
    domain.Replace("https://", wxString());
    domain.Replace("http://", wxString());
    const wxString caption = domain.empty() ? wxString("Searching") : "Searching " + domain;
    // The owner was disabled before this, so a failure has to enable it again before returning.
    if (!Create(m_owner.get(), wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, Name(kSearchPromptId))) {
        ReenableOwner();
        return false;
    }
    SetClientSize(ConvertDialogToPixels(wxSize(227, 119)));
    const auto label = [this](const wxString& text, const wxRect& at, long style) {
        new wxStaticText(this, wxID_ANY, text, at.GetPosition(), at.GetSize(), style);
    };
    label("Searching for frequencies in:", Place(this, 7, 20, 93, 8), 0);
    label("State:", Place(this, 7, 36, 30, 8), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    label("County:", Place(this, 7, 54, 30, 8), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    label("Agency:", Place(this, 7, 74, 30, 8), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    const std::pair<int, wxRect> fields[] = {{IDC_RR_PROMPT_STATE, Place(this, 40, 34, 180, 14)},
                                             {IDC_RR_PROMPT_COUNTY, Place(this, 40, 51, 180, 14)},
                                             {IDC_RR_PROMPT_AGENCY, Place(this, 40, 70, 180, 14)}};
    for (const auto& [id, at] : fields)
        new wxTextCtrl(this, wxID_ANY, wxString(), at.GetPosition(), at.GetSize(), wxTE_READONLY,
                       wxDefaultValidator, Name(id));
    const wxRect cancelAt = Place(this, 83, 98, 50, 14);
    new wxButton(this, wxID_CANCEL, "Cancel", cancelAt.GetPosition(), cancelAt.GetSize());
    // Handled here without Skip(), so wxDialog's default cancel handling does not hide the prompt
    // while the search is still running.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // The close box acts like Cancel: the close is vetoed and the flag raised, so the window stays
    // until the search stops. A close that cannot be vetoed goes on to the default handling.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
            OnCancel();
        } else {
            event.Skip();
        }
    });

    // Centred over the owner's window.
    const wxSize size = GetSize();
    // An owner at x 100 and 800 wide with a prompt 300 wide puts it at 100 + 400 - 150 = 350.
    if (m_owner) {
        const wxRect owner = m_owner->GetRect();
        Move(owner.x + owner.width / 2 - size.x / 2, owner.y + owner.height / 2 - size.y / 2);
    } else {
        CentreOnScreen();
    }
    Show();
    // Must be set before UpdateFields, which does nothing while it is false; texts given before
    // the prompt opened then show up.
    m_open = true;
    UpdateFields();
    return true;
}

void CSearchPrompt::OnCancel() {
    // Only the flag: the search stops at its next cancel point and then closes the prompt.
    if (m_cancelEvent)
        *m_cancelEvent = true;
}

void CSearchPrompt::UpdateFields() {
    if (!m_open)
        return;
    const std::pair<int, const wxString*> fields[] = {{IDC_RR_PROMPT_STATE, &m_stateText},
                                                      {IDC_RR_PROMPT_COUNTY, &m_countyText},
                                                      {IDC_RR_PROMPT_AGENCY, &m_agencyText}};
    // A control that is not found, or is not a text field, is skipped.
    for (const auto& [id, text] : fields)
        if (auto* field = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, id)))
            field->ChangeValue(*text);
}

// The text is stored first, so it survives being set while the prompt is closed. Pumping can run
// OnCancel, so the caller's cancel flag may have changed when this returns; the other two setters
// work the same way.
void CSearchPrompt::SetStateText(const wxString& text) {
    m_stateText = text;
    UpdateFields();
    PumpMessages();
}

void CSearchPrompt::SetCountyText(const wxString& text) {
    m_countyText = text;
    UpdateFields();
    PumpMessages();
}

void CSearchPrompt::SetAgencyText(const wxString& text) {
    m_agencyText = text;
    UpdateFields();
    PumpMessages();
}

void CSearchPrompt::PumpMessages() {
    if (!wxTheApp)
        return;
    wxTheApp->ProcessPendingEvents();
    // The argument makes a nested call return quietly when a yield is already in progress, where a
    // plain Yield() would complain.
    wxTheApp->Yield(true);
}

// Can be called repeatedly: the flag is cleared on the first call. The weak reference becomes null
// if the owner is destroyed first, and then there is nothing to enable.
void CSearchPrompt::ReenableOwner() {
    if (m_disabledOwner && m_owner)
        m_owner->Enable();
    m_disabledOwner = false;
}

// The owner is enabled before the window goes; on Windows, activation could otherwise pass to
// another application. Destroy() deletes a top-level window later, at idle time, so m_open is
// cleared for calls that arrive in between.
void CSearchPrompt::DestroyPrompt() {
    ReenableOwner();
    m_open = false;
    Destroy();
}
