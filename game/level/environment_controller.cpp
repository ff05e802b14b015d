/*
 * Keeps a scrolling backdrop of two layers, each made of three copies of one picture side by side.
 * BuildLayers creates the scene objects and fills the table of pictures, then ResetEnvironment
 * picks the current environment's entry, sets the pictures and lays the copies out. After that
 * OnUpdate moves the layers while the run is alive, reading the heroine's step and position from
 * the shared TempData. A layer whose sprites have not been built is left alone by its methods.
 */
#include "game/level/environment_controller.hpp"

#include <cctype>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/enums.hpp"
#include "game/core/temp_data.hpp"

namespace {

// Returns the address of sprite slot i rather than its content, so the caller reads the pointer
// the layer holds now; i must be 0, 1 or 2.
engine::SpriteRenderer* const* Sprites(EnvironmentController::EnvironmentLayer& layer, int i) {
    engine::SpriteRenderer* const* all[] = {&layer.sprite1, &layer.sprite2, &layer.sprite3};
    return all[i];
}

}  // namespace

void EnvironmentController::EnvironmentLayer::OnStart() {
    if (!sprite1) return;
    // The first copy's width stands for all three, since UpdateSprite gives them the same picture.
    spriteSizeX = sprite1->drawSize().x;
    for (int i = 0; i < 3; ++i) {
        engine::SpriteRenderer* sprite = *Sprites(*this, i);
        if (!sprite) continue;
        engine::Vec3 p = sprite->transform().localPosition();
        sprite->transform().SetLocalPosition({spriteSizeX * static_cast<float>(i), p.y, p.z});
    }
}

void EnvironmentController::EnvironmentLayer::OnUpdate(float speedMod) {
    for (int i = 0; i < 3; ++i) {
        engine::SpriteRenderer* sprite = *Sprites(*this, i);
        if (!sprite) continue;
        engine::Transform& t = sprite->transform();
        if (speedMod > 0) t.Translate(-TempData::playerStepVec3 * speedMod);
        // Left behind by a whole picture: jump ahead of the other two.
        if (TempData::playerCurrentPosition.x > t.position().x + spriteSizeX) {
            // With a width of 20 and the layer at world x 0, the copies stand at 0, 20 and 40;
            // once the heroine is past 20, the first moves by 60 and joins the third's far edge.
            engine::Vec3 p = t.localPosition();
            t.SetLocalPosition({p.x + 3 * spriteSizeX, p.y, p.z});
        }
    }
}

void EnvironmentController::EnvironmentLayer::UpdateSprite(const engine::Sprite& sprite) {
    for (int i = 0; i < 3; ++i) {
        if (engine::SpriteRenderer* renderer = *Sprites(*this, i)) renderer->sprite = sprite;
    }
}

void EnvironmentController::EnvironmentLayer::SetActive(bool active) {
    for (int i = 0; i < 3; ++i) {
        if (engine::SpriteRenderer* renderer = *Sprites(*this, i)) renderer->gameObject().SetActive(active);
    }
}

void EnvironmentController::Start() {
    backgroundLayer.OnStart();
    foregroundLayer.OnStart();
}

void EnvironmentController::OnUpdate() {
    if (TempData::CurrentPlayerState != PlayerState::Alive) return;
    backgroundLayer.OnUpdate(backgroundSpeedMod);
    // A speed of 0 skips the translation, yet the leapfrog test still runs.
    foregroundLayer.OnUpdate(0);
}

void EnvironmentController::ResetEnvironment() {
    auto index = static_cast<size_t>(TempData::currentEnvironment);
    // The cast turns a negative value into a huge index, so this one test covers both ends; the
    // layers then keep what they show.
    if (index >= environmentsArray.size()) return;
    const EnvironmentSprites& entry = environmentsArray[index];
    backgroundLayer.UpdateSprite(entry.backgroundSprite);
    // Only after UpdateSprite, because OnStart takes the width, and with it the spacing, from the
    // sprite just set.
    backgroundLayer.OnStart();
    if (entry.requiresForeground) {
        foregroundLayer.UpdateSprite(entry.foregroundSprite);
        foregroundLayer.OnStart();
        foregroundLayer.SetActive(true);
    } else {
        foregroundLayer.SetActive(false);
    }
}

// Entries past the last environment are dropped, and names are rewritten even where the pictures
// are kept.
void EnvironmentController::UpdateArrayNames() {
    const auto count = static_cast<size_t>(EnumCount<EnvironmentType>());
    // New entries (and blank ones) start with a foreground.
    environmentsArray.resize(count);
    for (size_t i = 0; i < count; ++i) {
        EnvironmentSprites& entry = environmentsArray[i];
        if (entry.backgroundSprite.empty() && entry.foregroundSprite.empty()) entry = EnvironmentSprites{};
        entry.name = EnumName(static_cast<EnvironmentType>(i));
    }
}

void EnvironmentController::BuildLayers(float backgroundY, float foregroundY) {
    auto layer = [this](const char* name, float y, int order, EnvironmentLayer& out) {
        auto& root = engine::GameObject::Create(name, &gameObject().scene());
        root.transform().SetParent(&transform(), false);
        root.transform().SetLocalPosition({0, y, 0});
        engine::SpriteRenderer** slots[] = {&out.sprite1, &out.sprite2, &out.sprite3};
        for (int i = 0; i < 3; ++i) {
            auto& copy = engine::GameObject::Create(std::string(name) + std::to_string(i + 1), &gameObject().scene());
            copy.transform().SetParent(&root.transform(), false);
            auto& renderer = copy.AddComponent<engine::SpriteRenderer>();
            renderer.sortingOrder = order;
            *slots[i] = &renderer;
        }
    };
    layer("Background", backgroundY, BackgroundSortingOrder, backgroundLayer);
    layer("Foreground", foregroundY, ForegroundSortingOrder, foregroundLayer);

    environmentsArray.clear();
    for (int i = 0; i < EnumCount<EnvironmentType>(); ++i) {
        EnvironmentSprites entry;
        entry.name = EnumName(static_cast<EnvironmentType>(i));
        // "CityNight" -> "city_night": the art files' names.
        std::string art;
        for (char c : entry.name) {
            if (std::isupper(static_cast<unsigned char>(c)) && !art.empty()) art += '_';
            art += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        entry.backgroundSprite = engine::Sprite("background_" + art);
        entry.foregroundSprite = engine::Sprite("foreground_" + art);
        // An environment without a foreground picture shows none.
        entry.requiresForeground = entry.foregroundSprite.exists();
        environmentsArray.push_back(entry);
    }
    // Comes last, since it needs both the sprite slots and the filled table.
    ResetEnvironment();
}
