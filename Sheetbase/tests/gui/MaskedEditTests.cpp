// The masked edit: masks built into positions, text shown and read through them, and the keys as the user
// presses them (delivered as the toolkit's key events to the control).
#include <gtest/gtest.h>

#include <memory>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include "Platform/Resources.h"
#include "Sheetbase/MaskedEdit.h"

namespace {

// Eleven positions: a hemisphere letter, a blank, two digits, the degree sign, two digits, a
// point, two digits and a closing quote. Seven take input, so a full value reads as seven
// characters, such as N354136. FromUTF8 is needed because the degree sign is not ASCII and a plain
// narrow literal would depend on the locale.
const wxString kLatitude = wxString::FromUTF8("[NS] [0-9][0-9]°[0-9][0-9].[0-9][0-9]'");
// The C++ escapes leave two backslashes in the mask, which stand for one backslash in the first
// set. The second set runs from ! to ~ and so leaves out the blank.
const wxString kUserSymbol = "[A-Z0-9\\\\/][!-~]";

// Each test gets a new, uninitialised control on its own frame. The frame owns its children, so
// destroying it is the only clean-up.
class MaskedEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "masked edit");
        edit = new CmEdit(frame, 1282);
        other = new CmEdit(frame, 1283);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    // Sends one character event per character straight to the control's handlers, so keyboard
    // focus plays no part. A backspace goes this way too, as "\b".
    void Type(const wxString& chars) {
        for (const wxUniChar c : chars) {
            wxKeyEvent event(wxEVT_CHAR);
            event.m_uniChar = c.GetValue();
            // Characters outside ASCII have no key code and are carried by m_uniChar alone.
            event.m_keyCode = c.GetValue() < 0x80 ? static_cast<int>(c.GetValue()) : WXK_NONE;
            event.SetEventObject(edit);
            edit->ProcessWindowEvent(event);
        }
    }
    // Sends only the key-down event, with no character event after it, so it suits caret keys and
    // Delete. Shift is set on the control, not in the event, and is released afterwards so that
    // the next key starts without it.
    void Press(int key, bool shift = false) {
        if (shift)
            edit->SetShiftHeld(true);
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(edit);
        edit->ProcessWindowEvent(event);
        edit->SetShiftHeld(false);
    }

    wxFrame* frame = nullptr;
    CmEdit* edit = nullptr;
    CmEdit* other = nullptr;
};

TEST_F(MaskedEditTest, CreatedDisabledUntilInit) {
    EXPECT_FALSE(edit->IsEnabled());
    EXPECT_EQ(edit->GetPromptChar(), "_");
    ASSERT_TRUE(edit->Init(kLatitude, ""));
    EXPECT_TRUE(edit->IsEnabled());
}

TEST_F(MaskedEditTest, LatitudeMaskPositions) {
    ASSERT_TRUE(edit->Init(kLatitude, "N354136"));
    ASSERT_EQ(edit->GetElementCount(), 11);
    // True marks a literal: the blank at 1, the degree sign at 4, the point at 7 and the quote at
    // 10.
    const bool literal[] = {false, true, false, false, true, false, false, true, false, false, true};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(edit->IsLiteral(i), literal[i]) << i;
    EXPECT_EQ(edit->GetValidChars(0), "NS");
    EXPECT_EQ(edit->GetValidChars(2), "0123456789");
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("N 35°41.36'"));
    EXPECT_EQ(edit->GetText(), "N354136");
    EXPECT_EQ(edit->GetCaret(), 0);
}

