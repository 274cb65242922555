// The control's print engine: the sheet's printable rows and columns cut into pages (down, then across),
// each page drawn with the print header, the column and row headers, the cells and the footer.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/toplevel.h>

#include "Platform/Grid/GridPrint.h"
#include "Platform/Grid/SheetModel.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"

namespace plat {

namespace {

constexpr int kScreenPpi = 96; // pages are laid out in pixels of a 96-dpi screen
constexpr int kTwipsPerInch = 1440;
constexpr int kCellPadding = 3;

// One inch is 1440 twips and 96 pixels, so 720 twips give 48; 100 twips come to 6.67 and are
// rounded to 7.
int TwipsToScreen(long twips) {
    return static_cast<int>(std::lround(twips * double(kScreenPpi) / kTwipsPerInch));
}

} // namespace

// Built at the first call and handed out by reference, so what one caller changes is what
// DefaultPaperPixels and PrintSheet read later.
wxPrintData& DefaultPrintData() {
    static wxPrintData data;
    return data;
}

namespace {

// The toolkit tells the print job only how many pages the chosen range holds, and the job then counts from
// the document's first page: "pages 2-3" printed page 2 alone. The job is told the whole document's length
// again once the printout has laid it out, and picks the chosen pages from it itself.
gboolean CountAllPages(GtkPrintOperation* operation, GtkPrintContext*, gpointer printout) {
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    static_cast<wxPrintout*>(printout)->GetPageInfo(&minPage, &maxPage, &from, &to);
    // Pages 1 to 5 give 5. A printout without pages has maxPage 0, which gives 0, and the toolkit
    // accepts only a positive count, hence the floor of 1.
    gtk_print_operation_set_n_pages(operation, std::max(1, maxPage - minPage + 1));
    // TRUE tells the toolkit that pagination is finished; on FALSE it would emit the signal again.
    return TRUE;
}

// What a print job needs of the dialog and job signals: the printout, and what to do when the user chose to
// print the selection (nothing: no selection is offered).
struct PrintJobWatch {
    // Both pointers are borrowed from the running PrintWithDialog call, which removes the hook
    // using them before it returns.
    wxPrintout* printout;
    const std::function<void()>* printSelection;
};

// Emission hook on "create-custom-widget", which the toolkit emits while it sets up the print
// dialog. The dialog's type is looked up by name, and the result is 0 while that type is not
// registered; then no window is touched.
gboolean OfferSelection(GSignalInvocationHint*, guint, const GValue*, gpointer) {
    // The dialog is being built: the print dialog not on screen yet.
    const GType dialogType = g_type_from_name("GtkPrintUnixDialog");
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (dialogType && G_TYPE_CHECK_INSTANCE_TYPE(w->data, dialogType) &&
            !gtk_widget_get_visible(GTK_WIDGET(w->data)))
            g_object_set(w->data, "support-selection", TRUE, "has-selection", TRUE, nullptr);
    // The list belongs to the caller, the windows in it do not.
    g_list_free(windows);
    // TRUE keeps the hook installed, so that PrintWithDialog can still remove it by its id.
    return TRUE;
}

// Runs before the toolkit's own start of the job, which lays the pages out.
gboolean BeginJob(GSignalInvocationHint*, guint, const GValue* params, gpointer data) {
    const auto* watch = static_cast<PrintJobWatch*>(data);
    // The first signal parameter is the object that emits it, here the operation that wxPrinter
    // created.
    auto* operation = GTK_PRINT_OPERATION(g_value_get_object(&params[0]));
    GtkPrintSettings* settings = gtk_print_operation_get_print_settings(operation);
    // An empty function means that no selection was offered. The callback changes the print
    // settings, so it has to run before the printout cuts its pages from them.
    if (*watch->printSelection && settings &&
        gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_SELECTION)
        (*watch->printSelection)();
    // Connected to this one operation: "paginate" follows "begin-print", when the printout already
    // knows its page count.
    g_signal_connect(operation, "paginate", G_CALLBACK(CountAllPages), watch->printout);
    return TRUE;
}

} // namespace

// Shows the print dialog and runs the job. wxPrinter creates its print operation internally, so
// the operation's signals are reached through emission hooks on the whole class, installed just
// for the length of this call. Returns false both when the user cancels and when printing fails;
// only a failure brings up a message.
bool PrintWithDialog(wxWindow* parent, wxPrintout& printout, const wxPrintDialogData& data,
                     const std::function<void()>& printSelection) {
    wxPrintDialogData start(data);
    wxPrinter printer(&start);
    PrintJobWatch watch{&printout, &printSelection};
    // Signals are registered when their class is first initialised. Without this reference the
    // lookups below could return 0 before the first print operation of the program exists.
    const gpointer operationClass = g_type_class_ref(GTK_TYPE_PRINT_OPERATION);
    const guint beginPrint = g_signal_lookup("begin-print", GTK_TYPE_PRINT_OPERATION);
    const gulong beginHook = g_signal_add_emission_hook(beginPrint, 0, BeginJob, &watch, nullptr);
    const guint customWidget = g_signal_lookup("create-custom-widget", GTK_TYPE_PRINT_OPERATION);
    // 0 stands for a hook that was not installed, and is checked before the removal below.
    const gulong selectionHook =
        printSelection ? g_signal_add_emission_hook(customWidget, 0, OfferSelection, nullptr, nullptr) : 0;
    bool printed = false;
    {
        // The toolkit would report a failure in words of its own, at some later idle time.
        wxLogNull quiet;
        printed = printer.Print(parent, &printout, true);
    }
    if (selectionHook)
        g_signal_remove_emission_hook(customWidget, selectionHook);
    // BeginJob holds a pointer to the local watch, so its hook has to go before this function
    // returns.
    g_signal_remove_emission_hook(beginPrint, beginHook);
    g_type_class_unref(operationClass);
    // Print also returns false for a cancelled dialog; the last error tells the two apart.
    if (!printed && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        MessageBox(HandleFromWindow(wxGetTopLevelParent(parent)), "The pages could not be printed.",
                   printout.GetTitle(), MB_OK | MB_ICONEXCLAMATION);
    return printed;
}

// Draws one page of a printout onto the caller's DC by making the calls a print job would make, in
// the same order. pagePixels is the paper size at the given ppi, which must not be 0. Returns
// false when the printout lacks the page or refuses to draw it.
bool RenderPrintPage(wxPrintout& printout, wxDC& dc, int page, const wxSize& pagePixels, int ppi) {
    printout.SetDC(&dc);
    printout.SetPPIScreen(kScreenPpi, kScreenPpi);
    printout.SetPPIPrinter(ppi, ppi);
    printout.SetPageSizePixels(pagePixels.x, pagePixels.y);
    printout.SetPaperRectPixels(wxRect(pagePixels));
    // Pixels to whole millimetres, 25.4 to the inch: 816 pixels at 96 ppi are 207264 / 960, cut to
    // 215.
    printout.SetPageSizeMM(pagePixels.x * 254 / (ppi * 10), pagePixels.y * 254 / (ppi * 10));
    // SheetPrintout lays its pages out in this call from the resolution and page size set above,
    // and HasPage answers from the result. Both orders matter.
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    bool ok = printout.HasPage(page);
    if (ok) {
        printout.OnBeginPrinting();
        ok = printout.OnBeginDocument(page, page) && printout.OnPrintPage(page);
        // The closing calls are made even when the document or the page reported failure, so that
        // they pair with OnBeginPrinting.
        printout.OnEndDocument();
        printout.OnEndPrinting();
    }
    // The DC is the caller's and may be gone by the time the printout is used again.
    printout.SetDC(nullptr);
    return ok;
}

// Splits a header or footer string into lines of pieces, each with its text, alignment (0 left, 1
// centre, 2 right) and font size. Codes start with a slash and ignore case. For page 3,
// "/lReport/rPage /p" gives one line with "Report" at the left and "Page 3" at the right. Unknown
// codes are dropped.
std::vector<std::vector<PrintHeaderPiece>> ParsePrintHeader(const wxString& codes, int page) {
    std::vector<std::vector<PrintHeaderPiece>> lines(1);
    PrintHeaderPiece piece;
    // Closes the current piece if it has text. Alignment and size stay in it and carry over to the
    // following pieces, across line breaks too.
    auto flush = [&] {
        if (!piece.text.empty())
            lines.back().push_back(piece);
        piece.text.clear();
    };
    for (size_t i = 0; i < codes.length(); ++i) {
        const wxUniChar c = codes[i];
        // A slash at the very end has no code after it and is kept as text.
        if (c != '/' || i + 1 >= codes.length()) {
            piece.text << c;
            continue;
        }
        const wxUniChar code = wxTolower(codes[i + 1]);
        ++i;
        if (code == '/') {
            piece.text << '/';
        } else if (code == 'l' || code == 'c' || code == 'r') {
            flush();
            piece.align = code == 'l' ? 0 : code == 'c' ? 1 : 2;
        } else if (code == 'n') {
            flush();
            lines.emplace_back();
        } else if (code == 'p') {
            piece.text << page;
        } else if (code == 'f' && i + 1 < codes.length()) {
            // Font codes: /fz"n" is the size; the others (bold, italic, font numbers) take one character.
            const wxUniChar kind = wxTolower(codes[++i]);
            // Here i stands on the z, so the number starts two characters on. In /fz"14" the text
            // between the quotes is 14, and i ends on the closing quote.
            if (kind == 'z' && i + 1 < codes.length() && codes[i + 1] == '"') {
                const size_t end = codes.find('"', i + 2);
                // Without a closing quote the rest of the string is dropped; the text collected so
                // far is still flushed below.
                if (end == wxString::npos)
                    break;
                double size = 0;
                // ToCDouble reads a decimal point whatever the user's locale. A size that is not a
                // number, or lies outside 0 to 200, leaves the previous size in force.
                if (codes.substr(i + 2, end - i - 2).ToCDouble(&size) && size > 0 && size < 200) {
                    flush();
                    piece.fontSize = size;
                }
                i = end;
            } else if (i + 1 < codes.length()) {
                // Skips the one character that follows the kind, such as the 1 in /fb1, so that it
                // is not printed as text.
                ++i;
            }
        }
    }
    flush();
    // Empty lines at the end take no room, and an empty string gives no lines at all. Empty lines
    // in between stay: "A/n/nB" gives three lines.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

namespace grid {

// The pages of one sheet: which rows and columns, in screen pixels, laid out for a page size.
class SheetPrintout : public wxPrintout {
public:
    SheetPrintout(CSpreadSheet& control, int sheet)
        : wxPrintout(control.GetPrintJobName()), m_control(control), m_sheet(sheet) {}

    // Lays the sheet out on pages of the given size in screen pixels; returns the page count.
    int Layout(const wxSize& page) {
        // Picks the rows and columns to print, works out the scale, then cuts the columns into
        // bands across and the rows into bands down; a page is one row band crossed with one
        // column band. The page count is returned, not stored: Prepare keeps it.
        const PrintSettings& p = m_control.Printing();
        Sheet* s = m_control.SheetAt(m_sheet);
        // Layout runs again when the paper changes, and the early returns must not leave bands of
        // an earlier run.
        m_rows.clear();
        m_colBands.clear();
        m_rowBands.clear();
        if (!s || !s->grid)
            return 0;
        wxGrid* g = s->grid;

        int lastRow = s->maxRows, lastCol = s->maxCols;
        if (p.useDataMax && p.type != 1) {
            // Text down to row 12 and out to column 5 prints 12 rows by 5 columns, however large
            // the sheet is. A sheet with no text keeps 0 for both and gives no pages.
            lastRow = lastCol = 0;
            for (int r = 1; r <= s->maxRows; ++r)
                for (int c = 1; c <= s->maxCols; ++c)
                    if (!s->cells[r][c].text.empty()) {
                        lastRow = std::max(lastRow, r);
                        lastCol = std::max(lastCol, c);
                    }
        }
        int firstRow = 1, firstCol = 1;
        if (p.type == 1) {
            // Index 0 is the header row or column, so a start of 0 or less becomes 1. A negative
            // end leaves the sheet's own last row or column in place.
            firstRow = std::max(p.rowStart, 1);
            firstCol = std::max(p.colStart, 1);
            if (p.rowEnd >= 0)
                lastRow = std::min(lastRow, p.rowEnd);
            if (p.colEnd >= 0)
                lastCol = std::min(lastCol, p.colEnd);
        }
        // The sheet counts rows and columns from 1 with the headers at 0, the wxGrid counts from
        // 0, hence the "- 1" in the size calls. Hidden and zero-sized ones are left out here, and
        // the rest of the code works from these lists.
        std::vector<int> cols;
        for (int c = firstCol; c <= lastCol; ++c)
            if (!s->cols[c].hidden && g->GetColSize(c - 1) > 0)
                cols.push_back(c);
        for (int r = firstRow; r <= lastRow; ++r)
            if (!s->rows[r].hidden && g->GetRowSize(r - 1) > 0)
                m_rows.push_back(r);

        // A size of 0 stands for a hidden header, both in the sums below and when OnPrintPage
        // draws.
        m_rowHeader = s->cols[0].hidden ? 0 : g->GetRowLabelSize();
        // Titles may wrap to more lines than the grid's label height holds, so the tallest printed
        // title can raise it. It needs the column list, and so comes after it.
        m_colHeader = s->rows[0].hidden ? 0 : std::max(g->GetColLabelSize(), TitlesHeight(*s, cols));
        m_headerHeight = TextBlockHeight(p.header);
        m_footerHeight = TextBlockHeight(p.footer);

        // A page 816 pixels wide with margins of 1440 twips on both sides leaves 816 - 96 - 96 =
        // 624.
        const int areaWidth = page.x - TwipsToScreen(p.marginLeft) - TwipsToScreen(p.marginRight);
        const int areaHeight = page.y - TwipsToScreen(p.marginTop) - TwipsToScreen(p.marginBottom);
        int total = m_rowHeader;
        for (int c : cols)
            total += g->GetColSize(c - 1);
        m_scale = 1.0;
        // Scaling only shrinks: columns totalling 1000 in an area of 624 give 0.624, while a table
        // that fits stays at 1.0.
        if (p.scaling != 0 && total > areaWidth && areaWidth > 0)
            m_scale = double(areaWidth) / total;
        // Scaled, the whole width is one band whatever the rounding.
        const int width = m_scale < 1.0 ? total : static_cast<int>(areaWidth / m_scale);
        const int height =
            static_cast<int>(areaHeight / m_scale) - m_headerHeight - m_footerHeight - m_colHeader;

        // Columns across, then rows down; a column or row larger than the page gets a page of its own.
        std::vector<int> band;
        // Row headers are repeated on each band, so their width counts from the start. With a
        // width of 624, headers of 40 and columns of 300, 250 and 100, the first two reach 590;
        // the third would make 690 and opens a new band.
        int used = m_rowHeader;
        for (int c : cols) {
            const int w = g->GetColSize(c - 1);
            if (!band.empty() && used + w > width) {
                m_colBands.push_back(band);
                band.clear();
                used = m_rowHeader;
            }
            band.push_back(c);
            used += w;
        }
        if (!band.empty())
            m_colBands.push_back(band);
        size_t start = 0;
        while (start < m_rows.size()) {
            size_t end = start;
            int h = 0;
            // The first row of a band is taken whatever its height, or the outer loop would never
            // advance. With a height of 100, five rows of 40 give the bands (0,2), (2,4) and
            // (4,5): indexes into m_rows, the end not included.
            while (end < m_rows.size() && (end == start || h + g->GetRowSize(m_rows[end] - 1) <= height))
                h += g->GetRowSize(m_rows[end++] - 1);
            m_rowBands.emplace_back(start, end);
            start = end;
        }
        // No rows or no columns means no pages, even if the headers alone could be drawn.
        if (m_colBands.empty() || m_rowBands.empty())
            return 0;
        return static_cast<int>(m_colBands.size() * m_rowBands.size());
    }

    void OnPreparePrinting() override {
        int w = 0, h = 0;
        GetPageSizePixels(&w, &h);
        int ppiX = 0, ppiY = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        // The same fallback as in OnPrintPage; the two must agree, or pages would be drawn at
        // another size than they were laid out for.
        if (ppiX <= 0 || ppiY <= 0)
            ppiX = ppiY = kScreenPpi;
        // From printer pixels to layout pixels: 2550 at 300 ppi becomes 2550 * 96 / 300 = 816.
        Prepare(wxSize(w * kScreenPpi / ppiX, h * kScreenPpi / ppiY));
    }

    // Lays the pages out for printing on paper of the given size in screen pixels.
    void Prepare(const wxSize& page) {
        // The one place where the stored page count is set; GetPageInfo and HasPage answer from
        // it, so they are meaningful after this call.
        m_pageCount = Layout(page);
        m_landscape = page.x > page.y;
    }
    // Whether the pages were last laid out on paper turned sideways.
    bool Landscape() const { return m_landscape; }

    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        const PrintSettings& p = m_control.Printing();
        *minPage = 1;
        *maxPage = m_pageCount;
        *from = 1;
        *to = m_pageCount;
        // Type 3 prints a range of pages. Pages 2 to 9 of a sheet with 5 become 2 to 5, and a
        // negative end means the last page. The upper bound is kept at 1 or more so that
        // std::clamp gets its limits in order when there are no pages.
        if (p.type == 3) {
            *from = std::clamp(p.pageStart, 1, std::max(m_pageCount, 1));
            *to = p.pageEnd < 0 ? m_pageCount : std::clamp(p.pageEnd, *from, std::max(m_pageCount, 1));
        }
    }

    bool HasPage(int page) override { return page >= 1 && page <= m_pageCount; }

    bool OnPrintPage(int page) override {
        wxDC* dc = GetDC();
        Sheet* s = m_control.SheetAt(m_sheet);
        // HasPage also guards the divisions below: it refuses every page while there are no row
        // bands.
        if (!dc || !s || !HasPage(page))
            return false;
        const PrintSettings& p = m_control.Printing();
        int ppiX = 0, ppiY = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        if (ppiX <= 0 || ppiY <= 0)
            ppiX = ppiY = kScreenPpi;
        // Drawing is done in layout pixels and the DC enlarges them: at 300 ppi by 3.125.
        const double scaleX = double(ppiX) / kScreenPpi, scaleY = double(ppiY) / kScreenPpi;
        int pageW = 0, pageH = 0;
        GetPageSizePixels(&pageW, &pageH);
        const wxSize page96(static_cast<int>(pageW / scaleX), static_cast<int>(pageH / scaleY));

        // Pages run down the rows first, then on to the next columns. With 3 row bands, page 5 has
        // index 4, so row band 4 % 3 = 1 and column band 4 / 3 = 1, both counted from 0.
        const size_t rowBand = static_cast<size_t>(page - 1) % m_rowBands.size();
        const size_t colBand = static_cast<size_t>(page - 1) / m_rowBands.size();
        wxGrid* g = s->grid;
        const wxFont font = g->GetDefaultCellFont();

        // Header and footer at the page's own scale; the table at the sheet's scale.
        dc->SetUserScale(scaleX, scaleY);
        dc->SetDeviceOrigin(0, 0);
        dc->SetTextForeground(*wxBLACK);
        dc->SetPen(*wxBLACK_PEN);
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
        const int left = TwipsToScreen(p.marginLeft);
        const int right = page96.x - TwipsToScreen(p.marginRight);
        DrawTextBlock(*dc, p.header, page, left, right, TwipsToScreen(p.marginTop), font);
        DrawTextBlock(*dc, p.footer, page, left, right,
                      page96.y - TwipsToScreen(p.marginBottom) - m_footerHeight, font);

        dc->SetUserScale(scaleX * m_scale, scaleY * m_scale);
        // DrawTextBlock leaves the font of its last piece selected, so the table's font is set
        // again.
        dc->SetFont(font);
        // Dividing by the table's scale cancels it for the position: a margin of 96 at scale 0.5
        // becomes 192, which lands at 96 on the page again.
        const int x0 = static_cast<int>(left / m_scale);
        const int y0 = static_cast<int>((TwipsToScreen(p.marginTop) + m_headerHeight) / m_scale);
        // Draws one box of the table with its content: a header (grey, wrapped, centred), a check
        // box, or a single line of text. Positions and sizes are in table units, before scaling.
        auto cell = [&](int x, int y, int w, int h, const wxString& text, bool header, bool check) {
            if (header) {
                dc->SetBrush(wxBrush(wxColour(230, 230, 230)));
                dc->DrawRectangle(x, y, w, h);
                // Back to the transparent brush, which the outlines of plain cells and check boxes
                // rely on.
                dc->SetBrush(*wxTRANSPARENT_BRUSH);
            } else {
                dc->DrawRectangle(x, y, w, h);
            }
            if (check) {
                // At most 12, and smaller in low rows: a row of 16 leaves 16 - 6 = 10.
                const int box = std::min(h - 2 * kCellPadding, 12);
                const int bx = x + (w - box) / 2, by = y + (h - box) / 2;
                dc->DrawRectangle(bx, by, box, box);
                // The text "1" means checked and gets a cross; other text leaves the box empty.
                if (text == "1") {
                    dc->DrawLine(bx + 2, by + 2, bx + box - 2, by + box - 2);
                    dc->DrawLine(bx + box - 2, by + 2, bx + 2, by + box - 2);
                }
                return;
            }
            // Keeps long text inside the cell's lines. The clipping ends when the lambda returns,
            // before the next cell is drawn.
            wxDCClipper clip(*dc, wxRect(x + 1, y + 1, std::max(w - 2, 1), std::max(h - 2, 1)));
            if (header) {
                // Titles keep their lines, each centred, as the grid shows them.
                const wxArrayString lines = WrapText(*dc, text, w - 2 * kCellPadding);
                const int lineHeight = dc->GetCharHeight();
                int ty = y + (h - lineHeight * static_cast<int>(lines.size())) / 2;
                for (const wxString& line : lines) {
                    dc->DrawText(line, x + (w - dc->GetTextExtent(line).x) / 2, ty);
                    ty += lineHeight;
                }
                return;
            }
            wxString shown = text;
            // DrawText would start a new line at a line break; a plain cell shows its text on one
            // line.
            shown.Replace("\n", " ");
            dc->DrawText(shown, x + kCellPadding, y + (h - dc->GetTextExtent(shown).y) / 2);
        };

        // Column headers.
        int y = y0;
        if (m_colHeader > 0) {
            int x = x0;
            // The corner box is drawn only when both headers are shown.
            if (m_rowHeader > 0) {
                cell(x, y, m_rowHeader, m_colHeader, HeaderText(*s, 0, 0), true, false);
                x += m_rowHeader;
            }
            for (int c : m_colBands[colBand]) {
                cell(x, y, g->GetColSize(c - 1), m_colHeader, HeaderText(*s, c, 0), true, false);
                x += g->GetColSize(c - 1);
            }
            y += m_colHeader;
        }
        const auto [first, last] = m_rowBands[rowBand];
        for (size_t i = first; i < last; ++i) {
            const int r = m_rows[i];
            const int h = g->GetRowSize(r - 1);
            int x = x0;
            if (m_rowHeader > 0) {
                cell(x, y, m_rowHeader, h, HeaderText(*s, 0, r), true, false);
                x += m_rowHeader;
            }
            for (int c : m_colBands[colBand]) {
                // FormatOf and GetText take the column first, while the cells array is indexed by
                // row first.
                const bool check = s->FormatOf(c, r).type == SS_CELL_TYPE_CHECKBOX;
                cell(x, y, g->GetColSize(c - 1), h, s->GetText(c, r), false, check);
                x += g->GetColSize(c - 1);
            }
            y += h;
        }
        return true;
    }

private:
    // Row 0 of the cells holds the column titles and column 0 the row titles. Where no text was
    // set, the sheet's default is used, with row numbers based on the control's starting number.
    wxString HeaderText(const Sheet& s, int col, int row) const {
        const wxString& text = s.cells[row][col].text;
        return text.empty() ? s.DefaultHeader(col, row, m_control.GetStartingRowNumber()) : text;
    }

    // The height the column titles of the printed columns need for all their lines.
    int TitlesHeight(const Sheet& s, const std::vector<int>& cols) const {
        // The one-pixel bitmap is there just to give the DC something to measure text on.
        wxBitmap bitmap(1, 1);
        wxMemoryDC dc(bitmap);
        dc.SetFont(s.grid->GetDefaultCellFont());
        size_t most = 1;
        for (int c : cols)
            most = std::max(
                most, WrapText(dc, HeaderText(s, c, 0), s.grid->GetColSize(c - 1) - 2 * kCellPadding).size());
        // Two lines of 15 pixels need 2 * 15 + 2 * 3 = 36. The wrapping width above has to match
        // the one used for drawing headers in OnPrintPage.
        return static_cast<int>(most) * dc.GetCharHeight() + 2 * kCellPadding;
    }

    static int LineHeight(const std::vector<PrintHeaderPiece>& line, double baseSize) {
        double size = baseSize;
        for (const PrintHeaderPiece& piece : line)
            if (piece.fontSize > 0)
                size = std::max(size, piece.fontSize);
        // Points to pixels with 40 percent added for spacing: 10 points give 18.67, rounded up to
        // 19. A piece smaller than the base size does not lower the line.
        return static_cast<int>(std::ceil(size * kScreenPpi / 72.0 * 1.4));
    }

    // Page 1 serves for measuring, since the page number changes neither the number of lines nor
    // the font sizes.
    int TextBlockHeight(const wxString& codes) const {
        int h = 0;
        for (const auto& line : ParsePrintHeader(codes, 1))
            h += LineHeight(line, BaseFontSize());
        return h;
    }

    double BaseFontSize() const {
        Sheet* s = m_control.SheetAt(m_sheet);
        return s && s->grid ? s->grid->GetDefaultCellFont().GetFractionalPointSize() : 10.0;
    }

    void DrawTextBlock(wxDC& dc, const wxString& codes, int page, int left, int right, int top,
                       const wxFont& base) const {
        int y = top;
        for (const auto& line : ParsePrintHeader(codes, page)) {
            const int height = LineHeight(line, base.GetFractionalPointSize());
            for (const PrintHeaderPiece& piece : line) {
                wxFont font = base;
                if (piece.fontSize > 0)
                    font.SetFractionalPointSize(piece.fontSize);
                dc.SetFont(font);
                const int w = dc.GetTextExtent(piece.text).x;
                // Between 96 and 720, a text 100 wide starts at 96 when left, 358 when centred and
                // 620 when right aligned.
                const int x = piece.align == 0 ? left : piece.align == 1 ? (left + right - w) / 2 : right - w;
                dc.DrawText(piece.text, x, y);
            }
            // The same LineHeight that TextBlockHeight adds up, so the space reserved by Layout
            // matches what is drawn.
            y += height;
        }
    }

    // Borrowed: the control has to outlive the printout. Its settings and cells are read when
    // pages are laid out and drawn, not copied at construction.
    CSpreadSheet& m_control;
    int m_sheet;
    int m_pageCount = 0;
    bool m_landscape = false;
    double m_scale = 1.0;
    int m_rowHeader = 0;
    int m_colHeader = 0;
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    // Sheet row numbers, from 1. The row bands index into this list, while the column bands hold
    // column numbers themselves.
    std::vector<int> m_rows;
    std::vector<std::vector<int>> m_colBands;
    std::vector<std::pair<size_t, size_t>> m_rowBands;
};

} // namespace grid

// The settings are created at the first use, even when that is a getter, so the functions below
// need no null check.
grid::PrintSettings& CSpreadSheet::Printing() const {
    if (!m_print)
        m_print = std::make_unique<grid::PrintSettings>();
    return *m_print;
}

void CSpreadSheet::SetPrintJobName(const wxString& name) {
    Printing().jobName = name;
}
wxString CSpreadSheet::GetPrintJobName() const {
    return Printing().jobName;
}
void CSpreadSheet::SetPrintHeader(const wxString& codes) {
    Printing().header = codes;
}
wxString CSpreadSheet::GetPrintHeader() const {
    return Printing().header;
}
void CSpreadSheet::SetPrintFooter(const wxString& codes) {
    Printing().footer = codes;
}
wxString CSpreadSheet::GetPrintFooter() const {
    return Printing().footer;
}
// Negative margins are stored as 0, here and in the three setters below.
void CSpreadSheet::SetPrintMarginLeft(long twips) {
    Printing().marginLeft = std::max(twips, 0L);
}
void CSpreadSheet::SetPrintMarginRight(long twips) {
    Printing().marginRight = std::max(twips, 0L);
}
void CSpreadSheet::SetPrintMarginTop(long twips) {
    Printing().marginTop = std::max(twips, 0L);
}
void CSpreadSheet::SetPrintMarginBottom(long twips) {
    Printing().marginBottom = std::max(twips, 0L);
}
long CSpreadSheet::GetPrintMarginLeft() const {
    return Printing().marginLeft;
}
long CSpreadSheet::GetPrintMarginRight() const {
    return Printing().marginRight;
}
long CSpreadSheet::GetPrintMarginTop() const {
    return Printing().marginTop;
}
long CSpreadSheet::GetPrintMarginBottom() const {
    return Printing().marginBottom;
}
// 2 is landscape; any other value is stored as 1, portrait.
void CSpreadSheet::SetPrintOrientation(short orientation) {
    Printing().orientation = orientation == 2 ? 2 : 1;
}
short CSpreadSheet::GetPrintOrientation() const {
    return Printing().orientation;
}
// Stored as given. Layout treats 1 as a range of rows and columns, and GetPageInfo treats 3 as a
// range of pages.
void CSpreadSheet::SetPrintType(short type) {
    Printing().type = type;
}
short CSpreadSheet::GetPrintType() const {
    return Printing().type;
}
// Has no effect for print type 1, where the range decides.
void CSpreadSheet::SetPrintUseDataMax(bool on) {
    Printing().useDataMax = on;
}
bool CSpreadSheet::GetPrintUseDataMax() const {
    return Printing().useDataMax;
}
void CSpreadSheet::SetPrintScalingMethod(short method) {
    Printing().scaling = method;
}
short CSpreadSheet::GetPrintScalingMethod() const {
    return Printing().scaling;
}
void CSpreadSheet::SetPrintColStart(int col) {
    Printing().colStart = col;
}
// A negative end means up to the last column; SetPrintRowEnd works the same way for rows.
void CSpreadSheet::SetPrintColEnd(int col) {
    Printing().colEnd = col;
}
void CSpreadSheet::SetPrintRowStart(int row) {
    Printing().rowStart = row;
}
void CSpreadSheet::SetPrintRowEnd(int row) {
    Printing().rowEnd = row;
}
void CSpreadSheet::SetPrintPageStart(int page) {
    Printing().pageStart = page;
}
void CSpreadSheet::SetPrintPageEnd(int page) {
    Printing().pageEnd = page;
}
void CSpreadSheet::SetPrintAbortMsg(const wxString& text) {
    Printing().abortMessage = text;
}
wxString CSpreadSheet::GetPrintAbortMsg() const {
    return Printing().abortMessage;
}

// The caller owns the printout. It stays with the sheet that is current now, even if the control
// changes sheets later.
std::unique_ptr<wxPrintout> CSpreadSheet::CreatePrintout() {
    return std::make_unique<grid::SheetPrintout>(*this, m_sheet);
}

wxSize DefaultPaperPixels(short orientation, int ppi) {
    // A4 in millimetres, used when the paper database does not know the chosen paper. The database
    // gives tenths of a millimetre, hence the division by 10.
    wxSize mm(210, 297);
    if (const wxPrintPaperType* paper =
            wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(DefaultPrintData().GetPaperId())
                                    : nullptr)
        mm = wxSize(paper->GetWidth() / 10, paper->GetHeight() / 10);
    if (orientation == 2)
        mm = wxSize(mm.y, mm.x);
    // A4 upright at 96 ppi: 210 * 960 / 254 is cut to 793 and 297 * 960 / 254 to 1122.
    return wxSize(mm.x * ppi * 10 / 254, mm.y * ppi * 10 / 254);
}

// Counts on the default paper with a printout of its own, so a job on other paper may come to a
// different number.
int CSpreadSheet::GetPrintPageCount() {
    grid::SheetPrintout printout(*this, m_sheet);
    return printout.Layout(DefaultPaperPixels(Printing().orientation, kScreenPpi));
}

bool CSpreadSheet::PrintSheet(const wxPrintDialogData* data) {
    wxPrintDialogData dialogData(data ? *data : wxPrintDialogData(DefaultPrintData()));
    const short orientation = Printing().orientation;
    dialogData.GetPrintData().SetOrientation(orientation == 2 ? wxLANDSCAPE : wxPORTRAIT);
    grid::SheetPrintout printout(*this, m_sheet);
    // The dialog offers the pages of the paper it starts from; the job lays them out again on the paper
    // the user chose.
    printout.Prepare(DefaultPaperPixels(orientation, kScreenPpi));
    // The selected rows, from the first column to the last one set for printing.
    const std::function<void()> printSelection = [this] {
        // Called from BeginJob, before the pages are laid out for the job. It writes to the
        // control's own settings; the column start of 0 is raised to 1 by Layout, and the column
        // end stays as set.
        grid::PrintSettings& p = Printing();
        p.type = 1;
        p.useDataMax = false;
        p.colStart = 0;
        p.rowStart = GetSelBlockRow();
        p.rowEnd = GetSelBlockRow2();
    };
    if (!PrintWithDialog(this, printout, dialogData,
                         dialogData.GetEnableSelection() ? printSelection : std::function<void()>()))
        return false;
    // The paper may have been turned in the dialog, so the orientation of the last layout is kept
    // for the next print. A cancelled or failed job leaves the setting alone.
    Printing().orientation = printout.Landscape() ? 2 : 1;
    return true;
}

} // namespace plat
