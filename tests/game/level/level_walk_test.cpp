// The geometric walk: places a heroine can pass, and places she cannot.
#include "game/level/level_walk.hpp"

#include <gtest/gtest.h>

#include "level_test_pieces.hpp"

namespace {

using level_test_pieces::ShippedTemplates;
using level_test_pieces::Standing;

// Ground pieces are 1.2 tall with their top at y 0.
GroundData Floor(GroundType type, float left, float width) { return {type, {left + width / 2, -0.6f}, 0}; }
// The centre sits 0.5 above the gap, so the underside is at the gap for a piece 1 tall. A gap of
// 0.3 gives a centre at y 0.8, the figure the problem text prints.
ObstacleData Hanging(ObstacleType type, float x, float gap) { return {type, {x, gap + 0.5f}, 0}; }

// One ground piece from x 0 to 9.99, centred at 4.995. Floor uses the width only to find that
// centre and does not store it, so the width passed must match the template of the type.
TileData Flat(std::vector<ObstacleData> obstacles) {
    TileData tile;
    tile.Name = "T";
    tile.groundData = {Floor(GroundType::GroundFull, 0, 9.99f)};
    tile.obstacleData = std::move(obstacles);
    return tile;
}

// The long pieces end at from and begin at to: 4 and 6 give ground from -1 to 4 and from 6 to 11.
// The chunks cover 0 to 2 and 7.99 to 9.99, so from must be at least 2 and to at most 7.99, or a
// chunk would fill part of the gap.
TileData WithGap(float from, float to) {
    TileData tile;
    tile.Name = "Gap";
    tile.groundData = {Floor(GroundType::GroundLong, from - 5, 5), Floor(GroundType::GroundLong, to, 5),
                       Floor(GroundType::GroundChunk, 0, 2), Floor(GroundType::GroundChunk, 7.99f, 2)};
    return tile;
}

// The last gap, 3.2 to 6.7, is just the 3.5 that CheckTile still accepts; the 4.0 gap in the next
// test is over it.
TEST(LevelWalk, PassablePlaces) {
    struct Case {
        const char* label;
        TileData tile;
    } cases[] = {
        {"empty ground", Flat({})},
        {"a jump", Flat({Standing(ObstacleType::Jump, 5, 0.8f)})},
        {"a tall one needs the double jump", Flat({Standing(ObstacleType::JumpTall, 5, 1.6f)})},
        {"a slide with a 0.5 gap", Flat({Hanging(ObstacleType::SlideLong, 5, 0.5f)})},
        {"jump then slide", Flat({Standing(ObstacleType::Jump, 3, 0.8f), Hanging(ObstacleType::Slide, 7, 0.5f)})},
        {"a 2.0 gap", WithGap(4, 6)},
        {"a 3.5 gap with the double jump", WithGap(3.2f, 6.7f)},
    };
    // Comparing with an empty list, rather than asking empty(), makes a failure print the problems
    // found.
    for (const Case& c : cases) {
        EXPECT_EQ(LevelWalk::CheckTile(c.tile, ShippedTemplates(), EnvironmentType::Park), std::vector<std::string>{}) << c.label;
    }
}

TEST(LevelWalk, ImpossiblePlacesAreNamed) {
    TileData tower = Flat({Standing(ObstacleType::JumpTall, 5, 1.6f)});
    tower.obstacleData.push_back({ObstacleType::JumpTall, {5, 2.4f}, 0});  // 3.2 tall: above the double jump
    TileData lowSlide = Flat({Hanging(ObstacleType::SlideLong, 5, 0.3f)});  // the sliding heroine is 0.4 tall
    // Both kinds of obstacle pass when alone, so it is the 2.1 between their centres that makes
    // this tile fail.
    TileData slideThenTall = Flat({Hanging(ObstacleType::SlideLong, 4, 0.5f), Standing(ObstacleType::JumpTall, 6.1f, 1.6f)});
    struct Case {
        const char* label;
        TileData tile;
        const char* expected;
    } cases[] = {
        {"a tower", tower, "in the way: obstacle JumpTall at 5.00,0.80"},
        {"a slide gap too low", lowSlide, "in the way: obstacle SlideLong at 5.00,0.80"},
        {"no room to take off after a slide", slideThenTall, "cannot be passed"},
        {"a gap wider than planned", WithGap(3, 7), "the gap from x 3.00 to 7.00 is wider than 3.5"},
        {"an obstacle at the tile's end", Flat({Standing(ObstacleType::Jump, 9.6f, 0.8f)}), "nearer than 0.5"},
    };
    // Only the first problem is matched, and only in part, so further problems in a tile do not
    // matter. The ASSERT guards problems[0]; when it fails, the remaining cases are not run.
    for (const Case& c : cases) {
        auto problems = LevelWalk::CheckTile(c.tile, ShippedTemplates(), EnvironmentType::Park);
        ASSERT_FALSE(problems.empty()) << c.label;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.label << ": " << problems[0];
    }
}

// A late second jump carries her furthest (about 5.3 units between ground
// contacts), so a 5.5 gap can be crossed and a 6.0 gap cannot.
TEST(LevelWalk, TheWidestGapIsSetByTheLateDoubleJump) {
    // This gap is 5.49 wide, which CheckTile would refuse as over 3.5. Walk is called directly
    // because the question here is what her jumps can cross, not what the level rules allow.
    LevelWalk::Geometry crossable = LevelWalk::BuildGeometry(WithGap(2.5f, 7.99f), ShippedTemplates(), EnvironmentType::Park);
    EXPECT_TRUE(LevelWalk::Walk(crossable, 0, 9.99f).passable);
    // 5.99 wide, the widest gap WithGap can make: the ground chunks end and begin exactly at its
    // edges.
    LevelWalk::Geometry geometry = LevelWalk::BuildGeometry(WithGap(2.0f, 7.99f), ShippedTemplates(), EnvironmentType::Park);
    LevelWalk::WalkResult walk = LevelWalk::Walk(geometry, 0, 9.99f);
    EXPECT_FALSE(walk.passable);
    EXPECT_NE(walk.problem.find("the ground ahead is out of reach"), std::string::npos) << walk.problem;
}

}  // namespace

