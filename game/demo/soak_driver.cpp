#include "game/demo/soak_driver.hpp"

#include <dirent.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/temp_data.hpp"
#include "game/demo/run_starter.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_pause.hpp"

// g++ 12 has no __has_feature, and its preprocessor does not skip the call after ||.
#if defined(__SANITIZE_ADDRESS__)
#define CRANKY_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRANKY_ASAN_HEAP 1
#endif
#endif
#ifdef CRANKY_ASAN_HEAP
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships no header for it; its sanitizer runtime has the function.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace {

long long HeapInUse() {
#ifdef CRANKY_ASAN_HEAP
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

int OpenFileHandles() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') ++count;
        }
        closedir(dir);
        --count;  // the listing's own handle
    }
    return count;
}

}  // namespace

SoakDriver::Sample SoakDriver::Measure(double seconds) {
    long long objects = 0;
    for (engine::Scene* scene : engine::SceneManager::Instance().LoadedScenes()) {
        objects += static_cast<long long>(scene->ObjectCount());
    }
    return {seconds, objects, HeapInUse(), OpenFileHandles()};
}

void SoakDriver::Update() {
    played_ = engine::Time::time();
    auto& scenes = engine::SceneManager::Instance();
    engine::Scene* active = scenes.ActiveScene();
    const int scene = active ? active->buildIndex() : -1;

    if (returnFromEditorAt_ >= 0 && played_ >= returnFromEditorAt_) {
        returnFromEditorAt_ = -1;
        scenes.LoadScene(GameScenes::MainScene);
        sampleAt_ = static_cast<float>(played_) + 2;
        return;
    }
    if (sampleAt_ >= 0 && played_ >= sampleAt_ && scene == GameScenes::MainScene &&
        TempData::CurrentPlayerState != PlayerState::Alive) {
        sampleAt_ = -1;
        samples_.push_back(Measure(played_));
    }
    if (resumeAt_ >= 0 && played_ >= resumeAt_) {
        resumeAt_ = -1;
        auto* menus = IMenuManager::Instance();
        if (auto* pause = menus ? dynamic_cast<MenuPause*>(menus->menuPause) : nullptr) pause->ResumeOnClick();
    }
    if (scene != GameScenes::MainScene || played_ < nextActionAt_) return;
    // About forty actions in any soak, and never more than one in five seconds.
    const float gap = std::max(5.0f, soakSeconds / 40);
    nextActionAt_ = static_cast<float>(played_) + engine::Random::Shared().Range(gap * 0.5f, gap * 1.5f);
    Act();
}

void SoakDriver::Act() {
    auto* game = GameController::Instance();
    auto* menus = IMenuManager::Instance();
    if (!game || !menus) return;
    ++actions_;
    const bool alive = TempData::CurrentPlayerState == PlayerState::Alive;
    switch (engine::Random::Shared().Range(0, 5)) {
        case 0:
            if (alive) {
                menus->DisplayPauseMenu();
                resumeAt_ = static_cast<float>(played_) + 2;
                ++pauses_;
            }
            break;
        case 1:
            game->RestartGame();
            ++restarts_;
            break;
        case 2: {
            // Another mode, heroine and stage, chosen as the pre-game screens would.
            const bool stages = engine::Random::Shared().Range(0, 2) == 1;
            const bool city = engine::Random::Shared().Range(0, 2) == 1;
            const int stage = engine::Random::Shared().Range(0, city ? 5 : 10);
            RunStarter::ChooseRun(stages ? GameMode::Stages : GameMode::Endless,
                                  city ? EnvironmentType::City : EnvironmentType::Park, stage);
            game->RestartGame();
            ++modeChanges_;
            break;
        }
        case 3:
            // Back at the menus with the run left: the moment to count what is alive.
            if (alive) game->ExitGame();
            TempData::CurrentPlayerState = PlayerState::Dead;
            menus->ClearToMainMenu(true);
            ++exits_;
            sampleAt_ = static_cast<float>(played_) + 1;
            break;
        default:
            if (engine::SceneManager::Instance().Has(GameScenes::LevelEditorScene)) {
                engine::SceneManager::Instance().LoadScene(GameScenes::LevelEditorScene);
                returnFromEditorAt_ = static_cast<float>(played_) + 3;
                ++editorVisits_;
            }
            break;
    }
}

int SoakDriver::Report(std::string& line) {
    char text[512];
    if (samples_.size() < 4) {
        std::snprintf(text, sizeof text, "Soak:: %.0f s of play, only %zu samples: too short to judge", played_,
                      samples_.size());
        line = text;
        return 1;
    }
    // Warm-up: the first tenth of the play, and at least the first three samples
    // (pools and caches fill up then).
    const double warmUntil = std::max(played_ / 10, samples_[std::min<size_t>(2, samples_.size() - 1)].seconds);
    Sample warm{0, 0, 0, 0}, late{0, 0, 0, 0};
    Sample low{0, 1LL << 62, 1LL << 62, 1 << 30};
    for (const Sample& s : samples_) {
        Sample& into = s.seconds <= warmUntil ? warm : late;
        into.objects = std::max(into.objects, s.objects);
        into.heapBytes = std::max(into.heapBytes, s.heapBytes);
        into.fileHandles = std::max(into.fileHandles, s.fileHandles);
        low.objects = std::min(low.objects, s.objects);
        low.heapBytes = std::min(low.heapBytes, s.heapBytes);
        low.fileHandles = std::min(low.fileHandles, s.fileHandles);
    }
    if (warm.objects == 0) warm = samples_.front();
    // A little slack for what one run happens to hold when it is counted.
    const bool objectsFlat = late.objects <= warm.objects + warm.objects / 20 + 5;
    const bool heapFlat = late.heapBytes <= warm.heapBytes + warm.heapBytes / 10 + (2 << 20);
    const bool handlesFlat = late.fileHandles <= warm.fileHandles;
    const bool flat = objectsFlat && heapFlat && handlesFlat;
    std::snprintf(text, sizeof text,
                  "Soak:: %.0f s of play, %zu samples, %d restarts, %d mode changes, %d pauses, %d exits to the menus, "
                  "%d editor visits; live objects %lld..%lld (warm-up high %lld, later high %lld), heap %.1f..%.1f MB "
                  "(%.1f, %.1f), file handles %d..%d (%d, %d): %s",
                  played_, samples_.size(), restarts_, modeChanges_, pauses_, exits_, editorVisits_, low.objects,
                  std::max(warm.objects, late.objects), warm.objects, late.objects, low.heapBytes / 1048576.0,
                  std::max(warm.heapBytes, late.heapBytes) / 1048576.0, warm.heapBytes / 1048576.0,
                  late.heapBytes / 1048576.0, low.fileHandles, std::max(warm.fileHandles, late.fileHandles),
                  warm.fileHandles, late.fileHandles, flat ? "flat" : "GROWING");
    line = text;
    return flat ? 0 : 1;
}
