/*
 * Builds one template object per obstacle description and finds it again by type and environment.
 */
#include "game/level/obstacle_templates.hpp"

void ObstacleTemplates::Build(const TemplateCatalog& descriptions) {
    BeginBuild(descriptions);
    // Walks the copy kept by BeginBuild, not the parameter: AddTemplate files each object under
    // its description's address, and the lookups below ask with descriptions from that same copy.
    for (auto& set : descriptions_.obstacles) {
        for (auto& description : set) {
            // In front of the ground, and with the remote outline switch.
            if (description) AddTemplate(*description, LevelTemplateObjects::Outline::Obstacle, 1);
        }
    }
    built_ = true;
}

const engine::GameObject* ObstacleTemplates::GetObstacleTemplate(ObstacleType type, EnvironmentType environment) const {
    return objects_.Find(descriptions_.GetObstacleTemplate(type, environment));
}

ObstacleTemplates::Templates ObstacleTemplates::GetCorrectTemplatesForEnvironment(EnvironmentType environment) const {
    return TemplatesOf(descriptions_.GetCorrectObstacleTemplatesForEnvironment(environment));
}
