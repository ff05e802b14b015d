// Mission progress, goal checks, claims and rewards.
#include "game/progression/objectives_manager.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/game_object.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "progression_test_support.hpp"

namespace {

// Puts a live catalogue and manager on one GameObject and starts each test as Cranky Nanu in an
// Endless run in the Park. Tests change this state through TempData or StoreNanu.
class ObjectivesTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        auto& object = engine::GameObject::Create("Objectives");
        catalogue = &object.AddComponent<CharacterData>();
        manager = &object.AddComponent<ObjectivesManager>();
        nanu = &catalogue->baseNanu;
        // TempData is static and outlives a test, so its mode, environment and heroine are set
        // anew each time.
        TempData::CurrentGameMode = GameMode::Endless;
        TempData::currentEnvironment = EnvironmentType::Park;
        TempData::currentCharacter = nanu;
    }

    // Simulates a restart with the given save. The order matters: the store is written, the save
    // holders are reset, and only then does OnStart load the record. Writing the store alone would
    // leave the heroine with her old values.
    void StoreNanu(const std::string& json) {
        store->SetString("CrankyNanuSaveData", json);
        SaveData::ResetKWSaveClasses();
        nanu->OnStart();
    }

    // None of these pointers own anything: the GameObject holds both components, and nanu points
    // into the catalogue.
    CharacterData* catalogue = nullptr;
    ObjectivesManager* manager = nullptr;
    CharacterRecord* nanu = nullptr;
};

TEST_F(ObjectivesTest, MissionProgressCountsOnlyInEndlessAndOnlyForTheCurrentMissionsType) {
    manager->SetUpEndlessObjectives(*nanu);
    // A reference to the row in the static mission table, so progress added through the manager
    // shows here directly.
    Mission& current = *manager->currentMission;
    ASSERT_EQ(current.description, "Collect 200 Sweets");

    struct Row {
        const char* label;
        GameMode mode;
        MissionType type;
        int expected;
    };
    for (const Row& row : {Row{"endless, sweets", GameMode::Endless, MissionType::CollectSweets, 5},
                           Row{"stages", GameMode::Stages, MissionType::CollectSweets, 0},
                           Row{"tutorial", GameMode::None, MissionType::CollectSweets, 0},
                           Row{"editor", GameMode::Editor, MissionType::CollectSweets, 0},
                           Row{"endless, other type", GameMode::Endless, MissionType::CollectGummyBears, 0}}) {
        // Cleared for each row, or the 5 counted in the first row would still be there when the
        // others expect 0.
        current.progress = 0;
        TempData::CurrentGameMode = row.mode;
        manager->AddProgressToMission(row.type, 5);
        EXPECT_EQ(current.progress, row.expected) << row.label;
    }
    // Mission 6 is of the same type but not the current one.
    TempData::CurrentGameMode = GameMode::Endless;
    manager->AddProgressToMission(MissionType::CollectSweets, 1);
    // Progress goes to the current mission alone, even when a later row in the table wants the
    // same type.
    EXPECT_EQ(LevelObjectiveData::NanuMissions()[6].progress, 0);
}

TEST_F(ObjectivesTest, TheTwoHundredthSweetCompletesTheMissionAndANewRunStartsFromZero) {
    manager->SetUpEndlessObjectives(*nanu);
    Mission& current = *manager->currentMission;
    // Stops one short of the target of 200, to show that completion comes exactly on reaching it.
    for (int i = 0; i < 199; ++i) manager->AddProgressToMission(MissionType::CollectSweets, 1);
    EXPECT_FALSE(current.isComplete.Get());
    // Nothing is written while the mission is still open; the flag reaches the store with the last
    // sweet.
    EXPECT_FALSE(store->HasKey("CNMission0Complete"));
    manager->AddProgressToMission(MissionType::CollectSweets, 1);
    EXPECT_EQ(current.progress, 200);
    EXPECT_EQ(store->GetInt("CNMission0Complete", 0), 1);
    // Once reached, nothing more counts.
    manager->AddProgressToMission(MissionType::CollectSweets, 10);
    EXPECT_EQ(current.progress, 200);

    manager->ResetMissionProgress();
    // Clears the running counter. Completion is kept apart in a stored flag, so a mission can be
    // claimed with its progress at 0.
    EXPECT_EQ(current.progress, 0);
}

