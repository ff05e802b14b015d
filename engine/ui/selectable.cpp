/*
 * Works out one visual state for a widget and writes the matching tint to its target graphic. The
 * state is computed afresh from the interactable flag, the event system and the focus navigator;
 * what is cached is the graphic lookup, in a mutable member so that const methods can renew it.
 */
#include "engine/ui/selectable.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus_navigator.hpp"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

// Components added or removed below the object change the tree's version too.
Graphic* Selectable::targetGraphic() const {
    FoundGraphic& f = *found_;
    // A failed lookup is cached as null too, so a wrong path is not searched again until the tree
    // or the path changes.
    if (!f.stamp.Holds(gameObject()) || f.path != targetGraphicPath) {
        Transform* t = targetGraphicPath.empty() ? &gameObject().transform() : transform().Find(targetGraphicPath);
        f.graphic = t ? t->gameObject().GetComponent<Graphic>() : nullptr;
        f.path = targetGraphicPath;
        f.stamp.Take(gameObject());
    }
    return f.graphic;
}

Selectable::State Selectable::CurrentState() const {
    // The order sets the priority: disabled wins over a press, and a press over hover, so a widget
    // held under the pointer shows as pressed.
    if (!IsInteractable()) return State::Disabled;
    auto& es = EventSystem::Current();
    if (es.IsPressing(gameObject())) return State::Pressed;
    if (es.IsPointerOver(gameObject())) return State::Highlighted;
    auto& focus = FocusNavigator::Current();
    if (focus.visible() && focus.focused() == this) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() const {
    Graphic* g = targetGraphic();
    if (!g) return;
    switch (CurrentState()) {
        case State::Normal: g->stateTint = colors.normal; break;
        case State::Highlighted: g->stateTint = colors.highlighted; break;
        case State::Pressed: g->stateTint = colors.pressed; break;
        case State::Disabled: g->stateTint = colors.disabled; break;
    }
}

}  // namespace engine::ui
