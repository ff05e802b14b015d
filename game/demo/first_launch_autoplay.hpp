#pragma once
// The demo mode's new player: on the loading scene it answers the consent form (of
// age, consent granted); in the tutorial it presses play and then, after a moment to
// react, each button the tutorial prompts for: a tap to jump, a hold to slide.
#include "engine/scene/component.hpp"
#include "game/demo/pointer_presser.hpp"

class FirstLaunchAutoPlayer : public engine::Behaviour<FirstLaunchAutoPlayer> {
public:
    // Seconds between a prompt appearing and the press.
    float reactionTime = 0.5f;
    // Seconds the slide button is held: under the whole obstacle.
    float slideHold = 1.5f;

    void Awake() override;
    void Update() override;

private:
    bool AnswerConsent();
    void PlayTutorial();
    // Waits out the reaction time of what is on screen now, then presses.
    void PressAfterReaction(const engine::GameObject* object, float holdSeconds);

    PointerPresser presser_;
    const engine::GameObject* waitingFor_ = nullptr;
    float waited_ = 0;
};
