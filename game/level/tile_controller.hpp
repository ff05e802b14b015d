#pragma once
// Streams the level: keeps the queue of tile definitions filled from the segment
// sources, keeps three live tiles (a fourth on a screen wider than three) and moves
// the heroine's current tile on as she runs. The world stays put; tiles are laid
// along +x every 9.99 units.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/core/scene_instance.hpp"
#include "game/level/tile.hpp"

class TileController : public engine::Behaviour<TileController>, public SceneInstance<TileController> {
public:
    static constexpr int MaxTileCount = 3;
    // The queue is refilled while it holds fewer definitions than this.
    static constexpr int TilesBeforeGettingMore = 4;


    // Live tiles, oldest (leftmost) first.
    std::vector<std::unique_ptr<Tile>> activeTiles;
    // The queue set aside while bonus time runs.
    std::vector<TileData> tilesForAfterBonusTime;
    // Where the tiles take sweets, powerups and letters from.
    TileContentSources contentSources;
    // Whether the first-launch tutorial is finished (the scene that builds the controller
    // knows where that is kept); while it is not, the tutorial scene plays its segment.
    // Unset: finished.
    std::function<bool()> tutorialFinished;

    // The left edge of what the main camera shows this frame; a tile left behind stays
    // until it is out of sight (no camera: +infinity, nothing counts as in sight).
    float viewLeftEdge = std::numeric_limits<float>::infinity();
    // Its right edge (no camera: -infinity). A screen wider than the three tiles can
    // cover gets a fourth before its edge reaches the end of the level built so far.
    float viewRightEdge = -std::numeric_limits<float>::infinity();
    static constexpr float ViewLookAhead = 1.0f;

    // Working fields of the last build.
    Tile* previousTile = nullptr;
    Tile* newTile = nullptr;
    engine::Vec2 newPosition;

    TileController() = default;
    // A clone is not a second streamer: it starts without tiles.
    TileController(const TileController& other)
        : engine::Behaviour<TileController>(other),
          contentSources(other.contentSources),
          tutorialFinished(other.tutorialFinished) {}

    void Awake() override { Publish(); }
    void OnDestroy() override;

    // Once per frame while the run is alive, after the player controller.
    void OnUpdate();
    // Run start: empties queue and tiles, refills and builds three tiles from x = 0.
    void CreateNewLevel();
    // Builds tiles from the front of the queue until three are live.
    void CreateNextCell();
    // False, with an error line, if the tile is not live.
    bool RemoveTileFromActiveList(Tile* tile);

    void BeginBonusTime();
    void EndBonusTime();
    // Turns the obstacles just ahead of the heroine into coins.
    void ActivateCoinPowerup();

    // Tops the queue up to TilesBeforeGettingMore; stops for the frame when a source
    // queues nothing. Bonus time only counts during a run, not at its start.
    void RefillQueue(bool allowBonusTime);

private:
    // Moves the heroine's current tile on when she has run a whole tile length.
    void AdvancePlayerTile();

    // Tiles removed during a pass are kept until it ends: a tile may remove itself.
    std::vector<std::unique_ptr<Tile>> removedTiles_;
    // Removed tiles' records, unlinked, for the next tiles to be built in.
    std::vector<std::unique_ptr<Tile>> spareTiles_;
    bool loggedMissingNextTile_ = false;
};
