/*
 * Locates the shared library that holds this code and derives the help book's path from it while
 * the static object is constructed. ShowHelp and the getters later rely on that stored result.
 */
#include "Comport/MfcimportApp.h"

#include <dlfcn.h>

#include <wx/filename.h>

#include "Comport/Resources.h"
#include "Platform/Help.h"

namespace {

wxString OwnLibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&TheMfcimportApp), &info) && info.dli_fname)
        return wxString::FromUTF8(info.dli_fname);
    return {};
}

// Made when the library is loaded.
CMfcimportApp theApp;

} // namespace

CMfcimportApp::CMfcimportApp() {
    InitInstance();
}

CMfcimportApp::~CMfcimportApp() = default;

HINSTANCE CMfcimportApp::GetInstance() const {
    return &portwiz::OwnResources();
}

CMfcimportApp& TheMfcimportApp() {
    return theApp;
}

void CMfcimportApp::InitInstance() {
    InitInstance(OwnLibraryPath());
}

void CMfcimportApp::InitInstance(const wxString& libraryPath) {
    wxFileName help(libraryPath);
    // "/opt/x/libp.so" becomes "/opt/x/libp.htb".
    help.SetExt("htb");
    m_helpFile = help.GetFullPath();
    // The path is empty when dladdr finds no file name, and help then stays off.
    m_htmlHelp = !libraryPath.empty() && help.FileExists();
}

void CMfcimportApp::ShowHelp(wxWindow* /*page*/, int /*winHelpContext*/, int htmlContext) {
    if (m_htmlHelp)
        plat::ShowHelpContext(m_helpFile, htmlContext);
}
