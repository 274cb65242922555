// What the tests of the running host share: the grid and the menu bar the user sees, and ending the host as
// the user closing its main window does.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <wx/weakref.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Process.h"

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace programtest {

// The first grid inside window, nullptr when there is none.
inline plat::CSpreadSheet* FindGrid(wxWindow* window) {
    if (auto* grid = dynamic_cast<plat::CSpreadSheet*>(window))
        return grid;
    for (wxWindow* child : window->GetChildren())
        if (plat::CSpreadSheet* grid = FindGrid(child))
            return grid;
    return nullptr;
}

// The grid of the active document window, as the user sees it.
inline plat::CSpreadSheet* ActiveGrid(CMainFrame* frame) {
    wxMDIChildFrame* child = frame ? frame->GetActiveChild() : nullptr;
    return child ? FindGrid(child) : nullptr;
}

// The column of the grid's shown sheet whose title (either line of it) is the text; 0 when none.
inline int ColumnTitled(plat::CSpreadSheet* grid, const wxString& title) {
    grid->SetSheet(grid->GetActiveSheet());
    grid->SetRow(0);
    for (int col = 1; col <= grid->GetMaxCols(); ++col) {
        grid->SetCol(col);
        wxString text = grid->GetText();
        text.Replace("\n", " ");
        if (text == title)
            return col;
    }
    return 0;
}

// The text of a cell of the grid's shown sheet.
inline wxString CellText(plat::CSpreadSheet* grid, int col, int row) {
    grid->SetSheet(grid->GetActiveSheet());
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->GetText();
}

// The window whose menu bar the user sees: the active document or list window when it brings one, else the
// main window.
inline wxFrame* MenuOwner(CMainFrame* frame) {
    wxFrame* owner = frame->GetActiveChild();
    return owner && owner->GetMenuBar() ? owner : frame;
}

// Chooses an item of the menu bar shown, as a click on it does, once the window shows it.
inline bool ChooseMenu(CMainFrame* frame, UINT command) {
    wxFrame* owner = MenuOwner(frame);
    suitetest::WaitFor([&] { return owner->GetMenuBar()->GetFrame() == owner; }, 5000);
    return suitetest::ChooseMenuBarItem(owner, plat::CommandToId(command));
}

// Closes the main window with every document taken as saved, waits until it is gone and ends the host.
inline void CloseHost(std::unique_ptr<CDocViewFromDLLApp>& app) {
    if (CMainFrame* frame = app->GetMainFrame()) {
        for (wxDocument* doc : app->GetDocManager()->GetDocumentsVector())
            doc->Modify(false);
        wxWeakRef<CMainFrame> gone(frame);
        frame->Close(true);
        suitetest::RunEventLoopUntil([&] { return !gone; });
    }
    app->ExitInstance();
    app.reset();
}

// A test of the host as installed, started as the program starts, with its FTM-300 document open.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<CDocViewFromDLLApp>(plat::GetProgramFolder());
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_NE(Grid(), nullptr) << "no FTM-300 document at start";
    }
    void TearDown() override { CloseHost(app); }

    CMainFrame* Frame() const { return app->GetMainFrame(); }
    plat::CSpreadSheet* Grid() const { return ActiveGrid(Frame()); }
    wxFrame* MenuOwner() const { return programtest::MenuOwner(Frame()); }
    bool ChooseMenu(UINT command) { return programtest::ChooseMenu(Frame(), command); }

    std::unique_ptr<CDocViewFromDLLApp> app;
};

} // namespace programtest
