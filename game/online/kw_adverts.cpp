#include "game/online/kw_adverts.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace {
struct AdvertState {
    int bannerWidth = 0;
    KWAdvertCreationStatus status = KWAdvertCreationStatus::NotCreated;
    int64_t createdFrame = 0;
    std::vector<std::function<void()>> onCreated;
    bool bannerShowing = false;
    bool interstitialOpen = false;
    bool rewardedOpen = false;
    bool rewardedFails = false;
    bool rewardedClosedEarly = false;
    KWAdvertPresenter* presenter = nullptr;
    std::vector<std::function<void()>> adBlocker, opening, closing, reward;
    std::vector<std::function<void(bool)>> bannerLabel;
};
AdvertState& S() {
    static AdvertState s;
    return s;
}
template <typename List>
void CallAll(const List& list) {
    auto copy = list;
    for (auto& f : copy) f();
}
}  // namespace

void KWAdverts::SetCustomBannerWidth(int pixels) { S().bannerWidth = pixels; }
int KWAdverts::CustomBannerWidth() { return S().bannerWidth; }

void KWAdverts::Create(std::vector<std::function<void()>> onCreated) {
    auto& s = S();
    for (auto& f : onCreated) s.onCreated.push_back(std::move(f));
    if (s.status == KWAdvertCreationStatus::Created) {
        auto callbacks = std::move(s.onCreated);
        s.onCreated.clear();
        for (auto& f : callbacks) f();
        return;
    }
    s.status = KWAdvertCreationStatus::Creating;
    s.createdFrame = engine::Time::frameCount();
}

KWAdvertCreationStatus KWAdverts::CreationStatus() {
    Update();
    return S().status;
}

void KWAdverts::Update() {
    auto& s = S();
    if (s.status == KWAdvertCreationStatus::Creating && engine::Time::frameCount() > s.createdFrame) {
        s.status = KWAdvertCreationStatus::Created;
        engine::Log::Info("KWAdverts:: Created");
        auto callbacks = std::move(s.onCreated);
        s.onCreated.clear();
        for (auto& f : callbacks) f();
    }
}

void KWAdverts::ShowBanner() {
    auto& s = S();
    s.bannerShowing = true;
    if (s.presenter) s.presenter->ShowBanner(true);
    for (auto& l : s.bannerLabel) l(true);
}

void KWAdverts::HideBanner() {
    auto& s = S();
    s.bannerShowing = false;
    if (s.presenter) s.presenter->ShowBanner(false);
    for (auto& l : s.bannerLabel) l(false);
}

bool KWAdverts::IsBannerShowing() { return S().bannerShowing; }
float KWAdverts::BannerHeightWithoutPadding() { return S().bannerShowing ? 90.0f : 0.0f; }

void KWAdverts::ShowInterstitial() {
    auto& s = S();
    if (s.interstitialOpen || !s.presenter) return;
    s.interstitialOpen = true;
    CallAll(s.opening);
    s.presenter->ShowInterstitial([] {
        S().interstitialOpen = false;
        CallAll(S().closing);
    });
}

bool KWAdverts::IsInterstitialOpen() { return S().interstitialOpen; }

bool KWAdverts::IsRewardedReady() {
    Update();
    auto& s = S();
    return s.status == KWAdvertCreationStatus::Created && s.presenter && !s.rewardedOpen;
}

void KWAdverts::ShowRewarded(std::function<void()> onReward, std::function<void()> onFailed) {
    auto& s = S();
    if (!IsRewardedReady() || s.rewardedFails) {
        s.rewardedClosedEarly = false;
        if (onFailed) onFailed();
        return;
    }
    s.rewardedOpen = true;
    CallAll(s.opening);
    s.presenter->ShowRewarded(
        [onReward] {
            S().rewardedOpen = false;
            CallAll(S().reward);
            if (onReward) onReward();
            CallAll(S().closing);
        },
        [onFailed] {
            S().rewardedOpen = false;
            S().rewardedClosedEarly = true;
            if (onFailed) onFailed();
            CallAll(S().closing);
        });
}

void KWAdverts::AddAdBlockerListener(std::function<void()> l) { S().adBlocker.push_back(std::move(l)); }
void KWAdverts::AddBannerLabelListener(std::function<void(bool)> l) { S().bannerLabel.push_back(std::move(l)); }
void KWAdverts::AddAdvertOpeningListener(std::function<void()> l) { S().opening.push_back(std::move(l)); }
void KWAdverts::AddAdvertClosingListener(std::function<void()> l) { S().closing.push_back(std::move(l)); }
void KWAdverts::AddRewardEarnedListener(std::function<void()> l) { S().reward.push_back(std::move(l)); }
void KWAdverts::SetPresenter(KWAdvertPresenter* presenter) { S().presenter = presenter; }
bool KWAdverts::RewardedClosedEarly() { return S().rewardedClosedEarly; }
void KWAdverts::SetRewardedFails(bool fails) { S().rewardedFails = fails; }
void KWAdverts::ResetForTests() { S() = AdvertState{}; }
