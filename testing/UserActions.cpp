#include "testing/UserActions.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/scrolwin.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/vlbox.h>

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

void Activate(GtkWindow* window);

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
    // A modal dialog shuts out every window of its group but its own: a click or key there goes nowhere.
    GtkWidget* widget = control->GetHandle();
    GtkWidget* shell = gtk_widget_get_toplevel(widget);
    GtkWidget* grab = gtk_window_group_get_current_grab(
        gtk_window_get_group(GTK_IS_WINDOW(shell) ? GTK_WINDOW(shell) : nullptr));
    if (grab && grab != widget && !gtk_widget_is_ancestor(widget, grab)) {
        ADD_FAILURE() << Describe(control) << " is shut out by a modal window";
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
    // The mouse's press gives the button the focus (taking it from the control that had it), unless the
    // button keeps out of the focus.
    if (gtk_widget_get_can_focus(button) && gtk_widget_get_focus_on_click(button)) {
        if (wxWindow* top = wxGetTopLevelParent(control); top && GTK_IS_WINDOW(top->GetHandle()))
            Activate(GTK_WINDOW(top->GetHandle()));
        gtk_widget_grab_focus(button);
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
    return ClickCell(grid, col, row, wxMOD_NONE);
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

namespace {

// Presses and releases the left mouse button at a point of a window, as the display delivers a click.
void ClickAt(wxWindow* window, const wxPoint& point, int modifiers = wxMOD_NONE) {
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(point);
        mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
        mouse.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        mouse.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        mouse.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(mouse);
    }
}

// The display's key for a wx key code or a character; 0 when there is none.
guint KeyvalOf(int key) {
    static const struct {
        int wx;
        guint gdk;
    } named[] = {
        {WXK_RETURN, GDK_KEY_Return},      {WXK_TAB, GDK_KEY_Tab},       {WXK_ESCAPE, GDK_KEY_Escape},
        {WXK_BACK, GDK_KEY_BackSpace},     {WXK_DELETE, GDK_KEY_Delete}, {WXK_UP, GDK_KEY_Up},
        {WXK_DOWN, GDK_KEY_Down},          {WXK_LEFT, GDK_KEY_Left},     {WXK_RIGHT, GDK_KEY_Right},
        {WXK_HOME, GDK_KEY_Home},          {WXK_END, GDK_KEY_End},       {WXK_PAGEUP, GDK_KEY_Page_Up},
        {WXK_PAGEDOWN, GDK_KEY_Page_Down}, {WXK_INSERT, GDK_KEY_Insert}};
    for (const auto& n : named) {
        if (n.wx == key)
            return n.gdk;
    }
    if (key >= WXK_F1 && key <= WXK_F24)
        return GDK_KEY_F1 + static_cast<guint>(key - WXK_F1);
    if (key < 32 || (key >= WXK_START && key <= WXK_SPECIAL20))
        return 0;
    return gdk_unicode_to_keyval(static_cast<guint32>(key));
}

// Lets the toolkit and the program handle what is pending, as they do between two keys the user presses.
void Settle() {
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 1000 && gtk_events_pending(); ++i)
            gtk_main_iteration_do(FALSE);
        if (!wxTheApp || !wxTheApp->HasPendingEvents())
            break;
        wxTheApp->ProcessPendingEvents();
    }
}

// What the display tells a top-level window when the user makes it the active one: it then shows its
// focus and raises focus events as the focus moves between its controls.
void Activate(GtkWindow* window) {
    if (gtk_window_is_active(window))
        return;
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(gdkWindow));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = TRUE;
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// The control gets the keyboard: its window becomes the active one and the control the focus, unless a part
// of it (an open cell editor) has it already.
void FocusFor(wxWindow* control) {
    wxWindow* top = wxGetTopLevelParent(control);
    if (top && top->GetHandle() && gtk_widget_get_window(top->GetHandle())) {
        GtkWindow* window = GTK_WINDOW(top->GetHandle());
        Activate(window);
        GtkWidget* focus = gtk_window_get_focus(window);
        GtkWidget* widget = control->GetHandle();
        if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget))) {
            Settle();
            return;
        }
    }
    control->SetFocus();
    Settle();
}

