#pragma once
// A live tile of the level: its definition and where it stands.
#include "engine/core/math.hpp"
#include "game/level/tile_data.hpp"

class Tile {
public:
    Tile(engine::Vec3 position, TileData data, Tile* previous)
        : tileData(std::move(data)), position(position), previousTile(previous) {}

    TileData tileData;
    engine::Vec3 position;
    Tile* previousTile = nullptr;
    Tile* nextTile = nullptr;
};
