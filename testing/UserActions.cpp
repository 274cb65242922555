#include "testing/UserActions.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Resources.h"

namespace suitetest {
namespace {

std::string Describe(wxWindow* w) {
    wxString label = w->GetLabel();
    label.Replace("\n", " ");
    std::string out = wxString(w->GetClassInfo()->GetClassName()).utf8_string();
    out += " \"" + w->GetName().utf8_string() + "\"";
    if (!label.empty())
        out += " (" + label.Left(40).utf8_string() + ")";
    return out;
}

std::string Text(const wxRect& r) {
    return wxString::Format("(%d,%d %dx%d)", r.x, r.y, r.width, r.height).utf8_string();
}

// Where a window lies on screen, border included. (The toolkit's own screen rectangle starts at the client
// area of a window with a border; the position of a tab page is not the tab control's.)
wxRect OnScreen(wxWindow* w) {
    if (w->IsTopLevel() || dynamic_cast<wxBookCtrlBase*>(w->GetParent()))
        return w->GetScreenRect();
    return wxRect(w->GetParent()->ClientToScreen(w->GetPosition()), w->GetSize());
}

// Where the window's children may lie, on screen: the client area, or all of it for a scrolled panel.
wxRect ClientOnScreen(wxWindow* w) {
    wxSize size = w->GetClientSize();
    if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(w))
        size.IncTo(scrolled->GetTargetWindow()->GetVirtualSize());
    return wxRect(w->ClientToScreen(wxPoint(0, 0)), size);
}

// Windows whose children are laid out as controls of a dialog: the dialog, its panels and pages, and group
// boxes. Controls built of several windows (grids, lists) keep their insides to themselves.
bool HoldsControls(wxWindow* w) {
    if (dynamic_cast<wxStaticBox*>(w) || w->IsTopLevel())
        return true;
    if (dynamic_cast<wxControl*>(w) || dynamic_cast<wxGrid*>(w))
        return false;
    return dynamic_cast<wxPanel*>(w) != nullptr && !dynamic_cast<plat::CSpreadSheet*>(w);
}

void Check(wxWindow* container, std::vector<std::string>& problems) {
    const wxRect area = ClientOnScreen(container);
    std::vector<wxWindow*> items;
    for (wxWindow* child : container->GetChildren()) {
        if (child->IsShown() && !child->IsTopLevel())
            items.push_back(child);
    }
    auto* book = dynamic_cast<wxBookCtrlBase*>(container);
    for (size_t i = 0; i < items.size(); ++i) {
        wxWindow* item = items[i];
        const wxRect r = OnScreen(item);
        if (r.width <= 0 || r.height <= 0) {
            problems.push_back(Describe(item) + " has no size");
            continue;
        }
        if (!area.Contains(r))
            problems.push_back(Describe(item) + " at " + Text(r) + " lies outside " + Describe(container) +
                               " at " + Text(area));
        // The pages of a tab control share its area; group boxes surround what they group.
        if (!book && !dynamic_cast<wxStaticBox*>(item)) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                const wxRect other = OnScreen(items[j]);
                if (!dynamic_cast<wxStaticBox*>(items[j]) && r.Intersects(other))
                    problems.push_back(Describe(item) + " at " + Text(r) + " overlaps " + Describe(items[j]) +
                                       " at " + Text(other));
            }
        }
    }
    for (wxWindow* item : items) {
        if (book ? item == book->GetCurrentPage() : HoldsControls(item))
            Check(item, problems);
        else if (auto* innerBook = dynamic_cast<wxBookCtrlBase*>(item))
            Check(innerBook, problems);
    }
}

// The button widget of a control: the control's own, or the first inside it (a check box with its text on
// the left sits in a box).
GtkWidget* FindButton(GtkWidget* widget) {
    if (!widget)
        return nullptr;
    if (GTK_IS_BUTTON(widget))
        return widget;
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c && !found; c = c->next)
            found = FindButton(GTK_WIDGET(c->data));
        g_list_free(children);
    }
    return found;
}

} // namespace

std::vector<std::string> LayoutProblems(wxWindow* top) {
    std::vector<std::string> problems;
    if (!top)
        return problems;
    const int display = wxDisplay::GetFromWindow(top);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
    const wxSize size = top->GetSize();
    if (size.x > screen.width || size.y > screen.height)
        problems.push_back(Describe(top) + " is larger than the screen");
    Check(top, problems);
    return problems;
}

