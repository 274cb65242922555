// Find, go to channel and the channel editor: what each sends its view, and from which module each takes
// its template.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "Dialogkit/FindDialogs.h"
#include "Dialogkit/ResourceSwitch.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Respack/Respack.h"
#include "Sheetbase/StdMemory.h"
#include "testing/DialogAnswerer.h"

namespace {

using dktest::Click;
using dktest::FakeView;
using dktest::Sent;
using suitetest::DialogAnswerer;

std::vector<wxString> Items(wxChoice* choice) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        out.push_back(choice->GetString(i));
    return out;
}

// The view answers the active column's title with `title` (when not empty).
void AnswerTitle(FakeView& view, const wxString& title) {
    view.answer = [title](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message != UM_GET_ACTIVE_COLUMN_HEADER || title.empty())
            return 0;
        plat::WriteUtf16(reinterpret_cast<char16_t*>(buffer), size, title);
        return static_cast<LRESULT>(title.length());
    };
}

TEST(Find, OffersTheNamesAfterTheFirstAndSendsTheChosenColumnAndText) {
    wchar_t n0[] = L"Channel Number", n1[] = L"Receive Frequency", n2[] = L"Name";
    wchar_t* names[] = {n0, n1, n2};
    FakeView view;
    AnswerTitle(view, "Name");
    wxString findText;
    CFind dlg(view.GetSafeHwnd());
    dlg.InitComboStrings(names, 3);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* lookIn = dynamic_cast<wxChoice*>(plat::GetDlgItem(d, 1015));
        auto* edit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1014));
        if (!lookIn || !edit)
            return wxID_ABORT;
        EXPECT_EQ(d->GetTitle(), "Find");
        EXPECT_EQ(Items(lookIn), (std::vector<wxString>{"Receive Frequency", "Name"}));
        EXPECT_EQ(lookIn->GetStringSelection(), "Name"); // the view's active column
        edit->ChangeValue("WX1ABC");
        Click(d, wxID_OK);
        // The text is copied by the view during the call; read it there.
        return dktest::ResultOf(d);
    });
    view.answer = [inner = view.answer, &findText](UINT message, WPARAM w, LPARAM l) -> LRESULT {
        if (message == UM_FIND)
            findText = plat::ReadUtf16(reinterpret_cast<const char16_t*>(l), 255);
        return inner(message, w, l);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const std::vector<Sent> finds = view.Of(UM_FIND);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0].wParam, 2u); // "Name" is the caller's third name
    EXPECT_EQ(findText, "WX1ABC");
    const std::vector<Sent> asks = view.Of(UM_GET_ACTIVE_COLUMN_HEADER);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].wParam, 49u);
}

