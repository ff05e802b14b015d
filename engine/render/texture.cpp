/*
 * Rasterizes SVG sprites to textures near the pixel sizes they are drawn at and keeps them in a
 * shared cache with a byte budget. ForDrawing chooses between a raster of the exact size and a
 * stepped one that nearby sizes share; both end in Make, which reads the SVG, adds rims, uploads
 * through Texture::FromSurface and stores through Keep. GetInfo remembers each name's natural
 * size, from which world sizes and raster scales follow. The cache owns its textures, so a pointer
 * lasts until eviction, replacement or release. Uploading needs a valid current Renderer.
 */
#include "engine/render/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/panel_cache.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text.hpp"

namespace engine {
namespace {

constexpr int kMaxRaster = 4096;
const Color kOutlineColor = Color::FromRGBA8(34, 24, 38);

// One attribute's value from the root <svg ...> tag, or empty.
std::string SvgAttribute(const std::string& tag, const char* name) {
    size_t at = 0;
    std::string key = std::string(name) + "=";
    while ((at = tag.find(key, at)) != std::string::npos) {
        // The name must start a word, so a search for width passes over stroke-width.
        bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t q = at + key.size();
        if (wordStart && q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
            size_t end = tag.find(tag[q], q + 1);
            if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
        }
        // Searching on from behind the '=' always moves past this match, so the loop ends.
        at = q;
    }
    return {};
}

// Natural size from width/height, else from the viewBox; zero when neither is usable
// (percent sizes, for instance).
Vec2 SvgNaturalSize(const std::string& svg) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return {};
    size_t close = svg.find('>', open);
    std::string tag = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto number = [](const std::string& s, float& out) {
        if (s.empty() || s.find('%') != std::string::npos) return false;
        char* end = nullptr;
        // Reading stops at the unit, which is dropped: "64px" gives 64.
        out = std::strtof(s.c_str(), &end);
        return end != s.c_str() && out > 0;
    };
    float w = 0, h = 0;
    if (number(SvgAttribute(tag, "width"), w) && number(SvgAttribute(tag, "height"), h)) return {w, h};
    std::string box = SvgAttribute(tag, "viewBox");
    float v[4] = {0, 0, 0, 0};
    const char* p = box.c_str();
    // Four numbers split by spaces or commas: "0 0 64,32" gives 64 x 32. The first two are the
    // origin and play no part in the size, but must be readable.
    for (float& f : v) {
        char* end = nullptr;
        f = std::strtof(p, &end);
        if (end == p) return {};
        p = end;
        while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
    }
    if (v[2] > 0 && v[3] > 0) return {v[2], v[3]};
    return {};
}

// The SVG with its root tag saying it fills w x h without keeping its proportions.
std::string Stretched(const std::string& svg, int w, int h, Vec2 natural) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return svg;
    size_t close = svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open, close - open);
    bool hasViewBox = !SvgAttribute(tag, "viewBox").empty();
    // The root's own values go before the new ones are added, since XML does not allow an
    // attribute twice. Matches inside longer names are passed over, as in SvgAttribute.
    for (const char* name : {"width", "height", "preserveAspectRatio"}) {
        std::string key = std::string(name) + "=";
        for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t q = at + key.size();
            if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
            size_t end = tag.find(tag[q], q + 1);
            // An unclosed quote leaves no clear end to cut at, so the text goes back unchanged.
            if (end == std::string::npos) return svg;
            tag.erase(at, end + 1 - at);
            break;
        }
    }
    if (tag.ends_with("/")) tag.pop_back();  // a self-closing root has nothing to draw anyway
    tag += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" preserveAspectRatio=\"none\"";
    // Without a viewBox the new size would change only the canvas, not the drawing's coordinates;
    // the natural size given here ties the two together.
    if (!hasViewBox) {
        tag += " viewBox=\"0 0 " + std::to_string(natural.x) + " " + std::to_string(natural.y) + "\"";
    }
    return svg.substr(0, open) + tag + svg.substr(close);
}

// A solid magenta surface that the caller must free; null when SDL cannot create it.
SDL_Surface* Placeholder(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    return s;
}

