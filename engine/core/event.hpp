#pragma once
// A multicast callback: subscribers are called in the order they subscribed.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/scratch_lists.hpp"

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Event() = default;
    // A copy (a cloned component's) gets its own handlers, as copies of them.
    Event(const Event& other) : next_(other.next_) { CopyHandlersOf(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            next_ = other.next_;
            handlers_.clear();
            CopyHandlersOf(other);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Token Subscribe(Handler handler) {
        Token t = next_++;
        handlers_.emplace_back(t, std::make_shared<Handler>(std::move(handler)));
        return t;
    }
    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    void Clear() { handlers_.clear(); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        if (handlers_.size() == 1) {
            // The common case: one handler, kept alive by a copy of its pointer.
            std::shared_ptr<Handler> only = handlers_.front().second;
            (*only)(args...);
            return;
        }
        // A copy, so that a handler may subscribe or unsubscribe (or end the event's
        // owner) while we call. The copies are kept for the next call, one per depth
        // of nested calls, so a call allocates nothing once they have grown.
        // Never destroyed: events may be raised late in the program's exit.
        thread_local auto* copies = new ScratchLists<std::shared_ptr<Handler>>;
        auto copy = copies->Take();
        for (auto& entry : handlers_) copy.list.push_back(entry.second);
        for (auto& handler : copy.list) (*handler)(args...);
    }

private:
    void CopyHandlersOf(const Event& other) {
        for (auto& [token, handler] : other.handlers_) handlers_.emplace_back(token, std::make_shared<Handler>(*handler));
    }

    Token next_ = 1;
    std::vector<std::pair<Token, std::shared_ptr<Handler>>> handlers_;
};

}  // namespace engine
