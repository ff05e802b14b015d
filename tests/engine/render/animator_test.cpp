/*
 * Drives an Animator by hand, with Advance standing in for the frames of a running game, and reads
 * the outcome from the SpriteRenderer on the same object. The fixture gives it three clips and
 * three transitions: a bool leads from Idle to Run, a trigger leads into Jump, and the end of Jump
 * leads back to Idle. Bools, triggers and new clips take effect at the next Advance, while Play
 * acts at once. The step lengths are chosen against the clip lengths: Run lasts 0.4 s and Jump 0.2
 * s.
 */
#include "engine/render/animator.hpp"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {

// The pointers are borrowed from the scene. They hold from SetUp until the Reset in TearDown, and
// each test gets a new object.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Instance().Reset();
        GameObject& o = GameObject::Create("Heroine");
        renderer = &o.AddComponent<SpriteRenderer>();
        animator = &o.AddComponent<Animator>();
        animator->AddClip({.name = "Idle", .frames = {"idle_0"}, .frameRate = 1});
        animator->AddClip({.name = "Run", .frames = {"run_0", "run_1", "run_2", "run_3"}, .frameRate = 10});
        animator->AddClip({.name = "Jump", .frames = {"jump_0", "jump_1"}, .frameRate = 10, .loop = false});
        animator->WhenBool("Idle", "Run", true, "Run");
        // An empty source name means from whichever clip is playing, Jump itself included. That is
        // what lets a second jump restart the clip.
        animator->OnTrigger("", "Jump", "Jump");
        animator->AfterClip("Jump", "Idle");
    }
    void TearDown() override { SceneManager::Instance().Reset(); }
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolAndTriggerSwitchClips) {
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    animator->SetBool("Run", true);
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsPlaying("Run"));
    // Run is now 0.15 to 0.16 s in. At 10 frames a second that is frame 1.
    animator->Advance(0.15f);
    EXPECT_EQ(renderer->sprite.name, "run_1");

    animator->SetTrigger("Jump");
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsPlaying("Jump"));
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));  // used up
    EXPECT_EQ(renderer->sprite.name, "jump_0");
    // A second jump in the air starts the clip over.
    animator->Advance(0.1f);
    EXPECT_EQ(renderer->sprite.name, "jump_1");
    animator->SetTrigger("Jump");
    // A step of no time still takes the trigger, so the restarted clip can be checked at exactly
    // zero.
    animator->Advance(0.0f);
    EXPECT_EQ(renderer->sprite.name, "jump_0");
    EXPECT_NEAR(animator->normalizedTime(), 0, 1e-5f);
    // Played to its end: back to Idle, and the bool takes it on to Run.
    animator->Advance(0.25f);
    // Jump lasts 0.2 s and does not loop, so this step runs past its end. The transition is left
    // for the next Advance, and one Advance takes one transition: Idle first, Run only on the call
    // after.
    EXPECT_GE(animator->normalizedTime(), 1.0f);
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsPlaying("Run"));
}

TEST_F(AnimatorTest, ClipsAndTransitionsAddedAfterItRanAreFollowed) {
    animator->Advance(0.01f);
    // A transition to a clip that is not there yet waits for it.
    animator->OnTrigger("", "Slide", "Slide");
    animator->SetTrigger("Slide");
    animator->Advance(0.01f);
    // The trigger is not used up while its clip is missing. Once Slide is added, the next Advance
    // takes it without a second SetTrigger.
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    animator->AddClip({.name = "Slide", .frames = {"slide_0"}, .frameRate = 10});
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsPlaying("Slide"));
    EXPECT_EQ(renderer->sprite.name, "slide_0");
    // A clip added later that a transition leaves from.
    animator->AfterClip("Slide", "Run");
    animator->AddClip({.name = "Slide", .frames = {"slide_new"}, .frameRate = 10, .loop = false});
    animator->Advance(0.01f);
    EXPECT_EQ(renderer->sprite.name, "slide_new") << "a clip replaced under its name plays its new frames";
    // One frame at 10 a second lasts 0.1 s, so this passes the end of the clip. The short step
    // after it takes the transition to Run.
    animator->Advance(0.2f);
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsPlaying("Run"));

    // A copy (a pooled object's clone) switches by its own clips, the original stays.
    GameObject& copy = GameObject::Instantiate(animator->gameObject());
    auto* copied = copy.GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // Only the copy gets the trigger. Were state or renderer shared, the original would leave Run
    // as well.
    copied->SetTrigger("Jump");
    copied->Advance(0.01f);
    EXPECT_TRUE(copied->IsPlaying("Jump"));
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sprite.name, "jump_0");
    EXPECT_TRUE(animator->IsPlaying("Run"));
}

TEST_F(AnimatorTest, LoopingClipWrapsAndCountsLoops) {
    animator->Play("Run");
    animator->Advance(0.45f);  // 4.5 frames into a 4-frame loop
    EXPECT_EQ(renderer->sprite.name, "run_0");
    // 0.45 s over a length of 0.4 s is 1.125: the whole part counts finished loops, and frame 4
    // wraps round to frame 0.
    EXPECT_NEAR(animator->normalizedTime(), 1.125f, 1e-4f);
    animator->speed = 0;  // paused heroine
    animator->Advance(1.0f);
    EXPECT_NEAR(animator->normalizedTime(), 1.125f, 1e-4f);
}

TEST_F(AnimatorTest, ClipFadesTheAlphaOfItsTarget) {
    renderer->color = {0.2f, 0.4f, 0.6f, 1};
    // These clips have no frames, so their keys alone set the length: half of 0.5 s gives half the
    // alpha. Past the last key its value is held.
    animator->AddClip({.name = "FadeOut", .loop = false, .alphaKeys = {{0, 1}, {0.5f, 0}}});
    animator->AddClip({.name = "Tint", .loop = false, .colorKeys = {{0, Color::White()}, {1, Color::Black()}}});
    animator->Play("FadeOut");
    animator->Advance(0.25f);
    EXPECT_NEAR(renderer->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(renderer->color.g, 0.4f, 1e-4f);  // only the alpha moves
    animator->Advance(1.0f);
    EXPECT_NEAR(renderer->color.a, 0, 1e-4f);
    EXPECT_TRUE(animator->IsPlaying("FadeOut"));  // no transition leaves it
    // Play starts halfway here and applies the colour at once, with no Advance between. Halfway
    // from white to black is 0.5.
    animator->Play("Tint", 0.5f);
    EXPECT_NEAR(renderer->color.r, 0.5f, 1e-4f);
    EXPECT_FALSE(animator->HasClip("Nope"));
    // An unknown name leaves the current clip playing.
    animator->Play("Nope");
    EXPECT_TRUE(animator->IsPlaying("Tint"));
}

}  // namespace
}  // namespace engine
