#include "engine/ui/slider.hpp"

#include <gtest/gtest.h>

#include "ui_test_fixture.hpp"

namespace {

using engine::Rect;
using engine::Vec2;
using namespace engine::ui;

class SliderTest : public ui_testing::UiTest {};

TEST_F(SliderTest, DragSetsTheValueAlongTheTrack) {
    Slider& s = CreateSlider("Volume", *canvas, {600, 40}, 0, 10);
    std::vector<float> values;
    s.onValueChanged.Subscribe([&values](float v) { values.push_back(v); });
    Step(1);
    // The handle travels inside the slide area, inset by half the track height.
    Rect area = RectOf(s.transform().Find("Handle Slide Area")->gameObject()).ScreenRect();
    float y = area.y + area.h / 2;
    driver->Drag({area.x + area.w * 0.1f, y}, {area.x + area.w * 0.75f, y}, 6);
    EXPECT_NEAR(s.value(), 7.5f, 0.05f);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.front(), 1.0f, 0.05f);  // the press itself sets the value
    // Past the end clamps.
    driver->Drag({area.x + area.w * 0.5f, y}, {area.x + area.w + 300, y}, 4);
    EXPECT_FLOAT_EQ(s.value(), 10);
    // The fill reaches the value and the handle sits on it.
    Step(1);
    auto& fill = RectOf(s.transform().Find("Fill Area/Fill")->gameObject());
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);
    s.SetValue(2.5f);
    Step(1);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    Rect handle = RectOf(s.transform().Find("Handle Slide Area/Handle")->gameObject()).ScreenRect();
    EXPECT_NEAR(handle.Center().x, area.x + area.w * 0.25f, 0.5f);
}

TEST_F(SliderTest, WholeNumbersAndNotInteractable) {
    Slider& s = CreateSlider("Level", *canvas, {600, 40}, 1, 5);
    s.wholeNumbers = true;
    Step(1);
    Rect area = RectOf(s.transform().Find("Handle Slide Area")->gameObject()).ScreenRect();
    float y = area.y + area.h / 2;
    driver->ClickAt({area.x + area.w * 0.6f, y});  // 3.4 rounds to 3
    EXPECT_FLOAT_EQ(s.value(), 3);
    s.interactable = false;
    driver->ClickAt({area.x + area.w * 0.95f, y});
    EXPECT_FLOAT_EQ(s.value(), 3);
    s.SetValue(9);
    EXPECT_FLOAT_EQ(s.value(), 5);
}

}  // namespace
