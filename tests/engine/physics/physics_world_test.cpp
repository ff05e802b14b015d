/*
 * Runs small scenes through the physics at a fixed step and checks what comes back: positions,
 * contact events, query results and the digest of the steps. The fixture builds ground pieces and
 * crates and steps the active scene, while two logging behaviours record what the physics delivers
 * to their objects. Changes are made through transforms and components between steps or from
 * inside a handler, and the following query or step has to show them. The scene and the layer
 * matrix are shared by all tests, so each test starts and ends with a reset.
 */
#include "engine/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {

// 120 steps make one second; the step counts below are times in this unit, so Step(60) is half a
// second.
constexpr float kStep = 1.0f / 120.0f;

// Counts what the physics delivered to its object.
struct ContactLog : Behaviour<ContactLog> {
    int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    // Kept from the latest enter, so a test can look at the normal and the speed of the impact
    // after the step is over.
    Collision last;
    bool disableSelfOnTrigger = false;
    bool destroySelfOnCollision = false;
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        last = c;
        // Asks for the destruction of the object whose handler is still running. The collision is
        // stored before that, and the handler touches nothing of the object afterwards.
        if (destroySelfOnCollision) GameObject::Destroy(&gameObject());
    }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
    void OnTriggerEnter(Collider&) override {
        ++triggerEnters;
        // Takes the object out while the events of the step are being handed out, so the other
        // side of the same contact may still have to be told.
        if (disableSelfOnTrigger) gameObject().SetActive(false);
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Instance().Reset();
        Physics::ResetLayerCollisions();
    }
    void TearDown() override {
        SceneManager::Instance().Reset();
        Physics::ResetLayerCollisions();
    }
    Scene& scene() { return *SceneManager::Instance().ActiveScene(); }
    void Step(int steps) {
        for (int i = 0; i < steps; ++i) scene().FixedUpdate(kStep);
    }
    // A collider without a Rigidbody, which stays where its transform is. Its top is at.y + size.y
    // / 2: with the defaults at 0.5, the height that the resting positions below count from.
    GameObject& Ground(Vec2 at = {0, 0}, Vec2 size = {20, 1}, int layer = 0) {
        GameObject& g = GameObject::Create("Ground");
        g.SetLayer(layer);
        g.transform().SetPosition({at.x, at.y, 0});
        g.AddComponent<BoxCollider>(size);
        return g;
    }
    // A body with a 1x1 box that gravity pulls unless a test says otherwise. On the default ground
    // its middle comes to rest at 0.5 + 0.5 = 1.0.
    GameObject& Crate(Vec2 at, int layer = 0) {
        GameObject& o = GameObject::Create("Crate");
        o.SetLayer(layer);
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>(Vec2{1, 1});
        return o;
    }
};

TEST_F(PhysicsWorldTest, FreeFallFollowsTheGravityScale) {
    struct Row {
        float scale;
        float acceleration;
    };
    for (Row row : {Row{1, 9.81f}, Row{2, 19.62f}, Row{0.5f, 4.905f}, Row{0, 0}}) {
        SCOPED_TRACE(row.scale);
        SceneManager::Instance().Reset();
        GameObject& body = Crate({0, 100});
        body.GetComponent<Rigidbody>()->SetGravityScale(row.scale);
        // After exactly one second the speed equals the acceleration and the drop is half of it,
        // which is why the checks need no time in them.
        Step(120);
        auto* rb = body.GetComponent<Rigidbody>();
        EXPECT_NEAR(rb->velocity().y, -row.acceleration, 0.01f);
        // The transform follows the body: half a t squared, give or take the integrator.
        float drop = 100 - body.transform().position().y;
        // Stepping that updates the speed before the place drops a * (1 + 1/120) / 2 in one
        // second, about 0.004 a more than the exact half and well inside 0.02 a. The added 1e-4
        // keeps the row with no gravity from having a tolerance of zero.
        EXPECT_NEAR(drop, row.acceleration / 2, row.acceleration * 0.02f + 1e-4f);
        EXPECT_FLOAT_EQ(body.transform().position().x, 0);
    }
}

