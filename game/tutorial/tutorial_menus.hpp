#pragma once
// The tutorial's small UI: a pre-game panel with a play button, and a HUD with the
// score, the energy bar and the two game buttons. At a stop the screen dims and the
// button to press shines, with a hand that taps (jump) or holds (slide).
#include <string>

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/scene_instance.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine::ui
class ExtendedButton;

class TutorialMenus : public engine::Behaviour<TutorialMenus>, public SceneInstance<TutorialMenus> {
public:
    struct GameButton {
        bool isJump = false;
        engine::ui::Image* buttonImage = nullptr;  // the face: jump or slide arrow
        ExtendedButton* button = nullptr;
        engine::GameObject* holdHand = nullptr;
        engine::GameObject* tapHand = nullptr;
        engine::GameObject* backShine = nullptr;

        void SetTutorialActive(bool on);
        void Show(bool shown);
        void SetPressable(bool pressable);
    };


    engine::GameObject* PreGamePanel = nullptr;
    engine::GameObject* HUDPanel = nullptr;
    engine::GameObject* darkOverlay = nullptr;
    engine::GameObject* slideShine = nullptr;
    engine::GameObject* slideHand = nullptr;
    engine::GameObject* jumpShine = nullptr;
    engine::GameObject* jumpHand = nullptr;
    GameButton leftButton;
    GameButton rightButton;
    engine::ui::Button* preGamePlayButton = nullptr;
    engine::ui::Label* scoreText = nullptr;
    engine::ui::Slider* energySlider = nullptr;
    // What the dimmed screen says at a stop.
    engine::ui::Label* promptText = nullptr;
    std::string jumpButtonSprite = "icon_jump_arrow";
    std::string slideButtonSprite = "icon_slide_arrow";
    bool hasStoppedForDoubleJump = false;
    engine::RoutineHandle waitForCollideRoutine;

    void PlayButtonOnClick();
    void JumpOnClick();
    void SlideOnHold();

    // The buttons that jump and slide (after the play button chose the sides).
    GameButton& JumpButton() { return leftButton.isJump ? leftButton : rightButton; }
    GameButton& SlideButton() { return leftButton.isJump ? rightButton : leftButton; }
    bool IsHUDShowing() const;
    bool IsPreGameShowing() const;

    void ShowHUD();
    void HideHUD();
    // Back to the start after a failed run: HUD away, play button up.
    void ShowPreGame();

    static TutorialMenus& Build(engine::Scene& scene);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowStopPrompt();
    void HideStopPrompt();
    engine::Routine IWaitForCollide();
    engine::Routine IDoubleJumpStop();

};
