// The FTM-300 view's print preview: the shared dialog library's own preview, opened as the menu opens it, on
// screen with its toolbar, its page set-up reaching the view, the settings and the grid, and the default
// printer's orientation given back when it closes, also after a print from the preview.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/GridPrint.h"
#include "Platform/Messages.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/ViewDialogs.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/FormExEx.h"
#include "testing/DialogAnswerer.h"
#include "testing/PrintDialog.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using ftm300test::PutChannel;

// Toolbar columns of the preview's buttons and its page text.
constexpr int kNext = 2, kPrevious = 4, kZoom = 6, kPrint = 8, kSetup = 10, kPageText = 14, kClose = 16;

class PrintPreviewTest : public ftm300test::Ftm300ViewTest {
protected:
    void SetUp() override {
        Ftm300ViewTest::SetUp();
        // The view binds the library from the program folder, which for a test is not the library's: the
        // same entry is bound here from where the library was built. It stays loaded, as in the program.
        void* library = dlopen(DIALOGKIT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto run = reinterpret_cast<void (*)(HWND)>(dlsym(library, "RunPreviewDialog"));
        ASSERT_NE(run, nullptr);
        tunerdeck::ViewDialogs dialogs;
        dialogs.preview = run;
        previous = tunerdeck::SetViewDialogs(dialogs);
        // The printer portrait, the print set-up landscape.
        SetDefaultPrinterOrientation(1);
        settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
        settings->WriteInt("Wavesmith", "Print Orientation", 2);
        view = OpenView();
        ASSERT_NE(view, nullptr);
        grid = view->GetSpreadSheetPointer();
        PutChannel(view, 1, 145000000, "Home");
        PutChannel(view, 2, 146520000, "Simplex");
        PutChannel(view, 5, 439000000, "Repeater");
    }
    void TearDown() override {
        tunerdeck::SetViewDialogs(previous);
        Ftm300ViewTest::TearDown();
    }

    // File > Print Preview.
    void PrintPreview() {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(ID_FILE_PRINT_PREVIEW));
        frame->ProcessWindowEvent(event);
    }

    static plat::CSpreadSheet* Toolbar(wxDialog* d) {
        return dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(d, 1005));
    }
    static wxString ToolbarText(wxDialog* d, int col) {
        Toolbar(d)->SetRow(1);
        Toolbar(d)->SetCol(col);
        return Toolbar(d)->GetText();
    }

    tunerdeck::ViewDialogs previous;
    std::unique_ptr<svc::ISettingsStore> settings;
    CFTM300View* view = nullptr;
    plat::CSpreadSheet* grid = nullptr;
};

