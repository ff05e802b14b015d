#pragma once
// A live tile of the level: its definition, where it stands and its neighbours.
#include "engine/core/math.hpp"
#include "game/level/tile_data.hpp"

class Tile {
public:
    Tile(engine::Vec2 position, TileData data, Tile* previous)
        : Data(std::move(data)), TilePosition(position), PreviousTile(previous) {}

    TileData Data;
    engine::Vec2 TilePosition;
    Tile* PreviousTile = nullptr;
    Tile* NextTile = nullptr;
    bool hasVisited = false;
};
