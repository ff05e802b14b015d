// Saving the pair of level files: whole pairs only, backups, failures reported.
#include "game/editor/le_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/files.hpp"
#include "game/level/level_file_writer.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Files;

struct Pair {
    std::string tiles, segments;
};

Pair Read(const std::string& folder) {
    return {Files::ReadText(folder + "/LevelData_Tiles.json").value_or("<missing>"),
            Files::ReadText(folder + "/LevelData_Segments.json").value_or("<missing>")};
}

TEST(LEFiles, AGoodSaveReplacesThePairAndBacksUpTheOldOne) {
    testing_support::TempDir dir;
    const std::string content = dir.File("content"), backups = dir.File("backups");
    ASSERT_TRUE(LEFiles::SavePair(content, "T1", "S1", backups).ok);
    EXPECT_TRUE(LEFiles::ListBackups(backups).empty());  // nothing to back up yet
    LEFiles::SaveResult second = LEFiles::SavePair(content, "T2", "S2", backups);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(Read(content).tiles, "T2");
    EXPECT_EQ(Read(content).segments, "S2");
    ASSERT_EQ(LEFiles::ListBackups(backups).size(), 1u);
    EXPECT_EQ(Read(second.backupFolder).tiles, "T1");
    EXPECT_EQ(Read(second.backupFolder).segments, "S1");
    EXPECT_FALSE(Files::Exists(content + "/LevelData.saving"));
    EXPECT_FALSE(Files::Exists(content + "/LevelData_Tiles.json.saving"));
}

TEST(LEFiles, OnlyTheLastTenBackupsAreKept) {
    testing_support::TempDir dir;
    const std::string content = dir.File("content"), backups = dir.File("backups");
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(LEFiles::SavePair(content, "T" + std::to_string(i), "S", backups).ok);
    auto kept = LEFiles::ListBackups(backups);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(Read(kept.back()).tiles, "T12");  // the pair before the last save
    EXPECT_EQ(Read(kept.front()).tiles, "T3");
}

// A write that fails (here: a folder stands where the new file must go) leaves the
// old pair whole and says what failed.
TEST(LEFiles, AFailedWriteLeavesTheOldPairWhole) {
    testing_support::TempDir dir;
    const std::string content = dir.File("content"), backups = dir.File("backups");
    ASSERT_TRUE(LEFiles::SavePair(content, "T1", "S1", backups).ok);
    for (const char* blocked : {"LevelData_Tiles.json.saving", "LevelData_Segments.json.saving"}) {
        fs::create_directories(content + "/" + blocked + "/in_the_way");
        LEFiles::SaveResult result = LEFiles::SavePair(content, "T2", "S2", backups);
        EXPECT_FALSE(result.ok) << blocked;
        EXPECT_NE(result.error.find(blocked), std::string::npos) << result.error;
        EXPECT_EQ(Read(content).tiles, "T1") << blocked;
        EXPECT_EQ(Read(content).segments, "S1") << blocked;
        fs::remove_all(content + "/" + blocked);
    }
    // A backup folder that cannot be made stops the save before anything is replaced.
    fs::remove_all(backups);
    Files::WriteTextAtomic(backups, "a file, not a folder");
    EXPECT_FALSE(LEFiles::SavePair(content, "T3", "S3", backups).ok);
    EXPECT_EQ(Read(content).tiles, "T1");
}

TEST(LEFiles, AnInterruptedSaveIsFinishedOrUndoneNeverMixed) {
    testing_support::TempDir dir;
    const std::string content = dir.File("content");
    ASSERT_TRUE(LEFiles::SavePair(content, "T1", "S1", "").ok);
    // Killed after the tiles were renamed, before the segments: the marker says the
    // new pair was whole, so the load completes it.
    Files::WriteTextAtomic(content + "/LevelData_Tiles.json", "T2");
    Files::WriteTextAtomic(content + "/LevelData_Segments.json.saving", "S2");
    Files::WriteTextAtomic(content + "/LevelData.saving", "x");
    EXPECT_TRUE(LEFiles::RecoverInterruptedSave(content).has_value());
    EXPECT_EQ(Read(content).tiles, "T2");
    EXPECT_EQ(Read(content).segments, "S2");
    EXPECT_FALSE(Files::Exists(content + "/LevelData.saving"));
    // Killed while the new files were being written (no marker): the old pair stands.
    Files::WriteTextAtomic(content + "/LevelData_Tiles.json.saving", "T3 half");
    EXPECT_TRUE(LEFiles::RecoverInterruptedSave(content).has_value());
    EXPECT_EQ(Read(content).tiles, "T2");
    EXPECT_FALSE(Files::Exists(content + "/LevelData_Tiles.json.saving"));
    EXPECT_FALSE(LEFiles::RecoverInterruptedSave(content).has_value());  // nothing left to do
}

}  // namespace
