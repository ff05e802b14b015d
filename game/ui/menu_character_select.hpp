#pragma once
// The choice of heroine for the mode picked on the main menu: in stages mode each
// entry shows the stages passed and stars won, in endless mode the medal progress.
#include <string>

#include "engine/ui/graphic.hpp"
#include "game/core/enums.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine::ui

class MenuCharacterSelect : public engine::ui::UiBehaviour<MenuCharacterSelect, IMenu> {
public:
    struct CharacterLevelButton {
        engine::ui::Button* selectButton = nullptr;
        engine::ui::Slider* progressSlider = nullptr;
        engine::ui::Image* medalImage = nullptr;
        engine::GameObject* levelsHolder = nullptr;
        engine::ui::Label *levelsCompletedText = nullptr, *starsText = nullptr;

        void UpdateMedalAndSlider(int newSliderValue, int maxValue, const std::string& medalSprite, bool completed);
        void UpdateLevelData(int levelsCompleted, int totalLevels, int starsCollected, int starTotal);
        void SetComingSoon();
    };

    CharacterLevelButton playNanuButton, playWonderNanuButton;
    engine::ui::Button* backButton = nullptr;
    bool isStages = true;

    void Start() override;
    void Show(bool animate) override;
    void UpdateProgressSliders();
    void PlayNanuOnClick();
    void PlaySuperNanuOnClick();

    static MenuCharacterSelect& Build(engine::GameObject& area);

private:
    void Pick(EnvironmentType environment);
    bool wired_ = false;
};
