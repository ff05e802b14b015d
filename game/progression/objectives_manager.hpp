#pragma once
// The scene object that holds the current mission, goal and stage while the menus
// and the runs work with them: it counts mission progress during a run, advances
// goals, and pays rewards into the wallet.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"
#include "game/progression/goal.hpp"
#include "game/progression/mission.hpp"
#include "game/progression/stage.hpp"

struct CharacterRecord;

class ObjectivesManager : public engine::Behaviour<ObjectivesManager> {
public:
    static inline ObjectivesManager* Instance = nullptr;

    // Pointers into LevelObjectiveData's tables, which live for the whole process.
    Mission* currentMission = nullptr;
    std::vector<Mission>* currentMissionsArray = nullptr;
    Goal* currentGoal = nullptr;
    std::vector<Goal>* currentGoalsArray = nullptr;
    Stage* currentStage = nullptr;
    std::vector<Stage>* currentStageArray = nullptr;

    // Reward and medal icons (sprite names); the main scene sets them.
    std::string silverCoinSprite, crankyNanuTokenSprite, blackCatTokenSprite, wonderNanuTokenSprite,
        dummyTokenSprite, basicChestSprite, smallChestSprite, greatChestSprite;
    std::map<RewardType, std::string> rewardSprites;
    std::map<Medals, std::string> medalSprites;
    std::vector<std::string> medalSpriteList;  // one per Medals value, in enum order

    // Publishes Instance and fills rewardSprites and medalSprites.
    void Awake() override;
    void OnDestroy() override;

    void SetCurrentObjectives(Mission* mission, std::vector<Mission>* missions, Goal* goal, std::vector<Goal>* goals);

    // Gameplay's count: Endless mode only, the current mission's type only, and
    // nothing more once its goal is reached.
    void AddProgressToMission(MissionType type, int amount);

    // With TempData's current character and currentGoalsArray (the HUD, on every score change).
    void CheckGoalCompletionAndAssignNewGoal(int score);
    // Advances at most one goal per call; after the last one the character has
    // completed all goals and CurrentGoal reads 2147483647.
    void CheckGoalCompletionAndAssignNewGoal(CharacterRecord& character, std::vector<Goal>& goals, int score);

    static void RewardPrize(RewardType reward, int amount);
    static std::string GetRewardString(RewardType type, bool multiple);

    std::string GetMissionPrizeImage() const;
    // The rank held: Diamond once all goals are done, else the medal below the
    // current goal's (or below the override's); Iron4 when nothing matches.
    std::string GetCurrentMedalSprite(const Goal* goalOverride = nullptr) const;
    std::string GetNextMedalSprite() const;
    // Inline sprite tags ("<sprite index=N>") of the same medals.
    std::string GetCurrentMedalSpriteIndex() const;
    std::string GetNextMedalSpriteIndex() const;
    // The N of GetNextMedalSpriteIndex's "<sprite index=N>".
    int NextMedalSpriteNumber() const;

    // The stage after currentStage in currentStageArray; nothing past the last.
    void SetToNextStage();

    // --- The mission cycle, in one place so that no screen reads past a table ---

    // The Endless pre-game set-up: the character's current mission and, unless all
    // goals are done, the current goal, then a goal check with the best score.
    void SetUpEndlessObjectives(CharacterRecord& character);
    // Each Endless run starts its mission count from 0.
    void ResetMissionProgress();
    // The current mission was reached (this run, or stored as complete) and is
    // not yet claimed; never after the last mission was claimed.
    bool CanClaimCurrentMission(const CharacterRecord& character) const;
    struct MissionClaim {
        RewardType rewardType;
        int rewardAmount;
        std::string title;  // "Mission Complete!"
        std::string text;   // "You have gained 20 Cranky Nanu Tokens"
    };
    // Pays the reward, moves the character to the next mission and returns the
    // message to show; none (and nothing changed) when no claim is due.
    std::optional<MissionClaim> ClaimCurrentMission(CharacterRecord& character);
    // A goal below CurrentGoal whose prize has not been collected.
    static bool CanCollectGoalPrize(const CharacterRecord& character, const std::vector<Goal>& goals, int index);
    static bool CollectGoalPrize(const CharacterRecord& character, std::vector<Goal>& goals, int index);

private:
    std::string MedalSprite(int medalIndex) const;
    static std::string SpriteTag(int index);
    bool CurrentCharacterCompletedGoals() const;
};
