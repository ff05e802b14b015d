// The ghost of a stage's best run: its replay kept after a run, the ghost racing the
// heroine on the next from the places in it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.hpp"

namespace {

std::string Launch(const std::string& args) {
    std::string command = testing_support::GameCommand() + " --headless --scene MainScene " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// The score in a kept replay's header.
int ScoreOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    auto at = line.find(" score=");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 7));
}

TEST(Ghost, AStagesBestRunIsKeptAndRunsBesideTheHeroineNextTimeAndAWorseRunKeepsIt) {
    testing_support::TempDir data;
    const std::string ghost = data.File("replays/Park_1.replay");
    auto first = Launch("--start stages:1 --autoplay --frames 9000 --data " + data.path());
    EXPECT_EQ(first.find("GhostRunner:: the best run's ghost"), std::string::npos) << "nothing to race yet";
    ASSERT_TRUE(std::filesystem::exists(ghost));
    int bestScore = ScoreOf(ghost);
    EXPECT_GT(bestScore, 0);
    auto size = std::filesystem::file_size(ghost);

    // Nobody plays the second run: she falls early, and the better trail stays.
    auto second = Launch("--start stages:1 --frames 3000 --data " + data.path());
    EXPECT_NE(second.find("GhostRunner:: the best run's ghost runs beside the heroine (" + std::to_string(bestScore)),
              std::string::npos)
        << second;
    EXPECT_EQ(ScoreOf(ghost), bestScore);
    EXPECT_EQ(std::filesystem::file_size(ghost), size);
    EXPECT_LT(ScoreOf(data.File("replays/last.replay")), bestScore) << "the worse run is the last run";
}

}  // namespace
