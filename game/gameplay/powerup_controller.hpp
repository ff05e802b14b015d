#pragma once
// The pool of powerup objects: applies a powerup when the heroine collects it and
// counts down the timed effects every frame.
#include <map>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/enums.hpp"
#include "game/core/scene_instance.hpp"

class Powerup;

class PowerupController : public engine::Behaviour<PowerupController>, public SceneInstance<PowerupController> {
public:

    std::map<PowerupType, std::vector<Powerup*>> activePowerups;
    std::map<PowerupType, std::vector<Powerup*>> inactivePowerups;
    // The template of each kind, by PowerupType; set by the scene.
    std::vector<engine::ObjectRef> powerupTemplates;

    static constexpr int InitialPoolSize = 3;
    static constexpr int PoolGrowth = 4;
    static constexpr float SprintInvincibilityTime = 4.0f;

    PowerupController() = default;
    PowerupController(const PowerupController& other)
        : engine::Behaviour<PowerupController>(other), powerupTemplates(other.powerupTemplates) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void BuildPools();
    void ExpandPool(PowerupType type, int count);
    Powerup* SpawnPowerup(PowerupType type);
    void CollectPowerup(Powerup* powerup);
    void DestroyPowerup(Powerup* powerup);
    void OnUpdate();

    // The kind a Random powerup becomes: r in {0, 1, 2} and the environment.
    static PowerupType ResolveRandom(int r, EnvironmentType environment);

private:
    bool poolsBuilt_ = false;
};
