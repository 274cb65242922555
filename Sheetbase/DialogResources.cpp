/*
 * Finds the module the framework's dialogs take their templates from and builds dialogs out of it.
 * LoadDialogTemplate looks only at the current module, so a caller that wants the language
 * module's template keeps a DialogResourceScope alive around the call.
 */
#include "Sheetbase/DialogResources.h"

#include <wx/app.h>
#include <wx/dialog.h>

#include "Platform/Window.h"
#include "Respack/Respack.h"

namespace sheetbase {

wxWindow* MainWindow() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

HINSTANCE LanguageModule() {
    if (auto* target = dynamic_cast<plat::MessageTarget*>(MainWindow())) {
        // An answer of 0 names no module, and the resource library's own is used instead.
        const LRESULT answer = SendMessage(target->GetSafeHwnd(), UM_GET_LANGUAGE_MODULE, 0, 0);
        if (answer != 0)
            return reinterpret_cast<HINSTANCE>(answer);
    }
    return GetLangResInst();
}

DialogResourceScope::DialogResourceScope(UINT templateId) {
    HINSTANCE module = LanguageModule();
    if (module && module->HasDialog(templateId))
        m_guard.emplace(module);
}

bool LoadDialogTemplate(wxDialog* dlg, wxWindow* parent, UINT templateId) {
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    return module && module->LoadDialog(dlg, parent, templateId);
}

} // namespace sheetbase
