// The frame of every list window: an MDI child of the host's main frame that makes the list view its title
// names, lets the view run its search first, and tells the host when it closes so the list may be opened
// again.
#pragma once

#include <functional>

#include <wx/mdi.h>

#include "Platform/Window.h"

class CBaseView;

// The list kinds, in the order of their titles: "Wayfarer List", strings 32852, 32868 and 32869.
enum class ListKind { Wayfarer, RFinder, RepeaterBook, RadioReference };

class CWayfarerFrame : public wxMDIChildFrame, public plat::MessageTarget {
public:
    // Makes the (not yet created) view of a list kind.
    using ViewMaker = std::function<CBaseView*()>;
    // The view of a kind; each list view registers its own when the library loads.
    static void RegisterView(ListKind kind, ViewMaker maker);

    CWayfarerFrame();
    ~CWayfarerFrame() override;

    // Creates the window for the list whose title is given, with its view; false when the title is no list's,
    // the view's window could not be made or its search was cancelled; the frame is destroyed then.
    BOOL Create1(const wxString& className, const wxString& title, DWORD style, const wxRect& rect,
                 wxMDIParentFrame* mainFrame);

    CBaseView* GetView() const { return m_view; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    // The frame's own creation step: the view of the title; -1 when it fails.
    int OnCreate(const wxString& title);

    CBaseView* m_view = nullptr;
    HWND m_hostWnd = nullptr;
};
