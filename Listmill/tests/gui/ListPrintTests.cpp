// Printing a list view: the page set-up from the settings, the print messages the preview sends, the print
// dialog's choices and the default printer's orientation put back after every job. Pages go to memory, never
// to a printer.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/frame.h>

#include "Dialogkit/Preview.h"
#include "Listmill/BaseView.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/GridPrint.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Resources.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/FormExEx.h"
#include "testing/DialogAnswerer.h"
#include "testing/PrintDialog.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

// A list of many rows of two columns.
class RowsView : public CBaseView {
public:
    // Must be set before the view fills. At 150 rows the list runs past two pages, which the
    // page-range test needs for its pages 2 to 3.
    int rows = 150;

protected:
    void InitSpreadSheet() override {
        // Three columns for two texts per row: FillGrid writes to columns 2 and 3 and leaves
        // column 1 empty.
        m_grid->SetMaxCols(3);
        m_grid->SetMaxRows(rows);
    }
    void FillGrid() override {
        // Grid rows count from 1 here. SetRow and SetCol choose the current cell and SetText
        // writes to it, so the position has to be set before each text.
        for (int r = 1; r <= rows; ++r) {
            m_grid->SetRow(r);
            m_grid->SetCol(2);
            // The remainder keeps the row number to three digits: row 7 becomes 146.00700 and row
            // 150 becomes 146.15000.
            m_grid->SetText(wxString::Format("146.%03d00", r % 1000));
            m_grid->SetCol(3);
            m_grid->SetText(wxString::Format("Row %d", r));
        }
        // The rows are written by hand, so the base view's count has to be brought in step with
        // them here.
        m_recordCount = rows;
    }
};

// Reads the value back through a service object of its own rather than through the view, so what
// it returns has really reached the store. A key that was never written comes back as "-1", which
// no test mistakes for a stored value.
wxString SuiteSetting(const char* key) {
    auto store = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    return wxString::Format("%ld", static_cast<long>(store.service->GetInt("Wavesmith", key, -1)));
}

// Gives each test a shown main window with a filled RowsView in it. The default printer's
// orientation outlives a single test, so it is set to portrait (1) both before and after; 2 means
// landscape. Tests talk to the view as the preview does, by messages through Send, or as the menu
// does, through Command.
class ListPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultPrinterOrientation(1);
        frame = new wxFrame(nullptr, wxID_ANY, "Wavesmith - Home", wxDefaultPosition, wxSize(900, 700));
        // The view takes the print job's name and the page header from the title of the
        // application's top window, so that window has to be known before anything is prepared for
        // printing.
        wxTheApp->SetTopWindow(frame);
        view = new RowsView();
        // A fatal failure here skips the test body, so no test runs on a view without a window.
        // TearDown still runs.
        ASSERT_TRUE(view->Create(frame));
        frame->Show();
        view->OnInitialUpdate();
        pdf = suitetest::MakeTempDir("print") + "/list.pdf";
    }
    void TearDown() override {
        // Cleared before the frame is destroyed, so that the application does not keep a pointer
        // to a window that is going away.
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        SetDefaultPrinterOrientation(1);
    }
    // SendMessage returns once the view has handled the message, so the result is the handler's
    // own answer and its effects can be checked on the next line.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessage(view->GetSafeHwnd(), message, wParam, lParam);
    }
    // A menu command as the view's window receives it.
    void Command(UINT command) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(command));
        view->ProcessWindowEvent(event);
    }

    wxFrame* frame = nullptr;
    RowsView* view = nullptr;
    wxString pdf;
};

TEST_F(ListPrintTest, TheSetupComesFromTheSettingsAndTheMainWindowsTitle) {
    auto store = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    // Three values differ from what the view would use by itself. The right margin is not written
    // and comes out as 720, and a scaling of 5 is not accepted and comes out as 1.
    store.service->WriteInt("Wavesmith", "Print Left Margin", 1440);
    store.service->WriteInt("Wavesmith", "Print Bottom Margin", 360);
    store.service->WriteInt("Wavesmith", "Print Scaling", 5);
    view->PreparePrint();
    plat::CSpreadSheet* grid = view->GetGrid();
    EXPECT_EQ(grid->GetPrintJobName(), "Wavesmith - Home");
    EXPECT_EQ(grid->GetPrintHeader(), "/fz\"14\"/cWavesmith - Home/n");
    EXPECT_EQ(grid->GetPrintFooter(), "/c/p");
    EXPECT_EQ(grid->GetPrintMarginLeft(), 1440);
    EXPECT_EQ(grid->GetPrintMarginRight(), 720);
    EXPECT_EQ(grid->GetPrintMarginBottom(), 360);
    EXPECT_EQ(grid->GetPrintOrientation(), 2); // landscape until chosen otherwise
    EXPECT_EQ(grid->GetPrintScalingMethod(), 1);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxLANDSCAPE); // for the job only
}

