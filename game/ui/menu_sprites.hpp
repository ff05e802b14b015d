#pragma once
// The sprites the menus share (button faces, stars, stage node faces, the
// lightning icon), by sprite name; set with the scene.
#include <string>

#include "engine/scene/component.hpp"

class MenuSprites : public engine::Behaviour<MenuSprites> {
public:
    static inline MenuSprites* Instance = nullptr;

    std::string greenButtonSprite = "button_green";
    std::string greyButtonSprite = "button_grey";
    std::string yellowButtonSprite = "button_orange";
    std::string emptyStarSprite = "icon_star_empty";
    std::string goldStarSprite = "icon_star_full";
    std::string stageButtonCompletedOneStar = "stage_node_done_1";
    std::string stageButtonCompletedTwoStar = "stage_node_done_2";
    std::string stageButtonCompletedThreeStar = "stage_node_done_3";
    std::string stageButtonCurrent = "stage_node_open";
    std::string stageButtonLocked = "stage_node_locked";
    std::string lightningIcon = "icon_energy";

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
