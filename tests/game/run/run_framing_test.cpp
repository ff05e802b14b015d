// How a run looks on every window shape: the heroine a sixth of the play band's
// height, the ground above the touch buttons, enough of the run ahead in sight to
// react, the heroine and the backdrop whole, and an upright window letterboxed.
#include "game/run/run_framing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/demo/autoplay.hpp"
#include "game/demo/run_starter.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/level/environment_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_hud.hpp"
#include "test_support.hpp"

namespace {

struct Shape {
    const char* name;
    engine::Vec2 size;
    bool upright;
};
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

class RunFramingTest : public testing_support::HeadlessTest, public ::testing::WithParamInterface<Shape> {
protected:
    engine::Vec2 ScreenSize() const override { return GetParam().size; }

    // Cranky Nanu's first park stage, autoplayed, a few seconds in.
    void StartRun(int seconds) {
        LoadGameScene(GameScenes::MainScene);
        auto& scene = *engine::SceneManager::Instance().ActiveScene();
        auto& starter = scene.CreateObject("RunStarter").AddComponent<RunStarter>();
        starter.mode = GameMode::Stages;
        starter.environment = EnvironmentType::Park;
        scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
        ASSERT_TRUE(StepUntil([] { return TempData::CurrentPlayerState == PlayerState::Alive; }, 240));
        Step(seconds * 120);
        ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    }

