// The catalogue of heroines and pets: saved records, levels, descriptions.
#include "game/progression/character_data.hpp"

#include <gtest/gtest.h>

#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "progression_test_support.hpp"

namespace {

class CharacterDataTest : public ProgressionTest {
protected:
    // Not attached to a GameObject, so the tests call OnStart on the heroine records themselves
    // before relying on stored values.
    CharacterData catalogue;
};

TEST_F(CharacterDataTest, TheRecordIsStoredAsCompactJsonInDeclarationOrder) {
    // An exact comparison, so member order and the absence of blanks are both part of the saved
    // format.
    EXPECT_EQ(CharacterSaveRecord{}.ToJson(),
              R"({"completedGoals":false,"level":1,"currentMission":0,"currentGoal":0,"endlessTopScore":0,"currentStage":0})");

    CharacterRecord& nanu = catalogue.baseNanu;
    nanu.OnStart();
    nanu.SetEndlessTopScore(1234567);
    // Every setter rewrites the whole record at once.
    EXPECT_EQ(store->GetString("CrankyNanuSaveData"),
              R"({"completedGoals":false,"level":1,"currentMission":0,"currentGoal":0,"endlessTopScore":1234567,"currentStage":0})");
    nanu.SetCompletedGoals(true);
    // The largest 32-bit int must survive saving unchanged, since it is the goal index a heroine
    // holds once all goals are completed.
    nanu.SetCurrentGoal(2147483647);
    EXPECT_EQ(store->GetString("CrankyNanuSaveData"),
              R"({"completedGoals":true,"level":1,"currentMission":0,"currentGoal":2147483647,"endlessTopScore":1234567,"currentStage":0})");
    // Each heroine has a key of her own, and saving one must not create a record for the other.
    EXPECT_FALSE(store->HasKey("WonderNanuSaveData"));
}

TEST_F(CharacterDataTest, TheKeysComeFromTheDisplayNamesWithoutBlanks) {
    // "Cranky Nanu" becomes CrankyNanu plus SaveData. Pets save only an int level, under a key
    // ending in Level. Renaming a display name would therefore lose track of existing saves.
    EXPECT_EQ(catalogue.baseNanu.saveKey(), "CrankyNanuSaveData");
    EXPECT_EQ(catalogue.wonderNanu.saveKey(), "WonderNanuSaveData");
    EXPECT_EQ(catalogue.blackCat.levelHolder().key(), "CrankyCatLevel");
    EXPECT_EQ(catalogue.dummy.levelHolder().key(), "DuzoRazLevel");
}

TEST_F(CharacterDataTest, AStoredRecordIsLoadedAtStart) {
    store->SetString("WonderNanuSaveData",
                     R"({"completedGoals":false,"level":4,"currentMission":7,"currentGoal":3,"endlessTopScore":99,"currentStage":2})");
    catalogue.wonderNanu.OnStart();
    EXPECT_EQ(catalogue.wonderNanu.Level(), 4);
    EXPECT_EQ(catalogue.wonderNanu.CurrentMission(), 7);
    EXPECT_EQ(catalogue.wonderNanu.CurrentGoal(), 3);
    EXPECT_EQ(catalogue.wonderNanu.EndlessTopScore(), 99);
    EXPECT_EQ(catalogue.wonderNanu.CurrentStage(), 2);

    // Members missing or of the wrong kind keep their defaults.
    EXPECT_EQ(CharacterSaveRecord::FromJson(R"({"level":"3","currentStage":4})"),
              (CharacterSaveRecord{false, 1, 0, 0, 0, 4}));
    // JSON that is not an object gives no record at all, rather than one full of defaults.
    EXPECT_FALSE(CharacterSaveRecord::FromJson("[1,2]").has_value());
}

// Stores levels below, above and far above the range, for a heroine and for the cat, and expects
// reads to be held between 1 and maxLevel.
TEST_F(CharacterDataTest, StoredLevelsOutsideTheirRangeAreHeldWithinItWhenRead) {
    struct Row {
        int stored;
        int read;
    };
    const int max = catalogue.baseNanu.maxLevel;
    for (Row row : {Row{0, 1}, Row{-4, 1}, Row{max + 1, max}, Row{1000, max}}) {
        store->SetString("CrankyNanuSaveData", R"({"level":)" + std::to_string(row.stored) + "}");
        catalogue.baseNanu.OnStart();
        EXPECT_EQ(catalogue.baseNanu.Level(), row.read) << row.stored;
        // Every table indexed by the level stays inside it.
        EXPECT_EQ(catalogue.baseNanu.TotalHealth(),
                  catalogue.baseNanu.healthValues[static_cast<size_t>(row.read - 1)]);
        EXPECT_FALSE(catalogue.baseNanu.FormattedAbilityDescription().empty());

        store->SetInt("CrankyCatLevel", row.stored);
        // The cat's level was already read in the previous row, so the save holders are reset
        // after the store changes and before the next read.
        SaveData::ResetKWSaveClasses();
        // The expected value was worked out from the heroine's maximum; the min keeps the check
        // right if the cat's maximum is lower.
        EXPECT_EQ(catalogue.blackCat.Level(), std::min(row.read, catalogue.blackCat.maxLevel));
    }
}

// The price at index level - 1 is for leaving that level. The top level has no next step and so no
// entry in the table, and its cost must be 0 rather than a read past the end.
TEST_F(CharacterDataTest, UpgradeCostsFollowTheLevelAndAreZeroAtTheTop) {
    for (PetRecord* pet : {&catalogue.blackCat, &catalogue.dummy}) {
        for (int level = 1; level <= pet->maxLevel; ++level) {
            pet->SetLevel(level);
            const bool top = level == pet->maxLevel;
            EXPECT_EQ(pet->TokenUpgradeCost(), top ? 0 : pet->tokenUpgradeCosts[static_cast<size_t>(level - 1)]);
            EXPECT_EQ(pet->CoinUpgradeCost(), top ? 0 : pet->coinUpgradeCosts[static_cast<size_t>(level - 1)]);
        }
        // The loop ended on the top level, so that is the value the store must hold.
        EXPECT_EQ(store->GetInt(pet->levelHolder().key(), 0), pet->maxLevel);
    }
    CharacterRecord& nanu = catalogue.wonderNanu;
    nanu.OnStart();
    nanu.SetLevel(nanu.maxLevel);
    EXPECT_EQ(nanu.TokenUpgradeCost(), 0);
    EXPECT_EQ(nanu.CoinUpgradeCost(), 0);
    EXPECT_EQ(nanu.TotalHealth(), nanu.healthValues.back());
    nanu.SetLevel(nanu.maxLevel - 1);
    // One below the top, the last price applies: with maxLevel 7, level 6 reads index 5.
    EXPECT_EQ(nanu.CoinUpgradeCost(), nanu.coinUpgradeCosts[static_cast<size_t>(nanu.maxLevel - 2)]);
    EXPECT_GT(nanu.CoinUpgradeCost(), 0);
}

TEST_F(CharacterDataTest, FrenzyModifierAndCatPickupWorthForEveryLevel) {
    struct Row {
        int level;
        float frenzy;
        int cat;
    };
    // Each cat value is 64,000 times the frenzy value beside it: 64,000 x 1.1 = 70,400 and 64,000
    // x 1.5 = 96,000.
    const Row rows[] = {{1, 1.1f, 70400}, {2, 1.2f, 76800}, {3, 1.3f, 83200}, {4, 1.4f, 89600}, {5, 1.5f, 96000},
                        // Unexpected levels fall back to level 1's values.
                        {0, 1.1f, 70400}, {-1, 1.1f, 70400}, {6, 1.1f, 70400}, {7, 1.1f, 70400}};
    for (const Row& row : rows) {
        // Floats are compared exactly here, so a modifier computed with different rounding would
        // fail.
        EXPECT_EQ(CharacterData::FrenzyScoreModifierForLevel(row.level), row.frenzy) << row.level;
        EXPECT_EQ(CharacterData::CatPickupScoreMultiplierForLevel(row.level), row.cat) << row.level;
    }
    // The properties read the saved levels, held within range.
    for (int level = 1; level <= 5; ++level) {
        // Rows 0 to 4 hold levels 1 to 5 in order, which is why the checks below index them by
        // level - 1.
        store->SetString("CrankyNanuSaveData", R"({"level":)" + std::to_string(level) + "}");
        store->SetInt("CrankyCatLevel", level);
        SaveData::ResetKWSaveClasses();
        catalogue.baseNanu.OnStart();
        EXPECT_EQ(catalogue.FrenzyScoreModifier(), rows[level - 1].frenzy);
        EXPECT_EQ(catalogue.CatPickupScoreMultiplier(), rows[level - 1].cat);
    }
    // A stored 0 is read as level 1 for both, so the first row's values come back.
    store->SetString("CrankyNanuSaveData", R"({"level":0})");
    store->SetInt("CrankyCatLevel", 0);
    SaveData::ResetKWSaveClasses();
    catalogue.baseNanu.OnStart();
    EXPECT_EQ(catalogue.FrenzyScoreModifier(), 1.1f);
    EXPECT_EQ(catalogue.CatPickupScoreMultiplier(), 70400);
}

TEST_F(CharacterDataTest, DescriptionsAtTheFirstAndTheLastLevel) {
    catalogue.baseNanu.OnStart();
    catalogue.wonderNanu.OnStart();
    // Whole sentences are compared, so wording, the thousands comma and any trailing blank count
    // as well as the number.
    EXPECT_EQ(catalogue.baseNanu.FormattedAbilityDescription(),
              "Nanu goes into a frenzy. When in this mode all sweets are worth x1.1 times their normal points");
    EXPECT_EQ(catalogue.wonderNanu.FormattedAbilityDescription(),
              "Nanu transforms and flies through the air shooting a laser and destroying all obstacles in sight. "
              "PLUS a bonus 2,400 points to all sweets collected)");
    EXPECT_EQ(catalogue.blackCat.FormattedAbilityDescription(),
              "Flies forwards and changes a sweet into a fish Cookie worth 70,400 points.");
    EXPECT_EQ(catalogue.dummy.FormattedAbilityDescription(), "Missiles every 19 sec and +3,740 pts for all jellies ");

    // The levels set below are written as plain numbers, so the test stops here if a maximum has
    // changed.
    ASSERT_EQ(catalogue.baseNanu.maxLevel, 5);
    ASSERT_EQ(catalogue.wonderNanu.maxLevel, 7);
    catalogue.baseNanu.SetLevel(5);
    catalogue.wonderNanu.SetLevel(7);
    catalogue.blackCat.SetLevel(catalogue.blackCat.maxLevel);
    catalogue.dummy.SetLevel(7);
    EXPECT_EQ(catalogue.baseNanu.FormattedAbilityDescription(),
              "Nanu goes into a frenzy. When in this mode all sweets are worth x1.5 times their normal points");
    EXPECT_EQ(catalogue.wonderNanu.FormattedAbilityDescription(),
              "Nanu transforms and flies through the air shooting a laser and destroying all obstacles in sight. "
              "PLUS a bonus 7,800 points to all sweets collected)");
    EXPECT_EQ(catalogue.blackCat.FormattedAbilityDescription(),
              "Flies forwards and changes a sweet into a fish Cookie worth 96,000 points.");
    EXPECT_EQ(catalogue.dummy.FormattedAbilityDescription(), "Missiles every 13 sec and +5,780 pts for all jellies ");
    // The robot's points do not rise evenly: levels 1 to 6 add 1,800 in five steps, 360 on
    // average, but level 7 adds only 240. Checking level 6 as well as both ends catches a formula
    // that merely joins the ends. The missile wait does fall by one second a level, from 19 to 13.
    catalogue.dummy.SetLevel(6);
    EXPECT_EQ(catalogue.dummy.FormattedAbilityDescription(), "Missiles every 14 sec and +5,540 pts for all jellies ");
}

TEST_F(CharacterDataTest, AwakePublishesTheCatalogueWithTheShippedValuesAndTheSavedRecords) {
    // The content folder, the stored record and the log capture must all be in place before
    // AddComponent, because the catalogue is loaded and published during that call.
    engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
    store->SetString("CrankyNanuSaveData", R"({"level":3})");
    engine::LogCapture log;
    auto& object = engine::GameObject::Create("CharacterData");
    object.AddComponent<CharacterData>();
    ASSERT_NE(CharacterData::Instance, nullptr);
    CharacterData& live = *CharacterData::Instance;
    EXPECT_FALSE(log.Contains("CharacterCatalogue::")) << "the shipped catalogue is valid";
    EXPECT_EQ(live.baseNanu.Level(), 3);
    EXPECT_EQ(live.baseNanu.environmentType, EnvironmentType::Park);
    EXPECT_EQ(live.wonderNanu.environmentType, EnvironmentType::City);
    EXPECT_EQ(live.blackCat.environmentType, EnvironmentType::Park);
    EXPECT_EQ(live.dummy.environmentType, EnvironmentType::City);
    // One ability value for each level, so that a level held within range can index the table.
    EXPECT_EQ(live.baseNanu.abilityValues.size(), static_cast<size_t>(live.baseNanu.maxLevel));
    EXPECT_EQ(live.dummy.abilityValues.size(), static_cast<size_t>(live.dummy.maxLevel));

    struct Row {
        EnvironmentType env;
        const CharacterRecord* heroine;
        const PetRecord* pet;
    };
    // Only City leads to Wonder Nanu and the robot; the other environments tried here share Cranky
    // Nanu and the cat.
    for (Row row : {Row{EnvironmentType::City, &live.wonderNanu, &live.dummy},
                    Row{EnvironmentType::Park, &live.baseNanu, &live.blackCat},
                    Row{EnvironmentType::CityNight, &live.baseNanu, &live.blackCat},
                    Row{EnvironmentType::Volcano, &live.baseNanu, &live.blackCat}}) {
        // Addresses are compared, so the lookup must return the live record itself and not a copy,
        // whose changes would be lost.
        EXPECT_EQ(&live.GetCharacterFromEnvironment(row.env), row.heroine) << EnumName(row.env);
        EXPECT_EQ(&live.GetPetFromEnvironment(row.env), row.pet) << EnumName(row.env);
    }
    EXPECT_EQ(live.FindCharacter(&live.wonderNanu), &live.wonderNanu);
    // The lookup goes by address, not by content: a record for the same heroine in the fixture's
    // own catalogue is not found.
    EXPECT_EQ(live.FindCharacter(&catalogue.wonderNanu), nullptr) << "another catalogue's record";

    engine::GameObject::Destroy(&object);
    // Destroy leaves the removal to be carried out by the scene's flush, so the published pointer
    // is checked only after it.
    engine::SceneManager::Instance().ActiveScene()->FlushDestroyed();
    EXPECT_EQ(CharacterData::Instance, nullptr);
}

}  // namespace
