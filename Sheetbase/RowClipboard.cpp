/*
 * Packs channel rows into one composite data object, one custom block per format, and hands it to
 * the system clipboard while a locker holds the clipboard open.
 */
#include "Sheetbase/RowClipboard.h"

#include <wx/clipbrd.h>

#include "Platform/Clipboard.h"
#include "Platform/Packed.h"

namespace sheetbase {

namespace {

wxCustomDataObject* Block(const char* format, const void* data, size_t size) {
    auto* block = new wxCustomDataObject(wxDataFormat(format));
    // SetData copies the bytes, so the caller's row buffers need not outlive the call.
    block->SetData(size, data);
    return block;
}

} // namespace

std::unique_ptr<wxDataObjectComposite> MakeRowDataObject(std::span<const StdMemory> rows,
                                                         std::span<const DStarData> digital) {
    auto composite = std::make_unique<wxDataObjectComposite>();
    uint8_t count[4];
    plat::PutLE32(count, static_cast<uint32_t>(rows.size()));
    // Added first and marked as preferred; the records follow it.
    composite->Add(Block(kRowCountFormat, count, sizeof count), true);
    composite->Add(Block(kStdMemoryUFormat, rows.data(), rows.size_bytes()));
    if (!digital.empty())
        composite->Add(Block(kDStarFormat, digital.data(), digital.size_bytes()));
    return composite;
}

bool CopyRowsToClipboard(std::span<const StdMemory> rows, std::span<const DStarData> digital) {
    wxClipboardLocker lock;
    if (!lock)
        return false;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the object, hence release(); deleting it here as well would
    // free it twice.
    const bool written = wxTheClipboard->SetData(MakeRowDataObject(rows, digital).release());
    plat::ClipboardWritten();
    return written;
}

} // namespace sheetbase
