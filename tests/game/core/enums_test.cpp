/*
 * Pins selected enum names, numbers and counts, so renaming or reordering a pinned value fails
 * here. It also checks that text or numbers matching no enumerator are refused.
 */
#include "game/core/enums.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Enums, NamesRoundTripAndNumbersStayFixed) {
    EXPECT_EQ(EnumName(GummyType::LargeSweetPurple), "LargeSweetPurple");
    EXPECT_EQ(static_cast<int>(GummyType::LargeSweetPurple), 8);
    EXPECT_EQ(ParseEnum<EnvironmentType>("Volcano"), EnvironmentType::Volcano);
    EXPECT_EQ(static_cast<int>(EnvironmentType::Volcano), 6);
    EXPECT_EQ(ParseEnum<Medals>("Diamond"), Medals::Diamond);
    EXPECT_EQ(ParseEnum<LetterType>("Z"), LetterType::Z);
    EXPECT_EQ(static_cast<int>(LetterType::Z), 25);
    EXPECT_EQ(EnumCount<ObstacleType>(), 6);
    EXPECT_EQ(EnumCount<MissionType>(), 12);
    EXPECT_EQ(EnumCount<RewardType>(), 8);
}

TEST(Enums, UnknownNamesAndNumbersAreRejected) {
    EXPECT_FALSE(ParseEnum<GroundType>("groundchunk").has_value()) << "names are case-sensitive";
    EXPECT_FALSE(ParseEnum<GroundType>("").has_value());
    // A cast can produce a value that no enumerator has, so IsDefined must catch it on both sides
    // of the range.
    EXPECT_FALSE(IsDefined(static_cast<DecalType>(3)));
    EXPECT_FALSE(IsDefined(static_cast<DecalType>(-1)));
    // A value without a name is given as its number in text.
    EXPECT_EQ(EnumName(static_cast<DecalType>(9)), "9");
}

}  // namespace
