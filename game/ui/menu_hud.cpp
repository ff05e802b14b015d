/*
 * Shows the state of a run, turns presses on the two touch buttons into jumps and slides, and
 * builds this screen and the pause screen. Score and coin signals refresh the texts as they
 * change, while energy, stage distance, key hints and the replay banner are polled every frame.
 * Start hooks the screen into the letter, gummy and player controllers and OnDestroy takes the
 * hooks out again. Show runs at a new run and after a pause, and rewires the buttons because their
 * sides can swap. Build hands both screens to the menu manager, through which Instance finds the
 * HUD.
 */
#include "game/ui/menu_hud.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/animator.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/number_format.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_keyboard_controls.hpp"
#include "game/gameplay/run_replays.hpp"
#include "game/level/segment_manager.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/stage.hpp"
#include "game/ui/hud_feedback.hpp"
#include "game/ui/hud_parts.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_pause.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/services/input_bindings.hpp"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::FormatN0;
using engine::ui::RectOf;

// ---------------------------------------------------------------- MenuHUD

namespace {

std::string Lowercase(std::string text) {
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The medal pictures by Medals value, as the "<sprite index=N>" tags count them; the
// art's medal of each rank when the scene has set none.
void AppendNumber(std::string& out, int n) {
    // An int needs at most 11 characters with its sign, so 16 are enough and the conversion cannot
    // run out of room. to_chars writes no terminating zero, hence the append by range.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// The list's position must equal the Medals value. The fallback is built once, at its first use,
// and both lists are returned by reference so that a score change copies nothing here.
const std::vector<std::string>& MedalSpriteList(const ObjectivesManager& objectives) {
    if (!objectives.medalSpriteList.empty()) return objectives.medalSpriteList;
    static const std::vector<std::string> art = [] {
        std::vector<std::string> list;
        for (int i = 0; i < EnumCount<Medals>(); ++i) {
            std::string rank = Lowercase(EnumName(static_cast<Medals>(i)));
            // Drops the step within a rank: Iron4 becomes "medal_iron". Steps of one rank share a
            // picture but each keeps its own entry, or the indexes would slip.
            rank.erase(std::remove_if(rank.begin(), rank.end(), [](unsigned char c) { return std::isdigit(c); }),
                       rank.end());
            list.push_back("medal_" + rank);
        }
        return list;
    }();
    return art;
}


}  // namespace

void MenuHUD::BonusTimeLetter::SetIsCollected(bool value) {
    collected_ = value;
    // A missing letter is dimmed rather than hidden. The flag is kept even when there is no
    // picture, as the check for a full word reads the flag.
    if (image) image->color = {1, 1, 1, value ? 1.0f : kUncollectedLetterAlpha};
}

// The callback captures nothing and looks the HUD up when it is called, so it holds no pointer to
// a destroyed screen and follows a swap of the buttons' sides. It gives no buttons while the panel
// is hidden.
void MenuHUD::Awake() {
    // The keys press the buttons of the HUD that is up, as a finger would.
    PlayerKeyboardControls::SetTouchButtons(
        PlayerKeyboardControls::TouchHud::Run, []() -> std::optional<PlayerKeyboardControls::TouchButtons> {
            MenuHUD* hud = MenuHUD::Instance();
            if (!hud || !hud->IsPanelShowing() || !hud->JumpButton() || !hud->SlideButton()) return std::nullopt;
            return PlayerKeyboardControls::TouchButtons{KeyHoldOf(hud->JumpButton()), KeyHoldOf(hud->SlideButton())};
        });
}

// Connects the screen to the run. Handlers that capture this object, on signals and controllers
// that can outlive it, are taken out in OnDestroy; a new one needs its counterpart there.
void MenuHUD::Start() {
    scoreToken_ = TempData::scoreUpdated.Subscribe([this] { UpdateScore(); });
    coinsToken_ = TempData::coinsUpdated.Subscribe([this] { UpdateCoinsText(); });
    if (pauseButton) {
        pauseButton->onClick.Subscribe([] {
            // Same rule as the back key: no pause once the run is lost.
            if (TempData::CurrentPlayerState == PlayerState::Dead) return;
            if (auto* menus = IMenuManager::Instance()) menus->DisplayPauseMenu();
        });
    }
    if (auto* letters = LetterController::Instance()) {
        // The returned value tells the letter controller whether this letter completed the word.
        letters->updateBonusTime = [this](LetterType letter) { return UpdateBonusTime(letter); };
        letters->resetBonusWord = [this] { ResetBonusTime(); };
    }
    // Fills in the slider just where the player has none yet; Show assigns it without that
    // condition.
    if (auto* player = PlayerController::Instance(); player && !player->abilitySlider) {
        player->abilitySlider = abilitySlider;
    }
    if (auto* gummies = GummyController::Instance()) {
        gummies->coinCollected = [this](engine::Vec3 at) {
            if (feedback) feedback->CoinPickedUp(at);
        };
    }
}

// The callbacks hold a pointer to this object, so leaving one in place would let a later coin or
// letter call into a destroyed HUD.
void MenuHUD::OnDestroy() {
    TempData::scoreUpdated.Unsubscribe(scoreToken_);
    TempData::coinsUpdated.Unsubscribe(coinsToken_);
    if (auto* gummies = GummyController::Instance()) gummies->coinCollected = nullptr;
    if (auto* letters = LetterController::Instance()) {
        letters->updateBonusTime = nullptr;
        letters->resetBonusWord = nullptr;
    }
    // Cleared only if the player still uses this HUD's slider, so a slider set by another screen
    // is left alone.
    if (auto* player = PlayerController::Instance(); player && player->abilitySlider == abilitySlider) {
        player->abilitySlider = nullptr;
    }
}

// Opens the HUD for a new run and again after a pause, so whatever is done here has to stand being
// repeated within one run.
void MenuHUD::Show(bool animate) {
    if (replayBanner) replayBanner->SetActive(RunReplays::watching());
    // Both buttons are emptied before anything is added below. Otherwise each pause would add
    // another jump to the same press, and after a change of sides the old action would stay on the
    // wrong button.
    for (ExtendedButton* button : {leftButton, rightButton}) {
        if (!button) continue;
        button->onDown().Clear();
        button->RemoveAllDownStateListeners();
    }
    if (abilitySlider) abilitySlider->gameObject().SetActive(true);

    const bool stages = TempData::CurrentGameMode == GameMode::Stages;
    if (stages && stageSliderCharacterImage && TempData::currentCharacter) {
        stageSliderCharacterImage->sprite = ProgressScreens::TokenOf(*TempData::currentCharacter);
    }
    // Both lists are set at every show, so a change of mode switches one group on and the other
    // off.
    for (GameObject* o : activateForStages) {
        if (o) o->SetActive(stages);
    }
    for (GameObject* o : deactivateForStages) {
        if (o) o->SetActive(!stages);
    }

    IMenu::Show(animate);
    if (feedback) feedback->ResetForRun();

    // The icon follows the environment, not the heroine's record: City gets one picture and the
    // other environments share the second.
    if (abilitySliderBaseImage) {
        abilitySliderBaseImage->sprite = TempData::currentEnvironment == EnvironmentType::City
                                             ? wonderNanuSliderSprite
                                             : crankyNanuSliderSprite;
    }

    // Has to be read before JumpButton and SlideButton are used below, since both pick their side
    // from this flag.
    jumpOnLeft_ = KWRemoteConfigData::Instance().JumpButtonLeftOrRight();
    if (leftButtonImage) leftButtonImage->sprite = jumpOnLeft_ ? jumpButtonSprite : slideButtonSprite;
    if (rightButtonImage) rightButtonImage->sprite = jumpOnLeft_ ? slideButtonSprite : jumpButtonSprite;
    // Jump gets two handlers: one for the press itself and one for the button's down state, which
    // acts just in the cases JumpOnHold allows. Slide needs the down state alone.
    if (ExtendedButton* jump = JumpButton()) {
        jump->onDown().Subscribe([this] { JumpOnClick(); });
        jump->AddDownStateListener([this] { JumpOnHold(); });
    }
    if (ExtendedButton* slide = SlideButton()) slide->AddDownStateListener([this] { SlideOnHold(); });

    // A banner interrupted by a pause does not come back on resume.
    if (bonusTimeTextAnimation) bonusTimeTextAnimation->gameObject().SetActive(false);
    // The word's letters stay across a pause; a new run clears them.
    UpdateScore();
    // The coins line too, so a new run never shows the last run's count.
    UpdateCoinsText();

    auto* player = PlayerController::Instance();
    if (player && abilitySlider) player->abilitySlider = abilitySlider;
    // The range comes first, so that the energy is set against this heroine's total health and not
    // the slider's earlier range. OnUpdate keeps the value current from then on.
    if (energySlider && player && player->currentCharacter && player->currentCharacter->Data()) {
        energySlider->maxValue = static_cast<float>(player->currentCharacter->Data()->TotalHealth());
        energySlider->SetValueWithoutNotify(TempData::currentPlayerEnergy);
    }

    // Worked out at every show because Hide clears it. A finish tile at index 40 gives a distance
    // of 40 tile widths.
    if (stages) {
        totalDistanceOfStage = static_cast<float>(TilesBeforeFinish(SegmentManager::stageSegment)) *
                               GameConstants::TileWidth;
        UpdateStageProgressBar();
    }
}

void MenuHUD::Hide() {
    IMenu::Hide();
    // Paused again mid-countdown: the pause screen's resume starts a new one.
    if (feedback) feedback->CancelCountdown();
    // Show computes this again from the stage's tiles, so the bar keeps its length across a pause.
    totalDistanceOfStage = 0;
}

void MenuHUD::OnUpdate() {
    // Once per touch, when the finger goes down, not every frame it stays down.
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::Touch::Phase::Began) engine::Log::Info("Touch Registered");
    }
    // Read each frame, as this class subscribes to no signal for energy.
    if (energySlider) energySlider->SetValue(TempData::currentPlayerEnergy);
    // Compared first, so the banner's object is touched just when watching starts or ends.
    if (replayBanner && replayBanner->activeSelf() != RunReplays::watching()) replayBanner->SetActive(RunReplays::watching());
    UpdateKeyHints();
    if (TempData::CurrentGameMode == GameMode::Stages) UpdateStageProgressBar();
    // The clip does not loop, so its normalised time reaches 1 and the banner is put away here;
    // nothing else ends it during a run.
    if (bonusTimeTextAnimation && bonusTimeTextAnimation->gameObject().activeSelf() &&
        bonusTimeTextAnimation->normalizedTime() >= 1) {
        bonusTimeTextAnimation->gameObject().SetActive(false);
    }
}

