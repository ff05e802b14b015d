// Reading content/templates.json (one of the few files that include nlohmann::json).
#include "game/level/template_catalog.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/level/level_enum_text.hpp"
#include "game/level/level_file_writer.hpp"

using nlohmann::json;

namespace {

const std::string kFile(TemplateCatalog::FileName);

// Adds problems to the caller's list instead of stopping at the first one. It holds references, so
// the layers must be filled in before the first template is read.
struct Reader {
    std::vector<LevelDataProblem>& problems;
    const std::vector<std::pair<std::string, int>>& layers;

    void Problem(const std::string& where, const std::string& what) { problems.push_back({kFile, where, what}); }

    // Reports its own failure, so callers only mark the entry as bad. A number or array in place
    // of the text counts as a missing key.
    std::optional<engine::Vec2> Vec(const json& object, const char* key, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end() || !it->is_string()) {
            Problem(where, std::string("has no ") + key);
            return std::nullopt;
        }
        auto v = LevelJson::JSONToVector2(it->get_ref<const std::string&>());
        if (!v) Problem(where, std::string(key) + " is not a position");
        return v;
    }

    // Gives a whole entry or nothing: one bad field empties the result, yet reading goes on past
    // it so that one pass can report several faults.
    std::optional<TemplateDescription> Template(const json& value, const std::string& where) {
        if (!value.is_object()) {
            Problem(where, "is not an object");
            return std::nullopt;
        }
        TemplateDescription d;
        d.key = where;
        auto text = [&](const char* key, std::string& out) {
            auto it = value.find(key);
            if (it == value.end() || !it->is_string()) {
                Problem(where, std::string("has no ") + key);
                return false;
            }
            out = it->get<std::string>();
            return true;
        };
        bool ok = text("Sprite", d.sprite);
        // The call stands left of &&; the other way round an earlier fault would skip it and a
        // missing tag would go unreported.
        ok = text("Tag", d.tag) && ok;
        ok = text("Layer", d.layerName) && ok;
        auto size = Vec(value, "Size", where);
        ok = size.has_value() && ok;
        if (size) d.size = *size;
        // The default 0 is a valid layer number, so -1 marks a name that was not found.
        d.layer = -1;
        for (auto& [name, number] : layers) {
            if (name == d.layerName) d.layer = number;
        }
        // Tested only while the other fields are good, so a missing Layer is not reported again as
        // an unknown one. An unknown layer therefore stays unreported as long as the sprite, tag
        // or size is bad.
        if (ok && d.layer < 0) {
            Problem(where, "layer \"" + d.layerName + "\" is not in Layers");
            ok = false;
        }
        // The collider is optional: without this entry the template is valid and d.collider stays
        // empty.
        if (auto c = value.find("Collider"); c != value.end()) {
            std::string cwhere = where + " collider";
            if (!c->is_object()) {
                Problem(cwhere, "is not an object");
                return std::nullopt;
            }
            ColliderDescription collider;
            auto shape = c->find("Shape");
            if (shape == c->end() || !shape->is_string() || (*shape != "Box" && *shape != "Circle")) {
                Problem(cwhere, "Shape is not \"Box\" or \"Circle\"");
                ok = false;
            } else {
                collider.shape = *shape == "Box" ? ColliderDescription::Shape::Box : ColliderDescription::Shape::Circle;
            }
            // Both shapes need Size and Offset. The two calls come before the test, so a bad size
            // does not hide a bad offset.
            auto csize = Vec(*c, "Size", cwhere);
            auto offset = Vec(*c, "Offset", cwhere);
            ok = csize && offset && ok;
            if (csize) collider.size = *csize;
            if (offset) collider.offset = *offset;
            // Flags are optional: absent or not a boolean, they read as false without a problem,
            // so "true" in quotes counts as false.
            auto flag = [&](const char* key) {
                auto it = c->find(key);
                return it != c->end() && it->is_boolean() && it->get<bool>();
            };
            collider.isTrigger = flag("IsTrigger");
            collider.onFirstChild = flag("OnFirstChild");
            d.collider = collider;
        }
        if (!ok) return std::nullopt;
        return d;
    }

