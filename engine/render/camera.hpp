#pragma once
// An orthographic camera looking down -z at the xy plane. Its position is its
// transform's; orthographicSize is half the view height in world units, and the
// view width follows the screen's aspect ratio, so nothing is stretched.
#include <cstdint>
#include <vector>

#include "engine/core/fixed_list.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5;
    // Drawn first (lowest depth) to last.
    int depth = 0;
    // Fills the screen before this camera draws; off for cameras that draw over another.
    bool clearBackground = true;
    Color backgroundColor = Color::FromRGBA8(135, 206, 235);
    // Layers (bits of GameObject::layer()) this camera draws.
    uint32_t cullingMask = 0xFFFFFFFFu;

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // Screen pixels (origin top-left, y down) of a world point, for a screen of this size.
    Vec2 WorldToScreen(Vec3 world, Vec2 screenSize) const;
    Vec3 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
    // The same for the running app's screen.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    float PixelsPerUnit(Vec2 screenSize) const;
    // The world rect in view (x, y: lower-left corner).
    Rect ViewRect(Vec2 screenSize) const;
    Rect ViewRect() const;

    // The camera on an object tagged "MainCamera", else the active camera of lowest depth.
    static Camera* Main();
    // Active and enabled cameras, lowest depth first (ties: oldest first); at most
    // kMaxActive (a scene has one or two).
    static constexpr size_t kMaxActive = 32;
    static FixedList<Camera*, kMaxActive> AllActive();
    // The running app's screen size (1280 x 720 without one).
    static Vec2 ScreenSize();

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t serial_ = 0;
};

}  // namespace engine
