/*
 * Places a ground piece's pooled object at construction; Destroy passes it to LevelPiece for
 * recycling and forgets the pointer.
 */
#include "game/level/ground.hpp"

#include "game/level/level_piece.hpp"

Ground::Ground(PooledObject* pooledObject, GroundData data, Tile* tile)
    : data_(data), parentTile_(tile), groundObject_(pooledObject) {
    LevelPiece::Place(groundObject_, data_.Position, data_.Rotation);
}

void Ground::Destroy() {
    LevelPiece::Recycle(groundObject_);
    groundObject_ = nullptr;
}
