#include "game/run/text_warmup.hpp"

#include <algorithm>

#include "engine/render/text.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_group.hpp"

void TextWarmup::Start() {
    for (const auto& object : gameObject().scene().objects()) {
        // Only a label with a fitter on its object is measured by a layout; the
        // others are measured when drawn, at their size on the screen.
        if (!object->GetComponent<engine::ui::LayoutGroup>()) continue;
        for (const engine::ui::Label* label : object->GetComponents<engine::ui::Label>()) {
            std::pair<float, bool> size{label->fontSize, label->bold};
            if (std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) sizes_.push_back(size);
        }
    }
}

void TextWarmup::Update() {
    if (waited_ < kFramesBefore) {
        ++waited_;
        return;
    }
    // Reading the font files is a frame's work of its own.
    if (!opened_) {
        opened_ = true;
        engine::Text::Available();
        return;
    }
    if (next_ >= sizes_.size()) {
        SetEnabled(false);
        return;
    }
    // Figures are what a run's menus fill in later (scores, coins, counts).
    auto [size, bold] = sizes_[next_++];
    engine::Text::Measure("0123456789", size, bold);
}
