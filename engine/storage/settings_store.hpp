#pragma once
// The key-value settings store: integers, floats and strings under string keys.
// A key holds one kind of value; reading it as another kind gives the default,
// the same as a missing key.
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Makes every write so far durable; false if some could not be saved.
    virtual bool Flush() = 0;
    // A stored value its reader cannot use (shown as a log line shows it): one
    // line naming the key and the value; a store on disk also keeps the value
    // aside, since the reader's default will be written over it.
    virtual void ReportBadValue(std::string_view key, const std::string& shown, const char* expected);
};

}  // namespace engine
