#pragma once
// Ready-made widgets with their usual children, so screens and the editor build
// object trees in a few lines. Every element gets a RectTransform anchored at its
// parent's centre with the given size; set anchors afterwards as the layout needs.
//
//   Canvas            CreateCanvas("HUD")
//   Button "Play"     Image + Button, child "Label"
//   Toggle "Music"    Image (box) + Toggle, children "Checkmark" (Image), "Label"
//   Slider "Volume"   Image (track) + Slider, "Fill Area/Fill", "Handle Slide Area/Handle"
//   Dropdown "Env"    Image + Dropdown, children "Label" (caption), "Arrow"
//   InputField "Name" Image (background) + InputField
//   ScrollView "List" Image + ScrollView, "Viewport" (RectMask) / "Content",
//                     AddScrollbar: "Scrollbar" (vertical) or "Scrollbar Horizontal"
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {
class Scene;
}

namespace engine::ui {

// Colours of the ready-made widgets.
struct UiTheme {
    Color panel{0.16f, 0.18f, 0.24f, 0.94f};
    Color button{0.98f, 0.78f, 0.20f, 1};
    Color buttonText{0.15f, 0.10f, 0.05f, 1};
    Color field{1, 1, 1, 1};
    Color fieldText{0.1f, 0.1f, 0.1f, 1};
    Color text{1, 1, 1, 1};
    Color accent{0.30f, 0.70f, 0.35f, 1};
    Color track{0.35f, 0.37f, 0.42f, 1};
    float cornerRadius = 12;
    float fontSize = 36;
    static UiTheme& Default();
};

GameObject& CreateCanvas(std::string name, int sortOrder = 0, Scene* scene = nullptr);
// An empty element (a RectTransform) under parent.
GameObject& CreateElement(std::string name, GameObject& parent, Vec2 size = {100, 100});
Image& CreatePanel(std::string name, GameObject& parent, Vec2 size, Color color, float cornerRadius = 0);
Image& CreateImage(std::string name, GameObject& parent, Vec2 size, std::string sprite);
Label& CreateLabel(std::string name, GameObject& parent, Vec2 size, std::string text, float fontSize = 36,
                   Color color = Color::White());
Button& CreateButton(std::string name, GameObject& parent, Vec2 size, std::string text);
Toggle& CreateToggle(std::string name, GameObject& parent, Vec2 size, std::string text);
Slider& CreateSlider(std::string name, GameObject& parent, Vec2 size, float minValue = 0, float maxValue = 1);
Dropdown& CreateDropdown(std::string name, GameObject& parent, Vec2 size, const std::vector<std::string>& options);
InputField& CreateInputField(std::string name, GameObject& parent, Vec2 size, std::string placeholder = "",
                             LineType lineType = LineType::SingleLine);
// The content is anchored at the viewport's top, stretched across it; add a
// VerticalLayoutGroup to it (or size it yourself).
ScrollView& CreateScrollView(std::string name, GameObject& parent, Vec2 size, bool vertical = true,
                             bool horizontal = false);
// A bar along the right edge (vertical) or the bottom (horizontal) of a scroll view
// made by CreateScrollView; the viewport gives up the room it takes.
Scrollbar& AddScrollbar(ScrollView& view, bool vertical = true, float thickness = 16);
// The content object of a scroll view made by CreateScrollView.
GameObject& ContentOf(ScrollView& view);

}  // namespace engine::ui
