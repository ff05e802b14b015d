#pragma once
// The bonus word's letters and which of them are lit. One pickup lights every
// place of its letter; the word is complete when every place is lit, and then it
// starts again empty.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/enums.hpp"

class BonusWord {
public:
    struct BonusTimeLetter {
        LetterType type;
        bool collected = false;
    };

    BonusWord() : BonusWord("NANU") {}
    // Letters A-Z of the text; anything else is skipped.
    explicit BonusWord(std::string_view word);

    // Lights every place of the letter; true when that completes the word (which is cleared).
    bool UpdateBonusTime(LetterType type);
    void ResetBonusTime();
    bool IsComplete() const;
    const std::vector<BonusTimeLetter>& letters() const { return letters_; }

private:
    std::vector<BonusTimeLetter> letters_;
};