TEST_F(PhysicsWorldTest, BoxComesToRestOnGroundWithOneContact) {
    Ground();
    GameObject& crate = Crate({0, 3});
    auto& log = crate.AddComponent<ContactLog>();
    // Two seconds: falling from 3 to 1 takes about 0.64 s, the rest is for settling. A crate that
    // bounced or trembled off the ground in that time would show up as a second enter or as an
    // exit.
    Step(240);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);  // ground top at 0.5, half a crate above
    EXPECT_NEAR(crate.GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);
    EXPECT_EQ(log.collisionEnters, 1);
    EXPECT_EQ(log.collisionExits, 0);
    ASSERT_NE(log.last.gameObject, nullptr);
    EXPECT_EQ(log.last.gameObject->name(), "Ground");
    // The normal points from the ground up towards the crate; the crate was falling.
    EXPECT_NEAR(log.last.normal.y, 1, 1e-3f);
    EXPECT_FALSE(log.last.contacts.empty());
    // Positive although the crate falls: the speed is that of the ground as seen from the crate.
    // After a drop of 2 units it is about 6.3, so 1 is a loose limit.
    EXPECT_GT(log.last.relativeVelocity.y, 1.0f);
}

TEST_F(PhysicsWorldTest, TriggerEnterArrivesOnceAfterTheStepAndMayDisableItsObject) {
    Ground();
    // Just 0.05 above the resting height, so that the heroine stands on the ground after a few
    // steps, 3 units away from the sweet.
    GameObject& heroine = Crate({0, 1.05f});
    auto& heroineLog = heroine.AddComponent<ContactLog>();
    GameObject& sweet = GameObject::Create("Sweet");
    sweet.transform().SetPosition({3, 1, 0});
    sweet.AddComponent<CircleCollider>(0.2f).isTrigger = true;
    auto& sweetLog = sweet.AddComponent<ContactLog>();
    sweetLog.disableSelfOnTrigger = true;
    Step(10);
    EXPECT_EQ(heroineLog.triggerEnters, 0);
    // The sweet has no Rigidbody but still takes up a body in the world, as the count going down
    // by one after its switching off shows.
    size_t bodiesBefore = scene().System<PhysicsWorld>().BodyCount();

    // Game code carries the heroine into the sweet, as the run does every frame.
    heroine.transform().SetPosition({3, 1.0f, 0});
    // One step is enough for the overlap made by the transform to be noticed. Both sides are told,
    // although the handler of one of them switches its object off.
    Step(1);
    EXPECT_EQ(heroineLog.triggerEnters, 1);
    EXPECT_EQ(sweetLog.triggerEnters, 1);
    EXPECT_FALSE(sweet.activeSelf());
    EXPECT_EQ(scene().System<PhysicsWorld>().BodyCount(), bodiesBefore - 1);
    Step(20);
    EXPECT_EQ(heroineLog.triggerEnters, 1);
    // The sweet went off in the step in which it was entered, so there was no later step in which
    // the overlap could count as staying.
    EXPECT_EQ(heroineLog.triggerStays, 0);
}

TEST_F(PhysicsWorldTest, TriggerStaysWhileOverlappingAndExitsOnce) {
    GameObject& zone = GameObject::Create("Zone");
    zone.AddComponent<BoxCollider>(Vec2{2, 2}).isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& crate = Crate({0, 0});
    // Without gravity the crate remains in the middle of the zone until the test moves it.
    crate.GetComponent<Rigidbody>()->SetGravityScale(0);
    Step(5);
    // Five steps of overlap give one enter and four stays: the step that brings the enter brings
    // no stay.
    EXPECT_EQ(zoneLog.triggerEnters, 1);
    EXPECT_EQ(zoneLog.triggerStays, 4);
    crate.transform().SetPosition({10, 0, 0});
    // The first of these steps reports the exit and the other two report nothing; a stay in the
    // same step as the exit would make the count 5.
    Step(3);
    EXPECT_EQ(zoneLog.triggerExits, 1);
    EXPECT_EQ(zoneLog.triggerStays, 4);
}

TEST_F(PhysicsWorldTest, ObjectDestroyedInsideCollisionHandler) {
    Ground();
    // The crate has 0.2 to fall, about 0.2 s or 24 steps, so the contact and the destruction fall
    // well inside the 60 steps below.
    GameObject& crate = Crate({0, 1.2f});
    crate.AddComponent<ContactLog>().destroySelfOnCollision = true;
    Step(60);
    // Clears away what was marked for destruction, so that the steps after it run in a world
    // without the crate. The one collider left at the end is the ground's.
    scene().FlushDestroyed();
    Step(5);
    EXPECT_EQ(scene().FindObject("Crate"), nullptr);
    EXPECT_EQ(scene().System<PhysicsWorld>().ColliderCount(), 1u);
}

