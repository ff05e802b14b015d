// What the UI keeps from frame to frame (a widget's parts found by path, whether
// canvas groups allow presses, the layout lists, the root canvases, the keys) is
// looked up again whenever what it depends on changes, with nothing else changing
// and the pointer at rest.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui_test_fixture.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::Vec2;
using namespace engine::ui;

// The two colours differ in all of red, blue and alpha, so a tint left over from one state cannot
// pass for the other.
const Color kNormal{0.9f, 0.2f, 0.2f, 1};
const Color kDisabled{0.2f, 0.2f, 0.9f, 0.5f};

class KeptLookupsTest : public ui_testing::UiTest {
protected:
    // The pointer parked away from everything, so the state stays Normal.
    void SetUp() override {
        // The base set-up comes first because the next line already uses the driver.
        UiTest::SetUp();
        driver->MovePointer({3, 3});
    }
    // A plain object outside every canvas (its changes are not the canvases').
    GameObject& WorldRoot() { return GameObject::Create("World"); }
};

// A button under a panel, shown for a few frames, then changed.
struct TintParts {
    // Destroyed at the end of a round when it is a world object; the fixture's canvas is kept and
    // only the panel goes.
    GameObject* holder;  // the canvas, or a world object outside every canvas
    GameObject* panel;
    Button* button;
    // A change that swaps this image has to store the new one here, because the check reads it
    // afterwards.
    Image* image;  // the button's own
};

