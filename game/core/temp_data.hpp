#pragma once
// The record of the run in progress and the player's current choices. Static,
// alive for the whole process, never saved; scene changes keep it.
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "game/core/enums.hpp"

struct CharacterRecord;  // CharacterData::Character
struct PetRecord;        // CharacterData::PetData
class Tile;
struct TileData;  // the level records stay out of the run state's header

class TempData {
public:
    // Mode and state.
    static inline GameMode CurrentGameMode = GameMode::None;
    static inline PlayerState CurrentPlayerState = PlayerState::Dead;
    static inline EnvironmentType currentEnvironment = EnvironmentType::Park;
    static inline int currentStageNumber = 0;
    static inline const CharacterRecord* currentCharacter = nullptr;
    static inline const PetRecord* currentPet = nullptr;

    // Movement and level.
    static inline float deltaTime = 0;
    static inline float playerStep = 0;
    static inline engine::Vec3 playerStepVec3{};
    static inline float tileTimer = 0;
    static inline Tile* playerCurrentTile = nullptr;
    static inline int tilesPassed = 0;
    // Defined with the level records (game/level/tile_data.cpp), so that a change of
    // TileData does not rebuild every file that reads the run's record.
    static std::vector<TileData> tileSpawnList;
    static inline engine::Vec3 playerCurrentPosition{};
    static inline engine::Vec3 currentPetPosition{};

    // Energy and timed effects.
    static inline float currentPlayerEnergy = 0;
    static inline bool isInvincible = false;
    static inline float invincibilityTimeLeft = 0;
    static inline bool magnetActive = false;
    static inline float magnetTimeLeft = 0;
    static inline bool sprintActive = false;
    static inline float sprintTimeLeft = 0;
    static inline bool giantActive = false;
    static inline float giantTimeLeft = 0;
    static inline bool bonusTimeActive = false;

    // Process-wide flags.
    static inline bool fromLevelEditor = false;
    // The main scene is playing the editor's ticked segments and goes back to it.
    static inline bool levelEditorTestRun = false;
    static inline bool isFirstPlay = false;
    static inline bool hasWatchedRewarded = false;
    static inline bool isDevMode = false;
    static inline bool devModeInvisible = false;
    static inline bool devModeShowFPS = false;
    static inline bool devModeShowProgressionArrows = false;

    // Counters that announce their changes.
    static inline engine::Event<> gummyBearCountUpdated;
    static inline engine::Event<> scoreUpdated;
    static inline engine::Event<> coinsUpdated;

    static int GummiesCollectedThisRun() { return gummiesCollectedThisRun_; }
    static void SetGummiesCollectedThisRun(int value);
    static int ScoreThisRun() { return scoreThisRun_; }
    static void SetScoreThisRun(int value);
    static int CoinsThisRun() { return coinsThisRun_; }
    static void SetCoinsThisRun(int value);

    // Sweets towards Frenzy; a rise while the heroine's ability runs is ignored.
    static int GummiesForFrenzy() { return gummiesForFrenzy_; }
    static void SetGummiesForFrenzy(int value);

    // The pet's and the heroine's ability score additions, added to every sweet.
    static int CurrentPassiveScoreAddition();

    // Supplied by the player controller: is the current heroine's ability active,
    // and the score additions of her ability and of her pet's.
    static inline std::function<bool()> isHeroineAbilityActive;
    static inline std::function<int()> heroineScoreAddition;
    static inline std::function<int()> petScoreAddition;

    // The run-start reset.
    static void ResetVariables();

    // Everything back to its process-start value (tests); tileSpawnList is cleared
    // by the test support, which sees the level records.
    static void ResetAllForTests();

private:
    static inline int gummiesCollectedThisRun_ = 0;
    static inline int scoreThisRun_ = 0;
    static inline int coinsThisRun_ = 0;
    static inline int gummiesForFrenzy_ = 0;
};
