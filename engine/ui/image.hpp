#pragma once
// A picture or a plain panel: a sprite tinted by its colour, or, without a sprite,
// the rect filled with the colour (rounded when cornerRadius > 0). An Image is a
// raycast target by default, so a panel blocks presses to what lies under it.
#include <string>

#include "engine/ui/graphic.hpp"

namespace engine::ui {

enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public UiBehaviour<Image, Graphic> {
public:
    std::string sprite;        // sprite name; empty: a colour fill
    bool preserveAspect = false;
    bool outline = false;      // the sprite's outlined variant
    float cornerRadius = 0;    // canvas units, colour fills only
    // Part of the picture shown (bars); 1 shows all of it.
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;

    Image() = default;
    explicit Image(Color c) { color = c; }
    Image(std::string spriteName, Color tint = Color::White()) : sprite(std::move(spriteName)) { color = tint; }

    void OnDraw(UiDrawContext& ctx, const Rect& screenRect, const RectMapping& mapping) override;
    // The rect the picture takes inside the element's rect (aspect kept when asked).
    Rect PictureRect(const Rect& screenRect) const;
};

}  // namespace engine::ui
