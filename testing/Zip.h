// Writes small zip files for tests (language packs and the like).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace suitetest {

// Each entry is (name inside the zip, content). False when the file could not be written.
inline bool WriteZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxZipOutputStream zip(file);
    for (const auto& [name, content] : entries) {
        if (!zip.PutNextEntry(name))
            return false;
        zip.Write(content.data(), content.size());
    }
    return zip.Close() && file.Close();
}

} // namespace suitetest
