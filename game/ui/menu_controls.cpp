/*
 * Shows and changes the key and pad bindings and a few comfort switches. A press on a binding
 * button starts a capture, which pauses focus navigation; OnUpdate then polls the input each frame
 * until a key or button is stored or Escape gives up, and EndCapture resumes navigation. Refresh
 * rewrites captions and switches from the stored settings and the capture state, so it follows
 * each change to either. At most one capture is open at a time.
 */
#include "game/ui/menu_controls.hpp"

#include <string>

#include "engine/app/app.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/ui.hpp"
#include "game/services/player_options.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_theme.hpp"

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::ui::Button;
using engine::ui::Label;
using engine::ui::RectOf;
using engine::ui::Toggle;

namespace {

// A null button is skipped, so Refresh can run before Build has filled the arrays.
void SetCaption(Button* button, const std::string& text) {
    if (button) MenuTheme::SetButtonText(*button, text);
}

Toggle& Switch(const std::string& name, GameObject& parent, const std::string& text, engine::Vec2 at) {
    Toggle& toggle = engine::ui::CreateToggle(name, parent, {470, 70}, text);
    MenuTheme::Place(toggle.gameObject(), {0.5f, 1}, at);
    if (auto* label = toggle.transform().Find("Label")) {
        auto* l = label->gameObject().GetComponent<Label>();
        l->color = MenuTheme::kInk;
        l->fontSize = MenuTheme::kSmallSize;
        l->bold = true;
    }
    // The click sounds on a notified change only. Refresh sets the switches without notifying, so
    // opening the screen neither clicks nor stores the options again.
    toggle.onValueChanged.Subscribe([](bool) { MenuTheme::PlayClick(); });
    return toggle;
}

}  // namespace

// Show calls this too, so the guard keeps the handlers from being subscribed twice.
void MenuControls::Start() {
    if (wired_) return;
    wired_ = true;
    for (size_t i = 0; i < kActions; ++i) {
        // Made inside the loop and captured by value, so every handler keeps its own action.
        auto action = static_cast<GameAction>(i);
        if (keyButtons[i]) keyButtons[i]->onClick.Subscribe([this, action] { BeginKeyCapture(action); });
        if (padButtons[i]) padButtons[i]->onClick.Subscribe([this, action] { BeginPadCapture(action); });
    }
    if (resetButton) resetButton->onClick.Subscribe([this] {
        MenuTheme::PlayClick();
        EndCapture();
        InputBindings::ResetToDefaults();
        // EndCapture has refreshed only if a capture was open, and that was before the reset, so
        // the captions need writing again.
        Refresh();
    });
    if (closeButton) closeButton->onClick.Subscribe([this] {
        MenuTheme::PlayClick();
        EndCapture();
        if (auto* m = IMenuManager::Instance()) m->PopMenu(true, true);
    });
    if (reduceFlashingToggle) reduceFlashingToggle->onValueChanged.Subscribe([](bool on) { PlayerOptions::SetReduceFlashing(on); });
    if (obstacleOutlineToggle) obstacleOutlineToggle->onValueChanged.Subscribe([](bool on) { PlayerOptions::SetObstacleOutline(on); });
    if (ghostToggle) ghostToggle->onValueChanged.Subscribe([](bool on) { PlayerOptions::SetShowGhost(on); });
    if (fullscreenToggle) fullscreenToggle->onValueChanged.Subscribe([](bool on) {
        // The choice is stored even without a running app; the window changes only when there is
        // one.
        PlayerOptions::SetFullscreen(on);
        if (auto* app = engine::App::Current()) app->SetFullscreen(on);
    });
}

void MenuControls::Show(bool animate) {
    Start();
    EndCapture();
    IMenu::Show(animate);
    Refresh();
}

void MenuControls::Hide() {
    // However the screen is closed, an open capture must end here, or focus navigation would stay
    // paused for the next screen.
    EndCapture();
    IMenu::Hide();
}

void MenuControls::Refresh() {
    for (size_t i = 0; i < kActions; ++i) {
        auto action = static_cast<GameAction>(i);
        // Only the one button being captured shows the prompt. While the pad button of an action
        // is awaited, its key button still shows the current key.
        bool waitingKey = capture_ && capture_->action == action && !capture_->pad;
        bool waitingPad = capture_ && capture_->action == action && capture_->pad;
        SetCaption(keyButtons[i], waitingKey ? "Press a key" : engine::KeyName(InputBindings::KeyFor(action)));
        SetCaption(padButtons[i], waitingPad ? "Press a button" : engine::PadButtonName(InputBindings::ButtonFor(action)));
    }
    if (reduceFlashingToggle) reduceFlashingToggle->SetIsOnWithoutNotify(PlayerOptions::ReduceFlashing());
    if (obstacleOutlineToggle) obstacleOutlineToggle->SetIsOnWithoutNotify(PlayerOptions::ObstacleOutline());
    if (ghostToggle) ghostToggle->SetIsOnWithoutNotify(PlayerOptions::ShowGhost());
    if (fullscreenToggle) {
        auto* app = engine::App::Current();
        // With a real window the switch shows the window's actual state, which may differ from the
        // stored option; otherwise it shows the option.
        fullscreenToggle->SetIsOnWithoutNotify(app && !app->headless() ? app->fullscreen() : PlayerOptions::Fullscreen());
    }
}

