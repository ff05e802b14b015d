/*
 * Puts three toggles in one group and checks which one the group reports as active, whether it was
 * set from code or clicked through the driver. It then checks that emptying the group keeps their
 * states and ends the one-at-a-time rule.
 */
#include "game/ui/widgets/toggle_group_extended.hpp"

#include <gtest/gtest.h>

#include "../../../engine/ui/ui_test_fixture.hpp"

namespace {

class ToggleGroupExtendedTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        group = &engine::ui::CreateElement("List", *canvas).AddComponent<ToggleGroupExtended>();
        // Lets the group stand with no toggle on, which the -1 and null checks below start from.
        group->allowSwitchOff = true;
        // Registered in the order C, A, B (not the order of the names).
        float y = 200;
        for (const char* name : {"C", "A", "B"}) {
            auto& t = engine::ui::CreateToggle(name, *canvas, {300, 60}, name);
            engine::ui::RectOf(t.gameObject()).anchoredPosition = {0, y};
            // Steps of 150 keep the 60-high toggles apart, so a click lands on one of them.
            y -= 150;
            t.SetGroup(group);
            toggles.push_back(&t);
        }
        Step();
    }
    ToggleGroupExtended* group = nullptr;
    std::vector<engine::ui::Toggle*> toggles;
};

TEST_F(ToggleGroupExtendedTest, ActiveToggleIndexFollowsRegistrationOrder) {
    EXPECT_EQ(group->GetActiveToggleIndex(), -1);
    EXPECT_EQ(group->GetActiveToggle(), nullptr);
    ASSERT_EQ(group->GetAllToggles(), toggles);

    toggles[2]->SetIsOn(true);
    // B is third by registration but second by name, so 2 rules out an alphabetical index.
    EXPECT_EQ(group->GetActiveToggleIndex(), 2);
    EXPECT_EQ(group->GetActiveToggle(), toggles[2]);

    ASSERT_TRUE(driver->Click("C"));
    EXPECT_EQ(group->GetActiveToggleIndex(), 0);
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(ToggleGroupExtendedTest, UnregisteringLeavesTheTogglesAsTheyWere) {
    toggles[1]->SetIsOn(true);
    group->UnregisterAllToggles();
    EXPECT_TRUE(group->GetAllToggles().empty());
    EXPECT_EQ(group->GetActiveToggleIndex(), -1);
    EXPECT_TRUE(toggles[1]->isOn());
    // Out of the group, a second toggle on no longer switches the first off.
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(toggles[1]->isOn());
}

}  // namespace
