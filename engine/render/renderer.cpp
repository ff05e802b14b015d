#include "engine/render/renderer.hpp"

#include <SDL.h>

namespace engine {

Vec2 Renderer::OutputSize() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::Clear(Color c) {
    if (!sdl_) return;
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderClear(sdl_);
}

void Renderer::FillRect(const Rect& r, Color c) {
    if (!sdl_) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_FRect fr{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(sdl_, &fr);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color c) {
    if (!sdl_) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderDrawLineF(sdl_, a.x, a.y, b.x, b.y);
}

}  // namespace engine
