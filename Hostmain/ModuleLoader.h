// Radio modules: the libraries in the program folder whose names end in "_V5.so" and that export
// DLLDocTemplateEx. Each candidate is loaded once to test for the export and freed again; the ones that have
// it are loaded again and stay until the program ends.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class CMyMultiDocTemplate;
class DebugLogSender;

// A radio module's one export: a new template for its documents (the caller owns it), or null.
using DocTemplateEntry = CMyMultiDocTemplate* (*)();
inline constexpr const char* kDocTemplateExport = "DLLDocTemplateEx";

// One radio-module library.
class DLLwrapper {
public:
    DLLwrapper() = default;
    // Loads the library at once when the path is not empty.
    explicit DLLwrapper(const wxString& path);
    ~DLLwrapper();
    DLLwrapper(const DLLwrapper&) = delete;
    DLLwrapper& operator=(const DLLwrapper&) = delete;

    // Loads the library at an absolute path: true when it is loaded (the entry may still be null); false when
    // the file is absent, is a language pack, or cannot be loaded (then the user is told why).
    bool Load(const wxString& path);
    // Frees the library when loaded and forgets path, handle and entry; always true.
    bool Unload();

    const wxString& GetPath() const { return m_path; }
    bool IsLoaded() const { return m_handle != nullptr; }
    DocTemplateEntry GetEntry() const { return m_entry; }

private:
    wxString m_path;
    void* m_handle = nullptr;
    DocTemplateEntry m_entry = nullptr;
};

// The scan pattern of the modules in folder ("<folder>/*_V5.so"), or with a model the one library of that
// model ("<folder>/<model>_V5.so").
wxString GetModuleSearchPattern(const wxString& folder, const wxString& model);

// Whether a model name may name a module: letters, digits, '_' and '-' only, so that it can only ever name a
// file in the program folder.
bool IsValidModelName(const wxString& model);

// The model the command line names with "/m:<model>RadioData"; nothing found gives false.
bool ModelFromCommandLine(const wxString& commandLine, wxString& model);

// Finds, tests and loads the radio modules of folder as the command line asks; the loaded ones in order.
std::vector<std::unique_ptr<DLLwrapper>> DiscoverModules(const wxString& folder, const wxString& commandLine,
                                                         DebugLogSender& trace);
