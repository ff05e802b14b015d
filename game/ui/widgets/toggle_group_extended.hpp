#pragma once
// A toggle group that can list, clear and find its active toggle (the editor's lists).
#include <vector>

#include "engine/ui/toggle.hpp"

class ToggleGroupExtended : public engine::ui::ToggleGroup {
public:
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<ToggleGroupExtended>(*this);
    }

    // Registered toggles in registration order.
    std::vector<engine::ui::Toggle*> GetAllToggles() const { return toggles(); }
    // The toggles leave the group and keep their state.
    void UnregisterAllToggles();
    // The first registered toggle that is on, or nullptr.
    engine::ui::Toggle* GetActiveToggle() const;
    // Its index among the registered toggles, or -1.
    int GetActiveToggleIndex() const;
};
