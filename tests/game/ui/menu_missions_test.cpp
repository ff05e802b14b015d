// The missions list: row order and states, and the mission texts.
#include "game/ui/menu_missions.hpp"

#include "game/progression/level_objective_data.hpp"

#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

// SetMissionText is called on the class, so these checks need neither a scene nor a panel object.
// The text depends only on the mission type and the count passed in.
TEST(MissionPanelTest, TextsPerMissionType) {
    EXPECT_EQ(MissionPanel::SetMissionText(MissionType::DoubleJumps, 5), "Perform 5 Double Jumps");
    EXPECT_EQ(MissionPanel::SetMissionText(MissionType::CollectSmallBlueCheesecakeGummies, 30), "Collect 30 Blue Cakes");
    EXPECT_EQ(MissionPanel::SetMissionText(MissionType::DestroyObstacles, 2), "Destroy 2 Obstacles");
    // A value with no text of its own must give an empty string, so a row with such a mission
    // shows nothing rather than another type's words.
    EXPECT_EQ(MissionPanel::SetMissionText(static_cast<MissionType>(99), 2), "");
}

class MenuMissionsTest : public ProgressSceneTest {};

// Row names count from one while missions are indexed from zero: missions[2] is MissionRow3 and
// heads the list. The three missions cover one state each: done, current and still ahead.
TEST_F(MenuMissionsTest, RowsRunLastMissionFirstWithDoneCurrentAndAhead) {
    std::vector<Mission> missions;
    missions.emplace_back("ListTest0", "a", MissionType::CollectSweets, 10, RewardType::Coins, 100);
    missions.emplace_back("ListTest1", "b", MissionType::CollectGoldCoins, 20, RewardType::Coins, 200);
    missions.emplace_back("ListTest2", "c", MissionType::DoubleJumps, 3, RewardType::CrankyNanuToken, 5);
    missions[0].SetCopmlete();
    ChooseParkEndless();
    // The index is zero-based, so 1 means the second mission. That is why the counter below reads
    // "Mission (2/3)".
    data->baseNanu.SetCurrentMission(1);
    for (int show = 0; show < 2; ++show) {  // rows are reused on the second show
        SCOPED_TRACE(show);
        menus->DisplayMissionsMenu(&missions);
        Step(2);
        // The order of the container's children is taken as the order on screen. Any row leads to
        // the container through its parent.
        auto& list = engine::ui::FindUiObject("MissionRow1")->transform().parent()->children();
        std::vector<std::string> order;
        for (auto* row : list) {
            // Hidden children are skipped, so only rows the player could see enter the comparison.
            if (row->gameObject().activeSelf()) order.push_back(row->gameObject().name());
        }
        // The whole vector is compared, so rows added a second time on the second show would fail
        // here as well as a wrong order.
        EXPECT_EQ(order, (std::vector<std::string>{"MissionRow3", "MissionRow2", "MissionRow1"}));
        auto* third = engine::ui::FindUiObject("MissionRow3")->GetComponent<MissionPanel>();
        auto* second = engine::ui::FindUiObject("MissionRow2")->GetComponent<MissionPanel>();
        auto* first = engine::ui::FindUiObject("MissionRow1")->GetComponent<MissionPanel>();
        EXPECT_EQ(third->backgroundImage->color, third->evenColour);
        EXPECT_EQ(second->backgroundImage->color, second->currentColour);
        EXPECT_TRUE(second->currentMissionBar->activeSelf());
        EXPECT_TRUE(first->completedOverlay->activeSelf());
        EXPECT_EQ(third->missionText->text, "Perform 3 Double Jumps");
        EXPECT_EQ(TextOf("MissionsCounter"), "Mission (2/3)");
        if (show == 0) Shot("missions_three_rows");
        // The menu is closed at the end of each pass, so the second pass goes through a full
        // reopening.
        Press("MissionsCloseButton");
        Step(2);
    }
}

