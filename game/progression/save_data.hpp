#pragma once
// Everything the game remembers between launches, as typed value holders over the
// settings store. A holder reads its key once, on first access, then answers from
// its cache; every change is written through at once (nothing waits for a save
// point). The wallet is PlayerInventory, included at the end.
#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/settings.hpp"
#include "game/core/enums.hpp"

class SaveData {
public:
    // Seconds are enough for the saved dates, and reach back to year 1.
    using DateTime = std::chrono::sys_seconds;
    static DateTime MinDateTime();
    // "yyyy-MM-dd HH:mm:ss", UTC: the text form under which dates are stored.
    static std::string DateTimeToText(DateTime value);
    static std::optional<DateTime> ParseDateTime(std::string_view text);

    // What every holder shares: its key, the loaded flag, and its place in the
    // reset event. Copies (a cloned scene object's records) register themselves.
    class KWSaveHolder {
    public:
        const std::string& key() const { return key_; }
        bool isLoaded() const { return isLoaded_; }

    protected:
        explicit KWSaveHolder(std::string key);
        KWSaveHolder(const KWSaveHolder& other);
        KWSaveHolder& operator=(const KWSaveHolder& other);
        ~KWSaveHolder();
        static engine::SettingsStore& Store() { return engine::Settings::Current(); }
        // After a write: other holders of the same key (a record's copy, a second
        // owner of a counter) read the new value on their next access instead of
        // answering, and later writing back, their stale cache.
        void Wrote();

        mutable bool isLoaded_ = false;

    private:
        void ResetIsLoaded() { isLoaded_ = false; }
        void Subscribe();
        void Register();
        void Unregister();

        std::string key_;
        engine::Event<>::Token resetToken_ = 0;
    };

    // A holder of one value. The codec says how the value is kept in the store:
    // `static T Read(engine::SettingsStore&, const std::string& key, const T& fallback)`
    // and `static void Write(engine::SettingsStore&, const std::string& key, const T&)`.
    template <typename T, typename Codec>
    class KWSaveValue : public KWSaveHolder {
    public:
        // Small values are answered by copy, text by reference.
        using Value = std::conditional_t<std::is_same_v<T, std::string>, const T&, T>;

        KWSaveValue(std::string key, T defaultVal) : KWSaveHolder(std::move(key)), defaultVal_(std::move(defaultVal)) {}
        Value Get() const {
            if (!isLoaded_) {
                thisValue_ = Codec::Read(Store(), key(), defaultVal_);
                isLoaded_ = true;
            }
            return thisValue_;
        }
        void Set(T value) {
            thisValue_ = std::move(value);
            Codec::Write(Store(), key(), thisValue_);
            Wrote();
        }
        Value defaultVal() const { return defaultVal_; }

    private:
        T defaultVal_;
        mutable T thisValue_{};
    };

    struct IntCodec {
        static int Read(engine::SettingsStore& s, const std::string& key, int fallback) { return s.GetInt(key, fallback); }
        static void Write(engine::SettingsStore& s, const std::string& key, int value) { s.SetInt(key, value); }
    };
    struct FloatCodec {
        static float Read(engine::SettingsStore& s, const std::string& key, float fallback) {
            return s.GetFloat(key, fallback);
        }
        static void Write(engine::SettingsStore& s, const std::string& key, float value) { s.SetFloat(key, value); }
    };
    // Stored as the integer 1 or 0; anything but 1 reads as false.
    struct BoolCodec {
        static bool Read(engine::SettingsStore& s, const std::string& key, bool fallback) {
            return s.GetInt(key, fallback ? 1 : 0) == 1;
        }
        static void Write(engine::SettingsStore& s, const std::string& key, bool value) { s.SetInt(key, value ? 1 : 0); }
    };
    struct StringCodec {
        static std::string Read(engine::SettingsStore& s, const std::string& key, const std::string& fallback) {
            return s.GetString(key, fallback);
        }
        static void Write(engine::SettingsStore& s, const std::string& key, const std::string& value) {
            s.SetString(key, value);
        }
    };
    // Stored as text (DateTimeToText); a text that does not parse reads as the default.
    struct DateTimeCodec {
        static DateTime Read(engine::SettingsStore& s, const std::string& key, DateTime fallback) {
            return ParseDateTime(s.GetString(key, DateTimeToText(fallback))).value_or(fallback);
        }
        static void Write(engine::SettingsStore& s, const std::string& key, DateTime value) {
            s.SetString(key, DateTimeToText(value));
        }
    };

