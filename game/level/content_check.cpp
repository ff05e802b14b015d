/*
 * Checks a folder of level data for what the game needs to run it, and works out what a flawless
 * run scores on each stage. CheckContentReport does the work in order: templates, then tiles, then
 * segments, since each step reads the results of the one before. Faults gather in one shared
 * problem list rather than stopping the check, though an unreadable tile or segment file ends it
 * early. Tiles are then walked for fairness, and the reach found there feeds the stage scores, so
 * the walk must come first. CheckContent and RunContentCheck wrap the report as a plain list and
 * as printed text with a result code.
 */
#include "game/level/content_check.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/ui/number_format.hpp"
#include "game/core/game_constants.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/level_walk.hpp"
#include "game/level/template_catalog.hpp"
#include "game/level/tile_fairness.hpp"
#include "game/progression/character_catalogue.hpp"
#include "game/progression/level_objective_data.hpp"

namespace {

// These names serve twice: joined to the folder for reading, and as the file named in each
// problem.
const std::string kTilesFileName(LevelJson::TilesFileName);
const std::string kSegmentsFileName(LevelJson::SegmentsFileName);
const std::string kTemplatesFile(TemplateCatalog::FileName);

// The heroine starts 2 units before the first tile; the first 7 seconds of a run
// hold sweets only.
constexpr float kRunStartX = -2.0f;
// Measured from her start, not from the first tile's left edge: were RunSpeed 10, the calm stretch
// would end at x 68, not 70.
constexpr float kCalmUntilX = kRunStartX + 7.0f * LevelWalk::RunSpeed;

// Quotes inside the text are not escaped, so the result is for messages to people and not for
// writing JSON.
std::string Quoted(const std::string& text) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + string.
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out.append(text);
    out += '"';
    return out;
}
// Matches anywhere in the name and minds upper and lower case: "ParkEndLong" contains "End",
// "Bend" does not.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// "data" and "data/" both give "data/x"; an empty folder leaves the file name as it is, relative
// to the working directory.
std::string JoinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// The stages each environment's stage map offers, and its other needed roles.
struct Needs {
    // Stages count from 1 up to this number, and 0 means that no stage is asked for.
    int stages = 0;
    bool tutorial = false;
    bool bonusTime = false;
};
// An environment without a case here gets the empty Needs: no stages and no tutorial.
// CheckContentReport still asks it for an Endless segment, and for a BonusTime one if its tiles
// carry letters.
Needs NeedsOf(EnvironmentType environment) {
    switch (environment) {
        case EnvironmentType::Park: return {10, true, true};
        case EnvironmentType::City: return {5, false, true};
        default: return {};
    }
}

