// The test window with one spreadsheet control, helpers that address cells and act as the user, and a
// recorder of the events the control raises.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include "Platform/Grid/SpreadSheet.h"
#include "testing/TestEnv.h"

namespace plat::test {

// Builds a frame holding one spreadsheet control for each test, and lets tests write through the
// control's API and read the result back from the wxGrid behind a sheet. SpreadSheetTest's helpers
// take (column, row) counted from 1 and turn it into the grid's (row, column) counted from 0.
// SpreadEventTest adds listeners on the frame for the entries of AllEvents, keeps the events named
// in Record as text made by Describe, and hands each one to an optional handler. Its pointer and
// key helpers send simulated input and then run the event loop, because the display delivers that
// input later.
class SpreadSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed wx check would open a message box and hang the run: report it as a test failure.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE() << "wx assertion " << cond << " in " << func << " at " << file << ":" << line
                          << ": " << msg;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(900, 600));
        ss = new CSpreadSheet(frame, 1000);
        frame->Show();
        ss->SetMaxRows(20);
        ss->SetMaxCols(8);
    }
    void TearDown() override {
        // Destroying the frame also deletes its child windows, so ss needs no delete of its own
        // and must not be used afterwards.
        if (frame)
            frame->Destroy();
    }

    // Block mode goes off first, or the next write would still go to the block left by an earlier
    // Block call. The old col2 and row2 stay set, but single-cell writes ignore them. Row 0 or
    // column 0 addresses a header.
    void At(int col, int row) {
        ss->SetBlockMode(false);
        ss->SetCol(col);
        ss->SetRow(row);
    }
    // The corners may come in any order, and -1 for both rows or both columns covers all of them.
    // Block mode stays on after the call, so writes go to the block until At or
    // SetBlockMode(false) ends it.
    void Block(int col, int row, int col2, int row2) {
        ss->SetCol(col);
        ss->SetRow(row);
        ss->SetCol2(col2);
        ss->SetRow2(row2);
        ss->SetBlockMode(true);
    }
    // Sheets count from 1. The result is null for a number past the sheet count, so Shown may be
    // used only with a sheet that exists.
    wxGrid* G(int sheet = 1) const { return ss->GetSheetGrid(sheet); }
    // What the user sees in cell (col, row).
    wxString Shown(int col, int row, int sheet = 1) const { return G(sheet)->GetCellValue(row - 1, col - 1); }
    wxColour ShownBack(int col, int row) const { return G()->GetCellBackgroundColour(row - 1, col - 1); }
    wxColour ShownFore(int col, int row) const { return G()->GetCellTextColour(row - 1, col - 1); }
    bool ShownReadOnly(int col, int row) const { return G()->IsReadOnly(row - 1, col - 1); }

    // Edits a cell the way the user does: open its editor, put the text in, leave the cell.
    void UserEnters(int col, int row, const wxString& value) {
        // The editor opens on the active cell, not on the one addressed with At, so the cursor has
        // to be moved first.
        ss->SetActiveCell(col, row);
        ss->SetEditMode(true);
        // A failed ASSERT leaves this helper, not the calling test, whose later checks still run.
        ASSERT_TRUE(ss->GetEditMode());
        // GetOrCreateCellAttr and GetEditor hand out counted references; the smart pointers
        // release them at the end of the scope.
        wxGridCellAttrPtr attr(G()->GetOrCreateCellAttr(row - 1, col - 1));
        wxGridCellEditorPtr editor(attr->GetEditor(G(), row - 1, col - 1));
        if (auto* combo = dynamic_cast<wxComboBox*>(editor->GetControl())) {
            // A read-only combo can take only an entry of its list, while an editable one takes
            // free text.
            if (combo->HasFlag(wxCB_READONLY))
                combo->SetStringSelection(value);
            else
                combo->ChangeValue(value);
        } else if (auto* text = dynamic_cast<wxTextEntry*>(editor->GetControl())) {
            text->ChangeValue(value);
        } else {
            FAIL() << "no text editor";
        }
        // Leaving edit mode is what hands the text to the cell, so a refused entry shows up only
        // after this call.
        ss->SetEditMode(false);
    }

    wxFrame* frame = nullptr;
    CSpreadSheet* ss = nullptr;
};

// The events the owner hears, written down as text, and the display's keyboard and pointer.
struct EventName {
    wxEventTypeTag<SpreadEvent> type;
    const char* name;
};

