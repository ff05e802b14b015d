#pragma once
// The base of the widgets a player presses: the interactable flag (with the
// enclosing canvas groups) and the colour transition of its target graphic
// (normal, hover, pressed, disabled), applied as the graphic's stateTint.
#include <string>

#include "engine/ui/child_path.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
public:
    bool interactable = true;
    // Reached by the keyboard and pad focus (a run's own buttons are not: the keys
    // that would walk to them jump and slide).
    bool navigable = true;
    ColorBlock colors;
    // The graphic that shows the state: a child at this path, or (empty) the first
    // graphic on this object.
    std::string targetGraphicPath;

    // Interactable, active, and no enclosing canvas group forbids it.
    bool IsInteractable() const;
    Graphic* targetGraphic() const;

    enum class State { Normal, Highlighted, Pressed, Disabled };
    State CurrentState() const;

    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override { ApplyTint(); }
    void ApplyTint() const;

private:
    // The target graphic as last found, kept while the tree and the path stay.
    struct FoundGraphic {
        TreeStamp stamp;
        std::string path;
        Graphic* graphic = nullptr;
    };
    mutable NotCopied<FoundGraphic> found_;
};

}  // namespace engine::ui
