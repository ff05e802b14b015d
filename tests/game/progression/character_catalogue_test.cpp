// The designer's catalogue file: checked on load, built-in values when it is bad.
#include "game/progression/character_catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/progression/level_objective_data.hpp"
#include "progression_test_support.hpp"

namespace {

// Compares field by field, so a field added to CatalogueEntry must be added here too, or a
// difference in it goes unnoticed.
bool SameEntry(const CatalogueEntry& a, const CatalogueEntry& b) {
    return a.rarity == b.rarity && a.maxLevel == b.maxLevel && a.healthValues == b.healthValues &&
           a.tokenUpgradeCosts == b.tokenUpgradeCosts && a.coinUpgradeCosts == b.coinUpgradeCosts;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A missing file is
// recorded as a failure and gives an empty string, which the JSON parser then refuses.
std::string ShippedText() {
    auto text = engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/catalogue.json");
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

TEST(CharacterCatalogue, TheShippedFileIsValidAndMatchesTheBuiltInValues) {
    std::string error;
    auto shipped = CharacterCatalogue::Parse(ShippedText(), error);
    ASSERT_TRUE(shipped.has_value()) << error;
    const CharacterCatalogue defaults = CharacterCatalogue::Defaults();
    EXPECT_TRUE(SameEntry(shipped->crankyNanu, defaults.crankyNanu));
    EXPECT_TRUE(SameEntry(shipped->wonderNanu, defaults.wonderNanu));
    EXPECT_TRUE(SameEntry(shipped->crankyCat, defaults.crankyCat));
    EXPECT_TRUE(SameEntry(shipped->duzoRaz, defaults.duzoRaz));
}

// Each row breaks the shipped file in one place.
struct BadCase {
    // Also becomes the test's name suffix, so it must be unique and hold only characters gtest
    // accepts in a name.
    const char* label;
    // Edits the parsed JSON in place, leaving the rest of the shipped file valid so that only this
    // change can cause the refusal.
    std::function<void(nlohmann::json&)> breakIt;
    // A fragment of the expected message, not the whole of it.
    const char* error;
};
// gtest finds this by argument lookup when it prints a parameter; without it a failure would show
// the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class BadCatalogue : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCatalogue, IsRefusedWithAReason) {
    // Parsed afresh for each case, so one case's damage cannot reach the next.
    nlohmann::json root = nlohmann::json::parse(ShippedText());
    GetParam().breakIt(root);
    std::string error;
    EXPECT_FALSE(CharacterCatalogue::Parse(root.dump(), error).has_value());
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The table sizes follow maxLevel: seven levels need seven health values but only six prices, one
// for each step between levels. Erasing index 6 of Wonder Nanu's health values therefore leaves
// six where seven are needed. The upper limit on maxLevel differs by character, 5 for the cat and
// 7 for the robot.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogue,
    ::testing::Values(
        BadCase{"MissingHeroine", [](nlohmann::json& j) { j.erase("Wonder Nanu"); }, "\"Wonder Nanu\" is missing"},
        BadCase{"CatPastItsAbilityTable", [](nlohmann::json& j) { j["Cranky Cat"]["maxLevel"] = 6; },
                "\"Cranky Cat\".maxLevel must be an integer from 1 to 5"},
        BadCase{"RobotLevelZero", [](nlohmann::json& j) { j["Duzo Raz"]["maxLevel"] = 0; }, "from 1 to 7"},
        BadCase{"TooFewHealthValues", [](nlohmann::json& j) { j["Wonder Nanu"]["healthValues"].erase(6); },
                "\"Wonder Nanu\".healthValues has 6 entries, needs 7"},
        BadCase{"NoEnergy", [](nlohmann::json& j) { j["Cranky Nanu"]["healthValues"][0] = 0; },
                "\"Cranky Nanu\".healthValues holds 0"},
        BadCase{"TooFewCoinPrices", [](nlohmann::json& j) { j["Duzo Raz"]["coinUpgradeCosts"] = {1, 2}; },
                "\"Duzo Raz\".coinUpgradeCosts has 2 entries, needs 6"},
        BadCase{"NegativeTokenPrice", [](nlohmann::json& j) { j["Cranky Cat"]["tokenUpgradeCosts"][1] = -5; },
                "\"Cranky Cat\".tokenUpgradeCosts holds -5"},
        BadCase{"FractionalPrice", [](nlohmann::json& j) { j["Cranky Nanu"]["coinUpgradeCosts"][0] = 99.5; },
                "not an integer"},
        BadCase{"UnknownRarity", [](nlohmann::json& j) { j["Cranky Nanu"]["rarity"] = "Legendary"; },
                "rarity must be one of Common, Rare, Epic"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CharacterCatalogue, ABadFileGivesOneLogLineAndTheBuiltInValues) {
    engine::Log::SetQuiet(true);
    struct Row {
        std::string path;
        const char* reason;
    };
    // The three rows fail at different stages: a file with a level out of range, a file that is
    // not JSON, and a path that cannot be read. Each must still give a usable catalogue.
    for (const Row& row : {Row{std::string(CRANKY_FIXTURES_DIR) + "/catalogue_level_past_ability_table.json",
                               "\"Cranky Nanu\".maxLevel must be an integer from 1 to 5"},
                           Row{std::string(CRANKY_FIXTURES_DIR) + "/settings_not_a_database.db", "not valid JSON"},
                           Row{"/nonexistent/catalogue.json", "cannot be read"}}) {
        // A new capture for each row, so the count of one covers this load alone.
        engine::LogCapture log;
        CharacterCatalogue loaded = CharacterCatalogue::Load(row.path);
        EXPECT_EQ(log.Count("CharacterCatalogue::"), 1) << row.path;
        EXPECT_TRUE(log.Contains(row.reason)) << row.path;
        EXPECT_TRUE(log.Contains("using the built-in catalogue"));
        EXPECT_TRUE(SameEntry(loaded.crankyNanu, CharacterCatalogue::Defaults().crankyNanu));
    }
}

// The prices must fit what the game pays out: every level must be reachable
// with the tokens that missions and goals give.
class CatalogueEconomy : public ProgressionTest {};

// Adds up what all missions and goals pay by reward type, then compares each character's total
// token price with that sum. A change to either the rewards or the prices can break it.
TEST_F(CatalogueEconomy, EveryLevelCanBeBoughtWithTheTokensObjectivesPay) {
    std::map<RewardType, long long> paid;
    for (auto* missions : {&LevelObjectiveData::NanuMissions(), &LevelObjectiveData::WonderNanuMissions()}) {
        // The map starts a missing reward type at zero, so a token that nothing pays would fail
        // the comparison below.
        for (const Mission& m : *missions) paid[m.rewardType] += m.rewardAmount;
    }
    for (auto* goals : {&LevelObjectiveData::NanuGoals(), &LevelObjectiveData::WonderNanuGoals()}) {
        for (const Goal& g : *goals) paid[g.prizeType] += g.prizeAmount;
    }
    const CharacterCatalogue c = CharacterCatalogue::Defaults();
    struct Row {
        const char* name;
        const CatalogueEntry* entry;
        RewardType token;
        int firstMissionReward;  // what the heroine's or pet's first mission of its kind pays
    };
    for (const Row& row : {Row{"Cranky Nanu", &c.crankyNanu, RewardType::CrankyNanuToken, 20},
                           Row{"Cranky Cat", &c.crankyCat, RewardType::BlackCatToken, 20},
                           Row{"Wonder Nanu", &c.wonderNanu, RewardType::WonderNanuToken, 1},
                           Row{"Duzo Raz", &c.duzoRaz, RewardType::DuzoRazToken, 1}}) {
        const auto& costs = row.entry->tokenUpgradeCosts;
        // Reaching maxLevel from level 1 takes maxLevel - 1 steps, so a character with five levels
        // adds up the first four prices. The 0LL start value makes the sum a long long.
        long long total = std::accumulate(costs.begin(), costs.begin() + (row.entry->maxLevel - 1), 0LL);
        EXPECT_LE(total, paid[row.token]) << row.name << ": the top level can never be bought";
        // Claiming one mission that pays this token must cover the first step, so its price may be
        // at most 20 for Cranky Nanu and the cat, and 1 for the other two.
        EXPECT_LE(costs.front(), row.firstMissionReward) << row.name << ": the first level-up should come early";
        // The last step is a real goal: the dearest of all.
        EXPECT_EQ(*std::max_element(costs.begin(), costs.end()), costs.back()) << row.name;
    }
    EXPECT_GE(c.crankyNanu.healthValues.front(), 60) << "a first run should last a minute";
}

}  // namespace
