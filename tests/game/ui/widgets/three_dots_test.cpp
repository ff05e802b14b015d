/*
 * Steps labels through frames of a fixed length and compares their text with the expected dots,
 * over a long run and then across a disable and re-enable. A separate test runs no frames: it
 * checks the arithmetic that scales a sprite to the camera's view under scaled parents.
 */
#include "game/ui/widgets/three_dots.hpp"

#include <gtest/gtest.h>

#include "../../../engine/ui/ui_test_fixture.hpp"

namespace {

class ThreeDotsTest : public ui_testing::UiTest {
protected:
    // 0.1 s a frame keeps the steps easy to count.
    float FrameTime() const override { return 0.1f; }
};

TEST_F(ThreeDotsTest, CyclesOneTwoThreeDotsOneStepPerDelay) {
    auto& label = engine::ui::CreateLabel("Loading", *canvas, {600, 80}, "");
    // Set up as a scene would: the fields before the object comes on.
    label.gameObject().SetActive(false);
    auto& dots = label.gameObject().AddComponent<ThreeDots>();
    dots.prefixText = "Loading";
    dots.delayBetweenDots = 0.5f;
    label.gameObject().SetActive(true);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 45; ++frame) {
        Step();
        // Keeps only changes of the text: 45 frames are 4.5 s, which at 0.5 s a step gives the
        // empty start and three full rounds.
        if (seen.empty() || seen.back() != label.text) seen.push_back(label.text);
    }
    std::vector<std::string> expected = {"", "Loading.", "Loading..", "Loading...", "Loading.", "Loading..",
                                         "Loading...", "Loading.", "Loading..", "Loading..."};
    EXPECT_EQ(seen, expected);
}

TEST_F(ThreeDotsTest, RestartsFromThePrefixWhenEnabledAgain) {
    auto& label = engine::ui::CreateLabel("Wait", *canvas, {600, 80}, "");
    label.gameObject().SetActive(false);
    auto& dots = label.gameObject().AddComponent<ThreeDots>();
    dots.prefixText = "Wait";
    dots.delayBetweenDots = 0.5f;
    label.gameObject().SetActive(true);
    Step(13);
    EXPECT_EQ(label.text, "Wait..");
    label.gameObject().SetActive(false);
    Step(10);
    label.gameObject().SetActive(true);
    // 0.6 s has room for one step; a count carried over from the two dots above would give three.
    Step(6);
    EXPECT_EQ(label.text, "Wait.");
}

TEST(FullscreenSpriteScale, FillsTheCameraViewWhateverTheParentsScale) {
    struct Case {
        const char* label;
        engine::Vec3 parent;
        engine::Vec3 expected;
    };
    // A 1024 x 512 sprite at 100 pixels per unit, 1920 x 1080, half-height 5.
    const Case cases[] = {
        {"unit parents", {1, 1, 1}, {1.7361f, 1.9531f, 1}},
        {"parents at 2", {2, 2, 2}, {0.86806f, 0.97656f, 0.5f}},
    };
    for (const auto& c : cases) {
        // The view is 10 units high and 10 * 1920 / 1080 = 17.778 wide, so x is 17.778 / 10.24 =
        // 1.7361 and y is 10 / 5.12 = 1.9531; parents at 2 halve all three axes.
        engine::Vec3 s = FullscreenSprite::ScaleFor({10.24f, 5.12f}, 5, {1920, 1080}, c.parent);
        EXPECT_NEAR(s.x, c.expected.x, 1e-4) << c.label;
        EXPECT_NEAR(s.y, c.expected.y, 1e-4) << c.label;
        EXPECT_NEAR(s.z, c.expected.z, 1e-4) << c.label;
    }
}

}  // namespace
