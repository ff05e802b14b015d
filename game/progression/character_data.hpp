#pragma once
// The catalogue of the two heroines and the two pets: fixed descriptions, the
// per-level tables (energy, upgrade prices, ability numbers) and the saved
// progress. The designer's numbers come from content/catalogue.json.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/enums.hpp"
#include "game/progression/character_save_record.hpp"
#include "game/progression/character_catalogue.hpp"
#include "game/progression/save_data.hpp"

// CharacterData::Character.
struct CharacterRecord {
    // Both tables have this many missions per heroine.
    static constexpr int kMissionCount = 25;

    CharacterRecord(std::string name, std::string abilityDescription);

    EnvironmentType environmentType = EnvironmentType::Park;
    CharacterRarity rarity = CharacterRarity::Common;
    std::string name;
    // Sprite names and objects of the scene; the main scene sets them.
    std::string menuImage, menuCardImage, tokenImage;
    engine::ObjectRef gameplayTemplate;  // the heroine cloned for a run
    engine::ObjectRef menuRenderObject;  // the figure on the menu screens
    int maxLevel = 1;
    std::vector<int> healthValues;
    std::vector<int> tokenUpgradeCosts;
    std::vector<int> coinUpgradeCosts;
    std::vector<std::vector<float>> abilityValues;
    CharacterSaveRecord charSaveData;

    // Loads the saved record (a fresh one if none is stored).
    void OnStart();

    // Each setter changes the record and stores the whole of it at once.
    bool CompletedGoals() const { return charSaveData.completedGoals; }
    void SetCompletedGoals(bool value);
    // The saved level held within 1..maxLevel, so that no table is indexed outside.
    int Level() const;
    void SetLevel(int value);
    // The index of the mission being played, within the table. After the last
    // mission was claimed the record holds kMissionCount, and this reads the last.
    int CurrentMission() const;
    void SetCurrentMission(int value);
    bool AllMissionsClaimed() const { return charSaveData.currentMission >= kMissionCount; }
    int CurrentGoal() const { return charSaveData.currentGoal; }
    void SetCurrentGoal(int value);
    int EndlessTopScore() const { return charSaveData.endlessTopScore; }
    void SetEndlessTopScore(int value);
    int CurrentStage() const { return charSaveData.currentStage; }
    void SetCurrentStage(int value);

    int TotalHealth() const;
    // The price of the next level; 0 at maxLevel.
    int TokenUpgradeCost() const;
    int CoinUpgradeCost() const;
    std::string FormattedAbilityDescription() const;
    const std::string& saveKey() const { return savedString.key(); }

private:
    void Store();

    std::string abilityDescription;
    SaveData::KWSaveClass<CharacterSaveRecord> savedString;
};

// CharacterData::PetData.
struct PetRecord {
    PetRecord(std::string name, std::string abilityDescription);

    EnvironmentType environmentType = EnvironmentType::Park;
    CharacterRarity rarity = CharacterRarity::Common;
    std::string name;
    // Sprite names and the pet object; the main scene sets them.
    std::string menuImage, tokenImage;
    engine::ObjectRef gameplayTemplate;
    int maxLevel = 1;
    std::vector<int> tokenUpgradeCosts;
    std::vector<int> coinUpgradeCosts;
    std::vector<std::vector<float>> abilityValues;

    // The saved level ("<name without blanks>Level", 1 on a fresh install), held
    // within 1..maxLevel when read.
    int Level() const;
    void SetLevel(int value);
    const SaveData::KWSaveInt& levelHolder() const { return level_; }

    int TokenUpgradeCost() const;
    int CoinUpgradeCost() const;
    std::string FormattedAbilityDescription() const;

private:
    std::string abilityDescription;
    SaveData::KWSaveInt level_;
};

class CharacterData : public engine::Behaviour<CharacterData> {
public:
    using Character = CharacterRecord;
    using PetData = PetRecord;
    using CharacterSaveData = CharacterSaveRecord;

    static inline CharacterData* Instance = nullptr;

    // Card backgrounds (sprite names), set by the scene.
    std::string commonCardSprite, rareCardSprite, epicCardSprite;
    std::map<CharacterRarity, std::string> characterCardSprites;

    Character baseNanu;
    Character wonderNanu;
    PetData blackCat;
    PetData dummy;

    // The numbers the ability descriptions show, per level.
    static constexpr std::array<float, 5> CrankyNanuScoreModifier = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
    static constexpr std::array<float, 5> BlackCatPickupScoreMultiplier = {70400, 76800, 83200, 89600, 96000};
    static constexpr std::array<float, 7> WonderNanuPoints = {2400, 3300, 4200, 5100, 6000, 6900, 7800};
    static constexpr std::array<float, 7> DuzoRazMissileSeconds = {19, 18, 17, 16, 15, 14, 13};
    static constexpr std::array<float, 7> DuzoRazMissilePoints = {3740, 4080, 4420, 4760, 5100, 5540, 5780};

    // The catalogue file, relative to the content folder.
    std::string catalogueFile = CharacterCatalogue::kFileName;

    CharacterData();

    // Publishes Instance, fills the card sprites, applies the catalogue file,
    // loads both heroines' records and builds the ability tables.
    void Awake() override;
    void OnDestroy() override;

    void ApplyCatalogue(const CharacterCatalogue& catalogue);
    void SetCharacterAbilityDescriptionValues();

    // The Frenzy multiplier of Cranky Nanu's level (1.1 .. 1.5).
    float FrenzyScoreModifier() const { return FrenzyScoreModifierForLevel(baseNanu.Level()); }
    // The fish cookie's worth at the black cat's level.
    int CatPickupScoreMultiplier() const { return CatPickupScoreMultiplierForLevel(blackCat.Level()); }
    // Levels 2 to 5 have their own value; any other level gets level 1's.
    static float FrenzyScoreModifierForLevel(int level);
    static int CatPickupScoreMultiplierForLevel(int level);
    // Wonder Nanu's flight bonus and the robot's bonus per sweet at a level, from
    // the tables above; outside 2..7 level 1's.
    static int FlightBonusForLevel(int level);
    static int RobotSweetBonusForLevel(int level);
    static float RobotMissileIntervalForLevel(int level);

    Character& GetCharacterFromEnvironment(EnvironmentType env);
    PetData& GetPetFromEnvironment(EnvironmentType env);
    // The catalogue's own (changeable) record behind a pointer such as
    // TempData::currentCharacter; null if it is not one of ours.
    Character* FindCharacter(const CharacterRecord* record);
    PetData* FindPet(const PetRecord* record);
};
