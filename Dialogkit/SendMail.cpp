/*
 * Runs the mail dialog and sends its message with libcurl. OnSend checks the two fields, asks the
 * window in m_hMyParent for the version, lets Compose build the message and hands it to Send,
 * which finishes the whole transfer before it returns. The mail settings are read from the
 * registry at each use, so a change counts at the next send; the password comes from the secret
 * store. The file paths and m_hMyParent have to be set before the user presses Send.
 */
#include "Dialogkit/SendMail.h"

#include <initializer_list>
#include <memory>
#include <string_view>

#include <curl/curl.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Dialogkit/ResourceSwitch.h"
#include "Platform/Http.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/SecretStore.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"

namespace {

constexpr int kFromEdit = 1015;
constexpr int kReasonEdit = 1016;
constexpr int kSendButton = 1014;
constexpr int kToText = 1017;

constexpr UINT IDS_MAIL_ERROR = 4028;
constexpr UINT IDS_INVALID = 4030;
constexpr UINT IDS_REQUIRED = 4031;
constexpr UINT IDS_ENTER_ADDRESS = 4032;
constexpr UINT IDS_BAD_ADDRESS = 4033;
constexpr UINT IDS_ENTER_REASON = 4034;

// Longest sender and reason taken from the fields; OnSend drops what goes beyond them without a
// message.
constexpr size_t kMaxFrom = 255;
constexpr size_t kMaxReason = 1023;
constexpr size_t kVersionBuffer = 256;
constexpr long kConnectTimeoutMs = 30000;

struct Settings {
    wxString address;
    wxString server;
    wxString user;
};

Settings ReadSettings() {
    plat::Registry& registry = plat::Registry::User();
    // A missing value reads as empty: Send takes that as not set up for the address and the
    // server, and as no log-in for the user.
    return {registry.ReadString(kSupportMailKey, "Address").value_or(wxString()),
            registry.ReadString(kSupportMailKey, "Server").value_or(wxString()),
            registry.ReadString(kSupportMailKey, "User").value_or(wxString())};
}

// A header value: as it is when plain ASCII, else an encoded word.
std::string HeaderText(const wxString& text) {
    const std::string utf8 = text.utf8_string();
    bool ascii = true;
    // Control characters fail the test as well, so a tab also leads to the encoded form.
    for (unsigned char c : utf8)
        ascii = ascii && c >= 32 && c < 127;
    if (ascii)
        return utf8;
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "=?UTF-8?B?";
    // Three bytes make four base64 digits, with = for each byte missing at the end. For é the
    // bytes C3 A9 fill v as C3A900, whose six-bit groups 48, 58 and 36 give w6k; the absent third
    // byte gives =, so the word holds w6k=.
    for (size_t i = 0; i < utf8.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(utf8[i]) << 16) |
                           (i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) << 8 : 0) |
                           (i + 2 < utf8.size() ? static_cast<unsigned char>(utf8[i + 2]) : 0);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < utf8.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < utf8.size() ? digits[v & 63] : '=';
    }
    return out + "?=";
}

// The pieces end to end (built by appending: GCC 12 warns wrongly on chains of string additions).
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces)
        out.append(p.data(), p.size());
    return out;
}

// A header line must not carry a line break that would start another header.
wxString OneLine(wxString text) {
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    return text;
}

} // namespace

CSendMail::CSendMail(HWND parent) : m_hParent(parent) {}

CSendMail::~CSendMail() = default;

wxString CSendMail::ServerUrl(const wxString& setting) {
    wxString s = setting;
    s.Trim(true).Trim(false);
    if (s.empty())
        return wxString();
    // A bare host name such as mailhost gets the TLS scheme and port 465 here; a setting that has
    // a scheme keeps what it says about the port.
    if (!s.Contains("://"))
        return "smtps://" + s + ":465";
    if (s.StartsWith("smtps://"))
        return s;
    // Plain SMTP would carry the password in the clear: only to this machine.
    wxString rest;
    // A scheme other than smtps or smtp ends in the empty result, which Send reports as no server
    // set up.
    if (!s.StartsWith("smtp://", &rest))
        return wxString();
    wxString host =
        rest.StartsWith("[") ? rest.BeforeFirst(']') + "]" : rest.BeforeFirst('/').BeforeFirst(':');
    if (host == "127.0.0.1" || host == "localhost" || host == "[::1]")
        return s;
    return wxString();
}

int CSendMail::DoModal() {
    // Has to stand before LoadTemplate and last until ShowModal returns, so that the module chosen
    // for this template is current while the dialog is created and runs.
    dialogkit::ResourceSwitch resources(kSendMailDialogId);
    if (!dialogkit::LoadTemplate(this, dialogkit::ParentOf(m_hParent), kSendMailDialogId))
        return -1;
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

void CSendMail::OnInitDialog() {
    // A control missing from the template leaves its pointer null; OnSend then reads an empty
    // field and asks for the entry.
    m_from = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kFromEdit));
    m_reason = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kReasonEdit));
    // The support address once it is set up; until then the line keeps its "Tech Support".
    const wxString address = ReadSettings().address;
    if (auto* to = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, kToText)); to && !address.empty())
        to->SetLabel(address);
    if (wxWindow* send = plat::GetDlgItem(this, kSendButton))
        send->Bind(wxEVT_BUTTON, &CSendMail::OnSend, this);
}

