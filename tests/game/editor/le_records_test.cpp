// The editor's records: setters, clamps, refusals, broadcasts and the sweet-run
// points, and the file form they write.
#include "game/editor/le_records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/level/level_file_parser.hpp"

namespace {

// Checks the rules the records keep on their own, without opening the editor. Values go in through
// setters or a file record and are read back through getters, the computed sweet positions or the
// JSON text, so that what is held in memory and what is written are seen to agree. NaN and
// infinity stand for input that a setter must turn down.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The sizes are asserted first, since the loop indexes both lists by the wanted length. The
// tolerance of 0.001 matches expected values written to three decimals.
void ExpectPoints(const std::vector<engine::Vec2>& got, const std::vector<engine::Vec2>& want, const char* label) {
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << label << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << label << " point " << i;
    }
}

// Sweets stand 0.4 apart times the spacing, so a spacing of 2 gives 1, 1.8 and 2.6. With a curve
// of 2 the points a third and two thirds along rise by 0.889, which fits 2 x 1/3 x 2/3 x 2, and
// both ends stay at the start height. A single sweet stays at the start, whatever its spacing and
// curve.
TEST(LERecords, SweetRunPointsFollowTheRowOrTheArc) {
    struct Case {
        const char* label;
        int amount;
        float spacing, curve;
        std::vector<engine::Vec2> points;
    };
    const Case cases[] = {
        {"straight", 4, 1, 0, {{1, 2}, {1.4f, 2}, {1.8f, 2}, {2.2f, 2}}},
        {"arc", 4, 1, 2, {{1, 2}, {1.4f, 2.889f}, {1.8f, 2.889f}, {2.2f, 2}}},
        {"one sweet", 1, 3, 5, {{1, 2}}},
        {"double spacing", 3, 2, 0, {{1, 2}, {1.8f, 2}, {2.6f, 2}}},
    };
    for (const Case& c : cases) {
        LEGummyData run;
        run.SetStartPosition({1, 2});
        run.SetAmount(c.amount);
        run.SetSpacingMultiplier(c.spacing);
        run.SetCurveHeight(c.curve);
        ExpectPoints(run.GummyBearPositions(), c.points, c.label);
    }
}

TEST(LERecords, SettersClampAndRefuseWhatTheFileCannotHold) {
    LEGummyData run;
    EXPECT_EQ(run.GetAmount(), 4);
    run.SetAmount(-3);
    EXPECT_EQ(run.GetAmount(), 1);
    run.SetAmount(1000000);
    EXPECT_EQ(run.GetAmount(), kMaxGummiesPerRun);
    // Finite values out of range are pulled to the nearest limit, here 0.1, while non-finite ones
    // are refused and leave the old value standing.
    run.SetSpacingMultiplier(0);
    EXPECT_FLOAT_EQ(run.GetSpacingMultiplier(), 0.1f);
    EXPECT_FALSE(run.SetSpacingMultiplier(kNaN));
    EXPECT_FALSE(run.SetCurveHeight(kInf));
    EXPECT_FALSE(run.SetStartPosition({kNaN, 0}));
    EXPECT_FLOAT_EQ(run.GetSpacingMultiplier(), 0.1f);

    LEObstacleData obstacle;
    EXPECT_FALSE(obstacle.SetStartRotation(kNaN));
    // 99 is no obstacle type, so the setter returns false and the type remains Jump.
    EXPECT_FALSE(obstacle.SetType(static_cast<ObstacleType>(99)));
    EXPECT_EQ(obstacle.GetType(), ObstacleType::Jump);
    EXPECT_TRUE(obstacle.SetStartPosition({1.234f, -0.125f}));
    // One rounding rule: two decimals, halves away from zero, as the file holds it.
    EXPECT_FLOAT_EQ(obstacle.GetStartPosition().x, 1.23f);
    EXPECT_FLOAT_EQ(obstacle.GetStartPosition().y, -0.13f);
    EXPECT_EQ(LevelJson::Vector2ToJSON(obstacle.GetStartPosition()), "1.23,-0.13");
}

TEST(LERecords, TheRoundingRuleOfPositions) {
    struct Case {
        float value;
        const char* text;
    };
    // The float nearest 1.005 lies slightly below it and must still give 1.01, so plain rounding
    // of the stored value is not enough. -0.004 must lose its minus sign along with its digits.
    const Case cases[] = {{0.125f, "0.13"}, {-0.125f, "-0.13"}, {1.005f, "1.01"}, {-0.004f, "0.00"},
                          {2.5f, "2.50"},   {-7.999f, "-8.00"}, {0, "0.00"},      {123.456f, "123.46"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelJson::Vector2ToJSON({c.value, 0}), std::string(c.text) + ",0.00") << c.value;
    }
}

TEST(LERecords, ATileWritesWhatItWasReadFromAndCopiesKeepEveryField) {
    TileFileRecord record;
    record.Name = "T";
    record.Ground.push_back({GroundType::PlatformLong, {1.5f, -0.6f}, 12.5f});
    record.Decals.push_back({DecalType::FinishFlag, {9, 0}, 0});
    // The spacing has more than two decimals on purpose: the copy below must return it unrounded,
    // unlike a position.
    record.Gummies.push_back({GummyType::GoldCoin, {2, 1}, 5, 1.0833333f, 0.75f});
    record.Obstacles.push_back({ObstacleType::SlideLong, {4, 1}, 90});
    record.Powerups.push_back({PowerupType::Magnet, {6, 2}});
    record.Letters.push_back({LetterType::Q, {7, 2}});
    LETileData tile(record);
    EXPECT_EQ(tile.ConstructJSONString(), LevelJson::TileJSONString(record));
    LEGummyData copy(*tile.thisTileGummyBears[0]);
    EXPECT_EQ(copy.GetAmount(), 5);
    EXPECT_FLOAT_EQ(copy.GetSpacingMultiplier(), 1.0833333f);
    EXPECT_FLOAT_EQ(copy.GetCurveHeight(), 0.75f);
    EXPECT_EQ(copy.GummyBearPositions(), tile.thisTileGummyBears[0]->GummyBearPositions());
    // Subscribers are not copied with the fields, so the copy starts with no instances listening
    // to it.
    EXPECT_TRUE(copy.subscribedGummyBearInstances.empty());

    // Created and removed items reach the file form.
    tile.CreateNewLetter(tile.thisTileLetters[0].get());
    EXPECT_EQ(tile.ToFileRecord().Letters.size(), 2u);
    tile.RemoveGround(tile.thisTileGround[0].get());
    EXPECT_TRUE(tile.ToFileRecord().Ground.empty());
    LEGroundData stranger;
    tile.RemoveGround(&stranger);  // not the tile's: nothing happens
    // The six items gained a letter and lost a ground, which makes six again. Removing the
    // stranger took nothing away.
    EXPECT_EQ(tile.ItemCount(), 6);
}

TEST(LERecords, ANewSegmentIsStageOne) {
    LESegmentData segment;
    EXPECT_EQ(segment.stageNumber, 1);
    EXPECT_EQ(segment.ToFileRecord().StageNumber, 1);
}

}  // namespace
