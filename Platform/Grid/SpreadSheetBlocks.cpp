// Blocks of cells: their clip text, copying, swapping and sorting; the selection; where a cell lies.
#include <algorithm>
#include <numeric>

#include <wx/dcscreen.h>
#include <wx/grid.h>

#include "Platform/Grid/SheetModel.h"
#include "Platform/Grid/SpreadSheet.h"

namespace plat {

using grid::GridWindowOf;
using grid::Sheet;

namespace {

// Whether a cell's text reads as a number, and its value.
bool NumberOf(const wxString& text, double* value) {
    // Works on a trimmed copy, and each comma becomes a point, so both "1,5" and "1.5" read as
    // 1.5. ToCDouble expects the point whatever the locale and fails unless the whole text is a
    // number: "1,234.5" turns into "1.234.5", does not read as a number and is sorted as text.
    wxString t = text;
    t.Trim(true).Trim(false);
    if (t.empty())
        return false;
    t.Replace(",", ".");
    return t.ToCDouble(value);
}

// The resolution is measured on the first call and kept for the rest of the run. A missing or
// non-positive value falls back to 96, so ToTwips does not divide by zero.
wxSize ScreenDpi() {
    static const wxSize dpi = [] {
        wxScreenDC dc;
        wxSize d = dc.IsOk() ? dc.GetPPI() : wxSize(96, 96);
        if (d.x <= 0)
            d.x = 96;
        if (d.y <= 0)
            d.y = 96;
        return d;
    }();
    return dpi;
}

// A twip is 1/1440 inch: 20 pixels at 96 dpi give 20 * 1440 / 96 = 300. Multiplying before
// dividing keeps the precision; the division drops the remainder.
long ToTwips(int pixels, int dpi) {
    return static_cast<long>(pixels) * 1440 / dpi;
}

} // namespace

// Corners may come in either order. With a maximum of 10, 5 and 2 give 2..5, 8 and 20 give 8..10,
// and 12 and 15 give 12..10, which Empty() reports. A -1 at either end takes 1..max and so leaves
// the headers out; they belong to a block only when 0 is given explicitly. On a sheet without rows
// or columns, -1 gives 1..0, also empty.
CSpreadSheet::Range CSpreadSheet::BlockOf(int col, int row, int col2, int row2) const {
    const Sheet& s = Cur();
    auto span = [](int a, int b, int max, int* lo, int* hi) {
        if (a == -1 || b == -1) {
            *lo = 1;
            *hi = max;
            return;
        }
        *lo = std::max(std::min(a, b), 0);
        *hi = std::min(std::max(a, b), max);
    };
    Range r{};
    span(col, col2, s.maxCols, &r.col1, &r.col2);
    span(row, row2, s.maxRows, &r.row1, &r.row2);
    return r;
}

wxString CSpreadSheet::GetClip() const {
    const Range r = BlockOf(m_col, m_row, m_col2, m_row2);
    if (r.Empty())
        return wxString();
    const Sheet& s = Cur();
    wxString out;
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            // The tab goes before each cell but the first, so a row does not end in one: two rows
            // of two cells read "a\tb\r\nc\td\r\n".
            if (col > r.col1)
                out += '\t';
            // A header cell without a text of its own shows a generated caption, which is not
            // stored in the cell. The clip has to ask for it with the starting row number to
            // match.
            if ((row == 0 || col == 0) && s.cells[row][col].text.empty())
                out += s.DefaultHeader(col, row, m_behaviour->startingRowNumber);
            else
                out += s.GetText(col, row);
        }
        out += "\r\n";
    }
    return out;
}