void MenuHUD::OnBackButtonPressed() {
    // A lost run shows her fall, then its summary; a pause would bring her back.
    if (TempData::CurrentPlayerState == PlayerState::Dead) return;
    if (auto* menus = IMenuManager::Instance()) menus->DisplayPauseMenu();
}

// Called through the letter controller's hook. Returns true for the letter that completes the
// word, and by then the slots are already empty again.
bool MenuHUD::UpdateBonusTime(LetterType letter) {
    // There is no early exit, so a letter that occurs twice in the word fills both of its slots
    // with one pickup.
    for (auto& entry : bonusTimeLetters) {
        if (entry._type == letter) entry.SetIsCollected(true);
    }
    if (!ShouldActivateBonusTime()) return false;
    // Its bonus time starts now; the next word starts empty.
    ResetBonusTime();
    if (bonusTimeTextAnimation) {
        // Switched on before Play, since OnUpdate or Show has left the object inactive.
        bonusTimeTextAnimation->gameObject().SetActive(true);
        bonusTimeTextAnimation->Play("BonusTime");
    }
    return true;
}

bool MenuHUD::ShouldActivateBonusTime() const {
    // all_of is true for an empty range, so a word without slots would count as complete at the
    // first letter; BuildHUD has to create the slots before letters arrive.
    return std::all_of(bonusTimeLetters.begin(), bonusTimeLetters.end(),
                       [](const BonusTimeLetter& entry) { return entry.IsCollected(); });
}

