#pragma once
// A sweet or coin on the level: pulls itself toward the magnet point, returns to
// its pool once the heroine has passed it, and fades its sparkles when collected.
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"

namespace engine {
class SpriteRenderer;
}

class Gummy : public engine::Behaviour<Gummy> {
public:
    GummyType type = GummyType::GummyBear;
    engine::SpriteRenderer* gummyRenderer = nullptr;
    std::vector<engine::SpriteRenderer*> sparkleRenderers;
    std::vector<engine::Color> sparkleOriginalColours;
    bool isCollected = false;
    engine::GameObject* sparkleParticles = nullptr;
    bool isMagnetized = false;
    bool isFish = false;
    engine::Sprite startSprite;

    // Pulled toward the magnet point once this close ahead of the heroine.
    static constexpr float MagnetReach = 6.5f;
    // Back to the pool once the heroine is this far past.
    static constexpr float PassByDistance = 20.0f;
    // Sparkle alpha lost per second.
    static constexpr float SparkleFadeRate = 0.7f;

    Gummy() = default;
    // A clone looks up its own renderers.
    Gummy(const Gummy& other) : engine::Behaviour<Gummy>(other), type(other.type) {}

    void Awake() override { Init(); }
    void OnEnable() override;

    // What every sweet reads about the heroine in a frame: read once by the
    // controller, not once per sweet.
    struct Frame {
        bool pull = false;  // the magnet, or Cranky Nanu's frenzy
        float playerX = 0;
        // Where the pulled sweets head; asked at the first one that moves.
        std::optional<engine::Vec3> magnetTarget;
    };
    static Frame ReadFrame();

    void OnUpdate(Frame& frame);
    void Magnetize(Frame& frame);
    void ChangeToFish();
    void PlayCollectGummyEffect();
    void ResetData();
    void DestroyGummy();

    bool IsCoin() const {
        return type == GummyType::SilverCoin || type == GummyType::GoldCoin || type == GummyType::LargeGoldCoin;
    }
    // Finds the renderers and records the authored look; once, even for a gummy
    // that has never been shown.
    void Init();

private:
    engine::Routine FadeSparkle(engine::SpriteRenderer* renderer, engine::Color colour);
    bool initialised_ = false;
};
