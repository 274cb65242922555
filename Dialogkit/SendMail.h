// "Send File to Tech Support": e-mails the current radio file, and the setting file when there is one, to
// technical support over SMTP.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include "Platform/Types.h"
#include "Sheetbase/SendMailLink.h"

class wxTextCtrl;

inline constexpr UINT kSendMailDialogId = 1012;

// Where the mail goes and how: settings of the installation, empty until they are set up. The SMTP password
// lives in the secret store under kSupportMailSecretService and the user name.
inline constexpr const char* kSupportMailKey = "Software\\Vantrel V5\\Wavesmith\\SupportMail";
inline constexpr const char* kSupportMailSecretService = "Vantrel V5 support mail";

class CSendMail : public wxDialog, public sheetbase::ISendMailDialog {
public:
    explicit CSendMail(HWND parent);
    ~CSendMail() override;

    // The window that answers UM_GET_VERSION_STRING: the radio view.
    void SetMyParent(HWND parent) override { m_hMyParent = parent; }
    void SetRadioFile(const wxString& path) override { m_strRadioFile = path; }
    void SetSettingsFile(const wxString& path) override { m_strSettingsFile = path; }
    // Runs the dialog with the language module's template: IDOK once the mail went, else IDCANCEL.
    int DoModal() override;

    // The mail as it goes out, for a given sender, reason and version text.
    struct Message {
        wxString subject;
        wxString body;
        wxString from;
        wxString to;
        std::vector<wxString> attachments;
    };
    Message Compose(const wxString& from, const wxString& reason, const wxString& version) const;

    // Where a server setting sends the mail: a host name gives SMTP over TLS on port 465; a URL may name
    // another port. Empty when the setting is empty or would send in the clear to another machine.
    static wxString ServerUrl(const wxString& setting);

private:
    void OnInitDialog();
    void OnSend(wxCommandEvent& event);
    // Sends the message; false with the reason in error.
    bool Send(const Message& message, wxString& error) const;

    HWND m_hParent;
    HWND m_hMyParent = nullptr;
    wxString m_strRadioFile;
    wxString m_strSettingsFile;
    wxTextCtrl* m_from = nullptr;
    wxTextCtrl* m_reason = nullptr;
};
