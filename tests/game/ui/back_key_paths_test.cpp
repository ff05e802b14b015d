// The back key on every screen with a back or close button goes where that button goes.
#include "game/ui/imenu_manager.hpp"

#include <functional>

#include "game/ui/kw_msg_box.hpp"
#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

class BackKeyPathsTest : public ProgressSceneTest {
protected:
    struct Where {
        IMenu* top = nullptr;
        bool stages = false;
        bool operator==(const Where&) const = default;
    };
    Where Now() { return {menus->MenuStack().empty() ? nullptr : menus->MenuStack().back(), menus->characterSelectIsStages}; }
};

TEST_F(BackKeyPathsTest, TheBackKeyDoesWhatTheScreensBackButtonDoes) {
    ChooseParkStages();
    auto& stages = LevelObjectiveData::NanuStages();
    struct Row {
        const char* label;
        std::function<void()> open;
        const char* button;
    };
    const Row rows[] = {
        // Opened over the main menu (as from a summary): the arrow leads to the heroine select.
        {"map", [&] { menus->DisplayMainMenu(); menus->DisplayStageSelectMenu(&stages); }, "StageSelectBackButton"},
        // Opened from the heroine select: the arrow leads to the map.
        {"stage lobby",
         [&] {
             menus->DisplayMainMenu();
             menus->DisplayCharacterSelect(true);
             ChooseParkStages();
             menus->DisplayStagesPreGame();
         },
         "StageLobbyBackButton"},
        {"endless lobby",
         [&] {
             menus->DisplayMainMenu();
             TempData::CurrentGameMode = GameMode::Endless;
             menus->DisplayEndlessPreGameMenu(EnvironmentType::Park, true);
         },
         "EndlessLobbyBackButton"},
        {"level card",
         [&] {
             menus->DisplayMainMenu();
             menus->DisplayCharacterSelect(true);
             ChooseParkStages();
             menus->DisplayStagesPreGame();
             menus->DisplayCharacterPetLevelMenu(&data->baseNanu, nullptr);
         },
         "CharPetLevelCloseButton"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        row.open();
        Step(30);
        const IMenu* opened = Now().top;
        Press(row.button);
        Step(30);
        const Where byButton = Now();
        ASSERT_NE(byButton.top, opened) << "the button leaves the screen";

        row.open();
        Step(30);
        ASSERT_EQ(Now().top, opened);
        driver->Press(engine::Key::Escape);
        Step(30);
        const Where byKey = Now();
        EXPECT_EQ(byKey.top, byButton.top);
        EXPECT_EQ(byKey.stages, byButton.stages);
        // Going back again leads further up, never round to the screen just left.
        driver->Press(engine::Key::Escape);
        Step(30);
        EXPECT_NE(Now().top, opened);
        if (KWMsgBox::IsShowingDialog()) KWMsgBox::EscapePressed();
        Step(30);
    }
}

}  // namespace
