// Print preview and page set-up: the toolbar, paging, the set-up's margins and what the preview draws.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "Dialogkit/Preview.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/Grid/GridPrint.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "testing/DialogAnswerer.h"

namespace {

using dktest::FakeView;
using dktest::Sent;
using suitetest::DialogAnswerer;

// A grid with rows of channel data, in a frame of its own.
struct GridFixture {
    explicit GridFixture(int rows) {
        frame = new wxFrame(nullptr, wxID_ANY, "grid");
        grid = new plat::CSpreadSheet(frame, 1000);
        grid->SetMaxCols(4);
        grid->SetMaxRows(rows);
        for (int r = 1; r <= rows; ++r) {
            grid->SetRow(r);
            grid->SetCol(1);
            grid->SetText(wxString::Format("%d.%03d", 145 + r % 3, r));
            grid->SetCol(2);
            grid->SetText(wxString::Format("CH%d", r));
        }
    }
    ~GridFixture() { frame->Destroy(); }
    wxFrame* frame;
    plat::CSpreadSheet* grid;
};

void AnswerPrinting(FakeView& view, plat::CSpreadSheet* grid, LRESULT pages, const wxString& job) {
    view.answers = {{UM_GET_SPREAD_HWND, reinterpret_cast<LRESULT>(grid->GetSafeHwnd())},
                    {UM_GET_PRINT_PAGE_COUNT, pages},
                    {UM_GET_PRINT_ORIENTATION, 2},
                    {UM_GET_PRINT_MARGIN, 720}};
    view.answer = [job](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message != UM_GET_PRINT_JOB_NAME || job.empty())
            return 0;
        plat::WriteUtf16(reinterpret_cast<char16_t*>(buffer), size, job);
        return static_cast<LRESULT>(job.length());
    };
}

void Press(CPreview* preview, int col) {
    plat::CSpreadSheet* toolbar = preview->GetToolbar();
    plat::SpreadEvent e(plat::EVT_SPREAD_BUTTON_CLICKED, toolbar->GetId());
    e.SetEventObject(toolbar);
    e.col = col;
    e.row = 1;
    toolbar->GetEventHandler()->ProcessEvent(e);
}

bool Enabled(CPreview* preview, int col) {
    plat::CSpreadSheet* toolbar = preview->GetToolbar();
    toolbar->SetRow(1);
    toolbar->SetCol(col);
    return !toolbar->GetLock();
}

wxString PageText(CPreview* preview) {
    plat::CSpreadSheet* toolbar = preview->GetToolbar();
    toolbar->SetRow(1);
    toolbar->SetCol(CPreview::ColPageText);
    return toolbar->GetText();
}

TEST(Preview, AOnePageGridShowsPageOneOfOneWithoutPaging) {
    GridFixture g(10);
    FakeView view;
    AnswerPrinting(view, g.grid, 1, "FTM-300 - Home.FTM300");
    CPreview preview(view.GetSafeHwnd());
    DialogAnswerer answer([&](wxDialog* d) -> int {
        EXPECT_EQ(d->GetTitle(), "Print Preview for FTM-300 - Home.FTM300");
        EXPECT_EQ(PageText(&preview), "Page 1 of 1");
        EXPECT_FALSE(Enabled(&preview, CPreview::ColNext));
        EXPECT_FALSE(Enabled(&preview, CPreview::ColPrevious));
        EXPECT_TRUE(Enabled(&preview, CPreview::ColPrint));
        EXPECT_EQ(preview.GetPreviewControl()->GetViewType(), CSpreadPreview::PageHeight);
        EXPECT_TRUE(CPreview::Shown());
        Press(&preview, CPreview::ColNext); // disabled: nothing
        EXPECT_EQ(preview.GetPreviewControl()->GetCurrentPage(), 1);
        Press(&preview, CPreview::ColPrint);
        Press(&preview, CPreview::ColClose);
        return dktest::ResultOf(d);
    });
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
        EXPECT_EQ(d->GetTitle(), "Spread 7 Print Preview"); // no job name: the dialog's own title
        preview.SetZoom(10);
        EXPECT_EQ(preview.GetPreviewControl()->GetPagesShown(), 2);
        Press(&preview, CPreview::ColNext);
        EXPECT_EQ(preview.GetPreviewControl()->GetCurrentPage(), 3);
        EXPECT_EQ(PageText(&preview), "Page 3 of 4");
        EXPECT_FALSE(Enabled(&preview, CPreview::ColNext));
        EXPECT_TRUE(Enabled(&preview, CPreview::ColPrevious));
        Press(&preview, CPreview::ColPrevious);
        EXPECT_EQ(preview.GetPreviewControl()->GetCurrentPage(), 1);
        EXPECT_FALSE(Enabled(&preview, CPreview::ColPrevious));
        EXPECT_TRUE(Enabled(&preview, CPreview::ColNext));
        d->Close(); // the close box: no Close-button bookkeeping
        return dktest::ResultOf(d);
    });
    EXPECT_EQ(preview.DoModal(), IDCANCEL);
    EXPECT_TRUE(CPreview::Shown());
    CPreview next(view.GetSafeHwnd());
    EXPECT_FALSE(CPreview::Shown());
}

