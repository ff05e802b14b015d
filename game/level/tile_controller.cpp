#include "game/level/tile_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/segment_manager.hpp"

namespace {

bool InTutorialScene() {
    auto* scene = engine::SceneManager::Instance().ActiveScene();
    return scene && scene->name() == "TutorialScene";
}

}  // namespace

void TileController::OnDestroy() {
    Withdraw();
    // The scene's objects go with the scene: the tiles only forget them.
    // The tiles are freed in list order, so none may reach a neighbour any more.
    for (auto* list : {&activeTiles, &removedTiles_}) {
        for (auto& tile : *list) {
            // The run record must not keep a tile that is freed with the scene.
            if (TempData::playerCurrentTile == tile.get()) TempData::playerCurrentTile = nullptr;
            tile->TileMesh = nullptr;
            tile->PreviousTile = tile->NextTile = nullptr;
        }
    }
    activeTiles.clear();
    removedTiles_.clear();
    spareTiles_.clear();
}

void TileController::RefillQueue(bool allowBonusTime) {
    while (static_cast<int>(TempData::tileSpawnList.size()) < TilesBeforeGettingMore) {
        int queued = 0;
        if (allowBonusTime && TempData::bonusTimeActive) {
            queued = SegmentManager::AddBonusTimeSegment();
        } else if (TempData::levelEditorTestRun && !InTutorialScene()) {
            queued = SegmentManager::AddEditorTestSegments();
        } else if (tutorialFinished && !tutorialFinished() && InTutorialScene()) {
            // Outside the tutorial scene an unfinished tutorial does not hold the level back.
            queued = SegmentManager::AddTutorialSceneTutorialSegment();
        } else if (TempData::CurrentGameMode == GameMode::Endless) {
            queued = SegmentManager::AddEndlessSegment();
        } else if (TempData::CurrentGameMode == GameMode::Stages) {
            queued = SegmentManager::AddStageSegment();
        } else {
            engine::Log::Error("Game Mode or Segment incorrectly set up");
        }
        // A source with nothing to give would spin this loop for ever; try again next frame.
        if (queued == 0) break;
    }
}

void TileController::OnUpdate() {
    if (TempData::CurrentPlayerState != PlayerState::Alive) return;
    engine::Camera* camera = engine::Camera::Main();
    engine::Rect view = camera ? camera->ViewRect() : engine::Rect{};
    viewLeftEdge = camera ? view.x : std::numeric_limits<float>::infinity();
    viewRightEdge = camera ? view.x + view.w : -std::numeric_limits<float>::infinity();
    RefillQueue(true);
    bool screenNeedsMore = !activeTiles.empty() && activeTiles.back()->TilePosition.x + GameConstants::TileWidth <
                                                       viewRightEdge + ViewLookAhead;
    if (static_cast<int>(activeTiles.size()) < MaxTileCount || screenNeedsMore) CreateNextCell();
    // By index: a tile that removes itself shifts the next one into its slot, and
    // that one gets its update in the next frame.
    for (size_t i = 0; i < activeTiles.size(); ++i) activeTiles[i]->OnUpdate();
    for (auto& removed : removedTiles_) {
        removed->Unlink();
        spareTiles_.push_back(std::move(removed));
    }
    removedTiles_.clear();
    AdvancePlayerTile();
}

void TileController::AdvancePlayerTile() {
    if (TempData::tileTimer < 1) return;
    Tile* current = TempData::playerCurrentTile;
    if (!current || !current->NextTile) {
        // No tile to move on to (the queue ran dry): she stays where she is, and moves on
        // as soon as one exists; her tile is not marked visited, so it is not removed under her.
        if (!loggedMissingNextTile_) {
            engine::Log::Warning("TileController:: OnUpdate: no next tile for the heroine to move on to");
            loggedMissingNextTile_ = true;
        }
        return;
    }
    loggedMissingNextTile_ = false;
    current->hasVisited = true;
    TempData::playerCurrentTile = current->NextTile;
    TempData::tilesPassed += 1;
    // Any excess over one tile length is dropped.
    TempData::tileTimer = 0;
}

void TileController::CreateNextCell() {
    while (true) {
        if (TempData::tileSpawnList.empty()) {
            static engine::RepeatedLine emptyList;
            emptyList.Write(engine::LogLevel::Warning, "TileController:: TileSpawnList <= 0!!");
            return;
        }
        TileData data = TakeQueuedTile();
        previousTile = activeTiles.empty() ? nullptr : activeTiles.back().get();
        newPosition = previousTile ? previousTile->TilePosition + engine::Vec2(GameConstants::TileWidth, 0)
                                   : engine::Vec2(0, 0);
        if (spareTiles_.empty()) {
            activeTiles.push_back(std::make_unique<Tile>(newPosition, std::move(data), previousTile));
        } else {
            // A removed tile's record is built again in place, lists and all.
            activeTiles.push_back(std::move(spareTiles_.back()));
            spareTiles_.pop_back();
            activeTiles.back()->Reuse(newPosition, std::move(data), previousTile);
        }
        newTile = activeTiles.back().get();
        if (previousTile) previousTile->NextTile = newTile;
        if (static_cast<int>(activeTiles.size()) >= MaxTileCount) return;
    }
}

bool TileController::RemoveTileFromActiveList(Tile* tile) {
    auto it = std::find_if(activeTiles.begin(), activeTiles.end(),
                           [tile](const std::unique_ptr<Tile>& live) { return live.get() == tile; });
    if (it == activeTiles.end()) {
        engine::Log::Error("Could not find tile [" + (tile ? tile->name() : std::string("null")) +
                           "] in active tile list!");
        return false;
    }
    removedTiles_.push_back(std::move(*it));
    activeTiles.erase(it);
    return true;
}

void TileController::CreateNewLevel() {
    TempData::tileSpawnList.clear();
    while (!activeTiles.empty()) {
        size_t before = activeTiles.size();
        activeTiles.front()->DestroyTile();
        // Never stuck on a tile that would not leave the list.
        if (activeTiles.size() == before) activeTiles.erase(activeTiles.begin());
    }
    activeTiles.clear();
    removedTiles_.clear();
    loggedMissingNextTile_ = false;
    RefillQueue(false);
    if (static_cast<int>(activeTiles.size()) < MaxTileCount) CreateNextCell();
    TempData::playerCurrentTile = activeTiles.empty() ? nullptr : activeTiles.front().get();
}

void TileController::BeginBonusTime() {
    tilesForAfterBonusTime = std::move(TempData::tileSpawnList);
    TempData::tileSpawnList.clear();
    SegmentManager::AddBonusTimeSegment();
}

void TileController::EndBonusTime() {
    TempData::tileSpawnList = std::move(tilesForAfterBonusTime);
    tilesForAfterBonusTime.clear();
}

void TileController::ActivateCoinPowerup() {
    Tile* tile = TempData::playerCurrentTile;
    if (!tile) return;
    tile->SpawnCoinPowerupCoins(TempData::playerCurrentPosition);
    if (tile->NextTile) tile->NextTile->SpawnCoinPowerupCoins(TempData::playerCurrentPosition);
}
