/*
 * Implements the setters and resets of the static run record. The setters for sweets, score and
 * coins store the value first and then fire their event, so a listener that reads the counter back
 * sees the new number. ResetVariables goes through those setters and so notifies listeners, while
 * ResetAllForTests drops the listeners and writes the fields directly.
 */
#include "game/core/temp_data.hpp"

void TempData::SetGummiesCollectedThisRun(int value) {
    gummiesCollectedThisRun_ = value;
    gummyBearCountUpdated.Invoke();
}

void TempData::SetScoreThisRun(int value) {
    scoreThisRun_ = value;
    scoreUpdated.Invoke();
}

void TempData::SetCoinsThisRun(int value) {
    coinsThisRun_ = value;
    coinsUpdated.Invoke();
}

// With the count at 5 and the ability active, 6 is ignored but 3 is stored; with no ability check
// supplied, any value is stored.
void TempData::SetGummiesForFrenzy(int value) {
    // The comparison comes first, so that setting 0 never needs a heroine.
    if (value <= gummiesForFrenzy_ || !isHeroineAbilityActive || !isHeroineAbilityActive()) {
        gummiesForFrenzy_ = value;
    }
}

int TempData::CurrentPassiveScoreAddition() {
    int total = 0;
    // Calling an empty std::function throws, so a source that was not supplied is skipped and adds
    // nothing.
    if (petScoreAddition) total += petScoreAddition();
    if (heroineScoreAddition) total += heroineScoreAddition();
    return total;
}

void TempData::ResetVariables() {
    // Under the invisible developer mode, invincibility carries over from one run to the next.
    if (!devModeInvisible) {
        invincibilityTimeLeft = 0;
        isInvincible = false;
    }
    magnetTimeLeft = 0;
    magnetActive = false;
    sprintTimeLeft = 0;
    sprintActive = false;
    giantTimeLeft = 0;
    giantActive = false;
    SetGummiesCollectedThisRun(0);
    SetScoreThisRun(0);
    SetCoinsThisRun(0);
    SetGummiesForFrenzy(0);
    tilesPassed = 0;
}

void TempData::ResetAllForTests() {
    CurrentGameMode = GameMode::None;
    CurrentPlayerState = PlayerState::Dead;
    currentEnvironment = EnvironmentType::Park;
    currentStageNumber = 0;
    currentCharacter = nullptr;
    currentPet = nullptr;
    deltaTime = playerStep = tileTimer = 0;
    playerStepVec3 = {};
    playerCurrentTile = nullptr;
    tilesPassed = 0;
    playerCurrentPosition = currentPetPosition = {};
    currentPlayerEnergy = 0;
    isInvincible = magnetActive = sprintActive = giantActive = bonusTimeActive = false;
    invincibilityTimeLeft = magnetTimeLeft = sprintTimeLeft = giantTimeLeft = 0;
    fromLevelEditor = levelEditorTestRun = isFirstPlay = hasWatchedRewarded = isDevMode = false;
    devModeInvisible = devModeShowFPS = devModeShowProgressionArrows = false;
    gummyBearCountUpdated.Clear();
    scoreUpdated.Clear();
    coinsUpdated.Clear();
    gummiesCollectedThisRun_ = scoreThisRun_ = coinsThisRun_ = gummiesForFrenzy_ = 0;
    isHeroineAbilityActive = nullptr;
    heroineScoreAddition = nullptr;
    petScoreAddition = nullptr;
}
