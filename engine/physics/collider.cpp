/*
 * Turns a collider's fields and transform into circles and boxes in world space, and answers
 * bounds and point tests from them. WorldShapes caches the geometry and asks the subclass's
 * ComputeWorldShapes again only when the placement or a setting changed; bounds are worked out
 * lazily on top of that. Enabling registers the collider with its scene's PhysicsWorld, and later
 * moves only queue it there. FieldsDigest condenses the settings into one number for comparing.
 */
#include "engine/physics/collider.hpp"

#include <cstring>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {

struct Frame {
    Vec2 centre;
    float angle;  // radians
    Vec2 scale;   // absolute
};

Frame FrameOf(const Collider& c, Vec2 offset) {
    const Transform& t = c.transform();
    Vec3 s = t.lossyScale();
    // The absolute scale keeps sizes positive when an object is mirrored with a negative scale.
    return {t.TransformPoint(Vec3{offset.x, offset.y, 0}).XY(), t.rotationZDegrees() * kDegToRad,
            {std::fabs(s.x), std::fabs(s.y)}};
}


}  // namespace

// Copies the settings alone: the caches and runtime state start empty, so a clone is in no physics
// world until it is enabled itself.
Collider::Collider(const Collider& o)
    : Component(o), isTrigger(o.isTrigger), offset(o.offset), density(o.density), friction(o.friction),
      bounciness(o.bounciness) {}

Collider::~Collider() {
    if (runtime_.world) runtime_.world->Unregister(*this);
}

void Collider::OnEnable() { gameObject().scene().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (runtime_.world) runtime_.world->Unregister(*this);
}

void Collider::PlacementChanged() {
    if (runtime_.world) runtime_.world->Queue(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The nearest body above only changes with the scene graph's shape (parents,
    // components added or removed); whether it is enabled is asked each time.
    uint64_t version = GameObject::structureVersion();
    if (nearestBody_.version != version) {
        nearestBody_.body = gameObject().GetComponentInParent<Rigidbody>();
        nearestBody_.version = version;
    }
    Rigidbody* rb = nearestBody_.body;
    // Asked on each call because enabling or disabling is not what the cached version tracks; a
    // disabled body gives null.
    return rb && rb->enabled() ? rb : nullptr;
}

const Collider::Shapes& Collider::WorldShapes() const {
    // The settings counter is shared by all colliders, so a change to one makes every other
    // recompute once when next asked.
    uint64_t placement = transform().placementStamp(), settings = ColliderSettings::changes();
    if (placement != shapes_.placement || settings != shapes_.settings) {
        shapes_.shapes = ComputeWorldShapes();
        shapes_.placement = placement;
        shapes_.settings = settings;
        shapes_.boundsKnown = false;
    }
    return shapes_.shapes;
}

Rect Collider::bounds() const {
    // Must come before the boundsKnown test, since a recompute clears that flag.
    const Shapes& shapes = WorldShapes();
    if (shapes_.boundsKnown) return shapes_.bounds;
    shapes_.bounds = BoundsOf(shapes);
    shapes_.boundsKnown = true;
    return shapes_.bounds;
}

Rect Collider::BoundsOf(const Shapes& shapes) const {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto add = [&](Vec2 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    };
    for (auto& c : shapes.circles) {
        add(c.centre - Vec2{c.radius, c.radius});
        add(c.centre + Vec2{c.radius, c.radius});
    }
    for (auto& b : shapes.boxes) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) add(b.centre + Rotate({sx * b.halfSize.x, sy * b.halfSize.y}, b.angleRadians));
        }
    }
    // Nothing was added, so the infinities are still crossed: answer an empty box at the
    // transform's position.
    if (minX > maxX) {
        Vec2 p = transform().position().XY();
        return {p.x, p.y, 0, 0};
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Collider::OverlapPoint(Vec2 p) const {
    const Shapes& shapes = WorldShapes();
    for (auto& c : shapes.circles) {
        if (Distance(p, c.centre) <= c.radius) return true;
    }
    for (auto& b : shapes.boxes) {
        // Turning the point back by the box's angle reduces the test to two comparisons; the edge
        // itself counts as inside.
        Vec2 local = Rotate(p - b.centre, -b.angleRadians);
        if (std::fabs(local.x) <= b.halfSize.x && std::fabs(local.y) <= b.halfSize.y) return true;
    }
    return false;
}

Collider::Shapes BoxCollider::ComputeWorldShapes() const {
    Frame f = FrameOf(*this, offset);
    return {{}, {{f.centre, {size.x * f.scale.x / 2, size.y * f.scale.y / 2}, f.angle}}};
}

Collider::Shapes CircleCollider::ComputeWorldShapes() const {
    Frame f = FrameOf(*this, offset);
    // A circle can't become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3) gives
    // 1.5.
    return {{{f.centre, radius * std::max(f.scale.x, f.scale.y)}}, {}};
}

// With size (0.5, 1) at scale 1, r is 0.25 and half is 0.25: end circles sit 0.25 above and below
// the centre, joined by a box of half size (0.25, 0.25).
Collider::Shapes CapsuleCollider::ComputeWorldShapes() const {
    Frame f = FrameOf(*this, offset);
    float w = size.x * f.scale.x, h = size.y * f.scale.y;
    float r = w / 2;
    float half = h / 2 - r;  // half the straight part
    // With next to no straight part, or a negative one when wider than tall, a single circle
    // stands in for all three shapes.
    if (half <= 0.0025f) return {{{f.centre, std::max(r, h / 2)}}, {}};
    Vec2 axis = Rotate({0, half}, f.angle);
    return {{{f.centre + axis, r}, {f.centre - axis, r}}, {{f.centre, {r, half}, f.angle}}};
}

uint64_t Collider::Mix(uint64_t h, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 0x100000001B3ull;
}

uint64_t Collider::FieldsDigest() const {
    uint64_t h = 0xCBF29CE484222325ull;
    h = Mix(h, isTrigger ? 1.0f : 0.0f);
    h = Mix(h, offset.x);
    h = Mix(h, offset.y);
    h = Mix(h, density);
    h = Mix(h, friction);
    h = Mix(h, bounciness);
    return h ^ ShapeDigest();
}

// The leading 1, 2 or 3 marks the kind of shape, so a box and a capsule of equal size start from
// different seeds.
uint64_t BoxCollider::ShapeDigest() const { return Mix(Mix(1, size.x), size.y); }
uint64_t CircleCollider::ShapeDigest() const { return Mix(2, radius); }
uint64_t CapsuleCollider::ShapeDigest() const { return Mix(Mix(3, size.x), size.y); }

}  // namespace engine
