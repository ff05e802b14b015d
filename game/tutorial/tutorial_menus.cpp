/*
 * Builds and drives the tutorial's two panels: a card with a PLAY button, and a HUD with two touch
 * buttons, score and energy. Pressing PLAY decides which side jumps and which slides, then
 * restarts the run. From then on Update polls the run's stopped flag and, while it is set, shows
 * the prompt that fits the current tile's name. The matching press clears the flag, which takes
 * the prompt away again, and a short routine later lets contacts count. The panels are built
 * before Start, which relies on the pointers they fill.
 */
#include "game/tutorial/tutorial_menus.hpp"

#include <cmath>

#include "engine/render/animator.hpp"
#include "engine/ui/number_format.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_keyboard_controls.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/tutorial/tutorial_run.hpp"
#include "game/ui/hud_parts.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/screen_parts.hpp"
#include "game/ui/widgets/extended_button.hpp"

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectOf;

namespace {

using ScreenParts::SetShown;

TutorialRun* Game() { return TutorialRun::Current(); }

// False when there is no run, so the prompt stays hidden then.
bool HeroineStopped() { return Game() && Game()->stopped; }

}  // namespace

// ---------------------------------------------------------------- GameButton

void TutorialMenus::GameButton::SetTutorialActive(bool on) {
    // Both kinds of button share the shine, but only one hand is shown: tapping for jump, holding
    // for slide. It goes by isJump, so that flag has to be right before this is called.
    SetShown(backShine, on);
    SetShown(tapHand, on && isJump);
    SetShown(holdHand, on && !isJump);
}

void TutorialMenus::GameButton::Show(bool shown) {
    // Hides only the button itself. The shine and the hands are its siblings under the holder and
    // are switched by SetTutorialActive.
    if (button) button->gameObject().SetActive(shown);
}

void TutorialMenus::GameButton::SetPressable(bool pressable) {
    if (button) button->interactable = pressable;
}

// ---------------------------------------------------------------- the screen

void TutorialMenus::Awake() {
    Publish();
    PlayerKeyboardControls::SetTouchButtons(
        PlayerKeyboardControls::TouchHud::Tutorial, []() -> std::optional<PlayerKeyboardControls::TouchButtons> {
            // The screen is looked up on every call instead of being captured, so the function can
            // outlast it and then gives nullopt. The buttons are looked up anew as well, because
            // PLAY may have swapped their sides.
            TutorialMenus* tutorial = TutorialMenus::Instance();
            if (!tutorial || !tutorial->IsHUDShowing()) return std::nullopt;
            return PlayerKeyboardControls::TouchButtons{KeyHoldOf(tutorial->JumpButton().button),
                                                        KeyHoldOf(tutorial->SlideButton().button)};
        });
}

void TutorialMenus::OnDestroy() {
    Withdraw();
}

void TutorialMenus::Start() {
    // Both buttons start hidden; each appears when the run first stops for its move.
    leftButton.Show(false);
    rightButton.Show(false);
    SetShown(HUDPanel, false);
    SetShown(PreGamePanel, true);
    leftButton.SetTutorialActive(false);
    rightButton.SetTutorialActive(false);
    HideStopPrompt();
    if (preGamePlayButton) preGamePlayButton->onClick.Subscribe([this] { PlayButtonOnClick(); });
}

// Asks for the whole hierarchy, so a panel under a hidden parent does not count as showing.
bool TutorialMenus::IsHUDShowing() const { return HUDPanel && HUDPanel->activeInHierarchy(); }

bool TutorialMenus::IsPreGameShowing() const { return PreGamePanel && PreGamePanel->activeInHierarchy(); }

void TutorialMenus::PlayButtonOnClick() {
    const bool jumpOnLeft = KWRemoteConfigData::Instance().JumpButtonLeftOrRight();
    // One flag is the opposite of the other, so jump and slide can never land on the same side.
    leftButton.isJump = jumpOnLeft;
    rightButton.isJump = !jumpOnLeft;

    GameButton& jump = JumpButton();
    GameButton& slide = SlideButton();
    // PLAY can be pressed again for another run, perhaps with the sides swapped. Without this
    // clearing, one press would jump twice, or a button would still do its former move as well.
    for (GameButton* b : {&jump, &slide}) {
        if (!b->button) continue;
        b->button->onDown().Clear();
        b->button->RemoveAllDownStateListeners();
    }
    if (jump.buttonImage) jump.buttonImage->sprite = jumpButtonSprite;
    if (slide.buttonImage) slide.buttonImage->sprite = slideButtonSprite;
    if (jump.button) jump.button->onDown().Subscribe([this] { JumpOnClick(); });
    if (slide.button) slide.button->AddDownStateListener([this] { SlideOnHold(); });
    // Kept by move and not by side, so HideStopPrompt can reach them without asking which button
    // is which.
    jumpShine = jump.backShine;
    jumpHand = jump.tapHand;
    slideShine = slide.backShine;
    slideHand = slide.holdHand;

    KWAnalytics::LogEvent("Tutorial", {{"Level", "TutorialScene"}, {"Stage", "Started"}});
    if (Game()) Game()->RestartGame();
}

