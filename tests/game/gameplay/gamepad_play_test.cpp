// A run played with a gamepad (a virtual one SDL reports like a plugged-in pad):
// A jumps, B or down slides while held, Start pauses and resumes; and with the
// keys remapped, the new keys play and the old ones do not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "../ui/hud_test_scene.hpp"
#include "engine/input/gamepads.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/label.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "engine/storage/settings.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "game/progression/save_data.hpp"
#include "game/services/input_bindings.hpp"

namespace {

using engine::PadButton;

// Plays real runs in the HUD scene by feeding input and stepping the game, then reads the heroine,
// the panels and the player state. One test goes through a virtual pad device, while the others
// set keys and pad buttons directly on the input layer. Presses last a few steps and are followed
// by a release, and a jump check starts only once she is on the ground. The last test needs no
// scene: it closes and reopens a settings file to imitate a restart.
class GamepadPlayTest : public hud_test::HudSceneTest {
protected:
    // The order matters: the virtual pad goes first, while the gamepad service still runs, then
    // the service, then the scene. pad is null in tests that never made one, and resetting it is
    // harmless.
    void TearDown() override {
        pad.reset();
        engine::Gamepads::Stop();
        HudSceneTest::TearDown();
    }
    Player* Heroine() { return PlayerController::Instance()->currentCharacter; }
    // Gives her up to 240 steps to land and returns false if she does not. That is two seconds at
    // the 120 steps a second used for the countdown below.
    bool Grounded() {
        return StepUntil([this] { return Heroine()->IsOnGround; }, 240);
    }
    std::unique_ptr<engine::VirtualGamepad> pad;
};

TEST_F(GamepadPlayTest, AJumpsBAndDownSlideWhileHeldStartPausesAndResumes) {
    pad = std::make_unique<engine::VirtualGamepad>();
    ASSERT_TRUE(pad->attached());
    StartEndlessRun();
    Step(30);
    ASSERT_TRUE(Grounded());

    pad->Press(PadButton::A);
    Step(2);
    pad->Release(PadButton::A);
    // Checked right after the tap, while she is still in the air. A longer wait could let her land
    // and hide the jump.
    EXPECT_FALSE(Heroine()->IsOnGround) << "A jumps";
    ASSERT_TRUE(Grounded());

    for (PadButton slide : {PadButton::B, PadButton::DpadDown}) {
        SCOPED_TRACE(engine::PadButtonName(slide));
        pad->Press(slide);
        Step(5);
        EXPECT_TRUE(Heroine()->isSliding);
        // The second, longer wait tells a held slide from one that ends by itself after a fixed
        // time.
        Step(30);
        EXPECT_TRUE(Heroine()->isSliding) << "held, she keeps sliding";
        pad->Release(slide);
        Step(5);
        EXPECT_FALSE(Heroine()->isSliding);
    }
    // In a run B slides: it does not go back.
    EXPECT_TRUE(hud->IsPanelShowing());

    pad->Press(PadButton::Start);
    Step(2);
    pad->Release(PadButton::Start);
    Step(2);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Paused);
    EXPECT_TRUE(pause->IsPanelShowing());
    // A second tap on Start resumes. The release in between is needed, as a button still held
    // would give no new press.
    pad->Press(PadButton::Start);
    Step(2);
    pad->Release(PadButton::Start);
    Step(2);
    EXPECT_TRUE(hud->IsPanelShowing());
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Paused) << "the resume's 3-2-1 holds the run";
    // Three seconds of steps, one for each number of the countdown, after which the run must be
    // alive again.
    Step(3 * 120);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
}

TEST_F(GamepadPlayTest, RemappedKeysAndButtonsPlayAndTheOldOnesDoNot) {
    InputBindings::SetKey(GameAction::Jump, engine::Key::J);
    InputBindings::SetButton(GameAction::Jump, PadButton::X);
    InputBindings::SetKey(GameAction::Pause, engine::Key::Q);
    StartEndlessRun();
    Step(30);
    ASSERT_TRUE(Grounded());

    engine::Input::SetKey(engine::Key::Space, true);
    Step(2);
    engine::Input::SetKey(engine::Key::Space, false);
    Step(2);
    // She must still be on the ground here, which also leaves her ready for the J press. Had Space
    // jumped, the next check would pass for the wrong reason.
    EXPECT_TRUE(Heroine()->IsOnGround) << "Space no longer jumps";
    engine::Input::SetKey(engine::Key::J, true);
    Step(2);
    engine::Input::SetKey(engine::Key::J, false);
    EXPECT_FALSE(Heroine()->IsOnGround) << "J jumps";
    // She has to land from the J jump first, or the check that A does nothing would find her in
    // the air.
    ASSERT_TRUE(Grounded());

    engine::Input::SetPadButton(PadButton::A, true);
    Step(2);
    engine::Input::SetPadButton(PadButton::A, false);
    Step(2);
    EXPECT_TRUE(Heroine()->IsOnGround) << "A no longer jumps";
    engine::Input::SetPadButton(PadButton::X, true);
    Step(2);
    engine::Input::SetPadButton(PadButton::X, false);
    EXPECT_FALSE(Heroine()->IsOnGround) << "X jumps";
    ASSERT_TRUE(Grounded());

    engine::Input::SetKey(engine::Key::Q, true);
    Step(2);
    engine::Input::SetKey(engine::Key::Q, false);
    Step(2);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Paused) << "Q pauses";
}

