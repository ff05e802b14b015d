#pragma once
// The stack of open screens and every navigation between them.
#include <vector>

#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"

class IMenu;

class IMenuManager : public engine::Behaviour<IMenuManager> {
public:
    static IMenuManager* Instance() { return instance_; }

    // The screens, set when the scene is built (none may be missing in the game;
    // tests build managers with only some of them).
    IMenu* mainMenu = nullptr;
    IMenu* menuHUD = nullptr;
    IMenu* menuLevelSummary = nullptr;
    IMenu* menuPause = nullptr;
    IMenu* menuEndlessPreGame = nullptr;
    IMenu* menuStagesPreGame = nullptr;

    const std::vector<IMenu*>& MenuStack() const { return menuStack_; }

    void PushMenu(IMenu* menu, bool animate);
    void OverlayMenu(IMenu* menu, bool animate);
    void StackMenu(IMenu* menu, bool andShow, bool animate);
    void PopMenu(bool showMenuUnderneath, bool animate);
    void HideTopMenu();
    void ClearToMainMenu(bool showMainMenu);
    void OnUpdate();

    void DisplayMainMenu() { ClearToMainMenu(true); }
    void DisplayHUD();
    void DisplayLevelSummaryMenu(bool stagesForceFail);
    void DisplayPauseMenu();
    void DisplayStagesPreGame();
    void DisplayEndlessPreGameMenu(EnvironmentType environmentType, bool canBackButton);

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    IMenu* CurrentMenu() const;
    static inline IMenuManager* instance_ = nullptr;
    std::vector<IMenu*> menuStack_;
};
