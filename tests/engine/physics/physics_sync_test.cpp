// Steps and queries see every change made since the last one, however it was made
// (the world only looks again at what may have changed).
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {

// 120 of these steps make one second, which the fall times and speeds below are worked out from.
constexpr float kSyncStep = 1.0f / 120.0f;

// Root (0,0) > Mid (local 10,0) > Box (local 2,0): a 1x1 box at (12,0) on layer 0;
// a ball of radius 0.5 at (0,10); Far, an empty object at (50,0).
struct Stage {
    GameObject* root;
    GameObject* mid;
    GameObject* box;
    GameObject* ball;
    GameObject* far;
    BoxCollider* boxCollider;
    CircleCollider* ballCollider;

    // The local positions are set after the parenting, so they count from the parent: the box ends
    // at 10 + 2 = 12. The ball and Far have no parent, and no change to the Root branch moves
    // them.
    Stage() {
        root = &GameObject::Create("Root");
        mid = &GameObject::Create("Mid");
        mid->transform().SetParent(&root->transform());
        mid->transform().SetLocalPosition({10, 0, 0});
        box = &GameObject::Create("Box");
        box->transform().SetParent(&mid->transform());
        box->transform().SetLocalPosition({2, 0, 0});
        boxCollider = &box->AddComponent<BoxCollider>(Vec2{1, 1});
        ball = &GameObject::Create("Ball");
        ball->transform().SetPosition({0, 10, 0});
        ballCollider = &ball->AddComponent<CircleCollider>(0.5f);
        far = &GameObject::Create("Far");
        far->transform().SetPosition({50, 0, 0});
    }
};

// What layer 0's queries find at a point.
Collider* At(Vec2 p) { return Physics::OverlapPoint(p, Physics::LayerMask({0})); }

// The layer matrix and queriesHitTriggers belong to the whole process, not to a scene, so they are
// put back both before and after each test. A row that turns trigger hits off would otherwise
// reach into the tests that follow.
class PhysicsSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Instance().Reset();
        Physics::ResetLayerCollisions();
        Physics::queriesHitTriggers = true;
    }
    void TearDown() override {
        SceneManager::Instance().Reset();
        Physics::ResetLayerCollisions();
        Physics::queriesHitTriggers = true;
    }
    Scene& scene() { return *SceneManager::Instance().ActiveScene(); }
};

