/*
 * Flips an on/off state and, in a group, switches the other members off when one goes on. Set
 * stores the state and tells the group, which calls Set(false) on the others; going off does not
 * notify the group, so the exchange ends there. Toggles register while enabled, and the group
 * filters its list at each read.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"

namespace engine::ui {

void Toggle::SetGroup(ToggleGroup* g) {
    // Must come before the reference changes, because group() reads that reference.
    if (ToggleGroup* old = group()) old->Unregister(*this);
    groupObject_ = g ? &g->gameObject() : nullptr;
    // An inactive toggle just stores its group; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->Register(*this);
        if (isOn_) g->NotifyToggleOn(*this, true);
    }
}

ToggleGroup* Toggle::group() const {
    GameObject* o = groupObject_.Get();
    return o ? o->GetComponent<ToggleGroup>() : nullptr;
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group()) {
        g->Register(*this);
        if (isOn_) g->NotifyToggleOn(*this, true);
    }
    UpdateCheckmark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group()) g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group();
    // Holds back clicks alone: SetIsOn(false) can still switch off the last toggle of such a
    // group.
    if (isOn_ && g && !g->allowSwitchOff) return;
    Set(!isOn_, true);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateCheckmark();
    if (on) {
        // The others go off first, so their events are raised before this toggle's own.
        if (ToggleGroup* g = group()) g->NotifyToggleOn(*this, notify);
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateCheckmark() {
    if (checkmarkPath.empty() || !gameObject().transform().childCount()) return;
    if (Transform* t = transform().Find(checkmarkPath)) {
        for (auto* g : t->gameObject().GetComponents<Graphic>()) g->SetEnabled(isOn_);
    }
}

void ToggleGroup::Register(Toggle& t) {
    ObjectRef ref(&t.gameObject());
    if (std::find(members_.begin(), members_.end(), ref) == members_.end()) members_.push_back(ref);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(members_, ObjectRef(&t.gameObject())); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const ObjectRef& r : members_) {
        GameObject* o = r.Get();
        if (!o) continue;
        for (Toggle* t : o->GetComponents<Toggle>()) {
            // An object may still be listed after its toggle has moved to another group or gone
            // inactive, so both are checked again here.
            if (t->group() == this && t->isActiveAndEnabled()) out.push_back(t);
        }
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles()) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // toggles() returns a fresh list, so a subscriber that changes the membership during Set does
    // not upset this iteration.
    for (Toggle* t : toggles()) {
        if (t != &on && t->isOn()) t->Set(false, notify);
    }
}

void ToggleGroup::EnsureValidState() {
    auto all = toggles();
    // The first is the earliest registered among the active members, not necessarily the first in
    // the scene.
    if (!allowSwitchOff && !all.empty() && !AnyTogglesOn()) all.front()->Set(true, true);
}

}  // namespace engine::ui
