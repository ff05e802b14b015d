/*
 * Turns UTF-8 strings into textures with SDL_ttf and draws them line by line, keeping the open
 * fonts and the rendered lines in one shared state. Drawing goes from Draw through LineTexture to
 * Font, which starts the library on first use; measuring also goes to Font but makes no texture.
 * Without a font, sizes are estimated and drawing skips the lines. The string cache owns the
 * textures, so a pointer from LineTexture lasts only until an eviction or ReleaseTextures.
 */
#include "engine/render/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

constexpr size_t kMaxCachedStrings = 1024;
// Sizes follow the window's scale, so the set of sizes is open-ended.
constexpr size_t kMaxOpenFonts = 32;

const char* const kRegularFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
const char* const kBoldFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"};

struct CachedText {
    std::unique_ptr<Texture> texture;
    int64_t lastUsed = 0;
};

struct OpenFont {
    TTF_Font* font = nullptr;
    int64_t lastUsed = 0;
};

struct TextState {
    bool triedInit = false;
    bool ttfReady = false;
    std::string regularPath, boldPath;
    // Each face is read once and every size opened from memory: a size opened from
    // the path keeps a file handle for as long as it lives.
    std::string regularBytes, boldBytes;
    // Keyed by bold and point size. An open font goes on reading from the bytes above, so those
    // must stay unchanged while it lives.
    std::map<std::pair<bool, int>, OpenFont> fonts;
    // A use counter rather than a frame number, so fonts used within the same frame still have an
    // order.
    int64_t fontUses = 0;
    std::unordered_map<std::string, CachedText> strings;

    // Fonts are closed before TTF_Quit; the bytes they read from are members and are destroyed
    // only after this body.
    ~TextState() {
        for (auto& [key, open] : fonts) {
            if (open.font) TTF_CloseFont(open.font);
        }
        if (ttfReady) TTF_Quit();
    }
};

TextState& State() {
    static TextState state;
    return state;
}

// The system paths are tried in order, then the copy under the content's fonts folder; the result
// is empty when none exists.
std::string FindFont(const char* const (&candidates)[3], const char* contentName) {
    for (const char* path : candidates) {
        if (Files::Exists(path)) return path;
    }
    std::string shipped = Files::ContentPath(std::string("fonts/") + contentName);
    return Files::Exists(shipped) ? shipped : std::string();
}

// Does its work once: a failed start is not tried again. True means only that the library started;
// a font path can still be empty, which Font checks.
bool EnsureInit() {
    auto& s = State();
    if (s.triedInit) return s.ttfReady;
    s.triedInit = true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Text:: Cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    s.ttfReady = true;
    s.regularPath = FindFont(kRegularFonts, "DejaVuSans.ttf");
    s.boldPath = FindFont(kBoldFonts, "DejaVuSans-Bold.ttf");
    // When only one face is found it stands in for the other, so bold text can come out regular
    // and the reverse.
    if (s.regularPath.empty() && !s.boldPath.empty()) s.regularPath = s.boldPath;
    if (s.boldPath.empty()) s.boldPath = s.regularPath;
    if (s.regularPath.empty()) Log::Error("Text:: No DejaVu Sans font found; text will not be drawn");
    for (auto [path, bytes] : {std::pair{&s.regularPath, &s.regularBytes}, std::pair{&s.boldPath, &s.boldBytes}}) {
        if (path->empty()) continue;
        std::string why;
        if (auto read = Files::ReadText(*path, why)) {
            *bytes = std::move(*read);
        } else {
            Log::Error("Text:: Cannot read font " + *path + ": " + why);
            // Font takes an empty path as no font, so text in this face falls back to the
            // estimates.
            path->clear();
        }
    }
    return true;
}

// Rounding lets nearby sizes share a font and a raster: 23.6 and 24.4 both become 24.
int PointSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }

// Needs at least one entry, since the result of the search is dereferenced unchecked; Font calls
// it only at the limit.
void CloseLeastRecentFont(TextState& s) {
    auto oldest = std::min_element(s.fonts.begin(), s.fonts.end(), [](const auto& a, const auto& b) {
        return a.second.lastUsed < b.second.lastUsed;
    });
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    s.fonts.erase(oldest);
}

// The pointer is good until opening another size evicts this font, so callers use it at once
// instead of storing it.
TTF_Font* Font(float size, bool bold) {
    if (!EnsureInit()) return nullptr;
    auto& s = State();
    const std::string& path = bold ? s.boldPath : s.regularPath;
    if (path.empty()) return nullptr;
    auto key = std::make_pair(bold, PointSize(size));
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) {
        it->second.lastUsed = ++s.fontUses;
        return it->second.font;
    }
    if (s.fonts.size() >= kMaxOpenFonts) CloseLeastRecentFont(s);
    const std::string& bytes = bold ? s.boldBytes : s.regularBytes;
    // The 1 hands the stream to SDL_ttf, which closes it with the font; the bytes stay with the
    // state.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, key.second);
    if (!font) Log::Error("Text:: Cannot open font " + path + ": " + TTF_GetError());
    s.fonts[key] = {font, ++s.fontUses};  // a null is remembered too, so the error is logged once
    return font;
}

// The views point into the caller's text. There is at least one line: "" gives one empty line, and
// "a\n" gives "a" and an empty one.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

float LineWidth(std::string_view line, float size, bool bold) {
    if (line.empty()) return 0;
    TTF_Font* font = Font(size, bold);
    // The estimate counts bytes: 10 bytes at size 20 give 110, and a multi-byte character counts
    // more than once.
    if (!font) return 0.55f * size * static_cast<float>(line.size());
    int w = 0, h = 0;
    // A view into a longer text has no zero at its end, which SDL_ttf needs.
    std::string s(line);
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return static_cast<float>(w);
}

