/*
 * Keeps a rigid body's settings and passes each change on to its Box2D body while one exists. The
 * fields hold the values before that, so setters work on a component not yet enabled and the
 * velocity getters fall back to them. A change of type or placement raises the world's
 * bodiesToSync_ flag instead of moving anything here. Angles are degrees on this side and radians
 * in Box2D, converted at each crossing.
 */
#include "engine/physics/rigidbody.hpp"

#include <box2d/box2d.h>

#include "engine/physics/physics_world.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

// The world lists bodies by plain pointer, so one destroyed while registered must be taken out
// first.
Rigidbody::~Rigidbody() {
    if (runtime_.world) runtime_.world->Unregister(*this);
}

void Rigidbody::OnEnable() { gameObject().scene().System<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    if (runtime_.world) runtime_.world->Unregister(*this);
}

// Only raises a flag, so however often the transform moves before the next sync, no body is
// touched here.
void Rigidbody::PlacementChanged() {
    if (runtime_.world) runtime_.world->bodiesToSync_ = true;
}

void Rigidbody::SetBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    runtime_.checkedPlacement = 0;  // a static body is compared with its Box2D body, not the last write
    if (runtime_.world) runtime_.world->bodiesToSync_ = true;
    if (b2Body* b = runtime_.body) {
        // SetType makes Box2D work out the mass again from the fixtures, so ApplyMass has to come
        // after it.
        b->SetType(ToB2(type));
        if (type == BodyType::Static) velocity_ = {0, 0};
        runtime_.world->ApplyMass(*this);
    }
}

Vec2 Rigidbody::velocity() const {
    if (b2Body* b = runtime_.body) {
        b2Vec2 v = b->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Rigidbody::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = runtime_.body) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody::angularVelocity() const {
    if (b2Body* b = runtime_.body) return b->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float d) {
    angularVelocity_ = d;
    // 90 degrees per second reaches Box2D as about 1.571 radians per second.
    if (b2Body* b = runtime_.body) b->SetAngularVelocity(d * kDegToRad);
}

void Rigidbody::SetGravityScale(float s) {
    gravityScale_ = s;
    if (b2Body* b = runtime_.body) b->SetGravityScale(s);
}

void Rigidbody::SetSimulated(bool s) {
    simulated_ = s;
    if (b2Body* b = runtime_.body) {
        if (s) velocity_ = velocity();
        // A disabled Box2D body keeps its fixtures but leaves the broad phase and loses its
        // contacts.
        b->SetEnabled(s);
    }
}

void Rigidbody::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (b2Body* b = runtime_.body) b->SetFixedRotation(f);
}

void Rigidbody::SetMass(float m) {
    // Zero and negative masses are both stored as 0.0001, which keeps the division in AddImpulse
    // defined.
    mass_ = m > 0 ? m : 1e-4f;
    if (runtime_.body) runtime_.world->ApplyMass(*this);
}

void Rigidbody::SetLinearDrag(float d) {
    linearDrag_ = d;
    if (b2Body* b = runtime_.body) b->SetLinearDamping(d);
}

void Rigidbody::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (b2Body* b = runtime_.body) b->SetBullet(bullet);
}

Vec2 Rigidbody::position() const {
    // While a body exists its own position counts, so a transform moved by game code shows here
    // only after the next sync.
    if (b2Body* b = runtime_.body) return {b->GetPosition().x, b->GetPosition().y};
    return transform().position().XY();
}

float Rigidbody::rotation() const {
    if (b2Body* b = runtime_.body) return b->GetAngle() * kRadToDeg;
    return transform().rotationZDegrees();
}

void Rigidbody::MovePosition(Vec2 p) {
    if (type_ == BodyType::Kinematic && runtime_.body) {
        // Only the target is noted; a second call before the step replaces the first.
        runtime_.hasMoveTarget = true;
        runtime_.moveTarget = p;
        return;
    }
    // Everything else jumps there; the next sync carries the body along.
    Vec3 now = transform().position();
    transform().SetPosition({p.x, p.y, now.z});
}

void Rigidbody::AddForce(Vec2 f) {
    if (b2Body* b = runtime_.body) b->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody::AddImpulse(Vec2 i) {
    if (b2Body* b = runtime_.body) {
        b->ApplyLinearImpulseToCenter({i.x, i.y}, true);
    } else if (mass_ > 0) {
        // With no body yet the impulse goes into the stored velocity: (6, 0) on a mass of 2 adds
        // (3, 0).
        velocity_ += i / mass_;
    }
}

}  // namespace engine
