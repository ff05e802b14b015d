/*
 * Keeps a Box2D world in step with a scene's transforms and components, steps it, and turns its
 * contacts into component callbacks. Before a step or a query, Sync carries changed placements,
 * fields and layers into bodies and fixtures; after a step, WriteBack carries the results back to
 * the transforms. While Box2D is working, contacts are only recorded, as pairs of collider ids and
 * queued events, and Deliver runs the handlers once the step is over. Replacing a collider's
 * shapes ends its contacts, so those ends are held back until the next step shows whether the
 * touch goes on.
 */
#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.hpp"

namespace engine {

// One object serves as both Box2D's contact listener and its contact filter. Starts and ends of
// contacts go straight to the world; the filter question is answered here. It holds only a
// reference, so it must not outlive the PhysicsWorld that owns it.
class ContactRelay final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRelay(PhysicsWorld& w) : world_(w) {}
    void BeginContact(b2Contact* c) override { world_.OnBeginContact(c); }
    void EndContact(b2Contact* c) override { world_.OnEndContact(c); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    PhysicsWorld& world_;
};

namespace {

// Shared by all worlds and never reset, so an id stands for one registration of one collider.
// Counting from 1 leaves 0 free for rebuildingId to mean that nothing is being rebuilt.
uint64_t nextColliderId = 1;
uint64_t rebuildingId = 0;  // the collider whose shapes are being replaced

// Slack for each number of a shape key. The numbers are recomputed from world placements, so a
// body that merely moved or turned gives slightly different ones; an exact comparison would
// rebuild its fixtures for float noise.
constexpr float kKeyTolerance = 1e-4f;

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }


// Brings an angle into about -pi to pi, so that the difference of two angles is measured the short
// way round: 3.1 against -3.1 gives 6.2, which becomes about -0.083. fmod keeps the sign of its
// input, hence a correction on both sides.
float WrapRadians(float a) {
    const float twoPi = 6.2831853f;
    a = std::fmod(a, twoPi);
    if (a > twoPi / 2) a -= twoPi;
    if (a < -twoPi / 2) a += twoPi;
    return a;
}

// Layers outside the range are pulled to its nearer end: 40 counts as 31, -3 as 0. The shifts by a
// layer elsewhere depend on this, as shifting a 32-bit value by 32 or more is undefined.
int LayerOf(const Collider& c) { return std::clamp(c.gameObject().layer(), 0, 31); }

struct Pose {
    Vec2 position;
    float angle;  // radians
};

Pose PoseOf(const Transform& t) { return {t.position().XY(), t.rotationZDegrees() * kDegToRad}; }

// Compares representations, not values: 0 and -0 count as different, which costs no more than a
// needless sync.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SamePose(Pose a, b2Body* b) {
    return Distance(a.position, V(b->GetPosition())) <= 1e-6f && std::fabs(WrapRadians(a.angle - b->GetAngle())) <= 1e-6f;
}

}  // namespace

// Replaces Box2D's own category and group filtering with the layer matrix. Only a's mask is
// consulted, so the answer relies on the matrix holding the same bit for both orders of the two
// layers. Fixtures without a collider collide with everything.
bool ContactRelay::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    return (Physics::CollisionMaskOf(LayerOf(*ca)) & (1u << LayerOf(*cb))) != 0;
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(&scene), world_(std::make_unique<b2World>(B2(Physics::defaultGravity))),
      relay_(std::make_unique<ContactRelay>(*this)) {
    world_->SetContactListener(relay_.get());
    world_->SetContactFilter(relay_.get());
    // With sleeping off, a change of gravity or velocity reaches resting bodies at the next step
    // without waking them first.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    // The bodies go with the Box2D world; components that outlive it must not touch them.
    for (Collider* c : colliders_) {
        c->transform().Unwatch(*c);
        c->runtime_ = {};
    }
    for (Rigidbody* rb : bodies_) {
        rb->transform().Unwatch(*rb);
        rb->runtime_ = {};
    }
}