void MenuHUD::ResetBonusTime() {
    for (auto& entry : bonusTimeLetters) entry.SetIsCollected(false);
}

void MenuHUD::UpdateStageProgressBar() {
    if (!stagesProgressSlider) return;
    // Set again at each update because Show and Hide both change the total.
    stagesProgressSlider->maxValue = totalDistanceOfStage;
    // Whole tiles plus the part of the current one: 12 tiles passed and a timer of 0.5 make 12.5
    // tile widths. Out of 40 that fills about 31 % of the bar.
    stagesProgressSlider->SetValue(TempData::tilesPassed * GameConstants::TileWidth +
                                   TempData::tileTimer * GameConstants::TileWidth);
}

int MenuHUD::TilesBeforeFinish(const SegmentData& segment) {
    // The run ends as she reaches the finish tile; the tiles after it are the run-out.
    for (size_t i = 0; i < segment.Tiles.size(); ++i) {
        // Stops at the first tile whose name contains "End", with that capital. Empty entries are
        // skipped but still count in the index.
        if (segment.Tiles[i] && segment.Tiles[i]->Name.find("End") != std::string::npos) return static_cast<int>(i);
    }
    // Without a finish tile the whole segment counts as the distance.
    return static_cast<int>(segment.Tiles.size());
}

int MenuHUD::StarsShown(int score, const Stage& stage) { return stage.StarsForScore(score); }

// Shows the score against the next star still to be earned. With one star, a score of 1500 and a
// second threshold of 2000, the text holds both numbers; with three stars there is nothing left to
// reach and the score stands alone.
std::string MenuHUD::StageScoreText(int score, const Stage& stage) {
    const int stars = StarsShown(score, stage);
    if (stars >= 3) return FormatN0(score);
    const int threshold = stars == 0 ? stage.starOneScore : stars == 1 ? stage.starTwoScore : stage.starThreeScore;
    // The threshold at 60 % of the score's size.
    return FormatN0(score) + " <color=#F0E90B><size=60%>/ " + FormatN0(threshold) + "</size></color>";
}