// Each round shows the button for two frames so that its lookups are made, applies one change, and
// runs two more. A button that went on using an old target or an old answer from its groups would
// then show the wrong tint.
TEST_F(KeptLookupsTest, TheTintFollowsEveryChangeOfTheButtonItsGroupsAndItsTarget) {
    struct Case {
        const char* label;
        // These lambdas capture the test and the helpers below, which a plain function pointer
        // could not hold.
        std::function<void(TintParts&)> change;
        // The graphic that must show the tint now, and the colour it must show.
        std::function<Graphic*(TintParts&)> target;
        Color expected;
    };
    // Reads the pointer when it is called, after the change, so it sees an image that the change
    // put in place.
    auto own = [](TintParts& p) -> Graphic* { return p.image; };
    // Looks the child up afresh by its path, independent of what the button has kept, and gives
    // null if there is no such child.
    auto icon = [](TintParts& p) -> Graphic* {
        auto* t = p.button->transform().Find("Icon");
        return t ? t->gameObject().GetComponent<Graphic>() : nullptr;
    };
    // The child alone changes nothing; it is the path that makes the button tint it instead of its
    // own image.
    auto addIcon = [](TintParts& p) {
        CreatePanel("Icon", p.button->gameObject(), {40, 40}, Color::White());
        p.button->targetGraphicPath = "Icon";
    };
    const Color kOther{0.3f, 0.8f, 0.3f, 1};
    const Case cases[] = {
        {"the normal colour changed", [&](TintParts& p) { p.button->colors.normal = kOther; }, own, kOther},
        {"not interactable", [](TintParts& p) { p.button->interactable = false; }, own, kDisabled},
        {"not interactable, then again", [this](TintParts& p) {
             // The frame in between makes the button take on the disabled state, so the test shows
             // that it also finds its way back.
             p.button->interactable = false;
             Step(1);
             p.button->interactable = true;
         }, own, kNormal},
        {"a closed group added above it", [](TintParts& p) {
             p.panel->AddComponent<CanvasGroup>().interactable = false;
         }, own, kDisabled},
        {"its group closed", [this](TintParts& p) {
             // The group is added open and seen for two frames. After that only its field changes
             // while the tree stays as it was, so noticing changes of the tree would not be
             // enough.
             auto& g = p.panel->AddComponent<CanvasGroup>();
             Step(2);
             g.interactable = false;
         }, own, kDisabled},
        {"its closed group opened", [this](TintParts& p) {
             // The reverse: the button is first disabled by the closed group and must recover from
             // a change of that one field.
             auto& g = p.panel->AddComponent<CanvasGroup>();
             g.interactable = false;
             Step(2);
             g.interactable = true;
         }, own, kNormal},
        {"its closed group disabled", [this](TintParts& p) {
             auto& g = p.panel->AddComponent<CanvasGroup>();
             g.interactable = false;
             // The button spends two frames under the closed group before the group is disabled. A
             // disabled group no longer counts, although its own flag still says closed.
             Step(2);
             g.SetEnabled(false);
         }, own, kNormal},
        {"its closed group removed", [this](TintParts& p) {
             auto& g = p.panel->AddComponent<CanvasGroup>();
             g.interactable = false;
             // The frames before the removal make sure the button has already met this group, so
             // it must let go of it and not keep reading it.
             Step(2);
             p.panel->RemoveComponent(&g);
         }, own, kNormal},
        {"moved out from under a closed group", [this](TintParts& p) {
             p.panel->AddComponent<CanvasGroup>().interactable = false;
             Step(2);
             // Nothing about the group changes here. The button gets a different set of ancestors,
             // and the closed group is no longer one of them.
             p.button->transform().SetParent(&p.holder->transform(), false);
         }, own, kNormal},
        {"moved under a closed group", [](TintParts& p) {
             auto& closed = CreateElement("Closed", *p.holder);
             // The group is closed before the button arrives, so the move is the only thing that
             // can tell the button about it.
             closed.AddComponent<CanvasGroup>().interactable = false;
             p.button->transform().SetParent(&closed.transform(), false);
         }, own, kDisabled},
        {"its target set to a child", addIcon, icon, kNormal},
        {"its target child replaced by one of the same name", [this, addIcon](TintParts& p) {
             addIcon(p);
             // The first Icon is in use for two frames before it is replaced; otherwise the button
             // would only ever have looked up the second.
             Step(2);
             GameObject::Destroy(&p.button->transform().Find("Icon")->gameObject());
             CreatePanel("Icon", p.button->gameObject(), {40, 40}, Color::White());
         }, icon, kNormal},
        {"its target child renamed and another given the name", [this, addIcon](TintParts& p) {
             addIcon(p);
             Step(2);
             // The old child stays alive under the button, so a kept pointer to it would still
             // work. Only the name shows that it is no longer the target.
             p.button->transform().Find("Icon")->gameObject().SetName("Old icon");
             CreatePanel("Icon", p.button->gameObject(), {40, 40}, Color::White());
         }, icon, kNormal},
        {"an earlier sibling given the target's name", [this, addIcon](TintParts& p) {
             // Badge is put first, ahead of the Icon that follows. When it is renamed, the path
             // finds it before the old target, though no object was added, removed or moved.
             CreatePanel("Badge", p.button->gameObject(), {40, 40}, Color::White()).transform().SetSiblingIndex(0);
             addIcon(p);
             Step(2);
             p.button->transform().GetChild(0)->gameObject().SetName("Icon");
         }, icon, kNormal},
        {"its target child moved in front of a namesake", [this, addIcon](TintParts& p) {
             addIcon(p);
             CreatePanel("Icon", p.button->gameObject(), {40, 40}, Color::White());
             Step(2);
             // Both children are called Icon and the path gives the first of them, so moving the
             // last one to index 0 changes the target by order alone.
             p.button->transform().GetChild(p.button->transform().childCount() - 1)->SetSiblingIndex(0);
         }, icon, kNormal},
        {"its target child's image replaced", [this, addIcon](TintParts& p) {
             addIcon(p);
             Step(2);
             // The child object stays the same and only its image is swapped, so a lookup that
             // remembered the object but held on to its graphic would be out of date.
             GameObject& i = p.button->transform().Find("Icon")->gameObject();
             i.RemoveComponent(i.GetComponent<Image>());
             i.AddComponent<Image>(Color::White());
         }, icon, kNormal},
        {"its own image replaced", [](TintParts& p) {
             GameObject& o = p.button->gameObject();
             o.RemoveComponent(p.image);
             // The new image is stored in the parts, since own compares against this pointer.
             p.image = &o.AddComponent<Image>(Color::White());
         }, own, kNormal},
    };
    // The whole table runs twice, because objects outside a canvas are not covered by whatever
    // tells the canvases that their trees changed.
    for (bool underCanvas : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (underCanvas ? ", under a canvas" : ", outside every canvas"));
            TintParts p;
            p.holder = underCanvas ? canvas : &WorldRoot();
            p.panel = &CreateElement("Panel", *p.holder, {600, 400});
            p.button = &CreateButton("Tint", *p.panel, {200, 100}, "Tint");
            p.button->colors.normal = kNormal;
            p.button->colors.disabled = kDisabled;
            p.image = p.button->gameObject().GetComponent<Image>();
            Step(2);
            // The starting tint is made certain first; otherwise a case that expects the normal
            // colour could pass without the button ever having worked.
            ASSERT_EQ(p.image->stateTint, kNormal);
            c.change(p);
            Step(2);
            Graphic* target = c.target(p);
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->stateTint, c.expected);
            // The tint alone could have been set earlier, so the button is also asked which
            // graphic it now takes as its target.
            EXPECT_EQ(p.button->targetGraphic(), target);
            // The canvas belongs to the fixture and is used again, so there only the panel goes. A
            // world holder is destroyed with all that is in it.
            GameObject::Destroy(underCanvas ? p.panel : p.holder);
            Step(1);
        }
    }
}

