// Figures, not checks: how long the actions of a full 999-channel document take, each from its command to
// the window drawn again: insert at the top, delete, page down, switching sheets and documents, the paste
// command's state as every key press asks it, each page of the print preview; and the whole-document work:
// open, sort, copy and paste of every channel. Runs only with GRID_BENCHMARK set, as it takes a while.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/docmdi.h>

#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/ViewDialogs.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Sheetbase/ImportTables.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChannels = 999;
// Program command numbers, not toolkit ids: Command translates them with CommandToId, while the
// sort number is sent to the view's window as it is.
constexpr UINT kInsert = 32781, kDelete = 32782, kSort = 32783, kCopy = 0xE122, kPaste = 0xE125;
constexpr int kNext = 2, kClose = 16; // the preview toolbar's columns

// Fractional milliseconds on a steady clock, so a change of the system time during a run does not
// disturb the figures.
double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Reads the process's peak resident memory from the kernel's status file. The value is in kB, so
// 204800 gives 200 MB; when the entry is not found the result is 0.
double PeakMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The label is six characters long. The conversion skips the blanks after it and stops at
        // the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

// The figures of an action done several times.
struct Figures {
    std::vector<double> ms;
    // Prints nothing for an action that never ran, which also keeps the mean from dividing by
    // zero. Times of 10, 20 and 60 ms give a mean of 30 and a worst of 60.
    void Print(const char* what) const {
        if (ms.empty())
            return;
        double sum = 0;
        for (double m : ms)
            sum += m;
        std::printf("  %-44s %8.1f ms mean, %8.1f ms worst (%zu times)\n", what, sum / ms.size(),
                    *std::max_element(ms.begin(), ms.end()), ms.size());
    }
};

class GridBenchmark : public ftm300test::Ftm300ViewTest {
protected:
    // Skipping returns before the window fixture is set up. gtest calls TearDown even then, so
    // TearDown repeats the same test and leaves alone what was never built.
    void SetUp() override {
        if (!std::getenv("GRID_BENCHMARK"))
            GTEST_SKIP() << "GRID_BENCHMARK is not set";
        Ftm300ViewTest::SetUp();
        // Immediate binding makes a missing symbol fail here and not in the middle of a
        // measurement. The library stays loaded, since the dialog function taken from it is called
        // later.
        void* library = dlopen(DIALOGKIT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto run = reinterpret_cast<void (*)(HWND)>(dlsym(library, "RunPreviewDialog"));
        ASSERT_NE(run, nullptr);
        tunerdeck::ViewDialogs dialogs;
        dialogs.preview = run;
        // Replaces the sort dialog with fixed choices, so the measured time contains no waiting
        // for a user.
        dialogs.sort = [](HWND, SortOptions& options) {
            options.range = 1;    // every channel
            options.order = 1;    // ascending
            options.firstKey = 7; // by name
            options.secondKey = 0;
            return true;
        };
        previous = tunerdeck::SetViewDialogs(dialogs);
    }
    void TearDown() override {
        if (!std::getenv("GRID_BENCHMARK"))
            return;
        tunerdeck::SetViewDialogs(previous);
        Ftm300ViewTest::TearDown();
    }

    // Runs the action, then the events it left, then draws every window it changed.
    double Timed(const std::function<void()>& action) {
        // The clock keeps running through Settle, so the figure includes the redrawing and not
        // just the command handler.
        const Clock::time_point start = Clock::now();
        action();
        Settle();
        return Ms(start);
    }
    void Settle() {
        // Pending events come first because they may mark more of the window for drawing; Update
        // then paints it at once instead of at some later idle moment.
        wxYield();
        frame->Update();
    }
    // Waits until the grid's sheet is on screen, as a user would see it.
    static void Shown(plat::CSpreadSheet* grid) {
        wxWindow* cells = grid->GetSheetGrid(grid->GetActiveSheet())->GetGridWindow();
        // A height above 100 pixels shows that the layout has given the grid its space, which
        // being visible alone does not.
        EXPECT_TRUE(suitetest::RunEventLoopUntil(
            [&] { return cells->IsShownOnScreen() && cells->GetClientSize().y > 100; }));
    }
    void Command(UINT id) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(id));
        frame->ProcessWindowEvent(event);
    }
    // Puts the active cell in the block's first row, then selects the rows across all columns.
    static void SelectRows(plat::CSpreadSheet* grid, int first, int last) {
        grid->SetActiveCell(1, first);
        grid->SetSelection(-1, first, -1, last);
    }

    tunerdeck::ViewDialogs previous;
};