TEST_F(PhysicsWorldTest, RaycastKeepsToTheLayerMask) {
    Ground({0, 0}, {20, 1}, 8);
    GameObject& crate = Crate({0, 2}, 3);
    crate.GetComponent<Rigidbody>()->SetKinematic(true);
    struct Row {
        const char* label;
        uint32_t mask;
        const char* expectedName;  // null: no hit
        float distance;
    };
    // The ray goes down from y = 5. The crate's top is at 2.5 and the ground's at 0.5, so the
    // distances are 2.5 and 4.5; with the ground's layer alone in the mask the ray passes through
    // the crate.
    const Row rows[] = {
        {"ground only", Physics::LayerMask({8}), "Ground", 4.5f},
        {"everything", Physics::kAllLayers, "Crate", 2.5f},
        {"crate layer", Physics::LayerMask({3}), "Crate", 2.5f},
        {"neither", Physics::LayerMask({5, 9}), nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        RaycastHit hit = Physics::Raycast({0, 5}, {0, -1}, 10, row.mask);
        if (!row.expectedName) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject()->name(), row.expectedName);
        EXPECT_NEAR(hit.distance, row.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    }
    // Too short to reach the ground.
    EXPECT_FALSE(Physics::Raycast({0, 5}, {0, -1}, 4.4f, Physics::LayerMask({8})));
}

TEST_F(PhysicsWorldTest, QueriesIntoAKeptListFindWhatTheReturnedListsFindAndNothingOlder) {
    // Three posts along the x axis, a capsule (several shapes, one collider) last.
    for (float x : {2.0f, 4.0f}) Ground({x, 0}, {0.5f, 2});
    GameObject& capsule = GameObject::Create("Capsule");
    capsule.transform().SetPosition({6, 0, 0});
    capsule.AddComponent<CapsuleCollider>(Vec2{0.5f, 2});
    // Its collider is put into the lists before they are used, and it lies far from all the
    // queries. If it were still there afterwards, a query would have added to the list and not
    // replaced it.
    GameObject& elsewhere = Ground({0, 50}, {1, 1});

    std::vector<RaycastHit> hits{RaycastHit{elsewhere.GetComponent<Collider>(), {}, {}, 1, 1}};
    Physics::RaycastAll({0, 0}, {1, 0}, 10, Physics::kAllLayers, hits);
    auto returned = Physics::RaycastAll({0, 0}, {1, 0}, 10);
    // Three hits for two posts and one capsule: the capsule has more than one shape but must be
    // reported once.
    ASSERT_EQ(hits.size(), 3u);
    ASSERT_EQ(returned.size(), 3u);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, returned[i].collider);
        EXPECT_EQ(hits[i].distance, returned[i].distance);
    }
    // The first post is 0.5 wide with its middle at x = 2, so its near side is at 1.75. The
    // capsule at x = 6 comes last, as the hits are in order of distance.
    EXPECT_NEAR(hits[0].distance, 1.75f, 1e-3f);
    EXPECT_EQ(hits[2].gameObject(), &capsule);

    std::vector<Collider*> found{elsewhere.GetComponent<Collider>()};
    // Centre 4 and width 5 cover x from 1.5 to 6.5, which takes in both posts and the capsule.
    Physics::OverlapBoxAll({4, 0}, {5, 1}, 0, Physics::kAllLayers, found);
    EXPECT_EQ(found, Physics::OverlapBoxAll({4, 0}, {5, 1}));
    EXPECT_EQ(found.size(), 3u);
    // The list still holds the three colliders of the box query. The circle reaches from 3.5 to
    // 4.5, so just the post at 4 may be left in it.
    Physics::OverlapCircleAll({4, 0}, 0.5f, Physics::kAllLayers, found);
    EXPECT_EQ(found, Physics::OverlapCircleAll({4, 0}, 0.5f));
    EXPECT_EQ(found.size(), 1u);
    // A query that finds nothing must empty the list too; this is the case where leaving it
    // untouched would be easiest to overlook.
    Physics::OverlapPointAll({0, 20}, Physics::kAllLayers, found);
    EXPECT_TRUE(found.empty());
    Physics::RaycastAll({0, 20}, {1, 0}, 10, Physics::kAllLayers, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsWorldTest, MovedTransformsCarryTheirColliders) {
    struct Row {
        const char* label;
        bool withKinematicBody;
    };
    // With a body on the piece, the block's collider belongs to that body; without one it stands
    // in the world by itself. A move of the parent must carry it in both cases.
    for (Row row : {Row{"kinematic body", true}, Row{"collider without body", false}}) {
        SCOPED_TRACE(row.label);
        SceneManager::Instance().Reset();
        GameObject& piece = GameObject::Create("Piece");
        if (row.withKinematicBody) piece.AddComponent<Rigidbody>().SetKinematic(true);
        GameObject& child = GameObject::Create("Block");
        child.transform().SetParent(&piece.transform());
        child.transform().SetLocalPosition({1, 0, 0});
        child.AddComponent<BoxCollider>(Vec2{1, 1});
        Step(2);
        EXPECT_NE(Physics::OverlapPoint({1, 0}), nullptr);

        // No step follows before the queries, so they have to pick up the move on their own: the
        // block goes from (1,0) to (20 + 1, 3).
        piece.transform().SetPosition({20, 3, 0});
        EXPECT_EQ(Physics::OverlapPoint({1, 0}), nullptr);
        EXPECT_NE(Physics::OverlapPoint({21, 3}), nullptr);
        // Stepping must not write an outdated place of the body back into the transform, which
        // would pull the piece back to the origin.
        Step(2);
        EXPECT_NE(Physics::OverlapPoint({21, 3}), nullptr);
        EXPECT_NEAR(piece.transform().position().x, 20, 1e-5f);
        // The rectangle counts from its lower corner: the middle (21,3) less half the size of 1
        // gives (20.5,2.5).
        Rect b = child.GetComponent<Collider>()->bounds();
        EXPECT_NEAR(b.x, 20.5f, 1e-4f);
        EXPECT_NEAR(b.y, 2.5f, 1e-4f);
    }
}