// The picture on a larger canvas with a dark rim around its opaque parts.
SDL_Surface* WithOutline(SDL_Surface* src, int pad, Color colour = kOutlineColor) {
    // The canvas grows on both sides: 100 x 50 with pad 4 becomes 108 x 58. The caller keeps src
    // and owns the result.
    int w = src->w + 2 * pad, h = src->h + 2 * pad;
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 0), next(alpha.size());
    SDL_LockSurface(src);
    for (int y = 0; y < src->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        // Alpha is read from the top byte, so src must be ARGB8888, which Make ensures. The mask
        // is shifted by pad to leave room for the rim.
        for (int x = 0; x < src->w; ++x) alpha[(y + pad) * w + x + pad] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(src);
    // Grow the mask one pixel per pass, alternating a cross and a square, which
    // rounds the rim roughly like a disc.
    for (int pass = 0; pass < pad; ++pass) {
        // Even passes take the four direct neighbours, odd ones all eight.
        bool square = pass % 2 == 1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t m = alpha[y * w + x];
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (!square && dx != 0 && dy != 0) continue;
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        // Taking the largest alpha, not a yes or no, keeps soft edges soft as the
                        // mask grows.
                        m = std::max(m, alpha[ny * w + nx]);
                    }
                }
                // Results go to a second buffer; written in place, a pass would read its own
                // output and spread the mask by more than one pixel.
                next[y * w + x] = m;
            }
        }
        alpha.swap(next);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    uint32_t rgb = (uint32_t{colour.R8()} << 16) | (uint32_t{colour.G8()} << 8) | colour.B8();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) row[x] = (uint32_t{alpha[y * w + x]} << 24) | rgb;
    }
    SDL_UnlockSurface(out);
    // With blending, the picture's half-clear edge pixels mix with the rim beneath; a plain copy
    // would overwrite it with their own alpha.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect at{pad, pad, src->w, src->h};
    SDL_BlitSurface(src, nullptr, out, &at);
    return out;
}

// True when the surface is 32-bit with an alpha channel and every pixel's alpha is 255.
bool Opaque(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
    bool opaque = true;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Bands shorter than this are drawn with their neighbours: each band is a copy of its own.
constexpr int kMinBandRows = 4;
// A surface broken into more bands than this gets none at all.
constexpr size_t kMaxBands = 12;

// The surface's rows grouped into clear, opaque and mixed bands; empty when it would
// be a single band (nothing to gain) or the surface has no alpha.
std::vector<Texture::Band> Bands(SDL_Surface* s) {
    std::vector<Texture::Band> bands;
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0 || s->h == 0) return bands;
    const uint32_t amask = s->format->Amask;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        bool allClear = true, allOpaque = true;
        // Stops early once the row is known to be mixed.
        for (int x = 0; x < s->w && (allClear || allOpaque); ++x) {
            uint32_t a = row[x] & amask;
            allClear = allClear && a == 0;
            allOpaque = allOpaque && a == amask;
        }
        auto kind = allOpaque ? Texture::Band::kOpaque : allClear ? Texture::Band::kClear : Texture::Band::kMixed;
        if (!bands.empty() && bands.back().kind == kind) {
            // y1 is exclusive: a band covers the rows from y0 up to y1 - 1.
            bands.back().y1 = y + 1;
        } else {
            bands.push_back({y, y + 1, kind});
        }
    }
    SDL_UnlockSurface(s);
    // Short clear or opaque bands go with the mixed ones; then neighbours of a kind join.
    for (auto& b : bands) {
        if (b.y1 - b.y0 < kMinBandRows) b.kind = Texture::Band::kMixed;
    }
    // For 10 clear, 3 opaque and 28 mixed rows, the 3 have just turned mixed, and joining leaves
    // two bands: rows 0 to 9 and 10 to 40.
    std::vector<Texture::Band> joined;
    for (const auto& b : bands) {
        if (!joined.empty() && joined.back().kind == b.kind) {
            joined.back().y1 = b.y1;
        } else {
            joined.push_back(b);
        }
    }
    if (joined.size() < 2 || joined.size() > kMaxBands) joined.clear();
    joined.shrink_to_fit();
    return joined;
}

}  // namespace

// Takes over the SDL texture, which the destructor destroys.
Texture::Texture(SDL_Texture* sdl, int width, int height, int padding, bool opaque, std::vector<Band> bands)
    : sdl_(sdl), width_(width), height_(height), padding_(padding), opaque_(opaque), bands_(std::move(bands)) {}

Texture::~Texture() {
    if (sdl_) SDL_DestroyTexture(sdl_);
}

