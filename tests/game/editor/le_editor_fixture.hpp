#pragma once
// The editor scene run headless on a copy of the shipped level files (the art and
// the rest are the shipped ones), for the tests of editing by mouse and keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/platform/files.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/editor/le_main.hpp"
#include "game/run/game_scenes.hpp"
#include "test_support.hpp"

namespace le_test {

class EditorTest : public testing_support::HeadlessTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    bool RenderEveryFrame() const override { return false; }

    void SetUp() override {
        HeadlessTest::SetUp();
        content = UseEditableContentCopy();
    }

    void OpenEditor() {
        LoadGameScene(GameScenes::LevelEditorScene);
        ASSERT_NE(LEMain::Instance, nullptr);
        Hook();
        Step(2);
    }
    void Hook() {
        LEMain::Instance->contentDir = content;
        LEMain::Instance->askYesNo = [this](const std::string& title, const std::string& message,
                                            std::function<void(bool)> reply) {
            questions.push_back(title + ": " + message);
            reply(answer);
        };
        LEMain::Instance->tellOk = [this](const std::string& title, const std::string& message) {
            told.push_back(title + ": " + message);
        };
    }
    LEMain& main() { return *LEMain::Instance; }
    std::string Tiles() const { return engine::Files::ReadText(content + "/LevelData_Tiles.json").value_or(""); }
    std::string Segments() const {
        return engine::Files::ReadText(content + "/LevelData_Segments.json").value_or("");
    }

    // A key pressed with modifiers for one frame, then released.
    void PressKey(engine::Key key, bool ctrl = false, bool shift = false) {
        using engine::Input;
        if (ctrl) Input::SetKey(engine::Key::LeftControl, true);
        if (shift) Input::SetKey(engine::Key::LeftShift, true);
        Input::SetKey(key, true);
        Step();
        Input::SetKey(key, false);
        if (shift) Input::SetKey(engine::Key::LeftShift, false);
        if (ctrl) Input::SetKey(engine::Key::LeftControl, false);
        Step();
    }

    // With CRANKY_SCREENSHOT_DIR set, the screen as it stands goes to DIR/name.png (to look at).
    void Shot(const std::string& name) {
        const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
        if (!dir) return;
        app->RenderNow();
        app->backend().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    // A new tile alone in the workspace, made through the bar and the renamer.
    LETileInstance* NewTileInWorkspace(const std::string& name) {
        main().ClearWorkspace();
        main().AddToWorkspace(main().CreateNewTile(name));
        return main().WorkspaceTile();
    }

    std::string content;
    bool answer = true;  // to every question the editor asks
    std::vector<std::string> questions, told;
};

// The editor open, with a driver that clicks and types through its widgets.
class EditorUiTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OpenEditor();
        ui = std::make_unique<engine::ui::UiDriver>(*app);
    }
    void TearDown() override {
        ui.reset();
        EditorTest::TearDown();
    }

    std::unique_ptr<engine::ui::UiDriver> ui;
};

}  // namespace le_test
