// What a user sees of a shown window and does with it. The actions go to the control's own toolkit widget
// (a button is clicked, a list entry chosen, a tab selected), so the control raises the events a real
// click raises; each refuses, with a test failure, a control the user could not reach: missing, hidden,
// disabled, of no size or not on screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxBookCtrlBase;
class wxColour;
class wxComboBox;
class wxDialog;
class wxFrame;
class wxListCtrl;
class wxOwnerDrawnComboBox;
class wxSpinButton;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeItemId;
class wxVListBox;
class wxWindow;
namespace plat {
class CSpreadSheet;
}

namespace suitetest {

// What is wrong with the layout of a shown window, one text a fault: a visible control of no size, one that
// lies outside the window or the panel that holds it, one under or over a sibling, a window larger than the
// screen. Group boxes may hold other controls; tab pages are checked while they are selected.
std::vector<std::string> LayoutProblems(wxWindow* top);

// Whether a user could reach the control now: shown on screen, enabled, of some size, not shut out by a modal
// dialog. Adds a test failure naming what stands in the way when not.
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

// Presses and releases a key on the control as the keyboard does: its window becomes the active one, the
// control gets the focus (unless a part of it, an open cell editor, has it: an edit box given the focus
// selects what it holds, as when the user tabs into it) and the key goes through the toolkit to the window,
// which raises the key and character events and takes it as a real one: filters, validators, length limits,
// Tab moving the focus on. key is a character or a wx key code (WXK_RETURN, WXK_UP, ...).
bool PressKey(wxWindow* control, int key);
// Whether the control (or a part of it) has its window's keyboard focus: where the keys go while the window
// is the active one.
bool HasFocus(wxWindow* control);
// Types the text character by character with PressKey.
bool TypeKeys(wxWindow* control, const wxString& text);
// Types the text into a cell (from 1) of the grid's shown sheet and presses Enter: the cell is clicked, the
// first key opens its editor as typing does.
bool TypeInCell(plat::CSpreadSheet* grid, int col, int row, const wxString& text);
// Presses a key with modifiers held (wxMOD_CONTROL, wxMOD_SHIFT, wxMOD_ALT), as Ctrl+A.
bool PressKey(wxWindow* control, int key, int modifiers);
// Clicks a cell of the grid's shown sheet with modifier keys held (wxMOD_CONTROL adds a row to the
// selection, wxMOD_SHIFT extends it).
bool ClickCell(plat::CSpreadSheet* grid, int col, int row, int modifiers);
// Right-clicks a cell (from 1) of the grid's shown sheet, scrolled into view first, and chooses the item with
// that id from the menu that the grid's owner pops up, as the mouse does. Refuses, with a test failure, a
// click that opens no menu and an item the menu does not hold or holds disabled.
bool ChooseCellMenuItem(plat::CSpreadSheet* grid, int col, int row, int id);
// Clicks an entry of a list the program draws itself, scrolled into view first.
bool ClickItem(wxVListBox* list, int index);
// Picks a colour in the toolkit's colour dialog (answered without being shown), as the user does in its
// chooser; the dialog hands it back when answered with OK.
bool PickColour(wxDialog* colourDialog, const wxColour& colour);
// Clicks the check box of a tree item, the item scrolled into view first (its parents opened) as a user
// would.
bool ClickTreeCheck(wxTreeCtrl* tree, const wxTreeItemId& item);
// Clicks a row of a list control, scrolled into view first.
bool ClickListItem(wxListCtrl* list, long index);
// Clicks the close box on the title bar of the window: it is asked to close as the window manager asks it.
bool PressCloseBox(wxWindow* window);
// Clicks the up arrow of a spin control (steps > 0) or its down arrow, steps times.
bool Spin(wxWindow* spin, int steps);

// Opens the menu that a control pops up when clicked (a menu button) and chooses the item with that id in
// it, as the mouse does. Refuses, with a test failure, a control that opens no menu and an item the menu
// does not hold or holds disabled (the menu is then closed unchosen).
bool ChooseMenuItem(wxWindow* opener, int id);
// Chooses the item with that id from the frame's menu bar, as a click on it does, after the menu has brought
// its items up to date as it does when it opens. Refuses an item the bar does not hold or holds disabled.
bool ChooseMenuBarItem(wxFrame* frame, int id);
// Answers a file dialog (given to a DialogAnswerer, which answers the toolkit's file dialogs unshown) with
// the path the user picks or types (an open dialog picks only a file that is there); the dialog holds it
// once the toolkit has caught up. The answerer then returns wxID_OK. False, with a test failure, when the
// dialog is no file dialog or does not take the path.
bool ChooseFile(wxDialog* fileDialog, const wxString& path);
// Watches a modal dialog at work (a transfer) until it closes by itself, as the user waits for it; false,
// with a test failure, when it is still open after limitMs. (A nested event loop would keep the dialog's
// own loop from ending.)
bool WaitUntilClosed(wxDialog* dialog, int limitMs);
// Chooses an entry of an owner-drawn combo box (its list pops up as a window of its own) by position, as a
// click on the entry in the opened list does: the box shows it and raises its selection event.
bool ChooseInList(wxOwnerDrawnComboBox* combo, int index);

// Texts the user cannot read whole: a visible label, check box or radio button given less room than its text
// needs, or a button narrower than its label. One text a fault, as LayoutProblems gives them.
std::vector<std::string> CutTexts(wxWindow* top);
// Holds an arrow of a spin button until the toolkit, speeding up, moves the value by delta in one go.
bool HoldSpin(wxSpinButton* spin, int delta);
// Clicks the title of a report list's column (from 0).
bool ClickColumnTitle(wxListCtrl* list, int column);
// Clicks the check box of a list row (from 0), scrolled into view first.
bool ClickItemCheckBox(wxListCtrl* list, long row);
// Replaces the text of an editable combo box as typing does.
bool Type(wxComboBox* box, const wxString& text);
// Calls onDraw each time the toolkit draws the control on screen, for as long as it lives: what the user saw
// of it, and when.
class DrawWatch {
public:
    DrawWatch(wxWindow* control, std::function<void()> onDraw);
    ~DrawWatch();
    DrawWatch(const DrawWatch&) = delete;
    DrawWatch& operator=(const DrawWatch&) = delete;

private:
    wxWeakRef<wxWindow> m_control;
    std::function<void()> m_onDraw;
    unsigned long m_signal = 0;
};
// The modeless dialog with that title that is on screen now (a progress window), or null.
wxDialog* ShownModelessDialog(const wxString& title);
// Lets the program run until done() or the limit passes; false when it passed. Unlike an event loop of the
// test's own, it leaves a dialog that ends meanwhile free to leave its modal loop, so an answerer can wait
// in it for a dialog to end by itself.
bool WaitFor(const std::function<bool()>& done, int limitMs = 10000);

} // namespace suitetest
