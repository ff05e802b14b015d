// The comfort options reach what they change: the obstacle outline, the level end's
// fades; and they are kept in the settings store.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/settings.hpp"
#include "game/level/rc_obstacle_gummy_outline.hpp"
#include "game/run/game_controller.hpp"
#include "game/services/player_options.hpp"
#include "test_support.hpp"

namespace {

class PlayerOptionsTest : public testing_support::HeadlessTest {};

TEST_F(PlayerOptionsTest, TheHighContrastOptionRimsObstaclesButNotSweetsInLight) {
    auto* scene = engine::SceneManager::Instance().ActiveScene();
    ASSERT_NE(scene, nullptr);
    struct Case {
        bool option;
        bool obstacle;
        bool bright;  // the remote values outline both kinds by default, dark only
    };
    // The option matters for brightness alone: sprite.outline is expected in each of the four
    // rows, and brightOutline just where the option and the obstacle flag are both true.
    const Case cases[] = {{false, true, false}, {true, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        PlayerOptions::SetObstacleOutline(c.option);
        auto& object = scene->CreateObject("Thing");
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        auto& outline = object.AddComponent<RCObstacleGummyOutline>();
        outline.isObstacleOrCollectable = c.obstacle;
        // The obstacle flag is set after AddComponent, so the object is switched off and on to let
        // the outline be worked out again with the flag and option in place.
        object.SetActive(false);
        object.SetActive(true);
        EXPECT_TRUE(sprite.outline);
        EXPECT_EQ(sprite.brightOutline, c.bright) << c.option << c.obstacle;
    }
}

TEST_F(PlayerOptionsTest, ReducedFlashingSoftensTheLevelEndsFades) {
    EXPECT_STREQ(GameController::FadeClip(true), "FadeIn");
    EXPECT_STREQ(GameController::FadeClip(false), "FadeOut");
    // The same call gives another clip name as soon as the option is set, with nothing to reload.
    PlayerOptions::SetReduceFlashing(true);
    EXPECT_STREQ(GameController::FadeClip(true), "FadeInSoft");
    EXPECT_STREQ(GameController::FadeClip(false), "FadeOutSoft");
}

TEST_F(PlayerOptionsTest, TheOptionsAreStoredAtOnceWithTheirDefaults) {
    auto& store = engine::Settings::Current();
    EXPECT_FALSE(PlayerOptions::Fullscreen());
    EXPECT_TRUE(PlayerOptions::ShowGhost()) << "the ghost is on by default";
    int changes = 0;
    auto token = PlayerOptions::changed().Subscribe([&changes] { ++changes; });
    PlayerOptions::SetFullscreen(true);
    PlayerOptions::SetShowGhost(false);
    PlayerOptions::SetShowGhost(false);  // no change, no news
    // The fallback of -1 differs from both stored values, so a key that was never written cannot
    // pass for false or true.
    EXPECT_EQ(store.GetInt("Fullscreen", -1), 1);
    EXPECT_EQ(store.GetInt("ShowGhost", -1), 0);
    // One for Fullscreen and one for ShowGhost; the repeated false adds none.
    EXPECT_EQ(changes, 2);
    // The callback holds a reference to the local changes, so it has to go before this test
    // returns.
    PlayerOptions::changed().Unsubscribe(token);
}

}  // namespace
