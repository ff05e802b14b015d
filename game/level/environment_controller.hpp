#pragma once
// The scrolling background and foreground of the run's environment.
#include "engine/scene/component.hpp"

class EnvironmentController : public engine::Behaviour<EnvironmentController> {
public:
    static EnvironmentController* Instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    void OnUpdate();
    void ResetEnvironment();

private:
    static inline EnvironmentController* instance_ = nullptr;
};
