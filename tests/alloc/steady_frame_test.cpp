// A steady frame of the engine's loop allocates nothing: canvases with buttons and
// layouts under a moving pointer, labels given their text again, routines waiting
// and routines started and ending, objects switched on and off beside the UI (as
// pickups are), events raised, the main camera asked for; physics whose contacts
// begin and end every few frames. Its own program, since it counts every operator
// new of the process (alloc/counting_new.cpp).
#include <gtest/gtest.h>

#include "alloc/counting_new.hpp"
#include "engine/core/event.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui.hpp"
#include "test_support.hpp"

namespace {

using engine::GameObject;
using namespace engine::ui;

using alloc_counting::Allocations;
using alloc_counting::kCounting;

int gTicks = 0;

class Ticker : public engine::Behaviour<Ticker> {
public:
    engine::Event<> tick;
    GameObject* pickup = nullptr;
    Label* label = nullptr;
    engine::Vec2 pointer;
    void Start() override { StartRoutine(Wait()); }
    void Update() override {
        // The pointer moves over a button (each move is a hit test of the canvases).
        pointer.x += (gTicks % 2 == 0) ? 1.0f : -1.0f;
        engine::Input::SetMousePosition(pointer);
        tick.Invoke();
        pickup->SetActive(!pickup->activeSelf());  // the world changes every frame
        label->SetText("Score");
        StartRoutine(Flash());  // ends in the next frame
        engine::Camera::Main();
    }

private:
    engine::Routine Wait() {
        for (;;) co_await engine::WaitForNextFrame{};
    }
    engine::Routine Flash() {
        ++gTicks;
        co_await engine::WaitForNextFrame{};
    }
};

class SteadyFrameTest : public testing_support::HeadlessTest {};

TEST_F(SteadyFrameTest, AFrameWithUiRoutinesAndAChangingWorldAllocatesNothing) {
    if (!kCounting) GTEST_SKIP() << "allocations are not counted under the sanitizer";
    GameObject::Create("Camera").AddComponent<engine::Camera>();
    auto& canvas = CreateCanvas("HUD");
    auto& row = CreateElement("Row", canvas, {900, 200});
    row.AddComponent<HorizontalLayoutGroup>();
    for (const char* name : {"Pause", "Jump", "Slide"}) CreateButton(name, row, {200, 120}, name);
    auto& score = CreateLabel("Score", canvas, {300, 60}, "Score");
    auto& holder = GameObject::Create("Tile");
    auto& pickup = GameObject::Create("Pickup");
    pickup.transform().SetParent(&holder.transform());
    GameObject::Create("Sparkle").transform().SetParent(&pickup.transform());
    auto& ticker = GameObject::Create("Ticker").AddComponent<Ticker>();
    ticker.pickup = &pickup;
    ticker.label = &score;
    int heard = 0;
    ticker.tick.Subscribe([&heard] { ++heard; });
    ticker.pointer = PressPointOf(canvas.transform().Find("Row/Jump")->gameObject());

    Step(30);  // lists and pools reach their size
    size_t before = Allocations();
    int ticksBefore = gTicks;
    Step(60);
    EXPECT_EQ(Allocations() - before, 0u);
    EXPECT_EQ(gTicks - ticksBefore, 60) << "the frames did their work";
    EXPECT_GT(heard, 60);
}

// Counts what physics tells its object; a sweet-like trigger switches itself off
// when touched.
class ContactCounter : public engine::Behaviour<ContactCounter> {
public:
    int events = 0;
    int points = 0;
    bool offWhenTouched = false;
    void OnCollisionEnter(const engine::Collision& c) override {
        ++events;
        points += static_cast<int>(c.contacts.size());
    }
    void OnCollisionExit(const engine::Collision&) override { ++events; }
    void OnTriggerEnter(engine::Collider&) override {
        ++events;
        if (offWhenTouched) gameObject().SetActive(false);
    }
    void OnTriggerStay(engine::Collider&) override { ++events; }
    void OnTriggerExit(engine::Collider&) override { ++events; }
};

// Moves the runner in and out of a wall, brings the sweet back, resizes the
// ground now and then (its shape is rebuilt under a resting crate).
class PhysicsDriver : public engine::Behaviour<PhysicsDriver> {
public:
    GameObject* runner = nullptr;
    GameObject* sweet = nullptr;
    engine::BoxCollider* ground = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        runner->transform().SetPosition({frame % 8 < 4 ? 0.0f : 2.2f, 5, 0});
        if (!sweet->activeSelf()) sweet->SetActive(true);
        if (frame % 10 == 0) ground->size = frame % 20 == 0 ? engine::Vec2{20, 1} : engine::Vec2{21, 1};
    }
};

TEST_F(SteadyFrameTest, PhysicsWhoseContactsBeginAndEndEveryFewFramesAllocatesNothing) {
    if (!kCounting) GTEST_SKIP() << "allocations are not counted under the sanitizer";
    auto& groundObject = GameObject::Create("Ground");
    auto& ground = groundObject.AddComponent<engine::BoxCollider>(engine::Vec2{20, 1});
    auto& crate = GameObject::Create("Crate");
    crate.transform().SetPosition({-5, 1, 0});
    crate.AddComponent<engine::Rigidbody>();
    crate.AddComponent<engine::BoxCollider>(engine::Vec2{1, 1});
    auto& crateCount = crate.AddComponent<ContactCounter>();
    auto& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({1, 5, 0});
    wall.AddComponent<engine::BoxCollider>(engine::Vec2{1, 1});
    auto& wallCount = wall.AddComponent<ContactCounter>();
    auto& runner = GameObject::Create("Runner");
    runner.transform().SetPosition({0, 5, 0});
    runner.AddComponent<engine::Rigidbody>().SetGravityScale(0);
    runner.AddComponent<engine::BoxCollider>(engine::Vec2{1, 1});
    auto& sweet = GameObject::Create("Sweet");
    sweet.transform().SetPosition({0, 5, 0});
    sweet.AddComponent<engine::CircleCollider>(0.3f).isTrigger = true;
    auto& sweetCount = sweet.AddComponent<ContactCounter>();
    sweetCount.offWhenTouched = true;
    auto& driver = GameObject::Create("Driver").AddComponent<PhysicsDriver>();
    driver.runner = &runner;
    driver.sweet = &sweet;
    driver.ground = &ground;

    Step(60);  // lists reach their size
    size_t before = Allocations();
    int wallBefore = wallCount.events, pointsBefore = wallCount.points, sweetBefore = sweetCount.events;
    int crateBefore = crateCount.events;
    Step(120);
    EXPECT_EQ(Allocations() - before, 0u);
    EXPECT_GT(wallCount.events - wallBefore, 20) << "the runner touched the wall again and again";
    EXPECT_GT(wallCount.points - pointsBefore, 10);
    EXPECT_GT(sweetCount.events - sweetBefore, 20) << "the sweet came back and was touched again";
    EXPECT_EQ(crateCount.events, crateBefore) << "the crate's touch outlived the ground's new shapes";
    EXPECT_GT(crateBefore, 0);
}

}  // namespace
