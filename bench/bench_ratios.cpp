// The project's figures beside baselines measured in the same run: a frame of an
// endless run beside Box2D stepping the same bodies alone, the level load beside a
// bare JSON parse of the same text, a settings write beside a bare prepared SQLite
// write in the same journal mode, the draw beside one full-screen blended copy;
// then start-up, allocations per frame and a ten-minute run's worst frame.
#include <SDL.h>
#include <box2d/box2d.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "compare.hpp"
#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "game/core/temp_data.hpp"
#include "game/demo/autoplay.hpp"
#include "game/demo/run_starter.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/progression/save_data.hpp"
#include "game/run/game_scenes.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/imenu_manager.hpp"

// Every allocation through operator new is counted (the game's own code, the
// standard library's containers and strings; SDL and Box2D use malloc).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
size_t g_allocations = 0;
}
void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using bench::Compare;
using bench::Pair;
using bench::Row;

std::string TempFolder(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() /
               ("cranky-bench-" + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// ---- an endless run as the built-in player plays it ----

// The built-in player, timed: its planning is a demo aid, not the game, so the
// frame is also given without it.
class TimedAutoPlayer : public AutoPlayer {
public:
    double seconds = 0;
    long calls = 0;
    size_t allocations = 0;
    void Update() override {
        size_t allocationsBefore = g_allocations;
        auto start = bench::Clock::now();
        AutoPlayer::Update();
        seconds += std::chrono::duration<double>(bench::Clock::now() - start).count();
        ++calls;
        allocations += g_allocations - allocationsBefore;
    }
};

struct Run {
    std::unique_ptr<engine::App> app;
    TimedAutoPlayer* player = nullptr;
    // The runs' saves and replays go to a folder of their own, not the user's.
    std::string dataDir = TempFolder("run");

    Run(int width, int height, bool draw, bool window = false) {
        engine::Log::SetQuiet(true);
        engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
        engine::Files::SetUserDataDir(dataDir);
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        // A fresh launch's holders (a consent form left open by the last app's run
        // kept the next one's loading screen waiting).
        GameScenes::ResetProcessState();
        engine::SceneManager::Instance().Reset();
        engine::AppConfig config;
        config.headless = !window;
        config.renderEveryFrame = draw;
        config.backend.width = width;
        config.backend.height = height;
        app = std::make_unique<engine::App>(config);
        app->Init();
        GameScenes::RegisterAll();
        auto& scenes = engine::SceneManager::Instance();
        auto subscription = scenes.sceneLoaded.Subscribe([this](engine::Scene& scene) {
            player = &scene.CreateObject("AutoPlayer").AddComponent<TimedAutoPlayer>();
            scene.CreateObject("RunStarter").AddComponent<RunStarter>().environment = EnvironmentType::Park;
        });
        scenes.LoadScene(GameScenes::MainScene);
        scenes.ApplyPendingLoad();
        scenes.sceneLoaded.Unsubscribe(subscription);
        for (int i = 0; i < 600 && TempData::CurrentPlayerState != PlayerState::Alive; ++i) app->Frame();
        // Past the start's first tiles, into an ordinary stretch of level.
        for (int i = 0; i < 600; ++i) app->Frame();
    }
    ~Run() {
        app.reset();
        engine::SceneManager::Instance().Reset();
        std::filesystem::remove_all(dataDir);
    }
    engine::Scene& scene() const { return *engine::SceneManager::Instance().ActiveScene(); }
    engine::PhysicsWorld& physics() const { return scene().System<engine::PhysicsWorld>(); }

    // Copies of the live sweets and coins, above them. Sweets come from pools and
    // tiles stream in, so this is asked again before each round: a sweet not yet
    // copied where it is now gets its copies, and the copies of one that moved on
    // or went back to its pool go.
    void MultiplyPickups(int factor) {
        std::vector<engine::GameObject*> uncopied;
        for (auto& [id, copied] : copies_) copied.seen = false;
        for (auto& o : scene().objects()) {
            if (!o->activeInHierarchy() || o->IsDestroyed() || o->name() == kPickupCopy || !o->GetComponent<Gummy>()) continue;
            auto at = o->transform().position();
            auto [copied, fresh] = copies_.try_emplace(o->id());
            copied->second.seen = true;
            if (!fresh && copied->second.at == at) continue;
            DestroyCopies(copied->second);
            copied->second.at = at;
            uncopied.push_back(o.get());
        }
        for (auto it = copies_.begin(); it != copies_.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            DestroyCopies(it->second);
            it = copies_.erase(it);
        }
        for (auto* o : uncopied) {
            auto& copied = copies_[o->id()];
            for (int k = 1; k < factor; ++k) {
                auto& copy = engine::GameObject::Instantiate(*o, o->transform().parent());
                copy.SetName(kPickupCopy);
                auto p = o->transform().position();
                copy.transform().SetPosition({p.x + 0.1f * static_cast<float>(k % 4), p.y + 3.0f + 0.4f * static_cast<float>(k), p.z});
                copied.copies.emplace_back(&copy);
            }
        }
        // Destroyed copies leave, and new ones get their bodies, in the next frame.
        app->Frame();
    }

private:
    static constexpr const char* kPickupCopy = "BenchPickupCopy";
    struct Copies {
        engine::Vec3 at;
        std::vector<engine::ObjectRef> copies;
        bool seen = false;
    };
    static void DestroyCopies(Copies& copied) {
        for (auto& c : copied.copies) {
            engine::GameObject::Destroy(c.Get());
        }
        copied.copies.clear();
    }
    std::unordered_map<engine::ObjectId, Copies> copies_;
};

// A world of the same bodies and fixtures, stepped by Box2D alone.
std::unique_ptr<b2World> CopyOf(const b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.gravityScale = b->GetGravityScale();
        def.allowSleep = b->IsSleepingAllowed();
        def.enabled = b->IsEnabled();
        b2Body* body = copy->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            body->CreateFixture(&fd);
        }
    }
    return copy;
}

