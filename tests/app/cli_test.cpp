// The program's command line as a player or a script uses it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_process.hpp"
#include "test_support.hpp"

namespace {

using Result = testing_support::GameRun;

// The false drops the game's stderr, so out holds stdout alone and log lines there can't upset the
// text searches or the comparison of two runs below.
Result RunGame(const std::string& args) { return testing_support::RunGameCaptured(args, false); }

TEST(Cli, AFreshDataFolderBootsIntoTheTutorialAndLogsAnalytics) {
    testing_support::TempDir data;
    auto r = RunGame("--headless --frames 300 --data " + data.path() + " --summary");
    EXPECT_EQ(r.exitCode, 0);
    // The match is on exact text, with no space after the colon, so a change in how the summary is
    // spaced fails here even if the scene is right.
    EXPECT_NE(r.out.find(R"("scene":"TutorialScene")"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(data.File("analytics.jsonl")));
    EXPECT_TRUE(std::filesystem::exists(data.File("cranky-nanu.log")));
}

TEST(Cli, TheMainSceneIdlesDeadWithNoMode) {
    testing_support::TempDir data;
    // No --start is given, so the scene comes up without a run to play.
    auto r = RunGame("--headless --scene MainScene --frames 10 --data " + data.path() + " --summary");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find(R"("state":"Dead")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("mode":"None")"), std::string::npos) << r.out;
}

TEST(Cli, BadInvocationsExitWithTheirCodes) {
    struct Case {
        const char* args;
        int code;
    };
    // Refused arguments and argument values expect 2, a content folder that does not exist expects
    // 1, and a plain request for help expects 0.
    const Case cases[] = {
        {"--bogus", 2},
        {"--frames x", 2},
        {"--headless --scene NoSuchScene --frames 1", 2},
        {"--headless --frames 1 --content /nonexistent/content", 1},
        {"--headless --frames 0", 2},
        {"--headless --frames 1 --dt 1e-50", 2},
        {"--headless --frames 1 --start stages:99", 2},
        {"--headless --frames 1 --start stages:11", 2},
        {"--headless --frames 1 --start stages:6 --env City", 2},
        {"--headless --frames 1 --start stages:1 --env Snow", 2},
        {"--help", 0},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the printed
    // arguments tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(RunGame(c.args).exitCode, c.code) << c.args;
}

TEST(Cli, CheckContentPassesTheShippedLevelsAndNamesAMissingTile) {
    EXPECT_EQ(RunGame("--check-content").exitCode, 0);
    testing_support::TempDir copy;
    // The edit below is made in a copy, so the shipped levels that other tests read stay as they
    // are.
    std::filesystem::copy(CRANKY_CONTENT_DIR, copy.path(), std::filesystem::copy_options::recursive);
    std::string segments = copy.File("LevelData_Segments.json");
    std::string text;
    {
        FILE* f = fopen(segments.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), f)) text.append(buffer.data(), n);
        fclose(f);
    }
    auto at = text.find("\"Finish_End\"");
    ASSERT_NE(at, std::string::npos);
    // The 12 is the ten letters of Finish_End plus its two quotes. Only the first occurrence
    // changes, and the quotes are put back so the file still parses as JSON.
    text.replace(at, 12, "\"Lost_Tile_X\"");
    FILE* f = fopen(segments.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the text to disk before the child process reads it.
    fclose(f);
    auto r = RunGame("--check-content " + copy.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Lost_Tile_X"), std::string::npos) << r.out;
}

TEST(Cli, TheSameSeedGivesTheSameSummary) {
    // Each run gets its own folder, so the second can't start from anything the first one saved.
    testing_support::TempDir a, b;
    auto first = RunGame("--headless --scene MainScene --frames 60 --seed 7 --data " + a.path() + " --summary");
    auto second = RunGame("--headless --scene MainScene --frames 60 --seed 7 --data " + b.path() + " --summary");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, second.out);
}

}  // namespace
