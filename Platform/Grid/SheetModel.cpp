/*
 * Holds the cells of a spreadsheet and presents them to wxGrid. Each cell carries a text, a list
 * index and the id of a shared format, which in turn names a shared type spec; row 0 and column 0
 * are the headers. SheetTable shifts wxGrid's zero-based coordinates by one and turns formats into
 * cached attributes, whose renderers and editors act on the format's type number. An edit runs
 * from the editor's own check through ApplyEdit and SetValue to Sheet::SetText, which checks it
 * once more as user input. After a change of sheet colours or protection, UpdateLook refreshes the
 * attributes already cached.
 */
#include "Platform/Grid/SheetModel.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

namespace plat::grid {

wxColour ToColour(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF FromColour(const wxColour& c) {
    return RGB(c.Red(), c.Green(), c.Blue());
}
wxColour CellBackground() {
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}
wxColour GrayArea() {
    // Not the workspace colour, which desktop themes often make white.
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
}

// Compares text and mask position by position, so the lengths must agree; an empty text passes,
// which lets a cell be cleared. With the mask 99-AA, "12-xy" passes, "12-x" fails on length and
// "1a-xy" fails at its second character. A mask character without a case below stands for itself.
bool MatchesPicMask(const wxString& mask, const wxString& text) {
    if (text.empty())
        return true;
    if (text.length() != mask.length())
        return false;
    for (size_t i = 0; i < mask.length(); ++i) {
        const wxUniChar m = mask[i];
        const wxUniChar t = text[i];
        const bool digit = t.IsAscii() && wxIsdigit(t);
        const bool letter = wxIsalpha(t);
        switch (static_cast<wchar_t>(m.GetValue())) {
        case '9':
            if (!digit)
                return false;
            break;
        case 'A':
            if (!letter)
                return false;
            break;
        case 'N':
            if (!letter && !digit)
                return false;
            break;
        case 'X':
            break;
        // Only a lower-case letter is turned away here, so a letter of a script without case
        // passes both U and L.
        case 'U':
            if (!letter || wxIslower(t))
                return false;
            break;
        case 'L':
            if (!letter || wxIsupper(t))
                return false;
            break;
        case 'H':
            if (!t.IsAscii() || !wxIsxdigit(t))
                return false;
            break;
        default:
            if (t != m)
                return false;
        }
    }
    return true;
}

// Parses the text and writes it back with the spec's number of decimals. With two decimals
// "3,14159" is parsed as 3.14159, written as "3.14" and returned as "3,14". A text with both
// separators keeps its comma and fails to parse. Empty text is valid and stays empty. On failure
// *out is left untouched.
bool FormatNumber(const TypeSpec& spec, const wxString& text, wxString* out, bool checkRange) {
    wxString t = text;
    t.Trim(true).Trim(false);
    if (t.empty()) {
        *out = wxString();
        return true;
    }
    // Either separator is taken; the text keeps the one it came with.
    const bool comma = t.Find(',') != wxNOT_FOUND && t.Find('.') == wxNOT_FOUND;
    wxString c = t;
    if (comma)
        c.Replace(",", ".");
    double value = 0;
    // The parser can accept spellings of infinity and not-a-number, which have no fixed notation
    // to show.
    if (!c.ToCDouble(&value) || !std::isfinite(value))
        return false;
    if (checkRange && (value < spec.numberMin || value > spec.numberMax))
        return false;
    const int decimals = std::clamp<int>(spec.numberDecimals, 0, 15);
    // Without printf: a list fills tens of thousands of number cells, and formatting them through the
    // toolkit's printf took most of the time.
    char digits[DBL_MAX_10_EXP + 20];
    // The largest double has 309 digits before the point; with a sign, the point and the 15
    // decimals allowed above that makes 326 characters, within the buffer's 328. No terminating
    // zero is written, hence the explicit length below.
    const auto written =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return false;
    wxString s = wxString::FromAscii(digits, written.ptr - digits);
    if (comma)
        s.Replace(".", ",");
    *out = s;
    return true;
}

// Equal formats share one id. The id offered to the map is the list's size before the push, so the
// first format gets 0 and the next different one 1; map and list must grow together or ids would
// point at the wrong entry.
uint32_t Sheet::Intern(const Format& f) {
    auto [it, added] = formatIds.try_emplace(f, static_cast<uint32_t>(formats.size()));
    if (added)
        formats.push_back(f);
    return it->second;
}

uint32_t Sheet::Intern(const TypeSpec& s) {
    auto [it, added] = specIds.try_emplace(s, static_cast<uint32_t>(specs.size()));
    if (added)
        specs.push_back(s);
    return it->second;
}

// The extra row and column hold the headers, so Resize(3, 2) makes 4 rows of 3 cells, and a sheet
// of size 0 still has its corner cell.
void Sheet::Resize(int newRows, int newCols) {
    newRows = std::max(newRows, 0);
    newCols = std::max(newCols, 0);
    // Only rows that already exist need a new width; those added below are created with it.
    if (newCols != maxCols)
        for (auto& r : cells)
            r.resize(newCols + 1);
    cells.resize(newRows + 1, std::vector<Cell>(newCols + 1));
    cols.resize(newCols + 1);
    rows.resize(newRows + 1);
    maxRows = newRows;
    maxCols = newCols;
}

// Anything but an empty text, "0", "off" or "false" counts as checked, so "2" and "yes" do too.
// Case and surrounding blanks do not matter.
static bool IsChecked(const wxString& text) {
    wxString t = text;
    t.Trim(true).Trim(false);
    return !(t.empty() || t == "0" || t.CmpNoCase("off") == 0 || t.CmpNoCase("false") == 0);
}

wxString Sheet::DefaultHeader(int col, int row, int startingRowNumber) const {
    if (row == 0 && col == 0)
        return wxString();
    if (row == 0) {
        wxString s;
        // Letters count from 1 without a zero digit, hence the n - 1. Column 26 gives Z and stops;
        // column 28 gives B, leaves n = 1 and puts A in front, making AB.
        for (int n = col; n > 0; n = (n - 1) / 26)
            s.Prepend(wxUniChar('A' + (n - 1) % 26));
        return s;
    }
    return wxString::Format("%d", row + startingRowNumber - 1);
}

// Returns a reference to avoid copying, so the fixed check-box answers must be static. The result
// is good only until the cell or its list changes.
const wxString& Sheet::GetText(int col, int row) const {
    static const wxString checked("1"), unchecked("0");
    const Cell& cell = cells[row][col];
    if (row == 0 || col == 0)
        return cell.text;
    // Header cells have returned by now, because their text is shown as stored whatever type their
    // format names.
    const Format& f = formats[cell.format];
    if (f.type == 10)
        return cell.text.str() == "1" ? checked : unchecked;
    // A valid index shows the list's present entry, even if that entry has changed since the text
    // was stored. An index outside the list falls back to the stored text.
    if (f.type == 8) {
        const auto& list = specs[f.spec].comboList;
        if (cell.sel >= 0 && cell.sel < static_cast<int>(list.size()))
            return list[cell.sel];
    }
    return cell.text;
}

// Stores a text in the form its type requires. User input that the type refuses returns false and
// leaves the cell as it was; text from the program is not refused, only adapted.
bool Sheet::SetText(int col, int row, const wxString& text, bool fromUser) {
    Cell& cell = cells[row][col];
    if (row == 0 || col == 0) {
        cell.text = text;
        return true;
    }
    const Format& f = formats[cell.format];
    const TypeSpec& spec = specs[f.spec];
    switch (f.type) {
    case 10:
        cell.text = IsChecked(text) ? "1" : "0";
        return true;
    case 8: {
        const auto& list = spec.comboList;
        const auto it = std::find(list.begin(), list.end(), text);
        // The program may put a text that is not in the list into a fixed combo; the cell then
        // keeps the text with an index of -1.
        if (it == list.end() && fromUser && !spec.comboEditable)
            return false;
        cell.sel = it == list.end() ? -1 : static_cast<short>(it - list.begin());
        cell.text = text;
        return true;
    }
    case 13: {
        wxString out;
        // fromUser doubles as the range check, so the program can store a number outside the
        // limits. Program text that is no number at all empties the cell.
        if (!FormatNumber(spec, text, &out, fromUser)) {
            if (fromUser)
                return false;
            out.clear();
        }
        cell.text = out;
        return true;
    }
    case 4:
        if (fromUser && !MatchesPicMask(spec.picMask, text))
            return false;
        cell.text = text;
        return true;
    default:
        cell.text = text;
        return true;
    }
}

// The stored index answers while it lies within the list. Otherwise the text is looked up again on
// each call, and the index found is not written back to the cell.
short Sheet::GetCurSel(int col, int row) const {
    const Cell& cell = cells[row][col];
    const Format& f = formats[cell.format];
    if (f.type != 8)
        return -1;
    const auto& list = specs[f.spec].comboList;
    if (cell.sel >= 0 && cell.sel < static_cast<int>(list.size()))
        return cell.sel;
    // A text written before its entry was added to the list selects that entry.
    if (!cell.text.empty()) {
        const auto it = std::find(list.begin(), list.end(), cell.text);
        if (it != list.end())
            return static_cast<short>(it - list.begin());
    }
    return -1;
}

// Index and text change together because IsEmptyCell reads the text alone. An index outside the
// list, such as -1, clears the cell.
void Sheet::SetCurSel(int col, int row, short index) {
    Cell& cell = cells[row][col];
    const auto& list = specs[formats[cell.format].spec].comboList;
    if (index >= 0 && index < static_cast<int>(list.size())) {
        cell.sel = index;
        cell.text = list[index];
    } else {
        cell.sel = -1;
        cell.text.clear();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Drawing and editing of the cell types.

wxArrayString WrapText(wxDC& dc, const wxString& text, int width) {
    wxArrayString lines;
    // Empty paragraphs come back as tokens, so blank lines in the text survive the wrapping.
    wxStringTokenizer paragraphs(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (paragraphs.HasMoreTokens()) {
        const wxString para = paragraphs.GetNextToken();
        wxString line;
        // This mode skips runs of blanks, so several spaces between words shrink to one.
        wxStringTokenizer words(para, " ", wxTOKEN_STRTOK);
        while (words.HasMoreTokens()) {
            const wxString word = words.GetNextToken();
            const wxString candidate = line.empty() ? word : line + " " + word;
            // The first word of a line is taken without measuring, so a word wider than the cell
            // gets a line to itself instead of an endless retry. With room for five equal
            // characters "aa bb cc" becomes "aa bb" and "cc".
            if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
                lines.Add(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.Add(line);
    }
    return lines;
}

namespace {

// Draws the cells of one format. The format's values are copied at construction, while the sheet's
// protection and shadow colour and the button mode are read at each drawing, so changes to them
// show at the next paint. The sheet is held by reference and must outlive the renderer.
class CellRenderer : public wxGridCellStringRenderer {
public:
    CellRenderer(const Sheet& sheet, const Format& format, const TypeSpec& spec,
                 std::shared_ptr<Behaviour> behaviour)
        : m_sheet(sheet), m_type(format.type), m_shadow(format.shadow), m_wrap(format.wrap),
          m_lock(format.lock), m_checkCenter(spec.checkCenter), m_behaviour(std::move(behaviour)) {}

    wxGridCellRenderer* Clone() const override { return new CellRenderer(*this); }

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rectCell, int row, int col,
              bool isSelected) override {
        // The root class only paints the background; going through the string renderer would also
        // draw the text, which comes further down.
        wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
        wxRect rect = rectCell;
        // The fill covers the background just painted, and light edges at the left and top with
        // dark ones at the right and bottom make the cell look raised.
        if (m_shadow) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ToColour(m_sheet.shadowColour)));
            dc.DrawRectangle(rect);
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
            dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
            dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
            dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
            // wxDC leaves out a line's end point, so the extra pixel closes the bottom right
            // corner.
            dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
        }
        const wxString value = grid.GetCellValue(row, col);
        switch (m_type) {
        case 10: {
            // The theme's box is the same for every cell of the style: asked once.
            if (m_box == wxDefaultSize)
                m_box = wxRendererNative::Get().GetCheckBoxSize(&grid);
            const wxSize box = m_box;
            int h, v;
            attr.GetAlignment(&h, &v);
            int x = rect.x + 3;
            if (m_checkCenter || h == wxALIGN_CENTRE)
                x = rect.x + (rect.width - box.x) / 2;
            else if (h == wxALIGN_RIGHT)
                x = rect.GetRight() - box.x - 3;
            const wxRect boxRect(x, rect.y + (rect.height - box.y) / 2, box.x, box.y);
            wxRendererNative::Get().DrawCheckBox(&grid, dc, boxRect,
                                                 value == "1" ? int(wxCONTROL_CHECKED) : 0);
            return;
        }
        case 7: {
            // A locked button of a protected sheet does not press, and looks it.
            const bool disabled = m_lock && m_sheet.protect;
            const int mode = m_behaviour->buttonDrawMode;
            if (ShowButton(grid, row, col, mode, 8)) {
                wxRect b = rect;
                b.Deflate(1);
                wxRendererNative::Get().DrawPushButton(&grid, dc, b, disabled ? int(wxCONTROL_DISABLED) : 0);
            }
            // Selection is passed as false because a button keeps its own look when its cell is
            // selected. The text colour set here is replaced at once, so the call matters for the
            // font and background mode.
            SetTextColoursAndFont(grid, attr, dc, false);
            dc.SetTextForeground(
                wxSystemSettings::GetColour(disabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT));
            grid.DrawTextRectangle(dc, value, rect, wxALIGN_CENTRE, wxALIGN_CENTRE);
            return;
        }
        case 8: {
            if (ShowButton(grid, row, col, m_behaviour->buttonDrawMode, 16)) {
                // The arrow is square unless that would take more than half the cell: a cell 100
                // wide and 20 high gives it 20 and leaves 80 for the text, one 30 wide gives it
                // 15.
                const int w = std::min(rect.height, rect.width / 2);
                wxRect arrow(rect.GetRight() - w + 1, rect.y, w, rect.height);
                wxRendererNative::Get().DrawComboBoxDropButton(&grid, dc, arrow, 0);
                rect.width -= w;
            }
            break;
        }
        default:
            break;
        }
        // The font must be set before WrapText measures with the dc. For a combo cell the
        // rectangle has already lost the arrow's width, so the text stays clear of it.
        SetTextColoursAndFont(grid, attr, dc, isSelected);
        int hAlign, vAlign;
        attr.GetAlignment(&hAlign, &vAlign);
        rect.Deflate(2, 1);
        if (m_wrap)
            grid.DrawTextRectangle(dc, WrapText(dc, value, rect.width), rect, hAlign, vAlign);
        else
            grid.DrawTextRectangle(dc, value, rect, hAlign, vAlign);
    }

    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override {
        // The text's height serves as an estimate of the room the button needs.
        wxSize s = wxGridCellStringRenderer::GetBestSize(grid, attr, dc, row, col);
        if (m_type == 8 || m_type == 7)
            s.x += s.y;
        return s;
    }

private:
    // Whether a cell's button is drawn: the draw mode names the cells whose buttons show (0 all of them, 1
    // the active cell, 2 its column, 4 its row) and alwaysBit lets a type show everywhere.
    static bool ShowButton(const wxGrid& grid, int row, int col, int mode, int alwaysBit) {
        // Type 7 passes 8 and type 8 passes 16. A mode of 18 (16 + 2) therefore shows each type 8
        // button, but type 7 buttons only in the cursor's column.
        if (mode == 0 || (mode & alwaysBit))
            return true;
        const int r = grid.GetGridCursorRow();
        const int c = grid.GetGridCursorCol();
        return ((mode & 1) && r == row && c == col) || ((mode & 2) && c == col) || ((mode & 4) && r == row);
    }

    const Sheet& m_sheet;
    uint8_t m_type;
    bool m_shadow;
    bool m_wrap;
    bool m_lock;
    bool m_checkCenter;
    std::shared_ptr<Behaviour> m_behaviour;
    wxSize m_box = wxDefaultSize;
};

// Edit, picture-mask and number cells: a text field that filters keys by the type's character set and case
// and refuses a final text the type does not accept.
class TextEditor : public wxGridCellTextEditor {
public:
    TextEditor(const TypeSpec& spec, uint8_t type, std::shared_ptr<Behaviour> behaviour)
        : wxGridCellTextEditor(type == 4 ? spec.picMask.length() : spec.maxEditLen), m_spec(spec),
          m_type(type), m_behaviour(std::move(behaviour)) {}

    // The spec and behaviour carry over to the clone, but not the result of an edit.
    wxGridCellEditor* Clone() const override { return new TextEditor(m_spec, m_type, m_behaviour); }

    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override {
        wxGridCellTextEditor::Create(parent, id, evtHandler);
        Text()->Bind(wxEVT_CHAR, &TextEditor::OnChar, this);
    }

    void BeginEdit(int row, int col, wxGrid* grid) override {
        wxGridCellTextEditor::BeginEdit(row, col, grid);
        // The base class selects the whole text, so the first key would replace it; moving the
        // caret to the end drops that selection and typing appends.
        if (!m_behaviour->editModeReplace)
            Text()->SetInsertionPointEnd();
    }

    // wxGrid calls ApplyEdit only after true is returned. The callback hears of each outcome: a
    // taken text as changed with code 0, an unchanged one as not changed with 0, a refused one as
    // not changed with its code 1 or 2. It runs before the new value reaches the table.
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval, wxString* newval) override {
        const short error = Check(row, col, grid, oldval, newval);
        const bool changed = error < 0;
        if (m_behaviour->endEdit)
            m_behaviour->endEdit(grid, row, col, changed, std::max<short>(error, 0));
        return changed;
    }

    void ApplyEdit(int row, int col, wxGrid* grid) override {
        // The base class remembers the text as typed, before case conversion and number
        // formatting, so the checked result is stored instead.
        grid->GetTable()->SetValue(row, col, m_result);
    }

private:
    // -1 when the text changed and is taken, 0 when it did not change, else why it is refused.
    short Check(int row, int col, const wxGrid* grid, const wxString& oldval, wxString* newval) {
        if (!wxGridCellTextEditor::EndEdit(row, col, grid, oldval, newval))
            return 0;
        // Pasted text does not pass through OnChar character by character, so the case is
        // converted again here.
        wxString v = Convert(*newval);
        if (m_type == 13) {
            wxString out;
            // The first pass ignores the limits to tell the two errors apart: with a maximum of
            // 100, "abc" fails here with 2, while "250" gets through and fails the second pass
            // with 1.
            if (!FormatNumber(m_spec, v, &out, false))
                return 2;
            if (!FormatNumber(m_spec, v, &out, true))
                return 1;
            v = out;
        } else if (m_type == 4 && !MatchesPicMask(m_spec.picMask, v)) {
            return 2;
        }
        // The comparison uses the formatted text, so typing 5 over "5.00" in a cell with two
        // decimals counts as no change.
        if (v == oldval)
            return 0;
        *newval = v;
        m_result = v;
        return -1;
    }

    // Only type 1 has a case rule: 0 turns text to lower case, 2 to upper case, and other values
    // leave it alone.
    wxString Convert(const wxString& s) const {
        if (m_type == 1 && m_spec.editCharCase == 0)
            return s.Lower();
        if (m_type == 1 && m_spec.editCharCase == 2)
            return s.Upper();
        return s;
    }

    // Judges a single character, not the text it would make. In a number cell "1-2" can be typed,
    // and Check refuses it when the edit ends.
    bool Accepts(wxUniChar c) const {
        const bool digit = c.IsAscii() && wxIsdigit(c);
        if (m_type == 13)
            return digit || c == '.' || c == ',' || c == '-' || c == '+';
        if (m_type == 1) {
            switch (m_spec.editCharSet) {
            case 1:
                return wxIsalpha(c) || c == ' ';
            case 2:
                return wxIsalnum(c) || c == ' ';
            case 3:
                return digit || c == '.' || c == ',' || c == '-' || c == '+';
            default:
                return true;
            }
        }
        return true;
    }

    void OnChar(wxKeyEvent& event) {
        const wxChar ch = event.GetUnicodeKey();
        // Control characters and shortcuts go on to the text control, so that deleting, copying
        // and pasting keep working.
        if (ch == WXK_NONE || ch < 32 || event.ControlDown() || event.AltDown()) {
            event.Skip();
            return;
        }
        // Returning without Skip swallows the key.
        if (!Accepts(ch))
            return;
        const wxString converted = Convert(wxString(ch));
        if (converted == wxString(ch)) {
            event.Skip();
            return;
        }
        // The event is not skipped, so the control does not insert the unconverted character as
        // well.
        Text()->WriteText(converted);
    }

    TypeSpec m_spec;
    uint8_t m_type;
    std::shared_ptr<Behaviour> m_behaviour;
    // Set by Check just before it returns -1, and read by ApplyEdit.
    wxString m_result;
};

wxArrayString ToArray(const std::vector<wxString>& v) {
    wxArrayString a;
    a.reserve(v.size());
    for (const auto& s : v)
        a.push_back(s);
    return a;
}

// Combo cells: the type's list; an editable one takes free text up to the type's length, a fixed one finds
// entries as the user types when auto search is on.
class ComboEditor : public wxGridCellChoiceEditor {
public:
    ComboEditor(const TypeSpec& spec, std::shared_ptr<Behaviour> behaviour)
        : wxGridCellChoiceEditor(ToArray(spec.comboList), spec.comboEditable), m_spec(spec),
          m_behaviour(std::move(behaviour)) {}

    wxGridCellEditor* Clone() const override { return new ComboEditor(m_spec, m_behaviour); }

    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override {
        wxGridCellChoiceEditor::Create(parent, id, evtHandler);
        if (m_spec.comboEditable && m_spec.maxEditLen > 0)
            Combo()->SetMaxLength(m_spec.maxEditLen);
        // Key search is for fixed lists only; in an editable combo the keys are text.
        if (!m_spec.comboEditable && m_spec.comboAutoSearch != 0)
            Combo()->Bind(wxEVT_CHAR, &ComboEditor::OnChar, this);
    }

    // A fixed list whose cell shows a text of its own (written by the program) opens with nothing picked,
    // and leaving it without a pick keeps that text rather than putting the first entry in its place.
    void BeginEdit(int row, int col, wxGrid* grid) override {
        wxGridCellChoiceEditor::BeginEdit(row, col, grid);
        if (!m_spec.comboEditable && Combo()->FindString(m_value, true) == wxNOT_FOUND)
            Combo()->SetSelection(wxNOT_FOUND);
    }
    // The key that opens an editable combo is the first character of its text, as in a text cell.
    void StartingKey(wxKeyEvent& event) override {
        const wxChar ch = event.GetUnicodeKey();
        if (!m_spec.comboEditable || ch == WXK_NONE || ch < 32) {
            wxGridCellChoiceEditor::StartingKey(event);
            return;
        }
        // In replace mode the old text is dropped: opening a cell holding "abc" with d gives "d",
        // otherwise "abcd".
        const wxString kept = m_behaviour->editModeReplace ? wxString() : Combo()->GetValue();
        Combo()->SetValue(kept + ch);
        Combo()->SetInsertionPointEnd();
    }
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval, wxString* newval) override {
        const bool changed = (m_spec.comboEditable || Combo()->GetSelection() != wxNOT_FOUND) &&
                             wxGridCellChoiceEditor::EndEdit(row, col, grid, oldval, newval);
        // Also runs when nothing was picked. The code is 0 throughout, as this editor has no
        // refusals to report.
        if (m_behaviour->endEdit)
            m_behaviour->endEdit(grid, row, col, changed, 0);
        return changed;
    }

private:
    void OnChar(wxKeyEvent& event) {
        const wxChar ch = event.GetUnicodeKey();
        if (ch == WXK_NONE || ch < 32) {
            event.Skip();
            return;
        }
        const wxLongLong now = wxGetLocalTimeMillis();
        // In mode 2 a key within a second of the previous one extends the search text: b and then
        // e after 300 ms looks for "be", while after a longer pause e starts afresh. In other
        // modes each key searches alone.
        if (m_spec.comboAutoSearch == 2 && now - m_lastKey < 1000)
            m_typed += ch;
        else
            m_typed = wxString(ch);
        m_lastKey = now;
        const auto& list = m_spec.comboList;
        for (size_t i = 0; i < list.size(); ++i) {
            // Case and the entry's leading blanks are ignored. The search starts at the top each
            // time, so the first match wins and repeating a key finds the same entry. Without a
            // match the selection stays.
            if (list[i].Lower().Trim(false).StartsWith(m_typed.Lower())) {
                Combo()->SetSelection(static_cast<int>(i));
                return;
            }
        }
    }

    TypeSpec m_spec;
    std::shared_ptr<Behaviour> m_behaviour;
    wxString m_typed;
    wxLongLong m_lastKey = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------

void ColumnHeaderRenderer::DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect,
                                     int, int vertAlign, int textOrientation) const {
    // The alignment wxGrid passes in is ignored in favour of the renderer's own, which
    // HeaderProvider matched to the header cell's format.
    wxRect r = rect;
    r.Deflate(3, 0);
    wxGridColumnHeaderRendererDefault::DrawLabel(grid, dc, value, r, m_hAlign, vertAlign, textOrientation);
}

void RowHeaderRenderer::DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect,
                                  int, int vertAlign, int textOrientation) const {
    wxRect r = rect;
    r.Deflate(kTextMargin, 0);
    wxGridRowHeaderRendererDefault::DrawLabel(grid, dc, value, r, m_hAlign, vertAlign, textOrientation);
}

// 0 and 1 have a renderer each; any other value shares the one at 2, which headers outside the
// sheet get too.
int HeaderProvider::Index(uint8_t hAlign) {
    return hAlign <= 1 ? hAlign : 2;
}

const wxGridColumnHeaderRenderer& HeaderProvider::GetColumnHeaderRenderer(int col) {
    const int c = col + 1;
    if (col < 0 || c > m_sheet.maxCols)
        return m_cols[2];
    return m_cols[Index(m_sheet.FormatOf(c, 0).hAlign)];
}

const wxGridRowHeaderRenderer& HeaderProvider::GetRowHeaderRenderer(int row) {
    const int r = row + 1;
    if (row < 0 || r > m_sheet.maxRows)
        return m_rows[2];
    return m_rows[Index(m_sheet.FormatOf(0, r).hAlign)];
}

SheetTable::SheetTable(Sheet& sheet, std::shared_ptr<Behaviour> behaviour)
    : m_sheet(sheet), m_behaviour(std::move(behaviour)) {
    // The table owns the provider. GetAttr below answers for cells without asking it, so it serves
    // the header renderers.
    SetAttrProvider(new HeaderProvider(sheet));
}

// Gives up the cache's own references. Attributes are made on demand, so slots may be null, and
// wxGrid may still hold references of its own.
SheetTable::~SheetTable() {
    for (auto& v : m_attrs)
        for (auto* a : v)
            if (a)
                a->DecRef();
    for (auto& [key, editor] : m_editors)
        editor->DecRef();
}

wxString SheetTable::GetValue(int row, int col) {
    // wxGrid counts from 0 and names the row first; Sheet counts from 1 behind its headers, and
    // its methods take the column first.
    const int r = row + 1, c = col + 1;
    if (r > m_sheet.maxRows || c > m_sheet.maxCols)
        return wxString();
    const Format& f = m_sheet.FormatOf(c, r);
    if (f.type == 10) // the check-box editor's own form
        return m_sheet.cells[r][c].text == "1" ? "1" : "";
    return m_sheet.GetText(c, r);
}

void SheetTable::SetValue(int row, int col, const wxString& value) {
    const int r = row + 1, c = col + 1;
    if (r > m_sheet.maxRows || c > m_sheet.maxCols)
        return;
    // Stored as user input, so a refused text leaves the cell unchanged. The empty string that the
    // check-box editor writes for an unticked box becomes "0".
    m_sheet.SetText(c, r, value, true);
}

bool SheetTable::IsEmptyCell(int row, int col) {
    const int r = row + 1, c = col + 1;
    if (r > m_sheet.maxRows || c > m_sheet.maxCols)
        return true;
    return m_sheet.cells[r][c].text.empty();
}

wxString SheetTable::GetRowLabelValue(int row) {
    const int r = row + 1;
    if (r > m_sheet.maxRows)
        return wxString();
    const wxString& t = m_sheet.cells[r][0].text;
    // The default label is worked out at each request and not stored, so a new starting row number
    // needs no update of the cells.
    return t.empty() ? m_sheet.DefaultHeader(0, r, m_behaviour->startingRowNumber) : t;
}

wxString SheetTable::GetColLabelValue(int col) {
    const int c = col + 1;
    if (c > m_sheet.maxCols)
        return wxString();
    const wxString& t = m_sheet.cells[0][c].text;
    return t.empty() ? m_sheet.DefaultHeader(c, 0, m_behaviour->startingRowNumber) : t;
}

// Cells of one format share an attribute, kept separately for odd and even rows because their
// colours may differ. Sheet row 4, which is wxGrid's row 3, uses cache 1.
wxGridCellAttr* SheetTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) {
    const int r = row + 1, c = col + 1;
    if (row < 0 || col < 0 || r > m_sheet.maxRows || c > m_sheet.maxCols)
        return nullptr;
    const uint32_t format = m_sheet.cells[r][c].format;
    const int even = r % 2 == 0 ? 1 : 0;
    auto& cache = m_attrs[even];
    // Grows to cover all formats known now, so formats added together cost one resize.
    if (cache.size() <= format)
        cache.resize(m_sheet.formats.size(), nullptr);
    if (!cache[format])
        cache[format] = MakeAttr(format, even != 0);
    // The caller releases the attribute it receives, so it gets a reference of its own and the
    // cache keeps the first.
    cache[format]->IncRef();
    return cache[format];
}

