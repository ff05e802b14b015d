#include "game/level/ground_templates.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"

void GroundTemplates::Awake() {
    instance_ = this;
    if (!built_) Build(TemplateCatalog::Shared());
}

void GroundTemplates::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

namespace {

constexpr float kSoilDepth = 4.0f;

// Ground pieces stand on earth that reaches the bottom of the screen; platforms
// float. The earth is drawn only: the piece's collider stays as it is.
void AddSoil(engine::GameObject& ground, const TemplateDescription& description) {
    const std::string& sprite = description.sprite;
    if (sprite.rfind("ground_", 0) != 0) return;
    auto& soil = engine::GameObject::Create(ground.name() + "/Soil", &ground.scene());
    soil.transform().SetParent(&ground.transform(), false);
    // Just under the piece's bottom edge, overlapping it a little so no seam shows.
    soil.transform().SetLocalPosition({0, -description.size.y / 2 - kSoilDepth / 2 + 0.05f, 0});
    auto& renderer =
        soil.AddComponent<engine::SpriteRenderer>(engine::Sprite(sprite.substr(0, sprite.rfind('_')) + "_soil"));
    renderer.size = {description.size.x, kSoilDepth};
    renderer.sortingOrder = -1;
}

}  // namespace

void GroundTemplates::Build(const TemplateCatalog& descriptions) {
    objects_.Clear();
    descriptions_ = descriptions;
    for (auto& set : descriptions_.ground) {
        for (auto& description : set) {
            if (!description) continue;
            auto& object =
                LevelTemplateObjects::Build(*description, transform(), LevelTemplateObjects::Outline::None, 0);
            AddSoil(object, *description);
            objects_.Add(&*description, object);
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
