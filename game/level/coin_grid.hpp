#pragma once
// The grid of coins that replaces an obstacle under the coin powerup, from the
// size of the obstacle's collider box. Offsets are from the obstacle's own point,
// column by column from the left, bottom to top within a column.
#include <vector>

#include "engine/core/math.hpp"

std::vector<engine::Vec2> CoinReplacementLocations(engine::Vec2 boundsSize, float coinSize);
