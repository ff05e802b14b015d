#pragma once
// A button that also reports press-down and release, and runs a hold action every
// frame from the fourth frame of a press (the jump and slide buttons of a run).
// Keyboard controls press it through HoldFromKey, like a finger would.
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/button.hpp"
#include "game/ui/widgets/hold_counter.hpp"

class ExtendedButton : public engine::ui::UiBehaviour<ExtendedButton, engine::ui::Button> {
public:
    engine::ui::UiEvent<>& onDown() { return onDown_; }
    engine::ui::UiEvent<>& onUp() { return onUp_; }

    void AddDownStateListener(std::function<void()> action) { whilePressed_->push_back(std::move(action)); }
    void RemoveAllDownStateListeners() { whilePressed_->clear(); }

    int heldCooldown() const { return hold_.heldCooldown; }
    bool isHeld() const { return pointerHeld_ || keyHeld_; }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    // A key that mirrors the button: it holds the button as a finger would, and its
    // release does not cut short a finger that is still on it (nor the reverse).
    void PressDown();
    void Release();
    // A key standing for the button: held, it presses as a finger would, but a
    // hidden button cannot be touched, so then it only releases.
    void HoldFromKey(bool held);

    void Update() override;
    void OnDisable() override;

private:
    engine::ui::UiEvent<> onDown_;
    engine::ui::UiEvent<> onUp_;
    engine::ui::NotCopied<std::vector<std::function<void()>>> whilePressed_;
    HoldCounter hold_;
    bool pointerHeld_ = false;
    bool keyHeld_ = false;
};

// The hold action alone, on an ordinary button.
class DownstateButton : public engine::ui::UiBehaviour<DownstateButton, engine::ui::Button> {
public:
    void AddDownStateListener(std::function<void()> action) { whilePressed_->push_back(std::move(action)); }
    void RemoveAllDownStateListeners() { whilePressed_->clear(); }
    int heldCooldown() const { return hold_.heldCooldown; }

    void Update() override;

private:
    engine::ui::NotCopied<std::vector<std::function<void()>>> whilePressed_;
    HoldCounter hold_;
};

// What the keyboard controls call each frame to hold the button or let it go.
inline std::function<void(bool)> KeyHoldOf(ExtendedButton* button) {
    return [button](bool held) {
        if (button) button->HoldFromKey(held);
    };
}

