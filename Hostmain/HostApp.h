// The host program's application object: start-up (the updater check, the document manager, the main frame
// and splash, the radio modules and their templates, the command line) and shut-down in the order the
// modules need: documents and templates first, the module libraries last.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "Hostmain/MainFrame.h"
#include "Hostmain/UpdatePrompt.h"
#include "Platform/Resources.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/SuiteHelpers.h"

class DLLwrapper;

// The updater's window; the host does not start while it exists.
inline constexpr const char* kUpdaterWindowClass = "#32770";
inline constexpr const char* kUpdaterWindowTitle = "Refresher V5";
// Where the recent files are kept.
inline constexpr const char* kRecentFilesKey = "Software\\Vantrel V5\\Wavesmith\\Recent File List";
inline constexpr int kRecentFileCount = 4;

// The host's document manager: the suite's, with a recent-file list of four kept in the settings.
class CHostDocManager : public CMyDocManager {
public:
    CHostDocManager();
    void LoadRecentFiles();
    void SaveRecentFiles();
};

// What the command line asks for, in the shell's terms.
struct CommandLineInfo {
    enum Command { FileNew, FileOpen, FilePrint, FilePrintTo };
    Command command = FileNew;
    wxString fileName;
    wxString printerName;
    wxString driverName;
    wxString portName;

    // Switches start with '-', or with '/' when no other '/' follows (paths start with one too); the first
    // other argument is the file. "/p file" prints it, "/pt file
    // printer driver port" prints it on that printer. Unknown flags ("/m:...") are left to others.
    static CommandLineInfo Parse(const std::vector<wxString>& args);
};

class CDocViewFromDLLApp {
public:
    // folder: where the program and its radio modules are.
    explicit CDocViewFromDLLApp(wxString folder);
    ~CDocViewFromDLLApp();
    CDocViewFromDLLApp(const CDocViewFromDLLApp&) = delete;
    CDocViewFromDLLApp& operator=(const CDocViewFromDLLApp&) = delete;

    // The start-up sequence with the program's arguments; false ends the program with nothing left open.
    bool InitInstance(const std::vector<wxString>& args);
    // The shut-down after the main frame has gone: the document manager with its templates, then the
    // modules. Returns the exit code.
    int ExitInstance();

    // Registers each loaded module's template; returns how many were registered.
    int RegisterModuleTemplates();
    // The shell command of the command line; false when the program is to end (after printing).
    bool ProcessCommandLine(const CommandLineInfo& info);

    // What later parts plug into the main frame; set before InitInstance.
    CMainFrame::Hooks& GetHooks() { return m_hooks; }
    // The update support the start-up check asks (none: the server is not asked).
    void SetUpdateSupport(UpdateSupportFactory support) { m_updateSupport = std::move(support); }
    CHostDocManager* GetDocManager() const { return m_docManager.get(); }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
    const std::vector<std::unique_ptr<DLLwrapper>>& GetModules() const { return m_modules; }

private:
    void BindCommands();
    // Undoes a start-up that failed.
    void Abandon();
    // When the user is told about the settings store.
    enum class StoreReport { AtStart, DuringRun, AtEnd };
    // Tells the user, once a run, that the settings are not being kept and why; at start-up also that a
    // settings file that could not be used was set aside.
    void ReportSettingsStore(StoreReport when);

    wxString m_folder;
    UpdateSupportFactory m_updateSupport;
    CMainFrame::Hooks m_hooks;
    std::optional<plat::ResourceModuleGuard> m_resources;
    std::unique_ptr<CHostDocManager> m_docManager;
    CMainFrame* m_mainFrame = nullptr;
    std::vector<std::unique_ptr<DLLwrapper>> m_modules;
    DebugLogSender m_trace;
    bool m_started = false; // start-up has ended: what becomes of the settings store is said as it happens
    bool m_toldNotKept = false; // the user was told that the settings are not being kept
};

// The command line as one text, as the shell would have passed it: arguments joined by blanks, those with
// blanks in quotes.
wxString JoinCommandLine(const std::vector<wxString>& args);
