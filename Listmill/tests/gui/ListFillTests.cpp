// Filling a list window with many rows: the columns still show their widest texts whole, and a long fill
// shows its progress with Cancel, which stops it and keeps the rows listed so far.
#include <set>

#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include "Listmill/RepeaterBook.h"
#include "Listmill/tests/gui/DirectoryTestSupport.h"
#include "testing/DialogAnswerer.h"

using namespace dirtest;

namespace {

constexpr const char* kExportPath = "/repeaters/downloads/Vnt/app_direct2.php";

// Rows of narrow texts, then (last) one row whose texts are the widest in pixels though not in characters.
std::string ExportAnswer(int rows) {
    std::string answer =
        "State ID|Receive Frequency|Transmit Frequency|Offset|Callsign|Tone Mode|CTCSS|Rx "
        "CTCSS|DCS|Rx DCS|City|State|EchoLink|IRLP|D-Star|AllStar|P25|DMR|Fusion|Mixed|Lat|Long\r\n";
    for (int i = 1; i < rows; ++i)
        answer += "08|146.11" + std::to_string(100 + i % 900).substr(1) + "|146.71000|-|" +
                  std::string(10, 'i') + "|Tone|100.0|0.0|0|0|" + std::string(18, 'l') + "|Colorado|" +
                  std::to_string(i) + "|0|0|0|0|0|0|0|39.11|-104.11\r\n";
    answer +=
        "08|1444.44444|1444.44444|+|WWMMWWMM|Tone|100.0|0.0|0|0|MWMWMWMWMWMW|Colorado|999|0|0|0|0|0|0|0|"
        "44.44|-144.44\r\n";
    return answer;
}

class ListFillTest : public DirectoryTest {
protected:
    void SetUp() override {
        DirectoryTest::SetUp();
        server.Serve(kGeocodePath, GeocodeXml({{"Denver, CO, USA", "39.7392358", "-104.990251"}}));
        // Looks for a progress window while the list fills, as the user watches for one.
        watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* progress = dynamic_cast<wxProgressDialog*>(window); progress && progress->IsShown())
                    Seen(progress);
        });
        watch.Start(5);
    }
    void TearDown() override {
        watch.Stop();
        DirectoryTest::TearDown();
    }
    CWayfarerFrame* Search() {
        suitetest::DialogAnswerer answer([](wxDialog* d) -> int {
            SetText(d, 1015, "Denver CO");
            Click(d, wxID_OK);
            return ResultOf(d);
        });
        return Open("RepeaterBook Search");
    }
    virtual void Seen(wxProgressDialog* progress) { shown.insert(progress); }

    wxTimer watch;
    std::set<wxProgressDialog*> shown;
};

TEST_F(ListFillTest, EveryColumnShowsItsWidestTextWhole) {
    server.Serve(kExportPath, ExportAnswer(400));
    CWayfarerFrame* frame = Search();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(shown.empty()); // a short list fills without a progress window
    plat::CSpreadSheet* grid = frame->GetView()->GetGrid();
    ASSERT_EQ(grid->GetMaxRows(), 400);
    wxGrid* cells = grid->GetSheetGrid(1);
    wxClientDC dc(cells->GetGridWindow());
    dc.SetFont(cells->GetDefaultCellFont());
    // Every sized column: 2 (frequency) to 15, the last one (16) keeps its width.
    for (int col = 2; col < grid->GetMaxCols(); ++col) {
        int widest = 0;
        wxString text;
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            const wxString cell = Cell(grid, col, row);
            if (dc.GetTextExtent(cell).x > widest) {
                widest = dc.GetTextExtent(cell).x;
                text = cell;
            }
        }
        // The text and the cell's margins on both sides.
        EXPECT_GE(cells->GetColSize(col - 1), widest + 6) << "column " << col << ": " << text;
    }
    EXPECT_EQ(Cell(grid, 11, 400), "MWMWMWMWMWMW");
    frame->Close();
}

class CancelledFill : public ListFillTest {
protected:
    void Seen(wxProgressDialog* progress) override {
        ListFillTest::Seen(progress);
        if (pressed)
            return;
        pressed = true;
        EXPECT_EQ(progress->GetTitle(), "RepeaterBook Search");
        EXPECT_EQ(suitetest::LayoutProblems(progress), std::vector<std::string>{});
        EXPECT_EQ(suitetest::CutTexts(progress), std::vector<std::string>{});
        EXPECT_FALSE(host->IsEnabled()); // the fill has the program to itself
        EXPECT_TRUE(suitetest::ClickButton(progress, wxID_CANCEL));
    }
    bool pressed = false;
};

TEST_F(CancelledFill, ALongListShowsProgressAndCancelKeepsTheRowsListedSoFar) {
    constexpr int kRows = 12000;
    server.Serve(kExportPath, ExportAnswer(kRows));
    CWayfarerFrame* frame = Search();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(shown.size(), 1u);
    // The window lists the rows filled before Cancel, each with its record, and is the user's again.
    plat::CSpreadSheet* grid = frame->GetView()->GetGrid();
    EXPECT_GT(grid->GetMaxRows(), 0);
    EXPECT_LT(grid->GetMaxRows(), kRows);
    for (int row = 1; row <= grid->GetMaxRows(); row += 97) {
        const StdMemory* rec = RecordOf(grid, row);
        ASSERT_NE(rec, nullptr) << row;
        EXPECT_EQ(Cell(grid, 5, row), "iiiiiiiiii");
    }
    watch.Stop();
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxProgressDialog*>(window), nullptr);
    EXPECT_TRUE(host->IsEnabled());
    EXPECT_TRUE(frame->IsShown());
    frame->Close();
}

} // namespace
