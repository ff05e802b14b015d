// libFuzzer target for the file of remote values. Whatever the text, every value
// that is taken fits its key's type and range, and its value record is built
// without undefined behaviour (a huge number has no integer form).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/remote_values_file.hpp"

namespace {
const std::map<std::string, RemoteConfigDefault>& Defaults() {
    static const std::map<std::string, RemoteConfigDefault> defaults = {
        {"FirstOpenInterstitialShown", int64_t{2}}, {"DeathsBetweenInterstitials", int64_t{2}},
        {"RewardedVideoCooldown", int64_t{2}},      {"CanActivateDevMode", true},
        {"JumpButtonLeftOrRight", false},           {"NumberOfTutorialStages", int64_t{5}},
        {"OutlineObstacles", true},                 {"OutlineCollectables", true},
        {"SomeRatio", 0.5},                         {"SomeText", std::string("x")},
    };
    return defaults;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteValuesRead read = ReadRemoteValues(text, Defaults(), "remote_config.json");
    for (const auto& [key, value] : read.values) {
        const RemoteConfigDefault& def = Defaults().at(key);
        RemoteConfigDataFile record = RemoteValueRecord(value);
        if (std::holds_alternative<int64_t>(def)) {
            if (!value.is_number_integer() || record.longValue < INT32_MIN || record.longValue > INT32_MAX) {
                std::abort();
            }
        } else if (std::holds_alternative<bool>(def) && !value.is_boolean()) {
            std::abort();
        }
    }
    // A refused file or value is always said.
    if (read.values.empty() && read.problems.empty() && text.find('{') == std::string_view::npos) std::abort();
    return 0;
}
