/*
 * Checks the tweens of KWIEnumUtility for position, scale and rotation by stepping the scene at a
 * fixed frame time and reading the transforms. The tweens run as routines owned by the utility's
 * own object, so a running count of zero there shows that one has finished.
 */
#include "game/services/kw_ienum_utility.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "test_support.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

class TweenTest : public testing_support::HeadlessTest {
protected:
    // Sixty steps make one second, which turns the durations below into frame counts.
    float FrameTime() const override { return 1.0f / 60.0f; }
};

TEST_F(TweenTest, AFifthOfASecondAtSixtyFramesWritesTwelveOrThirteenValuesEndingExactly) {
    auto& obj = GameObject::Create("card");
    obj.transform().SetLocalScale({0, 0, 0});
    Step();  // a frame has passed, so the first write already moves the value
    std::vector<float> writes;
    float last = 0;
    KWIEnumUtility::Instance().TweenScale(&obj, 0.2f, {1, 1, 1});
    // Reading before each Step also catches a value written during the call itself. A duration of
    // 0.2 seconds is 12 frames, with one more allowed for rounding; 30 steps leave ample room to
    // finish.
    for (int i = 0; i < 30; ++i) {
        float x = obj.transform().localScale().x;
        if (x != last) writes.push_back(x);
        last = x;
        Step();
    }
    EXPECT_GE(writes.size(), 12u);
    EXPECT_LE(writes.size(), 13u);
    EXPECT_EQ(obj.transform().localScale(), (Vec3{1, 1, 1})) << "the last write is the end value itself";
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(KWIEnumUtility::Instance().gameObject().id()), 0u);
}

TEST_F(TweenTest, ADurationOfZeroOrLessWritesTheEndValueAtOnce) {
    // No Step is taken, so the value must be written inside the call and no routine left behind.
    for (float time : {0.0f, -1.0f}) {
        auto& obj = GameObject::Create("o");
        KWIEnumUtility::Instance().TweenPosition(&obj, time, {4, 5, 0});
        EXPECT_EQ(obj.transform().localPosition(), (Vec3{4, 5, 0})) << "time " << time;
        EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(KWIEnumUtility::Instance().gameObject().id()),
                  0u);
    }
}

TEST_F(TweenTest, NothingMovesWhileTheTimeScaleIsZero) {
    auto& obj = GameObject::Create("o");
    Step();
    engine::Time::SetTimeScale(0);
    KWIEnumUtility::Instance().TweenPosition(&obj, 0.5f, {10, 0, 0});
    // At normal speed these two seconds would finish the tween four times over. Once time runs
    // again, 60 steps cover its half second.
    Step(120);
    EXPECT_EQ(obj.transform().localPosition().x, 0);
    engine::Time::SetTimeScale(1);
    Step(60);
    EXPECT_EQ(obj.transform().localPosition().x, 10);
}

TEST_F(TweenTest, EulerRotationTurnsTheLongWay) {
    auto& obj = GameObject::Create("o");
    obj.transform().SetLocalEulerAngles({0, 0, 350});
    KWIEnumUtility::Instance().TweenRotation(&obj, 1.0f, Vec3{0, 0, 10});
    bool passedHalfTurn = false;
    // From 350 to 10 the short way is 20 degrees through 0; the long way is 340 degrees down
    // through 180. At an even pace that is under 6 degrees a frame, so the 20 degree window cannot
    // be jumped over.
    for (int i = 0; i < 70; ++i) {
        float z = obj.transform().localEulerAngles().z;
        if (z > 170 && z < 190) passedHalfTurn = true;
        Step();
    }
    EXPECT_TRUE(passedHalfTurn);
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 10, 0.01);
}

TEST_F(TweenTest, AScaleTweenWhoseObjectIsDestroyedRunsOutQuietly) {
    auto& obj = GameObject::Create("o");
    KWIEnumUtility::Instance().TweenScale(&obj, 0.1f, {2, 2, 2});
    // The object goes before the first Step, so the routine must cope with a missing target and
    // still end; 20 steps outlast its 0.1 seconds.
    GameObject::Destroy(&obj);
    Step(20);
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(KWIEnumUtility::Instance().gameObject().id()), 0u);
}

TEST_F(TweenTest, MovesSeveralObjectsWithOneProgress) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    b.transform().SetLocalPosition({10, 0, 0});
    KWIEnumUtility::Instance().TweenPosition(0.5f, {KWIEnumVector3(&a, {2, 0, 0}), KWIEnumVector3(&b, {0, 0, 0})});
    Step(14);
    // Both sides are the fraction covered: a goes from 0 to 2, b from 10 to 0. Halfway, a is at 1
    // and b at 5, and each side gives 0.5.
    EXPECT_NEAR(a.transform().localPosition().x / 2, 1 - b.transform().localPosition().x / 10, 1e-5);
    Step(30);
    EXPECT_EQ(a.transform().localPosition().x, 2);
    EXPECT_EQ(b.transform().localPosition().x, 0);
}

}  // namespace
