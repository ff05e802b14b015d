#pragma once
// The marker on a clickable collider of the editor's scene: it names the instance
// the collider belongs to, so a click on the collider selects that instance.
#include "engine/scene/component.hpp"

class LEBaseInstance;

class LESelectableObject : public engine::Behaviour<LESelectableObject> {
public:
    LEBaseInstance* objectInstance = nullptr;

    LESelectableObject() = default;
    // A cloned marker belongs to no instance until one is bound to it.
    LESelectableObject(const LESelectableObject&) : engine::Behaviour<LESelectableObject>() {}

    // Selects the instance (or deselects it when it is the selection); an error
    // line when the marker has none.
    void Select();
    // With shift at the press: adds the instance to the selection, or takes it out.
    void ToggleInSelection();
};
