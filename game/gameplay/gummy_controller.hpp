#pragma once
// The pool and scorer of sweets and coins: one pool per kind, the scoring table,
// coins to the wallet, mission progress and the pickup sounds.
#include <functional>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/enums.hpp"
#include "game/core/scene_instance.hpp"

class Gummy;

struct GummyTypeHolder {
    GummyType type;
    std::vector<Gummy*> gummies;
};

class GummyController : public engine::Behaviour<GummyController>, public SceneInstance<GummyController> {
public:

    std::vector<GummyTypeHolder> activeGummies;
    std::vector<GummyTypeHolder> inactiveGummies;
    engine::Sprite fishSprite{"fish_cookie"};
    // The template of each kind, by GummyType; set by the scene.
    std::vector<engine::ObjectRef> gummyTemplates;
    // Told where each coin was picked up (the HUD sends one to the counter); not cloned.
    std::function<void(engine::Vec3)> coinCollected;

    static constexpr int InitialPoolSize = 30;
    static constexpr int PoolGrowth = 4;

    GummyController() = default;
    GummyController(const GummyController& other)
        : engine::Behaviour<GummyController>(other), fishSprite(other.fishSprite), gummyTemplates(other.gummyTemplates) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ExpandPool(GummyType type, int count);
    Gummy* SpawnGummy(GummyType type);
    void CollectGummy(Gummy* gummy, float scoreModifier, float coinModifier);
    int FindGummyIndex(GummyType type) const;
    void OnUpdate();
    void ClearGameGummies();
    // Moves a gummy from its active list to its pooled list (Gummy::DestroyGummy).
    void ReturnToPool(Gummy* gummy);

    // The points a kind is worth: the multiplier times m in single precision,
    // truncated toward zero, plus the passive addition for sweets (not coins).
    static int ScoreFor(GummyType type, float scoreModifier, int passiveAddition);
    // The coins a kind adds to the wallet (0 for sweets).
    static int CoinsFor(GummyType type, float coinModifier);

    // The pool is built at scene start; tests may build it early.
    void BuildPools();

private:
    bool poolsBuilt_ = false;
    // The gummies an update walks, copied since one may return itself to the pool
    // meanwhile; kept between frames so the walk does not allocate.
    std::vector<Gummy*> updating_;
};
