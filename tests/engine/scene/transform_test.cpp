// A transform's world placement is worked out once and kept: every kind of change
// at or above it must show at the next question, with the very same numbers.
#include "engine/scene/transform.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {

// A world placement as Expected computes it, held apart from anything the Transform keeps.
struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Worked out afresh from the local values, up the chain.
Placement Expected(const Transform& t) {
    // At the top of the chain the local values are the world values, which ends the recursion.
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    // Goes up by parent() and local values alone. Asking the parent for its world position would
    // bring in the kept values that are being tested.
    Placement p = Expected(*t.parent());
    Vec3 s = t.localScale(), l = t.localPosition();
    // The local position is scaled per axis, then turned, then added to the parent's. Middle at
    // {2, 0, 0} under Top at {1, 2, 0}, not turned or scaled, comes to {3, 2, 0}. Scales multiply
    // axis by axis and take no account of rotation.
    return {p.position + p.rotation.Rotate(Vec3{p.scale.x * l.x, p.scale.y * l.y, p.scale.z * l.z}),
            p.rotation * t.localRotation(), Vec3{p.scale.x * s.x, p.scale.y * s.y, p.scale.z * s.z}};
}

// Holds every world value of the transform to Expected with exact equality. That works only while
// Expected does the same float operations in the same order as Transform; a regrouped sum could
// differ in the last bit and fail.
void ExpectPlacedAfresh(const Transform& t) {
    SCOPED_TRACE(t.gameObject().name());
    Placement e = Expected(t);
    EXPECT_EQ(t.position(), e.position);
    Quat r = t.rotation();
    // Compared number by number: q and -q are the same rotation but count as different here.
    EXPECT_EQ(r.x, e.rotation.x);
    EXPECT_EQ(r.y, e.rotation.y);
    EXPECT_EQ(r.z, e.rotation.z);
    EXPECT_EQ(r.w, e.rotation.w);
    EXPECT_EQ(t.lossyScale(), e.scale);
    // The kept angle is the one the rotation gives now, to the bit (0 and -0 apart).
    float z = t.rotationZDegrees(), expectedZ = e.rotation.ZDegrees();
    // Compares the bytes because == takes 0 and -0 for equal.
    EXPECT_EQ(std::memcmp(&z, &expectedZ, sizeof z), 0) << z << " vs " << expectedZ;
    // A point off both axes, so a wrong scale, turn or position each shifts the result.
    Vec3 corner = t.TransformPoint({1, 1, 0});
    Vec3 expectedCorner = e.position + e.rotation.Rotate(Vec3{e.scale.x, e.scale.y, 0});
    EXPECT_EQ(corner, expectedCorner);
}

class TransformTest : public ::testing::Test {
protected:
    // The scene manager is one instance for the whole program, so it is emptied before and after
    // each test to keep objects from leaking between them.
    void SetUp() override { SceneManager::Instance().Reset(); }
    void TearDown() override { SceneManager::Instance().Reset(); }
};

