/*
 * Drives the tile controller and its tiles update by update to check how a level streams. Segments
 * supply tile data to the queue in TempData, the controller turns queued data into live tiles
 * linked to their neighbours, and each tile builds its content in stages. TempData also holds the
 * timer, position, mode and player state, so a test sets these before the update that should react
 * to them. Some tests start from a segment and CreateNewLevel, others put tiles into activeTiles
 * by hand. The lists of sweets, powerups and letters come from the fixture and show what the tiles
 * asked for.
 */
#include "game/level/tile_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_constants.hpp"
#include "level_stream_fixture.hpp"

namespace {

using level_test::MakeSegment;
using level_test::MakeTile;

// Three tiles are live at a time, so a segment of five leaves two in the queue after a run start.
// Expectations such as E_3 and E_4 rest on that difference.
class TileControllerTest : public level_test::LevelStreamTest {
protected:
    // An endless segment of five tiles named E_0 .. E_4.
    void FiveTileEndless() { Segments(SegmentType::Endless).push_back(MakeSegment("E", 5)); }
};

TEST_F(TileControllerTest, RunStartBuildsThreeLinkedTilesFromTheOriginOnTheHeroinesTile) {
    FiveTileEndless();
    // If CreateNewLevel did not empty the queue, this tile would come out first and the names
    // below would be off by one.
    TempData::tileSpawnList.push_back(*MakeTile("Stale"));
    controller->CreateNewLevel();

    ASSERT_EQ(controller->activeTiles.size(), 3u);
    // Each tile starts one width of 9.99 after the one before it.
    const float xs[] = {0.0f, 9.99f, 19.98f};
    for (size_t i = 0; i < 3; ++i) {
        Tile& tile = *controller->activeTiles[i];
        EXPECT_NEAR(tile.TilePosition.x, xs[i], 1e-4f) << i;
        EXPECT_EQ(tile.TilePosition.y, 0.0f);
        EXPECT_EQ(tile.Data.Name, "E_" + std::to_string(i)) << "the stale queue was emptied first";
        EXPECT_EQ(tile.Data.SegmentName, "E");
        ASSERT_NE(tile.TileMesh, nullptr);
        EXPECT_EQ(tile.TileMesh->name(), tile.Data.Name);
        EXPECT_NEAR(tile.TileMesh->transform().position().x, xs[i], 1e-4f);
        // The tile's end plus a quarter of its width: 9.99 + 2.4975 is 12.4875, and the float
        // value lies just below that.
        EXPECT_NEAR(tile.deactivatePosition, xs[i] + 12.487499f, 1e-4f);
        EXPECT_EQ(tile.createStage, Tile::CreationStage::Start) << "built from the next frame on";
    }
    // The links are plain pointers into tiles that activeTiles owns, and both ends of the chain
    // are null.
    EXPECT_EQ(controller->activeTiles[0]->PreviousTile, nullptr);
    EXPECT_EQ(controller->activeTiles[0]->NextTile, controller->activeTiles[1].get());
    EXPECT_EQ(controller->activeTiles[2]->PreviousTile, controller->activeTiles[1].get());
    EXPECT_EQ(controller->activeTiles[2]->NextTile, nullptr);
    EXPECT_EQ(TempData::playerCurrentTile, controller->activeTiles[0].get());
    EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"E_3", "E_4"}));

    // A second run start replaces everything, from x = 0 again.
    controller->CreateNewLevel();
    ASSERT_EQ(controller->activeTiles.size(), 3u);
    EXPECT_EQ(controller->activeTiles[0]->TilePosition.x, 0.0f);
    // The first run's tiles are gone by now, so a pointer kept from before would dangle.
    EXPECT_EQ(TempData::playerCurrentTile, controller->activeTiles[0].get());
}

// Counts of what a tile has built after each of its updates.
struct StageRow {
    // The counts are running totals, so what an update built is the difference from the row above.
    int update;
    size_t ground, decals, obstacles, sweets, powerups, letters;
    Tile::CreationStage stageAfter;
};

