// The rows of the table files compiled into the library.
#include "Listmill/EmbeddedData.h"

#include <wx/string.h>

namespace listmill {

// Collects the rows of each compiled-in table with the given name, split at tabs without escapes,
// so empty cells keep their place. Blank lines and lines starting with "#" are skipped; an unknown
// name gives no rows.
std::vector<wxArrayString> TableRows(std::string_view name) {
    std::vector<wxArrayString> rows;
    for (std::size_t i = 0; i < kDataCount; ++i) {
        if (std::string_view(kData[i].name) != name)
            continue;
        const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(kData[i].data), kData[i].size);
        for (const wxString& line : wxSplit(text, '\n', '\0'))
            if (!line.empty() && !line.StartsWith("#"))
                rows.push_back(wxSplit(line, '\t', '\0'));
    }
    return rows;
}

} // namespace listmill
