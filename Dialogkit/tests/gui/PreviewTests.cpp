// Print preview and page set-up, shown as the user meets them: the toolbar on screen above the pages, its
// buttons clicked, the set-up's margins and orientation sent to the owner, and what the preview draws.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include "Dialogkit/Preview.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/Grid/GridPrint.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using dktest::FakeView;
using dktest::Sent;
using suitetest::DialogAnswerer;

// A grid with rows of channel data, in a frame of its own.
struct GridFixture {
    // Cells are written through a current position: SetRow and SetCol choose the cell and SetText
    // fills it, both counted from 1. The sheet gets its size first, so each row of the loop exists
    // when it is filled. Columns 3 and 4 stay empty.
    explicit GridFixture(int rows) {
        frame = new wxFrame(nullptr, wxID_ANY, "grid");
        grid = new plat::CSpreadSheet(frame, 1000);
        grid->SetMaxCols(4);
        grid->SetMaxRows(rows);
        for (int r = 1; r <= rows; ++r) {
            grid->SetRow(r);
            grid->SetCol(1);
            // Each row gets its own text: row 1 gives 145 + 1 % 3 = 146 and so "146.001", row 3
            // gives "145.003" and row 200 gives "147.200".
            grid->SetText(wxString::Format("%d.%03d", 145 + r % 3, r));
            grid->SetCol(2);
            grid->SetText(wxString::Format("CH%d", r));
        }
    }
    // The grid is a child of the frame and goes with it, so it is not deleted here. Its window
    // handle must not be used once the fixture is gone.
    ~GridFixture() { frame->Destroy(); }
    wxFrame* frame;
    plat::CSpreadSheet* grid;
};

// Makes the view answer as the owner of a print job. Plain numbers go into the table; the job name
// needs the callback because its reply is written into the asker's buffer. Orientation 2 is what
// the set-up shows as landscape, and 720 twips is half an inch.
void AnswerPrinting(FakeView& view, plat::CSpreadSheet* grid, LRESULT pages, const wxString& job) {
    view.answers = {{UM_GET_SPREAD_HWND, reinterpret_cast<LRESULT>(grid->GetSafeHwnd())},
                    {UM_GET_PRINT_PAGE_COUNT, pages},
                    {UM_GET_PRINT_ORIENTATION, 2},
                    {UM_GET_PRINT_MARGIN, 720}};
    // The job name is captured by value, because the view calls this long after AnswerPrinting has
    // returned and its argument may be gone.
    view.answer = [job](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        // An empty job name is answered with 0 and the buffer is left untouched, which is how a
        // test asks for the dialog's own title.
        if (message != UM_GET_PRINT_JOB_NAME || job.empty())
            return 0;
        plat::WriteUtf16(reinterpret_cast<char16_t*>(buffer), size, job);
        return static_cast<LRESULT>(job.length());
    };
}

// Gives null when the control is missing or of another class. The helpers below use the result
// unchecked, so a test looks at the toolbar or the pages before it calls them.
plat::CSpreadSheet* Toolbar(wxDialog* d) {
    return dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(d, 1005));
}

CSpreadPreview* Pages(wxDialog* d) {
    return dynamic_cast<CSpreadPreview*>(plat::GetDlgItem(d, 1004));
}

// A toolbar button is a cell, and a disabled button is a locked one. Reading the lock moves the
// toolbar's current cell to the column asked for, in its single row of buttons.
bool Enabled(wxDialog* d, int col) {
    plat::CSpreadSheet* toolbar = Toolbar(d);
    toolbar->SetRow(1);
    toolbar->SetCol(col);
    return !toolbar->GetLock();
}

wxString CellText(wxDialog* d, int col) {
    plat::CSpreadSheet* toolbar = Toolbar(d);
    toolbar->SetRow(1);
    toolbar->SetCol(col);
    return toolbar->GetText();
}

// Clicks a toolbar button as the user does.
void Press(wxDialog* d, int col) {
    suitetest::ClickCell(Toolbar(d), col, 1);
}

