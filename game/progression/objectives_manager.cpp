/*
 * Tracks the player's current mission, goal and stage through pointers into long-lived tables, and
 * turns progress into wallet rewards. SetUpEndlessObjectives picks the objectives before an
 * Endless run, gameplay then feeds counts and scores in, and the claim methods pay out afterwards.
 * A position is held twice, as an index in the character's record and as a pointer here, so code
 * that moves one must move the other. The medal getters read the same pointers, together with the
 * character held in TempData.
 */
#include "game/progression/objectives_manager.hpp"

#include <climits>

#include "engine/core/log.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/player_inventory.hpp"

namespace {

// Puts a comma wherever the number of digits still to write is a multiple of three: 1234567 has
// seven digits, so commas go in before the second and the fifth, giving 1,234,567. Negation is
// done in long long because the lowest int has no positive counterpart in int.
std::string GroupedNumber(int value) {
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

// The icon names are copied into the maps here, so they must be set before this runs; a later
// change to a sprite field doesn't reach its map.
void ObjectivesManager::Awake() {
    Instance = this;
    rewardSprites[RewardType::CrankyNanuToken] = crankyNanuTokenSprite;
    rewardSprites[RewardType::BlackCatToken] = blackCatTokenSprite;
    rewardSprites[RewardType::Coins] = silverCoinSprite;
    rewardSprites[RewardType::DuzoRazToken] = dummyTokenSprite;
    rewardSprites[RewardType::WonderNanuToken] = wonderNanuTokenSprite;
    rewardSprites[RewardType::BasicChest] = basicChestSprite;
    rewardSprites[RewardType::SmallChest] = smallChestSprite;
    rewardSprites[RewardType::GreatChest] = greatChestSprite;
    // Stops at the shorter of the list and the enum, so a short list leaves the later medals
    // without an entry and MedalSprite falls back for them.
    for (size_t i = 0; i < medalSpriteList.size() && i < static_cast<size_t>(EnumCount<Medals>()); ++i) {
        medalSprites[static_cast<Medals>(i)] = medalSpriteList[i];
    }
}

void ObjectivesManager::OnDestroy() {
    // If another manager has already published itself, destroying this one must not clear that
    // newer pointer.
    if (Instance == this) Instance = nullptr;
}

void ObjectivesManager::SetCurrentObjectives(Mission* mission, std::vector<Mission>* missions, Goal* goal,
                                             std::vector<Goal>* goals) {
    currentMission = mission;
    currentMissionsArray = missions;
    currentGoal = goal;
    currentGoalsArray = goals;
}

void ObjectivesManager::AddProgressToMission(MissionType type, int amount) {
    if (TempData::CurrentGameMode != GameMode::Endless) return;
    if (!currentMission || currentMission->type != type || currentMission->progress >= currentMission->goal) return;
    // The count may pass the goal: 8 of 10 plus 5 gives 13, and the guard above then ignores
    // further calls. The flag is stored at the moment of crossing because progress lives in memory
    // and is reset for each run.
    currentMission->progress += amount;
    if (currentMission->progress >= currentMission->goal) currentMission->SetCopmlete();
}

void ObjectivesManager::CheckGoalCompletionAndAssignNewGoal(int score) {
    CharacterRecord* character =
        CharacterData::Instance ? CharacterData::Instance->FindCharacter(TempData::currentCharacter) : nullptr;
    if (!character || !currentGoalsArray) return;
    CheckGoalCompletionAndAssignNewGoal(*character, *currentGoalsArray, score);
}

// Measures the score against currentGoal, but takes the position from the character's index, so
// both must describe the same entry of the goals passed in. A score equal to the objective is
// enough.
void ObjectivesManager::CheckGoalCompletionAndAssignNewGoal(CharacterRecord& character, std::vector<Goal>& goals,
                                                            int score) {
    if (TempData::CurrentGameMode != GameMode::Endless || character.CompletedGoals()) return;
    if (!currentGoal || score < currentGoal->objective) return;
    const int index = character.CurrentGoal();
    if (index < 0) {
        engine::Log::Error("ObjectivesManager:: " + character.name + " has the goal index " + std::to_string(index) +
                           "; no goal advanced");
        return;
    }
    engine::Log::Info("ObjectivesManager:: Completed Goal " + EnumName(currentGoal->medal));
    // Widened before adding 1, since an index of INT_MAX would overflow int. With five goals,
    // index 3 moves on to 4, while index 4 finds no successor and takes the branch below.
    if (static_cast<long long>(index) + 1 < static_cast<long long>(goals.size())) {
        Goal& next = goals[static_cast<size_t>(index) + 1];
        engine::Log::Info("ObjectivesManager:: Next goal available: " + EnumName(next.medal));
        character.SetCurrentGoal(index + 1);
        currentGoal = &next;
    } else {
        character.SetCompletedGoals(true);
        // CanCollectGoalPrize accepts indexes below CurrentGoal, so this value opens the last
        // goal's prize too. currentGoal still points at that last goal, which is why the medal
        // getters test for completion first.
        character.SetCurrentGoal(INT_MAX);
    }
}

void ObjectivesManager::RewardPrize(RewardType reward, int amount) {
    SaveData::KWSaveInt* holder = nullptr;
    switch (reward) {
        case RewardType::Coins: holder = &PlayerInventory::coins; break;
        case RewardType::CrankyNanuToken: holder = &PlayerInventory::crankyNanuTokens; break;
        case RewardType::BlackCatToken: holder = &PlayerInventory::blackCatTokens; break;
        case RewardType::WonderNanuToken: holder = &PlayerInventory::wonderNanuTokens; break;
        case RewardType::DuzoRazToken: holder = &PlayerInventory::duzoRazTokens; break;
        case RewardType::BasicChest:
        case RewardType::SmallChest:
        case RewardType::GreatChest: break;  // chests pay nothing; no table gives one
    }
    if (holder) PlayerInventory::Add(*holder, amount);
}

// Coins reads the same for one or many; the token names take an "s" when multiple is set, and a
// reward without a name gives an empty string.
std::string ObjectivesManager::GetRewardString(RewardType type, bool multiple) {
    const char* name = nullptr;
    switch (type) {
        case RewardType::Coins: return "Coins";
        case RewardType::CrankyNanuToken: name = "Cranky Nanu Token"; break;
        case RewardType::BlackCatToken: name = "Black Cat Token"; break;
        case RewardType::WonderNanuToken: name = "Wonder Nanu Token"; break;
        case RewardType::DuzoRazToken: name = "Duzo Raz Token"; break;
        default: return "";
    }
    return std::string(name) + (multiple ? "s" : "");
}

std::string ObjectivesManager::GetMissionPrizeImage() const {
    if (!currentMission) return "";
    auto it = rewardSprites.find(currentMission->rewardType);
    return it == rewardSprites.end() ? std::string() : it->second;
}

// An index outside the enum, or one with no icon, shows Iron4's icon, and an empty name if that is
// missing as well. Callers can therefore subtract 1 from a medal without checking the result.
std::string ObjectivesManager::MedalSprite(int medalIndex) const {
    auto it = medalSprites.find(static_cast<Medals>(medalIndex));
    if (IsDefined(static_cast<Medals>(medalIndex)) && it != medalSprites.end()) return it->second;
    auto iron = medalSprites.find(Medals::Iron4);
    return iron == medalSprites.end() ? std::string() : iron->second;
}

std::string ObjectivesManager::SpriteTag(int index) { return "<sprite index=" + std::to_string(index) + ">"; }

bool ObjectivesManager::CurrentCharacterCompletedGoals() const {
    return TempData::currentCharacter && TempData::currentCharacter->CompletedGoals();
}

std::string ObjectivesManager::GetCurrentMedalSprite(const Goal* goalOverride) const {
    // The override is tested before completion, so a given goal yields the medal below it even for
    // a character who has finished them all.
    if (goalOverride) return MedalSprite(static_cast<int>(goalOverride->medal) - 1);
    if (CurrentCharacterCompletedGoals()) return MedalSprite(static_cast<int>(Medals::Diamond));
    if (!currentGoal) return MedalSprite(static_cast<int>(Medals::Iron4));
    return MedalSprite(static_cast<int>(currentGoal->medal) - 1);
}

std::string ObjectivesManager::GetNextMedalSprite() const {
    // With every goal done there is no next rank: the top one stands for it.
    if (CurrentCharacterCompletedGoals() || !currentGoal) return MedalSprite(static_cast<int>(Medals::Diamond));
    return MedalSprite(static_cast<int>(currentGoal->medal));
}

std::string ObjectivesManager::GetCurrentMedalSpriteIndex() const {
    if (CurrentCharacterCompletedGoals()) return SpriteTag(static_cast<int>(Medals::Diamond));
    if (!currentGoal) return SpriteTag(static_cast<int>(Medals::Iron4));
    return SpriteTag(static_cast<int>(currentGoal->medal) - 1);
}

std::string ObjectivesManager::GetNextMedalSpriteIndex() const { return SpriteTag(NextMedalSpriteNumber()); }

int ObjectivesManager::NextMedalSpriteNumber() const {
    if (CurrentCharacterCompletedGoals() || !currentGoal) return static_cast<int>(Medals::Diamond);
    return static_cast<int>(currentGoal->medal);
}

// Finds the stage by address, so currentStage must point into currentStageArray itself and not at
// a copy. Writing the bound as i + 1 keeps an empty table from wrapping below zero.
void ObjectivesManager::SetToNextStage() {
    if (!currentStageArray || !currentStage) return;
    auto& stages = *currentStageArray;
    for (size_t i = 0; i + 1 < stages.size(); ++i) {
        if (&stages[i] == currentStage) {
            currentStage = &stages[i + 1];
            return;
        }
    }
    engine::Log::Warning("ObjectivesManager:: SetToNextStage: the current stage is the last one or not in its table");
}

void ObjectivesManager::SetUpEndlessObjectives(CharacterRecord& character) {
    std::vector<Mission>& missions = LevelObjectiveData::MissionsFor(character.environmentType);
    currentMissionsArray = &missions;
    currentMission = &missions[static_cast<size_t>(character.CurrentMission())];
    // Missions are set up before this return because they continue after the goals are finished;
    // the goal pointers keep whatever they held.
    if (character.CompletedGoals()) return;
    std::vector<Goal>& goals = LevelObjectiveData::GoalsFor(character.environmentType);
    currentGoalsArray = &goals;
    const int index = character.CurrentGoal();
    if (index < 0 || index >= static_cast<int>(goals.size())) {
        engine::Log::Error("ObjectivesManager:: " + character.name + " has the goal index " + std::to_string(index) +
                           " outside its goals; no current goal");
        currentGoal = nullptr;
        return;
    }
    currentGoal = &goals[static_cast<size_t>(index)];
    // The stored best score may already meet this goal. One call advances one goal at most, so a
    // score that beats two goals needs a second check to pass the next.
    CheckGoalCompletionAndAssignNewGoal(character, goals, character.EndlessTopScore());
}

// Clears the count but not the stored flag, so a mission completed in an earlier run stays
// claimable.
void ObjectivesManager::ResetMissionProgress() {
    if (currentMission) currentMission->progress = 0;
}

bool ObjectivesManager::CanClaimCurrentMission(const CharacterRecord& character) const {
    if (character.AllMissionsClaimed() || !currentMission || !currentMissionsArray) return false;
    auto& missions = *currentMissionsArray;
    const auto index = static_cast<size_t>(character.CurrentMission());
    // A negative index turns into a huge size_t and fails the size test. The address test refuses
    // a claim when currentMission isn't the entry this character is on, for instance after
    // switching characters.
    if (index >= missions.size() || &missions[index] != currentMission) return false;
    // The stored flag keeps a mission reached in a run whose claim the app never saw.
    return currentMission->progress >= currentMission->goal || currentMission->isComplete.Get();
}

std::optional<ObjectivesManager::MissionClaim> ObjectivesManager::ClaimCurrentMission(CharacterRecord& character) {
    if (!CanClaimCurrentMission(character)) return std::nullopt;
    // Bound before currentMission moves on, because the message below still needs the old
    // mission's reward.
    Mission& claimed = *currentMission;
    RewardPrize(claimed.rewardType, claimed.rewardAmount);
    character.SetCurrentMission(character.CurrentMission() + 1);
    // After the last claim there is no next entry to point at, so currentMission stays on the last
    // mission and AllMissionsClaimed blocks another claim.
    if (!character.AllMissionsClaimed()) {
        currentMission = &(*currentMissionsArray)[static_cast<size_t>(character.CurrentMission())];
    }
    return MissionClaim{claimed.rewardType, claimed.rewardAmount, "Mission Complete!",
                        "You have gained " + GroupedNumber(claimed.rewardAmount) + " " +
                            GetRewardString(claimed.rewardType, claimed.rewardAmount > 1)};
}

// With CurrentGoal at 3, indexes 0, 1 and 2 are reached and can be collected once each; goal 3 is
// still being played for.
bool ObjectivesManager::CanCollectGoalPrize(const CharacterRecord& character, const std::vector<Goal>& goals,
                                            int index) {
    return index >= 0 && index < static_cast<int>(goals.size()) && index < character.CurrentGoal() &&
           !goals[static_cast<size_t>(index)].isCollected.Get();
}

bool ObjectivesManager::CollectGoalPrize(const CharacterRecord& character, std::vector<Goal>& goals, int index) {
    if (!CanCollectGoalPrize(character, goals, index)) return false;
    Goal& goal = goals[static_cast<size_t>(index)];
    RewardPrize(goal.prizeType, goal.prizeAmount);
    // Setting the flag makes a second call for the same index return false, so the prize is paid
    // once.
    goal.isCollected.Set(true);
    return true;
}
