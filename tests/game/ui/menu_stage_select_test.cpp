// The stage map: its seeded generation, button faces and the way into a stage.
#include "game/ui/menu_stage_select.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/run/game_controller.hpp"
#include "game/ui/menu_sprites.hpp"
#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

// The map is meant to look the same each time, which rests on this sequence. One extra or missing
// draw shifts all later ones; the fourth number, 77, is the one that decides the endless branch.
TEST(SubtractiveRandomTest, SeedOfTheMapDrawsTheDesignedNumbers) {
    SubtractiveRandom random(MenuStageSelect::randSeed);
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(random.Next(0, 101));
    EXPECT_EQ(draws, (std::vector<int>{49, 94, 51, 77}));
}

TEST(StageMapPathTest, DotsFillTheGapBetweenTwoNodesAndNeverTheNodes) {
    struct Row {
        const char* label;
        engine::Vec2 from, to;
        float fromRadius, toRadius;
        bool expectDots;
    };
    // The gap left for dots is the distance less both radii: 175 - 86 = 89 along the row and 117 -
    // 86 = 31 down to the branch. Touching circles leave 0 and so get no dots.
    const Row rows[] = {
        {"along the row", {150, 0}, {325, 0}, 43, 43, true},
        {"down to the endless branch", {850, 0}, {850, -117}, 43, 43, true},
        {"backwards", {500, 0}, {150, 0}, 43, 43, true},
        {"circles touching", {0, 0}, {86, 0}, 43, 43, false},
        {"same point", {10, 10}, {10, 10}, 43, 43, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto dots = MenuStageSelect::PathDotPositions(row.from, row.fromRadius, row.to, row.toRadius);
        EXPECT_EQ(!dots.empty(), row.expectDots);
        const engine::Vec2 d{row.to.x - row.from.x, row.to.y - row.from.y};
        // This is 0 for the case with the same point twice. The divisions by it sit inside the
        // loop, which does not run when no dots are returned.
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Starting below zero lets the first dot pass the order check, whatever its distance.
        float previous = -1;
        for (const auto& p : dots) {
            // On the segment, outside both circles, in order from the first node.
            const float along = ((p.x - row.from.x) * d.x + (p.y - row.from.y) * d.y) / length;
            // The cross product divided by the length is the distance from the line, which must be
            // zero up to rounding.
            const float off = std::abs((p.x - row.from.x) * d.y - (p.y - row.from.y) * d.x) / length;
            EXPECT_NEAR(off, 0.0f, 1e-3f);
            EXPECT_GT(along, row.fromRadius);
            EXPECT_LT(along, length - row.toRadius);
            EXPECT_GT(along, previous);
            previous = along;
        }
    }
}

// Gives the tests access to the map and its nodes by the number the player sees, counted from one.
class MenuStageSelectTest : public ProgressSceneTest {
protected:
    // The menu is held as a more general type. The cast result is used without a check, so the
    // scene must have a stage map.
    MenuStageSelect& Map() { return *dynamic_cast<MenuStageSelect*>(menus->menuStageSelect); }
    // Returns null both for a missing object and for one without a StageButton, so tests can
    // assert on the result.
    StageButton* Node(int number) {
        auto* object = engine::ui::FindUiObject("StageButton" + std::to_string(number));
        return object ? object->GetComponent<StageButton>() : nullptr;
    }
    // Follows the node without a null check, so it may be called only for numbers that exist on
    // the map.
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
        // Progress is set before the map opens, since the faces, locks and arrow are expected to
        // match it from the first showing.
        data->baseNanu.SetCurrentStage(row.reached);
        // Both rounds set the same two scores, but with no stage passed they must not matter:
        // stage 1 then shows the open face and stage 2 the locked one. Progress is weighed before
        // score.
        stages[0].topScoreAchieved.Set(300);  // exactly the third threshold: three stars
        stages[1].topScoreAchieved.Set(250);
        menus->DisplayStageSelectMenu(&stages);
        Step(2);
        // The first stage's node is not among the spawned ones, so ten stages give nine entries
        // here.
        ASSERT_EQ(static_cast<int>(Map().spawnedButtons.size()), row.stages - 1);
        for (int n = 1; n <= row.stages; ++n) {
            SCOPED_TRACE(n);
            StageButton* node = Node(n);
            ASSERT_NE(node, nullptr);
            // The node points into the vector itself, so the vector is filled before the map opens
            // and must not grow while it is shown.
            EXPECT_EQ(node->stage, &stages[static_cast<size_t>(n - 1)]);
            EXPECT_EQ(node->levelText->text, std::to_string(n));
            const engine::Vec2 at = engine::ui::RectOf(node->gameObject()).anchoredPosition;
            // Positions are measured from the first node, so moving the whole map does not break
            // the test. Stage 3 is expected 350 units to its right.
            const float firstX = engine::ui::RectOf(Node(1)->gameObject()).anchoredPosition.x;
            EXPECT_FLOAT_EQ(at.x, firstX + 175.0f * (n - 1));
            // On the winding trail: level, up, level, down, ...
            EXPECT_FLOAT_EQ(at.y, (n - 1) % 2 == 0 ? 0.0f : ((n - 1) % 4 == 1 ? 60.0f : -60.0f));
            // The nodes must sit on the same curve that the path dots follow; otherwise the trail
            // would miss them. The heights run 0, 60, 0, -60 and then repeat.
            EXPECT_NEAR(at.y, MenuStageSelect::TrailY(at.x, firstX), 1e-3f);
            // Progress counts from zero, so the node number is lowered by one before the two are
            // compared.
            const int j = n - 1;
            const MenuSprites defaults;
            // Stages 3 and on were reached but never passed (no best score): open, no tick.
            const std::string expected = j < row.reached    ? (j == 0   ? defaults.stageButtonCompletedThreeStar
                                                               : j == 1 ? defaults.stageButtonCompletedTwoStar
                                                                        : defaults.stageButtonCurrent)
                                         : j == row.reached ? defaults.stageButtonCurrent
                                                            : defaults.stageButtonLocked;
            // With four passed, stage 1 has three stars, stage 2 has two, stages 3 to 5 are open
            // and 6 to 10 are locked. The furthest stage shares its face with the other open ones,
            // and the arrow is what tells it apart.
            EXPECT_EQ(FaceOf(n), expected);
            // Locked nodes carry their number; a tap on one says what opens it.
            EXPECT_EQ(node->button->interactable, j <= row.reached);
            EXPECT_EQ(node->locked, j > row.reached);
            EXPECT_TRUE(node->levelText->gameObject().activeSelf());
            EXPECT_EQ(node->currentArrow->activeSelf(), j == row.reached);
        }
        // The draw for the fifth stage (77) sends the endless branch down.
        EXPECT_FALSE(Map().endlessBranchUp);
        auto* endless = engine::ui::FindButton("StageMapEndlessButton");
        ASSERT_NE(endless, nullptr);
        // The endless branch hangs on the fifth node, index 4, and opens once that stage is
        // reached. The two rounds check both sides, with progress 4 and 0.
        EXPECT_EQ(endless->interactable, row.reached > 3);
        EXPECT_EQ(Map().EndlessLocked(), row.reached <= 3);
        EXPECT_EQ(engine::ui::FindUiObject("StageMapEndlessButton/Icon")->GetComponent<engine::ui::Image>()->sprite,
                  row.reached > 3 ? "icon_energy" : "icon_lock");
        EXPECT_FLOAT_EQ(engine::ui::RectOf(endless->gameObject()).anchoredPosition.y, -117.0f);
        // Each node has a line for either direction, and only the one on the chosen side may show.
        EXPECT_TRUE(Node(5)->endlessLineDown->gameObject().activeSelf());
        EXPECT_FALSE(Node(5)->endlessLineUp->gameObject().activeSelf());
        // The map is left while this round's stages are still alive, and the next round opens it
        // afresh with another vector.
        menus->DisplayMainMenu();
        Step(2);
    }
}

