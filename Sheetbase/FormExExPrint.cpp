// Printing the current sheet: the page set-up from the settings, rows without data hidden while printing,
// the print dialog and the default printer's orientation switched for the print and back.
#include <wx/cmndata.h>
#include <wx/toplevel.h>

#include "Platform/Grid/GridPrint.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Sheetbase/FormExEx.h"

namespace {

constexpr const char* kSuiteSection = "Wavesmith";
// The print selection's columns: the channel data, not the module's extra columns.
constexpr int kSelectionLastColumn = 53;

// Whether the rows without data are hidden for printing already: a print from the print preview.
bool EmptyRowsHidden(plat::CSpreadSheet& grid) {
    const int rows = grid.GetMaxRows();
    for (int row = 1; row <= rows; ++row) {
        grid.SetCol(1);
        grid.SetRow(row);
        if (grid.GetText().empty())
            return grid.GetRowHidden();
    }
    return false;
}

} // namespace

int SetDefaultPrinterOrientation(short orientation) {
    // The suite's default printer settings; the desktop's own printer set-up is not touched.
    wxPrintData& data = plat::DefaultPrintData();
    if (!data.IsOk() || (orientation != 1 && orientation != 2))
        return 0;
    const int previous = data.GetOrientation() == wxLANDSCAPE ? 2 : 1;
    data.SetOrientation(orientation == 2 ? wxLANDSCAPE : wxPORTRAIT);
    return previous;
}

void CFormExEx::PrintOutSetup() {
    plat::CSpreadSheet* grid = m_Spread;
    if (!grid)
        return;
    wxString title;
    if (auto* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        title = main->GetTitle();
    grid->SetPrintJobName(title);
    grid->SetPrintHeader("/fz\"14\"/c" + title + "/n");
    grid->SetPrintFooter("/c/p");

    auto read = [this](const char* key, LONG current) {
        return m_pSettings ? m_pSettings->GetInt(kSuiteSection, key, current) : current;
    };
    m_nPrintMargin[0] = read("Print Left Margin", m_nPrintMargin[0]);
    m_nPrintMargin[2] = read("Print Top Margin", m_nPrintMargin[2]);
    m_nPrintMargin[1] = read("Print Right Margin", m_nPrintMargin[1]);
    m_nPrintMargin[3] = read("Print Bottom Margin", m_nPrintMargin[3]);
    m_nPrintOrientation = read("Print Orientation", m_nPrintOrientation);
    m_nPrintScaling = read("Print Scaling", m_nPrintScaling);

    grid->SetPrintMarginTop(m_nPrintMargin[2]);
    grid->SetPrintMarginBottom(m_nPrintMargin[3]);
    grid->SetPrintMarginLeft(m_nPrintMargin[0]);
    grid->SetPrintMarginRight(m_nPrintMargin[1]);
    grid->SetPrintType(0);
    grid->SetPrintUseDataMax(true);
    grid->SetPrintOrientation(static_cast<short>(m_nPrintOrientation));
    m_nPrintJob = SetDefaultPrinterOrientation(static_cast<short>(m_nPrintOrientation)) & 0xFFFF;
    grid->SetPrintScalingMethod(m_nPrintScaling != 0 ? 1 : 0);
}

void CFormExEx::HideRowsForPrinting(bool hide) {
    plat::CSpreadSheet* grid = m_Spread;
    if (!grid)
        return;
    grid->SetReDraw(false);
    const int rows = grid->GetMaxRows();
    for (int row = 1; row <= rows; ++row) {
        grid->SetCol(1);
        grid->SetRow(row);
        if (grid->GetText().empty())
            grid->SetRowHidden(hide);
    }
    grid->SetReDraw(true);
}

void CFormExEx::OnFilePrint() {
    plat::CSpreadSheet* grid = m_Spread;
    if (!grid)
        return;
    auto restorePrinter = [this] {
        if (m_nPrintJob != 0)
            SetDefaultPrinterOrientation(static_cast<short>(m_nPrintJob));
    };
    // The preview that printed still shows its pages afterwards: the rows it hid stay hidden.
    const bool showRowsAfter = !EmptyRowsHidden(*grid);
    HideRowsForPrinting(true);
    PrintOutSetup();
    grid->SetPrintAbortMsg("Click cancel to abort printing.");

    // The pages, copies and paper are chosen in the print dialog, which prints them; a selection prints the
    // channel data of its rows, not the module's extra columns.
    const int sheet = grid->GetSheet();
    wxPrintDialogData data(plat::DefaultPrintData());
    data.EnableSelection(true);
    grid->SetPrintColEnd(kSelectionLastColumn);
    if (grid->PrintSheet(&data)) {
        const short orientation = grid->GetPrintOrientation();
        if (orientation != m_nPrintOrientation && m_pSettings)
            m_pSettings->WriteInt(kSuiteSection, "Print Orientation", orientation);
    }
    grid->SetSheet(sheet);
    if (showRowsAfter)
        HideRowsForPrinting(false);
    restorePrinter();
}
