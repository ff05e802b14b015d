// Gamepads arrive through SDL's hot-plug and button events, here from a virtual pad.
#include <gtest/gtest.h>

#include "engine/input/gamepads.hpp"
#include "engine/input/input.hpp"
#include "test_support.hpp"

namespace {
using engine::Input;
using engine::PadButton;

class GamepadsTest : public testing_support::HeadlessTest {
protected:
    // Gamepads stops first, while what the base fixture set up is still there; the base's own
    // TearDown comes last.
    void TearDown() override {
        engine::Gamepads::Stop();
        HeadlessTest::TearDown();
    }
};

TEST_F(GamepadsTest, APadPluggedInAfterTheStartIsOpenedAndItsButtonsReachInput) {
    Step();
    EXPECT_EQ(Input::padsConnected(), 0);
    engine::VirtualGamepad pad;
    ASSERT_TRUE(pad.attached());
    Step();
    EXPECT_EQ(Input::padsConnected(), 1);

    pad.Press(PadButton::A);
    Step();
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::lastDevice(), engine::InputDevice::Gamepad);
    // Both changes fall between two steps, so the next step has to take in a release and a press
    // together.
    pad.Release(PadButton::A);
    pad.Press(PadButton::Start);
    Step();
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::Start));

    // Unplugged with a button down: nothing stays held.
    pad.Detach();
    Step();
    EXPECT_EQ(Input::padsConnected(), 0);
    EXPECT_FALSE(Input::GetPadButton(PadButton::Start));
}

TEST_F(GamepadsTest, TheStickPastHalfWayIsTheDpadsDirectionWithSomeHold) {
    engine::VirtualGamepad pad;
    ASSERT_TRUE(pad.attached());
    Step();
    struct Case {
        engine::Vec2 stick;
        PadButton held;  // Count: none
    };
    // The order of the rows matters, as one pad goes through them all: 0.3 reached from the centre
    // holds nothing, while 0.4 reached from 0.8 still holds DpadRight, and 0.2 lets it go.
    // Positive y on the stick counts as down.
    const Case cases[] = {
        {{0.3f, 0}, PadButton::Count},  {{0.8f, 0}, PadButton::DpadRight},
        {{0.4f, 0}, PadButton::DpadRight},  // not yet back below the release point
        {{0.2f, 0}, PadButton::Count},  {{-0.9f, 0}, PadButton::DpadLeft},
        {{0, 0.9f}, PadButton::DpadDown}, {{0, -0.9f}, PadButton::DpadUp},
    };
    for (const auto& c : cases) {
        pad.SetStick(c.stick);
        Step();
        for (auto d : {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight}) {
            // In a row with Count no direction matches, so all four must be up.
            EXPECT_EQ(Input::GetPadButton(d), d == c.held) << c.stick.x << "," << c.stick.y << " " << engine::PadButtonName(d);
        }
    }
}

TEST(InputNames, KeysAndPadButtonsGoToTheirNamesAndBack) {
    // Starts at 1, so the key with value 0 is left out of the round trip; the pad buttons below
    // start at 0.
    for (int i = 1; i < static_cast<int>(engine::Key::Count); ++i) {
        auto key = static_cast<engine::Key>(i);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    }
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        auto b = static_cast<PadButton>(i);
        EXPECT_EQ(engine::PadButtonFromName(engine::PadButtonName(b)), b) << engine::PadButtonName(b);
    }
    EXPECT_FALSE(engine::KeyFromName("Nonsense"));
    // An unknown or empty name gives a result that tests as false, not some default button.
    EXPECT_FALSE(engine::PadButtonFromName(""));
}

}  // namespace
