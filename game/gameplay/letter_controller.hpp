#pragma once
// The pool of letter objects and the bonus-time timer.
#include <array>
#include <functional>
#include <vector>

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/enums.hpp"
#include "game/core/scene_instance.hpp"
#include "game/gameplay/bonus_word.hpp"

class Letter;

class LetterController : public engine::Behaviour<LetterController>, public SceneInstance<LetterController> {
public:

    std::array<std::vector<Letter*>, 26> activeLetters;
    std::array<std::vector<Letter*>, 26> inactiveLetters;
    engine::ObjectRef letterTemplate;
    // The sprite of each letter, by LetterType.
    std::array<std::string, 26> letterSprites;

    // The bonus word's progress when there is no HUD to hold it.
    BonusWord bonusWord;
    // The HUD's UpdateBonusTime and ResetBonusTime when there is a HUD; the word above otherwise.
    std::function<bool(LetterType)> updateBonusTime;
    std::function<void()> resetBonusWord;

    static constexpr int InitialPoolSize = 30;
    static constexpr int PoolGrowth = 4;
    static constexpr int LetterScore = 30000;

    LetterController() = default;
    LetterController(const LetterController& other)
        : engine::Behaviour<LetterController>(other),
          letterTemplate(other.letterTemplate),
          letterSprites(other.letterSprites),
          bonusWord(other.bonusWord) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void BuildPools();
    void ExpandPool(LetterType type, int count);
    Letter* SpawnLetter(LetterType type);
    void CollectLetter(Letter* letter, float scoreModifier, float coinModifier);
    void DestroyLetter(Letter* letter);
    // Starts a bonus-time timer (the word was completed).
    void StartBonusTime();
    // A new run: the last run's bonus time and its timers end, and the word starts empty.
    void ResetForNewRun();
    int RunningBonusTimers() const { return runningTimers_; }

private:
    engine::Routine StartBonusTimeTimer();
    void EndBonusTime();
    bool poolsBuilt_ = false;
    int runningTimers_ = 0;
    // Bumped by each timer that begins a bonus time; only that timer ends it.
    int bonusGeneration_ = 0;
};
