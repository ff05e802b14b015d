#pragma once
// Queries over the physics of the loaded scenes and the layer collision matrix.
// Layers are GameObject::layer() values 0..31; a layer mask has bit (1 << layer)
// set for each layer it includes.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point{0, 0};
    Vec2 normal{0, 0};
    float distance = 0;
    float fraction = 0;  // distance over the ray's length
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kDefaultRayLength = 10000;
    static uint32_t LayerMask(std::initializer_list<int> layers);

    // The nearest collider on a layer of the mask that the ray meets; a ray that
    // starts inside a collider does not hit that collider.
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = kDefaultRayLength,
                              uint32_t layerMask = kAllLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance = kDefaultRayLength,
                                              uint32_t layerMask = kAllLayers);
    static Collider* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    static Collider* OverlapBox(Vec2 centre, Vec2 size, float angleDegrees = 0, uint32_t layerMask = kAllLayers);
    static Collider* OverlapCircle(Vec2 centre, float radius, uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapBoxAll(Vec2 centre, Vec2 size, float angleDegrees = 0,
                                                uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask = kAllLayers);

    // The same, into a list the caller keeps and reuses (emptied first): a query
    // made every frame this way does not allocate once the list has grown.
    static void RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                           std::vector<RaycastHit>& hits);
    static void OverlapPointAll(Vec2 point, uint32_t layerMask, std::vector<Collider*>& found);
    static void OverlapBoxAll(Vec2 centre, Vec2 size, float angleDegrees, uint32_t layerMask,
                              std::vector<Collider*>& found);
    static void OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider*>& found);

    // Whether queries see trigger colliders (they do by default).
    static inline bool queriesHitTriggers = true;

    // The layer collision matrix; every layer meets every layer at start.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static uint32_t CollisionMaskOf(int layer);
    static void ResetLayerCollisions();
    // Changes with every change of the matrix.
    static uint64_t LayerCollisionChanges();

    // World gravity of new physics worlds, units per second squared.
    static inline Vec2 defaultGravity{0, -9.81f};

    // A running hash of every moving body's position, angle and velocity, bit for
    // bit, after each step of any world since the last reset. Two runs with the
    // same digest stepped the same physics: a replay can be checked across
    // machines and compilers with one number.
    static uint64_t StepDigest();
    static void ResetStepDigest();

private:
    friend class PhysicsWorld;
    static void FoldIntoStepDigest(float value);
};

}  // namespace engine
