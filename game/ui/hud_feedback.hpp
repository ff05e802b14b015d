#pragma once
// The run's moments on the HUD: the 3-2-1 before a resumed run moves again, coins
// flying from where they were picked up to the coin counter, and the energy bar's
// jolt when a hit takes energy. Times are real seconds, so they run while paused.
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Label;
class Slider;
}  // namespace engine::ui

class HudFeedback : public engine::Behaviour<HudFeedback> {
public:
    // Set by the HUD's builder.
    engine::GameObject* countdownCard = nullptr;
    engine::ui::Label* countdownText = nullptr;
    engine::ui::Slider* energyBar = nullptr;
    engine::ui::Image* energyFill = nullptr;
    engine::ui::Label* energyLossText = nullptr;
    engine::GameObject* coinCounter = nullptr;  // the card the coins fly to
    engine::GameObject* flightLayer = nullptr;  // stretched over the HUD: the flying coins' parent

    static constexpr float kCountdownStep = 1.0f;  // each of 3, 2, 1
    static constexpr float kNumberFontSize = 190;
    static constexpr float kGoSeconds = 0.5f;
    static constexpr float kFlightSeconds = 0.55f;
    static constexpr float kHitSeconds = 0.6f;
    static constexpr int kMaxFlights = 16;
    // An energy drop this large in one frame is a hit (the drain is a point a second).
    static constexpr float kHitDrop = 3.0f;

    HudFeedback() = default;
    // A clone starts with no moment under way and no pictures of its own.
    HudFeedback(const HudFeedback& other) : engine::Behaviour<HudFeedback>(other) {}
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<HudFeedback>(*this); }

    void Update() override;
    // Makes the flying coins' pictures, hidden, under flightLayer: a run then shows
    // them without making any (else each is made the first time so many fly at once).
    void MakeFlights();

    // The run stays paused while "3", "2", "1" show; then it runs and "GO!" fades.
    void StartCountdown();
    void CancelCountdown();
    bool CountingDown() const { return countdownLeft_ > 0; }
    // The number on show now (3, 2 or 1), 0 when none.
    int CountdownNumber() const;

    // A coin picked up at a world point: a coin flies from there to the counter.
    void CoinPickedUp(engine::Vec3 worldPosition);
    int FlightsUnderWay() const;
    // How many coins reached the counter since the run started.
    int CoinsArrived() const { return arrived_; }

    // The energy bar flashes red, shakes, and shows what was lost.
    void EnergyHit(float lost);
    bool ShowingHit() const { return hitLeft_ > 0; }

    // A new run: no countdown, no flights, no hit showing.
    void ResetForRun();

private:
    struct Flight {
        engine::ui::Image* image = nullptr;
        engine::Vec2 from, to;  // in the flight layer's units
        float t = -1;           // < 0: free
    };
    Flight& AddFlight();
    void TickCountdown(float dt);
    void TickFlights(float dt);
    void TickHit(float dt);
    engine::Vec2 LayerPointOfScreen(engine::Vec2 screen) const;
    engine::Vec2 CounterTarget() const;

    float countdownLeft_ = 0;
    float goLeft_ = 0;
    int shownNumber_ = 0;
    std::vector<Flight> flights_;
    int arrived_ = 0;
    float counterPulse_ = 0;
    float hitLeft_ = 0;
    float lastEnergy_ = -1;
    engine::Vec2 energyHome_{};
    bool energyHomeKnown_ = false;
};
