#include "Platform/ModelessWindow.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace plat {

void ReachableBesideModal(wxTopLevelWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget))
        return;
    // A modal dialog's grab holds within its window group: a group of its own keeps the window out of it.
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_unref(group);
}

} // namespace plat
