#pragma once
// The content check behind `cranky-nanu --check-content [DIR]`: reads the two
// level files and the template descriptions strictly and lists every problem with
// its file and the tile or segment it concerns.
#include <iosfwd>
#include <string>
#include <vector>

#include "game/core/enums.hpp"
#include "game/level/level_data_problem.hpp"

std::vector<LevelDataProblem> CheckContent(const std::string& dir);

// Prints the problems and a summary line; the exit code: 0 clean, 1 otherwise.
int RunContentCheck(const std::string& dir, std::ostream& out);

// The Stages segments of one environment that the game would load from the level
// files in dir (0 when they cannot be read).
int CountStageSegments(const std::string& dir, EnvironmentType environment);
