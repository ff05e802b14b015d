#pragma once
// The ghost of a stage's best run: on a stage played before, a translucent copy of
// the heroine runs beside her where she ran in the stage's best kept replay (its
// places, fifteen a second; RunReplays keeps it), unless the player switched the
// ghost off.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"

namespace engine {
class SpriteRenderer;
}

class GhostRunner : public engine::Behaviour<GhostRunner> {
public:
    void LateUpdate() override;

    bool ghostShowing() const;
    engine::GameObject* ghost() const { return ghost_; }

private:
    void Begin();
    void End();
    void PlaceGhost();

    bool running_ = false;
    float elapsed_ = 0;
    std::vector<engine::Vec2> best_;
    int bestScore_ = -1;
    engine::GameObject* ghost_ = nullptr;
    engine::SpriteRenderer* ghostSprite_ = nullptr;
};
