// The level editor: a frame (logic and drawing) with the fullest shipped segment
// open and several of its items selected, and undoing and redoing 1,000 edits of
// mixed kinds (moves, type changes, adds and removals), with the memory they hold.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_utility.hpp"
#include "game/run/game_scenes.hpp"

namespace {

// Constructing one opens the editor on the segment with the most items, ready to be timed. The app
// is the first member, so it is built before the rest and destroyed last. The segment pointer is
// borrowed from the editor's master list and is valid only while that list keeps it.
struct EditorHarness {
    engine::App app;
    std::filesystem::path data;
    LESegmentData* fullest = nullptr;
    size_t items = 0;

    explicit EditorHarness(bool draw) : app(Config(draw)) {
        engine::Log::SetQuiet(true);
        // The editor only reads the content here; what it keeps goes to a folder of its own.
        data = std::filesystem::temp_directory_path() / ("cranky-bench-editor-" + std::to_string(::getpid()));
        // The process id in the name keeps benchmark processes running at the same time apart.
        std::filesystem::create_directories(data);
        engine::Files::SetUserDataDir(data.string());
        engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
        // Settings stay in memory, so no settings file is read or written during the measurements.
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        app.Init();
        GameScenes::RegisterAll();
        engine::SceneManager::Instance().LoadScene(GameScenes::LevelEditorScene);
        engine::SceneManager::Instance().ApplyPendingLoad();
        // The editor's LEMain is used right after this frame, so the scene must have been loaded
        // and run once by now.
        app.Frame();
        LEMain& main = *LEMain::Instance;
        for (const auto& segment : main.masterSegmentsList) {
            size_t n = 0;
            for (const LETileData* tile : segment->thisSegmentTiles) n += static_cast<size_t>(tile->ItemCount());
            // The strict comparison keeps the first of equally full segments. At least one segment
            // must hold an item, or the pointer would stay null.
            if (n > items) items = n, fullest = segment.get();
        }
        main.ClearWorkspace();
        main.AddToWorkspace(std::make_unique<LESegmentInstance>(fullest));
        // A selection of a dozen items: their outlines are drawn each frame.
        std::vector<LEBaseInstance*> some;
        LEUtility::ForEachItemInstance(main, [&](LEBaseInstance& i) {
            // The visit still passes over every item, but only the first twelve are kept.
            if (some.size() < 12) some.push_back(&i);
        });
        main.SetSelection(some);
        main.grid.SetStep(0.5f);
        // Untimed frames, so that the cost of opening the segment stays out of the results.
        for (int i = 0; i < 10; ++i) app.Frame();
    }
    ~EditorHarness() {
        // With an error_code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    // Static because the constructor calls it to initialise the app, before the other members
    // exist.
    static engine::AppConfig Config(bool draw) {
        engine::AppConfig config;
        config.headless = true;
        config.renderEveryFrame = draw;
        config.backend.width = 1280;
        config.backend.height = 720;
        return config;
    }
};

void BM_EditorFrameFullestSegment(benchmark::State& state) {
    EditorHarness editor(state.range(0) != 0);
    for (auto _ : state) editor.app.Frame();
    state.counters["items"] = static_cast<double>(editor.items);
    state.counters["tiles"] = static_cast<double>(editor.fullest->thisSegmentTiles.size());
}
BENCHMARK(BM_EditorFrameFullestSegment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// 1,000 edits on the items of a segment's tiles: each a step of its own.
void MakeEdits(LEMain& main, const LESegmentData& segment, int count) {
    // The references are gathered once and reused for all edits. They point at the items
    // themselves rather than at places in the tiles' lists, so adding and removing another item
    // leaves them valid.
    std::vector<std::pair<LEItemRef, LETileData*>> items;
    for (LETileData* tile : segment.thisSegmentTiles) {
        for (auto& r : tile->thisTileGround) items.emplace_back(r.get(), tile);
        for (auto& r : tile->thisTileGummyBears) items.emplace_back(r.get(), tile);
        for (auto& r : tile->thisTileObstacles) items.emplace_back(r.get(), tile);
        for (auto& r : tile->thisTilePowerups) items.emplace_back(r.get(), tile);
    }
    LEHistory& history = main.history;
    for (int i = 0; i < count; ++i) {
        // Wraps round when there are more edits than items, so the segment must have at least one.
        const auto& [item, tile] = items[static_cast<size_t>(i) % items.size()];
        LEItemValue v = ItemValueOf(item);
        // In every ten counts, 8 adds and 9 removes: the pair makes two steps, and the extra ++i
        // accounts for the second. A count of 1,000 therefore gives 1,000 steps.
        if (i % 10 == 8) {
            // An add and, next, its removal.
            LEItemRef added = history.AddItem(*tile, PowerupData{PowerupType::Magnet, {1, 2}}, "Add");
            history.RemoveItem(*tile, added, "Delete");
            ++i;
            continue;
        }
        // At count 5 of every ten an obstacle changes its type; any other kind of item there is
        // moved like the rest.
        if (auto* o = std::get_if<ObstacleData>(&v); o && i % 10 == 5) {
            o->Type = o->Type == ObstacleType::Jump ? ObstacleType::Slide : ObstacleType::Jump;
        } else {
            SetItemValuePosition(v, ItemPositionOf(v) + engine::Vec2{0.1f, 0});
        }
        history.SetItem(item, v, "Move");
    }
}

// With the segment open: every step redraws its instances, rows and outline.
void BM_Undo1000Edits(benchmark::State& state) {
    EditorHarness editor(false);
    LEMain& main = *LEMain::Instance;
    for (auto _ : state) {
        // Making the edits is left out of the time, so only the undoing counts. Undoing them all
        // also brings the segment back for the next iteration.
        state.PauseTiming();
        main.history.Clear();
        MakeEdits(main, *editor.fullest, 1000);
        state.ResumeTiming();
        while (main.history.Undo()) {
        }
    }
    state.counters["steps"] = 1000;
}
BENCHMARK(BM_Undo1000Edits)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Redo1000Edits(benchmark::State& state) {
    EditorHarness editor(false);
    LEMain& main = *LEMain::Instance;
    for (auto _ : state) {
        state.PauseTiming();
        main.history.Clear();
        MakeEdits(main, *editor.fullest, 1000);
        // Everything is undone untimed first, because only undone steps can be redone.
        while (main.history.Undo()) {
        }
        state.ResumeTiming();
        while (main.history.Redo()) {
        }
    }
}
// A fixed count, since the untimed preparation repeats with every iteration and costs time of its
// own.
BENCHMARK(BM_Redo1000Edits)->Unit(benchmark::kMillisecond)->Iterations(3);

// What 1,000 steps hold, the workspace empty so that only the history counts.
void BM_HistoryBytesOf1000Edits(benchmark::State& state) {
    EditorHarness editor(false);
    LEMain& main = *LEMain::Instance;
    main.ClearWorkspace();
    // One frame for the emptied workspace to be let go before the heap is read.
    editor.app.Frame();
    double bytes = 0;
    for (auto _ : state) {
        main.history.Clear();
        const size_t before = mallinfo2().uordblks;
        MakeEdits(main, *editor.fullest, 1000);
        // Both readings become doubles before subtracting: the unsigned difference would wrap
        // round if the heap had shrunk.
        bytes = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    }
    state.counters["bytes_held"] = bytes;
    // The minimum of 1 avoids a division by zero when the history is empty.
    state.counters["bytes_per_step"] = bytes / static_cast<double>(std::max<size_t>(1, main.history.UndoCount()));
}
BENCHMARK(BM_HistoryBytesOf1000Edits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
