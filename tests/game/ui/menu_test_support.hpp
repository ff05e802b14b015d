#pragma once
// A 1280 x 720 headless app with a menu manager, screens that count their shows
// and hides, and the message box; a driver calls the manager every frame as the
// run controller does.
#include <memory>
#include <string>

#include "../../engine/ui/ui_test_fixture.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_main.hpp"

namespace menu_testing {

class CountingMenu : public engine::ui::UiBehaviour<CountingMenu, IMenu> {
public:
    int shows = 0, hides = 0, backs = 0;
    // When false, a back press is still counted but IMenu's own handling is skipped, which lets a
    // test hold a screen against the back key.
    bool popOnBack = true;
    void Show(bool animate) override {
        ++shows;
        // The base call keeps the real behaviour, so a counted screen still shows and hides like
        // any other.
        IMenu::Show(animate);
    }
    void Hide() override {
        ++hides;
        IMenu::Hide();
    }
    void OnBackButtonPressed() override {
        ++backs;
        if (popOnBack) IMenu::OnBackButtonPressed();
    }
};

// Calls the manager's per-frame step, standing in for the run controller.
class ManagerDriver : public engine::Behaviour<ManagerDriver> {
public:
    IMenuManager* manager = nullptr;
    void Update() override {
        if (manager) manager->OnUpdate();
    }
};

class MenuTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = engine::SceneManager::Instance().ActiveScene();
        auto& managerObject = scene->CreateObject("IMenuManager");
        manager = &managerObject.AddComponent<IMenuManager>();
        auto& mainHolder = engine::ui::CreateElement("MenuMain", *canvas);
        main = &mainHolder.AddComponent<MenuMain>();
        main->Panel = &engine::ui::CreateElement("MainMenuPanel", mainHolder);
        main->Panel->SetActive(false);
        manager->mainMenu = main;
        manager->menuHUD = Screen("HUD");
        manager->menuPause = Screen("Pause");
        manager->menuStageSelect = Screen("StageSelect");
        manager->menuCharacterSelect = Screen("CharacterSelect");
        manager->menuGoals = Screen("Goals");
        manager->menuMissions = Screen("Missions");
        box = &KWMsgBox::Build(*scene);
        scene->CreateObject("ManagerDriver").AddComponent<ManagerDriver>().manager = manager;
        Step();
    }
    // The panel is a child of the holder. It starts inactive while the holder, which carries the
    // menu component, is left as created.
    CountingMenu* Screen(const std::string& name) {
        auto& holder = engine::ui::CreateElement(name, *canvas);
        auto& menu = holder.AddComponent<CountingMenu>();
        menu.Panel = &engine::ui::CreateElement(name + "Panel", holder);
        menu.Panel->SetActive(false);
        return &menu;
    }
    // The cast is unchecked: pass only menus made by Screen. The main menu is a MenuMain and must
    // not go through here.
    CountingMenu& Counting(IMenu* menu) { return *static_cast<CountingMenu*>(menu); }
    void PressBack() { driver->Press(engine::Key::Escape); }

    engine::Scene* scene = nullptr;
    IMenuManager* manager = nullptr;
    MenuMain* main = nullptr;
    KWMsgBox* box = nullptr;
};

}  // namespace menu_testing