// The cell of a toolbar column is on screen with room for its text: inside the sheet's shown window, which
// lies inside the toolbar.
void ExpectOnScreen(wxDialog* d, int col, const wxString& text) {
    SCOPED_TRACE(text.utf8_string());
    plat::CSpreadSheet* toolbar = Toolbar(d);
    // The spreadsheet draws through an inner wxGrid for each sheet, and only that grid knows where
    // a cell lies in pixels.
    wxGrid* g = toolbar->GetSheetGrid(toolbar->GetActiveSheet());
    wxWindow* cells = g->GetGridWindow();
    ASSERT_TRUE(cells->IsShownOnScreen());
    // wxGrid counts rows and columns from 0 and the spreadsheet from 1, so row 1 becomes 0 and the
    // column is lowered by one.
    const wxRect cell = g->CellToRect(0, col - 1);
    // CellToRect ignores scrolling. The position is converted to what the window shows, or a cell
    // scrolled out of view would still pass.
    const wxRect shown(g->CalcScrolledPosition(cell.GetPosition()), cell.GetSize());
    EXPECT_GT(shown.width, 0);
    EXPECT_GT(shown.height, 0);
    EXPECT_TRUE(wxRect(cells->GetClientSize()).Contains(shown));
    // The cell window is not a direct child of the toolbar, so its place is taken in screen
    // coordinates and brought back into the toolbar's own.
    const wxRect window(toolbar->ScreenToClient(cells->GetScreenPosition()), cells->GetSize());
    EXPECT_TRUE(wxRect(toolbar->GetClientSize()).Contains(window));
    // A memory DC measures text only with a bitmap selected. One pixel is enough, as nothing is
    // drawn.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(g->GetDefaultCellFont());
    // The text must leave more than four pixels of the cell's width free: in a cell 60 pixels wide
    // it may take at most 55.
    EXPECT_LT(dc.GetTextExtent(text).x, shown.width - 4);
    EXPECT_LT(dc.GetTextExtent(text).y, shown.height);
}

TEST(Preview, TheToolbarIsOnScreenAboveThePagesInAWindowAsLargeAsTheScreen) {
    GridFixture g(200);
    FakeView view;
    AnswerPrinting(view, g.grid, 4, "");
    CPreview preview(view.GetSafeHwnd());
    // The callback runs inside DoModal, once for each dialog that opens, so the answerer has to
    // exist before DoModal is called. What it captures by reference lives in the test body and
    // outlasts the call.
    DialogAnswerer answer([&](wxDialog* d) -> int {
        plat::CSpreadSheet* toolbar = Toolbar(d);
        CSpreadPreview* pages = Pages(d);
        // A missing control ends the callback here, before the checks below would follow a null
        // pointer.
        if (!toolbar || !pages)
            return wxID_ABORT;
        EXPECT_EQ(d->GetRect(), wxDisplay(wxDisplay::GetFromWindow(d)).GetClientArea());
        const struct {
            int col;
            const char* text;
        } cells[] = {{CPreview::ColNext, "Next"},   {CPreview::ColPrevious, "Previous"},
                     {CPreview::ColZoom, "Zoom"},   {CPreview::ColPrint, "Print"},
                     {CPreview::ColSetup, "Setup"}, {CPreview::ColClose, "Close"}};
        for (const auto& c : cells) {
            EXPECT_EQ(CellText(d, c.col), c.text);
            ExpectOnScreen(d, c.col, c.text);
        }
        EXPECT_EQ(CellText(d, CPreview::ColPageText), "Page 1 of 4");
        ExpectOnScreen(d, CPreview::ColPageText, "Page 1 of 4");

        // Nothing of a spreadsheet but the cells: no headers, no scroll bars.
        wxGrid* sheet = toolbar->GetSheetGrid(1);
        EXPECT_EQ(sheet->GetColLabelSize(), 0);
        EXPECT_EQ(sheet->GetRowLabelSize(), 0);
        EXPECT_FALSE(sheet->IsScrollbarShown(wxVERTICAL));
        for (wxWindow* w : toolbar->GetChildren())
            EXPECT_FALSE(dynamic_cast<wxScrollBar*>(w) && w->IsShown());

        // The toolbar strip at the top, the pages in all the rest, also after the window was resized.
        for (const wxSize size : {wxSize(), wxSize(700, 500)}) {
            if (size != wxSize()) {
                d->SetSize(size);
                // The new layout arrives with later events. The loop runs them until the pages
                // have the height left under the 30-pixel strip, and the rectangles are compared
                // only then.
                suitetest::RunEventLoopUntil([&] { return pages->GetSize().y == d->GetClientSize().y - 30; });
            }
            const wxSize client = d->GetClientSize();
            auto inDialog = [d](wxWindow* w) {
                return wxRect(d->ScreenToClient(w->GetScreenPosition()), w->GetSize());
            };
            // The two rectangles meet without gap or overlap: with a client area of 700 by 460 the
            // toolbar covers y 0 to 29 and the pages the 430 pixels from y 30.
            EXPECT_EQ(inDialog(toolbar), wxRect(0, 0, client.x, 30));
            EXPECT_EQ(inDialog(pages), wxRect(0, 30, client.x, client.y - 30));
        }
        suitetest::PressEscape(d);
        EXPECT_FALSE(d->IsModal());
        return dktest::ResultOf(d);
    });
    // Escape ends the preview without the Close button's bookkeeping.
    EXPECT_EQ(preview.DoModal(), IDCANCEL);
    EXPECT_EQ(answer.calls, 1);
    // The shown flag is static and outlives the dialog. Only the Close button clears it on the way
    // out; after Escape it stays set until the next preview is constructed, as the two lines below
    // check.
    EXPECT_TRUE(CPreview::Shown());
    CPreview next(view.GetSafeHwnd());
    EXPECT_FALSE(CPreview::Shown());
}

