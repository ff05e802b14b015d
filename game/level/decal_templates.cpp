#include "game/level/decal_templates.hpp"

void DecalTemplates::Build(const TemplateCatalog& descriptions) {
    BeginBuild(descriptions);
    for (auto& description : descriptions_.decals) {
        // Decals sit behind the ground's edge but over the background.
        if (description) AddTemplate(*description, LevelTemplateObjects::Outline::None, -1);
    }
    built_ = true;
}

const engine::GameObject* DecalTemplates::GetDecalTemplate(DecalType type) const {
    return objects_.Find(descriptions_.GetDecalTemplate(type));
}
