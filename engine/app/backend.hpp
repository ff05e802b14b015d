#pragma once
// Where frames go: a window (SDL) or a surface in memory (headless).
#include <memory>
#include <string>

#include "engine/render/renderer.hpp"

namespace engine {

struct BackendConfig {
    int width = 1280;
    int height = 720;
    std::string title;  // the window's title bar
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Init(const BackendConfig& config) = 0;
    virtual bool headless() const = 0;
    // Reads the platform's events into Input; false when the player closed the window.
    virtual bool PollEvents() = 0;
    virtual void Present() = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual void ToggleFullscreen() {}
    virtual void SetFullscreen(bool on) {
        if (on != fullscreen()) ToggleFullscreen();
    }
    virtual bool fullscreen() const { return false; }
    // The window's title bar; a headless run keeps the text only.
    virtual void SetTitle(const std::string& title) { title_ = title; }
    const std::string& title() const { return title_; }
    Renderer& renderer() { return renderer_; }
    Vec2 ScreenSize() const { return renderer_.OutputSize(); }

    static std::unique_ptr<Backend> CreateHeadless();
    static std::unique_ptr<Backend> CreateWindow();

protected:
    Renderer renderer_;
    std::string title_;
};

}  // namespace engine
