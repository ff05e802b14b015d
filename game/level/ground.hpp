#pragma once
// A ground piece of a live tile.
#include "game/level/level_item_data.hpp"

class PooledObject;
class Tile;

class Ground {
public:
    // The tile has already parented the pooled object to its TileMesh.
    Ground(PooledObject* pooledObject, GroundData data, Tile* tile);

    const GroundData& Data() const { return data_; }
    Tile* ParentTile() const { return parentTile_; }
    PooledObject* GroundObject() const { return groundObject_; }

    void OnUpdate() {}
    // Gives the scene object back to the pool.
    void Destroy();

private:
    GroundData data_;
    Tile* parentTile_;
    PooledObject* groundObject_;
};
