#pragma once
// The lobby of one stage: its number, best score and star thresholds, the heroine
// and pet with their levels, and the steps to the previous and next stage.
#include "engine/ui/graphic.hpp"
#include "game/ui/pre_game_lobby.hpp"
#include "game/ui/progress_screens.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

class MenuStagesPreGame : public engine::ui::UiBehaviour<MenuStagesPreGame, PreGameLobby> {
public:
    engine::ui::Label *levelNumberText = nullptr, *highscoreText = nullptr;
    ProgressScreens::StarPanel stars;
    engine::ui::Image *backgroundImage = nullptr, *groundImage = nullptr;
    std::string nanuBackgroundSprite = "background_park", wonderNanuBackgroundSprite = "background_city",
                nanuGroundSprite = "ground_park_long", wonderNanuGroundSprite = "ground_city_long";
    engine::ui::Button *nextStageButton = nullptr, *previousStageButton = nullptr;
    // Zero-based index of the shown stage in the current stage list.
    int stageNumber = 0;

    void Start() override;
    void Show(bool animate) override;
    void Hide() override;
    // The back key does what the back arrow does: to the map.
    void OnBackButtonPressed() override;

    void SetUpStageInfo();
    void SetUpCharacterInfo();
    void ChangeStage(bool down);
    void PlayButtonOnClick();

    static MenuStagesPreGame& Build(engine::GameObject& area);

private:
    void UpdateStepButtons();
    bool wired_ = false;
};
