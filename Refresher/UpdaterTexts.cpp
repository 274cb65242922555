// The texts come from the string table compiled into the updater (Resources/Strings.txt), one group of ids
// per language.
#include "Refresher/UpdaterTexts.h"

#include <string_view>

#include "Platform/Resources.h"
#include "Refresher/TextData.h"

namespace {

const plat::ResourceModule& Texts() {
    // Read once and kept for the process.
    static const plat::ResourceModule* module = [] {
        auto* made = new plat::ResourceModule("Refresher");
        made->AddStringTable(
            std::string_view(reinterpret_cast<const char*>(refresher::kStrings), refresher::kStringsSize));
        return made;
    }();
    return *module;
}

} // namespace

int TextGroupBase(long language) {
    return language >= 0 && language <= 6 ? static_cast<int>(language) * 100 : 0;
}

wxString LoadUpdaterString(int id) {
    return id < 0 ? wxString() : Texts().GetString(static_cast<UINT>(id));
}

wxString UpdaterString(int groupBase, UpdaterText text) {
    const wxString found = LoadUpdaterString(groupBase + text);
    return found.empty() ? LoadUpdaterString(text) : found;
}
