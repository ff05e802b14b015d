#pragma once
// One numbered stage of Stages mode: three star thresholds and the best score.
#include <string>

#include "game/progression/save_data.hpp"

struct Stage {
    Stage(std::string key, int one, int two, int three)
        : topScoreAchieved(std::move(key), 0), starOneScore(one), starTwoScore(two), starThreeScore(three) {}

    SaveData::KWSaveInt topScoreAchieved;
    int starOneScore;
    int starTwoScore;
    int starThreeScore;

    // A threshold must be passed, not met: a score equal to it earns the star below.
    int StarsCollected() const {
        const int t = topScoreAchieved.Get();
        if (t > starThreeScore) return 3;
        if (t > starTwoScore) return 2;
        if (t > starOneScore) return 1;
        return 0;
    }
};
