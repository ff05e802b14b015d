#include "engine/ui/selectable.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus_navigator.hpp"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (targetGraphicPath.empty()) return gameObject().GetComponent<Graphic>();
    Transform* t = transform().Find(targetGraphicPath);
    return t ? t->gameObject().GetComponent<Graphic>() : nullptr;
}

Selectable::State Selectable::CurrentState() const {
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
