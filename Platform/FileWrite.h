// Writing whole files without ever leaving a half-written one behind.
#pragma once

#include <cstddef>

#include <wx/string.h>

namespace plat {

// Writes data as the whole new content of path: into a temporary file in the same folder, flushed to disk,
// then renamed over the old file, so that a failure at any step leaves the old file as it was and no
// temporary file behind. The new file keeps the old one's permissions; a file that did not exist gets the
// usual ones (0666 less the umask). The folder must exist. False, with errno set, on failure.
bool WriteWholeFile(const wxString& path, const void* data, size_t size);

} // namespace plat