CSendMail::Message CSendMail::Compose(const wxString& from, const wxString& reason,
                                      const wxString& version) const {
    Message m;
    m.subject = "Requested file from radio: " + version;
    // The edit box ends its lines with a bare line feed, which mail servers refuse: lines end in CR LF.
    wxString lines = reason;
    // Existing pairs are first reduced to a line feed; replacing line feeds directly would turn CR
    // LF into CR CR LF.
    lines.Replace("\r\n", "\n");
    lines.Replace("\n", "\r\n");
    m.body = "This is an auto generated email that was generated for the following reason:\r\n " + lines +
             "\r\n\r\nFrom: " + from;
    m.from = from;
    m.to = ReadSettings().address;
    // The radio file is attached unconditionally, so a path that cannot be read makes Send fail;
    // the settings file is optional.
    m.attachments.push_back(m_strRadioFile);
    if (!m_strSettingsFile.empty())
        m.attachments.push_back(m_strSettingsFile);
    return m;
}

void CSendMail::OnSend(wxCommandEvent&) {
    wxBusyCursor wait;
    // Zero-filled, so the version is an empty, terminated text when nothing is written to it. The
    // message carries the size in characters, not bytes.
    char16_t version[kVersionBuffer] = {};
    ::SendMessage(m_hMyParent, UM_GET_VERSION_STRING, kVersionBuffer, reinterpret_cast<LPARAM>(version));
    const wxString from = m_from ? m_from->GetValue().Left(kMaxFrom) : wxString();
    if (from.empty()) {
        ::MessageBox(GetResString(IDS_ENTER_ADDRESS), GetResString(IDS_REQUIRED), MB_OK);
        return;
    }
    if (!from.Contains("@")) {
        ::MessageBox(GetResString(IDS_BAD_ADDRESS), GetResString(IDS_INVALID), MB_OK);
        return;
    }
    const wxString reason = m_reason ? m_reason->GetValue().Left(kMaxReason) : wxString();
    if (reason.empty()) {
        ::MessageBox(GetResString(IDS_ENTER_REASON), GetResString(IDS_REQUIRED), MB_OK);
        return;
    }
    wxString error;
    // Returning without EndDialog keeps the dialog and its entries, so the user can correct them
    // or try again.
    if (!Send(Compose(from, reason, plat::ReadUtf16(version, kVersionBuffer)), error)) {
        ::MessageBox(error, GetResString(IDS_MAIL_ERROR), MB_OK);
        return;
    }
    ::MessageBox("Mail Sent!", "Success", MB_OK);
    dialogkit::EndDialog(this, wxID_OK);
}

bool CSendMail::Send(const Message& message, wxString& error) const {
    const Settings settings = ReadSettings();
    const wxString url = ServerUrl(settings.server);
    if (url.empty() || settings.address.empty()) {
        error = "No mail server is set up for sending to technical support.";
        return false;
    }
    wxString password;
    // Without a user name the store is not asked and no log-in is set. A failed lookup does not
    // stop the sending: the log-in then goes on with an empty password.
    if (!settings.user.empty() &&
        plat::Secrets().Lookup(kSupportMailSecretService, settings.user, password) != plat::SecretStatus::Ok)
        password.clear();
    if (!plat::HttpAvailable()) {
        error = "The mail client could not be started.";
        return false;
    }
    // Declared ahead of the lists and the mime tree, so the handle is destroyed after them.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = "The mail client could not be started.";
        return false;
    }
    CURL* c = curl.get();
    // Starts empty, which lets the error path tell whether libcurl wrote a message.
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string urlText = url.utf8_string();
    const std::string user = settings.user.utf8_string();
    const std::string pass = password.utf8_string();
    const std::string sender = OneLine(message.from).utf8_string();
    const std::string support = OneLine(message.to).utf8_string();
    const std::string from = Join({"<", sender, ">"});
    const std::string to = Join({"<", support, ">"});
    curl_easy_setopt(c, CURLOPT_URL, urlText.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    if (!user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl keeps the pointer instead of copying the list, so the recipients, like the headers
    // and the mime tree below, must live until curl_easy_perform has returned.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(curl_slist_append(nullptr, to.c_str()),
                                                                  curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    // Delivery follows the envelope addresses set above; these lines are what the recipient's mail
    // program shows.
    const std::string headerLines[] = {
        Join({"Subject: ", HeaderText(OneLine(message.subject))}),
        Join({"From: ", sender}),
        Join({"To: Tech Support <", support, ">"}),
        Join({"Reply-To: ", sender}),
    };
    curl_slist* rawHeaders = nullptr;
    for (const std::string& h : headerLines)
        rawHeaders = curl_slist_append(rawHeaders, h.c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(rawHeaders, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(c), curl_mime_free);
    // The text goes in as the first part, ahead of the files, so it is read as the message itself.
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const std::string body = message.body.utf8_string();
    curl_mime_data(text, body.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(text, "text/plain; charset=UTF-8");
    for (const wxString& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // A failure here ends the attempt before a connection is made, so no mail goes out lacking
        // one of its files.
        if (curl_mime_filedata(part, path.utf8_string().c_str()) != CURLE_OK) {
            error = "The file to attach cannot be read: " + path;
            return false;
        }
        // Base64 carries binary content through servers that expect lines of text.
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // Runs the whole exchange on the calling thread; the dialog does not respond until it ends.
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        // The buffer holds the more exact reason; the general text for the code stands in when it
        // was left empty.
        error = wxString::FromUTF8(*errorText ? errorText : curl_easy_strerror(code));
        return false;
    }
    return true;
}
