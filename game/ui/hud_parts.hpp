#pragma once
// The building blocks of the in-run HUDs (the main game's and the tutorial's): dark
// see-through cards, bold white counters, icons that let presses through, filled bars
// and the big round touch buttons.
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui.hpp"

class ExtendedButton;

namespace HudParts {

inline constexpr engine::Color kHudCard{0.11f, 0.07f, 0.18f, 0.72f};
inline constexpr engine::Color kEnergyFill{0.42f, 0.86f, 0.26f, 1};
inline constexpr engine::Color kAbilityFill{1.0f, 0.62f, 0.12f, 1};
inline constexpr engine::Color kDistanceFill{0.33f, 0.72f, 1.0f, 1};
inline constexpr float kTouchButtonSize = 250;

engine::ui::Image& Card(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 offset,
                        engine::Vec2 size);
engine::ui::Label& HudText(const std::string& name, engine::GameObject& parent, float fontSize, bool bold);
engine::ui::Image& Icon(const std::string& name, engine::GameObject& parent, const std::string& sprite, float side,
                        engine::Vec2 anchor, engine::Vec2 offset);
// A bar the game fills: no handle, and presses pass through it.
engine::ui::Slider& Bar(const std::string& name, engine::GameObject& parent, engine::Vec2 size, engine::Color fill);
// A round touch button of kTouchButtonSize; `face` receives its icon image.
ExtendedButton& TouchButton(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                            engine::Vec2 offset, engine::ui::Image*& face);
// A dark pill above a touch button for the name of its key; returns the pill's label.
engine::ui::Label& KeyHint(const std::string& name, engine::GameObject& button);

}  // namespace HudParts
