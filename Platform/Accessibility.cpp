/*
 * Answers accessibility questions about windows and forwards the answers to ATK. A window is asked
 * with WM_GETOBJECT; its answer is an object pointer carrying one reference, packed by
 * LresultFromObject and unpacked once by ObjectFromLresult. When a window answers 0,
 * AccessibleObjectFromWindow falls back to a StdAccessible, which reads the window live through a
 * weak reference. NotifyWinEvent asks the same way but without that fallback, then copies texts,
 * role and states to the widget being read.
 */
#include "Platform/Accessibility.h"

#include "Platform/Messages.h"
#include "Platform/Window.h"

#include <gtk/gtk.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace {

// The type has to be tested too: a default VARIANT is VT_EMPTY with lVal 0, which equals
// CHILDID_SELF.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// A window's own accessible object: one simple element, the window itself.
class StdAccessible final : public IAccessible {
public:
    StdAccessible(wxWindow* window, LONG objectId) : m_window(window), m_objectId(objectId) {}

    HRESULT QueryInterface(AccInterface iid, void** object) override {
        if (!object)
            return E_POINTER;
        // The other three ids all get the same pointer. It must be stored as an IAccessible*,
        // because callers cast the void* straight back to that type.
        if (iid == AccInterface::Other) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IAccessible*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // Kept in a local because the member is gone once the object has deleted itself.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // QueryInterface grants Dispatch, but calls by name are not supported: these four answer
    // E_NOTIMPL and clear what they were given to fill.
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count)
            *count = 0;
        return E_NOTIMPL;
    }
    HRESULT GetTypeInfo(UINT, DWORD, void** info) override {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames() override { return E_NOTIMPL; }
    HRESULT Invoke() override { return E_NOTIMPL; }

    HRESULT get_accParent(IAccessible** parent) override {
        if (!parent)
            return E_INVALIDARG;
        *parent = nullptr;
        return S_FALSE;
    }
    HRESULT get_accChildCount(LONG* count) override {
        if (!count)
            return E_INVALIDARG;
        *count = 0;
        return S_OK;
    }
    HRESULT get_accChild(VARIANT, IAccessible** object) override {
        if (object)
            *object = nullptr;
        return E_INVALIDARG;
    }
    HRESULT get_accName(VARIANT child, AccText* name) override {
        // The lambda may use m_window without a test, since Text runs it only after Check has
        // found the window alive.
        return Text(child, name, [this] { return m_window->GetLabel(); });
    }
    HRESULT get_accValue(VARIANT child, AccText* value) override {
        return Text(child, value, [] { return wxString(); });
    }
    HRESULT get_accDescription(VARIANT child, AccText* description) override {
        return Text(child, description, [] { return wxString(); });
    }
    HRESULT get_accRole(VARIANT child, VARIANT* role) override {
        // Objects made for an id other than OBJID_CLIENT take the window role.
        if (HRESULT hr = Check(child, role); hr != S_OK)
            return hr;
        *role = ChildVariant(m_objectId == OBJID_CLIENT ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_WINDOW);
        return S_OK;
    }
    HRESULT get_accState(VARIANT child, VARIANT* state) override {
        if (HRESULT hr = Check(child, state); hr != S_OK)
            return hr;
        LONG bits = STATE_SYSTEM_FOCUSABLE;
        // Focus in a child window does not count; the window itself must hold it.
        if (wxWindow::FindFocus() == m_window.get())
            bits |= STATE_SYSTEM_FOCUSED;
        *state = ChildVariant(bits);
        return S_OK;
    }
    HRESULT get_accHelp(VARIANT, AccText* help) override {
        if (help)
            help->reset();
        return S_FALSE;
    }
    HRESULT get_accHelpTopic(AccText* helpFile, VARIANT, LONG* topic) override {
        if (helpFile)
            helpFile->reset();
        if (topic)
            *topic = 0;
        return S_FALSE;
    }
    HRESULT get_accKeyboardShortcut(VARIANT, AccText* shortcut) override {
        if (shortcut)
            shortcut->reset();
        return S_FALSE;
    }
    // The result is emptied before the window is tested, so a caller that ignores the code reads
    // VT_EMPTY rather than a stale child.
    HRESULT get_accFocus(VARIANT* focus) override {
        if (!focus)
            return E_INVALIDARG;
        *focus = VARIANT();
        if (!m_window)
            return CO_E_OBJNOTCONNECTED;
        if (wxWindow::FindFocus() != m_window.get())
            return S_FALSE;
        *focus = ChildVariant(CHILDID_SELF);
        return S_OK;
    }
    HRESULT get_accSelection(VARIANT* selection) override {
        if (selection)
            *selection = VARIANT();
        return S_FALSE;
    }
    HRESULT get_accDefaultAction(VARIANT, AccText* action) override {
        if (action)
            action->reset();
        return S_FALSE;
    }
    HRESULT accSelect(LONG flags, VARIANT child) override {
        if (!m_window)
            return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child))
            return E_INVALIDARG;
        // Only the focus flag has an effect; other flags are accepted and still give S_OK.
        if (flags & SELFLAG_TAKEFOCUS)
            m_window->SetFocus();
        return S_OK;
    }
    HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!left || !top || !width || !height)
            return E_INVALIDARG;
        if (!m_window)
            return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child))
            return E_INVALIDARG;
        const wxRect r = Screen();
        *left = r.x;
        *top = r.y;
        *width = r.width;
        *height = r.height;
        return S_OK;
    }
    HRESULT accNavigate(LONG, VARIANT, VARIANT* end) override {
        // A window's own object has no siblings or children to move to.
        if (end)
            *end = VARIANT();
        return S_FALSE;
    }
    HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
        if (!child)
            return E_INVALIDARG;
        *child = VARIANT();
        if (!m_window)
            return CO_E_OBJNOTCONNECTED;
        // The point is in screen coordinates, like the rectangle. The right and bottom edges are
        // outside: x 10 with width 100 covers 10 to 109.
        if (!Screen().Contains(x, y))
            return S_FALSE;
        *child = ChildVariant(CHILDID_SELF);
        return S_OK;
    }
    HRESULT accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT put_accName(VARIANT, const wxString&) override { return E_NOTIMPL; }
    HRESULT put_accValue(VARIANT, const wxString&) override { return E_NOTIMPL; }

