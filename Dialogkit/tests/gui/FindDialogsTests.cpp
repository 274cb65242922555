// Find, go to channel and the channel editor as the user meets them: shown, typed into, confirmed with their
// buttons; what each sends its view.
#include <gtest/gtest.h>

#include <set>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "Dialogkit/FindDialogs.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Sheetbase/StdMemory.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using dktest::FakeView;
using dktest::Sent;
using suitetest::ClickButton;
using suitetest::DialogAnswerer;

// Drives the find, go-to-channel and channel-editor dialogs with simulated keys and clicks and
// checks what reaches the fake view. DoModal blocks until the dialog closes, so a test installs a
// DialogAnswerer first; its lambda acts on the shown dialog and returns the result the dialog has
// by then. Item fetches a control by id and gives null plus a test failure when the id is absent
// or has another type, so a caller can test it and end with wxID_ABORT. Messages are read from the
// view after the dialog is done.
template <class T> T* Item(wxWindow* dialog, int id) {
    T* found = dynamic_cast<T*>(plat::GetDlgItem(dialog, id));
    EXPECT_NE(found, nullptr) << "control " << id;
    return found;
}

// The view answers the active column's title with `title` (when not empty) and keeps the text it is asked
// to find (valid during the call only).
void AnswerLikeAView(FakeView& view, const wxString& title, wxString* findText = nullptr) {
    // The title is captured by value because the lambda outlives this call; findText is a pointer,
    // so its string must live as long as the view is in use.
    view.answer = [title, findText](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message == UM_FIND && findText)
            *findText = plat::ReadUtf16(reinterpret_cast<const char16_t*>(buffer), 1000);
        // A zero here sends FakeView to its answers table, which these tests leave empty, so other
        // messages also get 0.
        if (message != UM_GET_ACTIVE_COLUMN_HEADER || title.empty())
            return 0;
        plat::WriteUtf16(reinterpret_cast<char16_t*>(buffer), size, title);
        return static_cast<LRESULT>(title.length());
    };
}

TEST(Find, OffersTheNamesAfterTheFirstOnceEachAndSendsTheChosenColumnAndText) {
    // Writable arrays, since a string literal does not convert to the wchar_t* that the name table
    // holds.
    wchar_t n0[] = L"Channel Number", n1[] = L"Receive Frequency", n2[] = L"Name";
    wchar_t* names[] = {n0, n1, n2};
    FakeView view;
    wxString findText;
    AnswerLikeAView(view, "Receive Frequency", &findText);
    CFind dlg(view.GetSafeHwnd());
    // The list leaves out the caller's first name, so list index 1 (Name) is sent as 2, its index
    // in names.
    dlg.InitComboStrings(names, 3);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* lookIn = Item<wxChoice>(d, 1015);
        auto* edit = Item<wxTextCtrl>(d, 1014);
        if (!lookIn || !edit)
            return wxID_ABORT;
        EXPECT_EQ(d->GetTitle(), "Find");
        EXPECT_EQ(suitetest::Entries(lookIn), (std::vector<wxString>{"Receive Frequency", "Name"}));
        EXPECT_EQ(lookIn->GetStringSelection(), "Receive Frequency"); // the view's active column
        suitetest::TypeKeys(edit, "WX1ABC");
        suitetest::Choose(lookIn, "Name");
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const std::vector<Sent> finds = view.Of(UM_FIND);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0].wParam, 2u); // "Name" is the caller's third name
    EXPECT_EQ(findText, "WX1ABC");
    const std::vector<Sent> asks = view.Of(UM_GET_ACTIVE_COLUMN_HEADER);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].wParam, 49u);
}