// For each row, builds the same small tree, asks every transform for its placement so that an
// answer is kept, makes one change and asks all of them again.
TEST_F(TransformTest, TheWorldPlacementFollowsEveryChangeAtOrAboveIt) {
    // Top > Middle > Leaf, and Other beside them.
    struct Stage {
        Transform* top;
        Transform* middle;
        Transform* leaf;
        Transform* other;
    };
    struct Row {
        const char* change;
        std::function<void(Stage&)> make;
    };
    const Row rows[] = {
        {"top moved", [](Stage& s) { s.top->SetPosition({3, -2, 0}); }},
        {"top turned", [](Stage& s) { s.top->SetLocalRotation(Quat::AboutZ(30)); }},
        {"top scaled", [](Stage& s) { s.top->SetLocalScale({2, 0.5f, 1}); }},
        {"middle moved in the world", [](Stage& s) { s.middle->SetPosition({7, 7, 0}); }},
        {"middle turned in the world", [](Stage& s) { s.middle->SetRotation(Quat::AboutZ(-45)); }},
        {"leaf moved by a delta", [](Stage& s) { s.leaf->Translate({0.25f, 0, 0}); }},
        {"leaf's euler angles", [](Stage& s) { s.leaf->SetLocalEulerAngles({0, 0, 200}); }},
        {"middle re-parented keeping its world place", [](Stage& s) { s.middle->SetParent(s.other, true); }},
        {"middle re-parented keeping its local values", [](Stage& s) { s.middle->SetParent(s.other, false); }},
        {"leaf taken to the top", [](Stage& s) { s.leaf->SetParent(nullptr, false); }},
        {"re-parented, then the new parent moved",
         [](Stage& s) {
             // The question between the two steps makes the leaf keep an answer under its new
             // parent. The parent's move must then reach a child it gained only just before.
             s.leaf->SetParent(s.other, true);
             (void)s.leaf->position();
             s.other->SetLocalPosition({-4, 1, 0});
         }},
        {"re-parented, then the old parent moved",
         [](Stage& s) {
             // Here the old parent moves after the leaf has left it, so the leaf must stay where
             // Other puts it.
             s.leaf->SetParent(s.other, true);
             (void)s.leaf->position();
             s.middle->SetLocalPosition({9, 9, 0});
         }},
        {"top turned, then turned back",
         [](Stage& s) {
             // Asking in between makes the leaf keep the turned angle. The way back to the first
             // rotation must drop that answer too, though the final values equal those from the
             // start.
             s.top->SetLocalRotation(Quat::AboutZ(30));
             (void)s.leaf->rotationZDegrees();
             s.top->SetLocalRotation(Quat::Identity());
         }},
        {"middle turned the other way round to the same rotation",
         [](Stage& s) {
             // The negated quaternion turns a point the same way, but rotation() must give the new
             // numbers, so a setter may not pass this over as no change.
             Quat q = s.middle->localRotation();
             s.middle->SetLocalRotation({-q.x, -q.y, -q.z, -q.w});
         }},
        {"middle's rotation with zeros of the other sign",
         [](Stage& s) {
             // x and y are 0 in a turn about Z, and -0.0f == 0.0f, so a comparison by == would
             // miss this change. The sign can still reach the kept angle, which is compared by its
             // bits.
             Quat q = s.middle->localRotation();
             s.middle->SetLocalRotation({-0.0f, -0.0f, q.z, q.w});
             s.top->SetLocalRotation({-0.0f, 0.0f, -0.0f, 1});  // its angle is -0
         }},
        {"several changes between questions",
         [](Stage& s) {
             // Only Middle is asked after Top turns, so Middle is up to date while Leaf still has
             // its older answer. The later changes must reach both.
             s.top->SetLocalRotation(Quat::AboutZ(90));
             (void)s.middle->position();
             s.top->SetLocalScale({3, 3, 1});
             s.middle->SetLocalPosition({0, 2, 0});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // Every row starts from an empty scene and takes new pointers, so no change carries over
        // to the next.
        SceneManager::Instance().Reset();
        Stage s{&GameObject::Create("Top").transform(), &GameObject::Create("Middle").transform(),
                &GameObject::Create("Leaf").transform(), &GameObject::Create("Other").transform()};
        s.top->SetLocalPosition({1, 2, 0});
        // false keeps the local values as they are. They are set after the link, so they are read
        // relative to the new parent.
        s.middle->SetParent(s.top, false);
        s.middle->SetLocalPosition({2, 0, 0});
        s.middle->SetLocalRotation(Quat::AboutZ(60));
        s.middle->SetLocalScale({1.5f, 1.5f, 1});
        s.leaf->SetParent(s.middle, false);
        s.leaf->SetLocalPosition({0.5f, 1, 0});
        s.other->SetLocalPosition({-10, 5, 0});
        s.other->SetLocalRotation(Quat::AboutZ(-20));
        // Asked once before the change, so that a kept answer would be stale.
        for (Transform* t : {s.top, s.middle, s.leaf, s.other}) ExpectPlacedAfresh(*t);
        row.make(s);
        // All four are asked, not just the ones the row touches, so a change missed further down
        // the chain shows as well.
        for (Transform* t : {s.top, s.middle, s.leaf, s.other}) ExpectPlacedAfresh(*t);
    }
}

// The original has already been asked for its position when it is copied, so the copy must not go
// on giving that answer under its new parent.
TEST_F(TransformTest, ACopyIsPlacedWhereItsOriginalIsUnderTheNewParent) {
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({4, 4, 0});
    GameObject& original = GameObject::Create("Original");
    original.transform().SetLocalPosition({1, 0, 0});
    original.transform().SetLocalScale({2, 2, 1});
    (void)original.transform().position();
    GameObject& copy = GameObject::Instantiate(original, &holder.transform());
    ExpectPlacedAfresh(copy.transform());
    // The copy keeps its local {1, 0, 0}, so under the holder at {4, 4, 0} it stands at {5, 4, 0}.
    EXPECT_EQ(copy.transform().position(), (Vec3{5, 4, 0}));
    // The copy has just been asked, so this also shows that it follows its new parent: {0, 0, 0}
    // plus {1, 0, 0}.
    holder.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 0, 0}));
}

