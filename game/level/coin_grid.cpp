#include "game/level/coin_grid.hpp"

std::vector<engine::Vec2> CoinReplacementLocations(engine::Vec2 boundsSize, float coinSize) {
    const float sx = boundsSize.x, sy = boundsSize.y, c = coinSize;
    if (!(c > 0) || !(sx > 0) || !(sy > 0)) return {engine::Vec2(0, 0)};
    const float ex = sx * 0.5f, ey = sy * 0.5f;
    // A collider hundreds of coins wide is a broken template, not a coin rain.
    if (sx / c > 1000 || sy / c > 1000) return {engine::Vec2(0, 0)};
    const int nx = static_cast<int>(sx / c);
    const int ny = static_cast<int>(sy / c);
    // Leftovers are in coin widths; the margins divide them by the box size, which
    // centres the grid only roughly. Kept: the design's coin layouts assume it.
    const float rx = nx > 0 ? sx / c - static_cast<float>(nx) : 0;
    const float ry = ny > 0 ? sy / c - static_cast<float>(ny) : 0;
    const int columns = nx >= 2 ? nx : 1;
    const int rows = ny >= 2 ? ny : 1;
    const float ox = rx > 0 ? rx / sx * 0.5f : 0;
    const float oy = ry > 0 ? ry / sy * 0.5f : 0;
    std::vector<engine::Vec2> offsets;
    offsets.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            offsets.emplace_back(ox + c / 2 + static_cast<float>(i) * c - ex, oy + c / 2 + static_cast<float>(j) * c - ey);
        }
    }
    return offsets;
}
