// The support mail: what it checks before sending, the mail a loopback SMTP server receives, and failures.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Dialogkit/SendMail.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/SecretStore.h"
#include "testing/DialogAnswerer.h"
#include "testing/MemorySecretStore.h"
#include "testing/SmtpServer.h"
#include "testing/TestEnv.h"

namespace {

using dktest::Click;
using dktest::FakeView;
using suitetest::DialogAnswerer;

// The view's version text.
void AnswerVersion(FakeView& view, const wxString& version) {
    // The text is captured by value, since the view asks for it only when the mail is sent. Other
    // messages get 0, and the 1 for this one says that the text was written, not how long it is.
    view.answer = [version](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message != UM_GET_VERSION_STRING)
            return 0;
        plat::WriteUtf16(reinterpret_cast<char16_t*>(buffer), size - 1, version);
        return 1;
    };
}

std::string WriteFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    // Binary mode keeps the bytes as given on every platform. The unnamed stream is closed at the
    // end of this statement, so the file is complete when its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class SupportMail : public testing::Test {
protected:
    // Runs before each test, so a test may delete or change these settings without harming the
    // next. The members below are already built by then: the server has its address, and the
    // password goes into the memory store.
    void SetUp() override {
        plat::Registry& r = plat::Registry::User();
        r.WriteString(kSupportMailKey, "Address", "support@example.com");
        r.WriteString(kSupportMailKey, "Server", wxString::FromUTF8(server.Url()));
        r.WriteString(kSupportMailKey, "User", "mailer");
        // The password is filed in the secret store under the same user name that stands in the
        // registry; the two have to match for the login to find it.
        plat::Secrets().Store(kSupportMailSecretService, "mailer", "s3cret");
        folder = suitetest::MakeTempDir("mail");
        radioFile = WriteFile(folder, "My radio.FTM300", "RADIO-BYTES");
    }

    // Runs the dialog: fills the fields, presses Send and hands back the dialog's result.
    int Run(const wxString& from, const wxString& reason, const std::string& settingFile = "") {
        CSendMail dlg(nullptr);
        dlg.SetMyParent(view.GetSafeHwnd());
        dlg.SetRadioFile(wxString::FromUTF8(radioFile));
        if (!settingFile.empty())
            dlg.SetSettingsFile(wxString::FromUTF8(settingFile));
        DialogAnswerer answer([&](wxDialog* d) -> int {
            auto* fromEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1015));
            auto* reasonEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1016));
            if (!fromEdit || !reasonEdit)
                return wxID_ABORT;
            EXPECT_EQ(d->GetTitle(), "Send File to Tech Support");
            // The support address, or the name until one is set up.
            const wxString address =
                plat::Registry::User().ReadString(kSupportMailKey, "Address").value_or("");
            EXPECT_EQ(dynamic_cast<wxStaticText*>(plat::GetDlgItem(d, 1017))->GetLabel(),
                      address.empty() ? wxString("Tech Support") : address);
            suitetest::TypeKeys(fromEdit, from);
            // The reason may run over lines: Enter starts a new one and sends nothing yet.
            const wxArrayString lines = wxSplit(reason, '\n', '\0');
            for (size_t i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    suitetest::PressKey(reasonEdit, WXK_RETURN);
                suitetest::TypeKeys(reasonEdit, lines[i]);
            }
            // Shows that Enter put a line break into the field and did not press Send, before Send
            // is really clicked.
            EXPECT_EQ(reasonEdit->GetValue(), reason);
            Click(d, 1014);
            return dktest::ResultOf(d);
        });
        return dlg.DoModal();
    }

    // Declared first, so it is in place before anything else in the fixture is built and goes
    // last, after the server and the view.
    plat::ScopedSecretStore secrets{std::make_unique<suitetest::MemorySecretStore>()};
    suitetest::LoopbackSmtpServer server;
    FakeView view;
    std::string folder;
    std::string radioFile;
};

TEST_F(SupportMail, TheSenderAndTheReasonAreCheckedFirst) {
    const struct {
        const char* from;
        const char* reason;
        const char* text;
        const char* caption;
    } cases[] = {
        {"", "it crashed", "Please enter a valid email address.", "Required"},
        {"ham.example.com", "", "Invalid email address.", "Invalid"}, // before the reason is looked at
        {"ham@example.com", "", "Please enter a reason.", "Required"},
    };
    // Each case has its own message box script, so the call count starts at zero. Exactly one box
    // per case shows that checking stops at the first failure: the second case has neither a valid
    // address nor a reason, and only the address is reported.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_EQ(Run(c.from, c.reason), IDCANCEL); // the dialog stayed open until it was closed
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.text);
        EXPECT_EQ(boxes.Calls()[0].caption, c.caption);
    }
    EXPECT_TRUE(server.Mails().empty());
}

