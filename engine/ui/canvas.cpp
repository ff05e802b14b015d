#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scratch_lists.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine::ui {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t nextSerial = 1;
int overlayId = 0;

void EnsureOverlay() {
    if (overlayId != 0) return;
    overlayId = SceneRendering::AddOverlay(kUiOverlayOrder, [](Renderer& r) { Canvas::DrawAll(r); });
}

bool Live(const GameObject& o) { return o.activeSelf() && !o.IsDestroyed(); }

// Children before parents, so a parent that fits its content sees its children's
// sizes; a group's children that fit their text are fitted again at the width the
// group gave them.
void ApplyLayoutsOf(GameObject& o) {
    bool refit = false;
    for (auto& c : o.components()) {
        auto* g = ComponentAs<LayoutGroup>(c.get());
        if (g && g->enabled()) {
            g->ApplyLayout();
            refit = refit || !ComponentAs<ContentSizeFitter>(c.get());
        }
    }
    if (!refit) return;
    bool changed = false;
    for (Transform* child : o.transform().children()) {
        if (!Live(child->gameObject())) continue;
        if (auto* f = child->gameObject().GetComponent<ContentSizeFitter>(); f && f->enabled()) {
            Vec2 before = RectOf(child->gameObject()).sizeDelta;
            f->ApplyLayout();
            changed = changed || !(RectOf(child->gameObject()).sizeDelta == before);
        }
    }
    if (changed) {
        for (auto& c : o.components()) {
            auto* g = ComponentAs<LayoutGroup>(c.get());
            if (g && g->enabled()) g->ApplyLayout();
        }
    }
}

// The objects of a tree that hold a layout group, children before parents.
void CollectLayoutObjects(GameObject& o, std::vector<GameObject*>& out) {
    for (Transform* child : o.transform().children()) {
        if (Live(child->gameObject())) CollectLayoutObjects(child->gameObject(), out);
    }
    if (o.GetComponent<LayoutGroup>()) out.push_back(&o);
}

void ApplyLayouts(GameObject& o) {
    std::vector<GameObject*> objects;
    CollectLayoutObjects(o, objects);
    for (GameObject* g : objects) ApplyLayoutsOf(*g);
}

// What stays the same through one walk of a canvas: the canvas's scale and the
// screen's height are worked out once, not at every element.
struct Walk {
    const Canvas& canvas;
    float scale;
    float screenHeight;
    NodeVisitor visit;
    void* context;
};

Rect MappingToScreen(const Walk& w, const RectMapping& m) {
    Rect r{m.origin.x, m.origin.y, m.size.x * m.scale.x, m.size.y * m.scale.y};
    if (r.w < 0) { r.x += r.w; r.w = -r.w; }
    if (r.h < 0) { r.y += r.h; r.h = -r.h; }
    float s = w.scale;
    return {r.x * s, w.screenHeight - (r.y + r.h) * s, r.w * s, r.h * s};
}

// Copies of children lists: a handler run during the walk must not invalidate the
// list being walked. Never destroyed (a walk may come late in the program's exit).
ScratchLists<Transform*>& childCopies = *new ScratchLists<Transform*>;

void Visit(const Walk& w, GameObject& o, const RectMapping& m, std::optional<Rect> clip, float alpha, bool blocks) {
    if (CanvasGroup::count() > 0) {
        if (auto* group = o.GetComponent<CanvasGroup>(); group && group->enabled()) {
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    }
    UiNode node{&o, m, MappingToScreen(w, m), clip, alpha, blocks};
    w.visit(w.context, node);
    // Looked up after the visit, which may have changed the object's components.
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
        Rect r = node.screenRect;
        float p = mask->padding * w.scale;
        r = {r.x + p, r.y + p, std::max(0.0f, r.w - 2 * p), std::max(0.0f, r.h - 2 * p)};
        clip = clip ? Intersect(*clip, r) : r;
    }
    const auto& live = o.transform().children();
    if (live.empty()) return;
    auto copy = childCopies.Take();
    auto& children = copy.list;
    children.assign(live.begin(), live.end());
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& c = children[i]->gameObject();
        if (!Live(c)) continue;
        auto* rt = c.GetComponent<RectTransform>();
        Visit(w, c, rt ? rt->ChildMapping(m) : m, clip, alpha, blocks);
    }
}
}  // namespace

float CanvasScaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float sx = screen.x / reference.x, sy = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            float t = Clamp01(match);
            return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
        }
    }
    return 1;
}

Vec2 Canvas::screenSize() const {
    if (screenSizeOverride) return *screenSizeOverride;
    if (Renderer* renderer = Renderer::Current(); renderer && renderer->valid()) return renderer->OutputSize();
    return referenceResolution;
}

float Canvas::scale() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return CanvasScaleFor(screenSize(), referenceResolution, matchMode, matchWidthOrHeight);
}

Vec2 Canvas::size() const { return screenSize() / scale(); }

RectMapping Canvas::RootMapping() const {
    RectMapping m;
    m.size = size();
    return m;
}

void Canvas::Awake() {
    // The hit test and the layout lists hold while the canvas's tree keeps its shape.
    gameObject().WatchStructure();
    RectOf(gameObject());
    EnsureOverlay();
}

// The set of canvases changes (also when an ancestor outside the tree goes on or off).
void Canvas::OnEnable() {
    serial_ = nextSerial++;
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
    GameObject::WatchedStructureChanged();
    EnsureOverlay();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    GameObject::WatchedStructureChanged();
}

void Canvas::Update() { EventSystem::Current().TickOncePerFrame(); }

// Which canvases are enabled roots changes only with the scene graph (activity,
// components enabled, parents, destruction) or the set of canvases, so the list is
// kept until either version moves. Whether a canvas lies inside another changes
// only with the canvas trees (a canvas or its ancestors moved, a canvas enabled or
// disabled) and is kept per canvas. The order (sortOrder may be set at any time) is
// sorted afresh each call.
FixedList<Canvas*, Canvas::kMaxRoots> Canvas::Roots() {
    struct Kept {
        FixedList<Canvas*, kMaxRoots> roots;
        uint64_t structure = 0, watched = 0;
    };
    static Kept kept;
    uint64_t watched = GameObject::watchedStructureVersion();
    if (kept.structure != GameObject::structureVersion() || kept.watched != watched) {
        kept.roots.clear();
        for (Canvas* c : Registry()) {
            if (!c->isActiveAndEnabled()) continue;
            auto& nested = *c->nested_;
            if (nested.version != watched) {
                const Transform* p = c->transform().parent();
                nested.inside = p && CanvasOf(p->gameObject());
                nested.version = watched;
            }
            if (!nested.inside) kept.roots.push_back(c);
        }
        kept.structure = GameObject::structureVersion();
        kept.watched = watched;
    }
    FixedList<Canvas*, kMaxRoots> out = kept.roots;
    // An insertion sort: stable, and a few canvases need no scratch buffer.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->serial() < b->serial();
    };
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
    return out;
}

void Canvas::DrawAll(Renderer& renderer) {
    for (Canvas* c : Roots()) c->Draw(renderer);
    FocusNavigator::Current().Draw(renderer);
}