// The two messages tell the failing step apart: "Init failed." comes from the bracket check,
// "SetValidChars failed." from building the positions. A repeat count gives the total, so x{3}
// makes three positions, of which only the first is a literal. The backwards range in [c-a] is
// accepted but leaves a position that takes nothing.
TEST_F(MaskedEditTest, MaskBuildingTable) {
    const struct {
        const char* mask;
        bool ok;
        const char* shownAfterFailure;
        std::vector<std::pair<bool, wxString>> elements;
    } cases[] = {
        {"x{3}", true, "", {{true, "x"}, {false, "x"}, {false, "x"}}},
        {"[a-c\\-]", true, "", {{false, "abc-"}}},
        {"[-a]", false, "SetValidChars failed.", {}},
        {"[[a]]", false, "Init failed.", {}},
        {"a]", false, "Init failed.", {}},
        // Brackets right after an escaped one do not count for the check either.
        {"[\\[\\]]", false, "Init failed.", {}},
        {"[\\[\\]x]", true, "", {{false, "[]x"}}},
        {"[A-Z0-9\\\\/]", true, "", {{false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\\/"}}},
        {"[c-a]", true, "", {{false, ""}}},
        {"]", false, "Init failed.", {}},
        {"", true, "", {}},
        {"[ab", false, "Init failed.", {}},
        {"[x]{300}", false, "SetValidChars failed.", {}},
    };
    // One control serves all rows, so a failing mask after a good one also shows that a failed
    // Init disables the control again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(edit->Init(c.mask, ""), c.ok);
        if (!c.ok) {
            EXPECT_EQ(edit->GetValue(), c.shownAfterFailure);
            EXPECT_FALSE(edit->IsEnabled());
            continue;
        }
        // A wrong count must end the test here, since the loop below indexes the positions by the
        // expected count.
        ASSERT_EQ(edit->GetElementCount(), static_cast<int>(c.elements.size()));
        for (size_t i = 0; i < c.elements.size(); ++i) {
            EXPECT_EQ(edit->IsLiteral(static_cast<int>(i)), c.elements[i].first) << i;
            EXPECT_EQ(edit->GetValidChars(static_cast<int>(i)), c.elements[i].second) << i;
        }
    }
}

TEST_F(MaskedEditTest, TypingTheLatitude) {
    ASSERT_TRUE(edit->Init(kLatitude, ""));
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("_ __°__.__'"));
    // N fills position 0 and the caret skips the blank at 1, so 3 lands at position 2.
    Type("N3");
    EXPECT_EQ(edit->GetText(), "N3");
    Type("54136");
    EXPECT_EQ(edit->GetText(), "N354136");
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("N 35°41.36'"));
    // The caret now stands on the closing literal, which takes only its own character.
    EXPECT_EQ(edit->GetCaret(), 10);
    Type("7");
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("N 35°41.36'"));
}

TEST_F(MaskedEditTest, TypedLetterTakesTheCaseTheSetHolds) {
    ASSERT_TRUE(edit->Init(kLatitude, ""));
    Type("n");
    EXPECT_EQ(edit->GetText(), "N");
    // Neither x nor X is in the digit set at position 2, so the text and the caret stay as they
    // were.
    Type("x");
    EXPECT_EQ(edit->GetText(), "N");
    EXPECT_EQ(edit->GetCaret(), 2);
}

// The prompt must be exactly one character, and a refused one leaves the current prompt in place.
// With a blank prompt an unfilled position reads back as a blank, which keeps the second character
// in its place: " >" and not ">".
TEST_F(MaskedEditTest, UserSymbolWithBlankPrompt) {
    ASSERT_TRUE(edit->SetPromptChar(" "));
    EXPECT_FALSE(edit->SetPromptChar("ab"));
    EXPECT_FALSE(edit->SetPromptChar(""));
    EXPECT_EQ(edit->GetPromptChar(), " ");
    ASSERT_TRUE(edit->Init(kUserSymbol, ""));
    Type("\\");
    Type(" ");
    EXPECT_EQ(edit->GetText(), "\\ ");
    edit->SetText("Y>");
    EXPECT_EQ(edit->GetText(), "Y>");
    // Unlike a typed letter, one given to SetText is not switched to the case the set holds.
    edit->SetText("a>"); // lower case is not in the first set
    EXPECT_EQ(edit->GetValue(), " >");
    EXPECT_EQ(edit->GetText(), " >");
}

