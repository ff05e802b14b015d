/*
 * Checks the remote values: their defaults, and how an override file in the user data folder
 * changes them. Apart from the defaults test, each test puts something at the path of
 * remote_config.json, opens a log capture and then passes the config singleton to
 * KWAnalytics::Create, after which the overrides show in the getters. The file must be in place
 * before that call. What cannot be used is logged and leaves the defaults standing.
 */
#include "game/progression/kw_remote_config_data.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/online/kw_analytics.hpp"
#include "test_support.hpp"

namespace {

class RemoteConfigTest : public testing_support::HeadlessTest {};

TEST_F(RemoteConfigTest, DefaultsPutTheJumpButtonRightWithOutlinesAndPeriodsOfTwo) {
    // Read without calling KWAnalytics::Create, so these are the built-in values with no override
    // applied.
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

TEST_F(RemoteConfigTest, AnOverrideFileReplacesValuesAndAnIntegerPast32BitsKeepsItsDefault) {
    ASSERT_TRUE(engine::Files::WriteTextAtomic(
        engine::Files::UserDataPath("remote_config.json"),
        R"({"JumpButtonLeftOrRight": true, "DeathsBetweenInterstitials": 4294967299, "OutlineObstacles": false,
            "FirstOpenInterstitialShown": -1})"));
    engine::LogCapture log;
    auto& config = KWRemoteConfigData::Instance();
    KWAnalytics::Create(config);
    EXPECT_TRUE(config.JumpButtonLeftOrRight());
    EXPECT_FALSE(config.OutlineObstacles());
    // A negative number that fits 32 bits is taken as it stands; only the type and the width are
    // checked.
    EXPECT_EQ(config.FirstOpenInterstitialShown(), -1);
    // Cut to its low 32 bits it would read 3 (and 2^32 would switch interstitials off).
    EXPECT_EQ(config.DeathsBetweenInterstitials(), 2);
    EXPECT_EQ(log.Count("DeathsBetweenInterstitials = 4294967299 is past the 32-bit range"), 1);
    EXPECT_EQ(config.RewardedVideoCooldown(), 2) << "keys not in the file keep their defaults";
}

// Each case spoils the file in one way: a value of the wrong type, a number too wide, an unknown
// key, a root that is not an object, or text the parser refuses.
TEST_F(RemoteConfigTest, AValueUnfitForItsKeyKeepsTheDefaultWithOneLineNamingIt) {
    struct Case {
        const char* file;
        const char* logged;  // a fragment of the one line
    };
    // 1e300 fits a double, so it parses and is refused as no whole number, but 1e400 overflows a
    // double and fails the whole parse. Both 4294967296 and its negative have zero in their low 32
    // bits, so cutting them would read as 0. 18446744073709551615 is the largest unsigned 64-bit
    // value and would turn into -1 if read as signed.
    const Case cases[] = {
        {R"({"DeathsBetweenInterstitials": 1e300})", "DeathsBetweenInterstitials = 1e+300 is not a whole number"},
        {R"({"DeathsBetweenInterstitials": "0"})", R"(DeathsBetweenInterstitials = "0" is not a whole number)"},
        {R"({"DeathsBetweenInterstitials": 2.5})", "DeathsBetweenInterstitials = 2.5 is not a whole number"},
        {R"({"DeathsBetweenInterstitials": 4294967296})", "is past the 32-bit range"},
        {R"({"DeathsBetweenInterstitials": -4294967296})", "is past the 32-bit range"},
        {R"({"DeathsBetweenInterstitials": 18446744073709551615})", "is past the 32-bit range"},
        {R"({"DeathsBetweenInterstitials": null})", "DeathsBetweenInterstitials = null is not a whole number"},
        {R"({"DeathsBetweenInterstitials": [1]})", "DeathsBetweenInterstitials = [1] is not a whole number"},
        {R"({"DeathsBetweenInterstitials": {}})", "DeathsBetweenInterstitials = {} is not a whole number"},
        {R"({"OutlineObstacles": 0})", "OutlineObstacles = 0 is not true or false"},
        {R"({"OutlineObstacles": "false"})", "OutlineObstacles = \"false\" is not true or false"},
        {R"({"Outline": true})", "no remote value is called \"Outline\""},
        {"1e400", "is not valid JSON"},
        {"[1, 2]", "holds array, not a JSON object"},
        {R"({"DeathsBetweenInterstitials": 1e400})", "number overflow"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"), c.file));
        // Opened inside the loop so that the counts below belong to this case alone.
        engine::LogCapture log;
        auto& config = KWRemoteConfigData::Instance();
        KWAnalytics::Create(config);
        // Both keys are checked for every case, so a bad value for one cannot disturb the other
        // unseen.
        EXPECT_EQ(config.DeathsBetweenInterstitials(), 2) << c.file;
        EXPECT_TRUE(config.OutlineObstacles()) << c.file;
        EXPECT_EQ(log.Count("remote_config.json"), 1) << c.file;
        EXPECT_EQ(log.Count(c.logged), 1) << c.file << " logged: " << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

TEST_F(RemoteConfigTest, AnOverrideFileThatIsNoFileSaysWhat) {
    const std::string path = engine::Files::UserDataPath("remote_config.json");
    // A directory at the path exists but cannot be read as text, which needs a different message
    // from invalid JSON.
    std::filesystem::create_directory(path);
    engine::LogCapture log;
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    EXPECT_EQ(log.Count("remote_config.json cannot be read (it is a directory, not a file)"), 1);
    // The path must be free first, since creating a link over an existing entry fails.
    std::filesystem::remove(path);
    // The link's target is never created, so the link exists while the file behind it does not.
    std::filesystem::create_symlink(path + ".gone", path);
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    EXPECT_EQ(log.Count("remote_config.json cannot be read (it is a link to nothing)"), 1);
}

// Broken syntax spoils the file as a whole, so no value is taken from it.
TEST_F(RemoteConfigTest, ABrokenOverrideFileIsLoggedAndTheDefaultsStay) {
    ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"), "{not json"));
    engine::LogCapture log;
    auto& config = KWRemoteConfigData::Instance();
    KWAnalytics::Create(config);
    EXPECT_EQ(log.Count("remote_config.json"), 1);
    EXPECT_FALSE(config.JumpButtonLeftOrRight());
}

}  // namespace
