/*
 * Turns a wxTextCtrl into an edit whose text has one character for each element of a mask, with
 * keys handled here rather than by the native control. Init checks the mask, builds the elements,
 * then shows a text and places the caret; before the first success there are no elements, so
 * typing does nothing. A key that edits takes a padded copy of the shown text, changes characters
 * in place, writes it back with ChangeValue and moves the caret, so text and elements share the
 * same indexes. The handlers work from m_caret, which is kept apart from the native insertion
 * point.
 */
#include "Sheetbase/MaskedEdit.h"

wxIMPLEMENT_DYNAMIC_CLASS(CmEdit, wxTextCtrl);

CmEdit::CmEdit() {
    // Binding needs no native window, so a control made in two steps already has its handlers when
    // Create is called.
    BindEvents();
}

CmEdit::CmEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    BindEvents();
    Create(parent, id, wxString(), pos, size, style);
    Disable();
}

CmEdit::~CmEdit() = default;

void CmEdit::BindEvents() {
    Bind(wxEVT_CHAR, &CmEdit::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &CmEdit::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CmEdit::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &CmEdit::OnSetFocus, this);
    Bind(wxEVT_LEFT_UP, &CmEdit::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CmEdit::OnLeftDClick, this);
}

bool CmEdit::Init(const wxString& mask, const wxString& text) {
    if (!Parse(mask)) {
        // Dropping the elements makes GetText answer an empty string instead of the message shown
        // below, and a maximum length of 0 lifts the limit an earlier mask set.
        m_elements.clear();
        SetMaxLength(0);
        ChangeValue("Init failed.");
        Disable();
        return false;
    }
    if (!SetValidChars(mask)) {
        m_elements.clear();
        SetMaxLength(0);
        ChangeValue("SetValidChars failed.");
        Disable();
        return false;
    }
    SetText(text);
    Enable();
    const int first = FindNextChar(0, false, true);
    // A control that already has the focus gets no new focus event, so setting the flag then would
    // leave it to suppress the select-all of some later focus.
    if (FindFocus() != this) {
        // The focus this takes shows the caret below, not the whole text selected.
        m_initFocus = true;
        SetFocus();
    }
    PlaceCaret(first < 0 ? 0 : first);
    ShowPosition(m_caret);
    return true;
}

bool CmEdit::SetPromptChar(const wxString& prompt) {
    // The prompt must stay exactly one character: ShownText pads with it one position at a time,
    // and other methods read m_prompt[0].
    if (prompt.length() != 1)
        return false;
    m_prompt = prompt;
    return true;
}

bool CmEdit::IsLiteral(int index) const {
    return index >= 0 && index < GetElementCount() && m_elements[index].literal;
}

wxString CmEdit::GetValidChars(int index) const {
    return index >= 0 && index < GetElementCount() ? m_elements[index].chars : wxString();
}

wxString CmEdit::GetRange(const wxString& first, const wxString& last) {
    wxString range;
    if (first.length() != 1 || last.length() != 1 || first[0] > last[0])
        return range;
    for (wxUniChar::value_type c = first[0].GetValue(); c <= last[0].GetValue(); ++c)
        range += wxUniChar(c);
    return range;
}

bool CmEdit::Parse(const wxString& mask) {
    int depth = 0;
    wxUniChar lastPlain = 0;
    for (const wxUniChar c : mask) {
        if (c == '[') {
            if (lastPlain != '\\')
                ++depth;
        } else if (c == ']') {
            if (lastPlain != '\\')
                --depth;
        } else {
            lastPlain = c;
        }
        // A closing bracket with no opener takes the depth to -1 and a nested opener takes it to
        // 2; both end the check at once.
        if (depth < 0 || depth > 1)
            return false;
    }
    return depth == 0;
}

