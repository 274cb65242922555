/*
 * Inflates the first entry that is not a folder wholly into memory and hands the bytes to the file
 * writer only after the end of the entry has been proved, so a damaged archive leaves the target
 * untouched.
 */
#include "Caretaker/ZipEntry.h"

#include <memory>
#include <vector>

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Platform/FileWrite.h"

namespace {
constexpr wxFileOffset kMaxEntry = 1LL << 30;
}

bool ExtractFirstZipEntry(const wxString& archive, const wxString& target) {
    wxLogNull quiet;
    wxFFileInputStream file(archive);
    if (!file.IsOk())
        return false;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    do {
        entry.reset(zip.GetNextEntry());
    } while (entry && entry->IsDir());
    // The entry is null when none is left, and a size can be negative when the archive does not
    // tell it; both must go before the cast to size_t.
    if (!entry || entry->GetSize() < 0 || entry->GetSize() > kMaxEntry)
        return false;
    std::vector<char> data(static_cast<size_t>(entry->GetSize()));
    size_t done = 0;
    while (done < data.size()) {
        zip.Read(data.data() + done, data.size() - done);
        const size_t n = zip.LastRead();
        if (n == 0)
            return false;
        done += n;
    }
    // The end of the entry is where its CRC is checked; one byte more must find nothing but the end.
    char extra;
    zip.Read(&extra, 1);
    if (zip.LastRead() != 0 || zip.GetLastError() != wxSTREAM_EOF)
        return false;
    return plat::WriteWholeFile(target, data.data(), data.size());
}
