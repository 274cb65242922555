/*
 * Runs the host from start-up to shut-down. InitInstance builds the document manager, main frame
 * and splash, loads the radio modules, registers a template from each module that yields one, and
 * then acts on the command line. A start that ends early after the manager exists goes through
 * Abandon, which closes documents and frame and then calls ExitInstance, the same tear-down as a
 * normal end. Documents and templates run code that lives in the modules, so the modules are
 * released after them. Trouble with the settings store reaches the window thread through one
 * process-wide pointer.
 */
#include "Hostmain/HostApp.h"

#include <wx/app.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include "Hostmain/MainFrame.h"
#include "Hostmain/ModuleLoader.h"
#include "Hostmain/SplashScreen.h"
#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/NamedWindow.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"

namespace {

constexpr const char* kNoModuleCaption = "Wavesmith Error";
constexpr const char* kNoModuleText = "No radio module could be loaded, so Wavesmith cannot start.";
constexpr const char* kUpdaterAtWorkText =
    "The updater is at work on Wavesmith's files, so Wavesmith cannot start now.\n\nStart it again once the "
    "updater has finished and its window has closed.";

int Id(UINT command) {
    return plat::CommandToId(command);
}

// Why the settings are not kept, then what follows for the run.
constexpr const char* kStoreLockedText = "The settings file \"%s\" is in use by another program.";
constexpr const char* kStoreUnusableText = "The settings file \"%s\" cannot be used (%s).";
constexpr const char* kStartsOnDefaultsText = "\n\nWavesmith starts with its default settings and keeps no "
                                              "changes to them until it is started again.";
constexpr const char* kGoesOnOnDefaultsText = "\n\nFrom now on Wavesmith uses its default settings and keeps "
                                              "no changes to them until it is started again.";
constexpr const char* kLastChangesLostText = "\n\nThe last changes to the settings could not be kept.";
constexpr const char* kStoreDamagedText =
    "The settings file \"%s\" was damaged.\n\nIt was kept as \"%s\", and Wavesmith starts with new "
    "default settings.";

// The host whose window thread says what becomes of the settings store; one per process.
CDocViewFromDLLApp* g_storeReporter = nullptr;

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CHostDocManager

CHostDocManager::CHostDocManager() {
    // The toolkit made its list while this object was still its base; the host keeps four.
    delete m_fileHistory;
    m_fileHistory = new wxFileHistory(kRecentFileCount);
}

void CHostDocManager::LoadRecentFiles() {
    plat::Registry& registry = plat::Registry::User();
    // The newest is File1: added last, so that it ends up first.
    for (int i = kRecentFileCount; i >= 1; --i) {
        // A missing or empty value is skipped, so a gap closes up: with only File1 and File3
        // stored, the list ends as File1, File3.
        const auto file = registry.ReadString(kRecentFilesKey, wxString::Format("File%d", i));
        if (file && !file->empty())
            AddFileToHistory(*file);
    }
}

void CHostDocManager::SaveRecentFiles() {
    plat::Registry& registry = plat::Registry::User();
    // Goes over all four values, not just the used ones: with two files in the list, File1 and
    // File2 are written and File3 and File4 deleted, so no old entry returns at the next start.
    for (int i = 0; i < kRecentFileCount; ++i) {
        const wxString name = wxString::Format("File%d", i + 1);
        if (i < static_cast<int>(GetHistoryFilesCount()))
            registry.WriteString(kRecentFilesKey, name, GetHistoryFile(i));
        else
            registry.DeleteValue(kRecentFilesKey, name);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Command line

CommandLineInfo CommandLineInfo::Parse(const std::vector<wxString>& args) {
    CommandLineInfo info;
    std::vector<wxString> params;
    bool print = false, printTo = false;
    // "/m:abc" is a switch; "/home/a.dat" has a second '/' and is a file. "/notes" is a switch
    // unless something of that name exists at the root. An argument starting with '-' is a switch
    // even when such a file exists.
    for (const wxString& arg : args) {
        // A switch ("/p", "-pt", "/m:...") and not a path that starts at the root.
        const bool isSwitch =
            arg.StartsWith("-") ||
            (arg.StartsWith("/") && arg.find('/', 1) == wxString::npos && !wxFileName::Exists(arg));
        if (isSwitch) {
            const wxString flag = arg.Mid(1).Lower();
            if (flag == "p")
                print = true;
            else if (flag == "pt")
                printTo = true;
            continue;
        }
        params.push_back(arg);
    }
    // Without a file the command stays FileNew, even after "/p". When both print switches are
    // given, "/pt" wins. Its printer, driver and port are the arguments after the file, and those
    // left out stay empty.
    if (!params.empty()) {
        info.fileName = params[0];
        info.command = printTo ? FilePrintTo : print ? FilePrint : FileOpen;
        if (printTo) {
            info.printerName = params.size() > 1 ? params[1] : wxString();
            info.driverName = params.size() > 2 ? params[2] : wxString();
            info.portName = params.size() > 3 ? params[3] : wxString();
        }
    }
    return info;
}

wxString JoinCommandLine(const std::vector<wxString>& args) {
    wxString line;
    for (const wxString& arg : args) {
        if (!line.empty())
            line << ' ';
        line << (arg.Contains(" ") ? "\"" + arg + "\"" : arg);
    }
    return line;
}

// ---------------------------------------------------------------------------------------------------------
// CDocViewFromDLLApp

CDocViewFromDLLApp::CDocViewFromDLLApp(wxString folder) : m_folder(std::move(folder)) {
    // Reads m_updateSupport when the check runs, not here, so SetUpdateSupport still takes effect
    // after construction. The hook holds this object's address, so the object must outlive its
    // use.
    m_hooks.updateCheck = [this](CMainFrame& frame) {
        RunStartupUpdateCheck(frame.GetSafeHwnd(), frame.GetHostFolder(), m_updateSupport, DayOfYear());
    };
}

CDocViewFromDLLApp::~CDocViewFromDLLApp() {
    // After ExitInstance or Abandon both are empty, so the tear-down is not run a second time.
    if (m_docManager || !m_modules.empty())
        ExitInstance();
}

bool CDocViewFromDLLApp::InitInstance(const std::vector<wxString>& args) {
    // The updater is at work on the program's files.
    if (plat::NamedWindowExists(kUpdaterWindowClass, kUpdaterWindowTitle)) {
        MessageBox(kUpdaterAtWorkText, kAppTitle, MB_OK | MB_ICONINFORMATION);
        // Nothing has been built yet, so there is nothing for Abandon to undo.
        return false;
    }
    // The store may stop keeping settings on any thread, at any time; it is said on the window thread.
    g_storeReporter = this;
    plat::Registry::User().SetOutOfUseNotice([] {
        if (wxTheApp)
            wxTheApp->CallAfter([] {
                // Looked up when the queued call runs, not when it is queued: ExitInstance may
                // have cleared the pointer in between.
                if (g_storeReporter)
                    g_storeReporter->ReportSettingsStore(StoreReport::DuringRun);
            });
    });

    const wxString commandLine = JoinCommandLine(args);
    plat::SetCommandLine(commandLine);
    m_resources.emplace(GetLangResInst());
    if (wxTheApp) {
        wxTheApp->SetVendorName("Vantrel V5");
        wxTheApp->SetAppName(kAppTitle);
    }

    m_docManager = std::make_unique<CHostDocManager>();
    m_docManager->LoadRecentFiles();

    auto* frame = new CMainFrame(m_hooks);
    if (!frame->Create(m_docManager.get())) {
        // m_mainFrame is not set yet, so Abandon would not see this frame; it has to be deleted
        // here.
        delete frame;
        Abandon();
        return false;
    }
    m_mainFrame = frame;
    // Needs both m_mainFrame and m_docManager, since the handlers capture the two pointers.
    BindCommands();
    if (wxTheApp)
        wxTheApp->SetTopWindow(frame);
    frame->Show();
    frame->Update();
    frame->Raise();

    auto* splash = new CSplashScreen;
    splash->Create(frame);
    // Lets the windows paint before the loading of the modules keeps this thread busy. The
    // argument makes a nested call return quietly instead of asserting.
    wxTheApp->Yield(true);
    // Every return from here on must call this. It clears the pointer, so a repeated call does
    // nothing.
    auto dropSplash = [&splash] {
        if (splash)
            splash->Destroy();
        splash = nullptr;
    };

    m_modules = DiscoverModules(m_folder, commandLine, m_trace);
    // Modules that load but give no template are as useless as none, so either case ends the
    // start. The count traced below can therefore be above zero.
    if (m_modules.empty() || RegisterModuleTemplates() == 0) {
        m_trace.SendString(wxString::Format("DLL Count:  %d\r\n", GetModuleCount()));
        MessageBox(kNoModuleText, kNoModuleCaption, MB_OK | MB_ICONERROR);
        dropSplash();
        Abandon();
        return false;
    }

    CMyDocManager::SetProgramStarting(true);
    // Compares the whole joined line, in any case: "/m:wayfarer" alone opens the list, but with a
    // file name beside it the line is parsed as usual.
    if (commandLine.Upper() == "/M:WAYFARER") {
        frame->OpenWayfarerList();
    } else if (!ProcessCommandLine(CommandLineInfo::Parse(args))) {
        // The starting flag must be cleared on this way out too. False is also the normal result
        // after printing, so no error is shown.
        CMyDocManager::SetProgramStarting(false);
        dropSplash();
        Abandon();
        return false;
    }
    CMyDocManager::SetProgramStarting(false);
    dropSplash();
    // Later File New commands no longer see a "/m:" switch.
    plat::SetCommandLine(wxString());
    // Said over the started program, so that the user sees what runs on which settings.
    m_started = true;
    ReportSettingsStore(StoreReport::AtStart);
    return true;
}

void CDocViewFromDLLApp::ReportSettingsStore(StoreReport when) {
    // A notice that arrives during start-up is dropped here without loss, because the AtStart call
    // reads the store's state afresh.
    if (!m_started || m_toldNotKept)
        return;
    // Over the main window while it is there; once it has gone the end of the program says it.
    if (when == StoreReport::DuringRun && !wxTopLevelWindows.Find(m_mainFrame))
        return;
    // m_mainFrame may point to a destroyed window at the end, so it is not followed then. The
    // DuringRun test above only compares its address with the list of open windows.
    const HWND owner = when == StoreReport::AtEnd ? nullptr : m_mainFrame->GetSafeHwnd();
    plat::Registry& registry = plat::Registry::User();
    const wxString file = wxString::FromUTF8(registry.File());
    const plat::Registry::State state = registry.GetState();
    if (state != plat::Registry::State::Ready) {
        // Set before the box opens: the box handles events while it is up, and a queued notice
        // could otherwise open a second one.
        m_toldNotKept = true;
        const wxString why =
            state == plat::Registry::State::Locked
                ? wxString::Format(kStoreLockedText, file)
                : wxString::Format(kStoreUnusableText, file, wxString::FromUTF8(registry.Problem()));
        const char* const then = when == StoreReport::AtStart     ? kStartsOnDefaultsText
                                 : when == StoreReport::DuringRun ? kGoesOnOnDefaultsText
                                                                  : kLastChangesLostText;
        MessageBox(owner, why + then, kAppTitle, MB_OK | MB_ICONWARNING);
    } else if (when == StoreReport::AtStart && !registry.SetAsideFile().empty()) {
        // The store works in this case, so m_toldNotKept stays false and a later failure is still
        // reported.
        MessageBox(owner,
                   wxString::Format(kStoreDamagedText, file, wxString::FromUTF8(registry.SetAsideFile())),
                   kAppTitle, MB_OK | MB_ICONWARNING);
    }
}

int CDocViewFromDLLApp::RegisterModuleTemplates() {
    int count = 0;
    for (const auto& module : m_modules) {
        CMyMultiDocTemplate* tmpl = nullptr;
        if (DocTemplateEntry entry = module->GetEntry()) {
            plat::ResourceModuleGuard guard(plat::CurrentResourceModule());
            tmpl = entry();
        }
        // A module without an entry and an entry that returns null end up here alike. The module
        // stays in m_modules, so GetModuleCount can exceed the number returned.
        if (!tmpl) {
            m_trace.SendString(wxString::Format("Failed:  %s\r\n", module->GetPath()));
            continue;
        }
        m_trace.SendString(wxString::Format("Registered:  %s\r\n", module->GetPath()));
        // Links both ways: the manager lists the template and from then on owns it, and the
        // template learns its manager.
        m_docManager->AssociateTemplate(tmpl);
        tmpl->SetDocumentManager(m_docManager.get());
        ++count;
    }
    m_trace.SendString(wxString::Format("DLLs Registered Count:  %d\r\n", count));
    return count;
}

bool CDocViewFromDLLApp::ProcessCommandLine(const CommandLineInfo& info) {
    switch (info.command) {
    case CommandLineInfo::FileNew:
        m_docManager->OnFileNewSameType();
        return m_mainFrame != nullptr;
    case CommandLineInfo::FileOpen:
        // A file that cannot be opened gives a new document; the program goes on.
        if (!m_docManager->OpenDocumentFile(info.fileName))
            m_docManager->OnFileNewSameType();
        return m_mainFrame != nullptr;
    case CommandLineInfo::FilePrint:
    case CommandLineInfo::FilePrintTo:
        // Print and end: the window stays hidden while the document prints.
        m_mainFrame->Hide();
        // SendMessage returns only after the command has been handled, so the document is still
        // open while it prints. The false below then makes InitInstance close everything.
        if (m_docManager->OpenDocumentFile(info.fileName))
            SendMessage(m_mainFrame->GetSafeHwnd(), WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        return false;
    }
    return true;
}

void CDocViewFromDLLApp::BindCommands() {
    CMainFrame* frame = m_mainFrame;
    CHostDocManager* manager = m_docManager.get();
    for (UINT command : {ID_FILE_NEW, ID_NEW_SAME_TYPE})
        frame->Bind(
            wxEVT_MENU, [manager](wxCommandEvent&) { manager->OnFileNewSameType(); }, Id(command));
    for (UINT command : {ID_FILE_OPEN, ID_OPEN_SAME_TYPE})
        frame->Bind(
            wxEVT_MENU, [manager](wxCommandEvent&) { manager->OnFileOpenSameType(); }, Id(command));
    frame->Bind(
        wxEVT_MENU, [manager](wxCommandEvent& e) { manager->OnPageSetup(e); }, Id(ID_FILE_PRINT_SETUP));
    frame->Bind(
        wxEVT_MENU, [frame](wxCommandEvent&) { frame->ShowAbout(); }, Id(ID_APP_ABOUT));
    frame->Bind(
        wxEVT_MENU, [frame](wxCommandEvent&) { frame->CloseAllButThis(); }, Id(ID_CLOSE_ALL_BUT_THIS));
    frame->Bind(
        wxEVT_UPDATE_UI,
        [manager](wxUpdateUIEvent& e) { e.Enable(manager->GetDocumentsVector().size() > 1); },
        Id(ID_CLOSE_ALL_BUT_THIS));
}

void CDocViewFromDLLApp::Abandon() {
    // Documents (a printed one) go with their windows before the frame that holds them.
    if (m_docManager)
        m_docManager->CloseDocuments(true);
    if (m_mainFrame) {
        if (wxTheApp && wxTheApp->GetTopWindow() == m_mainFrame)
            wxTheApp->SetTopWindow(nullptr);
        // Deleted at once rather than with Destroy, which can put the deletion off until idle
        // time, when the modules would already be gone. The manager, captured by the frame's
        // handlers, is still alive here.
        delete m_mainFrame;
        m_mainFrame = nullptr;
    }
    ExitInstance();
}

int CDocViewFromDLLApp::ExitInstance() {
    if (m_docManager) {
        // The list lives in the manager, so it is saved first. A store that fails on this write is
        // also caught by the report below.
        m_docManager->SaveRecentFiles();
        // The templates go with the manager; their code and resources live in the modules.
        m_docManager.reset();
    }
    // A store that stopped keeping settings as the program ended.
    ReportSettingsStore(StoreReport::AtEnd);
    // Cleared only after the report, which stays silent without it; a start-up that never finished
    // therefore says nothing here.
    m_started = false;
    // Only the registered object withdraws the notice, so one that never got that far leaves
    // another's in place.
    if (g_storeReporter == this) {
        g_storeReporter = nullptr;
        plat::Registry::User().SetOutOfUseNotice({});
    }
    m_modules.clear();
    m_resources.reset();
    m_mainFrame = nullptr;
    return 0;
}
