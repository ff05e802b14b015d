#pragma once
// A 2D rigid body. Dynamic bodies are moved by Box2D and write their transform
// after each step; a transform moved by game code carries the body along (the
// velocity is kept). Kinematic bodies move by their velocity or MovePosition, or
// with their transform; static ones stay with their transform.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody : public Behaviour<Rigidbody>, public Transform::Watcher {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other) = default;
    ~Rigidbody() override;

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // A body that is not simulated takes no part in physics (no contacts, no queries).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    // Continuous collision for fast bodies.
    void SetBullet(bool bullet);

    // The body's position (its transform's before the first step).
    Vec2 position() const;
    float rotation() const;  // degrees
    // Kinematic: moves to the point during the next step, pushing what it meets.
    // Others: a teleport.
    void MovePosition(Vec2 worldPoint);
    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);

    void OnEnable() override;
    void OnDisable() override;
    void PlacementChanged() override;

private:
    friend class PhysicsWorld;
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_{0, 0};
    float angularVelocity_ = 0;
    float gravityScale_ = 1;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    float mass_ = 1;
    float linearDrag_ = 0;
    bool bullet_ = false;
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        // Assigning (from anything) empties it: `runtime_ = {}` is the reset.
        Runtime& operator=(const Runtime&) {
            world = nullptr;
            body = nullptr;
            writtenPosition = {};
            writtenAngle = 0;
            hasMoveTarget = false;
            moveTarget = {};
            checkedPlacement = 0;
            return *this;
        }
        PhysicsWorld* world = nullptr;
        b2Body* body = nullptr;
        Vec2 writtenPosition{};
        float writtenAngle = 0;
        bool hasMoveTarget = false;
        Vec2 moveTarget{};
        // The transform's placement stamp when it was last compared with the body
        // or written: while it holds, the transform has not moved since.
        uint64_t checkedPlacement = 0;
    } runtime_;
};

}  // namespace engine
