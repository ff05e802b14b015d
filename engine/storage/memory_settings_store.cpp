/*
 * Keeps typed settings in a map and counts the calls that reach it. The getters and HasKey() look
 * up through Find(), the setters store through Put(), and a value is given back only as the type
 * it was stored with.
 */
#include "engine/storage/memory_settings_store.hpp"

namespace engine {

const SettingValue* MemorySettingsStore::Find(std::string_view key) {
    ++reads_;
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemorySettingsStore::Put(std::string_view key, SettingValue value) {
    ++writes_;
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The key is copied into a string only when it is new; lookups compare the view directly.
        values_.emplace(std::string(key), std::move(value));
    } else {
        // The new value may have another type than the old one.
        it->second = std::move(value);
    }
}

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) {
    const SettingValue* v = Find(key);
    // There is no conversion: an int 3 read through GetFloat() gives the default.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) {
    const SettingValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const SettingValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void MemorySettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void MemorySettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void MemorySettingsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool MemorySettingsStore::HasKey(std::string_view key) { return Find(key) != nullptr; }

void MemorySettingsStore::DeleteKey(std::string_view key) {
    // Counted even when the key does not exist.
    ++writes_;
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool MemorySettingsStore::Flush() {
    ++flushes_;
    return true;
}

}  // namespace engine