void Canvas::Draw(Renderer& renderer) {
    ApplyCanvasLayout(*this);
    UiDrawContext ctx{renderer, *this, scale(), 1, std::nullopt};
    std::optional<Rect> applied;
    renderer.ClearClip();
    WalkCanvas(*this, [&](const UiNode& node) {
        const auto& components = node.object->components();
        size_t count = components.size();  // a graphic added while drawing waits for the next frame
        bool any = false;
        for (size_t i = 0; i < count && !any; ++i) any = ComponentAs<Graphic>(components[i].get()) != nullptr;
        if (!any || node.alpha <= 0) return;
        if (node.clip != applied) {
            if (node.clip) renderer.SetClip(*node.clip); else renderer.ClearClip();
            applied = node.clip;
        }
        // Rows scrolled out of a viewport cost nothing to draw.
        if (node.clip && (node.clip->w <= 0 || node.clip->h <= 0)) return;
        if (node.clip && !node.screenRect.Overlaps(*node.clip) && node.screenRect.w > 0 && node.screenRect.h > 0) return;
        ctx.alpha = node.alpha;
        ctx.clip = node.clip;
        for (size_t i = 0; i < count && i < components.size(); ++i) {
            auto* g = ComponentAs<Graphic>(components[i].get());
            if (g && g->enabled()) g->OnDraw(ctx, node.screenRect, node.mapping);
        }
        // A graphic may have clipped for itself.
        if (ctx.clip != applied) {
            if (applied) renderer.SetClip(*applied); else renderer.ClearClip();
        }
    });
    renderer.ClearClip();
}

void WalkCanvasWith(const Canvas& canvas, NodeVisitor visit, void* context) {
    GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return;
    Walk w{canvas, canvas.scale(), canvas.screenSize().y, visit, context};
    Visit(w, root, canvas.RootMapping(), std::nullopt, 1, true);
}

// A canvas runs its layouts every pointer pass and every draw; the walk that finds
// its groups is kept until the canvas trees change shape.
void ApplyCanvasLayout(const Canvas& canvas) {
    auto& kept = *canvas.layouts_;
    uint64_t version = GameObject::watchedStructureVersion();
    if (kept.version != version) {
        kept.objects.clear();
        CollectLayoutObjects(canvas.gameObject(), kept.objects);
        kept.version = version;
    }
    // Layouts only move and size rects, so the list holds through the loop.
    for (GameObject* o : kept.objects) ApplyLayoutsOf(*o);
}

// The root canvases that hold a layout group change only with the scene graph or the
// canvas trees; the others have nothing to run. Canvases are separate trees, so the
// order they are laid out in does not matter.
void ApplyRootCanvasLayouts() {
    struct Kept {
        FixedList<const Canvas*, Canvas::kMaxRoots> withLayouts;
        uint64_t structure = 0, watched = 0;
    };
    static Kept kept;
    if (kept.structure != GameObject::structureVersion() || kept.watched != GameObject::watchedStructureVersion()) {
        // Taken first: a change made by a layout is seen at the next pass.
        kept.structure = GameObject::structureVersion();
        kept.watched = GameObject::watchedStructureVersion();
        kept.withLayouts.clear();
        for (Canvas* c : Canvas::Roots()) {
            ApplyCanvasLayout(*c);
            if (!c->layouts_->objects.empty()) kept.withLayouts.push_back(c);
        }
        return;
    }
    for (const Canvas* c : kept.withLayouts) ApplyCanvasLayout(*c);
}

void ApplyLayoutTree(GameObject& root) { ApplyLayouts(root); }

Canvas* CanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    }
    return found;
}

bool GroupsAllowInteraction(const GameObject& object) {
    if (CanvasGroup::count() == 0) return true;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    }
    return true;
}

Rect CanvasToScreen(const Canvas& canvas, const Rect& r) {
    float s = canvas.scale();
    float screenH = canvas.screenSize().y;
    return {r.x * s, screenH - (r.y + r.h) * s, r.w * s, r.h * s};
}

// ---- graphic.hpp helpers ----

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool ScreenContains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

std::optional<Rect> UiDrawContext::PushClip(const Rect& r) {
    std::optional<Rect> previous = clip;
    clip = clip ? Intersect(*clip, r) : r;
    ApplyClip();
    return previous;
}

void UiDrawContext::RestoreClip(std::optional<Rect> previous) {
    clip = previous;
    ApplyClip();
}

void UiDrawContext::ApplyClip() const {
    if (clip) renderer.SetClip(*clip); else renderer.ClearClip();
}

RectTransform& Graphic::rectTransform() const { return RectOf(gameObject()); }

}  // namespace engine::ui
