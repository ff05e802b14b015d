#pragma once
// Something a canvas draws: the base of Image, Label and the widgets that draw
// themselves. A graphic with raycastTarget set takes pointer presses at its rect;
// the press goes to the handler on its object or the nearest ancestor that has one,
// and nothing under it sees the press.
#include <memory>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
class Renderer;
}

namespace engine::ui {

class Canvas;

// Screen-space state while a canvas draws: the clip of the enclosing masks and
// the alpha of the enclosing canvas groups.
struct UiDrawContext {
    Renderer& renderer;
    const Canvas& canvas;
    float canvasScale = 1;
    float alpha = 1;
    std::optional<Rect> clip;  // screen pixels

    // Multiplies the alpha in.
    Color Faded(Color c) const { return {c.r, c.g, c.b, c.a * alpha}; }
    // Sets the renderer's clip to the current clip intersected with r; returns the
    // previous clip for RestoreClip.
    std::optional<Rect> PushClip(const Rect& r);
    void RestoreClip(std::optional<Rect> previous);
    void ApplyClip() const;
};

// Intersection of two screen rects (empty rects have zero size).
Rect Intersect(const Rect& a, const Rect& b);
bool ScreenContains(const Rect& r, Vec2 p);

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // The transition colour of a selectable on this graphic (normal, hover, pressed,
    // disabled); multiplies color.
    Color stateTint = Color::White();

    // Draws into the element's screen rect.
    virtual void OnDraw(UiDrawContext& ctx, const Rect& screenRect, const RectMapping& mapping) = 0;

    Color DrawColor(const UiDrawContext& ctx) const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * ctx.alpha};
    }
    RectTransform& rectTransform() const;
};

// A component derived from a UI base class, cloned with its copy constructor.
template <typename T, typename Base>
class UiBehaviour : public Base {
public:
    // Only the hooks T has (Base's count as T's), so the scene calls no empty one.
    UiBehaviour() { this->callbacks_ = Component::HooksOf<T>(); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// A value that a cloned component starts without (runtime links, subscribers).
template <typename T>
struct NotCopied {
    T value{};
    NotCopied() = default;
    NotCopied(const NotCopied&) : value{} {}
    NotCopied& operator=(const NotCopied&) { value = T{}; return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

}  // namespace engine::ui