void MenuHUD::UpdateScore() {
    const int score = TempData::ScoreThisRun();
    if (gummyBearsCollectedText) gummyBearsCollectedText->SetText(FormatN0(score));
    auto* objectives = ObjectivesManager::Instance;

    if (TempData::CurrentGameMode == GameMode::Endless) {
        const CharacterRecord* character = TempData::currentCharacter;
        // Runs before the text below is written, so that a goal just passed is no longer counted
        // down to. The test is strict: with an objective of 500, a score of 500 still shows 0 to
        // go and 501 moves the goal on.
        if (objectives && character && !character->CompletedGoals() && objectives->currentGoal &&
            objectives->currentGoal->objective < score) {
            objectives->CheckGoalCompletionAndAssignNewGoal(score);
        }
        if (scoreNeededForNextMedal) {
            // Evaluated after the step above, which can change the current goal. Missing
            // objectives or a missing heroine count as done too, which also keeps the reads below
            // from a null pointer.
            bool allDone = !objectives || !character || character->CompletedGoals() || !objectives->currentGoal;
            scoreNeededForNextMedal->gameObject().SetActive(!allDone);
            if (!allDone) {
                // Written into kept room: the score changes with every sweet.
                const auto& sprites = MedalSpriteList(*objectives);
                // The list is compared before it is assigned, so the label's own copy is replaced
                // only when the pictures differ.
                if (scoreNeededForNextMedal->spriteList != sprites) scoreNeededForNextMedal->spriteList = sprites;
                medalText_ = FormatN0(objectives->currentGoal->objective - score);
                medalText_ += " Until <sprite index=";
                AppendNumber(medalText_, objectives->NextMedalSpriteNumber());
                medalText_ += '>';
                scoreNeededForNextMedal->SetText(medalText_);
            }
        }
        // The mission line is refreshed with the score and with the coins, so progress of either
        // kind shows at once.
        UpdateMissionsPanel();
        return;
    }

    const Stage* stage = objectives ? objectives->currentStage : nullptr;
    // Reached outside Endless. With no current stage there are no thresholds, and the stars and
    // text stay as they were.
    if (!stage) return;
    const int stars = StarsShown(score, *stage);
    engine::ui::Image* images[] = {leftStarImage, centerStarImage, rightStarImage};
    for (int i = 0; i < 3; ++i) {
        // Stars light from the left: with two stars, indexes 0 and 1 are gold and 2 stays empty.
        if (images[i]) images[i]->sprite = stars > i ? goldStarSprite : emptyStarSprite;
    }
    if (stagesScoreText) stagesScoreText->SetText(StageScoreText(score, *stage));
}

void MenuHUD::UpdateCoinsText() {
    const int coins = TempData::CoinsThisRun();
    if (TempData::CurrentGameMode == GameMode::Stages) {
        // Index 0 is the one picture BuildHUD puts in this label's sprite list. The endless text
        // has no tag, since its coin is an icon of its own.
        if (stagesCoinsCollectedText) stagesCoinsCollectedText->SetText("<sprite index=0> " + FormatN0(coins));
    } else if (TempData::CurrentGameMode == GameMode::Endless) {
        if (endlessCoinsCollectedText) endlessCoinsCollectedText->SetText(FormatN0(coins));
        UpdateMissionsPanel();
    }
}

// With no current mission the panel keeps its last content.
void MenuHUD::UpdateMissionsPanel() {
    const Mission* mission = ObjectivesManager::Instance ? ObjectivesManager::Instance->currentMission : nullptr;
    if (!mission) return;
    if (missionExplanationText) missionExplanationText->SetText(mission->description);
    // Reaching the goal exactly counts as done. The number is shown as it is, so progress past the
    // goal reads like 12/10.
    const bool done = mission->progress >= mission->goal;
    if (missionProgressText) {
        missionProgressText->SetText(std::to_string(mission->progress) + "/" + std::to_string(mission->goal));
        missionProgressText->color = done ? Color{1, 0.77f, 0, 1} : Color::White();
    }
    if (missionsCompletedTick) missionsCompletedTick->SetActive(done);
}

// The common gate of JumpOnClick, JumpOnHold and SlideOnHold; a new run control on this screen
// needs the same check.
bool MenuHUD::HoldsTheRun() const {
    // Also once she is down: a press must not move her while her fall is shown.
    return (feedback && feedback->CountingDown()) || TempData::CurrentPlayerState == PlayerState::Dead;
}

void MenuHUD::JumpOnClick() {
    // While the countdown holds the run, a press must not be kept for its end.
    if (HoldsTheRun()) return;
    if (auto* player = PlayerController::Instance()) player->JumpPlayer(false);
}

void MenuHUD::JumpOnHold() {
    auto* player = PlayerController::Instance();
    if (!player || HoldsTheRun()) return;
    // The heroine is recognised by the address of her record, so currentCharacter has to point at
    // the record inside CharacterData and not at a copy.
    bool wonderNanu = CharacterData::Instance && TempData::currentCharacter == &CharacterData::Instance->wonderNanu;
    // Holding repeats the jump just in bonus time or while this heroine's ability is active. In
    // other cases a held button does nothing more than its first press did.
    if (TempData::bonusTimeActive || (wonderNanu && player->IsAbilityActive())) player->JumpPlayer(true);
}

void MenuHUD::SlideOnHold() {
    if (HoldsTheRun()) return;
    if (auto* player = PlayerController::Instance()) player->SlidePlayer();
}

