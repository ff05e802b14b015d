/*
 * Gives each test a clean process state, a private data folder and a headless app. SetUp clears
 * the globals and sets the folders before it creates the app; TearDown clears them again while the
 * app still exists, then drops the app and last the folder. The game's tests plug their own reset
 * and scenes in through shared hooks, which may be left empty.
 */
#include "test_support.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/os.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "engine/ui/event_system.hpp"

namespace testing_support {

GameHooks& Game() {
    // Built on the first call, so hooks can be set during static initialisation in whatever order
    // that runs.
    static GameHooks hooks;
    return hooks;
}

void ResetGlobals() {
    engine::SceneManager::Instance().Reset();
    engine::RoutineScheduler::Instance().Clear();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Physics::ResetStepDigest();
    engine::RepeatedLine::ForgetAll();
    engine::OS::SetDryRun(true);
    engine::ui::EventSystem::Current().ResetForTests();
    // Each test starts on a fresh install: an empty store and no cached holder.
    engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
    if (Game().resetGlobals) Game().resetGlobals();
}

TempDir::TempDir() {
    // A fresh folder every time: a name made of the process id could be one a
    // killed run left behind, files and all.
    std::string pattern = (std::filesystem::temp_directory_path() / "cranky-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing out of the destructor; a
    // folder that cannot be removed stays behind.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// Needs the folder made in SetUp, and works once per test: a second call would throw on the files
// already there.
std::string HeadlessTest::UseEditableContentCopy() {
    namespace fs = std::filesystem;
    const std::string content = dataDir->File("content");
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(CRANKY_CONTENT_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("LevelData_", 0) == 0) {
            fs::copy_file(entry.path(), content + "/" + name);
        } else {
            // A relative link target would be resolved from the link's own folder, hence the
            // absolute path. Writing through such a link changes the shipped file.
            fs::create_symlink(fs::absolute(entry.path()), content + "/" + name);
        }
    }
    engine::Files::SetContentDir(content);
    return content;
}

void HeadlessTest::SetUp() {
    engine::Log::SetQuiet(true);
    ResetGlobals();
    dataDir = std::make_unique<TempDir>();
    engine::Files::SetUserDataDir(dataDir->path());
    engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
    engine::AppConfig config;
    config.headless = true;
    config.fixedFrameTime = FrameTime();
    config.backend.width = static_cast<int>(ScreenSize().x);
    config.backend.height = static_cast<int>(ScreenSize().y);
    config.renderEveryFrame = RenderEveryFrame();
    app = std::make_unique<engine::App>(config);
    // A fatal failure here makes the test framework skip the test body, but TearDown still runs.
    ASSERT_TRUE(app->Init());
}

void HeadlessTest::TearDown() {
    ResetGlobals();
    app.reset();
    dataDir.reset();
}

void HeadlessTest::LoadGameScene(int buildIndex) {
    if (Game().registerScenes) Game().registerScenes();
    engine::SceneManager::Instance().LoadScene(buildIndex);
    // Carries out the requested load now, so the caller has the scene before its first Step.
    engine::SceneManager::Instance().ApplyPendingLoad();
}

void HeadlessTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) app->Frame();
}

}  // namespace testing_support
