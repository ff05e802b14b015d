/*
 * Works through the consent screens and the tutorial by pressing their buttons as a player would.
 * Each frame Update either steps a press already under way, deals with consent, or looks for a
 * tutorial prompt. A button that is found goes to PressAfterReaction, which counts the reaction
 * time in waitingFor_ and waited_ before handing it to presser_.
 */
#include "game/demo/first_launch_autoplay.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/online/kw_consent.hpp"
#include "game/run/tutorial_game_controller.hpp"
#include "game/tutorial/tutorial_menus.hpp"
#include "game/ui/kw_consent_menu.hpp"
#include "game/ui/widgets/extended_button.hpp"

namespace {

const engine::GameObject* Visible(const engine::GameObject* object) {
    return object && object->activeInHierarchy() ? object : nullptr;
}

}  // namespace

void FirstLaunchAutoPlayer::Awake() {
    // This player can answer the consent form, so it is shown even without a window.
    if (auto* scene = engine::SceneManager::Instance().ActiveScene()) {
        if (auto* consent = scene->FindObjectOfType<KWConsentMenu>(true)) consent->showOnFirstLaunch = true;
    }
}

void FirstLaunchAutoPlayer::Update() {
    float dt = engine::Time::unscaledDeltaTime();
    // A press has to end before another starts, because Press overwrites the point and hold time
    // of the last one. Its release comes from this Step call, so nothing may return ahead of it.
    if (presser_.Busy()) {
        presser_.Step(dt);
        return;
    }
    if (AnswerConsent()) return;
    PlayTutorial();
}

bool FirstLaunchAutoPlayer::AnswerConsent() {
    if (!KWConsent::IsAgeGateShowing() && !KWConsent::IsConsentFormShowing()) return false;
    // The age gate first, then the form; whichever button is on screen.
    for (const char* name : {"ConsentAdultButton", "ConsentGrantButton"}) {
        if (auto* button = engine::ui::FindUiObject(name)) {
            PressAfterReaction(button, 0);
            return true;
        }
    }
    // A consent screen is up but has no button to press yet; true keeps Update away from the
    // tutorial meanwhile.
    return true;
}

void FirstLaunchAutoPlayer::PlayTutorial() {
    TutorialMenus* menus = TutorialMenus::Instance();
    if (!menus) return;
    if (menus->IsPreGameShowing()) {
        PressAfterReaction(menus->preGamePlayButton ? Visible(&menus->preGamePlayButton->gameObject()) : nullptr, 0);
        return;
    }
    auto* game = TutorialGameController::Instance();
    if (!menus->IsHUDShowing() || !game || !game->stopped) {
        // Forgetting the button makes the next prompt wait the full time, even if it is for the
        // same button.
        waitingFor_ = nullptr;
        return;
    }
    // The shining button is the one to press.
    TutorialMenus::GameButton& jump = menus->JumpButton();
    TutorialMenus::GameButton& slide = menus->SlideButton();
    if (Visible(jump.backShine) && jump.button && jump.button->interactable) {
        PressAfterReaction(Visible(&jump.button->gameObject()), 0);
    } else if (Visible(slide.backShine) && slide.button) {
        PressAfterReaction(Visible(&slide.button->gameObject()), slideHold);
    }
}

void FirstLaunchAutoPlayer::PressAfterReaction(const engine::GameObject* object, float holdSeconds) {
    if (!object) {
        waitingFor_ = nullptr;
        return;
    }
    // A new target restarts the count. With a reaction time of 0.5 s and frames of 0.2 s, waited_
    // goes 0.2, 0.4, 0.6 and the third frame presses.
    if (object != waitingFor_) {
        waitingFor_ = object;
        waited_ = 0;
    }
    waited_ += engine::Time::unscaledDeltaTime();
    if (waited_ < reactionTime) return;
    presser_.Press(*object, holdSeconds);
    waitingFor_ = nullptr;
}