// The surface stays the caller's to free. Null without a surface or a valid current renderer, so
// textures can be made only while one exists.
std::unique_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, int padding) {
    Renderer* renderer = Renderer::Current();
    if (!surface || !renderer || !renderer->valid()) return nullptr;
    bool opaque = Opaque(surface);
    // An opaque picture in the software frame's own format (a window's is without
    // alpha) is copied row by row, not converted pixel by pixel on every draw.
    SDL_Surface* converted = nullptr;
    uint32_t frame = renderer->frameFormat();
    if (opaque && frame != 0 && frame != surface->format->format && SDL_BYTESPERPIXEL(frame) == 4) {
        // If the conversion fails, converted stays null and the surface itself is uploaded.
        converted = SDL_ConvertSurfaceFormat(surface, frame, 0);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer->sdl(), converted ? converted : surface);
    if (converted) SDL_FreeSurface(converted);
    if (!t) {
        Log::Error(std::string("Texture:: Cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // An opaque picture needs no bands, so its rows are not scanned a second time.
    return std::make_unique<Texture>(t, surface->w, surface->h, padding, opaque,
                                     opaque ? std::vector<Band>{} : Bands(surface));
}

bool Sprite::exists() const { return !name.empty() && SpriteCache::Shared().GetInfo(name).exists; }
Vec2 Sprite::pixelSize() const { return SpriteCache::Shared().GetInfo(name).pixelSize; }
Vec2 Sprite::worldSize() const {
    auto& cache = SpriteCache::Shared();
    // A placeholder is one unit square, whatever the art's scale.
    if (!cache.GetInfo(name).exists) return {1, 1};
    // A picture 200 pixels wide at 100 pixels per unit is 2 units wide.
    return cache.GetInfo(name).pixelSize / cache.PixelsPerUnitOf(name);
}

// Zero and negative values are ignored, since worldSize divides by the result.
void SpriteCache::SetPixelsPerUnit(std::string prefix, float ppu) {
    if (ppu > 0) pixelsPerUnit_[std::move(prefix)] = ppu;
}

// The longest matching prefix wins: with "a" and "a/b" set, "a/b/c" takes the value of "a/b". The
// found flag lets an empty prefix count too, as a default for names nothing longer matches.
float SpriteCache::PixelsPerUnitOf(std::string_view name) const {
    float ppu = Sprite::kDefaultPixelsPerUnit;
    size_t best = 0;
    bool found = false;
    for (auto& [prefix, value] : pixelsPerUnit_) {
        if (name.substr(0, prefix.size()) != prefix) continue;
        if (!found || prefix.size() > best) {
            best = prefix.size();
            ppu = value;
            found = true;
        }
    }
    return ppu;
}

SpriteCache& SpriteCache::Shared() {
    static SpriteCache cache;
    return cache;
}

// A name ending in .svg is a path, used as it stands when absolute and otherwise looked up in the
// content folder. Any other name means a file under art: "hero" becomes art/hero.svg.
std::string SpriteCache::PathOf(std::string_view name) {
    std::string n(name);
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".svg") == 0) {
        return n.front() == '/' ? n : Files::ContentPath(n);
    }
    return Files::ContentPath("art/" + n + ".svg");
}

// Failures are remembered as well as sizes, so a file that appears or changes later goes unnoticed
// until Reset clears info_.
const SpriteCache::Info& SpriteCache::GetInfo(std::string_view name) {
    std::string key(name);
    auto it = info_.find(key);
    if (it != info_.end()) return it->second;
    Info info;
    std::string path = PathOf(name);
    auto text = name.empty() ? std::nullopt : Files::ReadText(path);
    if (text) {
        Vec2 size = SvgNaturalSize(*text);
        if (size.x <= 0 || size.y <= 0) {
            // No usable size in the tag: let the rasterizer tell.
            SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
            SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (s) size = {static_cast<float>(s->w), static_cast<float>(s->h)};
            if (s) SDL_FreeSurface(s);
        }
        if (size.x > 0 && size.y > 0) {
            info.exists = true;
            info.pixelSize = size;
        }
    }
    if (!info.exists && reported_.insert(key).second) {
        Log::Warning("SpriteCache:: Missing sprite '" + key + "' (" + path + ")");
    }
    return info_.emplace(std::move(key), info).first->second;
}

// A size that is drawn often enough gets a raster of exactly that size. Until then, and for sizes
// below one pixel or above kMaxRaster, a stepped raster serves, so a size that changes with each
// frame does not cost a new raster every time.
const Texture* SpriteCache::ForDrawing(std::string_view name, float pixelWidth, float pixelHeight, bool outline,
                                       bool brightOutline) {
    Vec2 natural = GetInfo(name).pixelSize;
    float pw = std::fabs(pixelWidth), ph = std::fabs(pixelHeight);
    // The small margin keeps float noise from adding a pixel: 64.0004 gives 64, while 64.3 gives
    // 65.
    int ownW = static_cast<int>(std::ceil(pw - 1e-3f)), ownH = static_cast<int>(std::ceil(ph - 1e-3f));
    if (ownW >= 1 && ownH >= 1 && ownW <= kMaxRaster && ownH <= kMaxRaster) {
        // A rect of other proportions than the picture's (ground's earth, bars) gets a
        // raster stretched to it.
        float fit = std::min(pw / natural.x, ph / natural.y);
        // Less than a pixel of difference on both sides counts as the same proportions. A 100 x 50
        // picture drawn at 200 x 100 fits at 2 and is not stretched; at 200 x 20 the fit is 0.4,
        // which covers only 40 of the 200, so it is.
        bool stretch = !(std::fabs(natural.x * fit - pw) < 1 && std::fabs(natural.y * fit - ph) < 1);
        std::string key = KeyOf(name, ownW, ownH, outline, brightOutline && outline, stretch);
        auto it = textures_.find(key);
        if (it != textures_.end()) return Use(it->second);
        if (ownSizeDraws_.size() > 4096) ownSizeDraws_.clear();  // sizes of animations come and go
        if (++ownSizeDraws_[key] >= kDrawsBeforeOwnSize) {
            // From here the cache answers for this key, so the count can go; after an eviction
            // counting starts over.
            ownSizeDraws_.erase(key);
            return Make(key, name, ownW, ownH, outline, brightOutline && outline, stretch);
        }
    }
    // The larger ratio is taken so that neither side gets fewer pixels than it is drawn with,
    // short of the size limit.
    float scale = std::max(pw / natural.x, ph / natural.y);
    // Written as a negation so that NaN is caught along with zero.
    if (!(scale > 0)) scale = 1;
    // Scales in steps of a quarter octave: at most 19 % more pixels than needed.
    float step = std::exp2(std::ceil(std::log2(scale) * 4 - 1e-4f) / 4);
    // At scale 1.3 the step is 1.414, so a side of 100 becomes 142 pixels. A scale of exactly 2
    // stays 2, because the margin in the step absorbs rounding noise.
    int w = std::clamp(static_cast<int>(std::ceil(natural.x * step - 1e-3f)), 1, kMaxRaster);
    int h = std::clamp(static_cast<int>(std::ceil(natural.y * step - 1e-3f)), 1, kMaxRaster);
    return Rasterize(name, w, h, outline, brightOutline);
}

// Whatever changes the pixels must be part of the key, or two different rasters would share an
// entry. A stretched, outlined one reads "hero|64x32|o|s".
std::string SpriteCache::KeyOf(std::string_view name, int w, int h, bool outline, bool bright, bool stretch) {
    return std::string(name) + '|' + std::to_string(w) + 'x' + std::to_string(h) + (bright ? "|O" : outline ? "|o" : "") +
           (stretch ? "|s" : "");
}

const Texture* SpriteCache::Rasterize(std::string_view name, int pixelWidth, int pixelHeight, bool outline,
                                      bool brightOutline) {
    // Bright has no effect without outline; dropping it here keeps the same picture from being
    // stored under two keys.
    brightOutline = brightOutline && outline;
    pixelWidth = std::clamp(pixelWidth, 1, kMaxRaster);
    pixelHeight = std::clamp(pixelHeight, 1, kMaxRaster);
    std::string key = KeyOf(name, pixelWidth, pixelHeight, outline, brightOutline);
    auto it = textures_.find(key);
    if (it != textures_.end()) return Use(it->second);
    return Make(key, name, pixelWidth, pixelHeight, outline, brightOutline);
}

// Builds without looking in the cache, so callers check the key first. A missing or unreadable
// sprite yields a placeholder, which is cached like a real picture; null means a surface or the
// texture could not be created.
const Texture* SpriteCache::Make(const std::string& key, std::string_view name, int w, int h, bool outline,
                                 bool bright, bool stretch) {
    SDL_Surface* surface = nullptr;
    if (GetInfo(name).exists) {
        if (auto text = Files::ReadText(PathOf(name))) {
            if (stretch) text = Stretched(*text, w, h, GetInfo(name).pixelSize);
            // The stream reads straight from text, which must stay untouched until the stream is
            // closed.
            SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
            SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (raw) {
                // WithOutline depends on this pixel layout, so whatever the loader returns is
                // converted.
                surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        if (!surface && reported_.insert(key).second) {
            Log::Warning("SpriteCache:: Cannot rasterize sprite '" + std::string(name) + "'");
        }
    }
    if (!surface) surface = Placeholder(w, h);
    if (!surface) return nullptr;
    int pad = 0;
    if (outline) {
        // The rim is a 24th of the longer side, within 2 to 8: 96 pixels give 4, and 240 give 8
        // rather than 10.
        pad = std::clamp(std::max(surface->w, surface->h) / 24, 2, 8);
        SDL_Surface* rimmed = WithOutline(surface, pad);
        // WithOutline does not free its input, so it is freed here whether or not the rim
        // succeeded.
        SDL_FreeSurface(surface);
        surface = rimmed;
        if (!surface) return nullptr;
        if (bright) {
            // A light rim around the dark one: the shape stands out on any background.
            int outer = std::max(2, pad);
            rimmed = WithOutline(surface, outer, Color{1.0f, 0.93f, 0.35f, 1});
            SDL_FreeSurface(surface);
            surface = rimmed;
            if (!surface) return nullptr;
            // The padding covers both rims: with 4 each it is 8, and a 96-pixel side becomes 112
            // in the texture.
            pad += outer;
        }
    }
    auto texture = Texture::FromSurface(surface, pad);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    return Keep(key, std::move(texture));
}

// Every path that hands out a cached texture passes here; the stamp is what spares it from the
// sweep in Keep.
const Texture* SpriteCache::Use(Kept& kept) {
    kept.lastUsed = Time::frameCount();
    return kept.texture.get();
}

// The budget is a soft limit: the sweep runs only when the new texture would exceed it, and when
// nothing is old enough to drop, the texture is stored all the same.
const Texture* SpriteCache::Keep(const std::string& key, std::unique_ptr<Texture> texture) {
    auto bytes = [](const Texture& t) { return static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4; };
    if (textureBytes_ + bytes(*texture) > budget_) {
        // Only rasters not drawn for a while: one drawn this frame may still be in use.
        int64_t now = Time::frameCount();
        std::erase_if(textures_, [&](const auto& kv) {
            if (now - kv.second.lastUsed <= kUnusedFrames) return false;
            textureBytes_ -= bytes(*kv.second.texture);
            return true;
        });
    }
    textureBytes_ += bytes(*texture);
    auto& kept = textures_[key];
    // A texture already under this key is replaced, so its bytes leave the total. This must come
    // before the move below destroys it.
    if (kept.texture) textureBytes_ -= bytes(*kept.texture);
    kept.texture = std::move(texture);
    return Use(kept);
}

const Texture* SpriteCache::SoftDot() {
    // KeyOf puts a '|' in its keys, so this one cannot clash with a sprite's.
    const std::string key = "#dot";
    auto it = textures_.find(key);
    if (it != textures_.end()) return Use(it->second);
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1, so the dot is symmetric: x = 0 gives -0.96875 and
            // x = 31 gives 0.96875.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Full alpha up to two thirds of the radius, then a straight fade to zero at the edge:
            // d = 0.8 gives 0.6. The corners lie beyond 1 and are clamped to clear.
            float a = std::clamp((1 - d) * 3, 0.0f, 1.0f);
            row[x] = (static_cast<uint32_t>(a * 255) << 24) | 0xFFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    auto texture = Texture::FromSurface(s);
    SDL_FreeSurface(s);
    if (!texture) return nullptr;
    return Keep(key, std::move(texture));
}

// Sizes, scales and the budget stay, so sprites can be rasterized again on demand without being
// set up anew.
void SpriteCache::ReleaseTextures() {
    textures_.clear();
    textureBytes_ = 0;
    ownSizeDraws_.clear();
}

// Unlike ReleaseTextures, this also drops scales, remembered sizes and reports, so files are read
// again and missing sprites are warned about again.
void SpriteCache::Reset() {
    pixelsPerUnit_.clear();
    textures_.clear();
    textureBytes_ = 0;
    budget_ = kTextureBudget;
    ownSizeDraws_.clear();
    info_.clear();
    reported_.clear();
}

// Pointers obtained earlier from the sprite cache dangle after this and must be fetched again; the
// string cache refills itself at the next draw.
void ReleaseRenderResources() {
    SpriteCache::Shared().ReleaseTextures();
    Text::ReleaseTextures();
    PanelCache::Release();
}

}  // namespace engine
