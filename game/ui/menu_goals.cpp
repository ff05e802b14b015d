/*
 * Fills a fixed set of rows from the heroine's goal list, works out whether a goal's prize is
 * paid, waiting, being played for or still ahead, and pays it when its button is pressed. Show
 * takes the list handed over earlier, SetUpMenu paints the rows and picks the first waiting prize,
 * and a routine then eases the list to it. A row's index is also the goal's index in the list and
 * the index into panelStates, so the three must stay in step. Hide stops the routine and undoes
 * the highlight. Build comes first, since the rest works on the rows it creates.
 */
#include "game/ui/menu_goals.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_sprites.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/screen_parts.hpp"

using namespace engine::ui;
using namespace ProgressScreens;

namespace {
// The literal names stand in while no MenuSprites instance exists, so the rows can be painted
// without one.
std::string Face(bool green) {
    if (MenuSprites::Instance) return green ? MenuSprites::Instance->greenButtonSprite : MenuSprites::Instance->greyButtonSprite;
    return green ? "button_green" : "button_grey";
}
// Shared by the setters that keep the button visible. Look and clickability are separate
// arguments: a grey button is still drawn but must not react. A row without a button is left as it
// is.
void Collect(MenuGoals::GoalPanel& p, bool shown, bool green, bool clickable) {
    if (!p.collectButton) return;
    p.collectButton->gameObject().SetActive(shown);
    if (auto* face = p.collectButton->gameObject().GetComponent<Image>()) face->sprite = Face(green);
    p.collectButton->interactable = clickable;
}
}  // namespace

// The button stays in view, grey and dead, so a goal still ahead shows where its prize will be
// collected.
void MenuGoals::GoalPanel::SetNormal() {
    Collect(*this, true, false, false);
    ScreenParts::MarkRow(collectedOverlay, false, currentGoalBanner, false);
}
void MenuGoals::GoalPanel::SetCurrent() {
    Collect(*this, true, false, false);
    ScreenParts::MarkRow(collectedOverlay, false, currentGoalBanner, true);
    // This overwrites the row's own colour, so SetUpMenu has to copy that colour into
    // currentPanelCachedColour before it calls here.
    if (background) background->color = kCurrentColour;
}
// The one state with a clickable button; CollectGoal still checks the goal itself before anything
// is paid.
void MenuGoals::GoalPanel::SetReadyToCollect() {
    Collect(*this, true, true, true);
    ScreenParts::MarkRow(collectedOverlay, false, currentGoalBanner, false);
}
// The button goes away altogether here, because the tick is placed over the same end of the row.
void MenuGoals::GoalPanel::SetCollected() {
    ScreenParts::SetShown(collectButton, false);
    ScreenParts::MarkRow(collectedOverlay, true, currentGoalBanner, false);
}

void MenuGoals::Start() {
    // A second Start would subscribe the close button again, and one press would then run the back
    // action twice.
    if (wired_) return;
    wired_ = true;
    ScreenParts::OnClick(closeButton, [this] { OnBackButtonPressed(); });
}

void MenuGoals::Show(bool animate) {
    // Without a menu manager, or with no list handed over, the list set through SetGoals stays in
    // use.
    if (IMenuManager::Instance() && goalsToShow_) charactersGoalsArray = goalsToShow_;
    // Has to run before the check of scrollTarget below, since it resets that value and finds the
    // new one.
    SetUpMenu();
    IMenu::Show(animate);
    if (scrollTarget >= 0) StartRoutine(SetContentPosition(scrollTarget));
}

void MenuGoals::Hide() {
    IMenu::Hide();
    // Ends an easing still under way, so it no longer moves the content of a closed screen.
    StopAllRoutines();
    // The pointer is kept after this, so a later Hide may write the same resting colour once more,
    // which changes nothing.
    if (currentPanel) {
        if (currentPanel->background) currentPanel->background->color = currentPanelCachedColour;
        if (currentPanel->currentGoalBanner) currentPanel->currentGoalBanner->SetActive(false);
    }
}