// Runs through refusal, payment and a second refusal. A failed claim returns an empty optional and
// must leave both the wallet and the mission index alone.
TEST_F(ObjectivesTest, AClaimPaysOnceAndAdvancesTheMissionByExactlyOne) {
    manager->SetUpEndlessObjectives(*nanu);
    EXPECT_FALSE(manager->CanClaimCurrentMission(*nanu));
    EXPECT_FALSE(manager->ClaimCurrentMission(*nanu).has_value());
    // A single call may carry the whole amount; 200 at once completes the mission just as 200
    // single sweets do.
    manager->AddProgressToMission(MissionType::CollectSweets, 200);

    auto claim = manager->ClaimCurrentMission(*nanu);
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->title, "Mission Complete!");
    EXPECT_EQ(claim->text, "You have gained 20 Cranky Nanu Tokens");
    EXPECT_EQ(PlayerInventory::crankyNanuTokens.Get(), 20);
    EXPECT_EQ(nanu->CurrentMission(), 1);
    // The claim moves the saved index and the manager's pointer together, so the next progress
    // counts towards mission 1.
    EXPECT_EQ(manager->currentMission, &LevelObjectiveData::NanuMissions()[1]);
    EXPECT_FALSE(manager->ClaimCurrentMission(*nanu).has_value()) << "the next mission is not done";
    EXPECT_EQ(PlayerInventory::crankyNanuTokens.Get(), 20);
}

// A claim depends on the stored completion flag, not on the progress of this run, so a reward
// survives the game being closed before it was collected.
TEST_F(ObjectivesTest, AMissionReachedInARunWhoseClaimWasLostCanStillBeClaimed) {
    store->SetInt("CNMission2Complete", 1);
    StoreNanu(R"({"currentMission":2})");
    manager->SetUpEndlessObjectives(*nanu);
    EXPECT_EQ(manager->currentMission->progress, 0);
    auto claim = manager->ClaimCurrentMission(*nanu);
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->text, "You have gained 10,000 Coins");
    EXPECT_EQ(PlayerInventory::coins.Get(), 10000);
}

// Index 24 is the last of 25 missions. Once it is claimed the list is over, but index and pointer
// stay on the last row so that code reading them never goes past the table.
TEST_F(ObjectivesTest, ClaimingTheLastMissionEndsTheListWithoutLeavingTheTable) {
    StoreNanu(R"({"currentMission":24})");
    manager->SetUpEndlessObjectives(*nanu);
    ASSERT_EQ(manager->currentMission->description, "Collect 600 Sweets");
    manager->AddProgressToMission(MissionType::CollectSweets, 600);
    ASSERT_TRUE(manager->ClaimCurrentMission(*nanu).has_value());
    EXPECT_EQ(PlayerInventory::coins.Get(), 90000);

    // CurrentMission reads 24 both before and after the last claim; only this tells the two states
    // apart.
    EXPECT_TRUE(nanu->AllMissionsClaimed());
    EXPECT_EQ(nanu->CurrentMission(), 24) << "reads stay inside the table";
    EXPECT_EQ(manager->currentMission, &LevelObjectiveData::NanuMissions()[24]);
    EXPECT_FALSE(manager->CanClaimCurrentMission(*nanu));
    EXPECT_FALSE(manager->ClaimCurrentMission(*nanu).has_value());
    EXPECT_EQ(PlayerInventory::coins.Get(), 90000);

    // After a restart (and for files that already hold 25 or more) it stays done.
    for (const char* stored : {R"({"currentMission":25})", R"({"currentMission":40})"}) {
        StoreNanu(stored);
        manager->SetUpEndlessObjectives(*nanu);
        EXPECT_TRUE(nanu->AllMissionsClaimed());
        EXPECT_EQ(manager->currentMission, &LevelObjectiveData::NanuMissions()[24]);
        // Progress on the last mission after it was claimed must not open a second payment of
        // 90,000 coins.
        manager->AddProgressToMission(MissionType::CollectSweets, 600);
        EXPECT_FALSE(manager->ClaimCurrentMission(*nanu).has_value());
    }
    StoreNanu(R"({"currentMission":-3})");
    // Negative indices are held at the first mission.
    EXPECT_EQ(nanu->CurrentMission(), 0);
}