struct WorldCounts {
    int bodies = 0, fixtures = 0;
};
WorldCounts Count(const b2World& w) {
    WorldCounts c;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        ++c.bodies;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++c.fixtures;
    }
    return c;
}

// Seconds per step of Box2D stepping copies of the world alone. Each copy is
// stepped for one second of game time only: stepped on for minutes, its bodies
// fall through the level's gaps or come to rest, and the baseline would time a
// different world from one round to the next.
double Box2DStep(const b2World& world, float dt, int velocityIterations, int positionIterations, double seconds) {
    const int stepsPerCopy = static_cast<int>(1.0f / dt);
    double elapsed = 0;
    long steps = 0;
    while (elapsed < seconds) {
        auto copy = CopyOf(world);
        auto start = bench::Clock::now();
        for (int i = 0; i < stepsPerCopy; ++i) copy->Step(dt, velocityIterations, positionIterations);
        elapsed += std::chrono::duration<double>(bench::Clock::now() - start).count();
        steps += stepsPerCopy;
    }
    return elapsed / static_cast<double>(steps);
}

// A frame beside Box2D stepping copies of the same world, taken afresh each
// round so both see the same stretch of level.
void FrameBesideBox2D(Run& run, const std::string& name, int pickupFactor = 1) {
    std::vector<double> frame, logic, box2d;
    WorldCounts counts;
    auto& physics = run.physics();
    float dt = engine::Time::fixedDeltaTime();
    for (int round = 0; round < 9; ++round) {
        if (pickupFactor > 1) run.MultiplyPickups(pickupFactor);
        counts = Count(physics.box2d());
        box2d.push_back(Box2DStep(physics.box2d(), dt, physics.velocityIterations, physics.positionIterations, 0.03));
        double playerBefore = run.player->seconds;
        long frames = 0;
        double perFrame = bench::TimeSlice([&] { run.app->Frame(); ++frames; }, 0.03);
        frame.push_back(perFrame);
        double player = run.player->seconds - playerBefore;
        logic.push_back(perFrame - player / static_cast<double>(frames));
    }
    std::string baseline =
        "Box2D step, " + std::to_string(counts.bodies) + " bodies " + std::to_string(counts.fixtures) + " fixtures";
    Row(name, {bench::Median(frame), bench::Median(box2d)}, baseline);
    Row("  the same less the player's planning", {bench::Median(logic), bench::Median(box2d)}, baseline);
}

