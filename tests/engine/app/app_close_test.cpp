// Closing the window: the loop ends at once unless someone asked to be told first.
#include "engine/app/app.hpp"
#include "engine/render/immediate_draw.hpp"
#include "test_support.hpp"

namespace {

class AppClose : public testing_support::HeadlessTest {
protected:
    void Close() { engine::App::PostCloseEvent(); }
};

TEST_F(AppClose, WithoutAHookTheCloseEndsTheLoop) {
    Step();
    EXPECT_FALSE(app->quitRequested());
    Close();
    Step();
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(AppClose, AHookIsAskedAndDecides) {
    int asked = 0;
    bool allow = false;
    app->onCloseRequested = [&] {
        ++asked;
        if (allow) app->Quit();
    };
    Close();
    Step(3);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app->quitRequested()) << "the hook said no";
    allow = true;
    Close();
    Step();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(AppClose, TheHookMayClearItselfWhileAsked) {
    int asked = 0;
    app->onCloseRequested = [&] {
        ++asked;
        app->onCloseRequested = nullptr;
    };
    app->RequestClose();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app->quitRequested());
    app->RequestClose();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(AppClose, TheTitleIsKept) {
    app->SetWindowTitle("Level Editor - *");
    EXPECT_EQ(app->windowTitle(), "Level Editor - *");
}

}  // namespace

namespace {

// A headless run draws only the frames looked at: shapes queued in the others must
// not pile up and show in a later picture.
TEST_F(AppClose, ShapesOfAFrameNotDrawnDoNotPileUp) {
    for (int i = 0; i < 5; ++i) {
        engine::ImmediateDraw::Line({0, 0}, {1, 1}, {1, 0, 0, 1});
        Step();
    }
    // Only the last frame's, which a picture taken now would show.
    EXPECT_EQ(engine::ImmediateDraw::Count(), 1u);
    Step();
    EXPECT_EQ(engine::ImmediateDraw::Count(), 0u);
    // Queued between frames, a shape is this frame's to draw.
    engine::ImmediateDraw::Line({0, 0}, {1, 1}, {1, 0, 0, 1});
    app->RenderNow();
    EXPECT_EQ(engine::ImmediateDraw::Count(), 0u);
    engine::ImmediateDraw::Line({0, 0}, {1, 1}, {1, 0, 0, 1});
    Step();
    EXPECT_EQ(engine::ImmediateDraw::Count(), 1u);
    engine::ImmediateDraw::Clear();
}

}  // namespace
