// Menus walked with the arrow keys and a pad: the focus moves to the nearest
// widget a pointer could press, Enter presses it, left and right change values.
#include "engine/ui/focus_navigator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/gamepads.hpp"
#include "ui_test_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec2;
using namespace engine::ui;

class FocusNavigatorTest : public ui_testing::UiTest {
protected:
    // A grid of buttons, canvas units from the middle; each counts its clicks.
    Button& Add(const std::string& name, Vec2 at, Vec2 size = {240, 100}) {
        Button& b = CreateButton(name, *canvas, size, name);
        RectOf(b.gameObject()).anchoredPosition = at;
        b.onClick.Subscribe([this, name] { clicks.push_back(name); });
        return b;
    }
    std::string Focused() {
        auto* s = FocusNavigator::Current().focused();
        return s ? s->gameObject().name() : "";
    }
    FocusNavigator& nav() { return FocusNavigator::Current(); }
    std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, ArrowsGoToTheNearestWidgetInTheirDirection) {
    //        Top
    //  Left  Mid  Right
    //        Low      Far (lower right, off the row)
    Add("Top", {0, 250});
    Add("Left", {-400, 0});
    Add("Mid", {0, 0});
    Add("Right", {400, 20});
    Add("Low", {0, -250});
    Add("Far", {700, -300});
    Step();
    driver->Press(Key::Down);  // the first press only shows the focus
    EXPECT_TRUE(nav().visible());
    EXPECT_EQ(Focused(), "Mid") << "the widget nearest the middle is the first focus";
    struct Case {
        Key key;
        const char* expected;
    };
    const Case walk[] = {
        {Key::Up, "Top"},    {Key::Up, "Top"},  // nothing above: it stays
        {Key::Down, "Mid"},  {Key::Right, "Right"}, {Key::Right, "Far"}, {Key::Left, "Low"},
        {Key::Left, "Left"}, {Key::Right, "Mid"},   {Key::Down, "Low"},
    };
    for (const auto& c : walk) {
        driver->Press(c.key);
        EXPECT_EQ(Focused(), c.expected) << engine::KeyName(c.key);
    }
    EXPECT_TRUE(clicks.empty());
    driver->Press(Key::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"Low"});
}

TEST_F(FocusNavigatorTest, TheFocusHidesWhileThePointerIsUsedAndComesBackWhereItWas) {
    Add("One", {0, 100});
    Add("Two", {0, -100});
    Step();
    driver->Press(Key::Down);
    driver->Press(Key::Down);
    EXPECT_EQ(Focused(), "Two");
    driver->MovePointer(Screen(50, 50));
    EXPECT_FALSE(nav().visible());
    EXPECT_EQ(FocusNavigator::Current().focused()->CurrentState(), Selectable::State::Normal);
    // Back on the keyboard: the first press shows it where it was, the next moves it.
    driver->Press(Key::Up);
    EXPECT_TRUE(nav().visible());
    EXPECT_EQ(Focused(), "Two");
    EXPECT_EQ(FocusNavigator::Current().focused()->CurrentState(), Selectable::State::Highlighted);
    driver->Press(Key::Up);
    EXPECT_EQ(Focused(), "One");
}

TEST_F(FocusNavigatorTest, WidgetsUnderAnOverlayOrNotNavigableAreSkipped) {
    Add("Under", {0, 200});
    Add("Hud", {0, -200}).navigable = false;
    Step();
    driver->Press(Key::Down);
    EXPECT_EQ(Focused(), "Under");
    driver->Press(Key::Down);
    EXPECT_EQ(Focused(), "Under") << "a run's buttons are not walked to";

    // An overlay with its own button covers the screen: the focus moves onto it.
    GameObject& overlayCanvas = CreateCanvas("Overlay", 5);
    Image& blocker = CreatePanel("Blocker", overlayCanvas, {1920, 1080}, engine::Color{0, 0, 0, 0.5f});
    blocker.raycastTarget = true;
    Button& ok = CreateButton("OK", overlayCanvas, {200, 100}, "OK");
    ok.onClick.Subscribe([this] { clicks.push_back("OK"); });
    RectOf(ok.gameObject()).anchoredPosition = {300, 300};
    Step();
    EXPECT_EQ(Focused(), "OK");
    driver->Press(Key::Up);
    driver->Press(Key::Left);
    EXPECT_EQ(Focused(), "OK");
    driver->Press(Key::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"OK"});
    // Closed again: the focus goes back to the screen below.
    overlayCanvas.SetActive(false);
    Step();
    EXPECT_EQ(Focused(), "Under");
}

TEST_F(FocusNavigatorTest, LeftAndRightChangeSlidersAndLoneTogglesThenMoveOn) {
    Slider& volume = CreateSlider("Volume", *canvas, {500, 60}, 0, 1);
    RectOf(volume.gameObject()).anchoredPosition = {0, 200};
    volume.SetValue(0.9f);
    Toggle& flashing = CreateToggle("Flashing", *canvas, {300, 80}, "Reduce flashing");
    RectOf(flashing.gameObject()).anchoredPosition = {0, 0};
    Add("Beside", {500, 0});
    Step();
    nav().SetFocus(&volume);
    driver->Press(Key::Right);  // shows
    driver->Press(Key::Right);
    EXPECT_FLOAT_EQ(volume.value(), 1.0f);
    driver->Press(Key::Left);
    driver->Press(Key::Left);
    EXPECT_NEAR(volume.value(), 0.8f, 1e-5f);
    EXPECT_EQ(Focused(), "Volume");
    driver->Press(Key::Return);  // a slider is not pressed
    EXPECT_NEAR(volume.value(), 0.8f, 1e-5f);

    driver->Press(Key::Down);
    EXPECT_EQ(Focused(), "Flashing");
    driver->Press(Key::Right);
    EXPECT_TRUE(flashing.isOn());
    EXPECT_EQ(Focused(), "Flashing");
    driver->Press(Key::Right);  // already on: moves on
    EXPECT_TRUE(flashing.isOn());
    EXPECT_EQ(Focused(), "Beside");
    driver->Press(Key::Left);
    driver->Press(Key::Left);
    EXPECT_FALSE(flashing.isOn());
    driver->Press(Key::Return);
    EXPECT_TRUE(flashing.isOn());
}

TEST_F(FocusNavigatorTest, APadsDpadStickAndAWalkAndPressLikeTheKeys) {
    Add("One", {0, 100});
    Add("Two", {0, -100});
    Step();
    engine::VirtualGamepad pad;
    ASSERT_TRUE(pad.attached());
    Step();
    auto tap = [&](engine::PadButton b) {
        pad.Press(b);
        Step();
        pad.Release(b);
        Step();
    };
    tap(engine::PadButton::DpadDown);
    EXPECT_TRUE(nav().visible());
    EXPECT_EQ(Focused(), "One");
    tap(engine::PadButton::DpadDown);
    EXPECT_EQ(Focused(), "Two");
    pad.SetStick({0, -1});
    Step();
    pad.SetStick({0, 0});
    Step();
    EXPECT_EQ(Focused(), "One");
    tap(engine::PadButton::A);
    EXPECT_EQ(clicks, std::vector<std::string>{"One"});
    engine::Gamepads::Stop();
}

}  // namespace