Vec2 PhysicsWorld::gravity() const { return V(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(B2(g)); }

size_t PhysicsWorld::BodyCount() const { return static_cast<size_t>(world_->GetBodyCount()); }

// Registering again in the same world does nothing. Otherwise the collider starts from an empty
// runtime_ and a new id, so pairs recorded under an earlier id can't be mistaken for it. No body
// or fixture is made here; the next Sync does that.
void PhysicsWorld::Register(Collider& c) {
    if (c.runtime_.world == this) return;
    c.runtime_ = {};
    c.runtime_.world = this;
    c.runtime_.id = nextColliderId++;
    colliders_.push_back(&c);  // ids only grow, so the list stays in id order
    // Each collider is in these lists at most once (the sync lists swap): room for all
    // of them, made as the list of colliders grows.
    if (toSync_.capacity() < colliders_.capacity()) {
        toSync_.reserve(colliders_.capacity());
        syncing_.reserve(colliders_.capacity());
        unsettled_.reserve(colliders_.capacity());
    }
    c.transform().Watch(c);
    Queue(c, true);
}

// A collider is queued at most once, but a request for a full sync is remembered even if it is
// already waiting. Returning before setting the flag would let SyncCollider take its shortcut and
// miss the change.
void PhysicsWorld::Queue(Collider& c, bool full) {
    if (full) c.runtime_.fullSync = true;
    if (c.runtime_.queued) return;
    c.runtime_.queued = true;
    toSync_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.runtime_.world != this) return;
    // Must come while the collider still has its id and its place in colliders_: ending its
    // contacts calls OnEndContact, which builds exit events from them. The body goes afterwards,
    // since destroying it would free the fixtures that runtime_ still lists.
    DestroyFixtures(c, false);
    if (c.runtime_.ownBody) world_->DestroyBody(c.runtime_.ownBody);
    std::erase(colliders_, &c);
    if (c.runtime_.queued) std::erase(toSync_, &c);
    if (c.runtime_.unsettled) std::erase(unsettled_, &c);
    c.transform().Unwatch(c);
    c.runtime_ = {};
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.runtime_.world == this) return;
    rb.runtime_ = {};
    rb.runtime_.world = this;
    bodies_.push_back(&rb);
    ++bodiesVersion_;
    rb.transform().Watch(rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.runtime_.world != this) return;
    if (b2Body* body = rb.runtime_.body) {
        // Its colliders stay (as static ones, if still enabled) and are rebuilt.
        for (Collider* c : colliders_) {
            // Passing true for rebuilding parks the ended touches in rebuilt_. A collider that
            // turns static where it stands then keeps its contacts, with no exit and enter in
            // between.
            if (c->runtime_.body == body) {
                DestroyFixtures(*c, true);
                c->runtime_.body = nullptr;
                c->runtime_.rigidbody = nullptr;
            }
        }
        rb.velocity_ = {0, 0};
        world_->DestroyBody(body);
    }
    std::erase(bodies_, &rb);
    // The new version makes the next Sync queue every collider, which is how those stripped above
    // get another body. It is also part of SyncStampOf, so their old stamps no longer match.
    ++bodiesVersion_;
    rb.transform().Unwatch(rb);
    rb.runtime_ = {};
}

// Box2D reports the end of each touching contact from inside DestroyFixture, so rebuildingId has
// to be set around that loop for OnEndContact to tell a rebuild from a real end. Clearing builtKey
// forces the next SyncCollider to build shapes again. The remaining shapes then need their mass
// spread afresh, provided the rigid body still uses this body.
void PhysicsWorld::DestroyFixtures(Collider& c, bool rebuilding) {
    if (c.runtime_.fixtures.empty()) return;
    rebuildingId = rebuilding ? c.runtime_.id : 0;
    for (b2Fixture* f : c.runtime_.fixtures) c.runtime_.body->DestroyFixture(f);
    rebuildingId = 0;
    c.runtime_.fixtures.clear();
    c.runtime_.builtKey.clear();
    if (c.runtime_.rigidbody && c.runtime_.rigidbody->runtime_.body == c.runtime_.body) ApplyMass(*c.runtime_.rigidbody);
}

// Creates the Box2D body on first use, and later moves it only if the transform was changed by
// something other than WriteBack. Fields such as type and damping are read at creation only.
void PhysicsWorld::SyncBody(Rigidbody& rb) {
    b2Body* b = rb.runtime_.body;
    // Not moved since it was last compared or written: the comparison would say so again.
    if (b && rb.runtime_.checkedPlacement == rb.transform().placementStamp()) return;
    Pose pose = PoseOf(rb.transform());
    rb.runtime_.checkedPlacement = rb.transform().placementStamp();
    if (!b) {
        b2BodyDef def;
        def.type = rb.type_ == BodyType::Kinematic ? b2_kinematicBody
                   : rb.type_ == BodyType::Static  ? b2_staticBody
                                                   : b2_dynamicBody;
        def.position = B2(pose.position);
        def.angle = pose.angle;
        def.linearVelocity = B2(rb.velocity_);
        def.angularVelocity = rb.angularVelocity_ * kDegToRad;
        def.gravityScale = rb.gravityScale_;
        def.fixedRotation = rb.freezeRotation_;
        def.bullet = rb.bullet_;
        def.enabled = rb.simulated_;
        def.linearDamping = rb.linearDrag_;
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.runtime_.body = world_->CreateBody(&def);
        rb.runtime_.writtenPosition = pose.position;
        rb.runtime_.writtenAngle = pose.angle;
        ApplyMass(rb);
        return;
    }
    // Moving bodies are compared with the pose WriteBack last read back from the transform, not
    // with the body itself, as the trip through the transform may change the last bits. WriteBack
    // skips static bodies, so those are compared with Box2D directly.
    bool moved = rb.type_ == BodyType::Static
                     ? !SamePose(pose, b)
                     : Distance(pose.position, rb.runtime_.writtenPosition) > 1e-6f ||
                           std::fabs(WrapRadians(pose.angle - rb.runtime_.writtenAngle)) > 1e-6f;
    if (moved) {
        // Game code moved the object: the body follows and keeps its velocity.
        b->SetTransform(B2(pose.position), pose.angle);
        b->SetAwake(true);
        rb.runtime_.writtenPosition = pose.position;
        rb.runtime_.writtenAngle = pose.angle;
    }
}

// Gives the body the mass set on the Rigidbody while keeping the centre and the distribution its
// shapes produce. Box2D states inertia about the body's origin, so only the part about the centre
// of mass is scaled. With shape mass 2, centre at distance 1 and inertia 3, the central part is 1;
// for a mass of 4 that becomes 2, plus 4 for the offset, giving 6.
void PhysicsWorld::ApplyMass(Rigidbody& rb) {
    b2Body* b = rb.runtime_.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes' densities. Without this, a second call would read back the
    // values written by the first instead of those of the current shapes.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass <= 0) return;
    // The body's own mass, whatever the shapes' densities add up to.
    float c2 = b2Dot(md.center, md.center);
    float centralI = md.I - md.mass * c2;
    md.I = centralI * (rb.mass_ / md.mass) + rb.mass_ * c2;
    md.mass = rb.mass_;
    b->SetMassData(&md);
}

