/*
 * Walks the UI by keyboard and pad, with the focused object and a shown flag as the state kept
 * between frames. Tick turns the frame's input into a scroll, a move and a submit, in that order,
 * so a submit acts on the focus the move left behind. No list of widgets is cached: Candidates
 * walks the canvases at each query and IsCandidate hit-tests each widget through the EventSystem,
 * so focus follows the rules of a pointer press. Default, Nearest and Scroll each pick the lowest
 * distance or score from that list.
 */
#include "engine/ui/focus_navigator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::ui {

namespace {
using Direction = FocusNavigator::Direction;



// Rects that only touch count as apart, so a returned rect has a positive width and height. Spans
// 0 to 10 and 10 to 20 give x0 = x1 = 10 and no overlap.
std::optional<Rect> Overlap(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The rect clipped by the masks above it, with the masks' own rect.
struct Placement {
    // The widget's full rect; callers cut it by the clip themselves.
    Rect rect;
    // Empty when no mask is above the widget; a zero-sized rect when the masks leave nothing
    // visible.
    std::optional<Rect> clip;
};
// The walk starts at the parent, so a mask on the widget itself does not clip it.
Placement PlacementOf(const Selectable& s) {
    Placement p{RectOf(s.gameObject()).ScreenRect(), std::nullopt};
    for (const Transform* t = s.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<RectMask>()) {
            Rect mask = RectOf(t->gameObject()).ScreenRect();
            // Masks that miss each other leave a zero-sized clip, not an empty optional, which
            // would read as unclipped. It stays zero-sized through the masks further up, as
            // Overlap finds nothing in it.
            p.clip = p.clip ? Overlap(*p.clip, mask).value_or(Rect{mask.x, mask.y, 0, 0}) : mask;
        }
    }
    return p;
}

Vec2 Unit(Direction d) {
    switch (d) {
        case Direction::Up: return {0, -1};  // screen y grows downwards
        case Direction::Down: return {0, 1};
        case Direction::Left: return {-1, 0};
        default: return {1, 0};
    }
}
bool Horizontal(Direction d) { return d == Direction::Left || d == Direction::Right; }

// The gap between two spans (0 when they overlap).
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }
}  // namespace

FocusNavigator& FocusNavigator::Current() {
    static FocusNavigator navigator;
    return navigator;
}

void FocusNavigator::ResetForTests() {
    focus_ = {};
    shown_ = false;
    paused = false;
}

Selectable* FocusNavigator::focused() const {
    GameObject* o = focus_.Get();
    return o ? o->GetComponent<Selectable>() : nullptr;
}

// The device is asked here as well, so the frame goes away on pointer use even before Tick clears
// shown_.
bool FocusNavigator::visible() const {
    return shown_ && Input::lastDevice() != InputDevice::Pointer && focused() != nullptr;
}

// Leaves shown_ alone: a focus set while hidden stays hidden until a key or pad press.
void FocusNavigator::SetFocus(Selectable* s) {
    if (s && IsCandidate(*s)) Focus(s);
}

void FocusNavigator::Focus(Selectable* s) {
    focus_ = s ? &s->gameObject() : nullptr;
    if (!s) return;
    // A widget scrolled out of its list is brought into view.
    if (auto* view = s->gameObject().GetComponentInParent<ScrollView>()) view->ScrollToShow(RectOf(s->gameObject()));
}

// A fully clipped widget gives a zero-sized rect at its own corner, so callers always have a
// position.
Rect FocusNavigator::ScreenRectOf(const Selectable& s) {
    Placement p = PlacementOf(s);
    if (!p.clip) return p.rect;
    return Overlap(p.rect, *p.clip).value_or(Rect{p.rect.x, p.rect.y, 0, 0});
}

// Tests a single point, the middle of the visible part. The top-most target there must be the
// widget or something inside it, such as a label; an overlay covering just that point rules the
// widget out.
bool FocusNavigator::IsCandidate(const Selectable& s) const {
    if (!s.navigable || !s.IsInteractable() || !s.gameObject().activeInHierarchy()) return false;
    Canvas* canvas = CanvasOf(s.gameObject());
    if (!canvas) return false;
    Vec2 screen = canvas->screenSize();
    Placement p = PlacementOf(s);
    if (p.rect.w <= 0 || p.rect.h <= 0) return false;
    Rect visible = p.rect;
    const GameObject* target = &s.gameObject();
    Vec2 probe;
    auto clipped = p.clip ? Overlap(p.rect, *p.clip) : std::optional<Rect>(p.rect);
    if (clipped) clipped = Overlap(*clipped, Rect{0, 0, screen.x, screen.y});
    if (clipped) {
        visible = *clipped;
        probe = visible.Center();
    } else {
        // Scrolled out of its list: it counts if the list itself can be reached.
        auto* view = s.gameObject().GetComponentInParent<ScrollView>();
        // The probe keeps one pixel inside each edge, so a clip of 2 pixels or less is refused;
        // below 2 the clamp bounds would cross.
        if (!view || !p.clip || p.clip->w <= 2 || p.clip->h <= 2) return false;
        const Rect& c = *p.clip;
        Vec2 centre = p.rect.Center();
        // The point of the clip nearest the widget's middle. With a clip from y 100 to 400 and a
        // middle at y 650, the probe is at y 399.
        probe = {std::clamp(centre.x, c.x + 1, c.x + c.w - 1), std::clamp(centre.y, c.y + 1, c.y + c.h - 1)};
        // The widget cannot be hit at this point, so a hit on anything within the list is enough.
        target = &view->gameObject();
    }
    GameObject* hit = EventSystem::Current().Raycast(probe);
    return hit && IsSelfOrDescendant(hit, *target);
}