TEST(Preview, SetupShowsMarginsInInchesAndSendsThemBackInTwips) {
    GridFixture g(10);
    FakeView view;
    AnswerPrinting(view, g.grid, 1, "");
    CPreview preview(view.GetSafeHwnd());
    DialogAnswerer answer([&](wxDialog* d) -> int {
        if (d->GetTitle() == "Setup") {
            auto* left = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1014));
            auto* bottom = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1017));
            auto* landscape = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(d, 1011));
            auto* zoom = dynamic_cast<wxChoice*>(plat::GetDlgItem(d, 1018));
            if (!left || !bottom || !landscape || !zoom)
                return wxID_ABORT;
            EXPECT_EQ(left->GetValue(), "0.5");
            EXPECT_TRUE(landscape->GetValue());
            EXPECT_EQ(zoom->GetCount(), 14u);
            EXPECT_EQ(zoom->GetStringSelection(), "Page Height");
            bottom->ChangeValue("one"); // not a number: 0 twips
            zoom->SetSelection(2);
            dktest::Click(d, wxID_OK);
            return dktest::ResultOf(d);
        }
        Press(&preview, CPreview::ColSetup);
        EXPECT_EQ(preview.GetPreviewControl()->GetViewType(), CSpreadPreview::Percentage);
        EXPECT_EQ(preview.GetPreviewControl()->GetZoomPercent(), 100);
        return wxID_CANCEL;
    });
    preview.DoModal();
    EXPECT_EQ(CPreview::CurrentZoom(), 2);
    const std::vector<Sent> margins = view.Of(UM_SET_PRINT_MARGIN);
    EXPECT_EQ(margins, (std::vector<Sent>{{UM_SET_PRINT_MARGIN, 0, 720},
                                          {UM_SET_PRINT_MARGIN, 2, 720},
                                          {UM_SET_PRINT_MARGIN, 1, 720},
                                          {UM_SET_PRINT_MARGIN, 3, 0}}));
    EXPECT_EQ(view.Of(UM_SET_PRINT_ORIENTATION), (std::vector<Sent>{{UM_SET_PRINT_ORIENTATION, 0, 2}}));
}

// The preview's pages are the print engine's: the same count and, pixel for pixel, the same drawing.
TEST(Preview, PagesAreThePrintEnginesPages) {
    GridFixture g(200);
    g.grid->SetPrintHeader("/c/fz\"14\"Home/n");
    g.grid->SetPrintFooter("/c/p");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "preview", wxDefaultPosition, wxSize(600, 800));
    auto* control = new CSpreadPreview(frame, 1004);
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
                dark += a.GetRed(x, y) < 128;
                differ += a.GetRed(x, y) != b.GetRed(x, y) || a.GetBlue(x, y) != b.GetBlue(x, y);
            }
        EXPECT_GT(dark, 100); // grid lines and text
        EXPECT_EQ(differ, 0);
    }
    EXPECT_FALSE(control->RenderPage(control->GetPageCount() + 1).IsOk());
    frame->Destroy();
}

} // namespace