TEST_F(ListPrintTest, ThePrintMessagesReachTheGridAndTheSettings) {
    plat::CSpreadSheet* grid = view->GetGrid();
    // The side goes in the first parameter and the margin in the second; side 2 is the top. The
    // new value is looked for in the grid, in the answer to the matching query and in the stored
    // settings, since one message has to reach them all.
    EXPECT_EQ(Send(UM_SET_PRINT_MARGIN, 2, 2000), 1);
    EXPECT_EQ(grid->GetPrintMarginTop(), 2000);
    EXPECT_EQ(Send(UM_GET_PRINT_MARGIN, 2), 2000);
    EXPECT_EQ(SuiteSetting("Print Top Margin"), "2000");
    // A side that does not exist changes nothing and still answers 1.
    EXPECT_EQ(Send(UM_SET_PRINT_MARGIN, 4, 99), 1);
    EXPECT_EQ(Send(UM_GET_PRINT_MARGIN, 4), 0);
    // The three other sides still have their starting margin, so neither the change to the top nor
    // the one to side 4 spilled over.
    for (WPARAM side : {0u, 1u, 3u})
        EXPECT_EQ(Send(UM_GET_PRINT_MARGIN, side), 720);

    EXPECT_EQ(Send(UM_SET_PRINT_ORIENTATION, 0, 1), 1);
    EXPECT_EQ(Send(UM_GET_PRINT_ORIENTATION), 1);
    EXPECT_EQ(SuiteSetting("Print Orientation"), "1");
    // A scaling of 9 is turned into 1 before it is kept: both the grid's answer and the stored
    // setting show 1, not the number sent.
    EXPECT_EQ(Send(UM_SET_PRINT_SCALING, 0, 9), 1);
    EXPECT_EQ(Send(UM_GET_PRINT_SCALING), 1);
    EXPECT_EQ(SuiteSetting("Print Scaling"), "1");
    EXPECT_EQ(Send(UM_QUERY_3A), 1);
    EXPECT_EQ(Send(UM_QUERY_3E), 1);
    EXPECT_EQ(Send(UM_GET_SPREAD_HWND), reinterpret_cast<LRESULT>(grid->GetSafeHwnd()));
    EXPECT_EQ(Send(UM_GET_PRINT_PAGE_COUNT), grid->GetPrintPageCount());
    EXPECT_GT(Send(UM_GET_PRINT_PAGE_COUNT), 1);

    // The job name arrives cut to the caller's buffer.
    grid->SetPrintJobName("Wavesmith - Home");
    // Room for five units holds four characters and the closing zero. The array is filled with
    // question marks first, so a missing zero would show up in the text read back.
    char16_t small[5];
    std::fill(std::begin(small), std::end(small), u'?');
    EXPECT_EQ(Send(UM_GET_PRINT_JOB_NAME, 5, reinterpret_cast<LPARAM>(small)), 4);
    EXPECT_EQ(plat::FromUtf16(small), "Wave");
    char16_t large[80] = {};
    // The answer counts the characters copied without the closing zero: 16 for the whole name, and
    // 4 for the cut one above.
    EXPECT_EQ(Send(UM_GET_PRINT_JOB_NAME, 80, reinterpret_cast<LPARAM>(large)), 16);
    EXPECT_EQ(plat::FromUtf16(large), "Wavesmith - Home");
}