void CSpreadSheet::CopyRange(int col, int row, int col2, int row2, int colDest, int rowDest) {
    Sheet& s = Cur();
    const Range from = BlockOf(col, row, col2, row2);
    if (from.Empty())
        return;
    // Through a copy of the source, so that overlapping blocks come out right.
    std::vector<std::vector<grid::Cell>> cells;
    // Index 0 of cells and of each row is the header, so the control's numbers index directly; the
    // + 1 makes the last column inclusive.
    for (int r = from.row1; r <= from.row2; ++r)
        cells.emplace_back(s.cells[r].begin() + from.col1, s.cells[r].begin() + from.col2 + 1);
    // This is the unclipped target and may reach past the sheet. The loops clip on their own but
    // subtract the unclipped corner to find the source cell: columns 1..3 copied to column -1 give
    // a target of -1..1, and column 0 takes cells[..][1], source column 2.
    Range to{colDest, rowDest, colDest + from.col2 - from.col1, rowDest + from.row2 - from.row1};
    for (int r = std::max(to.row1, 0); r <= std::min(to.row2, s.maxRows); ++r)
        for (int c = std::max(to.col1, 0); c <= std::min(to.col2, s.maxCols); ++c)
            s.cells[r][c] = cells[r - to.row1][c - to.col1];
    // The clipping has to wait until the copy is done, because the loops above need the original
    // corner for their offsets.
    to.row1 = std::max(to.row1, 0);
    to.col1 = std::max(to.col1, 0);
    to.row2 = std::min(to.row2, s.maxRows);
    to.col2 = std::min(to.col2, s.maxCols);
    AfterCellsChanged(s, to);
}

void CSpreadSheet::SwapRange(int col, int row, int col2, int row2, int colDest, int rowDest) {
    Sheet& s = Cur();
    const Range a = BlockOf(col, row, col2, row2);
    if (a.Empty())
        return;
    const Range b{colDest, rowDest, colDest + a.col2 - a.col1, rowDest + a.row2 - a.row1};
    // A target that does not fit is refused as a whole and nothing changes, unlike CopyRange,
    // which drops the cells outside.
    if (b.col1 < 0 || b.row1 < 0 || b.col2 > s.maxCols || b.row2 > s.maxRows)
        return;
    // Each cell goes where the other block's cell was; with overlapping blocks the cells shift through.
    std::vector<std::vector<grid::Cell>> first, second;
    for (int r = a.row1; r <= a.row2; ++r)
        first.emplace_back(s.cells[r].begin() + a.col1, s.cells[r].begin() + a.col2 + 1);
    for (int r = b.row1; r <= b.row2; ++r)
        second.emplace_back(s.cells[r].begin() + b.col1, s.cells[r].begin() + b.col2 + 1);
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c)
            s.cells[r][c] = std::move(second[r - a.row1][c - a.col1]);
    for (int r = b.row1; r <= b.row2; ++r)
        for (int c = b.col1; c <= b.col2; ++c)
            s.cells[r][c] = std::move(first[r - b.row1][c - b.col1]);
    AfterCellsChanged(s, a);
    AfterCellsChanged(s, b);
}

void CSpreadSheet::SetSortKey(short index, int col) {
    // An index outside 1..3 is ignored. The column is stored unchecked; SortLess skips a key whose
    // column is not on the sheet when it compares.
    if (index >= 1 && index <= 3)
        m_sortKey[index - 1] = col;
}

int CSpreadSheet::GetSortKey(short index) const {
    return index >= 1 && index <= 3 ? m_sortKey[index - 1] : 0;
}

void CSpreadSheet::SetSortKeyOrder(short index, short order) {
    if (index >= 1 && index <= 3)
        m_sortOrder[index - 1] = order;
}

short CSpreadSheet::GetSortKeyOrder(short index) const {
    return index >= 1 && index <= 3 ? m_sortOrder[index - 1] : 0;
}

// Goes through the keys in order, and the first one that tells the rows apart decides. Rows equal
// on all keys give false both ways round, which lets the stable sort in Sort leave them in their
// old order.
bool CSpreadSheet::SortLess(const Sheet& s, int rowA, int rowB) const {
    for (int k = 0; k < 3; ++k) {
        const int col = m_sortKey[k];
        const short order = m_sortOrder[k];
        if (order != 1 && order != 2)
            continue;
        if (col < 0 || col > s.maxCols)
            continue;
        const wxString a = s.GetText(col, rowA), b = s.GetText(col, rowB);
        const bool emptyA = a.empty(), emptyB = b.empty();
        // Decided before the order is looked at, so a descending sort does not bring empty cells
        // to the top. Two empty cells are equal on this key and the next one decides.
        if (emptyA || emptyB) {
            if (emptyA != emptyB)
                return emptyB; // empty cells last, whatever the order
            continue;
        }
        double x = 0, y = 0;
        int cmp = 0;
        // "9" comes before "10" because both read as numbers; "10" against "abc" is compared as
        // text.
        if (NumberOf(a, &x) && NumberOf(b, &y))
            cmp = x < y ? -1 : (x > y ? 1 : 0);
        else
            cmp = a.CmpNoCase(b);
        // Descending tests for cmp > 0 rather than negating the ascending result, which would make
        // equal rows sort before each other.
        if (cmp != 0)
            return order == 1 ? cmp < 0 : cmp > 0;
    }
    return false;
}

