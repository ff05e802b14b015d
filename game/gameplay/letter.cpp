/*
 * Finds a letter's renderer and sparkles, records the sparkle colours and hides the sparkles.
 */
#include "game/gameplay/letter.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"

void Letter::Init() {
    // Awake and SpawnLetter both come here; a second pass would add each sparkle again.
    if (initialised_) return;
    initialised_ = true;
    letterRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    for (engine::Transform* child : transform().children()) {
        // Tests the start of the name: Sparkle2 passes, BigSparkle does not.
        if (child->gameObject().name().rfind("Sparkle", 0) != 0) continue;
        if (auto* sparkle = child->gameObject().GetComponent<engine::SpriteRenderer>()) {
            sparkleRenderers.push_back(sparkle);
            sparkleOriginalColours.push_back(sparkle->color);
            sparkle->SetEnabled(false);
        }
    }
}