private:
    ~StdAccessible() override = default;

    // The common gate for questions about a child. S_OK means that out can be written, the window
    // still exists and the child is the window itself; on a failure out is left untouched.
    template <typename Out> HRESULT Check(const VARIANT& child, Out* out) const {
        if (!out)
            return E_INVALIDARG;
        if (!m_window)
            return CO_E_OBJNOTCONNECTED;
        return IsSelf(child) ? S_OK : E_INVALIDARG;
    }
    // An empty text is returned as nullopt, still with S_OK, so the value and description of this
    // object read as "no text".
    template <typename Read> HRESULT Text(const VARIANT& child, AccText* out, Read read) const {
        if (HRESULT hr = Check(child, out); hr != S_OK)
            return hr;
        const wxString text = read();
        if (text.empty())
            out->reset();
        else
            *out = text;
        return S_OK;
    }
    wxRect Screen() const {
        // Callers must have tested m_window first. The client area has its own origin and size,
        // without borders and the like; other ids give the rectangle of the whole window.
        if (m_objectId != OBJID_CLIENT)
            return m_window->GetScreenRect();
        return wxRect(m_window->ClientToScreen(wxPoint(0, 0)), m_window->GetClientSize());
    }

    // Clients can hold references after the window is destroyed. The weak reference then turns
    // null and the methods that need the window answer CO_E_OBJNOTCONNECTED.
    wxWeakRef<wxWindow> m_window;
    LONG m_objectId;
    // Starts at zero, so whoever creates the object must call AddRef before anything can call
    // Release.
    ULONG m_references = 0;
};

// Roles not listed become a panel, among them the client and window roles that StdAccessible
// gives.
AtkRole AtkRoleOf(LONG role) {
    switch (role) {
    case ROLE_SYSTEM_TABLE:
        return ATK_ROLE_TABLE;
    case ROLE_SYSTEM_TEXT:
        return ATK_ROLE_ENTRY;
    case ROLE_SYSTEM_PUSHBUTTON:
        return ATK_ROLE_PUSH_BUTTON;
    case ROLE_SYSTEM_CHECKBUTTON:
        return ATK_ROLE_CHECK_BOX;
    case ROLE_SYSTEM_COMBOBOX:
        return ATK_ROLE_COMBO_BOX;
    default:
        return ATK_ROLE_PANEL;
    }
}

// The widget a screen reader is reading inside window: the focused one when the focus is inside it.
GtkWidget* ReadWidget(wxWindow* window) {
    GtkWidget* own = window->GetHandle();
    if (!own)
        return nullptr;
    // A widget not yet placed in a window has a topmost ancestor that is no GtkWindow, and so no
    // focus to ask for.
    if (GtkWidget* top = gtk_widget_get_toplevel(own); top && GTK_IS_WINDOW(top)) {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
        if (focus && (focus == own || gtk_widget_is_ancestor(focus, own)))
            return focus;
    }
    return own;
}

} // namespace