TEST_F(PhysicsWorldTest, KinematicMovePositionArrivesInOneStep) {
    GameObject& lift = GameObject::Create("Lift");
    auto& rb = lift.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    lift.AddComponent<BoxCollider>();
    Step(1);
    // Asks the body to be there at the end of the next step; going 0.5 in 1/120 s takes a speed of
    // 60 for that one step.
    rb.MovePosition({0.5f, 0.25f});
    Step(1);
    EXPECT_NEAR(lift.transform().position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(lift.transform().position().y, 0.25f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 0, 1e-5f);  // no drift after the move
    // If that speed were kept, five more steps would carry the lift another 2.5 to the right.
    Step(5);
    EXPECT_NEAR(lift.transform().position().x, 0.5f, 1e-4f);
}

TEST_F(PhysicsWorldTest, CapsuleResizeRebuildsTheShapeAndKeepsTheContact) {
    Ground();
    GameObject& heroine = GameObject::Create("Heroine");
    heroine.transform().SetPosition({0, 1.0f, 0});
    auto& rb = heroine.AddComponent<Rigidbody>();
    rb.SetFreezeRotation(true);
    rb.SetGravityScale(2);
    auto& capsule = heroine.AddComponent<CapsuleCollider>(Vec2{0.4f, 0.8f});
    // The feet are 0.049 + 0.8 / 2 = 0.449 below the transform, so on a ground with its top at 0.5
    // the heroine stands at y = 0.949.
    capsule.offset = {0, -0.049f};
    auto& log = heroine.AddComponent<ContactLog>();
    Step(120);
    ASSERT_EQ(log.collisionEnters, 1);
    float standingY = heroine.transform().position().y;
    EXPECT_NEAR(standingY, 0.5f + 0.449f, 0.02f);
    Rect standing = capsule.bounds();
    EXPECT_NEAR(standing.h, 0.8f, 1e-4f);
    RaycastHit top = Physics::Raycast({0, 5}, {0, -1});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top.point.y, standing.y + standing.h, 0.02f);

    // Sliding: same feet, half the height.
    capsule.size = {0.4f, 0.4f};
    // Half of the new height is 0.2, and 0.249 + 0.2 = 0.449 again, so the feet stay where they
    // were. Changing the size without the offset would lift them off the ground.
    capsule.offset = {0, -0.249f};
    // Asked before any step: the bounds and the ray below must already show the lower shape.
    Rect sliding = capsule.bounds();
    EXPECT_NEAR(sliding.h, 0.4f, 1e-4f);
    EXPECT_NEAR(sliding.y, standing.y, 1e-4f);
    RaycastHit low = Physics::Raycast({0, 5}, {0, -1});
    ASSERT_TRUE(low);
    EXPECT_NEAR(low.point.y, sliding.y + 0.4f, 0.02f);
    Step(60);
    EXPECT_NEAR(heroine.transform().position().y, standingY, 0.02f);
    // The shape was rebuilt while it touched the ground. That must not reach the game as an exit
    // and a new enter, which would look like a hop.
    EXPECT_EQ(log.collisionEnters, 1);
    EXPECT_EQ(log.collisionExits, 0);
}

