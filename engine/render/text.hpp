#pragma once
// Text in DejaVu Sans (regular and bold) through SDL2_ttf. Rendered strings are
// cached, so a label that draws the same text every frame renders it once.
// Sizes are pixel sizes of the font (its em height); positions are screen pixels.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Renderer;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24;
    Color color = Color::White();
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
};

class Text {
public:
    // Width and height of the text as drawn; "\n" starts a new line.
    static Vec2 Measure(std::string_view utf8, float size, bool bold = false);
    // Distance between two lines' tops, and the height above the baseline.
    static float LineHeight(float size, bool bold = false);
    static float Ascent(float size, bool bold = false);
    // Breaks the text into lines no wider than maxWidth, at spaces where it can
    // (a word longer than the width gets a line of its own).
    static std::vector<std::string> Wrap(std::string_view utf8, float size, bool bold, float maxWidth);

    // Draws at a point: the style's alignment says which part of the text's box
    // sits on the point (Left/Top: the box's top-left corner is the point).
    static void Draw(Renderer& renderer, std::string_view utf8, Vec2 point, const TextStyle& style);
    // Draws inside a rect, aligned by the style (no wrapping, no clipping).
    static void DrawInRect(Renderer& renderer, std::string_view utf8, const Rect& screenRect, const TextStyle& style);

    // False when no font could be opened; then nothing is drawn and Measure estimates.
    static bool Available();
    static size_t CachedCount();
    static void ReleaseTextures();
};

}  // namespace engine