// Chooses an item of a popup menu shown for a window, as soon as the menu is on screen and waits for the
// user: the toolkit runs the menu until it is closed, so the choice is made from within, before anything
// else the display sends (another program on the display may take the pointer from a menu left waiting).
class PopupChoice {
public:
    PopupChoice(wxWindow* window, int id) : m_window(window), m_id(id) {
        m_window->Bind(wxEVT_MENU_OPEN, &PopupChoice::OnOpen, this);
    }
    ~PopupChoice() {
        if (m_source)
            g_source_remove(m_source);
        m_window->Unbind(wxEVT_MENU_OPEN, &PopupChoice::OnOpen, this);
    }
    PopupChoice(const PopupChoice&) = delete;
    PopupChoice& operator=(const PopupChoice&) = delete;

    bool opened = false;
    bool chosen = false;
    std::string problem;

private:
    void OnOpen(wxMenuEvent& event) {
        event.Skip();
        if (m_menu || !event.IsPopup() || !event.GetMenu())
            return;
        opened = true;
        m_menu = event.GetMenu();
        m_source = g_idle_add_full(G_PRIORITY_HIGH, &PopupChoice::Choose, this, nullptr);
    }

    static gboolean Choose(gpointer data) {
        auto* self = static_cast<PopupChoice*>(data);
        self->m_source = 0;
        self->ChooseNow();
        self->m_menu = nullptr;
        return G_SOURCE_REMOVE;
    }

    void ChooseNow() {
        // A menu that lost the pointer has closed: the user opens it again.
        if (!gtk_widget_get_visible(m_menu->m_menu))
            return;
        wxMenuItem* item = m_menu->FindItem(m_id);
        if (!item || item->IsSeparator() || item->IsSubMenu())
            problem = "the menu holds no item " + std::to_string(m_id);
        else if (!item->IsEnabled())
            problem = "the menu item \"" + item->GetItemLabelText().utf8_string() + "\" is disabled";
        if (!problem.empty()) {
            gtk_menu_shell_cancel(GTK_MENU_SHELL(m_menu->m_menu));
            return;
        }
        // What the mouse button's release over the item does: the menu closes and the item is activated.
        GtkWidget* widget = item->GetMenuItem();
        chosen = true;
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(gtk_widget_get_parent(widget)), widget, TRUE);
    }

    wxWindow* m_window;
    int m_id;
    wxMenu* m_menu = nullptr;
    guint m_source = 0;
};

// Presses and releases a key in the window of `control`, as the display delivers it: to the window, which
// passes it to the widget that has its keyboard focus.
bool SendKey(wxWindow* control, int key, int modifiers = wxMOD_NONE) {
    wxWindow* top = wxGetTopLevelParent(control);
    GdkWindow* window = top && top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    const guint keyval = KeyvalOf(key);
    if (!window || keyval == 0) {
        ADD_FAILURE() << "key " << key << " cannot be pressed in " << Describe(control);
        return false;
    }
    GdkDisplay* display = gdk_window_get_display(window);
    GdkKeymapKey* entries = nullptr;
    gint count = 0;
    guint16 keycode = 0;
    guint8 group = 0;
    guint state = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &entries, &count) &&
        count > 0) {
        keycode = static_cast<guint16>(entries[0].keycode);
        group = static_cast<guint8>(entries[0].group);
        state = entries[0].level == 1 ? GDK_SHIFT_MASK : 0;
    }
    if (modifiers & wxMOD_CONTROL)
        state |= GDK_CONTROL_MASK;
    if (modifiers & wxMOD_SHIFT)
        state |= GDK_SHIFT_MASK;
    if (modifiers & wxMOD_ALT)
        state |= GDK_MOD1_MASK;
    g_free(entries);
    const gunichar ch = gdk_keyval_to_unicode(keyval);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        event->key.group = group;
        gchar text[7] = {};
        if (ch >= 32 && type == GDK_KEY_PRESS)
            g_unichar_to_utf8(ch, text);
        event->key.string = g_strdup(text);
        event->key.length = static_cast<gint>(strlen(text));
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    return true;
}

} // namespace

bool TypeKeys(wxWindow* control, const wxString& text) {
    for (const wxUniChar ch : text) {
        if (!PressKey(control, static_cast<int>(ch.GetValue())))
            return false;
    }
    return true;
}

bool PressKey(wxWindow* control, int key) {
    return PressKey(control, key, wxMOD_NONE);
}

bool PressKey(wxWindow* control, int key, int modifiers) {
    if (!Reachable(control, "control"))
        return false;
    FocusFor(control);
    const bool sent = SendKey(control, key, modifiers);
    Settle();
    return sent;
}

