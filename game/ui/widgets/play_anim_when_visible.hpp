#pragma once
// Sets an animation trigger each time its object's sprite comes into some camera's
// view (was out of every view, or hidden, the frame before).
#include <string>

#include "engine/scene/component.hpp"

namespace engine {
class Animator;
}

class PlayAnimWhenVisible : public engine::Behaviour<PlayAnimWhenVisible> {
public:
    // The object's own animator when none is given.
    engine::Animator* animToPlay = nullptr;
    std::string triggerString;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override { wasVisible_ = false; }

    // Whether a camera that draws the object's layer has its sprite in view now.
    bool IsVisible() const;

private:
    bool wasVisible_ = false;
};
