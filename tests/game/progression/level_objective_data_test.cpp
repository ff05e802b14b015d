// The six objective tables: rows, keys, and their saved holders.
#include "game/progression/level_objective_data.hpp"

#include <gtest/gtest.h>

#include "progression_test_support.hpp"

namespace {

class LevelObjectiveDataTest : public ProgressionTest {};

// Compares the first and last save key of each table. The keys name entries in the player's save,
// so a changed key would orphan stored progress.
TEST_F(LevelObjectiveDataTest, EachTableHasItsRowsAndItsKeys) {
    struct Row {
        const char* label;
        size_t size;
        std::string firstKey, lastKey;
        // A callable rather than a stored result, so each table is fetched only when the loop
        // below reaches its row.
        std::function<std::pair<std::string, std::string>()> keys;
    };
    // Three helpers are needed because each row type keeps its key in a different holder:
    // isComplete, isCollected or topScoreAchieved.
    auto missionKeys = [](std::vector<Mission>& t) {
        return std::make_pair(t.front().isComplete.key(), t.back().isComplete.key());
    };
    auto goalKeys = [](std::vector<Goal>& t) {
        return std::make_pair(t.front().isCollected.key(), t.back().isCollected.key());
    };
    auto stageKeys = [](std::vector<Stage>& t) {
        return std::make_pair(t.front().topScoreAchieved.key(), t.back().topScoreAchieved.key());
    };
    const Row rows[] = {
        {"NanuMissions", 25, "CNMission0Complete", "CNMission24Complete",
         [&] { return missionKeys(LevelObjectiveData::NanuMissions()); }},
        {"WonderNanuMissions", 25, "WNMission0Complete", "WNMission24Complete",
         [&] { return missionKeys(LevelObjectiveData::WonderNanuMissions()); }},
        {"NanuGoals", 16, "CNIron3Collected", "CNDiamonCollected",
         [&] { return goalKeys(LevelObjectiveData::NanuGoals()); }},
        {"WonderNanuGoals", 16, "WNIron3Collected", "WNDiamonCollected",
         [&] { return goalKeys(LevelObjectiveData::WonderNanuGoals()); }},
        {"NanuStages", 10, "CNStage0ScoreAchieved", "CNStage9ScoreAchieved",
         [&] { return stageKeys(LevelObjectiveData::NanuStages()); }},
        {"WonderNanuStages", 5, "WNStage0ScoreAchieved", "WNStage4ScoreAchieved",
         [&] { return stageKeys(LevelObjectiveData::WonderNanuStages()); }},
    };
    for (const Row& row : rows) {
        auto [first, last] = row.keys();
        EXPECT_EQ(first, row.firstKey) << row.label;
        EXPECT_EQ(last, row.lastKey) << row.label;
    }
    EXPECT_EQ(LevelObjectiveData::NanuMissions().size(), 25u);
    EXPECT_EQ(LevelObjectiveData::WonderNanuMissions().size(), 25u);
    EXPECT_EQ(LevelObjectiveData::NanuGoals().size(), 16u);
    EXPECT_EQ(LevelObjectiveData::WonderNanuGoals().size(), 16u);
    EXPECT_EQ(LevelObjectiveData::NanuStages().size(), 10u);
    EXPECT_EQ(LevelObjectiveData::WonderNanuStages().size(), 5u);
    // Samples from inside the tables, which the first and last keys cannot vouch for. Goal 8
    // carries medal 9, Silver 3.
    EXPECT_EQ(LevelObjectiveData::NanuGoals()[8].isCollected.key(), "CNSilver3Collected");
    EXPECT_EQ(LevelObjectiveData::WonderNanuMissions()[13].isComplete.key(), "WNMission13Complete");
}

TEST_F(LevelObjectiveDataTest, GoalsClimbFromIron3ToDiamondWithRisingScores) {
    for (auto* goals : {&LevelObjectiveData::NanuGoals(), &LevelObjectiveData::WonderNanuGoals()}) {
        for (size_t i = 0; i < goals->size(); ++i) {
            const Goal& g = (*goals)[i];
            // Medal numbers run one ahead of the index because Iron 4, number 0, is what a player
            // holds before any goal. Row 0 is Iron 3 with number 1, and row 15 is Diamond with
            // number 16.
            EXPECT_EQ(static_cast<int>(g.medal), static_cast<int>(i) + 1) << "no goal has Iron4";
            if (i > 0) {
                // Goals are completed in table order, one per check, so a later goal must need a
                // strictly higher score than the one before.
                EXPECT_GT(g.objective, (*goals)[i - 1].objective) << g.rankTitle;
            }
        }
    }
    EXPECT_EQ(LevelObjectiveData::NanuGoals().front().objective, 1000000);
    EXPECT_EQ(LevelObjectiveData::NanuGoals().back().rankTitle, "Diamond");
    EXPECT_EQ(LevelObjectiveData::WonderNanuGoals().back().objective, 35000000);
    EXPECT_EQ(LevelObjectiveData::WonderNanuGoals().back().prizeAmount, 200000);
    EXPECT_EQ(LevelObjectiveData::NanuGoals()[6].prizeType, RewardType::WonderNanuToken);
}

// Strictly rising thresholds give every star count a score range of its own; two equal ones would
// make a star count unreachable.
TEST_F(LevelObjectiveDataTest, StageThresholdsRiseWithinEachRow) {
    for (auto* stages : {&LevelObjectiveData::NanuStages(), &LevelObjectiveData::WonderNanuStages()}) {
        for (const Stage& s : *stages) {
            EXPECT_LT(s.starOneScore, s.starTwoScore) << s.topScoreAchieved.key();
            EXPECT_LT(s.starTwoScore, s.starThreeScore) << s.topScoreAchieved.key();
        }
    }
    const Stage& last = LevelObjectiveData::NanuStages().back();
    EXPECT_EQ(last.starOneScore, 13500000);
    EXPECT_EQ(last.starThreeScore, 15500000);
}

// The texts are compared letter for letter, so an edit to one of these missions must be made here
// as well.
TEST_F(LevelObjectiveDataTest, MissionTextsStandAsTheyAre) {
    const auto& wn = LevelObjectiveData::WonderNanuMissions();
    EXPECT_EQ(wn[16].description, "Collect 100 Snall Orange Cakes");
    EXPECT_EQ(wn[16].type, MissionType::CollectSmallOrangeCheesecakeGummies);
    EXPECT_EQ(wn[0].description, "Collect 1 Health Powerup");
    const auto& cn = LevelObjectiveData::NanuMissions();
    EXPECT_EQ(cn[10].description, "Perform 10 Double Jumps");
    EXPECT_EQ(cn[24].rewardType, RewardType::Coins);
    EXPECT_EQ(cn[24].rewardAmount, 90000);
    for (const Mission& m : cn) EXPECT_TRUE(m.oneRun);
}

TEST_F(LevelObjectiveDataTest, TablesAreBuiltOnFirstUseWithoutTouchingTheStore) {
    // Must come before the first table access in this test, because the accessors fill this map.
    EXPECT_TRUE(LevelObjectiveData::characterMissionArrays.empty());
    auto& park = LevelObjectiveData::NanuMissions();
    auto& city = LevelObjectiveData::WonderNanuMissions();
    LevelObjectiveData::NanuGoals();
    LevelObjectiveData::NanuStages();
    // Four tables with all their save holders now exist, yet nothing has been read; a holder goes
    // to the store only when its value is asked for.
    EXPECT_EQ(store->reads(), 0);
    // The map holds pointers to the tables themselves, so progress made through either route is
    // the same data.
    EXPECT_EQ(LevelObjectiveData::characterMissionArrays[EnvironmentType::Park], &park);
    EXPECT_EQ(LevelObjectiveData::characterMissionArrays[EnvironmentType::City], &city);
    // An environment without missions of its own, such as Snow, falls back to the Park table.
    EXPECT_EQ(&LevelObjectiveData::MissionsFor(EnvironmentType::Snow), &park);
    EXPECT_EQ(&LevelObjectiveData::StagesFor(EnvironmentType::City), &LevelObjectiveData::WonderNanuStages());
    // Built once: a second access gives the same table.
    EXPECT_EQ(&LevelObjectiveData::NanuMissions(), &park);

    // Written after the tables were built. The holders still see these values, because this is
    // their first read.
    store->SetInt("CNMission3Complete", 1);
    store->SetInt("WNStage2ScoreAchieved", 8600000);
    EXPECT_TRUE(park[3].isComplete.Get());
    EXPECT_FALSE(park[4].isComplete.Get());
    // A score of 8,600,000 reaches this stage's second threshold but not its third.
    EXPECT_EQ(LevelObjectiveData::WonderNanuStages()[2].StarsCollected(), 2);
}

TEST_F(LevelObjectiveDataTest, AStarThresholdReachedCounts) {
    Stage& stage = LevelObjectiveData::NanuStages()[0];  // 500,000 / 1,000,000 / 1,500,000
    struct Row {
        int score;
        int stars;
    };
    // Tries each threshold at its exact value and one point below: 499,999 gives no star and
    // 500,000 gives one. Far above the third threshold the count stays at three.
    for (Row row : {Row{0, 0}, Row{499999, 0}, Row{500000, 1}, Row{999999, 1}, Row{1000000, 2}, Row{1499999, 2},
                    Row{1500000, 3}, Row{99000000, 3}}) {
        stage.topScoreAchieved.Set(row.score);
        EXPECT_EQ(stage.StarsCollected(), row.stars) << row.score;
    }
    // The default of -1 would show up if the key had never been written.
    EXPECT_EQ(store->GetInt("CNStage0ScoreAchieved", -1), 99000000);
}

}  // namespace
