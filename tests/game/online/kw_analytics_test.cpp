/*
 * Checks the event log and the ready queue of KWAnalytics. One test creates the service, logs
 * events and reads the log file back as text. The other queues an action before creation and adds
 * another after it, counting the runs.
 */
#include "game/online/kw_analytics.hpp"

#include <gtest/gtest.h>

#include "engine/platform/files.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "test_support.hpp"

namespace {

class AnalyticsTest : public testing_support::HeadlessTest {};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithOrderedParameters) {
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    // Stage is passed as an int and comes out bare as 0, while Score is a string and comes out
    // quoted as "1200".
    KWAnalytics::LogEvent("LevelCompleted", {{"Level", std::string("ParkEndless")},
                                             {"Stage", 0},
                                             {"Score", std::string("1200")},
                                             {"TimePlayed", std::string("3.5")}});
    KWAnalytics::LogEvent("Tutorial", "Step", std::string("Jump \"quoted\""));
    auto text = engine::Files::ReadText(KWAnalytics::LogPath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(R"({"event":"LevelCompleted","params":[{"name":"Level","value":"ParkEndless"},)"
                         R"({"name":"Stage","value":0},{"name":"Score","value":"1200"},)"
                         R"({"name":"TimePlayed","value":"3.5"}]})"),
              std::string::npos)
        << *text;
    EXPECT_NE(text->find(R"("value":"Jump \"quoted\"")"), std::string::npos) << "values are escaped";
}

TEST_F(AnalyticsTest, ActionsWaitingForTheServiceRunOnceItIsCreated) {
    int ran = 0;
    KWAnalytics::RunWhenReady([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    // The queued action must not run again here, so the count stays 1 after two creations.
    KWAnalytics::Create(KWRemoteConfigData::Instance());  // a second creation is accepted
    EXPECT_EQ(ran, 1);
    KWAnalytics::RunWhenReady([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

}  // namespace