uint64_t PhysicsWorld::SyncStampOf(const Collider& c) const {
    // The placement of the collider and of everything above it, its fields, its
    // layer and the world's set of bodies: a collider that moved, changed or may
    // have gained or lost a body differs in one of them.
    uint64_t stamp = c.transform().WorldVersion();
    // Multiplying before each xor makes the order of the parts count, so the same change in two of
    // them does not simply cancel out.
    stamp = stamp * 0x100000001B3ull ^ c.FieldsDigest();
    int layer = LayerOf(c);
    stamp = stamp * 0x100000001B3ull ^ static_cast<uint64_t>(layer);
    stamp = stamp * 0x100000001B3ull ^ Physics::CollisionMaskOf(layer);
    stamp = stamp * 0x100000001B3ull ^ bodiesVersion_;
    return stamp | 1;  // never 0, the stamp of a collider that was never synced
}

void PhysicsWorld::SyncCollider(Collider& c) {
    // On a rigid body and placed on it as at the last full sync: the shapes in the
    // body's frame are the same, so there is nothing to rebuild.
    if (!c.runtime_.fullSync && SitsAsSynced(c)) return;
    uint64_t stamp = SyncStampOf(c);
    // Unchanged since the last step and on its own static body: nothing to redo.
    if (stamp == c.runtime_.syncStamp && c.runtime_.ownBody && !c.runtime_.fixtures.empty()) return;
    c.runtime_.syncStamp = stamp;
    c.runtime_.fullSync = false;
    Rigidbody* rb = c.gameObject().GetComponentInParent<Rigidbody>();
    // A disabled body, or one registered elsewhere, counts as no body at all, and the collider
    // gets a static body of its own.
    if (rb && (!rb->isActiveAndEnabled() || rb->runtime_.world != this)) rb = nullptr;
    b2Body* body = nullptr;
    if (rb) {
        // The collider's shapes are expressed in the body's frame, so the body has to exist before
        // going on.
        if (!rb->runtime_.body) SyncBody(*rb);
        body = rb->runtime_.body;
        if (c.runtime_.ownBody) {
            DestroyFixtures(c, true);
            world_->DestroyBody(c.runtime_.ownBody);
            c.runtime_.ownBody = nullptr;
        }
    } else {
        Pose pose = PoseOf(c.transform());
        if (!c.runtime_.ownBody) {
            if (!c.runtime_.fixtures.empty()) DestroyFixtures(c, true);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B2(pose.position);
            def.angle = pose.angle;
            c.runtime_.ownBody = world_->CreateBody(&def);
        } else if (!SamePose(pose, c.runtime_.ownBody)) {
            c.runtime_.ownBody->SetTransform(B2(pose.position), pose.angle);
        }
        body = c.runtime_.ownBody;
    }
    // Fixtures belong to the body that made them and can't be moved to another, so a change of
    // body means building them anew.
    if (c.runtime_.body != body && !c.runtime_.fixtures.empty()) DestroyFixtures(c, true);
    c.runtime_.body = body;
    c.runtime_.rigidbody = rb;

    // The shapes in the body's frame, and everything a fixture is made of.
    Vec2 bp = V(body->GetPosition());
    float ba = body->GetAngle();
    const Collider::Shapes& shapes = c.WorldShapes();
    // Everything the fixtures are made from, as a flat list of floats: four settings, then each
    // shape behind a tag for its kind. The tag matters because three circles and two boxes both
    // add 12 numbers. Positions are relative to the body: a circle at (6, 0) on an unturned body
    // at (5, 0) is stored as (1, 0), and stays so when both move together, which spares a rebuild.
    Collider::FixedKey key{c.isTrigger ? 1.0f : 0.0f, c.density, c.friction, c.bounciness};
    for (auto& s : shapes.circles) {
        Vec2 p = Rotate(s.centre - bp, -ba);
        for (float v : {1.0f, p.x, p.y, s.radius}) key.push_back(v);
    }
    for (auto& s : shapes.boxes) {
        Vec2 p = Rotate(s.centre - bp, -ba);
        for (float v : {2.0f, p.x, p.y, s.halfSize.x, s.halfSize.y, WrapRadians(s.angleRadians - ba)}) key.push_back(v);
    }
    // A collider without fixtures never counts as the same, so one whose shapes were all too small
    // to build is tried again at each full pass through here.
    bool same = key.size() == c.runtime_.builtKey.size() && !c.runtime_.fixtures.empty();
    for (size_t i = 0; same && i < key.size(); ++i) same = std::fabs(key[i] - c.runtime_.builtKey[i]) <= kKeyTolerance;

    // Layers are filtered by the contact filter (all 32 of them); a change of layer
    // or of the matrix only needs the contacts filtered again.
    int layer = LayerOf(c);
    uint32_t mask = Physics::CollisionMaskOf(layer);
    // Recorded even when the shapes are rebuilt below, as new fixtures pass through the filter
    // anyway. Only fixtures that stay need Refilter to have their existing contacts reconsidered.
    bool refilter = layer != c.runtime_.filterLayer || mask != c.runtime_.filterMask;
    c.runtime_.filterLayer = layer;
    c.runtime_.filterMask = mask;
    if (!same) {
        DestroyFixtures(c, true);
        auto addFixture = [&](const b2Shape& shape) {
            b2FixtureDef def;
            def.shape = &shape;
            def.density = c.density;
            def.friction = c.friction;
            def.restitution = c.bounciness;
            def.isSensor = c.isTrigger;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
            c.runtime_.fixtures.push_back(body->CreateFixture(&def));
        };
        for (auto& s : shapes.circles) {
            if (s.radius <= 0.001f) continue;
            b2CircleShape circle;
            circle.m_p = B2(Rotate(s.centre - bp, -ba));
            circle.m_radius = s.radius;
            addFixture(circle);
        }
        for (auto& s : shapes.boxes) {
            if (s.halfSize.x <= 0.001f || s.halfSize.y <= 0.001f) continue;
            b2PolygonShape box;
            box.SetAsBox(s.halfSize.x, s.halfSize.y, B2(Rotate(s.centre - bp, -ba)), WrapRadians(s.angleRadians - ba));
            addFixture(box);
        }
        c.runtime_.builtKey = key;
        if (rb) ApplyMass(*rb);
    } else if (refilter) {
        for (b2Fixture* f : c.runtime_.fixtures) f->Refilter();
    }
    // What SitsAsSynced compares against later. It applies only to colliders on a rigid body;
    // those on their own static body rely on syncStamp.
    if (rb) {
        c.runtime_.syncedTick = Transform::changeTick();
        c.runtime_.scale = c.transform().lossyScale();
        c.runtime_.bodyScale = rb->transform().lossyScale();
    }
}

