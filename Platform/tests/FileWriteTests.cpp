// Whole-file writes: the new content appears at once, a failure leaves the old file, nothing is left over.
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/FileWrite.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;

namespace {

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Entries(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(WriteWholeFile, ReplacesTheContentAndKeepsThePermissions) {
    const std::string dir = suitetest::MakeTempDir();
    const std::string path = dir + "/table.dat";
    ASSERT_TRUE(plat::WriteWholeFile(path, "first", 5));
    EXPECT_EQ(Content(path), "first");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const std::string bytes("\0\1\2second", 9);
    ASSERT_TRUE(plat::WriteWholeFile(path, bytes.data(), bytes.size()));
    EXPECT_EQ(Content(path), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(dir), 1u);
}

TEST(WriteWholeFile, FailureLeavesTheOldFileAndNoTemporaryFile) {
    const std::string dir = suitetest::MakeTempDir();
    // A folder in the file's place cannot be replaced by a file.
    fs::create_directories(dir + "/taken/inside");
    EXPECT_FALSE(plat::WriteWholeFile(dir + "/taken", "new", 3));
    EXPECT_TRUE(fs::is_directory(dir + "/taken/inside"));
    EXPECT_EQ(Entries(dir), 1u);
    // A missing folder is not made.
    EXPECT_FALSE(plat::WriteWholeFile(dir + "/missing/file", "new", 3));
    EXPECT_FALSE(fs::exists(dir + "/missing"));
    EXPECT_FALSE(plat::WriteWholeFile("", "new", 3));
}