void EvictOld() {
    auto& strings = State().strings;
    if (strings.size() <= kMaxCachedStrings) return;
    // Keep the most recently drawn half.
    std::vector<int64_t> stamps;
    stamps.reserve(strings.size());
    for (auto& [k, v] : strings) stamps.push_back(v.lastUsed);
    std::nth_element(stamps.begin(), stamps.begin() + stamps.size() / 2, stamps.end());
    int64_t cut = stamps[stamps.size() / 2];
    // The comparison is strict, so entries with the newest stamp stay even if that leaves the
    // cache above its limit.
    std::erase_if(strings, [cut](const auto& kv) { return kv.second.lastUsed < cut; });
}

// Null for an empty line, without a font, or when rendering fails. A failed rendering is not
// cached, so the next draw tries again.
const Texture* LineTexture(std::string_view line, float size, bool bold) {
    TTF_Font* font = Font(size, bold);
    if (!font || line.empty()) return nullptr;
    auto& strings = State().strings;
    std::string key = std::string(bold ? "b" : "r") + std::to_string(PointSize(size)) + '|' + std::string(line);
    auto it = strings.find(key);
    if (it == strings.end()) {
        // Evicting comes before the insert, because the new entry goes in with stamp 0 and would
        // otherwise be the first to fall.
        EvictOld();
        std::string s(line);
        // White, tinted per draw, so one raster serves every colour.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        auto texture = Texture::FromSurface(surface);
        SDL_FreeSurface(surface);
        if (!texture) return nullptr;
        it = strings.emplace(std::move(key), CachedText{std::move(texture), 0}).first;
    }
    it->second.lastUsed = Time::frameCount();
    return it->second.texture.get();
}

}  // namespace

bool Text::Available() { return Font(16, false) != nullptr; }

float Text::LineHeight(float size, bool bold) {
    TTF_Font* font = Font(size, bold);
    // Without a font, size 24 gives 28.08, rounded up to 29.
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : std::ceil(size * 1.17f);
}

float Text::Ascent(float size, bool bold) {
    TTF_Font* font = Font(size, bold);
    return font ? static_cast<float>(TTF_FontAscent(font)) : std::ceil(size * 0.93f);
}

Vec2 Text::Measure(std::string_view utf8, float size, bool bold) {
    auto lines = Lines(utf8);
    float w = 0;
    for (auto line : lines) w = std::max(w, LineWidth(line, size, bold));
    return {w, LineHeight(size, bold) * static_cast<float>(lines.size())};
}

// Greedy: a word joins the current line while the result still fits. If "aa bb" fits but "aa bb
// cc" does not, "cc" starts the next line. An empty paragraph yields an empty line, so blank lines
// survive.
std::vector<std::string> Text::Wrap(std::string_view utf8, float size, bool bold, float maxWidth) {
    std::vector<std::string> out;
    for (auto para : Lines(utf8)) {
        std::string current;
        size_t i = 0;
        // The <= gives an empty paragraph, or one ending in a space, a pass with an empty word;
        // substr at exactly the end is still valid.
        while (i <= para.size()) {
            size_t space = para.find(' ', i);
            std::string_view word = para.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
            std::string candidate = current.empty() ? std::string(word) : current + ' ' + std::string(word);
            if (!current.empty() && LineWidth(candidate, size, bold) > maxWidth) {
                out.push_back(current);
                current = std::string(word);
            } else {
                current = std::move(candidate);
            }
            if (space == std::string_view::npos) break;
            i = space + 1;
        }
        out.push_back(current);
    }
    return out;
}

// The block is shifted vertically as a whole, but each line is aligned by its own texture width,
// so centred lines of different lengths are centred one by one.
void Text::Draw(Renderer& renderer, std::string_view utf8, Vec2 point, const TextStyle& style) {
    auto lines = Lines(utf8);
    float lineHeight = LineHeight(style.size, style.bold);
    float total = lineHeight * static_cast<float>(lines.size());
    float y = point.y;
    if (style.valign == TextVAlign::Middle) y -= total / 2;
    if (style.valign == TextVAlign::Bottom) y -= total;
    for (auto line : lines) {
        const Texture* t = LineTexture(line, style.size, style.bold);
        if (t) {
            float w = static_cast<float>(t->width());
            float x = point.x;
            if (style.align == TextAlign::Center) x -= w / 2;
            if (style.align == TextAlign::Right) x -= w;
            // Whole pixels keep glyphs crisp.
            Rect dst{std::round(x), std::round(y), w, static_cast<float>(t->height())};
            renderer.DrawTexture(*t, dst, DrawOptions{.tint = style.color});
        }
        // A line without a texture still takes its height, so empty lines leave a gap.
        y += lineHeight;
    }
}

// Only picks the anchor point that matches the style: centred text in a rect at x = 10 with width
// 100 is anchored at 60, and Draw shifts it by half its width.
void Text::DrawInRect(Renderer& renderer, std::string_view utf8, const Rect& r, const TextStyle& style) {
    Vec2 p{r.x, r.y};
    if (style.align == TextAlign::Center) p.x = r.x + r.w / 2;
    if (style.align == TextAlign::Right) p.x = r.x + r.w;
    if (style.valign == TextVAlign::Middle) p.y = r.y + r.h / 2;
    if (style.valign == TextVAlign::Bottom) p.y = r.y + r.h;
    Draw(renderer, utf8, p, style);
}

size_t Text::CachedCount() { return State().strings.size(); }

void Text::ReleaseTextures() { State().strings.clear(); }

}  // namespace engine
