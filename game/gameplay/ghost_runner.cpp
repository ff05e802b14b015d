#include "game/gameplay/ghost_runner.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/services/player_options.hpp"

std::string GhostRunner::FileFor(EnvironmentType environment, int stageNumber) {
    return std::string("ghosts/") + EnumName(environment) + "_" + std::to_string(stageNumber + 1) + ".txt";
}

bool GhostRunner::ghostShowing() const { return ghost_ && ghost_->activeSelf(); }

void GhostRunner::Begin() {
    running_ = true;
    elapsed_ = 0;
    trail_.clear();
    best_.clear();
    bestScore_ = -1;
    auto text = engine::Files::ReadText(engine::Files::UserDataPath(FileFor(TempData::currentEnvironment, TempData::currentStageNumber)));
    if (text) {
        std::istringstream in(*text);
        in >> bestScore_;
        float x = 0, y = 0;
        while (in >> x >> y) best_.push_back({x, y});
        if (!in.eof() || best_.empty()) {
            engine::Log::Warning("GhostRunner:: ignoring a damaged ghost file");
            best_.clear();
            bestScore_ = -1;
        }
    }
    if (!ghost_) {
        ghost_ = &gameObject().scene().CreateObject("Ghost");
        ghostSprite_ = &ghost_->AddComponent<engine::SpriteRenderer>();
    }
    ghost_->SetActive(!best_.empty() && PlayerOptions::ShowGhost());
    if (ghost_->activeSelf()) {
        engine::Log::Info("GhostRunner:: the best run's ghost runs beside the heroine (" + std::to_string(bestScore_) + ")");
    }
}

void GhostRunner::End() {
    running_ = false;
    if (ghost_) ghost_->SetActive(false);
    if (trail_.empty() || TempData::ScoreThisRun() <= bestScore_) return;
    std::ostringstream out;
    out << TempData::ScoreThisRun() << "\n";
    for (const auto& p : trail_) out << p.x << " " << p.y << "\n";
    std::string path = engine::Files::UserDataPath(FileFor(TempData::currentEnvironment, TempData::currentStageNumber));
    if (!engine::Files::WriteTextAtomic(path, out.str())) engine::Log::Warning("GhostRunner:: cannot write " + path);
}

void GhostRunner::PlaceGhost() {
    auto* controller = PlayerController::Instance();
    Player* heroine = controller ? controller->currentCharacter : nullptr;
    if (!ghost_ || !ghost_->activeSelf() || best_.empty() || !heroine || !heroine->charRenderer) return;
    float at = elapsed_ * kSamplesPerSecond;
    size_t i = static_cast<size_t>(at);
    engine::Vec2 p = best_.back();
    if (i + 1 < best_.size()) {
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
    ghost_->transform().SetPosition({p.x + rendererPos.x - heroinePos.x, p.y + rendererPos.y - heroinePos.y, rendererPos.z});
    ghost_->transform().SetLocalScale(own.transform().localScale());
}

void GhostRunner::LateUpdate() {
    bool stageRun = TempData::CurrentGameMode == GameMode::Stages;
    if (TempData::CurrentPlayerState == PlayerState::Alive && stageRun) {
        if (!running_) Begin();
        auto* controller = PlayerController::Instance();
        Player* heroine = controller ? controller->currentCharacter : nullptr;
        float before = elapsed_;
        elapsed_ += engine::Time::deltaTime();
        // One sample per thirtieth of a second, the first at the start.
        if (heroine && (trail_.empty() || std::floor(elapsed_ * kSamplesPerSecond) > std::floor(before * kSamplesPerSecond))) {
            engine::Vec3 p = heroine->transform().position();
            trail_.push_back({p.x, p.y});
        }
        PlaceGhost();
    } else if (running_ && TempData::CurrentPlayerState == PlayerState::Dead) {
        End();
    }
}
