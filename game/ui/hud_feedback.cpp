/*
 * Plays three timed effects on the HUD: the countdown, the coin flights and the energy hit. A
 * public call starts an effect by setting its timer, and Update advances them through the Tick
 * methods with unscaled time. The countdown also drives TempData::CurrentPlayerState, holding it
 * at Paused until "GO!". Hits need no caller, since Update compares the shared energy with the
 * previous frame's. Coin images are pooled and reused, and ResetForRun puts the three effects back
 * to rest before a new run.
 */
#include "game/ui/hud_feedback.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/temp_data.hpp"
#include "game/services/game_audio_player.hpp"
#include "game/ui/hud_parts.hpp"

namespace {

using engine::Vec2;
using engine::ui::RectOf;

constexpr engine::Color kHitRed{1.0f, 0.25f, 0.2f, 1};
constexpr float kCoinSide = 64;

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

void SetScale(engine::GameObject* object, float s) {
    if (object) object->transform().SetLocalScale({s, s, 1});
}

}  // namespace

void HudFeedback::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    TickCountdown(dt);
    TickFlights(dt);
    // A frame's large drop of energy is a hit (the drain takes a point a second).
    const float energy = TempData::currentPlayerEnergy;
    // A negative lastEnergy_ means there is no earlier reading, so a run's first frame cannot
    // count as a hit. A fall from 80 to 76 is one and shows "-4"; a fall of exactly 3 is not.
    if (lastEnergy_ >= 0 && TempData::CurrentPlayerState == PlayerState::Alive && energy < lastEnergy_ - kHitDrop) {
        EnergyHit(lastEnergy_ - energy);
    }
    // Stored in every player state, so energy lost while not Alive is not mistaken for a hit once
    // the run moves again.
    lastEnergy_ = energy;
    TickHit(dt);
}

// ---------------------------------------------------------------- countdown

void HudFeedback::StartCountdown() {
    // Clears what an unfinished "GO!" fade left in the scale and alpha. It also hides the card, so
    // it has to come before the card is shown.
    CancelCountdown();
    countdownLeft_ = 3 * kCountdownStep;
    goLeft_ = 0;
    shownNumber_ = 0;
    TempData::CurrentPlayerState = PlayerState::Paused;
    if (countdownCard) countdownCard->SetActive(true);
    // A zero-length tick shows "3" and plays its sound now, without waiting for the next Update.
    TickCountdown(0);
}

// Leaves CurrentPlayerState alone: a countdown cancelled midway stays Paused until other code
// changes it.
void HudFeedback::CancelCountdown() {
    countdownLeft_ = 0;
    goLeft_ = 0;
    shownNumber_ = 0;
    if (countdownText) countdownText->color.a = 1;
    if (countdownCard) {
        if (auto* card = countdownCard->GetComponent<engine::ui::Image>()) card->color.a = HudParts::kHudCard.a;
        SetScale(countdownCard, 1);
        countdownCard->SetActive(false);
    }
}

int HudFeedback::CountdownNumber() const {
    if (countdownLeft_ <= 0) return 0;
    // Rounds up, so 2.3 s left shows 3. The small subtraction stops float error just above 2.0
    // from still showing 3, and the clamp keeps the last sliver at 1.
    return std::clamp(static_cast<int>(std::ceil(countdownLeft_ / kCountdownStep - 1e-4f)), 1, 3);
}