    // A table keyed by enumerated value names.
    template <typename E, size_t N>
    void Table(const json& object, const std::string& where, std::array<std::optional<TemplateDescription>, N>& out) {
        if (!object.is_object()) {
            Problem(where, "is not an object");
            return;
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The parsed value becomes the index into out, so N has to cover the values of E. An
            // unknown name costs only its own entry.
            auto value = ParseEnum<E>(it.key());
            if (!value) {
                Problem(where, "\"" + it.key() + "\" is not a " + std::string(EnumTypeName<E>()) + " name");
                continue;
            }
            // A faulty template leaves its slot empty, which the lookups treat like an entry that
            // was not written. The path becomes the key: "Ground/Park" and "GroundChunk" give
            // "Ground/Park/GroundChunk".
            out[static_cast<size_t>(*value)] = Template(it.value(), where + "/" + it.key());
        }
    }
};

void LogMissing(const std::string& lookup, const std::string& what) {
    engine::Log::Error(lookup + ": no template for " + what + "; the piece is skipped");
}

// Holds the one shared catalog, filled from the content file on the first call. The reference is
// writable so that SetShared can replace the content in place. If the file cannot be read or
// parsed, the catalog stays empty and no second read is tried; template lookups then log and
// return null.
TemplateCatalog& SharedStorage() {
    static TemplateCatalog catalog = [] {
        std::vector<LevelDataProblem> problems;
        std::optional<TemplateCatalog> loaded;
        if (auto text = engine::Files::ReadText(engine::Files::ContentPath(kFile))) {
            loaded = TemplateCatalog::Parse(*text, problems);
        } else {
            problems.push_back({kFile, "", "cannot be read from " + engine::Files::ContentPath(kFile)});
        }
        for (auto& p : problems) engine::Log::Error("TemplateCatalog:: Shared: " + p.ToString());
        return loaded ? std::move(*loaded) : TemplateCatalog{};
    }();
    return catalog;
}

}  // namespace

