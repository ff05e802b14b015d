// The stage flow walked with the keyboard alone, as a player without a mouse: the
// arrows move the focus towards the widget the player looks at, Enter presses it,
// Escape goes back. The pictures of the focus go to $CRANKY_SCREENSHOT_DIR if set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/input/input.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/ui.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/segment_loader.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/services/input_bindings.hpp"
#include "game/services/player_options.hpp"
#include "game/ui/menu_controls.hpp"
#include "game/ui/menu_main.hpp"
#include "game/ui/menu_settings.hpp"
#include "game/ui/menu_rate_me.hpp"
#include "test_support.hpp"

namespace {

using engine::Key;
using engine::ui::FocusNavigator;

class KeyboardFlowTest : public testing_support::HeadlessTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    float FrameTime() const override { return 1.0f / 60.0f; }
    bool RenderEveryFrame() const override { return false; }
    void SetUp() override {
        HeadlessTest::SetUp();
        LoadGameScene(GameScenes::MainScene);
        StepUntil([] { return SegmentLoader::Instance && !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).empty(); }, 120);
        manager = IMenuManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void Press(Key key) {
        engine::Input::SetKey(key, true);
        Step();
        engine::Input::SetKey(key, false);
        Step();
    }
    std::string Focused() {
        auto* s = FocusNavigator::Current().focused();
        return s && FocusNavigator::Current().visible() ? s->gameObject().name() : "";
    }
    // Presses arrows towards the named widget until it has the focus; a player sees
    // where it is, so the test reads its place on the screen to choose the arrow.
    bool WalkTo(const std::string& name) {
        Step(30);  // screens grow in
        // Back on a widget already passed, a player tries the other way first (on the
        // map's winding row, Up may lead along the row before it leads off it).
        std::map<std::string, int> visits;
        for (int presses = 0; presses < 24; ++presses) {
            if (Focused() == name) return true;
            auto* target = engine::ui::FindUiObject(name);
            auto* from = FocusNavigator::Current().focused();
            if (!target || !from || Focused().empty()) {
                Press(Key::Down);  // shows the focus
                continue;
            }
            engine::Vec2 a = engine::ui::RectOf(from->gameObject()).ScreenRect().Center();
            engine::Vec2 b = engine::ui::RectOf(*target).ScreenRect().Center();
            engine::Vec2 d = b - a;
            bool horizontalFirst = std::fabs(d.x) > std::fabs(d.y);
            if (++visits[Focused()] > 1) horizontalFirst = !horizontalFirst;
            Key key = horizontalFirst ? (d.x > 0 ? Key::Right : Key::Left) : (d.y > 0 ? Key::Down : Key::Up);
            std::string before = Focused();
            Press(key);
            if (Focused() == before) {
                // Nothing that way on this line: try the other axis.
                key = horizontalFirst ? (d.y > 0 ? Key::Down : Key::Up) : (d.x > 0 ? Key::Right : Key::Left);
                Press(key);
            }
        }
        return Focused() == name;
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
        if (!dir) return;
        app->RenderNow();
        app->backend().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }
    IMenu* Top() { return manager->MenuStack().empty() ? nullptr : manager->MenuStack().back(); }

    IMenuManager* manager = nullptr;
};

TEST_F(KeyboardFlowTest, MainMenuToAStageRunToTheSummaryAndBackWithTheKeyboardOnly) {
    ASSERT_TRUE(manager->mainMenu->IsPanelShowing());
    ASSERT_TRUE(WalkTo("StagesButton"));
    Shot("focus_main_menu");
    Press(Key::Return);
    Step(30);
    ASSERT_EQ(Top(), manager->menuCharacterSelect);

    ASSERT_TRUE(WalkTo("CrankyNanuSelectButton"));
    Shot("focus_character_select");
    Press(Key::Return);
    Step(30);
    ASSERT_EQ(Top(), manager->menuStageSelect);

    ASSERT_TRUE(WalkTo("StageButton1"));
    Shot("focus_stage_map");
    Press(Key::Return);
    Step(30);
    ASSERT_EQ(Top(), manager->menuStagesPreGame);

    ASSERT_TRUE(WalkTo("StageLobbyPlayButton"));
    Shot("focus_stage_lobby");
    Press(Key::Return);
    Step(5);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
    EXPECT_EQ(Focused(), "") << "no focus on a run's buttons";

    // Nobody jumps: the run ends and the summary shows.
    IMenu* rateMe = manager->menuRateMe;
    ASSERT_TRUE(StepUntil([&] { return Top() == manager->menuLevelSummary || Top() == rateMe; }, 60 * 120));
    Step(120);
    // The rating question and the advert consent may come over the summary.
    for (int i = 0; i < 4; ++i) {
        const char* answer = Top() == rateMe                                ? "RateMeNoButton"
                             : engine::ui::FindUiObject("ConsentAdultButton") ? "ConsentAdultButton"
                             : engine::ui::FindUiObject("ConsentGrantButton") ? "ConsentGrantButton"
                                                                              : nullptr;
        if (!answer) break;
        if (i == 0) Shot("focus_dialog");
        ASSERT_TRUE(WalkTo(answer)) << answer;
        Press(Key::Return);
        Step(30);
    }
    ASSERT_EQ(Top(), manager->menuLevelSummary);
    ASSERT_TRUE(WalkTo("SummaryFailedMapButton"));
    Shot("focus_summary");
    Press(Key::Return);
    Step(30);
    ASSERT_EQ(Top(), manager->menuStageSelect);

    // The map's back button, then the heroine choice's: the main menu.
    ASSERT_TRUE(WalkTo("StageSelectBackButton"));
    Press(Key::Return);
    Step(30);
    ASSERT_EQ(Top(), manager->menuCharacterSelect);
    ASSERT_TRUE(WalkTo("CharacterSelectBackButton"));
    Press(Key::Return);
    Step(30);
    EXPECT_EQ(Top(), manager->mainMenu);
    EXPECT_TRUE(manager->mainMenu->IsPanelShowing());
    // The locked endless button cannot take the focus.
    EXPECT_EQ(Focused(), "StagesButton");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "StagesButton");
}

