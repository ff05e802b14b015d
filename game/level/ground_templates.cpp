#include "game/level/ground_templates.hpp"

void GroundTemplates::Awake() {
    instance_ = this;
    if (!built_) Build(TemplateCatalog::Shared());
}

void GroundTemplates::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GroundTemplates::Build(const TemplateCatalog& descriptions) {
    objects_.Clear();
    descriptions_ = descriptions;
    for (auto& set : descriptions_.ground) {
        for (auto& description : set) {
            if (!description) continue;
            objects_.Add(&*description, LevelTemplateObjects::Build(*description, transform(),
                                                                    LevelTemplateObjects::Outline::None, 0));
        }
    }
    built_ = true;
}

const engine::GameObject* GroundTemplates::GetGroundTemplate(GroundType type, EnvironmentType environment) const {
    return objects_.Find(descriptions_.GetGroundTemplate(type, environment));
}

GroundTemplates::Templates GroundTemplates::GetCorrectTemplatesForEnvironment(EnvironmentType environment) const {
    Templates set{};
    const auto& descriptions = descriptions_.GetCorrectGroundTemplatesForEnvironment(environment);
    for (size_t i = 0; i < set.size(); ++i) set[i] = descriptions[i] ? objects_.Find(&*descriptions[i]) : nullptr;
    return set;
}
