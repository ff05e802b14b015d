#pragma once
// How a run's summary comes in: the score counts up from 0 (a quiet tick a few times a
// second, the medal bar filling with it), then the stars the stage has won pop in one
// by one, each with its sound. When the summary hides (a button pressed before the
// end) everything jumps to its end; the labels always end on their final texts.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace engine::ui {
class Image;
class Label;
class Slider;
}  // namespace engine::ui

class SummaryPresentation : public engine::Behaviour<SummaryPresentation> {
public:
    static constexpr float kCountSeconds = 1.2f;  // the score's count-up
    static constexpr float kTickEvery = 0.08f;    // one tick sound per this much counting
    static constexpr float kStarGap = 0.4f;       // from one star's pop to the next
    static constexpr float kPopSeconds = 0.3f;    // a star growing in past its size and back

    struct Parts {
        engine::ui::Label* score = nullptr;
        // Fills with the counted score (the endless medal bar), or none.
        engine::ui::Slider* bar = nullptr;
        // The stars won, in the order they light (centre, left, right).
        std::vector<engine::ui::Image*> stars;
    };

    // Starts the show of a score (the labels already hold their final texts).
    void Begin(Parts parts, int finalScore);
    // Everything at its end at once.
    void Finish();
    bool Running() const { return running_; }
    // Seconds since Begin; how far the show has come.
    float Elapsed() const { return elapsed_; }

    // The score shown after t seconds of counting: eased out, reaching the final value at kCountSeconds.
    static int CountedScore(int finalScore, float t);
    // A star's scale t seconds into its pop: 0, past 1 (1.3 at its widest), then 1.
    static float PopScale(float t);
    // When star k (0-based) pops, in seconds after Begin.
    static float StarTime(int k) { return kCountSeconds + 0.15f + kStarGap * static_cast<float>(k); }

    void Update() override;
    void OnDisable() override { Finish(); }

private:
    void ShowScore(int value);
    Parts parts_;
    int finalScore_ = 0;
    std::string finalText_;
    float elapsed_ = 0, nextTick_ = 0;
    int starsPopped_ = 0;
    bool running_ = false;
};
