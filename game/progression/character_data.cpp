/*
 * Fills the records of the two heroines and two pets and answers questions about their levels,
 * prices and ability numbers. The constructor applies the built-in catalogue; Awake then applies
 * the file's values and loads the heroines' saved records. Every table lookup in the records goes
 * through a level clamped to 1..maxLevel, so a saved level above a lowered maximum still finds an
 * entry. The ability tables are cut to maxLevel and therefore have to be rebuilt after each change
 * of catalogue. OnDestroy withdraws the pointers that the run record holds into these records.
 */
#include "game/progression/character_data.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"

namespace {

// Forms the stem of the save keys: "Cranky Nanu" becomes "CrankyNanu" and its key
// "CrankyNanuSaveData". Renaming a heroine or pet therefore changes the key and leaves the old
// progress behind.
std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// A grouped number ("70,400"); with one decimal ("1.5") when the value has a fraction.
std::string FormatAbilityValue(float value) {
    // 1.1f is scaled to about 11.0000002, rounded to 11 and printed as "1.1"; 70400 has no
    // fraction and keeps the scale 1.
    const bool fractional = value != std::trunc(value);
    const int decimals = fractional ? 1 : 0;
    const double scale = fractional ? 10.0 : 1.0;
    // Halves round away from zero, the way the menus' number format does.
    long long scaled = std::llround(static_cast<double>(value) * scale);
    // The sign is taken after rounding, so -0.04 gives "0.0" without a minus. From here on the
    // digits are those of the magnitude, which keeps the minus out of the grouping and the
    // remainder.
    const bool negative = scaled < 0;
    if (negative) scaled = -scaled;
    long long whole = decimals ? scaled / 10 : scaled;
    std::string digits = std::to_string(whole);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: "70400" gets it at i =
        // 2, with three left. The test i > 0 prevents a leading comma in a number such as
        // "704000".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    if (decimals) grouped += "." + std::to_string(scaled % 10);
    return negative ? "-" + grouped : grouped;
}

// Replaces the k-th placeholder of the constants' array with the k-th number of the level's row,
// so the columns of a row must follow the order of that array. A level without a row returns the
// text with its placeholders still in it.
std::string FillDescription(const std::string& description, const std::vector<std::vector<float>>& values,
                            int level) {
    if (level < 1 || level > static_cast<int>(values.size())) return description;
    std::string text = description;
    const std::vector<float>& row = values[static_cast<size_t>(level - 1)];
    for (size_t k = 0; k < row.size() && k < GameConstants::abilitySpecialCharactersArray.size(); ++k) {
        const std::string_view placeholder = GameConstants::abilitySpecialCharactersArray[k];
        const std::string number = FormatAbilityValue(row[k]);
        // The search resumes behind the inserted number, so a placeholder that occurs several
        // times is replaced everywhere and the loop moves forward each time.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + number.size())) {
            text.replace(at, placeholder.size(), number);
        }
    }
    return text;
}

// Entry level - 1 is the price of going from level to level + 1, so five levels need four prices.
// The result 0 means either the top level or a table with no entry for this level.
int UpgradeCost(const std::vector<int>& costs, int level, int maxLevel) {
    if (level >= maxLevel || level < 1 || level > static_cast<int>(costs.size())) return 0;
    return costs[static_cast<size_t>(level - 1)];
}

// The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when the upper
// bound lies below the lower one.
int ClampLevel(int level, int maxLevel) { return std::clamp(level, 1, std::max(1, maxLevel)); }

// Replaces only the designer's values; the name, the saved record and abilityValues stay. As
// maxLevel may change, abilityValues must be rebuilt afterwards.
void ApplyEntry(const CatalogueEntry& entry, CharacterRecord& character) {
    character.rarity = entry.rarity;
    character.maxLevel = entry.maxLevel;
    character.healthValues = entry.healthValues;
    character.tokenUpgradeCosts = entry.tokenUpgradeCosts;
    character.coinUpgradeCosts = entry.coinUpgradeCosts;
}

