// A static text of a dialog made into a hyperlink: drawn underlined in the link colour, a hand pointer over
// it, and a click opens its target with the desktop's default application; afterwards it shows in the
// visited colour. The link is reached with Tab like any control, shows when it has the focus, and Space
// opens it.
#pragma once

#include <functional>

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/weakref.h>

class wxGenericHyperlinkCtrl;
class wxHyperlinkEvent;
class wxPaintEvent;
class wxWindow;
class wxWindowDestroyEvent;

class CStaticLink {
public:
    // target empty: found on the first click (the string resource of the control's id, else its text).
    // deleteOnDestroy: the object deletes itself when its control is destroyed; otherwise its owner keeps it.
    explicit CStaticLink(const wxString& target = wxString(), bool deleteOnDestroy = false);
    virtual ~CStaticLink();
    CStaticLink(const CStaticLink&) = delete;
    CStaticLink& operator=(const CStaticLink&) = delete;

    // Makes the parent's static text control id the link; false when it has none. A label of the toolkit
    // cannot take the keyboard focus, so the text gives its place (id, name, position, tab order, shown or
    // not) to a link control that draws the same text and can.
    bool SubclassDlgItem(int id, wxWindow* parent);

    void SetTarget(const wxString& target) { m_link = target; }
    const wxString& GetTarget() const { return m_link; }
    const wxColour& GetCurrentColour() const { return m_color; }

    // Opens the link (what a click does): the target, else the string resource of the control's id, else
    // the control's text, the first that opens. Beeps when none does.
    bool Open();

    static const wxColour kUnvisited;
    static const wxColour kVisited;

    // What opens a target; true when it opened. The desktop's default application unless replaced.
    using Opener = std::function<bool(const wxString&)>;
    static Opener SetOpener(Opener opener);

private:
    void OnActivated(wxHyperlinkEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);
    // Draws the text, and the focus rectangle round it while the link has the focus.
    void OnPaint(wxPaintEvent& event);
    // Shows the link in the current colour, also while the pointer is over it.
    void ShowColour();
    bool TryOpen(const wxString& target);

    wxString m_link;
    wxColour m_color;
    bool m_bDeleteOnDestroy;
    wxWeakRef<wxGenericHyperlinkCtrl> m_control;
};