// What the physics world leans on to pass over what did not move: the stamp holds
// while nothing at or above changes, and "unchanged below" sees every change between
// a transform and the one it is measured against, and none above it.
TEST_F(TransformTest, ThePlacementStampAndUnchangedBelowSeeExactlyTheChangesThatMatter) {
    struct Row {
        const char* change;
        std::function<void(Transform& top, Transform& body, Transform& mid, Transform& leaf, Transform& other)> make;
        // Any change at the leaf or above it counts, as it can move the leaf in the world.
        bool stampChanges;     // the leaf's placement stamp
        // Changes to the body and above it do not count, as they carry the leaf along. Changes to
        // the middle or the leaf do, and so does a move that takes the body out of the leaf's
        // chain.
        bool unchangedBelow;   // leaf against body
    };
    // Setting a position counts as a change even when the value is the same: the body set where it
    // is still gives a new stamp.
    const Row rows[] = {
        {"nothing", [](Transform&, Transform&, Transform&, Transform&, Transform&) {}, false, true},
        {"a transform beside them moved", [](Transform&, Transform&, Transform&, Transform&, Transform& o) { o.SetPosition({1, 1, 0}); }, false, true},
        {"the top moved", [](Transform& t, Transform&, Transform&, Transform&, Transform&) { t.SetPosition({0, 4, 0}); }, true, true},
        {"the body turned", [](Transform&, Transform& b, Transform&, Transform&, Transform&) { b.SetLocalRotation(Quat::AboutZ(10)); }, true, true},
        {"the body set where it is", [](Transform&, Transform& b, Transform&, Transform&, Transform&) { b.SetLocalPosition(b.localPosition()); }, true, true},
        {"the middle moved", [](Transform&, Transform&, Transform& m, Transform&, Transform&) { m.SetLocalPosition({0, 1, 0}); }, true, false},
        {"the middle scaled", [](Transform&, Transform&, Transform& m, Transform&, Transform&) { m.SetLocalScale({2, 2, 1}); }, true, false},
        {"the leaf turned", [](Transform&, Transform&, Transform&, Transform& l, Transform&) { l.SetLocalRotation(Quat::AboutZ(5)); }, true, false},
        {"the leaf moved under the other one",
         [](Transform&, Transform&, Transform&, Transform& l, Transform& o) { l.SetParent(&o, true); }, true, false},
        {"the middle moved under the other one",
         [](Transform&, Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); }, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        SceneManager::Instance().Reset();
        Transform& top = GameObject::Create("Top").transform();
        Transform& body = GameObject::Create("Body").transform();
        Transform& mid = GameObject::Create("Mid").transform();
        Transform& leaf = GameObject::Create("Leaf").transform();
        Transform& other = GameObject::Create("Other").transform();
        body.SetParent(&top, false);
        mid.SetParent(&body, false);
        leaf.SetParent(&mid, false);
        leaf.SetLocalPosition({1, 0, 0});
        uint64_t stamp = leaf.placementStamp();
        // Taken after the tree is built, so UnchangedBelow is asked about the row's change alone
        // and not about the setting up.
        uint64_t tick = Transform::changeTick();
        // Reading the stamp must not alter it, or the comparison after the change would prove
        // nothing.
        EXPECT_EQ(leaf.placementStamp(), stamp);
        EXPECT_TRUE(leaf.UnchangedBelow(body, tick));
        // Measured against itself, a transform has nothing in between that could have changed.
        EXPECT_TRUE(leaf.UnchangedBelow(leaf, tick));
        EXPECT_FALSE(leaf.UnchangedBelow(other, tick));  // not above it
        row.make(top, body, mid, leaf, other);
        // Only whether the stamp differs is checked; nothing is asked of its size or direction.
        EXPECT_EQ(leaf.placementStamp() != stamp, row.stampChanges);
        EXPECT_EQ(leaf.UnchangedBelow(body, tick), row.unchangedBelow);
        ExpectPlacedAfresh(leaf);
    }
}

}  // namespace
}  // namespace engine
