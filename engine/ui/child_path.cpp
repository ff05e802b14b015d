#include "engine/ui/child_path.hpp"

#include "engine/scene/game_object.hpp"

namespace engine::ui {

namespace {
uint64_t VersionFor(bool watched) {
    return watched ? GameObject::watchedStructureVersion() : GameObject::structureVersion();
}
}  // namespace

bool TreeStamp::Holds(const GameObject& object) const {
    return object_ == &object && version_ == VersionFor(watched_) && names_ == GameObject::nameChanges();
}

// Moving the object into or out of a canvas tree changes both versions, so the
// kind of version it follows is chosen afresh each time.
void TreeStamp::Take(const GameObject& object) {
    object_ = &object;
    watched_ = GameObject::IsWatched(object);
    version_ = VersionFor(watched_);
    names_ = GameObject::nameChanges();
}

Transform* ChildPath::Find(const Transform& root, std::string_view path) {
    refreshed_ = !stamp_.Holds(root.gameObject()) || path_ != path;
    if (refreshed_) {
        path_.assign(path);
        found_ = root.Find(path);
        stamp_.Take(root.gameObject());
    }
    return found_;
}

}  // namespace engine::ui
