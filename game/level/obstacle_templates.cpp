#include "game/level/obstacle_templates.hpp"

void ObstacleTemplates::Awake() {
    instance_ = this;
    if (!built_) Build(TemplateCatalog::Shared());
}

void ObstacleTemplates::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void ObstacleTemplates::Build(const TemplateCatalog& descriptions) {
    objects_.Clear();
    descriptions_ = descriptions;
    for (auto& set : descriptions_.obstacles) {
        for (auto& description : set) {
            if (!description) continue;
            // In front of the ground, and with the remote outline switch.
            objects_.Add(&*description, LevelTemplateObjects::Build(*description, transform(),
                                                                    LevelTemplateObjects::Outline::Obstacle, 1));
        }
    }
    built_ = true;
}

const engine::GameObject* ObstacleTemplates::GetObstacleTemplate(ObstacleType type, EnvironmentType environment) const {
    return objects_.Find(descriptions_.GetObstacleTemplate(type, environment));
}

ObstacleTemplates::Templates ObstacleTemplates::GetCorrectTemplatesForEnvironment(EnvironmentType environment) const {
    Templates set{};
    const auto& descriptions = descriptions_.GetCorrectObstacleTemplatesForEnvironment(environment);
    for (size_t i = 0; i < set.size(); ++i) set[i] = descriptions[i] ? objects_.Find(&*descriptions[i]) : nullptr;
    return set;
}