TEST(Preview, AOnePageGridShowsPageOneOfOneWithoutPaging) {
    GridFixture g(10);
    FakeView view;
    AnswerPrinting(view, g.grid, 1, "FTM-300 - Home.FTM300");
    CPreview preview(view.GetSafeHwnd());
    DialogAnswerer answer([&](wxDialog* d) -> int {
        CSpreadPreview* pages = Pages(d);
        if (!pages)
            return wxID_ABORT;
        EXPECT_EQ(d->GetTitle(), "Print Preview for FTM-300 - Home.FTM300");
        EXPECT_EQ(CellText(d, CPreview::ColPageText), "Page 1 of 1");
        EXPECT_FALSE(Enabled(d, CPreview::ColNext));
        EXPECT_FALSE(Enabled(d, CPreview::ColPrevious));
        EXPECT_TRUE(Enabled(d, CPreview::ColPrint));
        EXPECT_EQ(pages->GetViewType(), CSpreadPreview::PageHeight);
        EXPECT_TRUE(CPreview::Shown());
        Press(d, CPreview::ColNext); // disabled: nothing
        EXPECT_EQ(pages->GetCurrentPage(), 1);
        // Zoom shows the page at its size, and again the way it was.
        Press(d, CPreview::ColZoom);
        EXPECT_EQ(pages->GetViewType(), CSpreadPreview::Percentage);
        EXPECT_EQ(pages->GetZoomPercent(), 100);
        Press(d, CPreview::ColZoom);
        EXPECT_EQ(pages->GetViewType(), CSpreadPreview::PageHeight);
        Press(d, CPreview::ColPrint);
        // Print reaches the owner as a message while the preview is still open. The count is taken
        // again after closing, to show that Close does not print a second time.
        EXPECT_EQ(view.Of(UM_PRINT).size(), 1u);
        Press(d, CPreview::ColClose);
        EXPECT_FALSE(d->IsModal());
        return dktest::ResultOf(d);
    });
    // The Close button ends the dialog with 1, unlike Escape and the close box, which give
    // IDCANCEL.
    EXPECT_EQ(preview.DoModal(), 1);
    EXPECT_FALSE(CPreview::Shown());
    EXPECT_EQ(view.Of(UM_PRINT).size(), 1u);
}