bool CSpreadSheet::Sort(int col, int row, int col2, int row2, short sortBy) {
    Sheet& s = Cur();
    const Range r = BlockOf(col, row, col2, row2);
    // The column header row must not be sorted in with the data, so a block that starts at row 0
    // is refused.
    if (sortBy != 0 || r.Empty() || r.row1 < 1 || r.col1 < 0)
        return false;
    // Only the orders are looked at, since a key counts as set through its order. If the columns
    // of all set keys are off the sheet, SortLess finds all rows equal, and Sort returns true with
    // the rows as they were.
    const bool anyKey =
        std::any_of(std::begin(m_sortOrder), std::end(m_sortOrder), [](short o) { return o == 1 || o == 2; });
    if (!anyKey)
        return false;
    // Row numbers are sorted, not rows: order[i] is the row that ends up at r.row1 + i. With "c",
    // "a", "b" in rows 3 to 5, order becomes 4, 5, 3. The cells must stay in place meanwhile,
    // because SortLess reads them from the sheet.
    std::vector<int> order(r.row2 - r.row1 + 1);
    std::iota(order.begin(), order.end(), r.row1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return SortLess(s, a, b); });
    // All rows are copied out in their new order before the first is written back; otherwise a row
    // would be overwritten before it had been read for its new place.
    std::vector<std::vector<grid::Cell>> cells;
    std::vector<grid::RowInfo> rows;
    for (int from : order) {
        cells.emplace_back(s.cells[from].begin() + r.col1, s.cells[from].begin() + r.col2 + 1);
        rows.push_back(s.rows[from]);
    }
    // A row's item data, height and hidden state belong to the whole row; they go along only when the
    // whole row moves.
    const bool wholeRows = r.col1 <= 1 && r.col2 >= s.maxCols;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        auto& line = s.cells[r.row1 + i];
        std::move(cells[i].begin(), cells[i].end(), line.begin() + r.col1);
        // Rows that keep their place need no new row data, which saves applying them to the grid
        // again.
        if (wholeRows && order[i] != r.row1 + i) {
            s.rows[r.row1 + i] = rows[i];
            ApplyRow(s, r.row1 + i);
        }
    }
    AfterCellsChanged(s, r);
    return true;
}

// A second click on the same column turns the direction round; a click on another column starts
// ascending.
void CSpreadSheet::SortByHeaderClick(Sheet& s, int col) {
    m_userSortAscending = col == m_userSortCol ? !m_userSortAscending : true;
    m_userSortCol = col;
    // The program's sort keys stay as the program set them.
    const int keys[3] = {m_sortKey[0], m_sortKey[1], m_sortKey[2]};
    const short orders[3] = {m_sortOrder[0], m_sortOrder[1], m_sortOrder[2]};
    m_sortKey[0] = col;
    m_sortOrder[0] = m_userSortAscending ? 1 : 2;
    m_sortOrder[1] = m_sortOrder[2] = 0;
    // Sort works on the addressed sheet, which need not be the one clicked, so the number is
    // switched for the call and put back afterwards.
    const int current = m_sheet;
    m_sheet = s.number;
    // The -1 columns span the whole sheet, so the rows' item data, height and hidden state move
    // along.
    Sort(-1, 1, -1, s.maxRows, 0);
    m_sheet = current;
    std::copy(std::begin(keys), std::end(keys), m_sortKey);
    std::copy(std::begin(orders), std::end(orders), m_sortOrder);
    s.grid->SetSortingColumn(col - 1, m_userSortAscending);
}

void CSpreadSheet::SetUserColAction(short action) {
    m_userColAction = action;
}

short CSpreadSheet::GetUserColAction() const {
    return m_userColAction;
}

// --- selection ------------------------------------------------------------------------------------------