// A node before the furthest stage shows the tick and the stars its best score earned,
// each count with its own art (a threshold reached counts); a stage reached but never
// passed is open, without tick or star.
TEST_F(MenuStageSelectTest, NodesBeforeTheFurthestShowTickAndStarsOnlyAsEarned) {
    struct Row {
        int topScore;
        const char* face;
    };
    // The scores come in pairs around each threshold: 99 and 100, 199 and 200, 299 and 300. This
    // pins down that reaching a threshold is enough and that one point less is not.
    const Row rows[] = {{0, "stage_node_open"},     {99, "stage_node_open"},    {100, "stage_node_done_1"},
                        {199, "stage_node_done_1"}, {200, "stage_node_done_2"}, {299, "stage_node_done_2"},
                        {300, "stage_node_done_3"}, {5000, "stage_node_done_3"}};
    const int count = static_cast<int>(std::size(rows));
    std::vector<Stage> stages;
    // One stage more than there are rows is made. It is the furthest, so all eight stages under
    // test lie before it.
    for (int i = 0; i <= count; ++i) stages.emplace_back("FaceTestStage" + std::to_string(i), 100, 200, 300);
    for (int i = 0; i < count; ++i) stages[static_cast<size_t>(i)].topScoreAchieved.Set(rows[i].topScore);
    ChooseParkStages();
    data->baseNanu.SetCurrentStage(count);
    menus->DisplayStageSelectMenu(&stages);
    Step(2);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].topScore);
        EXPECT_EQ(FaceOf(i + 1), rows[i].face);
        EXPECT_TRUE(Node(i + 1)->button->interactable) << "reached stages stay open";
        EXPECT_FALSE(Node(i + 1)->currentArrow->activeSelf()) << "only the furthest has the arrow";
        // The face is only a name, so the test also makes sure that a drawing with that name
        // exists in the content folder.
        EXPECT_TRUE(std::filesystem::exists(std::string(CRANKY_CONTENT_DIR) + "/art/" + FaceOf(i + 1) + ".svg"));
    }
    EXPECT_EQ(FaceOf(count + 1), MenuSprites().stageButtonCurrent);
}

