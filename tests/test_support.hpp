#pragma once
// Shared set-up of the tests: a headless app and clean global state.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/app.hpp"

namespace engine {
// A screen size as a test parameter prints as "1280x720", not as its bytes.
inline void PrintTo(const Vec2& size, std::ostream* os) {
    *os << static_cast<int>(size.x) << "x" << static_cast<int>(size.y);
}
}  // namespace engine

namespace testing_support {

// Resets every process-wide record the game keeps (run record, scenes, routines,
// time, services), so that each test starts like a fresh process.
void ResetGlobals();

// The engine's tests and the game's are two programs; the game's adds its own
// records to the reset and its scenes to LoadGameScene (tests/game/game_test_support.cpp).
struct GameHooks {
    std::function<void()> resetGlobals;    // after the engine's, once the store is fresh
    std::function<void()> registerScenes;
};
GameHooks& Game();

// The game tests' words that start the game program built beside them (a cross
// build's under its emulator), and the same as a shell command.
std::vector<std::string> GameArgv();
std::string GameCommand();

// Names a test by its screen-size parameter: "1280x720".
inline std::string ScreenSizeName(const ::testing::TestParamInfo<engine::Vec2>& info) {
    return std::to_string(static_cast<int>(info.param.x)) + "x" + std::to_string(static_cast<int>(info.param.y));
}

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A headless app with a fixed frame time; Step() runs frames of the real loop.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Step(int frames = 1);
    // Steps until the condition holds or the frame budget runs out; true if it held.
    template <typename F>
    bool StepUntil(F condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    virtual float FrameTime() const { return 1.0f / 120.0f; }
    // The headless screen; screens of the game are laid out for a phone-sized one.
    virtual engine::Vec2 ScreenSize() const { return {640, 360}; }
    // Pixel tests read every frame; scene tests that look at no pixel skip drawing.
    virtual bool RenderEveryFrame() const { return false; }
    // Registers the game's scenes and loads one at once, as a launch would.
    void LoadGameScene(int buildIndex);
    // Points the game at a content folder in the data folder whose level files are
    // copies (free to edit) and whose art and the rest are the shipped ones; returns it.
    std::string UseEditableContentCopy();

    std::unique_ptr<engine::App> app;
    std::unique_ptr<TempDir> dataDir;
};

}  // namespace testing_support
