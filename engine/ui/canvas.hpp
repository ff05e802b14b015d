#pragma once
// The root of a UI tree. Scales a reference-sized layout (1920 x 1080 units) to the
// window without stretching, draws its tree after the world cameras (parents first,
// children over them, siblings in order) and takes part in pointer routing. Several
// canvases draw by sortOrder, lowest first; equal orders in the order they were enabled.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/fixed_list.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// Expand: the whole reference area fits (scale = min(w/refW, h/refH));
// Shrink: the reference area covers the screen (max);
// MatchWidthOrHeight: a logarithmic blend, 0 = match width, 1 = match height.
enum class ScreenMatchMode { Expand, Shrink, MatchWidthOrHeight };

float CanvasScaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float matchWidthOrHeight);

// The overlay order the UI draws at (after the world and immediate lines).
constexpr int kUiOverlayOrder = 1000;

class Canvas : public Behaviour<Canvas> {
public:
    Vec2 referenceResolution{1920, 1080};
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode matchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // ConstantPixelSize
    int sortOrder = 0;
    // Sprites of "<sprite index=N>" for labels that have no list of their own.
    std::vector<std::string> spriteList;
    // Draw and route as if the screen had this size (tests, off-screen targets).
    std::optional<Vec2> screenSizeOverride;

    Vec2 screenSize() const;
    float scale() const;
    // The canvas in its own units (the reference size along the matched side).
    Vec2 size() const;
    RectMapping RootMapping() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Draw(Renderer& renderer);

    // Enabled root canvases in drawing order (at most kMaxRoots; a screen has a few).
    static constexpr size_t kMaxRoots = 64;
    static FixedList<Canvas*, kMaxRoots> Roots();
    static void DrawAll(Renderer& renderer);

    uint64_t serial() const { return serial_; }

private:
    friend void ApplyCanvasLayout(const Canvas& canvas);
    friend void ApplyRootCanvasLayouts();
    uint64_t serial_ = 0;
    // The objects of its tree that hold a layout group, children before parents,
    // as of a version of the canvas trees.
    struct LayoutObjects {
        std::vector<GameObject*> objects;
        uint64_t version = 0;
    };
    mutable NotCopied<LayoutObjects> layouts_;
    // Lies inside another canvas (so it is drawn as part of that one's tree).
    struct Nested {
        bool inside = false;
        uint64_t version = 0;
    };
    NotCopied<Nested> nested_;
};

// Alpha and interaction for a subtree (fading panels, locked screens).
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    CanvasGroup() { ++count_; }
    CanvasGroup(const CanvasGroup& other)
        : Behaviour(other), alpha(other.alpha), interactable(other.interactable), blocksRaycasts(other.blocksRaycasts) {
        ++count_;
    }
    CanvasGroup& operator=(const CanvasGroup&) = default;
    ~CanvasGroup() override { --count_; }
    // Groups in existence: with none, no object needs its ancestors looked at.
    static size_t count() { return count_; }

private:
    static inline size_t count_ = 0;
};

// Clips the drawing and the pointer hits of its children to its rect (scroll views).
class RectMask : public Behaviour<RectMask> {
public:
    float padding = 0;  // canvas units, shrinks the clip on every side
};

// One element met while walking a canvas tree in drawing order.
struct UiNode {
    GameObject* object;
    RectMapping mapping;
    Rect screenRect;
    std::optional<Rect> clip;  // of the enclosing masks
    float alpha;
    bool blocksRaycasts;
};

// Walks the active tree of a canvas in drawing order (a parent before its children).
// The visitor is called through a plain pointer: a walk allocates nothing.
using NodeVisitor = void (*)(void* context, const UiNode& node);
void WalkCanvasWith(const Canvas& canvas, NodeVisitor visit, void* context);
template <typename F>
void WalkCanvas(const Canvas& canvas, F&& visit) {
    using Visit = std::remove_reference_t<F>;
    WalkCanvasWith(
        canvas, [](void* context, const UiNode& node) { (*static_cast<Visit*>(context))(node); },
        const_cast<void*>(static_cast<const void*>(&visit)));
}

// Runs the layout groups of a canvas tree (the pointer pass and the draw do it).
void ApplyCanvasLayout(const Canvas& canvas);
// The same for every root canvas (the pointer pass).
void ApplyRootCanvasLayouts();
// The same for one subtree (a list just filled, before reading its size).
void ApplyLayoutTree(GameObject& root);

// The canvas root of an object (nearest ancestor with a Canvas).
Canvas* CanvasOf(const GameObject& object);
// False when an enclosing CanvasGroup is not interactable.
bool GroupsAllowInteraction(const GameObject& object);
// Screen rect of a canvas rect.
Rect CanvasToScreen(const Canvas& canvas, const Rect& canvasRect);

}  // namespace engine::ui