bool HasFocus(wxWindow* control) {
    wxWindow* top = control ? wxGetTopLevelParent(control) : nullptr;
    if (!top || !GTK_IS_WINDOW(top->GetHandle()))
        return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    return focus && (focus == control->GetHandle() || gtk_widget_is_ancestor(focus, control->GetHandle()));
}

bool TypeInCell(plat::CSpreadSheet* grid, int col, int row, const wxString& text) {
    if (!ClickCell(grid, col, row))
        return false;
    // The click gave the grid the focus; the first key opens the cell's editor, which has the keys from then
    // on.
    wxGrid* g = grid->GetSheetGrid(grid->GetActiveSheet());
    auto target = [g]() -> wxWindow* {
        if (!g->IsCellEditControlShown())
            return g->GetGridWindow();
        wxGridCellEditor* editor = g->GetCellEditor(g->GetGridCursorRow(), g->GetGridCursorCol());
        wxWindow* control = editor ? editor->GetControl() : nullptr;
        if (editor)
            editor->DecRef();
        return control ? control : g->GetGridWindow();
    };
    for (const wxUniChar ch : text) {
        if (!PressKey(target(), static_cast<int>(ch.GetValue())))
            return false;
    }
    return PressKey(target(), WXK_RETURN);
}

namespace {

// The window of the grid's shown sheet that draws a cell (from 1), scrolled into view first, and the cell's
// centre in it; false, with a test failure, when the user could not reach the cell.
bool CellOnScreen(plat::CSpreadSheet* grid, int col, int row, wxWindow*& window, wxPoint& centre) {
    if (!Reachable(grid, "grid"))
        return false;
    wxGrid* g = grid->GetSheetGrid(grid->GetActiveSheet());
    if (!g || row < 1 || col < 1 || row > g->GetNumberRows() || col > g->GetNumberCols()) {
        ADD_FAILURE() << Describe(grid) << " has no cell " << col << "," << row;
        return false;
    }
    g->MakeCellVisible(row - 1, col - 1);
    wxGridWindow* cellWindow = g->CellToGridWindow(row - 1, col - 1);
    window = nullptr;
    for (wxWindow* w : {g->GetGridWindow(), g->GetFrozenCornerGridWindow(), g->GetFrozenRowGridWindow(),
                        g->GetFrozenColGridWindow()}) {
        if (w && static_cast<const void*>(w) == static_cast<const void*>(cellWindow))
            window = w;
    }
    const wxRect cell = g->CellToRect(row - 1, col - 1);
    centre = g->CalcGridWindowScrolledPosition(cell.GetPosition() + cell.GetSize() / 2, cellWindow);
    if (!window || cell.width <= 0 || cell.height <= 0 || !wxRect(window->GetClientSize()).Contains(centre)) {
        ADD_FAILURE() << "cell " << col << "," << row << " of " << Describe(grid) << " is not on screen";
        return false;
    }
    return true;
}

// Presses and releases the right mouse button at a point of a window, as the display delivers the click.
void RightClickAt(wxWindow* window, const wxPoint& point) {
    for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(point);
        mouse.m_rightDown = type == wxEVT_RIGHT_DOWN;
        mouse.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(mouse);
    }
}

} // namespace

bool ClickCell(plat::CSpreadSheet* grid, int col, int row, int modifiers) {
    wxWindow* window = nullptr;
    wxPoint centre;
    if (!CellOnScreen(grid, col, row, window, centre))
        return false;
    ClickAt(window, centre, modifiers);
    return true;
}

bool ChooseCellMenuItem(plat::CSpreadSheet* grid, int col, int row, int id) {
    wxWindow* window = nullptr;
    wxPoint centre;
    if (!CellOnScreen(grid, col, row, window, centre))
        return false;
    // The menu is the grid's owner's, which the menu's events reach first.
    PopupChoice choice(grid->GetParent() ? grid->GetParent() : grid, id);
    // A menu that cannot have the pointer (another program on the display holds it) does not open; the
    // user clicks again.
    for (int attempt = 0; attempt < 50 && !choice.chosen && choice.problem.empty(); ++attempt) {
        if (attempt > 0)
            wxMilliSleep(20);
        gdk_display_sync(gdk_display_get_default());
        Settle();
        RightClickAt(window, centre);
    }
    gdk_display_sync(gdk_display_get_default());
    Settle();
    if (!choice.opened) {
        ADD_FAILURE() << "a right click on cell " << col << "," << row << " of " << Describe(grid)
                      << " opened no menu";
        return false;
    }
    if (!choice.problem.empty()) {
        ADD_FAILURE() << choice.problem;
        return false;
    }
    if (!choice.chosen) {
        ADD_FAILURE() << "the menu of " << Describe(grid) << " closed before its item was chosen";
        return false;
    }
    return true;
}

