/*
 * Searches the current tile's name for a word, answering false when there is no tile.
 */
#include "game/tutorial/tutorial_run.hpp"

#include <string>

#include "game/core/temp_data.hpp"
#include "game/level/tile.hpp"

bool TutorialRun::CurrentTileNameHas(const char* word) {
    const Tile* tile = TempData::playerCurrentTile;
    return tile && tile->Data.Name.find(word) != std::string::npos;
}
