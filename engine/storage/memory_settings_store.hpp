#pragma once
// A settings store that lives in memory only: tests, and the fallback when no
// settings file can be opened. It counts its reads and writes so that tests can
// see when a value holder touches the store.
#include <map>

#include "engine/storage/settings_store.hpp"

namespace engine {

class MemorySettingsStore : public SettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0) override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

    int reads() const { return reads_; }
    int writes() const { return writes_; }
    int flushes() const { return flushes_; }
    size_t size() const { return values_.size(); }

private:
    const SettingValue* Find(std::string_view key);
    void Put(std::string_view key, SettingValue value);

    std::map<std::string, SettingValue, std::less<>> values_;
    int reads_ = 0;
    int writes_ = 0;
    int flushes_ = 0;
};

}  // namespace engine
