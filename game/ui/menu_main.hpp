#pragma once
// The main menu: stages, or endless once four stages are passed; settings.
#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

class MenuMain : public engine::ui::UiBehaviour<MenuMain, IMenu> {
public:
    // Cranky Nanu's stage from which endless opens.
    static constexpr int kEndlessUnlockStage = 4;

    engine::ui::Button* stagesButton = nullptr;
    engine::ui::Button* endlessButton = nullptr;
    engine::ui::Image* endlessButtonIcon = nullptr;
    engine::ui::Button* settingsButton = nullptr;
    engine::ui::Label* coinsText = nullptr;

    void Start() override;
    void Show(bool animate) override;
    void Hide() override;

    static bool IsEndlessUnlocked();
    // What a press on the locked endless button says.
    static constexpr const char* kEndlessLockedTitle = "Endless Locked";
    static constexpr const char* kEndlessLockedText =
        "Endless runs open when Cranky Nanu reaches stage 5 of her map: play her stages 1 to 4 first.";
    void UpdateEndlessButton();

    static MenuMain& Build(engine::GameObject& canvas);

private:
    void ShowPortrait(bool show);
    bool wired_ = false;
};
