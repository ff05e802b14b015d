#pragma once
// The ghost of a stage's best run: while a stage run goes on, the heroine's place is
// noted thirty times a second; when it ends with a better score than the stage's
// best, that trail is kept in the user data folder (ghosts/<environment>_<stage>.txt).
// On a stage played before, a translucent copy of the heroine runs the kept trail
// beside her, unless the player switched the ghost off.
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
    static constexpr float kSamplesPerSecond = 30;

    void LateUpdate() override;

    // The file of a stage's best trail, relative to the user data folder.
    static std::string FileFor(EnvironmentType environment, int stageNumber);
    bool ghostShowing() const;
    engine::GameObject* ghost() const { return ghost_; }

private:
    void Begin();
    void End();
    void PlaceGhost();

    bool running_ = false;
    float elapsed_ = 0;
    std::vector<engine::Vec2> trail_, best_;
    int bestScore_ = -1;
    engine::GameObject* ghost_ = nullptr;
    engine::SpriteRenderer* ghostSprite_ = nullptr;
};
