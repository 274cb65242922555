// What the tests of the running host share: the grid and the menu bar the user sees, the Wayfarer program
// installed beside it, and ending the host as the user closing its main window does.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include "Caretaker/Caretaker.h"
#include "Listmill/WayfarerView.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"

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

// Chooses an item of a dialog's menus, as the dialog's strip of menu buttons offers them: the button must
// be on screen; the item is sent as the menu sends it.
inline void ChooseStripMenu(wxDialog* d, const wxString& menu, UINT command) {
    wxWindow* button = nullptr;
    for (wxWindow* child : d->GetChildren())
        if (dynamic_cast<wxButton*>(child) && child->GetLabel() == menu)
            button = child;
    if (!suitetest::Reachable(button, "menu button"))
        return;
    wxCommandEvent item(wxEVT_MENU, plat::CommandToId(command));
    item.SetEventObject(d);
    d->ProcessWindowEvent(item);
}

// The Wayfarer program as installed: its folder of the newest version with its settings file and the list
// database it leaves there (an SQLite file under the Access file's name, read through the SQLite driver).
inline void InstallWayfarer() {
    CCaretaker caretaker;
    const std::filesystem::path folder =
        std::filesystem::path(caretaker.GetAllUserCaretakerPath().utf8_string()) / "Wayfarer Version 19";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Wayfarer.ini") << "[Wayfarer]\n";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "~result.mdb").string().c_str(), &db), SQLITE_OK);
    const char* schema =
        "CREATE TABLE Result (Sequence REAL, Band TEXT, Country TEXT, State TEXT, Region TEXT, Location "
        "TEXT, "
        "Output_Frequency TEXT, Input_Frequency TEXT, Call_Sign TEXT, Repeater_Notes TEXT, CTCSS_Tones TEXT, "
        "Sponsor TEXT, Distance REAL, Bearing REAL, RouteBearing REAL, OpenRpt TEXT, Closed TEXT, "
        "Bilingual TEXT, LiTZ TEXT, Tone TEXT, DCS TEXT, DTMF TEXT, Remote_Base TEXT, Autopatch TEXT, "
        "Closed_Patch TEXT, Emergency_Power TEXT, Emergency_Sun TEXT, Emergency_Wind TEXT, Linked TEXT, "
        "Portable TEXT, RACES TEXT, ARES TEXT, Wide_Area TEXT, Law TEXT, Weather TEXT, CloseSeg REAL, R "
        "REAL, "
        "NOF REAL, NIF REAL, NPL REAL, Lat REAL, Lon REAL, Source TEXT, Color REAL);"
        "INSERT INTO Result (Sequence, Band, State, Location, Output_Frequency, Input_Frequency, Call_Sign, "
        "CTCSS_Tones) VALUES (1, '2 Meter', 'TX', 'Town', '146.940', '-', 'W1ABC', '100'),"
        "(2, '2 Meter', 'TX', 'Town', '147.000', '+', 'K2DEF', ''),"
        "(3, '70 cm', 'TX', 'Town', '442.100', '447.100', 'N3GHI', '123.0');";
    EXPECT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto& registry = plat::Registry::User();
    registry.WriteString(kWayfarerSettingsKey, kWayfarerDriverValue, "SQLite3");
    registry.WriteString(kWayfarerSettingsKey, kWayfarerConnectValue, "ODBC;DRIVER={%s};Database=%s");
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
    wxDocument* ActiveDocument() const {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(Frame()->GetActiveChild());
        return child && child->GetView() ? child->GetView()->GetDocument() : nullptr;
    }
    // The grid of the active document window once it is laid out on screen, where the user types into it.
    plat::CSpreadSheet* ShownGrid() const {
        suitetest::RunEventLoopUntil([&] {
            plat::CSpreadSheet* grid = Grid();
            wxGrid* sheet = grid ? grid->GetSheetGrid(grid->GetActiveSheet()) : nullptr;
            return sheet && sheet->IsShownOnScreen() && sheet->GetGridWindow()->GetClientSize().y > 0;
        });
        return Grid();
    }
    wxFrame* MenuOwner() const { return programtest::MenuOwner(Frame()); }
    bool ChooseMenu(UINT command) { return programtest::ChooseMenu(Frame(), command); }

    std::unique_ptr<CDocViewFromDLLApp> app;
};

} // namespace programtest