bool ClickItem(wxVListBox* list, int index) {
    if (!Reachable(list, "list"))
        return false;
    if (index < 0 || static_cast<size_t>(index) >= list->GetItemCount()) {
        ADD_FAILURE() << Describe(list) << " has no entry " << index;
        return false;
    }
    if (!list->IsRowVisible(static_cast<size_t>(index)))
        list->ScrollToRow(static_cast<size_t>(index));
    const wxRect item = list->GetItemRect(static_cast<size_t>(index));
    const wxPoint centre = item.GetPosition() + item.GetSize() / 2;
    if (item.IsEmpty() || !wxRect(list->GetClientSize()).Contains(centre)) {
        ADD_FAILURE() << "entry " << index << " of " << Describe(list) << " is not on screen";
        return false;
    }
    ClickAt(list, centre);
    return true;
}

bool PickColour(wxDialog* colourDialog, const wxColour& colour) {
    GtkWidget* widget = colourDialog ? colourDialog->GetHandle() : nullptr;
    const GdkRGBA rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
    if (widget && GTK_IS_COLOR_CHOOSER(widget)) {
        gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(widget), &rgba);
        return true;
    }
    // The toolkit still shows the older colour selection dialog here.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (widget && GTK_IS_COLOR_SELECTION_DIALOG(widget)) {
        GtkWidget* selection =
            gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(widget));
        gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &rgba);
        return true;
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    ADD_FAILURE() << "no colour dialog to pick a colour in";
    return false;
}

bool ClickTreeCheck(wxTreeCtrl* tree, const wxTreeItemId& item) {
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

bool ClickListItem(wxListCtrl* list, long index) {
    if (!Reachable(list, "list"))
        return false;
    if (index < 0 || index >= list->GetItemCount()) {
        ADD_FAILURE() << Describe(list) << " has no row " << index;
        return false;
    }
    list->EnsureVisible(index);
    wxRect rect;
    list->GetItemRect(index, rect, wxLIST_RECT_LABEL);
    const wxPoint centre = rect.GetPosition() + rect.GetSize() / 2;
    // The rows are drawn in a window of their own below the column headers; the click lands there.
    wxWindow* rows = list;
    for (wxWindow* child : list->GetChildren()) {
        if (child->IsShown() && child->GetRect().Contains(centre))
            rows = child;
    }
    const wxPoint at = rows == list ? centre : centre - rows->GetPosition();
    int flags = 0;
    if (rect.IsEmpty() || list->HitTest(at, flags) != index) {
        ADD_FAILURE() << "row " << index << " of " << Describe(list) << " is not on screen";
        return false;
    }
    ClickAt(rows, at);
    return true;
}

bool PressCloseBox(wxWindow* window) {
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    GdkWindow* shown = top && top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    if (!shown || !top->IsShown()) {
        ADD_FAILURE() << "no window on screen to close";
        return false;
    }
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(shown));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
    return true;
}

bool Spin(wxWindow* spin, int steps) {
    if (!Reachable(spin, "spin control"))
        return false;
    if (!GTK_IS_SPIN_BUTTON(spin->GetHandle())) {
        ADD_FAILURE() << Describe(spin) << " is not a spin control";
        return false;
    }
    for (int i = 0; i < std::abs(steps); ++i)
        gtk_spin_button_spin(GTK_SPIN_BUTTON(spin->GetHandle()),
                             steps > 0 ? GTK_SPIN_STEP_FORWARD : GTK_SPIN_STEP_BACKWARD, 0);
    return true;
}

