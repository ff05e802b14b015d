#pragma once
// The tags labels understand: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" ... "</color>"
// (nested), "<b>" ... "</b>", "<size=N%>" ... "</size>" (nested; the text at N % of
// the label's size, on the line's foot), and "<sprite index=N>" (also "<sprite=N>"), an inline
// icon from the label's or canvas's sprite list. Anything else in angle brackets is
// text. Plain mode reads the text as it is (names and texts from outside the game).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::ui {

struct RichRun {
    enum class Kind { Text, Sprite, NewLine };
    Kind kind = Kind::Text;
    std::string text;
    int spriteIndex = -1;
    std::optional<Color> color;  // none: the label's colour
    bool bold = false;
    float scale = 1;  // of the label's font size
    bool operator==(const RichRun&) const = default;
};

std::vector<RichRun> ParseRichText(std::string_view text, bool rich = true);
// The text without its tags (sprites dropped).
std::string StripRichText(std::string_view text);

// Runs broken into lines for drawing at one font size (pixels).
struct RichPiece {
    RichRun::Kind kind = RichRun::Kind::Text;
    std::string text;
    int spriteIndex = -1;
    std::optional<Color> color;
    bool bold = false;
    float scale = 1;
    float x = 0;  // from the line's left edge
    float width = 0;
};
struct RichLine {
    std::vector<RichPiece> pieces;
    float width = 0;
};
struct RichLayout {
    std::vector<RichLine> lines;
    float lineHeight = 0;
    float iconSize = 0;
    Vec2 size;  // widest line, all lines' height
};

// maxWidth <= 0: no wrapping (lines break only at "\n").
RichLayout LayoutRichText(const std::vector<RichRun>& runs, float fontSize, bool bold, float maxWidth);

}  // namespace engine::ui
