#include "game/ui/widgets/coin_balance_text.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/number_format.hpp"
#include "game/progression/player_inventory.hpp"

void CoinBalanceText::Refresh() {
    if (!label) label = gameObject().GetComponent<engine::ui::Label>();
    if (!label) return;
    const long long coins = PlayerInventory::coins.Get();
    // A screen's own code may have written the label since: compare the text too.
    if (coins == shown_ && label->text == shownText_) return;
    shown_ = coins;
    shownText_ = engine::ui::FormatN0(coins);
    label->SetText(shownText_);
}