// Runs every frame, so a changed key binding or a swap of sides appears without the screen being
// opened again.
void MenuHUD::UpdateKeyHints() {
    auto show = [](engine::ui::Label* hint, GameAction action) {
        if (!hint) return;
        std::string text = InputBindings::Hint(action);
        // The pill behind the text is the label's parent.
        auto* pill = hint->transform().parent();
        // The pill is switched, not the label, so an empty hint leaves no bare background on the
        // button.
        if (pill) pill->gameObject().SetActive(!text.empty());
        // The comparison spares the label a new text on the frames where nothing has changed.
        if (!text.empty() && hint->text != text) hint->SetText(text);
    };
    show(leftHintText, jumpOnLeft_ ? GameAction::Jump : GameAction::Slide);
    show(rightHintText, jumpOnLeft_ ? GameAction::Slide : GameAction::Jump);
}

// These two are the one place where the flag becomes a button. They always give opposite sides.
ExtendedButton* MenuHUD::JumpButton() const { return jumpOnLeft_ ? leftButton : rightButton; }
ExtendedButton* MenuHUD::SlideButton() const { return jumpOnLeft_ ? rightButton : leftButton; }

// Null until Build has stored the screen in the menu manager, and also when the manager holds a
// different kind of HUD; callers have to check.
MenuHUD* MenuHUD::Instance() {
    auto* menus = IMenuManager::Instance();
    return menus ? dynamic_cast<MenuHUD*>(menus->menuHUD) : nullptr;
}

void MenuHUD::StartShowingTutorialBubble(int) {
    // A request while the bubble is up is ignored; it neither restarts nor lengthens the four
    // seconds.
    if (tutorialBubbleRoutine) return;
    tutorialBubbleRoutine = StartRoutine(ShowTutorialBubble());
}

engine::Routine MenuHUD::ShowTutorialBubble() {
    if (tutorialBubble) tutorialBubble->SetActive(true);
    if (tutorialAbilityImage) tutorialAbilityImage->SetActive(true);
    // Four waits of one second in real time, so slowed or stopped game time does not hold the
    // bubble on the screen.
    for (int i = 0; i < 4; ++i) co_await engine::WaitForSecondsRealtime{1.0f};
    if (tutorialBubble) tutorialBubble->SetActive(false);
    // Clearing the handle is what lets StartShowingTutorialBubble start the bubble again.
    tutorialBubbleRoutine = {};
}

// ---------------------------------------------------------------- the screens

