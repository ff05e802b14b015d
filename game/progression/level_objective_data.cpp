/*
 * Holds the missions, goals and stages of both heroines as constant rows and turns them into lists
 * whose entries carry a save key. An accessor tests its list's loaded flag; if it is unset, an
 * Init function forwards to the instance's builder, which fills the list and sets the flag. City
 * selects Wonder Nanu's lists and every other environment Cranky Nanu's. Mission and stage keys
 * contain the row's index, so inserting or reordering rows ties existing keys to other objectives.
 */
#include "game/progression/level_objective_data.hpp"

#include <string>

#include "game/progression/character_data.hpp"

namespace {

// The description spells out the number that goal holds, so the two must be changed together.
struct MissionRow {
    const char* description;
    MissionType type;
    int goal;
    RewardType reward;
    int amount;
};

// The key part is separate from the title, so a title can be reworded without changing the key its
// prize is stored under.
struct GoalRow {
    Medals medal;
    const char* rankTitle;
    const char* keyPart;
    int objective;
    RewardType prize;
    int amount;
};

// The scores for one, two and three stars in a stage, in rising order.
struct StageRow {
    int one, two, three;
};

using M = MissionType;
using R = RewardType;

// The order matters twice: a heroine's currentMission is an index into this table, and the index
// is part of each mission's key. The first row gets "CNMission0Complete", the last
// "CNMission24Complete".
constexpr MissionRow kNanuMissions[] = {
    {"Collect 200 Sweets", M::CollectSweets, 200, R::CrankyNanuToken, 20},
    {"Collect 100 Small Blue Cakes", M::CollectSmallBlueCheesecakeGummies, 100, R::BlackCatToken, 20},
    {"Collect 50 Small Orange Cakes", M::CollectSmallOrangeCheesecakeGummies, 50, R::Coins, 10000},
    {"Collect 100 Gummy Bears", M::CollectGummyBears, 100, R::CrankyNanuToken, 30},
    {"Collect 100 Silver Coins", M::CollectSilverCoins, 100, R::BlackCatToken, 30},
    {"Collect 10 Gold Coins", M::CollectGoldCoins, 10, R::Coins, 15000},
    {"Collect 300 Sweets", M::CollectSweets, 300, R::CrankyNanuToken, 40},
    {"Collect 3 Health Powerups", M::CollectHealthPowerups, 3, R::BlackCatToken, 40},
    {"Collect 5 Powerups", M::CollectPowerups, 5, R::Coins, 20000},
    {"Collect 5 Giant Coins", M::CollectGiantCoins, 5, R::CrankyNanuToken, 50},
    {"Perform 10 Double Jumps", M::DoubleJumps, 10, R::BlackCatToken, 50},
    {"Collect 110 Silver Coins", M::CollectSilverCoins, 110, R::Coins, 25000},
    {"Collect 400 Sweets", M::CollectSweets, 400, R::CrankyNanuToken, 60},
    {"Collect 150 Small Blue Cakes", M::CollectSmallBlueCheesecakeGummies, 150, R::BlackCatToken, 60},
    {"Collect 70 Small Orange Cakes", M::CollectSmallOrangeCheesecakeGummies, 70, R::Coins, 30000},
    {"Collect 150 Gummy Bears", M::CollectGummyBears, 150, R::CrankyNanuToken, 70},
    {"Collect 115 Silver Coins", M::CollectSilverCoins, 115, R::BlackCatToken, 70},
    {"Collect 20 Gold Coins", M::CollectGoldCoins, 20, R::Coins, 40000},
    {"Collect 500 Sweets", M::CollectSweets, 500, R::CrankyNanuToken, 85},
    {"Collect 4 Health Powerups", M::CollectHealthPowerups, 4, R::BlackCatToken, 85},
    {"Collect 6 Powerups", M::CollectPowerups, 6, R::Coins, 50000},
    {"Collect 8 Giant Coins", M::CollectGiantCoins, 8, R::CrankyNanuToken, 100},
    {"Perform 15 Double Jumps", M::DoubleJumps, 15, R::BlackCatToken, 100},
    {"Collect 120 Silver Coins", M::CollectSilverCoins, 120, R::Coins, 70000},
    {"Collect 600 Sweets", M::CollectSweets, 600, R::Coins, 90000},
};

// The texts stand as the players know them, "Snall" included.
constexpr MissionRow kWonderNanuMissions[] = {
    {"Collect 1 Health Powerup", M::CollectHealthPowerups, 1, R::WonderNanuToken, 1},
    {"Destroy 20 Obstacles", M::DestroyObstacles, 20, R::DuzoRazToken, 1},
    {"Collect 5 Giant Coins", M::CollectGiantCoins, 5, R::Coins, 7500},
    {"Collect 200 Gummy Bears", M::CollectGummyBears, 200, R::Coins, 10000},
    {"Collect 10 Giant Cakes", M::CollectGiantGummies, 10, R::Coins, 12500},
    {"Collect 100 Silver Coins", M::CollectSilverCoins, 100, R::Coins, 15000},
    {"Collect 500 Sweets", M::CollectSweets, 500, R::WonderNanuToken, 10},
    {"Collect 100 Small Blue Cakes", M::CollectSmallBlueCheesecakeGummies, 100, R::DuzoRazToken, 10},
    {"Collect 90 Small Orange Cakes", M::CollectSmallOrangeCheesecakeGummies, 90, R::Coins, 17500},
    {"Destroy 30 Obstacles", M::DestroyObstacles, 30, R::Coins, 20000},
    {"Collect 10 Giant Coins", M::CollectGiantCoins, 10, R::Coins, 25000},
    {"Collect 250 Gummy Bears", M::CollectGummyBears, 250, R::Coins, 30000},
    {"Collect 15 Giant Cakes", M::CollectGiantGummies, 15, R::WonderNanuToken, 20},
    {"Collect 125 Silver Coins", M::CollectSilverCoins, 125, R::DuzoRazToken, 20},
    {"Collect 550 Sweets", M::CollectSweets, 550, R::Coins, 35000},
    {"Collect 120 Small Blue Cakes", M::CollectSmallBlueCheesecakeGummies, 120, R::Coins, 40000},
    {"Collect 100 Snall Orange Cakes", M::CollectSmallOrangeCheesecakeGummies, 100, R::Coins, 45000},
    {"Destroy 40 Obstacles", M::DestroyObstacles, 40, R::Coins, 50000},
    {"Collect 15 Giant Coins", M::CollectGiantCoins, 15, R::WonderNanuToken, 25},
    {"Collect 300 Gummy Bears", M::CollectGummyBears, 300, R::DuzoRazToken, 25},
    {"Collect 20 Giant Cakes", M::CollectGiantGummies, 20, R::Coins, 55000},
    {"Collect 150 Silver Coins", M::CollectSilverCoins, 150, R::Coins, 60000},
    {"Collect 600 Sweets", M::CollectSweets, 600, R::Coins, 65000},
    {"Collect 140 Small Blue Cakes", M::CollectSmallBlueCheesecakeGummies, 140, R::Coins, 75000},
    {"Collect 110 Small Orange Cakes", M::CollectSmallOrangeCheesecakeGummies, 110, R::Coins, 90000},
};

// CharacterRecord::CurrentMission clamps to kMissionCount - 1. A shorter table would be indexed
// past its end, and a longer one would have missions that are never reached.
static_assert(std::size(kNanuMissions) == CharacterRecord::kMissionCount);
static_assert(std::size(kWonderNanuMissions) == CharacterRecord::kMissionCount);

using G = Medals;

// The Diamond key part lacks its final "d": saved prizes are stored under it.
constexpr GoalRow kNanuGoals[] = {
    {G::Iron3, "Iron 3", "Iron3", 1000000, R::Coins, 10000},
    {G::Iron2, "Iron 2", "Iron2", 2000000, R::CrankyNanuToken, 10},
    {G::Iron1, "Iron 1", "Iron1", 4000000, R::BlackCatToken, 10},
    {G::Bronze4, "Bronze 4", "Bronze4", 6000000, R::Coins, 12500},
    {G::Bronze3, "Bronze 3", "Bronze3", 8000000, R::CrankyNanuToken, 30},
    {G::Bronze2, "Bronze 2", "Bronze2", 10000000, R::BlackCatToken, 30},
    {G::Bronze1, "Bronze 1", "Bronze1", 12000000, R::WonderNanuToken, 1},
    {G::Silver4, "Silver 4", "Silver4", 14000000, R::CrankyNanuToken, 70},
    {G::Silver3, "Silver 3", "Silver3", 16000000, R::DuzoRazToken, 1},
    {G::Silver2, "Silver 2", "Silver2", 18000000, R::BlackCatToken, 70},
    {G::Silver1, "Silver 1", "Silver1", 20000000, R::BlackCatToken, 100},
    {G::Gold4, "Gold 4", "Gold4", 22000000, R::CrankyNanuToken, 150},
    {G::Gold3, "Gold 3", "Gold3", 24000000, R::BlackCatToken, 170},
    {G::Gold2, "Gold 2", "Gold2", 26000000, R::CrankyNanuToken, 200},
    {G::Gold1, "Gold 1", "Gold1", 28000000, R::BlackCatToken, 200},
    {G::Diamond, "Diamond", "Diamon", 30000000, R::Coins, 100000},
};

// The key parts are the same as in kNanuGoals; the prefix keeps the prizes apart, as in
// "CNIron3Collected" and "WNIron3Collected". The objectives rise from row to row, here from
// 3,000,000 to 35,000,000.
constexpr GoalRow kWonderNanuGoals[] = {
    {G::Iron3, "Iron 3", "Iron3", 3000000, R::WonderNanuToken, 1},
    {G::Iron2, "Iron 2", "Iron2", 6000000, R::DuzoRazToken, 1},
    {G::Iron1, "Iron 1", "Iron1", 9000000, R::Coins, 50000},
    {G::Bronze4, "Bronze 4", "Bronze4", 11000000, R::CrankyNanuToken, 50},
    {G::Bronze3, "Bronze 3", "Bronze3", 13000000, R::WonderNanuToken, 4},
    {G::Bronze2, "Bronze 2", "Bronze2", 15000000, R::DuzoRazToken, 4},
    {G::Bronze1, "Bronze 1", "Bronze1", 17000000, R::Coins, 100000},
    {G::Silver4, "Silver 4", "Silver4", 19000000, R::WonderNanuToken, 10},
    {G::Silver3, "Silver 3", "Silver3", 21000000, R::DuzoRazToken, 10},
    {G::Silver2, "Silver 2", "Silver2", 23000000, R::Coins, 150000},
    {G::Silver1, "Silver 1", "Silver1", 25000000, R::WonderNanuToken, 20},
    {G::Gold4, "Gold 4", "Gold4", 27000000, R::DuzoRazToken, 20},
    {G::Gold3, "Gold 3", "Gold3", 29000000, R::CrankyNanuToken, 200},
    {G::Gold2, "Gold 2", "Gold2", 31000000, R::WonderNanuToken, 30},
    {G::Gold1, "Gold 1", "Gold1", 33000000, R::DuzoRazToken, 30},
    {G::Diamond, "Diamond", "Diamon", 35000000, R::Coins, 200000},
};

// The rows are in stage order, counted from 0. In stage 0, 500,000 points are the first threshold
// and 1,500,000 the third.
constexpr StageRow kNanuStages[] = {
    {500000, 1000000, 1500000},    {1000000, 1500000, 2000000},   {1000000, 1500000, 2000000},
    {3500000, 4000000, 4500000},   {4500000, 5000000, 5500000},   {5500000, 6000000, 6500000},
    {10500000, 11000000, 11500000}, {12000000, 12500000, 13000000}, {13000000, 13500000, 14000000},
    {13500000, 14500000, 15500000},
};

// Five stages against Cranky Nanu's ten, so a stage index has to be checked against the size of
// the list it is used on.
constexpr StageRow kWonderNanuStages[] = {
    {6000000, 6500000, 7000000},    {6500000, 7000000, 7500000},    {8000000, 8500000, 9000000},
    {11000000, 12000000, 13000000}, {13500000, 14500000, 15500000},
};

// The tables never grow after they are built: pointers into them must stay valid.
template <size_t N>
void BuildMissions(std::vector<Mission>& table, const char* prefix, const MissionRow (&rows)[N]) {
    // Clearing first means that a second build replaces the entries instead of appending them. It
    // also invalidates pointers to the old entries.
    table.clear();
    // Room for all N entries is made at once, so emplace_back never moves the ones already built.
    table.reserve(N);
    for (size_t i = 0; i < N; ++i) {
        const MissionRow& r = rows[i];
        table.emplace_back(std::string(prefix) + "Mission" + std::to_string(i) + "Complete", r.description, r.type,
                           r.goal, r.reward, r.amount);
    }
}

// The key comes from the medal and not from the index, so a new rank can be inserted without
// shifting the others' keys. Cranky Nanu's last goal gets "CNDiamonCollected".
template <size_t N>
void BuildGoals(std::vector<Goal>& table, const char* prefix, const GoalRow (&rows)[N]) {
    table.clear();
    table.reserve(N);
    for (const GoalRow& r : rows) {
        table.emplace_back(std::string(prefix) + r.keyPart + "Collected", r.medal, r.rankTitle, r.objective, r.prize,
                           r.amount);
    }
}

// Builds keys by index, from "CNStage0ScoreAchieved" to "CNStage9ScoreAchieved" for Cranky Nanu
// and up to "WNStage4ScoreAchieved" for Wonder Nanu.
template <size_t N>
void BuildStages(std::vector<Stage>& table, const char* prefix, const StageRow (&rows)[N]) {
    table.clear();
    table.reserve(N);
    for (size_t i = 0; i < N; ++i) {
        table.emplace_back(std::string(prefix) + "Stage" + std::to_string(i) + "ScoreAchieved", rows[i].one,
                           rows[i].two, rows[i].three);
    }
}

}  // namespace