// A score of 5,000,000 is enough for three goals, but each check moves on by one, so the index
// goes 1, 2, 3 over three checks and a fourth leaves it at 3.
TEST_F(ObjectivesTest, AGoalCheckAdvancesOneGoalPerCall) {
    StoreNanu(R"({"endlessTopScore":5000000})");
    // Opened before the set-up, because the first goal is completed and logged during that call.
    engine::LogCapture log;
    manager->SetUpEndlessObjectives(*nanu);  // checks with the best score once
    EXPECT_EQ(nanu->CurrentGoal(), 1);
    EXPECT_EQ(manager->currentGoal->rankTitle, "Iron 2");
    EXPECT_TRUE(log.Contains("Completed Goal Iron3"));
    EXPECT_TRUE(log.Contains("Next goal available: Iron2"));

    manager->CheckGoalCompletionAndAssignNewGoal(*nanu, LevelObjectiveData::NanuGoals(), 5000000);
    EXPECT_EQ(nanu->CurrentGoal(), 2);
    manager->CheckGoalCompletionAndAssignNewGoal(*nanu, LevelObjectiveData::NanuGoals(), 5000000);
    EXPECT_EQ(nanu->CurrentGoal(), 3);
    // Bronze 4 needs 6,000,000: no more.
    manager->CheckGoalCompletionAndAssignNewGoal(*nanu, LevelObjectiveData::NanuGoals(), 5000000);
    EXPECT_EQ(nanu->CurrentGoal(), 3);
    EXPECT_EQ(manager->currentGoal->medal, Medals::Bronze4);
    // The new index is already in the saved record, so a goal reached is not lost if the run ends
    // abruptly.
    EXPECT_NE(store->GetString("CrankyNanuSaveData").find("\"currentGoal\":3"), std::string::npos);

    // The HUD's form: the run's score with the current heroine.
    manager->CheckGoalCompletionAndAssignNewGoal(6000000);
    EXPECT_EQ(nanu->CurrentGoal(), 4);
    TempData::CurrentGameMode = GameMode::Stages;
    // This score would pass the next goal if the mode were still Endless.
    manager->CheckGoalCompletionAndAssignNewGoal(99000000);
    EXPECT_EQ(nanu->CurrentGoal(), 4) << "goals count only in Endless";
}

