/*
 * Plays a summary's reveal from a single clock. Begin takes the widgets and sets them to zero,
 * Update adds the frame time and works out the score and star scales from it, and Finish puts
 * everything at its end. The shown values depend on elapsed time alone, while nextTick_ and
 * starsPopped_ remember which sounds have been played.
 */
#include "game/ui/summary_presentation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/number_format.hpp"
#include "engine/ui/slider.hpp"
#include "game/services/game_audio_player.hpp"

namespace {
void ScaleTo(engine::ui::Image* image, float s) {
    if (image) image->gameObject().transform().SetLocalScale({s, s, 1});
}
}  // namespace

int SummaryPresentation::CountedScore(int finalScore, float t) {
    if (t >= kCountSeconds) return finalScore;
    if (t <= 0) return 0;
    const double x = static_cast<double>(t) / kCountSeconds;
    // Ease out: fast at first, settling onto the score.
    const double eased = 1.0 - std::pow(1.0 - x, 3.0);
    // A final score of 1000 at 0.6 s gives x = 0.5 and eased = 0.875, so 875 is shown.
    return static_cast<int>(std::clamp(std::floor(eased * finalScore), 0.0, static_cast<double>(finalScore)));
}

float SummaryPresentation::PopScale(float t) {
    if (t <= 0) return 0;
    if (t >= kPopSeconds) return 1;
    const float x = t / kPopSeconds;
    // Up to 1.3 in the first 60 %, then back to 1.
    if (x < 0.6f) return 1.3f * (x / 0.6f);
    // At 0.24 s x is 0.8, halfway back, so the scale is 1.15.
    return 1.3f - 0.3f * ((x - 0.6f) / 0.4f);
}

void SummaryPresentation::Begin(Parts parts, int finalScore) {
    // Must come before parts_ is replaced: a show still running ends on its own widgets, not the
    // new ones.
    Finish();
    parts_ = std::move(parts);
    finalScore_ = std::max(0, finalScore);
    // Read before ShowScore(0) overwrites the label, since this text is put back at the end.
    finalText_ = parts_.score ? parts_.score->text : engine::ui::FormatN0(finalScore_);
    elapsed_ = 0;
    nextTick_ = 0;
    starsPopped_ = 0;
    running_ = true;
    // Nothing to count and no star to pop: nothing to wait for.
    if (finalScore_ == 0 && parts_.stars.empty()) {
        running_ = false;
        return;
    }
    ShowScore(0);
    for (auto* star : parts_.stars) ScaleTo(star, 0);
}

void SummaryPresentation::ShowScore(int value) {
    if (parts_.score) parts_.score->SetText(value >= finalScore_ ? finalText_ : engine::ui::FormatN0(value));
    if (parts_.bar) parts_.bar->SetValue(std::min(static_cast<float>(value), parts_.bar->maxValue));
}

void SummaryPresentation::Finish() {
    if (!running_) return;
    running_ = false;
    ShowScore(finalScore_);
    for (auto* star : parts_.stars) ScaleTo(star, 1);
}

void SummaryPresentation::Update() {
    if (!running_) return;
    elapsed_ += engine::Time::deltaTime();
    const bool counting = elapsed_ < kCountSeconds && finalScore_ > 0;
    ShowScore(CountedScore(finalScore_, elapsed_));
    // At most one tick a frame; after a slow frame nextTick_ lags behind and the next frames catch
    // up.
    if (counting && elapsed_ >= nextTick_) {
        GameAudioPlayer::PlaySummaryCountTick();
        nextTick_ += kTickEvery;
    }
    const int stars = static_cast<int>(parts_.stars.size());
    for (int k = 0; k < stars; ++k) {
        const float into = elapsed_ - StarTime(k);
        ScaleTo(parts_.stars[static_cast<size_t>(k)], PopScale(into));
        // Each star sounds once, in order; as starsPopped_ grows inside the loop, one long frame
        // can start several stars.
        if (into >= 0 && starsPopped_ == k) {
            GameAudioPlayer::PlayStarPop(k);
            ++starsPopped_;
        }
    }
    // With three stars the last pop starts at 2.15 s, so the show ends at 2.45 s.
    const float end = stars > 0 ? StarTime(stars - 1) + kPopSeconds : kCountSeconds;
    if (elapsed_ >= end) Finish();
}
