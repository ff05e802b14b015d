#include "game/level/decal_templates.hpp"

void DecalTemplates::Awake() {
    instance_ = this;
    if (!built_) Build(TemplateCatalog::Shared());
}

void DecalTemplates::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void DecalTemplates::Build(const TemplateCatalog& descriptions) {
    objects_.Clear();
    descriptions_ = descriptions;
    for (auto& description : descriptions_.decals) {
        if (!description) continue;
        // Decals sit behind the ground's edge but over the background.
        objects_.Add(&*description, LevelTemplateObjects::Build(*description, transform(),
                                                                LevelTemplateObjects::Outline::None, -1));
    }
    built_ = true;
}

const engine::GameObject* DecalTemplates::GetDecalTemplate(DecalType type) const {
    return objects_.Find(descriptions_.GetDecalTemplate(type));
}