HRESULT CreateStdAccessibleObject(wxWindow* window, LONG objectId, AccInterface iid, void** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!window)
        return E_INVALIDARG;
    auto* accessible = new StdAccessible(window, objectId);
    // A temporary reference around the query. On success the count goes 1, 2, 1 and the caller
    // owns the last one; for an unsupported id it goes 1, 0 and the Release deletes the object.
    accessible->AddRef();
    const HRESULT hr = accessible->QueryInterface(iid, object);
    accessible->Release();
    return hr;
}

HRESULT AccessibleObjectFromWindow(HWND hwnd, LONG objectId, AccInterface iid, void** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    // A zero answer means the window procedure offers no object. If the handle has no window
    // either, the standard object's null test gives E_INVALIDARG.
    if (const LRESULT answer = SendMessage(hwnd, WM_GETOBJECT, 0, objectId))
        return ObjectFromLresult(answer, iid, 0, object);
    return CreateStdAccessibleObject(plat::WindowFromHandle(hwnd), objectId, iid, object);
}

LRESULT LresultFromObject(AccInterface iid, WPARAM, IAccessible* object) {
    if (!object || iid == AccInterface::Other)
        return 0;
    // The answer is the bare pointer, so it is valid only inside this process. This reference
    // keeps the object alive on the way and must be given up by one call of ObjectFromLresult.
    object->AddRef();
    return reinterpret_cast<LRESULT>(object);
}

HRESULT ObjectFromLresult(LRESULT result, AccInterface iid, WPARAM, void** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!result)
        return E_INVALIDARG;
    auto* accessible = reinterpret_cast<IAccessible*>(result);
    // The caller's reference is taken before the answer's is dropped, or the object could be
    // deleted in between. The answer is used up even when the query fails, so it must not be
    // unpacked twice.
    const HRESULT hr = accessible->QueryInterface(iid, object);
    accessible->Release();
    return hr;
}

void NotifyWinEvent(DWORD event, HWND hwnd, LONG objectId, LONG childId) {
    wxWindow* window = plat::WindowFromHandle(hwnd);
    if (!window || objectId != OBJID_CLIENT)
        return;
    GtkWidget* widget = ReadWidget(window);
    AtkObject* atk = widget ? gtk_widget_get_accessible(widget) : nullptr;
    if (!atk)
        return;
    // Handled before the window is asked: a window being destroyed need not answer, and its old
    // texts must not stay on the widget.
    if (event == EVENT_OBJECT_DESTROY) {
        atk_object_set_name(atk, "");
        atk_object_set_description(atk, "");
        return;
    }

    void* object = nullptr;
    // From here on an unanswered question leaves the widget as it was.
    const LRESULT answer = SendMessage(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT);
    if (!answer || FAILED(ObjectFromLresult(answer, AccInterface::Accessible, 0, &object)))
        return;
    auto* accessible = static_cast<IAccessible*>(object);
    const VARIANT child = ChildVariant(childId);
    AccText name, value, description;
    VARIANT role, state;
    // Result codes are not tested. A call that fails without writing leaves its text at nullopt or
    // its variant at VT_EMPTY, which the code below treats as empty text or skips.
    accessible->get_accName(child, &name);
    accessible->get_accValue(child, &value);
    accessible->get_accDescription(child, &description);
    accessible->get_accRole(child, &role);
    accessible->get_accState(child, &state);
    accessible->Release();

    // ATK has one free text besides the name: the description carries the value, then why it is disabled.
    wxString said = value.value_or(wxString());
    // Value "5" with description "Locked" gives "5", two spaces, "Locked"; without a value the
    // description stands alone.
    if (description && !description->empty())
        said += (said.empty() ? "" : "  ") + *description;
    atk_object_set_name(atk, name.value_or(wxString()).utf8_str());
    atk_object_set_description(atk, said.utf8_str());
    if (role.vt == VT_I4)
        atk_object_set_role(atk, AtkRoleOf(role.lVal));
    // Both states are sent with every announcement, whatever the event, since no earlier value is
    // kept to compare with. ATK's editable is the reverse of the read-only bit.
    if (state.vt == VT_I4) {
        atk_object_notify_state_change(atk, ATK_STATE_CHECKED, (state.lVal & STATE_SYSTEM_CHECKED) != 0);
        atk_object_notify_state_change(atk, ATK_STATE_EDITABLE, (state.lVal & STATE_SYSTEM_READONLY) == 0);
    }
    // Sent last, so that a reader reacting to the focus finds the new name, description and role
    // already in place.
    if (event == EVENT_OBJECT_FOCUS)
        atk_object_notify_state_change(atk, ATK_STATE_FOCUSED, TRUE);
}
