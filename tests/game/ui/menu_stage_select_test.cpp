// The stage map: its seeded generation, button faces and the way into a stage.
#include "game/ui/menu_stage_select.hpp"

#include "game/ui/menu_sprites.hpp"
#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

TEST(SubtractiveRandomTest, SeedOfTheMapDrawsTheDesignedNumbers) {
    SubtractiveRandom random(MenuStageSelect::randSeed);
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(random.Next(0, 101));
    EXPECT_EQ(draws, (std::vector<int>{49, 94, 51, 77}));
}

class MenuStageSelectTest : public ProgressSceneTest {
protected:
    MenuStageSelect& Map() { return *dynamic_cast<MenuStageSelect*>(menus->menuStageSelect); }
    StageButton* Node(int number) {
        auto* object = engine::ui::FindUiObject("StageButton" + std::to_string(number));
        return object ? object->GetComponent<StageButton>() : nullptr;
    }
    std::string FaceOf(int number) { return Node(number)->panelImage->sprite; }
};

TEST_F(MenuStageSelectTest, GeneratesOneNodePerStageFromTheCharactersProgress) {
    struct Row {
        const char* label;
        int stages;
        int reached;  // CurrentStage
    };
    const Row rows[] = {{"ten stages, four passed", 10, 4}, {"five stages, none passed", 5, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<Stage> stages;
        for (int i = 0; i < row.stages; ++i) stages.emplace_back("MapTestStage" + std::to_string(i), 100, 200, 300);
        ChooseParkStages();
        data->baseNanu.SetCurrentStage(row.reached);
        stages[0].topScoreAchieved.Set(300);  // exactly the third threshold: three stars
        stages[1].topScoreAchieved.Set(250);
        menus->DisplayStageSelectMenu(&stages);
        Step(2);
        ASSERT_EQ(static_cast<int>(Map().spawnedButtons.size()), row.stages - 1);
        for (int n = 1; n <= row.stages; ++n) {
            SCOPED_TRACE(n);
            StageButton* node = Node(n);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->stage, &stages[static_cast<size_t>(n - 1)]);
            EXPECT_EQ(node->levelText->text, std::to_string(n));
            EXPECT_FLOAT_EQ(engine::ui::RectOf(node->gameObject()).anchoredPosition.x,
                            engine::ui::RectOf(Node(1)->gameObject()).anchoredPosition.x + 175.0f * (n - 1));
            const int j = n - 1;
            const MenuSprites defaults;
            const std::string expected = j < row.reached    ? (j == 0   ? defaults.stageButtonCompletedThreeStar
                                                               : j == 1 ? defaults.stageButtonCompletedTwoStar
                                                                        : defaults.stageButtonCompletedOneStar)
                                         : j == row.reached ? defaults.stageButtonCurrent
                                                            : defaults.stageButtonLocked;
            EXPECT_EQ(FaceOf(n), expected);
            EXPECT_EQ(node->button->interactable, j <= row.reached);
            EXPECT_EQ(node->currentArrow->activeSelf(), j == row.reached);
        }
        // The draw for the fifth stage (77) sends the endless branch down.
        EXPECT_FALSE(Map().endlessBranchUp);
        auto* endless = engine::ui::FindButton("StageMapEndlessButton");
        ASSERT_NE(endless, nullptr);
        EXPECT_EQ(endless->interactable, row.reached > 3);
        EXPECT_FLOAT_EQ(engine::ui::RectOf(endless->gameObject()).anchoredPosition.y, -117.0f);
        EXPECT_TRUE(Node(5)->endlessLineDown->gameObject().activeSelf());
        EXPECT_FALSE(Node(5)->endlessLineUp->gameObject().activeSelf());
        menus->DisplayMainMenu();
        Step(2);
    }
}

TEST_F(MenuStageSelectTest, ReopeningKeepsOneSetOfClonesAndAStageOpensItsLobbyOnce) {
    ChooseParkStages();
    auto& stages = LevelObjectiveData::NanuStages();
    for (int i = 0; i < 3; ++i) {
        menus->DisplayStageSelectMenu(&stages);
        Step(2);
    }
    int clones = 0;
    for (auto* child : Node(1)->gameObject().transform().parent()->children()) {
        if (child->gameObject().GetComponent<StageButton>() && !child->gameObject().IsDestroyed()) ++clones;
    }
    EXPECT_EQ(clones, static_cast<int>(stages.size()));
    const size_t depth = menus->MenuStack().size();
    Press("StageButton1");
    Step(2);
    EXPECT_EQ(menus->MenuStack().size(), depth + 1);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuStagesPreGame);
    EXPECT_EQ(objectives->currentStage, &stages[0]);
    // A locked stage does nothing.
    driver->Click("StageButton3");
    Step(2);
    EXPECT_EQ(menus->MenuStack().size(), depth + 1);
}

}  // namespace
