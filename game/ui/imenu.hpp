#pragma once
// Base of every screen: one panel that is shown, hidden, updated and told of the back key.
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

class IMenu : public engine::Component {
public:
    bool showBanner = false;
    engine::GameObject* Panel = nullptr;

    virtual void Show(bool animate);
    virtual void OnUpdate() {}
    virtual void Hide();
    virtual void OnBackButtonPressed();

    bool IsPanelShowing() const { return Panel && Panel->activeSelf(); }
    void ShowNotYetImplemented();
};
