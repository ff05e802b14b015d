/*
 * Pools the letter objects, scores collected ones and runs bonus time when the word is complete.
 * CollectLetter reports the letter to the HUD's callback, or to bonusWord without one, and a
 * completed word starts a timer routine. The first timer switches on bonus time for TempData, the
 * tiles and the player, and that same timer ends it. ResetForNewRun cancels everything without
 * going through EndBonusTime.
 */
#include "game/gameplay/letter_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/saturating.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/letter.hpp"
#include "game/gameplay/pickup_pool.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/level/tile_controller.hpp"

void LetterController::Awake() { Publish(); }

void LetterController::OnDestroy() {
    Withdraw();
}

void LetterController::Start() { BuildPools(); }

void LetterController::BuildPools() {
    if (poolsBuilt_) return;
    poolsBuilt_ = true;
    // One template serves the whole alphabet, so 26 letters at 30 each make 780 objects.
    for (int i = 0; i < 26; ++i) ExpandPool(static_cast<LetterType>(i), InitialPoolSize);
}

void LetterController::ExpandPool(LetterType type, int count) {
    engine::GameObject* source = letterTemplate.Get();
    if (!source) {
        engine::Log::Error("LetterController:: No letter template");
        return;
    }
    auto t = static_cast<size_t>(type);
    PickupPool::Fill(inactiveLetters[t], activeLetters[t], *source, transform(), type, count);
}

Letter* LetterController::SpawnLetter(LetterType type) {
    BuildPools();
    Letter* letter = PickupPool::Take(inactiveLetters[static_cast<size_t>(type)],
                                      activeLetters[static_cast<size_t>(type)], [&] { ExpandPool(type, PoolGrowth); });
    if (!letter) return nullptr;
    letter->isCollected = false;
    letter->type = type;
    letter->gameObject().SetActive(true);
    letter->Init();
    // The shared template gives no letter its own picture, so the sprite is set on each spawn. An
    // empty name leaves the current sprite in place.
    if (letter->letterRenderer && !letterSprites[static_cast<size_t>(type)].empty()) {
        letter->letterRenderer->sprite = engine::Sprite(letterSprites[static_cast<size_t>(type)]);
    }
    return letter;
}

void LetterController::CollectLetter(Letter* letter, float scoreModifier, float) {
    if (!letter || letter->isCollected) return;
    // Set before anything is counted, so another touch of the same letter does nothing.
    letter->isCollected = true;
    bool complete = updateBonusTime ? updateBonusTime(letter->type) : bonusWord.UpdateBonusTime(letter->type);
    if (complete) StartBonusTime();
    // Letters are worth the same in bonus time: its 1.5 applies to sweets only.
    TempData::SetScoreThisRun(SaturatingAdd(TempData::ScoreThisRun(), static_cast<int>(LetterScore * scoreModifier)));
    // Only hidden here: the letter stays on its active list until DestroyLetter returns it.
    letter->gameObject().SetActive(false);
}

void LetterController::DestroyLetter(Letter* letter) {
    if (!letter) return;
    letter->gameObject().SetActive(false);
    letter->transform().SetParent(&transform(), false);
    // The type picks both lists, so it must not change between SpawnLetter and this call.
    PickupPool::Return(activeLetters[static_cast<size_t>(letter->type)],
                       inactiveLetters[static_cast<size_t>(letter->type)], letter);
}

void LetterController::StartBonusTime() { StartRoutine(StartBonusTimeTimer()); }

engine::Routine LetterController::StartBonusTimeTimer() {
    ++runningTimers_;
    // A word completed again while bonus time runs must not set aside the bonus
    // tiles themselves: the tiles kept for afterwards would be lost. Only the timer
    // that began this bonus time ends it.
    bool owner = false;
    if (!TempData::bonusTimeActive) {
        owner = true;
        ++bonusGeneration_;
        TempData::bonusTimeActive = true;
        if (auto* tiles = TileController::Instance()) tiles->BeginBonusTime();
    }
    // The first completed word makes generation 1 and owns it. A word completed meanwhile also
    // reads 1 but is no owner, so its timer runs out without ending or extending the bonus time.
    int ownGeneration = bonusGeneration_;
    if (auto* player = PlayerController::Instance()) player->ActivateBonusTime();
    float t = 0;
    while (t < GameConstants::BonusTimeLength) {
        t += engine::Time::deltaTime();
        co_await engine::WaitForNextFrame{};
    }
    --runningTimers_;
    // A changed generation or a cleared flag means this bonus time is already over, and ending it
    // again would disturb what came after.
    if (owner && ownGeneration == bonusGeneration_ && TempData::bonusTimeActive) EndBonusTime();
}

void LetterController::EndBonusTime() {
    TempData::bonusTimeActive = false;
    if (auto* player = PlayerController::Instance()) player->EndBonusTime();
    if (auto* tiles = TileController::Instance()) tiles->EndBonusTime();
}

void LetterController::ResetForNewRun() {
    // The old timers must not end the new run's bonus time, nor hand it the tiles
    // the old level set aside.
    StopAllRoutines();
    // A stopped routine does not reach its own decrement, so the count is put back by hand.
    runningTimers_ = 0;
    ++bonusGeneration_;
    TempData::bonusTimeActive = false;
    if (auto* tiles = TileController::Instance()) tiles->tilesForAfterBonusTime.clear();
    if (resetBonusWord) {
        resetBonusWord();
    } else {
        bonusWord.ResetBonusTime();
    }
}
