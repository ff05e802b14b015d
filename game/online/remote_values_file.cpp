/*
 * Reads the text of overrides into accepted values and problem lines, and turns a single JSON
 * value into a record of its boolean, integer, decimal and text forms. The default under a key
 * decides which type the file may give it. A broken document yields no values, while a bad entry
 * costs just that entry. Problems are returned rather than logged, leaving the caller to report
 * them.
 */
#include "game/online/remote_values_file.hpp"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

std::string Shown(std::string text) {
    // Text of 41 bytes or more becomes 37 bytes and three dots, 40 in total, which keeps a log
    // line short.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Why a value cannot stand for its key, whose default gives the type; empty if it can.
std::string Unfit(const RemoteConfigDefault& def, const nlohmann::json& v) {
    if (std::holds_alternative<int64_t>(def)) {
        // The parser's type counts, not the value: 5.0 is a decimal and is refused. So is an
        // integer too big for 64 bits, which the parser turns into a decimal.
        if (!v.is_number_integer()) return "is not a whole number";
        // An unsigned past int64 reads as a huge value, never as a small one.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
            return "is past the 32-bit range";
        }
        // The parser stores non-negative integers as unsigned, so the test above stops 3000000000,
        // while -3000000000 gets here and fails the lower bound.
        int64_t n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return "is past the 32-bit range";
        return {};
    }
    if (std::holds_alternative<bool>(def)) return v.is_boolean() ? "" : "is not true or false";
    // Integers pass as well, so a decimal key may be given as 2.
    if (std::holds_alternative<double>(def)) return v.is_number() ? "" : "is not a number";
    return v.is_string() ? "" : "is not text";
}

}  // namespace

nlohmann::json RemoteDefaultToJson(const RemoteConfigDefault& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

RemoteValuesRead ReadRemoteValues(std::string_view text, const std::map<std::string, RemoteConfigDefault>& defaults,
                                  const std::string& name) {
    RemoteValuesRead read;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        read.problems.push_back(name + " is not valid JSON (" + e.what() + "); the default remote values stay");
        return read;
    }
    // An array or a bare number is valid JSON but has no keys to look up.
    if (!doc.is_object()) {
        read.problems.push_back(name + " holds " + std::string(doc.type_name()) +
                                ", not a JSON object of values; the default remote values stay");
        return read;
    }
    for (auto& [key, value] : doc.items()) {
        auto def = defaults.find(key);
        if (def == defaults.end()) {
            read.problems.push_back(name + ": no remote value is called \"" + Shown(key) + "\"; it is ignored");
            continue;
        }
        if (std::string unfit = Unfit(def->second, value); !unfit.empty()) {
            read.problems.push_back(name + ": " + key + " = " + Shown(value.dump()) + " " + unfit +
                                    "; it keeps its default " + RemoteDefaultToJson(def->second).dump());
            continue;
        }
        // A key written twice in the file arrives once, with its last value.
        read.values[key] = value;
    }
    return read;
}

RemoteConfigDataFile RemoteValueRecord(const nlohmann::json& v) {
    RemoteConfigDataFile out;
    if (v.is_boolean()) {
        out.booleanValue = v.get<bool>();
        out.longValue = out.booleanValue ? 1 : 0;
        out.doubleValue = out.longValue;
        out.stringValue = out.booleanValue ? "true" : "false";
    } else if (v.is_number_integer()) {
        out.longValue = v.get<int64_t>();
        out.doubleValue = static_cast<double>(out.longValue);
        out.booleanValue = out.longValue != 0;
        out.stringValue = std::to_string(out.longValue);
    } else if (v.is_number()) {
        out.doubleValue = v.get<double>();
        // Past int64 the conversion is undefined; such a value has no integer form.
        if (std::isfinite(out.doubleValue) && std::fabs(out.doubleValue) < 9.2e18) {
            // The cast drops the fraction: 2.7 gives 2 and -2.7 gives -2. Values outside the limit
            // leave longValue at 0.
            out.longValue = static_cast<int64_t>(out.doubleValue);
        }
        out.booleanValue = out.doubleValue != 0;
        // Gives the shortest text that reads back to the same number: 0.1 stays "0.1", where
        // to_string would write "0.100000".
        out.stringValue = v.dump();
    } else if (v.is_string()) {
        out.stringValue = v.get<std::string>();
        // Just the exact text "true" counts; "True" and "1" are false. Text is not read as a
        // number either, so "5" leaves both numeric fields at 0.
        out.booleanValue = out.stringValue == "true";
    }
    return out;
}
