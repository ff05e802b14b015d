#pragma once
// The templates the editor's instances are cloned from: the game's own ground,
// decal and obstacle catalogs, and the sweets, powerups and letters built from the
// same descriptions the run's pickups are, so the editor draws what a run draws.
#include <array>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/enums.hpp"
#include "game/level/level_template_objects.hpp"

class LETemplates : public engine::Behaviour<LETemplates> {
public:
    static inline LETemplates* Instance = nullptr;

    LETemplates() = default;
    LETemplates(const LETemplates&) : engine::Behaviour<LETemplates>() {}

    void Awake() override;
    void OnDestroy() override;

    const engine::GameObject* Ground(GroundType type, EnvironmentType environment) const;
    const engine::GameObject* Decal(DecalType type) const;
    const engine::GameObject* Obstacle(ObstacleType type, EnvironmentType environment) const;
    const engine::GameObject* Gummy(GummyType type) const;
    const engine::GameObject* Powerup(PowerupType type) const;
    const engine::GameObject* Letter() const { return letter_; }
    std::string LetterSprite(LetterType type) const;

private:
    std::array<const engine::GameObject*, 9> gummies_{};
    std::array<const engine::GameObject*, 6> powerups_{};
    const engine::GameObject* letter_ = nullptr;
};
