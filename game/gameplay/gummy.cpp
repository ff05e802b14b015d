/*
 * Carries one pickup from magnet pull to pool. ReadFrame gathers the facts shared by the whole
 * frame, and GummyController hands them to the OnUpdate of each live gummy, which starts or
 * continues the pull and then checks whether the heroine has passed. Collecting only hides the
 * gummy and fades its sparkles; it stays on the active list until DestroyGummy stops the fades,
 * restores the look and returns it.
 */
#include "game/gameplay/gummy.hpp"

#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/progression/character_data.hpp"

void Gummy::Init() {
    // A second pass could record the fish cookie as startSprite, or a half-faded colour as the
    // authored one.
    if (initialised_) return;
    initialised_ = true;
    gummyRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (gummyRenderer) startSprite = gummyRenderer->sprite;
    sparkleRenderers.clear();
    sparkleOriginalColours.clear();
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().name().rfind("Sparkle", 0) != 0) continue;
        if (auto* sparkle = child->gameObject().GetComponent<engine::SpriteRenderer>()) {
            sparkleRenderers.push_back(sparkle);
            sparkleOriginalColours.push_back(sparkle->color);
            sparkle->SetEnabled(false);
        }
    }
}

void Gummy::OnEnable() {
    if (sparkleParticles) sparkleParticles->SetActive(true);
}

Gummy::Frame Gummy::ReadFrame() {
    Frame frame;
    bool frenzyPull = false;
    if (CharacterData::Instance && TempData::currentCharacter == &CharacterData::Instance->baseNanu) {
        auto* controller = PlayerController::Instance();
        frenzyPull = controller && controller->IsAbilityActive();
    }
    frame.pull = TempData::magnetActive || frenzyPull;
    frame.playerX = TempData::playerCurrentPosition.x;
    return frame;
}

void Gummy::OnUpdate(Frame& frame) {
    float x = transform().position().x;
    // Once set, isMagnetized outlasts the pull that caused it. With the heroine at x 10, a gummy
    // anywhere below 16.5 is caught, even one behind her.
    if (frame.pull && !isCollected && !isMagnetized && x < frame.playerX + MagnetReach) isMagnetized = true;
    if (isMagnetized) {
        Magnetize(frame);
        x = transform().position().x;
    }
    if (frame.playerX > x + PassByDistance) DestroyGummy();
}

void Gummy::Magnetize(Frame& frame) {
    if (!frame.magnetTarget) {
        auto* controller = PlayerController::Instance();
        if (!controller) return;
        frame.magnetTarget = controller->GetMagnetPosition();
    }
    engine::Vec3 target = *frame.magnetTarget;
    engine::Vec3 here = transform().position();
    float step = 2 * engine::Time::deltaTime();
    // A target ahead gets a longer step: with deltaTime 0.02 and playerStep 0.1 the gummy moves up
    // to 0.24 instead of 0.04.
    if (target.x > here.x) step += 2 * TempData::playerStep;
    engine::Vec3 next = engine::MoveTowards(here, {target.x, target.y, here.z}, step);
    transform().SetPosition(next);
}

void Gummy::ChangeToFish() {
    // Records startSprite before the fish sprite replaces it, so the sweet can be put back later.
    Init();
    if (auto* controller = GummyController::Instance(); controller && gummyRenderer) {
        gummyRenderer->sprite = controller->fishSprite;
    }
    isFish = true;
}

void Gummy::PlayCollectGummyEffect() {
    Init();
    if (gummyRenderer) gummyRenderer->SetEnabled(false);
    if (sparkleParticles) sparkleParticles->SetActive(false);
    for (size_t i = 0; i < sparkleRenderers.size(); ++i) {
        sparkleRenderers[i]->SetEnabled(true);
        StartRoutine(FadeSparkle(sparkleRenderers[i], sparkleOriginalColours[i]));
    }
}

void Gummy::ResetData() {
    Init();
    // Keeps CollectGummy from counting this gummy twice; SpawnGummy clears it for the next use.
    isCollected = true;
    isMagnetized = false;
    isFish = false;
    if (gummyRenderer) gummyRenderer->sprite = startSprite;
}

void Gummy::DestroyGummy() {
    auto* controller = GummyController::Instance();
    if (!controller || controller->FindGummyIndex(type) < 0) return;
    Init();
    gameObject().SetActive(false);
    transform().SetParent(&controller->transform(), true);
    isMagnetized = false;
    if (gummyRenderer) gummyRenderer->SetEnabled(true);
    // Stops the fades before the colours are restored, since a running fade would write its own
    // alpha over them.
    StopAllRoutines();
    // A sparkle cut short gets its authored look back for the next spawn.
    for (size_t i = 0; i < sparkleRenderers.size(); ++i) {
        sparkleRenderers[i]->color = sparkleOriginalColours[i];
        sparkleRenderers[i]->SetEnabled(false);
    }
    controller->ReturnToPool(this);
}

engine::Routine Gummy::FadeSparkle(engine::SpriteRenderer* renderer, engine::Color colour) {
    engine::Color working = colour;
    // From alpha 1, losing 0.7 a second, the fade takes about 1.4 seconds. The last step may go
    // below zero, which also ends the loop.
    while (renderer->color.a > 0) {
        working.a -= SparkleFadeRate * engine::Time::deltaTime();
        renderer->color = working;
        co_await engine::WaitForNextFrame{};
    }
    renderer->color = colour;
    renderer->SetEnabled(false);
}
