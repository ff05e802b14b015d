/*
 * Turns a template description into an inactive scene object and keeps a lookup from descriptions
 * to built objects. Build is static and does not register its result; the caller passes it to Add,
 * after which Find returns it until Clear destroys the registered objects. The lookup goes by the
 * description's address, so descriptions must stay where they are while their templates are in
 * use.
 */
#include "game/level/level_template_objects.hpp"

#include "engine/physics/collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/rc_obstacle_gummy_outline.hpp"

namespace {

// A circle takes its diameter from size.x alone, so a size of 0.8 gives a radius of 0.4; a box
// takes the full size. Offset and trigger flag are set through the shared base.
void AddCollider(engine::GameObject& object, const ColliderDescription& description) {
    engine::Collider* collider = nullptr;
    if (description.shape == ColliderDescription::Shape::Circle) {
        collider = &object.AddComponent<engine::CircleCollider>(description.size.x * 0.5f);
    } else {
        collider = &object.AddComponent<engine::BoxCollider>(description.size);
    }
    collider->offset = description.offset;
    collider->isTrigger = description.isTrigger;
}

}  // namespace

engine::GameObject& LevelTemplateObjects::Build(const TemplateDescription& description, engine::Transform& parent,
                                                Outline outline, int sortingOrder) {
    auto& object = engine::GameObject::Create(description.key, &parent.gameObject().scene());
    // Inactive before anything is attached: a template never joins the physics or the drawing.
    object.SetActive(false);
    object.transform().SetParent(&parent, false);
    object.SetTag(description.tag);
    object.SetLayer(description.layer);

    auto& renderer = object.AddComponent<engine::SpriteRenderer>(engine::Sprite(description.sprite));
    renderer.size = description.size;
    renderer.sortingOrder = sortingOrder;

    if (description.collider) {
        if (description.collider->onFirstChild) {
            // The collider sits on its own object here, so tag and layer are repeated on it;
            // otherwise a contact would find an object without them.
            auto& child = engine::GameObject::Create(description.key + "/Collider", &parent.gameObject().scene());
            child.transform().SetParent(&object.transform(), false);
            child.SetTag(description.tag);
            child.SetLayer(description.layer);
            AddCollider(child, *description.collider);
        } else {
            AddCollider(object, *description.collider);
        }
    }
    if (outline != Outline::None) {
        auto& switcher = object.AddComponent<RCObstacleGummyOutline>();
        switcher.isObstacleOrCollectable = outline == Outline::Obstacle;
    }
    return object;
}

const engine::GameObject* LevelTemplateObjects::Find(const TemplateDescription* description) const {
    if (!description) return nullptr;
    auto it = built_.find(description);
    return it == built_.end() ? nullptr : it->second;
}

// The map is emptied along with the objects, so Find cannot return a destroyed template.
void LevelTemplateObjects::Clear() {
    for (auto& [description, object] : built_) engine::GameObject::Destroy(object);
    built_.clear();
}
