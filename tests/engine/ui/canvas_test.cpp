/*
 * Checks how a canvas scales to the screen, how rects follow from anchors, pivots, offsets and
 * scale, how layout groups and fitters size their rows, and which pixels end up on the screen.
 * Geometry tests mostly override the canvas's screen size and then read CanvasRect, in canvas
 * units with y up, or ScreenRect, in pixels with y down. Pixel tests keep the real 1280 x 720
 * frame and must call Step to draw before ReadPixel. Tests with layout groups call
 * ApplyCanvasLayout before they read any size.
 */
#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "ui_test_fixture.hpp"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using namespace engine::ui;

// Two ratios compete, screen width over 1920 and screen height over 1080. Expand takes the
// smaller, so the whole reference fits; Shrink takes the larger. For the tall phone they are
// 1080/1920 = 0.5625 and 2400/1080 = 2.22, so Expand gives 0.5625.
TEST(CanvasScale, FitsTheReferenceWithoutStretching) {
    struct Case {
        const char* label;
        Vec2 screen;
        ScreenMatchMode mode;
        float match;
        float expected;
    };
    const Vec2 ref{1920, 1080};
    // The "match half" case shows that the blend is geometric: the ratios are 1.333 and 1, and the
    // expected scale is the square root of 1.333, about 1.155, not the plain average of 1.167.
    const Case cases[] = {
        {"1280x720", {1280, 720}, ScreenMatchMode::Expand, 0, 2.0f / 3.0f},
        {"1920x1080", {1920, 1080}, ScreenMatchMode::Expand, 0, 1.0f},
        {"tall phone, width decides", {1080, 2400}, ScreenMatchMode::Expand, 0, 0.5625f},
        {"square, width decides", {1000, 1000}, ScreenMatchMode::Expand, 0, 1000.0f / 1920.0f},
        {"ultra-wide, height decides", {3440, 1440}, ScreenMatchMode::Expand, 0, 1440.0f / 1080.0f},
        {"shrink covers", {1000, 1000}, ScreenMatchMode::Shrink, 0, 1000.0f / 1080.0f},
        {"match width", {1000, 1000}, ScreenMatchMode::MatchWidthOrHeight, 0, 1000.0f / 1920.0f},
        {"match height", {1000, 1000}, ScreenMatchMode::MatchWidthOrHeight, 1, 1000.0f / 1080.0f},
        {"match half", {2560, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2560.0f / 1920.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaleFor(c.screen, ref, c.mode, c.match), c.expected, 1e-4f) << c.label;
    }
}

class CanvasTest : public ui_testing::UiTest {
protected:
    bool RenderEveryFrame() const override { return true; }  // some cases read pixels
};

TEST_F(CanvasTest, CanvasSizeFollowsTheWindow) {
    auto& c = *canvas->GetComponent<Canvas>();
    EXPECT_NEAR(c.scale(), 2.0f / 3.0f, 1e-5f);  // the real 1280 x 720 frame
    EXPECT_NEAR(c.size().x, 1920, 0.01f);
    EXPECT_NEAR(c.size().y, 1080, 0.01f);
    c.screenSizeOverride = Vec2{1000, 1000};
    // Width decides: 1920 units across, the extra height is more canvas, not stretch.
    EXPECT_NEAR(c.size().x, 1920, 0.01f);
    // The scale is 1000/1920, so the 1000 pixels of height are worth 1920 units.
    EXPECT_NEAR(c.size().y, 1920, 0.01f);

    // A 200 x 100 button at the bottom-right corner stays 200 x 100 units at any size.
    auto& b = CreateButton("B", *canvas, {200, 100}, "OK");
    // The offset is measured from the bottom-right corner to the same corner of the button, so 20
    // units stay free on both sides. At 1280 x 720 the scale is 2/3: the button is 133.3 pixels
    // wide and its right edge is at 1280 - 13.3 = 1266.7.
    RectOf(b.gameObject()).Place({1, 0}, {-20, 20}, {200, 100});
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1000, 1000}}) {
        c.screenSizeOverride = screen;
        float s = c.scale();
        Rect r = RectOf(b.gameObject()).ScreenRect();
        EXPECT_NEAR(r.w, 200 * s, 0.01f);
        EXPECT_NEAR(r.h, 100 * s, 0.01f);
        EXPECT_NEAR(r.x + r.w, screen.x - 20 * s, 0.01f) << screen.x;
        EXPECT_NEAR(r.y + r.h, screen.y - 20 * s, 0.01f) << screen.x;
    }
}

