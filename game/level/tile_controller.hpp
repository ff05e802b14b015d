#pragma once
// Streams the level: queues segments and keeps the live tiles ahead of the heroine.
#include "engine/scene/component.hpp"

class TileController : public engine::Behaviour<TileController> {
public:
    static TileController* Instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    void OnUpdate();
    void CreateNewLevel();

private:
    static inline TileController* instance_ = nullptr;
};
