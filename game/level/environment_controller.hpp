#pragma once
// The scrolling background and foreground of the run's environment. Each layer shows
// one picture three times side by side; a copy the heroine has left behind leapfrogs
// ahead, so a picture of finite width covers an endless run. The background follows
// the camera at 95 % of the run speed (slow drift backwards), the foreground stays
// put in the world.
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "game/core/scene_instance.hpp"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class EnvironmentController : public engine::Behaviour<EnvironmentController>,
                              public SceneInstance<EnvironmentController> {
public:
    class EnvironmentLayer {
    public:
        engine::SpriteRenderer* sprite1 = nullptr;
        engine::SpriteRenderer* sprite2 = nullptr;
        engine::SpriteRenderer* sprite3 = nullptr;
        // Width of the picture in world units.
        float spriteSizeX = 0;

        // Lays the three copies out at local x = 0, spriteSizeX and twice that.
        void OnStart();
        // speedMod: the share of the heroine's step the layer follows (0: stays put).
        void OnUpdate(float speedMod);
        void UpdateSprite(const engine::Sprite& sprite);
        void SetActive(bool active);
    };

    struct EnvironmentSprites {
        std::string name;
        engine::Sprite backgroundSprite;
        engine::Sprite foregroundSprite;
        bool requiresForeground = true;
    };


    EnvironmentLayer backgroundLayer;
    EnvironmentLayer foregroundLayer;
    float backgroundSpeedMod = 0.95f;
    // One entry per EnvironmentType value, indexed by it.
    std::vector<EnvironmentSprites> environmentsArray;

    EnvironmentController() = default;
    // A clone shows nothing until its own layers are built.
    EnvironmentController(const EnvironmentController& other)
        : engine::Behaviour<EnvironmentController>(other),
          backgroundSpeedMod(other.backgroundSpeedMod),
          environmentsArray(other.environmentsArray) {}

    void Awake() override { Publish(); }
    void Start() override;
    void OnDestroy() override {
        Withdraw();
    }

    // After every other per-frame update, while the run is alive.
    void OnUpdate();
    // Run start: the pictures of TempData::currentEnvironment, laid out from local x = 0.
    void ResetEnvironment();
    // Fits environmentsArray to the environments and names its entries.
    void UpdateArrayNames();

    // The scene's layers: "Background" and "Foreground" children with three sprites
    // each, and the pictures of every environment (content/art background_*, foreground_*).
    void BuildLayers(float backgroundY, float foregroundY);

    // Drawing order of the layers: behind every level piece.
    static constexpr int BackgroundSortingOrder = -100;
    static constexpr int ForegroundSortingOrder = -50;

private:
};
