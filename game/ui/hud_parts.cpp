/*
 * Builds the pieces of a HUD under a parent the caller gives and returns the component the caller
 * will go on changing. The builders create widgets through the engine's factory or MenuTheme and
 * then adjust them; Card, Icon and TouchButton also place the result from an anchor and offset,
 * while HudText and Bar leave that to the caller. No state is kept between calls.
 */
#include "game/ui/hud_parts.hpp"

#include <algorithm>

#include "engine/ui/ui_factory.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/widgets/extended_button.hpp"

namespace HudParts {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectOf;
using engine::ui::Slider;

Image& Card(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    // The corner radius is half the height, capped at 36: a card 60 high gets 30 and so fully
    // round ends, one 200 high gets 36.
    Image& card = engine::ui::CreatePanel(name, parent, size, kHudCard, std::min(size.y / 2, 36.0f));
    card.raycastTarget = false;
    MenuTheme::Place(card.gameObject(), anchor, offset);
    return card;
}

Label& HudText(const std::string& name, GameObject& parent, float fontSize, bool bold) {
    Label& label = engine::ui::CreateLabel(name, parent, {100, 100}, "", fontSize, MenuTheme::kWhite);
    label.bold = bold;
    label.wrap = false;
    label.autoSize = true;
    label.minFontSize = 18;
    return label;
}

Image& Icon(const std::string& name, GameObject& parent, const std::string& sprite, float side, Vec2 anchor,
            Vec2 offset) {
    Image& icon = MenuTheme::CreateIcon(name, parent, sprite, {side, side});
    icon.raycastTarget = false;
    MenuTheme::Place(icon.gameObject(), anchor, offset);
    return icon;
}

Slider& Bar(const std::string& name, GameObject& parent, Vec2 size, Color fill) {
    // The range is 0 to 1, so the value to set is the filled fraction.
    Slider& bar = engine::ui::CreateSlider(name, parent, size, 0, 1);
    bar.interactable = false;
    // Not a control, so not drawn greyed out.
    bar.colors.disabled = Color::White();
    auto* track = bar.gameObject().GetComponent<Image>();
    track->sprite = "progress_bar_bg";
    track->raycastTarget = false;
    if (auto* area = bar.transform().Find("Fill Area")) {
        RectOf(area->gameObject()).Stretch(7, 7, 7, 7);
        if (auto* f = area->Find("Fill")) {
            auto* image = f->gameObject().GetComponent<Image>();
            image->color = fill;
            // The 7 units kept free above and below take 14 off the height: a bar 40 high has a
            // fill 26 high, rounded by 13.
            image->cornerRadius = (size.y - 14) / 2;
        }
    }
    if (auto* handle = bar.transform().Find("Handle Slide Area/Handle")) handle->gameObject().SetActive(false);
    return bar;
}

ExtendedButton& TouchButton(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Image*& face) {
    Image& back = MenuTheme::CreateIcon(name, parent, "button_round", {kTouchButtonSize, kTouchButtonSize});
    back.color.a = 0.88f;
    MenuTheme::Place(back.gameObject(), anchor, offset);
    auto& button = back.gameObject().AddComponent<ExtendedButton>();
    // The arrow is 140 units wide (250 * 0.56) and sits 6 above the centre. Icon turns off its
    // raycast target, so a press on the arrow reaches the button behind it.
    face = &Icon("Face", back.gameObject(), "icon_jump_arrow", kTouchButtonSize * 0.56f, {0.5f, 0.5f}, {0, 6});
    return button;
}

// The pill starts inactive and only its label is returned, so setting the text is not enough to
// show the hint: the label's parent must be activated too.
Label& KeyHint(const std::string& name, GameObject& button) {
    Image& pill = MenuTheme::CreatePanel(name, button, {220, 66}, true);
    pill.raycastTarget = false;
    MenuTheme::Place(pill.gameObject(), {0.5f, 1}, {0, 78});
    Label& text = MenuTheme::CreateText(name + "Text", pill.gameObject(), {200, 56}, "", 36, MenuTheme::kWhite);
    text.raycastTarget = false;
    pill.gameObject().SetActive(false);
    return text;
}

}  // namespace HudParts
