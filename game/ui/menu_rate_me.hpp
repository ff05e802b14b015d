#pragma once
// The two-step rate request laid over the first run summary; any way of closing
// it marks the game as rated, so it is asked once.
#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
}

class MenuRateMe : public engine::ui::UiBehaviour<MenuRateMe, IMenu> {
public:
    engine::GameObject* firstStage = nullptr;
    engine::GameObject* secondStage = nullptr;
    engine::ui::Button *noButton = nullptr, *yesButton = nullptr, *closeButton = nullptr;

    void Start() override;
    void Show(bool animate) override;
    void Hide() override;

    void FirstStageYes();
    void SecondStageYes();

    static MenuRateMe& Build(engine::GameObject& canvas);

private:
    void Rewire(void (MenuRateMe::*yes)());
    bool wired_ = false;
};