TEST(Find, SelectsTheLastExactMatchOrTheFirstNameAndCancelSendsNothing) {
    wchar_t n0[] = L"Channel Number", n1[] = L"Name", n2[] = L"Mode", n3[] = L"Name", n4[] = L"name";
    wchar_t* names[] = {n0, n1, n2, n3, n4};
    // List positions are one less than in names: Name 0, Mode 1, Name 2, name 3. The title Name
    // picks 2, the later of two equal entries, and passes over 3 because case counts. NAME matches
    // nothing and an empty title means no answer, so both fall back to 0.
    const struct {
        const char* title;
        int selected;
    } cases[] = {{"Name", 2}, {"Mode", 1}, {"NAME", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        FakeView view;
        AnswerLikeAView(view, c.title);
        CFind dlg(view.GetSafeHwnd());
        dlg.InitComboStrings(names, 5);
        DialogAnswerer answer([&](wxDialog* d) -> int {
            auto* lookIn = Item<wxChoice>(d, 1015);
            if (!lookIn)
                return wxID_ABORT;
            EXPECT_EQ(suitetest::Entries(lookIn), (std::vector<wxString>{"Name", "Mode", "Name", "name"}));
            EXPECT_EQ(lookIn->GetSelection(), c.selected);
            // Text is typed so that an empty field cannot be the reason why nothing is sent.
            suitetest::TypeKeys(Item<wxTextCtrl>(d, 1014), "abc");
            ClickButton(d, wxID_CANCEL);
            return dktest::ResultOf(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Without this, a dialog that was not shown would skip the checks in the lambda unnoticed.
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(view.Of(UM_FIND).empty());
    }
}

TEST(Find, TheTextIsNoLongerThanTheMessageCarries) {
    wchar_t n0[] = L"Channel Number", n1[] = L"Name";
    wchar_t* names[] = {n0, n1};
    FakeView view;
    wxString findText;
    AnswerLikeAView(view, "", &findText);
    CFind dlg(view.GetSafeHwnd());
    dlg.InitComboStrings(names, 2);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* edit = Item<wxTextCtrl>(d, 1014);
        if (!edit)
            return wxID_ABORT;
        // Typing stops at what the message carries.
        suitetest::TypeKeys(edit, wxString('x', 254) + "y");
        EXPECT_EQ(edit->GetValue(), wxString('x', 254));
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(findText, wxString('x', 254));
    // The only listed name is index 1 of names. at(0) throws if no message was sent, where a plain
    // index would be undefined.
    EXPECT_EQ(view.Of(UM_FIND).at(0).wParam, 1u);
}

// A number out of range keeps the dialog open with the range that exists, for the number to be corrected.
TEST(GotoChannel, SendsTheRowOfANumberInRangeAndSaysTheRangeOfOneOutOfIt) {
    // The row counts from 1 whatever the numbering starts at: typed minus first plus 1, so 999 in
    // 0 to 999 gives row 1000, and 1000 in 1 to 1000 gives row 1000 too. That leaves 0 free to
    // mean that nothing is sent.
    const struct {
        int first, last;
        const char* typed;
        LPARAM row;          // 0: nothing sent
        const char* message; // what is said of a number out of range
    } cases[] = {
        {0, 999, "0", 1, nullptr},
        {0, 999, "999", 1000, nullptr},
        {0, 999, "1000", 0, "There is no channel 1000. The channels are numbered 0 to 999."},
        {1, 1000, "1", 1, nullptr},
        {1, 1000, "1000", 1000, nullptr},
        {1, 1000, "", 0, "Type the number of a channel. The channels are numbered 1 to 1000."},
        {1, 1000, "0", 0, "There is no channel 0. The channels are numbered 1 to 1000."},
        {1, 1000, "1001", 0, "There is no channel 1001. The channels are numbered 1 to 1000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%d..%d '%s'", c.first, c.last, c.typed).utf8_string());
        FakeView view;
        plat::ScriptedMessageBoxes boxes;
        if (c.message)
            boxes.Answer(IDOK);
        CGotoChannel dlg(c.first, c.last, view.GetSafeHwnd());
        DialogAnswerer answer([&](wxDialog* d) -> int {
            auto* edit = Item<wxTextCtrl>(d, 1013);
            if (!edit)
                return wxID_ABORT;
            EXPECT_EQ(d->GetTitle(), "Goto Channel");
            EXPECT_TRUE(suitetest::HasFocus(edit)); // ready for the number
            suitetest::TypeKeys(edit, c.typed);
            ClickButton(d, wxID_OK);
            if (c.message) {
                // The refused number leaves the dialog modal with its text intact, so Cancel has
                // to close it, and DoModal returns IDCANCEL for these cases.
                EXPECT_TRUE(d->IsModal()) << "closed over a channel that does not exist";
                EXPECT_EQ(edit->GetValue(), c.typed);
                ClickButton(d, wxID_CANCEL);
            }
            return dktest::ResultOf(d);
        });
        EXPECT_EQ(dlg.DoModal(), c.message ? IDCANCEL : IDOK);
        const std::vector<Sent> sent = view.Of(UM_GOTO_CHANNEL);
        if (c.message) {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
            EXPECT_EQ(boxes.Calls()[0].caption, "Goto Channel");
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
        }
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
    for (bool escape : {false, true}) {
        FakeView view;
        CGotoChannel dlg(1, 1000, view.GetSafeHwnd());
        DialogAnswerer answer([&](wxDialog* d) -> int {
            auto* edit = Item<wxTextCtrl>(d, 1013);
            if (!edit)
                return wxID_ABORT;
            // The letter and the dash are dropped, 1 to 4 fill the field, and the 5 no longer
            // fits.
            suitetest::TypeKeys(edit, "12a3-45");
            EXPECT_EQ(edit->GetValue(), "1234");
            if (escape)
                suitetest::PressEscape(d);
            else
                ClickButton(d, wxID_CANCEL);
            return dktest::ResultOf(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Checks the whole record, so a message of another kind would fail too.
        EXPECT_TRUE(view.sent.empty());
    }
}

TEST(MemoryEditor, TellsItsOwnerWhenItClosesAndWhenItsWindowGoes) {
    FakeView view;
    {
        // The inner block sets the moment of destruction. OK sends the first notice and the
        // destructor, at the closing brace, the second; the view stands outside because it must
        // still be there to receive it.
        CMemoryEditor dlg(view.GetSafeHwnd());
        DialogAnswerer answer([&](wxDialog* d) -> int {
            EXPECT_EQ(d->GetTitle(), "Dialog");
            ClickButton(d, wxID_OK);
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
        DialogAnswerer answer([](wxDialog* d) {
            ClickButton(d, wxID_CANCEL);
            return dktest::ResultOf(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(view.sent.empty());
    }
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 1u);
}

TEST(MemoryEditor, InitShowsItModelesslyAndTheCloseBoxNotifies) {
    FakeView view;
    StdMemory record{};
    // Made with new because a modeless editor only hides when closed: the test chooses when it is
    // destroyed, and that sends the second notice.
    auto* editor = new CMemoryEditor("ignored", view.GetSafeHwnd());
    // DoModal fails at once on an editor built from a text, yet Init can still show the same
    // object.
    EXPECT_EQ(editor->DoModal(), -1); // no template is set for this one
    ASSERT_TRUE(editor->Init(&record, nullptr, 3, 4, L"Channel 12"));
    // No modal loop runs here, so events are pumped until the window is on screen or two seconds
    // pass.
    EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return editor->IsShownOnScreen(); }, 2000));
    EXPECT_FALSE(editor->IsModal());
    EXPECT_EQ(editor->GetTitle(), "Channel 12");
    EXPECT_EQ(suitetest::LayoutProblems(editor), std::vector<std::string>{});
    suitetest::PressCloseBox(editor);
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 1u);
    delete editor;
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 2u);

    // OK does the same.
    view.sent.clear();
    editor = new CMemoryEditor(view.GetSafeHwnd());
    ASSERT_TRUE(editor->Init(&record, nullptr, 0, 0, L""));
    suitetest::RunEventLoopUntil([&] { return editor->IsShownOnScreen(); }, 2000);
    // An empty title given to Init leaves the dialog's own one in place.
    EXPECT_EQ(editor->GetTitle(), "Dialog");
    ClickButton(editor, wxID_OK);
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(view.Of(UM_MEMORY_EDITOR_CLOSED).size(), 1u);
    delete editor;
}

} // namespace
