// The control's print engine: header codes, pages counted for the settings, pages drawn into bitmaps and a
// print job that goes to the test instead of a printer.
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Platform/Grid/GridPrint.h"
#include "SpreadSheetFixture.h"
#include "testing/DialogAnswerer.h"
#include "testing/PrintDialog.h"
#include "testing/TestEnv.h"

namespace plat::test {
namespace {

class SpreadSheetPrintTest : public SpreadSheetTest {
protected:
    // A sheet of rows x cols with text in every cell.
    void Fill(int rows, int cols) {
        ss->SetMaxRows(rows);
        ss->SetMaxCols(cols);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) {
                At(c, r);
                ss->SetText(wxString::Format("R%dC%d", r, c));
            }
    }

    // Page n drawn on a small page (100 dpi letter-like), and how many of its pixels between two heights are
    // not white.
    int InkOnPage(int page, bool* ok = nullptr, int yFrom = 0, int yTo = 1100) {
        wxBitmap bitmap(850, 1100);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        auto printout = ss->CreatePrintout();
        const bool drawn = RenderPrintPage(*printout, dc, page, wxSize(850, 1100), 100);
        if (ok)
            *ok = drawn;
        dc.SelectObject(wxNullBitmap);
        if (getenv("PRINT_TEST_PNG"))
            bitmap.SaveFile(wxString::Format("%s-%d.png", getenv("PRINT_TEST_PNG"), page), wxBITMAP_TYPE_PNG);
        const wxImage image = bitmap.ConvertToImage();
        int ink = 0;
        for (int y = yFrom; y < std::min(yTo, image.GetHeight()); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 200)
                    ++ink;
        return ink;
    }
};

TEST(PrintHeader, CodesBecomeLinesOfAlignedPieces) {
    const auto lines = ParsePrintHeader("/fz\"14\"/cRadio // file/n", 1);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 1u);
    EXPECT_EQ(lines[0][0].align, 1);
    EXPECT_EQ(lines[0][0].fontSize, 14);
    EXPECT_EQ(lines[0][0].text, "Radio / file");

    const auto footer = ParsePrintHeader("/lLeft/c/p/rRight/nnext", 7);
    ASSERT_EQ(footer.size(), 2u);
    ASSERT_EQ(footer[0].size(), 3u);
    EXPECT_EQ(footer[0][0].text, "Left");
    EXPECT_EQ(footer[0][1].text, "7");
    EXPECT_EQ(footer[0][1].align, 1);
    EXPECT_EQ(footer[0][2].align, 2);
    EXPECT_EQ(footer[1][0].text, "next");
    EXPECT_TRUE(ParsePrintHeader("", 1).empty());
    // A size code without its closing quote ends the text.
    EXPECT_TRUE(ParsePrintHeader("/fz\"14", 1).empty());
}

TEST_F(SpreadSheetPrintTest, PagesFollowTheDataTheMarginsTheOrientationAndTheScaling) {
    Fill(120, 30);
    const int portrait = ss->GetPrintPageCount();
    EXPECT_GT(portrait, 2);
    ss->SetPrintOrientation(2);
    const int landscape = ss->GetPrintPageCount();
    EXPECT_NE(landscape, portrait);
    ss->SetPrintOrientation(1);

    // Scaling puts every column on one page across.
    ss->SetPrintScalingMethod(1);
    const int scaled = ss->GetPrintPageCount();
    EXPECT_LT(scaled, portrait);
    ss->SetPrintScalingMethod(0);

    // Wider margins, more pages.
    ss->SetPrintMarginTop(4000);
    ss->SetPrintMarginBottom(4000);
    EXPECT_GT(ss->GetPrintPageCount(), portrait);
    ss->SetPrintMarginTop(720);
    ss->SetPrintMarginBottom(720);

    // Only rows and columns with data, without hidden ones.
    ss->SetMaxRows(2000);
    EXPECT_EQ(ss->GetPrintPageCount(), portrait);
    Block(1, 1, 30, 120);
    ss->ClearRange(1, 3, 30, 120, true);
    ss->SetBlockMode(false);
    const int twoRows = ss->GetPrintPageCount();
    EXPECT_LT(twoRows, portrait);
    At(3, -1);
    for (int c = 3; c <= 30; ++c) {
        ss->SetCol(c);
        ss->SetRow(-1);
        ss->SetColHidden(true);
    }
    EXPECT_EQ(ss->GetPrintPageCount(), 1);

    // An empty sheet has no pages.
    ss->ClearRange(1, 1, 30, 2, true);
    EXPECT_EQ(ss->GetPrintPageCount(), 0);
}

TEST_F(SpreadSheetPrintTest, PagesAreDrawnWithHeaderCellsAndFooter) {
    Fill(10, 4);
    ss->SetPrintHeader("/fz\"14\"/cMy Radio/n");
    ss->SetPrintFooter("/c/p");
    ASSERT_EQ(ss->GetPrintPageCount(), 1);
    bool ok = false;
    const int ink = InkOnPage(1, &ok);
    EXPECT_TRUE(ok);
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(InkOnPage(2, &ok), 0);
    EXPECT_FALSE(ok);
    // The header lies in the top half inch under the margin, the footer's page number above the bottom
    // margin; without them nothing is drawn there.
    EXPECT_GT(InkOnPage(1, nullptr, 50, 75), 50);
    EXPECT_GT(InkOnPage(1, nullptr, 1020, 1050), 10);
    ss->SetPrintHeader("");
    ss->SetPrintFooter("");
    EXPECT_EQ(InkOnPage(1, nullptr, 1000, 1100), 0);
    EXPECT_EQ(InkOnPage(1, nullptr, 0, 45), 0);
}