// The run: game code carries the heroine right every frame across two ground
// pieces laid edge to edge, and she jumps with the game's numbers.
TEST_F(PhysicsWorldTest, CarriedHeroineRunsOverASeamAndJumpsTheDesignedHeight) {
    Ground({0, 0}, {9.99f, 1});
    // The first piece covers x from -4.995 to 4.995 and the second begins right there, so the run
    // from -3 to 7.5 crosses the seam.
    Ground({9.99f, 0}, {9.99f, 1});
    GameObject& heroine = GameObject::Create("Heroine");
    heroine.transform().SetPosition({-3, 1.0f, 0});
    auto& rb = heroine.AddComponent<Rigidbody>();
    rb.SetFreezeRotation(true);
    rb.SetGravityScale(2);
    heroine.AddComponent<CapsuleCollider>(Vec2{0.4f, 0.8f}).offset = {0, -0.049f};
    auto& log = heroine.AddComponent<ContactLog>();
    Step(60);
    float groundY = heroine.transform().position().y;
    float lowest = groundY, highest = groundY;
    for (int frame = 0; frame < 180; ++frame) {  // 3 s at 60 frames a second: 10.5 units
        heroine.transform().Translate({3.5f / 60, 0, 0});
        // Two steps of 1/120 s for a frame of 1/60 s, so that the physics keeps pace with the
        // carried movement.
        Step(2);
        lowest = std::min(lowest, heroine.transform().position().y);
        highest = std::max(highest, heroine.transform().position().y);
    }
    EXPECT_NEAR(heroine.transform().position().x, 7.5f, 0.01f);
    // The lowest and highest points are taken over the whole run, because a stumble at the seam or
    // a short sinking in would be gone again by its end.
    EXPECT_GT(lowest, groundY - 0.02f);
    EXPECT_LT(highest, groundY + 0.02f);
    EXPECT_EQ(log.collisionEnters, 2);  // one per ground piece
    EXPECT_EQ(log.collisionExits, 1);

    // Gravity is doubled, so the jump takes 2 * 7.5 / 19.62, about 0.76 s or 92 steps. The 120
    // steps below cover the way up, the way down and the landing.
    rb.SetVelocity({0, 7.5f});
    float peak = groundY;
    for (int i = 0; i < 120; ++i) {
        Step(1);
        peak = std::max(peak, heroine.transform().position().y);
    }
    // v² / 2g = 1.43; stepping at 120 Hz lands about v·dt/2 = 0.03 short of it.
    EXPECT_NEAR(peak - groundY, 7.5f * 7.5f / (2 * 19.62f), 0.05f);
    EXPECT_NEAR(heroine.transform().position().y, groundY, 0.02f);
}

