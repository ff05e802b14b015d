#pragma once
// The pause screen over the HUD: resume, restart the run, or leave it.
#include <memory>

#include "engine/ui/button.hpp"
#include "game/ui/imenu.hpp"

class MenuPause : public IMenu {
public:
    engine::ui::Button* resumeButton = nullptr;
    engine::ui::Button* restartButton = nullptr;
    engine::ui::Button* exitButton = nullptr;

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<MenuPause>(*this); }

    void Start() override;
    void Show(bool animate) override;
    void OnBackButtonPressed() override;

    void ResumeOnClick();
    void RestartOnClick();
    void ExitOnClick();
};
