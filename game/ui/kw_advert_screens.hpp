#pragma once
// The local placeholder adverts: a banner strip along the bottom, a full-screen
// interstitial with a close button, and a rewarded advert that counts down and
// then pays through the callback (closing it early forfeits the reward). They go
// through the advert service's calls and events as a network advert would.
#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/online/kw_adverts.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

class KWAdvertScreens : public engine::Behaviour<KWAdvertScreens>, public KWAdvertPresenter {
public:
    // Seconds of real time a rewarded advert plays before it pays.
    float rewardedLength = 5;

    engine::GameObject* bannerStrip = nullptr;
    engine::GameObject* bannerCaption = nullptr;  // the menus' banner label
    engine::GameObject* advertBlocker = nullptr;  // a full-screen press blocker
    engine::GameObject* interstitialPanel = nullptr;
    engine::GameObject* rewardedPanel = nullptr;
    engine::ui::Button* interstitialCloseButton = nullptr;
    engine::ui::Button* rewardedCloseButton = nullptr;
    engine::ui::Label* rewardedCountdownText = nullptr;

    void ShowBanner(bool show) override;
    void ShowInterstitial(std::function<void()> closed) override;
    void ShowRewarded(std::function<void()> rewarded, std::function<void()> failed) override;

    bool isRewardedPlaying() const { return rewardedPanel && rewardedPanel->activeSelf(); }
    float rewardedTimeLeft() const { return timeLeft_; }

    // The dialog for a rewarded advert that paid nothing: closed before its end, or
    // unable to play (then the connection is the likely cause).
    static void TellRewardedNotPaid();
    // The back key on an open advert does what its close button does; false when none is open.
    static bool CloseOpenAdvert();

    static KWAdvertScreens& Build(engine::Scene& scene, int sortOrder = 70);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CloseInterstitial();
    void FinishRewarded(bool watched);
    void UpdateCountdown();
    std::function<void()> interstitialClosed_;
    std::function<void()> rewarded_, failed_;
    float timeLeft_ = 0;
    bool wired_ = false;
    static inline KWAdvertScreens* current_ = nullptr;
};