TEST(Preview, TwoPagesAtOnceAdvanceByTwo) {
    GridFixture g(200);
    FakeView view;
    AnswerPrinting(view, g.grid, 4, "");
    CPreview preview(view.GetSafeHwnd());
    DialogAnswerer answer([&](wxDialog* d) -> int {
        // Pressing Setup opens a second modal dialog inside the first, and this same callback is
        // entered again for it. The title tells the two apart, and the outer call goes on after
        // Press once the set-up has closed.
        if (d->GetTitle() == "Setup") {
            suitetest::Choose(plat::GetDlgItem(d, 1018), "Two Pages");
            suitetest::ClickButton(d, wxID_OK);
            return wxID_OK;
        }
        CSpreadPreview* pages = Pages(d);
        if (!pages)
            return wxID_ABORT;
        EXPECT_EQ(d->GetTitle(), "Spread 7 Print Preview"); // no job name: the dialog's own title
        Press(d, CPreview::ColSetup);
        EXPECT_EQ(pages->GetPagesShown(), 2);
        // With two pages shown, Next goes from page 1 to 1 + 2 = 3. Pages 3 and 4 are then on
        // screen, and a further step to 5 would pass the end, so Next is locked.
        Press(d, CPreview::ColNext);
        EXPECT_EQ(pages->GetCurrentPage(), 3);
        EXPECT_EQ(CellText(d, CPreview::ColPageText), "Page 3 of 4");
        EXPECT_FALSE(Enabled(d, CPreview::ColNext));
        EXPECT_TRUE(Enabled(d, CPreview::ColPrevious));
        Press(d, CPreview::ColNext); // disabled now
        EXPECT_EQ(pages->GetCurrentPage(), 3);
        // One page at a time, the last page is still ahead; two at a time again, it is not.
        Press(d, CPreview::ColZoom);
        EXPECT_EQ(pages->GetPagesShown(), 1);
        EXPECT_TRUE(Enabled(d, CPreview::ColNext));
        Press(d, CPreview::ColZoom);
        EXPECT_EQ(pages->GetPagesShown(), 2);
        EXPECT_FALSE(Enabled(d, CPreview::ColNext));
        Press(d, CPreview::ColPrevious);
        EXPECT_EQ(pages->GetCurrentPage(), 1);
        EXPECT_EQ(CellText(d, CPreview::ColPageText), "Page 1 of 4");
        EXPECT_FALSE(Enabled(d, CPreview::ColPrevious));
        EXPECT_TRUE(Enabled(d, CPreview::ColNext));
        d->Close(); // the close box: no Close-button bookkeeping
        return dktest::ResultOf(d);
    });
    EXPECT_EQ(preview.DoModal(), IDCANCEL);
    EXPECT_EQ(answer.calls, 2);
    // The zoom chosen in the set-up is static and can be read after the dialog has ended. "Two
    // Pages" leaves 10 here, and "100%" leaves 2 in the set-up test.
    EXPECT_EQ(CPreview::CurrentZoom(), 10);
    EXPECT_TRUE(CPreview::Shown());
}

TEST(Preview, SetupShowsMarginsInInchesAndSendsThemBackInTwips) {
    GridFixture g(10);
    FakeView view;
    AnswerPrinting(view, g.grid, 1, "");
    CPreview preview(view.GetSafeHwnd());
    int setups = 0;
    DialogAnswerer answer([&](wxDialog* d) -> int {
        if (d->GetTitle() == "Setup") {
            auto* left = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1014));
            auto* bottom = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1017));
            auto* portrait = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(d, 1010));
            auto* landscape = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(d, 1011));
            wxWindow* zoom = plat::GetDlgItem(d, 1018);
            if (!left || !bottom || !portrait || !landscape || !zoom)
                return wxID_ABORT;
            // The owner answers 720 for every margin, and 720 / 1440 twips to the inch is the 0.5
            // in all four fields.
            for (int id : {1014, 1015, 1016, 1017})
                EXPECT_EQ(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, id))->GetValue(), "0.5");
            EXPECT_TRUE(landscape->GetValue());
            EXPECT_FALSE(portrait->GetValue());
            EXPECT_EQ(suitetest::Entries(zoom), CPreview::ZoomList());
            EXPECT_EQ(dynamic_cast<wxChoice*>(zoom)->GetStringSelection(), "Page Height");
            // The counter lives outside the callback because the set-up opens twice: the first
            // time it is cancelled, the second time it is filled in and accepted.
            if (++setups == 1) // the first time the user thinks better of it
                return wxID_CANCEL;
            suitetest::Click(portrait);
            EXPECT_FALSE(landscape->GetValue());
            suitetest::Type(left, "1.25");
            suitetest::Type(bottom, "one"); // not a number: 0 twips
            suitetest::Choose(zoom, "100%");
            suitetest::ClickButton(d, wxID_OK);
            return dktest::ResultOf(d);
        }
        CSpreadPreview* pages = Pages(d);
        if (!pages)
            return wxID_ABORT;
        Press(d, CPreview::ColSetup);
        // After the cancelled set-up neither message may have been sent and the view must be
        // unchanged. The exact lists at the end of the test rely on this.
        EXPECT_TRUE(view.Of(UM_SET_PRINT_MARGIN).empty());
        EXPECT_TRUE(view.Of(UM_SET_PRINT_ORIENTATION).empty());
        EXPECT_EQ(pages->GetViewType(), CSpreadPreview::PageHeight);
        // The number of requests for the grid's handle is noted before the accepted set-up, so
        // that only those it causes are counted.
        const size_t bound = view.Of(UM_GET_SPREAD_HWND).size();
        Press(d, CPreview::ColSetup);
        EXPECT_EQ(pages->GetViewType(), CSpreadPreview::Percentage);
        EXPECT_EQ(pages->GetZoomPercent(), 100);
        EXPECT_EQ(view.Of(UM_GET_SPREAD_HWND).size(), bound + 1); // the pages are taken afresh
        return wxID_CANCEL;
    });
    preview.DoModal();
    EXPECT_EQ(setups, 2);
    EXPECT_EQ(CPreview::CurrentZoom(), 2);
    // The lists are compared whole, so the order counts: margin 0, then 2, 1 and 3. The left field
    // gives 1.25 * 1440 = 1800, the two untouched fields are sent as well with 720, and the text
    // that is no number gives 0.
    EXPECT_EQ(view.Of(UM_SET_PRINT_MARGIN), (std::vector<Sent>{{UM_SET_PRINT_MARGIN, 0, 1800},
                                                               {UM_SET_PRINT_MARGIN, 2, 720},
                                                               {UM_SET_PRINT_MARGIN, 1, 720},
                                                               {UM_SET_PRINT_MARGIN, 3, 0}}));
    // Orientation 1 is the portrait button the user clicked, where the owner had answered 2 for
    // landscape.
    EXPECT_EQ(view.Of(UM_SET_PRINT_ORIENTATION), (std::vector<Sent>{{UM_SET_PRINT_ORIENTATION, 0, 1}}));
}