wxGridCellAttr* SheetTable::MakeAttr(uint32_t formatId, bool evenRow) const {
    const Format& f = m_sheet.formats[formatId];
    const TypeSpec& spec = m_sheet.specs[f.spec];
    auto* attr = new wxGridCellAttr;
    attr->SetRenderer(new CellRenderer(m_sheet, f, spec, m_behaviour));
    if (wxGridCellEditor* editor = EditorFor(f))
        attr->SetEditor(editor);
    // Long text is cut at the cell's edge instead of running into empty neighbours.
    attr->SetOverflow(false);
    Fill(attr, f, evenRow);
    return attr;
}

wxGridCellEditor* SheetTable::EditorFor(const Format& f) const {
    if (f.type != 1 && f.type != 4 && f.type != 13 && f.type != 8 && f.type != 10)
        return nullptr;
    // A cell recoloured while it is edited gets another format's attribute; wxGrid then hides and ends the
    // edit through that attribute's editor, which must be the one it showed.
    wxGridCellEditor*& editor = m_editors[{f.type, f.spec}];
    if (!editor) {
        const TypeSpec& spec = m_sheet.specs[f.spec];
        if (f.type == 8)
            editor = new ComboEditor(spec, m_behaviour);
        else if (f.type == 10)
            editor = new wxGridCellBoolEditor;
        else
            editor = new TextEditor(spec, f.type, m_behaviour);
    }
    // The reference from new stays with m_editors until the destructor; this one belongs to the
    // attribute, whose SetEditor takes it over.
    editor->IncRef();
    return editor;
}

