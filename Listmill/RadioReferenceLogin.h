// The RadioReference search dialog, which asks for the state, the county and the account and has the view
// check the account before it closes, and the progress prompt shown while the view walks the directory.
#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "Listmill/RadioReferenceTables.h"
#include "Platform/Types.h"

class CRadioReferenceView;
class wxChoice;
class wxTextCtrl;

inline constexpr UINT kLoginDialogId = 1021;
inline constexpr UINT kSearchPromptId = 1051;

// Control ids of the search dialog.
inline constexpr int IDC_RR_NOT_REGISTERED = 1026;
inline constexpr int IDC_RR_REGISTER_LINK = 1038;
inline constexpr int IDC_RR_STATE = 1041;
inline constexpr int IDC_RR_COUNTY = 1043;
inline constexpr int IDC_RR_USER_LABEL = 1003;
inline constexpr int IDC_RR_USER = 1005;
inline constexpr int IDC_RR_PASSWORD_LABEL = 1008;
inline constexpr int IDC_RR_PASSWORD = 1010;
// Control ids of the prompt.
inline constexpr int IDC_RR_PROMPT_STATE = 1069;
inline constexpr int IDC_RR_PROMPT_COUNTY = 1070;
inline constexpr int IDC_RR_PROMPT_AGENCY = 1071;

// Where the password is kept in the keyring: this service, the user id as the account.
inline constexpr const char* kPasswordService = "Vantrel V5 RadioReference";

class CRadioReferenceLogin : public wxDialog {
public:
    explicit CRadioReferenceLogin(wxWindow* parent);
    ~CRadioReferenceLogin() override;

    // Runs the dialog for the view that will search: IDOK after a successful account check, IDCANCEL when
    // the user cancels.
    int DoModal(CRadioReferenceView* view);

    // Refills the county list for the state at that index of the state list and selects the county at
    // countyIndex (none when there is no such item).
    void FillCountyList(int stateIndex, int countyIndex);
    static const rrtables::CountyRow* GetCountyTable(uint32_t stateId) {
        return rrtables::GetCountyTable(stateId);
    }

    wxChoice* GetStateList() const { return m_stateList; }
    wxChoice* GetCountyList() const { return m_countyList; }

private:
    void CreateControls();
    void OnInitDialog();
    void OnOK();

    wxWindow* m_parentWindow;
    CRadioReferenceView* m_view = nullptr;
    int m_stateId = 0;
    int m_countyId = -1;
    wxString m_userId;
    wxString m_password;
    wxChoice* m_stateList = nullptr;
    wxChoice* m_countyList = nullptr;
    wxTextCtrl* m_userEdit = nullptr;
    wxTextCtrl* m_passwordEdit = nullptr;
};

class CSearchPrompt : public wxDialog {
public:
    CSearchPrompt();
    ~CSearchPrompt() override;

    // Shows the prompt modelessly over its owner, which it disables while it is shown; Cancel sets
    // *cancelEvent. False when the prompt could not be made (the owner is enabled again).
    bool OpenPrompt(wxWindow* parent, bool* cancelEvent);
    void SetStateText(const wxString& text);
    void SetCountyText(const wxString& text);
    void SetAgencyText(const wxString& text);
    // Handles every event waiting, so that the windows repaint and Cancel can be pressed.
    void PumpMessages();
    // Enables the owner again and destroys the window (the toolkit then deletes the prompt).
    void DestroyPrompt();
    bool IsOpen() const { return m_open; }

private:
    void UpdateFields();
    void ReenableOwner();
    void OnCancel();

    wxString m_agencyText;
    wxString m_countyText;
    wxString m_stateText;
    wxWeakRef<wxWindow> m_owner;
    bool m_disabledOwner = false;
    bool* m_cancelEvent = nullptr;
    bool m_open = false;
};