void Frames() {
    {
        Run run(1280, 720, false);
        FrameBesideBox2D(run, "frame, endless run, built-in player");
    }
    {
        Run run(1280, 720, false);
        FrameBesideBox2D(run, "frame, 16x the pickups, built-in player", 16);
    }
}

// Allocations through operator new in steady frames, the built-in player's own
// (inside its Update) counted apart.
void Allocations() {
    Run run(1280, 720, false);
    const int frames = 1200;
    size_t before = g_allocations, playerBefore = run.player->allocations;
    for (int i = 0; i < frames; ++i) run.app->Frame();
    size_t all = g_allocations - before;
    size_t player = run.player->allocations - playerBefore;
    // The count beside the mean: 0.00 is what a handful in the whole stretch rounds to.
    char text[96];
    std::snprintf(text, sizeof text, "%.2f (%zu in %d frames)", static_cast<double>(all) / frames, all, frames);
    bench::Figure("allocations per frame, built-in player included", text);
    std::snprintf(text, sizeof text, "%.2f (%zu in %d frames)", static_cast<double>(all - player) / frames,
                  all - player, frames);
    bench::Figure("allocations per frame, the game's own code", text);
}

// ---- the level load ----

std::string Shipped(std::string_view file) {
    return engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/" + std::string(file)).value_or("");
}

void LevelLoad() {
    std::string tiles = Shipped(LevelJson::TilesFileName);
    std::string segments = Shipped(LevelJson::SegmentsFileName);
    Pair pair = Compare(
        [&] {
            TilesParseResult t = ParseTilesText(tiles);
            auto s = ParseSegmentsText(segments, t.dictionary, false);
            asm volatile("" : : "r"(&s) : "memory");
        },
        [&] {
            auto a = nlohmann::json::parse(tiles);
            auto b = nlohmann::json::parse(segments);
            asm volatile("" : : "r"(&a), "r"(&b) : "memory");
        });
    Row("level load (tiles + segments, " + std::to_string((tiles.size() + segments.size()) / 1024) + " KiB)", pair,
        "nlohmann::json::parse of the same text");
}

// ---- the settings write ----

void SettingsWrite() {
    std::string dir = TempFolder("settings");
    engine::Settings::Use(engine::SqliteSettingsStore::Open(dir + "/settings.db"));
    SaveData::ResetKWSaveClasses();
    SaveData::KWSaveInt coins("PlayerCoins", 0);
    int value = 0;

    // The store's own journal mode and synchronous level, the same table.
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    int bare = 0;
    Pair pair = Compare([&] { coins.Set(++value); },
                        [&] {
                            sqlite3_bind_text(upsert, 1, "PlayerCoins", -1, SQLITE_STATIC);
                            sqlite3_bind_int(upsert, 2, ++bare);
                            sqlite3_step(upsert);
                            sqlite3_reset(upsert);
                        });
    Row("settings write (one saved integer)", pair, "prepared sqlite3 upsert, WAL, sync NORMAL");
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
    std::filesystem::remove_all(dir);
}

// ---- the draw ----

