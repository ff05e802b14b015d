/*
 * Supplies the rarity, level count, health and upgrade prices of four characters, from a JSON file
 * or from a built-in table. Load reads the text and hands it to Parse, which checks one character
 * after another through ReadEntry and its lists through ReadIntArray. The first failed check
 * writes its reason into error and ends the parse. Nothing is merged: one bad entry makes Load
 * return the whole built-in table.
 */
#include "game/progression/character_catalogue.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"

namespace {

using nlohmann::json;

// On failure out may hold the values read so far, so the caller must discard it. minCount is a
// lower bound: a longer list is accepted and kept in full.
bool ReadIntArray(const json& node, const char* member, const std::string& where, size_t minCount, int minValue,
                  std::vector<int>& out, std::string& error) {
    auto it = node.find(member);
    if (it == node.end() || !it->is_array()) {
        error = where + "." + member + " is missing or not an array";
        return false;
    }
    out.clear();
    for (const json& item : *it) {
        if (!item.is_number_integer()) {
            error = where + "." + member + " holds a value that is not an integer";
            return false;
        }
        // Read as 64 bits so that the range is tested before narrowing: 3000000000 is refused
        // instead of wrapping into an int. An unsigned value too big even for this type turns
        // negative and fails the minimum, which is 0 or 1 for the callers here.
        auto v = item.get<long long>();
        if (v < minValue || v > 2147483647LL) {
            error = where + "." + member + " holds " + std::to_string(v) + ", out of range (at least " +
                    std::to_string(minValue) + ")";
            return false;
        }
        out.push_back(static_cast<int>(v));
    }
    if (out.size() < minCount) {
        error = where + "." + member + " has " + std::to_string(out.size()) + " entries, needs " +
                std::to_string(minCount);
        return false;
    }
    return true;
}

bool ReadEntry(const json& root, const char* name, int levelLimit, bool hasHealth, CatalogueEntry& entry,
               std::string& error) {
    auto it = root.find(name);
    if (it == root.end() || !it->is_object()) {
        error = std::string("\"") + name + "\" is missing";
        return false;
    }
    const json& node = *it;
    const std::string where = std::string("\"") + name + "\"";

    auto rarity = node.find("rarity");
    std::optional<CharacterRarity> parsed;
    // A missing member and one that is not text both leave parsed empty, so one message covers
    // them.
    if (rarity != node.end() && rarity->is_string()) parsed = ParseEnum<CharacterRarity>(rarity->get<std::string>());
    if (!parsed) {
        error = where + ".rarity must be one of Common, Rare, Epic";
        return false;
    }
    entry.rarity = *parsed;

    auto maxLevel = node.find("maxLevel");
    // The order matters: get throws on a value that is not a number, so the end and type tests
    // must come before it.
    if (maxLevel == node.end() || !maxLevel->is_number_integer() || maxLevel->get<long long>() < 1 ||
        maxLevel->get<long long>() > levelLimit) {
        error = where + ".maxLevel must be an integer from 1 to " + std::to_string(levelLimit);
        return false;
    }
    entry.maxLevel = maxLevel->get<int>();
    // Health needs one value per level, prices one per step between levels: maxLevel 5 asks for at
    // least 5 health values and 4 of each cost. maxLevel is at least 1 here, so levels - 1 cannot
    // wrap; at 1 the cost lists may be empty but must still be present.
    const size_t levels = static_cast<size_t>(entry.maxLevel);

    if (hasHealth) {
        // Health must be at least 1, whereas a cost may be 0.
        if (!ReadIntArray(node, "healthValues", where, levels, 1, entry.healthValues, error)) return false;
    } else {
        // A healthValues member in the file is ignored for such a character, not reported.
        entry.healthValues.clear();
    }
    return ReadIntArray(node, "tokenUpgradeCosts", where, levels - 1, 0, entry.tokenUpgradeCosts, error) &&
           ReadIntArray(node, "coinUpgradeCosts", where, levels - 1, 0, entry.coinUpgradeCosts, error);
}

}  // namespace

CharacterCatalogue CharacterCatalogue::Defaults() {
    // Energy drains one point a second and ten per obstacle hit: 100 carries a new
    // player's first endless run for well over a minute. The first upgrade costs
    // what the first mission and the first goal pay; the last one asks for about
    // half of all the tokens of the kind that missions and goals ever give.
    CharacterCatalogue c;
    // These tables do not go through ReadEntry, so their counts must be kept right by hand: 5
    // levels, 5 health values, 4 prices in each cost list.
    c.crankyNanu = {CharacterRarity::Rare, 5, {100, 115, 130, 150, 175}, {20, 60, 150, 350}, {5000, 15000, 40000, 100000}};
    c.wonderNanu = {CharacterRarity::Epic,
                    7,
                    {100, 110, 120, 135, 150, 165, 180},
                    {1, 3, 8, 15, 30, 50},
                    {2500, 7500, 15000, 30000, 60000, 120000}};
    // The empty list is the health, in line with the false that Parse passes for this character.
    c.crankyCat = {CharacterRarity::Common, 5, {}, {20, 60, 150, 350}, {4000, 12000, 35000, 90000}};
    c.duzoRaz = {CharacterRarity::Rare, 7, {}, {1, 3, 8, 15, 30, 50}, {2000, 6000, 12000, 25000, 50000, 100000}};
    return c;
}

std::optional<CharacterCatalogue> CharacterCatalogue::Parse(std::string_view text, std::string& error) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the top level is not an object";
        return std::nullopt;
    }
    CharacterCatalogue c;
    // Evaluation stops at the first entry that fails, so error describes that one and the
    // half-filled catalogue is dropped. Names must match exactly, and other top-level members are
    // ignored.
    if (!ReadEntry(root, "Cranky Nanu", kMaxLevelCrankyNanu, true, c.crankyNanu, error) ||
        !ReadEntry(root, "Wonder Nanu", kMaxLevelWonderNanu, true, c.wonderNanu, error) ||
        !ReadEntry(root, "Cranky Cat", kMaxLevelCrankyCat, false, c.crankyCat, error) ||
        !ReadEntry(root, "Duzo Raz", kMaxLevelDuzoRaz, false, c.duzoRaz, error)) {
        return std::nullopt;
    }
    return c;
}

CharacterCatalogue CharacterCatalogue::Load(const std::string& path) {
    std::optional<std::string> text = engine::Files::ReadText(path);
    std::string error;
    std::optional<CharacterCatalogue> parsed;
    if (!text) {
        error = "cannot be read";
    } else {
        parsed = Parse(*text, error);
    }
    if (!parsed) {
        // text is still empty if the read failed, which picks the wording: "cannot be read" stands
        // alone, while a parse error follows "is invalid: ".
        engine::Log::Error("CharacterCatalogue:: " + path + " " + (text ? "is invalid: " : "") + error +
                           "; using the built-in catalogue");
        return Defaults();
    }
    return *parsed;
}
