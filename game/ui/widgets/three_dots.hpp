#pragma once
// "Loading." -> "Loading.." -> "Loading..." -> "Loading." one step per delay,
// restarting from the prefix each time the object is enabled.
#include <string>

#include "engine/core/math.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"

namespace engine::ui {
class Label;
}

class ThreeDots : public engine::Behaviour<ThreeDots> {
public:
    engine::ui::Label* myText = nullptr;
    float delayBetweenDots = 0.5f;  // seconds of game time
    std::string prefixText;

    void OnEnable() override;

private:
    engine::Routine IDots();
};

// Spins its object clockwise about z (the loading spinner).
class RotateMe : public engine::Behaviour<RotateMe> {
public:
    float rotationSpeed = 10;  // degrees per second

    void OnEnable() override { angle_ = 0; }
    void Update() override;

private:
    float angle_ = 0;
};

// Scales the sprite on its object to fill the main camera's view.
class FullscreenSprite : public engine::Behaviour<FullscreenSprite> {
public:
    void Awake() override { Fit(); }
    // The local scale that fills the view: sprite size w x h (world units at scale
    // 1), the camera's half height, the screen in pixels, the parents' world scale.
    static engine::Vec3 ScaleFor(engine::Vec2 spriteSize, float orthographicSize, engine::Vec2 screen,
                                 engine::Vec3 parentScale);
    void Fit();
};