// Follows the step past the last goal: how the end is stored, which medal is then shown, and that
// prizes remain open.
TEST_F(ObjectivesTest, AfterTheDiamondGoalEveryGoalIsCompleted) {
    manager->medalSpriteList.clear();
    // The list is read by medal number, so entry i must be the sprite of medal i, from Iron 4 at 0
    // to Diamond at 16.
    for (int i = 0; i < EnumCount<Medals>(); ++i) manager->medalSpriteList.push_back("medal_" + std::to_string(i));
    // The list was filled after the component was added, so Awake is run again to build the sprite
    // map from it.
    manager->Awake();
    StoreNanu(R"({"currentGoal":15})");
    manager->SetUpEndlessObjectives(*nanu);
    ASSERT_EQ(manager->currentGoal->medal, Medals::Diamond);
    // The medal held is one below the medal of the current goal: the goal is Diamond, 16, so 15 is
    // shown.
    EXPECT_EQ(manager->GetCurrentMedalSprite(), "medal_15") << "Gold 1 is held";
    EXPECT_EQ(manager->GetNextMedalSprite(), "medal_16");

    manager->CheckGoalCompletionAndAssignNewGoal(*nanu, LevelObjectiveData::NanuGoals(), 30000000);
    EXPECT_TRUE(nanu->CompletedGoals());
    // The index jumps to the largest int rather than to 16. Every row then counts as lying below
    // the current goal, which keeps all uncollected prizes open.
    EXPECT_EQ(nanu->CurrentGoal(), 2147483647);
    EXPECT_EQ(store->GetString("CrankyNanuSaveData"),
              R"({"completedGoals":true,"level":1,"currentMission":0,"currentGoal":2147483647,"endlessTopScore":0,"currentStage":0})");
    // With all goals completed the held medal is Diamond itself and no longer one below the goal.
    EXPECT_EQ(manager->GetCurrentMedalSprite(), "medal_16");
    EXPECT_EQ(manager->GetCurrentMedalSpriteIndex(), "<sprite index=16>");

    // Further checks change nothing, and every prize below can be collected once.
    manager->CheckGoalCompletionAndAssignNewGoal(*nanu, LevelObjectiveData::NanuGoals(), INT_MAX);
    EXPECT_EQ(nanu->CurrentGoal(), 2147483647);
    EXPECT_TRUE(ObjectivesManager::CollectGoalPrize(*nanu, LevelObjectiveData::NanuGoals(), 15));
    EXPECT_EQ(PlayerInventory::coins.Get(), 100000);
    EXPECT_EQ(store->GetInt("CNDiamonCollected", 0), 1);
    // The stored collected flag blocks a second payment, so the coins stay at 100,000.
    EXPECT_FALSE(ObjectivesManager::CollectGoalPrize(*nanu, LevelObjectiveData::NanuGoals(), 15));
    EXPECT_EQ(PlayerInventory::coins.Get(), 100000);
}

// A goal counts as reached when its index is below the current one: with the current goal at 2,
// rows 0 and 1 are open. Collecting is a separate step from completing, and each prize has its own
// stored flag.
TEST_F(ObjectivesTest, GoalPrizesBelowTheCurrentGoalCanBeCollected) {
    StoreNanu(R"({"currentGoal":2})");
    auto& goals = LevelObjectiveData::NanuGoals();
    EXPECT_TRUE(ObjectivesManager::CanCollectGoalPrize(*nanu, goals, 1));
    EXPECT_FALSE(ObjectivesManager::CanCollectGoalPrize(*nanu, goals, 2)) << "not reached yet";
    // Indices outside the table are refused rather than read; 16 is one past the last of the 16
    // rows.
    EXPECT_FALSE(ObjectivesManager::CanCollectGoalPrize(*nanu, goals, -1));
    EXPECT_FALSE(ObjectivesManager::CanCollectGoalPrize(*nanu, goals, 16));
    EXPECT_TRUE(ObjectivesManager::CollectGoalPrize(*nanu, goals, 1));
    EXPECT_EQ(PlayerInventory::crankyNanuTokens.Get(), 10);
    EXPECT_EQ(store->GetInt("CNIron2Collected", 0), 1);
}

TEST_F(ObjectivesTest, MedalSpritesAndTagsFollowTheCurrentGoal) {
    for (int i = 0; i < EnumCount<Medals>(); ++i) manager->medalSpriteList.push_back("medal_" + std::to_string(i));
    manager->Awake();
    // Asked before the set-up, when no current goal is assigned.
    EXPECT_EQ(manager->GetCurrentMedalSprite(), "medal_0") << "no goal yet: Iron 4";
    // The first goal is Iron 3, medal 1, so the player holds medal 0 and works towards medal 1.
    manager->SetUpEndlessObjectives(*nanu);
    EXPECT_EQ(manager->GetCurrentMedalSprite(), "medal_0");
    EXPECT_EQ(manager->GetNextMedalSprite(), "medal_1");
    EXPECT_EQ(manager->GetCurrentMedalSpriteIndex(), "<sprite index=0>");
    EXPECT_EQ(manager->GetNextMedalSpriteIndex(), "<sprite index=1>");
    // Given a goal, the function answers for that goal and not the current one. Row 5 carries
    // medal 6, so the medal held is 5.
    EXPECT_EQ(manager->GetCurrentMedalSprite(&LevelObjectiveData::NanuGoals()[5]), "medal_5");

    // Row 1 carries medal 2, so its held medal is Iron 3, the one removed here. The lookup must
    // then use Iron 4's sprite.
    manager->medalSprites.erase(Medals::Iron3);
    EXPECT_EQ(manager->GetCurrentMedalSprite(&LevelObjectiveData::NanuGoals()[1]), "medal_0") << "falls back to Iron 4";
}