// Headless: SDL's software renderer on a surface, as the tests and screenshots draw.
// In a window: the renderer SDL picks for it (under Xvfb, OpenGL on the CPU); both
// sides then read back one pixel, so the GPU's queued work is part of the figure.
void Draw(int width, int height, bool window) {
    std::string name = "draw, endless run, " + std::to_string(width) + "x" + std::to_string(height);
    if (window) {
        const char* display = std::getenv("DISPLAY");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!display || !*display || (driver && std::string(driver) != "x11")) {
            bench::Figure(name + ", window", "skipped (no X display; try under Xvfb)");
            return;
        }
    }
    Run run(width, height, false, window);
    SDL_Renderer* sdl = run.app->renderer().sdl();
    if (!sdl) {
        bench::Figure(name + (window ? ", window" : ""), "skipped (no renderer)");
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    SDL_Texture* screen = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x80FF8040u);
    SDL_UpdateTexture(screen, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_BLEND);
    auto finish = [&] {
        SDL_RenderFlush(sdl);
        if (window) run.app->renderer().ReadPixel(0, 0);
    };
    // The first draws rasterize what the frame needs, at the sizes it is drawn at.
    for (int i = 0; i < 4; ++i) run.app->RenderNow();
    finish();
    Pair pair = Compare(
        [&] {
            run.app->RenderNow();
            finish();
        },
        [&] {
            SDL_RenderCopy(sdl, screen, nullptr, nullptr);
            finish();
        },
        7, 0.1);
    Row(name + (window ? std::string(", window (") + info.name + ")" : ""), pair, "one full-screen blended copy");
    if (window) {
        // What a frame in the window costs: the draw and putting it on the screen.
        Pair shown = Compare(
            [&] {
                run.app->RenderNow();
                SDL_RenderPresent(sdl);
            },
            [&] {
                SDL_RenderCopy(sdl, screen, nullptr, nullptr);
                SDL_RenderPresent(sdl);
            },
            7, 0.1);
        Row(name + ", window (" + info.name + "), shown", shown, "the copy, shown");
    }
    SDL_DestroyTexture(screen);
}

// ---- start-up ----

// A data folder whose player has answered the consent form and played the tutorial.
std::string FinishedTutorialFolder() {
    std::string dir = TempFolder("startup");
    {
        auto store = engine::SqliteSettingsStore::Open(dir + "/settings.db");
        store->SetInt("HasCompletedInitialTutorial", 1);
        store->SetInt("ConsentAnswer", 1);
        store->Flush();
    }
    return dir;
}

bool MainMenuInteractive() {
    auto* scene = engine::SceneManager::Instance().ActiveScene();
    if (!scene || scene->buildIndex() != GameScenes::MainScene) return false;
    auto* manager = IMenuManager::Instance();
    if (!manager || manager->MenuStack().empty()) return false;
    IMenu* top = manager->MenuStack().back();
    return top && top->Panel && top->Panel->name() == "MainMenuPanel" && top->Panel->activeInHierarchy() &&
           engine::ui::GroupsAllowInteraction(*top->Panel);
}

void StartUp() {
    std::string dir = FinishedTutorialFolder();
    std::vector<double> firstFrame, menu;
    int menuFrames = 0;
    for (int i = 0; i < 3; ++i) {
        auto start = bench::Clock::now();
        engine::Log::SetQuiet(true);
        engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
        engine::Files::SetUserDataDir(dir);
        engine::Settings::Use(engine::SqliteSettingsStore::Open(dir + "/settings.db"));
        // A fresh launch's holders (a consent form left open by the last app's run
        // kept the next one's loading screen waiting).
        GameScenes::ResetProcessState();
        engine::SceneManager::Instance().Reset();
        engine::AppConfig config;
        config.headless = true;
        config.renderEveryFrame = true;
        auto app = std::make_unique<engine::App>(config);
        app->Init();
        GameScenes::RegisterAll();
        engine::SceneManager::Instance().LoadScene(GameScenes::LoadingScene);
        engine::SceneManager::Instance().ApplyPendingLoad();
        app->Frame();
        firstFrame.push_back(std::chrono::duration<double>(bench::Clock::now() - start).count());
        int frames = 1;
        for (; frames < 5000 && !MainMenuInteractive(); ++frames) app->Frame();
        menu.push_back(std::chrono::duration<double>(bench::Clock::now() - start).count());
        menuFrames = frames;
        app.reset();
        engine::SceneManager::Instance().Reset();
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
    }
    std::filesystem::remove_all(dir);
    bench::Figure("start-up to the first drawn frame", bench::Human(bench::Median(firstFrame)));
    // Headless frames are 1/120 s of game time however long they take to compute,
    // so the loading screen's own wait costs frames, not seconds.
    char frames[64];
    std::snprintf(frames, sizeof frames, "  (%d frames, %.2f s of game time)", menuFrames, menuFrames / 120.0);
    bench::Figure("start-up to an interactive main menu", bench::Human(bench::Median(menu)) + frames);
}

