// The host's main frame: an MDI parent whose radio documents are tabs, with the suite's menu, toolbar,
// status bar and keys, and one of the two hubs of the suite's private window messages.
#pragma once

#include <functional>
#include <memory>

#include <wx/docmdi.h>
#include <wx/eventfilter.h>

#include "Platform/Types.h"
#include "Platform/Window.h"

class wxMenu;

// Commands of the main frame and the application.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;
inline constexpr UINT ID_RADIO_GETDATA = 32771;
inline constexpr UINT ID_HUB_COMMAND = 32774;
inline constexpr UINT ID_CLOSE_ALL_BUT_THIS = 32798;
inline constexpr UINT ID_CHECK_FOR_UPDATES = 32816;
inline constexpr UINT ID_OPEN_SAME_TYPE = 32804;
inline constexpr UINT ID_NEW_SAME_TYPE = 32805;
inline constexpr UINT ID_NEW_HORZ_TAB_GROUP = 32827;
inline constexpr UINT ID_NEW_VERT_TAB_GROUP = 32828;
inline constexpr UINT ID_MOVE_TO_NEXT_GROUP = 32829;
inline constexpr UINT ID_MOVE_TO_PREV_GROUP = 32830;
inline constexpr UINT ID_GET_DATA_FROM_RADIO = 32834;
inline constexpr UINT ID_WINDOW_NEW = 57648;
// The list-window commands.
inline constexpr UINT ID_OPEN_WAYFARER_LIST = 32802;
inline constexpr UINT ID_RFINDER_SEARCH = 32844;
inline constexpr UINT ID_RADIOREFERENCE_SEARCH = 32845;
inline constexpr UINT ID_REPEATERBOOK_SEARCH = 32846;
inline constexpr UINT ID_FREQUENCY_LISTS = 32848;

// Resources of the frame (in the resource library): menu, toolbar and keys 130, the tab menu 219.
inline constexpr UINT IDR_MAINFRAME = 130;
inline constexpr UINT IDR_TAB_MENU = 219;

// The application's title, which is also its settings section.
inline constexpr const char* kAppTitle = "Wavesmith";
// The host's settings.
inline constexpr const char* kHostSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";

class CMainFrame : public wxDocMDIParentFrame, public plat::MessageTarget {
public:
    // The update check's timer: once, this long after the frame was created.
    static constexpr UINT_PTR kUpdateTimer = 1;
    static constexpr UINT kUpdateDelayMs = 500;

    // What later parts of the host plug in: the start-up update check, run by timer 1. Unset, it does
    // nothing.
    struct Hooks {
        std::function<void(CMainFrame&)> updateCheck;
    };

    explicit CMainFrame(Hooks hooks = Hooks());
    ~CMainFrame() override;

    // Creates the frame with its bars and keys and starts timer 1; false when a bar cannot be made.
    bool Create(wxDocManager* manager);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Help About: the active radio window's module, else the band-plan service's box.
    void ShowAbout();
    // Command 32774: passed to the band-plan service.
    void InvokeHubCommand();
    // Closes every document window but the active one; each may refuse.
    void CloseAllButThis();
    // Window > New Window: another window on the active document, which shows what either window changes.
    void OpenNewWindow();
    // The list windows, each open at most once: the Wayfarer list (also the start-up switch "/M:WAYFARER"),
    // the RFinder, RadioReference and RepeaterBook searches; and the built-in frequency lists (modal).
    void OpenWayfarerList();
    void OpenRFinderSearch();
    void OpenRadioReferenceSearch();
    void OpenRepeaterBookSearch();
    void OpenFrequencyLists();
    // Whether "Open Wayfarer List" is offered: the program and its database were found and the window is
    // not open.
    bool CanOpenWayfarerList() const;
    bool IsWayfarerFound() const { return m_wayfarerFound; }
    const wxString& GetWayfarerDatabasePath() const { return m_wayfarerDatabase; }
    // Get Data From Radio: a fresh document first when the setting asks for one, then Get Data to the view.
    void OnGetDataFromRadio();
    // The tab menu at a point of the frame: menu 219 without the commands that do not apply here.
    std::unique_ptr<wxMenu> MakeTabMenu() const;

    // The folder of the host's file, without a trailing separator.
    wxString GetHostFolder() const;

    // "Check for updates...", enabled while the updater's file exists.
    void OnCheckForUpdates();
    // After a language change: closes as Exit does and, when the close went through, has the relaunch
    // program start the host again.
    void RestartHost();

    // Stores the placement, then destroys the window.
    bool Destroy() override;
    // The first showing takes the stored placement.
    bool Show(bool show = true) override;

    // The host version text "major.minor.build" ("%d.%02d.%02d").
    static wxString HostVersionText();

protected:
    bool TryBefore(wxEvent& event) override;

private:
    class GetDataFilter;

    // Runs a command the way the menu would: the active document window first, then the frame.
    bool RouteCommand(int id);
    void StorePlacement();
    void ApplyStoredPlacement();
    void UpdateIndicators();
    void OnTabContextMenu(wxContextMenuEvent& event);
    void OnMenuHighlight(wxMenuEvent& event);
    // The prompt a menu item carries itself (its help text), found in the menu or the menu bar shown.
    wxString ItemHelp(wxMenu* menu, int id) const;

    // Looks for the Wayfarer program and its list database (once, at construction).
    void DetectWayfarer();
    // Opens the list window of that title unless the flag says it is open.
    void OpenList(const wxString& title, bool& open);

    Hooks m_hooks;
    bool m_wayfarerFound = false;
    wxString m_wayfarerDatabase;
    // The redirected copy of the database under user account control: never on this platform.
    wxString m_wayfarerVirtualStore;
    bool m_wayfarerOpen = false;
    bool m_rfinderOpen = false;
    bool m_repeaterBookOpen = false;
    bool m_radioReferenceOpen = false;
    std::unique_ptr<GetDataFilter> m_filter;
    bool m_handingOverGetData = false;
    bool m_placementApplied = false;
    bool m_placementStored = false;
    bool m_updateTimerPending = false;
};
