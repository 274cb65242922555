/*
 * Keeps the radio's identity bytes in the settings store and derives the radio variant from them.
 * Storing writes "Configuration" with a check byte; reading tries that record first and turns to
 * "ConfigurationX" only when no value of the right size is found. Both paths pack their result
 * through Answer, which callers take apart with VariantOf and VariantByteOf.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "Services/ISettingsStore.h"

namespace tunerdeck {

namespace {

constexpr char kModelTag[] = "AH071";
constexpr int kModelTagSize = 5;
constexpr int kIdentitySize = 11;
constexpr int kLargestRecord = 256;

BYTE SumOf(const BYTE* bytes, int count) {
    return static_cast<BYTE>(std::accumulate(bytes, bytes + count, 0u));
}

// Identity byte 3 gives 0x00030006: raw byte 3 above, variant 6 below.
DWORD Answer(BYTE variantByte) {
    return (static_cast<DWORD>(variantByte) << 16) | VariantOfIdentityByte(variantByte);
}

} // namespace

WORD VariantOfIdentityByte(BYTE b) {
    switch (b) {
    case 0:
    case 1:
    case 2:
        return b;
    case 3:
        return 6;
    default:
        return 0;
    }
}

Ftm300RadioConfiguration::Ftm300RadioConfiguration(svc::ISettingsStore& store, wxString section)
    : store_(store), section_(std::move(section)) {}

// The size must lie between 1 and kLargestRecord, because the probe buffer is that large and is
// asked for one byte less.
bool Ftm300RadioConfiguration::ReadExact(const wxString& name, BYTE* buffer, DWORD size) {
    // The store reads values up to a size; one that also fits a byte less is shorter than asked.
    BYTE probe[kLargestRecord];
    if (store_.GetBinary(section_, name, probe, size - 1))
        return false;
    return store_.GetBinary(section_, name, buffer, size) != 0;
}

DWORD Ftm300RadioConfiguration::GetRadioVariant(BYTE* identity, bool store) {
    if (store) {
        if (!identity)
            return 0;
        BYTE rec[kConfigurationSize] = {};
        std::copy_n(identity, kIdentitySize, rec);
        // Byte 11 is still 0 from the initialisation, so the sum equals that of the eleven
        // identity bytes.
        rec[kConfigurationSize - 1] = SumOf(rec, kConfigurationSize - 1);
        store_.WriteBinary(section_, "Configuration", rec, kConfigurationSize);
        return Answer(rec[kVariantByte]);
    }

    BYTE rec[kConfigurationSize] = {};
    if (ReadExact("Configuration", rec, kConfigurationSize)) {
        // A record of the right size with a bad sum ends the search; the older record is not
        // consulted.
        if (rec[kConfigurationSize - 1] != SumOf(rec, kConfigurationSize - 1))
            return 0;
        // The model tag guards only the copy into the caller's buffer. The variant is answered
        // with or without it.
        if (identity && std::memcmp(rec, kModelTag, kModelTagSize) == 0)
            std::copy_n(rec, kIdentitySize, identity);
        return Answer(rec[kVariantByte]);
    }
    BYTE old[kOldConfigurationSize] = {};
    if (ReadExact("ConfigurationX", old, kOldConfigurationSize) &&
        old[kOldConfigurationSize - 1] == SumOf(old, kIdentitySize)) {
        if (identity)
            std::copy_n(old, kIdentitySize, identity);
        return Answer(old[kVariantByte]);
    }
    return 0;
}

// Tests presence only, not the check byte, so this can be true while GetRadioVariant answers 0.
bool Ftm300RadioConfiguration::HasRadioConfiguration() {
    BYTE buffer[kLargestRecord];
    return store_.GetBinary(section_, "Configuration", buffer, sizeof buffer) != 0;
}

bool Ftm300RadioConfiguration::HasConfigurationOrOlder() {
    BYTE buffer[kLargestRecord];
    return HasRadioConfiguration() ||
           store_.GetBinary(section_, "ConfigurationX", buffer, sizeof buffer) != 0;
}

} // namespace tunerdeck