inline const std::vector<EventName>& AllEvents() {
    static const std::vector<EventName> all = {
        {EVT_SPREAD_BUTTON_CLICKED, "ButtonClicked"},
        {EVT_SPREAD_CHANGE, "Change"},
        {EVT_SPREAD_CLICK, "Click"},
        {EVT_SPREAD_COL_WIDTH_CHANGE, "ColWidthChange"},
        {EVT_SPREAD_DBL_CLICK, "DblClick"},
        {EVT_SPREAD_EDIT_ERROR, "EditError"},
        {EVT_SPREAD_EDIT_MODE, "EditMode"},
        {EVT_SPREAD_LEAVE_CELL, "LeaveCell"},
        {EVT_SPREAD_LEAVE_ROW, "LeaveRow"},
        {EVT_SPREAD_COMBO_SEL_CHANGE, "ComboSelChange"},
        {EVT_SPREAD_EDIT_CHANGE, "EditChange"},
        {EVT_SPREAD_BEFORE_EDIT_MODE, "BeforeEditMode"},
        {EVT_SPREAD_BEFORE_COL_MOVE, "BeforeColMove"},
        {EVT_SPREAD_KEY_DOWN, "KeyDown"},
        {EVT_SPREAD_KEY_PRESS, "KeyPress"},
        {EVT_SPREAD_KEY_UP, "KeyUp"},
        {EVT_SPREAD_MOUSE_DOWN, "MouseDown"},
        {EVT_SPREAD_MOUSE_UP, "MouseUp"},
        {EVT_SPREAD_SHEET_CHANGING, "SheetChanging"},
        {EVT_SPREAD_SHEET_CHANGED, "SheetChanged"},
        {EVT_SPREAD_TEXT_TIP_FETCH, "TextTipFetch"},
    };
    return all;
}

// Makes one line per event, with the details that matter for its kind: leaving cell 2,3 for 3,3
// gives "LeaveCell 2,3>3,3", and an edit ended with a change in cell 1,1 gives "EditMode 1,1 off
// changed". Names without a branch of their own get column and row.
inline std::string Describe(const std::string& name, const SpreadEvent& e) {
    wxString s = name;
    if (name == "LeaveCell")
        s += wxString::Format(" %d,%d>%d,%d", e.col, e.row, e.newCol, e.newRow);
    else if (name == "LeaveRow")
        s += wxString::Format(" %d>%d%s", e.row, e.newRow, e.changeMade ? " changed" : "");
    else if (name == "EditMode")
        s += wxString::Format(" %d,%d %s%s", e.col, e.row, e.mode ? "on" : "off",
                              e.changeMade ? " changed" : "");
    else if (name == "ButtonClicked")
        s += wxString::Format(" %d,%d %d", e.col, e.row, e.buttonDown);
    else if (name == "EditError")
        s += wxString::Format(" %d,%d %d", e.col, e.row, e.error);
    else if (name == "KeyDown" || name == "KeyUp")
        s += wxString::Format(" 0x%02X", e.key);
    else if (name == "KeyPress")
        s += wxString::Format(" %c", e.key);
    else if (name == "MouseDown" || name == "MouseUp")
        s += wxString::Format(" %d", e.button);
    else if (name == "BeforeColMove")
        s += wxString::Format(" %d", e.col);
    else if (name == "ColWidthChange")
        s += wxString::Format(" %d-%d", e.col, e.col2);
    else
        s += wxString::Format(" %d,%d", e.col, e.row);
    return s.ToStdString();
}

class SpreadEventTest : public SpreadSheetTest {
protected:
    void SetUp() override {
        SpreadSheetTest::SetUp();
        for (const auto& ev : AllEvents()) {
            const std::string name = ev.name;
            frame->Bind(ev.type, [this, name](SpreadEvent& e) {
                if (record.count(name))
                    seen.push_back(Describe(name, e));
                // Runs for recorded and unrecorded events alike and gets the event itself, so a
                // test can change its fields. The text was made before that and shows the values
                // as raised.
                if (handler)
                    handler(name, e);
            });
        }
        // Simulated keys go to the window that has the focus. The events this causes are not kept,
        // as record is still empty.
        frame->Raise();
        G()->SetFocus();
        Settle();
    }

    // Lets the display deliver what the simulator sent.
    static void Settle(int ms = 60) {
        const wxLongLong until = wxGetLocalTimeMillis() + ms;
        suitetest::RunEventLoopUntil([&] { return wxGetLocalTimeMillis() >= until; }, ms + 1000);
    }

    // Screen point in the middle of a cell of the shown sheet.
    wxPoint CellCentre(int col, int row) {
        long x = 0, y = 0, w = 0, h = 0;
        // GetCellPos works on the addressed sheet, so the shown one is addressed here and stays
        // addressed after the call.
        ss->SetSheet(ss->GetActiveSheet());
        EXPECT_TRUE(ss->GetCellPos(col, row, &x, &y, &w, &h));
        const wxSize dpi = wxScreenDC().GetPPI();
        // Positions come in units of 1/1440 inch. With x 1440, w 960 and 96 dpi the centre is 1920
        // units, or 128 pixels.
        const wxPoint client(static_cast<int>((x + w / 2) * dpi.x / 1440),
                             static_cast<int>((y + h / 2) * dpi.y / 1440));
        return ss->ClientToScreen(client);
    }

    void ClickCell(int col, int row) {
        sim.MouseMove(CellCentre(col, row));
        Settle(30);
        sim.MouseClick();
        Settle();
    }

    void Keys(std::initializer_list<int> keys) {
        for (int k : keys) {
            sim.Char(k);
            Settle(20);
        }
        Settle();
    }

    // Also drops what was seen so far, so call it right before the action under test. A name that
    // is not in AllEvents never matches.
    void Record(std::initializer_list<const char*> names) {
        record.clear();
        for (const char* n : names)
            record.insert(n);
        seen.clear();
    }

    using Strings = std::vector<std::string>;
    std::set<std::string> record;
    Strings seen;
    std::function<void(const std::string&, SpreadEvent&)> handler;
    wxUIActionSimulator sim;
};

} // namespace plat::test