TEST_F(MaskedEditTest, BlanksAndPromptsInGetText) {
    ASSERT_TRUE(edit->Init("[ a][ a][ a]", ""));
    // The blank at position 1 belongs to the set and is kept, while the underscore at 2 is the
    // prompt and is dropped.
    edit->ChangeValue("a _");
    EXPECT_EQ(edit->GetText(), "a ");
}

TEST_F(MaskedEditTest, BackspaceAndDeletePutThePromptBack) {
    ASSERT_TRUE(edit->Init(kLatitude, "N354136"));
    Press(WXK_END);
    EXPECT_EQ(edit->GetCaret(), 10);
    Type("\b");
    EXPECT_EQ(edit->GetCaret(), 9);
    EXPECT_EQ(edit->GetText(), "N35413");
    // The first backspace clears position 8; the second steps over the point at 7 and clears 6.
    Type("\b\b");
    EXPECT_EQ(edit->GetCaret(), 6);
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("N 35°4_.__'"));
    Press(WXK_HOME);
    EXPECT_EQ(edit->GetCaret(), 0);
    Type("\b");
    EXPECT_EQ(edit->GetCaret(), 0);
    // Delete clears in place and moves on to the next input position; the digits to the right do
    // not shift left.
    Press(WXK_DELETE);
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("_ 35°4_.__'"));
    EXPECT_EQ(edit->GetCaret(), 2);
}

TEST_F(MaskedEditTest, DeleteOnALiteralShowsThePrompt) {
    ASSERT_TRUE(edit->Init(kLatitude, "N354136"));
    // A click on the degree sign leaves the caret there.
    edit->SetSelection(4, 4);
    wxMouseEvent up(wxEVT_LEFT_UP);
    edit->ProcessWindowEvent(up);
    // The caret is read back once the click's own handling is done, as the control posts it.
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(edit->GetCaret(), 4);
    Press(WXK_DELETE);
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("N 35_41.36'"));
    EXPECT_EQ(edit->GetCaret(), 5);
    // Literal positions are left out of the text, so overwriting one on screen does not change it.
    EXPECT_EQ(edit->GetText(), "N354136");
}

TEST_F(MaskedEditTest, CaretKeysMoveOverInputPositions) {
    ASSERT_TRUE(edit->Init(kLatitude, "N354136"));
    // Each step starts from the caret the one before left. Right from 3 skips the degree sign to
    // 5, and End goes to the closing literal at 10, where Right has nowhere further to go.
    const struct {
        int key;
        int caret;
    } steps[] = {{WXK_RIGHT, 2}, {WXK_RIGHT, 3},  {WXK_RIGHT, 5}, {WXK_LEFT, 3},
                 {WXK_END, 10},  {WXK_RIGHT, 10}, {WXK_LEFT, 9},  {WXK_RIGHT, 10},
                 {WXK_HOME, 0},  {WXK_LEFT, 0},   {WXK_UP, 0},    {WXK_F2, 0}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(edit->GetCaret(), step.caret) << step.key;
    }
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("N 35°41.36'"));
}

TEST_F(MaskedEditTest, ShiftSelectsAndTypingReplacesTheSelection) {
    ASSERT_TRUE(edit->Init(kLatitude, "N354136"));
    Press(WXK_RIGHT);
    Press(WXK_RIGHT); // caret on the second degree digit
    Press(WXK_END, true);
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 10);
    // With a selection the caret reads as its start, which is where the next typed character goes.
    EXPECT_EQ(edit->GetCaret(), 3);
    // The 9 fills position 3, the other selected input positions return to the prompt, and the
    // selected literals stay.
    Type("9");
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("N 39°__.__'"));
    EXPECT_EQ(edit->GetCaret(), 5);
    Press(WXK_HOME, true);
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);
    // Deleting a selection leaves the caret at its start, where a single Delete would have moved
    // on to position 2.
    Press(WXK_DELETE);
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("_ __°__.__'"));
    EXPECT_EQ(edit->GetCaret(), 0);
}

