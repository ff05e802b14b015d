#pragma once
// The obstacles' template objects: a city set, and the park set that every other
// environment uses.
#include <array>

#include "game/level/piece_templates.hpp"

class ObstacleTemplates : public PieceTemplates<ObstacleTemplates> {
public:
    using Templates = std::array<const engine::GameObject*, 6>;  // by ObstacleType

    void Build(const TemplateCatalog& descriptions);

    // City: the city set; any other environment: the park set. Null with one log line
    // when the set has no template of the type.
    const engine::GameObject* GetObstacleTemplate(ObstacleType type, EnvironmentType environment) const;
    Templates GetCorrectTemplatesForEnvironment(EnvironmentType environment) const;
};
