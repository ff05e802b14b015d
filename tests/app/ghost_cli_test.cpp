// The ghost of a stage's best run: kept after a run, racing the heroine on the next.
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
    std::string command = std::string(CRANKY_GAME_BINARY) + " --headless --scene MainScene " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

TEST(Ghost, AStagesBestRunIsKeptAndRunsBesideTheHeroineNextTimeAndAWorseRunKeepsIt) {
    testing_support::TempDir data;
    const std::string ghost = data.File("ghosts/Park_1.txt");
    auto first = Launch("--start stages:1 --autoplay --frames 9000 --data " + data.path());
    EXPECT_EQ(first.find("GhostRunner:: the best run's ghost"), std::string::npos) << "nothing to race yet";
    ASSERT_TRUE(std::filesystem::exists(ghost));
    int bestScore = 0;
    std::ifstream(ghost) >> bestScore;
    EXPECT_GT(bestScore, 0);
    auto size = std::filesystem::file_size(ghost);

    // Nobody plays the second run: she falls early, and the better trail stays.
    auto second = Launch("--start stages:1 --frames 3000 --data " + data.path());
    EXPECT_NE(second.find("GhostRunner:: the best run's ghost runs beside the heroine (" + std::to_string(bestScore)),
              std::string::npos)
        << second;
    int kept = 0;
    std::ifstream(ghost) >> kept;
    EXPECT_EQ(kept, bestScore);
    EXPECT_EQ(std::filesystem::file_size(ghost), size);
}

}  // namespace
