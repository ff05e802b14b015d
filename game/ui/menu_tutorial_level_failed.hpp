#pragma once
// The result of a failed tutorial run: score, coins, double coins by a rewarded
// advert, retry.
#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

class MenuTutorialLevelFailed : public engine::ui::UiBehaviour<MenuTutorialLevelFailed, IMenu> {
public:
    engine::ui::Label *scoreText = nullptr, *coinsText = nullptr;
    engine::ui::Button *doubleCoinsButton = nullptr, *retryButton = nullptr;

    void Start() override;
    void Show(bool animate) override;
    void Hide() override;
    void DoubleCoinsOnClick();

    static MenuTutorialLevelFailed& Build(engine::GameObject& canvas);

private:
    void ShowPortrait(bool show);
    bool wired_ = false;
};
