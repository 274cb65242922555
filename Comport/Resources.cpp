/*
 * Builds the library's dialog templates from embedded data on first use, and picks a language
 * module by asking the main window first and the current resource library second.
 */
#include "Comport/Resources.h"

#include <string_view>

#include <wx/app.h>
#include <wx/window.h>

#include "Comport/EnglishData.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"

namespace portwiz {

const plat::ResourceModule& OwnResources() {
    static const plat::ResourceModule* module = [] {
        // Never deleted, so the reference handed out stays valid until the process ends.
        auto* made = new plat::ResourceModule("Portwiz");
        for (size_t i = 0; i < kEnglishXrcCount; ++i)
            made->AddXrc(
                std::string_view(reinterpret_cast<const char*>(kEnglishXrc[i].data), kEnglishXrc[i].size));
        return made;
    }();
    return *module;
}

const plat::ResourceModule* LanguageModuleWithImportTemplates() {
    HINSTANCE language = nullptr;
    if (wxTheApp) {
        if (auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp->GetTopWindow()))
            language =
                reinterpret_cast<HINSTANCE>(::SendMessage(main->GetSafeHwnd(), UM_GET_LANGUAGE_MODULE, 0, 0));
    }
    if (!language)
        language = GetLangResInst();
    // A module without template 5005 counts as none, so callers must handle null.
    return language && language->HasDialog(5005) ? language : nullptr;
}

} // namespace portwiz
