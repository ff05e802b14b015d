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
        // No sample here: the freshly built main scene holds the level the menus are
        // laid over, a different moment from an exit's; the next exit counts.
        scenes.LoadScene(GameScenes::MainScene);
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

namespace {

// Highest and lowest of each figure over a stretch of samples.
struct Spread {
    SoakDriver::Sample low{0, 1LL << 62, 1LL << 62, 1 << 30};
    SoakDriver::Sample high{0, 0, 0, 0};
    void Add(const SoakDriver::Sample& s) {
        low.objects = std::min(low.objects, s.objects);
        low.heapBytes = std::min(low.heapBytes, s.heapBytes);
        low.fileHandles = std::min(low.fileHandles, s.fileHandles);
        high.objects = std::max(high.objects, s.objects);
        high.heapBytes = std::max(high.heapBytes, s.heapBytes);
        high.fileHandles = std::max(high.fileHandles, s.fileHandles);
    }
};

}  // namespace

SoakDriver::Verdict SoakDriver::Judge(const std::vector<Sample>& samples, double played) {
    Verdict verdict;
    if (samples.size() < 4) return verdict;
    verdict.judged = true;
    // Warm-up: the first tenth of the play, and at least the first three samples
    // (pools and caches fill up then).
    const double warmUntil = std::max(played / 10, samples[2].seconds);
    Spread warm, late;
    for (const Sample& s : samples) (s.seconds <= warmUntil ? warm : late).Add(s);
    if (late.high.objects == 0) late = warm;
    verdict.warmLow = warm.low;
    verdict.warmHigh = warm.high;
    verdict.lateLow = late.low;
    verdict.lateHigh = late.high;
    // What the menus hold depends on the last run (how far its level got), so single
    // samples swing; a leak is never given back, so it lifts every later sample. The
    // floor is held tightly, the ceiling loosely.
    const bool objectsFlat = late.low.objects <= warm.low.objects + warm.low.objects / 20 + 5 &&
                             late.high.objects <= warm.high.objects + warm.high.objects / 4 + 50;
    const bool heapFlat = late.low.heapBytes <= warm.low.heapBytes + warm.low.heapBytes / 10 + (2 << 20) &&
                          late.high.heapBytes <= warm.high.heapBytes + warm.high.heapBytes / 2 + (4 << 20);
    const bool handlesFlat = late.high.fileHandles <= warm.high.fileHandles;
    verdict.flat = objectsFlat && heapFlat && handlesFlat;
    return verdict;
}

int SoakDriver::Report(std::string& line) {
    char text[640];
    const Verdict v = Judge(samples_, played_);
    if (!v.judged) {
        std::snprintf(text, sizeof text, "Soak:: %.0f s of play, only %zu samples: too short to judge", played_,
                      samples_.size());
        line = text;
        return 1;
    }
    constexpr double MB = 1048576.0;
    std::snprintf(text, sizeof text,
                  "Soak:: %.0f s of play, %zu samples, %d restarts, %d mode changes, %d pauses, %d exits to the menus, "
                  "%d editor visits; live objects warm-up %lld..%lld, later %lld..%lld; heap warm-up %.1f..%.1f MB, "
                  "later %.1f..%.1f MB; file handles warm-up %d..%d, later %d..%d: %s",
                  played_, samples_.size(), restarts_, modeChanges_, pauses_, exits_, editorVisits_,
                  v.warmLow.objects, v.warmHigh.objects, v.lateLow.objects, v.lateHigh.objects,
                  v.warmLow.heapBytes / MB, v.warmHigh.heapBytes / MB, v.lateLow.heapBytes / MB,
                  v.lateHigh.heapBytes / MB, v.warmLow.fileHandles, v.warmHigh.fileHandles, v.lateLow.fileHandles,
                  v.lateHigh.fileHandles, v.flat ? "flat" : "GROWING");
    line = text;
    return v.flat ? 0 : 1;
}