TEST_F(ListPrintTest, PortraitChosenInThePrintDialogIsPrintedAndKeptForTheNextPreview) {
    // The values are the output file, the first and last page, and whether landscape is chosen; 0
    // and 0 name no range. The answerer has to exist before the message is sent, because the
    // dialog opens while Send is still running.
    suitetest::PrintDialogAnswerer print({pdf, 0, 0, false});
    EXPECT_EQ(Send(UM_PRINT), 1);
    EXPECT_EQ(print.calls, 1);
    const suitetest::PdfFacts printed = suitetest::ReadPdf(pdf);
    EXPECT_FALSE(printed.landscape);
    EXPECT_EQ(view->GetGrid()->GetPrintOrientation(), 1);
    // Asked after the job, when the grid already has the portrait layout that was printed.
    EXPECT_EQ(printed.pages, view->GetGrid()->GetPrintPageCount());
    EXPECT_EQ(SuiteSetting("Print Orientation"), "1");
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT); // put back

    int previewPages = 0;
    wxSize paper;
    // The preview exists only while this callback runs, so its facts are copied out for the checks
    // below. If another dialog came up, both would stay zero and the checks would fail.
    suitetest::DialogAnswerer preview([&](wxDialog* d) -> int {
        if (auto* shown = dynamic_cast<CPreview*>(d)) {
            previewPages = shown->GetPreviewControl()->GetPageCount();
            paper = shown->GetPreviewControl()->PaperTwips();
        }
        return wxID_CANCEL;
    });
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(preview.calls, 1);
    EXPECT_LT(paper.x, paper.y); // portrait
    EXPECT_EQ(previewPages, view->GetGrid()->GetPrintPageCount());
}

TEST_F(ListPrintTest, ACancelledDialogPrintsNothingAndPutsThePrinterBack) {
    // An answerer without any values cancels the print dialog.
    suitetest::PrintDialogAnswerer print({});
    view->OnFilePrint();
    EXPECT_EQ(print.calls, 1);
    EXPECT_FALSE(wxFileExists(pdf));
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);
}

TEST_F(ListPrintTest, ASelectionOrAPageRangePrintsOnlyThat) {
    // Sets up the page layout first, so that the count belongs to the pages that will be printed.
    view->PreparePrint();
    const int all = view->GetGrid()->GetPrintPageCount();
    ASSERT_GE(all, 3);
    {
        // The block ends this answerer before the next one takes over. Pages 2 to 3 include both
        // ends, which makes two pages.
        suitetest::PrintDialogAnswerer print({pdf, 2, 3, true});
        view->OnFilePrint();
        EXPECT_EQ(suitetest::ReadPdf(pdf).pages, 2);
    }
    // Five rows selected fit one page.
    plat::CSpreadSheet* grid = view->GetGrid();
    // The -1 columns take whole rows, and rows 5 to 9 are the five selected.
    grid->SetSelection(-1, 5, -1, 9);
    // Without this the page count below could be read from the previous job's file.
    wxRemoveFile(pdf);
    suitetest::PrintDialogAnswerer print({pdf, 0, 0, {}, true});
    view->OnFilePrint();
    EXPECT_EQ(suitetest::ReadPdf(pdf).pages, 1);
    EXPECT_EQ(grid->GetPrintType(), 1);
    EXPECT_EQ(grid->GetSelBlockRow(), 5);
}

TEST_F(ListPrintTest, AfterAPreviewTheDefaultPrinterHasItsOrientationBack) {
    plat::DefaultPrintData().SetOrientation(wxPORTRAIT);
    wxPrintOrientation during = wxPORTRAIT;
    suitetest::DialogAnswerer preview([&](wxDialog*) -> int {
        // Read while the preview is open, since the landscape setting is gone again once the
        // command returns.
        during = plat::DefaultPrintData().GetOrientation();
        return wxID_CANCEL;
    });
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(during, wxLANDSCAPE);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);
}

// A print from the preview sets the printer up for itself and puts back what it found, which was the
// preview's orientation; closing the preview still gives the printer the orientation it had before.
TEST_F(ListPrintTest, AfterPrintingFromThePreviewThePrinterStillGetsItsOrientationBack) {
    plat::DefaultPrintData().SetOrientation(wxPORTRAIT);
    // No orientation is chosen in the dialog, so the job keeps the one the view prepared.
    suitetest::PrintDialogAnswerer print({pdf, 0, 0, {}});
    suitetest::DialogAnswerer preview([&](wxDialog* d) -> int {
        // The preview's toolbar is itself a spreadsheet whose buttons are cells, so a button is
        // pressed by clicking its column in row 1.
        auto* toolbar = dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(d, 1005));
        if (!toolbar)
            return wxID_ABORT;
        suitetest::ClickCell(toolbar, CPreview::ColPrint, 1);
        // The click returns after the nested print dialog and the job are done, so the file can be
        // read while the preview is still open.
        EXPECT_EQ(suitetest::ReadPdf(pdf).pages, view->GetGrid()->GetPrintPageCount());
        EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxLANDSCAPE);
        suitetest::ClickCell(toolbar, CPreview::ColClose, 1);
        return wxID_OK;
    });
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(preview.calls, 1);
    EXPECT_EQ(print.calls, 1);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);
}

} // namespace