// Returns nothing for text that does not parse or whose top level is not an object. Faults further
// in still return a catalog, so callers have to look at problems as well as at the result.
std::optional<TemplateCatalog> TemplateCatalog::Parse(std::string_view text, std::vector<LevelDataProblem>& problems) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        problems.push_back({kFile, "", std::string("not valid JSON: ") + e.what()});
        return std::nullopt;
    }
    if (!document.is_object()) {
        problems.push_back({kFile, "", "the top level is not an object"});
        return std::nullopt;
    }
    TemplateCatalog catalog;
    // Read before the templates, whose layer names are looked up here. Without this object reading
    // goes on, but every template is refused for its layer.
    if (auto layers = document.find("Layers"); layers != document.end() && layers->is_object()) {
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            // LayerMask shifts a 32-bit one by this number, so a value above 31 must not get into
            // the list.
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
                catalog.layers.emplace_back(it.key(), it->get<int>());
            } else {
                problems.push_back({kFile, "Layers/" + it.key(), "is not a layer number 0..31"});
            }
        }
    } else {
        problems.push_back({kFile, "", "there is no \"Layers\" object"});
    }
    Reader reader{problems, catalog.layers};
    // A missing section is reported and gives null, and the other sections still load.
    auto section = [&](const char* key) -> const json* {
        auto it = document.find(key);
        if (it == document.end() || !it->is_object()) {
            reader.Problem("", std::string("there is no \"") + key + "\" object");
            return nullptr;
        }
        return &*it;
    };
    if (const json* ground = section("Ground")) {
        for (auto it = ground->begin(); it != ground->end(); ++it) {
            auto environment = ParseEnum<EnvironmentType>(it.key());
            if (!environment) {
                reader.Problem("Ground", "\"" + it.key() + "\" is not an environment");
                continue;
            }
            reader.Table<GroundType>(it.value(), "Ground/" + it.key(), catalog.ground[static_cast<size_t>(*environment)]);
        }
    }
    if (const json* obstacles = section("Obstacles")) {
        for (auto it = obstacles->begin(); it != obstacles->end(); ++it) {
            // Compared by name because other environments have no obstacle set of their own; they
            // use the Park set at lookup.
            if (it.key() != "Park" && it.key() != "City") {
                reader.Problem("Obstacles", "\"" + it.key() + "\" has no obstacle set (only Park and City)");
                continue;
            }
            reader.Table<ObstacleType>(it.value(), "Obstacles/" + it.key(), catalog.obstacles[it.key() == "City" ? 1 : 0]);
        }
    }
    if (const json* decals = section("Decals")) reader.Table<DecalType>(*decals, "Decals", catalog.decals);
    if (const json* gummies = section("Gummies")) reader.Table<GummyType>(*gummies, "Gummies", catalog.gummies);
    if (const json* powerups = section("Powerups")) reader.Table<PowerupType>(*powerups, "Powerups", catalog.powerups);
    if (const json* letters = section("Letters")) {
        // Letters share one template and differ by image, so Sprites holds plain names. A letter
        // left out keeps an empty name, which GetLetterSprite takes as missing.
        if (auto t = letters->find("Template"); t != letters->end()) {
            catalog.letterTemplate = reader.Template(*t, "Letters/Template");
        } else {
            reader.Problem("Letters", "has no Template");
        }
        auto sprites = letters->find("Sprites");
        if (sprites != letters->end() && sprites->is_object()) {
            for (auto it = sprites->begin(); it != sprites->end(); ++it) {
                auto letter = ParseEnum<LetterType>(it.key());
                if (!letter || !it->is_string()) {
                    reader.Problem("Letters/Sprites", "\"" + it.key() + "\" is not a letter with a sprite name");
                    continue;
                }
                catalog.letterSprites[static_cast<size_t>(*letter)] = it->get<std::string>();
            }
        } else {
            reader.Problem("Letters", "has no Sprites object");
        }
    }
    return catalog;
}

const TemplateCatalog& TemplateCatalog::Shared() { return SharedStorage(); }

// A first call here still reads the content file before replacing it. Lookups return pointers into
// the shared catalog, so pointers taken before this call must not be used after it: their entries
// are overwritten or emptied.
void TemplateCatalog::SetShared(TemplateCatalog catalog) { SharedStorage() = std::move(catalog); }

const TemplateCatalog::GroundSet& TemplateCatalog::GetCorrectGroundTemplatesForEnvironment(EnvironmentType e) const {
    return IsDefined(e) ? ground[static_cast<size_t>(e)] : ground[0];
}

const TemplateCatalog::ObstacleSet& TemplateCatalog::GetCorrectObstacleTemplatesForEnvironment(EnvironmentType e) const {
    return e == EnvironmentType::City ? obstacles[1] : obstacles[0];
}

// Falls back per piece, not per set: if an environment lacks one type, that type comes from Park
// while the others stay its own. The pointer leads into the catalog and lives no longer than it.
const TemplateDescription* TemplateCatalog::GetGroundTemplate(GroundType type, EnvironmentType environment) const {
    // Types past the table take the long platform's slot.
    size_t slot = IsDefined(type) ? static_cast<size_t>(type) : static_cast<size_t>(GroundType::PlatformLong);
    if (const auto& chosen = GetCorrectGroundTemplatesForEnvironment(environment)[slot]) return &*chosen;
    if (const auto& park = ground[0][slot]) return &*park;
    LogMissing("GroundTemplates:: GetGroundTemplate", EnumName(static_cast<GroundType>(slot)) + " in " +
                                                          EnumName(environment) + " or Park");
    return nullptr;
}

