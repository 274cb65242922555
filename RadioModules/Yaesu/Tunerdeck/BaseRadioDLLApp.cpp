#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"

#include <dlfcn.h>

#include <wx/artprov.h>
#include <wx/filename.h>

#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/ModuleData.h"
#include "Respack/RespackApp.h"
#include "Sheetbase/SuiteHelpers.h"

namespace tunerdeck {
namespace {

std::string_view Bytes(const unsigned char* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace

bool AddEnglishResources(plat::ResourceModule& module, wxString* error) {
    bool ok = module.AddStringTable(Bytes(kEnglishStrings, kEnglishStringsSize), error);
    for (std::size_t i = 0; i < kEnglishXrcCount && ok; ++i) {
        ok = module.AddXrc(Bytes(kEnglishXrc[i].data, kEnglishXrc[i].size), error);
        if (!ok && error)
            *error = wxString(kEnglishXrc[i].name) + ": " + *error;
    }
    // The toolkit's stock art stands in for the window icon.
    module.AddBitmap(IDR_MODULE_RESOURCES,
                     [] { return wxArtProvider::GetBitmapBundle(wxART_REPORT_VIEW, wxART_FRAME_ICON); });
    return ok;
}

wxString ModuleLibraryPath() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<const void*>(&ModuleLibraryPath), &info) || !info.dli_fname)
        return wxString();
    return wxString(info.dli_fname, *wxConvFileName);
}

} // namespace tunerdeck

// The embedded files are checked by the tests: a fault there is a build fault, not the user's problem.
CBaseRadioDLLApp::CBaseRadioDLLApp() : m_own("FTM300_V5") {
    tunerdeck::AddEnglishResources(m_own);
}

BOOL CBaseRadioDLLApp::InitInstance() {
    return InitInstance(tunerdeck::ModuleLibraryPath(), respack::ReadLanguageSetting());
}

BOOL CBaseRadioDLLApp::InitInstance(const wxString& modulePath, DWORD language) {
    if (!m_initialised) {
        m_initialised = true;
        if (!modulePath.empty()) {
            wxFileName help(modulePath);
            help.SetExt("htb");
            m_helpFile = help.GetFullPath();
        }
        LoadAppLangResourceDLL(modulePath, language);
    }
    return TRUE;
}

HINSTANCE CBaseRadioDLLApp::LoadAppLangResourceDLL(const wxString& modulePath, DWORD language) {
    const wxString suffix = respack::LanguageSuffix(language);
    if (modulePath.empty() || suffix.empty())
        return &m_own;
    const wxFileName file(modulePath);
    const wxString pack = ::AppendPath(file.GetPath(), "Lang/" + file.GetName() + suffix + ".res");
    // What a pack does not hold (a dialog, the icon) comes from the English resources; the message boxes
    // read its own strings only (GetMessageString).
    if (auto loaded = plat::LoadResourcePack(pack, &m_own)) {
        m_language = std::move(loaded);
        return m_language.get();
    }
    return &m_own;
}

wxString CBaseRadioDLLApp::GetMessageString(UINT id) const {
    wxString text;
    GetResourceModule()->FindOwnString(id, text);
    return text.empty() ? DocGetResString(id) : text;
}

CBaseRadioDLLApp& TheModuleApp() {
    // Made when first asked for, which is when the host takes the library's template right after loading
    // it; the toolkit is running by then.
    static CBaseRadioDLLApp app;
    app.InitInstance();
    return app;
}

int ResourceMessageBoxLocal(HWND owner, UINT textId, UINT captionId, UINT type) {
    const CBaseRadioDLLApp& app = TheModuleApp();
    plat::ResourceModuleGuard guard(app.GetResourceModule());
    return MessageBox(owner, app.GetMessageString(textId), app.GetMessageString(captionId), type);
}

int ResourceMessageBoxLocal(HWND owner, const wxString& text, UINT captionId, UINT type) {
    const CBaseRadioDLLApp& app = TheModuleApp();
    plat::ResourceModuleGuard guard(app.GetResourceModule());
    return MessageBox(owner, text, app.GetMessageString(captionId), type);
}