namespace {

struct Block {
    int col1, row1, col2, row2;
};

// The selected blocks of a grid in the control's numbering, whole rows and columns as -1.
std::vector<Block> SelectedBlocks(const wxGrid* g) {
    std::vector<Block> out;
    const int rows = g->GetNumberRows(), cols = g->GetNumberCols();
    // wxGrid counts from 0, the control from 1, hence the + 1. On a sheet of four columns, rows 2
    // and 3 selected whole read as -1, 2, -1, 3.
    for (const wxGridBlockCoords& b : g->GetSelectedBlocks()) {
        Block k{b.GetLeftCol() + 1, b.GetTopRow() + 1, b.GetRightCol() + 1, b.GetBottomRow() + 1};
        const bool allCols = b.GetLeftCol() == 0 && b.GetRightCol() == cols - 1;
        const bool allRows = b.GetTopRow() == 0 && b.GetBottomRow() == rows - 1;
        // Everything selected reads as whole rows 1 to the last: what the callers go on to copy or clear.
        if (allCols)
            k.col1 = k.col2 = -1;
        else if (allRows)
            k.row1 = k.row2 = -1;
        out.push_back(k);
    }
    return out;
}

} // namespace

// Generates the four getters. Each takes the last block of the list, so together they describe one
// and the same block while the selection stays unchanged. The cursor argument names the wxGrid
// method that answers when nothing is selected.
#define SEL_BLOCK_PART(Name, field, cursor)                                                                  \
    int CSpreadSheet::GetSelBlock##Name() const {                                                            \
        const wxGrid* g = Cur().grid;                                                                        \
        const auto blocks = SelectedBlocks(g);                                                               \
        if (!blocks.empty())                                                                                 \
            return blocks.back().field;                                                                      \
        return g->cursor() + 1;                                                                              \
    }

SEL_BLOCK_PART(Col, col1, GetGridCursorCol)
SEL_BLOCK_PART(Row, row1, GetGridCursorRow)
SEL_BLOCK_PART(Col2, col2, GetGridCursorCol)
SEL_BLOCK_PART(Row2, row2, GetGridCursorRow)
#undef SEL_BLOCK_PART

void CSpreadSheet::SetSelection(int col, int row, int col2, int row2) {
    Sheet& s = Cur();
    wxGrid* g = s.grid;
    // Also protects clip: std::clamp needs its lower bound 1 to be no greater than the maximum.
    if (s.maxRows == 0 || s.maxCols == 0)
        return;
    auto clip = [](int v, int max) { return std::clamp(v, 1, max) - 1; };
    // Starts from the whole sheet; a -1 at either end leaves that direction whole. Other values
    // are pulled onto the sheet and made 0-based: with 10 rows, 0 becomes index 0 and 99 becomes
    // index 9.
    int c1 = 0, c2 = s.maxCols - 1, r1 = 0, r2 = s.maxRows - 1;
    if (col != -1 && col2 != -1) {
        c1 = clip(std::min(col, col2), s.maxCols);
        c2 = clip(std::max(col, col2), s.maxCols);
    }
    if (row != -1 && row2 != -1) {
        r1 = clip(std::min(row, row2), s.maxRows);
        r2 = clip(std::max(row, row2), s.maxRows);
    }
    g->ClearSelection();
    g->SelectBlock(r1, c1, r2, c2);
}

void CSpreadSheet::ClearSelection() {
    Cur().grid->ClearSelection();
}

int CSpreadSheet::GetSelectionCount() const {
    return static_cast<int>(SelectedBlocks(Cur().grid).size());
}

// The list is built anew on each call, so an index holds only while the selection stays the same.
// Null pointers are skipped, and on false the outputs are left untouched.
bool CSpreadSheet::GetSelection(int index, int* col, int* row, int* col2, int* row2) const {
    const auto blocks = SelectedBlocks(Cur().grid);
    if (index < 0 || index >= static_cast<int>(blocks.size()))
        return false;
    const Block& b = blocks[index];
    if (col)
        *col = b.col1;
    if (row)
        *row = b.row1;
    if (col2)
        *col2 = b.col2;
    if (row2)
        *row2 = b.row2;
    return true;
}

void CSpreadSheet::SetSelModeSelected(bool selected) {
    Sheet& s = Cur();
    // Row 0 and -1, though valid for addressing, name no single data row and are ignored.
    if (m_row < 1 || m_row > s.maxRows)
        return;
    if (selected)
        s.grid->SelectRow(m_row - 1, true);
    else
        s.grid->DeselectRow(m_row - 1);
}

