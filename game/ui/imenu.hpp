#pragma once
// Base of every screen: one panel that is shown, hidden, updated and told of the back key.
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace engine::ui {
class Button;
}

class IMenu : public engine::Component {
public:
    // The screen's page turners, pressed by a pad's shoulder buttons (set with the scene).
    engine::ui::Button* previousPageButton = nullptr;
    engine::ui::Button* nextPageButton = nullptr;
    // The banner advert is shown while this screen is (set with the scene).
    bool showBanner = false;
    // The screen's root; the screen counts as showing while it is active.
    engine::GameObject* Panel = nullptr;

    // animate is handed along by every caller; screens may use it for their entrance.
    virtual void Show(bool animate);
    virtual void OnUpdate() {}
    virtual void Hide();
    virtual void OnBackButtonPressed();

    bool IsPanelShowing() const { return Panel && Panel->activeSelf(); }
    // For a control of an area that is not open yet.
    void ShowNotYetImplemented();
};