TEST_F(CanvasTest, AnchorsAndPivotsPlaceRects) {
    auto& c = *canvas->GetComponent<Canvas>();
    c.screenSizeOverride = Vec2{1920, 1080};
    struct Case {
        const char* label;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;  // canvas units, lower-left corner
    };
    // The size is the parent's span between the anchors plus sizeDelta, and the pivot sits at the
    // matching point of that span plus the position. For "stretch with insets" the width is 1920 -
    // 40 = 1880, the pivot is at x = 960 + 10 = 970, and the left edge is 970 - 940 = 30. With
    // equal anchors the span is 0 and sizeDelta is the size itself.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {10, 20, 200, 100}},
        {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {1710, 960, 200, 100}},
        {"top-left anchor, centre pivot", {0, 1}, {0, 1}, {0.5f, 0.5f}, {150, -75}, {300, 150}, {0, 930, 300, 150}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -5}, {-40, -30}, {30, 10, 1880, 1050}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 960, 1920, 120}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 960, 1080}},
        {"pivot moves the rect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {960, 440, 200, 100}},
    };
    auto& parent = CreateElement("Parent", *canvas);
    // The parent covers the whole canvas, so rects placed inside it have the same numbers as rects
    // placed on the canvas.
    RectOf(parent).Stretch();
    for (const Case& k : cases) {
        auto& o = CreateElement(k.label, parent);
        auto& rt = RectOf(o);
        rt.anchorMin = k.anchorMin;
        rt.anchorMax = k.anchorMax;
        rt.pivot = k.pivot;
        rt.anchoredPosition = k.position;
        rt.sizeDelta = k.sizeDelta;
        Rect r = rt.CanvasRect();
        EXPECT_NEAR(r.x, k.expected.x, 0.01f) << k.label;
        EXPECT_NEAR(r.y, k.expected.y, 0.01f) << k.label;
        EXPECT_NEAR(r.w, k.expected.w, 0.01f) << k.label;
        EXPECT_NEAR(r.h, k.expected.h, 0.01f) << k.label;
        // On the screen, y points down.
        Rect s = rt.ScreenRect();
        // The override equals the reference size, so one unit is one pixel and only the y axis
        // flips. The top bar, from 960 to 1080 in canvas units, has its screen y at 1080 - 1080 =
        // 0.
        EXPECT_NEAR(s.y, 1080 - (k.expected.y + k.expected.h), 0.01f) << k.label;
    }
}

TEST_F(CanvasTest, OffsetsLocalPositionAndScale) {
    auto& c = *canvas->GetComponent<Canvas>();
    c.screenSizeOverride = Vec2{1920, 1080};
    auto& panel = CreateElement("Panel", *canvas, {400, 300});
    auto& prt = RectOf(panel);  // centred: lower-left at (760, 390)
    auto& child = CreateElement("Child", panel);
    auto& rt = RectOf(child);
    // The insets are left, bottom, right and top. The 400 x 300 panel leaves 400 - 10 - 30 = 360
    // by 300 - 20 - 40 = 240, starting at (760 + 10, 390 + 20).
    rt.Stretch(10, 20, 30, 40);
    Rect r = rt.CanvasRect();
    EXPECT_NEAR(r.x, 770, 0.01f);
    EXPECT_NEAR(r.y, 410, 0.01f);
    EXPECT_NEAR(r.w, 360, 0.01f);
    EXPECT_NEAR(r.h, 240, 0.01f);
    EXPECT_NEAR(rt.offsetMin().x, 10, 1e-4f);
    // offsetMax is measured from the upper-right anchor, so a top inset of 40 reads as -40.
    EXPECT_NEAR(rt.offsetMax().y, -40, 1e-4f);

    // Local position: the pivot relative to the parent's pivot.
    auto& dot = CreateElement("Dot", panel, {10, 10});
    RectOf(dot).SetLocalPosition({50, -25});
    EXPECT_NEAR(RectOf(dot).CanvasRect().Center().x, 960 + 50, 0.01f);
    EXPECT_NEAR(RectOf(dot).CanvasRect().Center().y, 540 - 25, 0.01f);
    EXPECT_NEAR(RectOf(dot).localPosition().x, 50, 1e-4f);

    // Scale works about the pivot and carries to the children.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    Rect pr = prt.CanvasRect();
    EXPECT_NEAR(pr.w, 200, 0.01f);
    EXPECT_NEAR(pr.x, 860, 0.01f);
    Rect cr = rt.CanvasRect();
    EXPECT_NEAR(cr.x, 860 + 5, 0.01f);
    EXPECT_NEAR(cr.w, 180, 0.01f);

    // A size set along an axis keeps the anchors.
    rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    // size() is in the element's own units: it reads 100 even though the panel above it is still
    // at half scale.
    EXPECT_NEAR(rt.size().x, 100, 0.01f);
    EXPECT_EQ(rt.anchorMax.x, 1);
}