TEST_F(GridBenchmark, AFullDocument) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(1);
    grid->SetSheet(1);
    // Frequencies repeat after 400 rows. Names come out of order so that the sort has work to do:
    // row 1 is CH037, row 2 CH074, row 27 CH000 and row 28 CH037 again, as 27 times 37 is 999.
    for (int row = 1; row <= kChannels; ++row)
        ftm300test::PutChannel(view, row, 144000000 + static_cast<DWORD>(row % 400) * 12500,
                               wxString::Format("CH%03d", (row * 37) % kChannels));
    const std::string path = suitetest::MakeTempDir("grid") + "/full.FTM300";
    ASSERT_TRUE(view->GetDocument()->OnSaveDocument(wxString::FromUTF8(path)));
    view->GetDocument()->Modify(false);
    // Waiting here keeps the first layout and drawing of this window out of the figures that
    // follow.
    Shown(grid);

    std::printf("A document of %d channels:\n", kChannels);
    CFTM300View* second = nullptr;
    const double open = Timed([&] {
        // The silent flag makes the document manager open the given path without showing a file
        // dialog.
        wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
        second = doc ? dynamic_cast<CFTM300View*>(doc->GetFirstView()) : nullptr;
    });
    ASSERT_NE(second, nullptr);
    plat::CSpreadSheet* grid2 = second->GetSpreadSheetPointer();
    grid2->SetActiveSheet(1);
    grid2->SetSheet(1);
    Shown(grid2);
    std::printf("  %-44s %8.1f ms\n", "open the file", open);

    Figures insert, remove, pageDown, sheets, documents, pasteState;
    {
        // Row 999 is full at first, so an insertion can ask about losing it. Twenty answers are
        // more than the ten commands need.
        plat::ScriptedMessageBoxes boxes;
        for (int k = 0; k < 20; ++k)
            boxes.Answer(IDYES);
        for (int k = 0; k < 5; ++k) {
            // Each insertion is deleted again at once, so every round works on a document of
            // nearly the same size. Both commands need row 1 selected anew.
            SelectRows(grid2, 1, 1);
            insert.ms.push_back(Timed([&] { Command(kInsert); }));
            SelectRows(grid2, 1, 1);
            remove.ms.push_back(Timed([&] { Command(kDelete); }));
        }
    }
    wxWindow* cells = grid2->GetSheetGrid(1)->GetGridWindow();
    grid2->SetActiveCell(1, 1);
    for (int k = 0; k < 10; ++k)
        pageDown.ms.push_back(Timed([&] { suitetest::PressKey(cells, WXK_PAGEDOWN); }));
    for (int k = 0; k < 4; ++k) {
        // Ending on sheet 1 leaves the Memories sheet active for the work that follows.
        for (int sheet : {2, 1})
            sheets.ms.push_back(Timed([&] {
                grid2->SetActiveSheet(sheet);
                grid2->SetSheet(sheet);
            }));
    }
    auto* firstFrame = dynamic_cast<wxMDIChildFrame*>(view->GetFrame());
    auto* secondFrame = dynamic_cast<wxMDIChildFrame*>(second->GetFrame());
    ASSERT_TRUE(firstFrame && secondFrame);
    // Alternating makes the activations real switches, and the last one leaves the second document
    // active.
    for (int k = 0; k < 4; ++k) {
        documents.ms.push_back(Timed([&] { firstFrame->Activate(); }));
        documents.ms.push_back(Timed([&] { secondFrame->Activate(); }));
    }
    SelectRows(grid2, 1, 1);
    for (int k = 0; k < 50; ++k) {
        pasteState.ms.push_back(Timed([&] {
            wxUpdateUIEvent event(plat::CommandToId(kPaste));
            second->ProcessEvent(event);
        }));
    }
    insert.Print("insert a channel at the top");
    remove.Print("delete the channel at the top");
    pageDown.Print("page down");
    sheets.Print("switch sheets");
    documents.Print("switch documents");
    pasteState.Print("paste command's state (each key press)");

    // SendMessage returns only after the view has handled the command, so the whole sort falls
    // within the timing.
    const double sort = Timed([&] { SendMessage(second->GetSafeHwnd(), WM_COMMAND, kSort, 0); });
    std::printf("  %-44s %8.1f ms\n", "sort every channel by name", sort);
    // Commands sent to the main frame go to the active document, so the source is activated before
    // the copy and the target before the paste, both outside the timed part.
    firstFrame->Activate();
    SelectRows(grid, 1, kChannels);
    const double copy = Timed([&] { Command(kCopy); });
    secondFrame->Activate();
    SelectRows(grid2, 1, kChannels);
    double paste = 0;
    {
        plat::ScriptedMessageBoxes boxes;
        for (int k = 0; k < 5; ++k)
            boxes.Answer(IDYES);
        paste = Timed([&] { Command(kPaste); });
    }
    std::printf("  %-44s %8.1f ms\n", "copy every channel", copy);
    std::printf("  %-44s %8.1f ms\n", "paste every channel", paste);

    // The preview: shown, then page after page, then the page drawn again (as when uncovered).
    Clock::time_point start = Clock::now();
    double shown = 0;
    int pages = 0;
    Figures next, again;
    // Runs while the modal preview is open, so it must be in place before the command is sent. It
    // fills shown, pages and both sets of figures by reference.
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        auto* toolbar = dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(d, 1005));
        wxWindow* preview = plat::GetDlgItem(d, 1004);
        // Without these two controls nothing can be measured; the dialog is ended and the figures
        // stay empty.
        if (!toolbar || !preview)
            return wxID_ABORT;
        EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return preview->IsShownOnScreen(); }));
        preview->Update();
        shown = Ms(start);
        pages = static_cast<int>(SendMessage(second->GetSafeHwnd(), UM_GET_PRINT_PAGE_COUNT, 0, 0));
        // The first page is already on screen, so a preview of 20 pages yields 19 figures.
        for (int page = 2; page <= pages; ++page) {
            const Clock::time_point at = Clock::now();
            suitetest::ClickCell(toolbar, kNext, 1);
            wxYield();
            preview->Update();
            next.ms.push_back(Ms(at));
        }
        for (int k = 0; k < 5; ++k) {
            const Clock::time_point at = Clock::now();
            // Refresh only marks the preview for drawing; Update makes it paint now, so that the
            // painting is timed.
            preview->Refresh();
            preview->Update();
            again.ms.push_back(Ms(at));
        }
        suitetest::ClickCell(toolbar, kClose, 1);
        return wxID_OK;
    });
    Command(ID_FILE_PRINT_PREVIEW);
    std::printf("  %-44s %8.1f ms (%d pages)\n", "print preview shown", shown, pages);
    next.Print("preview: next page");
    again.Print("preview: the same page drawn again");
    std::printf("  peak memory %.0f MB\n", PeakMb());
    std::fflush(stdout);
    // Clears the changes made while measuring, so that closing the document has nothing to ask
    // about saving.
    second->GetDocument()->Modify(false);
}

} // namespace
