/*
 * Finds the resource module that a dialog's template comes from and builds the dialog from it. A
 * ResourceSwitch made first puts a module in force; LoadTemplate then goes through TemplateModule,
 * which takes the current module or else the linked-in copies. The switch must therefore outlive
 * the creation of the window, since its end brings the previous module back.
 */
#include "Dialogkit/ResourceSwitch.h"

#include <string_view>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include "Dialogkit/OwnResourceData.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"

namespace dialogkit {

const plat::ResourceModule& OwnResources() {
    // Built on first use and kept for the process: templates are parsed once.
    static const plat::ResourceModule* module = [] {
        // The module is never deleted, so references to it stay valid even while other statics are
        // destroyed at exit.
        auto* made = new plat::ResourceModule("Dialogkit");
        made->AddStringTable(
            std::string_view(reinterpret_cast<const char*>(kEnglishStrings), kEnglishStringsSize));
        for (std::size_t i = 0; i < kEnglishXrcCount; ++i)
            made->AddXrc(
                std::string_view(reinterpret_cast<const char*>(kEnglishXrc[i].data), kEnglishXrc[i].size));
        return made;
    }();
    return *module;
}

HINSTANCE AskLanguageModule() {
    if (!wxTheApp)
        return nullptr;
    // The cast gives null both for no top window and for one that takes no messages.
    auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp->GetTopWindow());
    if (!main)
        return nullptr;
    return reinterpret_cast<HINSTANCE>(::SendMessage(main->GetSafeHwnd(), UM_GET_LANGUAGE_MODULE, 0, 0));
}

ResourceSwitch::ResourceSwitch(UINT templateId, Fallback fallback) {
    const HINSTANCE named = AskLanguageModule();
    // Without a module from the main window the resource library's own is used (its language pack when one
    // is loaded); it is linked, so nothing is loaded or freed here.
    const HINSTANCE module = named ? named : GetLangResInst();
    // With neither branch taken the guard stays empty and the current module is left alone. The
    // replacement under the ResourceLibrary fallback is not asked for the template here;
    // TemplateModule still checks it when the dialog loads.
    if (module && module->HasDialog(templateId))
        m_guard.emplace(module);
    else if (named && fallback == Fallback::ResourceLibrary)
        m_guard.emplace(GetLangResInst());
}

const plat::ResourceModule& TemplateModule(UINT templateId) {
    const plat::ResourceModule* current = plat::CurrentResourceModule();
    if (current && current->HasDialog(templateId))
        return *current;
    return OwnResources();
}

bool LoadTemplate(wxDialog* dlg, wxWindow* parent, UINT templateId) {
    return TemplateModule(templateId).LoadDialog(dlg, parent, templateId);
}

bool LoadTemplate(wxPanel* panel, wxWindow* parent, UINT templateId) {
    return TemplateModule(templateId).LoadPanel(panel, parent, templateId);
}

void EndDialog(wxDialog* dlg, int result) {
    dlg->SetReturnCode(result);
    if (dlg->IsModal())
        dlg->EndModal(result);
}

int ModalResult(int wxResult) {
    if (wxResult == wxID_OK)
        return IDOK;
    if (wxResult == wxID_CANCEL)
        return IDCANCEL;
    return wxResult;
}

wxWindow* ParentOf(HWND owner) {
    return owner ? plat::WindowFromHandle(owner) : nullptr;
}

} // namespace dialogkit