TEST_F(KeptLookupsTest, ASliderFindsItsFillAndHandleAgainWhenTheyAreReplaced) {
    struct Case {
        const char* label;
        std::function<void(Slider&)> change;
        // The paths are looked up after the change, so they name the parts as they should be then,
        // not those the slider was made with.
        const char* fill;    // the path of the fill that must follow the value
        const char* handle;  // and of the handle
    };
    // Gives null for a path that leads nowhere, which the test checks before it reads the anchors.
    auto rect = [](Slider& s, const char* path) -> RectTransform* {
        auto* t = s.transform().Find(path);
        return t ? &RectOf(t->gameObject()) : nullptr;
    };
    const Case cases[] = {
        {"nothing", [](Slider&) {}, "Fill Area/Fill", "Handle Slide Area/Handle"},
        {"the fill replaced by one of the same name", [](Slider& s) {
             GameObject& area = s.transform().Find("Fill Area")->gameObject();
             GameObject::Destroy(&s.transform().Find("Fill Area/Fill")->gameObject());
             CreatePanel("Fill", area, {0, 0}, Color::White());
         }, "Fill Area/Fill", "Handle Slide Area/Handle"},
        {"the fill area replaced, with a new fill", [](Slider& s) {
             // Here the parent in the middle of the path is replaced too, so the slider must
             // notice a change above the fill and not only the fill itself.
             GameObject::Destroy(&s.transform().Find("Fill Area")->gameObject());
             CreatePanel("Fill", CreateElement("Fill Area", s.gameObject()), {0, 0}, Color::White());
         }, "Fill Area/Fill", "Handle Slide Area/Handle"},
        {"the fill renamed and another given its name", [](Slider& s) {
             GameObject& old = s.transform().Find("Fill Area/Fill")->gameObject();
             // The old fill stays in the same area under another name, so the slider must go by
             // the path and leave the object it knew.
             old.SetName("Old fill");
             CreatePanel("Fill", s.transform().Find("Fill Area")->gameObject(), {0, 0}, Color::White());
         }, "Fill Area/Fill", "Handle Slide Area/Handle"},
        {"the fill path set to another child", [](Slider& s) {
             CreatePanel("Bar", s.gameObject(), {0, 0}, Color::White());
             // The old fill is still in its place; only the path field says that another child now
             // shows the value.
             s.fillPath = "Bar";
         }, "Bar", "Handle Slide Area/Handle"},
        {"the handle moved to a new slide area", [](Slider& s) {
             GameObject& area = CreateElement("Other Area", s.gameObject());
             s.transform().Find("Handle Slide Area/Handle")->SetParent(&area.transform(), false);
             // Moving the handle breaks both paths that led to it. The second one must follow as
             // well, because the tint is checked on the handle at the end.
             s.handlePath = "Other Area/Handle";
             s.targetGraphicPath = "Other Area/Handle";
         }, "Fill Area/Fill", "Other Area/Handle"},
        {"the handle replaced by one of the same name", [](Slider& s) {
             GameObject& area = s.transform().Find("Handle Slide Area")->gameObject();
             GameObject::Destroy(&s.transform().Find("Handle Slide Area/Handle")->gameObject());
             CreatePanel("Handle", area, {20, 20}, Color::White());
         }, "Fill Area/Fill", "Handle Slide Area/Handle"},
    };
    for (bool underCanvas : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (underCanvas ? ", under a canvas" : ", outside every canvas"));
            GameObject& holder = underCanvas ? *canvas : WorldRoot();
            Slider& s = CreateSlider("Energy", holder, {600, 40}, 0, 10);
            s.SetValue(3);
            // Two frames at the value 3 let the slider find its parts before they are changed.
            Step(2);
            c.change(s);
            Step(1);
            // The value must change after the parts did, so that the new ones have something to
            // show. On the range from 0 to 10, 6 gives the fraction 0.6.
            s.SetValue(6);
            Step(1);
            RectTransform* fill = rect(s, c.fill);
            RectTransform* handle = rect(s, c.handle);
            ASSERT_NE(fill, nullptr);
            ASSERT_NE(handle, nullptr);
            // The fill stretches from 0 to the fraction, while the handle has both anchors on it
            // and so sits at one point, 0.6.
            EXPECT_FLOAT_EQ(fill->anchorMin.x, 0);
            EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.6f);
            EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.6f);
            EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.6f);
            // The handle shows the tint of the slider.
            s.interactable = false;
            Step(1);
            EXPECT_EQ(handle->gameObject().GetComponent<Graphic>()->stateTint, s.colors.disabled);
            GameObject::Destroy(underCanvas ? &s.gameObject() : &holder);
            Step(1);
        }
    }
}

