#pragma once
// The hold count shared by the buttons that act while held: the action starts on
// the fourth frame of a press, so a quick tap never triggers it.
struct HoldCounter {
    static constexpr int kFramesBeforeHold = 3;
    int heldCooldown = kFramesBeforeHold;

    // One frame; true when the hold action runs this frame.
    bool Step(bool pressed) {
        if (!pressed) {
            heldCooldown = kFramesBeforeHold;
            return false;
        }
        if (heldCooldown > 0) {
            --heldCooldown;
            return false;
        }
        return true;
    }
};