// Decides cheaply whether the shapes still fit the body's frame, without computing them. Any doubt
// gives false, which only leads to the full comparison in SyncCollider. If collider and body share
// an object, the walk up the parents ends at once.
bool PhysicsWorld::SitsAsSynced(const Collider& c) const {
    const Rigidbody* rb = c.runtime_.rigidbody;
    if (!rb || c.runtime_.ownBody || c.runtime_.fixtures.empty() || rb->runtime_.world != this ||
        rb->runtime_.body != c.runtime_.body) {
        return false;
    }
    const Transform& bodyTransform = rb->transform();
    // A rigid body between them, even a disabled one, would take the collider.
    for (const Transform* t = &c.transform(); t != &bodyTransform; t = t->parent()) {
        if (!t || t->gameObject().GetComponent<Rigidbody>()) return false;
    }
    // Moving or turning the body moves its shapes with it; scales change their size.
    return c.transform().UnchangedBelow(bodyTransform, c.runtime_.syncedTick) &&
           SameBits(c.transform().lossyScale(), c.runtime_.scale) && SameBits(bodyTransform.lossyScale(), c.runtime_.bodyScale);
}

void PhysicsWorld::Sync() {
    // Has to come first: placement changes not yet delivered could otherwise miss the queue
    // emptied below.
    Transform::DeliverPlacementChanges();
    uint64_t settings = ColliderSettings::changes(), layers = GameObject::layerChanges(),
             matrix = Physics::LayerCollisionChanges();
    // These counters don't say which collider a change concerns, so any difference queues all of
    // them for a full sync. On a quiet step the comparison costs four integers.
    if (settings != seenSettings_ || layers != seenLayers_ || matrix != seenMatrix_ || bodiesVersion_ != seenBodies_) {
        seenSettings_ = settings, seenLayers_ = layers, seenMatrix_ = matrix, seenBodies_ = bodiesVersion_;
        for (Collider* c : colliders_) Queue(*c, true);
        bodiesToSync_ = true;
    }
    if (bodiesToSync_) {
        bodiesToSync_ = false;
        // Bodies go before colliders, as SyncCollider measures shapes against the body's current
        // position and angle. Against an outdated pose the offsets would come out wrong and
        // fixtures would be rebuilt.
        for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
    }
    if (toSync_.empty()) return;
    // In the order they joined, as a sync of every collider would meet them.
    syncing_.swap(toSync_);
    std::sort(syncing_.begin(), syncing_.end(), [](const Collider* a, const Collider* b) { return a->runtime_.id < b->runtime_.id; });
    // Cleared for the whole batch before any work, so a collider queued again during the loop
    // enters toSync_ for the next Sync.
    for (Collider* c : syncing_) c->runtime_.queued = false;
    for (Collider* c : syncing_) {
        SyncCollider(*c);
        // On a rigid body, or without shapes: looked at again after every step, as
        // the body moves its shapes.
        if (!c->runtime_.unsettled && (!c->runtime_.ownBody || c->runtime_.fixtures.empty())) {
            c->runtime_.unsettled = true;
            unsettled_.push_back(c);
        }
    }
    syncing_.clear();
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    lastDt_ = dt;
    Sync();
    // A move target is reached by velocity rather than by a jump, so the body meets what lies in
    // its way. From x = 1 to x = 2 with dt = 0.02 it needs 50 units per second for this one step.
    for (Rigidbody* rb : bodies_) {
        if (rb->runtime_.hasMoveTarget && rb->runtime_.body) {
            Vec2 from = V(rb->runtime_.body->GetPosition());
            rb->runtime_.body->SetLinearVelocity(B2((rb->runtime_.moveTarget - from) / dt));
        }
    }
    world_->Step(dt, velocityIterations, positionIterations);
    // The velocity used for the move was only meant for that step. The Rigidbody's own is put back
    // before WriteBack, which would otherwise fold the borrowed one into the digest.
    for (Rigidbody* rb : bodies_) {
        if (rb->runtime_.hasMoveTarget && rb->runtime_.body) {
            rb->runtime_.hasMoveTarget = false;
            rb->runtime_.body->SetLinearVelocity(B2(rb->velocity_));
        }
    }
    WriteBack();
    bodiesToSync_ = true;
    // Colliders on a rigid body, or without shapes, are queued again for the next Sync, but
    // without the full flag, so SitsAsSynced can dismiss the unchanged ones. Those settled on
    // their own static body leave the list.
    std::erase_if(unsettled_, [this](Collider* c) {
        c->runtime_.unsettled = !c->runtime_.ownBody || c->runtime_.fixtures.empty();
        if (c->runtime_.unsettled) Queue(*c);
        return !c->runtime_.unsettled;
    });

    // Shapes rebuilt before the step that touch no more: now that is an exit.
    for (auto& [pair, state] : rebuilt_.entries) {
        Collider* a = ColliderWithId(pair.first);
        Collider* b = ColliderWithId(pair.second);
        if (!a || !b) continue;
        events_.push_back(MakeEvent(state.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, *a, *b));
    }
    rebuilt_.entries.clear();
    // Box2D has no event for a touch that goes on, so stays are made from the table of open pairs.
    // A pair that began in this step is passed over: its first stay comes one step after its
    // enter.
    for (auto& [pair, state] : pairs_.entries) {
        if (!state.trigger || state.touching <= 0 || enteredThisStep_.Contains(pair)) continue;
        Collider* a = ColliderWithId(pair.first);
        Collider* b = ColliderWithId(pair.second);
        if (!a || !b) continue;
        events_.push_back(MakeEvent(EventKind::TriggerStay, *a, *b));
    }
    enteredThisStep_.entries.clear();
    Deliver();
}

