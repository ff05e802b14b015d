/*
 * Builds and drives the dialog that ends a failed tutorial run. Build creates the widgets and
 * keeps pointers to them in the menu, Start attaches the click handlers, and Show refreshes the
 * texts from TempData. Show also switches on the figure belonging to the run's environment and
 * Hide switches it off, so the two calls belong in pairs. The double-coins button leads through a
 * rewarded advert to a payment into the inventory.
 */
#include "game/ui/menu_tutorial_level_failed.hpp"

#include "engine/ui/ui.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/ui/kw_advert_screens.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_theme.hpp"

using namespace engine::ui;

void MenuTutorialLevelFailed::Start() {
    // A repeated Start would subscribe the handlers again, and one click would then ask for two
    // adverts.
    if (wired_) return;
    wired_ = true;
    if (retryButton) {
        retryButton->onClick.Subscribe([] {
            if (auto* game = IRunController::Current()) game->RestartGame();
        });
    }
    if (doubleCoinsButton) doubleCoinsButton->onClick.Subscribe([this] { DoubleCoinsOnClick(); });
}

void MenuTutorialLevelFailed::Show(bool animate) {
    IMenu::Show(animate);
    ShowPortrait(true);
    if (scoreText) scoreText->SetText(FormatN0(TempData::ScoreThisRun()));
    // Sprite index 0 is the first entry of this label's spriteList, which Build sets to the coin
    // icon.
    if (coinsText) coinsText->SetText("<sprite index=0> " + FormatN0(TempData::CoinsThisRun()));
    // A paid advert hides this button, so it has to be switched on again for the next failed run.
    if (doubleCoinsButton) doubleCoinsButton->gameObject().SetActive(true);
}

void MenuTutorialLevelFailed::Hide() {
    IMenu::Hide();
    ShowPortrait(false);
}

void MenuTutorialLevelFailed::ShowPortrait(bool show) {
    if (!CharacterData::Instance) return;
    // The figure is looked up afresh on both show and hide, so currentEnvironment must stay the
    // same while the dialog is open.
    auto& character = CharacterData::Instance->GetCharacterFromEnvironment(TempData::currentEnvironment);
    if (auto* figure = character.menuRenderObject.Get()) figure->SetActive(show);
}

void MenuTutorialLevelFailed::DoubleCoinsOnClick() {
    // The coins are read when the advert pays, not at the click, so TempData must still hold this
    // run's count by then. Hiding the button afterwards stops a second payment during the same
    // showing.
    KWAdverts::ShowRewarded(
        [this] {
            PlayerInventory::Add(PlayerInventory::coins, TempData::CoinsThisRun());
            if (doubleCoinsButton) doubleCoinsButton->gameObject().SetActive(false);
        },
        [] { KWAdvertScreens::TellRewardedNotPaid(); });
}

MenuTutorialLevelFailed& MenuTutorialLevelFailed::Build(engine::GameObject& canvas) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuTutorialLevelFailed>("MenuTutorialLevelFailed", "TutorialFailedPanel", canvas, PanelKind::Dialog);
    auto& panel = *menu.Panel;
    auto& card = MenuTheme::CreatePanel("TutorialFailedCard", panel, {1000, 880}).gameObject();
    auto& title = CreateTitle("TutorialFailedTitle", card, "SO CLOSE!", 800);
    Place(title.gameObject(), {0.5f, 1}, {0, -40});
    auto& scoreCaption = CreateText("TutorialFailedScoreCaption", card, {400, 70}, "Score", kBodySize, kMuted);
    Place(scoreCaption.gameObject(), {0.5f, 1}, {0, -170});
    auto& score = CreateText("TutorialFailedScore", card, {800, 110}, "0", kTitleSize);
    score.bold = true;
    Place(score.gameObject(), {0.5f, 1}, {0, -230});
    auto& coins = CreateText("TutorialFailedCoins", card, {800, 90}, "", kHeadingSize);
    coins.spriteList = {"icon_coin"};
    coins.bold = true;
    Place(coins.gameObject(), {0.5f, 1}, {0, -350});
    menu.scoreText = &score;
    menu.coinsText = &coins;
    menu.doubleCoinsButton =
        &CreateBigButton("DoubleCoinsButton", card, "DOUBLE COINS", ButtonColour::Orange, "icon_video", {560, 140});
    Place(menu.doubleCoinsButton->gameObject(), {0.5f, 0}, {0, 200});
    menu.retryButton = &CreateBigButton("RetryButton", card, "RETRY", ButtonColour::Green, "icon_retry", {560, 140});
    // Both buttons are placed from the card's bottom edge: this one covers 45 to 185, and the one
    // above starts at 200.
    Place(menu.retryButton->gameObject(), {0.5f, 0}, {0, 45});
    panel.SetActive(false);
    return menu;
}