void MenuGoals::SetUpMenu() {
    // Reset ahead of the early return: with no heroine or no list, Show then finds -1 and starts
    // no easing.
    scrollTarget = -1;
    CharacterRecord* c = CurrentHeroine();
    auto* objectives = ObjectivesManager::Instance;
    if (!c || !charactersGoalsArray) return;
    auto& goals = *charactersGoalsArray;
    const int current = c->CurrentGoal();
    // Surplus goals get no row and are just logged; the loop below runs over the rows, so it never
    // reads past either list.
    if (goals.size() > goalPanels.size()) {
        engine::Log::Warning("MenuGoals:: " + std::to_string(goals.size()) + " goals but only " +
                             std::to_string(goalPanels.size()) + " panels");
    }
    // One state per row, hidden rows included; those keep Normal because the loop skips them.
    panelStates.assign(goalPanels.size(), PanelState::Normal);
    for (size_t i = 0; i < goalPanels.size(); ++i) {
        GoalPanel& p = goalPanels[i];
        if (p.root) p.root->SetActive(i < goals.size());
        if (i >= goals.size()) continue;
        // Must be a reference into the list: the current goal is recognised further down by its
        // address, and a copy would never match.
        const Goal& goal = goals[i];
        if (p.objectiveAmount) p.objectiveAmount->SetText(FormatN0(goal.objective));
        if (p.prizeAmount) p.prizeAmount->SetText(FormatN0(goal.prizeAmount));
        if (p.prizeImage) p.prizeImage->sprite = RewardSprite(goal.prizeType);
        if (p.medalImage) p.medalImage->sprite = MedalSprite("", goal.medal);
        // A panel highlighted at an earlier show goes back to its own colour first.
        if (p.background) p.background->color = (i % 2) ? engine::Color{0.93f, 0.90f, 0.84f, 1} : MenuTheme::kCream;
        if (p.currentGoalBanner) p.currentGoalBanner->SetActive(false);
        PanelState state = PanelState::Normal;
        // Goals before the current one have been reached, so the collected flag alone decides
        // between paid and waiting.
        if (static_cast<int>(i) < current) {
            state = goal.isCollected.Get() ? PanelState::Collected : PanelState::ReadyToCollect;
        } else if (objectives && &goal == objectives->currentGoal) {
            // A best score equal to the objective is enough. With an objective of 5000, a score of
            // 4999 gives Current and 5000 gives ReadyToCollect, even though the goal has not moved
            // on yet; CollectGoal catches that up.
            state = c->EndlessTopScore() >= goal.objective ? PanelState::ReadyToCollect : PanelState::Current;
        }
        // The test for a negative target keeps the first waiting row: if rows 2 and 5 both wait,
        // the list goes to row 2.
        if (state == PanelState::ReadyToCollect && scrollTarget < 0) scrollTarget = static_cast<int>(i);
        // Remembered before SetCurrent paints the highlight, so Hide can put the plain colour
        // back.
        if (state == PanelState::Current) {
            currentPanel = &p;
            currentPanelCachedColour = p.background ? p.background->color : engine::Color{1, 1, 1, 1};
        }
        switch (state) {
            case PanelState::Collected: p.SetCollected(); break;
            case PanelState::ReadyToCollect: p.SetReadyToCollect(); break;
            case PanelState::Current: p.SetCurrent(); break;
            case PanelState::Normal: p.SetNormal(); break;
        }
        panelStates[i] = state;
        // Handlers are added in the first pass that gets this far; adding them again at a later
        // show would make one press collect twice. The index is captured by value and looked up in
        // whichever list is shown at the time of the press.
        if (!hasSetUpButtonListeners && p.collectButton) {
            p.collectButton->onClick.Subscribe([this, i] { CollectGoal(static_cast<int>(i)); });
        }
    }
    hasSetUpButtonListeners = true;
    if (objectives && currentMedalImage) currentMedalImage->sprite = MedalSprite(objectives->GetCurrentMedalSprite(), Medals::Iron4);
    if (currentScoreText) currentScoreText->SetText(FormatN0(c->EndlessTopScore()));
    if (currentCharLevelText) currentCharLevelText->SetText("Lv " + std::to_string(c->Level()));
    if (const PetRecord* pet = CurrentPet()) {
        if (currentPetLevelText) currentPetLevelText->SetText("Lv " + std::to_string(pet->Level()));
        if (petImage) petImage->sprite = PortraitOf(*pet);
    }
}

