#pragma once
// One task of a heroine's mission list, played in Endless mode within one run.
#include <string>

#include "game/core/enums.hpp"
#include "game/progression/save_data.hpp"

struct Mission {
    Mission(std::string key, std::string description_, MissionType type_, int goal_, RewardType rewardType_,
            int rewardAmount_)
        : type(type_),
          rewardType(rewardType_),
          goal(goal_),
          rewardAmount(rewardAmount_),
          isComplete(std::move(key), false),
          description(std::move(description_)) {}

    MissionType type;
    RewardType rewardType;
    int goal;
    int progress = 0;  // this run's count; never stored
    int rewardAmount;
    bool oneRun = true;  // progress restarts with each run
    SaveData::KWSaveBool isComplete;
    std::string description;

    void SetCopmlete() { isComplete.Set(true); }
};
