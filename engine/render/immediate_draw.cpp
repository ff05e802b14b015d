/*
 * Collects world-space lines and quads in one shared queue and draws them later, in the order
 * queued, converted to pixels through a camera. Line and Quad append, Box is built from them, and
 * Flush draws and then empties the queue. There is no lock, so these calls belong on one thread.
 */
#include "engine/render/immediate_draw.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {
// A line uses only p[0] and p[1]; a quad uses all four points and leaves thickness at 0.
struct Shape {
    bool quad;
    Vec2 p[4];
    Color color;
    float thickness;
};
std::vector<Shape>& Queue() {
    static std::vector<Shape> queue;
    return queue;
}
}  // namespace

void ImmediateDraw::Line(Vec2 a, Vec2 b, Color color, float thickness) {
    Queue().push_back({false, {a, b, {}, {}}, color, thickness});
}

void ImmediateDraw::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) { Queue().push_back({true, {a, b, c, d}, color, 0}); }

void ImmediateDraw::Box(const Rect& r, Color color, bool filled, float thickness) {
    Vec2 a{r.x, r.y}, b{r.x + r.w, r.y}, c{r.x + r.w, r.y + r.h}, d{r.x, r.y + r.h};
    if (filled) {
        Quad(a, b, c, d, color);
        return;
    }
    Line(a, b, color, thickness);
    Line(b, c, color, thickness);
    Line(c, d, color, thickness);
    Line(d, a, color, thickness);
}

size_t ImmediateDraw::Count() { return Queue().size(); }
void ImmediateDraw::Clear() { Queue().clear(); }
// The count is capped at the queue's size, so a larger one simply empties the queue.
void ImmediateDraw::DropFirst(size_t count) {
    auto& queue = Queue();
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(std::min(count, queue.size())));
}

// Without a camera nothing is drawn, but the queue is still emptied so that shapes do not pile up.
// Thickness goes through unconverted, in pixels, so zooming does not change it.
void ImmediateDraw::Flush(Renderer& r, const Camera* camera) {
    if (camera) {
        Vec2 screen = r.OutputSize();
        for (const Shape& s : Queue()) {
            if (s.quad) {
                r.FillQuad(camera->WorldToScreen(s.p[0], screen), camera->WorldToScreen(s.p[1], screen),
                           camera->WorldToScreen(s.p[2], screen), camera->WorldToScreen(s.p[3], screen), s.color);
            } else {
                r.DrawLine(camera->WorldToScreen(s.p[0], screen), camera->WorldToScreen(s.p[1], screen), s.color,
                           s.thickness);
            }
        }
    }
    Clear();
}

}  // namespace engine