bool CSpreadSheet::GetSelModeSelected() const {
    const Sheet& s = Cur();
    if (m_row < 1 || m_row > s.maxRows)
        return false;
    for (const Block& b : SelectedBlocks(s.grid))
        if (b.col1 == -1 && (b.row1 == -1 || (m_row >= b.row1 && m_row <= b.row2)))
            return true;
    return false;
}

// Callers walk the selected rows by passing each result back in as after. The blocks need not come
// in row order, so the smallest candidate of all is taken: with rows 5..7 and 2..3 selected, 0
// gives 2, 3 gives 5 and 7 gives -1.
int CSpreadSheet::GetMultiSelItem(int after) const {
    const Sheet& s = Cur();
    int next = -1;
    for (const Block& b : SelectedBlocks(s.grid)) {
        if (b.col1 != -1)
            continue;
        const int first = b.row1 == -1 ? 1 : b.row1;
        const int last = b.row1 == -1 ? s.maxRows : b.row2;
        const int candidate = std::max(first, after + 1);
        if (candidate <= last && (next == -1 || candidate < next))
            next = candidate;
    }
    return next;
}

bool CSpreadSheet::IsBlockSelected() const {
    // Each block is judged by itself, and a block of a single cell does not count.
    for (const wxGridBlockCoords& b : Cur().grid->GetSelectedBlocks())
        if (b.GetTopRow() != b.GetBottomRow() || b.GetLeftCol() != b.GetRightCol())
            return true;
    return false;
}

// --- geometry -------------------------------------------------------------------------------------------

bool CSpreadSheet::GetCellPos(int col, int row, long* x, long* y, long* width, long* height) const {
    const Sheet& s = Cur();
    const wxGrid* g = s.grid;
    if (col < 0 || row < 0 || col > s.maxCols || row > s.maxRows || !g->IsShown())
        return false;
    // A header cell lies in line with the cells of its column or row.
    const int dataRow = std::max(row, 1) - 1, dataCol = std::max(col, 1) - 1;
    if (s.maxRows == 0 || s.maxCols == 0)
        return false;
    // With frozen rows or columns the grid is made of several panes, each with its own scroll
    // offset, so the cell's pane must be known before its position can be converted.
    wxGridWindow* gw = g->CellToGridWindow(dataRow, dataCol);
    wxRect rect = g->CellToRect(dataRow, dataCol);
    // With false as the last argument a partly visible cell counts too. The rectangle is not cut
    // to the visible part, so the size is that of the whole cell.
    if (!g->IsVisible(dataRow, dataCol, false))
        return false;
    // CellToRect gives unscrolled coordinates; this takes them to the pane's client area, and the
    // step through the screen below takes them to the control's.
    rect.SetPosition(g->CalcGridWindowScrolledPosition(rect.GetPosition(), gw));
    wxWindow* window = nullptr;
    // Finds the pane as a plain wxWindow, which the coordinate conversion needs. The frozen panes
    // are null while nothing is frozen.
    for (wxWindow* w : {g->GetGridWindow(), g->GetFrozenColGridWindow(), g->GetFrozenRowGridWindow(),
                        g->GetFrozenCornerGridWindow()})
        if (w && GridWindowOf(g, w) == gw)
            window = w;
    if (!window || rect.IsEmpty())
        return false;
    rect.SetPosition(ScreenToClient(window->ClientToScreen(rect.GetPosition())));
    // A column header keeps x and width from the data cell and takes y and height from the label
    // window. For the corner (0, 0) both this and the next block apply, so all four values come
    // from the labels.
    if (row == 0) {
        const wxWindow* labels = g->GetGridColLabelWindow();
        rect.y = ScreenToClient(labels->GetScreenPosition()).y;
        rect.height = g->GetColLabelSize();
    }
    if (col == 0) {
        const wxWindow* labels = g->GetGridRowLabelWindow();
        rect.x = ScreenToClient(labels->GetScreenPosition()).x;
        rect.width = g->GetRowLabelSize();
    }
    const wxSize dpi = ScreenDpi();
    // The outputs are written only once nothing can fail any more, and each may be null.
    // Horizontal values use the horizontal resolution, vertical ones the vertical.
    if (x)
        *x = ToTwips(rect.x, dpi.x);
    if (y)
        *y = ToTwips(rect.y, dpi.y);
    if (width)
        *width = ToTwips(rect.width, dpi.x);
    if (height)
        *height = ToTwips(rect.height, dpi.y);
    return true;
}

} // namespace plat
