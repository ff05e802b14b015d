#pragma once
// An effect object (explosion, burst) that removes itself once it has played.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

class OneShotEffect : public engine::Behaviour<OneShotEffect> {
public:
    float lifetime = 0.5f;  // seconds of game time

    void Update() override;

    // A shown clone of the template at a world point, or none without a template.
    static engine::ObjectRef SpawnAt(const engine::GameObject* effectTemplate, engine::Vec3 position);

private:
    float age_ = 0;
};
