// Figures, not checks: how long the spreadsheet control takes to build and fill the sheets of a channel view,
// and (with SPREAD_SCREENSHOT=<file.png>) a picture of a populated grid to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include "Platform/Grid/SpreadSheet.h"

using namespace plat;

namespace {

using Clock = std::chrono::steady_clock;

// Resident memory of the process in kB (Linux).
long RssKb() {
    // Where this file cannot be opened the answer is 0 both before and after, so the memory line
    // prints 0.0 MB and the timings still run.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    // sscanf returns 1 only for the line that starts with "VmRSS:" and carries a number. If no
    // line does, kb stays 0.
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// Milliseconds with fractions from the given moment until now. The steady clock is not moved by
// changes of the system time, so a result cannot be negative.
double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Entries of a combo list are separated by tabs, the form SetTypeComboBoxList is given below.
const char* kModes = "FM\tAM\tNFM\tDN\tVW";
const char* kToneModes = "OFF\tTONE\tTSQL\tDCS\tREV TONE";
const char* kPowers = "HIGH\tMID\tLOW";
const char* kTones =
    "67.0\t69.3\t71.9\t74.4\t77.0\t79.7\t82.5\t85.4\t88.5\t91.5\t94.8\t97.4\t100.0\t103.5\t107.2";

// The list is read for combo boxes only, so the other types leave it null. The width also decides
// how much text an edit column takes.
struct Column {
    const char* title;
    short type;
    const char* list;
    double width;
};

// Every combo list here needs at least three entries, because FillRow selects index 0, 1 or 2.
const Column kColumns[] = {
    {"Receive\nFrequency", SS_CELL_TYPE_NUMBER, nullptr, 11},
    {"Transmit\nFrequency", SS_CELL_TYPE_NUMBER, nullptr, 11},
    {"Offset\nFrequency", SS_CELL_TYPE_COMBOBOX, " \t600 kHz\t5.00 MHz\t ", 10},
    {"Offset\nDirection", SS_CELL_TYPE_COMBOBOX, "Simplex\tMinus\tPlus\tSplit", 9},
    {"Operating\nMode", SS_CELL_TYPE_COMBOBOX, kModes, 9},
    {"Name", SS_CELL_TYPE_EDIT, nullptr, 12},
    {"Show\nName", SS_CELL_TYPE_CHECKBOX, nullptr, 6},
    {"Tone\nMode", SS_CELL_TYPE_COMBOBOX, kToneModes, 10},
    {"CTCSS", SS_CELL_TYPE_COMBOBOX, kTones, 8},
    {"DCS", SS_CELL_TYPE_COMBOBOX, "023\t025\t026\t031\t032\t036", 7},
    {"Tx\nPower", SS_CELL_TYPE_COMBOBOX, kPowers, 8},
    {"Skip", SS_CELL_TYPE_CHECKBOX, nullptr, 5},
    {"Bank\nChannel", SS_CELL_TYPE_BUTTON, nullptr, 8},
    {"Comment", SS_CELL_TYPE_EDIT, nullptr, 20},
};

// Lays a sheet out the way the channel view does: columns typed in block mode, titles, widths, row colours.
void BuildSheet(CSpreadSheet& ss, int sheet, int rows, int cols) {
    // The calls that follow work on the current sheet, so it has to be chosen first.
    ss.SetSheet(sheet);
    ss.SetMaxRows(rows);
    ss.SetMaxCols(cols);
    ss.SetEditModeReplace(true);
    ss.SetEditEnterAction(4);
    ss.SetAllowColMove(true);
    ss.SetProcessTab(true);
    ss.SetButtonDrawMode(12);
    ss.SetUserResize(1);
    // Row 0 holds the titles. It gets twice the height of a data row because many titles have two
    // lines.
    ss.SetRowHeight(0, 2 * ss.GetRowHeight(1));
    for (int col = 1; col <= cols; ++col) {
        // Wider sheets repeat the 14 kinds of column: column 15 gives 14 % 14 = 0 and is a receive
        // frequency again, column 30 gives 29 % 14 = 1, a transmit frequency.
        const Column& c = kColumns[(col - 1) % std::size(kColumns)];
        ss.SetCol(col);
        ss.SetRow(0);
        ss.SetBlockMode(false);
        ss.SetText(c.title);
        ss.SetColItemData(col);
        ss.SetColWidth(col, c.width);
        // The block runs from row 1 to the last row of this one column. Row 0 stays outside it, so
        // the title keeps its own cell type.
        ss.SetCol(col);
        ss.SetRow(1);
        ss.SetCol2(col);
        ss.SetRow2(rows);
        // From here until block mode is switched off, one type call covers all rows of the column,
        // which spares a loop over up to 999 cells.
        ss.SetBlockMode(true);
        ss.SetCellType(c.type);
        if (c.type == SS_CELL_TYPE_NUMBER) {
            ss.SetTypeNumberDecPlaces(5);
            ss.SetTypeNumberMax(1999);
        } else if (c.type == SS_CELL_TYPE_COMBOBOX) {
            ss.SetTypeComboBoxList(c.list);
            ss.SetTypeComboBoxAutoSearch(2);
        } else if (c.type == SS_CELL_TYPE_CHECKBOX) {
            ss.SetTypeCheckCenter(true);
        } else if (c.type == SS_CELL_TYPE_EDIT) {
            // Only the comment column, 20 wide, passes the test and takes 80 characters. The name
            // column, 12 wide, takes 16.
            ss.SetTypeMaxEditLen(c.width > 15 ? 80 : 16);
        }
        // Without this the row numbers written after the loop would go out with block mode still
        // on.
        ss.SetBlockMode(false);
    }
    // Column 0 is the row header. Padding to three digits gives 001 to 999.
    for (int row = 1; row <= rows; ++row) {
        ss.SetCol(0);
        ss.SetRow(row);
        ss.SetText(wxString::Format("%03d", row));
    }
    ss.SetColsFrozen(1);
    ss.SetBackColorStyle(1);
    ss.SetOddEvenRowColor(RGB(255, 255, 255), RGB(0, 0, 0), RGB(0xEE, 0xF3, 0xFA), RGB(0, 0, 0));
    ss.SetProtect(true);
}

// Writes every cell of a row as the row codec does: texts, selections and check states.
void FillRow(CSpreadSheet& ss, int row, int cols) {
    // Each row lies 12.5 kHz above the one before: row 1 is 144012500 Hz, row 999 is 156487500 Hz.
    const long hz = 144000000 + row * 12500;
    for (int col = 1; col <= cols; ++col) {
        const Column& c = kColumns[(col - 1) % std::size(kColumns)];
        ss.SetCol(col);
        ss.SetRow(row);
        switch (c.type) {
        case SS_CELL_TYPE_NUMBER:
            // Whole MHz, then the rest in steps of 10 Hz padded to five digits. For row 1 that is
            // 144 and 14401250 % 100000 = 1250, written as 144.01250. Without the padding it would
            // read 144.1250.
            ss.SetText(wxString::Format("%ld.%05ld", hz / 1000000, (hz / 10) % 100000));
            break;
        case SS_CELL_TYPE_COMBOBOX:
            // The index runs through 0, 1 and 2, which even the shortest list, the three powers,
            // can take. Row 1 in column 3 gives 4 % 3 = 1, "600 kHz".
            ss.SetTypeComboBoxCurSel(static_cast<short>((row + col) % 3));
            break;
        case SS_CELL_TYPE_CHECKBOX:
            // A check box takes its state as text, "1" or "0". Every third row is checked.
            ss.SetText(row % 3 == 0 ? "1" : "0");
            break;
        case SS_CELL_TYPE_BUTTON:
            // Every fourth row gets a two-digit caption, so row 104 shows "04". The others get an
            // empty one.
            ss.SetTypeButtonText(row % 4 == 0 ? wxString::Format("%02d", row % 100) : wxString());
            break;
        default:
            // The shift binds tighter than the conditional, so the row number is appended to "CH"
            // only: row 7 is named "CH7".
            ss.SetText(c.width > 15 ? wxString::Format("Repeater net %d, evenings", row)
                                    : wxString("CH") << row);
            break;
        }
    }
}

class SpreadSheetBenchmark : public ::testing::Test {
protected:
    void SetUp() override {
        // The control is a child of the frame and is deleted with it, so TearDown destroys the
        // frame alone. The yield lets the window appear before a test starts its clock.
        frame = new wxFrame(nullptr, wxID_ANY, "Channels", wxDefaultPosition, wxSize(1100, 640));
        ss = new CSpreadSheet(frame, 1000);
        frame->Show();
        wxYield();
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    CSpreadSheet* ss = nullptr;
};

TEST_F(SpreadSheetBenchmark, FiveSheetsOf999RowsBy30Columns) {
    constexpr int kSheets = 5, kRows = 999, kCols = 30;
    // Taken when the control already exists, so the difference counts the sheets and their
    // contents, not the window itself.
    const long rssBefore = RssKb();
    auto start = Clock::now();
    ss->SetSheetCount(kSheets);
    // Drawing stays off while the sheets are laid out, filled and measured. Its cost is timed on
    // its own further down.
    ss->SetReDraw(false);
    for (int sheet = 1; sheet <= kSheets; ++sheet)
        BuildSheet(*ss, sheet, kRows, kCols);
    const double build = Ms(start);

    start = Clock::now();
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        ss->SetSheet(sheet);
        for (int row = 1; row <= kRows; ++row)
            FillRow(*ss, row, kCols);
    }
    const double fill = Ms(start);
    const long rssAfter = RssKb();

    start = Clock::now();
    // The largest width is kept because the closing expectation uses it: filled sheets must give a
    // width above zero.
    double widest = 0;
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        ss->SetSheet(sheet);
        for (int col = 1; col < kCols; ++col)
            widest = std::max(widest, ss->GetMaxTextColWidth(col));
    }
    const double measure = Ms(start);

    start = Clock::now();
    // Update paints at once what is due, and the yield handles the events still queued, so both
    // fall inside the measured time.
    ss->SetReDraw(true);
    ss->SetSheet(1);
    frame->Update();
    wxYield();
    const double show = Ms(start);

    // The texts are thrown away. What counts is the cost of choosing a cell and reading it, 149850
    // times.
    start = Clock::now();
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        ss->SetSheet(sheet);
        for (int row = 1; row <= kRows; ++row)
            for (int col = 1; col <= kCols; ++col) {
                ss->SetCol(col);
                ss->SetRow(row);
                (void)ss->GetText();
            }
    }
    const double read = Ms(start);

