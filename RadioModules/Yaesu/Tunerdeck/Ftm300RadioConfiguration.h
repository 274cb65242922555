// The radio configuration the module keeps per user: the identity block of the last image read from
// the radio, from which the radio variant follows.
#pragma once

#include <wx/string.h>

#include "Platform/Types.h"

namespace svc {
class ISettingsStore;
}

namespace tunerdeck {

// The module's settings section, where "Configuration" and the older "ConfigurationX" live.
inline constexpr const char* kModuleSection = "Yaesu\\FTM-300 Wavesmith";

// "Configuration": identity bytes 0-10, a reserved 0, the low byte of the sum of bytes 0-11.
inline constexpr int kConfigurationSize = 13;
// "ConfigurationX", read only: identity bytes 0-10, the low byte of the sum of bytes 0-10.
inline constexpr int kOldConfigurationSize = 12;
// Identity byte that gives the variant.
inline constexpr int kVariantByte = 8;

// The variant of identity byte 8: 0, 1 and 2 as they are, 3 gives 6, anything else 0.
WORD VariantOfIdentityByte(BYTE b);

// GetRadioVariant's answer: the variant in the low 16 bits, the raw identity byte 8 in the high 16.
inline WORD VariantOf(DWORD answer) {
    return static_cast<WORD>(answer & 0xFFFF);
}
inline BYTE VariantByteOf(DWORD answer) {
    return static_cast<BYTE>(answer >> 16);
}

class Ftm300RadioConfiguration {
public:
    // The store and section the record lives in; the store must outlive this object.
    explicit Ftm300RadioConfiguration(svc::ISettingsStore& store, wxString section = kModuleSection);

    // store true (after an image was read): keeps identity bytes 0-10 as "Configuration" and answers
    // their variant; without identity bytes nothing is kept and the answer is 0.
    // store false: answers the stored variant and copies the stored identity block into `identity`
    // when one is given; a record that is missing or fails its check byte counts as none (0).
    DWORD GetRadioVariant(BYTE* identity, bool store);

    // True when "Configuration" can be read, that is the radio was read by this user at least once.
    bool HasRadioConfiguration();
    // True when "Configuration" or the older "ConfigurationX" can be read.
    bool HasConfigurationOrOlder();

private:
    // A value of exactly `size` bytes; false when it is missing or of another size.
    bool ReadExact(const wxString& name, BYTE* buffer, DWORD size);

    svc::ISettingsStore& store_;
    wxString section_;
};

} // namespace tunerdeck
