// The version record of our own files, read from the file: found where the build put it, and damaged ones
// read within their bounds.
#include <gtest/gtest.h>

#include <fstream>

#include "Sheetbase/ElfFile.h"
#include "testing/TestEnv.h"
#include "testing/UpdateFiles.h"

namespace {

using suitetest::ReadFile;

TEST(ElfFile, TheVersionRecordIsTheBuildsAndDamagedOnesAreReadWithinTheirBounds) {
    elf::Image own;
    ASSERT_TRUE(own.Load("/proc/self/exe"));
    const auto words = own.VersionWords();
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, (std::array<uint16_t, 4>{SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR, SUITE_VERSION_BUILD,
                                               SUITE_VERSION_REVISION}));

    // Each byte of the note's header, owner and descriptor made large in turn: the record is then read,
    // taken for another note, or not found, never read beyond the file.
    const std::string good = ReadFile("/proc/self/exe");
    const uint64_t descriptor = *own.VersionRecordOffset();
    const std::string path = suitetest::MakeTempDir("elf") + "/damaged";
    for (uint64_t at = descriptor - 20; at < descriptor + 8; ++at) {
        std::string bad = good;
        bad[at] = static_cast<char>(0xFF);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        elf::Image image;
        ASSERT_TRUE(image.Load(path));
        const auto read = image.VersionWords();
        if (at < descriptor)
            EXPECT_FALSE(read.has_value()) << at - descriptor + 20;
        else
            EXPECT_TRUE(read.has_value());
    }
    // No ELF file, or one cut short.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a program";
    elf::Image text;
    EXPECT_FALSE(text.Load(path));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 2);
    elf::Image cut;
    EXPECT_FALSE(cut.Load(path) && cut.VersionWords().has_value());
}

} // namespace