namespace HudScreens {
namespace {

using engine::ui::Image;
using engine::ui::Label;
using engine::ui::Slider;

using namespace HudParts;
constexpr float kLetterSize = 96;

// Ties the enum to the art: a new letter type needs a picture called "letter_" plus its name in
// lower case.
std::string LetterSprite(LetterType type) { return "letter_" + Lowercase(EnumName(type)); }

void BuildHUD(GameObject& canvas, MenuHUD*& out) {
    GameObject& root = MenuTheme::CreateScreenRoot("MenuHUD", canvas);
    // The component sits on the root and the visible parts on the panel below it. It is created
    // first because its default sprite names are used for the icons further down.
    auto& hud = root.AddComponent<MenuHUD>();
    GameObject& panel = MenuTheme::CreateScreenRoot("HUDPanel", root);
    hud.Panel = &panel;

    // Score, coins and the two bars down the left.
    Image& scoreCard = Card("ScorePanel", panel, {0, 1}, {30, -30}, {540, 120});
    Icon("GummyIcon", scoreCard.gameObject(), "gummy_bear", 96, {0, 0.5f}, {16, 0});
    hud.gummyBearsCollectedText = &HudText("ScoreText", scoreCard.gameObject(), 76, true);
    // The left inset of 130 clears the icon, which starts at 16 and is 96 wide, so it ends at 112.
    RectOf(hud.gummyBearsCollectedText->gameObject()).Stretch(130, 8, 24, 8);

    Image& coinCard = Card("CoinsPanel", panel, {0, 1}, {30, -165}, {380, 96});
    // Icon and number share this parent, so the endless coin display goes on and off as one. The
    // stages text lies on the same card and takes over when it is off.
    GameObject& endlessCoins = engine::ui::CreateElement("EndlessCoins", coinCard.gameObject());
    RectOf(endlessCoins).Stretch();
    Icon("CoinIcon", endlessCoins, "icon_coin", 76, {0, 0.5f}, {14, 0});
    hud.endlessCoinsCollectedText = &HudText("EndlessCoinsText", endlessCoins, 58, true);
    RectOf(hud.endlessCoinsCollectedText->gameObject()).Stretch(104, 6, 20, 6);
    hud.stagesCoinsCollectedText = &HudText("StagesCoinsText", coinCard.gameObject(), 58, true);
    RectOf(hud.stagesCoinsCollectedText->gameObject()).Stretch(18, 6, 20, 6);
    // Sets what index 0 means in the tag UpdateCoinsText writes; another picture put in front
    // would replace the coin.
    hud.stagesCoinsCollectedText->spriteList = {"icon_coin"};

    // The icons sit on the bars' left ends, over an empty bar's rounded start.
    Slider& energy = Bar("EnergyBar", panel, {404, 46}, kEnergyFill);
    MenuTheme::Place(energy.gameObject(), {0, 1}, {66, -296});
    hud.energySlider = &energy;
    Icon("EnergyIcon", panel, "icon_energy", 84, {0, 1}, {26, -277});

    Slider& ability = Bar("AbilityBar", panel, {404, 46}, kAbilityFill);
    MenuTheme::Place(ability.gameObject(), {0, 1}, {66, -386});
    hud.abilitySlider = &ability;
    hud.abilitySliderBaseImage = &Icon("AbilityIcon", panel, hud.crankyNanuSliderSprite, 88, {0, 1}, {24, -365});

    // The bonus word across the top.
    GameObject& word = engine::ui::CreateElement("BonusWord", panel, {100, kLetterSize});
    MenuTheme::Place(word, {0.5f, 1}, {0, -30});
    // Read once, at build time: the slots do not follow a later change of the word. Without a
    // letter controller the default word is used.
    BonusWord letters = LetterController::Instance() ? LetterController::Instance()->bonusWord : BonusWord();
    const int count = static_cast<int>(letters.letters().size());
    const float step = kLetterSize + 14;
    // A step is 96 + 14 = 110, and the gap after the last letter is taken off: five letters give 5
    // * 110 - 14 = 536. The minimum of one keeps the width at 96 for an empty word instead of -14.
    RectOf(word).sizeDelta = {std::max(1, count) * step - 14, kLetterSize};
    for (int i = 0; i < count; ++i) {
        LetterType type = letters.letters()[static_cast<size_t>(i)].type;
        Image& slot = Icon("Slot" + std::to_string(i), word, "letter_slot_empty", kLetterSize, {0, 0.5f},
                           {i * step, 0});
        // Slightly smaller than its slot, 0.92 * 96 or about 88, so the empty slot still shows as
        // a rim around it.
        Image& picture = Icon("Letter", slot.gameObject(), LetterSprite(type), kLetterSize * 0.92f, {0.5f, 0.5f}, {});
        MenuHUD::BonusTimeLetter entry;
        entry._type = type;
        entry.image = &picture;
        // Called after the picture is set, so that the letter starts out dimmed and not just
        // unmarked.
        entry.SetIsCollected(false);
        hud.bonusTimeLetters.push_back(entry);
    }

    // Stages: the distance bar with the heroine's token under the word.
    Slider& distance = Bar("StageProgressBar", panel, {660, 40}, kDistanceFill);
    MenuTheme::Place(distance.gameObject(), {0.5f, 1}, {0, -178});
    // The token replaces the slider's handle and so travels along with its value. If the handle is
    // not found, the HUD's token field is not set here and Show skips the heroine's picture.
    if (auto* handle = distance.transform().Find("Handle Slide Area/Handle")) {
        handle->gameObject().SetActive(true);
        RectOf(handle->gameObject()).sizeDelta = {86, 86};
        auto* token = handle->gameObject().GetComponent<Image>();
        token->sprite = "token_cranky_nanu";
        token->preserveAspect = true;
        token->cornerRadius = 0;
        token->raycastTarget = false;
        hud.stageSliderCharacterImage = token;
    }
    hud.stagesProgressSlider = &distance;

    // The pause button top right.
    auto& pause = MenuTheme::CreateRoundButton("PauseButton", panel, "icon_pause", 140);
    MenuTheme::Place(pause.gameObject(), {1, 1}, {-30, -30});
    hud.pauseButton = &pause;

    // Endless: the mission and the next medal beside the pause button.
    Image& missionCard = Card("MissionPanel", panel, {1, 1}, {-190, -30}, {520, 140});
    Icon("MissionIcon", missionCard.gameObject(), "icon_mission", 84, {0, 0.5f}, {16, 0});
    Label& explanation = MenuTheme::CreateText("MissionText", missionCard.gameObject(), {100, 100}, "", 34,
                                               MenuTheme::kWhite, engine::TextAlign::Left);
    RectOf(explanation.gameObject()).Stretch(112, 52, 20, 10);
    explanation.minFontSize = 18;
    hud.missionExplanationText = &explanation;
    hud.missionProgressText = &HudText("MissionProgressText", missionCard.gameObject(), 40, true);
    // The insets run left, bottom, right, top. This line takes 8 to 48 from the card's bottom and
    // the explanation starts at 52, while 80 on the right clear the tick, whose 52 units begin 18
    // from the edge.
    RectOf(hud.missionProgressText->gameObject()).Stretch(112, 8, 80, 92);
    hud.missionsCompletedTick = &Icon("MissionTick", missionCard.gameObject(), "icon_check", 52, {1, 0}, {-18, 10})
                                     .gameObject();
    Image& medalCard = Card("NextMedalPanel", panel, {1, 1}, {-190, -185}, {520, 76});
    hud.scoreNeededForNextMedal = &HudText("NextMedalText", medalCard.gameObject(), 40, true);
    hud.scoreNeededForNextMedal->alignment = engine::TextAlign::Center;
    RectOf(hud.scoreNeededForNextMedal->gameObject()).Stretch(16, 4, 16, 4);

    // Stages: the three stars and the score against the next one.
    Image& starCard = Card("StarsPanel", panel, {1, 1}, {-190, -30}, {520, 140});
    Image* stars[3];
    for (int i = 0; i < 3; ++i) {
        // Positions 20, 100 and 180 put a gap of 4 between stars 76 wide.
        stars[i] = &Icon("Star" + std::to_string(i), starCard.gameObject(), hud.emptyStarSprite, 76, {0, 1},
                         {20 + i * 80.0f, -8});
    }
    hud.leftStarImage = stars[0];
    hud.centerStarImage = stars[1];
    hud.rightStarImage = stars[2];
    hud.stagesScoreText = &HudText("StagesScoreText", starCard.gameObject(), 46, true);
    // Starts 86 below the card's top, just under the stars, which end at 8 + 76 = 84.
    RectOf(hud.stagesScoreText->gameObject()).Stretch(20, 6, 20, 86);

    // The star card lies exactly where the mission card does, so the two must stay in opposite
    // lists or they would cover each other. Parts common to both modes, such as the energy and
    // ability bars, belong in neither.
    hud.activateForStages = {&hud.stagesCoinsCollectedText->gameObject(), &distance.gameObject(),
                             &starCard.gameObject()};
    hud.deactivateForStages = {&endlessCoins, &missionCard.gameObject(), &medalCard.gameObject()};

    // The touch buttons in the bottom corners.
    hud.leftButton = &TouchButton("LeftButton", panel, {0, 0}, {40, 40}, hud.leftButtonImage);
    hud.rightButton = &TouchButton("RightButton", panel, {1, 0}, {-40, 40}, hud.rightButtonImage);
    // A child of its button, so the hint moves and hides with it.
    hud.leftHintText = &HudParts::KeyHint("LeftKeyHint", hud.leftButton->gameObject());
    hud.rightHintText = &HudParts::KeyHint("RightKeyHint", hud.rightButton->gameObject());

    // While a kept run is watched again.
    Image& replay = Card("ReplayBanner", panel, {0.5f, 0}, {0, 40}, {640, 90});
    // Neither the card nor its text takes clicks, so a click on the banner is not swallowed by it.
    replay.raycastTarget = false;
    Label& replayText = HudText("ReplayText", replay.gameObject(), 40, true);
    replayText.alignment = engine::TextAlign::Center;
    replayText.raycastTarget = false;
    RectOf(replayText.gameObject()).Stretch(12, 6, 12, 6);
    replayText.SetText("REPLAY - Esc or a click leaves");
    replay.gameObject().SetActive(false);
    hud.replayBanner = &replay.gameObject();

    // The banner of a completed word.
    Label& banner = HudText("BonusTimeText", panel, 120, true);
    RectOf(banner.gameObject()).Place({0.5f, 0.5f}, {0, 160}, {1100, 170});
    banner.alignment = engine::TextAlign::Center;
    banner.color = MenuTheme::kGold;
    banner.SetText("Bonus Time!");
    auto& animator = banner.gameObject().AddComponent<engine::Animator>();
    // The name has to match the one UpdateBonusTime plays, and the clip must not loop, since
    // OnUpdate waits for its end to hide the banner.
    animator.AddClip({.name = "BonusTime", .loop = false, .custom = [](GameObject& o, float t) {
                          // Pops in, holds, then fades.
                          float s = t < 0.2f ? 0.4f + 3.75f * t : t < 0.3f ? 1.15f - 1.5f * (t - 0.2f) : 1.0f;
                          // The pieces of the scale meet: 0.4 + 3.75 * 0.2 = 1.15 at the peak,
                          // then 1.15 - 1.5 * 0.1 = 1 at t = 0.3, where it stays.
                          o.transform().SetLocalScale({s, s, 1});
                          if (auto* label = o.GetComponent<Label>()) {
                              // Full until 1.6, then down to 0 at 2.0, which is the clip's length;
                              // at 1.8 the alpha is 0.5. The maximum guards against a negative
                              // value past the end.
                              label->color.a = t < 1.6f ? 1.0f : std::max(0.0f, 1 - (t - 1.6f) / 0.4f);
                          }
                      },
                      .length = 2.0f});
    hud.bonusTimeTextAnimation = &animator;
    banner.gameObject().SetActive(false);

    // The run's moments: the resume countdown in the middle, the loss over the
    // energy bar, and a layer over everything for the coins flying to their counter.
    auto& feedback = root.AddComponent<HudFeedback>();
    Image& countdown = Card("CountdownCard", panel, {0.5f, 0.5f}, {0, 40}, {300, 300});
    // Half of the card's 300 units, which makes it a circle.
    countdown.cornerRadius = 150;
    Label& number = HudText("CountdownText", countdown.gameObject(), HudFeedback::kNumberFontSize, true);
    number.alignment = engine::TextAlign::Center;
    number.raycastTarget = false;
    RectOf(number.gameObject()).Stretch(0, 10, 0, 0);
    countdown.gameObject().SetActive(false);
    feedback.countdownCard = &countdown.gameObject();
    feedback.countdownText = &number;
    feedback.energyBar = &energy;
    // The fill is looked up by its path inside the bar, so renaming the bar's parts would leave
    // energyFill unset.
    if (auto* fill = energy.transform().Find("Fill Area/Fill")) feedback.energyFill = fill->gameObject().GetComponent<Image>();
    Label& loss = HudText("EnergyLossText", energy.gameObject(), 48, true);
    loss.color = {1.0f, 0.35f, 0.3f, 1};
    loss.alignment = engine::TextAlign::Right;
    loss.raycastTarget = false;
    MenuTheme::Place(loss.gameObject(), {1, 0.5f}, {0, 30});
    RectOf(loss.gameObject()).sizeDelta = {160, 64};
    loss.gameObject().SetActive(false);
    feedback.energyLossText = &loss;
    // The whole coin card is the counter, so the target is the same in both modes although their
    // texts differ.
    feedback.coinCounter = &coinCard.gameObject();
    GameObject& flights = engine::ui::CreateElement("CoinFlights", panel);
    RectOf(flights).Stretch();
    feedback.flightLayer = &flights;
    feedback.MakeFlights();
    hud.feedback = &feedback;

    // Switched off at the end; Show brings the panel up when a run begins.
    panel.SetActive(false);
    out = &hud;
}

void BuildPause(GameObject& canvas, MenuPause*& out) {
    GameObject& root = MenuTheme::CreateScreenRoot("MenuPause", canvas);
    auto& pause = root.AddComponent<MenuPause>();
    GameObject& panel = MenuTheme::CreateScreenRoot("PausePanel", root);
    pause.Panel = &panel;
    MenuTheme::CreateDimmer("Dimmer", panel);
    // Tall enough that the last button clears the card's rim as the title does at the top.
    Image& card = MenuTheme::CreatePanel("PauseCard", panel, {720, 780});
    MenuTheme::Place(card.gameObject(), {0.5f, 0.5f}, {0, 0});
    Label& title = MenuTheme::CreateTitle("Title", card.gameObject(), "Paused", 600);
    MenuTheme::Place(title.gameObject(), {0.5f, 1}, {0, -40});
    // One line of the table below. The field points at a member of the pause screen, so the loop
    // can store the button it makes there; a button added to the table needs such a member.
    struct Row {
        const char* name;
        const char* text;
        MenuTheme::ButtonColour colour;
        const char* icon;
        engine::ui::Button** field;
    };
    const Row rows[] = {
        {"ResumeButton", "Resume", MenuTheme::ButtonColour::Green, "icon_play", &pause.resumeButton},
        {"RestartButton", "Restart", MenuTheme::ButtonColour::Orange, "icon_retry", &pause.restartButton},
        {"ExitButton", "Exit", MenuTheme::ButtonColour::Red, "icon_home", &pause.exitButton},
    };
    // Offset of the first button below the card's top, which leaves room for the title.
    float y = -190;
    for (const Row& row : rows) {
        auto& button = MenuTheme::CreateBigButton(row.name, card.gameObject(), row.text, row.colour, row.icon);
        MenuTheme::Place(button.gameObject(), {0.5f, 1}, {0, y});
        *row.field = &button;
        // One button height plus a gap of 24. A fourth row would need a taller card.
        y -= MenuTheme::kBigButtonSize.y + 24;
    }
    panel.SetActive(false);
    out = &pause;
}

}  // namespace

// Creates both screens hidden and registers them. It should run once per scene, as it creates new
// canvases at each call.
void Build(engine::Scene& scene, IMenuManager& menus) {
    GameObject& hudCanvas = engine::ui::CreateCanvas("HUDCanvas", 0, &scene);
    MenuHUD* hud = nullptr;
    // The panel comes back inactive, so the loop after this has to ask for inactive children as
    // well or it would find no buttons.
    BuildHUD(hudCanvas, hud);
    // The run's buttons are pressed with their keys, not walked to.
    for (auto* s : hudCanvas.GetComponentsInChildren<engine::ui::Selectable>(true)) s->navigable = false;
    // Made on its own canvas after that loop, so the pause buttons keep their key navigation.
    GameObject& pauseCanvas = engine::ui::CreateCanvas("PauseCanvas", 5, &scene);
    MenuPause* pause = nullptr;
    BuildPause(pauseCanvas, pause);
    // From here on MenuHUD::Instance finds the screen; before this it does not return the new HUD.
    menus.menuHUD = hud;
    menus.menuPause = pause;
}

}  // namespace HudScreens
