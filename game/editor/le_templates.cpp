/*
 * Hands out the template objects that editor instances are cloned from. Ground, decals and
 * obstacles are looked up in the game's catalogs at each call, while sweets, powerups and the
 * letter are built once in Awake and kept. Awake must therefore have run before those are asked
 * for.
 */
#include "game/editor/le_templates.hpp"

#include "game/level/decal_templates.hpp"
#include "game/level/ground_templates.hpp"
#include "game/level/obstacle_templates.hpp"
#include "game/level/template_catalog.hpp"

void LETemplates::Awake() {
    Instance = this;
    const TemplateCatalog& catalog = TemplateCatalog::Shared();
    using Outline = LevelTemplateObjects::Outline;
    // The array's size sets how many types are tried, here 0 to 8. A type without a description
    // leaves its slot null.
    for (size_t i = 0; i < gummies_.size(); ++i) {
        if (const auto* d = catalog.GetGummyTemplate(static_cast<GummyType>(i))) {
            gummies_[i] = &LevelTemplateObjects::Build(*d, transform(), Outline::Collectable, 5);
        }
    }
    for (size_t i = 0; i < powerups_.size(); ++i) {
        if (const auto* d = catalog.GetPowerupTemplate(static_cast<PowerupType>(i))) {
            powerups_[i] = &LevelTemplateObjects::Build(*d, transform(), Outline::Collectable, 5);
        }
    }
    if (const auto* d = catalog.GetLetterTemplate()) {
        letter_ = &LevelTemplateObjects::Build(*d, transform(), Outline::Collectable, 5);
    }
}

void LETemplates::OnDestroy() {
    // Only the current instance clears the pointer, so destroying an older one leaves its
    // successor in place.
    if (Instance == this) Instance = nullptr;
}

const engine::GameObject* LETemplates::Ground(GroundType type, EnvironmentType environment) const {
    return GroundTemplates::Instance() ? GroundTemplates::Instance()->GetGroundTemplate(type, environment) : nullptr;
}

const engine::GameObject* LETemplates::Decal(DecalType type) const {
    return DecalTemplates::Instance() ? DecalTemplates::Instance()->GetDecalTemplate(type) : nullptr;
}

const engine::GameObject* LETemplates::Obstacle(ObstacleType type, EnvironmentType environment) const {
    return ObstacleTemplates::Instance() ? ObstacleTemplates::Instance()->GetObstacleTemplate(type, environment)
                                         : nullptr;
}

const engine::GameObject* LETemplates::Gummy(GummyType type) const {
    auto i = static_cast<size_t>(type);
    // A type past the array or with an empty slot gets sweet 0; type 9 fails the size test, for
    // example.
    return i < gummies_.size() && gummies_[i] ? gummies_[i] : gummies_[0];
}

const engine::GameObject* LETemplates::Powerup(PowerupType type) const {
    auto i = static_cast<size_t>(type);
    // The stand-by here is slot 1, not 0, and the result is null if that slot is empty too.
    return i < powerups_.size() && powerups_[i] ? powerups_[i] : powerups_[1];
}

std::string LETemplates::LetterSprite(LetterType type) const {
    return TemplateCatalog::Shared().GetLetterSprite(type);
}