// Pets have no energy, so the entry's healthValues are not used.
void ApplyEntry(const CatalogueEntry& entry, PetRecord& pet) {
    pet.rarity = entry.rarity;
    pet.maxLevel = entry.maxLevel;
    pet.tokenUpgradeCosts = entry.tokenUpgradeCosts;
    pet.coinUpgradeCosts = entry.coinUpgradeCosts;
}

// Makes one single-number row per level, as many as the smaller of maxLevel and N: maxLevel 3 with
// a table of five gives three rows.
template <size_t N>
std::vector<std::vector<float>> Rows(int maxLevel, const std::array<float, N>& first) {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < maxLevel && i < static_cast<int>(N); ++i) rows.push_back({first[static_cast<size_t>(i)]});
    return rows;
}

}  // namespace

// --- CharacterRecord ---

CharacterRecord::CharacterRecord(std::string name_, std::string abilityDescription_)
    : name(std::move(name_)),
      abilityDescription(std::move(abilityDescription_)),
      savedString(WithoutBlanks(name) + "SaveData") {}

// Must run before any setter. The setters store the whole record, so on a record not yet loaded
// they would write defaults over the saved progress.
void CharacterRecord::OnStart() { charSaveData = savedString.Get(); }

void CharacterRecord::Store() { savedString.Set(charSaveData); }

void CharacterRecord::SetCompletedGoals(bool value) {
    charSaveData.completedGoals = value;
    Store();
}

// Only the result is clamped: with maxLevel 5 a saved 7 reads as 5, while the record keeps 7 until
// SetLevel is called.
int CharacterRecord::Level() const { return ClampLevel(charSaveData.level, maxLevel); }

// With maxLevel 5, SetLevel(9) stores 5 and logs a warning instead of refusing the call.
void CharacterRecord::SetLevel(int value) {
    int level = ClampLevel(value, maxLevel);
    if (level != value) {
        engine::Log::Warning("CharacterData:: " + name + " level " + std::to_string(value) + " is outside 1.." +
                             std::to_string(maxLevel) + "; stored " + std::to_string(level));
    }
    charSaveData.level = level;
    Store();
}

// With 25 missions the result is 0..24 although the record may hold 25. Writing this result back
// would turn "all claimed" into "playing the last mission", which is why AllMissionsClaimed reads
// the raw value.
int CharacterRecord::CurrentMission() const { return std::clamp(charSaveData.currentMission, 0, kMissionCount - 1); }

void CharacterRecord::SetCurrentMission(int value) {
    // kMissionCount itself means every mission has been claimed.
    charSaveData.currentMission = std::clamp(value, 0, kMissionCount);
    Store();
}

// Not clamped to the goal list, because the record also holds 2147483647 as its end mark. Code
// that uses it as an index must test for that first.
void CharacterRecord::SetCurrentGoal(int value) {
    charSaveData.currentGoal = value;
    Store();
}

// Stores the value without comparing it to the old one; deciding whether a score is a new best is
// up to the caller.
void CharacterRecord::SetEndlessTopScore(int value) {
    charSaveData.endlessTopScore = value;
    Store();
}

void CharacterRecord::SetCurrentStage(int value) {
    charSaveData.currentStage = value;
    Store();
}

int CharacterRecord::TotalHealth() const {
    // This test comes first because size() - 1 would wrap around on an empty table.
    if (healthValues.empty()) return 0;
    // A table shorter than maxLevel repeats its last value: with three entries, level 5 reads the
    // third.
    size_t i = std::min(static_cast<size_t>(Level() - 1), healthValues.size() - 1);
    return healthValues[i];
}

int CharacterRecord::TokenUpgradeCost() const { return UpgradeCost(tokenUpgradeCosts, Level(), maxLevel); }

int CharacterRecord::CoinUpgradeCost() const { return UpgradeCost(coinUpgradeCosts, Level(), maxLevel); }