// Runs from a row's button. The index is checked against the list as it is now, and a missing
// heroine or list makes the press do nothing.
void MenuGoals::CollectGoal(int index) {
    CharacterRecord* c = CurrentHeroine();
    auto* objectives = ObjectivesManager::Instance;
    if (!c || !charactersGoalsArray || index < 0 || index >= static_cast<int>(charactersGoalsArray->size())) return;
    auto& goals = *charactersGoalsArray;
    // The current goal reached by the best score moves on first, so that it can be paid.
    if (objectives && !ObjectivesManager::CanCollectGoalPrize(*c, goals, index) &&
        &goals[static_cast<size_t>(index)] == objectives->currentGoal) {
        objectives->CheckGoalCompletionAndAssignNewGoal(*c, goals, c->EndlessTopScore());
    }
    // This call decides whether the prize is paid. On false the row keeps its button and state.
    if (!ObjectivesManager::CollectGoalPrize(*c, goals, index)) return;
    // Repaints just the paid row instead of running SetUpMenu again, so the list keeps its scroll
    // position.
    if (index < static_cast<int>(goalPanels.size())) {
        goalPanels[static_cast<size_t>(index)].SetCollected();
        panelStates[static_cast<size_t>(index)] = PanelState::Collected;
    }
}

// Expects a target of zero or more, which Show makes sure of. The objects are looked up after the
// wait, not before it.
engine::Routine MenuGoals::SetContentPosition(int target) {
    co_await engine::WaitForSeconds{0.1f};
    if (!contentPanel || target >= static_cast<int>(goalPanels.size()) || !goalPanels[target].root) co_return;
    auto& content = RectOf(*contentPanel);
    const auto& row = RectOf(*goalPanels[static_cast<size_t>(target)].root);
    // Rows hang downwards from the content's top: bring the row's top edge to the view's.
    const float targetHeight = -row.anchoredPosition.y;
    float current = -content.anchoredPosition.y;
    const float duration = 0.5f;
    for (float timer = 0; timer < duration; timer += engine::Time::deltaTime()) {
        const float t = timer / duration;
        // Smoothstep weight applied to the distance still left, not to the whole way. At t = 0
        // nothing moves, at t = 0.5 the weight is 0.5 and 450 units left become 225, and near t =
        // 1 the weight is almost 1, which closes the rest without a final assignment.
        current = current + (targetHeight - current) * (t * t * (3 - 2 * t));
        content.anchoredPosition = {content.anchoredPosition.x, current};
        co_await engine::WaitForNextFrame{};
    }
}

