#pragma once
// Template scene objects built from the template descriptions: an inactive object
// with a sprite renderer, its collider (on a first child where the description
// asks for it), tag and layer. The pool clones them.
#include <map>

#include "engine/scene/game_object.hpp"
#include "game/level/template_catalog.hpp"

class LevelTemplateObjects {
public:
    enum class Outline { None, Obstacle, Collectable };

    // Builds one template under parent, inactive.
    static engine::GameObject& Build(const TemplateDescription& description, engine::Transform& parent,
                                     Outline outline, int sortingOrder);

    // The built template of a description, or null.
    const engine::GameObject* Find(const TemplateDescription* description) const;
    void Add(const TemplateDescription* description, engine::GameObject& object) { built_[description] = &object; }
    // Destroys every template built so far.
    void Clear();
    size_t size() const { return built_.size(); }

private:
    std::map<const TemplateDescription*, engine::GameObject*> built_;
};
