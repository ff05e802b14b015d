#include "engine/app/app.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>

#include <csignal>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/gamepads.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/background_writes.hpp"
#include "engine/render/immediate_draw.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {

namespace {

// SIGTERM and SIGINT end the loop in both modes. SDL's own handlers only post a
// quit event, which a headless run never reads, so the app keeps the signal itself.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

App::App(AppConfig config) : config_(std::move(config)) { current_ = this; }

App::~App() {
    SceneManager::Instance().Reset();
    // Files asked to be written reach the disk before the program or its data folder goes.
    BackgroundWrites::Finish();
    RoutineScheduler::Instance().Clear();
    ReleaseRenderResources();  // textures die with the renderer
    if (backend_ && Renderer::Current() == &backend_->renderer()) Renderer::SetCurrent(nullptr);
    backend_.reset();
    Audio::Shutdown();
    Gamepads::Stop();
    IMG_Quit();
    SDL_Quit();
    if (current_ == this) current_ = nullptr;
}

bool App::Init() {
    if (config_.headless) {
        // No window and no audio device: nothing of the platform is opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    stopSignal = 0;
    InstallStopHandlers();
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("App:: Cannot start SDL: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    backend_ = config_.headless ? Backend::CreateHeadless() : Backend::CreateWindow();
    Renderer::SetCurrent(&backend_->renderer());
    if (!backend_->Init(config_.backend)) return false;
    // Headless runs never open a sound device; a window run without one plays silent.
    Audio::Init(!config_.headless);
    Time::SetFixedDeltaTime(1.0f / 120.0f);
    // Scenes draw without game code having to ask.
    if (!sceneRenderer_) sceneRenderer_ = SceneRendering::DrawScenes;
    lastCounter_ = SDL_GetPerformanceCounter();
    if (config_.headless) {
        // Real time advances by the fixed frame time too, so the wall clock follows it.
        auto start = std::chrono::system_clock::now();
        Time::SetWallClock([start] {
            return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(Time::realtimeSinceStartup()));
        });
    }
    return true;
}

float App::MeasureFrameTime() {
    if (config_.headless) return config_.fixedFrameTime;
    unsigned long long now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // A stall (a dragged window, a debugger) must not throw the run forward.
    return static_cast<float>(std::min(seconds, 0.1));
}

void App::Frame() {
    auto& scenes = SceneManager::Instance();
    auto& scheduler = RoutineScheduler::Instance();
    float dt = MeasureFrameTime();
    if (frameTimeHook) dt = frameTimeHook(dt);
    if (playbackFrameTime) dt = playbackFrameTime(dt);
    Time::BeginFrame(dt);
    // Shapes of the last frame, if it was not drawn (a headless run draws only the
    // frames looked at), go now: they neither pile up nor show in a later frame.
    // Shapes queued since (a test's, between frames) stay for this one.
    ImmediateDraw::DropFirst(undrawnShapes_);
    undrawnShapes_ = 0;

    // The edges of the last frame were cleared when it ended, so input scripted
    // between frames (tests, the autoplay) reaches this one.
    bool wasFullscreen = backend_->fullscreen();
    if (!backend_->PollEvents()) RequestClose();
    if (backend_->fullscreen() != wasFullscreen && onFullscreenChanged) onFullscreenChanged(backend_->fullscreen());
    if (inputHook) inputHook();
    inputRead.Invoke();
    if (stopSignal != 0 && !quit_) {
        Log::Info(std::string("App:: stopping on ") + (stopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
        quit_ = true;
    }

    // Fixed physics steps; at most a few per frame so a slow frame cannot snowball.
    float fixed = Time::fixedDeltaTime();
    physicsAccumulator_ += Time::deltaTime();
    for (int steps = 0; physicsAccumulator_ >= fixed - 1e-6f && steps < 8; ++steps) {
        for (Scene* s : scenes.LoadedScenes()) s->FixedUpdate(fixed);
        physicsAccumulator_ -= fixed;
    }
    if (physicsAccumulator_ > fixed) physicsAccumulator_ = 0;
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

    for (Scene* s : scenes.LoadedScenes()) s->Update();
    scheduler.ResumeFrame();
    for (Scene* s : scenes.LoadedScenes()) s->LateUpdate();
    if (updatesDoneHook) updatesDoneHook();
    updatesDone.Invoke();

    ++framesRun_;
    bool last = config_.frames >= 0 && framesRun_ >= config_.frames;
    bool screenshot = last && !config_.screenshotPath.empty();
    if (!config_.headless || config_.renderEveryFrame || screenshot) {
        Render(screenshot);
    } else {
        undrawnShapes_ = ImmediateDraw::Count();
    }
    scheduler.ResumeEndOfFrame();
    backend_->Present();

    for (Scene* s : scenes.LoadedScenes()) s->FlushDestroyed();
    scenes.ApplyPendingLoad();
    Input::BeginFrame();
    if (last) quit_ = true;

    if (!config_.headless && Time::targetFrameRate() > 0) SleepUntil(pacer_.NextStart(CounterSeconds(), Time::targetFrameRate()));
}

void App::RequestClose() {
    if (onCloseRequested) {
        // A copy: the hook may replace or clear itself.
        auto ask = onCloseRequested;
        ask();
    } else {
        quit_ = true;
    }
}

void App::PostCloseEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) != 1) Log::Warning(std::string("App:: Cannot post the close event: ") + SDL_GetError());
}

void App::SetWindowTitle(const std::string& title) {
    if (backend_) backend_->SetTitle(title);
}

std::string App::windowTitle() const { return backend_ ? backend_->title() : std::string(); }

bool App::fullscreen() const { return backend_ && backend_->fullscreen(); }

void App::SetFullscreen(bool on) {
    if (!backend_ || backend_->fullscreen() == on) return;
    backend_->SetFullscreen(on);
    // Only a real change is told (a headless run stays windowed).
    if (backend_->fullscreen() == on && onFullscreenChanged) onFullscreenChanged(on);
}

void App::RenderNow() {
    Render(false);
    undrawnShapes_ = 0;  // drawn after all
}

void App::Render(bool captureScreenshot) {
    Renderer& r = backend_->renderer();
    // A full-frame clear costs about as much as an opaque full-screen copy; when the
    // scenes' first camera clears, this one would only be drawn over.
    auto* drawer = sceneRenderer_.target<void (*)(Renderer&)>();
    bool camerasClear = drawer && *drawer == &SceneRendering::DrawScenes && SceneRendering::FirstCameraClears();
    if (!camerasClear) r.Clear(Color::FromRGBA8(135, 206, 235));
    if (sceneRenderer_) sceneRenderer_(r);
    if (captureScreenshot) backend_->SaveScreenshot(config_.screenshotPath);
}

void App::ShowErrorBox(const std::string& title, const std::string& text) {
    // Works before SDL's video is started; without a display it only logs.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
        Log::Warning("App:: Cannot show a message box: " + std::string(SDL_GetError()));
    }
}

int App::Run() {
    // The first scene may have been requested before the loop started.
    SceneManager::Instance().ApplyPendingLoad();
    while (!quit_) Frame();
    if (onExit) onExit();
    return 0;
}

}  // namespace engine