void TutorialMenus::ShowHUD() {
    // A new run: the script starts again, so do the buttons.
    hasStoppedForDoubleJump = false;
    // A wait left from the last run would switch contacts on early in the new one. The handle is
    // emptied too, since a press starts a new wait only when it is empty.
    if (waitForCollideRoutine) {
        StopRoutine(waitForCollideRoutine);
        waitForCollideRoutine = {};
    }
    for (GameButton* b : {&leftButton, &rightButton}) {
        b->Show(false);
        // The last run may have left the jump button disabled, after its final jump or in the
        // middle of a double jump.
        b->SetPressable(true);
        b->SetTutorialActive(false);
    }
    SetShown(PreGamePanel, false);
    SetShown(HUDPanel, true);
}

void TutorialMenus::HideHUD() { SetShown(HUDPanel, false); }

void TutorialMenus::ShowPreGame() {
    HideHUD();
    SetShown(PreGamePanel, true);
}

void TutorialMenus::Update() {
    if (!IsHUDShowing()) return;
    if (energySlider) {
        const CharacterRecord* character = TempData::currentCharacter;
        // The maximum follows the current character on each frame; without one the bar runs to
        // 100.
        energySlider->maxValue = static_cast<float>(character ? character->TotalHealth() : 100);
        energySlider->SetValue(TempData::currentPlayerEnergy);
    }
    if (scoreText) scoreText->SetText(engine::ui::FormatN0(TempData::ScoreThisRun()));

    // The flag is polled every frame, so no press handler has to hide the prompt itself.
    if (!HeroineStopped()) {
        HideStopPrompt();
        return;
    }
    ShowStopPrompt();
}

// The buttons are not in this list: the jump button has to stay for the second tap of a double
// jump, and the slide button while it is held.
void TutorialMenus::HideStopPrompt() {
    for (GameObject* o : {darkOverlay, slideShine, slideHand, jumpShine, jumpHand}) SetShown(o, false);
}

void TutorialMenus::ShowStopPrompt() {
    SetShown(darkOverlay, true);
    GameButton& jump = JumpButton();
    GameButton& slide = SlideButton();
    // The tile's name picks the lesson. "Jump" is tested first, so a name holding both words
    // counts as a jump; with neither word the screen only darkens and no button is offered.
    if (TutorialRun::CurrentTileNameHas("Jump")) {
        jump.Show(true);
        jump.SetPressable(true);
        jump.SetTutorialActive(true);
        slide.SetTutorialActive(false);
        if (promptText) {
            // On a "Double" tile the first stop says "Tap to jump!". That press sets
            // hasStoppedForDoubleJump, so the second stop asks for another tap.
            bool second = TutorialRun::CurrentTileNameHas("Double") && hasStoppedForDoubleJump;
            promptText->SetText(second ? "Tap again for a double jump!" : "Tap to jump!");
        }
    } else if (TutorialRun::CurrentTileNameHas("Slide")) {
        slide.Show(true);
        slide.SetTutorialActive(true);
        jump.SetTutorialActive(false);
        if (promptText) promptText->SetText("Hold to slide!");
    }
}

// The jump itself is passed on with every press. The rest runs only when the press answers a stop
// on a jump tile, so a jump made at any other time leaves the lesson as it is.
void TutorialMenus::JumpOnClick() {
    auto* player = PlayerController::Instance();
    if (player) player->JumpPlayer(false);
    TutorialRun* game = Game();
    if (!game || !game->stopped || !TutorialRun::CurrentTileNameHas("Jump")) return;
    game->stopped = false;
    game->slowtimer = 0;
    // One wait at a time: while the handle is set, a further press does not start a second.
    if (!waitForCollideRoutine) waitForCollideRoutine = StartRoutine(IWaitForCollide());
    // The first press on a double tile leaves the button on screen and arranges the second stop.
    // The press that answers that stop finds the flag set and takes the other branch, which puts
    // the button away, as a single jump does at once.
    if (TutorialRun::CurrentTileNameHas("Double") && !hasStoppedForDoubleJump) {
        StartRoutine(IDoubleJumpStop());
        hasStoppedForDoubleJump = true;
    } else {
        JumpButton().Show(false);
        JumpButton().SetPressable(false);
    }
}

