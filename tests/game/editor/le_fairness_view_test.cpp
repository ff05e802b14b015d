// Fairness in the editor's view: the marks of a tile she cannot get through,
// drawn in red, the same as the content check's, and following the edits.
#include "game/editor/le_fairness_view.hpp"

#include <cstdlib>

#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/editor/le_inspectors.hpp"
#include "game/editor/le_panels.hpp"
#include "game/level/content_check.hpp"
#include "le_editor_fixture.hpp"
#include "game/level/unfair_content.hpp"

namespace {

class LEFairnessViewTest : public le_test::EditorTest {
protected:
    void SetUp() override {
        le_test::EditorTest::SetUp();
        ASSERT_TRUE(unfair_content::MakeIn(content));
        OpenEditor();
        ASSERT_NE(LEFairnessView::Instance, nullptr);
    }
    void Open(const std::string& tileName) {
        LETileData* tile = main().GetTileByName(tileName);
        ASSERT_NE(tile, nullptr) << tileName;
        main().ClearWorkspace();
        main().AddToWorkspace(std::make_unique<LETileInstance>(tile));
        main().SetSelectedHierarchyObject(nullptr);
        // The whole tile and her reach above it in view.
        const engine::Vec3 at = main().WorkspaceTile()->GetRealWorldPos();
        main().cameraObject->transform().SetPosition({at.x + 4.0f, at.y + 2.0f, -10});
        Step();
    }
    const LEFairnessView& view() const { return *LEFairnessView::Instance; }
    // A frame drawn (the view's shapes are queued each frame and drawn once).
    void Draw() {
        Step();
        app->RenderNow();
    }
    // Whether the last drawn frame is red within two pixels of a world point of the view.
    bool RedAt(engine::Vec2 world) {
        auto* camera = main().cameraObject->GetComponent<engine::Camera>();
        engine::Vec2 p = camera->WorldToScreen({world.x, world.y, 0}, app->renderer().OutputSize());
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                engine::Color c = app->renderer().ReadPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                if (c.r > 0.85f && c.g < 0.25f && c.b < 0.25f) return true;
            }
        }
        return false;
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
        if (!dir) return;
        app->RenderNow();
        app->backend().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }
};

TEST_F(LEFairnessViewTest, AnUnfairTileIsMarkedInRedAsTheContentCheckFailsIt) {
    Open(unfair_content::kTileName);
    ASSERT_EQ(view().entries().size(), 1u);
    const auto& marks = view().entries()[0].report->marks;
    std::vector<std::string> whys;
    for (const auto& mark : marks) whys.push_back(mark.why);
    ASSERT_EQ(whys.size(), 3u);
    EXPECT_EQ(whys[0], "obstacle JumpTall at 6.00,0.80 cannot be passed");
    EXPECT_EQ(whys[1], "obstacle JumpTall at 6.00,2.40 cannot be passed");
    // The pickup's line is the content check's own.
    bool inCheck = false;
    for (const LevelDataProblem& p : CheckContent(content)) {
        inCheck |= p.ToString().find("tile \"Unfair_Tower\" in Park: " + whys[2]) != std::string::npos;
    }
    EXPECT_TRUE(inCheck) << whys[2];
    EXPECT_NE(view().LegendText().find("3 marks in red"), std::string::npos) << view().LegendText();
    Shot("fairness_unfair_tower");

    // Drawn in red round the sweet and the tower; the reach below the sweet is not red.
    const engine::Vec2 origin = view().entries()[0].origin;
    const auto& sweet = marks[2].box;
    const auto& tower = marks[0].box;
    const engine::Vec2 sweetEdge = origin + engine::Vec2((sweet.minX + sweet.maxX) / 2, sweet.maxY);
    const engine::Vec2 towerEdge = origin + engine::Vec2(tower.minX, (tower.minY + tower.maxY) / 2);
    Draw();
    EXPECT_TRUE(RedAt(sweetEdge));
    EXPECT_TRUE(RedAt(towerEdge));
    EXPECT_FALSE(RedAt(origin + engine::Vec2(3.0f, 2.5f)));
    // Ctrl+R hides it, and shows it again.
    PressKey(engine::Key::R, true);
    EXPECT_FALSE(view().shown);
    Draw();
    EXPECT_FALSE(RedAt(sweetEdge));
    EXPECT_FALSE(RedAt(towerEdge));
    PressKey(engine::Key::R, true);
    Draw();
    EXPECT_TRUE(RedAt(sweetEdge));
}