namespace {

// Which pickups some timing of the buttons lets her touch: within a jump, within
// a double jump, not above it, not inside a wall she must jump, not in a pit.
TEST(LevelWalkReach, PickupsWithinHerJumpsAreReachableAndOthersNot) {
    struct Case {
        const char* what;
        std::vector<ObstacleData> obstacles;
        engine::Vec2 at;
        bool reachable;
    };
    // The tall one fills y 0 to 1.6, so a pickup at 0.6 is inside it and one at 2.6 is above. The
    // slide's underside is at 0.5: a pickup at 0.25 with radius 0.15 reaches up to 0.40 and stays
    // below it, while one at 0.7 does not.
    const ObstacleData tall = Standing(ObstacleType::JumpTall, 6.0f, 1.6f);
    const ObstacleData slide = Hanging(ObstacleType::Slide, 5.0f, 0.5f);
    const Case cases[] = {
        {"on her running line", {}, {3.0f, 0.6f}, true},
        {"at a single jump's top", {}, {3.0f, 2.0f}, true},
        {"at a double jump's top", {}, {3.0f, 3.4f}, true},
        {"above any double jump", {}, {3.0f, 4.6f}, false},
        {"at a jump's top near the tile's end, landing on the next", {}, {9.6f, 2.0f}, true},
        {"inside the tall obstacle", {tall}, {6.0f, 0.6f}, false},
        {"over the tall obstacle", {tall}, {6.0f, 2.6f}, true},
        {"under the hanging slide, at sliding height", {slide}, {5.0f, 0.25f}, true},
        {"under the hanging slide, at standing height", {slide}, {5.0f, 0.7f}, false},
    };
    // The obstacles differ, so each case needs its own geometry. Reachable answers with one flag
    // per pickup, which is why the size is checked before reach[0] is read.
    for (const Case& c : cases) {
        LevelWalk::Geometry geometry = LevelWalk::BuildGeometry(Flat(c.obstacles), ShippedTemplates(), EnvironmentType::Park);
        std::vector<bool> reach = LevelWalk::Reachable(geometry, {{c.at, 0.15f}}, 0, 9.99f);
        ASSERT_EQ(reach.size(), 1u);
        EXPECT_EQ(reach[0], c.reachable) << c.what;
    }
}

TEST(LevelWalkReach, SweetsOverAPitAreReachedOnlyOnAJumpThatLands) {
    // Deep in the pit she would be dead; over it, on the jump across, she is not.
    TileData tile = WithGap(4.0f, 6.0f);
    // Both pickups are at x 5, the middle of the gap, so only height tells them apart: 1.2 is over
    // the pit, and -1.5 is below even the underside of the ground at -1.2. The flags come back in
    // the order the pickups were given.
    LevelWalk::Geometry geometry = LevelWalk::BuildGeometry(tile, ShippedTemplates(), EnvironmentType::Park);
    std::vector<bool> reach = LevelWalk::Reachable(geometry, {{{5.0f, 1.2f}, 0.15f}, {{5.0f, -1.5f}, 0.15f}}, 0, 9.99f);
    EXPECT_TRUE(reach[0]);
    EXPECT_FALSE(reach[1]);
}

}  // namespace
