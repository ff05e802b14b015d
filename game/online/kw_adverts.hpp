#pragma once
// Adverts. This build shows local placeholder screens instead of a network's
// adverts, through the same calls and callbacks a network advert would use.
#include <functional>
#include <vector>

enum class KWAdvertCreationStatus { NotCreated, Creating, Created };

// What shows the placeholder adverts on screen; set by the scene's menus.
class KWAdvertPresenter {
public:
    virtual ~KWAdvertPresenter() = default;
    virtual void ShowBanner(bool show) = 0;
    virtual void ShowInterstitial(std::function<void()> closed) = 0;
    // Calls rewarded() when the advert has played to its end, failed() when the player
    // closed it before.
    virtual void ShowRewarded(std::function<void()> rewarded, std::function<void()> failed) = 0;
};

class KWAdverts {
public:
    static void SetCustomBannerWidth(int pixels);
    static int CustomBannerWidth();
    static void Create(std::vector<std::function<void()>> onCreated);
    static KWAdvertCreationStatus CreationStatus();
    // The creation completes in a later frame; every query of the state runs this first.
    static void Update();

    static void ShowBanner();
    static void HideBanner();
    static bool IsBannerShowing();
    static float BannerHeightWithoutPadding();

    static void ShowInterstitial();
    static bool IsInterstitialOpen();
    static bool IsRewardedReady();
    static void ShowRewarded(std::function<void()> onReward, std::function<void()> onFailed);
    // Whether the last rewarded advert that paid nothing was closed by the player
    // (else it could not play at all).
    static bool RewardedClosedEarly();

    // Listeners of the five advert events.
    static void AddAdBlockerListener(std::function<void()> listener);
    static void AddBannerLabelListener(std::function<void(bool)> listener);
    static void AddAdvertOpeningListener(std::function<void()> listener);
    static void AddAdvertClosingListener(std::function<void()> listener);
    static void AddRewardEarnedListener(std::function<void()> listener);

    static void SetPresenter(KWAdvertPresenter* presenter);
    // Developer setting: rewarded adverts fail, so the failure path can be seen.
    static void SetRewardedFails(bool fails);

    static void ResetForTests();
};
