#pragma once
// The physics of one scene: a Box2D world stepped by the scene's fixed update
// (scene.System<PhysicsWorld>()). Before each step bodies are brought to their
// transforms where game code moved them; after it, moving bodies write their
// transforms, and the contacts of the step are delivered to the components of
// both objects (OnCollisionEnter/Exit, OnTriggerEnter/Stay/Exit). Nothing is
// delivered inside the Box2D step, so a handler may disable or destroy objects.
// Contacts need at least one dynamic body, as in Box2D. Bodies never sleep.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene.hpp"

class b2Fixture;
class b2World;
struct b2AABB;
class b2Contact;

namespace engine {

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    void BeforeDestroy(GameObject& object) override;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    // Brings shapes and bodies up to date with components and transforms (every
    // step and query does this first). Only what may have changed is looked at:
    // colliders whose transform (or one above) changed, all of them after a change
    // of settings, layers, the layer matrix or the set of bodies, and those on a
    // rigid body or without shapes after every step.
    void Sync();

    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
    // These add what they find to the end of the list (nearest hit first, each
    // collider once).
    void RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, std::vector<RaycastHit>& hits);
    void OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider*>& found);
    void OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, uint32_t layerMask, std::vector<Collider*>& found);
    void OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::vector<Collider*>& found);

    Scene& scene() const { return *scene_; }
    size_t BodyCount() const;
    size_t ColliderCount() const { return colliders_.size(); }
    // The Box2D world itself (benchmarks step a copy of it to compare against).
    const b2World& box2d() const { return *world_; }

    // Internal: the contact listener's entry points.
    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact);

private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void DestroyFixtures(Collider& c, bool rebuilding);
    void SyncCollider(Collider& c);
    // Full: the collider's settings, layer or bodies may have changed, not only where it is.
    void Queue(Collider& c, bool full = false);
    bool SitsAsSynced(const Collider& c) const;
    uint64_t SyncStampOf(const Collider& c) const;
    template <typename Test>
    void CollidersIn(const b2AABB& box, uint32_t mask, Test test, std::vector<Collider*>& found);
    void SyncBody(Rigidbody& rb);
    void ApplyMass(Rigidbody& rb);
    void WriteBack();
    void Deliver();
    void Overlap(const void* shape, const void* transform, uint32_t layerMask, std::vector<Collider*>& found);
    bool Accepts(const Collider& c, uint32_t layerMask) const;

    enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        EventKind kind = EventKind::CollisionEnter;
        uint64_t a = 0, b = 0;  // collider ids, smaller first
        ObjectRef objA, objB;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        Vec2 points[2]{};  // a Box2D manifold has at most two
        int pointCount = 0;
        Vec2 normal{};  // from a towards b
        Vec2 velocityA{}, velocityB{};
    };
    Event MakeEvent(EventKind kind, Collider& a, Collider& b) const;
    using Pair = std::pair<uint64_t, uint64_t>;  // smaller id first
    struct PairState {
        int touching = 0;
        bool trigger = false;
    };
    // Pairs in id order in a sorted vector: contacts begin and end every few steps,
    // and a vector that keeps its room does not allocate for them as map nodes did.
    struct PairTable {
        std::vector<std::pair<Pair, PairState>> entries;
        PairState* Find(const Pair& key);
        PairState& operator[](const Pair& key);  // adds an empty state if missing
        bool Erase(const Pair& key);
    };
    struct PairSet {
        std::vector<Pair> entries;
        bool Contains(const Pair& key) const;
        void Insert(const Pair& key);
    };
    Collider* ColliderWithId(uint64_t id) const;

    Scene* scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<class ContactRelay> relay_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    uint64_t bodiesVersion_ = 1;  // changes whenever a body joins or leaves
    // Colliders to sync next time, and what the last sync saw of the changes that
    // concern every collider.
    std::vector<Collider*> toSync_, syncing_;
    std::vector<Collider*> unsettled_;  // on a rigid body or without shapes at their last sync
    // What a Box2D query reported, kept between queries.
    std::vector<b2Fixture*> queryFixtures_;
    std::vector<RaycastHit> rayHits_;
    bool bodiesToSync_ = true;
    uint64_t seenSettings_ = 0, seenLayers_ = 0, seenMatrix_ = 0, seenBodies_ = 0;
    PairTable pairs_;
    // Pairs that lost their touch only because a shape was rebuilt; a touch again
    // in the next step is not a new contact.
    PairTable rebuilt_;
    std::vector<Event> events_;
    // Room kept for Deliver's batches and for the contact points it hands out.
    std::vector<Event> spareBatch_;
    std::vector<Vec2> spareContacts_;
    PairSet enteredThisStep_;
    float lastDt_ = 1.0f / 120.0f;
};

}  // namespace engine
