// Creating the radio's folders on a card, level by level.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RadioModules/Yaesu/Tunerdeck/Ftm300SdCard.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;
using tunerdeck::CreateDirectoryPath;

TEST(CreateDirectoryPath, CreatesEveryMissingFolder) {
    const std::string card = suitetest::MakeTempDir("card");
    EXPECT_TRUE(CreateDirectoryPath(card + "/FTM300D/Backup"));
    EXPECT_TRUE(fs::is_directory(card + "/FTM300D/Backup"));
    // Existing folders are fine, with or without a closing separator.
    EXPECT_TRUE(CreateDirectoryPath(card + "/FTM300D/Backup"));
    EXPECT_TRUE(CreateDirectoryPath(card + "/FTM300D/Backup/"));
    EXPECT_TRUE(CreateDirectoryPath(card));
}

TEST(CreateDirectoryPath, GivesUpAfterTenAttempts) {
    const std::string card = suitetest::MakeTempDir("card");
    // Five missing levels fit in ten attempts (four cut back, five made); six do not.
    EXPECT_TRUE(CreateDirectoryPath(card + "/a/b/c/d/e"));
    EXPECT_TRUE(fs::is_directory(card + "/a/b/c/d/e"));
    EXPECT_FALSE(CreateDirectoryPath(card + "/1/2/3/4/5/6"));
    EXPECT_FALSE(fs::exists(card + "/1/2/3/4/5/6"));
}

TEST(CreateDirectoryPath, FailsWhereAFileStandsInTheWay) {
    const std::string card = suitetest::MakeTempDir("card");
    std::ofstream(card + "/FTM300D") << "x";
    EXPECT_FALSE(CreateDirectoryPath(card + "/FTM300D/Backup"));
    EXPECT_FALSE(CreateDirectoryPath(card + "/FTM300D"));
    EXPECT_FALSE(CreateDirectoryPath(""));
}
