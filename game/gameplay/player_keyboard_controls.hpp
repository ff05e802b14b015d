#pragma once
// Keyboard and gamepad play: the jump key (Space unless remapped), Up or the pad's A
// jump; the slide key (S), Down, or the pad's B or down slide while held. With a HUD up (the
// run's or the tutorial's) the keys press its buttons; without one they make the same
// calls the buttons make. Escape is the menus' back key. The HUDs are screens, above
// the heroine: they hand their buttons over through SetTouchButtons.
#include <array>
#include <functional>
#include <optional>

#include "engine/scene/component.hpp"

class PlayerKeyboardControls : public engine::Behaviour<PlayerKeyboardControls> {
public:
    // Each holds its HUD button down (true) or lets it go (false), as a finger would.
    struct TouchButtons {
        std::function<void(bool)> jump;
        std::function<void(bool)> slide;
    };
    // The buttons of a HUD that is showing this frame, or nothing while it is hidden.
    using TouchButtonsSource = std::function<std::optional<TouchButtons>()>;
    // Which HUD a source belongs to; the run's is asked first.
    enum class TouchHud { Run, Tutorial };
    // A HUD hands over its source when it is created; the source finds the HUD each
    // frame, so it never outlives one.
    static void SetTouchButtons(TouchHud hud, TouchButtonsSource source);

    // Seconds a jump key is held before the held jump repeats (as the button's hold delay).
    float holdDelay = 0.15f;

    void Update() override;

    static bool JumpKeyDown();
    static bool JumpKeyHeld();
    static bool SlideKeyHeld();
    static bool SlideKeyDown();

private:
    void PressLikeTouch(const TouchButtons& buttons);

    float jumpHeldFor_ = 0;
    bool wasJumpHeld_ = false;
    static inline std::array<TouchButtonsSource, 2> touchSources_;
};
