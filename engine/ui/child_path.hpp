#pragma once
// The parts of a widget found by name below it ("Fill Area/Fill"), looked up every
// frame. A lookup is kept while the tree it was made in keeps its shape: for an
// object under a canvas, while the canvas trees do; elsewhere, while the whole
// scene graph does; and while nothing is renamed.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/game_object.hpp"

namespace engine::ui {

// The shape of the hierarchy around an object, as of when it was taken.
class TreeStamp {
public:
    // Nothing below (or above) the object changed since Take.
    bool Holds(const GameObject& object) const {
        return object_ == &object && names_ == GameObject::nameChanges() &&
               version_ == (watched_ ? GameObject::watchedStructureVersion() : GameObject::structureVersion());
    }
    void Take(const GameObject& object);
    void Clear() { object_ = nullptr; }

private:
    const GameObject* object_ = nullptr;
    bool watched_ = false;
    uint64_t version_ = 0;
    uint64_t names_ = 0;
};

// Transform::Find(path) from a root, found again only when the tree changed or the
// path did.
class ChildPath {
public:
    Transform* Find(const Transform& root, std::string_view path) {
        refreshed_ = !stamp_.Holds(root.gameObject()) || path_ != path;
        if (refreshed_) Refresh(root, path);
        return found_;
    }
    // The last Find looked the path up afresh (results derived from it are stale).
    bool refreshed() const { return refreshed_; }

private:
    void Refresh(const Transform& root, std::string_view path);
    TreeStamp stamp_;
    std::string path_;
    Transform* found_ = nullptr;
    bool refreshed_ = false;
};

}  // namespace engine::ui
