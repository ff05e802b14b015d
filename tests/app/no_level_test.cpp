// A run without a level to play does not start: one clear line (its repeats
// counted, not written), and the heroine never runs into nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_process.hpp"
#include "engine/platform/files.hpp"
#include "test_support.hpp"

namespace {

using testing_support::GameProcess;

using testing_support::CountOf;

TEST(NoLevel, AnEndlessRunWithoutItsSegmentIsRefusedInOneLineNotAFlood) {
    testing_support::TempDir content;
    std::filesystem::copy(CRANKY_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    auto doc = nlohmann::json::parse(engine::Files::ReadText(content.File("LevelData_Segments.json")).value_or(""));
    auto& segments = doc["Segments"];
    for (auto it = segments.begin(); it != segments.end();) {
        it = (*it)["Type"] == "Endless" ? segments.erase(it) : it + 1;
    }
    ASSERT_TRUE(engine::Files::WriteTextAtomic(content.File("LevelData_Segments.json"), doc.dump(1)));

    testing_support::TempDir data;
    const std::string err = data.File("game.err");
    const std::string out = data.File("game.out");
    // The autoplay asks for a new run again and again, as a player pressing retry would.
    GameProcess game({"--headless", "--autoplay", "--start", "endless", "--frames", "2400", "--summary", "--content",
                      content.path(), "--data", data.path()},
                     err, out);
    EXPECT_EQ(game.Wait(), 0);
    std::string lines = GameProcess::ReadFile(err);
    EXPECT_EQ(CountOf(lines, "GameController:: no run started: the level files hold no playable segment for "
                             "Endless in Park"),
              CountOf(lines, "no run started"));
    EXPECT_GE(CountOf(lines, "no run started"), 1) << lines;
    EXPECT_LE(CountOf(lines, "no run started"), 3) << lines;
    EXPECT_LE(CountOf(lines, "_segment == null!"), 3) << lines;
    EXPECT_LE(CountOf(lines, "TileSpawnList <= 0!!"), 3) << lines;
    EXPECT_NE(GameProcess::ReadFile(out).find("\"state\":\"Dead\""), std::string::npos);
}

}  // namespace
