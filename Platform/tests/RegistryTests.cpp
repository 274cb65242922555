/*
 * Exercises a persistent, registry-like store of typed values under backslash-separated keys, kept
 * in one SQLite file. Most checks write through one Registry object and read through the same one
 * or through a second one on the same file, which shows what really reached the disk. The later
 * tests bring in competition: forked processes writing together, and a StoreLocker that holds the
 * file while a Registry works. A store that stays locked past the wait goes out of use for that
 * object, while a new object on the same file can work again after the release. Tests of the user
 * store change environment variables, which the whole process shares.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Registry.h"
#include "testing/StoreLocker.h"
#include "testing/TestEnv.h"

using namespace plat;

namespace {

const wxString kKey = "Software\\Vantrel V5\\Wavesmith\\Settings";

// Returns a path without creating the file, so the first Registry that opens it has to create the
// store.
std::string FreshFile() {
    return suitetest::MakeTempDir("reg") + "/registry.sqlite";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Registry, ValuesOfEachTypeSurviveAReopen) {
    const std::string file = FreshFile();
    // Zero bytes at the start and in the middle would cut the data short if it were handled as C
    // text.
    const std::vector<BYTE> bytes = {0x00, 0xFF, 0x10, 0x00, 0x7F};
    {
        // The inner scope destroys the first Registry, so the reads below come from a newly opened
        // store and not from the writer's state.
        Registry reg(file);
        // The value lies above the signed 32-bit range, so it must come back as 4294967294 and not
        // as -2.
        ASSERT_TRUE(reg.WriteDword(kKey, "UpdateAvailable", 0xFFFFFFFEu));
        ASSERT_TRUE(reg.WriteString(kKey, "FontName", wxString::FromUTF8("Sans \xC3\xA9\xE2\x82\xAC")));
        ASSERT_TRUE(reg.WriteString(kKey, "Empty", ""));
        ASSERT_TRUE(reg.WriteBinary(kKey, "Configuration", bytes.data(), bytes.size()));
        // A null pointer is accepted with size zero. The value still exists afterwards: it reads
        // as an empty vector, which differs from finding nothing.
        ASSERT_TRUE(reg.WriteBinary(kKey, "NoBytes", nullptr, 0));
    }
    Registry reg(file);
    EXPECT_EQ(reg.ReadDword(kKey, "UpdateAvailable"), 0xFFFFFFFEu);
    EXPECT_EQ(reg.ReadString(kKey, "FontName"), wxString::FromUTF8("Sans \xC3\xA9\xE2\x82\xAC"));
    EXPECT_EQ(reg.ReadString(kKey, "Empty"), wxString());
    EXPECT_EQ(reg.ReadBinary(kKey, "Configuration"), bytes);
    EXPECT_EQ(reg.ReadBinary(kKey, "NoBytes"), std::vector<BYTE>());
    auto v = reg.Read(kKey, "Configuration");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, RegType::Binary);
}

TEST(Registry, ReadingAsAnotherTypeFindsNothing) {
    Registry reg(FreshFile());
    ASSERT_TRUE(reg.WriteString(kKey, "Language", "3"));
    ASSERT_TRUE(reg.WriteDword(kKey, "FontSize", 9));
    // The text "3" is not converted to the number 3. A read of the wrong type gives the same empty
    // result as a missing value or key.
    EXPECT_FALSE(reg.ReadDword(kKey, "Language"));
    EXPECT_FALSE(reg.ReadBinary(kKey, "Language"));
    EXPECT_FALSE(reg.ReadString(kKey, "FontSize"));
    EXPECT_FALSE(reg.ReadString(kKey, "Missing"));
    EXPECT_FALSE(reg.ReadString("Software\\Nowhere", "Language"));
}

TEST(Registry, RewritingChangesTypeAndKeepsOneValue) {
    Registry reg(FreshFile());
    ASSERT_TRUE(reg.WriteString(kKey, "Language", "3"));
    // "LANGUAGE" addresses the value already stored as "Language", so this replaces both its text
    // and its type and adds no second value.
    ASSERT_TRUE(reg.WriteDword(kKey, "LANGUAGE", 3));
    EXPECT_EQ(reg.ReadDword(kKey, "language"), 3u);
    EXPECT_FALSE(reg.ReadString(kKey, "Language"));
    // The name keeps the case it was first written with.
    EXPECT_EQ(reg.EnumValues(kKey), std::vector<wxString>{"Language"});
}

TEST(Registry, KeyAndValueNamesIgnoreCase) {
    Registry reg(FreshFile());
    ASSERT_TRUE(
        reg.WriteDword("software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings", "UseSettingFiles", 1));
    EXPECT_EQ(reg.ReadDword("SOFTWARE\\vantrel v5\\yaesu\\ftm-300 wavesmith\\SETTINGS", "usesettingfiles"),
              1u);
    // One backslash before and one after the path are ignored.
    EXPECT_EQ(
        reg.ReadDword("\\Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings\\", "UseSettingFiles"), 1u);
    EXPECT_EQ(reg.EnumSubkeys("Software\\VANTREL V5"), std::vector<wxString>{"Yaesu"});
}

TEST(Registry, InvalidKeyPathsAreRefused) {
    Registry reg(FreshFile());
    // The refused paths are an empty one, one with nothing but a separator, and one with an empty
    // part in the middle. Reads refuse them as well as writes.
    for (const wxString& bad : {wxString(), wxString("\\"), wxString("Software\\\\Vantrel")}) {
        EXPECT_FALSE(reg.WriteDword(bad, "x", 1)) << bad;
        EXPECT_FALSE(reg.CreateKey(bad)) << bad;
        EXPECT_FALSE(reg.ReadDword(bad, "x")) << bad;
    }
}

TEST(Registry, EnumeratesValuesAndDirectSubkeys) {
    Registry reg(FreshFile());
    ASSERT_TRUE(reg.WriteDword(kKey, "b", 1));
    ASSERT_TRUE(reg.WriteString(kKey, "a", "x"));
    ASSERT_TRUE(reg.WriteDword(kKey, "c", 1));
    ASSERT_TRUE(reg.WriteDword(kKey, "b", 2)); // rewriting keeps the order
    ASSERT_TRUE(reg.WriteDword("Software\\Vantrel V5\\Wavesmith\\DStarCalc", "x", 1));
    // Only the deepest key is named here. "Installed" has to come into being as its parent, with
    // no values of its own.
    ASSERT_TRUE(reg.CreateKey("Software\\Vantrel V5\\Wavesmith\\Installed\\FTM300"));
    ASSERT_TRUE(reg.WriteDword("Software\\Vantrel V5\\Wavesmithy", "x", 1));
    EXPECT_EQ(reg.EnumValues(kKey), (std::vector<wxString>{"b", "a", "c"}));
    // Values come back in the order of first writing, but subkeys are sorted: Settings was written
    // first and is listed last. "Wavesmithy" must not appear, since sharing a prefix does not make
    // it a child.
    EXPECT_EQ(reg.EnumSubkeys("Software\\Vantrel V5\\Wavesmith"),
              (std::vector<wxString>{"DStarCalc", "Installed", "Settings"}));
    EXPECT_EQ(reg.EnumSubkeys("Software\\Vantrel V5"), (std::vector<wxString>{"Wavesmith", "Wavesmithy"}));
    EXPECT_TRUE(reg.KeyExists("Software\\Vantrel V5\\Wavesmith\\Installed"));
    EXPECT_TRUE(reg.EnumValues("Software\\Vantrel V5\\Wavesmith\\Installed").empty());
    EXPECT_TRUE(reg.EnumSubkeys("Software\\Nowhere").empty());
}

TEST(Registry, DeletesValuesAndKeysWithEverythingBelow) {
    Registry reg(FreshFile());
    ASSERT_TRUE(reg.WriteDword(kKey, "Keep", 1));
    ASSERT_TRUE(reg.WriteDword(kKey, "Drop", 2));
    EXPECT_TRUE(reg.DeleteValue(kKey, "DROP"));
    // The first deletion, under another case, already removed the value, so a second one reports
    // that there was nothing to delete.
    EXPECT_FALSE(reg.DeleteValue(kKey, "Drop"));
    EXPECT_FALSE(reg.ReadDword(kKey, "Drop"));
    EXPECT_EQ(reg.ReadDword(kKey, "Keep"), 1u);

    ASSERT_TRUE(reg.WriteDword("Software\\Vantrel V5\\Wavesmith\\DStarCalc\\Deep", "x", 1));
    ASSERT_TRUE(reg.WriteDword("Software\\Vantrel V5\\Wavesmithy", "x", 1));
    EXPECT_TRUE(reg.DeleteKey("Software\\Vantrel V5\\Wavesmith"));
    EXPECT_FALSE(reg.KeyExists(kKey));
    EXPECT_FALSE(reg.KeyExists("Software\\Vantrel V5\\Wavesmith\\DStarCalc\\Deep"));
    EXPECT_FALSE(reg.ReadDword(kKey, "Keep"));
    EXPECT_FALSE(reg.ReadDword("Software\\Vantrel V5\\Wavesmith\\DStarCalc\\Deep", "x"));
    // A sibling whose name merely starts the same stays.
    EXPECT_EQ(reg.ReadDword("Software\\Vantrel V5\\Wavesmithy", "x"), 1u);
    // Deleting a key that is no longer there returns false.
    EXPECT_FALSE(reg.DeleteKey("Software\\Vantrel V5\\Wavesmith"));
    // Writing again recreates the key.
    ASSERT_TRUE(reg.WriteDword(kKey, "Keep", 3));
    EXPECT_EQ(reg.ReadDword(kKey, "Keep"), 3u);
}

TEST(Registry, NamesWithQuotesAndWildcardsAreJustNames) {
    Registry reg(FreshFile());
    const wxString odd = "Software\\It's 100%_\\\"x\"";
    // Pasted into an SQL statement, the quotes in these names and texts would end the literal
    // early. They must be stored and read back as plain data.
    ASSERT_TRUE(reg.WriteString(odd, "a'b%_;--", "v'); DROP TABLE vals;--"));
    ASSERT_TRUE(reg.WriteDword("Software\\Its 1000x", "n", 1));
    EXPECT_EQ(reg.ReadString(odd, "a'b%_;--"), wxString("v'); DROP TABLE vals;--"));
    // Percent and underscore are wildcards in an SQL LIKE pattern, so the deletion must take them
    // literally and leave the other key alone.
    EXPECT_TRUE(reg.DeleteKey(odd));
    EXPECT_EQ(reg.ReadDword("Software\\Its 1000x", "n"), 1u);
}

TEST(Registry, UserStoreFollowsTheEnvironment) {
    const std::string file = FreshFile();
    ::setenv(Registry::kFileEnv, file.c_str(), 1);
    EXPECT_EQ(Registry::User().File(), file);
    ASSERT_TRUE(Registry::User().WriteDword(kKey, "Language", 2));
    EXPECT_TRUE(std::filesystem::exists(file));
    // A separate object on the same path reads the value, which proves that User() wrote to the
    // file named by the environment.
    EXPECT_EQ(Registry(file).ReadDword(kKey, "Language"), 2u);

    ::unsetenv(Registry::kFileEnv);
    EXPECT_EQ(Registry::DefaultFile(),
              std::string(std::getenv("XDG_CONFIG_HOME")) + "/Vantrel V5/registry.sqlite");
    // The text is copied because the pointer from getenv may not be used once the variable is
    // unset.
    const std::string xdg = std::getenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Registry::DefaultFile(),
              std::string(std::getenv("HOME")) + "/.config/Vantrel V5/registry.sqlite");
    ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
}

TEST(Registry, TwoProcessesWritingUnderOneKeyAtOnceKeepBothValues) {
    const std::string file = FreshFile();
    constexpr int kWrites = 200;
    // The pipe is a starting gate. Each child blocks in read until no write end is open, then gets
    // 0 bytes and goes on. That is why a child must close its own copy of ready[1] first:
    // otherwise it would keep itself waiting.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Both start together, each on its own connection, and write its own values many times.
            char go;
            ::close(ready[1]);
            if (::read(ready[0], &go, 1) < 0)
                ::_exit(3);
            // The store is opened after the fork, because an SQLite connection must not be carried
            // into a child process.
            Registry reg(file);
            bool ok = true;
            for (int i = 0; i < kWrites && ok; ++i) {
                // The names cycle through five per child, so each is rewritten 40 times. The last
                // pass writes 195 to 199, which leaves for example 198 under "Child0-3".
                ok = reg.WriteDword(kKey, wxString::Format("Child%d-%d", c, i % 5), static_cast<DWORD>(i));
                ok = ok && reg.WriteDword(kKey, "UpdateAvailable", static_cast<DWORD>(c));
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    ::close(ready[0]);
    ::close(ready[1]); // wakes both children at once
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    Registry reg(file);
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(reg.ReadDword(kKey, wxString::Format("Child%d-%d", c, j)),
                      static_cast<DWORD>(kWrites - 5 + j))
                << c << " " << j;
    const auto last = reg.ReadDword(kKey, "UpdateAvailable");
    ASSERT_TRUE(last);
    // Either child may have written last, so 0 and 1 are both correct.
    EXPECT_LE(*last, 1u);
    // Two children with five names each, plus the shared value, make 11. A higher count would mean
    // that a name was inserted twice.
    EXPECT_EQ(reg.EnumValues(kKey).size(), 11u);
}

TEST(Registry, AnOpenStoreIsReadWhileAnotherProcessWritesToIt) {
    const std::string file = FreshFile();
    Registry reg(file);
    ASSERT_TRUE(reg.WriteDword(kKey, "Language", 3));
    // The store is already open and the key already exists, so nothing below needs to change the
    // file.
    suitetest::StoreLocker locker(file);
    ASSERT_TRUE(locker.Locked());
    // Reading, and opening a key that is there, take no write lock and so do not wait for the other process.
    EXPECT_EQ(reg.ReadDword(kKey, "Language"), 3u);
    EXPECT_TRUE(reg.CreateKey(kKey));
    EXPECT_EQ(reg.EnumValues(kKey), std::vector<wxString>{"Language"});
    EXPECT_EQ(reg.GetState(), Registry::State::Ready);
}

TEST(Registry, AStoreAnotherProcessHoldsForAMomentIsWaitedFor) {
    const std::string file = FreshFile();
    ASSERT_TRUE(Registry(file).WriteDword(kKey, "Language", 3));
    Registry reg(file);
    int notices = 0;
    // The callback counts how often the store reports going out of use. Here it must stay silent,
    // since both locks end in time.
    reg.SetOutOfUseNotice([&] { ++notices; });
    // Held at opening, then again at a later write, each time for less than the wait but longer than a
    // moment: the store waits it out and keeps the write.
    for (const char* when : {"at opening", "later"}) {
        SCOPED_TRACE(when);
        auto locker = std::make_unique<suitetest::StoreLocker>(file);
        ASSERT_TRUE(locker->Locked());
        // The thread uses locker by reference, so it must be joined before this pass ends. The
        // write check is an EXPECT for the same reason: an ASSERT would leave the test with the
        // thread still joinable, which terminates the program.
        std::thread release([&] {
            // The lock is let go after a fifth of the longest wait, which leaves ample time for
            // the pending write to succeed.
            std::this_thread::sleep_for(Registry::kBusyWait / 5);
            locker->Release();
        });
        EXPECT_TRUE(reg.WriteDword(kKey, wxString("Held ") + when, 1));
        release.join();
        EXPECT_EQ(reg.GetState(), Registry::State::Ready);
    }
    EXPECT_EQ(notices, 0);
    Registry later(file);
    EXPECT_EQ(later.ReadDword(kKey, "Held at opening"), 1u);
    EXPECT_EQ(later.ReadDword(kKey, "Held later"), 1u);
    EXPECT_EQ(later.ReadDword(kKey, "Language"), 3u);
}

TEST(Registry, ALockThatOutlastsTheWaitDuringTheRunPutsTheStoreOutOfUseAndSaysSoOnce) {
    const std::string file = FreshFile();
    Registry reg(file);
    int notices = 0;
    reg.SetOutOfUseNotice([&] { ++notices; });
    ASSERT_TRUE(reg.WriteDword(kKey, "Language", 3));
    suitetest::StoreLocker locker(file);
    ASSERT_TRUE(locker.Locked());
    // This write waits for the lock in vain. Its failure moves the state from Ready to Locked.
    EXPECT_FALSE(reg.WriteDword(kKey, "Language", 5));
    EXPECT_EQ(reg.GetState(), Registry::State::Locked);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(reg.Problem(), "database is locked");
    // From now on the store is left alone, without a second word.
    EXPECT_FALSE(reg.WriteDword(kKey, "Language", 6));
    // Reads are refused as well, although a plain read would get past the other process's lock. It
    // is the state that blocks them now.
    EXPECT_FALSE(reg.ReadDword(kKey, "Language"));
    EXPECT_EQ(notices, 1);
    locker.Release();
    // A new object starts with its own state. It finds 3, so neither 5 nor 6 reached the file.
    EXPECT_EQ(Registry(file).ReadDword(kKey, "Language"), 3u);
}

TEST(Registry, AStoreLockedAtOpeningIsLeftAloneForTheRun) {
    const std::string file = FreshFile();
    ASSERT_TRUE(Registry(file).WriteDword(kKey, "Language", 3));
    suitetest::StoreLocker locker(file);
    ASSERT_TRUE(locker.Locked());
    Registry reg(file);
    int notices = 0;
    reg.SetOutOfUseNotice([&] { ++notices; });
    EXPECT_EQ(reg.GetState(), Registry::State::Locked);
    EXPECT_EQ(notices, 1);
    // Asking again does not retry the opening, nor does it raise a second notice.
    EXPECT_FALSE(reg.Open());
    // The caller's defaults, and no write that could half-land once the lock is gone.
    EXPECT_FALSE(reg.ReadDword(kKey, "Language"));
    EXPECT_FALSE(reg.WriteDword(kKey, "Language", 5));
    EXPECT_FALSE(reg.CreateKey("Software\\Vantrel V5\\New"));
    locker.Release();
    EXPECT_FALSE(reg.ReadDword(kKey, "Language")) << "a store found locked stays so for the process";
    EXPECT_EQ(notices, 1);
    // The file itself took no harm: a later object reads the old value, and the key refused above
    // was not created.
    Registry later(file);
    EXPECT_EQ(later.ReadDword(kKey, "Language"), 3u);
    EXPECT_FALSE(later.KeyExists("Software\\Vantrel V5\\New"));
}

TEST(Registry, ADamagedFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
    const std::string file = FreshFile();
    const std::string garbage(5000, '\x5A');
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the Registry opens it.
    std::ofstream(file, std::ios::binary) << garbage;
    Registry reg(file);
    EXPECT_EQ(reg.GetState(), Registry::State::Ready);
    const std::string aside = reg.SetAsideFile();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(std::filesystem::path(aside).parent_path(), std::filesystem::path(file).parent_path());
    // The damaged file is kept byte for byte, so its content is not lost to the fresh store.
    EXPECT_EQ(ReadAll(aside), garbage);
    ASSERT_TRUE(reg.WriteDword(kKey, "Language", 2));

    Registry again(file);
    EXPECT_EQ(again.ReadDword(kKey, "Language"), 2u);
    // The replacement opens normally, so this time nothing is set aside.
    EXPECT_TRUE(again.SetAsideFile().empty());
}
