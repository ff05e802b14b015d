/*
 * Places a pooled object where its data says, gives it back through LevelPiece when destroyed, and
 * in between turns its collider's size into coin offsets.
 */
#include "game/level/obstacle.hpp"

#include "engine/physics/collider.hpp"
#include "game/level/coin_grid.hpp"
#include "game/level/level_piece.hpp"

Obstacle::Obstacle(PooledObject* pooledObject, ObstacleData data, Tile* tile)
    : data_(data), parentTile_(tile), obstacleObject_(pooledObject) {
    LevelPiece::Place(obstacleObject_, data_.Position, data_.Rotation);
}

void Obstacle::Destroy() {
    LevelPiece::Recycle(obstacleObject_);
    // With the pointer gone, GetCoinReplacementLocations falls back to its single coin at (0, 0).
    obstacleObject_ = nullptr;
}

std::vector<engine::Vec2> Obstacle::GetCoinReplacementLocations(float coinSize) const {
    const engine::Collider* collider = nullptr;
    if (obstacleObject_ && obstacleObject_->Object && obstacleObject_->Object->transform().childCount() > 0) {
        // Only the first child's branch is searched; a collider on the object itself is not found.
        auto& child = obstacleObject_->Object->transform().GetChild(0)->gameObject();
        collider = child.GetComponentInChildren<engine::Collider>(true);
    }
    if (!collider) return {engine::Vec2(0, 0)};
    engine::Rect box = collider->bounds();
    return CoinReplacementLocations({box.w, box.h}, coinSize);
}
