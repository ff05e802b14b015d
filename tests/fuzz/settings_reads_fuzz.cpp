// libFuzzer target for the typed reads of saved values: whatever a settings file
// holds under a key (an integer, a float, any text), each kind of holder reads
// something it can use, and writing that back reads back the same.
//   byte 0: the holder's kind; byte 1: the kind of the stored value; the rest: it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/progression/character_save_record.hpp"
#include "game/progression/save_data.hpp"

namespace {

constexpr const char* kKey = "K";

// Set(Get()) is a fixed point: a second round stores the very same text.
template <typename Holder>
void CheckRoundTrip(engine::MemorySettingsStore& store) {
    Holder holder(kKey);
    holder.Set(holder.Get());
    std::string first = store.GetString(kKey, "");
    SaveData::ResetKWSaveClasses();
    holder.Set(holder.Get());
    if (store.GetString(kKey, "") != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    auto owned = std::make_unique<engine::MemorySettingsStore>();
    engine::MemorySettingsStore& store = *owned;
    engine::Settings::Use(std::move(owned));
    SaveData::ResetKWSaveClasses();

    const uint8_t* value = data + 2;
    const size_t length = size - 2;
    switch (data[1] % 3) {
        case 0: {
            int32_t i = 0;
            std::memcpy(&i, value, std::min(length, sizeof i));
            store.SetInt(kKey, i);
            break;
        }
        case 1: {
            float f = 0;
            std::memcpy(&f, value, std::min(length, sizeof f));
            store.SetFloat(kKey, f);
            break;
        }
        default: store.SetString(kKey, std::string(reinterpret_cast<const char*>(value), length)); break;
    }

    switch (data[0] % 10) {
        case 0: (void)SaveData::KWSaveInt(kKey, 5).Get(); break;
        case 1: (void)SaveData::KWSaveFloat(kKey, 0.5f).Get(); break;
        case 2: {
            int stored = store.GetInt(kKey, 1);
            if (SaveData::KWSaveBool(kKey, true).Get() != (stored == 1)) std::abort();
            break;
        }
        case 3: (void)SaveData::KWSaveString(kKey, "d").Get(); break;
        case 4: {
            SaveData::KWSaveDateTime holder(kKey);
            SaveData::DateTime read = holder.Get();
            auto back = SaveData::ParseDateTime(SaveData::DateTimeToText(read));
            if (!back || *back != read) std::abort();
            break;
        }
        case 5: CheckRoundTrip<SaveData::KWSaveArray<int>>(store); break;
        case 6: CheckRoundTrip<SaveData::KWSaveArray<bool>>(store); break;
        case 7: CheckRoundTrip<SaveData::KWSaveList<std::string>>(store); break;
        case 8: CheckRoundTrip<SaveData::KWSaveArray<EnvironmentType>>(store); break;
        default: {
            SaveData::KWSaveClass<CharacterSaveRecord> holder(kKey);
            CharacterSaveRecord record = holder.Get();
            holder.Set(record);
            SaveData::ResetKWSaveClasses();
            if (!(holder.Get() == record)) std::abort();
            break;
        }
    }
    return 0;
}