TEST(Find, SelectsTheLastExactMatchOrTheFirstName) {
    wchar_t n0[] = L"Channel Number", n1[] = L"Name", n2[] = L"Mode", n3[] = L"Name", n4[] = L"name";
    wchar_t* names[] = {n0, n1, n2, n3, n4};
    const struct {
        const char* title;
        int selected;
    } cases[] = {{"Name", 2}, {"Mode", 1}, {"NAME", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        FakeView view;
        AnswerTitle(view, c.title);
        CFind dlg(view.GetSafeHwnd());
        dlg.InitComboStrings(names, 5);
        int selected = -2;
        DialogAnswerer answer([&](wxDialog* d) -> int {
            if (auto* lookIn = dynamic_cast<wxChoice*>(plat::GetDlgItem(d, 1015)))
                selected = lookIn->GetSelection();
            return wxID_CANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(selected, c.selected);
        EXPECT_TRUE(view.Of(UM_FIND).empty()); // Cancel sends nothing
    }
}

TEST(Find, TheTextIsNoLongerThanTheMessageCarries) {
    wchar_t n0[] = L"Channel Number", n1[] = L"Name";
    wchar_t* names[] = {n0, n1};
    FakeView view;
    size_t length = 0;
    view.answer = [&](UINT message, WPARAM, LPARAM l) -> LRESULT {
        if (message == UM_FIND)
            length = plat::ReadUtf16(reinterpret_cast<const char16_t*>(l), 1000).length();
        return 0;
    };
    CFind dlg(view.GetSafeHwnd());
    dlg.InitComboStrings(names, 2);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* edit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1014));
        if (!edit)
            return wxID_ABORT;
        // Typing stops at what the message carries.
        edit->WriteText(wxString('x', 254));
        edit->WriteText("y");
        EXPECT_EQ(edit->GetValue().length(), 254u);
        Click(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(length, 254u);
    EXPECT_EQ(view.Of(UM_FIND).at(0).wParam, 1u);
}

TEST(GotoChannel, SendsTheRowOfANumberInRangeAndClosesEitherWay) {
    const struct {
        int first, last;
        const char* typed;
        LPARAM row; // 0: nothing sent
    } cases[] = {
        {0, 999, "0", 1},        {0, 999, "999", 1000}, {0, 999, "1000", 0}, {1, 1000, "1", 1},
        {1, 1000, "1000", 1000}, {1, 1000, "", 0},      {1, 1000, "0", 0},   {1, 1000, "1001", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%d..%d '%s'", c.first, c.last, c.typed).utf8_string());
        FakeView view;
        CGotoChannel dlg(c.first, c.last, view.GetSafeHwnd());
        DialogAnswerer answer([&](wxDialog* d) -> int {
            auto* edit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1013));
            if (!edit)
                return wxID_ABORT;
            EXPECT_EQ(d->GetTitle(), "Goto Channel");
            edit->ChangeValue(c.typed);
            Click(d, wxID_OK);
            return dktest::ResultOf(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        const std::vector<Sent> sent = view.Of(UM_GOTO_CHANNEL);
        if (c.row == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].wParam, 0u);
            EXPECT_EQ(sent[0].lParam, c.row);
        }
    }
}

TEST(GotoChannel, TheFieldTakesFourDigitsAndCancelSendsNothing) {
    FakeView view;
    CGotoChannel dlg(1, 1000, view.GetSafeHwnd());
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* edit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1013));
        if (!edit)
            return wxID_ABORT;
        edit->ChangeValue("");
        edit->WriteText("1234");
        edit->WriteText("5");
        EXPECT_EQ(edit->GetValue(), "1234");
        auto* validator = dynamic_cast<wxTextValidator*>(edit->GetValidator());
        EXPECT_TRUE(validator && validator->HasFlag(wxFILTER_DIGITS));
        return wxID_CANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(view.sent.empty());
}

TEST(MemoryEditor, TellsItsOwnerWhenItClosesAndWhenItsWindowGoes) {
    FakeView view;
    {
        CMemoryEditor dlg(view.GetSafeHwnd());
        DialogAnswerer answer([&](wxDialog* d) -> int {
            EXPECT_EQ(d->GetTitle(), "Dialog");
            Click(d, wxID_OK);
            return dktest::ResultOf(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 1u);
    }
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 2u);

    // Cancel closes without a notice; the window going still gives one.
    view.sent.clear();
    {
        CMemoryEditor dlg(view.GetSafeHwnd());
        DialogAnswerer answer([](wxDialog*) { return wxID_CANCEL; });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(view.sent.empty());
    }
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 1u);
}

TEST(MemoryEditor, InitShowsItModelesslyAndTheCloseBoxNotifies) {
    FakeView view;
    StdMemory record{};
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* editor = new CMemoryEditor("ignored", view.GetSafeHwnd());
    EXPECT_EQ(editor->DoModal(), -1); // no template is set for this one
    ASSERT_TRUE(editor->Init(&record, nullptr, 3, 4, L"Channel 12"));
    EXPECT_TRUE(editor->IsShown());
    EXPECT_FALSE(editor->IsModal());
    EXPECT_EQ(editor->GetTitle(), "Channel 12");
    editor->Close();
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 1u);
    delete editor;
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 2u);
    frame->Destroy();
}

} // namespace
