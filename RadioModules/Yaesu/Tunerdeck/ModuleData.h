// The bytes of the module's English resource files, compiled in (see Respack/Embed.cmake).
#pragma once

#include <cstddef>

namespace tunerdeck {

struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const unsigned char kEnglishStrings[];
extern const std::size_t kEnglishStringsSize;
// Every XRC file of Resources/, in name order.
extern const EmbeddedFile kEnglishXrc[];
extern const std::size_t kEnglishXrcCount;

} // namespace tunerdeck
