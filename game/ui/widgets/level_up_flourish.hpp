#pragma once
// The moment of a level bought: the level text swells and flashes gold, a burst of
// rays turns and fades behind the card, "LEVEL UP!" rises and fades over it, and the
// level-up fanfare plays. Hidden again (and the text back to normal) when it ends
// or its row is switched off.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

class LevelUpFlourish : public engine::Behaviour<LevelUpFlourish> {
public:
    static constexpr float kSeconds = 1.1f;

    engine::ui::Label* levelText = nullptr;
    engine::ui::Image* burst = nullptr;
    engine::ui::Label* caption = nullptr;

    engine::ui::Label* captionShadow = nullptr;

    // Adds the burst (behind everything else on the row, centred on burstCentre), the
    // caption (in front, rising from captionStart; positions from the row's left
    // middle) and the flourish itself to the row.
    static LevelUpFlourish& Build(engine::GameObject& row, engine::ui::Label& levelText, engine::Vec2 burstCentre,
                                  float burstSize, engine::Vec2 captionStart);

    void Play();
    bool Playing() const { return playing_; }
    // The level text's scale t seconds in: up to 1.5 and back by a third of the time.
    static float TextScale(float t);

    void Update() override;
    void OnDisable() override { Stop(); }

private:
    void Stop();
    void Apply(float t);
    float t_ = 0;
    bool playing_ = false;
    engine::Color textColour_{1, 1, 1, 1};
    engine::Vec2 captionStart_{};
};
