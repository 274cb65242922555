/*
 * Chooses the resource module for a dialog id, preferring a language module that has the dialog
 * and otherwise using the built-in English set, so the result is never null.
 */
#include "Portline/Resources.h"

#include <string_view>

#include <wx/app.h>
#include <wx/window.h>

#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Portline/OwnResourceData.h"
#include "Respack/Respack.h"

namespace portline {

// Its own templates and the Icom clone dialogs' (Resources/Portline.xrc and Respack's IcomClone.xrc).
const plat::ResourceModule& OwnResources() {
    static const plat::ResourceModule* module = [] {
        // Never deleted, so returned references and pointers stay valid even during static
        // destruction at exit.
        auto* made = new plat::ResourceModule("Portline");
        for (std::size_t i = 0; i < kEnglishXrcCount; ++i)
            made->AddXrc(
                std::string_view(reinterpret_cast<const char*>(kEnglishXrc[i].data), kEnglishXrc[i].size));
        return made;
    }();
    return *module;
}

const plat::ResourceModule* DialogModule(UINT id) {
    HINSTANCE language = nullptr;
    if (wxTheApp) {
        if (auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp->GetTopWindow()))
            language =
                reinterpret_cast<HINSTANCE>(::SendMessage(main->GetSafeHwnd(), UM_GET_LANGUAGE_MODULE, 0, 0));
    }
    // Reached with null when there is no app, no top window that is a MessageTarget, or a zero
    // reply.
    if (!language)
        language = GetLangResInst();
    // Checked per id, so a partial translation still works.
    if (language && language->HasDialog(id))
        return language;
    return &OwnResources();
}

} // namespace portline