TEST_F(CanvasTest, VerticalLayoutStacksChildrenAndFitsItsHeight) {
    auto& c = *canvas->GetComponent<Canvas>();
    c.screenSizeOverride = Vec2{1920, 1080};
    // The height starts at 0 so that the 180 units checked below can come only from the layout.
    // The inactive 500-unit child must add neither its height nor a gap.
    auto& list = CreateElement("List", *canvas, {400, 0});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.spacing = 10;
    group.paddingTop = 5;
    group.paddingBottom = 5;
    group.paddingLeft = 20;
    for (float h : {50.0f, 70.0f, 30.0f}) CreateElement("Row", list, {0, h});
    CreateElement("Hidden", list, {0, 500}).SetActive(false);
    ApplyCanvasLayout(c);
    EXPECT_NEAR(RectOf(list).size().y, 5 + 50 + 10 + 70 + 10 + 30 + 5, 0.01f);
    float top = RectOf(list).CanvasRect().y + RectOf(list).size().y;
    // Follows the expected upper edge of each row downwards, since y points up. The rows of 50, 70
    // and 30 units start 5, 65 and 145 units below the top of the list.
    float expectedTop = top - 5;
    for (auto* t : list.transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        Rect r = RectOf(t->gameObject()).CanvasRect();
        EXPECT_NEAR(r.y + r.h, expectedTop, 0.01f);
        EXPECT_NEAR(r.x, RectOf(list).CanvasRect().x + 20, 0.01f);
        // The rows were created with a width of 0; the group gives them the list's 400 units less
        // the left padding of 20.
        EXPECT_NEAR(r.w, 380, 0.01f);
        expectedTop -= r.h + 10;
    }
}

TEST_F(CanvasTest, ImageDrawsItsColourInItsRect) {
    // Bottom-left quarter panel of the 1920 x 1080 canvas, red, and a blue one over
    // part of it from a canvas with a higher sort order.
    auto& red = CreatePanel("Red", *canvas, {0, 0}, Color{1, 0, 0, 1});
    // The panel has no size of its own, so the anchors alone make it 960 x 540 units, which is 640
    // x 360 pixels at the scale of 2/3.
    RectOf(red.gameObject()).SetAnchors({0, 0}, {0.5f, 0.5f});
    auto& top = CreateCanvas("Top", 5);
    auto& blue = CreatePanel("Blue", top, {192, 108}, Color{0, 0, 1, 1});
    RectOf(blue.gameObject()).Place({0, 0}, {0, 0}, {192, 108});
    // A later but lower canvas draws under both.
    auto& under = CreateCanvas("Under", -1);
    auto& green = CreatePanel("Green", under, {0, 0}, Color{0, 1, 0, 1});
    RectOf(green.gameObject()).Stretch();
    Step(1);
    auto& r = app->renderer();
    Color inRed = r.ReadPixel(320, 540);  // screen: left half, lower half of 1280 x 720
    EXPECT_GT(inRed.r, 0.9f);
    EXPECT_LT(inRed.g + inRed.b, 0.1f);
    // The blue panel covers 128 x 72 pixels in the bottom-left corner, that is y from 648 to 720
    // on the screen. The red panel covers this point as well, so the colour here shows which
    // canvas is drawn on top.
    Color inBlue = r.ReadPixel(10, 710);
    EXPECT_GT(inBlue.b, 0.9f);
    EXPECT_LT(inBlue.r, 0.1f);
    Color outside = r.ReadPixel(960, 180);
    EXPECT_GT(outside.g, 0.9f);
    EXPECT_LT(outside.r, 0.1f);
    // Just past the red panel's edge (640, 360) it is green again.
    EXPECT_GT(r.ReadPixel(645, 540).g, 0.9f);
    EXPECT_GT(r.ReadPixel(635, 540).r, 0.9f);
}

