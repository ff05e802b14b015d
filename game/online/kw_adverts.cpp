/*
 * Keeps the advert state in one shared struct and leaves the drawing to a presenter. Create queues
 * its callbacks and notes the frame; an Update in a later frame marks creation as done and runs
 * them. An interstitial or rewarded advert raises its open flag, tells the opening listeners and
 * gives the presenter closures that lower the flag and tell the closing listeners. Nothing locks
 * the state, so calls belong on one thread.
 */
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
    // Not owned. Null blocks interstitials and rewarded adverts, so the owner must clear it before
    // the object goes.
    KWAdvertPresenter* presenter = nullptr;
    std::vector<std::function<void()>> adBlocker, opening, closing, reward;
    std::vector<std::function<void(bool)>> bannerLabel;
};
AdvertState& Adverts() {
    static AdvertState s;
    return s;
}
template <typename List>
void CallAll(const List& list) {
    // A listener may add another while the list runs; without the copy that push_back could move
    // the elements under the loop. The newcomer is first called at the next event.
    auto copy = list;
    for (auto& f : copy) f();
}
}  // namespace

void KWAdverts::SetCustomBannerWidth(int pixels) { Adverts().bannerWidth = pixels; }
int KWAdverts::CustomBannerWidth() { return Adverts().bannerWidth; }

void KWAdverts::Create(std::vector<std::function<void()>> onCreated) {
    auto& s = Adverts();
    for (auto& f : onCreated) s.onCreated.push_back(std::move(f));
    if (s.status == KWAdvertCreationStatus::Created) {
        // Taken out before the calls, so a callback that calls Create again fills a fresh list,
        // not the one being walked.
        auto callbacks = std::move(s.onCreated);
        s.onCreated.clear();
        for (auto& f : callbacks) f();
        return;
    }
    s.status = KWAdvertCreationStatus::Creating;
    // Created in frame 10, the service stays Creating for the rest of that frame, and the first
    // Update from frame 11 on completes it. A repeated call while Creating moves this frame
    // forward.
    s.createdFrame = engine::Time::frameCount();
}

KWAdvertCreationStatus KWAdverts::CreationStatus() {
    Update();
    return Adverts().status;
}

void KWAdverts::Update() {
    auto& s = Adverts();
    if (s.status == KWAdvertCreationStatus::Creating && engine::Time::frameCount() > s.createdFrame) {
        // Set before the callbacks run: one that asks CreationStatus sees Created, and the Update
        // inside that query does not complete the creation twice.
        s.status = KWAdvertCreationStatus::Created;
        engine::Log::Info("KWAdverts:: Created");
        auto callbacks = std::move(s.onCreated);
        s.onCreated.clear();
        for (auto& f : callbacks) f();
    }
}

void KWAdverts::ShowBanner() {
    auto& s = Adverts();
    s.bannerShowing = true;
    if (s.presenter) s.presenter->ShowBanner(true);
    for (auto& l : s.bannerLabel) l(true);
}

void KWAdverts::HideBanner() {
    auto& s = Adverts();
    s.bannerShowing = false;
    if (s.presenter) s.presenter->ShowBanner(false);
    for (auto& l : s.bannerLabel) l(false);
}

bool KWAdverts::IsBannerShowing() { return Adverts().bannerShowing; }
float KWAdverts::BannerHeightWithoutPadding() { return Adverts().bannerShowing ? 90.0f : 0.0f; }

void KWAdverts::ShowInterstitial() {
    auto& s = Adverts();
    if (s.interstitialOpen || !s.presenter) return;
    // Raised before the opening listeners run, so a nested ShowInterstitial from one of them
    // returns at once.
    s.interstitialOpen = true;
    CallAll(s.opening);
    s.presenter->ShowInterstitial([] {
        Adverts().interstitialOpen = false;
        CallAll(Adverts().closing);
    });
}

bool KWAdverts::IsInterstitialOpen() { return Adverts().interstitialOpen; }

bool KWAdverts::IsRewardedReady() {
    Update();
    auto& s = Adverts();
    return s.status == KWAdvertCreationStatus::Created && s.presenter && !s.rewardedOpen;
}

void KWAdverts::ShowRewarded(std::function<void()> onReward, std::function<void()> onFailed) {
    auto& s = Adverts();
    // The readiness query runs Update, so creation callbacks may run inside this call.
    if (!IsRewardedReady() || s.rewardedFails) {
        // Reset before onFailed, which may ask RewardedClosedEarly why nothing was paid.
        s.rewardedClosedEarly = false;
        if (onFailed) onFailed();
        return;
    }
    s.rewardedOpen = true;
    CallAll(s.opening);
    s.presenter->ShowRewarded(
        [onReward] {
            // The flag falls first, so the callbacks can already ask for another advert. Reward
            // listeners come before the caller's onReward, and closing listeners last.
            Adverts().rewardedOpen = false;
            CallAll(Adverts().reward);
            if (onReward) onReward();
            CallAll(Adverts().closing);
        },
        [onFailed] {
            Adverts().rewardedOpen = false;
            Adverts().rewardedClosedEarly = true;
            if (onFailed) onFailed();
            CallAll(Adverts().closing);
        });
}

void KWAdverts::AddAdBlockerListener(std::function<void()> l) { Adverts().adBlocker.push_back(std::move(l)); }
void KWAdverts::AddBannerLabelListener(std::function<void(bool)> l) { Adverts().bannerLabel.push_back(std::move(l)); }
void KWAdverts::AddAdvertOpeningListener(std::function<void()> l) { Adverts().opening.push_back(std::move(l)); }
void KWAdverts::AddAdvertClosingListener(std::function<void()> l) { Adverts().closing.push_back(std::move(l)); }
void KWAdverts::AddRewardEarnedListener(std::function<void()> l) { Adverts().reward.push_back(std::move(l)); }
void KWAdverts::SetPresenter(KWAdvertPresenter* presenter) { Adverts().presenter = presenter; }
bool KWAdverts::RewardedClosedEarly() { return Adverts().rewardedClosedEarly; }
void KWAdverts::SetRewardedFails(bool fails) { Adverts().rewardedFails = fails; }
void KWAdverts::ResetForTests() { Adverts() = AdvertState{}; }
