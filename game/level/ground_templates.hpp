#pragma once
// The ground pieces' template objects, one set per environment.
#include <array>

#include "game/level/piece_templates.hpp"

class GroundTemplates : public PieceTemplates<GroundTemplates> {
public:
    // One template per GroundType; null where the environment has none of its own.
    using Templates = std::array<const engine::GameObject*, 6>;

    // Rebuilds every template from these descriptions.
    void Build(const TemplateCatalog& descriptions);

    // The environment's set (unknown environments: park), then the park set's same type;
    // null with one log line when neither has one.
    const engine::GameObject* GetGroundTemplate(GroundType type, EnvironmentType environment) const;
    Templates GetCorrectTemplatesForEnvironment(EnvironmentType environment) const;
};
