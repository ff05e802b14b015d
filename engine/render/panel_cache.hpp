#pragma once
// Rounded panels of the UI, kept as pictures. In software a filled polygon costs
// far more than a copy (each of its triangles is blended through a scratch surface),
// and a HUD draws the same panels frame after frame. A panel drawn again and again
// at the same place within a pixel, size, radius and colour is filled once into a
// texture with the same triangles, then copied.
#include <span>

#include "engine/core/math.hpp"

namespace engine {

class Renderer;

class PanelCache {
public:
    // Draws of one panel before it is kept.
    static constexpr int kDrawsBeforeKept = 3;

    // Draws the polygon (corners of the rounded rect `r`, in order) with the
    // renderer; true when it was copied from (or into) the cache, false when the
    // caller should fill it directly.
    static bool Draw(Renderer& renderer, const Rect& r, float radius, std::span<const Vec2> corners, Color color);

    static size_t Count();
    // Drops every texture (the renderer is going away).
    static void Release();
};

}  // namespace engine