bool Reachable(wxWindow* control, const char* what) {
    if (!control) {
        ADD_FAILURE() << "no such " << what;
        return false;
    }
    for (wxWindow* w = control; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        if (!w->IsShown()) {
            ADD_FAILURE() << Describe(control) << " is hidden";
            return false;
        }
    }
    if (!control->GetHandle() || !gtk_widget_get_mapped(control->GetHandle())) {
        ADD_FAILURE() << Describe(control) << " is not on screen";
        return false;
    }
    if (!control->IsEnabled()) {
        ADD_FAILURE() << Describe(control) << " is disabled";
        return false;
    }
    const wxRect r = OnScreen(control);
    if (r.width <= 0 || r.height <= 0) {
        ADD_FAILURE() << Describe(control) << " has no size";
        return false;
    }
    wxWindow* top = wxGetTopLevelParent(control);
    if (top && top != control && !ClientOnScreen(top).Contains(r)) {
        ADD_FAILURE() << Describe(control) << " lies outside its window";
        return false;
    }
    return true;
}

bool Click(wxWindow* control) {
    if (!Reachable(control, "button"))
        return false;
    GtkWidget* button = FindButton(control->GetHandle());
    if (!button) {
        ADD_FAILURE() << Describe(control) << " cannot be clicked";
        return false;
    }
    gtk_button_clicked(GTK_BUTTON(button));
    return true;
}

bool ClickButton(wxWindow* dialog, int id) {
    wxWindow* button = plat::GetDlgItem(dialog, id);
    if (!button)
        button = dialog->FindWindow(id);
    if (!button) {
        ADD_FAILURE() << "no control " << id << " in " << Describe(dialog);
        return false;
    }
    return Click(button);
}

bool Choose(wxWindow* list, int index) {
    if (!Reachable(list, "list"))
        return false;
    auto* items = dynamic_cast<wxItemContainerImmutable*>(list);
    if (!items || index < 0 || static_cast<unsigned>(index) >= items->GetCount()) {
        ADD_FAILURE() << Describe(list) << " has no entry " << index;
        return false;
    }
    if (GTK_IS_COMBO_BOX(list->GetHandle())) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(list->GetHandle()), index);
        return true;
    }
    if (auto* box = dynamic_cast<wxListBox*>(list)) {
        box->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(index);
        event.SetString(box->GetString(static_cast<unsigned>(index)));
        box->HandleWindowEvent(event);
        return true;
    }
    ADD_FAILURE() << Describe(list) << " is not a list this test can choose from";
    return false;
}

bool Choose(wxWindow* list, const wxString& text) {
    auto* items = dynamic_cast<wxItemContainerImmutable*>(list);
    const int index = items ? items->FindString(text, true) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) {
        ADD_FAILURE() << (list ? Describe(list) : std::string("no list")) << " does not offer \""
                      << text.utf8_string() << "\"";
        return false;
    }
    return Choose(list, index);
}

bool Type(wxTextCtrl* edit, const wxString& text) {
    if (!Reachable(edit, "edit box"))
        return false;
    if (!edit->IsEditable()) {
        ADD_FAILURE() << Describe(edit) << " is read-only";
        return false;
    }
    edit->SetFocus();
    edit->SetValue(text);
    return true;
}

bool SelectTab(wxBookCtrlBase* tabs, int page) {
    if (!Reachable(tabs, "tab control"))
        return false;
    if (page < 0 || static_cast<size_t>(page) >= tabs->GetPageCount()) {
        ADD_FAILURE() << Describe(tabs) << " has no tab " << page;
        return false;
    }
    if (GTK_IS_NOTEBOOK(tabs->GetHandle()))
        gtk_notebook_set_current_page(GTK_NOTEBOOK(tabs->GetHandle()), page);
    else
        tabs->SetSelection(static_cast<size_t>(page));
    return true;
}