void MenuControls::BeginKeyCapture(GameAction action) {
    MenuTheme::PlayClick();
    // Assigning replaces a capture already open, so pressing another binding button moves the wait
    // there and leaves the first binding as it was. The frame number lets OnUpdate pass over the
    // press that led here.
    capture_ = Capture{action, false, engine::Time::frameCount()};
    // The keys go to the capture, not to walking the screen.
    engine::ui::FocusNavigator::Current().paused = true;
    Refresh();
}

void MenuControls::BeginPadCapture(GameAction action) {
    MenuTheme::PlayClick();
    capture_ = Capture{action, true, engine::Time::frameCount()};
    engine::ui::FocusNavigator::Current().paused = true;
    Refresh();
}

void MenuControls::EndCapture() {
    // Without an open capture nothing is touched, so a pause set elsewhere is not lifted by Show
    // or Hide.
    if (!capture_) return;
    // Cleared before Refresh, which would otherwise still write the prompt.
    capture_.reset();
    engine::ui::FocusNavigator::Current().paused = false;
    Refresh();
}

void MenuControls::OnBackButtonPressed() {
    // While waiting, the capture reads the press itself (Escape keeps the old key).
    if (capture_) return;
    IMenu::OnBackButtonPressed();
}

// A capture begun in frame 100 is first answered in frame 101. Escape is tested ahead of both
// branches, so it also cancels a wait for a pad button. A press on the other device is ignored and
// the wait goes on.
void MenuControls::OnUpdate() {
    if (!capture_) return;
    // The press that began the capture (Enter, A, a click) is not the new key.
    if (engine::Time::frameCount() <= capture_->startFrame) return;
    if (Input::GetKeyDown(Key::Escape)) {
        EndCapture();
        return;
    }
    if (!capture_->pad) {
        for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
            auto key = static_cast<Key>(k);
            if (key == Key::Escape || !Input::GetKeyDown(key)) continue;
            // Stored before EndCapture, which clears the action read here and shows the new key.
            // The return is needed as well, since the loop must not read capture_ once it is
            // empty. Of two keys pressed in one frame the lower enum value wins.
            InputBindings::SetKey(capture_->action, key);
            EndCapture();
            return;
        }
    } else {
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
            auto button = static_cast<PadButton>(b);
            // Guide cannot be bound; pressing it leaves the capture waiting.
            if (button == PadButton::Guide || !Input::GetPadButtonDown(button)) continue;
            InputBindings::SetButton(capture_->action, button);
            EndCapture();
            return;
        }
    }
}

MenuControls& MenuControls::Build(GameObject& canvas) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuControls>("MenuControls", "ControlsPanel", canvas, PanelKind::Dialog);
    auto& panel = *menu.Panel;

    const DialogCard dialog = CreateDialogCard("Controls", panel, {1160, 1000}, "ControlsTitle", "CONTROLS", 800, -36);
    auto& card = *dialog.card;
    menu.closeButton = dialog.closeButton;

    auto& keyHead = CreatePlacedText("ControlsKeyHeading", card, {300, 50}, kSmallSize, {0.5f, 1}, {40, -150}, kMuted);
    keyHead.SetText("KEY");
    auto& padHead = CreatePlacedText("ControlsPadHeading", card, {300, 50}, kSmallSize, {0.5f, 1}, {360, -150}, kMuted);
    padHead.SetText("GAMEPAD");
    float y = -200;
    for (size_t i = 0; i < kActions; ++i) {
        auto action = static_cast<GameAction>(i);
        std::string name = InputBindings::ActionName(action);
        auto& caption = CreatePlacedText("Controls" + name + "Caption", card, {300, 100}, kHeadingSize, {0.5f, 1},
                                         {-340, y - 8});
        caption.SetText(name);
        caption.bold = true;
        auto& key = CreateBigButton("Controls" + name + "KeyButton", card, "", ButtonColour::Blue, "", {300, 110});
        Place(key.gameObject(), {0.5f, 1}, {40, y});
        auto& pad = CreateBigButton("Controls" + name + "PadButton", card, "", ButtonColour::Blue, "", {300, 110});
        Place(pad.gameObject(), {0.5f, 1}, {360, y});
        menu.keyButtons[i] = &key;
        menu.padButtons[i] = &pad;
        // Rows sit at -200, -330 and -460, with 20 between the 110 high buttons. The switches
        // below have fixed places, so a fourth row would land at -590, on the first switch.
        y -= 130;
    }
    // One column of switches, so left and right only ever change them.
    menu.reduceFlashingToggle = &Switch("ReduceFlashingToggle", card, "Reduce flashing", {-230, -590});
    menu.obstacleOutlineToggle = &Switch("ObstacleOutlineToggle", card, "Outline obstacles", {-230, -670});
    menu.ghostToggle = &Switch("GhostToggle", card, "Ghost of best run", {-230, -750});
    menu.fullscreenToggle = &Switch("FullscreenToggle", card, "Fullscreen", {-230, -830});

    auto& reset = CreateBigButton("ControlsResetButton", card, "RESET KEYS", ButtonColour::Orange, "icon_retry", {420, 130});
    // The button covers 80 to 500 right of the centre, clear of the switches, which end at 5.
    Place(reset.gameObject(), {0.5f, 0}, {290, 90});
    menu.resetButton = &reset;

    panel.SetActive(false);
    return menu;
}
