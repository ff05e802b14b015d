/*
 * Shapes, textures and sprites are turned into SDL render calls here, and without an attached SDL
 * renderer nothing is drawn. Outlined shapes become point lists that end up as triangles in
 * SDL_RenderGeometry, with filled rounded panels offered to PanelCache first. Sprites are looked
 * up in SpriteCache and go through DrawTexture, which picks the cheapest way that fits: band copy,
 * 1:1 copy, scaled copy or textured quad. Blend mode and modulation are state kept by SDL between
 * calls, so each draw sets what it needs before drawing.
 */
#include "engine/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/panel_cache.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

SDL_Color ToSdl(Color c) { return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()}; }

// Texture coordinates stay at zero because these vertices are used for untextured shapes.
SDL_Vertex Vertex(Vec2 p, SDL_Color c) { return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}}; }

// Corner arcs of a rounded rect, clockwise from the top-left corner's start.
std::vector<Vec2> RoundedOutline(const Rect& r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    // The segment count follows the radius: 10 gives 5 segments, so 6 points per corner and 24 in
    // all. Small arcs get at least 2 segments and large ones at most 12.
    int segments = std::clamp(static_cast<int>(radius / 2), 2, 12);
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    const float pi = 3.14159265f;
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, angle pi is the left side and growing angles run clockwise, so
        // corner 0 goes from the left edge up to the top edge.
        float start = pi + corner * pi / 2;
        for (int i = 0; i <= segments; ++i) {
            float a = start + (pi / 2) * static_cast<float>(i) / static_cast<float>(segments);
            pts.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    }
    return pts;
}

}  // namespace

Vec2 Renderer::OutputSize() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::Clear(Color c) {
    if (!sdl_) return;
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    // SDL clears the whole target here, whatever clip rect is set.
    SDL_RenderClear(sdl_);
}

