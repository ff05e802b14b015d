/*
 * These tests check which widget a press, touch or resting pointer belongs to, and what copying or
 * locking a button does to its events. They build buttons and panels on the fixture's canvas, send
 * input through the driver or straight into Input, and compare click counters and the answers of
 * EventSystem. A click takes two steps, a hit test that picks the topmost object and then the
 * button's own decision whether to raise an event, and many cases separate the two. Input written
 * directly needs a frame before it is routed, while the hover queries are asked without one.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include "ui_test_fixture.hpp"

namespace {

using engine::Color;
using engine::Input;
using engine::MouseButton;
using engine::Vec2;
using namespace engine::ui;

class PointerRoutingTest : public ui_testing::UiTest {
protected:
    // The name serves as object name, as caption and as the path given to driver->Click and
    // FindButton. The subscriber keeps a reference to the caller's counter, so that counter has to
    // live as long as the button can be clicked.
    Button& MakeButton(const char* name, Vec2 position, Vec2 size, int& clicks) {
        auto& b = CreateButton(name, *canvas, size, name);
        RectOf(b.gameObject()).anchoredPosition = position;
        b.onClick.Subscribe([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(PointerRoutingTest, ClickReachesTheButtonThroughItsCaption) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {300, 120}, clicks);
    // The result tells whether the press landed on the named button, not whether onClick fired. A
    // name that finds no button gives false as well.
    EXPECT_TRUE(driver->Click("Play"));
    EXPECT_EQ(clicks, 1);
    ASSERT_NE(FindButton("Play"), nullptr);
    EXPECT_EQ(FindButton("Missing"), nullptr);
    EXPECT_FALSE(driver->Click("Missing"));
}

TEST_F(PointerRoutingTest, OverlayPanelTakesThePress) {
    int below = 0;
    auto& button = MakeButton("Below", {0, 0}, {300, 120}, below);
    int downs = 0;
    // Counting presses as well as clicks shows that the covered button does not even hear the
    // pointer go down.
    button.onPointerDown.Subscribe([&downs] { ++downs; });
    // A panel on top (later sibling, drawn over it) covering the button.
    auto& overlay = CreatePanel("Overlay", *canvas, {0, 0}, Color{0, 0, 0, 0.5f});
    // The panel is created with size zero, so without the stretch it would cover nothing and the
    // press would still reach the button.
    RectOf(overlay.gameObject()).Stretch();
    EXPECT_FALSE(driver->Click("Below"));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(EventSystem::Current().Raycast(PressPointOf(button.gameObject())), &overlay.gameObject());

    // A fully transparent panel blocks just the same.
    overlay.color = Color::Clear();
    driver->Click("Below");
    EXPECT_EQ(below, 0);

    // A canvas group that does not block lets the press through.
    overlay.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    // This is the first click that gets through, so the counter goes from 0 to 1 and the later
    // check for 1 proves that the popup added nothing.
    EXPECT_TRUE(driver->Click("Below"));
    EXPECT_EQ(below, 1);

    // So does a panel that is switched off, but a higher canvas blocks again.
    overlay.gameObject().SetActive(false);
    // The overlay is off by now, so the only thing that can stop the press is the panel on this
    // canvas of order 10.
    auto& popup = CreateCanvas("Popup", 10);
    auto& dim = CreatePanel("Dim", popup, {0, 0}, Color{0, 0, 0, 0.3f});
    RectOf(dim.gameObject()).Stretch();
    EXPECT_FALSE(driver->Click("Below"));
    EXPECT_EQ(below, 1);
}

TEST_F(PointerRoutingTest, DisabledButtonTakesNoClickButStillBlocks) {
    int back = 0, front = 0;
    MakeButton("Back", {0, 0}, {400, 200}, back);
    // Front is created later and lies wholly within Back around the same middle, so a press it let
    // through would land on Back and show up in that counter.
    auto& f = MakeButton("Front", {0, 0}, {200, 100}, front);
    f.interactable = false;
    EXPECT_TRUE(driver->Click("Front"));  // it is on top; it just does nothing
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 0);
    // A canvas group that is not interactable disables the buttons inside.
    f.interactable = true;
    // The button's own flag is on again before the group is closed, so a missing click can only
    // come from the group.
    f.gameObject().AddComponent<CanvasGroup>().interactable = false;
    driver->Click("Front");
    EXPECT_EQ(front, 0);
    // Opening the group is enough for the button to work again; nothing on the button itself has
    // to be reset.
    f.gameObject().GetComponent<CanvasGroup>()->interactable = true;
    driver->Click("Front");
    EXPECT_EQ(front, 1);
}

// A locked button (not interactable itself) tells its locked click, unless a canvas group
// around it forbids presses (then nothing is pressable, locked or not).
TEST_F(PointerRoutingTest, ALockedButtonRaisesOnlyItsLockedClick) {
    int clicks = 0, locked = 0;
    auto& b = MakeButton("Locked", {0, 0}, {200, 100}, clicks);
    b.onLockedClick.Subscribe([&locked] { ++locked; });
    // The first two flags are the input and the two numbers are the expected counts after one
    // click.
    struct Row {
        const char* label;
        bool interactable, groupAllows;
        int clicks, locked;
    };
    // The group is the outer condition. With it open, exactly one of the two events fires, chosen
    // by interactable; with it closed, neither does, so the last two rows both expect 0 and 0.
    const Row rows[] = {{"open", true, true, 1, 0},
                        {"locked", false, true, 0, 1},
                        {"locked, under a closed group", false, false, 0, 0},
                        {"open, under a closed group", true, false, 0, 0}};
    auto& group = b.gameObject().AddComponent<CanvasGroup>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The same button and group serve all rows, so the counters start again from zero and both
        // flags are set anew each time.
        clicks = locked = 0;
        b.interactable = row.interactable;
        group.interactable = row.groupAllows;
        // Even a button that raises nothing is still the object hit, so the click counts as
        // delivered in all four rows.
        EXPECT_TRUE(driver->Click("Locked"));
        EXPECT_EQ(clicks, row.clicks);
        EXPECT_EQ(locked, row.locked);
    }
    // A press that leaves the locked button before its release is no locked click.
    clicks = locked = 0;
    b.interactable = false;
    // The last row left the group closed. It must be open here, or the locked click would be
    // missing for the wrong reason.
    group.interactable = true;
    const Vec2 at = PressPointOf(b.gameObject());
    driver->PointerDown(at);
    // The offset is larger than the button in both directions, so the release is certain to happen
    // off it.
    driver->MovePointer({at.x + 400, at.y + 300});
    driver->PointerUp({at.x + 400, at.y + 300});
    EXPECT_EQ(locked, 0);
}

TEST_F(PointerRoutingTest, ClickNeedsDownAndUpOnTheSameButton) {
    int a = 0, b = 0;
    // The middles are 600 units apart and each button is 200 wide, so the two never overlap and a
    // point belongs to one of them at most.
    auto& left = MakeButton("A", {-300, 0}, {200, 100}, a);
    MakeButton("B", {300, 0}, {200, 100}, b);
    int downs = 0, ups = 0;
    left.onPointerDown.Subscribe([&downs] { ++downs; });
    // The release is counted apart from the click, because the pressed button gets the first
    // without the second when the pointer ends up elsewhere.
    left.onPointerUp.Subscribe([&ups] { ++ups; });
    Vec2 pa = PressPointOf(left.gameObject());
    Vec2 pb = PressPointOf(FindButton("B")->gameObject());

    driver->PointerDown(pa);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    driver->MovePointer(pb);
    driver->PointerUp(pb);
    EXPECT_EQ(ups, 1) << "the pressed button hears the release wherever it is";
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    // Pressed outside, released on the button: no click either.
    driver->PointerDown({5, 5});
    // The release lands on the button, but the press began in the empty corner, so the button was
    // never the pressed one.
    driver->PointerUp(pa);
    EXPECT_EQ(a, 0);

    // Moving off and back on before the release still clicks.
    driver->PointerDown(pa);
    // Leaving the button does not cancel the press. What counts is where the pointer is at the
    // release, so coming back in time gives the click.
    driver->MovePointer({5, 5});
    driver->MovePointer(pa);
    driver->PointerUp(pa);
    EXPECT_EQ(a, 1);
}

TEST_F(PointerRoutingTest, HeldButtonDoesNotRepeatAndPressIsOncePerFrame) {
    int clicks = 0;
    auto& b = MakeButton("Hold", {0, 0}, {200, 100}, clicks);
    int downs = 0;
    b.onPointerDown.Subscribe([&downs] { ++downs; });
    driver->PointerDown(PressPointOf(b.gameObject()));
    // Five more frames with the pointer held must not raise the press again; it belongs to the
    // frame in which the pointer went down.
    Step(5);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(b.CurrentState(), Selectable::State::Pressed);
    driver->PointerUp(PressPointOf(b.gameObject()));
    EXPECT_EQ(clicks, 1);
    // The pointer still rests on the button, so the test only asks that it is no longer Pressed
    // and leaves open which other state it shows.
    EXPECT_NE(b.CurrentState(), Selectable::State::Pressed);
}

TEST_F(PointerRoutingTest, TouchesAreRoutedLikeTheMouse) {
    int clicks = 0;
    auto& b = MakeButton("Tap", {0, 0}, {200, 100}, clicks);
    Vec2 p = PressPointOf(b.gameObject());
    // SetTouches is given the whole list of current touches, and the following frame routes it.
    // The finger id 3 ties this beginning to the end sent below.
    Input::SetTouches({{3, p, engine::Touch::Phase::Began}});
    Step(1);
    EXPECT_TRUE(EventSystem::Current().IsPressing(b.gameObject()));
    Input::SetTouches({{3, p, engine::Touch::Phase::Ended}});
    Step(1);
    EXPECT_EQ(clicks, 1);
    // A touch that vanishes (without an end) off the button releases it without a click.
    Input::SetTouches({{4, p, engine::Touch::Phase::Began}});
    Step(1);
    // The finger slides off first. Then the empty list takes it away without an Ended phase, and
    // the button must let go all the same, with the count still 1 from the tap.
    Input::SetTouches({{4, {1, 1}, engine::Touch::Phase::Moved}});
    Step(1);
    Input::SetTouches({});
    Step(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::Current().IsPressing(b.gameObject()));
}

TEST_F(PointerRoutingTest, ReportsWhetherThePointerIsOverTheUi) {
    int clicks = 0;
    auto& b = MakeButton("Pause", {0, 0}, {200, 100}, clicks);
    Input::SetMousePosition(PressPointOf(b.gameObject()));
    // No frame runs between setting the position and asking, so the answer has to come from the
    // position as it is now.
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());
    Input::SetMousePosition({2, 2});
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI());
    driver->PointerDown(PressPointOf(b.gameObject()));
    // The flag is true for a press that landed on a widget and false for the one in the empty
    // corner below, which lets other code tell the two apart.
    EXPECT_TRUE(EventSystem::Current().pressConsumedThisFrame());
    driver->PointerUp(PressPointOf(b.gameObject()));
    driver->PointerDown({2, 2});
    EXPECT_FALSE(EventSystem::Current().pressConsumedThisFrame());
    driver->PointerUp({2, 2});
}

// A pointer at rest is not hit-tested again every frame, but what covers it or
// uncovers it in a canvas tree (or a canvas itself, also through an ancestor
// outside every canvas) is seen at once.
TEST_F(PointerRoutingTest, HoverAtRestFollowsEveryChangeOfTheCanvasTrees) {
    // The functions are plain pointers, so the lambdas in the table cannot capture. The parameter
    // called canvas receives the Root element made for the case. prepare runs twice, before the
    // change and again after it, so it must work from either state.
    struct Case {
        const char* what;
        void (*prepare)(engine::GameObject& canvas, engine::GameObject& cover);  // cover leaves the button free
        void (*change)(engine::GameObject& canvas, engine::GameObject& cover);   // cover covers it
    };
    using engine::GameObject;
    const Case cases[] = {
        {"a panel switched on", [](GameObject&, GameObject& c) { c.SetActive(false); },
         [](GameObject&, GameObject& c) { c.SetActive(true); }},
        {"a panel moved into the canvas", [](GameObject&, GameObject& c) { c.transform().SetParent(nullptr); },
         [](GameObject& canvas, GameObject& c) { c.transform().SetParent(&canvas.transform()); }},
        {"a panel's image enabled", [](GameObject&, GameObject& c) { c.GetComponent<Image>()->SetEnabled(false); },
         [](GameObject&, GameObject& c) { c.GetComponent<Image>()->SetEnabled(true); }},
        {"a panel's image added",
         [](GameObject&, GameObject& c) { c.RemoveComponent(c.GetComponent<Image>()); },
         [](GameObject&, GameObject& c) { c.AddComponent<Image>().color = Color{0, 0, 0, 0.5f}; }},
        {"a group that lets the pointer through disabled",
         [](GameObject&, GameObject& c) {
             // On the second run the group is already there from the first, so it is reused, and
             // it is switched on again because the change had disabled it.
             auto* g = c.GetComponent<CanvasGroup>();
             if (!g) g = &c.AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(true);
         },
         [](GameObject&, GameObject& c) { c.GetComponent<CanvasGroup>()->SetEnabled(false); }},
        {"a popup canvas switched on through a holder outside the canvases",
         [](GameObject&, GameObject& c) {
             // Holder has no canvas above it, so switching it changes the popup only through an
             // ancestor. It is switched off last, once the cover hangs below it. A second run
             // builds a fresh holder and popup and moves the cover there.
             auto& holder = GameObject::Create("Holder");
             auto& popup = CreateCanvas("Popup", 10);
             popup.transform().SetParent(&holder.transform());
             c.transform().SetParent(&popup.transform());
             holder.SetActive(false);
         },
         [](GameObject&, GameObject& c) {
             // From the cover the first parent is the popup canvas and the second is the holder.
             c.transform().parent()->parent()->gameObject().SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new root per case keeps one change from leaking into the next, and it is destroyed at
        // the end of the round with a frame to settle.
        auto& root = CreateElement("Root", *canvas, {600, 400});
        int clicks = 0;
        auto& button = CreateButton("Under", root, {300, 120}, "Under");
        button.onClick.Subscribe([&clicks] { ++clicks; });
        // The object, not its image: a case removes the image.
        GameObject& cover = CreatePanel("Cover", root, {600, 400}, Color{0, 0, 0, 0.5f}).gameObject();
        c.prepare(root, cover);
        driver->MovePointer(PressPointOf(button.gameObject()));
        // The pointer does not move after this, so whatever hover is reported later must come from
        // noticing the change in the tree.
        Step(2);
        EXPECT_TRUE(EventSystem::Current().IsPointerOver(button.gameObject()));
        // The world changes meanwhile (as pickups do every frame).
        GameObject::Create("World").SetActive(false);
        c.change(root, cover);
        // Asked once before a frame has run and once after, so neither the direct query nor the
        // frame update may go on using the old hit.
        EXPECT_FALSE(EventSystem::Current().IsPointerOver(button.gameObject()));
        Step(1);
        EXPECT_FALSE(EventSystem::Current().IsPointerOver(button.gameObject()));
        c.prepare(root, cover);
        EXPECT_TRUE(EventSystem::Current().IsPointerOver(button.gameObject())) << "uncovered again";
        GameObject::Destroy(&root);
        Step(1);
    }
}

TEST_F(PointerRoutingTest, FindsByPathAndIgnoresInactive) {
    auto& menu = CreateElement("Menu", *canvas, {600, 600});
    auto& settings = CreateElement("Settings", *canvas, {600, 600});
    CreateButton("OK", menu, {100, 100}, "OK");
    auto& ok2 = CreateButton("OK", settings, {100, 100}, "OK");
    // Both buttons are called OK, so only the parent in the path tells them apart. Once Menu is
    // off, the bare name finds the remaining one.
    EXPECT_EQ(&FindButton("Settings/OK")->gameObject(), &ok2.gameObject());
    menu.SetActive(false);
    EXPECT_EQ(FindButton("OK"), &ok2);
    EXPECT_EQ(FindButton("Menu/OK"), nullptr);
}

}  // namespace

namespace {

using namespace engine::ui;

class WidgetCloneTest : public ui_testing::UiTest {};

TEST_F(WidgetCloneTest, ClonedButtonStartsWithoutTheTemplatesSubscribers) {
    int templateClicks = 0, cloneClicks = 0;
    auto& tmpl = CreateButton("StageTemplate", *canvas, {150, 150}, "1");
    tmpl.onClick.Subscribe([&templateClicks] { ++templateClicks; });
    // The template is switched off before it is copied, so the copy starts switched off too and
    // has to be activated below.
    tmpl.gameObject().SetActive(false);
    auto& copy = engine::GameObject::Instantiate(tmpl.gameObject(), &canvas->transform());
    copy.SetName("Stage 2");
    copy.SetActive(true);
    RectOf(copy).anchoredPosition = {175, 0};
    auto* b = copy.GetComponent<Button>();
    ASSERT_NE(b, nullptr);
    // Copying takes the widget but not its subscribers. Without this, a click on the copy would
    // also raise templateClicks.
    EXPECT_FALSE(b->onClick.HasSubscribers());
    b->onClick.Subscribe([&cloneClicks] { ++cloneClicks; });
    EXPECT_EQ(FindButton("StageTemplate"), nullptr) << "an inactive template is not on screen";
    EXPECT_TRUE(driver->Click("Stage 2"));
    EXPECT_EQ(cloneClicks, 1);
    EXPECT_EQ(templateClicks, 0);
    // The clone's caption is its own.
    copy.transform().Find("Label")->gameObject().GetComponent<Label>()->text = "2";
    // The copy has its own Label child, so writing 2 there leaves the template at 1.
    EXPECT_EQ(tmpl.transform().Find("Label")->gameObject().GetComponent<Label>()->text, "1");
}

TEST_F(WidgetCloneTest, SelectableTintShowsHoverPressAndDisabled) {
    auto& b = CreateButton("Tint", *canvas, {300, 120}, "Tint");
    auto* img = b.gameObject().GetComponent<Image>();
    engine::Vec2 p = PressPointOf(b.gameObject());
    // The pointer starts away from the button, so the first tint read is that of the normal state.
    driver->MovePointer({3, 3});
    EXPECT_EQ(img->stateTint, b.colors.normal);
    driver->MovePointer(p);
    EXPECT_EQ(img->stateTint, b.colors.highlighted);
    driver->PointerDown(p);
    EXPECT_EQ(img->stateTint, b.colors.pressed);
    driver->PointerUp(p);
    b.interactable = false;
    // interactable is a plain field, so the tint only follows once a frame has let the button work
    // out its state again.
    Step(1);
    EXPECT_EQ(img->stateTint, b.colors.disabled);
}

}  // namespace
