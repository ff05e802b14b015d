#pragma once
// An obstacle of a live tile; under the coin powerup it is replaced by a grid of coins.
#include <vector>

#include "engine/core/math.hpp"
#include "game/level/level_item_data.hpp"

class PooledObject;
class Tile;

class Obstacle {
public:
    Obstacle(PooledObject* pooledObject, ObstacleData data, Tile* tile);

    const ObstacleData& Data() const { return data_; }
    Tile* ParentTile() const { return parentTile_; }
    PooledObject* ObstacleObject() const { return obstacleObject_; }

    void OnUpdate() {}
    void Destroy();

    // Offsets from the obstacle's own point at which coins of this size replace it,
    // from the collider under its first child; one coin at (0, 0) without one.
    std::vector<engine::Vec2> GetCoinReplacementLocations(float coinSize) const;

private:
    ObstacleData data_;
    Tile* parentTile_;
    PooledObject* obstacleObject_;
};