TEST_F(CanvasTest, AnImageTurnedAboutZTurnsInPlace) {
    // The fixture is red on its left half and blue on its right; half a turn swaps them.
    auto& picture = CreateImage("Turned", *canvas, {400, 400}, CRANKY_FIXTURES_DIR "/red_left_blue_right.svg");
    RectOf(picture.gameObject()).Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    auto& r = app->renderer();
    Step(1);
    // 400 units are about 267 pixels, so the picture runs from about x = 507 to 773. Points 80
    // pixels to either side of the centre fall well inside each half, away from the seam and the
    // edges.
    EXPECT_GT(r.ReadPixel(640 - 80, 360).r, 0.9f);
    EXPECT_GT(r.ReadPixel(640 + 80, 360).b, 0.9f);
    picture.transform().SetLocalRotation(engine::Quat::AboutZ(180));
    Step(1);
    EXPECT_GT(r.ReadPixel(640 - 80, 360).b, 0.9f);
    EXPECT_GT(r.ReadPixel(640 + 80, 360).r, 0.9f);
}

TEST_F(CanvasTest, CanvasGroupFadesAndMaskClips) {
    auto& c = *canvas->GetComponent<Canvas>();
    auto& bg = CreatePanel("Bg", *canvas, {0, 0}, Color{0, 0, 0, 1});
    RectOf(bg.gameObject()).Stretch();
    auto& masked = CreateElement("Masked", *canvas, {300, 300});
    masked.AddComponent<RectMask>();
    // The panel is three times as wide as its mask: about 600 pixels against 200. The second
    // sample, 133 pixels right of the centre, is past the mask's edge at 100 but inside the
    // panel's at 300, so only clipping can make it black.
    auto& big = CreatePanel("Big", masked, {900, 300}, Color{1, 1, 1, 1});
    (void)big;
    auto& faded = CreatePanel("Faded", *canvas, {150, 150}, Color{1, 1, 1, 1});
    RectOf(faded.gameObject()).Place({0, 0}, {0, 0}, {150, 150});
    faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Step(1);
    auto& r = app->renderer();
    float s = c.scale();
    // Inside the mask: white; beside it (still inside the big panel's rect): black.
    EXPECT_GT(r.ReadPixel(640, 360).r, 0.9f);
    EXPECT_LT(r.ReadPixel(static_cast<int>(640 + 200 * s), 360).r, 0.1f);
    Color half = r.ReadPixel(20, 700);
    // White at alpha 0.5 over the black background gives about 0.5. The black panel is needed for
    // this number, and the tolerance leaves room for rounding in the frame.
    EXPECT_NEAR(half.r, 0.5f, 0.06f);
}

}  // namespace

namespace {

using namespace engine::ui;

class ContentFitTest : public ui_testing::UiTest {};

TEST_F(ContentFitTest, RowsGrowWithTheirWrappedText) {
    canvas->GetComponent<Canvas>()->screenSizeOverride = engine::Vec2{1920, 1080};
    auto& list = CreateElement("List", *canvas, {500, 0});
    list.AddComponent<VerticalLayoutGroup>().spacing = 10;
    // Both labels start with a width of 0 and a height of 10, so neither final size can be left
    // over from creation. The group has to set the width before the fitter measures the text,
    // because the height depends on where the lines wrap.
    auto& shortRow = CreateLabel("Short", list, {0, 10}, "One line", 30);
    shortRow.gameObject().AddComponent<ContentSizeFitter>();
    auto& longRow = CreateLabel("Long", list, {0, 10},
                                "A mission text long enough to need three or four lines at this width", 30);
    longRow.gameObject().AddComponent<ContentSizeFitter>();
    ApplyCanvasLayout(*canvas->GetComponent<Canvas>());
    // The height of one line at the list's width is taken from the label itself, which keeps the
    // test independent of the font's exact metrics.
    float lineH = shortRow.PreferredSize(500).y;
    EXPECT_NEAR(RectOf(shortRow.gameObject()).size().y, lineH, 0.01f);
    float longH = RectOf(longRow.gameObject()).size().y;
    EXPECT_GT(longH, lineH * 2.5f) << "wrapped at the width the group gave it";
    EXPECT_NEAR(RectOf(list).size().y, lineH + 10 + longH, 0.01f);
    // The long row sits under the short one.
    EXPECT_NEAR(RectOf(longRow.gameObject()).CanvasRect().y + longH,
                RectOf(shortRow.gameObject()).CanvasRect().y - 10, 0.01f);
}

}  // namespace