void HudFeedback::TickCountdown(float dt) {
    if (countdownLeft_ > 0) {
        countdownLeft_ -= dt;
        if (countdownLeft_ <= 0) {
            // Go: the run moves again and "GO!" fades over it.
            countdownLeft_ = 0;
            shownNumber_ = 0;
            goLeft_ = kGoSeconds;
            TempData::CurrentPlayerState = PlayerState::Alive;
            if (countdownText) {
                countdownText->text = "GO!";
                countdownText->fontSize = kNumberFontSize * 0.6f;
            }
            GameAudioPlayer::PlayCountdownGo();
        } else if (int number = CountdownNumber(); number != shownNumber_) {
            // Remembering the number limits the text change and the tick sound to once per number.
            shownNumber_ = number;
            if (countdownText) {
                countdownText->text = std::to_string(number);
                countdownText->fontSize = kNumberFontSize;
            }
            GameAudioPlayer::PlayCountdownTick();
        }
        if (countdownLeft_ > 0) {
            // Each number pops in large and settles.
            const float into = 1 - std::fmod(countdownLeft_, kCountdownStep) / kCountdownStep;
            // The pop takes the first quarter of a step: with 2.9 s left the scale is about 1.16,
            // and by 2.75 s it is back to 1.
            SetScale(countdownCard, 1 + 0.45f * (1 - EaseOut(std::min(1.0f, into * 4))));
            return;
        }
    }
    // The frame that ends the countdown falls through to here, so the fade starts at once.
    if (goLeft_ > 0) {
        goLeft_ -= dt;
        const float t = std::clamp(goLeft_ / kGoSeconds, 0.0f, 1.0f);
        SetScale(countdownCard, 1 + 0.4f * (1 - t));
        if (countdownText) countdownText->color.a = t;
        auto* card = countdownCard ? countdownCard->GetComponent<engine::ui::Image>() : nullptr;
        if (card) card->color.a = HudParts::kHudCard.a * t;
        if (goLeft_ <= 0 && countdownCard) {
            countdownCard->SetActive(false);
            // Restores full alpha once the card is hidden, or the next countdown would show an
            // invisible number.
            if (countdownText) countdownText->color.a = 1;
            if (card) card->color.a = HudParts::kHudCard.a;
        }
    }
}

// ---------------------------------------------------------------- coins

Vec2 HudFeedback::LayerPointOfScreen(Vec2 screen) const {
    if (!flightLayer) return screen;
    const engine::Rect r = RectOf(*flightLayer).ScreenRect();
    const Vec2 ppu = RectOf(*flightLayer).PixelsPerUnit();
    if (ppu.x <= 0 || ppu.y <= 0) return {};
    // Gives a point in layer units, with y measured back from r.y + r.h and so flipped. For a
    // layer at 0,0 of 1000 by 2000 pixels at 2 per unit, screen point 200,1500 becomes 100,250.
    return {(screen.x - r.x) / ppu.x, (r.y + r.h - screen.y) / ppu.y};
}

Vec2 HudFeedback::CounterTarget() const {
    if (!coinCounter) return {};
    // The coin icon at the card's left end.
    const engine::Rect r = RectOf(*coinCounter).ScreenRect();
    return LayerPointOfScreen({r.x + r.h / 2, r.y + r.h / 2});
}

// Needs a non-null flightLayer, which both callers check. The reference holds only until flights_
// grows again.
HudFeedback::Flight& HudFeedback::AddFlight() {
    Flight f;
    f.image = &HudParts::Icon("FlyingCoin", *flightLayer, "gold_coin", kCoinSide, {0, 0}, {});
    RectOf(f.image->gameObject()).pivot = {0.5f, 0.5f};
    flights_.push_back(f);
    return flights_.back();
}

void HudFeedback::MakeFlights() {
    if (!flightLayer) return;
    flights_.reserve(kMaxFlights);
    while (static_cast<int>(flights_.size()) < kMaxFlights) AddFlight().image->gameObject().SetActive(false);
}

void HudFeedback::CoinPickedUp(engine::Vec3 worldPosition) {
    // With the layer hidden no coin flies, and CoinsArrived does not count the pickup.
    if (!flightLayer || !flightLayer->activeInHierarchy()) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    Flight* slot = nullptr;
    for (Flight& f : flights_) {
        if (f.t < 0) {
            slot = &f;
            break;
        }
    }
    if (!slot) {
        if (static_cast<int>(flights_.size()) >= kMaxFlights) {
            // Too many at once: the oldest lands at once.
            auto oldest = std::max_element(flights_.begin(), flights_.end(),
                                           [](const Flight& a, const Flight& b) { return a.t < b.t; });
            // Ending the flight through TickFlights counts the arrival and pulses the counter as
            // usual, and frees the slot. The zero step leaves the other flights where they are.
            oldest->t = kFlightSeconds;
            TickFlights(0);
            slot = &*oldest;
        } else {
            slot = &AddFlight();
        }
    }
    slot->from = LayerPointOfScreen(camera->WorldToScreen(worldPosition));
    slot->to = CounterTarget();
    slot->t = 0;
    slot->image->gameObject().SetActive(true);
    // Placed at once, so a reused image does not appear where its last flight ended.
    RectOf(slot->image->gameObject()).anchoredPosition = slot->from;
}

