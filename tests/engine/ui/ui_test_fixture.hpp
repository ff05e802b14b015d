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
    void SetUp() override {
        HeadlessTest::SetUp();
        app.reset();
        engine::AppConfig config;
        config.headless = true;
        config.fixedFrameTime = FrameTime();
        config.backend.width = 1280;
        config.backend.height = 720;
        app = std::make_unique<engine::App>(config);
        ASSERT_TRUE(app->Init());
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
