#pragma once
// The player's wallet: coins, shared by all characters, and the four kinds of
// upgrade tokens. Spending and earning go straight through the holders.
#include <functional>
#include <string>

#include "game/core/enums.hpp"
#include "game/progression/save_data.hpp"

struct PetRecord;

class PlayerInventory {
public:
    static SaveData::KWSaveInt coins;
    static SaveData::KWSaveInt crankyNanuTokens;
    static SaveData::KWSaveInt blackCatTokens;
    static SaveData::KWSaveInt wonderNanuTokens;
    static SaveData::KWSaveInt duzoRazTokens;

    // The tokens that upgrade the heroine (or, with isPet, the pet) of an environment.
    static SaveData::KWSaveInt& GetTokensFromEnvironment(EnvironmentType env, bool isPet);

    // Adds to a balance (a negative amount spends), held between 0 and the top
    // of its integer: a balance never wraps and never goes below 0.
    static void Add(SaveData::KWSaveInt& balance, long long amount);

    static bool CanAffordCoins(int cost);
    // Calls onBought when the coins suffice (it deducts them); otherwise shows the
    // "Can't Afford!" box with failedTextOverride, or the standard text if empty.
    static void PurchaseWithCoins(int cost, const std::function<void()>& onBought,
                                  const std::string& failedTextOverride = {});

    static int GetCurrentCharacterTokens();
    static int GetPetTokens();
    static int GetPetTokens(const PetRecord& pet);

    // Shows an OK message box (title, text); the menus set it when they start.
    // Until then the message only goes to the log.
    static inline std::function<void(const std::string&, const std::string&)> showOkMessage;

    static constexpr const char* kCantAffordTitle = "Can't Afford!";
    static constexpr const char* kCantAffordText =
        "You don't have enough coins or tokens for this. Complete missions and goals to get more!";
};