// The second tile gets two ground pieces and one of each other kind, except for one gummy run with
// two locations, which makes two sweets.
TEST_F(TileControllerTest, ATileBuildsOneKindOfContentPerUpdate) {
    auto data = MakeTile("Full", 2);
    data->decalData.push_back({DecalType::FinishFlag, {9, 0}, 0});
    data->obstacleData.push_back({ObstacleType::Jump, {3, 0.15f}, 0});
    data->gummyData.push_back({GummyType::GummyBear, {{1, 0.6f}, {1.4f, 0.6f}}});
    data->powerupData.push_back({PowerupType::Magnet, {5, 1}});
    data->letterData.push_back({LetterType::K, {6, 1.5f}});
    Tile* previous = nullptr;
    controller->activeTiles.push_back(std::make_unique<Tile>(engine::Vec2{0, 0}, *MakeTile("First"), previous));
    // Placed at 9.99 rather than 0 so that a world position and a position relative to the tile
    // cannot be mistaken for each other.
    controller->activeTiles.push_back(
        std::make_unique<Tile>(engine::Vec2{9.99f, 0}, *data, controller->activeTiles[0].get()));
    Tile& tile = *controller->activeTiles[1];

    // The stage names what the next update will build. Update 1 just moves from Start to Ground,
    // update 2 builds the ground and moves on to Decals, and so on until the letter in update 7.
    // The eighth row repeats the counts of the seventh: a finished tile builds nothing twice.
    const StageRow rows[] = {
        {1, 0, 0, 0, 0, 0, 0, Tile::CreationStage::Ground},   {2, 2, 0, 0, 0, 0, 0, Tile::CreationStage::Decals},
        {3, 2, 1, 0, 0, 0, 0, Tile::CreationStage::Obstacle}, {4, 2, 1, 1, 0, 0, 0, Tile::CreationStage::Gummy},
        {5, 2, 1, 1, 2, 0, 0, Tile::CreationStage::Powerup},  {6, 2, 1, 1, 2, 1, 0, Tile::CreationStage::Letter},
        {7, 2, 1, 1, 2, 1, 1, Tile::CreationStage::End},      {8, 2, 1, 1, 2, 1, 1, Tile::CreationStage::End},
    };
    for (const StageRow& row : rows) {
        tile.OnUpdate();
        SCOPED_TRACE("update " + std::to_string(row.update));
        EXPECT_EQ(tile.TileGround.size(), row.ground);
        EXPECT_EQ(tile.TileDecal.size(), row.decals);
        EXPECT_EQ(tile.TileObstacle.size(), row.obstacles);
        EXPECT_EQ(sweets.size(), row.sweets);
        EXPECT_EQ(tile.TilePowerups.size(), row.powerups);
        EXPECT_EQ(tile.TileLetters.size(), row.letters);
        EXPECT_EQ(tile.createStage, row.stageAfter);
    }

    // Pieces hang under the tile at their own place; sweets are placed in the world, unparented.
    engine::GameObject* groundObject = tile.TileGround[0].GroundObject()->Object;
    EXPECT_EQ(groundObject->transform().parent(), &tile.TileMesh->transform());
    // The tile's x plus the piece's own 4.99 within it.
    EXPECT_NEAR(groundObject->transform().position().x, 9.99f + 4.99f, 1e-4f);
    EXPECT_TRUE(groundObject->CompareTag("Ground"));
    EXPECT_EQ(sweets[1]->transform().parent(), nullptr);
    // With no parent to add the tile's x, the tile has to add it when it places the sweet: 9.99 +
    // 1.4.
    EXPECT_NEAR(sweets[1]->transform().position().x, 9.99f + 1.4f, 1e-4f);
    EXPECT_EQ(powerups[0]->transform().parent(), &tile.TileMesh->transform());
    EXPECT_EQ(powerups[0]->transform().localPosition(), (engine::Vec3{5, 1, 0}));
    EXPECT_EQ(letters[0]->name(), "Letter K");

    // Removal gives everything back.
    tile.DestroyTile();
    // DestroyTile takes the tile out of activeTiles, which owned it, so the tile reference must
    // not be used from here on. The checks go through groundObject, fetched earlier, and the
    // fixture's counters.
    EXPECT_FALSE(groundObject->activeSelf());
    EXPECT_EQ(groundObject->transform().parent(), &pool->transform());
    EXPECT_EQ(powerupsReturned, 1);
    EXPECT_EQ(lettersReturned, 1);
    EXPECT_EQ(controller->activeTiles.size(), 1u);
}

