// Runs recorded with --record and played back with --replay: autoplay runs of every
// shipped stage and a five-minute endless run reproduce, checked every second; a
// changed recording stops at the frame it differs; other content is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_process.hpp"
#include "game/level/content_check.hpp"
#include "test_support.hpp"

namespace {

using Result = testing_support::GameRun;

// What the game printed, its errors included.
Result RunHeadless(const std::string& args) { return testing_support::RunGameCaptured("--headless " + args, true); }

std::string SummaryLine(const std::string& out) {
    auto at = out.rfind("{\"frames\"");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

// Records the run into a fresh data folder and replays it into another fresh one.
void RecordAndReplay(const std::string& start, long long frames) {
    testing_support::TempDir dir;
    std::string file = dir.File("run.replay");
    auto recorded = RunHeadless(start + " --autoplay --summary --frames " + std::to_string(frames) + " --data " +
                        dir.File("a") + " --record " + file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
    auto played = RunHeadless("--summary --data " + dir.File("b") + " --replay " + file);
    ASSERT_EQ(played.exitCode, 0) << played.out;
    EXPECT_NE(played.out.find("replay reproduced: " + std::to_string(frames) + " frames"), std::string::npos)
        << played.out;
    EXPECT_EQ(SummaryLine(played.out), SummaryLine(recorded.out));
    EXPECT_FALSE(SummaryLine(played.out).empty());
    // A few KB a minute of game time.
    double minutes = frames / 120.0 / 60.0;
    EXPECT_LT(static_cast<double>(std::filesystem::file_size(file)), 4096 * std::max(1.0, minutes)) << file;
}

TEST(Replay, AFiveMinuteEndlessAutoplayRunReproducesExactly) {
    RecordAndReplay("--scene MainScene --start endless --env Park", 5 * 60 * 120);
}

TEST(Replay, EveryShippedStagesAutoplayRunReproduces) {
    for (auto [env, environment] : {std::pair{"Park", EnvironmentType::Park}, std::pair{"City", EnvironmentType::City}}) {
        // As many as the content ships, so a stage added later is covered too.
        const int stages = CountStageSegments(CRANKY_CONTENT_DIR, environment);
        EXPECT_GE(stages, 5) << env;
        for (int n = 1; n <= stages; ++n) {
            SCOPED_TRACE(std::string(env) + " stage " + std::to_string(n));
            RecordAndReplay(std::string("--scene MainScene --start stages:") + std::to_string(n) + " --env " + env,
                            90 * 120);
        }
    }
}

TEST(Replay, AChangedRecordingStopsAtTheFrameItDiffersAndOtherContentIsRefused) {
    testing_support::TempDir dir;
    std::string file = dir.File("run.replay");
    ASSERT_EQ(RunHeadless("--scene MainScene --start endless --autoplay --frames 1200 --data " + dir.File("a") +
                  " --record " + file)
                  .exitCode,
              0);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string s = text.str();
    // The check of the fifth second says another hash.
    std::string fifth = "\nH 601 ";
    auto at = s.find(fifth);
    ASSERT_NE(at, std::string::npos) << s.substr(0, 400);
    size_t last = s.find('\n', at + 1) - 1;  // the hash's last digit
    s[last] = s[last] == '1' ? '2' : '1';
    std::ofstream(dir.File("changed.replay")) << s;
    auto changed = RunHeadless("--data " + dir.File("b") + " --replay " + dir.File("changed.replay"));
    EXPECT_EQ(changed.exitCode, 4) << changed.out;
    EXPECT_NE(changed.out.find("differs from the recording at frame 601"), std::string::npos) << changed.out;

    // The same recording against a content folder whose levels changed.
    std::filesystem::copy(CRANKY_CONTENT_DIR, dir.File("content"), std::filesystem::copy_options::recursive);
    std::ofstream(dir.File("content/LevelData_Tiles.json"), std::ios::app) << "\n";
    auto other = RunHeadless("--data " + dir.File("c") + " --content " + dir.File("content") + " --replay " + file);
    EXPECT_EQ(other.exitCode, 3) << other.out;
    EXPECT_NE(other.out.find("recorded with other content"), std::string::npos) << other.out;

    auto missing = RunHeadless("--replay " + dir.File("none.replay"));
    EXPECT_EQ(missing.exitCode, 1);
}

TEST(Replay, AnErrorLineInTheLogSaysWhereTheReplayIsWritten) {
    testing_support::TempDir dir;
    std::string file = dir.File("run.replay");
    // A broken catalogue is an error line of the log, and the game goes on.
    std::filesystem::copy(CRANKY_CONTENT_DIR, dir.File("content"), std::filesystem::copy_options::recursive);
    std::ofstream(dir.File("content/LevelData_Tiles.json"), std::ios::trunc) << "{ broken";
    auto r = RunHeadless("--scene MainScene --frames 60 --data " + dir.File("a") + " --content " + dir.File("content") +
                 " --record " + file);
    EXPECT_NE(r.out.find("Replay:: the current run's replay is written to " + file), std::string::npos) << r.out;
}

}  // namespace