// Two fallbacks in a row: an undefined type becomes Arrow, then an empty slot gives FinishFlag.
// The result is null when both are empty.
const TemplateDescription* TemplateCatalog::GetDecalTemplate(DecalType type) const {
    size_t slot = IsDefined(type) ? static_cast<size_t>(type) : static_cast<size_t>(DecalType::Arrow);
    if (const auto& chosen = decals[slot]) return &*chosen;
    if (const auto& flag = decals[static_cast<size_t>(DecalType::FinishFlag)]) return &*flag;
    LogMissing("DecalTemplates:: GetDecalTemplate", EnumName(type) + " or FinishFlag");
    return nullptr;
}

// A type missing from the City set gives null even if the Park set has it, unlike ground pieces.
const TemplateDescription* TemplateCatalog::GetObstacleTemplate(ObstacleType type, EnvironmentType environment) const {
    size_t slot = IsDefined(type) ? static_cast<size_t>(type) : static_cast<size_t>(ObstacleType::Jump);
    if (const auto& chosen = GetCorrectObstacleTemplatesForEnvironment(environment)[slot]) return &*chosen;
    LogMissing("ObstacleTemplates:: GetObstacleTemplate", EnumName(static_cast<ObstacleType>(slot)) + " in " +
                                                              EnumName(environment));
    return nullptr;
}

const TemplateDescription* TemplateCatalog::GetGummyTemplate(GummyType type) const {
    size_t slot = IsDefined(type) ? static_cast<size_t>(type) : static_cast<size_t>(GummyType::GummyBear);
    if (const auto& chosen = gummies[slot]) return &*chosen;
    LogMissing("GummyTemplates:: GetGummyTemplate", EnumName(static_cast<GummyType>(slot)));
    return nullptr;
}

// Types not listed in the switch, and values outside the enum, keep the Energy slot set first. A
// new type needs a case here as well as an entry in the file, or it gets the Energy template.
const TemplateDescription* TemplateCatalog::GetPowerupTemplate(PowerupType type) const {
    size_t slot = static_cast<size_t>(PowerupType::Energy);
    switch (type) {
        case PowerupType::Random:
        case PowerupType::Magnet:
        case PowerupType::Coin:
        case PowerupType::Sprint:
        case PowerupType::Giant: slot = static_cast<size_t>(type); break;
        default: break;
    }
    if (const auto& chosen = powerups[slot]) return &*chosen;
    LogMissing("PowerupTemplates:: GetPowerupTemplate", EnumName(static_cast<PowerupType>(slot)));
    return nullptr;
}

const TemplateDescription* TemplateCatalog::GetLetterTemplate() const {
    if (letterTemplate) return &*letterTemplate;
    LogMissing("LetterTemplates:: GetLetterTemplate", "letters");
    return nullptr;
}

// Tries the letter's own image, then the one in slot 0, and returns an empty string after logging
// if neither is set.
std::string TemplateCatalog::GetLetterSprite(LetterType type) const {
    size_t slot = IsDefined(type) ? static_cast<size_t>(type) : 0;
    if (!letterSprites[slot].empty()) return letterSprites[slot];
    if (!letterSprites[0].empty()) return letterSprites[0];
    LogMissing("LetterTemplates:: GetLetterSprite", EnumName(static_cast<LetterType>(slot)));
    return {};
}

int TemplateCatalog::LayerNumber(std::string_view name) const {
    for (auto& [layer, number] : layers) {
        if (layer == name) return number;
    }
    return -1;
}

// One bit per layer: number 3 gives 1 << 3 = 8. An unknown name gives 0, and the test keeps -1 out
// of the shift.
uint32_t TemplateCatalog::LayerMask(std::string_view name) const {
    int number = LayerNumber(name);
    return number < 0 ? 0u : (1u << number);
}
