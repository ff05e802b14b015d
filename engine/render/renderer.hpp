#pragma once
// Drawing on the frame: the window backend draws with SDL's renderer, the headless
// backend with the same calls in software on a surface, so both draw the same.
// Coordinates are screen pixels, origin at the top left, y down.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_FRect;

namespace engine {

class Texture;

// How a texture or sprite is put into its screen rectangle.
struct DrawOptions {
    Color tint = Color::White();  // multiplies the picture's colour and alpha
    float angle = 0;              // degrees, clockwise on screen, about the rect's centre
    bool flipX = false;
    bool flipY = false;
    bool outline = false;         // sprites only: the variant with a dark outline
    bool brightOutline = false;   // with outline: a bright rim around the dark one
};

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl = nullptr) : sdl_(sdl) {}

    // The running app's renderer, or null between apps. The app sets it; cameras,
    // canvases and textures read the screen through it without knowing the app.
    static Renderer* Current() { return current_; }
    static void SetCurrent(Renderer* renderer) { current_ = renderer; }
    SDL_Renderer* sdl() const { return sdl_; }
    void Attach(SDL_Renderer* sdl) { sdl_ = sdl; }
    bool valid() const { return sdl_ != nullptr; }
    // The pixel format of the frame when it is drawn in software (0 when unknown or
    // drawn by a GPU): opaque pictures are kept in it, so they are copied as they are.
    uint32_t frameFormat() const { return frameFormat_; }
    void SetFrameFormat(uint32_t format) { frameFormat_ = format; }

    Vec2 OutputSize() const;
    void Clear(Color color);
    void FillRect(const Rect& screenRect, Color color);
    void DrawRect(const Rect& screenRect, Color color, float thickness = 1);
    void DrawLine(Vec2 a, Vec2 b, Color color);
    // A line of any width, drawn as a quad.
    void DrawLine(Vec2 a, Vec2 b, Color color, float thickness);
    // Filled convex polygon (a quad is four corners in order).
    void FillPolygon(std::span<const Vec2> corners, Color color);
    void FillQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);
    // Panels of the UI; radius in pixels, clamped to half the shorter side.
    void FillRoundedRect(const Rect& screenRect, float radius, Color color);
    void DrawRoundedRect(const Rect& screenRect, float radius, Color color, float thickness = 1);
    void FillCircle(Vec2 centre, float radius, Color color);

    // A texture stretched into the rect (the rect is the picture without any
    // outline padding the texture may carry).
    void DrawTexture(const Texture& texture, const Rect& screenRect, const DrawOptions& options = {});
    // A sprite by name ("heroine_run_0"), rasterized once at about the rect's size.
    void DrawSprite(std::string_view spriteName, const Rect& screenRect, const DrawOptions& options = {});

    // Drawing outside the clip rect is dropped (scroll views); the clip does not nest.
    void SetClip(const Rect& screenRect);
    void ClearClip();

    // The colour of one pixel of what has been drawn so far (tests, screenshots).
    Color ReadPixel(int x, int y) const;

private:
    // A 1:1 untinted copy of a texture with bands, band by band.
    void CopyInBands(const Texture& texture, const SDL_FRect& at);

    SDL_Renderer* sdl_;
    uint32_t frameFormat_ = 0;
    static inline Renderer* current_ = nullptr;
};

}  // namespace engine
