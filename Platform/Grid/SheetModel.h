// Inside of the spreadsheet control: the cells of one sheet and the wxGrid table that shows them.
// Cells keep their text and an index into the sheet's table of distinct formats, so that a block write
// touches only integers and a sheet of a hundred thousand cells costs little more than its texts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/grid.h>

#include "Platform/Types.h"

namespace plat::grid {

inline constexpr COLORREF kNoColour = 0xFFFFFFFF;
inline constexpr uint8_t kTypeDefault = 0xFF; // alignment: the cell type's own

// Properties that belong to a cell type. Shared by every cell with the same settings.
struct TypeSpec {
    short editCharSet = 0;
    short editCharCase = 1;
    int maxEditLen = 0; // 0: no limit
    wxString picMask;
    double numberMin = -99999999.0;
    double numberMax = 99999999.0;
    short numberDecimals = 2;
    std::vector<wxString> comboList;
    bool comboEditable = false;
    short comboAutoSearch = 0;
    bool checkCenter = false;

    auto Key() const {
        return std::tie(editCharSet, editCharCase, maxEditLen, picMask, numberMin, numberMax, numberDecimals,
                        comboList, comboEditable, comboAutoSearch, checkCenter);
    }
    bool operator<(const TypeSpec& o) const { return Key() < o.Key(); }
};

struct Format {
    uint8_t type = 1;
    uint8_t hAlign = kTypeDefault;
    uint8_t vAlign = kTypeDefault;
    bool shadow = false;
    bool wrap = false;
    bool lock = false;
    COLORREF back = kNoColour;
    COLORREF fore = kNoColour;
    uint32_t spec = 0;

    auto Key() const { return std::tie(type, hAlign, vAlign, shadow, wrap, lock, back, fore, spec); }
    bool operator<(const Format& o) const { return Key() < o.Key(); }
};

// A cell's text; most cells of a channel sheet are empty and cost no string.
class CellText {
public:
    CellText() = default;
    CellText(const CellText& o) : m_text(o.m_text ? std::make_unique<wxString>(*o.m_text) : nullptr) {}
    CellText(CellText&&) noexcept = default;
    CellText& operator=(const CellText& o) { return *this = o.str(); }
    CellText& operator=(CellText&&) noexcept = default;
    CellText& operator=(const wxString& s) {
        if (s.empty())
            m_text.reset();
        else if (m_text)
            *m_text = s;
        else
            m_text = std::make_unique<wxString>(s);
        return *this;
    }
    const wxString& str() const { return m_text ? *m_text : Empty(); }
    operator const wxString&() const { return str(); }
    bool empty() const { return !m_text; }
    void clear() { m_text.reset(); }

private:
    static const wxString& Empty() {
        static const wxString empty;
        return empty;
    }
    std::unique_ptr<wxString> m_text;
};

struct Cell {
    CellText text;
    uint32_t format = 0;
    short sel = -1;        // combo selection
    uint16_t itemData = 0; // the owner's, part of the cell's data: moved and copied with it, cleared with it
};
static_assert(sizeof(Cell) <= 16, "a sheet holds a hundred thousand cells");

struct ColInfo {
    double width = 0; // character units; 0 until set (the default width)
    bool hidden = false;
    LONG itemData = 0;
};

struct RowInfo {
    double height = 0; // points; 0 until set
    bool hidden = false;
    intptr_t itemData = 0;
};

// Settings of the whole control that cells and editors look at while they draw and edit.
struct Behaviour {
    bool editModeReplace = true;
    short buttonDrawMode = 0;
    int startingRowNumber = 1;
    // Told by an editor when the user leaves it, before the grid stores the value: whether the value
    // changed, and the reason (1 range, 2 form) when the editor refused it.
    std::function<void(const wxGrid* grid, int row, int col, bool changed, short error)> endEdit;
};

class SheetTable;

// One sheet: its cells (row 0 and column 0 are the headers), its columns, rows and sheet-wide look.
struct Sheet {
    int number = 1;
    wxString name;
    bool visible = true;
    LONG itemData = 0;
    int maxRows = 0;
    int maxCols = 0;
    std::vector<std::vector<Cell>> cells; // [row][col], (maxRows + 1) x (maxCols + 1)
    std::vector<ColInfo> cols;            // maxCols + 1
    std::vector<RowInfo> rows;            // maxRows + 1
    std::vector<Format> formats{Format{}};
    std::map<Format, uint32_t> formatIds{{Format{}, 0}};
    std::vector<TypeSpec> specs{TypeSpec{}};
    std::map<TypeSpec, uint32_t> specIds{{TypeSpec{}, 0}};
    COLORREF oddBack = kNoColour, oddFore = kNoColour, evenBack = kNoColour, evenFore = kNoColour;
    COLORREF shadowColour;
    COLORREF lockFore = kNoColour;
    short backColorStyle = 0;
    bool protect = false;
    int frozenCols = 0;
    wxString fontName;
    double fontSize = 0;
    wxGrid* grid = nullptr;
    SheetTable* table = nullptr;
    mutable int charWidth = 0; // pixels of one character unit, 0 until measured