bool ChooseMenuItem(wxWindow* opener, int id) {
    if (!Reachable(opener, "menu button"))
        return false;
    wxWindow* top = wxGetTopLevelParent(opener);
    PopupChoice choice(top ? top : opener, id);
    // A menu that cannot have the pointer (another program on the display holds it) does not open; the
    // user clicks again.
    for (int attempt = 0; attempt < 50 && !choice.chosen && choice.problem.empty(); ++attempt) {
        if (attempt > 0)
            wxMilliSleep(20);
        gdk_display_sync(gdk_display_get_default());
        Settle();
        // A button the mouse presses takes the focus first, unless it keeps out of the focus.
        GtkWidget* widget = FindButton(opener->GetHandle());
        if (widget && gtk_widget_get_can_focus(widget) && gtk_widget_get_focus_on_click(widget))
            gtk_widget_grab_focus(widget);
        if (!Click(opener))
            return false;
    }
    // What the display sends as the menu lets the pointer and keyboard go arrives before the user goes on.
    gdk_display_sync(gdk_display_get_default());
    Settle();
    if (!choice.opened) {
        ADD_FAILURE() << Describe(opener) << " opened no menu";
        return false;
    }
    if (!choice.problem.empty()) {
        ADD_FAILURE() << choice.problem;
        return false;
    }
    if (!choice.chosen) {
        ADD_FAILURE() << "the menu of " << Describe(opener) << " closed before its item was chosen";
        return false;
    }
    return true;
}

bool ChooseMenuBarItem(wxFrame* frame, int id) {
    if (!Reachable(frame, "window"))
        return false;
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenu* menu = nullptr;
    wxMenuItem* item = bar ? bar->FindItem(id, &menu) : nullptr;
    if (!item || !menu || item->IsSeparator() || item->IsSubMenu()) {
        ADD_FAILURE() << "the menu bar of " << Describe(frame) << " holds no item " << id;
        return false;
    }
    menu->UpdateUI(frame->GetEventHandler());
    if (!item->IsEnabled()) {
        ADD_FAILURE() << "the menu item \"" << item->GetItemLabelText().utf8_string() << "\" is disabled";
        return false;
    }
    gtk_menu_item_activate(GTK_MENU_ITEM(item->GetMenuItem()));
    return true;
}

bool ChooseFile(wxDialog* fileDialog, const wxString& path) {
    auto* files = dynamic_cast<wxFileDialog*>(fileDialog);
    if (!files) {
        ADD_FAILURE() << (fileDialog ? Describe(fileDialog) : std::string("no dialog"))
                      << " is no file dialog";
        return false;
    }
    files->SetPath(path);
    for (int round = 0; round < 100 && files->GetPath() != path; ++round) {
        Settle();
        if (files->GetPath() != path)
            wxMilliSleep(10);
    }
    if (files->GetPath() != path) {
        ADD_FAILURE() << "the file dialog did not take " << path.utf8_string();
        return false;
    }
    return true;
}

bool WaitUntilClosed(wxDialog* dialog, int limitMs) {
    if (WaitFor([dialog] { return !dialog->IsModal(); }, limitMs))
        return true;
    ADD_FAILURE() << Describe(dialog) << " did not close within " << limitMs << " ms";
    return false;
}

bool ChooseInList(wxOwnerDrawnComboBox* combo, int index) {
    if (!Reachable(combo, "list"))
        return false;
    if (index < 0 || static_cast<unsigned>(index) >= combo->GetCount()) {
        ADD_FAILURE() << Describe(combo) << " has no entry " << index;
        return false;
    }
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(index);
    event.SetString(combo->GetString(static_cast<unsigned>(index)));
    combo->HandleWindowEvent(event);
    return true;
}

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

} // namespace

std::vector<std::string> CutTexts(wxWindow* top) {
    std::vector<std::string> problems;
    if (top)
        FindCutTexts(top, problems);
    return problems;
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

namespace {

gboolean OnWatchedDraw(GtkWidget*, cairo_t*, gpointer watch) {
    (*static_cast<std::function<void()>*>(watch))();
    return FALSE;
}

} // namespace

DrawWatch::DrawWatch(wxWindow* control, std::function<void()> onDraw)
    : m_control(control), m_onDraw(std::move(onDraw)) {
    if (m_control && m_control->GetHandle())
        m_signal =
            g_signal_connect_after(m_control->GetHandle(), "draw", G_CALLBACK(OnWatchedDraw), &m_onDraw);
}

DrawWatch::~DrawWatch() {
    if (m_signal && m_control && m_control->GetHandle())
        g_signal_handler_disconnect(m_control->GetHandle(), m_signal);
}

wxDialog* ShownModelessDialog(const wxString& title) {
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsShown() && !dialog->IsModal() &&
                                                         dialog->GetTitle() == title && dialog->GetHandle() &&
                                                         gtk_widget_get_mapped(dialog->GetHandle()))
            return dialog;
    return nullptr;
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