std::string CharacterRecord::FormattedAbilityDescription() const {
    return FillDescription(abilityDescription, abilityValues, Level());
}

// --- PetRecord ---

PetRecord::PetRecord(std::string name_, std::string abilityDescription_)
    : name(std::move(name_)), abilityDescription(std::move(abilityDescription_)), level_(WithoutBlanks(name) + "Level", 1) {}

// Reads the saved value on each call, so a pet needs no loading step in Awake as the heroines do.
int PetRecord::Level() const { return ClampLevel(level_.Get(), maxLevel); }

void PetRecord::SetLevel(int value) {
    int level = ClampLevel(value, maxLevel);
    if (level != value) {
        engine::Log::Warning("CharacterData:: " + name + " level " + std::to_string(value) + " is outside 1.." +
                             std::to_string(maxLevel) + "; stored " + std::to_string(level));
    }
    level_.Set(level);
}

int PetRecord::TokenUpgradeCost() const { return UpgradeCost(tokenUpgradeCosts, Level(), maxLevel); }

int PetRecord::CoinUpgradeCost() const { return UpgradeCost(coinUpgradeCosts, Level(), maxLevel); }

std::string PetRecord::FormattedAbilityDescription() const {
    return FillDescription(abilityDescription, abilityValues, Level());
}

// --- CharacterData ---

CharacterData::CharacterData()
    : baseNanu("Cranky Nanu",
               std::string("Nanu goes into a frenzy. When in this mode all sweets are worth x") + "&" +
                   " times their normal points"),
      wonderNanu("Wonder Nanu",
                 std::string("Nanu transforms and flies through the air shooting a laser and destroying all "
                             "obstacles in sight. PLUS a bonus ") +
                     "&" + " points to all sweets collected)"),
      blackCat("Cranky Cat", std::string("Flies forwards and changes a sweet into a fish Cookie worth ") + "&" +
                                 " points."),
      dummy("Duzo Raz", std::string("Missiles every ") + "&" + " sec and +" + "#" + " pts for all jellies ") {
    // These pairings must agree with GetCharacterFromEnvironment and GetPetFromEnvironment, which
    // choose by environment without looking at these fields.
    baseNanu.environmentType = EnvironmentType::Park;
    wonderNanu.environmentType = EnvironmentType::City;
    blackCat.environmentType = EnvironmentType::Park;
    dummy.environmentType = EnvironmentType::City;
    // Usable before Awake (tests, tools): the built-in catalogue and tables.
    ApplyCatalogue(CharacterCatalogue::Defaults());
    // Has to follow ApplyCatalogue: with the initial maxLevel of 1 each table would get a single
    // row.
    SetCharacterAbilityDescriptionValues();
}

void CharacterData::Awake() {
    Instance = this;
    // The names are copied into the map, so the scene must set the three strings before Awake;
    // later changes to them do not reach it.
    characterCardSprites[CharacterRarity::Common] = commonCardSprite;
    characterCardSprites[CharacterRarity::Rare] = rareCardSprite;
    characterCardSprites[CharacterRarity::Epic] = epicCardSprite;
    ApplyCatalogue(CharacterCatalogue::Load(engine::Files::ContentPath(catalogueFile)));
    baseNanu.OnStart();
    wonderNanu.OnStart();
    // Built again because the file may set other highest levels than the defaults used in the
    // constructor.
    SetCharacterAbilityDescriptionValues();
}

void CharacterData::OnDestroy() {
    // The test leaves Instance alone if another CharacterData has published itself in the
    // meantime.
    if (Instance == this) Instance = nullptr;
    // The records go with the scene (the tutorial's, when it hands over to the main
    // scene): the run record must not point at them any more.
    if (TempData::currentCharacter == &baseNanu || TempData::currentCharacter == &wonderNanu) {
        TempData::currentCharacter = nullptr;
    }
    if (TempData::currentPet == &blackCat || TempData::currentPet == &dummy) TempData::currentPet = nullptr;
}

