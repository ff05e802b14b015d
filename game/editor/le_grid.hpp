#pragma once
// The grid of the editor's view: lines drawn every step across what the camera
// sees, and the snapping of dragged items to it. The step is chosen with the row of
// buttons in the view; Off draws nothing and snaps nothing; Alt held suspends the
// snapping for as long as it is held.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
class Camera;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

class LEGrid {
public:
    // The steps offered, in world units; 0 is Off.
    static inline const std::vector<float> Steps{0, 0.1f, 0.25f, 0.5f, 1};

    float step = 0;  // 0: off

    // The row of step buttons, at the foot of the view.
    void Build(engine::GameObject& canvas);
    void SetStep(float value);
    bool Enabled() const { return step > 0; }
    // Snapping applies now: a step is chosen and no Alt key is held.
    bool SnapsNow() const;
    // The nearest grid point (each coordinate to the nearest multiple of the step).
    engine::Vec2 Snap(engine::Vec2 p) const;
    // Queues the lines for this frame; thinned out so that they stay apart on screen.
    void Draw(const engine::Camera& camera) const;
    // How many lines the last Draw queued (tests, the bench).
    mutable int linesDrawn = 0;

    engine::GameObject* panel = nullptr;
    std::vector<engine::ui::Button*> stepButtons;

private:
    void ShowChosen();
};