TEST_F(MenuStageSelectTest, TheMapLiesOverItsHeroinesWorld) {
    for (auto [environment, sprite] : {std::pair{EnvironmentType::City, "background_city"},
                                       std::pair{EnvironmentType::Park, "background_park"}}) {
        ChooseParkStages();
        // The environment is set after the helper has made its own choice, so the value from the
        // table is what the map finds when it opens.
        TempData::currentEnvironment = environment;
        menus->DisplayStageSelectMenu(&LevelObjectiveData::NanuStages());
        Step(2);
        ASSERT_NE(Map().backgroundImage, nullptr);
        EXPECT_EQ(Map().backgroundImage->sprite, sprite);
        EXPECT_TRUE(Map().backgroundImage->gameObject().activeInHierarchy());
        menus->DisplayMainMenu();
        Step(2);
    }
}

TEST_F(MenuStageSelectTest, PathDotsJoinEveryNodeToTheNextAndReopeningDrawsThemOnce) {
    ChooseParkStages();
    // Index 2 makes the third node the furthest, so the first two gaps lead to reached stages and
    // the later ones to locked stages.
    data->baseNanu.SetCurrentStage(2);
    auto& stages = LevelObjectiveData::NanuStages();
    const int n = static_cast<int>(stages.size());
    // The checks at the end use the fifth node, so the list must have at least that many stages.
    ASSERT_GE(n, 5);
    // The map is shown twice without being closed in between, so the second show has to replace
    // the dots of the first.
    for (int show = 0; show < 2; ++show) {
        menus->DisplayStageSelectMenu(&stages);
        Step(2);
    }
    ASSERT_NE(Map().pathDots, nullptr);
    std::vector<std::vector<float>> between(static_cast<size_t>(n));  // dots x before node j, by j
    int live = 0;
    for (auto* child : Map().pathDots->transform().children()) {
        auto& dot = child->gameObject();
        // Destroyed dots can still be listed among the children, so they are skipped along with
        // the hidden ones.
        if (dot.IsDestroyed() || !dot.activeSelf()) continue;
        ++live;
        const engine::Vec2 p = engine::ui::RectOf(dot).anchoredPosition;
        // On the trail's curve.
        EXPECT_NEAR(p.y, MenuStageSelect::TrailY(p.x, engine::ui::RectOf(Node(1)->gameObject()).anchoredPosition.x),
                    0.5f);
        // Finds the gap that holds the dot: j is the node on its left. With nodes 175 apart, a dot
        // 200 units from the first passes node 2 but not node 3 and so gets j = 2.
        int j = 1;
        while (j < n && engine::ui::RectOf(Node(j + 1)->gameObject()).anchoredPosition.x < p.x) ++j;
        ASSERT_LT(j, n) << "a dot beyond the last node";
        between[static_cast<size_t>(j)].push_back(p.x);
        // Grey on the way to a stage not reached yet.
        const auto* image = dot.GetComponent<engine::ui::Image>();
        // The gap after node j leads to the stage with index j. With progress 2, gaps 1 and 2 are
        // open and coloured with little red, while the rest are grey with more of it.
        const bool locked = j > 2;
        EXPECT_EQ(image->color.r < 0.5f, !locked) << "dot before node " << j + 1;
    }
    int drawn = 0;
    for (int j = 1; j < n; ++j) {
        SCOPED_TRACE(j);
        const float a = engine::ui::RectOf(Node(j)->gameObject()).anchoredPosition.x;
        const float b = engine::ui::RectOf(Node(j + 1)->gameObject()).anchoredPosition.x;
        EXPECT_FALSE(between[static_cast<size_t>(j)].empty());
        for (float x : between[static_cast<size_t>(j)]) {
            // Outside both nodes (the trail climbs, so by distance, not only along x).
            EXPECT_GT(x, a);
            EXPECT_LT(x, b);
            const engine::Vec2 na = engine::ui::RectOf(Node(j)->gameObject()).anchoredPosition;
            const engine::Vec2 nb = engine::ui::RectOf(Node(j + 1)->gameObject()).anchoredPosition;
            // Only x was stored for each dot. The height is taken from the curve again, which is
            // accurate enough because each dot was checked against it above.
            const float y = MenuStageSelect::TrailY(x, engine::ui::RectOf(Node(1)->gameObject()).anchoredPosition.x);
            // A dot closer than half a node's size would be drawn over the node, so the straight
            // distance to both neighbours is checked.
            EXPECT_GT(std::hypot(x - na.x, y - na.y), MenuStageSelect::kNodeSize / 2);
            EXPECT_GT(std::hypot(x - nb.x, y - nb.y), MenuStageSelect::kNodeSize / 2);
        }
        drawn += static_cast<int>(between[static_cast<size_t>(j)].size());
    }
    EXPECT_EQ(live, drawn);
    // The fifth node's dotted line reaches towards the endless button below it.
    auto* line = Node(5)->endlessLineDown;
    ASSERT_TRUE(line->gameObject().activeSelf());
    // The line is placed relative to its node, so a value below minus half the node size means
    // that it starts outside the node's lower edge.
    EXPECT_LT(engine::ui::RectOf(line->gameObject()).anchoredPosition.y, -MenuStageSelect::kNodeSize / 2);
}

