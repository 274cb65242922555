/*
 * Implements a multi-column drop-down that completes typed text from its list, and a picture combo
 * that takes bitmaps or resource ids. In the first, the toolkit holds each item's first text, a
 * parallel row list holds the further columns, and cumulative column edges drive both measuring
 * and drawing. A key press decides whether the next text change may be completed; the text handler
 * then looks for a match, writes the text back and records the matched row. A busy flag keeps the
 * handler from reacting to its own changes.
 */
#include "Sheetbase/ComboControls.h"

#include <wx/settings.h>

#include "Platform/Resources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CAutoComboBox, wxOwnerDrawnComboBox);
wxIMPLEMENT_DYNAMIC_CLASS(CBitmapPickerCombo, wxBitmapComboBox);

namespace {

// Room a column gives its text beyond the text's own width.
constexpr int kColumnPadding = 15;

// Marks the box busy with its own text changes for the guard's lifetime.
struct Updating {
    // The destructor clears the flag instead of restoring its earlier value, so two guards on one
    // flag must not be nested.
    bool& flag;
    explicit Updating(bool& f) : flag(f) { flag = true; }
    ~Updating() { flag = false; }
};

// A static vector, because GetRowColumns returns a reference that has to outlive the call.
const std::vector<wxString>& NoColumns() {
    static const std::vector<wxString> none;
    return none;
}

} // namespace

CAutoComboBox::CAutoComboBox(AutoComboBoxType type) : m_type(type) {
    Bind(wxEVT_TEXT, &CAutoComboBox::OnEditUpdate, this);
    Bind(wxEVT_KEY_DOWN, &CAutoComboBox::OnTextKeyDown, this);
    Bind(wxEVT_COMBOBOX_DROPDOWN, &CAutoComboBox::OnDropdown, this);
    Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& event) {
        event.Skip();
        BindTextControl();
    });
}

CAutoComboBox::~CAutoComboBox() = default;

// Key events do not travel up from the inner text control, so it needs its own binding. That
// control may not exist yet, so this is tried at creation and again on text changes; the flag
// prevents a second binding, which would run the handler twice per key.
void CAutoComboBox::BindTextControl() {
    if (m_textBound)
        return;
    if (wxTextCtrl* text = GetTextCtrl()) {
        text->Bind(wxEVT_KEY_DOWN, &CAutoComboBox::OnTextKeyDown, this);
        m_textBound = true;
    }
}

// The first row fixes the column count: a row with two further texts gives three columns. Setting
// the count empties the list, so items put in before by other means are lost. Item and row indexes
// match only while items are appended in order through this method.
int CAutoComboBox::AddRow(const wxString& text, const std::vector<wxString>& columns) {
    if (m_columnEdges.empty())
        SetColCount(static_cast<int>(columns.size()) + 1);
    // The row is in place before the item, whose measuring reads it.
    m_rows.push_back(columns);
    MeasureRow(text, columns);
    return Append(text);
}

int CAutoComboBox::AddRow(const wxString& text) {
    return AddRow(text, {});
}

int CAutoComboBox::AddRow(const std::vector<wxString>& row) {
    if (row.empty())
        return -1;
    return AddRow(row.front(), std::vector<wxString>(row.begin() + 1, row.end()));
}

// Returns the number of items left, or -1 for a bad index. The column widths stay as they are,
// even if the deleted row was the widest.
int CAutoComboBox::DeleteRow(int index) {
    if (index < 0 || index >= static_cast<int>(GetCount()))
        return -1;
    Delete(index);
    if (index < static_cast<int>(m_rows.size()))
        m_rows.erase(m_rows.begin() + index);
    return static_cast<int>(GetCount());
}

// Without edges, the next AddRow takes the column count from its own row.
void CAutoComboBox::ResetContent() {
    Clear();
    m_columnEdges.clear();
    m_rows.clear();
}

void CAutoComboBox::SetColCount(int n) {
    ResetContent();
    m_columnEdges.assign(std::max(0, n), 0);
}

const std::vector<wxString>& CAutoComboBox::GetRowColumns(int index) const {
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? m_rows[index] : NoColumns();
}

void CAutoComboBox::GetLBText(int index, wxString& text) const {
    text = index >= 0 && index < static_cast<int>(GetCount()) ? GetString(index) : wxString();
}

// The remembered row can outlast the items it pointed at, for example after the list is emptied,
// so an index past the end becomes -1 here.
int CAutoComboBox::GetSelectedRow() {
    if (m_selectedRow >= static_cast<int>(GetCount()))
        m_selectedRow = -1;
    return m_selectedRow;
}

void CAutoComboBox::ResetSelection() {
    SetSelection(wxNOT_FOUND);
    m_selectedRow = -1;
}

