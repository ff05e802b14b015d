/*
 * Holds the coin and token balances as saved integers, and picks the right token balance for an
 * environment or a pet. Rewards come in through Add, while the purchase check leaves the actual
 * spending to its callback.
 */
#include "game/progression/player_inventory.hpp"

#include "engine/core/log.hpp"
#include "game/core/saturating.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"

// The strings are the save keys; changing one would detach the balance stored under the old key.
SaveData::KWSaveInt PlayerInventory::coins{"PlayerCoins", 0};
SaveData::KWSaveInt PlayerInventory::crankyNanuTokens{"SaveCrankyNanuTokens", 0};
SaveData::KWSaveInt PlayerInventory::blackCatTokens{"SaveBlackCatTokens", 0};
SaveData::KWSaveInt PlayerInventory::wonderNanuTokens{"SaveWonderNanuTokens", 0};
SaveData::KWSaveInt PlayerInventory::duzoRazTokens{"SaveDuzoRazTokens", 0};

void PlayerInventory::Add(SaveData::KWSaveInt& balance, long long amount) {
    // An int balance plus a long long amount can exceed what an int holds, hence SaturatingAdd in
    // place of a plain sum.
    balance.Set(SaturatingAdd(balance.Get(), amount, 0));
}

SaveData::KWSaveInt& PlayerInventory::GetTokensFromEnvironment(EnvironmentType env, bool isPet) {
    if (env == EnvironmentType::City) return isPet ? duzoRazTokens : wonderNanuTokens;
    return isPet ? blackCatTokens : crankyNanuTokens;
}

bool PlayerInventory::CanAffordCoins(int cost) { return coins.Get() >= cost; }

// Coins equal to the cost are enough. The balance isn't touched here, so onBought has to take the
// coins itself.
void PlayerInventory::PurchaseWithCoins(int cost, const std::function<void()>& onBought,
                                        const std::string& failedTextOverride) {
    if (coins.Get() < cost) {
        const std::string text = failedTextOverride.empty() ? std::string(kCantAffordText) : failedTextOverride;
        if (showOkMessage) {
            showOkMessage(kCantAffordTitle, text);
        } else {
            engine::Log::Info(std::string("PlayerInventory:: ") + kCantAffordTitle + " " + text);
        }
        return;
    }
    if (onBought) onBought();
}

int PlayerInventory::GetCurrentCharacterTokens() {
    return GetTokensFromEnvironment(TempData::currentEnvironment, false).Get();
}

int PlayerInventory::GetPetTokens() { return GetTokensFromEnvironment(TempData::currentEnvironment, true).Get(); }

int PlayerInventory::GetPetTokens(const PetRecord& pet) {
    // Chosen by the pet's name, not the current environment, so the result holds while the other
    // heroine is being played.
    return (pet.name == "Duzo Raz" ? duzoRazTokens : blackCatTokens).Get();
}
