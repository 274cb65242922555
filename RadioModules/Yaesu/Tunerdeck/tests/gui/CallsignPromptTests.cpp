// The call-sign prompt: what the field takes of typed characters, OK only with a call sign, and the field
// as the radio stores it.
#include <cstring>
#include <memory>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/CallsignPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"

using tunerdeck::Ftm300DocumentData;
namespace record = tunerdeck::record;

namespace {

void Type(wxTextCtrl* edit, const wxString& text) {
    for (const wxUniChar c : text) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_uniChar = static_cast<wxChar>(c.GetValue());
        key.m_keyCode = static_cast<int>(c.GetValue());
        key.SetEventObject(edit);
        edit->ProcessWindowEvent(key);
    }
}

struct Seen {
    wxString title;
    wxString typed;
    bool okWhileEmpty = true;
    bool okWithText = false;
};

class TypeAndAnswer : public wxExpectModalBase<CCallsignPrompt> {
public:
    TypeAndAnswer(Seen& seen, wxString text, int button)
        : seen_(seen), text_(std::move(text)), button_(button) {}

protected:
    int OnInvoked(CCallsignPrompt* dlg) const override {
        seen_.title = dlg->GetTitle();
        auto* edit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(dlg, kCallsignEditId));
        wxWindow* ok = plat::GetDlgItem(dlg, IDOK);
        EXPECT_TRUE(edit && ok);
        if (!edit || !ok)
            return wxID_CANCEL;
        seen_.okWhileEmpty = ok->IsEnabled();
        Type(edit, text_);
        seen_.typed = edit->GetValue();
        seen_.okWithText = ok->IsEnabled();
        if (button_ == wxID_OK) {
            wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
            press.SetEventObject(ok);
            ok->ProcessWindowEvent(press);
            return dlg->GetReturnCode();
        }
        return wxID_CANCEL;
    }

private:
    Seen& seen_;
    wxString text_;
    int button_;
};

} // namespace

TEST(CallsignPrompt, TypedCharactersAreUpperCasedAndOnlyCallSignCharactersKept) {
    struct {
        wxChar typed;
        wxChar taken;
    } cases[] = {{'a', 'A'}, {'Z', 'Z'}, {'7', '7'}, {'-', '-'}, {'/', '/'},          {' ', ' '},
                 {'#', 0},   {'.', 0},   {'_', 0},   {0xE9, 0},  {WXK_BACK, WXK_BACK}};
    for (const auto& c : cases)
        EXPECT_EQ(CCallsignPrompt::FilterCharacter(c.typed), c.taken) << static_cast<int>(c.typed);
}

TEST(CallsignPrompt, OkStoresTheCallSignPaddedWithFFAndCancelLeavesTheFieldAlone) {
    plat::ResourceModuleGuard resources(&tunerdeck::Ftm300ModuleResources());
    auto data = std::make_unique<Ftm300DocumentData>();
    BYTE* field = data->radioSettings + record::kCallsign;
    std::memset(field, 0xFF, record::kCallsignSize);

    Seen seen;
    int rc = 0;
    wxTEST_DIALOG(rc = CCallsignPrompt::AskCallsign(nullptr, *data),
                  TypeAndAnswer(seen, "ab-1/x", wxID_CANCEL));
    EXPECT_EQ(rc, IDCANCEL);
    EXPECT_EQ(field[0], 0xFF);

    wxTEST_DIALOG(rc = CCallsignPrompt::AskCallsign(nullptr, *data),
                  TypeAndAnswer(seen, "ab-1#/.x", wxID_OK));
    EXPECT_EQ(rc, IDOK);
    EXPECT_EQ(seen.title, "Callsign Required");
    EXPECT_FALSE(seen.okWhileEmpty);
    EXPECT_TRUE(seen.okWithText);
    EXPECT_EQ(seen.typed, "AB-1/X");
    const BYTE expected[] = {0x41, 0x42, 0x2D, 0x31, 0x2F, 0x58, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(field, expected, sizeof expected), 0);

    // At most ten characters.
    wxTEST_DIALOG(rc = CCallsignPrompt::AskCallsign(nullptr, *data),
                  TypeAndAnswer(seen, "abcdefghijkl", wxID_OK));
    EXPECT_EQ(seen.typed, "ABCDEFGHIJ");
    EXPECT_EQ(std::memcmp(field, "ABCDEFGHIJ", 10), 0);
}
