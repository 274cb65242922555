// The band-edge table: built-in entries, lookups, the file and its outside bytes, frequency texts, and the
// automatic modes by region.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Sheetbase/AutoModeInfo.h"
#include "Sheetbase/BandEdge.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a wrong
// size or content.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder must exist already. The temporary stream closes at the end of the statement, so the
// bytes are in the file before a table reads it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lays out one file record byte by byte, without using BANDEDGES, so the tests check the struct's
// layout against a separate one: edge in bytes 0 to 3, four single-byte fields, offset in bytes 8
// to 11.
std::string Record(DWORD edge, BYTE mode, BYTE step, BYTE skip, BYTE direction, DWORD offset) {
    std::string r(12, '\0');
    auto* p = reinterpret_cast<BYTE*>(r.data());
    plat::PutLE32(p, edge);
    p[4] = mode;
    p[5] = step;
    p[6] = skip;
    p[7] = direction;
    plat::PutLE32(p + 8, offset);
    return r;
}

// A table over files in a fresh folder: the user's file and one beside an older installation's program.
struct Files {
    std::string dir = suitetest::MakeTempDir("bandedge");
    std::string user = dir + "/user/BandEdge.dat";
    std::string legacy = dir + "/program/BandEdge.dat";
    // Only the program folder is made here. The user folder is left out, so Save has to create it,
    // and a test that plants a user file must create the folder first.
    Files() { fs::create_directories(dir + "/program"); }
    // Each call gives a new, unread table over the same two paths, so a second table knows only
    // what the files hold.
    BandEdgeTable Table() const { return BandEdgeTable(user, legacy); }
};

bool Same(const BANDEDGES& a, const BANDEDGES& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(BandEdges, RecordIsTwelvePackedLittleEndianBytes) {
    Files f;
    BandEdgeTable table = f.Table();
    table.LoadDefaults();
    // Every byte of the record has its own value, 1 to 12, so a swapped field or a wrong byte
    // order changes the result. None is zero, because the literal compared below would end at a
    // zero byte.
    table.GetEntries()[0] = {0x04030201, 0x05, 0x06, 0x07, 0x08, 0x0C0B0A09};
    ASSERT_TRUE(table.Save());
    const std::string bytes = ReadBytes(f.user);
    ASSERT_EQ(bytes.size(), 1200u);
    EXPECT_EQ(bytes.substr(0, 12), "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C");
    // Entry 30 of the built-in table: 29.61 MHz, FM, minus 100 kHz.
    EXPECT_EQ(bytes.substr(30 * 12, 12), Record(29610000, 0, 0, 0, 1, 100000));
    // The 68 built-in entries fill 816 bytes; the other 32 records are written as zeros to make up
    // 1200.
    EXPECT_EQ(bytes.substr(68 * 12), std::string(32 * 12, '\0'));
}

TEST(BandEdges, BuiltInTableAnswersEachRangeUpToTheNextEdge) {
    Files f;
    BandEdgeTable table = f.Table();
    // The probes sit on both sides of an edge: 145100000 belongs to entry 46 and one hertz less to
    // entry 45. Below the first edge, 100000, there is no answer, while entry 67 answers
    // everything from 512000000 up.
    struct Case {
        LONG hz;
        int entry; // -1: no answer
    } cases[] = {
        {145300000, 46}, {145100000, 46}, {145099999, 45}, {99999, -1},    {100000, 0},
        {600000000, 67}, {512000000, 67}, {511999999, 66}, {29699999, 30}, {29700000, 31},
        {148000000, 54}, {-1, -1},        {INT32_MAX, 67}, {1799999, 2},   {0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        BANDEDGES out{};
        // A marker to show that Lookup fills in the other fields but leaves lowerEdge alone,
        // whether or not it finds an entry.
        out.lowerEdge = 12345;
        const bool found = table.Lookup(c.hz, out);
        ASSERT_EQ(found, c.entry >= 0);
        EXPECT_EQ(out.lowerEdge, 12345u); // the caller's own
        if (found) {
            // The expected entry gets the same marker, so that the whole-record comparison checks
            // only the fields Lookup copies.
            BANDEDGES want = kBuiltInBandEdges[c.entry];
            want.lowerEdge = 12345;
            EXPECT_TRUE(Same(out, want));
        }
    }
    // No file: the built-in entries, read once on the first lookup.
    EXPECT_TRUE(table.IsLoaded());
    // A missing file counts as unreadable too; an empty one does not, as the test of short files
    // shows.
    EXPECT_TRUE(table.IsUnreadable());
    EXPECT_EQ(table.GetCount(), 68);
    BANDEDGES e{};
    ASSERT_TRUE(table.Lookup(145300000, e));
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.stepCode, 0);
    EXPECT_EQ(e.skip, 0);
    EXPECT_EQ(e.offsetDirection, 1);
    EXPECT_EQ(e.offsetFrequency, 600000u);
}

TEST(BandEdges, FileRoundTripsThroughATemporaryFileAndRename) {
    Files f;
    BandEdgeTable table = f.Table();
    table.Read();
    // This is a reference into the table, so filling it sets what Save writes, and it still serves
    // as the expected content further down.
    BandEdgeTable::Entries& entries = table.GetEntries();
    entries = {};
    // Edges rise by 1 MHz, so no record is taken for the end of the table, and the offsets use all
    // 32 bits. Entry 99 gets edge 100000007 and mode 99, which the last lookup expects.
    for (int i = 0; i < kBandEdgeEntries; ++i)
        entries[i] = {DWORD(1000000u * (i + 1) + 7), BYTE(i), BYTE(i + 1), BYTE(i % 3), BYTE(i % 3),
                      DWORD(0xFFFFFFF0u + i % 16)};
    ASSERT_TRUE(table.Save());
    ASSERT_TRUE(table.Save()); // over an old file too
    EXPECT_EQ(fs::file_size(f.user), 1200u);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(f.user).parent_path()), fs::directory_iterator()),
              1); // no temporary file left behind

    BandEdgeTable again = f.Table();
    again.Read();
    EXPECT_FALSE(again.IsUnreadable());
    EXPECT_EQ(again.GetCount(), 100);
    for (int i = 0; i < kBandEdgeEntries; ++i)
        EXPECT_TRUE(Same(again.GetEntries()[i], entries[i])) << i;
    // The last entry has no upper end.
    BANDEDGES e{};
    ASSERT_TRUE(again.Lookup(INT32_MAX, e));
    EXPECT_EQ(e.mode, 99);
}

