// The bytes of Listmill's templates and data tables, compiled in (see Respack/Embed.cmake).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <wx/arrstr.h>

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

// The rows of the table file of that name (UTF-8, a row a line, its fields tab-separated), blank lines and
// lines starting with '#' left out; none when there is no such file.
std::vector<wxArrayString> TableRows(std::string_view name);

} // namespace listmill