// Each row builds a new Stage, queries it once so that the world is in step with it, makes one
// change and queries again. No physics step is needed in between: the query itself has to bring
// the colliders up to date.
TEST_F(PhysicsSyncTest, AQuerySeesEveryKindOfChangeMadeSinceTheLastQuery) {
    struct Row {
        const char* change;
        std::function<void(Stage&)> make;
        Vec2 found;     // where the changed collider is found afterwards
        Vec2 notFound;  // where it is no more (or never was)
    };
    // A query in the middle of a change syncs what was changed until then.
    auto query = [] { (void)At({-100, -100}); };
    // The points follow from the transforms. Mid turned by 90 degrees takes the local (2,0) to
    // (0,2), so the box is at (10,2); the root scaled by 3 puts it at 3 * 12 = 36. A box 4 wide
    // spans 10 to 14, which takes in 13.8, while its height of 1 leaves (12,0.8) outside.
    const Row rows[] = {
        {"its own transform moved", [](Stage& s) { s.box->transform().SetPosition({20, 0, 0}); }, {20, 0}, {12, 0}},
        {"its parent moved", [](Stage& s) { s.mid->transform().SetLocalPosition({10, 5, 0}); }, {12, 5}, {12, 0}},
        {"the parent's parent moved", [](Stage& s) { s.root->transform().SetPosition({0, -5, 0}); }, {12, -5}, {12, 0}},
        {"its parent turned", [](Stage& s) { s.mid->transform().SetLocalRotation(Quat::AboutZ(90)); }, {10, 2}, {12, 0}},
        {"the top scaled", [](Stage& s) { s.root->transform().SetLocalScale({3, 3, 1}); }, {36, 0}, {12, 0}},
        {"its own scale", [](Stage& s) { s.box->transform().SetLocalScale({4, 1, 1}); }, {13.8f, 0}, {12, 0.8f}},
        {"box resized", [](Stage& s) { s.boxCollider->size = Vec2{6, 0.2f}; }, {14.5f, 0}, {12, 0.3f}},
        {"box offset", [](Stage& s) { s.boxCollider->offset = Vec2{0, 3}; }, {12, 3}, {12, 0}},
        {"circle radius", [](Stage& s) { s.ballCollider->radius = 2; }, {0, 11.8f}, {0, 13}},
        {"trigger, queries ignoring triggers",
         [](Stage& s) {
             // With the box out of reach there is no new place to look at, so this row and others
             // like it name the untouched ball at (0,10) as found: the change must hide the box
             // and nothing else.
             Physics::queriesHitTriggers = false;
             s.boxCollider->isTrigger = true;
         },
         {0, 10}, {12, 0}},
        {"collider disabled", [](Stage& s) { s.boxCollider->SetEnabled(false); }, {0, 10}, {12, 0}},
        {"collider disabled and enabled elsewhere",
         [&](Stage& s) {
             // The query makes the world drop the collider before the object moves. The move thus
             // happens while the collider is out, and enabling it must read the transform afresh
             // and not return it to (12,0).
             s.boxCollider->SetEnabled(false);
             query();
             s.box->transform().SetPosition({30, 0, 0});
             s.boxCollider->SetEnabled(true);
         },
         {30, 0}, {12, 0}},
        {"parent deactivated", [](Stage& s) { s.mid->SetActive(false); }, {0, 10}, {12, 0}},
        {"layer changed", [](Stage& s) { s.box->SetLayer(5); }, {0, 10}, {12, 0}},
        {"layer changed and back",
         [&](Stage& s) {
             // The query between the two layer changes sees the box on layer 5, so the way back to
             // layer 0 is a change of its own. The point (11,3) was never covered.
             s.box->SetLayer(5);
             query();
             s.box->SetLayer(0);
         },
         {12, 0}, {11, 3}},
        {"re-parented keeping its local place", [](Stage& s) { s.box->transform().SetParent(&s.far->transform(), false); },
         {52, 0}, {12, 0}},
        {"re-parented, then the new parent moved",
         [&](Stage& s) {
             // Keeping its world place, the box gets the local x of 12 - 50 = -38 under Far; Far
             // moving to 60 then carries it to 22. The query between them leaves the move of the
             // new parent as the one change still to be noticed.
             s.box->transform().SetParent(&s.far->transform(), true);
             query();
             s.far->transform().SetPosition({60, 0, 0});
         },
         {22, 0}, {12, 0}},
        {"its parent re-parented, then the new grandparent moved",
         [&](Stage& s) {
             // The box itself is not touched here, its parent changes hands. Mid keeps (10,0) in
             // the world, Far rises by 7, and the box two levels below must follow to (12,7).
             s.mid->transform().SetParent(&s.far->transform(), true);
             query();
             s.far->transform().SetPosition({50, 7, 0});
         },
         {12, 7}, {12, 0}},
        {"re-parented to the top, then the old parent moved",
         [&](Stage& s) {
             // The opposite of following: if the box were still tied to Mid, it would be found at
             // (2,20) after this move. It must stay at (12,0).
             s.box->transform().SetParent(nullptr, true);
             query();
             s.mid->transform().SetPosition({0, 20, 0});
         },
         {12, 0}, {2, 20}},
        {"a kinematic body added above, then moved",
         [&](Stage& s) {
             // The new body takes over a collider that was in the world without one. From then on
             // the box moves because the body on Mid moves, not because its own transform was
             // looked at.
             s.mid->AddComponent<Rigidbody>().SetKinematic(true);
             query();
             s.mid->transform().SetPosition({10, 4, 0});
         },
         {12, 4}, {12, 0}},
        {"the body above disabled, then its object moved",
         [&](Stage& s) {
             auto& rb = s.mid->AddComponent<Rigidbody>();
             rb.SetKinematic(true);
             query();
             // Without an enabled body above it the collider goes back to standing by itself, and
             // moves of Mid must again reach it directly. The queries make the world carry out
             // each change of owner before the next one comes.
             rb.SetEnabled(false);
             query();
             s.mid->transform().SetPosition({10, -4, 0});
         },
         {12, -4}, {12, 0}},
        {"a copy made under the parent",
         [](Stage& s) {
             // The copy is found 6 above Mid while the original stays at (12,0), so the new
             // collider must have joined the world with its own transform and not with that of its
             // source.
             GameObject& copy = GameObject::Instantiate(*s.box, &s.mid->transform());
             copy.transform().SetLocalPosition({2, 6, 0});
         },
         {12, 6}, {12, 3}},
        {"moved twice between queries",
         [](Stage& s) {
             // No query sees x = 40, and the box must not be left there: what counts is where the
             // transform is when the next query asks.
             s.box->transform().SetPosition({40, 0, 0});
             s.box->transform().SetPosition({12, 9, 0});
         },
         {12, 9}, {40, 0}},
        {"moved after a step", [&](Stage& s) {
             // A step also brings the world up to date, and must not leave the box marked as done
             // in a way that hides the move after it.
             scene().FixedUpdate(kSyncStep);
             s.box->transform().SetPosition({12, -9, 0});
         },
         {12, -9}, {12, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        SceneManager::Instance().Reset();
        Physics::queriesHitTriggers = true;
        Stage stage;
        // Synced as it stands first, so that what follows is a change.
        ASSERT_NE(At({12, 0}), nullptr);
        ASSERT_NE(At({0, 10}), nullptr);
        // A point that is to be found later must be empty now, or finding something there would
        // prove nothing. Left out are the two places where the box and the ball stand from the
        // start.
        if (!(row.found == Vec2{12, 0}) && !(row.found == Vec2{0, 10})) {
            ASSERT_EQ(At(row.found), nullptr);
        }
        row.make(stage);
        EXPECT_NE(At(row.found), nullptr);
        EXPECT_EQ(At(row.notFound), nullptr);
        // A ray sees the same world.
        RaycastHit hit = Physics::Raycast(row.found - Vec2{0, 30}, {0, 1}, 60, Physics::LayerMask({0}));
        // The ray starts 30 below the point and is 60 long, so it runs from 30 under it to 30 over
        // it: for (0,10) from y = -20 to 40. Any collider of layer 0 on that line will do.
        EXPECT_TRUE(hit);
    }
}

// A crate at rest on a ground piece falls once the ground is no more under it,
// whichever way that came about between two steps.
TEST_F(PhysicsSyncTest, AStepSeesTheGroundChangedSinceTheLastStep) {
    struct Row {
        const char* change;
        std::function<void(GameObject& ground, GameObject& holder)> make;
    };
    const Row rows[] = {
        {"ground moved", [](GameObject& g, GameObject&) { g.transform().SetPosition({30, 0, 0}); }},
        {"its holder moved", [](GameObject&, GameObject& h) { h.transform().SetPosition({0, -30, 0}); }},
        {"ground narrowed away", [](GameObject& g, GameObject&) {
             auto* box = g.GetComponent<BoxCollider>();
             // The box still belongs to the same ground object but now spans x from 7.5 to 8.5,
             // well away from the crate at 0.
             box->size = Vec2{1, 1};
             box->offset = Vec2{8, 0};
         }},
        {"ground made a trigger", [](GameObject& g, GameObject&) { g.GetComponent<BoxCollider>()->isTrigger = true; }},
        {"ground on a layer the crate ignores", [](GameObject& g, GameObject&) { g.SetLayer(3); }},
        {"the crate's layer made to ignore the ground's", [](GameObject&, GameObject&) { Physics::IgnoreLayerCollision(1, 0); }},
        {"ground disabled", [](GameObject& g, GameObject&) { g.GetComponent<BoxCollider>()->SetEnabled(false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        SceneManager::Instance().Reset();
        Physics::ResetLayerCollisions();
        // Layers 1 and 3 ignore each other before the crate lands, so the row that puts the ground
        // on layer 3 changes nothing but the layer of the ground.
        Physics::IgnoreLayerCollision(1, 3);
        GameObject& holder = GameObject::Create("Holder");
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetParent(&holder.transform());
        ground.AddComponent<BoxCollider>(Vec2{20, 1});
        GameObject& crate = GameObject::Create("Crate");
        crate.SetLayer(1);
        crate.transform().SetPosition({0, 1.5f, 0});
        crate.AddComponent<Rigidbody>();
        crate.AddComponent<BoxCollider>(Vec2{1, 1});
        // One second: the crate falls 0.5 in about 0.32 s and then lies on the ground at 0.5 + 0.5
        // = 1.0. It has been still for a while when the change comes, so the change must also set
        // a resting body moving.
        for (int i = 0; i < 120; ++i) scene().FixedUpdate(kSyncStep);
        ASSERT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
        row.make(ground, holder);
        // 0.75 s of free fall is about 9.81 * 0.75 * 0.75 / 2 = 2.8, which takes the crate from
        // 1.0 to about -1.8. The limit of -0.5 leaves room for a late start but not for a crate
        // that is still held up.
        for (int i = 0; i < 90; ++i) scene().FixedUpdate(kSyncStep);
        EXPECT_LT(crate.transform().position().y, -0.5f);
    }
}

// Holder (0,0) > Body, a kinematic body with a ball of radius 0.5 > Arm (local 3,0)
// with a 1x1 box. The arm's box is on the body; moving or turning the body moves it
// without any work on the shape, but everything that changes where it sits on the
// body must rebuild it.
struct BodyStage {
    GameObject* holder;
    GameObject* body;
    GameObject* arm;
    Rigidbody* rigidbody;
    BoxCollider* armBox;

    // The ball and the arm's box hang on the same body, and the tests compare with armBox itself,
    // so hitting the ball at the origin does not count as finding the arm.
    BodyStage() {
        holder = &GameObject::Create("Holder");
        body = &GameObject::Create("Body");
        body->transform().SetParent(&holder->transform());
        rigidbody = &body->AddComponent<Rigidbody>();
        rigidbody->SetKinematic(true);
        body->AddComponent<CircleCollider>(0.5f);
        arm = &GameObject::Create("Arm");
        arm->transform().SetParent(&body->transform());
        arm->transform().SetLocalPosition({3, 0, 0});
        armBox = &arm->AddComponent<BoxCollider>(Vec2{1, 1});
    }
};

// Each row is checked three times: straight after the change, after one step and after a second
// one. The first shows that a query is enough, the others that stepping neither undoes the change
// nor applies it twice.
TEST_F(PhysicsSyncTest, ShapesOnABodyFollowEveryChangeOfWhereTheySitOnIt) {
    struct Row {
        const char* change;
        std::function<void(BodyStage&)> make;
        Vec2 found;     // where the arm's box is found afterwards, before and after a step
        Vec2 notFound;  // where it is not
    };
    auto step = [&] { scene().FixedUpdate(kSyncStep); };
    // Scaling the body or the holder by 2 puts the arm at 6 with a box 2 wide, from 5 to 7, hence
    // 6.8. The arm turned by 45 degrees reaches 0.707 up and down from its middle, so (3,0.65) is
    // now inside; (3.6,0.45) is beyond the slanted side, as 0.6 + 0.45 is more than 0.707.
    const Row rows[] = {
        {"the body moved by its parent", [](BodyStage& s) { s.holder->transform().SetPosition({0, 5, 0}); }, {3, 5}, {3, 0}},
        {"the body teleported", [](BodyStage& s) { s.body->transform().SetPosition({-4, 0, 0}); }, {-1, 0}, {3, 0}},
        {"the body teleported twice between steps",
         [](BodyStage& s) {
             // The query in between syncs the first place without a step, so the second teleport
             // starts from a body that is already at (-4,0), and the box must not stay at (-1,0).
             s.body->transform().SetPosition({-4, 0, 0});
             (void)At({-100, -100});
             s.body->transform().SetPosition({0, 7, 0});
         },
         {3, 7}, {-1, 0}},
        {"the body teleported and back",
         [&](BodyStage& s) {
             // The step settles the body at (-4,0) first. Coming back to the place it began at is
             // then a real move, even though the transform reads as it did at the start.
             s.body->transform().SetPosition({-4, 0, 0});
             step();
             s.body->transform().SetPosition({0, 0, 0});
         },
         {3, 0}, {-1, 0}},
        {"the arm moved on the body", [](BodyStage& s) { s.arm->transform().SetLocalPosition({0, 3, 0}); }, {0, 3}, {3, 0}},
        {"the arm scaled", [](BodyStage& s) { s.arm->transform().SetLocalScale({6, 1, 1}); }, {5.5f, 0}, {3, 0.8f}},
        {"the body scaled", [](BodyStage& s) { s.body->transform().SetLocalScale({2, 2, 1}); }, {6.8f, 0}, {3, 0}},
        {"the holder scaled", [](BodyStage& s) { s.holder->transform().SetLocalScale({2, 2, 1}); }, {6.8f, 0}, {3, 0}},
        {"the body turned", [](BodyStage& s) { s.body->transform().SetRotation(Quat::AboutZ(90)); }, {0, 3}, {3, 0}},
        {"the body turned, then turned back",
         [&](BodyStage& s) {
             s.body->transform().SetRotation(Quat::AboutZ(90));
             step();
             s.body->transform().SetRotation(Quat::AboutZ(0));
         },
         {3, 0}, {0, 3}},
        {"the arm turned on the body", [](BodyStage& s) { s.arm->transform().SetLocalRotation(Quat::AboutZ(45)); }, {3, 0.65f}, {3.6f, 0.45f}},
        {"the arm's box resized", [](BodyStage& s) { s.armBox->size = Vec2{1, 4}; }, {3, 1.8f}, {3, 2.5f}},
        {"the body disabled, moved and enabled again",
         [&](BodyStage& s) {
             // The body is out while it moves. On its return it must take the place of its
             // transform, and the arm's box has to go back onto it at (3,-3).
             s.rigidbody->SetEnabled(false);
             step();
             s.body->transform().SetPosition({0, -3, 0});
             s.rigidbody->SetEnabled(true);
         },
         {3, -3}, {3, 0}},
        {"the body's object switched off, its holder moved, switched on again",
         [&](BodyStage& s) {
             // Here the whole branch leaves the world, and the move is made by the parent above
             // it, which stays active. Switching on again has to read the world position anew.
             s.body->SetActive(false);
             step();
             s.holder->transform().SetPosition({0, 8, 0});
             s.body->SetActive(true);
         },
         {3, 8}, {3, 0}},
        {"the arm given to the holder, then the body moved",
         [&](BodyStage& s) {
             // The arm keeps (3,0) but is no longer below the body, so the body going down by 5
             // must leave it behind; (3,-5) is where it would be if its box were still on that
             // body.
             s.arm->transform().SetParent(&s.holder->transform(), true);
             step();
             s.body->transform().SetPosition({0, -5, 0});
         },
         {3, 0}, {3, -5}},
        {"the arm given a body of its own, then the first body moved (the arm's goes with it)",
         [&](BodyStage& s) {
             // Two bodies now, but the arm is still a child of the first in the graph, so its
             // transform goes along and its own body must follow that.
             s.arm->AddComponent<Rigidbody>().SetKinematic(true);
             step();
             s.body->transform().SetPosition({0, -5, 0});
         },
         {3, -5}, {3, 0}},
        {"the body made static, then teleported",
         [&](BodyStage& s) {
             // A static body is not moved by the simulation, yet a change of its transform must
             // still carry its shapes along.
             s.rigidbody->SetBodyType(BodyType::Static);
             step();
             s.body->transform().SetPosition({0, 4, 0});
         },
         {3, 4}, {3, 0}},
        {"the body moving by its velocity", [](BodyStage& s) { s.rigidbody->SetVelocity({0, -120}); }, {3, -1}, {3, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        SceneManager::Instance().Reset();
        BodyStage stage;
        // Synced and stepped as it stands, so that what follows is a change.
        ASSERT_EQ(At({3, 0}), stage.armBox);
        step();
        ASSERT_EQ(At({3, 0}), stage.armBox);
        row.make(stage);
        // The row with a velocity gets to its place by stepping, so there is nothing to check
        // before a step. At -120 units a second one step of 1/120 s takes the arm from y = 0 to
        // -1.
        if (!stage.rigidbody->velocity().y) {
            EXPECT_EQ(At(row.found), stage.armBox) << "before a step";
            EXPECT_EQ(At(row.notFound), nullptr) << "before a step";
        }
        step();
        // Stops the moving body where the row expects it; a second step at the old speed would
        // take the arm on to y = -2.
        stage.rigidbody->SetVelocity({0, 0});
        EXPECT_EQ(At(row.found), stage.armBox);
        EXPECT_EQ(At(row.notFound), nullptr);
        step();
        EXPECT_EQ(At(row.found), stage.armBox) << "after a second step";
        // Where its transform now says it is.
        EXPECT_EQ(At(stage.arm->transform().position().XY()), stage.armBox);
    }
}

// The nearest body above a collider takes it, even a disabled one (the collider is
// then a static one of its own): a body added on the arm that never joined the world
// still takes the arm off the body it was on.
TEST_F(PhysicsSyncTest, ADisabledBodyGivenToTheArmTakesItOffTheBodyAbove) {
    BodyStage stage;
    auto& physics = scene().System<PhysicsWorld>();
    scene().FixedUpdate(kSyncStep);
    // One body for two colliders: the ball and the arm's box both sit on the kinematic one.
    ASSERT_EQ(physics.BodyCount(), 1u);
    Rigidbody disabled;
    // Disabled before it is handed to AddComponent, so the copy on the arm is disabled from the
    // moment it is added. Adding it first and disabling it afterwards would be another case.
    disabled.SetEnabled(false);
    stage.arm->AddComponent<Rigidbody>(disabled);
    scene().FixedUpdate(kSyncStep);
    // The second body in the world is the one that now carries the arm's box by itself. The
    // component on the arm is disabled, so the collider reports no attached body although its
    // place is still found.
    EXPECT_EQ(physics.BodyCount(), 2u);
    EXPECT_EQ(At({3, 0}), stage.armBox);
    EXPECT_EQ(stage.armBox->attachedRigidbody(), nullptr);
}

// The body a collider reports is kept between questions: every change of the graph
// that gives it another one (or none) shows at the next question.
TEST_F(PhysicsSyncTest, TheAttachedBodyFollowsEveryChangeThatGivesTheColliderAnother) {
    // Top > Mid > Leaf (a box); Other, an object with a body of its own.
    struct Stage {
        GameObject* top;
        GameObject* mid;
        GameObject* leaf;
        GameObject* other;
        Rigidbody* topBody;
        Rigidbody* otherBody;
        BoxCollider* box;
    };
    // The expected body is returned by make because some rows create it there; null means that the
    // collider should report none.
    struct Row {
        const char* change;
        std::function<Rigidbody*(Stage&)> make;  // makes it, says which body is expected
    };
    const Row rows[] = {
        {"nothing", [](Stage& s) { return s.topBody; }},
        {"a body added in between", [](Stage& s) { return &s.mid->AddComponent<Rigidbody>(); }},
        {"a body added on its own object", [](Stage& s) { return &s.leaf->AddComponent<Rigidbody>(); }},
        {"the body disabled", [](Stage& s) -> Rigidbody* { s.topBody->SetEnabled(false); return nullptr; }},
        {"the body disabled and enabled again",
         [](Stage& s) {
             s.topBody->SetEnabled(false);
             (void)s.box->attachedRigidbody();
             // The question before this line makes the collider keep the answer none. Enabling the
             // body must clear that answer again, otherwise the box would go on reporting no body.
             s.topBody->SetEnabled(true);
             return s.topBody;
         }},
        {"the body removed", [](Stage& s) -> Rigidbody* { s.top->RemoveComponent(s.topBody); return nullptr; }},
        {"its object put under the other", [](Stage& s) { s.leaf->transform().SetParent(&s.other->transform()); return s.otherBody; }},
        {"its parent put under the other, a body added in between later",
         [](Stage& s) {
             // Moving Mid changes the owner of a box one level further down. The question after it
             // makes the other body the kept answer, which the body added on Mid must then
             // replace.
             s.mid->transform().SetParent(&s.other->transform());
             (void)s.box->attachedRigidbody();
             return &s.mid->AddComponent<Rigidbody>();
         }},
        {"its object taken to the top", [](Stage& s) -> Rigidbody* { s.leaf->transform().SetParent(nullptr); return nullptr; }},
        {"a disabled body added on its own object",
         [](Stage& s) -> Rigidbody* {
             Rigidbody disabled;
             disabled.SetEnabled(false);
             s.leaf->AddComponent<Rigidbody>(disabled);
             return nullptr;  // the nearest body is the one that counts
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        SceneManager::Instance().Reset();
        Stage s{};
        s.top = &GameObject::Create("Top");
        s.mid = &GameObject::Create("Mid");
        s.leaf = &GameObject::Create("Leaf");
        s.other = &GameObject::Create("Other");
        s.mid->transform().SetParent(&s.top->transform());
        s.leaf->transform().SetParent(&s.mid->transform());
        s.topBody = &s.top->AddComponent<Rigidbody>();
        s.otherBody = &s.other->AddComponent<Rigidbody>();
        s.box = &s.leaf->AddComponent<BoxCollider>();
        // This first question fills the kept answer with Top's body, so the change that follows
        // has something outdated to correct.
        ASSERT_EQ(s.box->attachedRigidbody(), s.topBody);
        Rigidbody* expected = row.make(s);
        EXPECT_EQ(s.box->attachedRigidbody(), expected);
        // The first question after a change may work the answer out, the second may take the kept
        // one; both must agree.
        EXPECT_EQ(s.box->attachedRigidbody(), expected) << "asked again";
    }
}

}  // namespace
}  // namespace engine