TEST_F(MenuStageSelectTest, ReopeningKeepsOneSetOfClonesAndAStageOpensItsLobbyOnce) {
    ChooseParkStages();
    auto& stages = LevelObjectiveData::NanuStages();
    for (int i = 0; i < 3; ++i) {
        menus->DisplayStageSelectMenu(&stages);
        Step(2);
    }
    int clones = 0;
    // The nodes share one parent. Destroyed buttons are left out because they may linger in the
    // list, and what remains must be one button per stage after three shows.
    for (auto* child : Node(1)->gameObject().transform().parent()->children()) {
        if (child->gameObject().GetComponent<StageButton>() && !child->gameObject().IsDestroyed()) ++clones;
    }
    EXPECT_EQ(clones, static_cast<int>(stages.size()));
    // The depth is taken after the repeated shows. A press that opened the lobby twice would raise
    // it by two instead of one.
    const size_t depth = menus->MenuStack().size();
    Press("StageButton1");
    Step(2);
    EXPECT_EQ(menus->MenuStack().size(), depth + 1);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuStagesPreGame);
    // The lobby must work on the same stage object as the map, not on a copy, so the addresses are
    // compared.
    EXPECT_EQ(objectives->currentStage, &stages[0]);
    // A locked stage does nothing.
    driver->Click("StageButton3");
    Step(2);
    EXPECT_EQ(menus->MenuStack().size(), depth + 1);
}


