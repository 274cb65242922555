// The bytes of the English resource files, compiled in (see Embed.cmake).
#pragma once

#include <cstddef>

namespace respack {

extern const unsigned char kEnglishStrings[];
extern const std::size_t kEnglishStringsSize;
extern const unsigned char kEnglishXrc[];
extern const std::size_t kEnglishXrcSize;

} // namespace respack
