// The bytes of the updater's string table, Resources/Strings.txt, compiled in (see Respack/Embed.cmake).
#pragma once

#include <cstddef>

namespace refresher {

extern const unsigned char kStrings[];
extern const std::size_t kStringsSize;

} // namespace refresher
