// libFuzzer target for the reader of a heroine's saved record (stored JSON text).
// A text that reads as a record writes back to a text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/progression/character_save_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = CharacterSaveRecord::FromJson(text);
    if (!record) return 0;
    auto again = CharacterSaveRecord::FromJson(record->ToJson());
    if (!again || !(*again == *record)) std::abort();
    return 0;
}