// Returns the shared list itself and not a copy, so a change made through the reference is seen by
// every later caller. The first call also fills characterMissionArrays for the Park.
std::vector<Mission>& LevelObjectiveData::NanuMissions() {
    if (!nanuMissionsLoaded) InitNanuMissions();
    return nanuMissions;
}
std::vector<Goal>& LevelObjectiveData::NanuGoals() {
    if (!nanuGoalsLoaded) InitCrankyNanuGoals();
    return nanuGoals;
}
std::vector<Stage>& LevelObjectiveData::NanuStages() {
    if (!nanuStagesLoaded) InitNanuStages();
    return nanuStages;
}
// Each list has its own flag, so asking for these missions does not build the goals or stages.
std::vector<Mission>& LevelObjectiveData::WonderNanuMissions() {
    if (!wonderNanuMissionsLoaded) InitWonderNanuMissions();
    return wonderNanuMissions;
}
std::vector<Goal>& LevelObjectiveData::WonderNanuGoals() {
    if (!wonderNanuGoalsLoaded) InitWonderNanuGoals();
    return wonderNanuGoals;
}
std::vector<Stage>& LevelObjectiveData::WonderNanuStages() {
    if (!wonderNanuStagesLoaded) InitWonderNanuStages();
    return wonderNanuStages;
}