TEST(BandEdges, SaveThatCannotWriteLeavesNothingBehind) {
    Files f;
    // With a plain file at the folder's path, the folder cannot be created and Save has nowhere to
    // write.
    WriteBytes(f.dir + "/user", "a file where the folder should be");
    BandEdgeTable table = f.Table();
    table.LoadDefaults();
    EXPECT_FALSE(table.Save());
    EXPECT_EQ(ReadBytes(f.dir + "/user"), "a file where the folder should be");
}

TEST(BandEdges, ShortEmptyLongAndEndedFilesAreReadAsFarAsTheyGo) {
    const std::string two = Record(144000000, 7, 18, 0, 0, 0) + Record(146000000, 0, 0, 0, 2, 600000);
    // A record with a zero edge ends the count, even with real records after it. Half a record
    // still counts when its edge is there: the six bytes of the third one hold edge, mode 3 and
    // step 4, and the rest stays zero. With all bits set the edges lie above INT32_MAX, so 100
    // entries are counted but none answers.
    struct Case {
        const char* name;
        std::string bytes;
        int count;
        LONG probe;
        int answer; // mode of the answer, -1 none
    } cases[] = {
        {"two records", two, 2, 150000000, 0},
        {"a record and a half", two + Record(430000000, 3, 4, 0, 0, 0).substr(0, 6), 3, 440000000, 3},
        {"empty", "", 0, 145000000, -1},
        {"first record empty", Record(0, 1, 1, 1, 1, 1) + two, 0, 145000000, -1},
        {"longer than 1200 bytes", std::string(5000, '\x11'), 100, 0x11111111, 0x11},
        {"all bits set", std::string(1200, '\xFF'), 100, INT32_MAX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        fs::create_directories(fs::path(f.user).parent_path());
        WriteBytes(f.user, c.bytes);
        BandEdgeTable table = f.Table();
        table.Read();
        EXPECT_FALSE(table.IsUnreadable());
        EXPECT_EQ(table.GetCount(), c.count);
        // Bytes past the table's 1200 are ignored; a shorter file must leave the remainder of the
        // table zero, which the loop below checks.
        const size_t used = std::min<size_t>(c.bytes.size(), 1200);
        EXPECT_EQ(std::memcmp(table.GetEntries().data(), c.bytes.data(), used), 0);
        for (size_t i = used; i < 1200; ++i)
            ASSERT_EQ(reinterpret_cast<const BYTE*>(table.GetEntries().data())[i], 0) << i;
        BANDEDGES e{};
        EXPECT_EQ(table.Lookup(c.probe, e), c.answer >= 0);
        if (c.answer >= 0) {
            EXPECT_EQ(e.mode, c.answer);
        }
    }
}

TEST(BandEdges, GarbageFilesNeverReadOrLookPastTheTable) {
    // The fixed seed makes every run use the same files and probes.
    std::mt19937 random(11);
    Files f;
    fs::create_directories(fs::path(f.user).parent_path());
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 1399, so files end inside a record and some are longer than the
        // table.
        std::string bytes(random() % 1400, '\0');
        // About a quarter of the bytes are forced to zero, so that now and then all four edge
        // bytes are zero and the table ends early.
        for (char& b : bytes)
            b = static_cast<char>(random() % 4 ? random() : 0);
        WriteBytes(f.user, bytes);
        BandEdgeTable table = f.Table();
        table.Read();
        ASSERT_GE(table.GetCount(), 0);
        ASSERT_LE(table.GetCount(), 100);
        for (int probe = 0; probe < 20; ++probe) {
            BANDEDGES e{};
            // The answer does not matter here; the lookup only has to stay within the table
            // whatever the order of the edges.
            table.Lookup(static_cast<LONG>(random()), e);
        }
    }
}

