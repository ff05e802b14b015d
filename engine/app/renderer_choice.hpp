#pragma once
// Which of SDL's renderers a window draws with. SDL prefers OpenGL, but an OpenGL
// that rasterises on the CPU (Mesa's llvmpipe under Xvfb or on a machine without a
// GPU driver) draws the game's frame several times slower than SDL's own software
// renderer does on the window's surface.
#include <string>
#include <string_view>

namespace engine {

// GL_RENDERER names a rasteriser that runs on the CPU.
bool IsCpuRasteriser(std::string_view glRenderer);

struct RendererChoice {
    bool software = false;  // replace the created renderer by SDL's software one
    std::string why;        // for the log line
};

// userDriver: SDL_RENDER_DRIVER as the user set it (empty when not set); created:
// the name of the renderer SDL made for the window ("opengl", "opengles2", ...);
// glRenderer: its context's GL_RENDERER, empty when it has none.
RendererChoice ChooseWindowRenderer(std::string_view userDriver, std::string_view created, std::string_view glRenderer);

}  // namespace engine
