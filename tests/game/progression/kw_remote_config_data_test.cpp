#include "game/progression/kw_remote_config_data.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/online/kw_analytics.hpp"
#include "test_support.hpp"

namespace {

class RemoteConfigTest : public testing_support::HeadlessTest {};

TEST_F(RemoteConfigTest, DefaultsPutTheJumpButtonRightWithOutlinesAndPeriodsOfTwo) {
    auto& config = KWRemoteConfigData::Instance();
    EXPECT_FALSE(config.JumpButtonLeftOrRight());
    EXPECT_TRUE(config.OutlineObstacles());
    EXPECT_TRUE(config.OutlineCollectables());
    EXPECT_TRUE(config.CanActivateDevMode());
    EXPECT_EQ(config.FirstOpenInterstitialShown(), 2);
    EXPECT_EQ(config.DeathsBetweenInterstitials(), 2);
    EXPECT_EQ(config.RewardedVideoCooldown(), 2);
    EXPECT_EQ(config.NumberOfTutorialStages(), 5);
    EXPECT_EQ(config.ConfigKeys().at(4), "JumpButtonLeftOrRight");
}

TEST_F(RemoteConfigTest, AnOverrideFileReplacesValuesAndIntegersKeepTheirLow32Bits) {
    ASSERT_TRUE(engine::Files::WriteTextAtomic(
        engine::Files::UserDataPath("remote_config.json"),
        R"({"JumpButtonLeftOrRight": true, "DeathsBetweenInterstitials": 4294967299, "OutlineObstacles": false})"));
    auto& config = KWRemoteConfigData::Instance();
    KWAnalytics::Create(config);
    EXPECT_TRUE(config.JumpButtonLeftOrRight());
    EXPECT_FALSE(config.OutlineObstacles());
    EXPECT_EQ(config.DeathsBetweenInterstitials(), 3) << "2^32 + 3 cut to 32 bits";
    EXPECT_EQ(config.RewardedVideoCooldown(), 2) << "keys not in the file keep their defaults";
}

TEST_F(RemoteConfigTest, ABrokenOverrideFileIsLoggedAndTheDefaultsStay) {
    ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"), "{not json"));
    engine::LogCapture log;
    auto& config = KWRemoteConfigData::Instance();
    KWAnalytics::Create(config);
    EXPECT_EQ(log.Count("remote_config.json"), 1);
    EXPECT_FALSE(config.JumpButtonLeftOrRight());
}

}  // namespace
