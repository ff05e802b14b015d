// The built-in player proves the content: it plays the shipped levels through
// the real program, as a person pressing jump and slide would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/files.hpp"
#include "test_support.hpp"

namespace {

// The summary line of a headless autoplay launch; null if the program failed.
nlohmann::json LaunchSummary(const std::string& args) {
    std::string command = std::string(CRANKY_GAME_BINARY) + " --headless --autoplay --summary " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return nlohmann::json::parse(out, nullptr, false);
}

nlohmann::json RunSummary(const std::string& args) { return LaunchSummary("--scene MainScene " + args); }

TEST(AutoplayFirstLaunch, ANewPlayerAnswersTheConsentFormPlaysTheTutorialAndLandsInTheMainScene) {
    testing_support::TempDir data;
    auto first = LaunchSummary("--frames 6000 --data " + data.path());
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["scene"], "MainScene") << first.dump();
    EXPECT_EQ(first["mode"], "Stages") << "the first stage's pre-game screen is waiting";
    std::string analytics = engine::Files::ReadText(data.File("analytics.jsonl")).value_or("");
    EXPECT_NE(analytics.find(R"("Stage","value":"Started")"), std::string::npos);
    EXPECT_NE(analytics.find(R"("Stage","value":"Completed")"), std::string::npos);

    // Within the 300 frames a fresh folder spends reaching the tutorial, this one is in the main scene.
    auto second = LaunchSummary("--frames 300 --data " + data.path());
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["scene"], "MainScene");
    EXPECT_EQ(second["mode"], "None") << "no tutorial hand-over on a later launch";
}

TEST(AutoplayEndless, AMinuteInTheParkIsOneScoringRunAndRepeatsExactly) {
    testing_support::TempDir a, b;
    auto first = RunSummary("--start endless --env Park --frames 7200 --seed 3 --data " + a.path());
    auto second = RunSummary("--start endless --env Park --frames 7200 --seed 3 --data " + b.path());
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["runs"], 1);
    EXPECT_GT(first["score"].get<int>(), 0);
    EXPECT_GT(first["coins"].get<int>(), 0);
    EXPECT_GE(first["tilesPassed"].get<int>(), 15);
    EXPECT_EQ(first["wallet"], first["coins"]) << "a fresh wallet holds this run's coins";
    EXPECT_EQ(first.dump(), second.dump()) << "the same seed and input give the same run";
}

TEST(AutoplayEndless, TheWalletCarriesOverToTheNextLaunch) {
    testing_support::TempDir data;
    auto first = RunSummary("--start endless --env City --frames 3600 --data " + data.path());
    auto second = RunSummary("--start endless --env City --frames 3600 --data " + data.path());
    ASSERT_TRUE(first.is_object() && second.is_object());
    EXPECT_EQ(first["character"], "Wonder Nanu");
    EXPECT_EQ(first["pet"], "Duzo Raz");
    EXPECT_GT(first["coins"].get<int>(), 0);
    EXPECT_EQ(second["wallet"].get<int>(), first["wallet"].get<int>() + second["coins"].get<int>());
}

// Every stage is played to its end by the built-in player, with the heroine and
// pet at level 1 and at their top level: the first stages of each map must earn a
// star at level 1 (a new player passes them), every stage at the top level.
struct StageCase {
    const char* env;
    int stage;
    const char* level;  // "1" or "top"
    int leastStars;
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.env << " stage " << c.stage; }

class AutoplayStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(AutoplayStages, ReachesTheEndAndEarnsItsStars) {
    testing_support::TempDir data;
    const auto& c = GetParam();
    auto summary = RunSummary("--start stages:" + std::to_string(c.stage) + " --env " + c.env + " --level " + c.level +
                              " --frames 13000 --data " + data.path());
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["stagesCompleted"], 1) << summary.dump();
    EXPECT_GE(summary["stageStars"].get<int>(), c.leastStars) << summary.dump();
}

std::vector<StageCase> EveryStageAtBothLevels() {
    std::vector<StageCase> cases;
    for (auto [env, stages, passedAtLevelOne] : {std::tuple{"Park", 10, 5}, std::tuple{"City", 5, 2}}) {
        for (int n = 1; n <= stages; ++n) {
            cases.push_back({env, n, "1", n <= passedAtLevelOne ? 1 : 0});
            cases.push_back({env, n, "top", 1});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, AutoplayStages, ::testing::ValuesIn(EveryStageAtBothLevels()),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return std::string(info.param.env) + std::to_string(info.param.stage) + "Level" +
                                    (std::string(info.param.level) == "top" ? "Top" : "One");
                         });

}  // namespace
