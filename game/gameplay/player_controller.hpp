#pragma once
// Owns the heroine and her pet for a run and moves the camera with her. The run
// controller, the HUD, the powerups and the bonus timer reach her only through it.
#include <functional>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/scene_instance.hpp"

namespace engine::ui {
class Slider;
}
class Player;
class Pet;

class PlayerController : public engine::Behaviour<PlayerController>, public SceneInstance<PlayerController> {
public:

    Player* currentCharacter = nullptr;
    // Template pets, cloned for each run.
    engine::ObjectRef blackCatPet;
    engine::ObjectRef dummyPet;
    // Shown while the hit flash runs.
    engine::GameObject* damageOverlay = nullptr;
    // The HUD's ability bar; the HUD sets it (none outside the main scene).
    engine::ui::Slider* abilitySlider = nullptr;
    bool isTutorialScene = false;
    // What the tutorial's controller answers while isTutorialScene is set; an empty
    // hook is the main game's behaviour.
    struct TutorialHooks {
        std::function<bool()> canCollide;     // false: her contacts with obstacles and ground are ignored
        std::function<bool()> hitFirstStop;   // true: a hit stops her (stopPlayer(true)) before it hurts
        std::function<void(bool)> stopPlayer;
        std::function<void(engine::Transform&)> setCameraTarget;
    };
    TutorialHooks tutorial;
    // The ground layers of the heroine's ground check.
    uint32_t groundMask = 0;

    PlayerController() = default;
    // A clone owns no heroine.
    PlayerController(const PlayerController& other)
        : engine::Behaviour<PlayerController>(other),
          blackCatPet(other.blackCatPet),
          dummyPet(other.dummyPet),
          isTutorialScene(other.isTutorialScene),
          tutorial(other.tutorial),
          groundMask(other.groundMask) {}

    void Awake() override;
    void OnDestroy() override;

    void OnUpdate(engine::Transform& cameraTransform);
    void SetPlayerPaused();
    void ResetPlayer();
    void SetPlayerDead();
    void JumpPlayer(bool force);
    void SlidePlayer();
    void ActivateBonusTime();
    void EndBonusTime();
    void ActivateMagnet();
    void SetActiveSprint(bool on);
    void ActivateGiant();
    void DeactivateAbility();
    bool IsAbilityActive() const;
    engine::Vec3 GetMagnetPosition() const;
    void ResetPetParentToCharacter(Pet* pet, bool andZero);

    // The current heroine's pet, or null.
    Pet* CurrentPet() const;

private:
    engine::GameObject* petObject_ = nullptr;
};
