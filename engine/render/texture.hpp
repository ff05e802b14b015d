#pragma once
// Textures and sprites. A sprite is a picture by name: "heroine_run_0" is
// content/art/heroine_run_0.svg. Its SVG is rasterized once per pixel size on the
// running app's renderer and kept in the cache; a missing file gives one log line
// and a magenta placeholder, never a crash.
//
// World size of a sprite: its SVG width and height divided by its pixels per unit,
// 100 unless a rule of SpriteCache::SetPixelsPerUnit says otherwise for its name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.hpp"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// A picture on the renderer. Owned by a cache; borrowed by everyone else.
class Texture {
public:
    // Rows of a picture alike in alpha: all clear, all opaque, or mixed.
    struct Band {
        enum Kind : uint8_t { kClear, kOpaque, kMixed };
        int y0, y1;  // rows [y0, y1)
        Kind kind;
    };

    Texture(SDL_Texture* sdl, int width, int height, int padding = 0, bool opaque = false,
            std::vector<Band> bands = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return sdl_; }
    int width() const { return width_; }    // full texture, padding included
    int height() const { return height_; }
    // Transparent border (pixels on each side) around the picture, used by outlines.
    int padding() const { return padding_; }
    // Every pixel fully opaque: drawn untinted, it is copied without blending.
    bool opaque() const { return opaque_; }
    // A translucent picture cut into bands of whole rows, top to bottom, when it has
    // clear or opaque bands worth drawing apart; empty otherwise.
    const std::vector<Band>& bands() const { return bands_; }

    // A texture from a surface on the running app's renderer; null without one.
    static std::unique_ptr<Texture> FromSurface(SDL_Surface* surface, int padding = 0);

private:
    SDL_Texture* sdl_;
    int width_, height_, padding_;
    bool opaque_;
    std::vector<Band> bands_;
};

// A named picture; cheap to copy, resolved through the cache when drawn.
struct Sprite {
    static constexpr float kDefaultPixelsPerUnit = 100;

    std::string name;

    Sprite() = default;
    Sprite(std::string spriteName) : name(std::move(spriteName)) {}
    Sprite(const char* spriteName) : name(spriteName) {}
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;

    // False when the file is missing or unreadable (a placeholder is drawn).
    bool exists() const;
    // Natural size of the SVG in pixels; 100 x 100 for a missing one.
    Vec2 pixelSize() const;
    // Pixel size over the pixels per unit of its name; 1 x 1 for a missing one.
    Vec2 worldSize() const;
};

class SpriteCache {
public:
    static SpriteCache& Shared();

    // Where a name is read from: "name" -> content/art/name.svg; a name ending in
    // ".svg" is a path (absolute, or relative to the content folder).
    static std::string PathOf(std::string_view name);

    struct Info {
        bool exists = false;
        Vec2 pixelSize{100, 100};
    };
    const Info& GetInfo(std::string_view name);

    // SVG pixels per world unit for sprites whose name starts with the prefix; the
    // longest matching prefix wins, "" sets the default (100). Art drawn at 256 per
    // unit: SetPixelsPerUnit("", 256); backgrounds at 128: SetPixelsPerUnit("background_", 128).
    void SetPixelsPerUnit(std::string prefix, float pixelsPerUnit);
    float PixelsPerUnitOf(std::string_view name) const;

    // The sprite rasterized for drawing at about this many pixels. A size drawn again
    // and again gets a raster of its own size (copied 1:1, which costs a fraction of a
    // scaled copy); other sizes take the next of a small set of scales, so a sprite
    // that grows or shrinks on screen reuses a few rasters instead of making one per frame.
    const Texture* ForDrawing(std::string_view name, float pixelWidth, float pixelHeight, bool outline = false,
                              bool brightOutline = false);
    // Exactly this size (keeping the SVG's aspect ratio within it).
    // brightOutline: a bright rim outside the dark one, for players who need more contrast.
    const Texture* Rasterize(std::string_view name, int pixelWidth, int pixelHeight, bool outline = false,
                             bool brightOutline = false);

    // A white disc with a soft rim (particles without a sprite).
    const Texture* SoftDot();

    size_t TextureCount() const { return textures_.size(); }
    size_t TextureBytes() const { return textureBytes_; }
    // Above this many bytes of rasters, those not drawn for a while are dropped
    // when a new one is made (a window resized again and again, zooms that settle).
    static constexpr size_t kTextureBudget = size_t{256} << 20;
    static constexpr int64_t kUnusedFrames = 600;
    void SetTextureBudget(size_t bytes) { budget_ = bytes; }
    // Draws of one size before it gets a raster of its own.
    static constexpr int kDrawsBeforeOwnSize = 3;
    // Drops every texture (the renderer is going away); info stays.
    void ReleaseTextures();
    // Forgets everything, including which sprites were reported missing (tests).
    void Reset();

private:
    // stretch: the picture fills w x h whatever its proportions (else it keeps them within).
    const Texture* Make(const std::string& key, std::string_view name, int w, int h, bool outline, bool bright,
                        bool stretch = false);
    static std::string KeyOf(std::string_view name, int w, int h, bool outline, bool bright, bool stretch = false);

    std::unordered_map<std::string, Info> info_;
    struct Kept {
        std::unique_ptr<Texture> texture;
        int64_t lastUsed = 0;
    };
    const Texture* Use(Kept& kept);
    const Texture* Keep(const std::string& key, std::unique_ptr<Texture> texture);

    std::unordered_map<std::string, Kept> textures_;
    size_t textureBytes_ = 0;
    size_t budget_ = kTextureBudget;
    std::unordered_map<std::string, int> ownSizeDraws_;
    std::unordered_set<std::string> reported_;
    std::unordered_map<std::string, float> pixelsPerUnit_;
};

// Frees every texture of the render caches (sprites, text); the App calls it
// before its renderer is destroyed.
void ReleaseRenderResources();

}  // namespace engine
