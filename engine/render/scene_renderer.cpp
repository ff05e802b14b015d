/*
 * A frame is put together in three layers: the world as seen by each active camera, then the
 * immediate draws, then the overlays. For each camera the enabled sprites and emitters are
 * gathered into one list, sorted and drawn back to front, with those outside the screen skipped.
 * Overlays live in a static list kept sorted by order and are known to callers by id. The draw
 * count is shared state that restarts with each DrawWorld.
 */
#include "engine/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/immediate_draw.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {

struct OverlayEntry {
    int id;
    int order;
    SceneRendering::Overlay draw;
};
std::vector<OverlayEntry>& Overlays() {
    static std::vector<OverlayEntry> overlays;
    return overlays;
}
// Ids count up and are not handed out again, so an old id cannot remove a newer overlay.
int nextOverlayId = 1;
int drawnLastWorld = 0;

// One of the two pointers is set and the other is null. An emitter is a single item, so its
// particles are sorted as a group and nothing is drawn between them.
struct Item {
    int order;
    float z;
    uint64_t serial;
    const SpriteRenderer* sprite;
    const ParticleEmitter* particles;
};

bool Visible(const GameObject& o, uint32_t mask) {
    int layer = o.layer();
    // Layers outside 0 to 31 have no bit in the mask and count as visible; testing them first also
    // keeps the shift in range. Layer 5 tests bit value 32.
    return layer < 0 || layer > 31 || (mask & (1u << layer)) != 0;
}

bool OffScreen(Vec2 centre, float halfExtent, Vec2 screen) {
    return centre.x + halfExtent < 0 || centre.y + halfExtent < 0 || centre.x - halfExtent > screen.x ||
           centre.y - halfExtent > screen.y;
}

void DrawSpriteRenderer(Renderer& r, const SpriteRenderer& s, const Camera& cam, Vec2 screen, float ppu) {
    if (s.sprite.empty() || s.color.a <= 0) return;
    const Transform& t = s.transform();
    Vec3 scale = t.lossyScale();
    Vec2 size = s.drawSize();
    float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    if (w <= 0 || h <= 0) return;
    Quat rot = t.rotation();
    float degrees = rot.ZDegrees();
    // The pivot sits on the transform; the picture's centre is offset from it.
    Vec3 centreOffset{(0.5f - s.pivot.x) * w * (scale.x < 0 ? -1.0f : 1.0f),
                      (0.5f - s.pivot.y) * h * (scale.y < 0 ? -1.0f : 1.0f), 0};
    // Turning the offset along with the object makes the sprite rotate about its pivot. With pivot
    // (0.5, 0) and a height of 2, the unrotated centre lies 1 unit above the transform.
    Vec3 centre = t.position() + rot.Rotate(centreOffset);
    Vec2 c = cam.WorldToScreen(centre, screen);
    float pw = w * ppu, ph = h * ppu;
    // Half the diagonal covers the picture at any angle: 30 by 40 pixels gives 25.
    if (OffScreen(c, 0.5f * std::sqrt(pw * pw + ph * ph), screen)) return;
    ++drawnLastWorld;
    DrawOptions o;
    o.tint = s.color;
    o.angle = -degrees;  // world turns counter-clockwise, the screen's y points down
    // A negative scale mirrors too, so together with flipX the two cancel out.
    o.flipX = s.flipX != (scale.x < 0);
    o.flipY = s.flipY != (scale.y < 0);
    o.outline = s.outline;
    o.brightOutline = s.brightOutline;
    r.DrawSprite(s.sprite.name, {c.x - pw / 2, c.y - ph / 2, pw, ph}, o);
}

