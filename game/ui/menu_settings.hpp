#pragma once
// Settings, laid over the screen below: music and effects, the terms and privacy
// pages, the support mail, the consent form, the version, and the hidden developer
// mode (ten presses of the version while the remote value allows it).
#include <string>

#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
class Label;
class Slider;
}  // namespace engine::ui
class FPS;

class MenuSettings : public engine::ui::UiBehaviour<MenuSettings, IMenu> {
public:
    static constexpr int kDevModePresses = 10;

    engine::ui::Button *closeButton = nullptr, *termsButton = nullptr, *privacyButton = nullptr,
                       *contactButton = nullptr, *updateConsentButton = nullptr, *soundButton = nullptr,
                       *musicButton = nullptr, *controlsButton = nullptr;
    engine::ui::Button* devModeButton = nullptr;
    engine::ui::Button *devModeinvincibleButton = nullptr, *devModeFPSButton = nullptr,
                       *devModeProgressionButton = nullptr, *devModeRewardedFailButton = nullptr;
    // Opens the level editor scene (a desktop tool; it edits the content folder).
    engine::ui::Button* devModeLevelEditorButton = nullptr;
    engine::ui::Slider *soundSlider = nullptr, *musicSlider = nullptr;
    // Invisible press areas over the two switches: a tap on a switch flips it, as a
    // tap on its round button does.
    engine::ui::Button *soundSwitchButton = nullptr, *musicSwitchButton = nullptr;
    engine::ui::Label* versionText = nullptr;
    engine::ui::Label *devModeinvincibleText = nullptr, *devModeFPSText = nullptr, *devModeProgressionText = nullptr,
                      *devModeRewardedFailText = nullptr;
    engine::GameObject* devModePanel = nullptr;
    // The card is moved aside while the developer options show beside it.
    engine::GameObject* card = nullptr;
    FPS* frameRateComponent = nullptr;
    int devModeClicks = 0;
    // Developer setting: rewarded adverts fail (the advert service keeps the flag).
    bool rewardedAdvertsFail = false;

    void Start() override;
    void Show(bool animate) override;

    void UpdateSoundSliders();
    void SoundOnClick();
    void MusicOnClick();
    void DevModeOnClick();
    void DevModeInvisibleOnClick();
    void DevModeFPSOnClick();
    void DevModeProgressionOnClick();
    void DevModeRewardedFailOnClick();
    void DevModeLevelEditorOnClick();

    // "Are you sure?" first; on Yes the link opens.
    static void OpenLinkAfterConfirm(std::string url);
    static std::string SupportMailLink();

    static MenuSettings& Build(engine::GameObject& canvas);

private:
    void ShowDevPanel(bool show);
    void UpdateDevLabels();
    bool wired_ = false;
};