// Creates the objects with empty texts and placeholder pictures; SetUpMenu puts in the real values
// at each show.
MenuGoals& MenuGoals::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuGoals>("MenuGoals", "GoalsPanel", area, PanelKind::Dialog);
    auto& panel = *menu.Panel;
    const DialogCard dialog = CreateDialogCard("Goals", panel, {1500, 920}, "GoalsTitle", "GOALS", 600, -25, 120);
    auto& card = *dialog.card;
    menu.closeButton = dialog.closeButton;
    // Further in than on the narrower cards: this wide card's corner nears the lobby's gear.
    Place(menu.closeButton->gameObject(), {1, 1}, {-40, 30});

    auto& side = CreatePanel("GoalsHeroine", card, {360, 700}, true).gameObject();
    // Side panel and list stay inside the card's rim.
    Place(side, {0, 0.5f}, {70, -40});
    menu.currentMedalImage = &CreateIcon("GoalsCurrentMedal", side, "medal_iron", {200, 200});
    Place(menu.currentMedalImage->gameObject(), {0.5f, 1}, {0, -30});
    menu.currentScoreText = &CreateText("GoalsTopScore", side, {320, 70}, "", kHeadingSize, kWhite);
    Place(menu.currentScoreText->gameObject(), {0.5f, 1}, {0, -250});
    menu.currentCharLevelText = &CreateText("GoalsCharacterLevel", side, {320, 60}, "", kBodySize, kWhite);
    Place(menu.currentCharLevelText->gameObject(), {0.5f, 1}, {0, -340});
    menu.petImage = &CreateIcon("GoalsPet", side, "portrait_cranky_cat", {180, 180});
    Place(menu.petImage->gameObject(), {0.5f, 0}, {0, 100});
    menu.currentPetLevelText = &CreateText("GoalsPetLevel", side, {320, 60}, "", kBodySize, kWhite);
    Place(menu.currentPetLevelText->gameObject(), {0.5f, 0}, {0, 30});

    auto& view = CreateScrollView("GoalsList", card, {960, 720}, true, false);
    Place(view.gameObject(), {1, 0}, {-70, 50});
    menu.scrollRectComponent = &view;
    auto& content = ContentOf(view);
    menu.contentPanel = &content;
    constexpr int kRows = 20;  // enough for the longest goal list
    constexpr float kRowHeight = 150;
    // Room for all 20 rows, 20 * 150 = 3000 units, however many of them a list fills.
    RectOf(content).sizeDelta = {0, kRows * kRowHeight};
    for (int i = 0; i < kRows; ++i) {
        const std::string n = "GoalRow" + std::to_string(i + 1);
        GoalPanel p;
        p.background = &CreatePanel(n, content, {930, kRowHeight - 14});
        // The background's own object is the row's root, so switching it off hides everything
        // placed in the row.
        p.root = &p.background->gameObject();
        auto& r = RectOf(*p.root);
        // Anchored and pivoted at the top centre, row i sits at -150 * i, so the third row is at
        // -300. SetContentPosition negates this very value to find its target; the 14 units taken
        // off the height are the gap between rows.
        r.SetAnchors({0.5f, 1}, {0.5f, 1});
        r.pivot = {0.5f, 1};
        r.anchoredPosition = {0, -i * kRowHeight};
        p.medalImage = &CreateIcon(n + "Medal", *p.root, "medal_iron", {110, 110});
        Place(p.medalImage->gameObject(), {0, 0.5f}, {15, 0});
        // Left to right: medal, objective, prize, amount, button; none overlap.
        p.objectiveAmount = &CreateText(n + "Objective", *p.root, {280, 60}, "", kHeadingSize);
        Place(p.objectiveAmount->gameObject(), {0, 0.5f}, {135, 0});
        p.prizeImage = &CreateIcon(n + "Prize", *p.root, "silver_coin", {90, 90});
        Place(p.prizeImage->gameObject(), {1, 0.5f}, {-420, 0});
        p.prizeAmount = &CreateText(n + "PrizeAmount", *p.root, {150, 60}, "", kBodySize);
        Place(p.prizeAmount->gameObject(), {1, 0.5f}, {-250, 0});
        p.collectButton = &CreateBigButton(n + "CollectButton", *p.root, "COLLECT", ButtonColour::Green, "", {220, 110});
        Place(p.collectButton->gameObject(), {1, 0.5f}, {-15, 0});
        p.collectedOverlay = &CreateIcon(n + "Collected", *p.root, "icon_check", {100, 100}).gameObject();
        Place(*p.collectedOverlay, {1, 0.5f}, {-75, 0});
        // Above the objective, clear of the button's caption.
        p.currentGoalBanner = &CreateText(n + "CurrentBanner", *p.root, {280, 36}, "CURRENT", 28, kWhite).gameObject();
        Place(*p.currentGoalBanner, {0, 1}, {135, -2});
        p.collectedOverlay->SetActive(false);
        p.currentGoalBanner->SetActive(false);
        // Copying the panel is fine, as it holds just pointers to scene objects. SetUpMenu later
        // keeps a pointer to an element of this vector, so no rows may be added once the menu is
        // in use.
        menu.goalPanels.push_back(p);
    }
    panel.SetActive(false);
    return menu;
}
