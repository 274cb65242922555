// The one file inside a downloaded zip archive (the D-STAR databases come zipped).
#pragma once

#include <wx/string.h>

// Writes the archive's first file, checked against its CRC, as the whole new content of target (temporary
// file and rename). False when the archive is damaged, holds no file, or the file cannot be written.
bool ExtractFirstZipEntry(const wxString& archive, const wxString& target);