TEST_F(MaskedEditTest, UpperCaseStyleRaisesTypedLetters) {
    edit->SetCharCase(CmEdit::CharCase::Upper);
    ASSERT_TRUE(edit->Init("[A-Z]{3}", ""));
    // The 1 is refused without using up a position, so c still lands in the third.
    Type("ab1c");
    EXPECT_EQ(edit->GetText(), "ABC");
}

TEST_F(MaskedEditTest, DataExchangeBothWays) {
    ASSERT_TRUE(edit->Init(kLatitude, ""));
    wxString value = "S012345";
    // False copies the variable into the control, true copies the control's text back into the
    // variable.
    DDX_CmEdit(false, *edit, value);
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("S 01°23.45'"));
    Press(WXK_HOME);
    // Typing overwrites the character at the caret, so N replaces S and the digits keep their
    // places.
    Type("N");
    DDX_CmEdit(true, *edit, value);
    EXPECT_EQ(value, "N012345");
}

// The building step alone takes what the bracket check refuses.
TEST_F(MaskedEditTest, BuildingAloneTakesAStrayClosingBracket) {
    // The using declarations make these members callable from the test, so the check and the
    // building step can be run apart.
    struct Open : CmEdit {
        using CmEdit::FindNextChar;
        using CmEdit::Parse;
        using CmEdit::SetValidChars;
    };
    auto* open = new Open;
    open->Create(frame, wxID_ANY, wxString());
    EXPECT_FALSE(Open::Parse("a]"));
    ASSERT_TRUE(open->SetValidChars("a]"));
    ASSERT_EQ(open->GetElementCount(), 2);
    EXPECT_TRUE(open->IsLiteral(0));
    EXPECT_EQ(open->GetValidChars(0), "a");
    EXPECT_FALSE(open->IsLiteral(1));
    EXPECT_EQ(open->GetValidChars(1), "");
    // The second argument picks literal or input positions and the third searches forwards or
    // backwards. Here the first input position after the literal at 0 is 1.
    EXPECT_EQ(open->FindNextChar(0, false, true), 1);
    EXPECT_EQ(open->FindNextChar(1, true, false), 0);
    // A start outside the positions gives -1 even when a match lies in the search direction: going
    // back from 2 would otherwise reach the literal at 0.
    EXPECT_EQ(open->FindNextChar(2, true, false), -1);
    EXPECT_EQ(open->FindNextChar(-1, false, true), -1);
}

// Both ends are included and each must be exactly one character; otherwise, or when they run
// backwards, the range is empty.
TEST_F(MaskedEditTest, RangesOfCharacters) {
    EXPECT_EQ(CmEdit::GetRange("a", "d"), "abcd");
    EXPECT_EQ(CmEdit::GetRange("x", "x"), "x");
    EXPECT_EQ(CmEdit::GetRange("d", "a"), "");
    EXPECT_EQ(CmEdit::GetRange("ab", "c"), "");
    EXPECT_EQ(CmEdit::GetRange("", "c"), "");
}

TEST_F(MaskedEditTest, MadeFromADialogResource) {
    plat::ResourceModule module("test");
    ASSERT_TRUE(module.AddXrc(R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="300">
    <object class="CmEdit" name="1228"/>
  </object>
</resource>)"));
    // Default construction leaves the window uncreated, so that LoadPanel can create it from the
    // resource under the frame, which then owns it.
    auto* panel = new wxPanel;
    ASSERT_TRUE(module.LoadPanel(panel, frame, 300));
    // The cast proves that the resource produced the masked control itself and not some other
    // window under that name.
    auto* masked = dynamic_cast<CmEdit*>(plat::GetDlgItem(panel, 1228));
    ASSERT_NE(masked, nullptr);
    EXPECT_FALSE(masked->IsEnabled());
    ASSERT_TRUE(masked->Init(kUserSymbol, "/>"));
    EXPECT_EQ(masked->GetText(), "/>");
}

} // namespace
