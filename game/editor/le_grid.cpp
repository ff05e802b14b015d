/*
 * Keeps one chosen step and uses it both to draw grid lines and to round points. The buttons made
 * by Build call SetStep, which stores the step and recolours the row; Snap, SnapsNow and Draw then
 * read it through Enabled. Snap itself ignores the Alt keys, so a caller that wants them respected
 * asks SnapsNow first.
 */
#include "game/editor/le_grid.hpp"

#include <cmath>
#include <cstdio>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/immediate_draw.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/editor/le_panels.hpp"

namespace {

// %g drops trailing zeros, so the captions read "0.1", "0.25" and "1"; the same text ends each
// button's object name.
std::string StepText(float step) {
    if (step <= 0) return "Off";
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(step));
    return text;
}

const engine::Color kChosen = engine::Color::FromRGBA8(70, 140, 90);
const engine::Color kOther = engine::Color::FromRGBA8(52, 56, 66);

}  // namespace

void LEGrid::Build(engine::GameObject& canvas) {
    namespace ui = engine::ui;
    auto& window = ui::CreatePanel("GridPanel", canvas, {520, 52}, {0.10f, 0.11f, 0.13f, 0.92f});
    panel = &window.gameObject();
    ui::RectOf(*panel).Place({0.5f, 0}, {220, 10}, {520, 52});
    auto& label = ui::CreateLabel("GridLabel", *panel, {80, 40}, "Grid", 22, {0.75f, 0.78f, 0.84f, 1});
    label.richText = false;
    ui::RectOf(label.gameObject()).Place({0, 0.5f}, {10, 0}, {80, 40});
    float x = 90;
    for (float s : Steps) {
        auto& button = ui::CreateButton("GridStep" + StepText(s), *panel, {80, 40}, StepText(s));
        ui::RectOf(button.gameObject()).Place({0, 0.5f}, {x, 0}, {80, 40});
        // 80 wide plus a gap of 6: the fifth button starts at 434 and ends at 514, inside the 520
        // panel.
        x += 86;
        // s is copied for each button, but the grid is held by pointer, so it must stay at its
        // address while the buttons can be clicked.
        button.onClick.Subscribe([this, s] { SetStep(s); });
        if (auto* text = button.gameObject().GetComponentInChildren<ui::Label>(true)) {
            text->fontSize = 22;
            text->color = {0.9f, 0.92f, 0.95f, 1};
        }
        stepButtons.push_back(&button);
    }
    ShowChosen();
}

void LEGrid::SetStep(float value) {
    step = value > 0 ? value : 0;
    ShowChosen();
}

void LEGrid::ShowChosen() {
    for (size_t i = 0; i < stepButtons.size() && i < Steps.size(); ++i) {
        if (auto* image = stepButtons[i]->gameObject().GetComponent<engine::ui::Image>()) {
            // Buttons and Steps are matched by index. Exact comparison works because the buttons
            // pass values taken from Steps; another value leaves none highlighted.
            image->color = Steps[i] == step ? kChosen : kOther;
        }
    }
}

bool LEGrid::SnapsNow() const {
    using engine::Input;
    using engine::Key;
    return Enabled() && !Input::GetKey(Key::LeftAlt) && !Input::GetKey(Key::RightAlt);
}

engine::Vec2 LEGrid::Snap(engine::Vec2 p) const {
    if (!Enabled()) return p;
    // With step 0.25, 0.6 becomes 2.4 steps, rounds to 2 and gives 0.5. The check above keeps a
    // step of 0 from dividing.
    return {std::round(p.x / step) * step, std::round(p.y / step) * step};
}

void LEGrid::Draw(const engine::Camera& camera) const {
    linesDrawn = 0;
    if (!Enabled()) return;
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    // At 16 pixels per unit a step of 0.1 is 1.6 pixels wide and doubles to 0.2, 0.4, then 0.8
    // (12.8 pixels). Doubling keeps each line on a multiple of the step.
    const float ppu = camera.PixelsPerUnit(screen);
    // At least 8 pixels between lines: every k-th line when zoomed far out.
    float spacing = step;
    while (spacing * ppu < 8) spacing *= 2;
    const engine::Rect view = camera.ViewRect(screen);
    const engine::Color minor{1, 1, 1, 0.10f}, major{1, 1, 1, 0.22f}, axis{1, 1, 1, 0.45f};
    auto colourAt = [&](float v) {
        // Repeated addition drifts, so zero and whole units are matched within a fraction of the
        // spacing, not exactly.
        if (std::abs(v) < spacing / 2) return axis;
        float whole = std::round(v);
        return std::abs(v - whole) < spacing / 4 ? major : minor;
    };
    // Starts at the first multiple inside the view, so lines stay fixed in the world as the camera
    // moves: a left edge of -0.6 with spacing 0.25 starts at -0.5.
    for (float x = std::ceil(view.x / spacing) * spacing; x <= view.x + view.w; x += spacing) {
        engine::ImmediateDraw::Line({x, view.y}, {x, view.y + view.h}, colourAt(x));
        ++linesDrawn;
    }
    for (float y = std::ceil(view.y / spacing) * spacing; y <= view.y + view.h; y += spacing) {
        engine::ImmediateDraw::Line({view.x, y}, {view.x + view.w, y}, colourAt(y));
        ++linesDrawn;
    }
}