// Walks the mask once as a small state machine: outside brackets, inside a set, or inside a repeat
// count. For example "[0-9]{2}:" becomes two digit positions and a literal colon. On failure the
// elements built so far stay behind, and Init clears them.
bool CmEdit::SetValidChars(const wxString& mask) {
    m_elements.clear();
    enum class Mode { Outside, InSet, InCount } mode = Mode::Outside;
    wxString set;
    wxString count;
    bool escape = false;
    bool rangePending = false;
    wxUniChar rangeStart = 0;

    auto addToSet = [&](wxUniChar c) {
        if (!rangePending) {
            set += c;
            return;
        }
        // The start was taken off the set when the '-' was read, and GetRange includes both ends,
        // so it comes back once: "a-c" turns "a" into "" and then "abc".
        set += GetRange(wxString(rangeStart), wxString(c));
        rangePending = false;
    };
    auto append = [&](const wxString& chars, bool literal) {
        m_elements.push_back(Element{chars, literal});
        // The element is added before the count is checked, so a mask of exactly 256 elements
        // passes and the 257th fails.
        return static_cast<int>(m_elements.size()) <= kMaskedEditMaxElements;
    };

    for (const wxUniChar c : mask) {
        switch (mode) {
        case Mode::Outside:
            if (c == '[') {
                mode = Mode::InSet;
                set.clear();
                escape = rangePending = false;
            } else if (c == ']') {
                if (!append(wxString(), false))
                    return false;
            } else if (c == '{') {
                mode = Mode::InCount;
                count.clear();
            } else if (c != '}') {
                if (!append(wxString(c), true))
                    return false;
            }
            break;
        case Mode::InSet:
            if (escape) {
                escape = false;
                addToSet(c);
            } else if (c == '\\') {
                escape = true;
            } else if (c == '[') {
                // an unescaped '[' inside a set changes nothing
            } else if (c == ']') {
                mode = Mode::Outside;
                if (!append(set, false))
                    return false;
                set.clear();
            } else if (c == '-') {
                if (set.empty())
                    return false;
                rangeStart = set.Last();
                set.RemoveLast();
                rangePending = true;
            } else {
                addToSet(c);
            }
            break;
        case Mode::InCount:
            if (c == '}') {
                mode = Mode::Outside;
                long n = 0;
                // A count that is not a number becomes 0, and like 1 it leaves the element
                // standing once.
                if (!count.ToLong(&n))
                    n = 0;
                if (!m_elements.empty() && n > 1) {
                    if (n > kMaskedEditMaxElements)
                        return false;
                    // This must be a copy: append grows the vector, which can move its elements
                    // and leave a reference dangling. One element already exists, so "{3}" adds
                    // two more.
                    const wxString chars = m_elements.back().chars;
                    for (long i = 1; i < n; ++i)
                        if (!append(chars, false))
                            return false;
                }
            } else {
                count += c;
            }
            break;
        }
    }
    SetMaxLength(m_elements.size());
    return true;
}

int CmEdit::FindNextChar(int start, bool literal, bool forward) const {
    const int count = GetElementCount();
    // Callers pass m_caret + 1 or m_caret - 1 unchecked and rely on -1 coming back at either end.
    if (start < 0 || start >= count)
        return -1;
    if (forward) {
        for (int i = start; i < count; ++i)
            if (m_elements[i].literal == literal)
                return i;
    } else {
        for (int i = start; i >= 0; --i)
            if (m_elements[i].literal == literal)
                return i;
    }
    return -1;
}

// Each input position uses up one character of text even when it refuses it, so later characters
// keep their places. With two digits, a colon and two digits, "1x30" shows as "1_:30".
void CmEdit::SetText(const wxString& text) {
    wxString shown;
    size_t next = 0;
    for (const Element& element : m_elements) {
        if (element.literal) {
            shown += element.chars;
            continue;
        }
        if (next < text.length()) {
            const wxUniChar c = text[next++];
            shown += element.chars.Find(c) != wxNOT_FOUND ? wxString(c) : m_prompt;
        } else {
            shown += m_prompt;
        }
    }
    ChangeValue(shown);
}

wxString CmEdit::GetText() const {
    const wxString shown = GetValue();
    wxString text;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].literal)
            continue;
        if (shown.length() < i + 1) {
            text += m_prompt;
            continue;
        }
        const wxUniChar c = shown[i];
        // Under a blank prompt an empty position looks the same as an entered space, so both are
        // kept and "1 :30" reads as "1 30". With "_" as prompt, "1_:30" reads as "130".
        if (m_prompt == " " && c == ' ')
            text += c;
        else if (c != m_prompt[0])
            text += c;
    }
    return text;
}

// Callers index the result by element number, so it has to be full length even if the control
// shows less.
wxString CmEdit::ShownText() const {
    wxString text = GetValue().Left(m_elements.size());
    while (text.length() < m_elements.size())
        text += m_prompt;
    return text;
}

// Expects text to come from ShownText; with no selection it leaves text and caret alone, and the
// caller carries on with a single position.
bool CmEdit::ClearSelection(wxString& text, long& from) {
    long to = 0;
    GetSelection(&from, &to);
    if (from == to)
        return false;
    ResetRange(text, from, to);
    ChangeValue(text);
    const int first = FindNextChar(from, false, true);
    PlaceCaret(first >= 0 ? first : static_cast<int>(from));
    return true;
}

// The bounds are clipped to the elements because a selection may reach past them.
void CmEdit::ResetRange(wxString& text, long from, long to) const {
    for (long i = std::max(0L, from); i < to && i < GetElementCount(); ++i)
        text[i] = m_elements[i].literal ? m_elements[i].chars[0] : m_prompt[0];
}

// Moves m_caret and the native caret together and drops any selection; setting just one of them
// would make the next key act somewhere other than where the user sees the caret.
void CmEdit::PlaceCaret(int caret) {
    m_caret = caret;
    SetSelection(caret, caret);
}

int CmEdit::LastInputPosition() const {
    return FindNextChar(GetElementCount() - 1, false, false);
}

int CmEdit::NextCaret(int caret) const {
    const int next = FindNextChar(caret + 1, false, true);
    return next >= 0 ? next : caret + 1;
}

