/*
 * Exercises the settings service together with the registry store beneath it. Tests obtain the
 * service from CreateService, write and read by section and value name, and in places go around it
 * through Registry::User() to show that both sides see the same data. Reads take a default from
 * the caller, which comes back when a value is absent, has another type or the store is unusable.
 * Binary reads and writes report success as nonzero instead, and a failed read leaves the buffer
 * as it was.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Registry.h"
#include "Services/ISettingsStore.h"
#include "testing/TestEnv.h"

using namespace svc;
using plat::Registry;

namespace {

// A failed creation is recorded without stopping the test, with its code in hex, and a null
// pointer is returned; callers that use ASSERT_TRUE on the result end there.
std::unique_ptr<ISettingsStore> Settings() {
    auto made = CreateService<ISettingsStore>(SettingsService);
    EXPECT_TRUE(made) << std::hex << made.code;
    return std::move(made.service);
}

// The backslash makes this a nested section, so its Settings key lies two levels below the
// program's root instead of one.
const wxString kModule = "Yaesu\\FTM-300 Wavesmith";

} // namespace

TEST(SettingsStore, SectionsMapToTheirRegistryKeys) {
    EXPECT_EQ(SettingsKeyOf("Wavesmith"), "Software\\Vantrel V5\\Wavesmith\\Settings");
    EXPECT_EQ(SettingsKeyOf(kModule), "Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings");
}

TEST(SettingsStore, WritesAreWhatTheRegistryHoldsAndTheOtherWayRound) {
    auto s = Settings();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->WriteInt(kModule, "UseSettingFiles", 0));
    // Reading past the service shows that the int was stored as a DWORD, not merely kept in the
    // object.
    EXPECT_EQ(Registry::User().ReadDword("Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings",
                                         "UseSettingFiles"),
              0u);
    ASSERT_TRUE(s->WriteString("Wavesmith", "LastFileV3", "/home/ham/a.FTM300"));
    EXPECT_EQ(Registry::User().ReadString("Software\\Vantrel V5\\Wavesmith\\Settings", "LastFileV3"),
              wxString("/home/ham/a.FTM300"));

    // Code that writes the registry directly is seen through the service, whatever the case of the names.
    ASSERT_TRUE(Registry::User().WriteDword("software\\Vantrel V5\\Wavesmith\\Settings", "Language", 3));
    EXPECT_EQ(s->GetInt("wavesmith", "LANGUAGE", -1), 3);
    ASSERT_TRUE(Registry::User().DeleteValue("Software\\Vantrel V5\\Wavesmith\\Settings", "LastFileV3"));
    // The service wrote this value itself, so an answer from a copy of its own would still give
    // the old path.
    EXPECT_EQ(s->GetString("Wavesmith", "LastFileV3", "none"), "none");
}

TEST(SettingsStore, ValuesSurviveANewServiceAndNegativeIntsRoundTrip) {
    // The run of zeros and the final 0xFF expose a value that is cut at its first zero byte or
    // comes back one byte short.
    const BYTE bits[20] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF};
    {
        // The first service is destroyed at the end of this block, so the reads below must get
        // their values from the store.
        auto s = Settings();
        // A DWORD has no sign: -1440 is held as 0xFFFFFA60 and must come back as -1440, not as
        // 4294965856.
        ASSERT_TRUE(s->WriteInt("Wavesmith", "Print Left Margin", -1440));
        ASSERT_TRUE(s->WriteString("Wavesmith", "FontName", wxString::FromUTF8("Noto Sans \xE2\x82\xAC")));
        ASSERT_NE(s->WriteBinary(kModule, "HiddenColumns-1", bits, sizeof bits), 0);
    }
    auto s = Settings();
    EXPECT_EQ(s->GetInt("Wavesmith", "Print Left Margin", 0), -1440);
    EXPECT_EQ(s->GetString("Wavesmith", "FontName", ""), wxString::FromUTF8("Noto Sans \xE2\x82\xAC"));
    BYTE out[20] = {};
    ASSERT_NE(s->GetBinary(kModule, "HiddenColumns-1", out, sizeof out), 0);
    EXPECT_EQ(0, std::memcmp(out, bits, sizeof bits));
}

TEST(SettingsStore, MissingOrMistypedValuesReadAsTheDefault) {
    auto s = Settings();
    ASSERT_TRUE(s->WriteString("Wavesmith", "FontSize", "9"));
    ASSERT_TRUE(s->WriteInt("Wavesmith", "FontName", 7));
    // The stored string "9" is not converted to a number; a default of 12 tells the two outcomes
    // apart.
    EXPECT_EQ(s->GetInt("Wavesmith", "FontSize", 12), 12);
    EXPECT_EQ(s->GetString("Wavesmith", "FontName", "Sans"), "Sans");
    EXPECT_EQ(s->GetInt("Wavesmith", "Nothing", -1), -1);
    EXPECT_EQ(s->GetString("NoSuchSection", "Name", "d"), "d");
    BYTE out[4] = {9, 9, 9, 9};
    // FontName holds an int here, so this is the wrong-type case; the next read is the absent one.
    // The nines show that neither touches the buffer.
    EXPECT_EQ(s->GetBinary("Wavesmith", "FontName", out, sizeof out), 0);
    EXPECT_EQ(s->GetBinary("Wavesmith", "Nothing", out, sizeof out), 0);
    EXPECT_EQ(out[0], 9);
}

TEST(SettingsStore, BinaryReadNeverOverrunsTheBuffer) {
    auto s = Settings();
    const BYTE stored[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_NE(s->WriteBinary(kModule, "Configuration", stored, sizeof stored), 0);
    BYTE small[4] = {0, 0, 0, 0};
    // Eight stored bytes do not fit in four, so the read fails as a whole; a truncated copy would
    // have put 1 in small[0].
    EXPECT_EQ(s->GetBinary(kModule, "Configuration", small, sizeof small), 0);
    EXPECT_EQ(small[0], 0);
    // A shorter value fills the front of a larger buffer.
    BYTE big[256];
    std::memset(big, 0xEE, sizeof big);
    ASSERT_NE(s->GetBinary(kModule, "Configuration", big, sizeof big), 0);
    EXPECT_EQ(0, std::memcmp(big, stored, sizeof stored));
    // The value fills indexes 0 to 7, so index 8 is the first byte that must keep its filler.
    EXPECT_EQ(big[8], 0xEE);
}

TEST(SettingsStore, DeleteValueRemovesOnlyThatValue) {
    auto s = Settings();
    ASSERT_TRUE(s->WriteInt("Wavesmith", "UpdateAvailable", 1));
    ASSERT_TRUE(s->WriteInt("Wavesmith", "LastUpdate", 200));
    EXPECT_TRUE(s->DeleteValue("Wavesmith", "UpdateAvailable"));
    // The second attempt finds nothing to delete and says so.
    EXPECT_FALSE(s->DeleteValue("Wavesmith", "UpdateAvailable"));
    EXPECT_EQ(s->GetInt("Wavesmith", "UpdateAvailable", -5), -5);
    EXPECT_EQ(s->GetInt("Wavesmith", "LastUpdate", 0), 200);
}

TEST(SettingsStore, AStoreThatCannotBeUsedGivesTheCallersDefaultsAndKeepsNothing) {
    // Its folder cannot be made: a plain file stands where it should be. The service is still made, so that
    // the program runs on its defaults (the host says why, once).
    const std::string dir = suitetest::MakeTempDir("notafolder");
    // The unnamed stream closes at the end of this statement, so the file exists before a path
    // through it is used.
    std::ofstream(dir + "/plain") << "x";
    ::setenv(Registry::kFileEnv, (dir + "/plain/registry.sqlite").c_str(), 1);
    auto s = Settings();
    ASSERT_TRUE(s);
    EXPECT_EQ(Registry::User().GetState(), Registry::State::Unusable);
    EXPECT_EQ(s->GetInt("Wavesmith", "FontSize", 9), 9);
    EXPECT_FALSE(s->WriteInt("Wavesmith", "FontSize", 12));
    // A service that held the refused 12 in memory would return it here.
    EXPECT_EQ(s->GetInt("Wavesmith", "FontSize", 9), 9);
}