TEST_F(LEFairnessViewTest, TheLegendStandsClearOfThePanelsAndUnderTheLists) {
    // The longest legend of the fixture, with the tile's inspector open at the right.
    Open(unfair_content::kTileName);
    main().SetSelection({main().WorkspaceTile()});
    Draw();
    const engine::ui::Label& legend = *view().legend;
    ASSERT_NE(legend.text.find("3 marks in red"), std::string::npos);
    const engine::Rect at = engine::ui::RectOf(legend.gameObject()).CanvasRect();
    engine::GameObject* inspector = main().inspectors->tileInspector.inspectorPanel;
    ASSERT_TRUE(inspector->activeInHierarchy());
    for (engine::GameObject* panel : {main().hierarchyPanel->panel, inspector}) {
        EXPECT_FALSE(at.Overlaps(engine::ui::RectOf(*panel).CanvasRect())) << panel->name();
    }
    // Every line of it within its rect at its own size.
    EXPECT_LE(legend.PreferredSize(at.w).y, at.h) << legend.text;
    // An open list covers it.
    const engine::GameObject* list = main().dataListWindow->panel;
    ASSERT_EQ(list->transform().parent(), legend.transform().parent());
    EXPECT_GT(list->transform().GetSiblingIndex(), legend.transform().GetSiblingIndex());
}

TEST_F(LEFairnessViewTest, TheMarksFollowTheEdits) {
    Open(unfair_content::kTileName);
    LETileData& tile = *main().WorkspaceTile()->Data;
    // The sweet brought down within a jump, the tower's top taken away.
    ASSERT_EQ(tile.thisTileGummyBears.size(), 2u);
    main().history.ChangeItem(LEItemRef(tile.thisTileGummyBears[1].get()), "Move",
                              [&] { tile.thisTileGummyBears[1]->SetStartPosition({3.0f, 1.5f}); });
    Step();
    ASSERT_EQ(view().entries()[0].report->marks.size(), 2u);
    main().history.RemoveItem(tile, LEItemRef(tile.thisTileObstacles[1].get()), "Delete");
    Step();
    EXPECT_TRUE(view().entries()[0].report->marks.empty()) << view().LegendText();
    EXPECT_NE(view().LegendText().find("Nothing out of her reach"), std::string::npos);
    // Undone, the marks are back.
    main().history.Undo();
    main().history.Undo();
    Step();
    EXPECT_EQ(view().entries()[0].report->marks.size(), 3u);
}

TEST_F(LEFairnessViewTest, AShippedSegmentHasNoMarksOnAnyTile) {
    LESegmentData* segment = main().GetSegmentByName("Park_Stage_10");
    ASSERT_NE(segment, nullptr);
    main().ClearWorkspace();
    main().AddToWorkspace(std::make_unique<LESegmentInstance>(segment));
    Step();
    ASSERT_EQ(view().entries().size(), segment->thisSegmentTiles.size());
    for (const auto& entry : view().entries()) {
        EXPECT_TRUE(entry.report->marks.empty()) << entry.report->marks.front().why;
        EXPECT_EQ(entry.environment, EnvironmentType::Park);
        EXPECT_GT(entry.report->reach.cols, 0);
    }
    Shot("fairness_park_stage_10");
}

TEST_F(LEFairnessViewTest, BonusTimeTilesAreNotJudgedByTheRunningReach) {
    // Its top rows are out of a running jump's reach; in bonus time she flaps up to them.
    LESegmentData* bonus = main().GetSegmentByName("Park_Bonus_Sweets");
    ASSERT_NE(bonus, nullptr);
    main().ClearWorkspace();
    main().AddToWorkspace(std::make_unique<LESegmentInstance>(bonus));
    Step();
    ASSERT_FALSE(view().entries().empty());
    for (const auto& entry : view().entries()) EXPECT_TRUE(entry.bonusTime);
    EXPECT_NE(view().LegendText().find("bonus time"), std::string::npos);
    Open("Bonus_Sweets");
    ASSERT_EQ(view().entries().size(), 1u);
    EXPECT_TRUE(view().entries()[0].bonusTime) << "a lone tile that only bonus time plays";
    Open("Hop_Single");
    EXPECT_FALSE(view().entries()[0].bonusTime);
}

}  // namespace
