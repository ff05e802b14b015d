/*
 * Keeps a copy of the decal's data beside plain pointers to its tile and pooled object, which goes
 * back only through Destroy.
 */
#pragma once
// A decal (arrow, flag) of a live tile.
#include "game/level/level_item_data.hpp"

class PooledObject;
class Tile;

class Decal {
public:
    Decal(PooledObject* pooledObject, DecalData data, Tile* tile);

    const DecalData& Data() const { return data_; }
    Tile* ParentTile() const { return parentTile_; }
    PooledObject* DecalObject() const { return decalObject_; }

    void OnUpdate() {}
    void Destroy();

private:
    DecalData data_;
    Tile* parentTile_;
    PooledObject* decalObject_;
};
