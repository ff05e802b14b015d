#pragma once
// Privacy consent and the age gate. The form itself is a screen of the game
// (derived from KWConsentScreenBase); this service keeps the state and listeners.
#include <functional>
#include <string>
#include <vector>

class KWConsentScreenBase {
public:
    virtual ~KWConsentScreenBase() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class KWConsent {
public:
    using AnalyticsLogListener = std::function<void(const std::string& event, const std::string& parameter,
                                                    const std::string& value)>;

    static bool IsAgeGateShowing();
    static bool IsConsentFormShowing();
    static bool IsConsentFormActive();
    // True until the player has answered once (the answer is kept by the screen's owner).
    static bool ShouldShowConsentForm();
    static void ShowConsentForm();
    static bool CanUpdateConsent();
    static bool CanCreateAdverts();

    static void AddAnalyticsLogListener(AnalyticsLogListener listener);
    static void AddCreateAdvertsListener(std::function<void()> listener);

    // The screen that shows the form, set by the scene that has one.
    static void SetScreen(KWConsentScreenBase* screen);
    // Where the answer is remembered; the game connects it to its save data.
    static void SetAnswerStore(std::function<int()> read, std::function<void(int)> write);

    // The screen reports the player's answer: age gate passed (or not) and consent.
    static void SetAgeGateShowing(bool showing);
    static void CompleteConsent(bool adultAge, bool granted);

    static void ResetForTests();
};
