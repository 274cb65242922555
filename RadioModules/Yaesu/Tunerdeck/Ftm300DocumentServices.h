// What the FTM-300 codecs need of the document they work for. The FTM-300 document implements it by
// handing each call to its framework base; tests give a fake.
#pragma once

#include <wx/string.h>

#include "Platform/Types.h"

struct StdMemory;

namespace tunerdeck {

class Ftm300DocumentServices {
public:
    virtual ~Ftm300DocumentServices() = default;

    // The framework's BCD helpers for a field of `bytes` bytes (scaled by the document's multiplier).
    virtual DWORD GetBcd(const BYTE* field, int bytes) const = 0;
    virtual void SetBcd(BYTE* field, DWORD value, int bytes) const = 0;
    // The band plan's standard repeater offset for a frequency, 0 where there is none.
    virtual DWORD GetOffsetForFrequency(DWORD hz) const = 0;
    // True for cellular frequencies while the document blocks them.
    virtual bool IsCellularFrequency(DWORD hz) const = 0;
    virtual void NormalizeOffsetDirection(StdMemory* record) const = 0;
    // The radio variant (0, 1, 2 or 6) of the stored configuration.
    virtual WORD GetRadioVariant() const = 0;

    // Debug dump of a transfer buffer; writes only when the DebugIO setting asks for it.
    virtual void DumpDataToFile(const wxString& fileName, const BYTE* data, int size) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;

    // The framework's comment of memory `channel` (from 0), and the comment to keep for it.
    virtual wxString GetComment(int channel) const = 0;
    virtual void SetComment(int channel, const wxString& text) = 0;
    // The base's per-band last channel: builds its list on first use, then keeps the record under
    // the band of hz (nothing for 0 Hz).
    virtual void SetLastChannel(StdMemory* record, DWORD hz) = 0;
    // Fills the file header at the start of the document data block.
    virtual void SetFileHeader() = 0;
};

} // namespace tunerdeck
