#pragma once
// Controls and comfort, laid over the settings: the keys and pad buttons of jump,
// slide and pause (press one, then the new key or button; Escape keeps the old),
// a reset to the defaults, and the switches for softer flashing, outlined obstacles,
// the best run's ghost and fullscreen. Everything is stored as it changes.
#include <array>
#include <optional>

#include "engine/ui/graphic.hpp"
#include "game/services/input_bindings.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

class MenuControls : public engine::ui::UiBehaviour<MenuControls, IMenu> {
public:
    static constexpr size_t kActions = static_cast<size_t>(GameAction::Count);
    std::array<engine::ui::Button*, kActions> keyButtons{}, padButtons{};
    engine::ui::Button *resetButton = nullptr, *closeButton = nullptr;
    engine::ui::Toggle *reduceFlashingToggle = nullptr, *obstacleOutlineToggle = nullptr, *ghostToggle = nullptr,
                       *fullscreenToggle = nullptr;

    void Start() override;
    void Show(bool animate) override;
    void Hide() override;
    void OnUpdate() override;
    void OnBackButtonPressed() override;

    // Waits for the next key (or pad button) for the action.
    void BeginKeyCapture(GameAction action);
    void BeginPadCapture(GameAction action);
    bool capturing() const { return capture_.has_value(); }
    void Refresh();

    static MenuControls& Build(engine::GameObject& canvas);

private:
    struct Capture {
        GameAction action;
        bool pad;
        int64_t startFrame;
    };
    void EndCapture();
    std::optional<Capture> capture_;
    bool wired_ = false;
};
