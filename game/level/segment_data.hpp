#pragma once
// A segment: tiles in play order for one environment and role. The entries are
// the tiles dictionary's own records, so a tile used twice is one shared record.
#include <string>
#include <vector>

#include "game/level/tile_data.hpp"

struct SegmentData {
    std::string Name;
    int StageNumber = -1;  // zero-based: the file's number minus 1
    std::vector<TileDataPtr> Tiles;
};
