/*
 * Passes a click on a scene object to LEMain as a selection of the instance the marker holds.
 * Without an instance it logs an error and changes nothing.
 */
#include "game/editor/le_selectable_object.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "game/editor/le_main.hpp"

void LESelectableObject::Select() {
    if (!objectInstance) {
        engine::Log::Error("This selectable object has gone seriously wrong! (" + gameObject().name() + ")");
        return;
    }
    if (LEMain::Instance) LEMain::Instance->SetSelectedHierarchyObject(objectInstance);
}

void LESelectableObject::ToggleInSelection() {
    if (!objectInstance) {
        engine::Log::Error("This selectable object has gone seriously wrong! (" + gameObject().name() + ")");
        return;
    }
    LEMain* main = LEMain::Instance;
    if (!main) return;
    // LEMain keeps the selection, so membership is asked there and the marker stores no state.
    if (main->IsInSelection(objectInstance)) {
        main->RemoveFromSelection(objectInstance);
    } else {
        main->AddToSelection(objectInstance);
    }
}