    uint32_t Intern(const Format& f);
    uint32_t Intern(const TypeSpec& s);
    const Format& FormatOf(int col, int row) const { return formats[cells[row][col].format]; }
    const TypeSpec& SpecOf(int col, int row) const { return specs[FormatOf(col, row).spec]; }
    void Resize(int newRows, int newCols);

    // The cell's text as the Spread API reads it; valid until the cell changes.
    const wxString& GetText(int col, int row) const;
    // Writes the text with the cell type's rules: check cells keep "1"/"0", combos select a matching entry,
    // number cells keep their value with the type's decimals. False when a number cell refuses it.
    bool SetText(int col, int row, const wxString& text, bool fromUser);
    short GetCurSel(int col, int row) const;
    void SetCurSel(int col, int row, short index);
    // The text a header shows when none was written.
    wxString DefaultHeader(int col, int row, int startingRowNumber) const;
};

// Headers drawn with the alignment their cell (row 0 or column 0) was given; centred by default.
class ColumnHeaderRenderer : public wxGridColumnHeaderRendererDefault {
public:
    explicit ColumnHeaderRenderer(int hAlign) : m_hAlign(hAlign) {}
    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;
    int Alignment() const { return m_hAlign; }

private:
    int m_hAlign;
};

class RowHeaderRenderer : public wxGridRowHeaderRendererDefault {
public:
    // Room on each side of a row header's text: the default border takes 2 pixels, our margin 3.
    static constexpr int kTextMargin = 3;
    static constexpr int kTextInset = 2 + kTextMargin;

    explicit RowHeaderRenderer(int hAlign) : m_hAlign(hAlign) {}
    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;
    int Alignment() const { return m_hAlign; }

private:
    int m_hAlign;
};

class HeaderProvider : public wxGridCellAttrProvider {
public:
    explicit HeaderProvider(const Sheet& sheet) : m_sheet(sheet) {}
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override;
    const wxGridRowHeaderRenderer& GetRowHeaderRenderer(int row) override;

private:
    static int Index(uint8_t hAlign);

    const Sheet& m_sheet;
    const ColumnHeaderRenderer m_cols[3] = {ColumnHeaderRenderer(wxALIGN_LEFT),
                                            ColumnHeaderRenderer(wxALIGN_RIGHT),
                                            ColumnHeaderRenderer(wxALIGN_CENTRE)};
    const RowHeaderRenderer m_rows[3] = {RowHeaderRenderer(wxALIGN_LEFT), RowHeaderRenderer(wxALIGN_RIGHT),
                                         RowHeaderRenderer(wxALIGN_CENTRE)};
};

// The wxGrid table of a sheet: row r, column c of the grid is cell (c + 1, r + 1); the labels are row 0 and
// column 0. Attributes are made from the cells' formats, one shared object per format and row parity; their
// editors are shared by type and type spec, so that a cell whose colour or lock changes while it is edited
// keeps the editor the grid has shown.
class SheetTable : public wxGridTableBase {
public:
    SheetTable(Sheet& sheet, std::shared_ptr<Behaviour> behaviour);
    ~SheetTable() override;

    int GetNumberRows() override { return m_sheet.maxRows; }
    int GetNumberCols() override { return m_sheet.maxCols; }
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

    // Re-applies the sheet-wide colours and protection to the shared attributes.
    void UpdateLook();

private:
    void Fill(wxGridCellAttr* attr, const Format& format, bool evenRow) const;
    wxGridCellAttr* MakeAttr(uint32_t format, bool evenRow) const;
    // The editor of a format's cells, a new reference to it; nullptr for cells the user does not edit.
    wxGridCellEditor* EditorFor(const Format& format) const;

    Sheet& m_sheet;
    std::shared_ptr<Behaviour> m_behaviour;
    mutable std::vector<wxGridCellAttr*> m_attrs[2];
    mutable std::map<std::pair<uint8_t, uint32_t>, wxGridCellEditor*> m_editors;
};

// The cell window of a grid (the main one or one of frozen rows or columns) that window is, else nullptr.
wxGridWindow* GridWindowOf(const wxGrid* g, const wxWindow* window);

wxColour ToColour(COLORREF c);
COLORREF FromColour(const wxColour& c);
// What a cell without a colour of its own shows, and the grey area beyond the last row and column.
wxColour CellBackground();
wxColour GrayArea();

// A text split into the lines that fit a width: its own lines, each broken at blanks where it is wider.
wxArrayString WrapText(wxDC& dc, const wxString& text, int width);

// Whether a text matches a picture mask (an empty text always does).
bool MatchesPicMask(const wxString& mask, const wxString& text);
// A number text in the cell's form, or false when it is not a number within the type's range.
bool FormatNumber(const TypeSpec& spec, const wxString& text, wxString* out, bool checkRange);

} // namespace plat::grid
