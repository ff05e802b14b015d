/*
 * Drives toggles through simulated clicks and direct calls, first one alone and then three in a
 * group, and checks their states, checkmark and change events. The fixture builds the grouped row
 * on request and logs each event as text, so a test can compare the order of changes as well as
 * the outcome. A test calls MakeGroup first and then Step before it reads the starting states.
 */
#include "engine/ui/toggle.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ui_test_fixture.hpp"

namespace {

using namespace engine::ui;

class ToggleTest : public ui_testing::UiTest {
protected:
    void MakeGroup(bool allowSwitchOff) {
        auto& row = CreateElement("Row", *canvas, {900, 100});
        row.AddComponent<HorizontalLayoutGroup>().spacing = 20;
        group = &row.AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (const char* name : {"Park", "City", "Snow"}) {
            Toggle& t = CreateToggle(name, row, {280, 80}, name);
            t.SetGroup(group);
            // Logs the name with "+" for on or "-" for off. The captured name points at a string
            // literal, so it stays valid after the loop ends.
            t.onValueChanged.Subscribe([this, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
            toggles.push_back(&t);
        }
    }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->isOn());
        return s;
    }
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, LoneToggleFlipsAndShowsItsCheckmark) {
    Toggle& t = CreateToggle("Music", *canvas, {300, 80}, "Music");
    int changed = 0;
    t.onValueChanged.Subscribe([&changed](bool) { ++changed; });
    auto* check = t.transform().Find("Checkmark")->gameObject().GetComponent<Image>();
    Step(1);
    EXPECT_FALSE(check->enabled());
    EXPECT_TRUE(driver->Click("Music"));
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(check->enabled());
    driver->Click("Music");
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(changed, 2);
    // The state and the checkmark change, but the subscriber's count stays at 2.
    t.SetIsOnWithoutNotify(true);
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(check->enabled());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    MakeGroup(false);
    Step(1);  // the group starts with its first toggle on
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // Drops any events from start-up, so the comparison below sees only what the click caused.
    changes.clear();
    ASSERT_TRUE(driver->Click("City"));
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // The order matters here: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"Park-", "City+"}));
    // Clicking the one that is on leaves it on.
    driver->Click("City");
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // Setting one from code switches the others off too.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
}

TEST_F(ToggleTest, GroupThatAllowsSwitchOff) {
    MakeGroup(true);
    Step(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    driver->Click("Snow");
    // Even with switching off allowed, at most one stays on: this click also turns Snow off.
    driver->Click("Park");
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    driver->Click("Park");
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
