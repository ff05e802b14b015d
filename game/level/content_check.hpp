#pragma once
// The content check behind `cranky-nanu --check-content [DIR]`: reads the two
// level files and the template descriptions strictly and lists every problem with
// its file and the tile or segment it concerns.
#include <iosfwd>
#include <string>
#include <vector>

#include "game/core/enums.hpp"
#include "game/core/enums.hpp"
#include "game/level/level_data_problem.hpp"
#include "game/level/stage_score.hpp"

// A stage's best scores (a flawless run's) at level 1 and with heroine and pet at
// their top levels, against its star thresholds.
struct StageScoreLine {
    EnvironmentType environment = EnvironmentType::Park;
    int stage = 0;  // from 1
    std::string segment;
    size_t tiles = 0;
    StageScore::Result levelOne, top;
    int stars[3] = {0, 0, 0};
    std::string ToString() const;
};

struct ContentReport {
    std::vector<LevelDataProblem> problems;
    std::vector<StageScoreLine> stages;
};

ContentReport CheckContentReport(const std::string& dir);
std::vector<LevelDataProblem> CheckContent(const std::string& dir);

// Prints every stage's best scores, the problems and a summary line; the exit
// code: 0 clean, 1 otherwise.
int RunContentCheck(const std::string& dir, std::ostream& out);

// The Stages segments of one environment that the game would load from the level
// files in dir (0 when they cannot be read).
int CountStageSegments(const std::string& dir, EnvironmentType environment);
