/*
 * Tells from three strings whether a window should drop the renderer SDL made for it, and words
 * the reason. The checks run in order of weight: the user's own driver setting ends the matter,
 * then a renderer that is already software, then a missing GL name, and the GL name is searched
 * last.
 */
#include "engine/app/renderer_choice.hpp"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool IsCpuRasteriser(std::string_view glRenderer) {
    std::string name = Lower(glRenderer);
    // Mesa's llvmpipe, softpipe and old swrast ("Software Rasterizer"), Google's SwiftShader.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"}) {
        // A substring is enough, so "llvmpipe (LLVM, 256 bits)" matches.
        if (name.find(cpu) != std::string::npos) return true;
    }
    return false;
}

RendererChoice ChooseWindowRenderer(std::string_view userDriver, std::string_view created, std::string_view glRenderer) {
    std::string made(created);
    if (!userDriver.empty()) return {false, made + ", as SDL_RENDER_DRIVER asks"};
    if (created == "software") return {false, "software, the only renderer SDL could make for the window"};
    if (glRenderer.empty()) return {false, made};
    if (IsCpuRasteriser(glRenderer)) {
        return {true, "software on the window's surface: " + made + " here is " + std::string(glRenderer) +
                          ", which rasterises on the CPU"};
    }
    return {false, made + " on " + std::string(glRenderer)};
}

}  // namespace engine