// A failed run on the furthest stage opens the next one (the unlock rule), but the
// failed stage gets no tick and no star: the map after the run, through its buttons.
TEST_F(MenuStageSelectTest, AfterAFailedRunTheFailedStageIsOpenWithoutTickOrStar) {
    ChooseParkStages();
    auto& stages = LevelObjectiveData::NanuStages();
    // The run below is on the fourth stage, so the test first waits until at least four park stage
    // segments are loaded. The loader itself may not exist yet, hence the null check.
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance &&
                                      SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).size() >= 4; },
                          120));
    // Each score is set exactly to a threshold, in the mixed order three, one, two, so that each
    // node can be told apart by its stars.
    stages[0].topScoreAchieved.Set(stages[0].starThreeScore);
    stages[1].topScoreAchieved.Set(stages[1].starOneScore);
    stages[2].topScoreAchieved.Set(stages[2].starTwoScore);
    // Progress, the chosen stage and its number all name index 3. They have to agree, as the run
    // on the furthest stage is what opens the next one.
    data->baseNanu.SetCurrentStage(3);
    objectives->currentStage = &stages[3];
    TempData::currentStageNumber = 3;
    GameController::Instance()->RestartGame();
    Step(120);
    // One point below the first threshold is the highest score that still fails. It is set just
    // before the death, so that the run cannot add to it.
    TempData::SetScoreThisRun(stages[3].starOneScore - 1);
    GameController::Instance()->SetPlayerDead();
    // The summary appears only after the death has been shown, so that time is turned into frames,
    // with 3 more for the change of screen.
    Step(static_cast<int>(GameController::DeathShownSeconds * 120) + 3);
    ASSERT_EQ(TextOf("SummaryTitle"), "FAILED!");
    EXPECT_EQ(data->baseNanu.CurrentStage(), 4) << "the next stage opens when the run ends";
    Press("SummaryFailedMapButton");
    Step(3);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    const MenuSprites faces;
    EXPECT_EQ(FaceOf(1), faces.stageButtonCompletedThreeStar);
    EXPECT_EQ(FaceOf(2), faces.stageButtonCompletedOneStar);
    EXPECT_EQ(FaceOf(3), faces.stageButtonCompletedTwoStar);
    EXPECT_EQ(FaceOf(4), faces.stageButtonCurrent) << "the failed stage: open, no tick, no star";
    // The run has moved the furthest stage on, so the arrow must have left the failed one for the
    // fifth.
    EXPECT_FALSE(Node(4)->currentArrow->activeSelf());
    EXPECT_TRUE(Node(4)->button->interactable);
    EXPECT_EQ(FaceOf(5), faces.stageButtonCurrent);
    EXPECT_TRUE(Node(5)->currentArrow->activeSelf()) << "the furthest stage";
    EXPECT_EQ(FaceOf(6), faces.stageButtonLocked);
    app->RenderNow();
    const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
    // Without a screenshot folder in the environment, the picture goes into the test's own data
    // folder.
    EXPECT_TRUE(app->backend().SaveScreenshot(std::string(dir ? dir : dataDir->path()) + "/stage_map_after_failed_run.png"));
}


// A press on a locked stage or the locked endless node says what opens it, and opens nothing.
TEST_F(MenuStageSelectTest, ALockedStageOrEndlessSaysWhatOpensIt) {
    ChooseParkStages();
    data->baseNanu.SetCurrentStage(1);  // stage 2 is the furthest
    menus->DisplayStageSelectMenu(&LevelObjectiveData::NanuStages());
    Step(2);
    struct Row {
        const char* node;
        std::string title, text;
    };
    // The next stage after the furthest gets the short text. Stage 6 is several steps away, so its
    // text explains the whole chain and names stage 2 as the place to begin.
    const Row rows[] = {
        {"StageButton3", "STAGE 3 LOCKED", "Play stage 2 to open stage 3."},
        {"StageButton6", "STAGE 6 LOCKED",
         "Stages open one after another: play stage 2, then each next stage, to reach stage 6."},
        {"StageMapEndlessButton", "ENDLESS LOCKED", MenuStageSelect::kEndlessLockedText},
    };
    const size_t depth = menus->MenuStack().size();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node);
        Press(row.node);
        // The rest of the loop reads the message and presses its button, so the test stops here if
        // no such dialog came up.
        ASSERT_EQ(DialogTitle(), row.title);
        EXPECT_EQ(KWMsgBox::Instance()->currentMessage().message, row.text);
        Press("MsgBoxOk");
        // Some frames pass so that the dialog can finish closing before the checks and the next
        // press.
        Step(40);
        EXPECT_FALSE(KWMsgBox::IsShowingDialog());
        EXPECT_EQ(menus->MenuStack().size(), depth);
        EXPECT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    }
    EXPECT_EQ(TextOf("StageButton6/Label"), "6") << "a locked node carries its number";
    // The open ones still open: the furthest stage's lobby.
    Press("StageButton2");
    Step(2);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuStagesPreGame);
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
}

