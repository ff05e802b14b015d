/*
 * Measures the collider found at or below this object, logs how much of it whole coins leave
 * uncovered, and stores the offsets. It then swaps the earlier preview coins for new ones at those
 * offsets.
 */
#include "game/level/obstacle_coin_replacement.hpp"

#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "game/level/coin_grid.hpp"

namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void ObstacleCoinReplacement::GenerateCoinLocations() {
    auto* collider = gameObject().GetComponentInChildren<engine::Collider>(true);
    engine::Vec2 size{0, 0};
    if (collider) {
        engine::Rect box = collider->bounds();
        size = {box.w, box.h};
    }
    const float c = CoinWidth;
    // A width of 1.0 over coins of 0.4 gives 2.5, so nx is 2 and the leftover rx is 0.5 of a coin.
    // A width of 0.3 gives nx 0: the dimension is still 1, and the leftover is logged as 0.
    const int nx = size.x > 0 ? static_cast<int>(size.x / c) : 0;
    const int ny = size.y > 0 ? static_cast<int>(size.y / c) : 0;
    xDimension = nx >= 1 ? nx : 1;
    yDimension = ny >= 1 ? ny : 1;
    const float rx = nx > 0 ? size.x / c - static_cast<float>(nx) : 0;
    const float ry = ny > 0 ? size.y / c - static_cast<float>(ny) : 0;
    engine::Log::Info("xleftOver = " + Number(rx) + ", yLeftOver = " + Number(ry));
    engine::Log::Info("xLeft/Bounds = " + Number(size.x > 0 ? rx / size.x : 0) +
                      ", yLeft/Bounds = " + Number(size.y > 0 ? ry / size.y : 0));
    coinLocations = CoinReplacementLocations(size, c);

    // The old coins go before the coinObject check, so running this without a coin to clone also
    // clears an earlier preview.
    for (engine::ObjectRef& coin : generatedCoins) {
        if (engine::GameObject* object = coin.Get()) engine::GameObject::Destroy(object);
    }
    generatedCoins.clear();
    if (!coinObject) return;
    for (engine::Vec2 offset : coinLocations) {
        auto& coin = engine::GameObject::Instantiate(*coinObject, &transform());
        coin.transform().SetLocalPosition({offset.x, offset.y, 0});
        coin.transform().SetLocalScale({1, 1, 1});
        coin.transform().SetLocalRotation(engine::Quat::Identity());
        coin.SetActive(true);
        generatedCoins.push_back(&coin);
    }
}