// Once the stop is lifted, later calls end at the check below after passing the slide on, so
// holding the button does not repeat the release. The button stays visible, unlike the one for
// jump.
void TutorialMenus::SlideOnHold() {
    if (auto* player = PlayerController::Instance()) player->SlidePlayer();
    TutorialRun* game = Game();
    if (!game || !game->stopped || !TutorialRun::CurrentTileNameHas("Slide")) return;
    game->stopped = false;
    game->slowtimer = 0;
    if (!waitForCollideRoutine) waitForCollideRoutine = StartRoutine(IWaitForCollide());
}

engine::Routine TutorialMenus::IWaitForCollide() {
    // Past the obstacle's edge before her contacts count again.
    co_await engine::WaitForSeconds{0.1f};
    co_await engine::WaitForSeconds{0.1f};
    if (Game()) Game()->canCollide = true;
    // Emptied last, so that the next answered stop can start a wait of its own.
    waitForCollideRoutine = {};
}

engine::Routine TutorialMenus::IDoubleJumpStop() {
    // Disabled while she rises, so the second tap cannot be spent before the stop that explains
    // it.
    JumpButton().SetPressable(false);
    // She rises for 0.3 s, then hangs in the air for the second press.
    for (int i = 0; i < 3; ++i) co_await engine::WaitForSeconds{0.1f};
    // The button works again before the run stops, so it is ready as soon as the prompt asks for
    // it.
    JumpButton().SetPressable(true);
    if (Game()) Game()->StopPlayer(true);
}

// ---------------------------------------------------------------- building

namespace {

using engine::ui::Image;
using engine::ui::Label;

// A looping scale pulse (the shine breathes, the tapping hand presses).
void AddPulse(GameObject& object, float low, float high, float period) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddClip({.name = "Pulse", .loop = true,
                      .custom = [low, high, period](GameObject& o, float t) {
                          // The cosine makes phase go 0, 1, 0 over one period, so the loop closes
                          // without a jump. For the shine, from 0.9 to 1.08 in 1.2 s, the scale is
                          // 0.9 at the start, 0.99 at 0.3 s and 1.08 at 0.6 s.
                          float phase = 0.5f - 0.5f * std::cos(t / period * 6.2831853f);
                          float s = low + (high - low) * phase;
                          o.transform().SetLocalScale({s, s, 1});
                      },
                      .length = period});
}

TutorialMenus::GameButton BuildGameButton(const std::string& name, GameObject& panel, Vec2 anchor, Vec2 offset) {
    using namespace HudParts;
    TutorialMenus::GameButton b;
    // The holder carries the place on screen and its children sit around its middle, so shine,
    // button and hands move together. They are made from back to front: the shine behind the
    // button, the hands over it.
    GameObject& holder = engine::ui::CreateElement(name + "Holder", panel, {kTouchButtonSize, kTouchButtonSize});
    MenuTheme::Place(holder, anchor, offset);
    Image& shine = Icon("BackShine", holder, "button_shine", kTouchButtonSize * 1.8f, {0.5f, 0.5f}, {0, 0});
    AddPulse(shine.gameObject(), 0.9f, 1.08f, 1.2f);
    b.backShine = &shine.gameObject();
    b.button = &TouchButton(name, holder, {0.5f, 0.5f}, {0, 0}, b.buttonImage);
    // The hands press the button a little above its middle, so they stay on screen.
    Image& tap = Icon("TapHand", holder, "hand_pointer", 180, {0.5f, 0.5f}, {27, -47});
    // Never grows past full size: the hand shrinks to 0.88 and comes back, which reads as a press.
    AddPulse(tap.gameObject(), 0.88f, 1.0f, 0.7f);
    b.tapHand = &tap.gameObject();
    Image& hold = Icon("HoldHand", holder, "hand_hold", 180, {0.5f, 0.5f}, {27, -33});
    b.holdHand = &hold.gameObject();
    return b;
}