// Sets colours, read-only state and alignment. A format's own colour beats the row parity colour,
// which beats the default; on a protected sheet the lock colour beats them all for the text of
// locked cells. UpdateLook runs this on attributes already in use, so each property is set
// whatever its former value.
void SheetTable::Fill(wxGridCellAttr* attr, const Format& f, bool evenRow) const {
    const COLORREF parityBack = evenRow ? m_sheet.evenBack : m_sheet.oddBack;
    const COLORREF parityFore = evenRow ? m_sheet.evenFore : m_sheet.oddFore;
    const COLORREF back = f.back != kNoColour ? f.back : parityBack;
    const bool locked = f.lock && m_sheet.protect;
    COLORREF fore = f.fore != kNoColour ? f.fore : parityFore;
    if (locked && m_sheet.lockFore != kNoColour)
        fore = m_sheet.lockFore;
    // Never the grid's own default, which is what it paints beyond the cells.
    attr->SetBackgroundColour(back != kNoColour ? ToColour(back) : CellBackground());
    attr->SetTextColour(fore != kNoColour ? ToColour(fore) : wxNullColour);
    // Types 5 and 7 never open an editor, locked or not.
    attr->SetReadOnly(locked || f.type == 5 || f.type == 7);
    int h = wxALIGN_LEFT;
    switch (f.hAlign) {
    case 1:
        h = wxALIGN_RIGHT;
        break;
    case 2:
        h = wxALIGN_CENTRE;
        break;
    // Without an alignment of its own a format follows its type: numbers go right, buttons and
    // centred check boxes to the middle, the rest left.
    case kTypeDefault:
        if (f.type == 13)
            h = wxALIGN_RIGHT;
        else if (f.type == 7 || (f.type == 10 && m_sheet.specs[f.spec].checkCenter))
            h = wxALIGN_CENTRE;
        break;
    default:
        break;
    }
    int v = wxALIGN_CENTRE;
    if (f.vAlign == 0)
        v = wxALIGN_TOP;
    else if (f.vAlign == 1)
        v = wxALIGN_BOTTOM;
    attr->SetAlignment(h, v);
}

// Call after changing the sheet's row colours, lock colour or protection, since cached attributes
// hold the values they were filled with. They are updated in place, so renderers, editors and
// references held by wxGrid stay valid. Empty slots need nothing, as MakeAttr fills them with the
// current values on first use.
void SheetTable::UpdateLook() {
    for (int even = 0; even < 2; ++even)
        for (size_t i = 0; i < m_attrs[even].size(); ++i)
            if (m_attrs[even][i])
                Fill(m_attrs[even][i], m_sheet.formats[i], even != 0);
}

} // namespace plat::grid
