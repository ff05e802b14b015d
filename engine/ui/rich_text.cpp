/*
 * Turns tagged text into lines ready to draw, in two stages. Parsing scans the string once,
 * keeping stacks of open colours and sizes and a depth for bold, and emits runs of one style,
 * sprites and line breaks. Layout cuts the runs into words, spaces and icons, wraps them at the
 * width, then joins neighbours of equal style into pieces with x positions. Parsing does not
 * depend on the font size, so the same runs can be laid out again at another one.
 */
#include "engine/ui/rich_text.hpp"

#include <charconv>

#include "engine/render/text.hpp"

namespace engine::ui {

namespace {

struct Style {
    std::optional<Color> color;
    bool bold = false;
    float scale = 1;
};

// Parses the tag at text[0] == '<'; returns its length, or 0 if it is not one of ours.
size_t MatchTag(std::string_view t, std::vector<Color>& colors, int& boldDepth, std::vector<float>& scales,
                int& spriteIndex) {
    size_t close = t.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view body = t.substr(1, close - 1);
    // -1 tells the caller that the tag is not a sprite; only the sprite branch at the end sets an
    // index.
    spriteIndex = -1;
    if (body.starts_with("color=")) {
        std::string_view v = body.substr(6);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        Color c;
        std::string hex(v);
        // Any quotes are off by now, and the length check lets only values of 7 or 9 characters,
        // "#" included, reach FromHex.
        if ((hex.size() != 7 && hex.size() != 9) || !Color::FromHex(hex.c_str(), c)) return 0;
        colors.push_back(c);
        return close + 1;
    }
    if (body == "/color") {
        // A closing tag with nothing open is not consumed and stays visible as text.
        if (colors.empty()) return 0;
        colors.pop_back();
        return close + 1;
    }
    if (body.starts_with("size=") && body.ends_with("%")) {
        std::string_view number = body.substr(5, body.size() - 6);
        int percent = -1;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), percent);
        // The whole number must parse, so "50x%" is refused, and it has to lie between 1 and 1000.
        // "50%" pushes a scale of 0.5.
        if (ec != std::errc() || end != number.data() + number.size() || percent <= 0 || percent > 1000) return 0;
        scales.push_back(static_cast<float>(percent) / 100.0f);
        return close + 1;
    }
    if (body == "/size") {
        if (scales.empty()) return 0;
        scales.pop_back();
        return close + 1;
    }
    if (body == "b") {
        ++boldDepth;
        return close + 1;
    }
    if (body == "/b") {
        if (boldDepth == 0) return 0;
        --boldDepth;
        return close + 1;
    }
    std::string_view number;
    if (body.starts_with("sprite index=")) number = body.substr(13);
    else if (body.starts_with("sprite=")) number = body.substr(7);
    else return 0;
    if (number.size() >= 2 && number.front() == '"' && number.back() == '"') number = number.substr(1, number.size() - 2);
    int n = -1;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || end != number.data() + number.size() || n < 0) return 0;
    spriteIndex = n;
    return close + 1;
}

// Text in the style of the last run is added to that run, so a tag that changes nothing causes no
// split.
void AppendText(std::vector<RichRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().kind == RichRun::Kind::Text && runs.back().color == style.color &&
        runs.back().bold == style.bold && runs.back().scale == style.scale) {
        runs.back().text += text;
        return;
    }
    RichRun r;
    r.text = std::string(text);
    r.color = style.color;
    r.bold = style.bold;
    r.scale = style.scale;
    runs.push_back(std::move(r));
}

void AppendWithLines(std::vector<RichRun>& runs, std::string_view text, const Style& style) {
    size_t start = 0;
    // i runs one past the end so that the last segment is flushed too. "a\n\nb" gives a, two line
    // breaks and b, as empty segments add no run.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            AppendText(runs, text.substr(start, i - start), style);
            if (i < text.size()) runs.push_back({RichRun::Kind::NewLine, "", -1, std::nullopt, false});
            start = i + 1;
        }
    }
}

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text, bool rich) {
    std::vector<RichRun> runs;
    if (!rich) {
        AppendWithLines(runs, text, {});
        return runs;
    }
    std::vector<Color> colors;
    std::vector<float> scales;
    int boldDepth = 0;
    std::string pending;
    auto style = [&] {
        return Style{colors.empty() ? std::nullopt : std::optional<Color>(colors.back()), boldDepth > 0,
                     scales.empty() ? 1.0f : scales.back()};
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            int sprite = -1;
            // Taken before MatchTag alters the stacks, because the pending text belongs to the
            // style in force ahead of the tag. When a bold tag follows "a", the "a" is still
            // flushed as plain text.
            Style before = style();
            size_t len = MatchTag(text.substr(i), colors, boldDepth, scales, sprite);
            if (len > 0) {
                AppendWithLines(runs, pending, before);
                pending.clear();
                if (sprite >= 0) runs.push_back({RichRun::Kind::Sprite, "", sprite, before.color, before.bold});
                i += len;
                continue;
            }
        }
        // A bracket that starts no known tag becomes an ordinary character. The scan moves on by
        // just one, so a real tag opening before the same closing bracket is still found.
        pending += text[i++];
    }
    AppendWithLines(runs, pending, style());
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichRun& r : ParseRichText(text, true)) {
        if (r.kind == RichRun::Kind::Text) out += r.text;
        if (r.kind == RichRun::Kind::NewLine) out += '\n';
    }
    return out;
}

