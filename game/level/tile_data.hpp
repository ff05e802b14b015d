#pragma once
// A tile definition: one 9.99-unit stretch of level as the tiles file describes it.
// Created only by the tiles loader; segments share these records.
#include <memory>
#include <string>
#include <vector>

#include "game/level/level_item_data.hpp"

struct TileData {
    std::string Name;
    // Set each time a segment queues the tile: the name of that segment.
    std::string SegmentName;
    std::vector<GroundData> groundData;
    std::vector<DecalData> decalData;
    std::vector<ObstacleData> obstacleData;
    std::vector<GummyData> gummyData;
    std::vector<PowerupData> powerupData;
    std::vector<LetterData> letterData;
};

using TileDataPtr = std::shared_ptr<TileData>;

// The queue of tiles to build (TempData::tileSpawnList) keeps the room of the copies
// it gave out: a copy of a definition queued again goes into the room of that
// definition's last copy, so a level played over and over copies without allocating.
// Appends a copy of the definition to the queue and returns it.
TileData& QueueTileCopy(const TileData& definition);
// Takes the front of the queue out of it.
TileData TakeQueuedTile();
// Keeps a copy that is done with as room for the next copy of its definition.
void GiveBackTileRoom(TileData&& done);
