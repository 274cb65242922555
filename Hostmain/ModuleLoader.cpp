/*
 * Finds the shared libraries in a folder that export the document template entry, and opens them
 * with dlopen. The command line picks the mode: with a model named between "/m:" and "RadioData"
 * just that model's file is tried, otherwise every file matching "*_V5.so". Each candidate is
 * loaded once in a scratch wrapper to test for the entry, then unloaded; those that pass are
 * opened again in wrappers handed to the caller, whose lifetime keeps the modules loaded.
 */
#include "Hostmain/ModuleLoader.h"

#include <algorithm>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Platform/MessageBox.h"
#include "Respack/Respack.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

namespace {

constexpr UINT IDS_ERROR = 4083;
constexpr UINT IDS_COULD_NOT_LOAD_DLL = 4090;
constexpr size_t kMaxModelLength = 249;

// Language packs carry these in their names; they are data, never modules.
const char* const kLanguageNames[] = {"ENU.so", "DEU.so", "FRA.so", "JPN.so"};

bool FileReadable(const wxString& path) {
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

DLLwrapper::DLLwrapper(const wxString& path) {
    if (!path.empty())
        Load(path);
}

DLLwrapper::~DLLwrapper() {
    Unload();
}

// Releases the previous module first, so one wrapper can be reused. An unsuitable path gives a
// silent false; only a dlopen failure shows a message. After a failure the path stays set until
// Unload.
bool DLLwrapper::Load(const wxString& path) {
    Unload();
    m_path = path;
    // dlopen looks up a name without a slash in the system's library paths, so only an absolute
    // path is accepted.
    if (!wxFileName(path).IsAbsolute() || !FileReadable(path))
        return false;
    for (const char* name : kLanguageNames)
        if (path.Contains(name))
            return false;
    // The module finds the suite's libraries beside itself through its own search path.
    m_handle = ::dlopen(path.fn_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // dlerror reports the latest failure once and may return null, so it is read straight away
        // and checked.
        const char* reason = ::dlerror();
        MessageBox(sheetbase::FillFields(GetResString(IDS_COULD_NOT_LOAD_DLL),
                                         {path, reason ? wxString::FromUTF8(reason) : wxString()}),
                   GetResString(IDS_ERROR), MB_OK);
        return false;
    }
    // A missing export leaves the entry null and Load still returns true, so callers must test
    // GetEntry as well.
    m_entry = reinterpret_cast<DocTemplateEntry>(::dlsym(m_handle, kDocTemplateExport));
    return true;
}

bool DLLwrapper::Unload() {
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
    // The entry points into the module's code and is cleared together with the handle.
    m_entry = nullptr;
    m_path.clear();
    return true;
}

wxString GetModuleSearchPattern(const wxString& folder, const wxString& model) {
    wxString name = "*_V5.so";
    if (!model.empty())
        name.Replace("*", model);
    return folder + "/" + name;
}

bool IsValidModelName(const wxString& model) {
    // all_of is true for an empty range, so the empty name needs its own test.
    if (model.empty())
        return false;
    return std::all_of(model.begin(), model.end(), [](wxUniChar c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// For "/m:AB-12RadioData" the name starts at 3 and the marker is found at 8, giving "AB-12".
// "/m:RadioData" returns true with an empty model. On false, model is left unchanged.
bool ModelFromCommandLine(const wxString& commandLine, wxString& model) {
    const size_t switchAt = commandLine.find("/m:");
    if (switchAt == wxString::npos)
        return false;
    const size_t start = switchAt + 3;
    const size_t end = commandLine.find("RadioData", start);
    if (end == wxString::npos)
        return false;
    model = commandLine.substr(start, std::min(end - start, kMaxModelLength));
    return true;
}

std::vector<std::unique_ptr<DLLwrapper>> DiscoverModules(const wxString& folder, const wxString& commandLine,
                                                         DebugLogSender& trace) {
    trace.SendString(commandLine);
    const wxString pattern = GetModuleSearchPattern(folder, wxString());

    wxString model;
    const bool single = ModelFromCommandLine(commandLine, model);
    // A model name that could reach outside the program folder names no module at all.
    const wxString candidate = single && IsValidModelName(model) ? GetModuleSearchPattern(folder, model) : "";
    if (single)
        trace.SendString(candidate);
    trace.SendString("Search for files at:");

    std::vector<wxString> paths;
    DLLwrapper scratch;
    auto test = [&](const wxString& path) {
        if (!scratch.Load(path)) {
            trace.SendString("DLL NOT Loaded");
            scratch.Unload();
            return;
        }
        trace.SendString("DLL Loaded");
        if (scratch.GetEntry()) {
            // Keeps a path from being listed, and so opened, twice.
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        } else {
            trace.SendString("DLLDocTemplate missing");
        }
        scratch.Unload();
    };

    if (!single) {
        trace.SendString(pattern);
        wxDir dir(folder);
        wxString name;
        // If the folder could not be opened, GetFirst is not called and the loop does not run.
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, "*_V5.so", wxDIR_FILES); more;
             more = dir.GetNext(&name)) {
            const wxString path = folder + "/" + name;
            trace.SendString("Attempt to load DLL");
            trace.SendString(path);
            test(path);
        }
    } else if (!candidate.empty()) {
        test(candidate);
    } else {
        trace.SendString("DLL NOT Loaded");
    }

    std::vector<std::unique_ptr<DLLwrapper>> modules;
    for (const wxString& path : paths)
        modules.push_back(std::make_unique<DLLwrapper>(path));
    return modules;
}
