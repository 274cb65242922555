// The window of every radio document: an MDI child of the main frame (a tab of it on GTK) that lets a close
// pass only when its view agrees, remembers one placement for the whole suite and passes the About command to
// its view; and the view base whose hooks the frame calls.
#pragma once

#include <array>
#include <optional>

#include <wx/docmdi.h>
#include <wx/docview.h>

#include "Platform/Types.h"

// Command ids the frame and the document manager answer.
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_SWITCH_TO_SCREEN_READER = 32831;

// The view base of the radio windows. A radio view derives from it and overrides the hooks its frame calls.
class CViewEx : public wxView {
public:
    // Whether the window may close now; the grid view says no while a cell is being edited.
    virtual bool CanClose() { return true; }
    // The window is about to go: runs once, before the view is deleted.
    virtual void OnClosing() {}
    // The document is loaded and the window about to show: the view fills itself from the document.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, nullptr); }
    // The about box of the radio module.
    virtual void OnAbout(const wxString& text) { (void)text; }

    void OnDraw(wxDC*) override {}
    // The frame shows the document's title as it is: the title carries the document's own modified mark.
    void OnChangeFilename() override;
    // A close that deletes the view (its document is closing) tells the view first.
    bool OnClose(bool deleteWindow) override;

private:
    friend class CChildFrame;
    void RunOnClosing();
    bool m_closingDone = false;

    wxDECLARE_DYNAMIC_CLASS(CViewEx);
};

class CChildFrame : public wxDocMDIChildFrame {
public:
    // The placement record ("ChildWindow", 44 bytes): length, flags, show state, minimized and maximized
    // positions, normal rectangle; 32-bit little-endian fields.
    struct Placement {
        DWORD length = 44;
        DWORD flags = 0;
        DWORD showCmd = 1; // 1 normal, 3 maximized
        std::array<LONG, 2> minPosition{-1, -1};
        std::array<LONG, 2> maxPosition{-1, -1};
        std::array<LONG, 4> normalPosition{0, 0, 0, 0}; // left, top, right, bottom
    };
    static constexpr size_t kPlacementSize = 44;
    static std::array<BYTE, kPlacementSize> EncodePlacement(const Placement& p);
    // Nothing for a record of another size.
    static std::optional<Placement> DecodePlacement(const std::vector<BYTE>& bytes);

    CChildFrame() = default;
    ~CChildFrame() override;

    // The frame of doc's view in the MDI parent, titled with the document's title.
    bool Create(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, const wxString& title);

    // The active view's about box (the host's Help About while a radio window is active).
    void OnAbout(const wxString& text);
    // Replaces the view by one of viewClass for the same document; true when it is (now) of that class.
    bool SwitchViews(wxClassInfo* viewClass);
    // Stores the placement, then destroys the window.
    bool Destroy() override;
    // The first radio window of the process shown takes the stored placement.
    bool Show(bool show = true) override;

    // Takes bar as the frame's menu bar, with the recent files in their place.
    void UseMenuBar(wxMenuBar* bar);

    // The view as the hooks base, nullptr when it is none.
    CViewEx* GetViewEx() const;

    // For tests: the next frame shown is the first again.
    static void ResetFirstShow();

private:
    void OnCloseWindow(wxCloseEvent& event);
    void OnSwitchToScreenReader(wxCommandEvent&) {}
    void StorePlacement();
    void ApplyStoredPlacement();

    bool m_placementStored = false;
    // The recent-files submenu of the frame's menu bar, which the file history fills while the frame lives.
    wxMenu* m_recentFiles = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CChildFrame);
};

// Where the placement is kept: the host's own settings.
inline constexpr const char* kChildWindowKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
inline constexpr const char* kChildWindowValue = "ChildWindow";
