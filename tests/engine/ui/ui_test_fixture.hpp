#pragma once
// A headless app with a 1280 x 720 frame (the canvas scale is 2/3) and a clean
// pointer routing state.
#include <memory>

#include "engine/app/app.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "test_support.hpp"

namespace ui_testing {

class UiTest : public testing_support::HeadlessTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::ui::EventSystem::Current().ResetForTests();
        driver = std::make_unique<engine::ui::UiDriver>(*app);
        canvas = &engine::ui::CreateCanvas("Canvas");
    }
    void TearDown() override {
        engine::ui::EventSystem::Current().ResetForTests();
        engine::Input::Reset();
        driver.reset();
        HeadlessTest::TearDown();
    }
    // Screen point of a canvas point (canvas units, y up) at the 2/3 scale.
    static engine::Vec2 Screen(float x, float y) { return {x * 2.0f / 3.0f, 720 - y * 2.0f / 3.0f}; }

    std::unique_ptr<engine::ui::UiDriver> driver;
    engine::GameObject* canvas = nullptr;
};

}  // namespace ui_testing
