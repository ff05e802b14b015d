#pragma once
// Fairness in view: over each tile of the workspace, where the heroine's body
// can be from the tile's start (every timing of jump, double jump and slide, as
// the content check walks them), the paths of a jump, a double jump and a slide
// from the start, and a red mark on every obstacle, gap or pickup she cannot pass
// or reach. Ctrl+R shows and hides it.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"
#include "game/level/tile_fairness.hpp"

namespace engine {
class GameObject;
namespace ui {
class Label;
}
}  // namespace engine

class LETileData;
class LETileInstance;

class LEFairnessView : public engine::Behaviour<LEFairnessView> {
public:
    static inline LEFairnessView* Instance = nullptr;

    LEFairnessView() = default;
    LEFairnessView(const LEFairnessView&) : engine::Behaviour<LEFairnessView>() {}

    bool shown = true;
    engine::ui::Label* legend = nullptr;  // set with the scene

    struct Entry {
        const LETileData* tile = nullptr;
        std::string text;  // the tile as the file holds it, to see it changed
        EnvironmentType environment = EnvironmentType::Park;
        engine::Vec2 origin;  // the tile's start in the world
        // Played only in bonus time, where she flaps: the running reach does not
        // apply, as the content check does not apply it either.
        bool bonusTime = false;
        std::shared_ptr<const TileFairness::Report> report;
    };
    const std::vector<Entry>& entries() const { return entries_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Brings the analysis up to date with the workspace (each frame does).
    void Refresh();
    void Toggle();
    std::string LegendText() const;

private:
    void Draw() const;
    std::vector<Entry> entries_;
    std::string legendText_;
};