// Each heroine's map opens centred on her own furthest stage, however the other's was left.
TEST_F(MenuStageSelectTest, EachHeroinesMapOpensCentredOnHerFurthestStage) {
    // Both heroines get their progress before any map is opened. One furthest stage is well inside
    // the map and the other at its left end.
    data->baseNanu.SetCurrentStage(5);    // stage 6
    data->wonderNanu.SetCurrentStage(0);  // stage 1
    auto* view = Map().mapView;
    // A positive result means that the node is to the right of the view's middle, and 0 means that
    // it is centred.
    auto centreOffset = [&](int stage) {
        const engine::Rect v = engine::ui::RectOf(view->gameObject()).ScreenRect();
        const engine::Rect node = engine::ui::RectOf(Node(stage)->gameObject()).ScreenRect();
        return node.Center().x - v.Center().x;
    };
    // Goes through the heroine select as a player would, so the choice of heroine also decides
    // which progress the map uses. The ASSERT leaves only this lambda, not the test.
    auto open = [&](const char* heroine) {
        menus->DisplayCharacterSelect(true);
        Step(2);
        Press(heroine);
        Step(2);
        ASSERT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    };
    ASSERT_NE(view, nullptr);
    // In the second round each map opens after the other was dragged away, so a scroll position
    // carried over would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open("CrankyNanuSelectButton");
        EXPECT_NEAR(centreOffset(6), 0.0f, 1.0f) << "stage 6 in the middle";
        // The player drags the map to its far end, then leaves it.
        const engine::Vec2 c = engine::ui::RectOf(view->gameObject()).ScreenRect().Center();
        driver->Drag(c, {c.x - 900, c.y}, 4);
        Step(30);
        // Makes sure that the drag really moved the map to its right end. Otherwise the next check
        // could pass without any scrolling back.
        EXPECT_GT(view->normalizedPosition().x, 0.99f);
        open("WonderNanuSelectButton");
        // The first stage cannot be centred because the map does not scroll past its left end, so
        // the position is compared with 0 instead.
        EXPECT_NEAR(view->normalizedPosition().x, 0.0f, 1e-3f) << "her first stage: the map's left end";
        // Being in the right place is not enough: the node must also take a press there, not lie
        // under something else.
        EXPECT_TRUE(engine::ui::ReceivesPressAt(Node(1)->gameObject(),
                                                engine::ui::PressPointOf(Node(1)->gameObject())));
        driver->Drag(c, {c.x - 900, c.y}, 4);
        Step(30);
    }
    const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
    // These pictures are extra output. They are taken only when a folder is named, and the checks
    // above do not depend on them.
    if (dir) {
        for (auto [heroine, file] : {std::pair{"CrankyNanuSelectButton", "/stage_map_cranky_nanu.png"},
                                     std::pair{"WonderNanuSelectButton", "/stage_map_wonder_nanu.png"}}) {
            open(heroine);
            app->RenderNow();
            EXPECT_TRUE(app->backend().SaveScreenshot(std::string(dir) + file));
        }
        // The last map opened belongs to the heroine whose furthest stage is the first, so stage 3
        // is locked and the press brings up the message for the picture.
        Press("StageButton3");
        Step(40);
        app->RenderNow();
        EXPECT_TRUE(app->backend().SaveScreenshot(std::string(dir) + "/stage_map_locked_message.png"));
    }
}

}  // namespace