TEST_F(TileControllerTest, ATileWithoutContentSourcesBuildsItsPiecesAndSkipsTheRest) {
    // With the sources emptied, the stages for sweets, powerups and letters have nobody to ask,
    // yet they still have to advance or the tile would never reach End.
    controller->contentSources = {};
    auto data = MakeTile("NoSweetsYet");
    data->gummyData.push_back({GummyType::GummyBear, {{1, 0.6f}}});
    data->powerupData.push_back({PowerupType::Coin, {5, 1}});
    Tile tile({0, 0}, *data, nullptr);
    // Seven updates reach End; the eighth shows that updating a finished tile does no harm.
    for (int i = 0; i < 8; ++i) tile.OnUpdate();
    EXPECT_EQ(tile.createStage, Tile::CreationStage::End);
    EXPECT_EQ(tile.TileGround.size(), 1u);
    EXPECT_TRUE(tile.TilePowerups.empty());
}

TEST_F(TileControllerTest, AFrameOnAWholeTileMovesTheHeroineOnAndDropsTheExcess) {
    FiveTileEndless();
    controller->CreateNewLevel();
    Tile* first = controller->activeTiles[0].get();
    // The timer counts in whole tiles, so the step to the next tile comes at 1.
    TempData::tileTimer = 0.98f;
    controller->OnUpdate();
    EXPECT_EQ(TempData::playerCurrentTile, first) << "0.98 is not a whole tile yet";

    // This makes 1.03, which is enough for one step. The step marks the tile she leaves as
    // visited, counts it and sets the timer to zero.
    TempData::tileTimer += 0.05f;
    controller->OnUpdate();
    EXPECT_EQ(TempData::playerCurrentTile, controller->activeTiles[1].get());
    EXPECT_TRUE(first->hasVisited);
    EXPECT_EQ(TempData::tilesPassed, 1);
    EXPECT_EQ(TempData::tileTimer, 0.0f) << "not 0.03: the excess is dropped";
}

TEST_F(TileControllerTest, AVisitedTileGoesJustUnderAQuarterTilePastItsEndAndANewOneIsBuiltThatFrame) {
    FiveTileEndless();
    controller->CreateNewLevel();
    // The first update just leaves the Start stage; the second builds the ground that the test
    // follows back to the pool.
    controller->OnUpdate();
    controller->OnUpdate();  // every tile has built its ground
    Tile* first = controller->activeTiles[0].get();
    // The reference turns false once the engine frees the object, which a plain pointer could not
    // show. Both are taken now because the tile itself will be gone later.
    engine::ObjectRef firstMesh = first->TileMesh;
    engine::GameObject* firstGround = first->TileGround[0].GroundObject()->Object;
    // Removal needs the tile to be visited as well as passed, so she is first moved on to the
    // second tile.
    TempData::tileTimer = 1;
    controller->OnUpdate();
    ASSERT_TRUE(first->hasVisited);

    TempData::playerCurrentPosition = {12.4874f, 0, 0};
    controller->OnUpdate();
    EXPECT_EQ(controller->activeTiles.size(), 3u) << "not yet past 12.487499";

    // The smallest useful step over the limit: 12.4874 is below 12.487499 and 12.4875 is above it.
    TempData::playerCurrentPosition = {12.4875f, 0, 0};
    controller->OnUpdate();
    // The update refills the live tiles before it removes any, so the count drops to two for one
    // frame.
    ASSERT_EQ(controller->activeTiles.size(), 2u) << "removed in the pass; the next frame tops up";
    EXPECT_EQ(controller->activeTiles[0]->PreviousTile, nullptr) << "no pointer to the removed tile";
    EXPECT_FALSE(firstGround->activeSelf()) << "its ground went back to the pool";
    Step();  // the engine frees destroyed objects at the end of a frame
    EXPECT_FALSE(firstMesh);

    controller->OnUpdate();
    ASSERT_EQ(controller->activeTiles.size(), 3u);
    Tile& fresh = *controller->activeTiles[2];
    // The new tile follows the last live one at 19.98. Its place comes from that tile, not from
    // its index of 2 in the list.
    EXPECT_NEAR(fresh.TilePosition.x, 3 * 9.99f, 1e-3f);
    EXPECT_EQ(fresh.createStage, Tile::CreationStage::Ground) << "a tile built in the frame update is updated in it";
}