// Measures the first column's text alone, without padding; an empty list gives 0.
int CAutoComboBox::SetDroppedWidthForTextLengths() {
    int widest = 0;
    for (unsigned i = 0; i < GetCount(); ++i)
        widest = std::max(widest, GetTextExtent(GetString(i)).x);
    SetPopupMinWidth(widest);
    return widest;
}

// Widens the columns to fit one more row and never narrows them. With edges 60 and 100 and texts
// 70 and 20 wide, the first column becomes 70 + 15 = 85, the second keeps its 100 - 60 = 40, and
// the edges end as 85 and 125.
void CAutoComboBox::MeasureRow(const wxString& text, const std::vector<wxString>& columns) {
    if (!m_heightSet && GetHandle()) {
        m_heightSet = true;
        SetMinSize(wxSize(GetMinSize().x, std::max(GetMinSize().y, GetCharHeight() + 2)));
    }
    int previousOld = 0;
    int running = 0;
    for (size_t c = 0; c < m_columnEdges.size(); ++c) {
        // A column the row has no text for is measured as an empty text.
        const wxString& cell = c == 0 ? text : (c - 1 < columns.size() ? columns[c - 1] : wxString());
        // The old edge is read before it is overwritten; subtracting the new one instead would
        // shrink the following column.
        const int oldEdge = m_columnEdges[c];
        const int width = std::max(oldEdge - previousOld, GetTextExtent(cell).x + kColumnPadding);
        previousOld = oldEdge;
        running += width;
        m_columnEdges[c] = running;
    }
    const int total = running;
    // The list also needs room for its scroll bar, and the minimum is set only when the box itself
    // is narrower than that.
    const int wanted = total + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 4;
    if (GetHandle() && GetSize().x < wanted)
        SetPopupMinWidth(wanted);
}

wxCoord CAutoComboBox::OnMeasureItem(size_t) const {
    return GetCharHeight();
}

wxCoord CAutoComboBox::OnMeasureItemWidth(size_t) const {
    // Edges are cumulative, so the last one is the full row width; -1 leaves the width to the
    // toolkit.
    return m_columnEdges.empty() ? -1 : m_columnEdges.back();
}

void CAutoComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0 || item >= static_cast<int>(GetCount()))
        return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    dc.SetTextForeground(
        wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    const int y = rect.y + (rect.height - dc.GetCharHeight()) / 2;
    const std::vector<wxString>& columns = GetRowColumns(item);
    // At least one column is drawn, so a list without edges still shows its item texts.
    const size_t count = std::max<size_t>(1, m_columnEdges.size());
    for (size_t c = 0; c < count; ++c) {
        const int left = rect.x + (c == 0 ? 0 : m_columnEdges[c - 1]);
        // The last column runs to the right end of the rectangle, not to its own edge.
        const int right = c + 1 < m_columnEdges.size() ? rect.x + m_columnEdges[c] : rect.GetRight();
        const wxString text =
            c == 0 ? GetString(item) : (c - 1 < columns.size() ? columns[c - 1] : wxString());
        if (right <= left || text.empty())
            continue;
        // Clipping keeps a long text out of the next column, and ends with each pass of the loop.
        wxDCClipper clip(dc, wxRect(left, rect.y, right - left, rect.height));
        dc.DrawText(text, left + 2, y);
    }
}

// Compares without regard to case, at the start of the item or, with reverse entry, at its end:
// "12" then matches "Model 12".
bool CAutoComboBox::LineInString(const wxString& typed, const wxString& item) const {
    if (typed.length() > item.length())
        return false;
    const wxString part = m_reverseEntry ? item.Right(typed.length()) : item.Left(typed.length());
    return part.CmpNoCase(typed) == 0;
}

// An exact match wins at once, even if longer items begin with it. Otherwise an index is returned
// only for a single match, while match receives the shortest candidate, so the caller can tell
// several matches from none. With "Tone", "Tone Sql" and "DTCS", typing "D" gives 2, "T" gives -1
// with "Tone", and "X" gives -1 with an empty match.
int CAutoComboBox::FindUniqueMatchedItem(const wxString& typed, wxString& match) const {
    match.clear();
    int matches = 0;
    int remembered = -1;
    for (unsigned i = 0; i < GetCount(); ++i) {
        const wxString item = GetString(i);
        if (item.CmpNoCase(typed) == 0) {
            match = item;
            return static_cast<int>(i);
        }
        if (!LineInString(typed, item))
            continue;
        ++matches;
        if (match.empty() || item.length() < match.length()) {
            match = item;
            remembered = static_cast<int>(i);
        }
    }
    return matches == 1 ? remembered : -1;
}