class KeyHintsTest : public GamepadPlayTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    // Saves a picture only when CRANKY_SCREENSHOT_DIR is set, so an ordinary run writes no files.
    // The frame is rendered first so that the picture shows the current state.
    void Shot(const char* name) {
        const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
        if (!dir) return;
        app->RenderNow();
        app->backend().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }
    // The hint above the jump button and above the slide button ("" while hidden).
    std::pair<std::string, std::string> Hints() {
        // A missing label and one hidden by itself or by a parent both read as empty, so the tests
        // can compare plain strings.
        auto text = [](engine::ui::Label* l) {
            return l && l->gameObject().activeInHierarchy() ? l->text : std::string();
        };
        // The jump button can be on either side, so the pair is ordered by function: first is
        // jump, second is slide.
        bool jumpLeft = hud->JumpButton() == hud->leftButton;
        return jumpLeft ? std::pair{text(hud->leftHintText), text(hud->rightHintText)}
                        : std::pair{text(hud->rightHintText), text(hud->leftHintText)};
    }
};

TEST_F(KeyHintsTest, TheTouchButtonsNameTheirKeyOrPadButtonForTheDeviceUsedLast) {
    StartEndlessRun();
    engine::Input::SetMousePosition({5, 5});
    Step(60);
    EXPECT_EQ(Hints(), (std::pair<std::string, std::string>{"", ""})) << "a pointer was used last";

    // Any key would mark the keyboard as the device used last. Down is not the key named in the
    // slide hint, which shows S, so the hint comes from the binding and not from the key pressed.
    engine::Input::SetKey(engine::Key::Down, true);
    Step(3);
    engine::Input::SetKey(engine::Key::Down, false);
    Step();
    EXPECT_EQ(Hints(), (std::pair<std::string, std::string>{"Space", "S"}));
    Shot("hud_key_hints");

    InputBindings::SetKey(GameAction::Jump, engine::Key::J);
    Step();
    EXPECT_EQ(Hints().first, "J") << "a remapped key shows at once";

    engine::Input::SetPadButton(PadButton::B, true);
    Step(3);
    engine::Input::SetPadButton(PadButton::B, false);
    Step();
    EXPECT_EQ(Hints(), (std::pair<std::string, std::string>{"Pad A", "Pad B"}));
    Shot("hud_pad_hints");

    // Moving the pointer is enough to hide both hints, with no click needed.
    engine::Input::SetMousePosition({50, 50});
    Step();
    EXPECT_EQ(Hints(), (std::pair<std::string, std::string>{"", ""}));
}

TEST(InputBindingsStore, RemappedKeysAreStoredAndReadBackAfterARestart) {
    testing_support::ResetGlobals();
    testing_support::TempDir data;
    // Opens the same file again and resets the saved-data classes, so that later reads come from
    // the store and not from values left in memory.
    auto open = [&] {
        engine::Settings::Use(engine::SqliteSettingsStore::Open(data.File("settings.db")));
        SaveData::ResetKWSaveClasses();
    };
    open();
    InputBindings::SetKey(GameAction::Slide, engine::Key::K);
    InputBindings::SetButton(GameAction::Pause, PadButton::Y);
    // Jump's key taken by slide: the two swap, so no key does two things.
    InputBindings::SetKey(GameAction::Jump, engine::Key::K);
    engine::Settings::Close();

    open();  // as a new start of the game reads the store
    EXPECT_EQ(InputBindings::KeyFor(GameAction::Jump), engine::Key::K);
    // Slide had taken K, so when Jump asks for K, Slide receives Jump's former key, Space. Both
    // halves of the swap must have been stored.
    EXPECT_EQ(InputBindings::KeyFor(GameAction::Slide), engine::Key::Space);
    EXPECT_EQ(InputBindings::ButtonFor(GameAction::Pause), PadButton::Y);
    EXPECT_EQ(InputBindings::ButtonFor(GameAction::Jump), PadButton::A);

    // The reset has to reach the store as well. Reopening the file before the loop shows that the
    // old K and Y bindings do not come back.
    InputBindings::ResetToDefaults();
    engine::Settings::Close();
    open();
    for (int i = 0; i < static_cast<int>(GameAction::Count); ++i) {
        auto a = static_cast<GameAction>(i);
        EXPECT_EQ(InputBindings::KeyFor(a), InputBindings::DefaultKey(a)) << InputBindings::ActionName(a);
        EXPECT_EQ(InputBindings::ButtonFor(a), InputBindings::DefaultButton(a)) << InputBindings::ActionName(a);
    }
    engine::Settings::Close();
    testing_support::ResetGlobals();
}

}  // namespace
