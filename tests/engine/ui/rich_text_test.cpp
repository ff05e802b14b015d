/*
 * Tests the path from tagged text to runs and from runs to measured lines. The parser cases
 * compare whole run lists, so text, colour, boldness and scale must all match, as must the way the
 * text is split. The layout cases feed parsed runs to the layout function and compare two results
 * with each other, which avoids fixed pixel widths that would depend on the font.
 */
#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::ui::ParseRichText;
using engine::ui::RichRun;
using Kind = engine::ui::RichRun::Kind;

// Builds an expected text run. The index is -1 because only sprite runs carry one, and the
// defaults describe text outside any tag.
RichRun T(std::string text, std::optional<Color> color = std::nullopt, bool bold = false, float scale = 1) {
    return {Kind::Text, std::move(text), -1, color, bold, scale};
}
RichRun S(int index, std::optional<Color> color = std::nullopt) { return {Kind::Sprite, "", index, color, false}; }
RichRun NL() { return {Kind::NewLine, "", -1, std::nullopt, false}; }

// These use the same bytes as the hex digits in the cases below, so a parsed colour can be
// compared for equality.
const Color kYellow = Color::FromRGBA8(0xF0, 0xE9, 0x0B);
const Color kRedHalf = Color::FromRGBA8(0xFF, 0x00, 0x00, 0x80);
const Color kBlue = Color::FromRGBA8(0x00, 0x00, 0xFF);

TEST(RichText, ParsesTagsAndLeavesOthersAsText) {
    struct Case {
        const char* label;
        std::string text;
        bool rich;
        std::vector<RichRun> expected;
    };
    // Closing a tag brings back the enclosing value, as the second yellow run shows. Nested sizes
    // replace each other rather than multiply: 200% inside 50% gives 2.0, not 1.0. A rejected tag
    // stays in the same run as the text around it, so "a</color>b" is one run, not three.
    const std::vector<Case> cases = {
        {"plain", "Level 3", true, {T("Level 3")}},
        {"colour", "Get <color=#F0E90B>500</color> coins", true, {T("Get "), T("500", kYellow), T(" coins")}},
        {"colour with alpha", "<color=#FF000080>x</color>", true, {T("x", kRedHalf)}},
        {"nested colours", "<color=#F0E90B>a<color=#0000FF>b</color>c</color>", true,
         {T("a", kYellow), T("b", kBlue), T("c", kYellow)}},
        {"sprite", "<sprite index=2> 1,000", true, {S(2), T(" 1,000")}},
        {"short sprite form", "x<sprite=0>", true, {T("x"), S(0)}},
        {"sprite in a colour", "<color=#0000FF><sprite index=1></color>", true, {S(1, kBlue)}},
        {"bold", "<b>Go</b>!", true, {T("Go", std::nullopt, true), T("!")}},
        {"size in percent", "1,000 <color=#F0E90B><size=60%>/ 2,500</size></color>", true,
         {T("1,000 "), T("/ 2,500", kYellow, false, 0.6f)}},
        {"nested sizes", "<size=50%>a<size=200%>b</size>c</size>", true,
         {T("a", std::nullopt, false, 0.5f), T("b", std::nullopt, false, 2.0f), T("c", std::nullopt, false, 0.5f)}},
        {"a size without percent stays", "<size=40>Big</size>", true, {T("<size=40>Big</size>")}},
        {"a zero size stays", "<size=0%>x", true, {T("<size=0%>x")}},
        {"bad colour stays", "<color=#12>x", true, {T("<color=#12>x")}},
        {"not hex stays", "<color=#GGGGGG>x", true, {T("<color=#GGGGGG>x")}},
        {"unmatched close stays", "a</color>b", true, {T("a</color>b")}},
        {"bad sprite index stays", "<sprite index=x>", true, {T("<sprite index=x>")}},
        {"less-than sign", "1 < 2 <color=#0000FF>ok</color>", true, {T("1 < 2 "), T("ok", kBlue)}},
        {"unclosed bracket", "a <b", true, {T("a <b")}},
        {"new lines", "one\ntwo", true, {T("one"), NL(), T("two")}},
        {"plain mode keeps tags", "<color=#F0E90B>Nanu</color><sprite=1>", false,
         {T("<color=#F0E90B>Nanu</color><sprite=1>")}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, c.rich), c.expected) << c.label;
}

TEST(RichText, StripKeepsTheReadableText) {
    // The sprite tag leaves nothing behind, while the line break survives as a character.
    EXPECT_EQ(engine::ui::StripRichText("<color=#F0E90B>500</color> <sprite index=0>coins\nnow"), "500 coins\nnow");
}

TEST(RichText, LayoutWrapsAtWordsAndCountsIcons) {
    auto runs = ParseRichText("alpha beta gamma <sprite index=0>", true);
    // A width of 0 means no limit, so this gives the natural width on a single line.
    auto wide = engine::ui::LayoutRichText(runs, 20, false, 0);
    ASSERT_EQ(wide.lines.size(), 1u);
    // Taking 60% of the measured width forces at least one wrap whatever the font's metrics are.
    auto narrow = engine::ui::LayoutRichText(runs, 20, false, wide.size.x * 0.6f);
    ASSERT_GE(narrow.lines.size(), 2u);
    for (const auto& line : narrow.lines) {
        EXPECT_LE(line.width, wide.size.x * 0.6f + 0.5f);
        // Stops the test before front() is called on an empty list, which would be undefined.
        ASSERT_FALSE(line.pieces.empty());
        EXPECT_NE(line.pieces.front().text.substr(0, 1), " ") << "a wrapped line starts without its space";
    }
    // The icon is on the last line, as wide as the icon size.
    const auto& last = narrow.lines.back().pieces.back();
    EXPECT_EQ(last.kind, Kind::Sprite);
    EXPECT_FLOAT_EQ(last.width, narrow.iconSize);
}

TEST(RichText, SmallerTextIsMeasuredAtItsOwnSize) {
    auto full = engine::ui::LayoutRichText(ParseRichText("1,000 / 2,500", true), 40, false, 0);
    // The readable characters equal those of the full-size text, so only the 60% scale can make
    // this line narrower.
    auto small = engine::ui::LayoutRichText(ParseRichText("1,000 <size=60%>/ 2,500</size>", true), 40, false, 0);
    ASSERT_EQ(small.lines.size(), 1u);
    // The size tag splits the line into "1,000 " and "/ 2,500"; the check also guards the index 1
    // used next.
    ASSERT_EQ(small.lines[0].pieces.size(), 2u);
    EXPECT_FLOAT_EQ(small.lines[0].pieces[1].scale, 0.6f);
    EXPECT_LT(small.size.x, full.size.x);
    EXPECT_FLOAT_EQ(small.lineHeight, full.lineHeight) << "the line keeps the label's height";
}

}  // namespace
