// Screen backdrops at the shapes of real screens: the art must reach every edge.
#include "game/ui/menu_theme.hpp"

#include <gtest/gtest.h>

#include "engine/ui/ui.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/ui/imenu_manager.hpp"
#include "test_support.hpp"

namespace {

// Each test runs once for every screen size in the suite at the end of the file.
class ScreenBackdropTest : public testing_support::HeadlessTest,
                           public ::testing::WithParamInterface<engine::Vec2> {
protected:
    engine::Vec2 ScreenSize() const override { return GetParam(); }
    void SetUp() override {
        HeadlessTest::SetUp();
        LoadGameScene(GameScenes::MainScene);
        Step(2);
        menus = IMenuManager::Instance();
        ASSERT_NE(menus, nullptr);
        // Wonder Nanu in the city, as her stage map leaves it.
        auto* data = CharacterData::Instance;
        ASSERT_NE(data, nullptr);
        // The lobbies read the run's choices from this shared state. Setting it by hand replaces
        // the walk through the character select and the stage map.
        TempData::CurrentGameMode = GameMode::Stages;
        TempData::currentEnvironment = EnvironmentType::City;
        TempData::currentCharacter = &data->wonderNanu;
        TempData::currentPet = &data->dummy;
        ObjectivesManager::Instance->currentStageArray = &LevelObjectiveData::WonderNanuStages();
        // Must point into the array set on the line above, so that the stage and its list agree.
        ObjectivesManager::Instance->currentStage = &LevelObjectiveData::WonderNanuStages()[0];
    }
    // Passes when the object's rectangle contains the screen, with half a pixel of slack at each
    // edge. At 1280 x 720 it may start as late as 0.5 and must end at 1279.5 or beyond; spilling
    // over the edges is fine.
    void ExpectCoversTheScreen(const char* name) {
        SCOPED_TRACE(name);
        auto* object = engine::ui::FindUiObject(name);
        ASSERT_NE(object, nullptr);
        // A hidden object could have a fitting rectangle too, so it has to be active along with
        // all its parents.
        ASSERT_TRUE(object->activeInHierarchy());
        const engine::Rect r = engine::ui::RectOf(*object).ScreenRect();
        const engine::Vec2 screen = GetParam();
        EXPECT_LE(r.x, 0.5f);
        EXPECT_LE(r.y, 0.5f);
        EXPECT_GE(r.x + r.w, screen.x - 0.5f);
        EXPECT_GE(r.y + r.h, screen.y - 0.5f);
    }
    IMenuManager* menus = nullptr;
};

TEST_P(ScreenBackdropTest, TheLobbiesArtReachesEveryEdge) {
    menus->DisplayStagesPreGame();
    Step(2);
    ExpectCoversTheScreen("StageLobbyBackground");
    menus->DisplayEndlessPreGameMenu(EnvironmentType::City, true);
    Step(2);
    ExpectCoversTheScreen("EndlessLobbyBackground");
}

// Guards against covering the screen by stretching. The art is twice as wide as high, so filling
// 1280 x 720 takes at least 1440 x 720, and 1560 x 720 takes at least 1560 x 780: the surplus runs
// off the screen.
TEST_P(ScreenBackdropTest, TheArtKeepsItsShape) {
    menus->DisplayStagesPreGame();
    Step(2);
    const engine::Rect r = engine::ui::RectOf(*engine::ui::FindUiObject("StageLobbyBackground")).ScreenRect();
    EXPECT_NEAR(r.w / r.h, 2.0f, 0.01f);
}

// Leaves the main scene from SetUp for the loading scene and gives it one frame before measuring.
TEST_P(ScreenBackdropTest, TheLoadingScreensArtReachesEveryEdge) {
    LoadGameScene(GameScenes::LoadingScene);
    Step(1);
    ExpectCoversTheScreen("Backdrop");
}

// 16:9, a 19.5:9 phone, a 4:3 tablet.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, ScreenBackdropTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1560, 720}, engine::Vec2{1024, 768}),
                         testing_support::ScreenSizeName);

}  // namespace
