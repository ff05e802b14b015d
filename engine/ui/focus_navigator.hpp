#pragma once
// Menus without a pointer. One selectable has the focus; the arrow keys, a pad's
// d-pad or stick move it to the nearest selectable in that direction, Enter or the
// pad's A presses it, left and right change a slider or a lone toggle (at its end
// they move on). Only what a pointer could press counts: a widget under an overlay
// or outside the screen is skipped, one scrolled out of its list is scrolled in.
// The focus shows (a frame around the widget, the widget highlighted) while the
// keyboard or a pad was used last and hides while the mouse or touch is; the
// first key press after that only shows it again. The shoulder buttons scroll the
// list around the focus by a part of a page.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
class Renderer;
}

namespace engine::ui {

class Selectable;

class FocusNavigator {
public:
    enum class Direction { Up, Down, Left, Right };

    static FocusNavigator& Current();

    // Reads the keys and pad after the pointer pass (the event system calls it).
    void Tick();
    // The frame around the focus, over every canvas.
    void Draw(Renderer& renderer);

    Selectable* focused() const;
    bool visible() const;
    // Focuses a widget (a screen's first choice); nothing for a null or hidden one.
    void SetFocus(Selectable* selectable);
    // The same moves as the keys (tests, scripts).
    void Move(Direction direction);
    void Submit();

    // Every selectable a pointer could press now, in drawing order.
    std::vector<Selectable*> Candidates() const;
    // Where the widget is on screen (its visible part).
    static Rect ScreenRectOf(const Selectable& selectable);

    // A screen that reads raw keys for a while (a key being remapped) pauses the walking.
    bool paused = false;
    Color frameColor{1.0f, 0.82f, 0.25f, 1};
    float frameThickness = 4;  // screen pixels

    void ResetForTests();

private:
    bool IsCandidate(const Selectable& s) const;
    Selectable* Default() const;
    Selectable* Nearest(const Selectable& from, Direction direction) const;
    bool Adjust(Selectable& s, Direction direction);
    void Scroll(float pages);
    void Focus(Selectable* s);

    ObjectRef focus_;
    bool shown_ = false;  // the focus was shown since the pointer was last used
};

}  // namespace engine::ui