    std::printf("spreadsheet, %d sheets x %d rows x %d columns (%d cells):\n", kSheets, kRows, kCols,
                kSheets * kRows * kCols);
    std::printf("  lay out sheets (types in block mode, titles, widths)  %8.1f ms\n", build);
    std::printf("  fill every cell (redraw off)                          %8.1f ms\n", fill);
    std::printf("  widest text of every column                           %8.1f ms\n", measure);
    std::printf("  redraw on and first paint                             %8.1f ms\n", show);
    std::printf("  read every cell back                                  %8.1f ms\n", read);
    std::printf("  build + fill                                          %8.1f ms\n", build + fill);
    // The readings are in kB, so 1024 of them make one MB.
    std::printf("  memory taken by the filled sheets                     %8.1f MB\n",
                (rssAfter - rssBefore) / 1024.0);
    EXPECT_GT(widest, 0);
}

TEST_F(SpreadSheetBenchmark, Screenshot) {
    const char* path = std::getenv("SPREAD_SCREENSHOT");
    // An unset variable and an empty one both skip the test, so an ordinary run writes no file.
    if (!path || !*path)
        GTEST_SKIP() << "set SPREAD_SCREENSHOT=<file.png> for a picture";
    ss->SetSheetCount(4);
    const char* names[] = {"Memories", "PMS", "Home", "VFO"};
    for (int sheet = 1; sheet <= 4; ++sheet) {
        // Each kind of column appears once. Only the first sheet gets 999 rows, and just the top
        // 40 of them are filled below.
        BuildSheet(*ss, sheet, sheet == 1 ? 999 : 12, std::size(kColumns));
        ss->SetSheetName(names[sheet - 1]);
        for (int row = 1; row <= (sheet == 1 ? 40 : 6); ++row)
            FillRow(*ss, row, std::size(kColumns));
    }
    // The loop leaves sheet 4 current, and the marks that follow belong on the first sheet.
    ss->SetSheet(1);
    ss->SetTabStripRatio(0.6);
    // A few rows the view would mark: a locked transmit cell, a row without a record, a changed value.
    ss->SetCol(2);
    ss->SetRow(5);
    ss->SetLockForeColor(RGB(0x80, 0x80, 0x80));
    ss->SetLock(true);
    ss->SetCol(7);
    ss->SetRow(8);
    ss->SetForeColor(RGB(255, 0, 0));
    ss->SetCol(6);
    ss->SetRow(0);
    ss->SetTypeHAlign(0);
    ss->SetActiveSheet(1);
    ss->SetActiveCell(4, 3);
    frame->Raise();
    // About 400 ms of handling events, so that the raised window is really painted before the
    // screen is copied.
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
    // The whole frame in screen coordinates, with its title bar and borders.
    const wxRect rect = frame->GetScreenRect();
    wxBitmap bmp(rect.width, rect.height);
    {
        // The inner block ends the memory DC before the bitmap is saved, since a bitmap should not
        // be selected into a DC while it is used elsewhere. The pixels come from the screen, so a
        // window lying over the frame would be in the picture.
        wxScreenDC screen;
        wxMemoryDC mem(bmp);
        mem.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    ASSERT_TRUE(bmp.SaveFile(path, wxBITMAP_TYPE_PNG));
    std::printf("screenshot written to %s\n", path);
}

} // namespace
