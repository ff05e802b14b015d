#include "game/level/tile_data.hpp"

#include "game/core/temp_data.hpp"

// The queue of the run's record holds level records, so it is defined here.
std::vector<TileData> TempData::tileSpawnList;
