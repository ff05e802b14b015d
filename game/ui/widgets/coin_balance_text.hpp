#pragma once
// A label that always shows the wallet's coins ("N0"): whatever changed the balance
// (a prize, a reward, an upgrade, on this screen or one laid over it), the counter
// shows the stored amount whenever it is in view.
#include <string>

#include "engine/scene/component.hpp"

namespace engine::ui {
class Label;
}

class CoinBalanceText : public engine::Behaviour<CoinBalanceText> {
public:
    // The label on the same object, or this one.
    engine::ui::Label* label = nullptr;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();

private:
    long long shown_ = -1;
    std::string shownText_;
};