// Adds a problem for each template rule broken and changes nothing else. It also runs when the
// template file failed to parse, then on the default catalogue.
void CheckTemplates(const TemplateCatalog& catalog, std::vector<LevelDataProblem>& problems) {
    // A null tag or layer means that the rule does not apply to this kind of template. The checks
    // after the first are independent, so one template can add three problems.
    auto need = [&](const TemplateDescription* d, const std::string& where, const char* tag, const char* layer,
                    bool collider) {
        if (!d) {
            problems.push_back({kTemplatesFile, where, "is missing"});
            // Leaving here keeps the checks below from reading through a null pointer.
            return;
        }
        if (tag && d->tag != tag) problems.push_back({kTemplatesFile, where, "has tag " + Quoted(d->tag) + ", not " + Quoted(tag)});
        if (layer && d->layerName != layer) {
            problems.push_back({kTemplatesFile, where, "is on layer " + Quoted(d->layerName) + ", not " + Quoted(layer)});
        }
        if (collider && !d->collider) problems.push_back({kTemplatesFile, where, "has no collider"});
    };
    // Takes the optional by reference, so the pointer leads into the catalogue itself and stays
    // good as long as the catalogue does. An empty optional becomes null, which need() reports as
    // missing.
    auto opt = [](const std::optional<TemplateDescription>& d) { return d ? &*d : nullptr; };
    // Park, at index 0, must have every ground type.
    for (int t = 0; t < EnumCount<GroundType>(); ++t) {
        need(opt(catalog.ground[0][static_cast<size_t>(t)]), "Ground/Park/" + EnumName(static_cast<GroundType>(t)),
             "Ground", "Ground", true);
    }
    for (int e = 0; e < EnumCount<EnvironmentType>(); ++e) {
        for (int t = 0; t < EnumCount<GroundType>(); ++t) {
            // Outside Park a ground template may be absent without a problem, but one that is
            // there must meet the same rules.
            if (const auto& d = catalog.ground[static_cast<size_t>(e)][static_cast<size_t>(t)]) {
                need(&*d, d->key, "Ground", "Ground", true);
            }
        }
    }
    // Set 0 is Park and set 1 is City; unlike the ground, both sets must be complete.
    for (int set = 0; set < 2; ++set) {
        for (int t = 0; t < EnumCount<ObstacleType>(); ++t) {
            auto type = static_cast<ObstacleType>(t);
            std::string where = std::string("Obstacles/") + (set ? "City/" : "Park/") + EnumName(type);
            const TemplateDescription* d = opt(catalog.obstacles[static_cast<size_t>(set)][static_cast<size_t>(t)]);
            bool slide = type == ObstacleType::Slide || type == ObstacleType::SlideLong;
            need(d, where, slide ? "Slide" : "Jump", "Obstacle", true);
            // need() only reports and the loop goes on, so the template and its collider must be
            // tested again before they are read.
            if (d && d->collider && !d->collider->onFirstChild) {
                problems.push_back({kTemplatesFile, where, "keeps its collider on the root, not on its first child"});
            }
        }
    }
    // Decals need only exist: no tag, layer or collider is asked of them.
    for (int t = 0; t < EnumCount<DecalType>(); ++t) {
        need(opt(catalog.decals[static_cast<size_t>(t)]), "Decals/" + EnumName(static_cast<DecalType>(t)), nullptr,
             nullptr, false);
    }
    for (int t = 0; t < EnumCount<GummyType>(); ++t) {
        need(opt(catalog.gummies[static_cast<size_t>(t)]), "Gummies/" + EnumName(static_cast<GummyType>(t)),
             "GummyBear", nullptr, true);
    }
    for (int t = 0; t < EnumCount<PowerupType>(); ++t) {
        need(opt(catalog.powerups[static_cast<size_t>(t)]), "Powerups/" + EnumName(static_cast<PowerupType>(t)),
             "Powerup", nullptr, true);
    }
    // All letters share this one template and differ by sprite, so the loop below asks for a
    // sprite name for each letter.
    need(opt(catalog.letterTemplate), "Letters/Template", "Letter", nullptr, true);
    for (int t = 0; t < EnumCount<LetterType>(); ++t) {
        if (catalog.letterSprites[static_cast<size_t>(t)].empty()) {
            problems.push_back({kTemplatesFile, "Letters/Sprites/" + EnumName(static_cast<LetterType>(t)), "is missing"});
        }
    }
    // A negative number is how the catalogue says that it has no such layer.
    if (catalog.LayerNumber("Ground") < 0) problems.push_back({kTemplatesFile, "Layers", "there is no \"Ground\" layer"});
}

