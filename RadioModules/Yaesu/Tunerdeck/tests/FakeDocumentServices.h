// Test double for what the FTM-300 codecs ask of their document.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentServices.h"

namespace tunerdeck::test {

// Stands in for the document that the channel codecs call, with fixed arithmetic and lookups in
// place of real data. Calls that would change the document are counted or recorded in public
// members, which a test sets beforehand or inspects afterwards. GetBcd and SetBcd share one scale
// through Multiplier, so a value written at one width must be read at the same width.
class FakeDocumentServices : public Ftm300DocumentServices {
public:
    // BCD with the document's multipliers: 1000 for three-byte fields, 10 for four-byte fields.
    DWORD GetBcd(const BYTE* field, int bytes) const override {
        // The first byte is the most significant: 14 65 20 gives 146520, and times 1000 that makes
        // 146520000.
        DWORD v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v * 100 + (field[i] >> 4) * 10 + (field[i] & 0x0F);
        return v * Multiplier(bytes);
    }
    void SetBcd(BYTE* field, DWORD value, int bytes) const override {
        DWORD q = value / Multiplier(bytes);
        for (int i = bytes - 1; i >= 0; --i) {
            const BYTE low = static_cast<BYTE>(q % 10);
            q /= 10;
            // The top digit is not reduced modulo 10: 1000000000 in three bytes becomes A0 00 00,
            // and GetBcd still reads that back unchanged.
            const BYTE high = static_cast<BYTE>(i == 0 ? q : q % 10);
            q /= 10;
            field[i] = static_cast<BYTE>((high << 4) | low);
        }
    }
    // Standard offsets of the 2 m and 70 cm bands.
    DWORD GetOffsetForFrequency(DWORD hz) const override {
        if (hz >= 144000000 && hz < 148000000)
            return 600000;
        if (hz >= 420000000 && hz < 450000000)
            return 5000000;
        return 0;
    }
    bool IsCellularFrequency(DWORD hz) const override {
        return blockCellular && ((hz >= 824000000 && hz < 849000000) || (hz >= 869000000 && hz < 894000000));
    }
    void NormalizeOffsetDirection(StdMemory*) const override { ++normalizeCalls; }
    WORD GetRadioVariant() const override { return variant; }
    void DumpDataToFile(const wxString& fileName, const BYTE* data, int size) override {
        // The bytes are copied, so a dump stays valid after the caller reuses its buffer.
        dumps.push_back({fileName.ToStdString(), std::vector<BYTE>(data, data + size)});
    }
    void SetModifiedFlag(bool modified) override { this->modified = modified; }
    wxString GetComment(int channel) const override {
        auto it = comments.find(channel);
        return it == comments.end() ? wxString() : it->second;
    }
    // Goes to a separate map, so GetComment does not return it.
    void SetComment(int channel, const wxString& text) override { keptComments[channel] = text; }
    // Keeps the pointer, not a copy, so the record must still exist when a test looks through it.
    void SetLastChannel(StdMemory* record, DWORD hz) override { lastChannels.push_back({record, hz}); }
    void SetFileHeader() override { ++fileHeaderCalls; }

    struct Dump {
        std::string name;
        std::vector<BYTE> bytes;
    };
    bool blockCellular = true;
    WORD variant = 0;
    mutable int normalizeCalls = 0;
    std::vector<Dump> dumps;
    bool modified = false;
    std::map<int, wxString> comments;     // what GetComment answers
    std::map<int, wxString> keptComments; // what SetComment was given
    std::vector<std::pair<StdMemory*, DWORD>> lastChannels;
    int fileHeaderCalls = 0;

private:
    static DWORD Multiplier(int bytes) { return bytes == 3 ? 1000 : bytes == 4 ? 10 : 1; }
};

} // namespace tunerdeck::test