// The choice matches CharacterData::GetCharacterFromEnvironment, so a heroine and her missions
// belong together for the same environment.
std::vector<Mission>& LevelObjectiveData::MissionsFor(EnvironmentType env) {
    return env == EnvironmentType::City ? WonderNanuMissions() : NanuMissions();
}
std::vector<Goal>& LevelObjectiveData::GoalsFor(EnvironmentType env) {
    return env == EnvironmentType::City ? WonderNanuGoals() : NanuGoals();
}
std::vector<Stage>& LevelObjectiveData::StagesFor(EnvironmentType env) {
    return env == EnvironmentType::City ? WonderNanuStages() : NanuStages();
}

// Reads the constant rows directly, so it builds no list and sets no loaded flag. The result is a
// fresh copy in stage order; its first entry for the Park is {500000, 1000000, 1500000}.
std::vector<std::array<int, 3>> LevelObjectiveData::StarThresholdsFor(EnvironmentType env) {
    std::vector<std::array<int, 3>> out;
    // Generic because the two tables have different lengths and therefore different array types.
    // Taking them by reference keeps the length that the range-for needs.
    auto add = [&](const auto& rows) {
        for (const StageRow& row : rows) out.push_back({row.one, row.two, row.three});
    };
    if (env == EnvironmentType::City) add(kWonderNanuStages);
    else add(kNanuStages);
    return out;
}