void BuildPreGamePanel(TutorialMenus& menus, GameObject& root) {
    using namespace MenuTheme;
    GameObject& panel = CreateScreenRoot("PreGamePanel", root);
    CreateDimmer("Dimmer", panel, {0.05f, 0.03f, 0.10f, 0.35f});
    GameObject& nanu = CreatePortraitCard("TutorialNanuCard", panel, "portrait_cranky_nanu", "CRANKY NANU");
    Place(nanu, {0.5f, 0.5f}, {-520, 0});
    Image& card = CreatePanel("TutorialCard", panel, {1000, 700});
    Place(card.gameObject(), {0.5f, 0.5f}, {260, 0});
    Label& title = CreateTitle("TutorialTitle", card.gameObject(), "LET'S RUN!", 880);
    Place(title.gameObject(), {0.5f, 1}, {0, -50});
    Label& text = CreateText("TutorialText", card.gameObject(), {860, 300},
                             "Cranky Nanu runs all by herself. When she stops, press the button that shines: "
                             "tap to jump, hold to slide.");
    Place(text.gameObject(), {0.5f, 1}, {0, -170});
    // Start subscribes to this button, so it has to be set by then.
    menus.preGamePlayButton = &CreateBigButton("PreGamePlayButton", card.gameObject(), "PLAY", ButtonColour::Green,
                                               "icon_play");
    Place(menus.preGamePlayButton->gameObject(), {0.5f, 0}, {0, 60});
    menus.PreGamePanel = &panel;
}

void BuildHUDPanel(TutorialMenus& menus, GameObject& root) {
    using namespace HudParts;
    GameObject& panel = MenuTheme::CreateScreenRoot("HUDPanel", root);
    // Offsets count from the anchor, here the top left corner, so a negative y leads down into the
    // screen.
    Image& scoreCard = Card("ScorePanel", panel, {0, 1}, {30, -30}, {540, 120});
    Icon("GummyIcon", scoreCard.gameObject(), "gummy_bear", 96, {0, 0.5f}, {16, 0});
    menus.scoreText = &HudText("ScoreText", scoreCard.gameObject(), 76, true);
    RectOf(menus.scoreText->gameObject()).Stretch(130, 8, 24, 8);
    engine::ui::Slider& energy = Bar("EnergyBar", panel, {404, 46}, kEnergyFill);
    MenuTheme::Place(energy.gameObject(), {0, 1}, {66, -186});
    menus.energySlider = &energy;
    Icon("EnergyIcon", panel, "icon_energy", 84, {0, 1}, {26, -167});

    // The dimming sheet lies over the counters and under the two buttons.
    Image& dim = MenuTheme::CreateDimmer("DarkOverlay", panel, {0.03f, 0.02f, 0.08f, 0.6f});
    // The sheet is only seen: it does not catch presses while it covers the screen.
    dim.raycastTarget = false;
    // A child of the sheet, so the text comes and goes with it and HideStopPrompt need not name
    // it.
    Label& prompt = HudText("PromptText", dim.gameObject(), 96, true);
    // On the plain earth between the two buttons, clear of the heroine's jumps.
    RectOf(prompt.gameObject()).Place({0.5f, 0}, {0, 150}, {1200, 160});
    prompt.alignment = engine::TextAlign::Center;
    prompt.color = MenuTheme::kGold;
    menus.promptText = &prompt;
    menus.darkOverlay = &dim.gameObject();

    // Built by side only. Which one jumps, and with which picture, is settled when PLAY is
    // pressed.
    menus.leftButton = BuildGameButton("LeftButton", panel, {0, 0}, {40, 40});
    menus.rightButton = BuildGameButton("RightButton", panel, {1, 0}, {-40, 40});
    menus.HUDPanel = &panel;
}

}  // namespace

// The component is added first because both builders write their pointers into it. Only the HUD's
// controls are taken out of menu navigation; the PLAY button lies in the other panel and can still
// be reached with the arrows.
TutorialMenus& TutorialMenus::Build(engine::Scene& scene) {
    GameObject& canvas = engine::ui::CreateCanvas("TutorialCanvas", 0, &scene);
    GameObject& root = MenuTheme::CreateScreenRoot("TutorialMenus", canvas);
    auto& menus = root.AddComponent<TutorialMenus>();
    BuildPreGamePanel(menus, root);
    BuildHUDPanel(menus, root);
    // The run's buttons are pressed with their keys, not walked to.
    for (auto* s : menus.HUDPanel->GetComponentsInChildren<engine::ui::Selectable>(true)) s->navigable = false;
    // Hidden from the start, so IsHUDShowing is already false before Start has run.
    menus.HUDPanel->SetActive(false);
    return menus;
}
