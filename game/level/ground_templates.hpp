#pragma once
// The ground pieces' template objects, one set per environment.
#include <array>

#include "engine/scene/component.hpp"
#include "game/level/level_template_objects.hpp"

class GroundTemplates : public engine::Behaviour<GroundTemplates> {
public:
    // One template per GroundType; null where the environment has none of its own.
    using Templates = std::array<const engine::GameObject*, 6>;

    static GroundTemplates* Instance() { return instance_; }

    GroundTemplates() = default;
    // A clone is not a second catalog: it starts empty.
    GroundTemplates(const GroundTemplates&) : engine::Behaviour<GroundTemplates>() {}

    // Builds the templates of the content folder's descriptions, unless built already.
    void Awake() override;
    void OnDestroy() override;
    // Rebuilds every template from these descriptions.
    void Build(const TemplateCatalog& descriptions);

    // The environment's set (unknown environments: park), then the park set's same type;
    // null with one log line when neither has one.
    const engine::GameObject* GetGroundTemplate(GroundType type, EnvironmentType environment) const;
    Templates GetCorrectTemplatesForEnvironment(EnvironmentType environment) const;

private:
    TemplateCatalog descriptions_;
    LevelTemplateObjects objects_;
    bool built_ = false;
    static inline GroundTemplates* instance_ = nullptr;
};