// Paused with the key, the focus starts on Resume: Enter goes back to the run (after its
// 3-2-1), it does not restart it from the middle button.
TEST_F(KeyboardFlowTest, EnterOnThePauseScreenResumesTheRun) {
    ASSERT_TRUE(WalkTo("StagesButton"));
    Press(Key::Return);
    Step(30);
    ASSERT_TRUE(WalkTo("CrankyNanuSelectButton"));
    Press(Key::Return);
    Step(30);
    ASSERT_TRUE(WalkTo("StageButton1"));
    Press(Key::Return);
    Step(30);
    ASSERT_TRUE(WalkTo("StageLobbyPlayButton"));
    Press(Key::Return);
    Step(120);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    const float before = TempData::tileTimer;
    Press(Key::Escape);
    Step(30);
    ASSERT_EQ(Top(), manager->menuPause);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Paused);
    EXPECT_EQ(Focused(), "ResumeButton") << "the keys were used last: the focus shows at once";
    Press(Key::Return);
    Step(5);
    EXPECT_NE(Top(), manager->menuPause);
    ASSERT_TRUE(StepUntil([] { return TempData::CurrentPlayerState == PlayerState::Alive; }, 600));
    EXPECT_GE(TempData::tileTimer, before) << "the same run goes on, not a new one from the start";
}

TEST_F(KeyboardFlowTest, SettingsControlsRemapAKeyAndAPadButtonAndResetThemWithTheKeyboardOnly) {
    ASSERT_TRUE(WalkTo("SettingsButton"));
    Press(Key::Return);
    ASSERT_TRUE(WalkTo("ControlsButton"));
    Shot("focus_settings");
    Press(Key::Return);
    Step(30);
    ASSERT_EQ(Top(), manager->menuControls);

    // Jump's key: Enter, then the new key.
    ASSERT_TRUE(WalkTo("ControlsJumpKeyButton"));
    Press(Key::Return);
    EXPECT_TRUE(manager->menuControls->capturing());
    Press(Key::J);
    EXPECT_FALSE(manager->menuControls->capturing());
    EXPECT_EQ(InputBindings::KeyFor(GameAction::Jump), Key::J);
    // Escape while waiting keeps the old key and the screen.
    ASSERT_TRUE(WalkTo("ControlsPauseKeyButton"));
    Press(Key::Return);
    Press(Key::Escape);
    EXPECT_FALSE(manager->menuControls->capturing());
    EXPECT_EQ(InputBindings::KeyFor(GameAction::Pause), InputBindings::DefaultKey(GameAction::Pause));
    EXPECT_EQ(Top(), manager->menuControls);
    // A pad button, pressed on the pad.
    ASSERT_TRUE(WalkTo("ControlsSlidePadButton"));
    Press(Key::Return);
    engine::Input::SetPadButton(engine::PadButton::Y, true);
    Step();
    engine::Input::SetPadButton(engine::PadButton::Y, false);
    Step();
    EXPECT_EQ(InputBindings::ButtonFor(GameAction::Slide), engine::PadButton::Y);

    // The switches, with left and right.
    ASSERT_TRUE(WalkTo("ReduceFlashingToggle"));
    Press(Key::Right);
    EXPECT_TRUE(PlayerOptions::ReduceFlashing());
    ASSERT_TRUE(WalkTo("ObstacleOutlineToggle"));
    Press(Key::Return);
    EXPECT_TRUE(PlayerOptions::ObstacleOutline());
    ASSERT_TRUE(WalkTo("GhostToggle"));
    Press(Key::Left);
    EXPECT_FALSE(PlayerOptions::ShowGhost());
    Press(Key::Right);
    EXPECT_TRUE(PlayerOptions::ShowGhost());
    Shot("controls_remapped");

    ASSERT_TRUE(WalkTo("ControlsResetButton"));
    Press(Key::Return);
    EXPECT_EQ(InputBindings::KeyFor(GameAction::Jump), Key::Space);
    EXPECT_EQ(InputBindings::ButtonFor(GameAction::Slide), engine::PadButton::B);
    EXPECT_TRUE(PlayerOptions::ReduceFlashing()) << "the reset is of the keys only";
    EXPECT_TRUE(PlayerOptions::ObstacleOutline());
    EXPECT_TRUE(manager->menuControls->obstacleOutlineToggle->isOn());

    Press(Key::Escape);
    Step(30);
    EXPECT_EQ(Top(), manager->menuSettings);
}

}  // namespace