    // The heroine's picture on screen, in pixels.
    static engine::Rect HeroineOnScreen(const engine::Camera& camera) {
        auto* heroine = PlayerController::Instance()->currentCharacter;
        auto* picture = heroine->transform().Find("Sprite")->gameObject().GetComponent<engine::SpriteRenderer>();
        const engine::Rect box = picture->bounds();
        const engine::Vec2 a = camera.WorldToScreen({box.x, box.y + box.h, 0});
        const engine::Vec2 b = camera.WorldToScreen({box.x + box.w, box.y, 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
};

TEST_P(RunFramingTest, TheHeroineFillsASixthOfThePlayBandWithTheGroundAboveTheButtons) {
    StartRun(3);
    const engine::Vec2 screen = GetParam().size;
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const RunFraming::Frame frame = RunFraming::For(screen);
    EXPECT_EQ(frame.letterboxed, GetParam().upright);

    // The play band: the whole window, or between the bars of an upright one.
    const float bandTop = camera->WorldToScreen({0, frame.bandTop, 0}).y;
    const float bandBottom = camera->WorldToScreen({0, frame.bandBottom, 0}).y;
    if (!GetParam().upright) {
        EXPECT_NEAR(bandTop, 0, 0.5f);
        EXPECT_NEAR(bandBottom, screen.y, 0.5f);
    } else {
        EXPECT_GT(bandTop, 0);
        EXPECT_LT(bandBottom, screen.y);
        EXPECT_GE(screen.x / (bandBottom - bandTop), 4.0f / 3.0f - 0.01f) << "the band is a landscape picture";
    }
    const float band = bandBottom - bandTop;

    const engine::Rect heroine = HeroineOnScreen(*camera);
    const float share = heroine.h / band;
    EXPECT_GE(share, 0.15f);
    EXPECT_LE(share, 0.18f);
    EXPECT_GE(heroine.x, 0) << "her whole picture is on screen";
    EXPECT_LE(heroine.x + heroine.w, screen.x);
    EXPECT_GE(heroine.y, bandTop);

    // The ground lies in the lower third; the touch buttons sit wholly below it.
    const float ground = camera->WorldToScreen({0, RunFraming::kGroundY, 0}).y;
    EXPECT_GT((ground - bandTop) / band, 0.6f);
    EXPECT_LT((ground - bandTop) / band, 0.8f);
    auto* hud = dynamic_cast<MenuHUD*>(IMenuManager::Instance()->menuHUD);
    ASSERT_NE(hud, nullptr);
    for (auto* button : {hud->leftButton, hud->rightButton}) {
        const engine::Rect r = engine::ui::RectOf(button->gameObject()).ScreenRect();
        EXPECT_GT(r.y, ground) << button->gameObject().name() << " is clear of the play";
        EXPECT_LE(r.y + r.h, screen.y);
        const float buttonRight = r.x + r.w;
        if (r.x < screen.x / 2) {
            EXPECT_LT(buttonRight, heroine.x) << "she runs clear of the left button";
        }
    }

    // What comes is in sight long enough to react, even at a sprint.
    const engine::Rect view = camera->ViewRect(screen);
    const float heroineX = PlayerController::Instance()->currentCharacter->transform().position().x;
    const float ahead = view.x + view.w - heroineX;
    EXPECT_GE(ahead / GameConstants::PlayerRunSpeed, 1.8f);
    EXPECT_GE(ahead / (GameConstants::PlayerRunSpeed + GameConstants::SprintSpeedMod), 1.1f);
    EXPECT_NEAR(ahead, frame.lookAhead, 0.05f);
}

// No flat strip at either edge: the backdrop covers the whole view, from the run's
// first frame on (where the level starts behind her) to well into it.
TEST_P(RunFramingTest, TheBackdropCoversTheWholeView) {
    StartRun(0);
    const engine::Vec2 screen = GetParam().size;
    const RunFraming::Frame frame = RunFraming::For(screen);
    auto* environment = EnvironmentController::Instance();
    ASSERT_NE(environment, nullptr);
    for (int second = 0; second < 8; ++second) {
        const engine::Rect view = engine::Camera::Main()->ViewRect(screen);
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        auto& layer = environment->backgroundLayer;
        for (auto* copy : {layer.sprite1, layer.sprite2, layer.sprite3}) {
            const engine::Rect b = copy->bounds();
            left = std::min(left, b.x);
            right = std::max(right, b.x + b.w);
            bottom = std::min(bottom, b.y);
            top = std::max(top, b.y + b.h);
        }
        SCOPED_TRACE("second " + std::to_string(second));
        EXPECT_LE(left, view.x);
        EXPECT_GE(right, view.x + view.w);
        EXPECT_LE(bottom, std::max(view.y, frame.bandBottom));
        EXPECT_GE(top, std::min(view.y + view.h, frame.bandTop));
        Step(120);
        if (TempData::CurrentPlayerState != PlayerState::Alive) break;
    }
}

// A head higher than the band's top (a double jump from a platform) lifts the view
// until her head is in it; back on the ground the view settles to its place.
TEST_P(RunFramingTest, AHighHeroineLiftsTheViewAndItSettlesBack) {
    StartRun(1);
    const engine::Vec2 screen = GetParam().size;
    const RunFraming::Frame frame = RunFraming::For(screen);
    Player* heroine = PlayerController::Instance()->currentCharacter;
    ASSERT_NE(heroine->playerRigidBody, nullptr);
    // Held high, as at the top of the highest jumps the levels allow.
    const float high = frame.bandTop + 0.5f;
    heroine->playerRigidBody->SetKinematic(true);
    for (int frame = 0; frame < 120; ++frame) {
        // Held there whatever the autoplayer presses.
        heroine->playerRigidBody->SetVelocity({0, 0});
        engine::Vec3 p = heroine->transform().position();
        heroine->transform().SetPosition({p.x, high, p.z});
        Step();
    }
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Rect picture = HeroineOnScreen(*camera);
    const float bandTop = camera->WorldToScreen({0, camera->transform().position().y - frame.cameraY + frame.bandTop, 0}).y;
    EXPECT_GE(picture.y, bandTop - 1) << "her head is in the picture";
    EXPECT_GT(camera->transform().position().y, frame.cameraY + 0.5f);

    heroine->playerRigidBody->SetKinematic(false);
    ASSERT_TRUE(StepUntil([heroine] { return heroine->IsOnGround; }, 240));
    Step(120);
    EXPECT_NEAR(camera->transform().position().y, frame.cameraY, 0.05f) << "back to the band's place";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RunFramingTest,
    ::testing::Values(Shape{"Wide16by9", {640, 360}, false}, Shape{"Phone19point5by9", {780, 360}, false},
                      Shape{"Tablet4by3", {480, 360}, false}, Shape{"Upright9by16", {360, 640}, true}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
