/*
 * Lays out up to three big buttons along the foot of a card, each placed by its position in the
 * list, and returns pointers to them in that same order for the caller to wire up.
 */
#include "game/ui/screen_parts.hpp"

namespace ScreenParts {

std::vector<engine::ui::Button*> BuildFootRow(engine::GameObject& card, std::initializer_list<FootButton> buttons,
                                              engine::Vec2 size, float margin) {
    using namespace MenuTheme;
    std::vector<engine::ui::Button*> row;
    const size_t count = buttons.size();
    for (const FootButton& b : buttons) {
        const size_t i = row.size();
        auto& button = CreateBigButton(b.name, card, b.text, b.colour, b.icon, size);
        // A lone button counts as first and sits at the left; of three, index 0 goes left, 1
        // centre, 2 right.
        const bool first = i == 0, last = i + 1 == count && count > 1;
        if (first) {
            Place(button.gameObject(), {0, 0}, {margin, 0});
        } else if (last) {
            Place(button.gameObject(), {1, 0}, {-margin, 0});
        } else {
            Place(button.gameObject(), {0.5f, 0}, {0, 0});
        }
        row.push_back(&button);
    }
    return row;
}

}  // namespace ScreenParts
