/*
 * Fills and wires two heroine entries whose widgets serve two modes. Show takes the mode from the
 * menu manager, then writes both entries either from the stage lists or from the endless goals,
 * through one of two update methods that turn on their own widgets and hide the other mode's. A
 * press goes through Pick, which opens the endless lobby directly, or first leaves heroine, pet,
 * environment and stage list in shared state and then opens the stage menu. Build has to come
 * before Start, because Start subscribes only to buttons that exist.
 */
#include "game/ui/menu_character_select.hpp"

#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"

using namespace engine::ui;
using namespace ProgressScreens;

// Endless mode. The entry may last have been filled for stages, so the shared widgets are put back
// before the completed case is looked at. A completed entry ends with bar, medal and stage counts
// all hidden and ignores value, maximum and medalSprite, yet its button still takes a press.
void MenuCharacterSelect::CharacterLevelButton::UpdateMedalAndSlider(int value, int maximum,
                                                                     const std::string& medalSprite, bool completed) {
    if (progressSlider) progressSlider->gameObject().SetActive(true);
    if (levelsHolder) levelsHolder->SetActive(false);
    if (selectButton) selectButton->interactable = true;
    if (completed) {
        if (progressSlider) progressSlider->gameObject().SetActive(false);
        if (medalImage) medalImage->gameObject().SetActive(false);
        return;
    }
    if (medalImage) {
        medalImage->gameObject().SetActive(true);
        medalImage->sprite = medalSprite;
    }
    SetBar(progressSlider, value, maximum);
}

// Stages mode, the counterpart of UpdateMedalAndSlider: it hides bar and medal and turns
// levelsHolder, the parent of both texts, back on. The counts are shown as given, so the caller
// must take all four from the same stage list.
void MenuCharacterSelect::CharacterLevelButton::UpdateLevelData(int passed, int total, int stars, int starTotal) {
    if (selectButton) selectButton->interactable = true;
    if (progressSlider) progressSlider->gameObject().SetActive(false);
    if (medalImage) medalImage->gameObject().SetActive(false);
    if (levelsHolder) levelsHolder->SetActive(true);
    if (levelsCompletedText) levelsCompletedText->SetText(Progress(passed, total));
    if (starsText) starsText->SetText(Progress(stars, starTotal));
}

void MenuCharacterSelect::CharacterLevelButton::SetComingSoon() {
    if (selectButton) selectButton->interactable = false;
    if (progressSlider) progressSlider->gameObject().SetActive(false);
    if (levelsHolder) levelsHolder->SetActive(false);
}

void MenuCharacterSelect::Start() {
    // Start may run again without harm; a second subscription would make one press run Pick twice.
    if (wired_) return;
    wired_ = true;
    if (playNanuButton.selectButton) playNanuButton.selectButton->onClick.Subscribe([this] { PlayNanuOnClick(); });
    if (playWonderNanuButton.selectButton) {
        playWonderNanuButton.selectButton->onClick.Subscribe([this] { PlaySuperNanuOnClick(); });
    }
    if (backButton) backButton->onClick.Subscribe([] {
        if (auto* m = Menus()) m->DisplayMainMenu();
    });
}

void MenuCharacterSelect::Show(bool animate) {
    // The mode must be known before the entries are filled. Without a manager isStages keeps its
    // last value, which starts as true.
    if (auto* menus = IMenuManager::Instance()) isStages = menus->characterSelectIsStages;
    IMenu::Show(animate);
    if (!isStages) {
        UpdateProgressSliders();
        return;
    }
    auto summary = [](CharacterLevelButton& entry, const std::vector<Stage>& stages) {
        int passed = 0, stars = 0;
        for (const Stage& s : stages) {
            // A stage counts as passed from its first star. Stages with 3, 0 and 1 stars give 2
            // passed of 3 and 4 stars of 9.
            passed += s.StarsCollected() > 0 ? 1 : 0;
            stars += s.StarsCollected();
        }
        const int n = static_cast<int>(stages.size());
        entry.UpdateLevelData(passed, n, stars, 3 * n);
    };
    summary(playNanuButton, LevelObjectiveData::NanuStages());
    summary(playWonderNanuButton, LevelObjectiveData::WonderNanuStages());
}

void MenuCharacterSelect::UpdateProgressSliders() {
    auto* data = CharacterData::Instance;
    auto* objectives = ObjectivesManager::Instance;
    if (!data) return;
    auto update = [objectives](CharacterLevelButton& entry, const CharacterRecord& c, const std::vector<Goal>& goals) {
        const int index = c.CurrentGoal();
        // The index is bounded as well, so a goal list that is empty or shorter than the record
        // expects shows as completed instead of being read past its end. The values passed with
        // the final true are ignored.
        if (c.CompletedGoals() || index < 0 || index >= static_cast<int>(goals.size())) {
            entry.UpdateMedalAndSlider(0, 1, MedalSprite("", Medals::Diamond), true);
            return;
        }
        const Goal& goal = goals[static_cast<size_t>(index)];
        const std::string medal = objectives ? objectives->GetCurrentMedalSprite(&goal) : std::string();
        // One step under the goal's own medal, held at 0 so the lowest one does not cast -1: medal
        // value 3 gives 2, while 1 and 0 both give 0.
        const Medals below = static_cast<Medals>(std::max(0, static_cast<int>(goal.medal) - 1));
        entry.UpdateMedalAndSlider(c.EndlessTopScore(), goal.objective, MedalSprite(medal, below), false);
    };
    update(playNanuButton, data->baseNanu, LevelObjectiveData::NanuGoals());
    update(playWonderNanuButton, data->wonderNanu, LevelObjectiveData::WonderNanuGoals());
}

