#pragma once
// One score threshold of a heroine's goal list, with its medal and prize.
#include <string>

#include "game/core/enums.hpp"
#include "game/progression/save_data.hpp"

struct Goal {
    Goal(std::string key, Medals medal_, std::string rankTitle_, int objective_, RewardType prizeType_,
         int prizeAmount_)
        : medal(medal_),
          rankTitle(std::move(rankTitle_)),
          objective(objective_),
          prizeAmount(prizeAmount_),
          isCollected(std::move(key), false),
          prizeType(prizeType_) {}

    Medals medal;
    std::string rankTitle;
    int objective;  // the best Endless score needed
    int prizeAmount;
    SaveData::KWSaveBool isCollected;
    RewardType prizeType;
};