void DrawParticles(Renderer& r, const ParticleEmitter& e, const Camera& cam, Vec2 screen, float ppu) {
    // Looked up once per emitter, as all its particles share the picture.
    const Texture* dot = e.sprite.empty() ? SpriteCache::Shared().SoftDot() : nullptr;
    for (const Particle& p : e.particles()) {
        Color color = e.ColorOf(p);
        float size = e.SizeOf(p) * ppu;
        if (color.a <= 0 || size <= 0) continue;
        Vec2 c = cam.WorldToScreen(e.WorldPositionOf(p), screen);
        // The full size is used as half extent, which is more than the half diagonal of about 0.71
        // times the size, so a turned particle at the edge is kept.
        if (OffScreen(c, size, screen)) continue;
        ++drawnLastWorld;
        Rect dst{c.x - size / 2, c.y - size / 2, size, size};
        DrawOptions o{.tint = color, .angle = -p.rotation};
        if (dot) {
            r.DrawTexture(*dot, dst, o);
        } else {
            r.DrawSprite(e.sprite.name, dst, o);
        }
    }
}

}  // namespace

void SceneRendering::DrawWorld(Renderer& r, const Camera& cam) {
    // With several cameras, lastDrawCount therefore tells the count of the last one drawn.
    drawnLastWorld = 0;
    Vec2 screen = r.OutputSize();
    float ppu = cam.PixelsPerUnit(screen);
    std::vector<Item> items;
    items.reserve(SpriteRenderer::Enabled().size() + ParticleEmitter::Enabled().size());
    for (const SpriteRenderer* s : SpriteRenderer::Enabled()) {
        if (!s->isActiveAndEnabled() || !Visible(s->gameObject(), cam.cullingMask)) continue;
        items.push_back({s->sortingOrder, s->transform().position().z, s->serial(), s, nullptr});
    }
    for (const ParticleEmitter* e : ParticleEmitter::Enabled()) {
        if (e->particleCount() == 0 || !e->isActiveAndEnabled() || !Visible(e->gameObject(), cam.cullingMask)) continue;
        items.push_back({e->sortingOrder, e->transform().position().z, e->serial(), nullptr, e});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther from the camera first
        // std::sort does not keep the order of equal items, so the serial settles ties and
        // overlapping pictures do not swap between frames. If a sprite and an emitter share a
        // serial, the sprite goes first.
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.sprite != nullptr && b.sprite == nullptr;
    });
    for (const Item& it : items) {
        if (it.sprite) DrawSpriteRenderer(r, *it.sprite, cam, screen, ppu);
        if (it.particles) DrawParticles(r, *it.particles, cam, screen, ppu);
    }
}

bool SceneRendering::FirstCameraClears() {
    auto cameras = Camera::AllActive();
    return !cameras.empty() && cameras[0]->clearBackground;
}

void SceneRendering::DrawScenes(Renderer& r) {
    for (Camera* cam : Camera::AllActive()) {
        // The clear covers the whole target, so a later camera that clears wipes what earlier ones
        // drew.
        if (cam->clearBackground) r.Clear(cam->backgroundColor);
        DrawWorld(r, *cam);
    }
    ImmediateDraw::Flush(r, Camera::Main());
    // By id: an overlay may add or remove overlays while it draws.
    std::vector<int> ids;
    for (auto& o : Overlays()) ids.push_back(o.id);
    for (int id : ids) {
        auto& list = Overlays();
        auto it = std::find_if(list.begin(), list.end(), [id](const OverlayEntry& e) { return e.id == id; });
        // An overlay removed by an earlier one in this pass is skipped, and one added during the
        // pass waits for the next frame.
        if (it == list.end() || !it->draw) continue;
        // The function is copied because the overlay may change the list while it runs, which
        // could move or destroy the stored one.
        Overlay draw = it->draw;
        draw(r);
    }
}

int SceneRendering::AddOverlay(int order, Overlay overlay) {
    auto& list = Overlays();
    int id = nextOverlayId++;
    // An equal order goes after those already there: into orders 0, 5, 5 a new 5 is placed last
    // and a 3 second.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    list.insert(at, OverlayEntry{id, order, std::move(overlay)});
    return id;
}

void SceneRendering::RemoveOverlay(int id) {
    // An unknown or already removed id changes nothing.
    std::erase_if(Overlays(), [id](const OverlayEntry& e) { return e.id == id; });
}

size_t SceneRendering::OverlayCount() { return Overlays().size(); }

int SceneRendering::lastDrawCount() { return drawnLastWorld; }

}  // namespace engine
