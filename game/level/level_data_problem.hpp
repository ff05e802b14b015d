#pragma once
// One thing wrong with a level data file: which file, where in it, and what.
#include <string>

struct LevelDataProblem {
    std::string file;   // "LevelData_Tiles.json"
    std::string where;  // tile "Park_Start" / segment "Park_Stage_03"; empty for the whole file
    std::string what;

    std::string ToString() const {
        std::string text = file;
        if (!where.empty()) text += ": " + where;
        return text + ": " + what;
    }
};
