#pragma once
// Design-time preview of the coin grid that replaces an obstacle under the coin
// powerup: computes the grid from the obstacle's collider and lays out preview coins.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

class ObstacleCoinReplacement : public engine::Behaviour<ObstacleCoinReplacement> {
public:
    static constexpr float CoinWidth = 0.4f;

    std::vector<engine::Vec2> coinLocations;
    int xDimension = 0;
    int yDimension = 0;
    // The coin cloned for the preview; none: the grid is only computed.
    const engine::GameObject* coinObject = nullptr;
    std::vector<engine::ObjectRef> generatedCoins;

    ObstacleCoinReplacement() = default;
    // A clone's preview coins are its own, made when it generates them.
    ObstacleCoinReplacement(const ObstacleCoinReplacement& other)
        : engine::Behaviour<ObstacleCoinReplacement>(other),
          coinLocations(other.coinLocations),
          xDimension(other.xDimension),
          yDimension(other.yDimension),
          coinObject(other.coinObject) {}

    // Triggered by hand (editor): the grid of the collider on this object or below it.
    void GenerateCoinLocations();
};
