/*
 * Fills the mission list and scrolls it to the mission in progress. Build makes a single row that
 * serves both as the first row and as the template; InitialisePanels reuses the rows it finds and
 * clones more when the list is longer. Show first settles which list to display, then fills the
 * rows, and scrolls last, because the scroll finds its row by the name the filling gave it. Which
 * row is current comes from the heroine's record, and whether a row is done comes from the mission
 * itself.
 */
#include "game/ui/menu_missions.hpp"

#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/mission.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/screen_parts.hpp"

using namespace engine::ui;

// Puts the goal into the wording for the type: CollectSweets with 50 gives "Collect 50 Sweets". A
// type without a case gives an empty text.
std::string MissionPanel::SetMissionText(MissionType type, int goal) {
    const char* pattern = nullptr;
    switch (type) {
        case MissionType::CollectSweets: pattern = "Collect {0} Sweets"; break;
        case MissionType::CollectGummyBears: pattern = "Collect {0} Gummy Bears"; break;
        case MissionType::CollectSmallBlueCheesecakeGummies: pattern = "Collect {0} Blue Cakes"; break;
        case MissionType::CollectSmallOrangeCheesecakeGummies: pattern = "Collect {0} Orange Cakes"; break;
        case MissionType::CollectGiantGummies: pattern = "Collect {0} Giant Sweets"; break;
        case MissionType::CollectSilverCoins: pattern = "Collect {0} Silver Coins"; break;
        case MissionType::CollectGoldCoins: pattern = "Collect {0} Gold Coins"; break;
        case MissionType::CollectGiantCoins: pattern = "Collect {0} Giant Coins"; break;
        case MissionType::CollectPowerups: pattern = "Collect {0} Powerups"; break;
        case MissionType::CollectHealthPowerups: pattern = "Collect {0} Health Powerups"; break;
        case MissionType::DoubleJumps: pattern = "Perform {0} Double Jumps"; break;
        case MissionType::DestroyObstacles: pattern = "Destroy {0} Obstacles"; break;
    }
    if (!pattern) return {};
    std::string text = pattern;
    // Each pattern must hold "{0}": without it find returns npos and replace throws
    // std::out_of_range. The 3 is the length of the placeholder.
    text.replace(text.find("{0}"), 3, std::to_string(goal));
    return text;
}

