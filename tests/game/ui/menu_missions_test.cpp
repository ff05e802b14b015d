// The missions list: row order and states, and the mission texts.
#include "game/ui/menu_missions.hpp"

#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

TEST(MissionPanelTest, TextsPerMissionType) {
    EXPECT_EQ(MissionPanel::SetMissionText(MissionType::DoubleJumps, 5), "Perform 5 Double Jumps");
    EXPECT_EQ(MissionPanel::SetMissionText(MissionType::CollectSmallBlueCheesecakeGummies, 30), "Collect 30 Blue Cakes");
    EXPECT_EQ(MissionPanel::SetMissionText(MissionType::DestroyObstacles, 2), "Destroy 2 Obstacles");
    EXPECT_EQ(MissionPanel::SetMissionText(static_cast<MissionType>(99), 2), "");
}

class MenuMissionsTest : public ProgressSceneTest {};

TEST_F(MenuMissionsTest, RowsRunLastMissionFirstWithDoneCurrentAndAhead) {
    std::vector<Mission> missions;
    missions.emplace_back("ListTest0", "a", MissionType::CollectSweets, 10, RewardType::Coins, 100);
    missions.emplace_back("ListTest1", "b", MissionType::CollectGoldCoins, 20, RewardType::Coins, 200);
    missions.emplace_back("ListTest2", "c", MissionType::DoubleJumps, 3, RewardType::CrankyNanuToken, 5);
    missions[0].SetCopmlete();
    ChooseParkEndless();
    data->baseNanu.SetCurrentMission(1);
    for (int show = 0; show < 2; ++show) {  // rows are reused on the second show
        SCOPED_TRACE(show);
        menus->DisplayMissionsMenu(&missions);
        Step(2);
        auto& list = engine::ui::FindUiObject("MissionRow1")->transform().parent()->children();
        std::vector<std::string> order;
        for (auto* row : list) {
            if (row->gameObject().activeSelf()) order.push_back(row->gameObject().name());
        }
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
        Press("MissionsCloseButton");
        Step(2);
    }
}

}  // namespace
