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

    // A threshold reached counts: a score equal to it earns its star (and passes the
    // stage at the first one). The HUD, the summary, the lobby and the map all count so.
    int StarsForScore(int score) const {
        if (score >= starThreeScore) return 3;
        if (score >= starTwoScore) return 2;
        if (score >= starOneScore) return 1;
        return 0;
    }
    int StarsCollected() const { return StarsForScore(topScoreAchieved.Get()); }
};