// Copies each simulated, non-static body's pose to its transform. Tiny differences are not
// written, which keeps a resting object from counting as moved, and z is kept because Box2D knows
// nothing of it.
void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        b2Body* b = rb->runtime_.body;
        if (!b || rb->type_ == BodyType::Static || !b->IsEnabled()) continue;
        Transform& t = rb->transform();
        Vec3 now = t.position();
        b2Vec2 p = b->GetPosition();
        if (Distance(Vec2{p.x, p.y}, now.XY()) > 1e-7f) t.SetPosition({p.x, p.y, now.z});
        if (std::fabs(WrapRadians(b->GetAngle() - rb->runtime_.writtenAngle)) > 1e-7f) {
            t.SetRotation(Quat::AboutZ(b->GetAngle() * kRadToDeg));
        }
        // Read back from the transform rather than taken from the body, because converting the
        // angle to a rotation and back may not return the same bits. The stamp is taken after both
        // writes; an earlier one would make SyncBody see them as a move by game code.
        Pose written = PoseOf(t);
        rb->runtime_.writtenPosition = written.position;
        rb->runtime_.writtenAngle = written.angle;
        rb->runtime_.checkedPlacement = t.placementStamp();
        b2Vec2 v = b->GetLinearVelocity();
        for (float value : {p.x, p.y, b->GetAngle(), v.x, v.y}) Physics::FoldIntoStepDigest(value);
    }
}

void PhysicsWorld::BeforeDestroy(GameObject&) {
    // Nothing to do: OnDisable, which runs for destroyed objects, frees the bodies,
    // and queued contacts check that their objects still live.
}

