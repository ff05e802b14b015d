/*
 * Checks when a button reports down, up and hold, for presses by pointer and by direct calls to
 * PressDown and Release. The fixture subscribes one counter to each of the three, and the tests
 * step frames and compare the counts. The hold action starts on the fourth frame of a press and
 * then runs once a frame. Finger and key share one press, which lasts until both have let go.
 */
#include "game/ui/widgets/extended_button.hpp"

#include <gtest/gtest.h>

#include "../../../engine/ui/ui_test_fixture.hpp"

namespace {

class ExtendedButtonTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto& image = engine::ui::CreatePanel("JumpButton", *canvas, {300, 300}, engine::Color::White());
        button = &image.gameObject().AddComponent<ExtendedButton>();
        button->onDown().Subscribe([this] { ++downs; });
        button->onUp().Subscribe([this] { ++ups; });
        button->AddDownStateListener([this] { ++holds; });
        Step();
    }
    ExtendedButton* button = nullptr;
    int downs = 0, ups = 0, holds = 0;
};

TEST_F(ExtendedButtonTest, HoldActionRunsFromTheFourthFrameOfAPress) {
    struct Case {
        int frames;
        int holds;
    };
    // The first three frames give no hold and each later one gives one, so 10 frames make 7.
    for (Case c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{10, 7}}) {
        holds = 0;
        button->PressDown();
        Step(c.frames);
        button->Release();
        Step();
        EXPECT_EQ(holds, c.holds) << c.frames << " frames held";
        // Letting go restores the full wait, so the next press starts from the beginning.
        EXPECT_EQ(button->heldCooldown(), HoldCounter::kFramesBeforeHold);
    }
}

TEST_F(ExtendedButtonTest, APointerPressFiresDownOnceHoldsEveryFrameAndUpOnRelease) {
    auto point = engine::ui::PressPointOf(button->gameObject());
    driver->PointerDown(point);
    Step(12);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    int heldSoFar = holds;
    // A loose lower bound; the exact rate of one call a frame is checked by the single step that
    // follows.
    EXPECT_GE(heldSoFar, 8);
    Step();
    EXPECT_EQ(holds, heldSoFar + 1);
    driver->PointerUp(point);
    Step();
    EXPECT_EQ(ups, 1);
    int afterRelease = holds;
    Step(5);
    EXPECT_EQ(holds, afterRelease);

    // A new press counts from the start again.
    driver->PointerDown(point);
    // The press itself already accounts for one frame, so two steps make three.
    Step(2);
    EXPECT_EQ(holds, afterRelease);  // three frames held
    Step();
    EXPECT_EQ(holds, afterRelease + 1);  // the fourth
    EXPECT_EQ(downs, 2);
    driver->PointerUp(point);
    Step();
}

TEST_F(ExtendedButtonTest, ANonInteractableButtonIgnoresPresses) {
    button->interactable = false;
    auto point = engine::ui::PressPointOf(button->gameObject());
    driver->PointerDown(point);
    Step(8);
    driver->PointerUp(point);
    Step();
    // The direct call has to respect the flag as well as the pointer does.
    button->PressDown();
    Step(8);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(holds, 0);
}

TEST_F(ExtendedButtonTest, RemovingTheListenersStopsTheHoldAction) {
    // Only the hold listeners go: the down event still fires.
    button->RemoveAllDownStateListeners();
    button->PressDown();
    Step(10);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(downs, 1);
}

}  // namespace

namespace {

TEST_F(ExtendedButtonTest, AKeyLetGoDoesNotCutShortAFingerStillOnTheButton) {
    auto point = engine::ui::PressPointOf(button->gameObject());
    driver->PointerDown(point);
    // The keyboard mirror reports its key up every frame.
    for (int i = 0; i < 8; ++i) {
        // Release from the key side must not end a press that the pointer still holds.
        button->Release();
        Step();
    }
    EXPECT_TRUE(button->isHeld());
    // Eight frames less the three of waiting leave at least 5, so the repeated releases did not
    // restart the wait either.
    EXPECT_GE(holds, 5);
    EXPECT_EQ(ups, 0);
    // A key pressed while the finger holds gives no second down.
    button->PressDown();
    EXPECT_EQ(downs, 1);
    button->Release();
    // The finger is the last to let go, so this is where the single up event comes from.
    driver->PointerUp(point);
    EXPECT_FALSE(button->isHeld());
    EXPECT_EQ(ups, 1);
}

}  // namespace