TEST_F(ObjectivesTest, RewardsGoToTheirWalletHolders) {
    struct Row {
        RewardType reward;
        // Points to the static wallet holder that this reward type must reach.
        SaveData::KWSaveInt* holder;
        const char* one;
        const char* many;
    };
    for (const Row& row : {Row{RewardType::Coins, &PlayerInventory::coins, "Coins", "Coins"},
                           Row{RewardType::CrankyNanuToken, &PlayerInventory::crankyNanuTokens, "Cranky Nanu Token",
                               "Cranky Nanu Tokens"},
                           Row{RewardType::BlackCatToken, &PlayerInventory::blackCatTokens, "Black Cat Token",
                               "Black Cat Tokens"},
                           Row{RewardType::WonderNanuToken, &PlayerInventory::wonderNanuTokens, "Wonder Nanu Token",
                               "Wonder Nanu Tokens"},
                           Row{RewardType::DuzoRazToken, &PlayerInventory::duzoRazTokens, "Duzo Raz Token",
                               "Duzo Raz Tokens"}}) {
        // Starting from 5 shows that a prize is added to the balance: 5 + 7 = 12, where
        // overwriting would give 7.
        row.holder->Set(5);
        ObjectivesManager::RewardPrize(row.reward, 7);
        EXPECT_EQ(row.holder->Get(), 12) << row.one;
        // The new balance must also be in the store at once, not just in the holder.
        EXPECT_EQ(store->GetInt(row.holder->key(), 0), 12);
        EXPECT_EQ(ObjectivesManager::GetRewardString(row.reward, false), row.one);
        EXPECT_EQ(ObjectivesManager::GetRewardString(row.reward, true), row.many);
    }
    // Taken after the token rows, so that any write made for a chest would raise the count.
    const int writes = store->writes();
    for (RewardType chest : {RewardType::BasicChest, RewardType::SmallChest, RewardType::GreatChest}) {
        ObjectivesManager::RewardPrize(chest, 100);
        EXPECT_EQ(ObjectivesManager::GetRewardString(chest, true), "");
    }
    EXPECT_EQ(store->writes(), writes) << "chests pay nothing";
}

TEST_F(ObjectivesTest, TheNextStageFollowsInItsTableAndStopsAtTheLast) {
    auto& stages = LevelObjectiveData::WonderNanuStages();
    // Both pointers are set by hand, since the next stage is found from the current one within
    // this table.
    manager->currentStageArray = &stages;
    manager->currentStage = &stages[3];
    manager->SetToNextStage();
    EXPECT_EQ(manager->currentStage, &stages[4]);
    manager->SetToNextStage();
    // Stage 4 is the last of five, so a further step leaves the pointer in place instead of
    // running past the end.
    EXPECT_EQ(manager->currentStage, &stages[4]);
}

TEST_F(ObjectivesTest, TheManagerPublishesItselfAndTheRewardIcons) {
    EXPECT_EQ(ObjectivesManager::Instance, manager);
    // The sprite names must be set before Awake, which files them under their reward types.
    manager->silverCoinSprite = "coin";
    manager->dummyTokenSprite = "robot_token";
    manager->Awake();
    EXPECT_EQ(manager->rewardSprites[RewardType::Coins], "coin");
    EXPECT_EQ(manager->rewardSprites[RewardType::DuzoRazToken], "robot_token");
    StoreNanu(R"({"currentMission":2})");
    manager->SetUpEndlessObjectives(*nanu);
    // Mission 2 pays coins, so its prize image is the coin sprite set above.
    EXPECT_EQ(manager->GetMissionPrizeImage(), "coin");
}

}  // namespace
