#pragma once
// Drawing on the frame: the window backend draws with SDL's renderer, the headless
// backend with the same calls in software on a surface, so both draw the same.
// Coordinates are screen pixels, origin at the top left.
#include <string>

#include "engine/core/math.hpp"

struct SDL_Renderer;

namespace engine {

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl = nullptr) : sdl_(sdl) {}
    SDL_Renderer* sdl() const { return sdl_; }
    void Attach(SDL_Renderer* sdl) { sdl_ = sdl; }
    bool valid() const { return sdl_ != nullptr; }

    Vec2 OutputSize() const;
    void Clear(Color color);
    void FillRect(const Rect& screenRect, Color color);
    void DrawLine(Vec2 a, Vec2 b, Color color);

private:
    SDL_Renderer* sdl_;
};

}  // namespace engine
