#pragma once
// Draws a sprite at its object's transform: centred on the pivot, size in world
// units (zero: the sprite's own world size), times the transform's scale.
#include <cstdint>
#include <vector>

#include "engine/render/color_target.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class SpriteRenderer : public Behaviour<SpriteRenderer>, public ColorTarget {
public:
    Sprite sprite;
    Color color = Color::White();
    // Higher orders are drawn over lower ones; ties: larger z first, then older first.
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};  // (0, 0) bottom-left of the picture, (1, 1) top-right
    // Draws the variant with a dark outline.
    bool outline = false;
    // With outline: a bright rim around the dark one (high contrast).
    bool brightOutline = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    // Size before the transform's scale.
    Vec2 drawSize() const;
    // World-space box around the drawn picture (x, y: lower-left corner).
    Rect bounds() const;

    Color targetColor() const override { return color; }
    void SetTargetColor(Color c) override { color = c; }

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers on active objects (the render system's list).
    static const std::vector<SpriteRenderer*>& Enabled();
    uint64_t serial() const { return serial_; }

private:
    uint64_t serial_ = 0;
};

}  // namespace engine
