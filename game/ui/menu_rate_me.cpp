/*
 * Asks for a rating in two steps that share one yes and one no button. Show returns to the first
 * question, FirstStageYes swaps in the second, and SecondStageYes opens the store page and closes
 * the screen. At each step Rewire gives the yes button its new meaning. Hide records the request
 * as answered, so closing with no counts as much as saying yes.
 */
#include "game/ui/menu_rate_me.hpp"

#include "engine/platform/os.hpp"
#include "engine/ui/ui.hpp"
#include "game/progression/save_data.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_links.hpp"
#include "game/ui/menu_theme.hpp"

using namespace engine::ui;

// Only the close button is wired here, because its meaning never changes; yes and no are wired by
// Rewire.
void MenuRateMe::Start() {
    if (wired_) return;
    wired_ = true;
    if (closeButton) closeButton->onClick.Subscribe([this] { OnBackButtonPressed(); });
}

// Takes the step that yes should lead to, while no goes back in both steps. Without the Clear, the
// second yes would also run FirstStageYes again. Clear drops the click sound as well, so it is
// subscribed anew ahead of the action.
void MenuRateMe::Rewire(void (MenuRateMe::*yes)()) {
    // The yes and no buttons change meaning per step: clear, then wire again.
    if (noButton) {
        noButton->onClick.Clear();
        noButton->onClick.Subscribe([] { MenuTheme::PlayClick(); });
        noButton->onClick.Subscribe([this] { OnBackButtonPressed(); });
    }
    if (yesButton) {
        yesButton->onClick.Clear();
        yesButton->onClick.Subscribe([] { MenuTheme::PlayClick(); });
        yesButton->onClick.Subscribe([this, yes] { (this->*yes)(); });
    }
}

// Starts from the first question even when the screen was last closed on the second.
void MenuRateMe::Show(bool animate) {
    IMenu::Show(animate);
    if (firstStage) firstStage->SetActive(true);
    if (secondStage) secondStage->SetActive(false);
    Rewire(&MenuRateMe::FirstStageYes);
}

void MenuRateMe::FirstStageYes() {
    if (firstStage) firstStage->SetActive(false);
    if (secondStage) secondStage->SetActive(true);
    Rewire(&MenuRateMe::SecondStageYes);
}

void MenuRateMe::SecondStageYes() {
    const std::string& store = MenuLinks::Get().storeUrl;
    // An empty link never reaches OpenURL. In that case the flag is still set and the screen
    // closes without a message.
    const bool opened = !store.empty() && engine::OS::OpenURL(store);
    SaveData::HasRated.Set(true);
    OnBackButtonPressed();
    // Without a browser the player still gets the address to type in elsewhere.
    if (!opened && !store.empty()) {
        KWMsgBox::Show("No Browser", "No web browser could be opened here. To rate the game, visit:\n" + store);
    }
}

void MenuRateMe::Hide() {
    IMenu::Hide();
    SaveData::HasRated.Set(true);
}

MenuRateMe& MenuRateMe::Build(engine::GameObject& canvas) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuRateMe>("MenuRateMe", "RateMePanel", canvas, PanelKind::Dialog);
    auto& panel = *menu.Panel;
    auto& card = MenuTheme::CreatePanel("RateMeCard", panel, {1100, 700}).gameObject();
    auto& stars = CreateIcon("RateMeStars", card, "icon_star_full", {150, 150});
    Place(stars.gameObject(), {0.5f, 1}, {0, -30});

    // Both questions are placed on the same spot of the card, so only one may be active at a time;
    // Show and FirstStageYes see to that.
    auto question = [&](const char* name, const char* title, const char* text) -> engine::GameObject& {
        auto& stage = CreateElement(name, card, {1000, 280});
        Place(stage, {0.5f, 1}, {0, -170});
        auto& t = CreateTitle(std::string(name) + "Title", stage, title, 940);
        Place(t.gameObject(), {0.5f, 1}, {0, 0});
        auto& body = CreateText(std::string(name) + "Text", stage, {940, 160}, text);
        Place(body.gameObject(), {0.5f, 0}, {0, 0});
        return stage;
    };
    menu.firstStage = &question("RateMeFirstStage", "ENJOYING THE GAME?",
                                "Is Nanu's sweet-chasing making your day a little better?");
    menu.secondStage = &question("RateMeSecondStage", "RATE US!",
                                 "Would you give us a rating on the store? It really helps!");

    // At 400 wide and 220 either side of the centre, the two buttons leave a gap of 40.
    menu.yesButton = &CreateBigButton("RateMeYesButton", card, "YES", ButtonColour::Green, "icon_check", {400, 140});
    Place(menu.yesButton->gameObject(), {0.5f, 0}, {-220, 50});
    menu.noButton = &CreateBigButton("RateMeNoButton", card, "NOT NOW", ButtonColour::Red, "", {400, 140});
    Place(menu.noButton->gameObject(), {0.5f, 0}, {220, 50});
    menu.closeButton = &CreateRoundButton("RateMeCloseButton", card, "icon_close", 130);
    Place(menu.closeButton->gameObject(), {1, 1}, {30, 30});
    panel.SetActive(false);
    return menu;
}