void CmEdit::OnChar(wxKeyEvent& event) {
    wxUniChar c = event.GetUnicodeKey();
    if (c == WXK_NONE)
        c = static_cast<wxUniChar::value_type>(event.GetKeyCode());
    // Case folding covers ASCII only; other characters reach the mask as typed.
    if (m_case == CharCase::Upper && c < 0x80)
        c = wxToupper(c);
    else if (m_case == CharCase::Lower && c < 0x80)
        c = wxTolower(c);

    wxString text = ShownText();
    if (c == WXK_BACK) {
        if (m_caret <= 0)
            return;
        // Literals are stepped over: in "12:34" with the caret at 3, the colon at 2 is skipped,
        // the "2" at 1 is blanked and the caret lands there.
        const int previous = FindNextChar(m_caret - 1, false, false);
        if (previous < 0)
            return;
        text[previous] = m_prompt[0];
        ChangeValue(text);
        PlaceCaret(previous);
        return;
    }
    if (c == WXK_TAB)
        return;

    long from = 0;
    // A selection is blanked before the typed character is checked, so it is gone even if that
    // character is refused.
    if (!ClearSelection(text, from))
        from = m_caret;
    if (m_caret >= GetElementCount() || FindNextChar(from, false, true) < 0)
        return;

    const Element& element = m_elements[m_caret];
    wxUniChar typed = 0;
    // This also matches a literal under the caret: typing the literal itself rewrites it unchanged
    // and moves the caret on to the next input position.
    if (element.chars.Find(c) != wxNOT_FOUND) {
        typed = c;
    } else if (!element.literal) {
        // The mask has the last word on case: with the Lower rule and a set of "A-F", a typed "B"
        // is folded to "b", not found, and entered as "B".
        const wxUniChar other = wxIsupper(c) ? wxUniChar(wxTolower(c)) : wxUniChar(wxToupper(c));
        if (element.chars.Find(other) != wxNOT_FOUND)
            typed = other;
    }
    if (!typed)
        return;
    text[m_caret] = typed;
    ChangeValue(text);
    PlaceCaret(NextCaret(m_caret));
}

// Navigation goes from one input position to the next, so Right in "12:34" moves from 1 to 3, and
// from 4 to 5, one past the last. The Shift selections leave m_caret where it is.
void CmEdit::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool shift = m_shiftHeld;
    const int last = LastInputPosition();
    switch (key) {
    case WXK_TAB: {
        wxWindow* parent = GetParent();
        Navigate(shift ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        // The Shift press was seen by this control alone, so its state is handed to the masked
        // edit that now has the focus; otherwise a second Shift+Tab there would go forwards.
        if (auto* next = dynamic_cast<CmEdit*>(FindFocus()); next && next != this && parent)
            next->SetShiftHeld(m_shiftHeld);
        return;
    }
    case WXK_SHIFT:
        m_shiftHeld = true;
        return;
    case WXK_END:
    case WXK_NUMPAD_END:
        if (shift)
            SetSelection(m_caret, last + 1);
        else
            PlaceCaret(last + 1);
        return;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: {
        if (shift) {
            SetSelection(0, m_caret);
        } else {
            const int first = FindNextChar(0, false, true);
            PlaceCaret(first < 0 ? 0 : first);
        }
        return;
    }
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: {
        const int previous = FindNextChar(m_caret - 1, false, false);
        if (previous >= 0)
            PlaceCaret(previous);
        return;
    }
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: {
        const int next = FindNextChar(m_caret + 1, false, true);
        PlaceCaret(next >= 0 ? next : last + 1);
        return;
    }
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: {
        wxString text = ShownText();
        long from = 0;
        if (ClearSelection(text, from))
            return;
        if (m_caret > last || m_caret >= GetElementCount())
            return;
        // Delete blanks the position and steps on; characters to the right are not pulled left,
        // since each belongs to its own element.
        text[m_caret] = m_prompt[0];
        ChangeValue(text);
        PlaceCaret(NextCaret(m_caret));
        return;
    }
    default:
        // Keys that type a character reach OnChar; every other key does nothing.
        if (event.GetUnicodeKey() != WXK_NONE && !event.AltDown())
            event.Skip();
        return;
    }
}

void CmEdit::OnKeyUp(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SHIFT)
        m_shiftHeld = false;
    event.Skip();
}

void CmEdit::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    if (m_initFocus) {
        m_initFocus = false;
        return;
    }
    // Selecting is put off until the current event is done, so that native focus handling cannot
    // replace the selection.
    CallAfter([this] { SelectAll(); });
}

void CmEdit::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    CallAfter([this] {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        // Read after the native control has settled the click. A drag leaves a selection, and
        // m_caret then keeps its old value.
        if (from == to)
            m_caret = static_cast<int>(from);
    });
}

// The event is not skipped, so the native word selection does not take over.
void CmEdit::OnLeftDClick(wxMouseEvent&) {
    SelectAll();
}

void DDX_CmEdit(bool saveAndValidate, CmEdit& control, wxString& value) {
    if (saveAndValidate)
        value = control.GetText();
    else
        control.SetText(value);
}
