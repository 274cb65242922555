// The bytes of Dialogkit's own resource files, compiled in (see Respack/Embed.cmake).
#pragma once

#include <cstddef>

namespace dialogkit {

struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const unsigned char kEnglishStrings[];
extern const std::size_t kEnglishStringsSize;
extern const EmbeddedFile kEnglishXrc[];
extern const std::size_t kEnglishXrcCount;

} // namespace dialogkit
