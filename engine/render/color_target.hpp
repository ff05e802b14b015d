#pragma once
// Something whose colour an Animator clip may drive (a sprite renderer, a UI image).
#include "engine/core/math.hpp"

namespace engine {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color targetColor() const = 0;
    virtual void SetTargetColor(Color color) = 0;
};

}  // namespace engine