bool ClickCell(plat::CSpreadSheet* grid, int col, int row) {
    if (!Reachable(grid, "grid"))
        return false;
    wxGrid* g = grid->GetSheetGrid(grid->GetActiveSheet());
    if (!g || row < 1 || col < 1 || row > g->GetNumberRows() || col > g->GetNumberCols()) {
        ADD_FAILURE() << Describe(grid) << " has no cell " << col << "," << row;
        return false;
    }
    g->MakeCellVisible(row - 1, col - 1);
    // The window that shows the cell: the main one or one of the frozen rows' and columns'.
    wxGridWindow* cellWindow = g->CellToGridWindow(row - 1, col - 1);
    wxWindow* window = nullptr;
    for (wxWindow* w : {g->GetGridWindow(), g->GetFrozenCornerGridWindow(), g->GetFrozenRowGridWindow(),
                        g->GetFrozenColGridWindow()}) {
        if (w && static_cast<const void*>(w) == static_cast<const void*>(cellWindow))
            window = w;
    }
    const wxRect cell = g->CellToRect(row - 1, col - 1);
    const wxPoint centre =
        g->CalcGridWindowScrolledPosition(cell.GetPosition() + cell.GetSize() / 2, cellWindow);
    if (!window || cell.width <= 0 || cell.height <= 0 || !wxRect(window->GetClientSize()).Contains(centre)) {
        ADD_FAILURE() << "cell " << col << "," << row << " of " << Describe(grid) << " is not on screen";
        return false;
    }
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(centre);
        mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
        mouse.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(mouse);
    }
    return true;
}

void PressEscape(wxDialog* dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* target = focus && wxGetTopLevelParent(focus) == dialog ? focus : dialog;
    key.SetEventObject(target);
    target->HandleWindowEvent(key);
}

std::vector<wxString> TabTexts(wxBookCtrlBase* tabs) {
    std::vector<wxString> out;
    for (size_t i = 0; tabs && i < tabs->GetPageCount(); ++i)
        out.push_back(tabs->GetPageText(i));
    return out;
}

std::vector<wxString> Entries(wxWindow* list) {
    std::vector<wxString> out;
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(list)) {
        for (unsigned i = 0; i < items->GetCount(); ++i)
            out.push_back(items->GetString(i));
    }
    return out;
}

} // namespace suitetest

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

namespace suitetest {
namespace {

void FindCutTexts(wxWindow* window, std::vector<std::string>& problems) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        const bool text = dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                          dynamic_cast<wxRadioButton*>(child);
        const bool button = !text && dynamic_cast<wxButton*>(child);
        if ((text || button) && !child->GetLabel().empty()) {
            const wxSize has = child->GetSize();
            wxSize needs = child->GetBestSize();
            GtkWidget* widget = child->GetHandle();
            // A label the toolkit wraps needs the height of its lines at the width it has.
            if (GTK_IS_LABEL(widget) && gtk_label_get_line_wrap(GTK_LABEL(widget))) {
                int natural = 0;
                gtk_widget_get_preferred_width(widget, &needs.x, &natural);
                gtk_widget_get_preferred_height_for_width(widget, has.x, &needs.y, &natural);
            }
            if (has.x < needs.x || (text && has.y < needs.y))
                problems.push_back(Describe(child) + " shows in " + Text(wxRect(has)) + " what needs " +
                                   Text(wxRect(needs)));
        }
        FindCutTexts(child, problems);
    }
}

// The list's window of rows and its window of column titles.
wxWindow* ListPart(wxListCtrl* list, bool titles) {
    const void* part =
        titles ? static_cast<const void*>(list->m_headerWin) : static_cast<const void*>(list->m_mainWin);
    for (wxWindow* child : list->GetChildren())
        if (static_cast<const void*>(child) == part)
            return child;
    return nullptr;
}

void ClickAt(wxWindow* window, const wxPoint& at) {
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
        mouse.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(mouse);
    }
}

} // namespace

std::vector<std::string> CutTexts(wxWindow* top) {
    std::vector<std::string> problems;
    if (top)
        FindCutTexts(top, problems);
    return problems;
}

bool Spin(wxSpinButton* spin, int steps) {
    if (!Reachable(spin, "spin button"))
        return false;
    if (!GTK_IS_SPIN_BUTTON(spin->GetHandle())) {
        ADD_FAILURE() << Describe(spin) << " has no arrows to press";
        return false;
    }
    for (int i = 0; i < std::abs(steps); ++i)
        gtk_spin_button_spin(GTK_SPIN_BUTTON(spin->GetHandle()),
                             steps > 0 ? GTK_SPIN_STEP_FORWARD : GTK_SPIN_STEP_BACKWARD, 1.0);
    return true;
}

