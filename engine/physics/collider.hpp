#pragma once
// 2D colliders over Box2D. A collider belongs to the nearest enabled Rigidbody on
// its object or a parent; without one it is a static body that follows its
// transform (pooled level pieces move around). Shapes follow the transform's
// scale; changing a public field (size, offset, radius, isTrigger...) rebuilds the
// shape at the next physics step or query.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/fixed_list.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;

// A contact as one side sees it: the other collider, where they touch, and the
// normal pointing from the other collider towards this one.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Collider* ownCollider = nullptr;  // this side's collider
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr;   // the other side's body, if it has one
    std::vector<Vec2> contacts;       // world points (empty on an exit)
    Vec2 normal{0, 0};
    Vec2 relativeVelocity{0, 0};      // other's velocity minus this side's, at first touch
};

// A collider setting. It reads like its value; an assignment that changes it is
// counted, so the physics world knows when to look at the colliders' settings
// again instead of comparing them all before every step and query.
struct ColliderSettings {
    static uint64_t changes() { return changes_; }

protected:
    static inline uint64_t changes_ = 1;
};

template <typename T>
class ColliderField : public ColliderSettings {
public:
    ColliderField(T v = T{}) : value_(v) {}
    ColliderField(const ColliderField& o) : value_(o.value_) {}
    ColliderField& operator=(const ColliderField& o) { return *this = o.value_; }
    ColliderField& operator=(const T& v) {
        if (!(v == value_)) {
            value_ = v;
            ++changes_;
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    T value_;
};

// A point or size: its x and y read in place (written only as a whole).
template <>
class ColliderField<Vec2> : public ColliderSettings {
    Vec2 value_;

public:
    const float& x = value_.x;
    const float& y = value_.y;
    ColliderField(Vec2 v = {}) : value_(v) {}
    ColliderField(const ColliderField& o) : value_(o.value_) {}
    ColliderField& operator=(const ColliderField& o) { return *this = o.value_; }
    ColliderField& operator=(Vec2 v) {
        if (!(v == value_)) {
            value_ = v;
            ++changes_;
        }
        return *this;
    }
    operator Vec2() const { return value_; }
    Vec2 get() const { return value_; }
    Vec2 operator*(float s) const { return value_ * s; }
    Vec2 operator/(float s) const { return value_ / s; }
    Vec2 operator+(Vec2 o) const { return value_ + o; }
    Vec2 operator-(Vec2 o) const { return value_ - o; }
    bool operator==(Vec2 o) const { return value_ == o; }
};

class Collider : public Component, public Transform::Watcher {
public:
    ColliderField<bool> isTrigger = false;
    ColliderField<Vec2> offset = Vec2{0, 0};
    ColliderField<float> density = 1;
    ColliderField<float> friction = 0.4f;
    ColliderField<float> bounciness = 0;

    Collider() { callbacks_ = 0; }
    Collider(const Collider& other);
    ~Collider() override;

    // No per-frame hooks, so the scene leaves colliders out of its phase lists
    // (a shape that wants one would be a Behaviour beside it).
    void Update() final {}
    void LateUpdate() final {}
    void FixedUpdate() final {}

    // World-space box around the shape as the transform places it now (x, y: lower-left).
    Rect bounds() const;
    Rigidbody* attachedRigidbody() const;
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void PlacementChanged() override;

    // Shape geometry in the collider's world frame, for the physics world.
    struct Circle {
        Vec2 centre;
        float radius;
    };
    struct Box {
        Vec2 centre;
        Vec2 halfSize;
        float angleRadians;
    };
    // A capsule, the largest, is two circles and a box.
    struct Shapes {
        FixedList<Circle, 2> circles;
        FixedList<Box, 1> boxes;
    };
    // Kept until the transform's placement or a collider setting changes.
    const Shapes& WorldShapes() const;
    // What a set of fixtures is made of: the fields, then 4 numbers per circle and
    // 6 per box, in the body's frame (a capsule's 18 at most).
    using FixedKey = FixedList<float, 20>;
    // A digest of the fields that shape the collider (its own and the shape's).
    uint64_t FieldsDigest() const;

protected:
    virtual Shapes ComputeWorldShapes() const = 0;
    virtual uint64_t ShapeDigest() const = 0;
    static uint64_t Mix(uint64_t h, float v);

private:
    // The shapes and bounds as last worked out, and for which placement and settings.
    struct ShapeCache {
        uint64_t placement = 0, settings = 0;
        Shapes shapes;
        bool boundsKnown = false;
        Rect bounds;
    };
    mutable ShapeCache shapes_;
    struct NearestBody {
        uint64_t version = 0;  // the scene graph's structure version it was found at
        Rigidbody* body = nullptr;
    };
    mutable NearestBody nearestBody_;
    Rect BoundsOf(const Shapes& shapes) const;

    friend class PhysicsWorld;
    // Runtime state; a clone starts without any.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        // Assigning (from anything) empties it: `runtime_ = {}` is the reset.
        Runtime& operator=(const Runtime&) {
            world = nullptr;
            ownBody = body = nullptr;
            rigidbody = nullptr;
            fixtures.clear();
            builtKey.clear();
            id = 0;
            filterLayer = -1;
            filterMask = 0;
            syncStamp = 0;
            queued = false;
            unsettled = false;
            fullSync = true;
            syncedTick = 0;
            scale = bodyScale = {};
            return *this;
        }
        PhysicsWorld* world = nullptr;
        b2Body* ownBody = nullptr;     // the static body of a collider without Rigidbody
        b2Body* body = nullptr;        // the body its fixtures are on
        Rigidbody* rigidbody = nullptr;
        std::vector<b2Fixture*> fixtures;
        FixedKey builtKey;
        uint64_t id = 0;
        int filterLayer = -1;
        uint32_t filterMask = 0;
        // What the last sync saw (placement, fields, layer, bodies); equal: nothing to do.
        uint64_t syncStamp = 0;
        bool queued = false;     // in the world's list of colliders to sync
        bool unsettled = false;  // in its list of those synced again after each step
        // On a rigid body: the shapes sit on the body as they did at the last full
        // sync while no transform between the collider and the body changed and the
        // scales held; only then a sync may pass over it. Otherwise (and after any
        // change of settings, layers or bodies) the next sync is a full one.
        bool fullSync = true;
        uint64_t syncedTick = 0;
        Vec3 scale, bodyScale;
    } runtime_;
};

class BoxCollider : public Collider {
protected:
    uint64_t ShapeDigest() const override;
    Shapes ComputeWorldShapes() const override;

public:
    ColliderField<Vec2> size = Vec2{1, 1};
    BoxCollider() = default;
    explicit BoxCollider(Vec2 s) : size(s) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }
};

class CircleCollider : public Collider {
protected:
    uint64_t ShapeDigest() const override;
    Shapes ComputeWorldShapes() const override;

public:
    ColliderField<float> radius = 0.5f;
    CircleCollider() = default;
    explicit CircleCollider(float r) : radius(r) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CircleCollider>(*this); }
};

// A vertical capsule: size.x is its width (twice the end radius), size.y its full
// height; no taller than wide, it is a circle of width size.x.
class CapsuleCollider : public Collider {
protected:
    uint64_t ShapeDigest() const override;
    Shapes ComputeWorldShapes() const override;

public:
    ColliderField<Vec2> size = Vec2{0.5f, 1};
    CapsuleCollider() = default;
    explicit CapsuleCollider(Vec2 s) : size(s) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CapsuleCollider>(*this); }
};

}  // namespace engine
