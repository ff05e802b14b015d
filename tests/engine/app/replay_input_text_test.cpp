/*
 * Sets up one frame of input, writes it out with InputText() and compares that with a fixed
 * string, then feeds the text to ApplyInput() on a fresh state and writes it out again. Both
 * halves work on the one global Input, so a Reset() and a BeginFrame() come before each; without
 * them the second half could pass on what the first left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/replay.hpp"
#include "engine/input/input.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::PadButton;

class ReplayInputTextTest : public testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// The frame's input line is what replay files hold: its text must not change, and
// reading it back must give the same input.
TEST_F(ReplayInputTextTest, EachKindOfInputIsWrittenInItsPlaceAndReadBackTheSame) {
    struct Case {
        const char* name;
        std::vector<Key> held, tapped;
        std::vector<MouseButton> mouse;
        engine::Vec2 at;
        std::vector<PadButton> pad;
        std::string text;
    };
    // Keys come out by number, not in the order they were set, with taps among the held ones: Down
    // and A held and Up tapped give t7, k8, k17. Mouse buttons, position and pad buttons follow,
    // and a position of 0,0 adds no text.
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, {}, ""},
        {"the first key", {Key::Space}, {}, {}, {}, {}, "k1"},
        {"the last key", {Key::RightAlt}, {}, {}, {}, {}, "k66"},
        {"a tap alone", {}, {Key::Escape}, {}, {}, {}, "t3"},
        {"held and tapped", {Key::Down, Key::A}, {Key::Up}, {}, {}, {}, "t7k8k17"},
        {"the mouse", {}, {}, {MouseButton::Left, MouseButton::Middle}, {640, 360}, {}, "m0m2@640,360"},
        {"the first pad button", {}, {}, {}, {}, {PadButton::A}, "p0"},
        {"the last pad button", {}, {}, {}, {}, {PadButton::DpadRight}, "p14"},
        {"everything", {Key::Space}, {Key::F12}, {MouseButton::Right}, {-3, 7}, {PadButton::B, PadButton::Start},
         "k1t64m1@-3,7p1p6"},
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::BeginFrame();
        for (Key k : c.held) Input::SetKey(k, true);
        // Pressed and released within one frame, the key is no longer held when the text is made,
        // yet it must still show, as t instead of k.
        for (Key k : c.tapped) {
            Input::SetKey(k, true);
            Input::SetKey(k, false);
        }
        for (MouseButton b : c.mouse) Input::SetMouseButton(b, true);
        Input::SetMousePosition(c.at);
        for (PadButton b : c.pad) Input::SetPadButton(b, true);
        std::string text = engine::InputText();
        EXPECT_EQ(text, c.text) << c.name;

        Input::Reset();
        Input::BeginFrame();
        engine::ApplyInput(text);
        EXPECT_EQ(engine::InputText(), c.text) << c.name << ", read back";
    }
}

}  // namespace
