/*
 * Creates the progress screens for a menu manager and holds the helpers they share. The helpers
 * turn game records into sprite names, captions and widget states, preferring names set in the
 * data and falling back to built-in ones. Star panels, companion rows and progress bars are built
 * once and filled later, so the structs returned by the builders carry the widget pointers from
 * one step to the other. Current choices come from TempData and are resolved through
 * CharacterData, which may be absent.
 */
#include "game/ui/progress_screens.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/stage.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_char_pet_level.hpp"
#include "game/ui/menu_character_select.hpp"
#include "game/ui/menu_endless_pre_game.hpp"
#include "game/ui/menu_goals.hpp"
#include "game/ui/menu_level_summary.hpp"
#include "game/ui/menu_missions.hpp"
#include "game/ui/menu_sprites.hpp"
#include "game/ui/menu_stage_select.hpp"
#include "game/ui/menu_stages_pre_game.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/screen_parts.hpp"

using namespace engine::ui;

void BuildProgressScreens(engine::Scene& scene, IMenuManager& menus) {
    // The summary screen's real type marks a manager that is already filled. A null field, or some
    // other kind of menu in it, lets the build go ahead.
    if (dynamic_cast<MenuLevelSummary*>(menus.menuLevelSummary)) return;
    // The menus' area keeps the screens clear of the banner; a scene without it
    // (a small test scene) gets a canvas of its own.
    engine::GameObject* area = engine::GameObject::Find("MenusArea");
    // The search goes by name, so BuildMenus has to run first if both sets of screens are to share
    // its area.
    if (!area) area = &MenuTheme::CreateScreenRoot("ProgressArea", CreateCanvas("ProgressCanvas", 10, &scene));
    menus.menuCharacterSelect = &MenuCharacterSelect::Build(*area);
    menus.menuStageSelect = &MenuStageSelect::Build(*area);
    menus.menuStagesPreGame = &MenuStagesPreGame::Build(*area);
    menus.menuEndlessPreGame = &MenuEndlessPreGame::Build(*area);
    menus.menuLevelSummary = &MenuLevelSummary::Build(*area);
    // Overlays come last so they draw over the lobbies they are laid on.
    menus.menuGoals = &MenuGoals::Build(*area);
    menus.menuMissions = &MenuMissions::Build(*area);
    menus.menuCharacterPetLevel = &MenuCharPetLevel::Build(*area);
}

