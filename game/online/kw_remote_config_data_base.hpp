#pragma once
// What the remote-configuration service needs of the game's record of values:
// the key of each value, and the defaults used until other values are known.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

// One value as the service answers it.
struct RemoteConfigDataFile {
    bool booleanValue = false;
    double doubleValue = 0;
    int64_t longValue = 0;
    std::string stringValue;
};

using RemoteConfigDefault = std::variant<bool, int64_t, double, std::string>;

class KWRemoteConfigDataBase {
public:
    virtual ~KWRemoteConfigDataBase() = default;
    virtual const std::map<int, std::string>& ConfigKeys() const = 0;
    virtual const std::map<std::string, RemoteConfigDefault>& ConfigDefaults() const = 0;
    virtual void ReloadData() = 0;
};
