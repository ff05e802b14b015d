/*
 * Keeps a word's letters in order, each with a lit flag, and clears the flags in the same call
 * that lights the last one.
 */
#include "game/gameplay/bonus_word.hpp"

#include <algorithm>

BonusWord::BonusWord(std::string_view word) {
    for (char c : word) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') continue;
        letters_.push_back({static_cast<LetterType>(c - 'A'), false});
    }
}

bool BonusWord::UpdateBonusTime(LetterType type) {
    for (auto& letter : letters_) {
        if (letter.type == type) letter.collected = true;
    }
    if (!IsComplete()) return false;
    // Its bonus time starts now; the next word starts empty.
    ResetBonusTime();
    return true;
}

void BonusWord::ResetBonusTime() {
    for (auto& letter : letters_) letter.collected = false;
}

bool BonusWord::IsComplete() const {
    // Without the first test an empty word would count as complete, since all_of is true for no
    // elements.
    return !letters_.empty() &&
           std::all_of(letters_.begin(), letters_.end(), [](const BonusTimeLetter& l) { return l.collected; });
}
