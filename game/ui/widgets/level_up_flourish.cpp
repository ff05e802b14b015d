/*
 * Builds and plays a short celebration on a row. Build creates the burst, caption and shadow once
 * and leaves them hidden; Play shows them and restarts the clock. Update advances that clock, and
 * Apply works out scales, colours and positions from the time alone, so no step depends on the
 * frame before. Stop hides the ornaments and gives the level text its own look back.
 */
#include "game/ui/widgets/level_up_flourish.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/services/game_audio_player.hpp"

namespace {
const engine::Color kGold{1.0f, 0.82f, 0.25f, 1};
// On a light card (the text's own colour is dark) the bright gold is lost on the cream.
const engine::Color kDeepGold{0.66f, 0.40f, 0.0f, 1};
// Weighted brightness, green counting most: white gives 1, black 0, and below a half is dark.
// Alpha plays no part.
bool IsDark(const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b < 0.5f; }
const engine::Vec2 kShadowOffset{3, -4};
}  // namespace

LevelUpFlourish& LevelUpFlourish::Build(engine::GameObject& row, engine::ui::Label& levelText,
                                        engine::Vec2 burstCentre, float burstSize, engine::Vec2 captionStart) {
    using namespace engine::ui;
    auto& flourish = row.AddComponent<LevelUpFlourish>();
    flourish.levelText = &levelText;
    auto& burst = CreateImage(row.name() + "LevelUpBurst", row, {burstSize, burstSize}, "star_burst");
    // The burst and the labels below are ornament and must not catch presses meant for the widgets
    // they cover.
    burst.raycastTarget = false;
    burst.preserveAspect = true;
    auto& br = RectOf(burst.gameObject());
    br.SetAnchors({0, 0.5f}, {0, 0.5f});
    br.anchoredPosition = burstCentre;
    // Behind the card and the texts of the row.
    burst.gameObject().transform().SetSiblingIndex(0);
    // The caption with a dark shadow under it, so it reads over any row.
    auto& shadow = CreateLabel(row.name() + "LevelUpCaptionShadow", row, {420, 80}, "LEVEL UP!", 60,
                               {0.17f, 0.11f, 0.23f, 1});
    // Made after the shadow, so that it lies over it in the row.
    auto& caption = CreateLabel(row.name() + "LevelUpCaption", row, {420, 80}, "LEVEL UP!", 60, kGold);
    for (auto* label : {&caption, &shadow}) {
        label->bold = true;
        label->alignment = engine::TextAlign::Center;
        label->raycastTarget = false;
        RectOf(label->gameObject()).SetAnchors({0, 0.5f}, {0, 0.5f});
    }
    RectOf(caption.gameObject()).anchoredPosition = captionStart;
    RectOf(shadow.gameObject()).anchoredPosition = captionStart + kShadowOffset;
    shadow.gameObject().SetActive(false);
    flourish.burst = &burst;
    flourish.caption = &caption;
    flourish.captionShadow = &shadow;
    flourish.captionStart_ = captionStart;
    burst.gameObject().SetActive(false);
    caption.gameObject().SetActive(false);
    return flourish;
}

float LevelUpFlourish::TextScale(float t) {
    // The peak falls at about 0.18 s and the return to 1 at about 0.37 s; halfway back, at 0.275
    // s, the scale is 1.25.
    const float peak = kSeconds / 6, back = kSeconds / 3;
    if (t <= 0 || t >= back) return 1;
    if (t < peak) return 1 + 0.5f * (t / peak);
    return 1.5f - 0.5f * ((t - peak) / (back - peak));
}

void LevelUpFlourish::Play() {
    // Saved only when no show is running: a second Play midway would otherwise store the gold as
    // the text's own colour, and Stop would then leave it gold.
    if (!playing_ && levelText) textColour_ = levelText->color;
    playing_ = true;
    t_ = 0;
    if (burst) burst->gameObject().SetActive(true);
    if (caption) caption->gameObject().SetActive(true);
    if (captionShadow) captionShadow->gameObject().SetActive(true);
    GameAudioPlayer::PlayLevelUp();
    // Sets the opening pose at once, so the parts do not appear as the last show left them.
    Apply(0);
}

void LevelUpFlourish::Apply(float t) {
    const float x = std::clamp(t / kSeconds, 0.0f, 1.0f);
    if (levelText) {
        const float s = TextScale(t);
        levelText->gameObject().transform().SetLocalScale({s, s, 1});
        // The gold lasts 0.55 s, half the show; the text's own colour, not its current one,
        // decides which gold is used.
        levelText->color = t < kSeconds / 2 ? (IsDark(textColour_) ? kDeepGold : kGold) : textColour_;
    }
    if (burst) {
        // Grows from 0.4 to 1.2, reached at x = 0.4, and then holds that size.
        const float s = 0.4f + 0.8f * std::min(1.0f, x * 2.5f);
        burst->gameObject().transform().SetLocalScale({s, s, 1});
        burst->gameObject().transform().SetLocalRotation(engine::Quat::AboutZ(-90.0f * x));
        // Opacity stays at 0.9 for the first half, then falls evenly to 0; at x = 0.75 it is 0.45.
        burst->color = {1, 1, 1, x < 0.5f ? 0.9f : 0.9f * (1 - x) / 0.5f};
    }
    if (caption) {
        const engine::Vec2 at{captionStart_.x, captionStart_.y + 60.0f * x};
        engine::ui::RectOf(caption->gameObject()).anchoredPosition = at;
        // Opaque for the first 60 %, then fading out; at x = 0.8 alpha is 0.5.
        caption->color.a = x < 0.6f ? 1.0f : (1 - x) / 0.4f;
        if (captionShadow) {
            engine::ui::RectOf(captionShadow->gameObject()).anchoredPosition = at + kShadowOffset;
            captionShadow->color.a = caption->color.a * 0.8f;
        }
    }
}

void LevelUpFlourish::Stop() {
    // OnDisable calls this even when nothing was played; without the check the level text would be
    // given textColour_ before Play had ever saved it.
    if (!playing_) return;
    playing_ = false;
    if (levelText) {
        levelText->gameObject().transform().SetLocalScale({1, 1, 1});
        levelText->color = textColour_;
    }
    if (burst) burst->gameObject().SetActive(false);
    if (caption) caption->gameObject().SetActive(false);
    if (captionShadow) captionShadow->gameObject().SetActive(false);
}

void LevelUpFlourish::Update() {
    if (!playing_) return;
    t_ += engine::Time::deltaTime();
    if (t_ >= kSeconds) {
        Stop();
        return;
    }
    Apply(t_);
}