void MenuCharacterSelect::Pick(EnvironmentType environment) {
    auto* menus = Menus();
    auto* data = CharacterData::Instance;
    if (!menus || !data) return;
    if (!isStages) {
        menus->DisplayEndlessPreGameMenu(environment, true);
        return;
    }
    const bool city = environment == EnvironmentType::City;
    // TempData gets the addresses of CharacterData's own records, not copies. An environment other
    // than City gets baseNanu and blackCat.
    TempData::currentCharacter = city ? &data->wonderNanu : &data->baseNanu;
    TempData::currentPet = city ? &data->dummy : &data->blackCat;
    TempData::currentEnvironment = environment;
    // This has to stay a reference: its address is handed on below, and a local copy would be gone
    // once Pick returns.
    auto& stages = LevelObjectiveData::StagesFor(environment);
    if (ObjectivesManager::Instance) ObjectivesManager::Instance->currentStageArray = &stages;
    menus->DisplayStageSelectMenu(&stages);
}

void MenuCharacterSelect::PlayNanuOnClick() { Pick(EnvironmentType::Park); }
void MenuCharacterSelect::PlaySuperNanuOnClick() { Pick(EnvironmentType::City); }

MenuCharacterSelect& MenuCharacterSelect::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuCharacterSelect>("MenuCharacterSelect", "CharacterSelectPanel", area, PanelKind::FullScreen);
    auto& panel = *menu.Panel;
    // Its own world behind it, not the run left standing (after a summary's MAP, a run's exit).
    CreateBackdrop("CharacterSelectBackground", panel, "background_park");
    auto& title = CreateTitle("CharacterSelectTitle", panel, "CHOOSE YOUR HEROINE", 1200, true);
    Place(title.gameObject(), {0.5f, 1}, {0, -40});

    auto entry = [&](const char* prefix, const char* portrait, const char* caption, float x,
                     CharacterLevelButton& out) {
        auto& card = CreatePortraitCard(std::string(prefix) + "Card", panel, portrait, caption);
        Place(card, {0.5f, 0.5f}, {x, 60});
        // The card's picture takes the press.
        auto& face = card.transform().Find("Card")->gameObject();
        if (auto* picture = face.GetComponent<Image>()) picture->raycastTarget = true;
        out.selectButton = &face.AddComponent<Button>();
        // Renamed only after Find has looked it up as "Card". The prefix gives both heroines'
        // buttons names of their own, such as CrankyNanuSelectButton.
        face.SetName(std::string(prefix) + "SelectButton");
        auto& info = CreatePanel(std::string(prefix) + "Info", panel, {460, 190}, true).gameObject();
        Place(info, {0.5f, 0.5f}, {x, -360});
        out.progressSlider = &CreateProgressBar(std::string(prefix) + "MedalSlider", info, 300);
        // In the 460 wide panel the bar covers 140 to 440 from the left and the medal 15 to 125,
        // so they do not touch.
        Place(out.progressSlider->gameObject(), {1, 0.5f}, {-20, 0});
        out.medalImage = &CreateIcon(std::string(prefix) + "Medal", info, "medal_iron", {110, 110});
        Place(out.medalImage->gameObject(), {0, 0.5f}, {15, 0});
        // The holder lies over the bar and medal in the same panel, which is why the update
        // methods show one set at a time.
        out.levelsHolder = &CreateElement(std::string(prefix) + "Levels", info, {440, 170});
        auto& flag = CreateIcon(std::string(prefix) + "StagesIcon", *out.levelsHolder, "decal_finish_flag", {60, 60});
        Place(flag.gameObject(), {0, 1}, {20, -15});
        out.levelsCompletedText = &CreateText(std::string(prefix) + "StagesText", *out.levelsHolder, {300, 70}, "",
                                              kHeadingSize, kWhite);
        Place(out.levelsCompletedText->gameObject(), {1, 1}, {-20, -10});
        auto& star = CreateIcon(std::string(prefix) + "StarsIcon", *out.levelsHolder, "icon_star_full", {60, 60});
        Place(star.gameObject(), {0, 0}, {20, 15});
        out.starsText = &CreateText(std::string(prefix) + "StarsText", *out.levelsHolder, {300, 70}, "",
                                    kHeadingSize, kWhite);
        Place(out.starsText->gameObject(), {1, 0}, {-20, 10});
    };
    entry("CrankyNanu", "portrait_cranky_nanu", "CRANKY NANU", -300, menu.playNanuButton);
    entry("WonderNanu", "portrait_wonder_nanu", "WONDER NANU", 300, menu.playWonderNanuButton);
    menu.backButton = &CreateRoundButton("CharacterSelectBackButton", panel, "icon_back");
    Place(menu.backButton->gameObject(), {0, 1}, {40, -40});
    panel.SetActive(false);
    return menu;
}
