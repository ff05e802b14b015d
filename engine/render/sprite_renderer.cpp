/*
 * Keeps the process-wide list of enabled sprite renderers and works out how large a picture is and
 * which world-space box it covers. OnEnable puts the object on the list, and OnDisable or the
 * destructor takes it off, so the raw pointers Enabled() hands out are not owned by the list.
 * bounds() builds on drawSize(), which prefers an explicit size over the sprite's own.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
std::vector<SpriteRenderer*>& List() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
uint64_t nextSpriteSerial = 1;
}  // namespace

// serial_ is left out, so a copy starts at 0 and gets its own number at its first enable.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Behaviour<SpriteRenderer>(o),
      ColorTarget(o),
      sprite(o.sprite),
      color(o.color),
      sortingOrder(o.sortingOrder),
      flipX(o.flipX),
      flipY(o.flipY),
      size(o.size),
      pivot(o.pivot),
      outline(o.outline),
      brightOutline(o.brightOutline) {}

SpriteRenderer::~SpriteRenderer() { std::erase(List(), this); }

const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() { return List(); }

void SpriteRenderer::OnEnable() {
    // The serial is given at first enable, so clones made later draw over older ones.
    if (serial_ == 0) serial_ = nextSpriteSerial++;
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void SpriteRenderer::OnDisable() { std::erase(List(), this); }

Vec2 SpriteRenderer::drawSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (sprite.empty()) return {0, 0};
    return sprite.worldSize();
}

Rect SpriteRenderer::bounds() const {
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    Vec2 s = drawSize();
    // Sizes stay positive; a negative scale only moves the centre to the pivot's other side.
    // Unrotated, with pivot (0, 0), w = 2 and a negative x scale, it lies 1 to the left.
    float w = s.x * std::fabs(scale.x), h = s.y * std::fabs(scale.y);
    Vec3 p = t.position();
    Quat rot = t.rotation();
    // The picture's centre relative to the pivot, then its rotated corners.
    Vec3 centreOffset{(0.5f - pivot.x) * w * (scale.x < 0 ? -1.0f : 1.0f),
                      (0.5f - pivot.y) * h * (scale.y < 0 ? -1.0f : 1.0f), 0};
    Vec3 c = p + rot.Rotate(centreOffset);
    float minX = c.x, maxX = c.x, minY = c.y, maxY = c.y;
    for (float sx : {-0.5f, 0.5f}) {
        for (float sy : {-0.5f, 0.5f}) {
            Vec3 q = c + rot.Rotate(Vec3{sx * w, sy * h, 0});
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
