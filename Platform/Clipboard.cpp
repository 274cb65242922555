/*
 * Counts clipboard changes in one process-wide counter, which each ClipboardOffer compares with
 * the count of its last ask to decide whether its kept answer still holds.
 */
#include "Platform/Clipboard.h"

#include <gtk/gtk.h>

#include <wx/clipbrd.h>

namespace plat {
namespace {

// Starts at 1 because 0 is reserved for "cannot be known".
unsigned g_changes = 1;

void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer) {
    ++g_changes;
}

// Listens to the display's announcements once; false where it makes none.
bool Announced() {
    // A static initialiser runs once, so the handler is connected once; a false result is kept as
    // well.
    static const bool announced = [] {
        GdkDisplay* display = gdk_display_get_default();
        if (!display || !gdk_display_supports_selection_notification(display))
            return false;
        g_signal_connect(gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD), "owner-change",
                         G_CALLBACK(OnOwnerChange), nullptr);
        return true;
    }();
    return announced;
}

} // namespace

unsigned ClipboardChanges() {
    return Announced() ? g_changes : 0;
}

void ClipboardWritten() {
    ++g_changes;
}

ClipboardOffer::ClipboardOffer(std::vector<wxDataFormat> formats) : m_formats(std::move(formats)) {}

bool ClipboardOffer::Offered() {
    const unsigned changes = ClipboardChanges();
    if (changes != 0 && changes == m_changes)
        return m_offered;
    wxClipboardLocker lock;
    // Nothing is stored when the clipboard cannot be opened, so the next call tries again.
    if (!lock)
        return false;
    m_offered = false;
    for (const wxDataFormat& format : m_formats) {
        if (wxTheClipboard->IsSupported(format)) {
            m_offered = true;
            break;
        }
    }
    // Stores the count read before asking, so a change counted meanwhile causes a new ask.
    m_changes = changes;
    return m_offered;
}

} // namespace plat