// A column title of two lines, or one too wide for its column, prints as the grid shows it: line under
// line, each whole and centred, not one line cut at both sides.
TEST_F(SpreadSheetPrintTest, ColumnTitlesPrintLineUnderLineEachWhole) {
    const struct {
        wxString title;
        wxString lines[2];
    } cases[] = {{"Receive\nFrequency", {"Receive", "Frequency"}},
                 {"Receive Frequency", {"Receive", "Frequency"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.utf8_string());
        ss->SetMaxCols(2);
        ss->SetMaxRows(3);
        At(1, 0);
        ss->SetText(c.title);
        At(1, 1);
        ss->SetText("145.000000");
        At(2, 1);
        ss->SetText("Home");
        ss->SetRowHeight(0, 2 * ss->GetRowHeight(1));

        // The column is wide enough for the longer line, not for the two on one line.
        wxBitmap measure(1, 1);
        wxMemoryDC mdc(measure);
        mdc.SetFont(G()->GetDefaultCellFont());
        const int longer = std::max(mdc.GetTextExtent(c.lines[0]).x, mdc.GetTextExtent(c.lines[1]).x);
        const double charWidth = mdc.GetTextExtent("0123456789").x / 10.0;
        ss->SetColWidth(1, (longer + 20) / charWidth);
        const int width = G()->GetColSize(0);
        ASSERT_GT(width, longer + 10);
        ASSERT_LT(width, mdc.GetTextExtent(c.lines[0] + " " + c.lines[1]).x);

        const wxSize paper = DefaultPaperPixels(1, 96);
        wxBitmap bitmap(paper, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            auto printout = ss->CreatePrintout();
            ASSERT_TRUE(RenderPrintPage(*printout, dc, 1, paper, 96));
        }
        const wxImage image = bitmap.ConvertToImage();
        // The title cell inside its lines: half an inch of margin, then the row headers.
        const int left = 48 + G()->GetRowLabelSize(), top = 48;
        const wxRect inside(left + 2, top + 2, width - 4, G()->GetColLabelSize() - 4);
        struct Band {
            int first, last, x1, x2;
        };
        std::vector<Band> bands;
        bool inBand = false;
        for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
            int x1 = -1, x2 = -1;
            for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
                if (image.GetRed(x, y) < 128) {
                    x1 = x1 < 0 ? x : x1;
                    x2 = x;
                }
            if (x1 < 0) {
                inBand = false;
                continue;
            }
            if (!inBand)
                bands.push_back({y, y, x1, x2});
            inBand = true;
            Band& b = bands.back();
            b.last = y;
            b.x1 = std::min(b.x1, x1);
            b.x2 = std::max(b.x2, x2);
        }
        ASSERT_EQ(bands.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const int text = mdc.GetTextExtent(c.lines[i]).x;
            const int inked = bands[i].x2 - bands[i].x1 + 1;
            EXPECT_NEAR(inked, text, 4) << c.lines[i].utf8_string();
            EXPECT_GT(bands[i].x1, inside.GetLeft() + 2);                   // not cut at the left
            EXPECT_LT(bands[i].x2, inside.GetRight() - 2);                  // nor at the right
            EXPECT_NEAR(bands[i].x1 - left, left + width - bands[i].x2, 4); // centred
        }
    }
}

TEST_F(SpreadSheetPrintTest, ACellRangePrintsOnlyThoseRowsAndARangeOfPagesOnlyThosePages) {
    Fill(200, 6);
    const int all = ss->GetPrintPageCount();
    ASSERT_GT(all, 2);
    ss->SetPrintType(1);
    ss->SetPrintColStart(0);
    ss->SetPrintColEnd(53);
    ss->SetPrintRowStart(5);
    ss->SetPrintRowEnd(9);
    EXPECT_EQ(ss->GetPrintPageCount(), 1);

    ss->SetPrintType(3);
    ss->SetPrintPageStart(2);
    ss->SetPrintPageEnd(3);
    ss->SetPrintOrientation(2);
    EXPECT_EQ(ss->GetPrintJobName(), "");
    ss->SetPrintJobName("Job");
    // The print dialog offers the range; printed as offered, in the control's orientation.
    const wxString pdf = suitetest::MakeTempDir("print") + "/sheet.pdf";
    suitetest::PrintDialogAnswerer print({pdf, 0, 0, {}});
    EXPECT_TRUE(ss->PrintSheet());
    EXPECT_EQ(print.calls, 1);
    const suitetest::PdfFacts printed = suitetest::ReadPdf(pdf);
    EXPECT_EQ(printed.pages, 2);
    EXPECT_TRUE(printed.landscape);
    EXPECT_EQ(ss->GetPrintOrientation(), 2);
}

} // namespace
} // namespace plat::test
