// Printing the spreadsheet control: its print settings, the printout that lays a sheet out on pages, and
// the print job through the desktop's own print dialog.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/print.h>
#include <wx/string.h>

class wxDC;
class wxWindow;

namespace plat {

class CSpreadSheet;

namespace grid {

// The control's print properties, Spread's meanings and units (margins in twips, 1440 to the inch).
struct PrintSettings {
    wxString jobName;
    wxString header;
    wxString footer;
    wxString abortMessage;
    long marginLeft = 720, marginRight = 720, marginTop = 720, marginBottom = 720;
    short orientation = 1; // 1 portrait, 2 landscape
    short type = 0;        // 0 all pages, 1 cell range, 3 page range
    bool useDataMax = true;
    short scaling = 0; // 0 none, 1 the sheet's width fits the page
    int colStart = 1, colEnd = -1, rowStart = 1, rowEnd = -1;
    int pageStart = 1, pageEnd = -1;
};

} // namespace grid

// The print settings of the process's default printer, which printing and preview start from.
wxPrintData& DefaultPrintData();

// The print job: the desktop's print dialog, starting from data, then the printout's pages on the printer,
// the paper and the pages the user chose there. With printSelection the dialog offers to print the
// selection, and printSelection runs before the pages are laid out when the user chose it. True when
// printed; false when the user cancelled, or when the job failed, which has been reported to the user then.
bool PrintWithDialog(wxWindow* parent, wxPrintout& printout, const wxPrintDialogData& data,
                     const std::function<void()>& printSelection = {});

// The default printer's paper in an orientation (1 portrait, 2 landscape) at ppi dots per inch: the page
// that page counts, print preview and the print itself lay a sheet out on.
wxSize DefaultPaperPixels(short orientation, int ppi);

// Draws page (from 1) of a printout on dc as on a page of pagePixels at ppi dots per inch: for print
// preview, pictures of pages and tests. False when the printout has no such page.
bool RenderPrintPage(wxPrintout& printout, wxDC& dc, int page, const wxSize& pagePixels, int ppi);

// Page codes of print headers and footers: /l, /c and /r align the text that follows left, centred or right,
// /n starts a new line, /p is the page number, /fz"n" sets the font size in points, // is one slash.
struct PrintHeaderPiece {
    int align = 0;       // 0 left, 1 centre, 2 right
    double fontSize = 0; // points; 0 the sheet's own
    wxString text;
};
std::vector<std::vector<PrintHeaderPiece>> ParsePrintHeader(const wxString& codes, int page);

} // namespace plat