void CAutoComboBox::OnEditUpdate(wxCommandEvent& event) {
    event.Skip();
    // Writing the completed text back raises the notification again.
    if (HasFlag(wxCB_READONLY) || !GetTextCtrl() || m_updating)
        return;
    BindTextControl();
    const Updating updating(m_updating);
    wxString text = GetValue();
    // An item chosen from the list is not typing.
    if (GetSelection() != wxNOT_FOUND && GetString(GetSelection()) == text && !text.empty())
        return;
    if (text.empty()) {
        if (IsPopupShown())
            Dismiss();
        ChangeValue(wxString());
        m_selectedRow = -1;
        m_completionArmed = true;
        return;
    }
    // The change after a delete or backspace is left alone; completing it would put the removed
    // characters straight back. Completion is armed again for the next change.
    if (!m_completionArmed) {
        m_completionArmed = true;
        if (m_reverseEntry)
            SetInsertionPoint(0);
        return;
    }
    const long typedLength = static_cast<long>(text.length());
    wxString match;
    const int found = FindUniqueMatchedItem(text, match);
    if (found >= 0) {
        if (!IsPopupShown())
            Popup();
        const long matchLength = static_cast<long>(match.length());
        const bool reverse = m_reverseEntry;
        // Deferred until the current event is done. The item is picked first and the text range
        // marked after it, so the range applies to the final text. Typing "D" for "DTCS" marks 1
        // to 4, so the next key replaces the added part; in reverse, "CS" marks 0 to 2.
        CallAfter([this, found, typedLength, matchLength, reverse] {
            const Updating selecting(m_updating);
            SetSelection(found);
            if (reverse)
                wxComboCtrl::SetSelection(0, matchLength - typedLength);
            else
                wxComboCtrl::SetSelection(typedLength, matchLength);
        });
        text = match;
    } else {
        // With no match at all, a match-list box takes back one character: "Tx" becomes "T", or
        // "x" in reverse. In the other cases the text stands and an open list is closed.
        if (match.empty() && m_type == AutoComboBoxMatchList) {
            wxBell();
            if (m_reverseEntry)
                text.Remove(0, 1);
            else
                text.RemoveLast();
        } else if (IsPopupShown()) {
            Dismiss();
        }
    }
    ChangeValue(text);
    // The minimum matters after a rejected character: the typed length is 2 but the text now has
    // 1, so the range is empty at the end.
    if (m_reverseEntry)
        SetInsertionPoint(0);
    else
        wxComboCtrl::SetSelection(std::min<long>(typedLength, static_cast<long>(text.length())),
                                  text.length());
    // Several matches or none leave -1 here.
    m_selectedRow = found;
}

// Only disarms completion; skipping the event lets the text control carry out the deletion itself.
void CAutoComboBox::OnTextKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key == WXK_DELETE || key == WXK_BACK || key == WXK_NUMPAD_DELETE) && m_completionArmed)
        m_completionArmed = false;
    event.Skip();
}

void CAutoComboBox::OnDropdown(wxCommandEvent& event) {
    SetCursor(wxCursor(wxCURSOR_ARROW));
    event.Skip();
}

int CBitmapPickerCombo::InsertBitmap(int index, const wxBitmap& bitmap, const wxString& caption) {
    // An index equal to the count is valid and appends.
    if (index < 0 || index > static_cast<int>(GetCount()) || !bitmap.IsOk())
        return -1;
    const int inserted = Insert(caption, bitmap, static_cast<unsigned>(index));
    if (inserted < 0)
        return -1;
    // Width and height grow separately and only after a successful insert: 16 by 32 and then 32 by
    // 16 give 32 by 32.
    m_largest.x = std::max(m_largest.x, bitmap.GetWidth());
    m_largest.y = std::max(m_largest.y, bitmap.GetHeight());
    return inserted;
}

// Gives -1 when no resource module is current or it has no usable bitmap for the id; otherwise the
// bitmap is taken at its default size.
int CBitmapPickerCombo::InsertBitmap(int index, UINT bitmapId, const wxString& caption) {
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    if (!module)
        return -1;
    const wxBitmapBundle bundle = module->LoadBitmap(bitmapId);
    if (!bundle.IsOk())
        return -1;
    return InsertBitmap(index, bundle.GetBitmap(bundle.GetDefaultSize()), caption);
}

int CBitmapPickerCombo::AddBitmap(const wxBitmap& bitmap, const wxString& caption) {
    return InsertBitmap(static_cast<int>(GetCount()), bitmap, caption);
}

int CBitmapPickerCombo::AddBitmap(UINT bitmapId, const wxString& caption) {
    return InsertBitmap(static_cast<int>(GetCount()), bitmapId, caption);
}