TEST_F(TileControllerTest, ATileThatIsNotLiveLogsAndKeepsItsMesh) {
    // Built on the stack and never added to activeTiles, which is where DestroyTile looks for it.
    Tile stray({0, 0}, *MakeTile("Stray"), nullptr);
    engine::LogCapture log;
    stray.DestroyTile();
    EXPECT_EQ(log.Count("Could not find tile [Stray] in active tile list!"), 1);
    EXPECT_NE(stray.TileMesh, nullptr);
    // Destruction waits for the end of a frame, so the mesh is checked after one has passed;
    // before that, a wrongly destroyed mesh might go unnoticed.
    Step();
    EXPECT_FALSE(stray.TileMesh->IsDestroyed());
}

TEST_F(TileControllerTest, ARunOutOfTilesKeepsTheHeroineOnHerLastTileUntilMoreCome) {
    FiveTileEndless();
    controller->CreateNewLevel();
    // From here no source gives anything.
    TempData::CurrentGameMode = GameMode::None;
    // E_3 and E_4 are still queued and would keep the level going for two more tiles.
    TempData::tileSpawnList.clear();
    engine::LogCapture log;
    // Forty frames of 2 units take her to 80, far beyond 32.47, where the third tile would be
    // removed if it counted as visited.
    for (int frame = 0; frame < 40; ++frame) {
        // Set again in each frame, because a step to the next tile resets it.
        TempData::tileTimer = 1;
        TempData::playerCurrentPosition.x += 2.0f;
        controller->OnUpdate();
    }
    ASSERT_NE(TempData::playerCurrentTile, nullptr);
    EXPECT_EQ(TempData::playerCurrentTile->NextTile, nullptr);
    EXPECT_FALSE(TempData::playerCurrentTile->hasVisited) << "her tile is not removed under her";
    EXPECT_EQ(controller->activeTiles.back().get(), TempData::playerCurrentTile);
    EXPECT_EQ(log.Count("no next tile"), 1) << "logged once, not every frame";
    EXPECT_GE(log.Count("TileController:: TileSpawnList <= 0!!"), 1);
    EXPECT_GE(log.Count("Game Mode or Segment incorrectly set up"), 1);

    // Tiles come again: she moves on in the same frame the next tile is built.
    TempData::CurrentGameMode = GameMode::Endless;
    Tile* stuck = TempData::playerCurrentTile;
    // The whole tile is due when the update starts, and the next tile is built before the step is
    // tried, so one call is enough.
    TempData::tileTimer = 1;
    controller->OnUpdate();
    EXPECT_EQ(TempData::playerCurrentTile, stuck->NextTile);
    // Without this the line above would also pass with both pointers null.
    EXPECT_NE(TempData::playerCurrentTile, nullptr);
}