std::vector<Selectable*> FocusNavigator::Candidates() const {
    std::vector<Selectable*> out;
    for (Canvas* c : Canvas::Roots()) {
        WalkCanvas(*c, [&](const UiNode& node) {
            if (node.alpha <= 0) return;
            for (auto* s : node.object->GetComponents<Selectable>()) {
                if (IsCandidate(*s)) {
                    out.push_back(s);
                    // One entry per object, even if it carries several selectables.
                    break;
                }
            }
        });
    }
    return out;
}

Selectable* FocusNavigator::Default() const {
    // The widget nearest the middle of the screen: the main choice of most screens.
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* s : Candidates()) {
        Canvas* canvas = CanvasOf(s->gameObject());
        Vec2 middle = canvas->screenSize() * 0.5f;
        float d = Distance(PlacementOf(*s).rect.Center(), middle);
        // Strictly less, so on a tie the first in drawing order stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

Selectable* FocusNavigator::Nearest(const Selectable& from, Direction direction) const {
    Rect a = PlacementOf(from).rect;
    Vec2 u = Unit(direction);
    Vec2 ca = a.Center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Candidates()) {
        // Widgets nested in one another are no neighbours.
        if (s == &from || IsSelfOrDescendant(&s->gameObject(), from.gameObject()) ||
            IsSelfOrDescendant(&from.gameObject(), s->gameObject()))
            continue;
        Rect b = PlacementOf(*s).rect;
        Vec2 cb = b.Center();
        float along = (cb.x - ca.x) * u.x + (cb.y - ca.y) * u.y;
        // Drops what lies behind or level; the middle must be more than a pixel further on.
        if (along <= 1) continue;
        // Across the direction: how far apart the rects are, and how far their middles.
        float gap = Horizontal(direction) ? Gap(a.y, a.y + a.h, b.y, b.y + b.h) : Gap(a.x, a.x + a.w, b.x, b.x + b.w);
        float offset = Horizontal(direction) ? std::fabs(cb.y - ca.y) : std::fabs(cb.x - ca.x);
        // Lowest wins, and a sideways gap costs three times the distance ahead. Going right, a
        // widget 150 ahead in the same row scores 150; one 50 ahead, with a gap of 40 and middles
        // 80 apart, scores 50 + 120 + 24 = 194 and loses.
        float score = along + 3 * gap + 0.3f * offset;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// True means the press was used up by a changed value; false lets Move go on to the neighbour.
bool FocusNavigator::Adjust(Selectable& s, Direction direction) {
    if (!Horizontal(direction)) return false;
    bool right = direction == Direction::Right;
    if (auto* slider = dynamic_cast<Slider*>(&s)) {
        if (slider->direction == SliderDirection::RightToLeft) right = !right;
        if (slider->direction != SliderDirection::LeftToRight && slider->direction != SliderDirection::RightToLeft)
            return false;
        // A tenth of the range: 0.5 for a slider from 0 to 5.
        float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
        float before = slider->value();
        slider->SetValue(std::clamp(before + (right ? step : -step), slider->minValue, slider->maxValue));
        // Read back after the clamp, so a slider already at its end reports no change and the
        // focus moves on.
        return slider->value() != before;
    }
    if (auto* toggle = dynamic_cast<Toggle*>(&s); toggle && !toggle->group()) {
        if (toggle->isOn() == right) return false;
        toggle->SetIsOn(right);
        return true;
    }
    return false;
}

void FocusNavigator::Move(Direction direction) {
    Selectable* current = focused();
    if (!current || !IsCandidate(*current)) {
        // Without a usable focus the press only picks the default; it does not also step away from
        // it.
        Focus(Default());
        shown_ = true;
        return;
    }
    shown_ = true;
    if (Adjust(*current, direction)) return;
    if (Selectable* next = Nearest(*current, direction)) Focus(next);
}

void FocusNavigator::Submit() {
    Selectable* s = focused();
    // Tested again here because a scroll or move in the same Tick may have changed the focus.
    if (!s || !IsCandidate(*s)) return;
    shown_ = true;
    if (dynamic_cast<Slider*>(s)) return;  // left and right change it
    GameObject& o = s->gameObject();
    PointerEventData e;
    e.pointerId = -2;  // not the mouse, not a touch
    e.position = e.pressPosition = ScreenRectOf(*s).Center();
    e.hitObject = &o;
    // Pressed and released in place, as a tap would.
    if (auto* h = HandlerOn<IPointerDownHandler>(&o)) h->OnPointerDown(e);
    // Each handler is looked up afresh, and HandlerOn skips disabled components, so a widget that
    // disables itself on the press gets no release or click. Handlers on ancestors are not
    // searched.
    if (auto* h = HandlerOn<IPointerUpHandler>(&o)) h->OnPointerUp(e);
    if (auto* h = HandlerOn<IPointerClickHandler>(&o)) h->OnPointerClick(e);
    if (HandlerOn<ISelectHandler>(&o)) EventSystem::Current().SetSelected(&o);
}

void FocusNavigator::Scroll(float pages) {
    Selectable* s = focused();
    ScrollView* view = s ? s->gameObject().GetComponentInParent<ScrollView>() : nullptr;
    if (!view) return;
    // One page is a quarter of the normalized range: from the top at 1, a page down gives 0.75.
    Vec2 p = view->normalizedPosition();
    // Vertical: 1 is the top, so the next page is further down.
    if (view->vertical) p.y = std::clamp(p.y - 0.25f * pages, 0.0f, 1.0f);
    else if (view->horizontal) p.x = std::clamp(p.x + 0.25f * pages, 0.0f, 1.0f);
    view->SetNormalizedPosition(p);
    // The focus goes with the page: the widget of the list nearest its middle.
    Rect viewRect = view->viewport() ? view->viewport()->ScreenRect() : RectOf(view->gameObject()).ScreenRect();
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* c : Candidates()) {
        if (!IsSelfOrDescendant(&c->gameObject(), view->gameObject())) continue;
        float d = Distance(PlacementOf(*c).rect.Center(), viewRect.Center());
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    // Set directly, as Focus would call ScrollToShow and could shift the list just scrolled.
    if (best) focus_ = &best->gameObject();
}

void FocusNavigator::Tick() {
    if (Input::lastDevice() == InputDevice::Pointer) {
        // focus_ is kept, so the next key press can show the same widget again.
        shown_ = false;
        return;
    }
    auto& events = EventSystem::Current();
    if (events.keyboardCaptured() || paused) return;
    auto key = [&](Key k) { return events.KeyPressedOrRepeated(k) && !events.KeyUsed(k); };
    std::optional<Direction> direction;
    if (key(Key::Up) || Input::GetPadButtonDown(PadButton::DpadUp)) direction = Direction::Up;
    else if (key(Key::Down) || Input::GetPadButtonDown(PadButton::DpadDown)) direction = Direction::Down;
    else if (key(Key::Left) || Input::GetPadButtonDown(PadButton::DpadLeft)) direction = Direction::Left;
    else if (key(Key::Right) || Input::GetPadButtonDown(PadButton::DpadRight)) direction = Direction::Right;
    // Uses KeyPressed without repeats, so holding Return submits once, while held arrows keep
    // moving.
    bool submit = (events.KeyPressed(Key::Return) && !events.KeyUsed(Key::Return)) ||
                  Input::GetPadButtonDown(PadButton::A);
    // Both shoulders in one frame cancel out to 0.
    int pages = (Input::GetPadButtonDown(PadButton::RightShoulder) ? 1 : 0) -
                (Input::GetPadButtonDown(PadButton::LeftShoulder) ? 1 : 0);

    Selectable* current = focused();
    if (current && !IsCandidate(*current)) current = nullptr;
    // The screen changed under a shown focus: it goes to the new screen.
    if (!current && shown_) {
        current = Default();
        // Runs without any input and does not scroll a list, unlike Focus.
        focus_ = current ? &current->gameObject() : nullptr;
    }
    if (!direction && !submit && pages == 0) return;
    if (!shown_ || !current) {
        // The first press after the pointer only shows where the focus is.
        shown_ = true;
        if (!current) Focus(Default());
        return;
    }
    if (pages != 0) Scroll(static_cast<float>(pages));
    if (direction) Move(*direction);
    if (submit) Submit();
}

void FocusNavigator::Draw(Renderer& renderer) {
    if (!visible()) return;
    Selectable* s = focused();
    // The widget may have been covered or disabled since Tick, so it is tested again before
    // drawing. The pointer is not null, as visible() has checked it.
    if (!IsCandidate(*s)) return;
    Rect r = ScreenRectOf(*s);
    float t = frameThickness;
    Rect outer{r.x - 2 * t, r.y - 2 * t, r.w + 4 * t, r.h + 4 * t};
    Rect inner{r.x - t, r.y - t, r.w + 2 * t, r.h + 2 * t};
    // Capped at half the inner size for small widgets. A 50 by 50 widget with thickness 4 has an
    // inner rect of 58, so the radius stays 12 and the outer one is 16.
    float radius = std::min({12.0f, inner.w / 2, inner.h / 2});
    renderer.DrawRoundedRect(outer, radius + t, Color{0.1f, 0.05f, 0.2f, 0.85f}, t);
    renderer.DrawRoundedRect(inner, radius, frameColor, t);
}

}  // namespace engine::ui
