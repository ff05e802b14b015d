#pragma once
// The screen of a run: score, coins, energy and ability bars, the bonus word,
// the current mission (endless) or the stars and distance bar (stages), the
// pause button and the two big touch buttons that jump and slide.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/routines/routine.hpp"
#include "engine/ui/button.hpp"
#include "game/core/enums.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/widgets/extended_button.hpp"

namespace engine {
class Animator;
class Scene;
}  // namespace engine
namespace engine::ui {
class Image;
class Label;
class Slider;
}  // namespace engine::ui
class HudFeedback;
class IMenuManager;
struct SegmentData;
struct Stage;

class MenuHUD : public IMenu {
public:
    // One letter of the bonus word and its picture, faded until collected.
    struct BonusTimeLetter {
        LetterType _type = LetterType::A;
        engine::ui::Image* image = nullptr;

        bool IsCollected() const { return collected_; }
        void SetIsCollected(bool value);

    private:
        bool collected_ = false;
    };
    static constexpr float kUncollectedLetterAlpha = 60.0f / 255.0f;

    engine::ui::Label* gummyBearsCollectedText = nullptr;
    engine::ui::Label* stagesCoinsCollectedText = nullptr;
    engine::ui::Label* endlessCoinsCollectedText = nullptr;
    engine::ui::Label* scoreNeededForNextMedal = nullptr;
    engine::ui::Label* stagesScoreText = nullptr;
    engine::ui::Label* missionExplanationText = nullptr;
    engine::ui::Label* missionProgressText = nullptr;
    engine::ui::Slider* abilitySlider = nullptr;
    engine::ui::Slider* energySlider = nullptr;
    engine::ui::Slider* stagesProgressSlider = nullptr;
    ExtendedButton* rightButton = nullptr;
    ExtendedButton* leftButton = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    // "REPLAY" and how to leave, while a kept run is watched again.
    engine::GameObject* replayBanner = nullptr;
    std::vector<BonusTimeLetter> bonusTimeLetters;
    // Has the clip "BonusTime"; its object is shown while the clip plays.
    engine::Animator* bonusTimeTextAnimation = nullptr;
    engine::GameObject* missionsCompletedTick = nullptr;
    engine::GameObject* tutorialBubble = nullptr;
    engine::GameObject* tutorialAbilityImage = nullptr;
    std::vector<engine::GameObject*> deactivateForStages;
    std::vector<engine::GameObject*> activateForStages;
    std::string jumpButtonSprite = "icon_jump_arrow";
    std::string slideButtonSprite = "icon_slide_arrow";
    std::string crankyNanuSliderSprite = "token_cranky_nanu";
    std::string wonderNanuSliderSprite = "token_wonder_nanu";
    std::string emptyStarSprite = "icon_star_empty";
    std::string goldStarSprite = "icon_star_full";
    engine::ui::Image* abilitySliderBaseImage = nullptr;
    engine::ui::Image* rightButtonImage = nullptr;
    engine::ui::Image* leftButtonImage = nullptr;
    // The key or pad button that presses each touch button, shown above it while the
    // keyboard or a pad was used last.
    engine::ui::Label *leftHintText = nullptr, *rightHintText = nullptr;
    engine::ui::Image* stageSliderCharacterImage = nullptr;
    engine::ui::Image* leftStarImage = nullptr;
    engine::ui::Image* centerStarImage = nullptr;
    engine::ui::Image* rightStarImage = nullptr;
    engine::RoutineHandle tutorialBubbleRoutine;
    // The resume countdown, the coins' flights and the energy bar's jolt.
    HudFeedback* feedback = nullptr;
    // World units; set when shown in stages mode, 0 while hidden.
    float totalDistanceOfStage = 0;

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<MenuHUD>(*this); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show(bool animate) override;
    void Hide() override;
    void OnUpdate() override;
    void OnBackButtonPressed() override;

    // Marks every place of the letter; true (and the word's banner plays) once the
    // whole word is collected.
    bool UpdateBonusTime(LetterType letter);
    bool ShouldActivateBonusTime() const;
    void ResetBonusTime();
    void UpdateStageProgressBar();
    void UpdateScore();
    void UpdateCoinsText();
    void UpdateMissionsPanel();

    // The touch actions; the keyboard reaches them by pressing JumpButton()/SlideButton().
    void JumpOnClick();
    // True while a resumed run counts down 3-2-1 (the touch buttons do nothing).
    bool HoldsTheRun() const;
    void JumpOnHold();
    void SlideOnHold();
    // Which side jumps follows the remote value JumpButtonLeftOrRight (set at Show).
    ExtendedButton* JumpButton() const;
    void UpdateKeyHints();
    ExtendedButton* SlideButton() const;

    // Tiles from the stage's start to its finish tile (the first whose name holds "End"),
    // which is where the distance bar is full.
    static int TilesBeforeFinish(const SegmentData& segment);
    // Gold stars for a stage score: a threshold counts once the score passes it,
    // as the stage record counts its stars.
    static int StarsShown(int score, const Stage& stage);
    // The score against the next threshold still to pass, or the score alone.
    static std::string StageScoreText(int score, const Stage& stage);

    // The HUD of the main scene's menu manager, or null.
    static MenuHUD* Instance();

private:
    // The ability hint: shown for four seconds of real time (no caller yet).
    void StartShowingTutorialBubble(int innerImage);
    engine::Routine ShowTutorialBubble();
    bool jumpOnLeft_ = false;
    engine::Event<>::Token scoreToken_ = 0;
    engine::Event<>::Token coinsToken_ = 0;
    std::string medalText_;  // the medal line, rewritten in place
};

namespace HudScreens {
// Builds the HUD and the pause screen on their own canvas and hands them to the
// menu manager (menuHUD, menuPause).
void Build(engine::Scene& scene, IMenuManager& menus);
}  // namespace HudScreens
