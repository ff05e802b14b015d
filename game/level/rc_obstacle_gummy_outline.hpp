#pragma once
// Switches the dark outline of an obstacle or collectable by remote value, each time
// its object is activated (so each time the pool hands it out again).
#include "engine/scene/component.hpp"

namespace engine {
class SpriteRenderer;
}

class RCObstacleGummyOutline : public engine::Behaviour<RCObstacleGummyOutline> {
public:
    // Unset: the object's own sprite renderer, else the first one below it.
    engine::SpriteRenderer* rendererToChange = nullptr;
    // True on obstacles, false on sweets and coins.
    bool isObstacleOrCollectable = true;

    RCObstacleGummyOutline() = default;
    // A clone looks up its own renderer; the template's belongs to the template.
    RCObstacleGummyOutline(const RCObstacleGummyOutline& other)
        : engine::Behaviour<RCObstacleGummyOutline>(other), isObstacleOrCollectable(other.isObstacleOrCollectable) {}

    void OnEnable() override;
};
