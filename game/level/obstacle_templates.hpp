#pragma once
// The obstacles' template objects: a city set, and the park set that every other
// environment uses.
#include <array>

#include "engine/scene/component.hpp"
#include "game/level/level_template_objects.hpp"

class ObstacleTemplates : public engine::Behaviour<ObstacleTemplates> {
public:
    using Templates = std::array<const engine::GameObject*, 6>;  // by ObstacleType

    static ObstacleTemplates* Instance() { return instance_; }

    ObstacleTemplates() = default;
    ObstacleTemplates(const ObstacleTemplates&) : engine::Behaviour<ObstacleTemplates>() {}

    void Awake() override;
    void OnDestroy() override;
    void Build(const TemplateCatalog& descriptions);

    // City: the city set; any other environment: the park set. Null with one log line
    // when the set has no template of the type.
    const engine::GameObject* GetObstacleTemplate(ObstacleType type, EnvironmentType environment) const;
    Templates GetCorrectTemplatesForEnvironment(EnvironmentType environment) const;

private:
    TemplateCatalog descriptions_;
    LevelTemplateObjects objects_;
    bool built_ = false;
    static inline ObstacleTemplates* instance_ = nullptr;
};