TEST_F(TileControllerTest, NothingMovesWhileTheRunIsNotAlive) {
    FiveTileEndless();
    controller->CreateNewLevel();
    TempData::CurrentPlayerState = PlayerState::Paused;
    // More than a whole tile is due, so just the paused state holds her back.
    TempData::tileTimer = 1.5f;
    controller->OnUpdate();
    EXPECT_EQ(controller->activeTiles[0]->createStage, Tile::CreationStage::Start);
    EXPECT_EQ(TempData::playerCurrentTile, controller->activeTiles[0].get());
    // The queue is left alone too: still the two tiles from the run start.
    EXPECT_EQ(TempData::tileSpawnList.size(), 2u);
}

TEST_F(TileControllerTest, BonusTimeSetsTheQueueAsideAndGivesItBackInOrder) {
    FiveTileEndless();
    Segments(SegmentType::BonusTime).push_back(MakeSegment("Bonus", 2));
    for (int i = 0; i < 6; ++i) TempData::tileSpawnList.push_back(*MakeTile("Q" + std::to_string(i)));
    const auto before = QueuedNames();

    // Moves the six waiting tiles into tilesForAfterBonusTime, which leaves the queue free for the
    // bonus segment.
    controller->BeginBonusTime();
    TempData::bonusTimeActive = true;
    EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"Bonus_0", "Bonus_1"}));
    controller->RefillQueue(true);
    EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"Bonus_0", "Bonus_1", "Bonus_0", "Bonus_1"}))
        << "bonus time refills with bonus segments";

    // Four bonus tiles are still queued at this point. They are dropped, and the six set aside
    // come back in their old order.
    controller->EndBonusTime();
    TempData::bonusTimeActive = false;
    EXPECT_EQ(QueuedNames(), before);
    EXPECT_TRUE(controller->tilesForAfterBonusTime.empty());
}

TEST_F(TileControllerTest, TheCoinPowerupTurnsObstaclesUpToTenUnitsAheadIntoCoins) {
    auto data = MakeTile("Obstacles", 0);
    data->obstacleData.push_back({ObstacleType::Jump, {10.0f, 0.15f}, 0});   // 10 ahead of x = 0
    data->obstacleData.push_back({ObstacleType::Slide, {10.5f, 0.15f}, 0});  // 10.5 ahead
    data->obstacleData.push_back({ObstacleType::Jump, {-0.5f, 0.15f}, 0});   // behind
    // The tile stands at x = 0, so obstacle positions in the data are also their distances from
    // her.
    controller->activeTiles.push_back(std::make_unique<Tile>(engine::Vec2{0, 0}, *data, nullptr));
    Tile& tile = *controller->activeTiles[0];
    // Obstacles are built in the fourth update; coins can replace just what has been built.
    for (int i = 0; i < 4; ++i) tile.OnUpdate();
    ASSERT_EQ(tile.TileObstacle.size(), 3u);
    TempData::playerCurrentTile = &tile;
    TempData::playerCurrentPosition = {0, 0, 0};

    controller->ActivateCoinPowerup();
    // The 1.0 x 0.3 collider gives two coins, at (-0.05, 0.05) and (0.35, 0.05) from the obstacle.
    ASSERT_EQ(sweets.size(), 2u);
    EXPECT_EQ(sweets[0]->name(), "Sweet SilverCoin");
    // The obstacle at 10, 0.15 plus the offset -0.05, 0.05 gives 9.95, 0.2. Exactly 10 ahead still
    // counts as in range.
    EXPECT_NEAR(sweets[0]->transform().position().x, 9.95f, 1e-4f);
    EXPECT_NEAR(sweets[0]->transform().position().y, 0.2f, 1e-4f);
    EXPECT_NEAR(sweets[1]->transform().position().x, 10.35f, 1e-4f);
    EXPECT_FALSE(tile.TileObstacle[0].ObstacleObject()->Object->activeSelf());
    EXPECT_TRUE(tile.TileObstacle[1].ObstacleObject()->Object->activeSelf()) << "10.5 ahead stays";
    EXPECT_TRUE(tile.TileObstacle[2].ObstacleObject()->Object->activeSelf()) << "behind stays";

    controller->ActivateCoinPowerup();
    EXPECT_EQ(sweets.size(), 2u) << "an obstacle already turned into coins gives no second grid";
}

}  // namespace