// The preview's pages are the print engine's: the same count and, pixel for pixel, the same drawing.
TEST(Preview, PagesAreThePrintEnginesPages) {
    GridFixture g(200);
    g.grid->SetPrintHeader("/c/fz\"14\"Home/n");
    g.grid->SetPrintFooter("/c/p");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "preview", wxDefaultPosition, wxSize(600, 800));
    auto* control = new CSpreadPreview(frame, 1004);
    // The grid is handed over again after each change to it below, and the page count is read only
    // after that.
    control->SetSpreadHwnd(g.grid->GetSafeHwnd());
    const int pages = control->GetPageCount();
    EXPECT_GT(pages, 1); // 200 rows do not fit one page
    EXPECT_EQ(pages, g.grid->GetPrintPageCount());
    // Rows without data do not print.
    g.grid->SetMaxRows(400);
    control->SetSpreadHwnd(g.grid->GetSafeHwnd());
    EXPECT_EQ(control->GetPageCount(), pages);
    // Wider top and bottom margins take rows off each page: the preview follows the grid's settings.
    g.grid->SetPrintMarginTop(4 * 1440);
    g.grid->SetPrintMarginBottom(4 * 1440);
    control->SetSpreadHwnd(g.grid->GetSafeHwnd());
    EXPECT_GT(control->GetPageCount(), pages);
    EXPECT_EQ(control->GetPageCount(), g.grid->GetPrintPageCount());

    // Factor 2 doubles the paper's pixels and the resolution together, 96 to 192 dots per inch, so
    // the page keeps its layout and is only drawn finer.
    for (const int factor : {1, 2}) {
        const int last = control->GetPageCount();
        const wxBitmap shown = control->RenderPage(last, factor);
        ASSERT_TRUE(shown.IsOk());
        const wxSize paper = plat::DefaultPaperPixels(1, 96) * factor;
        EXPECT_EQ(shown.GetSize(), paper);
        wxBitmap printed(paper, 24);
        {
            wxMemoryDC dc(printed);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            auto printout = g.grid->CreatePrintout();
            ASSERT_TRUE(plat::RenderPrintPage(*printout, dc, last, paper, 96 * factor));
        }
        const wxImage a = shown.ConvertToImage(), b = printed.ConvertToImage();
        int dark = 0, differ = 0;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x) {
                // Dark pixels are counted because two blank pages would also be equal; more than
                // 100 of them show that something was drawn.
                dark += a.GetRed(x, y) < 128;
                differ += a.GetRed(x, y) != b.GetRed(x, y) || a.GetBlue(x, y) != b.GetBlue(x, y);
            }
        EXPECT_GT(dark, 100); // grid lines and text
        EXPECT_EQ(differ, 0);
    }
    // A page past the last one gives an invalid bitmap, not an empty sheet of paper.
    EXPECT_FALSE(control->RenderPage(control->GetPageCount() + 1).IsOk());
    frame->Destroy();
}

} // namespace
