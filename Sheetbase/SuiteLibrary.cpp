/*
 * Loads shared libraries from the program folder and ends the program when a required one cannot
 * be loaded. DelayLoadNotifyHook matches a name against a fixed table and passes the table's
 * spelling to LoadSuiteLibrary, which checks the folder, then the file, then calls dlopen.
 * Failures go through Fail into a per-thread error record, which the hook reads back for its
 * report.
 */
#include "Sheetbase/SuiteLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/stat.h>

#include <wx/filename.h>

#include "Platform/MessageBox.h"
#include "Platform/Process.h"

namespace {

thread_local SuiteLibraryError t_lastError;

// Returns a null pointer so that a failing load can record its reason and return in one statement.
void* Fail(int code, const wxString& text) {
    t_lastError = SuiteLibraryError{code, text};
    return nullptr;
}

const wxString kSuiteLibraries[] = {"Portwiz.so",   "Dialogkit.so", "Sheetbase.so",
                                    "Caretaker.so", "Respack.so",   "Bandlore.so",
                                    "Portline.so",  "Listmill.so",  "Sqlite3_V5.so"};

// The libraries without which no program of the suite can go on, by the short name the report gives.
const wxString kCoreLibraries[] = {"Dialogkit", "Sheetbase", "Caretaker", "Respack"};

// Shows the box and keeps a line on stderr, where a program that ends says why.
void Report(const wxString& text, const wxString& caption) {
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
    ::MessageBox(text, caption, MB_OK | MB_ICONERROR);
}

} // namespace

void* LoadSuiteLibrary(const wxString& path) {
    const wxFileName requested(path);
    const wxString folder = plat::GetProgramFolder();
    const wxString name = requested.GetFullName();
    if (name.empty())
        return Fail(ENOENT, wxSysErrorMsgStr(ENOENT));
    // A library found anywhere else could have been planted there.
    if (!requested.GetPath().empty()) {
        // Both folders are made absolute and freed of dot parts before the comparison, so
        // "/app/x/.." matches "/app". A relative folder is resolved from the current directory.
        wxFileName given(requested.GetPath(), wxString());
        wxFileName program(folder, wxString());
        given.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        program.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        if (given.GetPath() != program.GetPath())
            return Fail(EACCES, wxSysErrorMsgStr(EACCES));
    }
    const wxString full = folder + "/" + name;
    struct stat st;
    // Tested before dlopen because dlopen gives only a message, while stat sets an errno to
    // report.
    if (::stat(full.utf8_str(), &st) != 0)
        return Fail(errno, wxSysErrorMsgStr(errno));
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the library's symbols out of later lookups.
    void* handle = ::dlopen(full.utf8_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once into a variable, since dlerror clears its message when it returns it.
        const char* why = ::dlerror();
        return Fail(ENOEXEC, why ? wxString::FromUTF8(why) : wxSysErrorMsgStr(ENOEXEC));
    }
    t_lastError = SuiteLibraryError();
    return handle;
}

SuiteLibraryError LastSuiteLibraryError() {
    return t_lastError;
}

void* DelayLoadNotifyHook(const wxString& fileName) {
    // Case is ignored in the match, but loading uses the table entry, because file names may be
    // case-sensitive.
    const auto known = std::find_if(std::begin(kSuiteLibraries), std::end(kSuiteLibraries),
                                    [&](const wxString& n) { return n.IsSameAs(fileName, false); });
    if (known == std::end(kSuiteLibraries))
        return nullptr;
    if (void* handle = LoadSuiteLibrary(*known))
        return handle;
    const wxString shortName = known->BeforeLast('.');
    const bool core = std::find(std::begin(kCoreLibraries), std::end(kCoreLibraries), shortName) !=
                      std::end(kCoreLibraries);
    if (core) {
        const SuiteLibraryError e = LastSuiteLibraryError();
        Report(wxString::Format("%s failed with error %d: %s", shortName, e.code, e.text), "Error");
        Report(*known, "Error");
    } else {
        Report(wxString::Format("Dll not found: %s", *known), wxString());
    }
    // Does not return to the caller; static destructors and atexit handlers still run.
    std::exit(EXIT_FAILURE);
}
