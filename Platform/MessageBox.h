// Message boxes: the one function every message of the suite goes through, with the Windows style flags and
// result numbers, and the scripted answerer with which tests answer boxes without showing them.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

// Buttons.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
// Default button.
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;

// Results (also the numbers of the standard dialog buttons).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal message box owned by owner's window (none for nullptr or a gone handle) and returns the
// button chosen: IDOK, IDCANCEL, IDYES or IDNO. Closing a Yes/No box without choosing answers IDNO. UI thread
// only.
int MessageBox(HWND owner, const wxString& text, const wxString& caption, UINT style);
// The same without an owner.
int MessageBox(const wxString& text, const wxString& caption, UINT style);

namespace plat {

// One message box as it was asked for.
struct MessageBoxCall {
    HWND owner;
    wxString text;
    wxString caption;
    UINT style;
};

// While one lives, message boxes take their answers from its queue, in order, instead of being shown, and
// every box is recorded. The newest answerer is the active one; they nest. UI thread only.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Queues the answer for the next box (IDOK, IDYES...). Returns *this, so answers chain.
    ScriptedMessageBoxes& Answer(int result);
    // The boxes asked for while this answerer was active, answered or not.
    const std::vector<MessageBoxCall>& Calls() const { return m_calls; }
    // Answers queued but not used yet.
    size_t Pending() const { return m_answers.size(); }

private:
    friend int ::MessageBox(HWND, const wxString&, const wxString&, UINT);
    ScriptedMessageBoxes* m_outer;
    std::deque<int> m_answers;
    std::vector<MessageBoxCall> m_calls;
};

// Test mode: a box that no queued answer covers goes to this handler instead of the screen, and the box
// returns the handler's answer. Test mains install one that fails the test; an empty function turns test
// mode off. Returns the handler it replaces.
using UnexpectedMessageBoxHandler = std::function<int(const MessageBoxCall&)>;
UnexpectedMessageBoxHandler SetUnexpectedMessageBoxHandler(UnexpectedMessageBoxHandler handler);

// The answer a box gives when it is dismissed without a choice (Escape or the close button).
int EscapeAnswer(UINT style);

} // namespace plat