// Runs inside the Box2D step, when bodies and fixtures must not be created or destroyed, so
// handlers are not called here and the event is queued. The key always has the smaller id first,
// whichever way round Box2D gives the fixtures.
void PhysicsWorld::OnBeginContact(b2Contact* contact) {
    Collider* ca = ColliderOf(contact->GetFixtureA());
    Collider* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    bool swap = ca->runtime_.id > cb->runtime_.id;
    Pair key{std::min(ca->runtime_.id, cb->runtime_.id), std::max(ca->runtime_.id, cb->runtime_.id)};
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    PairState& st = pairs_[key];
    st.trigger = trigger;
    // Counts touching fixture pairs, not colliders. If two shapes of one collider land on the same
    // floor the count goes 1, 2, and only the first makes an enter; the exit waits until it is
    // back at 0.
    if (++st.touching != 1) return;
    if (rebuilt_.Erase(key)) return;  // the same touch, through a rebuilt shape
    enteredThisStep_.Insert(key);
    Event e = MakeEvent(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, *ca, *cb);
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        e.pointCount = std::min(n, 2);
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = V(wm.points[i]);
        // Box2D's normal points from its fixture A to its fixture B. It is flipped when those are
        // in the opposite order to the ids, so that in an event it runs from colliderA to
        // colliderB.
        e.normal = swap ? V(-wm.normal) : V(wm.normal);
    }
    b2Body* ba = (swap ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    b2Body* bb = (swap ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    // Taken now because the solver may have changed the velocities by the time Deliver runs.
    e.velocityA = V(ba->GetLinearVelocity());
    e.velocityB = V(bb->GetLinearVelocity());
    events_.push_back(std::move(e));
}

void PhysicsWorld::OnEndContact(b2Contact* contact) {
    Collider* ca = ColliderOf(contact->GetFixtureA());
    Collider* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    Pair key{std::min(ca->runtime_.id, cb->runtime_.id), std::max(ca->runtime_.id, cb->runtime_.id)};
    PairState* found = pairs_.Find(key);
    if (!found) return;
    if (--found->touching > 0) return;
    // Copied before the erase, which shifts the later entries down and leaves found pointing at
    // the wrong one or past the end.
    PairState st = *found;
    pairs_.Erase(key);
    // A touch ended by replacing shapes is parked. If the next step begins it again,
    // OnBeginContact drops it silently; if not, FixedStep turns it into an exit.
    if (rebuildingId != 0 && (key.first == rebuildingId || key.second == rebuildingId)) {
        rebuilt_[key] = st;
        return;
    }
    events_.push_back(MakeEvent(st.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, *ca, *cb));
}

PhysicsWorld::PairState* PhysicsWorld::PairTable::Find(const Pair& key) {
    auto it = std::lower_bound(entries.begin(), entries.end(), key, [](const auto& e, const Pair& k) { return e.first < k; });
    return it != entries.end() && it->first == key ? &it->second : nullptr;
}

// Entries stay sorted by key, so lookups can use binary search and FixedStep walks them in the
// same order on every run. The returned reference holds only until the next insert or erase.
PhysicsWorld::PairState& PhysicsWorld::PairTable::operator[](const Pair& key) {
    auto it = std::lower_bound(entries.begin(), entries.end(), key, [](const auto& e, const Pair& k) { return e.first < k; });
    if (it == entries.end() || it->first != key) it = entries.insert(it, {key, PairState{}});
    return it->second;
}

bool PhysicsWorld::PairTable::Erase(const Pair& key) {
    auto it = std::lower_bound(entries.begin(), entries.end(), key, [](const auto& e, const Pair& k) { return e.first < k; });
    if (it == entries.end() || it->first != key) return false;
    entries.erase(it);
    return true;
}

bool PhysicsWorld::PairSet::Contains(const Pair& key) const { return std::binary_search(entries.begin(), entries.end(), key); }

void PhysicsWorld::PairSet::Insert(const Pair& key) {
    auto it = std::lower_bound(entries.begin(), entries.end(), key);
    if (it == entries.end() || *it != key) entries.insert(it, key);
}

// Works by binary search, which depends on colliders_ being in id order. Null means that the
// collider has been unregistered since its id was recorded.
Collider* PhysicsWorld::ColliderWithId(uint64_t id) const {
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), id, [](const Collider* c, uint64_t k) { return c->runtime_.id < k; });
    return it != colliders_.end() && (*it)->runtime_.id == id ? *it : nullptr;
}

// Puts the collider with the smaller id first, the order OnBeginContact uses for the normal and
// the velocities it adds. Each object is kept beside its collider so that Resolve can check both
// before delivery.
PhysicsWorld::Event PhysicsWorld::MakeEvent(EventKind kind, Collider& a, Collider& b) const {
    Collider* first = a.runtime_.id < b.runtime_.id ? &a : &b;
    Collider* second = first == &a ? &b : &a;
    Event e;
    e.kind = kind;
    e.a = first->runtime_.id;
    e.b = second->runtime_.id;
    e.objA = &first->gameObject();
    e.objB = &second->gameObject();
    e.colliderA = first;
    e.colliderB = second;
    return e;
}

namespace {

// The collider still lives on its object (not destroyed, not removed).
Collider* Resolve(const ObjectRef& ref, Collider* c) {
    GameObject* o = ref.Get();
    if (!o || !c) return nullptr;
    // The pointer may be stale, so it is only compared with the components the object has now and
    // not followed until one matches.
    for (auto& comp : o->components()) {
        if (comp.get() == c) return c;
    }
    return nullptr;
}

// Calls the collider's own object first, then the object of its rigid body if that is a different
// one, so a body hears of contacts on its child colliders without being told twice.
template <typename F>
void ForEachReceiver(Collider& own, F&& call) {
    GameObject* objects[2] = {&own.gameObject(), nullptr};
    if (Rigidbody* rb = own.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o) continue;
        auto& comps = o->components();
        size_t n = comps.size();
        // The count is fixed beforehand, so components added by a handler don't receive this
        // event, while the second test stops the loop if a handler removes some.
        for (size_t i = 0; i < n && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->isActiveAndEnabled()) call(*c);
        }
    }
}

}  // namespace

