#pragma once
// The pool and scorer of sweets and coins.
#include "engine/scene/component.hpp"

class GummyController : public engine::Behaviour<GummyController> {
public:
    static GummyController* Instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void OnUpdate();
    void ClearGameGummies();

private:
    static inline GummyController* instance_ = nullptr;
};