namespace ProgressScreens {

namespace {
std::string Or(const std::string& set, const char* fallback) { return set.empty() ? fallback : set; }
// City is the only environment tested, here and for pets; every other value gets the Cranky Nanu
// or cat artwork.
bool IsWonder(const CharacterRecord& c) { return c.environmentType == EnvironmentType::City; }
bool IsRobot(const PetRecord& p) { return p.environmentType == EnvironmentType::City; }
}  // namespace

std::string PortraitOf(const CharacterRecord& c) {
    return Or(c.menuImage, IsWonder(c) ? "portrait_wonder_nanu" : "portrait_cranky_nanu");
}
std::string PortraitOf(const PetRecord& p) {
    return Or(p.menuImage, IsRobot(p) ? "portrait_duzo_raz" : "portrait_cranky_cat");
}
std::string TokenOf(const CharacterRecord& c) {
    return Or(c.tokenImage, IsWonder(c) ? "token_wonder_nanu" : "token_cranky_nanu");
}
std::string TokenOf(const PetRecord& p) { return Or(p.tokenImage, IsRobot(p) ? "token_duzo_raz" : "token_black_cat"); }

std::string CardOf(const CharacterRecord& c) {
    // A card image set on the record wins over its rarity. Rarities other than Rare and Epic get
    // the common card.
    if (!c.menuCardImage.empty()) return c.menuCardImage;
    switch (c.rarity) {
        case CharacterRarity::Rare: return "card_rare";
        case CharacterRarity::Epic: return "card_epic";
        default: return "card_common";
    }
}

std::string RewardSprite(RewardType reward) {
    if (auto* objectives = ObjectivesManager::Instance) {
        auto it = objectives->rewardSprites.find(reward);
        // An entry that exists but is empty counts as not set and falls through to the built-in
        // names below.
        if (it != objectives->rewardSprites.end() && !it->second.empty()) return it->second;
    }
    switch (reward) {
        case RewardType::Coins: return "silver_coin";
        case RewardType::CrankyNanuToken: return "token_cranky_nanu";
        case RewardType::BlackCatToken: return "token_black_cat";
        case RewardType::WonderNanuToken: return "token_wonder_nanu";
        case RewardType::DuzoRazToken: return "token_duzo_raz";
        case RewardType::BasicChest: return "chest_basic";
        case RewardType::SmallChest: return "chest_small";
        case RewardType::GreatChest: return "chest_great";
    }
    // Reached when the value matches none of the cases, so the caller still gets a usable sprite
    // name.
    return "silver_coin";
}

std::string MedalSprite(const std::string& fromObjectives, Medals fallback) {
    if (!fromObjectives.empty()) return fromObjectives;
    const int i = static_cast<int>(fallback);
    // Medals come four to a rank, so the value divided by 4 picks the name: 5 gives index 1,
    // bronze, and 15 gives index 3, gold. Values from 16 up must leave here, because the table
    // ends at index 3. The value must not be negative.
    if (i >= 16) return "medal_diamond";
    static const char* ranks[] = {"medal_iron", "medal_bronze", "medal_silver", "medal_gold"};
    return ranks[i / 4];
}

std::vector<std::string> MedalTagSprites() {
    if (ObjectivesManager::Instance && !ObjectivesManager::Instance->medalSpriteList.empty()) {
        return ObjectivesManager::Instance->medalSpriteList;
    }
    std::vector<std::string> list;
    // The empty first argument forces the fallback name. Each position in the list must equal its
    // Medals value, since the tags address pictures by index; this relies on the values running
    // from 0 without gaps.
    for (int i = 0; i < EnumCount<Medals>(); ++i) list.push_back(MedalSprite("", static_cast<Medals>(i)));
    return list;
}

std::string StarLine(bool won, int threshold) {
    return std::string(won ? "<sprite index=1>" : "<sprite index=0>") + " Complete with " + FormatN0(threshold) +
           " points";
}

StarPanel BuildStarPanel(engine::GameObject& card, const std::string& prefix, StarPanelLayout layout) {
    using namespace MenuTheme;
    StarPanel stars;
    stars.leftStarImage = &CreateIcon(prefix + "LeftStar", card, "icon_star_empty", {110, 110});
    Place(stars.leftStarImage->gameObject(), {0.5f, 1}, {-layout.starsApart, layout.starsTop});
    stars.centerStarImage = &CreateIcon(prefix + "CentreStar", card, "icon_star_empty", {140, 140});
    Place(stars.centerStarImage->gameObject(), {0.5f, 1}, {0, layout.starsTop + 15});
    stars.rightStarImage = &CreateIcon(prefix + "RightStar", card, "icon_star_empty", {110, 110});
    Place(stars.rightStarImage->gameObject(), {0.5f, 1}, {layout.starsApart, layout.starsTop});
    // These point at the struct's own fields, so the loop fills the panel directly. With linesTop
    // at -300 the lines land at -300, -350 and -400.
    Label** lines[] = {&stars.starGoalOneText, &stars.starGoalTwoText, &stars.starGoalThreeText};
    const char* names[] = {"StarOne", "StarTwo", "StarThree"};
    for (int i = 0; i < 3; ++i) {
        *lines[i] = &CreatePlacedText(prefix + names[i], card, {800, 46}, kSmallSize, {0.5f, 1},
                                      {0, layout.linesTop - 50.0f * static_cast<float>(i)});
    }
    return stars;
}

void FillStarPanel(const Stage& stage, const StarPanel& panel) {
    const int s = stage.StarsCollected();
    // Scenes without a MenuSprites object still get stars through the literal names.
    const MenuSprites* sprites = MenuSprites::Instance;
    const std::string gold = sprites ? sprites->goldStarSprite : "icon_star_full";
    const std::string empty = sprites ? sprites->emptyStarSprite : "icon_star_empty";
    // Stars light by count, not by position: with two collected, the centre and left ones are gold
    // and the right one is empty, while the first two threshold lines carry the gold tag.
    ScreenParts::SetSprite(panel.centerStarImage, s >= 1 ? gold : empty);
    ScreenParts::SetSprite(panel.leftStarImage, s >= 2 ? gold : empty);
    ScreenParts::SetSprite(panel.rightStarImage, s >= 3 ? gold : empty);
    // The lines' inline stars: index 0 empty, 1 gold.
    const int thresholds[] = {stage.starOneScore, stage.starTwoScore, stage.starThreeScore};
    Label* lines[] = {panel.starGoalOneText, panel.starGoalTwoText, panel.starGoalThreeText};
    for (int i = 0; i < 3; ++i) {
        if (!lines[i]) continue;
        // BuildStarPanel gives the labels no sprite list, so it is set here for the tags that
        // StarLine writes. Swapping the two entries would show won lines as empty.
        lines[i]->spriteList = {empty, gold};
        lines[i]->SetText(StarLine(s >= i + 1, thresholds[i]));
    }
}

std::string LevelText(int level) { return "Level " + std::to_string(level); }
std::string Progress(int value, int total) { return std::to_string(value) + "/" + std::to_string(total); }

// Null means either that the records are not loaded or that the lookup found nothing, so callers
// must test the result.
CharacterRecord* CurrentHeroine() {
    return CharacterData::Instance ? CharacterData::Instance->FindCharacter(TempData::currentCharacter) : nullptr;
}
PetRecord* CurrentPet() { return CharacterData::Instance ? CharacterData::Instance->FindPet(TempData::currentPet) : nullptr; }

IMenuManager* Menus() {
    IMenuManager* menus = IMenuManager::Instance();
    // Each call without a manager logs again and returns null, which callers have to check before
    // using it.
    if (!menus) engine::Log::Warning("ProgressScreens:: no menu manager in this scene");
    return menus;
}

Slider& CreateProgressBar(const std::string& name, engine::GameObject& parent, float width, float height) {
    Slider& bar = CreateSlider(name, parent, {width, height});
    // This blocks the player's input only; SetBar still moves the fill from code.
    bar.interactable = false;
    if (auto* handle = bar.gameObject().transform().Find("Handle Slide Area")) handle->gameObject().SetActive(false);
    return bar;
}

CompanionRow BuildCompanionRow(engine::GameObject& panel, const std::string& prefix, const std::string& buttonName,
                               const std::string& arrowName, float cardLeft, float petLeft) {
    using namespace MenuTheme;
    CompanionRow row;
    // The last three parameters are references into the row, so one lambda can fill either the
    // character's fields or the pet's.
    auto levelButton = [&](const std::string& who, float centreX, float top, engine::ui::Label*& level,
                           engine::ui::Button*& button, engine::GameObject*& arrow) {
        button = &CreateBigButton(prefix + who + buttonName, panel, "", ButtonColour::Blue, "", {300, 120});
        // Horizontally the left edge is placed, hence minus half of the 300 width. Vertically the
        // centre is placed: 80 below the feet line, less half of the 120 height, leaves a gap of
        // 20.
        Place(button->gameObject(), {0, 0.5f}, {centreX - 150, top - 80});
        // The caption is passed empty but its label is still needed, so CreateBigButton must go on
        // making a child called Label.
        level = button->gameObject().transform().Find("Label")->gameObject().GetComponent<engine::ui::Label>();
        // As a child of the button, the arrow moves and disappears with it; the offset lets it
        // stick out 20 past the top right corner.
        arrow = &CreateIcon(prefix + who + arrowName, button->gameObject(), "decal_arrow", {60, 60}).gameObject();
        Place(*arrow, {1, 1}, {20, 20});
    };
    constexpr float kCardY = 70;           // card centre above the middle of the screen
    // This comes to -224, and 294 is half the card's height. If the card is resized this must
    // follow, or the buttons and the pet no longer line up with its bottom edge.
    constexpr float kFeet = kCardY - 294;  // card bottom, relative to the middle
    auto& heroCard = CreatePortraitCard(prefix + "CharacterCard", panel, "portrait_cranky_nanu", "CRANKY NANU");
    Place(heroCard, {0, 0.5f}, {cardLeft, kCardY});
    row.characterImage = CardPortrait(heroCard);
    row.characterNameText = CardCaption(heroCard);
    levelButton("Character", cardLeft + 210, kFeet, row.characterLevelText, row.characterButton, row.characterArrow);
    row.petImage = &CreateIcon(prefix + "PetPortrait", panel, "portrait_cranky_cat", {300, 300});
    // The picture is 300 tall and placed by its centre, so adding 150 puts its lower edge on the
    // feet line at -224, level with the card.
    Place(row.petImage->gameObject(), {0, 0.5f}, {petLeft, kFeet + 150});
    levelButton("Pet", petLeft + 150, kFeet, row.petLevelText, row.petButton, row.petArrow);
    return row;
}

void SetBar(Slider* bar, int value, int maximum) {
    if (!bar) return;
    bar->minValue = 0;
    // A maximum of zero or less becomes 1, so the range never collapses: 0 of 0 shows as an empty
    // bar.
    bar->maxValue = static_cast<float>(maximum > 0 ? maximum : 1);
    // The range is written first, so the value never meets an old maximum. Setting it without
    // notifying keeps change listeners from taking a refresh for player input.
    bar->SetValueWithoutNotify(static_cast<float>(value));
}

}  // namespace ProgressScreens