void Renderer::FillRect(const Rect& r, Color c) {
    if (!sdl_) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_FRect fr{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(sdl_, &fr);
}

void Renderer::DrawRect(const Rect& r, Color c, float t) {
    t = std::max(t, 1.0f);
    FillRect({r.x, r.y, r.w, t}, c);
    FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    // The sides leave out the rows already covered by the top and bottom bars, so a translucent
    // colour is not blended twice in the corners. A 10 by 10 rect with t 2 gets sides 6 high.
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color c) {
    if (!sdl_) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderDrawLineF(sdl_, a.x, a.y, b.x, b.y);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color c, float thickness) {
    Vec2 d = b - a;
    float len = d.Length();
    // A zero-length line has no direction, and the division by len below would fail.
    if (thickness <= 1.0f || len <= 0) {
        DrawLine(a, b, c);
        return;
    }
    // This is the line's normal scaled to half the thickness: from (0,0) to (10,0) with thickness
    // 4 it is (0,2), so the quad reaches 2 pixels to either side.
    Vec2 n = Vec2{-d.y, d.x} * (thickness / 2 / len);
    FillQuad(a + n, b + n, b - n, a - n, c);
}

void Renderer::FillPolygon(std::span<const Vec2> pts, Color c) {
    if (!sdl_ || pts.size() < 3) return;
    SDL_Color col = ToSdl(c);
    std::vector<SDL_Vertex> verts;
    verts.reserve((pts.size() - 2) * 3);
    // The triangles fan out from the first corner, which covers the shape correctly only if it is
    // convex. Four corners give (0,1,2) and (0,2,3), and n corners give n - 2 triangles.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        verts.push_back(Vertex(pts[0], col));
        verts.push_back(Vertex(pts[i], col));
        verts.push_back(Vertex(pts[i + 1], col));
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void Renderer::FillQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    const Vec2 pts[4] = {a, b, c, d};
    FillPolygon(pts, color);
}

void Renderer::FillRoundedRect(const Rect& r, float radius, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    // Below half a pixel the rounding would hardly show, so the cheaper plain rect is used.
    if (radius < 0.5f) {
        FillRect(r, c);
        return;
    }
    auto pts = RoundedOutline(r, radius);
    // The cache gets the same corners that are filled here when it declines, so both ways cover
    // the same shape.
    if (!PanelCache::Draw(*this, r, radius, pts, c)) FillPolygon(pts, c);
}

void Renderer::DrawRoundedRect(const Rect& r, float radius, Color c, float thickness) {
    if (!sdl_ || r.w <= 0 || r.h <= 0) return;
    thickness = std::clamp(thickness, 1.0f, std::min(r.w, r.h) / 2);
    auto outer = RoundedOutline(r, radius);
    auto inner = RoundedOutline({r.x + thickness, r.y + thickness, r.w - 2 * thickness, r.h - 2 * thickness},
                                std::max(radius - thickness, 0.0f));
    // Both outlines have the same number of points when the radius allows it;
    // otherwise fall back to a plain ring of rects.
    if (outer.size() != inner.size()) {
        // Radius 11 with thickness 1 gives 24 points on both outlines, but radius 10 gives 24
        // outside and 20 inside, so that frame is drawn here with square corners.
        DrawRect(r, c, thickness);
        return;
    }
    SDL_Color col = ToSdl(c);
    std::vector<SDL_Vertex> verts;
    for (size_t i = 0; i < outer.size(); ++i) {
        // The index wraps so that the last pair of points joins the first and closes the ring.
        // Each step adds two triangles between the outlines.
        size_t j = (i + 1) % outer.size();
        for (Vec2 p : {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]}) verts.push_back(Vertex(p, col));
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void Renderer::FillCircle(Vec2 centre, float radius, Color c) {
    if (radius <= 0) return;
    // One segment per pixel of radius, from 12 up to 64. The point at the full turn is left out,
    // since the polygon closes by itself.
    int segments = std::clamp(static_cast<int>(radius), 12, 64);
    std::vector<Vec2> pts;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    FillPolygon(pts, c);
}

void Renderer::DrawTexture(const Texture& t, const Rect& r, const DrawOptions& o) {
    if (!sdl_ || !t.sdl() || o.tint.a <= 0) return;
    Rect dst = r;
    if (t.padding() > 0) {
        // The rect covers the picture; the padding around it grows in proportion.
        float inner = static_cast<float>(t.width() - 2 * t.padding());
        float innerH = static_cast<float>(t.height() - 2 * t.padding());
        // For a texture 20 wide with padding 2 the picture is 16 wide; in a rect 32 wide each
        // texel covers 2 pixels, so 4 are added on each side and the copy is 40 wide.
        float px = inner > 0 ? r.w / inner * t.padding() : 0;
        float py = innerH > 0 ? r.h / innerH * t.padding() : 0;
        dst = {r.x - px, r.y - py, r.w + 2 * px, r.h + 2 * py};
    }
    // An opaque picture at full alpha covers what is under it: no blending needed.
    SDL_SetTextureBlendMode(t.sdl(), t.opaque() && o.tint.A8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (o.angle == 0 && !o.flipX && !o.flipY) {
        // Modulation stays on the texture, which other draws may share, so it is set even for a
        // white tint.
        SDL_SetTextureColorMod(t.sdl(), o.tint.R8(), o.tint.G8(), o.tint.B8());
        SDL_SetTextureAlphaMod(t.sdl(), o.tint.A8());
        float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
        SDL_FRect fr;
        if (std::fabs(dst.w - tw) < 1 && std::fabs(dst.h - th) < 1) {
            // A raster of the rect's own size (rounded up) is copied 1:1, centred: a
            // scaled copy costs several times more. Pieces that meet overlap by at most a pixel.
            fr = {std::round(dst.x + (dst.w - tw) / 2), std::round(dst.y + (dst.h - th) / 2), tw, th};
            // Bands pay off only in a software frame, and only untinted: opaque rows are copied
            // without blending, so a lower alpha would be lost.
            if (!t.bands().empty() && frameFormat_ != 0 && o.tint.R8() == 255 && o.tint.G8() == 255 &&
                o.tint.B8() == 255 && o.tint.A8() == 255) {
                CopyInBands(t, fr);
                return;
            }
        } else {
            // Each edge to its nearest pixel: SDL would cut the position and the size apart,
            // and pieces that meet at a fraction of a pixel would leave a one-pixel gap.
            float x0 = std::round(dst.x), y0 = std::round(dst.y);
            // Rounding edges instead of sizes makes neighbours agree: a piece from 10.4 with width
            // 5.2 ends at 15.6, drawn as 10 to 16, and the next piece starting at 15.6 also begins
            // at 16.
            float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
            fr = {x0, y0, x1 - x0, y1 - y0};
        }
        SDL_RenderCopyF(sdl_, t.sdl(), nullptr, &fr);
        return;
    }
    // Turned or mirrored: a textured quad. The software renderer draws it directly,
    // where a rotated copy would first build a rotated surface per call.
    SDL_SetTextureColorMod(t.sdl(), 255, 255, 255);
    // The tint travels in the vertex colours on this path, so the texture's own modulation goes
    // back to neutral.
    SDL_SetTextureAlphaMod(t.sdl(), 255);
    float rad = o.angle * kDegToRad;
    float c = std::cos(rad), s = std::sin(rad);
    Vec2 centre{dst.x + dst.w / 2, dst.y + dst.h / 2};
    // Mirroring swaps the texture coordinates and leaves the corners in place, so it happens
    // before the turn.
    float u0 = o.flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = o.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    const float corners[4][4] = {{-0.5f, -0.5f, u0, v0}, {0.5f, -0.5f, u1, v0}, {0.5f, 0.5f, u1, v1}, {-0.5f, 0.5f, u0, v1}};
    SDL_Color col = ToSdl(o.tint);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0] * dst.w, y = corners[i][1] * dst.h;
        // Clockwise on screen, as SDL turns a copy.
        v[i] = SDL_Vertex{SDL_FPoint{centre.x + x * c - y * s, centre.y + x * s + y * c}, col,
                          SDL_FPoint{corners[i][2], corners[i][3]}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, t.sdl(), v, 4, indices, 6);
}

void Renderer::CopyInBands(const Texture& t, const SDL_FRect& at) {
    // The software renderer blends pixel by pixel; rows that are all opaque are the
    // same copied straight, and rows that are all clear change nothing.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    // Under a render scale the copy is no longer pixel for pixel, so the texture goes out whole
    // with the blend mode DrawTexture has set.
    if (sx != 1 || sy != 1) {
        SDL_RenderCopyF(sdl_, t.sdl(), nullptr, &at);
        return;
    }
    for (const Texture::Band& b : t.bands()) {
        if (b.kind == Texture::Band::kClear) continue;
        // The mode of the last band stays on the texture; DrawTexture sets it anew on its next
        // call.
        SDL_SetTextureBlendMode(t.sdl(), b.kind == Texture::Band::kOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // y1 is exclusive: a band from 3 to 10 copies 7 rows, placed 3 pixels below the top of the
        // target.
        SDL_Rect from{0, b.y0, t.width(), b.y1 - b.y0};
        SDL_FRect to{at.x, at.y + static_cast<float>(b.y0), at.w, static_cast<float>(b.y1 - b.y0)};
        SDL_RenderCopyF(sdl_, t.sdl(), &from, &to);
    }
}

void Renderer::DrawSprite(std::string_view name, const Rect& r, const DrawOptions& o) {
    if (!sdl_ || name.empty()) return;
    // The rect's size is part of the lookup, and a null result draws nothing.
    if (const Texture* t = SpriteCache::Shared().ForDrawing(name, r.w, r.h, o.outline, o.brightOutline)) DrawTexture(*t, r, o);
}

void Renderer::SetClip(const Rect& r) {
    if (!sdl_) return;
    // A new clip replaces the former one, so leaving an inner area means setting the outer clip
    // again. Negative sizes become 0.
    SDL_Rect clip{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  std::max(0, static_cast<int>(std::ceil(r.w))), std::max(0, static_cast<int>(std::ceil(r.h)))};
    SDL_RenderSetClipRect(sdl_, &clip);
}

void Renderer::ClearClip() {
    if (sdl_) SDL_RenderSetClipRect(sdl_, nullptr);
}

Color Renderer::ReadPixel(int x, int y) const {
    if (!sdl_) return Color::Clear();
    uint32_t pixel = 0;
    SDL_Rect one{x, y, 1, 1};
    // The 4 is the row pitch in bytes for one pixel. A failed read returns the clear colour, which
    // a caller cannot tell from a pixel that is clear.
    if (SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return Color::Clear();
    // The format is a packed 32-bit value with alpha in the top byte, so 0x80FF0000 reads as red
    // 255 with alpha 128 on any byte order.
    return Color::FromRGBA8(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                            static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 24));
}

}  // namespace engine