// Finds the parts by the names Build gives them, so renaming a child there means renaming it here
// too; a name not found leaves its pointer as it was. A clone has to run this before SetUp, so
// that it writes to its own children and not to the template's.
void MissionPanel::Bind() {
    auto child = [this](const char* name) -> engine::GameObject* {
        auto* t = gameObject().transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    backgroundImage = gameObject().GetComponent<Image>();
    if (auto* o = child("Text")) missionText = o->GetComponent<Label>();
    if (auto* o = child("RewardAmount")) rewardAmountText = o->GetComponent<Label>();
    if (auto* o = child("Reward")) rewardImage = o->GetComponent<Image>();
    completedOverlay = child("Completed");
    currentMissionBar = child("CurrentBar");
}

// Sets only the wording and the prize. The row's state comes from SetComplete, SetNormal or
// SetCurrent, and InitialisePanels calls exactly one of them afterwards.
void MissionPanel::SetUp(const Mission& mission) {
    ScreenParts::SetText(missionText, SetMissionText(mission.type, mission.goal));
    ScreenParts::SetText(rewardAmountText, FormatN0(mission.rewardAmount));
    ScreenParts::SetSprite(rewardImage, ProgressScreens::RewardSprite(mission.rewardType));
}

void MissionPanel::SetComplete() { ScreenParts::MarkRow(completedOverlay, true, currentMissionBar, false); }

// Takes the row's index from zero: row 0 gets evenColour, row 1 oddColour. The tick and the bar
// are switched off explicitly because a reused row may still show them from an earlier list.
void MissionPanel::SetNormal(int oddEven) {
    if (backgroundImage) backgroundImage->color = (oddEven % 2) ? oddColour : evenColour;
    ScreenParts::MarkRow(completedOverlay, false, currentMissionBar, false);
}

void MissionPanel::SetCurrent() {
    if (backgroundImage) backgroundImage->color = currentColour;
    ScreenParts::MarkRow(completedOverlay, false, currentMissionBar, true);
}

void MenuMissions::Start() {
    if (wired_) return;
    wired_ = true;
    ScreenParts::OnClick(closeButton, [this] { OnBackButtonPressed(); });
}

void MenuMissions::Show(bool animate) {
    // A list given through ShowMissions wins over one given through SetMissions. Only the pointer
    // is kept, so the vector must outlive its use by this screen.
    if (IMenuManager::Instance() && missionsToShow_) currentMissionsArray = missionsToShow_;
    InitialisePanels();
    IMenu::Show(animate);
    ScrollToCurrentMission();
    const CharacterRecord* c = ProgressScreens::CurrentHeroine();
    const int count = currentMissionsArray ? static_cast<int>(currentMissionsArray->size()) : 0;
    // CurrentMission() counts from zero, hence the + 1: with 20 missions, index 4 is shown as 5,
    // and once all are claimed the counter shows 20.
    if (missionCounter && c) {
        // Past the last claim the counter stays on the table's end.
        const int shown = c->AllMissionsClaimed() ? count : c->CurrentMission() + 1;
        missionCounter->SetText("Mission (" + ProgressScreens::Progress(shown, count) + ")");
    }
}

void MenuMissions::InitialisePanels() {
    if (!scrollViewContent || !initialPanel) return;
    auto& list = scrollViewContent->transform();
    // Everything is hidden first, so rows left over from a longer list stay out of sight: after 12
    // missions, a list of 9 leaves three rows hidden.
    for (auto* child : list.children()) child->gameObject().SetActive(false);
    if (!currentMissionsArray) return;
    const CharacterRecord* c = ProgressScreens::CurrentHeroine();
    // -1 equals no row index, so no row is marked current when there is no heroine or all her
    // missions are claimed.
    const int current = c && !c->AllMissionsClaimed() ? c->CurrentMission() : -1;
    // Rows are reused between shows: keep them apart from any other child by their component.
    std::vector<MissionPanel*> rows;
    // The rows are gathered before the loop below reorders the children, so moving a row to the
    // front does not change which row is taken next.
    for (auto* child : list.children()) {
        if (auto* row = child->gameObject().GetComponent<MissionPanel>()) rows.push_back(row);
    }
    for (size_t i = 0; i < currentMissionsArray->size(); ++i) {
        MissionPanel* row = i < rows.size() ? rows[i] : nullptr;
        if (!row) {
            auto& clone = engine::GameObject::Instantiate(*initialPanel, &list);
            row = clone.GetComponent<MissionPanel>();
            row->Bind();
            rows.push_back(row);
        }
        // ScrollToCurrentMission searches for this name, so both must keep the same prefix and the
        // count from one.
        row->gameObject().SetName("MissionRow" + std::to_string(i + 1));
        row->gameObject().SetActive(true);
        const Mission& mission = (*currentMissionsArray)[i];
        row->SetUp(mission);
        // Completion is tested before the current index, so a mission that is done but not yet
        // claimed shows its tick and not the current bar.
        if (mission.isComplete.Get()) {
            row->SetComplete();
        } else if (static_cast<int>(i) == current) {
            row->SetCurrent();
        } else {
            row->SetNormal(static_cast<int>(i));
        }
        // Each row goes in front of those before it: three missions end up as 3, 2, 1 from the
        // top, with the first at the bottom.
        row->gameObject().transform().SetSiblingIndex(0);
    }
}

namespace {
// Scrolls the row to the middle of the view where the list allows, so the missions
// done lie below it and the ones ahead above.
void CentreInView(ScrollView& view, RectTransform& row) {
    // The rectangles and the scroll position are read after this call, so the correction below
    // starts from where it left the row.
    view.ScrollToShow(row);
    RectTransform* port = view.viewport();
    RectTransform* content = view.content();
    if (!port || !content) return;
    const engine::Rect p = port->CanvasRect(), r = row.CanvasRect(), c = content->CanvasRect();
    const float range = c.h - p.h;  // canvas units the content can travel
    // A list no taller than the view has nowhere to travel, and a range of zero would be divided
    // by below.
    if (range <= 0) return;
    const float below = (p.y + p.h / 2) - (r.y + r.h / 2);  // > 0: the row sits under the middle
    // Position 1 is the top of the list, so moving down means subtracting. With a view 730 high
    // and content 1930 high the range is 1200; a row 300 under the middle lowers the position by
    // 300 / 1200 = 0.25.
    view.SetVerticalNormalizedPosition(view.verticalNormalizedPosition() - below / range);
}
}  // namespace

void MenuMissions::ScrollToCurrentMission() {
    if (!scrollView || !scrollViewContent) return;
    // Rows shown this frame have no place in the list until it lays them out.
    ApplyLayoutTree(*scrollViewContent);
    // Ends any movement still under way, which could otherwise carry the list away from the
    // position set next.
    scrollView->StopMovement();
    // The top is also the resting place for the early returns below, such as when every mission is
    // claimed.
    scrollView->SetVerticalNormalizedPosition(1);
    const CharacterRecord* c = ProgressScreens::CurrentHeroine();
    if (!c || c->AllMissionsClaimed() || !currentMissionsArray) return;
    const int current = c->CurrentMission();
    if (current < 0 || current >= static_cast<int>(currentMissionsArray->size())) return;
    // The list runs last mission first, so the current one starts near the bottom.
    for (auto* child : scrollViewContent->transform().children()) {
        engine::GameObject& row = child->gameObject();
        // The name alone is not enough, as hidden rows keep old names. After 12 missions the
        // children run 12 to 1; a list of 9 then renames the first nine to 1 to 9 and leaves
        // hidden rows still called 3, 2 and 1.
        if (row.activeSelf() && row.name() == "MissionRow" + std::to_string(current + 1)) {
            CentreInView(*scrollView, RectOf(row));
            return;
        }
    }
}

MenuMissions& MenuMissions::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuMissions>("MenuMissions", "MissionsPanel", area, PanelKind::Dialog);
    auto& panel = *menu.Panel;
    const DialogCard dialog = CreateDialogCard("Missions", panel, {1300, 920}, "MissionsCounter", "", 800, -25, 120);
    auto& card = *dialog.card;
    menu.missionCounter = dialog.title;
    menu.closeButton = dialog.closeButton;
    auto& view = CreateScrollView("MissionsList", card, {1160, 730}, true, false);
    Place(view.gameObject(), {0.5f, 0}, {0, 40});
    menu.scrollView = &view;
    auto& content = ContentOf(view);
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    // The rows sit in the middle of the view, their rims clear of its edges.
    layout.paddingLeft = 30;
    layout.paddingRight = 30;
    layout.paddingTop = 10;
    layout.paddingBottom = 10;
    menu.scrollViewContent = &content;

    // 1100 is the view's 1160 less the padding of 30 on each side. Across the row the text runs
    // from 116 to 796, the prize icon from 800 to 880 and the amount from 890 to 1070.
    auto& row = CreatePanel("MissionRow1", content, {1100, 120});
    // The text starts after the completed tick's place and ends before the prize.
    auto& text = CreateText("Text", row.gameObject(), {680, 90}, "", kBodySize, kInk, engine::TextAlign::Left);
    Place(text.gameObject(), {0, 0.5f}, {kTextLeft, 0});
    auto& reward = CreateIcon("Reward", row.gameObject(), "silver_coin", {80, 80});
    Place(reward.gameObject(), {1, 0.5f}, {-220, 0});
    auto& amount = CreateText("RewardAmount", row.gameObject(), {180, 70}, "", kBodySize);
    Place(amount.gameObject(), {1, 0.5f}, {-30, 0});
    // The tick lies inside the row, clear of the row art's rim.
    auto& done = CreateIcon("Completed", row.gameObject(), "icon_check", {kTickSize, kTickSize});
    Place(done.gameObject(), {0, 0.5f}, {kTickLeft, 0});
    auto& bar = CreateImage("CurrentBar", row.gameObject(), {14, 120}, "");
    bar.color = kGold;
    Place(bar.gameObject(), {0, 0.5f}, {0, 0});
    auto& first = row.gameObject().AddComponent<MissionPanel>();
    // Has to follow the creation of the children, since it looks them up by name.
    first.Bind();
    menu.initialPanel = &row.gameObject();
    panel.SetActive(false);
    return menu;
}
