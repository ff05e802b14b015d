#pragma once
// The parts every screen is made of: null-safe setters (a screen's parts are built
// where the layout has room for them, so any of its widget pointers may be null),
// the wiring of its buttons and the row of big buttons along a card's foot.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/ui/menu_theme.hpp"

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
inline void SetSprite(engine::ui::Image* image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}
// A list row's marks: the tick once it is done, the marker while it is the current one.
inline void MarkRow(engine::GameObject* doneMark, bool done, engine::GameObject* currentMark, bool current) {
    SetShown(doneMark, done);
    SetShown(currentMark, current);
}
// What a press of the button does (nothing to wire when the layout left it out).
inline void OnClick(engine::ui::Button* button, std::function<void()> action) {
    if (button) button->onClick.Subscribe(std::move(action));
}

// One big button of a card's foot row.
struct FootButton {
    std::string name;
    std::string text;
    MenuTheme::ButtonColour colour;
    std::string icon;
};
// Big buttons of one size along the foot of a card: the first at its left edge, the
// last at its right, a third one centred between them; the outer two inset by margin.
std::vector<engine::ui::Button*> BuildFootRow(engine::GameObject& card, std::initializer_list<FootButton> buttons,
                                              engine::Vec2 size, float margin);

}  // namespace ScreenParts
