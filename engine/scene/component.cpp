/*
 * Turns a change of a component's enabled flag into scene bookkeeping and paired OnEnable /
 * OnDisable calls, and forwards transform and routine requests to the owning object.
 */
#include "engine/scene/component.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (owner_) {
        GameObject::StructureChanged(*owner_);
        owner_->scene_->SyncPhases(*this);
    } else {
        GameObject::StructureChanged();
    }
    // Without an owner active in the hierarchy, only the flag and the bookkeeping change; no hook
    // runs.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled_ && !enabledCalled_) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still reaches
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled_ && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

// Needs an owner: a fresh clone has none until it is added to an object.
RoutineHandle Component::StartRoutine(Routine routine) { return owner_->StartRoutine(std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { owner_->StopRoutine(handle); }
void Component::StopAllRoutines() { owner_->StopAllRoutines(); }

}  // namespace engine
