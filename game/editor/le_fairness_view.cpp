/*
 * Draws the reach analysis over the workspace tiles and keeps it current. LateUpdate first calls
 * Refresh, which rebuilds the entries from the workspace and reuses an earlier report wherever the
 * tile's content and circumstances are the same, then Draw paints those entries if the view is
 * shown. LegendText sums up the same entries, and the label is touched only when that text
 * changes. Refresh gives each entry a report, which Draw and LegendText rely on without a check.
 */
#include "game/editor/le_fairness_view.hpp"

#include <algorithm>

#include "engine/render/immediate_draw.hpp"
#include "game/core/game_constants.hpp"
#include "engine/ui/label.hpp"
#include "game/editor/le_main.hpp"
#include "game/level/template_catalog.hpp"

namespace {

using engine::Color;
using engine::ImmediateDraw;
using engine::Vec2;

// The low alpha lets the scene show through; the quads of one tile do not overlap, so its tint
// stays even.
const Color kReach{0.35f, 0.95f, 0.45f, 0.16f};
const Color kJump{1.0f, 0.9f, 0.2f, 0.95f};
const Color kDoubleJump{0.3f, 0.85f, 1.0f, 0.95f};
const Color kSlide{1.0f, 1.0f, 1.0f, 0.8f};
const Color kMarkFill{1.0f, 0.1f, 0.1f, 0.35f};
const Color kMarkLine{1.0f, 0.1f, 0.1f, 1.0f};

// A lone tile is judged where it is first played on a run, else in the park.
EnvironmentType EnvironmentOf(const LEMain& main, const LETileData* tile) {
    for (const auto& segment : main.masterSegmentsList) {
        const auto& tiles = segment->thisSegmentTiles;
        if (segment->type != SegmentType::BonusTime && std::find(tiles.begin(), tiles.end(), tile) != tiles.end()) {
            return segment->environment;
        }
    }
    return EnvironmentType::Park;
}

// Used by segments, and by bonus-time ones only.
bool OnlyInBonusTime(const LEMain& main, const LETileData* tile) {
    // Tells a tile that no segment uses from one used in bonus time alone: the first gives false
    // and is judged by the running reach.
    bool used = false;
    for (const auto& segment : main.masterSegmentsList) {
        const auto& tiles = segment->thisSegmentTiles;
        if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) continue;
        if (segment->type != SegmentType::BonusTime) return false;
        used = true;
    }
    return used;
}

}  // namespace

void LEFairnessView::Awake() { Instance = this; }

void LEFairnessView::OnDestroy() {
    // Cleared only if it still points here, so a view that has since taken the place is not lost.
    if (Instance == this) Instance = nullptr;
}

void LEFairnessView::Start() {
    if (LEMain* main = LEMain::Instance) {
        main->AddShortcut({engine::Key::R, true, false, false, "Fairness View", [this] { Toggle(); }});
    }
}

void LEFairnessView::Toggle() {
    shown = !shown;
    // Hiding stops the drawing and the legend only; Refresh still runs, so the view is current
    // when it is shown again.
    if (legend) legend->gameObject().SetActive(shown);
}

void LEFairnessView::Refresh() {
    const LEMain* main = LEMain::Instance;
    std::vector<const LETileInstance*> tiles;
    if (main) {
        // A segment in the workspace takes precedence over a lone tile. Without a main the list
        // stays empty, which is why the loop below can use main unchecked.
        if (const LESegmentInstance* segment = main->WorkspaceSegment()) {
            for (const auto& tile : segment->tileInstances) tiles.push_back(tile.get());
        } else if (const LETileInstance* tile = main->WorkspaceTile()) {
            tiles.push_back(tile);
        }
    }
    std::vector<Entry> next;
    next.reserve(tiles.size());
    for (const LETileInstance* instance : tiles) {
        Entry entry;
        entry.tile = instance->Data;
        const TileFileRecord record = instance->Data->ToFileRecord();
        // The serialised text is the measure of change: an edit that alters it makes the old
        // report unfit, whichever way the edit was made.
        entry.text = LevelJson::TileJSONString(record);
        const LESegmentInstance* segment = main->WorkspaceSegment();
        // Inside a segment its own environment and type decide; a lone tile has to be judged by
        // the segments that use it.
        entry.environment = segment ? segment->Data->environment : EnvironmentOf(*main, instance->Data);
        entry.bonusTime = segment ? segment->Data->type == SegmentType::BonusTime : OnlyInBonusTime(*main, instance->Data);
        const engine::Vec3 at = instance->GetRealWorldPos();
        // The origin is left out of the comparison below, so a tile that only moved keeps its
        // report and is drawn at its new place.
        entry.origin = {at.x, at.y};
        // Unchanged tiles keep their analysis (a segment may hold the same tile often).
        auto same = [&](const Entry& e) {
            return e.tile == entry.tile && e.environment == entry.environment && e.bonusTime == entry.bonusTime &&
                   e.text == entry.text;
        };
        // Last frame's entries are searched first, then those built so far. For tiles A, B, A seen
        // for the first time, the second A takes its report from next, so two analyses serve three
        // entries.
        for (const auto* list : {&entries_, &next}) {
            auto found = std::find_if(list->begin(), list->end(), same);
            if (found != list->end()) {
                entry.report = found->report;
                break;
            }
        }
        if (!entry.report) {
            entry.report = std::make_shared<const TileFairness::Report>(TileFairness::Analyse(
                TileFairness::TileFromRecord(record), TemplateCatalog::Shared(), entry.environment, true));
        }
        next.push_back(std::move(entry));
    }
    // Replaced only after the loop, because the old entries are the cache being searched.
    entries_ = std::move(next);
    if (std::string text = LegendText(); text != legendText_) {
        legendText_ = text;
        if (legend) legend->SetText(text);
    }
}

