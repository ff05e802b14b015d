#pragma once
// The null-safe helpers every screen uses: a screen's parts are built where the
// layout has room for them, so any of its widget pointers may be null.
#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/ui/label.hpp"

namespace ScreenParts {

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
template <typename Widget>
void SetShown(Widget* widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}
inline void SetText(engine::ui::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace ScreenParts