// The first seconds of a run and the heroine's landing spot, over the first tiles.
void CheckRunStart(const SegmentFileEntry& segment, const TemplateCatalog& catalog,
                   std::vector<LevelDataProblem>& problems, bool calmStart = true) {
    const std::string where = "segment " + Quoted(segment.data.Name);
    std::vector<LevelWalk::Geometry> tiles;
    // The geometries keep the order of the segment's tiles, so one index serves both lists below.
    for (const TileDataPtr& tile : segment.data.Tiles) {
        tiles.push_back(LevelWalk::BuildGeometry(*tile, catalog, segment.environment));
    }
    // An empty segment must leave here: tiles[0] and the remainder by tiles.size() below both need
    // at least one tile.
    if (tiles.empty()) return;
    const float width = GameConstants::TileWidth;
    // The first tile's origin is 0, so its own coordinates are the run's. The start at -2 lies
    // left of that origin, so the tile's ground must reach out past it.
    if (!LevelWalk::HasGroundAt(tiles[0], kRunStartX)) {
        problems.push_back({kSegmentsFileName, where,
                            "its first tile " + Quoted(segment.data.Tiles[0]->Name) +
                                " has no ground under the heroine's start (x -2)"});
    }
    // A looped segment follows itself, so the calm stretch may run into its own start.
    for (size_t k = 0; calmStart && static_cast<float>(k) * width < kCalmUntilX; ++k) {
        // The index wraps while the origin keeps growing: with two tiles, k = 2 takes tile 0 again
        // but places it two widths along.
        const LevelWalk::Geometry& g = tiles[k % tiles.size()];
        const float origin = static_cast<float>(k) * width;
        const std::string& tileName = segment.data.Tiles[k % tiles.size()]->Name;
        for (const LevelWalk::Piece& hazard : g.hazards) {
            // Boxes are in the tile's own coordinates, so the origin is added first. The left edge
            // decides: a hazard that begins inside the calm stretch counts even if it ends beyond
            // it.
            if (origin + hazard.box.minX < kCalmUntilX) {
                problems.push_back({kSegmentsFileName, where,
                                    "tile " + Quoted(tileName) + ": " + hazard.what +
                                        " comes in the first 7 seconds of a run, which hold no hazards"});
            }
        }
        // Samples the ground every 0.1 units. The first tile is sampled from her start at -2,
        // later ones from their own left edge, and sampling stops where the calm stretch ends,
        // even in mid-tile.
        for (float x = (k == 0 ? kRunStartX : 0); x < width && origin + x < kCalmUntilX; x += 0.1f) {
            if (!LevelWalk::HasGroundAt(g, x)) {
                problems.push_back({kSegmentsFileName, where,
                                    "tile " + Quoted(tileName) + ": a gap in the ground at x " +
                                        LevelJson::NumberToJSON(std::round(x * 10) / 10) +
                                        " comes in the first 7 seconds of a run"});
                // One report per tile is enough; without this a gap one unit wide would add about
                // ten.
                break;
            }
        }
    }
}

}  // namespace

// Counts segments, not distinct stage numbers, so two segments for the same stage count as two.
// Returns 0 if either file cannot be read, and does not pass on what the parsers complain about.
int CountStageSegments(const std::string& dir, EnvironmentType environment) {
    auto tilesText = engine::Files::ReadText(JoinPath(dir, kTilesFileName));
    auto segmentsText = engine::Files::ReadText(JoinPath(dir, kSegmentsFileName));
    if (!tilesText || !segmentsText) return 0;
    TilesParseResult tiles = ParseTilesText(*tilesText);
    SegmentsParseResult segments = ParseSegmentsText(*segmentsText, tiles.dictionary, false);
    int count = 0;
    for (const SegmentFileEntry& segment : segments.segments) {
        if (segment.environment == environment && segment.type == SegmentType::Stages) ++count;
    }
    return count;
}

std::string StageScoreLine::ToString() const {
    auto points = [](int n) { return engine::ui::FormatN0(n); };
    // The energy note qualifies the score: the points stand for a whole run, which she cannot
    // finish at that level if her energy gives out.
    auto at = [&](const StageScore::Result& r) {
        return points(r.best) + (r.EnergyLasts() ? std::string() : " (but her energy runs out)");
    };
    char seconds[16];
    // Rounds to whole seconds, so 93.6 is printed as 94.
    std::snprintf(seconds, sizeof seconds, "%.0f", static_cast<double>(top.seconds));
    return "Stage " + EnumName(environment) + " " + std::to_string(stage) + " (" + segment + ", " +
           std::to_string(tiles) + " tiles, " + seconds + " s): a flawless run scores " + at(levelOne) +
           " at level 1, " + at(top) + " at the top levels; stars from " + points(stars[0]) + " / " +
           points(stars[1]) + " / " + points(stars[2]);
}