// None of these six functions tests the loaded flag, so a direct call builds the list again and
// invalidates pointers to its entries. The accessors call them only while the flag is unset.
void LevelObjectiveData::InitNanuMissions() { Instance().InitNanuMissionsNonStatic(); }
void LevelObjectiveData::InitCrankyNanuGoals() { Instance().InitCrankyNanuGoalsNonStatic(); }
void LevelObjectiveData::InitNanuStages() { Instance().InitNanuStagesNonStatic(); }
void LevelObjectiveData::InitWonderNanuMissions() { Instance().InitWonderNanuMissionsNonStatic(); }
void LevelObjectiveData::InitWonderNanuGoals() { Instance().InitWonderNanuGoalsNonStatic(); }
void LevelObjectiveData::InitWonderNanuStages() { Instance().InitWonderNanuStagesNonStatic(); }

void LevelObjectiveData::InitNanuMissionsNonStatic() {
    BuildMissions(nanuMissions, "CN", kNanuMissions);
    // The map holds the address of the list, not of its entries, so it stays correct when the list
    // is rebuilt. Before the first build there is no Park entry.
    characterMissionArrays[EnvironmentType::Park] = &nanuMissions;
    // Set last, so that if building throws, the next access tries again.
    nanuMissionsLoaded = true;
}

