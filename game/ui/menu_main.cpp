/*
 * Builds the main menu and keeps it in step with the player's progress. Build creates the widgets
 * and stores their pointers, Start hooks up the buttons once, and Show refreshes what may have
 * changed since the last visit: the endless lock, the coin text and the character figure. Both
 * mode buttons write TempData::CurrentGameMode before they ask the menu manager for character
 * select, so the mode is already set when that screen opens.
 */
#include "game/ui/menu_main.hpp"

#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_sprites.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/widgets/coin_balance_text.hpp"

using namespace engine::ui;

// Without CharacterData the mode counts as locked. The stage is counted from zero: CurrentStage()
// 3 is still locked, while 4, which the locked text calls stage 5, opens it.
bool MenuMain::IsEndlessUnlocked() {
    return CharacterData::Instance && CharacterData::Instance->baseNanu.CurrentStage() >= kEndlessUnlockStage;
}

void MenuMain::Start() {
    // A repeated Start must not subscribe again, or one tap would run its handler twice. The lock
    // is still refreshed on each Start, as that call lies outside the guard.
    if (!wired_) {
        wired_ = true;
        if (stagesButton) {
            stagesButton->onClick.Subscribe([] {
                TempData::CurrentGameMode = GameMode::Stages;
                if (auto* m = IMenuManager::Instance()) m->DisplayCharacterSelect(true);
            });
        }
        if (endlessButton) {
            // Locked, a tap on the button says what opens it rather than nothing.
            endlessButton->onLockedClick.Subscribe([] {
                // This event is separate from onClick, so the handler plays the click sound
                // itself.
                MenuTheme::PlayClick();
                KWMsgBox::Show(kEndlessLockedTitle, kEndlessLockedText);
            });
            endlessButton->onClick.Subscribe([] {
                TempData::CurrentGameMode = GameMode::Endless;
                if (auto* m = IMenuManager::Instance()) m->DisplayCharacterSelect(false);
            });
        }
        if (settingsButton) {
            settingsButton->onClick.Subscribe([] {
                if (auto* m = IMenuManager::Instance()) m->DisplaySettingsMenu();
            });
        }
    }
    UpdateEndlessButton();
}

// Reads the lock once and derives the button's state, colour and icon from that one answer, so the
// three cannot disagree.
void MenuMain::UpdateEndlessButton() {
    bool open = IsEndlessUnlocked();
    if (endlessButton) {
        endlessButton->interactable = open;
        MenuTheme::SetButtonColour(*endlessButton, open ? MenuTheme::ButtonColour::Orange
                                                        : MenuTheme::ButtonColour::Grey);
    }
    if (endlessButtonIcon) {
        // Without the sprite table the open button falls back to the icon name Build gave it.
        endlessButtonIcon->sprite = open ? (MenuSprites::Instance ? MenuSprites::Instance->lightningIcon
                                                                  : std::string("icon_energy"))
                                         : std::string("icon_lock");
    }
}

void MenuMain::Show(bool animate) {
    IMenu::Show(animate);
    UpdateEndlessButton();
    if (coinsText) coinsText->SetText(FormatN0(PlayerInventory::coins.Get()));
    ShowPortrait(true);
}

void MenuMain::Hide() {
    IMenu::Hide();
    ShowPortrait(false);
}

// The figure belongs to CharacterData and not to this menu, so Show and Hide have to switch it
// themselves. It is baseNanu's figure whichever heroine is chosen; with no figure nothing happens.
void MenuMain::ShowPortrait(bool show) {
    if (!CharacterData::Instance) return;
    if (auto* figure = CharacterData::Instance->baseNanu.menuRenderObject.Get()) figure->SetActive(show);
}

MenuMain& MenuMain::Build(engine::GameObject& canvas) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuMain>("MenuMain", "MainMenuPanel", canvas, PanelKind::FullScreen);
    auto& panel = *menu.Panel;
    menu.showBanner = true;
    // Its own backdrop: behind it the world may hold a run just left, frozen.
    CreateBackdrop("MainMenuBackground", panel, "background_park");

    auto& logo = CreateIcon("Logo", panel, "logo", {900, 352});
    // Place takes a point of the parent as fractions, then an offset with y pointing up: here 66%
    // across and 30 below the top edge.
    Place(logo.gameObject(), {0.66f, 1}, {0, -30});

    auto& card = CreatePortraitCard("MainMenuCard", panel, "portrait_cranky_nanu", "CRANKY NANU");
    Place(card, {0, 0.5f}, {190, -40});

    auto& stages = CreateBigButton("StagesButton", panel, "STAGES", ButtonColour::Green, "icon_play", {620, 170});
    Place(stages.gameObject(), {0.66f, 0.5f}, {0, 0});
    auto& endless = CreateBigButton("EndlessButton", panel, "ENDLESS", ButtonColour::Orange, "icon_energy",
                                    {620, 170});
    Place(endless.gameObject(), {0.66f, 0.5f}, {0, -200});
    menu.stagesButton = &stages;
    menu.endlessButton = &endless;
    // Kept because UpdateEndlessButton swaps this picture between lock and lightning.
    menu.endlessButtonIcon = IconOf(endless);

    auto& settings = CreateRoundButton("SettingsButton", panel, "icon_settings");
    Place(settings.gameObject(), {1, 1}, {-40, -40});
    menu.settingsButton = &settings;

    // Coin balance, top left.
    auto& pill = MenuTheme::CreatePanel("CoinsPill", panel, {380, 120}, true);
    Place(pill.gameObject(), {0, 1}, {40, -50});
    pill.raycastTarget = false;
    auto& coin = CreateIcon("CoinsIcon", pill.gameObject(), "icon_coin", {84, 84});
    Place(coin.gameObject(), {0, 0.5f}, {20, 0});
    // In the 380 wide pill the coin ends at 20 + 84 = 104 and this text starts at 380 - 20 - 250 =
    // 110, so a larger coin or text would make them touch.
    auto& coins = CreateText("CoinsText", pill.gameObject(), {250, 80}, "0", kHeadingSize, kCream,
                             engine::TextAlign::Center);
    Place(coins.gameObject(), {1, 0.5f}, {-20, 0});
    coins.bold = true;
    coins.wrap = false;
    menu.coinsText = &coins;
    // Shows the stored balance whenever it is in view, whatever changed it.
    menu.coinsText->gameObject().AddComponent<CoinBalanceText>();

    panel.SetActive(false);
    return menu;
}