// Callers must run SetCharacterAbilityDescriptionValues afterwards, or the ability rows still
// match the old maxLevel.
void CharacterData::ApplyCatalogue(const CharacterCatalogue& catalogue) {
    ApplyEntry(catalogue.crankyNanu, baseNanu);
    ApplyEntry(catalogue.wonderNanu, wonderNanu);
    ApplyEntry(catalogue.crankyCat, blackCat);
    ApplyEntry(catalogue.duzoRaz, dummy);
}

void CharacterData::SetCharacterAbilityDescriptionValues() {
    baseNanu.abilityValues = Rows(baseNanu.maxLevel, CrankyNanuScoreModifier);
    blackCat.abilityValues = Rows(blackCat.maxLevel, BlackCatPickupScoreMultiplier);
    wonderNanu.abilityValues = Rows(wonderNanu.maxLevel, WonderNanuPoints);
    dummy.abilityValues.clear();
    // The robot's rows have two columns, seconds and then points, for the "&" and "#" in its
    // description; level 1 is {19, 3740}. The bound tests only the seconds, which suffices as both
    // arrays have seven entries.
    for (int i = 0; i < dummy.maxLevel && i < static_cast<int>(DuzoRazMissileSeconds.size()); ++i) {
        dummy.abilityValues.push_back({DuzoRazMissileSeconds[static_cast<size_t>(i)],
                                       DuzoRazMissilePoints[static_cast<size_t>(i)]});
    }
}

// A level outside the range falls back to level 1 and not to the nearest one: 6 gives 1.1, not
// 1.5.
float CharacterData::FrenzyScoreModifierForLevel(int level) {
    if (level >= 2 && level <= 5) return CrankyNanuScoreModifier[static_cast<size_t>(level - 1)];
    return CrankyNanuScoreModifier[0];
}

int CharacterData::FlightBonusForLevel(int level) {
    // Level 4 reads index 3, 5100; level 8 reads index 0, 2400. The cast loses nothing because the
    // table holds whole numbers.
    return static_cast<int>(WonderNanuPoints[static_cast<size_t>(level >= 2 && level <= 7 ? level - 1 : 0)]);
}

int CharacterData::RobotSweetBonusForLevel(int level) {
    return static_cast<int>(DuzoRazMissilePoints[static_cast<size_t>(level >= 2 && level <= 7 ? level - 1 : 0)]);
}

// Level 3 gives 17 seconds; 0 and 8 both give level 1's 19.
float CharacterData::RobotMissileIntervalForLevel(int level) {
    if (level < 1 || level > static_cast<int>(DuzoRazMissileSeconds.size())) level = 1;
    return DuzoRazMissileSeconds[static_cast<size_t>(level - 1)];
}

int CharacterData::CatPickupScoreMultiplierForLevel(int level) {
    // Yields the same numbers as BlackCatPickupScoreMultiplier: level 2 is 64000 + 12800 = 76800,
    // level 5 is 96000. Change both together, or the description will show a different worth from
    // the one returned here.
    if (level >= 2 && level <= 5) return 64000 + 6400 * level;
    return 70400;
}

// Any environment other than City gets Cranky Nanu.
CharacterData::Character& CharacterData::GetCharacterFromEnvironment(EnvironmentType env) {
    return env == EnvironmentType::City ? wonderNanu : baseNanu;
}

CharacterData::PetData& CharacterData::GetPetFromEnvironment(EnvironmentType env) {
    return env == EnvironmentType::City ? dummy : blackCat;
}

// Compares addresses only, so a copy of a record is not found and null gives null. The result is
// the same record without the const.
CharacterData::Character* CharacterData::FindCharacter(const CharacterRecord* record) {
    if (record == &baseNanu) return &baseNanu;
    if (record == &wonderNanu) return &wonderNanu;
    return nullptr;
}

CharacterData::PetData* CharacterData::FindPet(const PetRecord* record) {
    if (record == &blackCat) return &blackCat;
    if (record == &dummy) return &dummy;
    return nullptr;
}
