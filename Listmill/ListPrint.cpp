// Printing of a list view: the grid prints through its own print engine and previews in the shared preview,
// which asks the view for margins, orientation and the grid through the print messages. The page set-up
// is kept in the suite's common settings, as the radio view keeps it.
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/toplevel.h>

#include "Dialogkit/Preview.h"
#include "Listmill/BaseView.h"
#include "Platform/Grid/GridPrint.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Sheetbase/FormExEx.h"

namespace {

constexpr const char* kSuiteSection = "Wavesmith";
// The index is the side number used throughout: 0 left, 1 right, 2 top, 3 bottom. It must agree
// with the two switches below, m_printMargin and the wParam of the margin messages.
const char* const kMarginKeys[] = {"Print Left Margin", "Print Right Margin", "Print Top Margin",
                                   "Print Bottom Margin"};

wxString MainWindowTitle() {
    if (auto* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        return main->GetTitle();
    return wxString();
}

// Twips are 1/1440 inch, so 720 is a margin of half an inch.
void SetGridMargin(plat::CSpreadSheet& grid, size_t side, long twips) {
    switch (side) {
    case 0:
        grid.SetPrintMarginLeft(twips);
        break;
    case 1:
        grid.SetPrintMarginRight(twips);
        break;
    case 2:
        grid.SetPrintMarginTop(twips);
        break;
    case 3:
        grid.SetPrintMarginBottom(twips);
        break;
    default:
        break;
    }
}

// UM_GET_PRINT_MARGIN passes its wParam here unchecked, so a side above 3 must be answered, with
// 0.
long GridMargin(const plat::CSpreadSheet& grid, size_t side) {
    switch (side) {
    case 0:
        return grid.GetPrintMarginLeft();
    case 1:
        return grid.GetPrintMarginRight();
    case 2:
        return grid.GetPrintMarginTop();
    case 3:
        return grid.GetPrintMarginBottom();
    default:
        return 0;
    }
}

} // namespace

// Loads the page set-up into the grid and also changes the default printer's orientation. Each
// caller must therefore end with RestorePrinterOrientation.
void CBaseView::PreparePrint() {
    const wxString title = MainWindowTitle();
    m_grid->SetPrintJobName(title);
    m_grid->SetPrintHeader("/fz\"14\"/c" + title + "/n");
    m_grid->SetPrintFooter("/c/p");

    // The member's present value is the default, so a key that was never stored leaves it as it
    // is.
    const auto read = [this](const char* key, LONG current) {
        return m_settings->GetInt(kSuiteSection, key, current);
    };
    for (const size_t side : {0u, 2u, 1u, 3u})
        m_printMargin[side] = read(kMarginKeys[side], m_printMargin[side]);
    m_printOrientation = read("Print Orientation", m_printOrientation);
    m_printScaling = read("Print Scaling", m_printScaling);

    for (const size_t side : {2u, 3u, 0u, 1u})
        SetGridMargin(*m_grid, side, m_printMargin[side]);
    m_grid->SetPrintType(0);
    m_grid->SetPrintUseDataMax(true);
    m_grid->SetPrintOrientation(static_cast<short>(m_printOrientation));
    // The returned value is kept for RestorePrinterOrientation, which takes 0 to mean that there
    // is nothing to put back.
    m_printerOrientation = SetDefaultPrinterOrientation(static_cast<short>(m_printOrientation));
    m_grid->SetPrintScalingMethod(m_printScaling != 0 ? 1 : 0);
}

void CBaseView::RestorePrinterOrientation() {
    if (m_printerOrientation != 0)
        SetDefaultPrinterOrientation(static_cast<short>(m_printerOrientation));
}

void CBaseView::OnFilePrint() {
    PreparePrint();
    m_grid->SetPrintAbortMsg("Click cancel to abort printing.");

    // The pages, copies and paper are chosen in the print dialog, which prints them; or the selected rows.
    const int sheet = m_grid->GetSheet();
    wxPrintDialogData data(plat::DefaultPrintData());
    data.EnableSelection(true);
    m_grid->SetPrintColEnd(m_grid->GetMaxCols());
    // An orientation changed during printing is stored only when PrintSheet succeeds. The sheet
    // and the printer's orientation are put back below in either case.
    if (m_grid->PrintSheet(&data) && m_grid->GetPrintOrientation() != m_printOrientation) {
        m_printOrientation = m_grid->GetPrintOrientation();
        m_settings->WriteInt(kSuiteSection, "Print Orientation", m_printOrientation);
    }
    m_grid->SetSheet(sheet);
    RestorePrinterOrientation();
}

void CBaseView::OnFilePrintPreview() {
    PreparePrint();
    // Printing from the preview sets the printer up again and keeps the orientation it found then, which is
    // the preview's own: what goes back is what the printer had before the preview.
    const int printer = m_printerOrientation;
    {
        // The inner block destroys the preview before the printer's orientation is restored.
        CPreview preview(GetSafeHwnd());
        preview.DoModal();
    }
    m_printerOrientation = printer;
    RestorePrinterOrientation();
}

// Returns false for a message it doesn't handle, or while there is no grid, and then leaves answer
// untouched. True means that answer holds the result.
bool CBaseView::AnswerPrintMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    if (!m_grid)
        return false;
    switch (message) {
    case UM_GET_PRINT_MARGIN:
        answer = GridMargin(*m_grid, wParam);
        return true;
    case UM_SET_PRINT_MARGIN:
        // The side indexes two arrays here, so one out of range is ignored, though the answer is
        // still 1.
        if (wParam < std::size(m_printMargin)) {
            SetGridMargin(*m_grid, wParam, static_cast<long>(lParam));
            m_printMargin[wParam] = static_cast<LONG>(lParam);
            // Storing the value at once matters: PreparePrint reads the settings again, so a print
            // started from the preview would otherwise return to the old margin.
            m_settings->WriteInt(kSuiteSection, kMarginKeys[wParam], static_cast<LONG>(lParam));
        }
        answer = 1;
        return true;
    case UM_GET_PRINT_PAGE_COUNT:
        answer = m_grid->GetPrintPageCount();
        return true;
    case UM_QUERY_3A:
    case UM_QUERY_3E:
        answer = 1;
        return true;
    case UM_GET_PRINT_ORIENTATION:
        answer = m_grid->GetPrintOrientation();
        return true;
    case UM_SET_PRINT_ORIENTATION:
        m_grid->SetPrintOrientation(static_cast<short>(lParam));
        m_printOrientation = static_cast<LONG>(lParam);
        m_settings->WriteInt(kSuiteSection, "Print Orientation", static_cast<LONG>(lParam));
        answer = 1;
        return true;
    case UM_GET_SPREAD_HWND:
        answer = reinterpret_cast<LRESULT>(m_grid->GetSafeHwnd());
        return true;
    case UM_GET_PRINT_JOB_NAME: {
        answer = 0;
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        // This test must come before the subtraction below, because wParam is unsigned and 0 - 1
        // would wrap to a huge size.
        if (!buffer || wParam == 0)
            return true;
        // Cut to the buffer, with room for the terminator.
        plat::WriteUtf16(buffer, wParam - 1, m_grid->GetPrintJobName());
        // The zero in the last unit makes sure that the length count stops inside the buffer. With
        // a size of 8, a job name of 12 characters is cut to 7 and the answer is 7, the terminator
        // not counted.
        buffer[wParam - 1] = 0;
        answer = static_cast<LRESULT>(std::char_traits<char16_t>::length(buffer));
        return true;
    }
    case UM_PRINT:
        // OnFilePrint runs PreparePrint again and overwrites m_printerOrientation, which is why
        // OnFilePrintPreview keeps its own copy.
        OnFilePrint();
        answer = 1;
        return true;
    case UM_GET_PRINT_SCALING:
        answer = m_grid->GetPrintScalingMethod();
        return true;
    case UM_SET_PRINT_SCALING:
        // Any value other than zero is stored as 1, so the grid and the settings hold only 0 or 1
        // from here.
        m_printScaling = lParam != 0 ? 1 : 0;
        m_grid->SetPrintScalingMethod(static_cast<short>(m_printScaling));
        m_settings->WriteInt(kSuiteSection, "Print Scaling", m_printScaling);
        answer = 1;
        return true;
    default:
        return false;
    }
}