// Three frames drawn with a group on the panel: what the walk sees and what the
// pointer hits follow the group's fields as they are set, frame by frame.
TEST_F(KeptLookupsTest, AGroupsAlphaAndBlockingAreReadAsTheyAreSet) {
    auto& panel = CreatePanel("Panel", *canvas, {600, 400}, Color::White());
    auto& cover = CreatePanel("Cover", panel.gameObject(), {600, 400}, Color::White());
    Vec2 at = PressPointOf(cover.gameObject());
    auto alphaOf = [this](const GameObject& object) {
        // The value -1 is not a possible result in the table, so a cover that the walk never
        // visits fails the comparison instead of passing as visible.
        float alpha = -1;
        WalkCanvas(*canvas->GetComponent<Canvas>(), [&](const UiNode& node) {
            if (node.object == &object) alpha = node.alpha;
        });
        return alpha;
    };
    struct Row {
        const char* label;
        // The remaining group fields are applied only when this is true; in the rows without a
        // group they are just placeholders.
        bool group;  // the cover has a group
        bool enabled;
        float alpha;
        bool blocks;
        float expectedAlpha;
        bool coverHit;  // else the panel under it is hit
    };
    // The rows run in order on the same two panels, so each one tests the step from the row
    // before. In the disabled row the group still holds alpha 0.25 and no blocking, yet the cover
    // is drawn with 1 and is hit.
    const Row rows[] = {
        {"no group", false, true, 1, true, 1, true},
        {"half alpha", true, true, 0.5f, true, 0.5f, true},
        {"a quarter", true, true, 0.25f, true, 0.25f, true},
        {"not blocking", true, true, 0.25f, false, 0.25f, false},
        {"blocking again", true, true, 0.25f, true, 0.25f, true},
        {"disabled", true, false, 0.25f, false, 1, true},
        {"enabled again", true, true, 0.5f, false, 0.5f, false},
        {"removed", false, true, 1, true, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The group is added or removed only when the row asks for a change, so in most steps the
        // same component stays and just its fields differ.
        auto* g = cover.gameObject().GetComponent<CanvasGroup>();
        if (row.group && !g) g = &cover.gameObject().AddComponent<CanvasGroup>();
        if (!row.group && g) cover.gameObject().RemoveComponent(g);
        if (row.group) {
            g->alpha = row.alpha;
            g->blocksRaycasts = row.blocks;
            g->SetEnabled(row.enabled);
        }
        Step(1);
        EXPECT_FLOAT_EQ(alphaOf(cover.gameObject()), row.expectedAlpha);
        // The panel is the parent of the cover. A group on the cover works downwards only, so the
        // panel keeps its full alpha in each row.
        EXPECT_FLOAT_EQ(alphaOf(panel.gameObject()), 1);
        // The cover has the same size as the panel and lies over it, so a press that it lets
        // through lands on the panel.
        EXPECT_EQ(EventSystem::Current().Raycast(at), row.coverHit ? &cover.gameObject() : &panel.gameObject());
        EXPECT_EQ(EventSystem::Current().IsPointerOverUI(), false) << "the pointer is parked away";
    }
}

TEST_F(KeptLookupsTest, ALayoutFollowsEveryChangeOfItsChildrenWithNothingElseChanging) {
    auto& c = *canvas->GetComponent<Canvas>();
    // The canvas is laid out for this size and does not depend on the size of the test's screen.
    c.screenSizeOverride = Vec2{1920, 1080};
    struct Case {
        const char* label;
        std::function<void(GameObject& row)> change;
        std::vector<std::string> order;  // the children laid out, left to right
    };
    // Takes the child by its index at the time of the call, so 0 is A and 1 is B as long as the
    // row has not been changed.
    auto child = [](GameObject& row, int i) -> GameObject& { return row.transform().GetChild(i)->gameObject(); };
    const Case cases[] = {
        {"nothing", [](GameObject&) {}, {"A", "B"}},
        {"a child added", [](GameObject& row) { CreateElement("C", row, {60, 0}); }, {"A", "B", "C"}},
        {"a child made wider", [&](GameObject& row) { RectOf(child(row, 0)).sizeDelta.x = 150; }, {"A", "B"}},
        {"a child switched off", [&](GameObject& row) { child(row, 0).SetActive(false); }, {"B"}},
        {"a child moved out", [&](GameObject& row) { child(row, 0).transform().SetParent(row.transform().parent(), false); }, {"B"}},
        {"the children swapped", [&](GameObject& row) { child(row, 1).transform().SetSiblingIndex(0); }, {"B", "A"}},
        {"a child destroyed", [&](GameObject& row) { GameObject::Destroy(&child(row, 1)); }, {"A"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // The row is made a layout only after the canvas has run its layouts for a
        // while, so the group itself is something added while nothing else changes.
        GameObject& holder = CreateElement("Holder", *canvas, {800, 100});
        GameObject& row = CreateElement("Row", holder, {0, 100});
        CreateElement("A", row, {100, 0});
        CreateElement("B", row, {200, 0});
        Step(2);
        // With spacing 10 and 5 on the left, the unchanged row puts A at 5 and B at 5 + 100 + 10 =
        // 115, and is 315 wide.
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        group.spacing = 10;
        group.paddingLeft = 5;
        Step(2);
        k.change(row);
        Step(2);
        // The left edge is read only now, after the last layout, because a row that fits its
        // children can change its rectangle.
        float x = RectOf(row).CanvasRect().x + 5;
        std::vector<std::string> seen;
        for (engine::Transform* t : row.transform().children()) {
            GameObject& o = t->gameObject();
            // Children that are switched off or destroyed take no space, so they add neither a
            // width nor a spacing to the expected position.
            if (!o.activeSelf() || o.IsDestroyed()) continue;
            seen.push_back(o.name());
            engine::Rect r = RectOf(o).CanvasRect();
            EXPECT_NEAR(r.x, x, 0.01f) << o.name();
            x += r.w + 10;
        }
        EXPECT_EQ(seen, k.order);
        // After the last child x is one spacing too far, so 10 is taken off. For A and B that is
        // 325 - 10 = 315 from the left edge.
        EXPECT_NEAR(RectOf(row).size().x, x - 10 - RectOf(row).CanvasRect().x, 0.01f) << "the row fits its children";
        GameObject::Destroy(&holder);
        Step(1);
    }
}

TEST_F(KeptLookupsTest, ACopiedCanvasLaysOutItsOwnTree) {
    GameObject& tmpl = CreateCanvas("Template");
    GameObject& row = CreateElement("Row", tmpl, {0, 100});
    row.AddComponent<HorizontalLayoutGroup>().spacing = 10;
    CreateElement("A", row, {100, 0});
    CreateElement("B", row, {200, 0});
    // The template is laid out before it is copied, so anything it keeps for its layout already
    // exists and must not end up serving the copy.
    Step(2);
    GameObject& copy = GameObject::Instantiate(tmpl);
    GameObject& copyRow = copy.transform().Find("Row")->gameObject();
    // Only the copy's A gets wider. Its B then belongs at 300 + 10 = 310, and the template's B
    // must stay at 100 + 10 = 110.
    RectOf(copyRow.transform().Find("A")->gameObject()).sizeDelta.x = 300;
    Step(2);
    // The copy's B moved right of its wider A; the template's B stayed.
    EXPECT_NEAR(RectOf(copyRow.transform().Find("B")->gameObject()).CanvasRect().x -
                    RectOf(copyRow).CanvasRect().x, 310, 0.01f);
    EXPECT_NEAR(RectOf(row.transform().Find("B")->gameObject()).CanvasRect().x - RectOf(row).CanvasRect().x, 110,
                0.01f);
}

TEST_F(KeptLookupsTest, TheRootCanvasesFollowTheirActivityParentsAndOrder) {
    // The fixture's canvas "Canvas" (order 0) and two more.
    GameObject& popup = CreateCanvas("Popup", 10);
    GameObject& back = CreateCanvas("Back", -5);
    Canvas& popupCanvas = *popup.GetComponent<Canvas>();
    // Collects the names in the order in which Roots gives them, so the comparison covers both
    // which canvases are roots and how they are sorted.
    auto names = [] {
        std::vector<std::string> out;
        for (Canvas* c : Canvas::Roots()) out.push_back(c->gameObject().name());
        return out;
    };
    struct Change {
        const char* label;
        std::function<void()> change;
        std::vector<std::string> roots;  // in drawing order
    };
    // Declared before the table because its lambdas capture it by reference. It is null until the
    // step that makes the holder, and the steps after that one use it.
    GameObject* holder = nullptr;
    // The steps build on one another and cannot be reordered. Each expected list describes the
    // state after all the steps up to that point.
    const Change changes[] = {
        {"as made", [] {}, {"Back", "Canvas", "Popup"}},
        {"the popup sorted first", [&] { popupCanvas.sortOrder = -10; }, {"Popup", "Back", "Canvas"}},
        {"the popup sorted last again", [&] { popupCanvas.sortOrder = 10; }, {"Back", "Canvas", "Popup"}},
        {"the back switched off", [&] { back.SetActive(false); }, {"Canvas", "Popup"}},
        {"the back on again", [&] { back.SetActive(true); }, {"Back", "Canvas", "Popup"}},
        {"the popup's canvas disabled", [&] { popupCanvas.SetEnabled(false); }, {"Back", "Canvas"}},
        {"and enabled", [&] { popupCanvas.SetEnabled(true); }, {"Back", "Canvas", "Popup"}},
        {"the popup inside the back", [&] { popup.transform().SetParent(&back.transform(), false); }, {"Back", "Canvas"}},
        {"the popup out again", [&] { popup.transform().SetParent(nullptr, false); }, {"Back", "Canvas", "Popup"}},
        {"the popup under a holder, moved into the back", [&] {
             // Under the holder the popup is still a root. It stops being one when the holder
             // moves into the back, which changes the popup's ancestors but not its own parent.
             holder = &GameObject::Create("Holder");
             popup.transform().SetParent(&holder->transform(), false);
             holder->transform().SetParent(&back.transform(), false);
         }, {"Back", "Canvas"}},
        {"the holder out of the back", [&] { holder->transform().SetParent(nullptr, false); }, {"Back", "Canvas", "Popup"}},
        {"the holder switched off", [&] { holder->SetActive(false); }, {"Back", "Canvas"}},
        {"the back destroyed", [&] {
             // The holder is switched on again so that the popup returns to the list in the same
             // step in which the destroyed canvas has to leave it.
             holder->SetActive(true);
             GameObject::Destroy(&back);
         }, {"Canvas", "Popup"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.label);
        c.change();
        // The list is read before any frame has run and again after one, so neither the change
        // itself nor the frame update may leave it out of date.
        EXPECT_EQ(names(), c.roots) << "at once";
        Step(1);
        EXPECT_EQ(names(), c.roots) << "a frame later";
    }
}

// The keys as widgets read them, frame by frame: a press, the hold and its
// repeats, the release, and a press again after idle frames.
TEST_F(KeptLookupsTest, KeysArePressedHeldRepeatedAndReleasedAfterIdleFrames) {
    auto& events = EventSystem::Current();
    struct Span {
        const char* label;
        // The spans follow each other without a reset, so a key that one of them sets stays down
        // until a later one lets it go.
        int frames;
        std::function<void()> before;  // scripted input before the span
        int pressed;   // frames of the span in which Space read as pressed
        // The press itself is counted here too, which is why a span with one press expects exactly
        // 1.
        int repeatedAtLeast, repeatedAtMost;
    };
    // Holding Space gives nothing for 50 frames and then 10 to 14 repeats in the next 60. The
    // range leaves room for the exact delay and rate. While only A is held, Space must read as
    // neither pressed nor repeated.
    const Span spans[] = {
        {"idle", 30, [] {}, 0, 0, 0},
        {"pressed", 1, [] { Input::SetKey(Key::Space, true); }, 1, 1, 1},
        {"held, before the repeat delay", 50, [] {}, 0, 0, 0},
        {"held past the delay", 60, [] {}, 0, 10, 14},
        {"released", 30, [] { Input::SetKey(Key::Space, false); }, 0, 0, 0},
        {"another key held", 5, [] { Input::SetKey(Key::A, true); }, 0, 0, 0},
        {"pressed while the other is held", 1, [] { Input::SetKey(Key::Space, true); }, 1, 1, 1},
        {"both released", 30, [] { Input::SetKey(Key::Space, false); Input::SetKey(Key::A, false); }, 0, 0, 0},
        {"pressed after idle frames", 1, [] { Input::SetKey(Key::Space, true); }, 1, 1, 1},
    };
    for (const Span& s : spans) {
        SCOPED_TRACE(s.label);
        // The key is set before the first frame of the span, so a press counts in that frame.
        s.before();
        int pressed = 0, repeated = 0;
        for (int i = 0; i < s.frames; ++i) {
            Step(1);
            // Both queries give a truth value, so the sums are the number of frames in which the
            // key read as pressed or repeated.
            pressed += events.KeyPressed(Key::Space);
            repeated += events.KeyPressedOrRepeated(Key::Space);
        }
        EXPECT_EQ(pressed, s.pressed);
        EXPECT_GE(repeated, s.repeatedAtLeast);
        EXPECT_LE(repeated, s.repeatedAtMost);
    }
}

}  // namespace
