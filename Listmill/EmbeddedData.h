// The bytes of Listmill's templates and data tables, compiled in (see Respack/Embed.cmake).
#pragma once

#include <cstddef>

namespace listmill {

struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// Every XRC file of Resources/, in name order.
extern const EmbeddedFile kEnglishXrc[];
extern const std::size_t kEnglishXrcCount;
// Every table file of Resources/, in name order.
extern const EmbeddedFile kData[];
extern const std::size_t kDataCount;

} // namespace listmill
