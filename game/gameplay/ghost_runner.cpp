/*
 * Replays the best recorded run of the current stage as a pale double of the heroine. LateUpdate
 * drives it: the first frame alive in a stage run loads the path and resets the clock, every such
 * frame advances the clock and places the ghost, and death ends the run so that the next life
 * starts afresh. Samples are evenly spaced in time, so the clock alone decides where the ghost is.
 */
#include "game/gameplay/ghost_runner.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/run_replays.hpp"
#include "game/services/player_options.hpp"

bool GhostRunner::ghostShowing() const { return ghost_ && ghost_->activeSelf(); }

void GhostRunner::Begin() {
    running_ = true;
    elapsed_ = 0;
    best_.clear();
    bestScore_ = -1;
    std::string path =
        engine::Files::UserDataPath(RunReplays::BestRunFile(TempData::currentEnvironment, TempData::currentStageNumber));
    if (engine::Files::Exists(path)) {
        std::string why;
        if (auto best = RunReplays::Read(path, &why)) {
            best_ = std::move(best->ghost);
            bestScore_ = best->score;
        } else {
            engine::Log::Warning("GhostRunner:: no ghost: " + why);
        }
    }
    if (!ghost_) {
        ghost_ = &gameObject().scene().CreateObject("Ghost");
        ghostSprite_ = &ghost_->AddComponent<engine::SpriteRenderer>();
    }
    // The object is made once and reused. The option is read only here, so a change to it during a
    // run takes effect at the next one.
    ghost_->SetActive(!best_.empty() && PlayerOptions::ShowGhost());
    if (ghost_->activeSelf()) {
        engine::Log::Info("GhostRunner:: the best run's ghost runs beside the heroine (" + std::to_string(bestScore_) + ")");
    }
}

void GhostRunner::End() {
    running_ = false;
    if (ghost_) ghost_->SetActive(false);
}

void GhostRunner::PlaceGhost() {
    auto* controller = PlayerController::Instance();
    Player* heroine = controller ? controller->currentCharacter : nullptr;
    if (!ghost_ || !ghost_->activeSelf() || best_.empty() || !heroine || !heroine->charRenderer) return;
    float at = elapsed_ * RunReplays::kGhostSamplesPerSecond;
    size_t i = static_cast<size_t>(at);
    // Once the samples run out the ghost stays at the last point.
    engine::Vec2 p = best_.back();
    if (i + 1 < best_.size()) {
        // At 12.25 samples i is 12 and f is 0.25, which is a quarter of the way from point 12 to
        // point 13.
        float f = at - static_cast<float>(i);
        p = {best_[i].x + (best_[i + 1].x - best_[i].x) * f, best_[i].y + (best_[i + 1].y - best_[i].y) * f};
    }
    // The heroine's own picture, pale and behind her.
    const engine::SpriteRenderer& own = *heroine->charRenderer;
    ghostSprite_->sprite = own.sprite;
    ghostSprite_->size = own.size;
    ghostSprite_->pivot = own.pivot;
    ghostSprite_->flipX = own.flipX;
    ghostSprite_->sortingOrder = own.sortingOrder - 1;
    ghostSprite_->color = {0.75f, 0.85f, 1.0f, 0.45f};
    engine::Vec3 rendererPos = own.transform().position();
    engine::Vec3 heroinePos = heroine->transform().position();
    // The path stands for the heroine's position, not her picture's, so the picture's offset from
    // her is added.
    ghost_->transform().SetPosition({p.x + rendererPos.x - heroinePos.x, p.y + rendererPos.y - heroinePos.y, rendererPos.z});
    ghost_->transform().SetLocalScale(own.transform().localScale());
}

void GhostRunner::LateUpdate() {
    bool stageRun = TempData::CurrentGameMode == GameMode::Stages;
    // In a state that is neither Alive nor Dead nothing happens here: the clock stands still and
    // the run continues afterwards.
    if (TempData::CurrentPlayerState == PlayerState::Alive && stageRun) {
        if (!running_) Begin();
        elapsed_ += engine::Time::deltaTime();
        PlaceGhost();
    } else if (running_ && TempData::CurrentPlayerState == PlayerState::Dead) {
        End();
    }
}