void PhysicsWorld::Deliver() {
    // Handlers may cause further contacts to end (disabling an object); those are
    // delivered in the next round.
    // The two lists swap their room each round and it is kept for the next step;
    // a Deliver run from a handler finds no spare room and makes its own.
    std::vector<Event> batch;
    batch.swap(spareBatch_);
    std::vector<Vec2> contacts;
    contacts.swap(spareContacts_);
    // Events raised by handlers land in events_, emptied by the swap, and make up the next round.
    // The limit of 8 rounds stops handlers that keep causing new events from holding up the step
    // forever.
    for (int round = 0; round < 8 && !events_.empty(); ++round) {
        batch.clear();
        batch.swap(events_);
        for (Event& e : batch) {
            for (int side = 0; side < 2; ++side) {
                Collider* own = Resolve(side == 0 ? e.objA : e.objB, side == 0 ? e.colliderA : e.colliderB);
                Collider* other = Resolve(side == 0 ? e.objB : e.objA, side == 0 ? e.colliderB : e.colliderA);
                // Checked again for each side, because the first side's handlers may have
                // destroyed either object.
                if (!own || !other) break;
                switch (e.kind) {
                    case EventKind::CollisionEnter:
                    case EventKind::CollisionExit: {
                        Collision col;
                        col.collider = other;
                        col.ownCollider = own;
                        col.gameObject = &other->gameObject();
                        col.rigidbody = other->attachedRigidbody();
                        contacts.assign(e.points, e.points + e.pointCount);
                        col.contacts.swap(contacts);
                        // The normal points from the other collider towards this one.
                        col.normal = side == 0 ? e.normal * -1.0f : e.normal;
                        // The other collider's velocity as seen from this one: with A at (3, 0)
                        // and B at (1, 0), A's handlers get (-2, 0) and B's get (2, 0).
                        col.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                        if (e.kind == EventKind::CollisionEnter) {
                            ForEachReceiver(*own, [&](Component& c) { c.OnCollisionEnter(col); });
                        } else {
                            ForEachReceiver(*own, [&](Component& c) { c.OnCollisionExit(col); });
                        }
                        contacts.swap(col.contacts);
                        break;
                    }
                    case EventKind::TriggerEnter:
                        ForEachReceiver(*own, [&](Component& c) { c.OnTriggerEnter(*other); });
                        break;
                    case EventKind::TriggerStay:
                        ForEachReceiver(*own, [&](Component& c) { c.OnTriggerStay(*other); });
                        break;
                    case EventKind::TriggerExit:
                        ForEachReceiver(*own, [&](Component& c) { c.OnTriggerExit(*other); });
                        break;
                }
            }
        }
    }
    if (!events_.empty()) {
        Log::Warning("PhysicsWorld:: Contact handlers kept ending contacts; some events were dropped");
        events_.clear();
    }
    batch.clear();
    spareBatch_.swap(batch);
    spareContacts_.swap(contacts);
}

bool PhysicsWorld::Accepts(const Collider& c, uint32_t mask) const {
    if (c.isTrigger && !Physics::queriesHitTriggers) return false;
    return (mask & (1u << LayerOf(c))) != 0;
}

namespace {
class RayCollector final : public b2RayCastCallback {
public:
    using Accepts = bool (*)(const PhysicsWorld&, const Collider&, uint32_t);
    RayCollector(const PhysicsWorld& w, uint32_t mask, bool all, Accepts accepts, std::vector<RaycastHit>& hits)
        : world_(w), mask_(mask), all_(all), accepts_(accepts), hits_(hits) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider* c = ColliderOf(f);
        if (!c || !accepts_(world_, *c, mask_)) return -1;  // ignore this fixture, go on
        hits_.push_back({c, V(point), V(normal), 0, fraction});
        // Returning the fraction shortens the ray to this hit, so anything farther is no longer
        // reported; returning 1 leaves it at full length.
        return all_ ? 1.0f : fraction;  // clip to the nearest, or collect everything
    }

private:
    const PhysicsWorld& world_;
    uint32_t mask_;
    bool all_;
    Accepts accepts_;
    std::vector<RaycastHit>& hits_;
};
}  // namespace

void PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::vector<RaycastHit>& out) {
    float len = direction.Length();
    // Written as a negated comparison so that a NaN distance is refused too. The direction's
    // length has no effect beyond being nonzero, as it is divided out below.
    if (len <= 0 || !(distance > 0)) return;
    distance = std::min(distance, Physics::kDefaultRayLength);
    Sync();
    Vec2 end = origin + direction / len * distance;
    rayHits_.clear();
    RayCollector cb(*this, mask, true, [](const PhysicsWorld& w, const Collider& c, uint32_t m) { return w.Accepts(c, m); }, rayHits_);
    world_->RayCast(&cb, B2(origin), B2(end));
    // One hit per collider (a capsule has several shapes): its nearest.
    std::sort(rayHits_.begin(), rayHits_.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.fraction < b.fraction; });
    // Only hits added by this call are checked for duplicates, so whatever the list held before
    // stays untouched. As the hits are sorted, the first one kept for a collider is its nearest.
    size_t first = out.size();
    for (auto& h : rayHits_) {
        if (std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                        [&](const RaycastHit& o) { return o.collider == h.collider; })) {
            continue;
        }
        h.distance = h.fraction * distance;
        out.push_back(h);
    }
}

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    float len = direction.Length();
    if (len <= 0 || !(distance > 0)) return {};
    distance = std::min(distance, Physics::kDefaultRayLength);
    Sync();
    Vec2 end = origin + direction / len * distance;
    rayHits_.clear();
    RayCollector cb(*this, mask, false, [](const PhysicsWorld& w, const Collider& c, uint32_t m) { return w.Accepts(c, m); }, rayHits_);
    world_->RayCast(&cb, B2(origin), B2(end));
    RaycastHit best;
    // Box2D reports fixtures in tree order, so several hits may be collected before the ray is cut
    // down to the nearest. The smallest fraction wins.
    for (auto& h : rayHits_) {
        if (!best || h.fraction < best.fraction) best = h;
    }
    if (best) best.distance = best.fraction * distance;
    return best;
}

// The colliders on the mask's layers whose fixtures in the box pass the test, each once.
template <typename Test>
void PhysicsWorld::CollidersIn(const b2AABB& box, uint32_t mask, Test test, std::vector<Collider*>& out) {
    struct Query final : b2QueryCallback {
        explicit Query(std::vector<b2Fixture*>& f) : found(f) {}
        std::vector<b2Fixture*>& found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } q(queryFixtures_);
    queryFixtures_.clear();
    world_->QueryAABB(&q, box);
    auto first = static_cast<std::ptrdiff_t>(out.size());
    for (b2Fixture* f : queryFixtures_) {
        Collider* c = ColliderOf(f);
        // A collider already found is skipped before the costlier test, but one whose first
        // fixture failed gets another chance with the next.
        if (!c || !Accepts(*c, mask) || std::find(out.begin() + first, out.end(), c) != out.end()) continue;
        if (test(*f)) out.push_back(c);
    }
}

