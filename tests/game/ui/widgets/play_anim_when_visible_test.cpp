/*
 * Checks that the watcher fires its trigger when a sprite enters the camera's view, and not while
 * it stays there. The fixture places a camera and a sprite far to its side; the test then moves
 * the sprite, runs frames and reads the outcome from the animator's current clip.
 */
#include "game/ui/widgets/play_anim_when_visible.hpp"

#include <gtest/gtest.h>

#include "engine/render/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "test_support.hpp"

namespace {

class PlayAnimWhenVisibleTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>().orthographicSize = 5;
        auto& object = engine::GameObject::Create("Sign");
        // The default 640 x 360 screen with half-height 5 shows about 8.9 units to each side of x
        // 0, so x 40 is out of view, while the later 2 and -3 are in it.
        object.transform().SetPosition({40, 0, 0});
        object.AddComponent<engine::SpriteRenderer>().size = {1, 1};
        animator = &object.AddComponent<engine::Animator>();
        animator->AddClip({.name = "Idle", .loop = true});
        animator->AddClip({.name = "Pop", .loop = true});
        // The transition leads from Idle to Pop and none leads back, so the test has to play Idle
        // by hand before another firing can show.
        animator->OnTrigger("Idle", "Show", "Pop");
        watcher = &object.AddComponent<PlayAnimWhenVisible>();
        watcher->triggerString = "Show";
        sign = &object;
    }
    engine::GameObject* sign = nullptr;
    engine::Animator* animator = nullptr;
    PlayAnimWhenVisible* watcher = nullptr;
};

TEST_F(PlayAnimWhenVisibleTest, TheTriggerFiresWhenTheSpriteComesIntoViewAndAgainAfterItLeft) {
    Step(3);
    EXPECT_EQ(watcher->animToPlay, animator) << "its own animator";
    EXPECT_FALSE(watcher->IsVisible());
    EXPECT_EQ(animator->currentClip(), "Idle");

    sign->transform().SetPosition({2, 0, 0});
    Step(2);  // set at the end of the frame it came into view; the animator takes it next
    EXPECT_TRUE(watcher->IsVisible());
    EXPECT_EQ(animator->currentClip(), "Pop");

    // Staying in view fires nothing more; leaving and coming back fires again.
    animator->Play("Idle");
    Step(5);
    EXPECT_EQ(animator->currentClip(), "Idle");
    sign->transform().SetPosition({40, 0, 0});
    Step(2);
    sign->transform().SetPosition({-3, 1, 0});
    Step(2);
    EXPECT_EQ(animator->currentClip(), "Pop");

    // A hidden sprite is not visible.
    sign->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    // No frame runs after the sprite is disabled, so the answer has to change at once.
    EXPECT_FALSE(watcher->IsVisible());
}

}  // namespace