TEST(BandEdges, UnreadableFileGivesTheBuiltInEntries) {
    Files f;
    fs::create_directories(f.user); // a folder by the file's name
    BandEdgeTable table = f.Table();
    table.Read();
    EXPECT_TRUE(table.IsUnreadable());
    EXPECT_EQ(table.GetCount(), 68);
    EXPECT_TRUE(Same(table.GetEntries()[67], kBuiltInBandEdges[67]));
    // The entry after the last built-in one must be zero, since that is what ends the table.
    EXPECT_EQ(table.GetEntries()[68].lowerEdge, 0u);
    // The user has a file, even if it cannot be read: the old installation's one is not taken instead.
    WriteBytes(f.legacy, Record(1000000, 1, 1, 1, 1, 1));
    // Taking the older file would give a count of 1 here.
    table.Read();
    EXPECT_EQ(table.GetCount(), 68);
}

TEST(BandEdges, OlderInstallationsFileIsTakenOverOnceWhenTheUserHasNone) {
    Files f;
    const std::string old = Record(7000000, 7, 18, 0, 0, 0) + Record(7200000, 5, 18, 0, 0, 0);
    WriteBytes(f.legacy, old);
    BandEdgeTable table = f.Table();
    table.Read();
    EXPECT_FALSE(table.IsUnreadable());
    EXPECT_EQ(table.GetCount(), 2);
    // Now the user's own copy, in the file's full size, is what is read.
    const std::string copy = ReadBytes(f.user);
    ASSERT_EQ(copy.size(), 1200u);
    EXPECT_EQ(copy.substr(0, 24), old);
    // The older file now holds one different record, so a second read that still gives two records
    // must come from the user's copy.
    WriteBytes(f.legacy, Record(50000000, 6, 18, 0, 0, 0));
    table.Read();
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetEntries()[0].lowerEdge, 7000000u);
}

TEST(BandEdges, FileLivesInTheUsersDataFolderAndTheOldOneBesideTheProgram) {
    const BandEdgeTable table;
    EXPECT_EQ(table.GetFileName(), plat::GetUserDataFolder() + "/BandEdge.dat");
    EXPECT_EQ(table.GetLegacyFileName(), plat::GetProgramFolder() + "/BandEdge.dat");
    // The user's path has to follow XDG_DATA_HOME, so the variable must be set when this test
    // runs.
    EXPECT_TRUE(table.GetFileName().StartsWith(wxString::FromUTF8(std::getenv("XDG_DATA_HOME"))));
}