// The list runs last mission first, so an early current mission sits far below the
// list's top; opening the list must bring its row into the view, whatever the view
// showed the last time.
TEST_F(MenuMissionsTest, OpensWithTheCurrentMissionsRowInView) {
    auto& missions = LevelObjectiveData::NanuMissions();
    // The table below treats 24 as the last mission and kMissionCount as one past it. The test
    // stops here if the list and that constant disagree.
    ASSERT_EQ(static_cast<int>(missions.size()), CharacterData::Character::kMissionCount);
    ChooseParkEndless();
    struct Row {
        const char* label;
        int current;
        bool centred;  // room on both sides: the row sits in the middle of the view
    };
    // The order of these cases matters: the fourth repeats the first right after the list was
    // shown at its top, so a scroll position left over from the last opening would be caught.
    const Row rows[] = {{"first mission, the list's last row", 0, false},
                        {"middle", 12, true},
                        {"last mission, the list's first row", 24, false},
                        {"first again after the top was shown", 0, false},
                        {"every mission claimed", CharacterData::Character::kMissionCount, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        data->baseNanu.SetCurrentMission(row.current);
        menus->DisplayMissionsMenu(&missions);
        Step(30);
        auto* view = engine::ui::FindUiObject("MissionsList")->GetComponent<engine::ui::ScrollView>();
        ASSERT_NE(view, nullptr);
        const engine::Rect port = view->viewport()->CanvasRect();
        const bool claimed = row.current >= CharacterData::Character::kMissionCount;
        // With every mission claimed the list opens at its top.
        const int shownMission = claimed ? static_cast<int>(missions.size()) : row.current + 1;
        // Row names count from one: current mission 12 is looked up as MissionRow13. With all
        // missions claimed, the highest number is used, which is the row at the top of the list.
        auto* shown = engine::ui::FindUiObject("MissionRow" + std::to_string(shownMission));
        ASSERT_NE(shown, nullptr);
        const engine::Rect r = engine::ui::RectOf(*shown).CanvasRect();
        // Both edges of the row must lie within the viewport, with half a unit allowed for
        // rounding in the layout.
        EXPECT_GE(r.y, port.y - 0.5f);
        EXPECT_LE(r.y + r.h, port.y + port.h + 0.5f);
        if (row.centred) {
            // Rows near either end cannot reach the middle because the list stops scrolling there,
            // so only the middle case compares the centres.
            EXPECT_NEAR(r.y + r.h / 2, port.y + port.h / 2, 1.0f);
        }
        if (claimed) {
            // A vertical position of 1 is the top of the scroll range, and 0 is the bottom.
            EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
        }
        Press("MissionsCloseButton");
        Step(2);
    }
}

// A completed row's tick lies inside the row's rim, the text starts after it and ends
// before the prize, and every row sits inside the list's view.
TEST_F(MenuMissionsTest, TheCompletedTickStaysInsideItsRow) {
    std::vector<Mission> missions;
    missions.emplace_back("TickTest0", "a", MissionType::CollectSweets, 10, RewardType::Coins, 100);
    missions.emplace_back("TickTest1", "b", MissionType::CollectGoldCoins, 20, RewardType::Coins, 200);
    // Mission 0 is marked complete before the menu opens, and mission 1 is the current one, so
    // MissionRow1 is the row that carries the tick.
    missions[0].SetCopmlete();
    ChooseParkEndless();
    data->baseNanu.SetCurrentMission(1);
    menus->DisplayMissionsMenu(&missions);
    Step(30);
    // The lambda returns a value, so it cannot use ASSERT, which returns nothing. A missing object
    // is reported with its path, and an empty rectangle lets the remaining checks run.
    auto rectOf = [](const std::string& path) {
        auto* object = engine::ui::FindUiObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? engine::ui::RectOf(*object).CanvasRect() : engine::Rect{};
    };
    const engine::Rect row = rectOf("MissionRow1");
    const engine::Rect tick = rectOf("MissionRow1/Completed");
    const engine::Rect text = rectOf("MissionRow1/Text");
    const engine::Rect prize = rectOf("MissionRow1/Reward");
    // The tick must be visible first; the position of a hidden one would say nothing about what
    // the player sees.
    ASSERT_TRUE(engine::ui::FindUiObject("MissionRow1/Completed")->activeInHierarchy());
    // The row art's rim is about 20 units wide at this size.
    constexpr float kRim = 20;
    // The rim is kept clear on the left only. Vertically the tick just has to stay within the
    // row's edges.
    EXPECT_GE(tick.x, row.x + kRim);
    EXPECT_GE(tick.y, row.y);
    EXPECT_LE(tick.y + tick.h, row.y + row.h);
    // Together these two lines fix the order from left to right: tick, text, prize, with no
    // overlap between neighbours.
    EXPECT_GE(text.x, tick.x + tick.w);
    EXPECT_LE(text.x + text.w, prize.x);
    const engine::Rect port = engine::ui::FindUiObject("MissionsList")
                                  ->GetComponent<engine::ui::ScrollView>()
                                  ->viewport()
                                  ->CanvasRect();
    EXPECT_GE(row.x, port.x);
    EXPECT_LE(row.x + row.w, port.x + port.w);
    Shot("missions_completed_tick");
}

}  // namespace
