#include "game/level/tile_data.hpp"

#include <algorithm>

#include "game/core/temp_data.hpp"

// The queue of the run's record holds level records, so it is defined here.
std::vector<TileData> TempData::tileSpawnList;

namespace {

constexpr size_t kMostRoomKept = 64;

// Copies done with, oldest first; as many as a long segment has tiles.
std::vector<TileData>& Room() {
    static std::vector<TileData> room = [] {
        std::vector<TileData> made;
        made.reserve(kMostRoomKept);
        return made;
    }();
    return room;
}

}  // namespace

TileData& QueueTileCopy(const TileData& definition) {
    auto& room = Room();
    auto& queue = TempData::tileSpawnList;
    if (queue.capacity() < kMostRoomKept) queue.reserve(kMostRoomKept);
    // The room of the same definition has the same shape: the copy reuses every buffer.
    auto it = std::find_if(room.rbegin(), room.rend(), [&](const TileData& r) { return r.Name == definition.Name; });
    if (it == room.rend()) {
        queue.push_back(definition);
    } else {
        queue.push_back(std::move(*it));
        room.erase(std::next(it).base());
        queue.back() = definition;
    }
    return queue.back();
}

TileData TakeQueuedTile() {
    auto& queue = TempData::tileSpawnList;
    TileData front = std::move(queue.front());
    queue.erase(queue.begin());
    return front;
}

void GiveBackTileRoom(TileData&& done) {
    auto& room = Room();
    if (room.size() >= kMostRoomKept) room.erase(room.begin());
    room.push_back(std::move(done));
}