TEST(BandEdges, FrequencyTextsInMegahertzAndKilohertz) {
    // A plain number is megahertz, but from 100000 up it is kilohertz: 144100 gives 144100000. A K
    // suffix means kilohertz and drops the fraction, so 1.5K is 1000. Digits past the sixth
    // decimal are cut, not rounded. A result above INT32_MAX gives 0, as 2147.483648, 5000 and
    // 99999.0 show, and so does text that is no number.
    struct Case {
        const char* text;
        LONG hz;
    } cases[] = {
        {"144.1", 144100000},
        {"144", 144000000},
        {"144100", 144100000},
        {"600K", 600000},
        {"1.5K", 1000},
        {"0.6", 600000},
        {"-1", 0},
        {"145,5", 145500000},
        {"144.1 MHz", 144100000},
        {"  7.05  ", 7050000},
        {"29.61000", 29610000},
        {"1.2345678", 1234567},
        {"600k", 600000},
        {"100000", 100000000},
        {"99999.0", 0},
        {"5000", 0},
        {"", 0},
        {"abc", 0},
        {"1.-5", 0},
        {"0.0000001", 0},
        {"2147.483647", INT32_MAX},
        {"2147.483648", 0},
        {"12345678901234567890", 0},
        {"430.0125000000000000000099", 430012500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBandEdge::FrequencyStrToLong(c.text), c.hz) << '"' << c.text << '"';
}

TEST(BandEdges, StepIndexFollowsTheModesStepTable) {
    // The index is the step code's position in the table for the mode: step 7 is at position 6 for
    // AM. A code missing from the table, such as 1 for AM, gives 0, the same as the first entry.
    struct Case {
        BYTE mode, step;
        int index;
    } cases[] = {
        {1, 18, 0}, {4, 7, 6}, {1, 1, 0},               // AM table: 18, 0, 2, 3, 4, 5, 7
        {5, 15, 0}, {7, 0, 2}, {14, 18, 1}, {12, 3, 0}, // single sideband, CW and data: 15, 18, 0
        {0, 9, 7},  {3, 1, 1}, {2, 18, 0},              // general: 0, 1, 3, 4, 5, 6, 7, 9
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBandEdge::GetStepIndex(c.mode, c.step), c.index) << int(c.mode) << "/" << int(c.step);
}

TEST(AutoModes, FrequencyToModeAndStepPerRegion) {
    // Pairs one hertz apart pin down where a range starts: 509999 still gives mode 0 and 510000
    // gives mode 1. The region matters as well: 145000000 has step 0 in region 0 but step 6 in
    // regions 1 and 4.
    struct Case {
        DWORD hz;
        WORD region;
        BYTE mode, step;
    } cases[] = {
        // Any region but 1, 2, 4, 5.
        {145000000, 0, 0, 0},
        {162550000, 0, 0, 7},
        {100000, 0, 0, 0},
        {509999, 0, 0, 0},
        {510000, 0, 1, 3},
        {148004999, 0, 0, 0},
        {148005000, 0, 3, 4},
        {0xFFFFFFFF, 0, 3, 4},
        {300000000, 3, 1, 10},
        {30000000, 0xFFFF, 1, 0},
        // Regions 1 and 4.
        {145000000, 1, 0, 6},
        {145000000, 4, 0, 6},
        {504000, 1, 1, 2},
        {503999, 4, 0, 0},
        {76000000, 1, 2, 10},
        {89999999, 1, 2, 10},
        {90000000, 1, 2, 9},
        {961000000, 4, 2, 10},
        // Regions 2 and 5.
        {88000000, 2, 2, 10},
        {87999999, 5, 0, 0},
        {137000000, 2, 0, 4},
        {800000000, 5, 0, 4},
        {1800000, 2, 1, 0},
    };
    for (const Case& c : cases) {
        // No case expects 0xEE, so an output that GetAutoModes failed to set would show.
        BYTE mode = 0xEE, step = 0xEE;
        CAutoModeInfo::GetAutoModes(c.hz, c.region, mode, step);
        EXPECT_EQ(mode, c.mode) << c.hz << " region " << c.region;
        EXPECT_EQ(step, c.step) << c.hz << " region " << c.region;
    }
}
