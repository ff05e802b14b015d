/*
 * Converts between world and screen coordinates for orthographic cameras and keeps track of the
 * enabled ones. OnEnable and OnDisable maintain a shared list of raw pointers, which AllActive
 * sorts and Main searches by the same order, depth first and then serial. The destructor removes
 * the camera as well, so the list holds no dangling pointer.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
// Starts at 1 because a serial of 0 means that none was given yet.
uint64_t nextCameraSerial = 1;
}  // namespace

// The copy takes a serial of its own, so two cameras never tie in the order. It joins the list
// only in OnEnable.
Camera::Camera(const Camera& other)
    : Behaviour<Camera>(other),
      orthographicSize(other.orthographicSize),
      depth(other.depth),
      clearBackground(other.clearBackground),
      backgroundColor(other.backgroundColor),
      cullingMask(other.cullingMask),
      serial_(nextCameraSerial++) {}

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
    // Given once and kept, so disabling and enabling a camera does not change its place among
    // equal depths.
    if (serial_ == 0) serial_ = nextCameraSerial++;
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// A 720 pixel high screen and a size of 5 give 720 / 10 = 72 pixels per unit. The lower bound on
// the size avoids a division by zero.
float Camera::PixelsPerUnit(Vec2 screen) const {
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return screen.y / (2 * size);
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 screen) const {
    Vec3 eye = transform().position();
    float ppu = PixelsPerUnit(screen);
    // World y points up and screen y down, hence the minus. On 1280 x 720 with size 5 and the
    // camera at the origin, (1, 1) lands on (712, 288).
    return {screen.x / 2 + (world.x - eye.x) * ppu, screen.y / 2 - (world.y - eye.y) * ppu};
}

// The inverse of WorldToScreen on the plane z = 0. The screen needs a height above 0, since the
// scale divides here.
Vec3 Camera::ScreenToWorld(Vec2 p, Vec2 screen) const {
    Vec3 eye = transform().position();
    float ppu = PixelsPerUnit(screen);
    return {eye.x + (p.x - screen.x / 2) / ppu, eye.y - (p.y - screen.y / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const { return WorldToScreen(world, ScreenSize()); }
Vec3 Camera::ScreenToWorld(Vec2 screen) const { return ScreenToWorld(screen, ScreenSize()); }

Rect Camera::ViewRect(Vec2 screen) const {
    Vec3 eye = transform().position();
    float h = 2 * orthographicSize;
    // Size 5 on 1280 x 720 gives a view 10 high and about 17.8 wide; a screen without height falls
    // back to a square.
    float w = screen.y > 0 ? h * screen.x / screen.y : h;
    return {eye.x - w / 2, eye.y - h / 2, w, h};
}

Rect Camera::ViewRect() const { return ViewRect(ScreenSize()); }

Vec2 Camera::ScreenSize() {
    Renderer* renderer = Renderer::Current();
    if (renderer && renderer->valid()) return renderer->OutputSize();
    return {1280, 720};
}

FixedList<Camera*, Camera::kMaxActive> Camera::AllActive() {
    FixedList<Camera*, kMaxActive> out;
    for (Camera* c : Enabled()) {
        // A destroyed object's camera can still be on the list, so it is filtered here and in
        // Main.
        if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed()) out.push_back(c);
    }
    // An insertion sort: stable, and a few cameras need no scratch buffer.
    auto before = [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->serial_ < b->serial_;
    };
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        size_t j = i;
        for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
    return out;
}

Camera* Camera::Main() {
    // The first of AllActive()'s order, found without building the list (asked often).
    auto before = [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->serial_ < b->serial_;
    };
    Camera* first = nullptr;
    // Both candidates are tracked in one pass; a tagged camera wins even over an untagged one of
    // lower depth.
    Camera* firstTagged = nullptr;
    for (Camera* c : Enabled()) {
        if (!c->isActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
        if (!first || before(c, first)) first = c;
        if (c->gameObject().CompareTag("MainCamera") && (!firstTagged || before(c, firstTagged))) firstTagged = c;
    }
    return firstTagged ? firstTagged : first;
}

}  // namespace engine
