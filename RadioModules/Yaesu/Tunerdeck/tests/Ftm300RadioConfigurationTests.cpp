// The stored radio configuration ("Configuration", older "ConfigurationX") and the radio variant.
#include <gtest/gtest.h>

#include <numeric>

#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"
#include "Services/ISettingsStore.h"

using namespace tunerdeck;

namespace {

using Bytes = std::vector<BYTE>;

// Tests write and read the values under this key directly, so they check the stored bytes
// themselves and not just what the class reports about them.
const wxString kKey = "Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings";

Bytes Identity(BYTE variantByte) {
    return {'A', 'H', '0', '7', '1', '$', 0x00, 0x00, variantByte, 0x0B, 0x01};
}

// Adds the first count bytes and keeps the low eight bits, so the sum wraps at 256. The caller
// must not ask for more bytes than the vector holds.
BYTE Sum(const Bytes& b, size_t count) {
    return static_cast<BYTE>(std::accumulate(b.begin(), b.begin() + static_cast<long>(count), 0u));
}

// "Configuration" as the module writes it.
Bytes Record(const Bytes& identity) {
    // 13 bytes in total: the identity, a zero, then the sum of those twelve. For byte 8 equal to 1
    // the sum is 338, stored as 338 - 256 = 0x52. The older record has no zero and sums 11 bytes,
    // which makes it 12 long, so size tells the two layouts apart.
    Bytes r = identity;
    r.push_back(0);
    r.push_back(Sum(r, 12));
    return r;
}

struct ConfigurationFixture : ::testing::Test {
    std::unique_ptr<svc::ISettingsStore> store =
        svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
    Ftm300RadioConfiguration config{*store};

    // A failed ASSERT leaves this helper but not the test that called it, so the checks after it
    // would still run against whatever is stored.
    void Put(const char* name, const Bytes& value) {
        ASSERT_TRUE(plat::Registry::User().WriteBinary(kKey, name, value.data(), value.size()));
    }
    std::optional<Bytes> Stored(const char* name) { return plat::Registry::User().ReadBinary(kKey, name); }
};

} // namespace

using RadioConfiguration = ConfigurationFixture;

TEST_F(RadioConfiguration, StoringAReadImageKeepsItsIdentityWithACheckByte) {
    Bytes image = Identity(1);
    image.resize(128, 0x5A); // the rest of the image is not part of the record
    const DWORD answer = config.GetRadioVariant(image.data(), true);
    EXPECT_EQ(VariantOf(answer), 1);
    EXPECT_EQ(VariantByteOf(answer), 1);
    EXPECT_EQ(Stored("Configuration"), Record(Identity(1)));
    EXPECT_TRUE(config.HasRadioConfiguration());

    // Without an image nothing is stored.
    EXPECT_EQ(config.GetRadioVariant(nullptr, true), 0u);
    // The earlier record must still be there: a call without an image may not empty or replace it.
    EXPECT_EQ(Stored("Configuration"), Record(Identity(1)));
}

TEST_F(RadioConfiguration, VariantFollowsIdentityByte8) {
    const struct {
        BYTE byte8;
        // The answer carries both the derived variant and the raw byte. Byte 3 gives variant 6,
        // and values outside 0 to 3 fall back to variant 0 while the raw byte is still passed on
        // unchanged.
        WORD variant;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 6}, {4, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        Put("Configuration", Record(Identity(c.byte8)));
        const DWORD answer = config.GetRadioVariant(nullptr, false);
        EXPECT_EQ(VariantOf(answer), c.variant) << int(c.byte8);
        EXPECT_EQ(VariantByteOf(answer), c.byte8) << int(c.byte8);
    }
}

TEST_F(RadioConfiguration, NoRecordMeansVariant0AndTheIdentityIsLeftAlone) {
    EXPECT_FALSE(config.HasRadioConfiguration());
    EXPECT_FALSE(config.HasConfigurationOrOlder());
    // 0x77 occurs nowhere in the test identities, so an untouched buffer can be told from one that
    // was overlaid or cleared.
    Bytes identity(11, 0x77);
    EXPECT_EQ(config.GetRadioVariant(identity.data(), false), 0u);
    EXPECT_EQ(identity, Bytes(11, 0x77));
}

TEST_F(RadioConfiguration, StoredIdentityOverlaysTheBufferOnlyWhenItIsThisModel) {
    Bytes identity(11, 0x77);
    Put("Configuration", Record(Identity(2)));
    // The low word is the variant and the high word the raw byte. Byte 3 would give 0x00030006,
    // where the two differ.
    EXPECT_EQ(config.GetRadioVariant(identity.data(), false), 0x00020002u);
    EXPECT_EQ(identity, Identity(2));

    Bytes other = Identity(2);
    // Changes the model text from AH071 to AH072. The record still has a valid sum, so its variant
    // counts, but its identity is not copied into the buffer.
    other[4] = '2';
    Put("Configuration", Record(other));
    identity.assign(11, 0x77);
    EXPECT_EQ(VariantOf(config.GetRadioVariant(identity.data(), false)), 2);
    EXPECT_EQ(identity, Bytes(11, 0x77));
}

TEST_F(RadioConfiguration, WrongCheckByteCountsAsNoRecord) {
    Bytes bad = Record(Identity(1));
    // Flipping one bit of the sum is enough. The older record stored below is valid for variant 2,
    // so an answer of 0 proves that there was no fallback to it.
    bad.back() ^= 1;
    Put("Configuration", bad);
    // A good older record is not consulted when "Configuration" exists.
    Bytes old = Identity(2);
    old.push_back(Sum(old, 11));
    Put("ConfigurationX", old);
    Bytes identity(11, 0x77);
    EXPECT_EQ(config.GetRadioVariant(identity.data(), false), 0u);
    EXPECT_EQ(identity, Bytes(11, 0x77));
}

TEST_F(RadioConfiguration, OlderRecordIsReadWhenThereIsNoCurrentOne) {
    Bytes old = Identity(3);
    old[0] = 'X'; // copied whatever it begins with
    old.push_back(Sum(old, 11));
    Put("ConfigurationX", old);
    Bytes identity(11, 0);
    EXPECT_EQ(config.GetRadioVariant(identity.data(), false), 0x00030006u);
    EXPECT_EQ(identity, Bytes(old.begin(), old.begin() + 11));
    // One query looks at the current record alone and the other accepts either. Code that needs to
    // know whether a radio has been read by any build has to ask the second.
    EXPECT_FALSE(config.HasRadioConfiguration());
    EXPECT_TRUE(config.HasConfigurationOrOlder());
    EXPECT_FALSE(Stored("Configuration")); // never written from the older one

    old.back() ^= 1;
    Put("ConfigurationX", old);
    EXPECT_EQ(config.GetRadioVariant(identity.data(), false), 0u);
}

TEST_F(RadioConfiguration, RecordsOfAnotherSizeAreNotTaken) {
    // A 12-byte value under the current name would otherwise read with a stale last byte.
    Bytes shortRecord = Record(Identity(1));
    shortRecord.pop_back();
    Put("Configuration", shortRecord);
    EXPECT_EQ(config.GetRadioVariant(nullptr, false), 0u);

    Bytes longOld = Identity(2);
    longOld.push_back(Sum(longOld, 11));
    // The first twelve bytes are a valid older record, so it is the thirteenth byte alone that
    // rules it out.
    longOld.push_back(0);
    Put("ConfigurationX", longOld);
    EXPECT_EQ(config.GetRadioVariant(nullptr, false), 0u);
}
