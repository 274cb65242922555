// What the dialog tests share: a view that records the messages it is sent, a main window that names a
// language module, and clicks on a shown dialog's buttons.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "Platform/Messages.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "testing/UserActions.h"

namespace dktest {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Sent&) const = default;
};

// The radio view as the dialogs see it: a message target without a window of its own. Answers come from
// a table by message, or from a function for messages with buffers.
class FakeView : public plat::MessageTarget {
public:
    std::vector<Sent> sent;
    std::map<UINT, LRESULT> answers;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        sent.push_back({message, wParam, lParam});
        if (answer) {
            if (LRESULT r = answer(message, wParam, lParam))
                return r;
        }
        auto it = answers.find(message);
        return it != answers.end() ? it->second : 0;
    }
    // The messages of one id, in order.
    std::vector<Sent> Of(UINT message) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.message == message)
                out.push_back(s);
        return out;
    }
};

// The host's main frame as far as the dialogs ask it: the language module it names (null: none).
class FakeMainFrame : public wxFrame, public plat::MessageTarget {
public:
    explicit FakeMainFrame(HINSTANCE language) : wxFrame(nullptr, wxID_ANY, "Main"), m_language(language) {
        wxTheApp->SetTopWindow(this);
    }
    ~FakeMainFrame() override { wxTheApp->SetTopWindow(nullptr); }
    int asked = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_GET_LANGUAGE_MODULE) {
            ++asked;
            return reinterpret_cast<LRESULT>(m_language);
        }
        return MessageTarget::WindowProc(message, wParam, lParam);
    }

private:
    HINSTANCE m_language;
};

// Clicks a button of a shown dialog as the user does; false, with a test failure, when the dialog has no such
// button or the user could not reach it (hidden, disabled, of no size, off the dialog).
inline bool Click(wxWindow* dialog, int id) {
    return suitetest::ClickButton(dialog, id);
}

// The result a dialog has been given so far, for an answerer to hand back.
inline int ResultOf(wxDialog* dialog) {
    return dialog->GetReturnCode() != 0 ? dialog->GetReturnCode() : wxID_CANCEL;
}

} // namespace dktest