namespace {

struct Token {
    RichRun::Kind kind;
    std::string text;
    bool space;
    int sprite;
    std::optional<Color> color;
    bool bold;
    float scale;
};

// Sprites never match, so each icon stays a piece of its own.
bool SameStyle(const RichPiece& p, const Token& t) {
    return p.kind == RichRun::Kind::Text && t.kind == RichRun::Kind::Text && p.color == t.color && p.bold == t.bold &&
           p.scale == t.scale;
}

}  // namespace

RichLayout LayoutRichText(const std::vector<RichRun>& runs, float fontSize, bool baseBold, float maxWidth) {
    RichLayout layout;
    layout.lineHeight = Text::LineHeight(fontSize, baseBold);
    layout.iconSize = fontSize * 1.1f;

    // Words, runs of spaces, icons and line breaks.
    std::vector<Token> tokens;
    for (const RichRun& r : runs) {
        if (r.kind != RichRun::Kind::Text) {
            // Icons keep scale 1: a size tag around them does not change iconSize.
            tokens.push_back({r.kind, "", false, r.spriteIndex, r.color, r.bold || baseBold, 1.0f});
            continue;
        }
        size_t i = 0;
        while (i < r.text.size()) {
            // A token is either all spaces or free of them, so a wrap, which falls only between
            // tokens, never cuts a word of one style.
            bool space = r.text[i] == ' ';
            size_t j = i;
            while (j < r.text.size() && (r.text[j] == ' ') == space) ++j;
            tokens.push_back(
                {RichRun::Kind::Text, r.text.substr(i, j - i), space, -1, r.color, r.bold || baseBold, r.scale});
            i = j;
        }
    }

    auto measure = [&](const Token& t) {
        if (t.kind == RichRun::Kind::Sprite) return layout.iconSize;
        return Text::Measure(t.text, fontSize * t.scale, t.bold).x;
    };

    std::vector<std::vector<Token>> lines(1);
    float x = 0;
    for (const Token& t : tokens) {
        if (t.kind == RichRun::Kind::NewLine) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        float w = measure(t);
        // x > 0 keeps a word wider than the limit from leaving an empty line before it; such a
        // word simply runs over. The extra 0.5 absorbs rounding in the summed widths.
        if (maxWidth > 0 && !t.space && x > 0 && x + w > maxWidth + 0.5f) {
            // Spaces at the break are dropped with it.
            while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
            lines.emplace_back();
            x = 0;
        }
        // A space never causes a wrap, so this chiefly meets spaces that follow a "\n", which are
        // dropped while wrapping is on. The first line and unwrapped text keep their leading
        // spaces.
        if (t.space && x == 0 && lines.size() > 1 && maxWidth > 0) continue;
        lines.back().push_back(t);
        x += w;
    }

    for (auto& tokensOfLine : lines) {
        RichLine line;
        // Trailing spaces do not count for alignment.
        while (!tokensOfLine.empty() && tokensOfLine.back().space) tokensOfLine.pop_back();
        for (const Token& t : tokensOfLine) {
            // Words and the spaces between them become one piece when their style matches. The
            // widths below are measured on the joined text, not summed from the tokens.
            if (!line.pieces.empty() && SameStyle(line.pieces.back(), t)) {
                line.pieces.back().text += t.text;
            } else {
                RichPiece p;
                p.kind = t.kind;
                p.text = t.text;
                p.spriteIndex = t.sprite;
                p.color = t.color;
                p.bold = t.bold;
                p.scale = t.scale;
                line.pieces.push_back(std::move(p));
            }
        }
        float px = 0;
        for (RichPiece& p : line.pieces) {
            p.x = px;
            p.width = p.kind == RichRun::Kind::Sprite ? layout.iconSize
                                                      : Text::Measure(p.text, fontSize * p.scale, p.bold).x;
            px += p.width;
        }
        line.width = px;
        layout.size.x = std::max(layout.size.x, px);
        layout.lines.push_back(std::move(line));
    }
    // There is at least one line, so empty text still has one line's height. Size tags do not
    // alter the line height.
    layout.size.y = layout.lineHeight * static_cast<float>(layout.lines.size());
    return layout;
}

}  // namespace engine::ui
