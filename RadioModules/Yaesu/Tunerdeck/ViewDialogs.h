// The dialogs of other libraries that the radio view's commands open: find, go to a channel, print preview
// and preferences (Dialogkit), the channel sort and the import wizard (Portwiz). Each is bound on first use;
// tests put fakes in their place.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "Comport/Portwiz.h"
#include "Platform/Types.h"

namespace tunerdeck {

// One column of the preferences dialog's column page.
#pragma pack(push, 1)
struct ColumnToHideData {
    char16_t name[81];
    int32_t index;
    int16_t hidden;
};
#pragma pack(pop)
static_assert(sizeof(ColumnToHideData) == 168);
inline constexpr int kMostColumnsToHide = 104;

struct ViewDialogs {
    std::function<void(HWND owner, wchar_t** names, int count)> find;
    std::function<void(int first, int last, HWND owner)> gotoChannel;
    std::function<void(HWND owner)> preview;
    std::function<void(HWND owner, ColumnToHideData* columns)> preferences;
    std::function<bool(HWND owner, SortOptions& options)> sort;
    std::function<bool(ImportDataStruct& data, wchar_t** names, int* widths, const wchar_t* file,
                       ImportRowCallback callback)>
        importData;
};

// The dialogs in force: the libraries' own unless something was put in their place.
const ViewDialogs& GetViewDialogs();
// Puts dialogs in place of those in force (an empty member keeps the one in force); returns the set that
// was in force before, for the caller to put back.
ViewDialogs SetViewDialogs(const ViewDialogs& dialogs);

} // namespace tunerdeck