TEST_F(PhysicsWorldTest, IgnoredLayersPassThrough) {
    Ground({0, 0}, {20, 1}, 8);
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers the other way round: the rule is for the pair, not for an order of the
    // two.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject& ghost = Crate({0, 2}, 9);
    GameObject& solid = Crate({3, 2}, 0);
    // In one second the ghost falls about 4.9, from 2 to -2.9, right through the ground, while the
    // crate on layer 0 stops at 1.0.
    Step(120);
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_NEAR(solid.transform().position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsWorldTest, DisabledBodyLeavesTheWorldAndComesBack) {
    GameObject& crate = Crate({0, 0});
    crate.GetComponent<Rigidbody>()->SetGravityScale(0);
    Step(1);
    EXPECT_NE(Physics::OverlapCircle({0, 0}, 0.1f), nullptr);
    crate.SetActive(false);
    // No step lies between switching off and asking, so the query itself has to take the body out
    // of the world.
    EXPECT_EQ(Physics::OverlapCircle({0, 0}, 0.1f), nullptr);
    EXPECT_EQ(scene().System<PhysicsWorld>().BodyCount(), 0u);
    crate.SetActive(true);
    EXPECT_NE(Physics::OverlapBox({0, 0}, {0.2f, 0.2f}), nullptr);
    // The object and its collider are still active here; not simulating the body is enough to hide
    // the collider from queries.
    crate.GetComponent<Rigidbody>()->SetSimulated(false);
    EXPECT_EQ(Physics::OverlapPoint({0, 0}), nullptr);
}

// Writes every contact its object is told of into one shared list, and may change
// the world from inside a handler.
struct ContactOrderLog : Behaviour<ContactOrderLog> {
    // Set from outside before the first step, as Note writes through it without asking whether it
    // is there. All the logs of a test share one list, and so the order across objects can be
    // compared.
    std::vector<std::string>* log = nullptr;
    std::function<void(const char* kind, Collider& other)> onEvent;
    void Note(const char* kind, Collider& other) {
        // Written before onEvent runs, so the lines stand in the order of delivery even when the
        // handler changes the world.
        log->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
        if (onEvent) onEvent(kind, other);
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

TEST_F(PhysicsWorldTest, HandlersThatSwitchZonesOffAndOnOrMakeNewOnesKeepTheOrderOfEvents) {
    std::vector<std::string> log;
    // All zones lie at the origin and overlap the crate placed there. They are triggers without
    // bodies, so the expected lines hold only pairs with the crate and none between two zones.
    auto zone = [&](const char* name) -> GameObject& {
        GameObject& z = GameObject::Create(name);
        z.AddComponent<BoxCollider>(Vec2{2, 2}).isTrigger = true;
        z.AddComponent<ContactOrderLog>().log = &log;
        return z;
    };
    GameObject& a = zone("A");
    GameObject& b = zone("B");
    zone("C");
    GameObject& crate = Crate({0, 0});
    crate.GetComponent<Rigidbody>()->SetGravityScale(0);
    auto& crateLog = crate.AddComponent<ContactOrderLog>();
    crateLog.log = &log;
    auto stepLog = [&] {
        log.clear();
        Step(1);
        return log;
    };
    using Lines = std::vector<std::string>;

    Lines entered = stepLog();
    // The enters are sorted first: this step checks that they are complete, not in which order
    // they come.
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (Lines{"A enter Crate", "B enter Crate", "C enter Crate", "Crate enter A", "Crate enter B", "Crate enter C"}));
    // Stays come pair by pair in the order the colliders joined the world, each to
    // the older collider first.
    EXPECT_EQ(stepLog(), (Lines{"A stay Crate", "Crate stay A", "B stay Crate", "Crate stay B", "C stay Crate", "Crate stay C"}));

    // A switches B off and makes a zone D while the step's events are delivered:
    // the rest of the step's events still arrive (B's to the crate only, B being
    // off), B's exit follows them, D begins to touch in the next step.
    bool armed = true;
    // Set after the first step, so it is a stay that calls it. The armed flag lets it act once;
    // otherwise each further event of A would switch B off again and make another D.
    a.GetComponent<ContactOrderLog>()->onEvent = [&](const char*, Collider&) {
        if (!armed) return;
        armed = false;
        b.SetActive(false);
        zone("D");
    };
    // B's stay is missing because its object is off, but the crate is still told of it. The exit
    // is the last line, although B was switched off during the first event.
    EXPECT_EQ(stepLog(), (Lines{"A stay Crate", "Crate stay A", "Crate stay B", "C stay Crate", "Crate stay C", "Crate exit B"}));

    // The crate switches B on again when D's touch begins: B rejoins the world
    // after D, so from then on its stay comes after D's; both are now younger than
    // the crate, which is told first.
    crateLog.onEvent = [&](const char* kind, Collider& other) {
        // Runs inside the step in which the crate enters D. B comes back too late to touch in that
        // step, so its enter is expected in the next one.
        if (std::string(kind) == "enter" && other.gameObject().name() == "D") b.SetActive(true);
    };
    EXPECT_EQ(stepLog(), (Lines{"Crate enter D", "D enter Crate", "A stay Crate", "Crate stay A", "C stay Crate", "Crate stay C"}));
    EXPECT_EQ(stepLog(), (Lines{"Crate enter B", "B enter Crate", "A stay Crate", "Crate stay A", "C stay Crate", "Crate stay C",
                                "Crate stay D", "D stay Crate"}));
    // From here on both are plain stays. D comes before B, as B's earlier place in the order was
    // lost when it left the world.
    EXPECT_EQ(stepLog(), (Lines{"A stay Crate", "Crate stay A", "C stay Crate", "Crate stay C", "Crate stay D", "D stay Crate",
                                "Crate stay B", "B stay Crate"}));
}

TEST_F(PhysicsWorldTest, StepDigestRepeatsARunAndTellsALastBitApart) {
    // A crate dropped onto the ground: the digest of the whole fall and rest.
    auto fall = [&](float fromHeight) {
        SceneManager::Instance().Reset();
        // The digest builds up over steps and does not belong to a scene, so resetting the scene
        // alone would leave the previous run in it.
        Physics::ResetStepDigest();
        Ground();
        Crate({0.25f, fromHeight});
        // Two seconds cover the fall, the impact and the rest, so a difference in any of these
        // phases can show.
        Step(240);
        return Physics::StepDigest();
    };
    Physics::ResetStepDigest();
    const uint64_t untouched = Physics::StepDigest();
    const uint64_t first = fall(3);
    EXPECT_NE(first, untouched);
    EXPECT_EQ(fall(3), first) << "the same start steps the same physics";
    // The next float above 3 is about 0.00000024 higher, far less than the tolerances of the other
    // tests would notice; the digest has to tell even that apart.
    EXPECT_NE(fall(std::nextafter(3.0f, 4.0f)), first) << "one bit more height is another run";

    // A world with no moving body adds nothing.
    SceneManager::Instance().Reset();
    Physics::ResetStepDigest();
    Ground();
    Step(10);
    // The ground was stepped ten times, yet the digest is the one of a fresh reset: bodies that
    // cannot move do not count towards it.
    EXPECT_EQ(Physics::StepDigest(), untouched);
}

// A box query answers quickly for shapes clearly apart from it or clearly touching
// it. Swept across the edge of touching, it must answer as Box2D's own test does:
// found while the shapes come closer than their skins (polygons carry one of 0.01,
// circles none), the same as a query turned a full turn (which Box2D tests in full).
TEST_F(PhysicsWorldTest, ABoxQueryAnswersAsBox2DsOwnTestAtEveryDistance) {
    struct Row {
        const char* shape;
        std::function<GameObject&()> make;
        // Where the shape goes for a gap between it and the query's right edge (x = 1).
        std::function<Vec2(float gap)> place;
        // The skins of both shapes add up. A box against the query's box gives 0.01 + 0.01 = 0.02,
        // a circle against it 0.01. The capsule meets the query with its straight side and counts
        // like a polygon.
        float edge;  // the gap below which they touch
    };
    // Corner to corner the gap runs along the diagonal, so each axis gets gap / s2. At a gap of
    // 0.025 that is 0.0177 on each axis, less than 0.02, and yet the shapes are apart: comparing
    // the axes one by one would give the wrong answer here.
    const float s2 = std::sqrt(2.0f);
    const Row rows[] = {
        {"a box along the axes",
         [] () -> GameObject& {
             auto& o = GameObject::Create("Box");
             o.AddComponent<BoxCollider>(Vec2{1, 1});
             return o;
         },
         [](float gap) { return Vec2{1.5f + gap, 0}; }, 0.02f},
        {"a box corner to corner",
         [] () -> GameObject& {
             auto& o = GameObject::Create("Box");
             o.AddComponent<BoxCollider>(Vec2{1, 1});
             return o;
         },
         [s2](float gap) { return Vec2{1.5f + gap / s2, 1.5f + gap / s2}; }, 0.02f},
        {"a tall box beside the whole query",
         [] () -> GameObject& {
             // With its middle at y = 3 the wall spans -2 to 8 and so reaches past both ends of
             // the query's edge, which runs from -1 to 1. None of its corners is near the query.
             auto& o = GameObject::Create("Wall");
             o.AddComponent<BoxCollider>(Vec2{1, 10});
             return o;
         },
         [](float gap) { return Vec2{1.5f + gap, 3}; }, 0.02f},
        {"a box turned by 45 degrees",
         [] () -> GameObject& {
             auto& o = GameObject::Create("Diamond");
             // The turned box points a corner at the query. That corner is s2 / 2, about 0.707,
             // from its middle, which the place below adds in.
             o.transform().SetRotation(Quat::AboutZ(45));
             o.AddComponent<BoxCollider>(Vec2{1, 1});
             return o;
         },
         [s2](float gap) { return Vec2{1 + s2 / 2 + gap, 0}; }, 0.02f},
        {"a box turned a full turn",
         [] () -> GameObject& {
             auto& o = GameObject::Create("Turned");
             // The same box as in the first row, but by way of a rotation of 360 degrees, so its
             // corners may be off by a rounding error and must still give the same answers.
             o.transform().SetRotation(Quat::AboutZ(360));
             o.AddComponent<BoxCollider>(Vec2{1, 1});
             return o;
         },
         [](float gap) { return Vec2{1.5f + gap, 0}; }, 0.02f},
        {"a circle",
         [] () -> GameObject& {
             auto& o = GameObject::Create("Ball");
             o.AddComponent<CircleCollider>(0.5f);
             return o;
         },
         [](float gap) { return Vec2{1.5f + gap, 0}; }, 0.01f},
        {"a capsule",
         [] () -> GameObject& {
             auto& o = GameObject::Create("Capsule");
             o.AddComponent<CapsuleCollider>(Vec2{1, 3});
             return o;
         },
         [](float gap) { return Vec2{1.5f + gap, 0}; }, 0.02f},
    };
    // Close together around 0.01 and 0.02, the two distances at which the answer changes, and a
    // few far to either side. The negative ones overlap.
    const float gaps[] = {-0.3f,  -0.01f, 0,       0.005f,  0.009f, 0.0095f, 0.0105f, 0.011f, 0.015f, 0.0185f,
                          0.019f, 0.0195f, 0.0205f, 0.021f, 0.0215f, 0.025f,  0.05f,   0.1f,  0.5f};
    const uint32_t mask = Physics::LayerMask({0});
    // The second place is there for rounding: near 140 neighbouring floats are about 0.000015
    // apart, much coarser than near 1 but still finer than the 1e-4 left open below.
    for (Vec2 base : {Vec2{0, 0}, Vec2{140, -35}}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.shape) + (base.x != 0 ? " far from the origin" : ""));
            SceneManager::Instance().Reset();
            GameObject& shape = row.make();
            int found = 0, missed = 0;
            for (float gap : gaps) {
                SCOPED_TRACE("gap " + std::to_string(gap));
                Vec2 at = base + row.place(gap);
                shape.transform().SetPosition({at.x, at.y, 0});
                bool quick = Physics::OverlapBox(base, {2, 2}, 0, mask) != nullptr;
                bool full = Physics::OverlapBox(base, {2, 2}, 360, mask) != nullptr;
                // Right at the edge, rounding could tip either answer, so the two are compared
                // from 1e-4 away. No gap in the list is that close; the nearest are 0.0005 off.
                if (std::fabs(gap - row.edge) > 1e-4f) {
                    EXPECT_EQ(quick, full);
                }
                // The fixed limit is held to less strictly. For an edge of 0.02 the gaps from
                // 0.0185 to 0.0215 are compared with the full test alone, while 0.015 must be
                // found and 0.025 missed.
                if (std::fabs(gap - row.edge) > 2e-3f) {
                    EXPECT_EQ(quick, gap < row.edge);
                    (quick ? found : missed) += 1;
                }
            }
            // Makes sure that both answers really came up. With an edge of 0.02 nine gaps count as
            // found and four as missed, with 0.01 four and eleven; a shape put in the wrong place
            // would not get there.
            EXPECT_GE(found, 3);
            EXPECT_GE(missed, 3);
        }
    }
}

}  // namespace
}  // namespace engine
