/*
 * Keeps pictures of polygons that are drawn repeatedly, so that a panel costs one texture copy
 * instead of its triangles. Draw looks the shape up, counts its draws until kDrawsBeforeKept is
 * reached, then has Fill render it in software and stores the texture. A false result means
 * nothing was drawn and the polygon is left to the caller. Pictures and counts share one State,
 * which Release empties.
 */
#include "engine/render/panel_cache.hpp"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

constexpr size_t kMaxKept = 64;
constexpr size_t kMaxCounted = 1024;
constexpr int64_t kUnusedFrames = 600;

// Compared and hashed as raw bytes, so it must have no padding: six 4-byte members make 24 bytes.
// The corners are not part of it, so they must follow from the rect and the radius alone, or a
// wrong picture would be found.
struct Key {
    float fx, fy, w, h, radius;
    uint32_t rgba;
    bool operator==(const Key& o) const { return std::memcmp(this, &o, sizeof(Key)) == 0; }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = 1469598103934665603ull;
        const auto* p = reinterpret_cast<const unsigned char*>(&k);
        for (size_t i = 0; i < sizeof(Key); ++i) h = (h ^ p[i]) * 1099511628211ull;
        return h;
    }
};

struct Kept {
    std::unique_ptr<Texture> texture;
    int64_t lastUsed = 0;
};

// A shape is counted in draws until it earns a picture, then its entry moves to kept.
struct State {
    std::unordered_map<Key, Kept, KeyHash> kept;
    std::unordered_map<Key, int, KeyHash> draws;
};

State& Shared() {
    static State state;
    return state;
}

// Does nothing below kMaxKept pictures. At the limit it first drops those not used for more than
// kUnusedFrames frames, and clears everything only if that freed no room.
void DropUnused() {
    auto& kept = Shared().kept;
    if (kept.size() < kMaxKept) return;
    int64_t now = Time::frameCount();
    std::erase_if(kept, [now](const auto& kv) { return now - kv.second.lastUsed > kUnusedFrames; });
    if (kept.size() >= kMaxKept) kept.clear();  // every one in use: start over rather than grow
}

// The polygon filled, without blending, into a clear picture whose origin is the
// rect's whole-pixel corner: the same triangles at the same fractions of a pixel
// cover the same pixels, and copying the picture blends each of them once, as the
// direct fill does.
std::unique_ptr<Texture> Fill(std::span<const Vec2> corners, Vec2 origin, int w, int h, Color color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, 0);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    if (!soft) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Color c{color.R8(), color.G8(), color.B8(), color.A8()};
    std::vector<SDL_Vertex> verts;
    // A fan around the first corner: 5 corners make 3 triangles, 9 vertices. The subtraction is
    // unsigned, so at least 3 corners are required, which Draw checks.
    verts.reserve((corners.size() - 2) * 3);
    auto vertex = [&](Vec2 p) { return SDL_Vertex{SDL_FPoint{p.x - origin.x, p.y - origin.y}, c, SDL_FPoint{0, 0}}; };
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        verts.push_back(vertex(corners[0]));
        verts.push_back(vertex(corners[i]));
        verts.push_back(vertex(corners[i + 1]));
    }
    SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(soft, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    // SDL may batch draw commands; the flush makes sure the pixels are in the surface before the
    // texture is made from it.
    SDL_RenderFlush(soft);
    SDL_DestroyRenderer(soft);
    auto texture = Texture::FromSurface(surface);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

bool PanelCache::Draw(Renderer& renderer, const Rect& r, float radius, std::span<const Vec2> corners, Color color) {
    if (!renderer.valid() || corners.size() < 3) return false;
    // Only the fraction of the position goes into the key: x = 10.25 gives origin 10 and fx 0.25,
    // so a panel moved by whole pixels finds the same picture.
    Vec2 origin{std::floor(r.x), std::floor(r.y)};
    Key key{r.x - origin.x, r.y - origin.y, r.w, r.h, radius, (uint32_t{color.R8()} << 24) | (uint32_t{color.G8()} << 16) | (uint32_t{color.B8()} << 8) | color.A8()};
    auto& state = Shared();
    auto it = state.kept.find(key);
    if (it == state.kept.end()) {
        // Clearing bounds the memory; shapes still being counted just start again from zero.
        if (state.draws.size() > kMaxCounted) state.draws.clear();  // animated panels come and go
        if (++state.draws[key] < kDrawsBeforeKept) return false;
        state.draws.erase(key);
        // The extra pixel leaves room at the far edge: fx 0.25 and a width of 20.5 give
        // ceil(20.75) + 1 = 22.
        int w = static_cast<int>(std::ceil(key.fx + r.w)) + 1, h = static_cast<int>(std::ceil(key.fy + r.h)) + 1;
        auto texture = Fill(corners, origin, w, h, color);
        // The count is already erased, so after a failure the shape has to be counted up again
        // before the next attempt.
        if (!texture) return false;
        // Must come before the new picture is added, since it may clear the whole map.
        DropUnused();
        it = state.kept.emplace(key, Kept{std::move(texture), 0}).first;
    }
    it->second.lastUsed = Time::frameCount();
    const Texture& t = *it->second.texture;
    // Drawn at the picture's own size from a whole-number origin, so it is not stretched.
    renderer.DrawTexture(t, {origin.x, origin.y, static_cast<float>(t.width()), static_cast<float>(t.height())});
    return true;
}

size_t PanelCache::Count() { return Shared().kept.size(); }

void PanelCache::Release() {
    Shared().kept.clear();
    Shared().draws.clear();
}

}  // namespace engine