namespace {

// How far from Box2D's own answer's edge the quick answers below stay; float error
// at the game's coordinates is thousands of times smaller.
constexpr float kSureMargin = 1e-3f;

// The polygon's vertices as a rectangle in the world, if they form one along the axes.
bool AxisAlignedCore(const b2Shape& shape, const b2Transform& xf, b2AABB& core) {
    // Demands exactly no rotation. A slightly turned box is refused and gets the full test, so the
    // quick answer never rests on an approximation of its shape.
    if (shape.GetType() != b2Shape::e_polygon || xf.q.s != 0 || xf.q.c != 1) return false;
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    if (polygon.m_count != 4) return false;
    b2Vec2 lo = polygon.m_vertices[0], hi = lo;
    for (int i = 1; i < 4; ++i) {
        lo = b2Min(lo, polygon.m_vertices[i]);
        hi = b2Max(hi, polygon.m_vertices[i]);
    }
    for (int i = 0; i < 4; ++i) {
        const b2Vec2& v = polygon.m_vertices[i];
        if ((v.x != lo.x && v.x != hi.x) || (v.y != lo.y && v.y != hi.y)) return false;
    }
    if (!(lo.x < hi.x && lo.y < hi.y)) return false;
    core.lowerBound = lo + xf.p;
    core.upperBound = hi + xf.p;
    return true;
}

// The widest separation along either axis, negative when the boxes overlap on both. With x ranges
// 0..1 and 3..4 and the same y range, it is 2.
float GapBetween(const b2AABB& a, const b2AABB& b) {
    return std::max(std::max(a.lowerBound.x - b.upperBound.x, b.lowerBound.x - a.upperBound.x),
                    std::max(a.lowerBound.y - b.upperBound.y, b.lowerBound.y - a.upperBound.y));
}

}  // namespace

// The pointers must refer to a b2Shape and a b2Transform; the casts can't check that. Results are
// added to out, each collider once.
void PhysicsWorld::Overlap(const void* shapePtr, const void* xfPtr, uint32_t mask, std::vector<Collider*>& out) {
    const b2Shape& shape = *static_cast<const b2Shape*>(shapePtr);
    const b2Transform& xf = *static_cast<const b2Transform*>(xfPtr);
    Sync();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    b2AABB core;
    bool rectangle = AxisAlignedCore(shape, xf, core);
    // Box2D's test (a GJK distance) costs about a thousand instructions. Most shapes a
    // query meets are clearly apart from it (their boxes, skins included, lie apart) or,
    // two rectangles along the axes, clearly within each other's skins; only those near
    // the edge of touching need the full test, which then gives the same answer.
    auto overlaps = [&](b2Fixture& f) {
        const b2Shape& other = *f.GetShape();
        const b2Transform& otherXf = f.GetBody()->GetTransform();
        b2AABB otherBox;
        other.ComputeAABB(&otherBox, otherXf, 0);
        if (GapBetween(box, otherBox) > kSureMargin) return false;
        b2AABB otherCore;
        if (rectangle && AxisAlignedCore(other, otherXf, otherCore)) {
            // The distance between two rectangles combines the gaps on both axes, with an overlap
            // counting as 0: 0.3 across and 0.4 up are 0.5 apart at the corners.
            float dx = std::max({0.0f, core.lowerBound.x - otherCore.upperBound.x, otherCore.lowerBound.x - core.upperBound.x});
            float dy = std::max({0.0f, core.lowerBound.y - otherCore.upperBound.y, otherCore.lowerBound.y - core.upperBound.y});
            float apart = std::sqrt(dx * dx + dy * dy), skins = shape.m_radius + other.m_radius;
            if (apart < skins - kSureMargin) return true;
            if (apart > skins + kSureMargin) return false;
        }
        return b2TestOverlap(&shape, 0, &other, 0, xf, otherXf);
    };
    CollidersIn(box, mask, overlaps, out);
}

void PhysicsWorld::OverlapPoint(Vec2 p, uint32_t mask, std::vector<Collider*>& out) {
    Sync();
    b2AABB box;
    // The small box only picks candidates from the tree; TestPoint on the exact point decides.
    box.lowerBound = B2(p - Vec2{1e-4f, 1e-4f});
    box.upperBound = B2(p + Vec2{1e-4f, 1e-4f});
    CollidersIn(box, mask, [&](b2Fixture& f) { return f.TestPoint(B2(p)); }, out);
}

void PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, uint32_t mask, std::vector<Collider*>& out) {
    b2PolygonShape box;
    // SetAsBox takes half sizes, so a size of (2, 1) becomes 1 and 0.5. A zero or negative size is
    // raised to a tiny box, since a polygon without area is not a valid shape.
    box.SetAsBox(std::max(size.x / 2, 1e-4f), std::max(size.y / 2, 1e-4f));
    b2Transform xf(B2(centre), b2Rot(angleDegrees * kDegToRad));
    Overlap(&box, &xf, mask, out);
}

void PhysicsWorld::OverlapCircle(Vec2 centre, float radius, uint32_t mask, std::vector<Collider*>& out) {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 1e-4f);
    b2Transform xf(B2(centre), b2Rot(0));
    Overlap(&circle, &xf, mask, out);
}

}  // namespace engine
