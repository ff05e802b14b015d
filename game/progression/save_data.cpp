/*
 * Defines the global flags, the bookkeeping behind the typed value holders and the text form of
 * dates. A live holder sits in two shared places: the reset event, which makes it forget that it
 * has loaded, and a map by key, through which a write marks the other holders of that key as
 * stale. Construction, copying, assignment and destruction keep both in step, so neither is left
 * pointing at a dead holder.
 */
#include "game/progression/save_data.hpp"

#include <cstdio>
#include <unordered_map>

SaveData::KWSaveBool SaveData::IsSFXMuted{"MusicMuted", false};
SaveData::KWSaveBool SaveData::IsMusicMuted{"SoundMuted", false};
SaveData::KWSaveBool SaveData::HasRated{"HasRated", false};
SaveData::KWSaveBool SaveData::HasCompletedInitialTutorial{"HasCompletedInitialTutorial", false};
SaveData::KWSaveBool SaveData::HasSeenFirstInterstitial{"HasSeenFirstInterstitial", false};

// Built on the first call, so static holders can subscribe during start-up whatever the order in
// which source files are initialised.
engine::Event<>& SaveData::resetIsLoaded() {
    // Never destroyed: holders of scene objects may unsubscribe during the exit.
    static auto* event = new engine::Event<>();
    return *event;
}

void SaveData::SaveAll() { engine::Settings::Current().Flush(); }

void SaveData::ResetKWSaveClasses() { resetIsLoaded().Invoke(); }

namespace {
// Every live holder by key. Never destroyed: static holders leave during the exit.
std::unordered_multimap<std::string, SaveData::KWSaveHolder*>& Holders() {
    static auto* holders = new std::unordered_multimap<std::string, SaveData::KWSaveHolder*>();
    return *holders;
}
}  // namespace

SaveData::KWSaveHolder::KWSaveHolder(std::string key) : key_(std::move(key)) {
    Subscribe();
    Register();
}

// The loaded flag comes along because the derived holder copies its cached value too; the
// subscription is new, as its callback captures this object.
SaveData::KWSaveHolder::KWSaveHolder(const KWSaveHolder& other) : isLoaded_(other.isLoaded_), key_(other.key_) {
    Subscribe();
    Register();
}

SaveData::KWSaveHolder& SaveData::KWSaveHolder::operator=(const KWSaveHolder& other) {
    // The subscription stays this holder's own.
    if (this == &other) return *this;
    // Must come before the key changes: Unregister searches under key_, and would otherwise leave
    // the old entry pointing here.
    Unregister();
    key_ = other.key_;
    isLoaded_ = other.isLoaded_;
    Register();
    return *this;
}

SaveData::KWSaveHolder::~KWSaveHolder() {
    resetIsLoaded().Unsubscribe(resetToken_);
    Unregister();
}

void SaveData::KWSaveHolder::Register() { Holders().emplace(key_, this); }

void SaveData::KWSaveHolder::Unregister() {
    auto [first, last] = Holders().equal_range(key_);
    for (auto it = first; it != last; ++it) {
        // Holders can share a key, so the pointer picks out this one's entry.
        if (it->second == this) {
            Holders().erase(it);
            return;
        }
    }
}

void SaveData::KWSaveHolder::Wrote() {
    auto [first, last] = Holders().equal_range(key_);
    for (auto it = first; it != last; ++it) {
        if (it->second != this) it->second->isLoaded_ = false;
    }
}

void SaveData::KWSaveHolder::Subscribe() {
    resetToken_ = resetIsLoaded().Subscribe([this] { ResetIsLoaded(); });
}

SaveData::DateTime SaveData::MinDateTime() {
    using namespace std::chrono;
    return DateTime(sys_days(year(1) / January / 1));
}

std::string SaveData::DateTimeToText(DateTime value) {
    using namespace std::chrono;
    // floor rounds towards the past, so one second before 1970 gives 1969-12-31 and 23:59:59, not
    // a negative time.
    sys_days day = floor<days>(value);
    year_month_day ymd(day);
    hh_mm_ss time(value - day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<SaveData::DateTime> SaveData::ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    std::string copy(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n is not counted among the six results. It gives the characters read, so trailing text
    // fails: 19 read of 20 is no date.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != static_cast<int>(copy.size())) {
        return std::nullopt;
    }
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() turns down days the calendar lacks, such as 2023-02-29.
    if (y < 1 || !ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return DateTime(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(s);
}
