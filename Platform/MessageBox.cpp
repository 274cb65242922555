/*
 * Answers message boxes in Windows terms, using the toolkit's dialog only as the last resort.
 * MessageBox first tries the active scripted answerer, then the handler for unexpected boxes, and
 * shows a dialog when neither supplies an answer. DialogStyle and Result translate the style flags
 * on the way in and the button on the way out. The active answerer and the handler are
 * process-wide state without locks.
 */
#include "Platform/MessageBox.h"

#include <wx/msgdlg.h>

#include "Platform/Window.h"

namespace plat {

namespace {

ScriptedMessageBoxes* g_answerer = nullptr;
UnexpectedMessageBoxHandler g_unexpected;

// Example: 0x124 is MB_YESNO, MB_ICONQUESTION and MB_DEFBUTTON2, and gives wxYES_NO, wxNO_DEFAULT
// and wxICON_QUESTION. An unknown button set becomes a plain OK box.
long DialogStyle(UINT style) {
    long flags = 0;
    const UINT def = style & MB_DEFMASK;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        flags = wxOK | wxCANCEL | (def == MB_DEFBUTTON2 ? wxCANCEL_DEFAULT : 0);
        break;
    case MB_YESNOCANCEL:
        flags = wxYES_NO | wxCANCEL | (def == MB_DEFBUTTON2 ? wxNO_DEFAULT : 0) |
                (def == MB_DEFBUTTON3 ? wxCANCEL_DEFAULT : 0);
        break;
    case MB_YESNO:
        flags = wxYES_NO | (def == MB_DEFBUTTON2 ? wxNO_DEFAULT : 0);
        break;
    default:
        flags = wxOK;
        break;
    }
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR:
        return flags | wxICON_ERROR;
    case MB_ICONQUESTION:
        return flags | wxICON_QUESTION;
    case MB_ICONWARNING:
        return flags | wxICON_WARNING;
    case MB_ICONINFORMATION:
        return flags | wxICON_INFORMATION;
    default:
        return flags | wxICON_NONE;
    }
}

int Result(int wxId, UINT style) {
    switch (wxId) {
    case wxID_OK:
        return IDOK;
    case wxID_YES:
        return IDYES;
    case wxID_NO:
        return IDNO;
    default:
        return EscapeAnswer(style);
    }
}

} // namespace

// Remembers the answerer it displaces, and the destructor puts that one back; nested answerers
// must therefore end in reverse order of their creation.
ScriptedMessageBoxes::ScriptedMessageBoxes() : m_outer(g_answerer) {
    g_answerer = this;
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    g_answerer = m_outer;
}

ScriptedMessageBoxes& ScriptedMessageBoxes::Answer(int result) {
    m_answers.push_back(result);
    return *this;
}

UnexpectedMessageBoxHandler SetUnexpectedMessageBoxHandler(UnexpectedMessageBoxHandler handler) {
    // After the swap the parameter holds the former handler, which goes back to the caller for
    // later restoring.
    std::swap(g_unexpected, handler);
    return handler;
}

int EscapeAnswer(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        // A Yes/No box cannot be dismissed without a choice on Windows; No is the safe reading.
        return IDNO;
    default:
        return IDOK;
    }
}

} // namespace plat

int MessageBox(HWND owner, const wxString& text, const wxString& caption, UINT style) {
    const plat::MessageBoxCall call{owner, text, caption, style};
    if (plat::ScriptedMessageBoxes* answerer = plat::g_answerer) {
        // Recorded before the queue is looked at, so unanswered boxes appear in Calls() too. With
        // an empty queue control falls through to the handler or the dialog; an outer answerer is
        // not consulted.
        answerer->m_calls.push_back(call);
        if (!answerer->m_answers.empty()) {
            const int answer = answerer->m_answers.front();
            answerer->m_answers.pop_front();
            return answer;
        }
    }
    if (plat::g_unexpected)
        return plat::g_unexpected(call);
    wxMessageDialog dialog(plat::WindowFromHandle(owner), text, caption, plat::DialogStyle(style));
    return plat::Result(dialog.ShowModal(), style);
}

int MessageBox(const wxString& text, const wxString& caption, UINT style) {
    return MessageBox(nullptr, text, caption, style);
}
