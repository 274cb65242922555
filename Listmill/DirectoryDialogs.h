// The library's own dialog templates of the online directories: "Select Location" (1007), the RFinder
// search (1011) and the RepeaterBook search (1018). Only captions and texts come from the language
// resources; the templates are always these.
#pragma once

#include "Platform/Resources.h"

namespace listmill {

inline constexpr UINT IDD_SELECT_LOCATION = 1007;
inline constexpr UINT IDD_RFINDER_LOGIN = 1011;
inline constexpr UINT IDD_REPEATERBOOK_LOGIN = 1018;

const plat::ResourceModule& DirectoryDialogs();

} // namespace listmill
