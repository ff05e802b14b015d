// A flawless run's score on a stage, from a laid-out row of pickups: the
// heroines' abilities and their pets as the run would use them.
#include "game/level/stage_score.hpp"

#include <gtest/gtest.h>

namespace {

using StageScore::Layout;
using StageScore::PlacedPickup;

PlacedPickup Sweet(GummyType type, float x, float y = 0.6f, bool reachable = true) {
    PlacedPickup p;
    p.gummy = type;
    p.position = {x, y};
    p.radius = 0.2f;
    p.reachable = reachable;
    return p;
}

Layout StageLayout(EnvironmentType environment, std::vector<PlacedPickup> pickups, float endX = 200) {
    Layout layout;
    layout.environment = environment;
    layout.pickups = std::move(pickups);
    layout.endX = endX;
    return layout;
}

const CharacterCatalogue kCatalogue = CharacterCatalogue::Defaults();

TEST(StageScore, FrenzyMultipliesAndPullsInWhatComesInItsSevenSeconds) {
    // 175 gummy bears start Frenzy at x 17.4; it runs 24.5 units and pulls 6.5
    // ahead, so the unreachable orange at 30 is hers too; the one at 60 is not.
    std::vector<PlacedPickup> pickups;
    for (int i = 0; i < 175; ++i) pickups.push_back(Sweet(GummyType::GummyBear, 0.1f * static_cast<float>(i)));
    for (int i = 0; i < 10; ++i) pickups.push_back(Sweet(GummyType::OrangeCheesecake, 20.0f + 0.4f * static_cast<float>(i)));
    pickups.push_back(Sweet(GummyType::OrangeCheesecake, 30.0f, 3.0f, false));
    pickups.push_back(Sweet(GummyType::OrangeCheesecake, 60.0f, 3.0f, false));
    Layout layout = StageLayout(EnvironmentType::Park, pickups);
    EXPECT_EQ(StageScore::Score(layout, kCatalogue, 1, 1).best, 1750000 + 11 * 55000);
    EXPECT_EQ(StageScore::Score(layout, kCatalogue, 5, 5).best, 1750000 + 11 * 75000);
}

TEST(StageScore, TheCatMakesAFishOfTheNearestBearInItsRangeEveryEightSeconds) {
    // At 8 s she is at x 26 and the cat at 26.4: the first bear 4.5 to 9 ahead of
    // it, at 31, becomes a fish; at 16 s (x 54) the bear at 60 does.
    std::vector<PlacedPickup> pickups = {Sweet(GummyType::GummyBear, 30.0f), Sweet(GummyType::GummyBear, 31.0f),
                                         Sweet(GummyType::GummyBear, 32.0f), Sweet(GummyType::GummyBear, 60.0f)};
    Layout layout = StageLayout(EnvironmentType::Park, pickups, 70);
    EXPECT_EQ(StageScore::Score(layout, kCatalogue, 1, 1).best, 2 * 10000 + 2 * 70400);
    EXPECT_EQ(StageScore::Score(layout, kCatalogue, 1, 5).best, 2 * 10000 + 2 * 96000);
    // A fish out of her reach is lost.
    pickups[1].reachable = false;
    EXPECT_EQ(StageScore::Score(StageLayout(EnvironmentType::Park, pickups, 70), kCatalogue, 1, 1).best, 2 * 10000 + 70400);
}

TEST(StageScore, WonderNanuEarnsHerFlightBonusInFlightAndTheRobotsAlways) {
    // She flies from x -2 to 33 and again from 131 to 166; in flight a low sweet
    // is hers even where no jump reaches it, a high one is not.
    std::vector<PlacedPickup> pickups = {Sweet(GummyType::GummyBear, 10.0f),
                                         Sweet(GummyType::GummyBear, 12.0f, 1.0f, false),
                                         Sweet(GummyType::GummyBear, 14.0f, 5.0f, false),
                                         Sweet(GummyType::GummyBear, 50.0f), Sweet(GummyType::SilverCoin, 51.0f),
                                         Sweet(GummyType::GummyBear, 140.0f)};
    Layout layout = StageLayout(EnvironmentType::City, pickups);
    // The robot's missile bears come on top, the same with or without these sweets.
    auto sweets = [&](int level) {
        return StageScore::Score(layout, kCatalogue, level, level).best -
               StageScore::Score(StageLayout(EnvironmentType::City, {}), kCatalogue, level, level).best;
    };
    const int flying1 = 10000 + 3740 + 2400, running1 = 10000 + 3740;
    EXPECT_EQ(sweets(1), 3 * flying1 + running1 + 5000);
    const int flying7 = 10000 + 5780 + 7800, running7 = 10000 + 5780;
    EXPECT_EQ(sweets(7), 3 * flying7 + running7 + 5000);
}

TEST(StageScore, EachOfTheRobotsMissilesLeavesAtLeastTwoGummyBears) {
    // The first volley's missiles burst 3.4 ahead of her in flight, from 0.63 s on,
    // one every 0.333 s: ten of them before the level ends at x 20.
    Layout layout = StageLayout(EnvironmentType::City, {}, 20);
    EXPECT_EQ(StageScore::Score(layout, kCatalogue, 1, 1).best, 10 * 2 * (10000 + 3740 + 2400));
    EXPECT_EQ(StageScore::Score(layout, kCatalogue, 7, 7).best, 10 * 2 * (10000 + 5780 + 7800));
}

TEST(StageScore, TheRunLastsTillTheLevelEndAndEnergyPickupsLengthenIt) {
    PlacedPickup energy;
    energy.kind = PlacedPickup::Kind::Powerup;
    energy.powerup = PowerupType::Energy;
    energy.position = {20, 1};
    energy.reachable = true;
    StageScore::Result result = StageScore::Score(StageLayout(EnvironmentType::Park, {energy}, 348), kCatalogue, 1, 1);
    EXPECT_FLOAT_EQ(result.seconds, 100.0f);
    EXPECT_FLOAT_EQ(result.energy, 110.0f);
    EXPECT_TRUE(result.EnergyLasts());
    EXPECT_FALSE(StageScore::Score(StageLayout(EnvironmentType::Park, {}, 348), kCatalogue, 1, 1).EnergyLasts());
}

}  // namespace
