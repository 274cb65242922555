// Accessibility in the shape the grid's proxy was written for: an IAccessible object answers questions about
// a window's client area and its simple children, and the window announces changes with NotifyWinEvent. On
// this desktop the answers reach screen readers through the toolkit's accessible object (ATK): an
// announcement copies the object's name, description and role for the announced child onto the focused
// widget.
#pragma once

#include "Platform/Types.h"

#include <optional>
#include <wx/string.h>

class wxWindow;

// Result codes, with the values Windows gives them.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT CO_E_OBJNOTCONNECTED = static_cast<HRESULT>(0x800401FDu);
inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);

// Object ids and events.
inline constexpr LONG OBJID_WINDOW = 0;
inline constexpr LONG OBJID_CLIENT = -4;
inline constexpr LONG CHILDID_SELF = 0;
inline constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;
inline constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
inline constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;
inline constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;
inline constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;

// Roles and states.
inline constexpr LONG ROLE_SYSTEM_WINDOW = 9;
inline constexpr LONG ROLE_SYSTEM_CLIENT = 10;
inline constexpr LONG ROLE_SYSTEM_TABLE = 24;
inline constexpr LONG ROLE_SYSTEM_TEXT = 42;
inline constexpr LONG ROLE_SYSTEM_PUSHBUTTON = 43;
inline constexpr LONG ROLE_SYSTEM_CHECKBUTTON = 44;
inline constexpr LONG ROLE_SYSTEM_COMBOBOX = 46;
inline constexpr LONG STATE_SYSTEM_FOCUSED = 0x4;
inline constexpr LONG STATE_SYSTEM_CHECKED = 0x10;
inline constexpr LONG STATE_SYSTEM_READONLY = 0x40;
inline constexpr LONG STATE_SYSTEM_HASPOPUP = 0x400;
inline constexpr LONG STATE_SYSTEM_FOCUSABLE = 0x100000;
inline constexpr LONG SELFLAG_TAKEFOCUS = 0x1;

// Interface ids an accessible object can be asked for.
enum class AccInterface { Unknown, Dispatch, Accessible, Other };

class IAccessible;

enum VARTYPE : WORD { VT_EMPTY = 0, VT_I4 = 3, VT_DISPATCH = 9 };

// The variants the accessibility calls pass: a child number (VT_I4) or an object (VT_DISPATCH, one reference
// owned by the receiver of an out variant).
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;
    IAccessible* pdispVal = nullptr;
};

inline VARIANT ChildVariant(LONG child) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// A text result: nullopt is "no text" (a null string), an empty string is an empty text.
using AccText = std::optional<wxString>;

// The reference-counted accessible object. Members keep the order and meaning of the interface the
// accessibility clients call.
class IAccessible {
public:
    virtual HRESULT QueryInterface(AccInterface iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, DWORD locale, void** info) = 0;
    virtual HRESULT GetIDsOfNames() = 0;
    virtual HRESULT Invoke() = 0;

    virtual HRESULT get_accParent(IAccessible** parent) = 0;
    virtual HRESULT get_accChildCount(LONG* count) = 0;
    virtual HRESULT get_accChild(VARIANT child, IAccessible** object) = 0;
    virtual HRESULT get_accName(VARIANT child, AccText* name) = 0;
    virtual HRESULT get_accValue(VARIANT child, AccText* value) = 0;
    virtual HRESULT get_accDescription(VARIANT child, AccText* description) = 0;
    virtual HRESULT get_accRole(VARIANT child, VARIANT* role) = 0;
    virtual HRESULT get_accState(VARIANT child, VARIANT* state) = 0;
    virtual HRESULT get_accHelp(VARIANT child, AccText* help) = 0;
    virtual HRESULT get_accHelpTopic(AccText* helpFile, VARIANT child, LONG* topic) = 0;
    virtual HRESULT get_accKeyboardShortcut(VARIANT child, AccText* shortcut) = 0;
    virtual HRESULT get_accFocus(VARIANT* focus) = 0;
    virtual HRESULT get_accSelection(VARIANT* selection) = 0;
    virtual HRESULT get_accDefaultAction(VARIANT child, AccText* action) = 0;
    virtual HRESULT accSelect(LONG flags, VARIANT child) = 0;
    virtual HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) = 0;
    virtual HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) = 0;
    virtual HRESULT accHitTest(LONG x, LONG y, VARIANT* child) = 0;
    virtual HRESULT accDoDefaultAction(VARIANT child) = 0;
    virtual HRESULT put_accName(VARIANT child, const wxString& name) = 0;
    virtual HRESULT put_accValue(VARIANT child, const wxString& value) = 0;

protected:
    virtual ~IAccessible() = default;
};

// The standard accessible object of a window's client area (objectId OBJID_CLIENT) or frame (OBJID_WINDOW):
// it answers from the window and its toolkit accessible. Returns S_OK and one reference in *object;
// E_INVALIDARG for a null window or out pointer.
HRESULT CreateStdAccessibleObject(wxWindow* window, LONG objectId, AccInterface iid, void** object);
// The accessible object of a window as its window procedure answers WM_GETOBJECT, else its standard one.
HRESULT AccessibleObjectFromWindow(HWND hwnd, LONG objectId, AccInterface iid, void** object);

// What a window procedure answers to WM_GETOBJECT: the object, with one reference handed to the asker.
LRESULT LresultFromObject(AccInterface iid, WPARAM wParam, IAccessible* object);
// Takes the object out of such an answer (the reference passes to the caller); E_INVALIDARG for 0.
HRESULT ObjectFromLresult(LRESULT result, AccInterface iid, WPARAM wParam, void** object);

// Announces a change of the window's object (child childId) to accessibility clients.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG objectId, LONG childId);
