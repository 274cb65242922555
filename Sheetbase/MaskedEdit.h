// A single-line edit that takes input only where its mask allows and only the characters the mask allows
// there. The mask is literal characters (shown, skipped by the caret) and bracketed character sets (one
// input position each, ranges "a-z", escapes "\\", "\[", "\]", "\-"), with "{n}" repeating the element
// before it. Empty input positions show the prompt character. The control handles every key itself.
#pragma once

#include <memory>
#include <vector>

#include <wx/textctrl.h>

// The most positions a mask may have; a longer mask is refused.
inline constexpr int kMaskedEditMaxElements = 256;

class CmEdit : public wxTextCtrl {
public:
    // Case rule applied to typed characters before the mask checks them.
    enum class CharCase { AsTyped, Upper, Lower };

    // Prompt "_", no mask. Dialog resources make the control through this (class CmEdit as a subclass of
    // wxTextCtrl); the control then stays disabled until Init.
    CmEdit();
    // Creates the control disabled: it takes input only after Init.
    CmEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0);
    ~CmEdit() override;

    // Checks and builds the mask, shows text through it, puts the caret on the first input position and
    // enables the control. A mask with unbalanced or nested brackets shows "Init failed.", one that cannot
    // be built "SetValidChars failed."; both leave the control disabled and answer false.
    bool Init(const wxString& mask, const wxString& text);
    // Takes the prompt when prompt is exactly one character; the text shown is not redrawn.
    bool SetPromptChar(const wxString& prompt);
    wxString GetPromptChar() const { return m_prompt; }
    void SetCharCase(CharCase charCase) { m_case = charCase; }

    // Shows the input characters of text through the mask (literals come from the mask).
    void SetText(const wxString& text);
    // The entered characters, without literals and prompts.
    wxString GetText() const;

    // The element index the caret is on.
    int GetCaret() const { return m_caret; }
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    bool IsLiteral(int index) const;
    // The characters an element takes (a literal: the one it shows).
    wxString GetValidChars(int index) const;
    bool GetShiftHeld() const { return m_shiftHeld; }
    void SetShiftHeld(bool held) { m_shiftHeld = held; }

    // Every character from first to last inclusive in code order; empty when either is not one
    // character or first is above last.
    static wxString GetRange(const wxString& first, const wxString& last);

protected:
    // Whether the mask's brackets balance and never nest.
    static bool Parse(const wxString& mask);
    // Builds the elements of the mask; false when a range has no start or the mask is too long.
    bool SetValidChars(const wxString& mask);
    // The first element from start (forwards to the end or backwards to 0) whose literal flag is literal;
    // -1 when none or start lies outside the elements.
    int FindNextChar(int start, bool literal, bool forward) const;

private:
    struct Element {
        wxString chars;
        bool literal = false;
    };

    void BindEvents();
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);

    // The text shown, padded with the prompt to one character per element.
    wxString ShownText() const;
    // Puts literals and prompts back on the positions [from, to).
    void ResetRange(wxString& text, long from, long to) const;
    // With a selection shown: resets its positions in text, shows text and puts the caret on the selection's
    // first input position; true then. from receives the selection's start either way.
    bool ClearSelection(wxString& text, long& from);
    void PlaceCaret(int caret);
    int LastInputPosition() const;
    // After typing at the caret: the next input position, or one past the caret.
    int NextCaret(int caret) const;

    wxString m_prompt = "_";
    std::vector<Element> m_elements;
    int m_caret = 0;
    bool m_shiftHeld = false;
    bool m_initFocus = false;
    CharCase m_case = CharCase::AsTyped;

    wxDECLARE_DYNAMIC_CLASS(CmEdit);
};

// Dialog data exchange for a masked edit: loading shows value, saving reads the entered characters into it.
void DDX_CmEdit(bool saveAndValidate, CmEdit& control, wxString& value);
