/*
 * Drives the pool through creating, recycling, counting, trimming and clean-up, in a headless
 * scene with one template. An object handed out by CreateObject goes back with RecycleObject,
 * which switches it off but leaves it in the count for its template. IncineratePastSoftCap takes
 * free objects beyond the first ten out of that count at once and queues them, and the frames that
 * follow destroy them. So the tests check the count right after the call and the objects' lives
 * after Step.
 */
#include "game/services/kw_pooling_manager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.hpp"

namespace {

using engine::GameObject;

class PoolingTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        manager = &GameObject::Create("KWPoolingManager").AddComponent<KWPoolingManager>();
        templ = &GameObject::Create("Rock");
        // The template is inactive, so an active object from CreateObject shows that the manager
        // switched it on.
        templ->SetActive(false);
    }
    KWPoolingManager* manager = nullptr;
    GameObject* templ = nullptr;
};

TEST_F(PoolingTest, HandsOutDistinctObjectsAndReusesARecycledOne) {
    ASSERT_EQ(KWPoolingManager::Manager(), manager);
    PooledObject* a = manager->CreateObject(templ);
    PooledObject* b = manager->CreateObject(templ);
    ASSERT_NE(a, b);
    ASSERT_NE(a->Object, b->Object);
    EXPECT_TRUE(a->Object->activeSelf());
    EXPECT_EQ(a->ActiveInScene, PooledObject::ActivationStage::Active);
    EXPECT_EQ(a->Object->name(), "Rock");
    manager->RecycleObject(a);
    EXPECT_FALSE(a->Object->activeSelf());
    EXPECT_EQ(a->ActiveInScene, PooledObject::ActivationStage::InActive);
    PooledObject* c = manager->CreateObject(templ, {3, 4, 0}, engine::Quat::Identity(), true);
    EXPECT_EQ(c, a) << "the freed object is handed out again";
    EXPECT_EQ(c->Object->transform().position(), (engine::Vec3{3, 4, 0})) << "and placed anew";
    EXPECT_EQ(c->Object->transform().parent(), &manager->transform());
    // Three calls, two objects: c took over a's place, so the count is 2 and not 3.
    EXPECT_EQ(manager->CountOfTemplateType(templ), 2);
    manager->RecycleObject(nullptr);  // ignored
}

TEST_F(PoolingTest, CountsOnlyActiveObjectsWhenAsked) {
    manager->ExpandPool(templ, 3, true);
    // This takes one of the three objects made ahead, so the total stays 3 while the active count
    // goes to 1.
    manager->CreateObject(templ);
    EXPECT_EQ(manager->CountOfTemplateType(templ), 3);
    EXPECT_EQ(manager->CountOfTemplateType(templ, true), 1);
    GameObject& unknown = GameObject::Create("Unknown");
    EXPECT_EQ(manager->CountOfTemplateType(&unknown), 0);
}

TEST_F(PoolingTest, TrimmingKeepsTheFirstTenAndDestroysTheRestOnePerFrameLastFirst) {
    std::vector<PooledObject*> objects;
    for (int i = 0; i < 13; ++i) objects.push_back(manager->CreateObject(templ));
    for (auto* o : objects) manager->RecycleObject(o);
    // An ObjectRef turns false once its object is destroyed, so these can still be asked after the
    // pool has let go of the objects.
    std::vector<engine::ObjectRef> last3 = {objects[10]->Object, objects[11]->Object, objects[12]->Object};
    manager->IncineratePastSoftCap();
    EXPECT_EQ(manager->CountOfTemplateType(templ), 10);
    ASSERT_EQ(manager->incinerationList.size(), 3u);
    Step();
    EXPECT_FALSE(last3[2]) << "the last one goes first";
    EXPECT_TRUE(last3[1]);
    Step();
    EXPECT_FALSE(last3[1]);
    EXPECT_TRUE(last3[0]);
    Step();
    EXPECT_FALSE(last3[0]);
    EXPECT_TRUE(manager->incinerationList.empty());
}

TEST_F(PoolingTest, TrimmingNeverTakesAnObjectThatIsInUse) {
    std::vector<PooledObject*> objects;
    for (int i = 0; i < 13; ++i) objects.push_back(manager->CreateObject(templ));
    manager->RecycleObject(objects[11]);  // only this one beyond the cap is free
    manager->IncineratePastSoftCap();
    // 13 objects less the free one at index 11 leaves 12: indexes 10 and 12 are past the cap too,
    // but active.
    EXPECT_EQ(manager->CountOfTemplateType(templ), 12);
    EXPECT_EQ(manager->incinerationList.size(), 1u);
    EXPECT_TRUE(objects[12]->Object->activeSelf()) << "a live level piece keeps its object";
    Step(3);
    EXPECT_NE(objects[12]->Object, nullptr);
    EXPECT_TRUE(engine::ObjectRef(objects[10]->Object));
}

TEST_F(PoolingTest, AMissingTemplateGivesAnEmptyObjectNamedAfterThePool) {
    PooledObject* o = manager->CreateObject(nullptr);
    ASSERT_NE(o->Object, nullptr);
    EXPECT_EQ(o->Object->name(), "Missing");
}

TEST_F(PoolingTest, CleanUpDestroysEveryPooledObjectAndForgetsThePools) {
    PooledObject* a = manager->CreateObject(templ);
    // Taken first, so the test need not read a after the pools are forgotten.
    engine::ObjectRef ref(a->Object);
    manager->CleanUpAssetReferences();
    EXPECT_EQ(manager->CountOfTemplateType(templ), 0);
    Step();
    EXPECT_FALSE(ref);
}

}  // namespace
