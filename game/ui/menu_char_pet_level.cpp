/*
 * Shows one character or pet as a card and sells its next level for coins and tokens. Show
 * prepares the buttons and calls Refresh, which picks the character or pet and fills the card
 * through the shared FillCommon. A purchase goes through Buy, which checks both prices, pays,
 * raises the level and logs it; the card is then filled again from the changed record. Free coins
 * come from a rewarded advert, and freeCoinsTaken_ limits them to one payment.
 */
#include "game/ui/menu_char_pet_level.hpp"

#include <algorithm>

#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_advert_screens.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/screen_parts.hpp"
#include "game/ui/widgets/coin_balance_text.hpp"
#include "game/ui/widgets/level_up_flourish.hpp"

using namespace engine::ui;
using ScreenParts::OnClick;
using namespace ProgressScreens;

namespace {
using ScreenParts::SetText;
void Shown(Button* b, bool shown) {
    if (b) b->gameObject().SetActive(shown);
}
// Both flags are needed: developer mode alone does not bring up the arrows.
bool DevArrows() { return TempData::isDevMode && TempData::devModeShowProgressionArrows; }
std::string WithoutBlanks(std::string s) {
    // remove shifts the kept characters forward and erase cuts off the leftover tail: "Cranky
    // Nanu" becomes "CrankyNanu". Other white space stays.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}
// The two overloads let the templates below write Tokens(r) for either record. The last argument
// tells a pet's tokens from a character's. The result is a reference to the stored balance, so it
// can be paid from as well as read.
SaveData::KWSaveInt& Tokens(const CharacterRecord& c) {
    return PlayerInventory::GetTokensFromEnvironment(c.environmentType, false);
}
SaveData::KWSaveInt& Tokens(const PetRecord& p) { return PlayerInventory::GetTokensFromEnvironment(p.environmentType, true); }
}  // namespace

template <typename Record>
bool MenuCharPetLevel::CanUpgrade(const Record& record) {
    // All three must hold: enough coins, enough tokens and a level below the last. Having exactly
    // the token price is enough.
    return PlayerInventory::CanAffordCoins(record.CoinUpgradeCost()) &&
           Tokens(record).Get() >= record.TokenUpgradeCost() && record.Level() < record.maxLevel;
}
// The template's body is in this source file, so callers elsewhere link against these two
// instantiations. Another record type would need a line of its own.
template bool MenuCharPetLevel::CanUpgrade<CharacterRecord>(const CharacterRecord&);
template bool MenuCharPetLevel::CanUpgrade<PetRecord>(const PetRecord&);

// Builds the message from what is lacking; an amount of zero or less is left out.
// ShortfallText(250, 1) begins "You need 250 more coins and 1 more token for this."
std::string MenuCharPetLevel::ShortfallText(long long coinsShort, long long tokensShort) {
    auto amount = [](long long n, const char* one, const char* many) {
        return FormatN0(n) + " more " + (n == 1 ? one : many);
    };
    const std::string coins = coinsShort > 0 ? amount(coinsShort, "coin", "coins") : std::string();
    const std::string tokens = tokensShort > 0 ? amount(tokensShort, "token", "tokens") : std::string();
    // Nothing is lacking by these numbers, so the general text is used.
    if (coins.empty() && tokens.empty()) return PlayerInventory::kCantAffordText;
    // With only coins short the advice mentions runs; as soon as tokens are short, the advice is
    // about tokens instead.
    if (tokens.empty()) return "You need " + coins + " for this. Play runs, complete missions and goals to get more!";
    const std::string need = coins.empty() ? tokens : coins + " and " + tokens;
    return "You need " + need + " for this. Tokens come from missions and goals: complete them to get more!";
}

void MenuCharPetLevel::Start() {
    // Subscribing twice would make one press buy two levels.
    if (wired_) return;
    wired_ = true;
    OnClick(buyButton, [this] { BuyButtonOnClick(); });
    OnClick(closeButton, [this] { OnBackButtonPressed(); });
    OnClick(extraCoinsButton, [this] { ExtraCoinsOnClick(); });
    OnClick(devPlusLevelButton, [this] { DevPlusButtonOnClick(); });
    OnClick(devMinusLevelButton, [this] { DevMinusButtonOnClick(); });
}

void MenuCharPetLevel::Show(bool animate) {
    if (IMenuManager::Instance()) SetShown(characterToShow_, petToShow_);
    IMenu::Show(animate);
    // This comes before Refresh, which hides the arrow that has no level left to go to. In the
    // other order the plus arrow would be back at the last level.
    Shown(devPlusLevelButton, DevArrows());
    Shown(devMinusLevelButton, DevArrows());
    UpdateCoinsDisplay();
    // The panel follows whether an advert is ready and the button follows whether the coins were
    // taken; the offer is visible when both allow it. Readiness is read here, at opening, and not
    // followed while the card is open.
    if (extraCoinsPanel) extraCoinsPanel->SetActive(KWAdverts::IsRewardedReady());
    // The offer pays once: hidden by its reward, it does not come back at the next opening.
    Shown(extraCoinsButton, !freeCoinsTaken_);
    Refresh();
}

void MenuCharPetLevel::Refresh() {
    // A character wins if both are set, so a pet is shown only when character is null. isPet is
    // set to match, because the buy and developer buttons choose their record by it. With neither
    // set the card keeps its old contents.
    if (character) {
        isPet = false;
        SetupCharacter();
    } else if (pet) {
        isPet = true;
        SetUpPet();
    }
}

void MenuCharPetLevel::UpdateCoinsDisplay() { SetText(currentCoinsText, FormatN0(PlayerInventory::coins.Get())); }

namespace {
template <typename Record>
void FillCommon(MenuCharPetLevel& card, const Record& r, const std::string& portrait, const std::string& token) {
    // Outside developer mode the arrows are left as Show set them, switched off.
    if (DevArrows()) {
        // Plus disappears at the last level and minus at level 1, the same limits the two button
        // handlers keep.
        Shown(card.devPlusLevelButton, r.Level() != r.maxLevel);
        Shown(card.devMinusLevelButton, r.Level() > 1);
    }
    SetText(card.nameText, r.name);
    SetText(card.abilityLevelText, LevelText(r.Level()));
    SetText(card.characterLevelText, LevelText(r.Level()));
    const int tokens = Tokens(r).Get();
    SetBar(card.tokensSlider, tokens, r.TokenUpgradeCost());
    SetText(card.tokenSliderText, TokenProgress(tokens, r));
    SetText(card.abilityDesc, r.FormattedAbilityDescription());
    const bool maxed = r.Level() >= r.maxLevel;
    SetText(card.coinCostText, maxed ? std::string("MAX") : FormatN0(r.CoinUpgradeCost()));
    // "MAX" is no price: no coin before it.
    if (card.coinCostText) {
        // Set both ways, not just hidden, because the same card may show a record below its last
        // level next.
        if (auto* coin = MenuTheme::CoinIconOf(*card.coinCostText)) coin->SetActive(!maxed);
    }
    if (card.characterPetImage) card.characterPetImage->sprite = portrait;
    if (card.tokenImage) card.tokenImage->sprite = token;
}
std::string RarityCard(CharacterRarity rarity) {
    // A sprite set in the character data comes first. A missing or empty entry falls back to the
    // built-in names, where a rarity other than epic or rare gets the common card.
    if (CharacterData::Instance) {
        auto it = CharacterData::Instance->characterCardSprites.find(rarity);
        if (it != CharacterData::Instance->characterCardSprites.end() && !it->second.empty()) return it->second;
    }
    return rarity == CharacterRarity::Epic ? "card_epic" : rarity == CharacterRarity::Rare ? "card_rare" : "card_common";
}
}  // namespace

void MenuCharPetLevel::SetupCharacter() {
    // The callers check the pointer first; here it must not be null.
    const CharacterRecord& c = *character;
    if (healthPanel) healthPanel->SetActive(true);
    SetText(healthText, std::to_string(c.TotalHealth()));
    FillCommon(*this, c, PortraitOf(c), TokenOf(c));
    if (characterCardImage) characterCardImage->sprite = RarityCard(c.rarity);
}

void MenuCharPetLevel::SetUpPet() {
    const PetRecord& p = *pet;
    // Pets show no health. The row is switched off explicitly because a character may have been on
    // this card before.
    if (healthPanel) healthPanel->SetActive(false);
    FillCommon(*this, p, PortraitOf(p), TokenOf(p));
    if (characterCardImage) characterCardImage->sprite = RarityCard(p.rarity);
}

namespace {
template <typename Record>
bool Buy(Record& r, const char* event) {
    if (!MenuCharPetLevel::CanUpgrade(r)) {
        // Each shortfall stops at zero, so a surplus of one currency is not reported. With a price
        // of 500 coins and 10 tokens, and 320 and 14 held, it gives 180 and 0, and the message
        // asks for coins alone.
        const long long coinsShort = std::max<long long>(0, r.CoinUpgradeCost() - PlayerInventory::coins.Get());
        const long long tokensShort = std::max<long long>(0, r.TokenUpgradeCost() - Tokens(r).Get());
        // At the last level the prices are spent: the standard text.
        const bool maxed = r.Level() >= r.maxLevel;
        KWMsgBox::Show(PlayerInventory::kCantAffordTitle,
                       maxed ? std::string(PlayerInventory::kCantAffordText) : MenuCharPetLevel::ShortfallText(coinsShort, tokensShort));
        return false;
    }
    // The prices are looked up again from the record here, so the level must rise after both
    // payments; raised first, it would charge the following level's price.
    PlayerInventory::Add(PlayerInventory::coins, -static_cast<long long>(r.CoinUpgradeCost()));
    PlayerInventory::Add(Tokens(r), -static_cast<long long>(r.TokenUpgradeCost()));
    r.SetLevel(r.Level() + 1);
    // The logged level is the new one: an upgrade from 3 to 4 reports 4.
    KWAnalytics::LogEvent(event, {{"Name", WithoutBlanks(r.name)}, {"Level", std::to_string(r.Level())}});
    return true;
}
}  // namespace

void MenuCharPetLevel::BuyButtonOnClick() {
    // Both prices are read before either is spent: the level moves the prices on.
    bool bought = false;
    if (isPet && pet) {
        bought = Buy(*pet, "PetUpgrade");
        // Filling the card again brings in the new level, the next price and the reduced token
        // count. A refused purchase changes none of these.
        if (bought) SetUpPet();
    } else if (character) {
        bought = Buy(*character, "CharacterUpgrade");
        if (bought) SetupCharacter();
    }
    UpdateCoinsDisplay();
    // The flourish plays for a completed upgrade, not for a refused one.
    if (bought && flourish) flourish->Play();
}

void MenuCharPetLevel::ExtraCoinsOnClick() {
    // The reward callback holds this menu's pointer, so the menu must still exist when the advert
    // ends.
    KWAdverts::ShowRewarded(
        [this] {
            // The flag is set before the coins are added, so a second reward, from an advert
            // started before the button was hidden, pays nothing.
            if (freeCoinsTaken_) return;
            freeCoinsTaken_ = true;
            PlayerInventory::Add(PlayerInventory::coins, kFreeCoins);
            Shown(extraCoinsButton, false);
            UpdateCoinsDisplay();
        },
        [] { KWAdvertScreens::TellRewardedNotPaid(); });
}

// Changes the level without payment or an analytics event. At the last level the record stays as
// it is, and Refresh redraws the card either way.
void MenuCharPetLevel::DevPlusButtonOnClick() {
    if (isPet && pet) {
        if (pet->Level() < pet->maxLevel) pet->SetLevel(pet->Level() + 1);
    } else if (character && character->Level() < character->maxLevel) {
        character->SetLevel(character->Level() + 1);
    }
    Refresh();
}

void MenuCharPetLevel::DevMinusButtonOnClick() {
    if (isPet && pet) {
        // Level 1 is the lowest this button can reach.
        if (pet->Level() > 1) pet->SetLevel(pet->Level() - 1);
    } else if (character && character->Level() > 1) {
        character->SetLevel(character->Level() - 1);
    }
    Refresh();
}

MenuCharPetLevel& MenuCharPetLevel::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuCharPetLevel>("MenuCharPetLevel", "CharPetLevelPanel", area, PanelKind::Dialog);
    auto& panel = *menu.Panel;
    auto& card = CreatePanel("CharPetLevelCard", panel, {1400, 860}).gameObject();
    // This sprite and the portrait and token pictures below are starting values; filling the card
    // replaces them with the shown record's own.
    menu.characterCardImage = &CreateIcon("CharPetLevelRarityCard", card, "card_common", {360, 504});
    Place(menu.characterCardImage->gameObject(), {0, 0.5f}, {50, 40});
    menu.characterPetImage =
        &CreateCardWindow(menu.characterCardImage->gameObject(), {360, 504}, "portrait_cranky_nanu");
    menu.characterLevelText = &CreatePlacedText("CharPetLevelLevel", card, {360, 60}, kHeadingSize, {0, 0}, {50, 100});
    // Rays around the card picture, "LEVEL UP!" rising from its lower half.
    menu.flourish = &LevelUpFlourish::Build(card, *menu.characterLevelText, {230, 40}, 760, {230, -150});

