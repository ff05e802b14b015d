#pragma once
// The file of remote values that overrides the built-in defaults: its reading,
// with every value checked against its key's type and range, and the value
// record the service answers. Plain functions, text in: the fuzz target calls them.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/kw_remote_config_data_base.hpp"

struct RemoteValuesRead {
    std::map<std::string, nlohmann::json> values;  // the accepted ones
    // One line per problem, naming the file (as `name`) and the key; a value
    // that is refused keeps its default.
    std::vector<std::string> problems;
};

RemoteValuesRead ReadRemoteValues(std::string_view text, const std::map<std::string, RemoteConfigDefault>& defaults,
                                  const std::string& name);

nlohmann::json RemoteDefaultToJson(const RemoteConfigDefault& value);
RemoteConfigDataFile RemoteValueRecord(const nlohmann::json& value);