// Goals are reached through GoalsFor or their accessor only; unlike the missions, they are not
// entered in characterMissionArrays.
void LevelObjectiveData::InitCrankyNanuGoalsNonStatic() {
    BuildGoals(nanuGoals, "CN", kNanuGoals);
    nanuGoalsLoaded = true;
}

void LevelObjectiveData::InitNanuStagesNonStatic() {
    BuildStages(nanuStages, "CN", kNanuStages);
    nanuStagesLoaded = true;
}

// The prefix and the map entry must both be Wonder Nanu's. With "CN" her missions would share keys
// with Cranky Nanu's, since both are numbered 0 to 24.
void LevelObjectiveData::InitWonderNanuMissionsNonStatic() {
    BuildMissions(wonderNanuMissions, "WN", kWonderNanuMissions);
    characterMissionArrays[EnvironmentType::City] = &wonderNanuMissions;
    wonderNanuMissionsLoaded = true;
}

void LevelObjectiveData::InitWonderNanuGoalsNonStatic() {
    BuildGoals(wonderNanuGoals, "WN", kWonderNanuGoals);
    wonderNanuGoalsLoaded = true;
}

// The same index in both stage lists gives two different keys, "CNStage0ScoreAchieved" and
// "WNStage0ScoreAchieved", because of the prefix.
void LevelObjectiveData::InitWonderNanuStagesNonStatic() {
    BuildStages(wonderNanuStages, "WN", kWonderNanuStages);
    wonderNanuStagesLoaded = true;
}

// Returns to the state before the first access, so that the next accessor call builds its list
// anew. References to entries obtained earlier are invalid afterwards.
void LevelObjectiveData::ResetTablesForTests() {
    nanuMissions.clear();
    nanuGoals.clear();
    nanuStages.clear();
    wonderNanuMissions.clear();
    wonderNanuGoals.clear();
    wonderNanuStages.clear();
    characterMissionArrays.clear();
    // The flags must be reset together with the lists: with a flag still set, its accessor would
    // return the emptied list.
    nanuMissionsLoaded = nanuGoalsLoaded = nanuStagesLoaded = false;
    wonderNanuMissionsLoaded = wonderNanuGoalsLoaded = wonderNanuStagesLoaded = false;
}