    using KWSaveInt = KWSaveValue<int, IntCodec>;
    using KWSaveFloat = KWSaveValue<float, FloatCodec>;
    using KWSaveBool = KWSaveValue<bool, BoolCodec>;
    using KWSaveString = KWSaveValue<std::string, StringCodec>;
    // Without a default, the earliest date.
    class KWSaveDateTime : public KWSaveValue<DateTime, DateTimeCodec> {
    public:
        explicit KWSaveDateTime(std::string key, std::optional<DateTime> defaultVal = std::nullopt)
            : KWSaveValue(std::move(key), defaultVal.value_or(MinDateTime())) {}
    };

    // The text form of one item of an array or list holder, and back. Supports
    // integers, floats, bools, strings and the shared enums (by value name).
    template <typename T>
    struct ItemText {
        static std::string ToText(const T& value);
        static std::optional<T> FromText(const std::string& text);
    };

    // Items joined by ","; an item whose text is empty is stored as one blank " ".
    // An item that does not convert back reads as T{} (with a log line).
    template <typename T>
    class KWSaveArray : public KWSaveHolder {
    public:
        explicit KWSaveArray(std::string key) : KWSaveHolder(std::move(key)) {}
        const std::vector<T>& Get() const {
            if (!isLoaded_) {
                thisValue_.clear();
                std::string text = Store().GetString(key(), "");
                if (!text.empty()) {
                    size_t start = 0;
                    while (true) {
                        size_t comma = text.find(',', start);
                        std::string piece = text.substr(start, comma == std::string::npos ? comma : comma - start);
                        std::optional<T> item = ItemText<T>::FromText(piece);
                        if (!item) {
                            engine::Log::Warning("KWSaveArray:: '" + key() + "' holds an unreadable item '" + piece +
                                                 "'; using the default");
                        }
                        thisValue_.push_back(item.value_or(T{}));
                        if (comma == std::string::npos) break;
                        start = comma + 1;
                    }
                }
                isLoaded_ = true;
            }
            return thisValue_;
        }
        void Set(std::vector<T> value) {
            thisValue_ = std::move(value);
            _builder.clear();
            for (size_t i = 0; i < thisValue_.size(); ++i) {
                if (i > 0) _builder += ',';
                std::string item = ItemText<T>::ToText(thisValue_[i]);
                _builder += item.empty() ? std::string(" ") : item;
            }
            Store().SetString(key(), _builder);
            this->Wrote();
        }

    private:
        mutable std::vector<T> thisValue_;
        std::string _builder;
    };

    // The same stored text as the array holder.
    template <typename T>
    class KWSaveList : public KWSaveArray<T> {
    public:
        using KWSaveArray<T>::KWSaveArray;
    };

    // A record stored as its JSON text. T gives `std::string ToJson() const` and
    // `static std::optional<T> FromJson(std::string_view)`. A stored text that
    // yields no record reads as a fresh T, and nothing is written until a Set.
    template <typename T>
    class KWSaveClass : public KWSaveHolder {
    public:
        explicit KWSaveClass(std::string key) : KWSaveHolder(std::move(key)) {}
        const T& Get() const {
            if (!isLoaded_) {
                std::string text = Store().GetString(key(), "");
                std::optional<T> record = text.empty() ? std::nullopt : T::FromJson(text);
                if (!text.empty() && !record) {
                    std::string shown = text.size() > 60 ? text.substr(0, 57) + "..." : text;
                    Store().ReportBadValue(key(), "the text \"" + shown + "\"", "a record in JSON");
                }
                thisClass_ = record ? std::move(*record) : T{};
                isLoaded_ = true;
            }
            return thisClass_;
        }
        void Set(const T& value) {
            thisClass_ = value;
            Store().SetString(key(), thisClass_.ToJson());
            Wrote();
        }

    private:
        mutable T thisClass_{};
    };

    // The global flags, all false on a fresh install. The mute keys are crossed
    // (the effects flag under "MusicMuted", the music flag under "SoundMuted"):
    // saved files rely on it.
    static KWSaveBool IsSFXMuted;
    static KWSaveBool IsMusicMuted;
    static KWSaveBool HasRated;
    static KWSaveBool HasCompletedInitialTutorial;
    static KWSaveBool HasSeenFirstInterstitial;

    // Flushes the store to disk.
    static void SaveAll();
    // Every holder re-reads the store on its next access.
    static void ResetKWSaveClasses();
    // Raised by ResetKWSaveClasses; every holder is subscribed while it lives.
    static engine::Event<>& resetIsLoaded();
};

template <typename T>
std::string SaveData::ItemText<T>::ToText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
        return EnumName(value);
    } else {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
}

template <typename T>
std::optional<T> SaveData::ItemText<T>::FromText(const std::string& text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (text == "True" || text == "true") return true;
        if (text == "False" || text == "false") return false;
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        return ParseEnum<T>(text);
    } else {
        T value{};
        const char* end = text.data() + text.size();
        auto result = std::from_chars(text.data(), end, value);
        if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
        return value;
    }
}

#include "game/progression/player_inventory.hpp"