// ---- ten minutes of play ----

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void TenMinutes() {
    Run run(1280, 720, false);
    // Wall time shows waits (files, a busy machine); the thread's own processor time
    // shows the work done in the frame.
    std::vector<double> micros, cpuMicros;
    micros.reserve(72000);
    cpuMicros.reserve(72000);
    size_t objectsAtMinute = 0, objectsMax = 0, heapAtMinute = 0, heapMax = 0;
    for (int frame = 0; frame < 72000; ++frame) {
        double cpuStart = ThreadMicros();
        auto start = bench::Clock::now();
        run.app->Frame();
        micros.push_back(std::chrono::duration<double, std::micro>(bench::Clock::now() - start).count());
        cpuMicros.push_back(ThreadMicros() - cpuStart);
        if (frame % 1200 == 0) {
            size_t objects = run.scene().ObjectCount();
            size_t heap = mallinfo2().uordblks;
            if (frame == 7200) {
                objectsAtMinute = objects;
                heapAtMinute = heap;
            }
            if (frame >= 7200) {
                objectsMax = std::max(objectsMax, objects);
                heapMax = std::max(heapMax, heap);
            }
        }
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    size_t worstFrame = static_cast<size_t>(std::max_element(micros.begin(), micros.end()) - micros.begin());
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    char text[160];
    std::snprintf(text, sizeof text, "median %.1f us, p99 %.1f us, worst %.1f us (frame %zu)",
                  sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), worstFrame);
    bench::Figure("ten minutes of play (72,000 frames)", "");
    bench::Figure("  frame times", text);
    auto worstCpu = std::max_element(cpuMicros.begin(), cpuMicros.end());
    std::snprintf(text, sizeof text, "worst %.1f us (frame %zu)", *worstCpu,
                  static_cast<size_t>(worstCpu - cpuMicros.begin()));
    bench::Figure("  processor time of a frame", text);
    std::snprintf(text, sizeof text, "%zu at 1 min, at most %zu after", objectsAtMinute, objectsMax);
    bench::Figure("  live objects", text);
    std::snprintf(text, sizeof text, "%.0f KiB at 1 min, at most %.0f KiB after", heapAtMinute / 1024.0,
                  heapMax / 1024.0);
    bench::Figure("  heap in use", text);
    std::snprintf(text, sizeof text, "%.1f MiB (the whole benchmark process)", usage.ru_maxrss / 1024.0);
    bench::Figure("  peak RSS", text);
}

}  // namespace

// With arguments, only the named parts run: frame, load, settings, draw, startup,
// allocations, ten-minutes.
int main(int argc, char** argv) {
    auto wanted = [&](const char* part) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i) {
            if (std::string(argv[i]) == part) return true;
        }
        return false;
    };
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the window runs need no sound card
    bench::Header();
    if (wanted("frame")) Frames();
    if (wanted("load")) LevelLoad();
    if (wanted("settings")) SettingsWrite();
    if (wanted("draw")) {
        Draw(1280, 720, false);
        Draw(1920, 1080, false);
        Draw(1280, 720, true);
        Draw(1920, 1080, true);
    }
    if (wanted("startup")) StartUp();
    if (wanted("allocations")) Allocations();
    if (wanted("ten-minutes")) TenMinutes();
    return 0;
}
