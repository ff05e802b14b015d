// What the heroine cannot pass or reach from a tile's start, and the content
// check failing a tile for it.
#include "game/level/tile_fairness.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/files.hpp"
#include "game/level/content_check.hpp"
#include "test_support.hpp"
#include "level_test_pieces.hpp"
#include "unfair_content.hpp"

namespace {

using level_test_pieces::ShippedTemplates;
using level_test_pieces::Standing;

using TileFairness::MarkKind;

// Ground from 0 to from and from to to the end: long pieces into the gap, chunks at the ends.
std::vector<GroundData> GroundWithGap(float from, float to) {
    // Positions are centres and a long piece reaches 2.5 to each side, so its edge falls on the
    // gap's edge. For a gap from 4 to 6 the centres are 1.5 and 8.5.
    return {{GroundType::GroundLong, {from - 2.5f, -0.6f}, 0}, {GroundType::GroundLong, {to + 2.5f, -0.6f}, 0},
            {GroundType::GroundChunk, {1.0f, -0.6f}, 0}, {GroundType::GroundChunk, {8.99f, -0.6f}, 0}};
}

// All sweets go into one run, which the reports call run 1. With no sweets no run is added, so the
// tile has no empty one.
TileData Tile(std::vector<GroundData> ground, std::vector<ObstacleData> obstacles, std::vector<engine::Vec2> sweets) {
    TileData tile;
    tile.Name = "T";
    tile.groundData = std::move(ground);
    tile.obstacleData = std::move(obstacles);
    if (!sweets.empty()) tile.gummyData.push_back({GummyType::GummyBear, std::move(sweets)});
    return tile;
}
// One piece centred at 4.995, half of the tile's width of 9.99.
const std::vector<GroundData> kFull = {{GroundType::GroundFull, {4.995f, -0.6f}, 0}};

// One letter per mark, in the report's order, so a single string comparison checks the kinds,
// their number and their order.
std::string Kinds(const TileFairness::Report& report) {
    std::string kinds;
    for (const auto& mark : report.marks) {
        kinds += mark.kind == MarkKind::Obstacle ? "O" : mark.kind == MarkKind::Gap ? "G" : "P";
    }
    return kinds;
}

// In these cases obstacle marks come before gaps and pickups, wherever they lie: the obstacle at
// 8.6 is listed ahead of the gap before it. An obstacle or sweet behind something impassable is
// marked as well, since she never gets to it, while the sweet at 2.0 before the tower stays
// unmarked.
TEST(TileFairness, MarksWhatSheCannotPassOrReach) {
    // Standing puts the obstacle on the ground, so a height of 1.6 has its centre at 0.8. The
    // second one, centred at 2.4, rests on it and brings the tower to 3.2.
    const ObstacleData tall = Standing(ObstacleType::JumpTall, 6.0f, 1.6f);
    const ObstacleData towerTop{ObstacleType::JumpTall, {6.0f, 2.4f}, 0};
    struct Case {
        const char* label;
        TileData tile;
        const char* marks;  // O obstacle, G gap, P pickup, in the report's order
    } cases[] = {
        {"a fair tile: sweets on the run, on a jump's top, over a tall obstacle",
         Tile(kFull, {tall}, {{2.0f, 0.6f}, {3.0f, 2.0f}, {6.0f, 2.6f}}), ""},
        {"a sweet above any double jump", Tile(kFull, {}, {{3.0f, 0.6f}, {3.0f, 4.8f}}), "P"},
        {"a sweet inside an obstacle", Tile(kFull, {tall}, {{6.0f, 0.6f}}), "P"},
        {"a tower: it, and the sweet behind it", Tile(kFull, {tall, towerTop}, {{2.0f, 0.6f}, {8.0f, 0.6f}}), "OOP"},
        {"a gap no jump crosses, and the obstacle past it",
         Tile(GroundWithGap(2.0f, 8.0f), {Standing(ObstacleType::Jump, 8.6f, 0.8f)}, {}), "OG"},
        {"a gap wider than planned, though the late double jump crosses it",
         Tile(GroundWithGap(2.5f, 7.99f), {}, {}), "G"},
        {"a gap the jump crosses", Tile(GroundWithGap(4.0f, 6.0f), {}, {{5.0f, 1.2f}}), ""},
    };
    for (const Case& c : cases) {
        TileFairness::Report report = TileFairness::Analyse(c.tile, ShippedTemplates(), EnvironmentType::Park);
        EXPECT_EQ(Kinds(report), c.marks) << c.label;
        EXPECT_EQ(report.Fair(), std::string(c.marks).empty()) << c.label;
        // The content check fails a tile through its problems, so a mark without one would show up
        // in the report yet let the tile pass.
        if (!report.marks.empty()) {
            EXPECT_FALSE(report.problems.empty()) << c.label << ": marked, yet no problem for the content check";
        }
    }
}

TEST(TileFairness, TheMarksSayWhatAndWhere) {
    TileData tile = Tile(kFull, {Standing(ObstacleType::JumpTall, 6.0f, 1.6f), {ObstacleType::JumpTall, {6.0f, 2.4f}, 0}},
                         {{3.0f, 4.8f}});
    TileFairness::Report report = TileFairness::Analyse(tile, ShippedTemplates(), EnvironmentType::Park);
    // The marks are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(Kinds(report), "OOP");
    EXPECT_EQ(report.marks[0].why, "obstacle JumpTall at 6.00,0.80 cannot be passed");
    EXPECT_EQ(report.marks[1].why, "obstacle JumpTall at 6.00,2.40 cannot be passed");
    EXPECT_EQ(report.marks[2].what, "sweet GummyBear of run 1 at 3.00,4.80");
    // The obstacle's collider, the sweet's circle.
    EXPECT_NEAR(report.marks[0].box.minX, 5.6f, 1e-3f);
    EXPECT_NEAR(report.marks[0].box.maxY, 1.6f, 1e-3f);
    EXPECT_GT(report.marks[2].box.maxX, 3.0f);
    EXPECT_LT(report.marks[2].box.minX, 3.0f);
    // The two edges add up to twice the centre, 2 * 4.8, so this checks where the circle is
    // without fixing its radius.
    EXPECT_NEAR(report.marks[2].box.minY + report.marks[2].box.maxY, 9.6f, 1e-3f);
}

TEST(TileFairness, TheReachCoversHerJumpsAndStopsAtTheTower) {
    TileData tower = Tile(kFull, {Standing(ObstacleType::JumpTall, 6.0f, 1.6f), {ObstacleType::JumpTall, {6.0f, 2.4f}, 0}}, {});
    // The last argument asks for the reach grid, which the other callers here go without.
    TileFairness::Report report = TileFairness::Analyse(tower, ShippedTemplates(), EnvironmentType::Park, true);
    const LevelWalk::ReachGrid& grid = report.reach;
    // Without cells there would be nothing for At to read.
    ASSERT_GT(grid.cols, 0);
    auto at = [&](float x, float y) {
        // Turns a point into a cell by its distance from the grid's lower corner. The cast cuts
        // toward zero, so points must not lie left of or below that corner.
        return grid.At(static_cast<int>((x - grid.minX) / grid.Cell), static_cast<int>((y - grid.minY) / grid.Cell));
    };
    EXPECT_TRUE(at(1.0f, 0.2f)) << "running";
    EXPECT_TRUE(at(2.7f, 3.3f)) << "the double jump's top, her head";
    EXPECT_FALSE(at(2.7f, 4.3f)) << "above her reach";
    EXPECT_FALSE(at(6.0f, 1.0f)) << "inside the tower";
    EXPECT_FALSE(at(8.5f, 0.2f)) << "behind the tower";
    // Without the grid asked for, none is made.
    EXPECT_EQ(TileFairness::Analyse(tower, ShippedTemplates(), EnvironmentType::Park).reach.cols, 0);
}

TEST(TileFairness, PathsFromTheStartRiseToTheJumpsTops) {
    TileFairness::Paths paths = TileFairness::PathsFromStart();
    auto top = [](const std::vector<engine::Vec2>& path) {
        float y = 0;
        for (engine::Vec2 p : path) y = std::max(y, p.y);
        return y;
    };
    // v^2 / 2g for one jump, twice that for the second pressed at the top.
    const float single = LevelWalk::JumpSpeed * LevelWalk::JumpSpeed / (2 * LevelWalk::Gravity);
    EXPECT_NEAR(top(paths.jump), single, 0.02f);
    EXPECT_NEAR(top(paths.doubleJump), 2 * single, 0.03f);
    EXPECT_NEAR(paths.jump.back().y, 0.0f, 1e-3f);
    // More time in the air at the same running speed carries her farther before she lands.
    EXPECT_GT(paths.doubleJump.back().x, paths.jump.back().x);
    EXPECT_NEAR(paths.slideTop, 0.4f, 0.01f);
}

TEST(TileFairness, TheEditorsRecordGivesTheGamesTile) {
    TileFileRecord record;
    record.Name = "R";
    record.Ground = kFull;
    record.Gummies.push_back({GummyType::GoldCoin, {1.0f, 0.6f}, 3, 1.0f, 0.0f});
    record.Powerups.push_back({PowerupType::Magnet, {4.0f, 1.0f}});
    record.Letters.push_back({LetterType::N, {5.0f, 1.2f}});
    TileData tile = TileFairness::TileFromRecord(record);
    ASSERT_EQ(tile.gummyData.size(), 1u);
    ASSERT_EQ(tile.gummyData[0].Locations.size(), 3u);
    // The record holds a start and a count, the tile holds each place. Three coins from 1.0 at 0.4
    // apart lie at 1.0, 1.4 and 1.8.
    EXPECT_NEAR(tile.gummyData[0].Locations[2].x, 1.8f, 1e-4f);
    auto pickups = TileFairness::PickupsOf(tile, ShippedTemplates());
    // Each coin is a pickup of its own: three coins, one powerup and one letter. Sweets come
    // first, so the powerup is at index 3 and the letter at 4.
    ASSERT_EQ(pickups.size(), 5u);
    EXPECT_EQ(pickups[3].what, "powerup Magnet at 4.00,1.00");
    EXPECT_EQ(pickups[4].what, "letter N at 5.00,1.20");
}

TEST(TileFairness, AnUnfairTileFailsTheContentCheckAndTheShippedContentPasses) {
    testing_support::TempDir copy;
    // Adds the unfair tile to a copy, so the shipped files stay as they are. If this fails there
    // is no content worth checking.
    ASSERT_TRUE(unfair_content::MakeIn(copy.path()));
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(copy.path(), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("tile \"Unfair_Tower\" in Park: sweet BlueCheesecake of run 2 at 3.00,5.00 cannot be reached"),
              std::string::npos)
        << text;
    // The text sought stops before the number, so the test does not depend on the exact x at which
    // she gets stuck.
    EXPECT_NE(text.find("tile \"Unfair_Tower\" in Park: cannot be passed: no timing of jump, double jump and slide gets "
                        "past x"),
              std::string::npos)
        << text;
    // The sweets before the tower are hers.
    EXPECT_EQ(text.find("of run 1"), std::string::npos) << text;

    std::ostringstream shipped;
    // The same check on the unchanged content returns 0, which shows that the failure above comes
    // from the added tile.
    EXPECT_EQ(RunContentCheck(CRANKY_CONTENT_DIR, shipped), 0) << shipped.str();
}

}  // namespace