    menu.nameText = &CreateTitle("CharPetLevelName", card, "", 800);
    Place(menu.nameText->gameObject(), {1, 1}, {-100, -40});
    // The icon and the number share this holder, so the whole row can be switched off for pets.
    menu.healthPanel = &CreateElement("CharPetLevelHealth", card, {800, 60});
    Place(*menu.healthPanel, {1, 1}, {-100, -140});
    Place(CreateIcon("CharPetLevelHealthIcon", *menu.healthPanel, "icon_energy", {56, 56}).gameObject(), {0, 0.5f},
          {0, 0});
    menu.healthText = &CreatePlacedText("CharPetLevelHealthText", *menu.healthPanel, {700, 56}, kBodySize, {1, 0.5f}, {0, 0});
    menu.abilityLevelText = &CreatePlacedText("CharPetLevelAbilityLevel", card, {800, 56}, kBodySize, {1, 1}, {-100, -210});
    menu.abilityDesc = &CreatePlacedText("CharPetLevelAbility", card, {800, 150}, kSmallSize, {1, 1}, {-100, -270});
    menu.tokenImage = &CreateIcon("CharPetLevelToken", card, "token_cranky_nanu", {80, 80});
    Place(menu.tokenImage->gameObject(), {1, 1}, {-820, -450});
    menu.tokensSlider = &CreateProgressBar("CharPetLevelTokenSlider", card, 680, 50);
    Place(menu.tokensSlider->gameObject(), {1, 1}, {-100, -460});
    menu.tokenSliderText = &CreatePlacedText("CharPetLevelTokenText", card, {680, 50}, kBodySize, {1, 1}, {-100, -520});
    menu.buyButton = &CreateBigButton("CharPetLevelBuyButton", card, "UPGRADE", ButtonColour::Green, "icon_coin",
                                      {420, 140});
    // Upgrade on the right with its price above it; the free-coins advert beside it on the left.
    Place(menu.buyButton->gameObject(), {1, 0}, {-60, 60});
    // As wide as the upgrade button and with the same right offset, so the price is centred over
    // it.
    auto& cost = CreateElement("CharPetLevelCoinCostHolder", card, {420, 60});
    Place(cost, {1, 0}, {-60, 210});
    menu.coinCostText = &CreateCoinAmount("CharPetLevelCoinCost", cost, 60, kHeadingSize, {0.5f, 0.5f}, {0, 0}, kInk, 360);
    // The holder and the button inside it are separate because Show switches them for different
    // reasons.
    menu.extraCoinsPanel = &CreateElement("CharPetLevelExtraCoins", card, {420, 140});
    Place(*menu.extraCoinsPanel, {0, 0}, {460, 60});
    // The caption is a fixed text and the payment uses kFreeCoins, so the two have to be changed
    // together.
    menu.extraCoinsButton = &CreateBigButton("CharPetLevelExtraCoinsButton", *menu.extraCoinsPanel, "+5,000",
                                             ButtonColour::Orange, "icon_video", {360, 140});
    menu.devPlusLevelButton = &CreateRoundButton("CharPetLevelDevPlusButton", card, "icon_jump_arrow", 100);
    Place(menu.devPlusLevelButton->gameObject(), {0, 1}, {420, -30});
    menu.devMinusLevelButton = &CreateRoundButton("CharPetLevelDevMinusButton", card, "icon_slide_arrow", 100);
    Place(menu.devMinusLevelButton->gameObject(), {0, 1}, {300, -30});
    menu.closeButton = &CreateRoundButton("CharPetLevelCloseButton", card, "icon_close", 120);
    Place(menu.closeButton->gameObject(), {1, 1}, {30, 30});
    auto& coins = CreatePanel("CharPetLevelCoins", panel, {360, 110}, true).gameObject();
    Place(coins, {0.5f, 1}, {0, -20});
    Place(CreateIcon("CharPetLevelCoinIcon", coins, "icon_coin", {70, 70}).gameObject(), {0, 0.5f}, {20, 0});
    menu.currentCoinsText = &CreatePlacedText("CharPetLevelTotalCoins", coins, {240, 70}, kHeadingSize, {1, 0.5f}, {-20, 0}, kWhite);
    // Shows the stored balance whenever it is in view, whatever changed it.
    menu.currentCoinsText->gameObject().AddComponent<CoinBalanceText>();
    // The screen starts hidden, with empty texts that are filled in when it is shown.
    panel.SetActive(false);
    return menu;
}