int HudFeedback::FlightsUnderWay() const {
    return static_cast<int>(std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) { return f.t >= 0; }));
}

void HudFeedback::TickFlights(float dt) {
    for (Flight& f : flights_) {
        if (f.t < 0) continue;
        f.t += dt;
        const float u = std::clamp(f.t / kFlightSeconds, 0.0f, 1.0f);
        if (u >= 1) {
            f.t = -1;
            f.image->gameObject().SetActive(false);
            ++arrived_;
            // A tick per landing, but not a buzz when a whole row lands at once.
            if (counterPulse_ < 0.12f) GameAudioPlayer::PlayCoinToCounter();
            counterPulse_ = 0.18f;
            continue;
        }
        // An arc: up and away from the pickup first, then into the counter.
        const float e = EaseInOut(u);
        Vec2 p{f.from.x + (f.to.x - f.from.x) * e, f.from.y + (f.to.y - f.from.y) * e};
        // The lift is zero at both ends and 60 units at halfway, so the coin still lands exactly
        // on its target.
        p.y += 120 * std::sin(u * 3.14159f) * (1 - u);
        RectOf(f.image->gameObject()).anchoredPosition = p;
        SetScale(&f.image->gameObject(), 1.15f - 0.45f * u);
    }
    if (counterPulse_ > 0) {
        counterPulse_ = std::max(0.0f, counterPulse_ - dt);
        SetScale(coinCounter, 1 + 0.9f * counterPulse_);
    }
}

// ---------------------------------------------------------------- hits

void HudFeedback::EnergyHit(float lost) {
    hitLeft_ = kHitSeconds;
    // The home position is read only once; reading it on a second hit in mid-shake would make the
    // shifted place the new home.
    if (energyBar && !energyHomeKnown_) {
        energyHome_ = RectOf(energyBar->gameObject()).anchoredPosition;
        energyHomeKnown_ = true;
    }
    if (energyLossText) {
        energyLossText->text = "-" + std::to_string(static_cast<int>(std::lround(lost)));
        energyLossText->gameObject().SetActive(true);
    }
}

void HudFeedback::TickHit(float dt) {
    if (hitLeft_ <= 0) return;
    // Clamped to 0, and the rest still runs on that last tick, which puts back the normal colour
    // and position and hides the text.
    hitLeft_ = std::max(0.0f, hitLeft_ - dt);
    const float t = hitLeft_ / kHitSeconds;  // 1 at the hit, 0 at the end
    if (energyFill) {
        const engine::Color normal = HudParts::kEnergyFill;
        // Fully red for the first half, then fading: at t 0.25 the mix is half red.
        const float k = t > 0.5f ? 1.0f : t * 2;
        energyFill->color = {normal.r + (kHitRed.r - normal.r) * k, normal.g + (kHitRed.g - normal.g) * k,
                             normal.b + (kHitRed.b - normal.b) * k, 1};
    }
    if (energyBar && energyHomeKnown_) {
        const float shake = hitLeft_ > 0 ? 10 * t * std::sin((kHitSeconds - hitLeft_) * 60) : 0;
        RectOf(energyBar->gameObject()).anchoredPosition = {energyHome_.x + shake, energyHome_.y};
    }
    if (energyLossText) {
        RectOf(energyLossText->gameObject()).anchoredPosition = {0, 30 + 40 * (1 - t)};
        energyLossText->color.a = std::min(1.0f, t * 2);
        if (hitLeft_ <= 0) energyLossText->gameObject().SetActive(false);
    }
}

void HudFeedback::ResetForRun() {
    CancelCountdown();
    for (Flight& f : flights_) {
        f.t = -1;
        if (f.image) f.image->gameObject().SetActive(false);
    }
    arrived_ = 0;
    counterPulse_ = 0;
    SetScale(coinCounter, 1);
    // A sliver of time gets past TickHit's early return, so the one-second tick runs its final
    // step. Setting 0 directly would leave a red or shifted bar as it was.
    hitLeft_ = 0.0001f;
    TickHit(1);
    lastEnergy_ = -1;
}
