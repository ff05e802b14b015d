#pragma once
// The component on each powerup object: what it does when collected.
#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"

class Powerup : public engine::Behaviour<Powerup> {
public:
    PowerupType type = PowerupType::Energy;
};
