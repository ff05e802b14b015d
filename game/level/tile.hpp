#pragma once
// A live tile of the level: its definition, where it stands, its neighbours and the
// content it builds, one kind per frame, from its definition. Not a component: it
// owns pooled scene objects under its TileMesh and gives them back when removed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "game/level/decal.hpp"
#include "game/level/ground.hpp"
#include "game/level/obstacle.hpp"
#include "game/level/tile_data.hpp"

// The sweets, powerups and letters that tiles place come from their controllers'
// pools. Each hook hands out a shown object (or null: none to give) and takes one
// back; a hook left empty means the tiles place none of that kind.
struct TileContentSources {
    std::function<engine::GameObject*(GummyType)> spawnGummy;
    std::function<engine::GameObject*(PowerupType)> spawnPowerup;
    std::function<void(engine::GameObject*)> destroyPowerup;
    std::function<engine::GameObject*(LetterType)> spawnLetter;
    std::function<void(engine::GameObject*)> destroyLetter;
};

// Pieces of each kind a tile holds.
struct TileRoom {
    size_t grounds = 0, decals = 0, obstacles = 0, powerups = 0, letters = 0;
};

class Tile {
public:
    enum class CreationStage { Start = 0, Ground = 1, Decals = 2, Obstacle = 3, Gummy = 4, Powerup = 5, Letter = 6, End = 7 };

    // The largest float below 12.4875: just under 1.25 tile lengths.
    static constexpr float DeactivateDistance = 12.487499f;

    Tile(engine::Vec2 position, TileData data, Tile* previous);
    ~Tile();
    // A removed tile made the next one in its own room: the definition is swapped in
    // (the old one is handed back to the queue's spare room) and the lists keep theirs.
    void Reuse(engine::Vec2 position, TileData&& data, Tile* previous);
    // What the destructor does for the neighbours and the run record, for a removed
    // tile kept for reuse.
    void Unlink();

    // Fills the pools with as many of each piece as any few tiles of the list in a row
    // take at once (the list may be played again: the window wraps), so that a run of
    // it takes every piece from the pools.
    static void ReservePieces(const std::vector<TileDataPtr>& tiles, int tilesAtOnce);

    // The most pieces of each kind that one tile of the lists filled for so far holds;
    // every tile's lists and holder get that room, so none grows during a run.
    static inline TileRoom room;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    TileData Data;
    engine::Vec2 TilePosition;
    Tile* PreviousTile = nullptr;
    Tile* NextTile = nullptr;
    bool hasVisited = false;

    std::vector<Ground> TileGround;
    std::vector<Decal> TileDecal;
    std::vector<Obstacle> TileObstacle;
    std::vector<engine::GameObject*> TilePowerups;
    std::vector<engine::GameObject*> TileLetters;
    // Sweets that other parts of the game attach to this tile; the sweets the tile
    // places itself belong to the sweets controller.
    std::vector<engine::GameObject*> TileGummies;

    engine::GameObject* TileMesh = nullptr;
    CreationStage createStage = CreationStage::Start;
    float deactivatePosition = 0;

    // Builds one stage, then removes the tile once it is visited, passed and out of sight.
    void OnUpdate();
    // Some of the tile is still on screen (a tile is never removed in sight).
    bool InView() const;
    // Gives the content back and leaves the active list; TileMesh goes only if it was listed.
    void DestroyTile();
    // Turns the obstacles 0 to 10 units ahead of the point into silver coins.
    void SpawnCoinPowerupCoins(engine::Vec3 playerPosition);
    // Runs the build stage due now and moves to the next one.
    void BuildNextStage();

    // The name the log uses for the tile.
    const std::string& name() const { return Data.Name; }

private:
    void MakeRoom();
    void BuildGround();
    void BuildDecals();
    void BuildObstacles();
    void BuildGummies();
    void BuildPowerups();
    void BuildLetters();
    // The world point of a tile-relative position.
    engine::Vec3 ToWorld(engine::Vec2 local) const;
    // Parents a pooled object to TileMesh; null if the pool gave no object.
    PooledObject* TakeFromPool(const engine::GameObject* asset) const;
};
