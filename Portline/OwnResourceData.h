// The bytes of Portline's own dialog templates, compiled in (see Respack/Embed.cmake).
#pragma once

#include <cstddef>

namespace portline {

struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedFile kEnglishXrc[];
extern const std::size_t kEnglishXrcCount;

} // namespace portline
