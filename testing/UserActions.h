// What a user sees of a shown window and does with it. The actions go to the control's own toolkit widget
// (a button is clicked, a list entry chosen, a tab selected), so the control raises the events a real
// click raises; each refuses, with a test failure, a control the user could not reach: missing, hidden,
// disabled, of no size or not on screen.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxBookCtrlBase;
class wxDialog;
class wxTextCtrl;
class wxWindow;
namespace plat {
class CSpreadSheet;
}

namespace suitetest {

// What is wrong with the layout of a shown window, one text a fault: a visible control of no size, one that
// lies outside the window or the panel that holds it, one under or over a sibling, a window larger than the
// screen. Group boxes may hold other controls; tab pages are checked while they are selected.
std::vector<std::string> LayoutProblems(wxWindow* top);

// Whether a user could reach the control now: shown on screen, enabled, of some size. Adds a test failure
// naming what stands in the way when not.
bool Reachable(wxWindow* control, const char* what = "control");

// Clicks a button, check box or radio button.
bool Click(wxWindow* control);
// Clicks the dialog's control with that id (a template control id or a stock id such as wxID_OK).
bool ClickButton(wxWindow* dialog, int id);
// Chooses an entry of a drop-down list or combo box, by position or by its text.
bool Choose(wxWindow* list, int index);
bool Choose(wxWindow* list, const wxString& text);
// Replaces the text of an edit box as typing does (the box raises its text events).
bool Type(wxTextCtrl* edit, const wxString& text);
// Selects a tab of a tab control.
bool SelectTab(wxBookCtrlBase* tabs, int page);
// Clicks a cell (from 1) of the grid's shown sheet with the left mouse button, scrolled into view first as
// a user would; the grid sees the press and the release at the cell's centre.
bool ClickCell(plat::CSpreadSheet* grid, int col, int row);
// Presses Escape in the dialog.
void PressEscape(wxDialog* dialog);

// The texts of a tab control's tabs, and the entries of a list, in order.
std::vector<wxString> TabTexts(wxBookCtrlBase* tabs);
std::vector<wxString> Entries(wxWindow* list);

} // namespace suitetest

#include <functional>

class wxComboBox;
class wxListCtrl;
class wxSpinButton;
class wxTreeCtrl;
class wxTreeItemId;

namespace suitetest {

// Texts the user cannot read whole: a visible label, check box or radio button given less room than its text
// needs, or a button narrower than its label. One text a fault, as LayoutProblems gives them.
std::vector<std::string> CutTexts(wxWindow* top);
// Presses the up arrow of a spin button that many times (the down arrow for a negative count).
bool Spin(wxSpinButton* spin, int steps);
// Holds an arrow of a spin button until the toolkit, speeding up, moves the value by delta in one go.
bool HoldSpin(wxSpinButton* spin, int delta);
// Clicks the title of a report list's column (from 0).
bool ClickColumnTitle(wxListCtrl* list, int column);
// Clicks the check box of a list row (from 0), scrolled into view first.
bool ClickItemCheckBox(wxListCtrl* list, long row);
// Clicks the check box (state image) of a tree item, its branch opened and scrolled into view first as a
// user would.
bool ClickTreeItemCheckBox(wxTreeCtrl* tree, const wxTreeItemId& item);
// Replaces the text of an editable combo box as typing does.
bool Type(wxComboBox* box, const wxString& text);
// Lets the program run until done() or the limit passes; false when it passed. Unlike an event loop of the
// test's own, it leaves a dialog that ends meanwhile free to leave its modal loop, so an answerer can wait
// in it for a dialog to end by itself.
bool WaitFor(const std::function<bool()>& done, int limitMs = 10000);

} // namespace suitetest
