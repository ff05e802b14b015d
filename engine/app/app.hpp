#pragma once
// The app loop. Every frame, in this order: input; fixed physics steps with their
// contacts; per-frame updates; routines waiting for the next frame; late updates;
// drawing; routines waiting for the end of the frame; destroyed objects freed and
// a requested scene loaded.
#include <functional>
#include <memory>
#include <string>

#include "engine/app/backend.hpp"
#include "engine/app/frame_pacer.hpp"
#include "engine/core/event.hpp"

namespace engine {

struct AppConfig {
    bool headless = false;
    long long frames = -1;          // stop after this many frames; -1 runs until closed
    float fixedFrameTime = 1.0f / 120.0f;  // headless: the frame time of every frame
    BackendConfig backend;
    std::string screenshotPath;     // written from the last frame
    // A window always draws every frame. A headless run may draw only the frames
    // that are looked at (the screenshot frame, RenderNow) when this is false.
    bool renderEveryFrame = true;
};

class App {
public:
    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current() { return current_; }
    // A message box of the system's own, before or without the game's screens.
    static void ShowErrorBox(const std::string& title, const std::string& text);

    bool Init();
    // Runs until the frame limit or the window closes; returns the exit code.
    int Run();
    // One frame of the loop (tests step frames one by one).
    void Frame();
    void Quit() { quit_ = true; }
    // What closing the window does: asks onCloseRequested when it is set (which may
    // Quit now, later or not at all), else ends the loop. Signals end it regardless.
    void RequestClose();
    // Puts the platform's close event in the queue, as the window's close button
    // does; the next frame handles it (scripted runs and tests).
    static void PostCloseEvent();
    std::function<void()> onCloseRequested;
    // The window's title bar (a headless run only keeps the text).
    void SetWindowTitle(const std::string& title);
    std::string windowTitle() const;
    // Draws the current state into the frame buffer now (pixel tests of headless runs).
    void RenderNow();
    bool quitRequested() const { return quit_; }

    Backend& backend() { return *backend_; }
    Renderer& renderer() { return backend_->renderer(); }
    const AppConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }
    long long framesRun() const { return framesRun_; }

    // Drawing hook of the scenes' systems (sprites, cameras), set by the render module.
    using SceneRenderer = std::function<void(Renderer&)>;
    void SetSceneRenderer(SceneRenderer r) { sceneRenderer_ = std::move(r); }
    // Called once after the last frame (the summary line, clean-up).
    std::function<void()> onExit;
    // The window's fullscreen state (F11 or the settings); a headless run has none.
    bool fullscreen() const;
    void SetFullscreen(bool on);
    // Told of every change, F11's too, so the choice can be remembered.
    std::function<void(bool)> onFullscreenChanged;
    // Replays: the frame's time (given the measured one), the input after the
    // platform's events, and the end of the frame's updates.
    std::function<float(float)> frameTimeHook;
    std::function<void()> inputHook;
    std::function<void()> updatesDoneHook;
    // The game's own replays of single runs, after the hooks above: a run played
    // again sets the frame time, and listeners hear of each frame's input and of
    // the end of its updates.
    std::function<float(float)> playbackFrameTime;
    Event<> inputRead;
    Event<> updatesDone;
    // The physics time not yet stepped: a run played again starts where its
    // recording started.
    float physicsAccumulator() const { return physicsAccumulator_; }
    void SetPhysicsAccumulator(float value) { physicsAccumulator_ = value; }

private:
    void Render(bool captureScreenshot);
    float MeasureFrameTime();

    AppConfig config_;
    std::unique_ptr<Backend> backend_;
    SceneRenderer sceneRenderer_;
    bool quit_ = false;
    long long framesRun_ = 0;
    float physicsAccumulator_ = 0;
    size_t undrawnShapes_ = 0;  // queued in the last frame, which was not drawn
    unsigned long long lastCounter_ = 0;
    FramePacer pacer_;
    static inline App* current_ = nullptr;
};

}  // namespace engine
