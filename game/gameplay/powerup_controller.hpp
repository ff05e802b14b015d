#pragma once
// Places powerups and counts down their timed effects.
#include "engine/scene/component.hpp"

class PowerupController : public engine::Behaviour<PowerupController> {
public:
    static PowerupController* Instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void OnUpdate();

private:
    static inline PowerupController* instance_ = nullptr;
};
