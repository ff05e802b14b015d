#pragma once
// Owns the heroine and her pet for a run and moves the camera with her.
#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

class PlayerController : public engine::Behaviour<PlayerController> {
public:
    static PlayerController* Instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    void OnUpdate(engine::Transform& cameraTransform);
    void SetPlayerPaused();
    void ResetPlayer();
    void SetPlayerDead();
    void DeactivateAbility();
    void JumpPlayer(bool force);
    void SlidePlayer();
    bool IsAbilityActive() const;

private:
    static inline PlayerController* instance_ = nullptr;
};
