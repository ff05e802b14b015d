#include "engine/ui/label.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/renderer.hpp"
#include "ui_test_fixture.hpp"

namespace {

using engine::Color;
using engine::Rect;
using namespace engine::ui;

class LabelTest : public ui_testing::UiTest {
protected:
    bool RenderEveryFrame() const override { return true; }  // reads the drawn text
    void SetUp() override {
        UiTest::SetUp();
        auto& bg = CreatePanel("Bg", *canvas, {0, 0}, Color::Black());
        RectOf(bg.gameObject()).Stretch();
    }
    Label& Make(const std::string& text, float size = 80) {
        Label& l = CreateLabel("Text", *canvas, {900, 200}, text, size, Color::White());
        l.alignment = engine::TextAlign::Center;
        return l;
    }
    // Pixels of the frame inside r (every other pixel) that pass the test.
    int Count(const Rect& r, const std::function<bool(Color)>& pass) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2) {
                if (pass(app->renderer().ReadPixel(x, y))) ++n;
            }
        }
        return n;
    }
    static bool Red(Color c) { return c.r > 0.7f && c.g < 0.3f && c.b < 0.3f; }
    static bool Green(Color c) { return c.g > 0.7f && c.r < 0.3f && c.b < 0.3f; }
    static bool Blue(Color c) { return c.b > 0.7f && c.r < 0.3f && c.g < 0.3f; }
    static bool White(Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; }
};

TEST_F(LabelTest, ColourTagsColourTheirText) {
    ASSERT_TRUE(engine::Text::Available());
    Label& l = Make("ab <color=#FF0000>MMMM</color> cd");
    Step(1);
    Rect r = RectOf(l.gameObject()).ScreenRect();
    EXPECT_GT(Count(r, Red), 20);
    EXPECT_GT(Count(r, White), 20);
    // Nothing drawn outside the label's rect.
    EXPECT_EQ(Count({0, 0, 1280, r.y - 2}, [](Color c) { return c.r > 0.3f; }), 0);
}

TEST_F(LabelTest, PlainModeShowsTagsAsText) {
    Label& l = Make("<color=#00FF00>MMMM</color>", 40);
    l.richText = false;
    Step(1);
    Rect r = RectOf(l.gameObject()).ScreenRect();
    EXPECT_EQ(Count(r, Green), 0);
    EXPECT_GT(Count(r, White), 20);
    // The tags take room as text.
    EXPECT_GT(l.PreferredSize().x, Make("MMMM", 40).PreferredSize().x * 2);
}

TEST_F(LabelTest, SpriteTagDrawsTheIconFromTheList) {
    Label& l = Make("<sprite index=1>");
    l.spriteList = {"missing_icon_never_drawn", std::string(CRANKY_FIXTURES_DIR) + "/red_left_blue_right.svg"};
    Step(1);
    Rect r = RectOf(l.gameObject()).ScreenRect();
    EXPECT_GT(Count(r, Red), 20);
    EXPECT_GT(Count(r, Blue), 20);
    // The canvas's list serves labels without one; an index past the list draws nothing.
    l.spriteList.clear();
    canvas->GetComponent<Canvas>()->spriteList = {std::string(CRANKY_FIXTURES_DIR) + "/red_left_blue_right.svg"};
    l.text = "<sprite index=0>";
    Step(1);
    EXPECT_GT(Count(r, Red), 20);
    l.text = "<sprite index=5>";
    Step(1);
    EXPECT_EQ(Count(r, Red), 0);
}

TEST_F(LabelTest, AutoSizeShrinksUntilTheTextFits) {
    Label& l = CreateLabel("Long", *canvas, {300, 100}, "A rather long line of text for a small box", 60);
    l.autoSize = true;
    l.minFontSize = 10;
    Step(1);
    EXPECT_LT(l.drawnFontSize(), 60);
    EXPECT_GE(l.drawnFontSize(), 10);
    // At the size it chose, the wrapped text is no taller than the box (a little
    // slack: the frame measures at 2/3 of the canvas size).
    float chosen = l.drawnFontSize();
    l.autoSize = false;
    l.fontSize = chosen;
    EXPECT_LE(l.PreferredSize(300).y, 100 * 1.1f);
    EXPECT_GT(l.PreferredSize(300).y, 100 * 0.5f) << "it shrinks no further than it must";
    // Without auto-size the size stays.
    l.fontSize = 60;
    Step(1);
    EXPECT_FLOAT_EQ(l.drawnFontSize(), 60);
}

}  // namespace
