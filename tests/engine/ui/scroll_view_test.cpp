#include "engine/ui/scroll_view.hpp"

#include <gtest/gtest.h>

#include "ui_test_fixture.hpp"

namespace {

using engine::Rect;
using engine::Vec2;
using namespace engine::ui;

class ScrollViewTest : public ui_testing::UiTest {
protected:
    // A 600 x 400 viewport over 20 rows of 100 units: 1600 units of travel.
    ScrollView& Make(int rows = 20) {
        ScrollView& v = CreateScrollView("List", *canvas, {600, 400});
        v.inertia = false;
        GameObject& content = ContentOf(v);
        content.AddComponent<VerticalLayoutGroup>();
        for (int i = 0; i < rows; ++i) {
            auto& b = CreateButton("Row " + std::to_string(i), content, {0, 100}, "Row " + std::to_string(i));
            b.onClick.Subscribe([this] { ++clicks; });
        }
        Step(1);
        return v;
    }
    float ContentY(ScrollView& v) { return v.content()->anchoredPosition.y; }
    using GameObject = engine::GameObject;
    int clicks = 0;
};

TEST_F(ScrollViewTest, WheelScrollsAndClampsToTheContent) {
    ScrollView& v = Make();
    Vec2 centre = RectOf(v.gameObject()).ScreenRect().Center();
    EXPECT_FLOAT_EQ(v.verticalNormalizedPosition(), 1);
    driver->Scroll(centre, -1);  // down
    EXPECT_NEAR(ContentY(v), 60, 0.01f);
    driver->Scroll(centre, -100);
    EXPECT_NEAR(ContentY(v), 1600, 0.01f);
    EXPECT_NEAR(v.verticalNormalizedPosition(), 0, 1e-4f);
    driver->Scroll(centre, 2);
    EXPECT_NEAR(ContentY(v), 1480, 0.01f);
    driver->Scroll(centre, 100);
    EXPECT_NEAR(ContentY(v), 0, 0.01f);
    // The wheel over something else does not scroll the list.
    driver->Scroll({5, 5}, -3);
    EXPECT_NEAR(ContentY(v), 0, 0.01f);
}

TEST_F(ScrollViewTest, DragMovesWithThePointerAndDoesNotClick) {
    ScrollView& v = Make();
    Rect r = RectOf(v.gameObject()).ScreenRect();
    Vec2 c = r.Center();
    // Up by 100 pixels = 150 units at the 2/3 scale, starting on a row's button.
    driver->Drag(c, {c.x, c.y - 100}, 5);
    EXPECT_NEAR(ContentY(v), 150, 0.01f);
    EXPECT_EQ(clicks, 0) << "a drag that starts on a button does not click it";
    // Dragging down past the top stops at the top.
    driver->Drag(c, {c.x, c.y + 250}, 5);
    EXPECT_NEAR(ContentY(v), 0, 0.01f);
    // Far up stops at the bottom.
    driver->Drag({c.x, r.y + r.h - 5}, {c.x, -2000}, 5);
    EXPECT_NEAR(ContentY(v), 1600, 0.01f);
    // A plain press on a row still clicks it.
    driver->ClickAt(c);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreClippedForPresses) {
    ScrollView& v = Make();
    Rect r = RectOf(v.gameObject()).ScreenRect();
    // Row 5 lies below the viewport: its rect is there, but presses there miss it.
    GameObject* row5 = FindUiObject("Row 5");
    ASSERT_NE(row5, nullptr);
    Rect rowRect = RectOf(*row5).ScreenRect();
    EXPECT_GT(rowRect.y, r.y + r.h - 1);
    EXPECT_FALSE(ReceivesPressAt(*row5, rowRect.Center()));
    EXPECT_FALSE(driver->Click(*row5));
    EXPECT_EQ(clicks, 0);
    v.ScrollToShow(RectOf(*row5));
    EXPECT_NEAR(ContentY(v), 200, 0.01f);
    EXPECT_TRUE(driver->Click(*row5));
    EXPECT_EQ(clicks, 1);
}

// Rows of 100 units in a 400-unit viewport: row k's centre is 100k + 50 from the top.
TEST_F(ScrollViewTest, ScrollToCentrePutsARowInTheMiddleAsFarAsTheContentAllows) {
    ScrollView& v = Make();
    struct Row {
        const char* row;
        float contentY;
    };
    const Row rows[] = {{"Row 10", 850}, {"Row 0", 0}, {"Row 19", 1600}, {"Row 3", 150}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        GameObject* object = FindUiObject(row.row);
        ASSERT_NE(object, nullptr);
        v.ScrollToCentre(RectOf(*object));
        EXPECT_NEAR(ContentY(v), row.contentY, 0.01f);
    }
}

TEST_F(ScrollViewTest, ShortContentStaysAtTheTopAndInertiaGlides) {
    ScrollView& shortList = Make(2);
    Vec2 c = RectOf(shortList.gameObject()).ScreenRect().Center();
    driver->Drag(c, {c.x, c.y - 150}, 3);
    EXPECT_NEAR(ContentY(shortList), 0, 0.01f);

    RectOf(shortList.gameObject()).anchoredPosition = {0, 2000};  // out of the way
    ScrollView& v = Make(20);
    v.inertia = true;
    driver->Drag(c, {c.x, c.y - 60}, 3);
    float atRelease = ContentY(v);
    Step(10);
    float later = ContentY(v);
    EXPECT_GT(later, atRelease + 1) << "the content glides on after a fast drag";
    Step(600);
    EXPECT_FLOAT_EQ(v.velocity().y, 0);
    EXPECT_LE(ContentY(v), 1600.01f);
    EXPECT_NEAR(ContentY(v), (later > 1600 ? 1600 : ContentY(v)), 0.01f);
}

}  // namespace

