// The band-edge editor worked from the keyboard where what happens hangs on the focus: a cell's editor
// inside the dialog. The focus belongs to the display, so these run alone.
#include <gtest/gtest.h>

#include <wx/grid.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/BandEdge.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeBandPlan.h"
#include "testing/UserActions.h"

namespace {

TEST(BandEdgeKeyboard, EscInACellBeingEditedCancelsOnlyThatEditAndOkSavesTheOtherChanges) {
    svc::ScopedServiceOverride plan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
    CBandEdge dlg(nullptr);
    bool openAfterEsc = false;
    wxString cellAfterEsc = "?";
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        plat::CSpreadSheet* grid = dlg.GetGrid();
        wxGrid* sheet = grid->GetSheetGrid(1);
        // A new lower edge in row 3, then an edit of row 5 given up with Esc.
        EXPECT_TRUE(suitetest::ClickCell(grid, 1, 3));
        suitetest::TypeKeys(sheet->GetGridWindow(), "0.58");
        suitetest::PressKey(sheet->GetGridWindow(), WXK_RETURN);
        EXPECT_TRUE(suitetest::ClickCell(grid, 1, 5));
        suitetest::TypeKeys(sheet->GetGridWindow(), "9");
        EXPECT_TRUE(sheet->IsCellEditControlShown());
        suitetest::PressKey(sheet->GetGridWindow(), WXK_ESCAPE);
        openAfterEsc = d->IsModal();
        grid->SetCol(1);
        grid->SetRow(5);
        cellAfterEsc = grid->GetText();
        if (openAfterEsc)
            suitetest::ClickButton(d, wxID_OK);
        return wxID_ABORT;
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(openAfterEsc) << "Esc in the cell's editor closed the dialog";
    EXPECT_EQ(cellAfterEsc, "1.85000");
    // Saved: the new edge, and the edit given up left as it was.
    BandEdgeTable saved;
    saved.Read();
    EXPECT_FALSE(saved.IsUnreadable());
    EXPECT_EQ(saved.GetEntries()[2].lowerEdge, 580000u);
    EXPECT_EQ(saved.GetEntries()[4].lowerEdge, 1850000u);
}

} // namespace