TEST_F(PrintPreviewTest, ThePreviewFillsTheScreenItsSetupReachesTheViewAndThePrinterIsGivenBack) {
    int previews = 0, setups = 0;
    wxPrintOrientation during = wxPORTRAIT;
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        if (d->GetTitle() == "Setup") {
            ++setups;
            auto* portrait = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(d, 1010));
            auto* landscape = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(d, 1011));
            auto* left = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1014));
            if (!portrait || !landscape || !left)
                return wxID_ABORT;
            EXPECT_TRUE(landscape->GetValue());
            EXPECT_EQ(left->GetValue(), "0.5");
            suitetest::Click(portrait);
            suitetest::Type(left, "1.25");
            suitetest::ClickButton(d, wxID_OK);
            return wxID_OK;
        }
        ++previews;
        plat::CSpreadSheet* toolbar = Toolbar(d);
        if (!toolbar)
            return wxID_ABORT;
        during = plat::DefaultPrintData().GetOrientation();
        EXPECT_EQ(d->GetTitle(), "Print Preview for " + frame->GetTitle());
        EXPECT_EQ(d->GetRect(), wxDisplay(wxDisplay::GetFromWindow(d)).GetClientArea());
        // Every button and the page text on screen, whole, in the toolbar's cells; no headers around them.
        wxGrid* cells = toolbar->GetSheetGrid(1);
        EXPECT_EQ(cells->GetColLabelSize(), 0);
        EXPECT_EQ(cells->GetRowLabelSize(), 0);
        EXPECT_EQ(toolbar->GetRect(), wxRect(0, 0, d->GetClientSize().x, 30));
        wxBitmap bitmap(1, 1);
        wxMemoryDC dc(bitmap);
        dc.SetFont(cells->GetDefaultCellFont());
        for (int col : {kNext, kPrevious, kZoom, kPrint, kSetup, kPageText, kClose}) {
            const wxRect cell = cells->CellToRect(0, col - 1);
            const wxRect shown(cells->CalcScrolledPosition(cell.GetPosition()), cell.GetSize());
            const wxString text = ToolbarText(d, col);
            EXPECT_FALSE(text.empty()) << col;
            EXPECT_TRUE(wxRect(cells->GetGridWindow()->GetClientSize()).Contains(shown)) << text;
            EXPECT_LT(dc.GetTextExtent(text).x, shown.width) << text;
        }
        // Landscape, the channels' columns take two pages across.
        const int pages = static_cast<int>(SendMessage(view->GetSafeHwnd(), UM_GET_PRINT_PAGE_COUNT, 0, 0));
        EXPECT_EQ(pages, grid->GetPrintPageCount());
        EXPECT_GT(pages, 1);
        EXPECT_EQ(ToolbarText(d, kPageText), wxString::Format("Page 1 of %d", pages));

        suitetest::ClickCell(toolbar, kSetup, 1);
        EXPECT_EQ(grid->GetPrintOrientation(), 1);
        EXPECT_EQ(grid->GetPrintMarginLeft(), 1800);
        EXPECT_EQ(grid->GetPrintMarginRight(), 720);
        EXPECT_EQ(SendMessage(view->GetSafeHwnd(), UM_GET_PRINT_MARGIN, 0, 0), 1800);
        EXPECT_EQ(SendMessage(view->GetSafeHwnd(), UM_GET_PRINT_ORIENTATION, 0, 0), 1);
        EXPECT_EQ(settings->GetInt("Wavesmith", "Print Left Margin", 0), 1800);
        EXPECT_EQ(settings->GetInt("Wavesmith", "Print Orientation", 0), 1);
        // Rows without a channel are left out of the pages while the preview shows them.
        grid->SetRow(3);
        EXPECT_TRUE(grid->GetRowHidden());
        suitetest::ClickCell(toolbar, kClose, 1);
        return wxID_OK;
    });
    PrintPreview();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(during, wxLANDSCAPE);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);
    grid->SetRow(3);
    EXPECT_FALSE(grid->GetRowHidden());
}

// A print from the preview sets the printer up for itself and puts back what it found, which was the
// preview's orientation; closing the preview still gives the printer the orientation it had before. The
// print leaves the preview's pages as they were.
TEST_F(PrintPreviewTest, AfterPrintingFromThePreviewThePrinterStillGetsItsOrientationBack) {
    const wxString pdf = suitetest::MakeTempDir("print") + "/preview.pdf";
    suitetest::PrintDialogAnswerer print({pdf, 0, 0, {}});
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        if (!Toolbar(d))
            return wxID_ABORT;
        const wxString pages = ToolbarText(d, kPageText);
        suitetest::ClickCell(Toolbar(d), kPrint, 1);
        EXPECT_EQ(print.calls, 1);
        // Printed as offered: in the preview's orientation, the preview's pages.
        const suitetest::PdfFacts printed = suitetest::ReadPdf(pdf);
        EXPECT_TRUE(printed.landscape);
        EXPECT_EQ(wxString::Format("%d", printed.pages), pages.AfterLast(' '));
        EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxLANDSCAPE);
        // The preview still shows its pages without the rows that hold no channel.
        grid->SetRow(3);
        EXPECT_TRUE(grid->GetRowHidden());
        EXPECT_EQ(ToolbarText(d, kPageText), pages);
        suitetest::PressEscape(d);
        return wxID_CANCEL;
    });
    PrintPreview();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(print.calls, 1);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);
    grid->SetRow(3);
    EXPECT_FALSE(grid->GetRowHidden());
}

} // namespace