TEST_F(SupportMail, TheMailCarriesTheRadioFileToSupport) {
    AnswerVersion(view, "FTM-300 V1.00");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(Run("ham@example.com", "Channels vanish\nafter a read"), IDOK);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Mail Sent!");
    EXPECT_EQ(boxes.Calls()[0].caption, "Success");
    const auto mails = server.Mails();
    // Stops the test when no mail came, since the next line takes the first element.
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_EQ(m.user, "mailer");
    EXPECT_EQ(m.password, "s3cret");
    EXPECT_EQ(m.from, "ham@example.com");
    EXPECT_EQ(m.to, std::vector<std::string>{"support@example.com"});
    EXPECT_NE(m.data.find("Subject: Requested file from radio: FTM-300 V1.00\r\n"), std::string::npos);
    EXPECT_NE(m.data.find("To: Tech Support <support@example.com>"), std::string::npos);
    EXPECT_NE(m.data.find("Reply-To: ham@example.com"), std::string::npos);
    // The reason stands after a single space, and the line break typed in the dialog has become
    // the CR LF that mail needs.
    EXPECT_NE(m.data.find("generated for the following reason:\r\n Channels vanish\r\nafter a "
                          "read\r\n\r\nFrom: ham@example.com"),
              std::string::npos);
    EXPECT_NE(m.data.find("filename=\"My radio.FTM300\""), std::string::npos);
    EXPECT_NE(m.data.find("UkFESU8tQllURVM="), std::string::npos); // the file, base64
    // The search starts just after the first mention of the radio file's name, so an attachment
    // header found there would belong to a second file.
    EXPECT_EQ(m.data.find("Content-Disposition: attachment", m.data.find("My radio.FTM300") + 1),
              std::string::npos); // one attachment only
}

TEST_F(SupportMail, TheSettingFileGoesTooWhenThereIsOne) {
    const std::string settings = WriteFile(folder, "Home.rsf", "SETTINGS");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(Run("ham@example.com", "Menus", settings), IDOK);
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].data.find("filename=\"My radio.FTM300\""), std::string::npos);
    EXPECT_NE(mails[0].data.find("filename=\"Home.rsf\""), std::string::npos);
}

TEST_F(SupportMail, ARefusalIsShownAndTheDialogStaysOpen) {
    // 550 is SMTP's permanent refusal. The server gives it for the recipient, so the mail fails
    // after the connection was made and nothing is delivered.
    server.SetRecipientReply(550);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(Run("ham@example.com", "Menus"), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Mail Error");
    // The text depends on how the sending failed, so only its presence is checked; the caption is
    // fixed.
    EXPECT_FALSE(boxes.Calls()[0].text.empty());
    EXPECT_TRUE(server.Mails().empty());

    // No server or no address set up: said so, nothing sent.
    for (const char* missing : {"Server", "Address"}) {
        SCOPED_TRACE(missing);
        // With the address gone, Run expects the label to fall back to "Tech Support". SetUp
        // writes both values again for the next test.
        plat::Registry::User().DeleteValue(kSupportMailKey, missing);
        plat::ScriptedMessageBoxes again;
        again.Answer(IDOK);
        EXPECT_EQ(Run("ham@example.com", "Menus"), IDCANCEL);
        ASSERT_EQ(again.Calls().size(), 1u);
        EXPECT_EQ(again.Calls()[0].text, "No mail server is set up for sending to technical support.");
        EXPECT_EQ(again.Calls()[0].caption, "Mail Error");
    }
    EXPECT_TRUE(server.Mails().empty());
}

TEST(SupportMailMessage, SubjectBodyAndAttachments) {
    CSendMail dlg(nullptr);
    dlg.SetRadioFile("/tmp/a.FTM300");
    // Compose works without a window, a server or the files themselves, so it is tested directly.
    // An empty version leaves the subject ending after the colon and space.
    CSendMail::Message m = dlg.Compose("ham@example.com", "why", "");
    EXPECT_EQ(m.subject, "Requested file from radio: ");
    EXPECT_EQ(m.body, "This is an auto generated email that was generated for the following reason:\r\n why"
                      "\r\n\r\nFrom: ham@example.com");
    EXPECT_EQ(m.attachments, std::vector<wxString>{"/tmp/a.FTM300"});
    // Lines of the reason end as mail lines must.
    EXPECT_EQ(dlg.Compose("a@b", "one\ntwo\r\nthree", "").body,
              "This is an auto generated email that was generated for the following reason:\r\n one\r\ntwo"
              "\r\nthree\r\n\r\nFrom: a@b");
    dlg.SetSettingsFile("/tmp/b.rsf");
    // The radio file set earlier is still there, and the settings file is added to it, which makes
    // two.
    EXPECT_EQ(dlg.Compose("a@b", "c", "v").attachments.size(), 2u);
}

// A bare host name gets smtps and port 465, with blanks around it dropped. Plain smtp is kept only
// for the loopback address; an empty result means that the setting is refused.
// "127.0.0.1.example.com" only begins like the loopback address, so the whole host has to be
// compared.
TEST(SupportMailMessage, TheServerSettingNeverSendsInTheClearToAnotherMachine) {
    const struct {
        const char* setting;
        const char* url;
    } cases[] = {
        {"mail.example.com", "smtps://mail.example.com:465"},
        {" mail.example.com ", "smtps://mail.example.com:465"},
        {"smtps://mail.example.com:2465", "smtps://mail.example.com:2465"},
        {"smtp://mail.example.com", ""},
        {"smtp://127.0.0.1:2525", "smtp://127.0.0.1:2525"},
        {"smtp://127.0.0.1.example.com:25", ""},
        {"ftp://mail.example.com", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSendMail::ServerUrl(c.setting), c.url) << c.setting;
}

} // namespace
