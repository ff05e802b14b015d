// A steady frame of the engine's loop allocates nothing: canvases with buttons and
// layouts under a moving pointer, labels given their text again, routines waiting
// and routines started and ending, objects switched on and off beside the UI (as
// pickups are), events raised, the main camera asked for. Its own program, since it
// counts every operator new of the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/core/event.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui.hpp"
#include "test_support.hpp"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCounting = false;  // the sanitizer keeps its own operator new
#else
constexpr bool kCounting = true;
namespace {
size_t g_allocations = 0;
}
void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif

namespace {

using engine::GameObject;
using namespace engine::ui;

size_t Allocations() {
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#else
    return g_allocations;
#endif
}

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

}  // namespace