// The stage scores are worked out here too and then dropped, so this costs as much as the full
// report.
std::vector<LevelDataProblem> CheckContent(const std::string& dir) { return CheckContentReport(dir).problems; }

ContentReport CheckContentReport(const std::string& dir) {
    ContentReport report;
    std::vector<LevelDataProblem>& problems = report.problems;
    // Reports an unreadable file at once and returns an empty optional. All three files are read
    // before any early return, so several missing files show up in one go.
    auto read = [&](const std::string& file) {
        auto text = engine::Files::ReadText(JoinPath(dir, file));
        if (!text) problems.push_back({file, "", "cannot be read from " + JoinPath(dir, file)});
        return text;
    };
    auto templatesText = read(kTemplatesFile);
    auto tilesText = read(kTilesFileName);
    auto segmentsText = read(kSegmentsFileName);

    TemplateCatalog catalog;
    if (templatesText) {
        // Parse adds its own problems to the list; when it gives nothing back, the default
        // catalogue stays in use for the rest of the check.
        if (auto parsed = TemplateCatalog::Parse(*templatesText, problems)) catalog = std::move(*parsed);
        CheckTemplates(catalog, problems);
    }
    // Segments name their tiles, so without the tile file nothing further can be checked.
    if (!tilesText) return report;

    TilesParseResult tiles = ParseTilesText(*tilesText, LevelParseMode::Strict);
    problems.insert(problems.end(), tiles.problems.begin(), tiles.problems.end());
    if (!segmentsText) return report;
    // Tiles left out for their own problems still exist for the segments' sake.
    TilesDictionaryMap known = tiles.dictionary;
    for (const std::string& name : tiles.rejectedNames) {
        if (!known.count(name)) known.emplace(name, std::make_shared<TileData>(TileData{name, {}, {}, {}, {}, {}, {}, {}}));
    }
    SegmentsParseResult segments = ParseSegmentsText(*segmentsText, known, false, LevelParseMode::Strict);
    problems.insert(problems.end(), segments.problems.begin(), segments.problems.end());

    // Roles the game asks of each environment.
    std::map<std::pair<int, int>, int> roleCount;
    // Keyed by environment and by the stage number as players count it: StageNumber 0 in the file
    // is stage 1 here. The names keep file order, so the last one is the one that gets played.
    std::map<std::pair<int, int>, std::vector<std::string>> stagesByNumber;
    std::set<int> withLetters;
    for (const SegmentFileEntry& segment : segments.segments) {
        const std::string where = "segment " + Quoted(segment.data.Name);
        const int environment = static_cast<int>(segment.environment);
        // A missing key starts at 0, so the first segment of a role makes it 1.
        ++roleCount[{environment, static_cast<int>(segment.type)}];
        for (const TileDataPtr& tile : segment.data.Tiles) {
            // Letters lead to bonus time, so an environment noted here must have a BonusTime
            // segment even if NeedsOf does not ask for one.
            if (!tile->letterData.empty()) withLetters.insert(environment);
        }
        // Calling back() on an empty list is undefined, hence the test. A segment without tiles
        // then fails the "End" check below.
        const std::string last = segment.data.Tiles.empty() ? std::string() : segment.data.Tiles.back()->Name;
        // A tile left out was named with its own problem; walking its empty
        // stand-in would only report it again as a gap in every segment that uses it.
        const bool usesRejected = std::any_of(segment.data.Tiles.begin(), segment.data.Tiles.end(), [&](const TileDataPtr& t) {
            return std::find(tiles.rejectedNames.begin(), tiles.rejectedNames.end(), t->Name) != tiles.rejectedNames.end();
        });
        auto checkRunStart = [&](bool calmStart) {
            if (!usesRejected) CheckRunStart(segment, catalog, problems, calmStart);
        };
        switch (segment.type) {
            case SegmentType::Stages:
                stagesByNumber[{environment, segment.data.StageNumber + 1}].push_back(segment.data.Name);
                if (!Contains(last, "End")) {
                    problems.push_back({kSegmentsFileName, where, "its last tile " + Quoted(last) +
                                                                  " has no \"End\" in its name, so the stage never ends"});
                }
                checkRunStart(true);
                break;
            case SegmentType::TutorialOne: {
                if (!Contains(last, "End")) {
                    problems.push_back({kSegmentsFileName, where, "its last tile " + Quoted(last) +
                                                                  " has no \"End\" in its name, so the tutorial never ends"});
                }
                bool stop = false, jump = false, slide = false, twice = false;
                // The flags add up over the whole segment, and one tile can set several:
                // "StopDoubleJump" counts as a stop, a jump and a double jump.
                for (const TileDataPtr& tile : segment.data.Tiles) {
                    stop |= Contains(tile->Name, "Stop");
                    jump |= Contains(tile->Name, "Stop") && Contains(tile->Name, "Jump");
                    slide |= Contains(tile->Name, "Stop") && Contains(tile->Name, "Slide");
                    twice |= Contains(tile->Name, "Stop") && Contains(tile->Name, "Double");
                }
                if (!stop || !jump || !slide || !twice) {
                    problems.push_back({kSegmentsFileName, where,
                                        "the tutorial needs stop tiles for a jump, a slide and a double jump"});
                }
                // A lesson, not a run: its first stop may come early. Only the start spot counts.
                checkRunStart(false);
                break;
            }
            // An endless segment needs no "End" tile, only a fair start.
            case SegmentType::Endless: checkRunStart(true); break;
            case SegmentType::BonusTime: break;
        }
    }
    // Runs over every environment in the enum, not just those found in the file, so one without
    // any segments is still reported.
    for (int e = 0; e < EnumCount<EnvironmentType>(); ++e) {
        const auto environment = static_cast<EnvironmentType>(e);
        const std::string where = "environment " + EnumName(environment);
        const Needs needs = NeedsOf(environment);
        if (!roleCount[{e, static_cast<int>(SegmentType::Endless)}]) {
            problems.push_back({kSegmentsFileName, where, "has no Endless segment, which its endless runs play"});
        }
        if ((needs.bonusTime || withLetters.count(e)) && !roleCount[{e, static_cast<int>(SegmentType::BonusTime)}]) {
            problems.push_back({kSegmentsFileName, where, "has no BonusTime segment for its bonus time"});
        }
        if (needs.tutorial && !roleCount[{e, static_cast<int>(SegmentType::TutorialOne)}]) {
            problems.push_back({kSegmentsFileName, where, "has no TutorialOne segment for the tutorial scene"});
        }
        // For City this asks for stages 1 to 5, which are StageNumber 0 to 4 in the file. Segments
        // with higher numbers are not reported here.
        for (int stage = 1; stage <= needs.stages; ++stage) {
            auto found = stagesByNumber.find({e, stage});
            if (found == stagesByNumber.end()) {
                problems.push_back({kSegmentsFileName, where, "has no segment for stage " + std::to_string(stage)});
            } else if (found->second.size() > 1) {
                problems.push_back({kSegmentsFileName, where,
                                    "has " + std::to_string(found->second.size()) + " segments for stage " +
                                        std::to_string(stage) + "; only the last, " + Quoted(found->second.back()) +
                                        ", is ever played"});
            }
        }
    }

    // The tutorial's stops hold the heroine just before each obstacle, so its tiles
    // only make sense in their one order: it is walked whole.
    std::set<std::string> tutorialTiles;
    for (const SegmentFileEntry& segment : segments.segments) {
        if (segment.type != SegmentType::TutorialOne) continue;
        LevelWalk::Geometry whole;
        float origin = 0;
        for (const TileDataPtr& tile : segment.data.Tiles) {
            // Tiles named here are left out of the tile-by-tile check further down.
            tutorialTiles.insert(tile->Name);
            LevelWalk::Geometry g = LevelWalk::BuildGeometry(*tile, catalog, segment.environment);
            for (auto* list : {&g.surfaces, &g.hazards}) {
                for (LevelWalk::Piece& piece : *list) {
                    // Moves the piece from its tile's coordinates to the segment's: pieces of the
                    // third tile shift by two tile widths.
                    piece.box.minX += origin;
                    piece.box.maxX += origin;
                    // Once the lists are merged a piece no longer shows which tile it came from,
                    // so the name is put into its text now for the walk's message.
                    piece.what = "tile " + Quoted(tile->Name) + ": " + piece.what;
                }
            }
            whole.surfaces.insert(whole.surfaces.end(), g.surfaces.begin(), g.surfaces.end());
            whole.hazards.insert(whole.hazards.end(), g.hazards.begin(), g.hazards.end());
            origin += GameConstants::TileWidth;
        }
        // By now origin is the sum of all tile widths, so the walk covers the segment from end to
        // end.
        LevelWalk::WalkResult walk = LevelWalk::Walk(whole, 0, origin);
        if (!walk.passable) problems.push_back({kSegmentsFileName, "segment " + Quoted(segment.data.Name), walk.problem});
    }

    // Every other tile as it is played, once per environment that plays it: what
    // she cannot pass or reach on the run fails it. Its reach serves the stage
    // scores below. In bonus time she flaps (half gravity, a jump at every press,
    // no harm), so a tile played only there is checked for its ground and pieces.
    StageScore::ReachCache reach;
    std::set<std::pair<std::string, int>> walked;
    // The order matters: normal segments go first, so a tile used in both kinds gets the full
    // fairness check, and the bonus pass then finds it already walked.
    for (const bool bonus : {false, true}) {
        for (const SegmentFileEntry& segment : segments.segments) {
            if ((segment.type == SegmentType::BonusTime) != bonus) continue;
            for (const TileDataPtr& tile : segment.data.Tiles) {
                if (tutorialTiles.count(tile->Name)) continue;
                // insert() tells whether the pair is new, so a tile used by ten Park segments is
                // analysed once, and once more if City uses it too.
                if (!walked.insert({tile->Name, static_cast<int>(segment.environment)}).second) continue;
                if (!tiles.dictionary.count(tile->Name)) continue;  // already reported
                const std::string where = "tile " + Quoted(tile->Name) + " in " + EnumName(segment.environment);
                if (bonus) {
                    for (const std::string& problem : LevelWalk::CheckTile(*tile, catalog, segment.environment)) {
                        problems.push_back({kTilesFileName, where, problem});
                    }
                    continue;
                }
                TileFairness::Report fairness = TileFairness::Analyse(*tile, catalog, segment.environment);
                for (const std::string& problem : fairness.problems) problems.push_back({kTilesFileName, where, problem});
                // The touched data is moved out, so fairness must not be read for it after this
                // line. The key pairs tile and environment, as in the walked set.
                reach.emplace(std::make_pair(tile->Name, static_cast<int>(segment.environment)), std::move(fairness.touched));
            }
        }
    }

    // What a flawless run scores on each stage the maps offer.
    CharacterCatalogue catalogue = CharacterCatalogue::Defaults();
    // The built-in catalogue stays in use when the folder has no such file or it does not parse;
    // neither case adds a problem.
    if (auto text = engine::Files::ReadText(JoinPath(dir, CharacterCatalogue::kFileName))) {
        std::string error;
        if (auto parsed = CharacterCatalogue::Parse(*text, error)) catalogue = std::move(*parsed);
    }
    for (const SegmentFileEntry& segment : segments.segments) {
        const int stage = segment.data.StageNumber + 1;
        const Needs needs = NeedsOf(segment.environment);
        // Leaves out segments that are not stages and stages beyond what the map offers. NeedsOf
        // gives 0 stages to environments other than Park and City, so the choice of heroine below
        // is between those two.
        if (segment.type != SegmentType::Stages || stage < 1 || stage > needs.stages) continue;
        const auto thresholds = LevelObjectiveData::StarThresholdsFor(segment.environment);
        // The thresholds are indexed by stage - 1, so a stage beyond the table must be skipped
        // before the lookup.
        if (stage > static_cast<int>(thresholds.size())) continue;
        const bool city = segment.environment == EnvironmentType::City;
        const CatalogueEntry& heroine = city ? catalogue.wonderNanu : catalogue.crankyNanu;
        const CatalogueEntry& pet = city ? catalogue.duzoRaz : catalogue.crankyCat;
        // The layout does not depend on levels, so it is built once and scored twice: at level 1
        // and at the top levels of this environment's heroine and pet.
        StageScore::Layout layout = StageScore::LayOut(segment, catalog, reach);
        StageScoreLine line;
        line.environment = segment.environment;
        line.stage = stage;
        line.segment = segment.data.Name;
        line.tiles = segment.data.Tiles.size();
        line.levelOne = StageScore::Score(layout, catalogue, 1, 1);
        line.top = StageScore::Score(layout, catalogue, heroine.maxLevel, pet.maxLevel);
        for (int k = 0; k < 3; ++k) line.stars[k] = thresholds[static_cast<size_t>(stage - 1)][static_cast<size_t>(k)];
        const std::string where = "segment " + Quoted(segment.data.Name);
        // Reaching the threshold exactly is enough: with three stars at 5,000 a best of 5,000
        // passes and 4,999 is a problem.
        if (line.top.best < line.stars[2]) {
            problems.push_back({kSegmentsFileName, where,
                                "a flawless run with heroine and pet at their top levels scores at most " +
                                    engine::ui::FormatN0(line.top.best) + ", short of its three stars at " +
                                    engine::ui::FormatN0(line.stars[2])});
        }
        // Only the top level must last the stage. Running out at level 1 is no problem here, just
        // a note in the printed line.
        if (!line.top.EnergyLasts()) {
            problems.push_back({kSegmentsFileName, where,
                                "lasts " + std::to_string(static_cast<int>(line.top.seconds)) +
                                    " s, longer than the energy of the heroine at her top level (" +
                                    std::to_string(static_cast<int>(line.top.energy)) + ")"});
        }
        report.stages.push_back(line);
    }
    // Park before City, each by number.
    std::stable_sort(report.stages.begin(), report.stages.end(), [](const StageScoreLine& a, const StageScoreLine& b) {
        // Pairs compare the environment first and then the stage, so Park 10 comes before City 1.
        // Being stable, the sort keeps two segments for the same stage in file order.
        return std::pair(static_cast<int>(a.environment), a.stage) < std::pair(static_cast<int>(b.environment), b.stage);
    });
    return report;
}

// Prints the stage scores first, then the problems and a closing line. Returns 0 with no problems
// and 1 otherwise; the scores alone do not change the result.
int RunContentCheck(const std::string& dir, std::ostream& out) {
    ContentReport report = CheckContentReport(dir);
    for (const StageScoreLine& stage : report.stages) out << stage.ToString() << "\n";
    const std::vector<LevelDataProblem>& problems = report.problems;
    for (const LevelDataProblem& problem : problems) out << problem.ToString() << "\n";
    if (problems.empty()) {
        out << "Content check: " << dir << " is clean\n";
        return 0;
    }
    out << "Content check: " << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << " in " << dir
        << "\n";
    return 1;
}
