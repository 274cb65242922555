// Message boxes and modal dialogs in tests: scripted answers, the Windows style mapping, and failing instead
// of blocking on anything unanswered.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "Platform/MessageBox.h"
#include "Platform/Window.h"

using namespace plat;

// Answers are used first in, first out: the first box gets IDNO and the second IDCANCEL, while
// Pending counts down from 2 to 0.
TEST(MessageBoxes, ScriptedAnswersAreReturnedInOrderAndRecorded) {
    plat::MessageTarget owner;
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO).Answer(IDCANCEL);
    EXPECT_EQ(MessageBox(owner.GetSafeHwnd(), "The data from the radio will overwrite this file.\nContinue?",
                         "FTM-300", MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(boxes.Pending(), 1u);
    // This overload takes no owner, and the call is recorded with a null one.
    EXPECT_EQ(MessageBox("Save changes?", "Wavesmith", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(boxes.Pending(), 0u);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(boxes.Calls()[0].text, "The data from the radio will overwrite this file.\nContinue?");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300");
    EXPECT_EQ(boxes.Calls()[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes.Calls()[1].owner, nullptr);
    EXPECT_EQ(boxes.Calls()[1].style, MB_YESNOCANCEL | MB_DEFBUTTON3);
}

TEST(MessageBoxes, AnswerersNest) {
    ScriptedMessageBoxes outer;
    outer.Answer(IDYES);
    {
        // The newest answerer takes the boxes, and its destruction hands them back to the outer
        // one. The outer answer IDYES is still unused then, and the outer record holds only its
        // own call.
        ScriptedMessageBoxes inner;
        inner.Answer(IDOK);
        EXPECT_EQ(MessageBox("inner", "", MB_OK), IDOK);
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    EXPECT_EQ(MessageBox("outer", "", MB_YESNO), IDYES);
    ASSERT_EQ(outer.Calls().size(), 1u);
    EXPECT_EQ(outer.Calls()[0].text, "outer");
}

namespace {
// Carries the box's answer out of EXPECT_NONFATAL_FAILURE, which checks the failure its statement
// reports and not the value.
int g_result = 0;
}

TEST(MessageBoxes, AnUnansweredBoxFailsTheTestInsteadOfBlocking) {
    // Passes only if the statement reports exactly one non-fatal failure containing this text. The
    // box still needs an answer to return: IDNO for Yes/No, which has no Cancel, and IDCANCEL for
    // the OK/Cancel box below.
    EXPECT_NONFATAL_FAILURE(g_result = MessageBox("Surprise", "Wavesmith", MB_YESNO),
                            "unexpected message box \"Surprise\"");
    EXPECT_EQ(g_result, IDNO);
    // An answerer whose answers ran out is no different.
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    MessageBox("expected", "", MB_OK);
    EXPECT_NONFATAL_FAILURE(g_result = MessageBox("one too many", "", MB_OKCANCEL), "one too many");
    EXPECT_EQ(g_result, IDCANCEL);
    // The box that found no answer left is recorded as well.
    EXPECT_EQ(boxes.Calls().size(), 2u);
}

namespace {

// Checks what the real dialog was built with, and answers it.
class ExpectMessageDialog : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessageDialog(long style, int answer) : m_style(style), m_answer(answer) {}

protected:
    // Runs in place of the modal loop; the number returned becomes the result of ShowModal.
    int OnInvoked(wxMessageDialog* dlg) const override {
        // Compares only the button, default-button and icon flags, because a dialog's style may
        // carry others, such as wxCENTRE, that would break the equality.
        EXPECT_EQ(dlg->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT |
                                                  wxCANCEL_DEFAULT | wxICON_MASK | wxICON_NONE),
                  m_style);
        return m_answer;
    }

private:
    long m_style;
    int m_answer;
};

// A real window that is also a MessageTarget, so its handle can be passed as the owner of a box.
class OwnerFrame : public wxFrame, public MessageTarget {
public:
    OwnerFrame() : wxFrame(nullptr, wxID_ANY, "owner") {}
};

} // namespace

TEST(MessageBoxes, WindowsStylesBecomeTheDialogsAndItsAnswersTheWindowsNumbers) {
    // Outside test mode the box is a real wxMessageDialog, which wxTEST_DIALOG answers here.
    const UnexpectedMessageBoxHandler saved = SetUnexpectedMessageBoxHandler({});
    auto* frame = new OwnerFrame;
    // The second button is Cancel in an OK/Cancel box but No in a Yes/No box, and the third of
    // Yes/No/Cancel is Cancel. A style without an icon becomes wxICON_NONE, so that wxWidgets does
    // not choose one itself. Dismissing a plain Yes/No box gives wxID_CANCEL, which must come back
    // as IDNO since the box offers no Cancel.
    const struct {
        UINT style;
        long dialogStyle;
        int dialogAnswer;
        int result;
    } cases[] = {
        {MB_OK, wxOK | wxICON_NONE, wxID_OK, IDOK},
        {MB_OK | MB_ICONERROR, wxOK | wxICON_ERROR, wxID_OK, IDOK},
        {MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING,
         wxID_CANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_NO,
         IDNO},
        {MB_YESNO | MB_ICONINFORMATION, wxYES_NO | wxICON_INFORMATION, wxID_YES, IDYES},
        {MB_YESNO, wxYES_NO | wxICON_NONE, wxID_CANCEL, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_NONE, wxID_CANCEL,
         IDCANCEL},
    };
    for (const auto& c : cases) {
        // Each row runs with and without an owner, as the owner must not change the style or the
        // answer.
        for (HWND owner : {frame->GetSafeHwnd(), HWND(nullptr)}) {
            int rc = 0;
            wxTEST_DIALOG(rc = MessageBox(owner, "text", "caption", c.style),
                          ExpectMessageDialog(c.dialogStyle, c.dialogAnswer));
            EXPECT_EQ(rc, c.result) << std::hex << c.style;
        }
    }
    // Top-level windows in wxWidgets are ended with Destroy, which leaves the deletion to the
    // library once pending events are handled.
    frame->Destroy();
    SetUnexpectedMessageBoxHandler(saved);
}

namespace {

// A modal dialog of the kind the suite's libraries show.
class FrequencyRangeDialog : public wxDialog {
public:
    FrequencyRangeDialog() : wxDialog(nullptr, wxID_ANY, "Frequency Range") {}
    wxString lower;
};

// What a test does in place of the user: fills the dialog, then closes it with OK.
class EnterLowerEdge : public wxExpectModalBase<FrequencyRangeDialog> {
protected:
    // Works on the dialog while ShowModal is still running, so the value is in place when the
    // caller sees wxID_OK.
    int OnInvoked(FrequencyRangeDialog* dlg) const override {
        dlg->lower = "144.000";
        return wxID_OK;
    }
};

int g_modal = 0;

// Puts the dialog's whole life into one call that EXPECT_NONFATAL_FAILURE can wrap as a single
// statement.
void ShowUnexpectedDialog() {
    FrequencyRangeDialog dlg;
    g_modal = dlg.ShowModal();
}

} // namespace

TEST(ModalDialogs, ATestAnswersADialogWithWxTestDialog) {
    FrequencyRangeDialog dlg;
    int rc = 0;
    wxTEST_DIALOG(rc = dlg.ShowModal(), wxExpectDismissableModal<FrequencyRangeDialog>(wxID_CANCEL));
    EXPECT_EQ(rc, wxID_CANCEL);
    // The same dialog is shown a second time; the cancelled first round entered nothing, so the
    // value checked below comes from this one.
    wxTEST_DIALOG(rc = dlg.ShowModal(), EnterLowerEdge());
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(dlg.lower, "144.000");
}

TEST(ModalDialogs, AnUnansweredDialogFailsTheTestInsteadOfBlocking) {
    EXPECT_NONFATAL_FAILURE(ShowUnexpectedDialog(), "unexpected modal dialog \"Frequency Range\"");
    // The unanswered dialog counts as cancelled, so calling code takes its normal way out.
    EXPECT_EQ(g_modal, wxID_CANCEL);
}
