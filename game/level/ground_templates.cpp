#include "game/level/ground_templates.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"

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
    BeginBuild(descriptions);
    for (auto& set : descriptions_.ground) {
        for (auto& description : set) {
            if (description) AddSoil(AddTemplate(*description, LevelTemplateObjects::Outline::None, 0), *description);
        }
    }
    built_ = true;
}

const engine::GameObject* GroundTemplates::GetGroundTemplate(GroundType type, EnvironmentType environment) const {
    return objects_.Find(descriptions_.GetGroundTemplate(type, environment));
}

GroundTemplates::Templates GroundTemplates::GetCorrectTemplatesForEnvironment(EnvironmentType environment) const {
    return TemplatesOf(descriptions_.GetCorrectGroundTemplatesForEnvironment(environment));
}
