/*
 * Works a drop-down through simulated clicks, keys and wheel turns, and checks the chosen value,
 * the caption and where the list appears. Make builds the control and records each reported change
 * in a shared vector, so a test can tell a real choice from a list that merely closed. While the
 * list is open, a blocker takes the presses that miss it. After mouse presses the tests run one
 * more Step before they expect the list to be closed.
 */
#include "engine/ui/dropdown.hpp"

#include <gtest/gtest.h>

#include "ui_test_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Rect;
using engine::Vec2;
using namespace engine::ui;

class DropdownTest : public ui_testing::UiTest {
protected:
    // Options carry the text "Option N", while the tests find the list's entries by the object
    // name "Item N"; both count from 0. The control sits 300 units above the centre, which leaves
    // room for the list to open downwards.
    Dropdown& Make(int optionCount) {
        std::vector<std::string> options;
        for (int i = 0; i < optionCount; ++i) options.push_back("Option " + std::to_string(i));
        Dropdown& d = CreateDropdown("Environment", *canvas, {400, 60}, options);
        RectOf(d.gameObject()).anchoredPosition = {0, 300};
        d.onValueChanged.Subscribe([this](int v) { changes.push_back(v); });
        return d;
    }
    std::string Caption(Dropdown& d) { return d.transform().Find("Label")->gameObject().GetComponent<Label>()->text; }
    std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnItemSetsTheValueAndCloses) {
    Dropdown& d = Make(4);
    Step(1);
    EXPECT_EQ(Caption(d), "Option 0");
    ASSERT_TRUE(driver->Click("Environment"));
    ASSERT_TRUE(d.IsExpanded());
    EXPECT_TRUE(Dropdown::IsAnyExpanded());
    EXPECT_TRUE(EventSystem::Current().keyboardCaptured());
    // The list opens below the drop-down.
    Rect own = RectOf(d.gameObject()).ScreenRect();
    Rect list = RectOf(d.listObject()->transform().Find("List")->gameObject()).ScreenRect();
    EXPECT_NEAR(list.y, own.y + own.h, 0.5f);
    EXPECT_NEAR(list.w, own.w, 0.5f);

    ASSERT_TRUE(driver->Click("Item 2"));
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    // The new value is set as soon as the click returns, but the list is expected to be gone only
    // after another frame.
    Step(1);
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(FindUiObject("Item 2"), nullptr);
    EXPECT_EQ(Caption(d), "Option 2");
}

TEST_F(DropdownTest, OutsidePressClosesWithoutReachingWhatIsBelow) {
    int clicks = 0;
    auto& b = CreateButton("Behind", *canvas, {300, 100}, "Behind");
    RectOf(b.gameObject()).anchoredPosition = {0, -400};
    b.onClick.Subscribe([&clicks] { ++clicks; });
    Dropdown& d = Make(4);
    driver->Click("Environment");
    ASSERT_TRUE(d.IsExpanded());
    // The press goes to the blocker, so Click reports false and the button's handler does not run.
    // That same press is what closes the list.
    EXPECT_FALSE(driver->Click("Behind")) << "the list's blocker is on top";
    EXPECT_EQ(clicks, 0);
    Step(1);
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_TRUE(changes.empty());
    // With the list closed the button works again.
    EXPECT_TRUE(driver->Click("Behind"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownTest, OpensUpwardsWithoutRoomBelow) {
    Dropdown& d = Make(5);
    // The bottom edge of the canvas is 540 units below the centre; 540 - 480 leaves 60, and half
    // of the control's height takes another 30.
    RectOf(d.gameObject()).anchoredPosition = {0, -480};  // 30 units above the bottom edge
    driver->Click("Environment");
    ASSERT_TRUE(d.IsExpanded());
    Rect own = RectOf(d.gameObject()).ScreenRect();
    Rect list = RectOf(d.listObject()->transform().Find("List")->gameObject()).ScreenRect();
    EXPECT_NEAR(list.y + list.h, own.y, 0.5f);
    // Opening upwards must not push the list past the top of the screen, where y is 0.
    EXPECT_GE(list.y, 0);
    ASSERT_TRUE(driver->Click("Item 4"));
    EXPECT_EQ(d.value(), 4);
}

TEST_F(DropdownTest, EscapeClosesAndClickOnTheDropdownToggles) {
    Dropdown& d = Make(3);
    driver->Click("Environment");
    ASSERT_TRUE(d.IsExpanded());
    driver->Press(Key::Escape);
    EXPECT_FALSE(d.IsExpanded());
    driver->Click("Environment");
    ASSERT_TRUE(d.IsExpanded());
    // The blocker covers the drop-down itself, so a second press closes too.
    driver->ClickAt(PressPointOf(d.gameObject()));
    Step(1);
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, KeysMoveTheHighlightAndEnterChooses) {
    Dropdown& d = Make(20);
    driver->Click("Environment");
    ASSERT_TRUE(d.IsExpanded());
    // The highlight starts at the current value, 0. Twelve steps down and one up leave it on item
    // 11, and nothing is reported until Return is pressed.
    for (int i = 0; i < 12; ++i) driver->Press(Key::Down);
    driver->Press(Key::Up);
    // The highlighted item scrolled into view.
    GameObject* item = FindUiObject("Item 11");
    ASSERT_NE(item, nullptr);
    // Finding the item is not enough, as entries outside the visible part of the list exist too;
    // this asks whether a press at that point would reach it.
    EXPECT_TRUE(ReceivesPressAt(*item, PressPointOf(*item)));
    EXPECT_TRUE(changes.empty());
    driver->Press(Key::Return);
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(d.value(), 11);
    EXPECT_EQ(changes, std::vector<int>{11});
}

TEST_F(DropdownTest, LongListScrollsAndShowsTheChosenItem) {
    Dropdown& d = Make(40);
    d.SetValue(30);
    changes.clear();
    driver->Click("Environment");
    ASSERT_TRUE(d.IsExpanded());
    ASSERT_NE(d.listObject()->transform().Find("List"), nullptr);
    GameObject* list = &d.listObject()->transform().Find("List")->gameObject();
    EXPECT_LE(RectOf(*list).size().y, d.maxListHeight + 0.01f);
    // The chosen item is in view and can be pressed; an item far away is clipped.
    GameObject* chosen = FindUiObject("Item 30");
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(ReceivesPressAt(*chosen, PressPointOf(*chosen)));
    Rect listRect = RectOf(*list).ScreenRect();
    Rect far = RectOf(*FindUiObject("Item 0")).ScreenRect();
    // Item 0 still exists as an object, but its lower edge has to lie above the list's top edge,
    // give or take a pixel.
    EXPECT_LT(far.y + far.h, listRect.y + 1) << "item 0 is scrolled above the list";
    // The wheel scrolls the list.
    auto* scroll = list->GetComponent<ScrollView>();
    float before = scroll->verticalNormalizedPosition();
    // A positive wheel amount scrolls towards the start of the list and raises the normalized
    // position. Item 24 lies above the chosen item 30, and the click below needs it to be in view.
    driver->Scroll(listRect.Center(), 3);
    EXPECT_GT(scroll->verticalNormalizedPosition(), before);
    ASSERT_TRUE(driver->Click("Item 24"));
    EXPECT_EQ(d.value(), 24);
}

}  // namespace