namespace {

using namespace engine::ui;

class ScrollbarTest : public ui_testing::UiTest {};

TEST_F(ScrollbarTest, HandleFollowsAndDragsThePosition) {
    ScrollView& v = CreateScrollView("List", *canvas, {600, 400});
    v.inertia = false;
    auto& content = ContentOf(v);
    RectOf(content).sizeDelta.y = 1600;  // four viewports tall
    Scrollbar& bar = AddScrollbar(v);
    Step(1);
    EXPECT_NEAR(bar.handleSize(), 0.25f, 1e-3f);
    EXPECT_NEAR(v.viewport()->size().x, 600 - 16, 0.01f) << "the viewport gives up the bar's room";
    engine::Rect track = RectOf(bar.gameObject()).ScreenRect();
    // A press low on the track jumps there (the handle's centre under the pointer).
    driver->ClickAt({track.x + track.w / 2, track.y + track.h - 2});
    EXPECT_NEAR(v.verticalNormalizedPosition(), 0, 1e-3f);
    // Dragging the handle from the bottom to the middle scrolls to the middle.
    float handleCentre = track.y + track.h - track.h * 0.125f;
    driver->Drag({track.x + track.w / 2, handleCentre}, {track.x + track.w / 2, track.y + track.h / 2}, 6);
    EXPECT_NEAR(v.verticalNormalizedPosition(), 0.5f, 0.02f);
    // Content that fits hides the bar's handle length at full size.
    RectOf(content).sizeDelta.y = 300;
    Step(1);
    EXPECT_FLOAT_EQ(bar.handleSize(), 1);
}

}  // namespace

namespace {

using namespace engine::ui;

class ScrollViewFillTest : public ui_testing::UiTest {};

TEST_F(ScrollViewFillTest, RowsAddedThisFrameCountForTheScrollPosition) {
    ScrollView& v = CreateScrollView("List", *canvas, {600, 400});
    v.inertia = false;
    auto& content = ContentOf(v);
    content.AddComponent<VerticalLayoutGroup>();
    Step(1);
    for (int i = 0; i < 10; ++i) CreateElement("Row", content, {0, 100});
    // Jump to the end before any frame has laid the rows out.
    v.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(v.content()->anchoredPosition.y, 600, 0.01f);
    Step(1);
    EXPECT_NEAR(v.content()->anchoredPosition.y, 600, 0.01f);
}

}  // namespace
