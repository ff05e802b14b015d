/*
 * Puts a decal's pooled object in place on construction; only an explicit Destroy hands it back
 * and clears the pointer.
 */
#include "game/level/decal.hpp"

#include "game/level/level_piece.hpp"

Decal::Decal(PooledObject* pooledObject, DecalData data, Tile* tile)
    : data_(data), parentTile_(tile), decalObject_(pooledObject) {
    LevelPiece::Place(decalObject_, data_.Position, data_.Rotation);
}

void Decal::Destroy() {
    LevelPiece::Recycle(decalObject_);
    decalObject_ = nullptr;
}
