// A game that runs while the level files change: the next run start plays the
// new pair when the loaders would take it at a start, and keeps the old one when
// they would not.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/core/temp_data.hpp"
#include "game/editor/le_files.hpp"
#include "game/level/level_files_watcher.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile.hpp"
#include "game/level/tile_loader.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Files;

class LevelFilesReload : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        content = UseEditableContentCopy();
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
        LoadGameScene(GameScenes::MainScene);
        Step();
        game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(StepUntil(
            [] {
                return SegmentLoader::Instance &&
                       !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty();
            },
            30));
        ASSERT_NE(LevelFilesWatcher::Instance, nullptr);
        originalTiles = Files::ReadText(content + "/LevelData_Tiles.json").value_or("");
        originalSegments = Files::ReadText(content + "/LevelData_Segments.json").value_or("");
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        HeadlessTest::TearDown();
    }

    // The name of the tile she starts an endless Park run on.
    std::string RunStartTile() {
        TempData::CurrentGameMode = GameMode::Endless;
        TempData::currentEnvironment = EnvironmentType::Park;
        game->RestartGame();
        Step();
        return TempData::playerCurrentTile ? TempData::playerCurrentTile->Data.Name : std::string("(none)");
    }

    // The shipped pair with every tile of the Park's endless segment renamed "Fresh_<name>".
    std::pair<std::string, std::string> FreshPair() const {
        auto tiles = nlohmann::json::parse(originalTiles);
        auto segments = nlohmann::json::parse(originalSegments);
        for (auto& segment : segments["Segments"]) {
            if (segment["Name"] != "Park_Endless") continue;
            for (auto& name : segment["Tiles"]) {
                for (const auto& tile : nlohmann::json(tiles["Tiles"])) {
                    if (tile["Name"] != name) continue;
                    auto copy = tile;
                    copy["Name"] = "Fresh_" + name.get<std::string>();
                    tiles["Tiles"].push_back(copy);
                    break;
                }
                name = "Fresh_" + name.get<std::string>();
            }
        }
        return {tiles.dump(4), segments.dump(4)};
    }
    bool Said(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string content, originalTiles, originalSegments;
    GameController* game = nullptr;
    std::vector<std::string> lines;
    int sink = -1;
};

TEST_F(LevelFilesReload, AGameRunningBeforeAnEditorSavePlaysTheSavedLevelAtItsNextRun) {
    const std::string before = RunStartTile();
    ASSERT_EQ(before.rfind("Fresh_", 0), std::string::npos) << before;
    auto [tiles, segments] = FreshPair();
    // The editor's own save, beside the running game.
    ASSERT_TRUE(LEFiles::SavePair(content, tiles, segments, "").ok);
    // The running game notices within its poll, and says so.
    Step(static_cast<int>(LevelFilesWatcher::kPollSeconds * 120) + 2);
    EXPECT_TRUE(LevelFilesWatcher::Instance->noticed());
    EXPECT_TRUE(Said("the next run start reads them"));
    // The run under way is not touched: nothing is read until the next start.
    EXPECT_EQ(TempData::playerCurrentTile ? TempData::playerCurrentTile->Data.Name : "", before);

    const std::string after = RunStartTile();
    EXPECT_EQ(after.rfind("Fresh_", 0), 0u) << after;
    EXPECT_TRUE(Said("this run plays the new ones"));
    // And the run after that plays them without reading again.
    lines.clear();
    EXPECT_EQ(RunStartTile().rfind("Fresh_", 0), 0u);
    EXPECT_FALSE(Said("LevelFilesWatcher::"));
}

TEST_F(LevelFilesReload, APairTheLoadersWouldRefuseIsNotTakenAndTheOldLevelPlays) {
    auto [freshTiles, freshSegments] = FreshPair();
    struct Case {
        const char* what;
        std::string tiles, segments;
        const char* said;
    } cases[] = {
        {"tiles not JSON", "{ \"Tiles\": [ {", freshSegments, "LevelData_Tiles.json is not JSON"},
        {"no tiles", "{\"FileName\": \"TileDataFile\", \"Tiles\": []}", freshSegments, "holds no tile"},
        {"segments not JSON", freshTiles, "Segments: nope", "LevelData_Segments.json is not JSON"},
    };
    for (const Case& c : cases) {
        lines.clear();
        ASSERT_TRUE(Files::WriteTextAtomic(content + "/LevelData_Tiles.json", c.tiles));
        ASSERT_TRUE(Files::WriteTextAtomic(content + "/LevelData_Segments.json", c.segments));
        const std::string tile = RunStartTile();
        EXPECT_EQ(tile.rfind("Fresh_", 0), std::string::npos) << c.what << ": " << tile;
        EXPECT_NE(tile, "(none)") << c.what << ": the game kept nothing to play";
        EXPECT_TRUE(Said(c.said)) << c.what;
        EXPECT_TRUE(Said("the game keeps the levels it has")) << c.what;
    }
    // Mended on disk, the pair is taken at the next start.
    ASSERT_TRUE(Files::WriteTextAtomic(content + "/LevelData_Tiles.json", freshTiles));
    ASSERT_TRUE(Files::WriteTextAtomic(content + "/LevelData_Segments.json", freshSegments));
    EXPECT_EQ(RunStartTile().rfind("Fresh_", 0), 0u);
}

TEST_F(LevelFilesReload, AHalfWrittenSaveWaitsUntilItIsThrough) {
    auto [tiles, segments] = FreshPair();
    // Cut off between the renames: the tiles are new, the segments still old, the
    // marker says the pair is not through.
    ASSERT_TRUE(Files::WriteTextDurable(content + "/LevelData_Segments.json.saving", segments));
    ASSERT_TRUE(Files::WriteTextDurable(content + "/" + LEFiles::kMarkerName, "complete\n"));
    ASSERT_TRUE(Files::WriteTextAtomic(content + "/LevelData_Tiles.json", tiles));
    EXPECT_EQ(RunStartTile().rfind("Fresh_", 0), std::string::npos);
    EXPECT_TRUE(Said("a save is still writing them"));
    // The editor finishes it; the next start takes the pair.
    ASSERT_TRUE(LEFiles::RecoverInterruptedSave(content).has_value());
    EXPECT_EQ(RunStartTile().rfind("Fresh_", 0), 0u);
}

TEST_F(LevelFilesReload, APairWithBadEntriesIsTakenWithTheLoadersLines) {
    auto [tiles, segments] = FreshPair();
    auto doc = nlohmann::json::parse(tiles);
    for (auto& tile : doc["Tiles"]) {
        if (tile["Name"].get<std::string>().rfind("Fresh_", 0) == 0 && !tile["Ground"].empty()) {
            tile["Decals"].push_back({{"DecalType", "Arrow"}, {"DecalPosition", "abc"}, {"DecalRotation", 0}});
            break;
        }
    }
    ASSERT_TRUE(LEFiles::SavePair(content, doc.dump(4), segments, "").ok);
    EXPECT_EQ(RunStartTile().rfind("Fresh_", 0), 0u);
    EXPECT_TRUE(Said("TileLoader:: GenerateData: LevelData_Tiles.json: tile \"Fresh_"));
    EXPECT_TRUE(Said("DecalPosition \"abc\" is not a position"));
}

}  // namespace
