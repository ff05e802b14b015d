#include "game/ui/imenu_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "game/ui/imenu.hpp"

IMenu* IMenuManager::CurrentMenu() const { return menuStack_.empty() ? mainMenu : menuStack_.back(); }

void IMenuManager::PushMenu(IMenu* menu, bool animate) {
    if (!menuStack_.empty() && menuStack_.back()) menuStack_.back()->Hide();
    menuStack_.push_back(menu);
    if (menu) menu->Show(animate);
}

void IMenuManager::OverlayMenu(IMenu* menu, bool animate) {
    menuStack_.push_back(menu);
    if (menu) menu->Show(animate);
}

void IMenuManager::StackMenu(IMenu* menu, bool andShow, bool animate) {
    menuStack_.push_back(menu);
    if (menu && andShow) menu->Show(animate);
}

void IMenuManager::PopMenu(bool showMenuUnderneath, bool animate) {
    if (menuStack_.empty()) {
        ClearToMainMenu(true);
        return;
    }
    IMenu* popped = menuStack_.back();
    menuStack_.pop_back();
    if (popped) popped->Hide();
    if (!showMenuUnderneath) return;
    if (!menuStack_.empty()) {
        if (menuStack_.back()) menuStack_.back()->Show(animate);
        return;
    }
    ClearToMainMenu(true);
}

void IMenuManager::HideTopMenu() {
    if (!menuStack_.empty() && menuStack_.back()) menuStack_.back()->Hide();
}

void IMenuManager::ClearToMainMenu(bool showMainMenu) {
    for (IMenu* menu : menuStack_) {
        if (menu && menu->IsPanelShowing()) menu->Hide();
    }
    menuStack_.clear();
    if (showMainMenu) {
        PushMenu(mainMenu, true);
    } else {
        menuStack_.push_back(mainMenu);
    }
}

void IMenuManager::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        if (IMenu* current = CurrentMenu()) current->OnBackButtonPressed();
    }
    if (!menuStack_.empty() && menuStack_.back()) menuStack_.back()->OnUpdate();
}

void IMenuManager::DisplayHUD() { PushMenu(menuHUD, true); }

void IMenuManager::DisplayLevelSummaryMenu(bool) {
    engine::Log::Info("DisplayDeathMenu");
    PushMenu(menuLevelSummary, true);
}

void IMenuManager::DisplayPauseMenu() { PushMenu(menuPause, true); }
void IMenuManager::DisplayStagesPreGame() { PushMenu(menuStagesPreGame, true); }

void IMenuManager::DisplayEndlessPreGameMenu(EnvironmentType, bool) { PushMenu(menuEndlessPreGame, true); }
