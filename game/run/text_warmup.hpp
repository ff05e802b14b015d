#pragma once
// The first measure of a text at a new size opens that font and shapes with it for
// the first time, a millisecond or more; a menu first shown in a run (the summary)
// paid it within its frame. While the scene starts, the sizes of the labels that
// layouts measure are measured one a frame, so the layouts find them ready. The results are the same
// either way: only when the work is done changes.
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"

class TextWarmup : public engine::Behaviour<TextWarmup> {
public:
    void Start() override;
    void Update() override;

private:
    // The scene's first frames load its level and start the run.
    static constexpr int kFramesBefore = 4;
    int waited_ = 0;
    bool opened_ = false;
    std::vector<std::pair<float, bool>> sizes_;  // font size in canvas units, bold
    size_t next_ = 0;
};
