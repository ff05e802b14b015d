/*
 * Follows level pieces from their templates to the objects in play: a catalog finds the template
 * for a type and environment, the pool makes or reuses an object from it, and a tile places that
 * object. Lookups may fall back to another template, and where there is none the piece is left out
 * with one log line. Obstacles get extra checks, because their first child's collider sets the
 * grid of coins that can replace them, and their outline is set again each time the pool hands
 * them out. The editor's coin preview is tested last, against the same grid numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/obstacle_coin_replacement.hpp"
#include "game/level/rc_obstacle_gummy_outline.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "level_stream_fixture.hpp"

namespace {

class LevelObjectTemplatesTest : public level_test::LevelStreamTest {
public:
    // Reads the slot directly by enum value, going round the fallback rules, so it can serve as
    // the expected side of a lookup. It must be public: the table's lambdas reach it through a
    // reference to this class, which protected access from the derived test class would not allow.
    const engine::GameObject* Park(GroundType type) const {
        return ground->GetCorrectTemplatesForEnvironment(EnvironmentType::Park)[static_cast<size_t>(type)];
    }
};

TEST_F(LevelObjectTemplatesTest, TemplatesAreInactiveObjectsWithSpriteColliderTagAndLayer) {
    const engine::GameObject* jump = obstacles->GetObstacleTemplate(ObstacleType::Jump, EnvironmentType::Park);
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->activeSelf());
    EXPECT_TRUE(jump->CompareTag("Jump"));
    EXPECT_EQ(jump->layer(), 8);
    auto* renderer = jump->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->size, (engine::Vec2{1, 0.3f}));
    // A collider on the obstacle itself would pass unnoticed elsewhere, as the coin grid is
    // measured from the first child.
    EXPECT_EQ(jump->GetComponent<engine::Collider>(), nullptr) << "the coin-grid collider sits on the first child";
    ASSERT_EQ(jump->transform().childCount(), 1);
    // The cast checks the shape as well: the grid needs a box with a size, and here it matches the
    // sprite's 1 by 0.3.
    auto* box = dynamic_cast<engine::BoxCollider*>(jump->transform().GetChild(0)->gameObject().GetComponent<engine::Collider>());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (engine::Vec2{1, 0.3f}));
    EXPECT_NE(jump->GetComponent<RCObstacleGummyOutline>(), nullptr);

    const engine::GameObject* full = ground->GetGroundTemplate(GroundType::GroundFull, EnvironmentType::Park);
    ASSERT_NE(full, nullptr);
    // Ground differs from obstacles: its box collider sits on the object itself and it has no
    // outline component.
    EXPECT_NE(full->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(full->GetComponent<RCObstacleGummyOutline>(), nullptr);
}

// One lookup beside the template it should give. Both are functions because the catalogs exist
// only once the fixture is set up.
struct LookupRow {
    const char* label;
    std::function<const engine::GameObject*(LevelObjectTemplatesTest&)> lookup;
    std::function<const engine::GameObject*(LevelObjectTemplatesTest&)> expected;
    // How many "no template" lines the lookup should log; 0 also means that a template must be
    // found.
    int missingLines;
};

TEST_F(LevelObjectTemplatesTest, LookupsFallBackAsTheCatalogsSay) {
    using T = LevelObjectTemplatesTest;
    // Slot 4 of the park's obstacle set is the slide. The snow row must end at this template,
    // while the same lookup for the city finds nothing.
    auto parkSlide = [](T& t) { return t.obstacles->GetCorrectTemplatesForEnvironment(EnvironmentType::Park)[4]; };
    auto flag = [](T& t) { return t.decals->GetDecalTemplate(DecalType::FinishFlag); };
    const LookupRow rows[] = {
        {"city ground of its own", [](T& t) { return t.ground->GetGroundTemplate(GroundType::GroundFull, EnvironmentType::City); },
         [](T& t) { return t.ground->GetCorrectTemplatesForEnvironment(EnvironmentType::City)[2]; }, 0},
        {"city ground missing: the park's", [](T& t) { return t.ground->GetGroundTemplate(GroundType::GroundChunk, EnvironmentType::City); },
         [](T& t) { return t.Park(GroundType::GroundChunk); }, 0},
        {"snow has no set: the park's", [](T& t) { return t.ground->GetGroundTemplate(GroundType::PlatformShort, EnvironmentType::Snow); },
         [](T& t) { return t.Park(GroundType::PlatformShort); }, 0},
        {"unknown environment: the park's", [](T& t) { return t.ground->GetGroundTemplate(GroundType::GroundLong, static_cast<EnvironmentType>(42)); },
         [](T& t) { return t.Park(GroundType::GroundLong); }, 0},
        {"missing in both sets: none", [](T& t) { return t.ground->GetGroundTemplate(GroundType::PlatformLong, EnvironmentType::City); },
         [](T&) { return static_cast<const engine::GameObject*>(nullptr); }, 1},
        {"unknown ground type: the long platform's (none here)", [](T& t) { return t.ground->GetGroundTemplate(static_cast<GroundType>(9), EnvironmentType::Park); },
         [](T&) { return static_cast<const engine::GameObject*>(nullptr); }, 1},
        {"decal arrow not set: the finish flag", [](T& t) { return t.decals->GetDecalTemplate(DecalType::Arrow); }, flag, 0},
        {"slide in the snow: the park set's", [](T& t) { return t.obstacles->GetObstacleTemplate(ObstacleType::Slide, EnvironmentType::Snow); },
         parkSlide, 0},
        {"slide in the city: no fallback", [](T& t) { return t.obstacles->GetObstacleTemplate(ObstacleType::Slide, EnvironmentType::City); },
         [](T&) { return static_cast<const engine::GameObject*>(nullptr); }, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Worked out before the capture opens, so a line logged by the expected side is not
        // counted against the lookup.
        const engine::GameObject* expected = row.expected(*this);
        engine::LogCapture log;
        const engine::GameObject* found = row.lookup(*this);
        EXPECT_EQ(found, expected);
        // Without this check, a row whose two sides were both null would pass although no template
        // was found.
        if (row.missingLines == 0) {
            EXPECT_NE(found, nullptr);
        }
        EXPECT_EQ(log.Count("no template"), row.missingLines);
    }
}

// Of three ground entries the middle one has no template. The others must still be built, and in
// their original order.
TEST_F(LevelObjectTemplatesTest, AMissingTemplateIsLoggedOnceAndOnlyThatPieceIsSkipped) {
    auto data = level_test::MakeTile("Mixed", 0);
    data->groundData.push_back({GroundType::GroundFull, {4.99f, -0.6f}, 0});
    data->groundData.push_back({GroundType::PlatformLong, {3, 1.5f}, 0});  // no template anywhere
    data->groundData.push_back({GroundType::PlatformShort, {6, 1.5f}, 30});
    Tile tile({0, 0}, *data, nullptr);
    // The first update is run outside the capture; the ground is looked up and built in the
    // second, which is the one being measured.
    tile.OnUpdate();
    engine::LogCapture log;
    tile.OnUpdate();
    ASSERT_EQ(tile.TileGround.size(), 2u);
    // The pieces close up: the third entry of the data is now at index 1, so an index into
    // TileGround is not an index into groundData.
    EXPECT_EQ(tile.TileGround[1].Data().Type, GroundType::PlatformShort);
    EXPECT_NEAR(tile.TileGround[1].GroundObject()->Object->transform().localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_EQ(log.Count("no template"), 1);
    // With one "no template" line and one line in total, the skipped piece causes no follow-on
    // message.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LevelObjectTemplatesTest, AnObstacleGivesItsCoinGridFromItsFirstChildsCollider) {
    auto slideData = level_test::MakeTile("Coins", 0);
    slideData->obstacleData.push_back({ObstacleType::Jump, {2, 0.15f}, 0});
    Tile tile({0, 0}, *slideData, nullptr);
    // A tile is built over several updates, and the obstacles are in place after four.
    for (int i = 0; i < 4; ++i) tile.OnUpdate();
    ASSERT_EQ(tile.TileObstacle.size(), 1u);
    // With coins of 0.4, a box 1.0 wide takes two (1.0 / 0.4 = 2.5), while a height of 0.3 still
    // gives one row. That makes two offsets, 0.4 apart: -0.05 and 0.35.
    auto offsets = tile.TileObstacle[0].GetCoinReplacementLocations(0.4f);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_NEAR(offsets[0].x, -0.05f, 1e-4f);
    EXPECT_NEAR(offsets[0].y, 0.05f, 1e-4f);
    EXPECT_NEAR(offsets[1].x, 0.35f, 1e-4f);

    // Without a collider under the first child: one coin at its own point.
    auto& bare = engine::GameObject::Create("Bare");
    // Made inactive to match the real templates, which are inactive objects that the pool works
    // from.
    bare.SetActive(false);
    PooledObject* pooled = pool->CreateObject(&bare);
    Obstacle plain(pooled, {ObstacleType::Jump, {0, 0}, 0}, &tile);
    EXPECT_EQ(plain.GetCoinReplacementLocations(0.4f), (std::vector<engine::Vec2>{{0, 0}}));
}

TEST_F(LevelObjectTemplatesTest, TheOutlineFollowsTheRemoteValueWhenAnObstacleIsHandedOut) {
    const engine::GameObject* jump = obstacles->GetObstacleTemplate(ObstacleType::Jump, EnvironmentType::Park);
    PooledObject* first = pool->CreateObject(jump);
    EXPECT_TRUE(first->Object->GetComponent<engine::SpriteRenderer>()->outline) << "outlined by default";
    // The object has to go back to the pool first; otherwise the next CreateObject would make a
    // second one and the test could not show an old object changing.
    pool->RecycleObject(first);

    // The value is written before KWAnalytics is created, so that it is there to be picked up from
    // the start.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"),
                                               R"({"OutlineObstacles": false})"));
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    PooledObject* again = pool->CreateObject(jump);
    // Being the same object proves reuse, so the changed outline must come from the hand-out and
    // not from building a new object.
    ASSERT_EQ(again, first);
    EXPECT_FALSE(again->Object->GetComponent<engine::SpriteRenderer>()->outline)
        << "the new value on the next activation";
}

}  // namespace

namespace {

class ObstacleCoinReplacementTest : public testing_support::HeadlessTest {};

// Uses the same 1.0 by 0.3 box as the level's obstacle, so the preview and the game must arrive at
// the same two coin positions.
TEST_F(ObstacleCoinReplacementTest, ThePreviewComputesTheGridLogsTheLeftoversAndReplacesItsCoins) {
    auto& obstacle = engine::GameObject::Create("Obstacle");
    auto& child = engine::GameObject::Create("Collider");
    child.transform().SetParent(&obstacle.transform(), false);
    // The collider goes on the child, since the grid is taken from there and not from the obstacle
    // that carries the preview component.
    child.AddComponent<engine::BoxCollider>(engine::Vec2{1.0f, 0.3f});
    auto& coin = engine::GameObject::Create("Coin");
    coin.SetActive(false);
    auto& preview = obstacle.AddComponent<ObstacleCoinReplacement>();
    preview.coinObject = &coin;

    engine::LogCapture log;
    preview.GenerateCoinLocations();
    EXPECT_EQ(preview.xDimension, 2);
    EXPECT_EQ(preview.yDimension, 1);
    // The leftovers are counted in coins, not in world units: 1.0 / 0.4 = 2.5, of which 2 are used
    // and 0.5 is left. The single row leaves 0 although the box is lower than a coin.
    EXPECT_TRUE(log.Contains("xleftOver = 0.5, yLeftOver = 0"));
    EXPECT_TRUE(log.Contains("xLeft/Bounds = 0.5, yLeft/Bounds = 0"));
    ASSERT_EQ(preview.coinLocations.size(), 2u);
    EXPECT_NEAR(preview.coinLocations[0].x, -0.05f, 1e-4f);
    EXPECT_NEAR(preview.coinLocations[1].x, 0.35f, 1e-4f);
    ASSERT_EQ(preview.generatedCoins.size(), 2u);
    // An ObjectRef can be tested after its object is destroyed, as the last check does; a plain
    // pointer would dangle there.
    engine::ObjectRef firstCoin = preview.generatedCoins[0];
    EXPECT_NEAR(firstCoin->transform().localPosition().y, 0.05f, 1e-4f);
    // The coins are children of the obstacle, so their local positions are the grid offsets and
    // they move along with it.
    EXPECT_EQ(firstCoin->transform().parent(), &obstacle.transform());

    preview.GenerateCoinLocations();
    EXPECT_EQ(preview.generatedCoins.size(), 2u) << "the old preview is replaced, not added to";
    // The list is already replaced at this point, but the old coin is checked after a step, by
    // which time its destruction must have taken effect.
    Step();
    EXPECT_FALSE(firstCoin);
}

}  // namespace
