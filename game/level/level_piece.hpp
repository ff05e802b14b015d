#pragma once
// What the three tile pieces (ground, decal, obstacle) share: a pooled scene object
// placed in its tile by its definition, handed back to the pool with the tile.
#include "engine/core/math.hpp"
#include "game/services/kw_pooling_manager.hpp"

namespace LevelPiece {

// Local position (x, y, 0) in the tile and a rotation about the axis out of the screen.
inline void Place(PooledObject* pooled, engine::Vec2 position, float rotationDegrees) {
    if (!pooled) return;
    // The pool may hand out the object later; the placement then waits for it.
    pooled->DelayedCall([pooled, position, rotationDegrees] {
        pooled->Object->transform().SetLocalPosition({position.x, position.y, 0});
        pooled->Object->transform().SetLocalRotation(engine::Quat::AboutZ(rotationDegrees));
    });
}

inline void Recycle(PooledObject* pooled) {
    if (!pooled) return;
    if (auto* manager = KWPoolingManager::Manager()) manager->RecycleObject(pooled);
}

}  // namespace LevelPiece