bool HoldSpin(wxSpinButton* spin, int delta) {
    if (!Reachable(spin, "spin button"))
        return false;
    if (!GTK_IS_SPIN_BUTTON(spin->GetHandle())) {
        ADD_FAILURE() << Describe(spin) << " has no arrows to hold";
        return false;
    }
    gtk_spin_button_spin(GTK_SPIN_BUTTON(spin->GetHandle()), GTK_SPIN_USER_DEFINED, delta);
    return true;
}

bool ClickColumnTitle(wxListCtrl* list, int column) {
    if (!Reachable(list, "list"))
        return false;
    wxWindow* titles = ListPart(list, true);
    if (!titles || !titles->IsShown() || column < 0 || column >= list->GetColumnCount()) {
        ADD_FAILURE() << Describe(list) << " shows no title of column " << column;
        return false;
    }
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += list->GetColumnWidth(c);
    const int width = list->GetColumnWidth(column);
    // The middle of the title, clear of the borders a press would drag; scrolled as the list is.
    int x = left + width / 2;
    list->CalcScrolledPosition(x, 0, &x, nullptr);
    if (width < 8 || x < 0 || x >= titles->GetClientSize().x) {
        ADD_FAILURE() << "the title of column " << column << " of " << Describe(list) << " is not on screen";
        return false;
    }
    ClickAt(titles, wxPoint(x, titles->GetClientSize().y / 2));
    return true;
}

bool ClickItemCheckBox(wxListCtrl* list, long row) {
    if (!Reachable(list, "list"))
        return false;
    wxWindow* rows = ListPart(list, false);
    if (!rows || !list->HasCheckBoxes() || row < 0 || row >= list->GetItemCount()) {
        ADD_FAILURE() << Describe(list) << " has no check box in row " << row;
        return false;
    }
    list->EnsureVisible(row);
    // A list lays out rows added or changed when the program next goes idle, before a user could click.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    wxRect item;
    list->GetItemRect(row, item);
    // The toolkit's list draws the box at the start of the row, a few pixels in.
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(rows);
    int x = 5 + box.x / 2;
    list->CalcScrolledPosition(x, 0, &x, nullptr);
    // The row's place is given in the list's own window, the rows' window lies under the titles.
    const wxPoint at(x, item.y + item.height / 2 - rows->GetPosition().y);
    if (!wxRect(rows->GetClientSize()).Contains(at)) {
        ADD_FAILURE() << "the check box of row " << row << " of " << Describe(list) << " is not on screen";
        return false;
    }
    const bool was = list->IsItemChecked(row);
    ClickAt(rows, at);
    if (list->IsItemChecked(row) == was) {
        ADD_FAILURE() << "a click missed the check box of row " << row << " of " << Describe(list);
        return false;
    }
    return true;
}

bool ClickTreeItemCheckBox(wxTreeCtrl* tree, const wxTreeItemId& item) {
    if (!Reachable(tree, "tree"))
        return false;
    if (!item.IsOk()) {
        ADD_FAILURE() << "no such item in " << Describe(tree);
        return false;
    }
    tree->EnsureVisible(item);
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    wxRect line;
    if (!tree->GetBoundingRect(item, line)) {
        ADD_FAILURE() << "item \"" << tree->GetItemText(item).utf8_string() << "\" of " << Describe(tree)
                      << " is not on screen";
        return false;
    }
    const int y = line.y + line.height / 2;
    for (int x = 0; x < tree->GetClientSize().x; ++x) {
        int flags = 0;
        if (tree->HitTest(wxPoint(x, y), flags) == item && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
            ClickAt(tree, wxPoint(x, y));
            return true;
        }
    }
    ADD_FAILURE() << "item \"" << tree->GetItemText(item).utf8_string() << "\" of " << Describe(tree)
                  << " shows no check box";
    return false;
}

bool Type(wxComboBox* box, const wxString& text) {
    if (!Reachable(box, "combo box"))
        return false;
    if (!box->IsEditable()) {
        ADD_FAILURE() << Describe(box) << " takes no typing";
        return false;
    }
    box->SetFocus();
    box->SetValue(text);
    return true;
}

bool WaitFor(const std::function<bool()>& done, int limitMs) {
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() >= limitMs)
            return false;
        // The events of the loop that runs now, dispatched from here: a loop of our own would swallow the
        // request of a dialog ending meanwhile to leave its loop.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        else if (wxTheApp)
            wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return true;
}

} // namespace suitetest
