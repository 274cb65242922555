/*
 * Builds one module of dialog templates from the embedded XRC data on the first call and hands the
 * same object to later callers.
 */
#include "Listmill/DirectoryDialogs.h"

#include <string_view>

#include <wx/log.h>

#include "Listmill/EmbeddedData.h"

namespace listmill {

const plat::ResourceModule& DirectoryDialogs() {
    // Parsed once and kept for the process: the templates of Resources/DirectoryDialogs.xrc.
    static const plat::ResourceModule* module = [] {
        auto* made = new plat::ResourceModule("ListmillDirectories");
        for (std::size_t i = 0; i < kEnglishXrcCount; ++i) {
            // A template file that can't be added is only logged; the loop goes on with the next.
            wxString error;
            if (!made->AddXrc(
                    std::string_view(reinterpret_cast<const char*>(kEnglishXrc[i].data), kEnglishXrc[i].size),
                    &error))
                wxLogDebug("Listmill templates: %s", error);
        }
        return made;
    }();
    return *module;
}

} // namespace listmill