std::string LEFairnessView::LegendText() const {
    // Must come before the bonus-time test, since all_of is true for an empty list.
    if (entries_.empty()) return {};
    size_t marks = 0;
    std::string first;
    if (std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.bonusTime; })) {
        return "Reach (Ctrl+R): bonus time, where she flaps at every press; the running reach does not apply.";
    }
    for (const Entry& entry : entries_) {
        if (entry.bonusTime) continue;
        marks += entry.report->marks.size();
        // The legend has room for one reason, the first in tile order: marks of 0, 1 and 2 give "3
        // marks in red:" and the reason from the second tile.
        if (first.empty() && !entry.report->marks.empty()) first = entry.report->marks.front().why;
    }
    std::string text = "Reach (Ctrl+R): green body, yellow jump, blue double jump, white slide. ";
    if (marks == 0) return text + "Nothing out of her reach.";
    return text + std::to_string(marks) + (marks == 1 ? " mark" : " marks") + " in red: " + first;
}

void LEFairnessView::LateUpdate() {
    Refresh();
    if (shown) Draw();
}

void LEFairnessView::Draw() const {
    // The paths are relative to a tile's start, so one set serves all entries and is shifted by
    // each origin.
    const TileFairness::Paths paths = TileFairness::PathsFromStart();
    for (const Entry& entry : entries_) {
        if (entry.bonusTime) continue;
        const Vec2 o = entry.origin;
        // Where her body can be: each column's runs of cells as one quad.
        const LevelWalk::ReachGrid& grid = entry.report->reach;
        const float cell = LevelWalk::ReachGrid::Cell;
        for (int col = 0; col < grid.cols; ++col) {
            for (int row = 0; row < grid.rows;) {
                if (!grid.At(col, row)) {
                    ++row;
                    continue;
                }
                // Finds the end of the run, one past its last cell. With rows 1 to 3 reachable,
                // end becomes 4 and the quad is three cells high; the scan then goes on from row
                // 4.
                int end = row;
                while (end < grid.rows && grid.At(col, end)) ++end;
                const float x0 = o.x + grid.minX + static_cast<float>(col) * cell, x1 = x0 + cell;
                const float y0 = o.y + grid.minY + static_cast<float>(row) * cell;
                const float y1 = o.y + grid.minY + static_cast<float>(end) * cell;
                ImmediateDraw::Quad({x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, kReach);
                row = end;
            }
        }
        auto path = [&](const std::vector<Vec2>& points, Color color) {
            // Joins every second point, which halves the lines without leaving gaps. Six points
            // give 0 to 2, 2 to 4 and 4 to 5, where the min keeps the last index in range; fewer
            // than two points draw nothing.
            for (size_t i = 1; i < points.size(); i += 2) {
                ImmediateDraw::Line(o + points[i - 1], o + points[std::min(i + 1, points.size() - 1)], color, 2);
            }
        };
        path(paths.jump, kJump);
        path(paths.doubleJump, kDoubleJump);
        ImmediateDraw::Line(o + Vec2(0, paths.slideTop), o + Vec2(GameConstants::TileWidth, paths.slideTop), kSlide, 2);
        for (const TileFairness::Mark& mark : entry.report->marks) {
            // The mark's box holds its edges while the rectangle takes a corner and a size, so
            // edges at 2 and 3.5 give a width of 1.5.
            const engine::Rect r{o.x + mark.box.minX, o.y + mark.box.minY, mark.box.maxX - mark.box.minX,
                                 mark.box.maxY - mark.box.minY};
            ImmediateDraw::Box(r, kMarkFill, true);
            ImmediateDraw::Box(r, kMarkLine, false, 3);
        }
    }
}
