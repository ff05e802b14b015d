#include "engine/ui/child_path.hpp"

#include "engine/scene/game_object.hpp"

namespace engine::ui {

namespace {
uint64_t VersionFor(bool watched) {
    return watched ? GameObject::watchedStructureVersion() : GameObject::structureVersion();
}
}  // namespace

// Moving the object into or out of a canvas tree moves the version it followed, so
// which version to follow is chosen afresh each time.
void TreeStamp::Take(const GameObject& object) {
    object_ = &object;
    watched_ = GameObject::IsWatched(object);
    version_ = VersionFor(watched_);
    names_ = GameObject::nameChanges();
}

void ChildPath::Refresh(const Transform& root, std::string_view path) {
    path_.assign(path);
    found_ = root.Find(path);
    stamp_.Take(root.gameObject());
}

}  // namespace engine::ui
