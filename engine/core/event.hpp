#pragma once
// A multicast callback: subscribers are called in the order they subscribed.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Handler handler) {
        Token t = next_++;
        handlers_.emplace_back(t, std::move(handler));
        return t;
    }
    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    void Clear() { handlers_.clear(); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        // A copy, so that a handler may subscribe or unsubscribe while we call.
        auto copy = handlers_;
        for (auto& [token, handler] : copy) handler(args...);
    }

private:
    Token next_ = 1;
    std::vector<std::pair<Token, Handler>> handlers_;
};

}  // namespace engine
